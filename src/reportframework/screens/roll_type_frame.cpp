/*
 * Offers the tax-roll types in a filter list and turns the selection into the forms a report
 * needs. The constructor loads descriptions as items and roll codes as their key values, and the
 * getters pair the two by index. Changes of the list or the radio buttons all pass through
 * RollTypesChanged, where one flag can hold them back from the host.
 */
#include "reportframework/screens/roll_type_frame.h"

#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/controls/read_only_buttons.h"
#include "ground/values/text_basics.h"
#include "data/models/rows/taxrolltypes.h"
#include "ui/widgets/latin1_text.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/rules/selection_pages.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

TVNSRollTypeFrame::TVNSRollTypeFrame(QWidget* parent) : TQORUIFrame(parent) {
  setObjectName(QStringLiteral("frameRollTypes"));
  frameTaxRollTypes = new TQorListBoxFilterTopFrame(this);
  frameTaxRollTypes->setObjectName(QStringLiteral("frameTaxRollTypes"));
  frameTaxRollTypes->rbAll->setText(QStringLiteral("All Roll Types"));
  frameTaxRollTypes->rbSelected->setText(QStringLiteral("Selected Only"));
  frameTaxRollTypes->Delimiter = "&";
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frameTaxRollTypes);
  // Without a storage the frame still works, with an empty list.
  if (Storage() != nullptr) {
    TTaxrolltypes* rows = Storage()->TTaxrolltypes_ByCreateFirstPage(2147483647, "", "TaxRollCode");
    // A null result adds no items. Description and code go in as a pair, which keeps item i and
    // key i together for SelectedCodes.
    for (int i = 0; rows != nullptr && i < rows->Count(); ++i)
      frameTaxRollTypes->AddItemValuePair(rows->GetItem(i)->GetDescription(), rows->GetItem(i)->GetTaxrollcode());
  }
  // Connected after the inner frame's own handlers, so that the host hears
  // of a click once the list has been opened or cleared for it.
  frameTaxRollTypes->OnSelectionChange = [this](QObject* sender) {
    // Other senders are dropped here because the radio buttons are heard through their own signals
    // below, and the host would be told twice.
    if (sender == frameTaxRollTypes->lbItems) frameTaxRollTypeslbItemsClick();
  };
  // One switch makes both buttons emit toggled, so the test for "on" leaves a single call to the
  // host. Unlike clicked, toggled also fires when code changes the button, and such a change
  // reaches the host too unless the handlers are detached.
  QObject::connect(frameTaxRollTypes->rbSelected, &QRadioButton::toggled, this, [this](bool on) {
    if (on) frameTaxRollTypesrbSelectedClick();
  });
  QObject::connect(frameTaxRollTypes->rbAll, &QRadioButton::toggled, this, [this](bool on) {
    if (on) frameTaxRollTypesrbAllClick();
  });
  // OnRollTypesChanged is still empty during construction, so a change raised by this call goes no
  // further than RollTypesChanged.
  frameTaxRollTypes->SetDoSelected(false);
}

void TVNSRollTypeFrame::SetInitialStates() { frameTaxRollTypes->SetInitialStates(); }

std::string TVNSRollTypeFrame::GetSelectedRollTypesAre() const { return frameTaxRollTypes->GetSelectedKeyValues(); }

void TVNSRollTypeFrame::SetSelectedRollTypesAre(const std::string& text) {
  frameTaxRollTypes->SetSelectedKeyValues(text);
}

// Codes come out in list order, not in the order they were selected. The loop stops at the shorter
// of items and keys, so an item without a key is passed over.
std::vector<std::string> TVNSRollTypeFrame::SelectedCodes() const {
  std::vector<std::string> codes;
  const QListWidget* list = frameTaxRollTypes->lbItems;
  for (int i = 0; i < list->count() && i < frameTaxRollTypes->GetListKeyValues().Count(); ++i)
    if (list->item(i)->isSelected()) codes.push_back(frameTaxRollTypes->GetListKeyValues()[i]);
  return codes;
}

std::string TVNSRollTypeFrame::GetSelectedRollTypesSQLList() const { return JoinKeys(SelectedCodes(), ",", true); }

bool TVNSRollTypeFrame::GetAllRollTypes() const { return frameTaxRollTypes->rbAll->isChecked(); }

// Ignores the selection and the radio buttons. The caller asks GetAllRollTypes to decide between
// this list and the selected one.
std::string TVNSRollTypeFrame::GetAllRollTypesSQLList() const {
  std::vector<std::string> codes;
  const TStringList& keys = frameTaxRollTypes->GetListKeyValues();
  for (int i = 0; i < keys.Count(); ++i) codes.push_back(keys[i]);
  return JoinKeys(codes, ",", true);
}

std::string TVNSRollTypeFrame::GetSQLIs() const { return RollTypeClassesSQL(SelectedCodes()); }

// Uses the captions shown in the list, where GetSQLIs uses the codes behind them.
std::string TVNSRollTypeFrame::GetEnglishSQLIs() const {
  std::vector<std::string> captions;
  const QListWidget* list = frameTaxRollTypes->lbItems;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) captions.push_back(ToLatin1(list->item(i)->text()));
  return RollTypesEnglish(captions);
}

// Sets a flag and leaves the connections in place. It is no counter: a single AttachClickHandlers
// undoes several calls.
void TVNSRollTypeFrame::DetachClickHandlers() {
  FClicksDetached = true;
}

void TVNSRollTypeFrame::AttachClickHandlers() {
  FClicksDetached = false;
}

// The test for an empty function matters, since calling an empty std::function throws.
void TVNSRollTypeFrame::RollTypesChanged(QObject* sender) {
  if (!FClicksDetached && OnRollTypesChanged) OnRollTypesChanged(sender);
}

void TVNSRollTypeFrame::frameTaxRollTypesrbSelectedClick() {
  RollTypesChanged(frameTaxRollTypes->rbSelected);
}

void TVNSRollTypeFrame::frameTaxRollTypesrbAllClick() {
  RollTypesChanged(frameTaxRollTypes->rbAll);
}

void TVNSRollTypeFrame::frameTaxRollTypeslbItemsClick() {
  RollTypesChanged(frameTaxRollTypes->lbItems);
}
