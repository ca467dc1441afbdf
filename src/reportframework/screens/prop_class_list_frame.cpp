/*
 * Fills a list box with property classes from the cached view and turns the selected rows into a
 * delimited key text, and back again. FillList is the one place that builds the list; the check
 * boxes and filter setters reach it through UpdateListofClasses. KeysWhere reads the list, with
 * row i of lbItems standing for key i of GetListKeyValues. The radio buttons decide whether
 * selected rows are the classes kept or the ones left out. FSelecting guards the selection while a
 * saved text is restored, since a mode change otherwise clears it.
 */
#include "reportframework/screens/prop_class_list_frame.h"

#include <QGridLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include "ui/controls/qor_panel.h"
#include "ui/controls/read_only_buttons.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/text_basics.h"
#include "framework/screens/control_routines.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/reference/cached_reference_lists.h"
#include "taxrules/rules/reference/classe.h"

TVNSPropClassListFilterFrame::TVNSPropClassListFilterFrame(QWidget* parent) : TQorListBoxFilterTopFrame(parent) {
  setObjectName(QStringLiteral("frameClasses"));
  rbAll->setText(QStringLiteral("Include All Classes"));
  rbSelected->setText(QStringLiteral("Include Only"));
  rbExclude = new TTestQorRadioButtonv3(QStringLiteral("Exclude"), pnlItems);
  rbExclude->setObjectName(QStringLiteral("rbExclude"));
  ckExcludeRetired = new TTestQorCheckBoxv3(QStringLiteral("No Retired"), pnlItems);
  ckExcludeRetired->setObjectName(QStringLiteral("ckExcludeRetired"));
  ckExcludeRetired->setChecked(true);
  ckbBLLs = new TTestQorCheckBoxv3(QStringLiteral("No BLLs/LHIs"), pnlItems);
  ckbBLLs->setObjectName(QStringLiteral("ckbBLLs"));

  // The choices stand in a column, "Include All Classes" over "Include Only".
  auto* panelLayout = static_cast<QVBoxLayout*>(pnlItems->layout());
  // Deleting a layout item leaves the widgets it placed alive, so rbAll and rbSelected can move to
  // the new grid. The panel's layout must be a QVBoxLayout for the cast above to hold.
  delete panelLayout->takeAt(0);
  auto* choices = new QGridLayout;
  choices->setContentsMargins(0, 0, 0, 0);
  choices->addWidget(rbAll, 0, 0);
  choices->addWidget(rbSelected, 1, 0);
  choices->addWidget(rbExclude, 2, 0);
  choices->addWidget(ckExcludeRetired, 0, 1);
  choices->addWidget(ckbBLLs, 1, 1);
  choices->setColumnStretch(2, 1);
  panelLayout->insertLayout(0, choices);

  // Changing the mode toggles two buttons, one off and one on; only the one turned on is acted
  // upon.
  QObject::connect(rbExclude, &QRadioButton::toggled, rbExclude, [this](bool on) {
    if (on) rbSelAllClick(rbExclude);
  });
  // The boxes react to clicked, which setChecked does not emit. The setters that change a box in
  // code therefore refill the list themselves.
  QObject::connect(ckExcludeRetired, &QCheckBox::clicked, this, [this] { UpdateListofClasses(); });
  QObject::connect(ckbBLLs, &QCheckBox::clicked, this, [this] { UpdateListofClasses(); });
  // The first fill has to wait until both check boxes exist, because FillList reads them.
  UpdateListofClasses();
}

std::string TVNSPropClassListFilterFrame::FillList(bool applyBLLs, bool markRetiredAndTIF) {
  Clear();
  std::string marked;
  // Without a storage the list stays empty and no keys are marked.
  if (Storage() == nullptr) return marked;
  TCustomModels* classes = gCachedViewClasses().GetDataSet();
  for (int i = 0; classes != nullptr && i < classes->Count(); ++i) {
    const auto* row = dynamic_cast<const TClasse*>(classes->GetItem(i));
    if (row == nullptr) continue;
    if (ckExcludeRetired->isChecked() && row->GetIsRetired()) continue;
    // An empty filter passes each roll type. Otherwise the class's code is looked for inside the
    // filter text, so one text can hold several codes.
    if (!TaxRollTypesFilter.empty() && TaxRollTypesFilter.find(row->GetTaxrollcode()) == std::string::npos) continue;
    if (applyBLLs && ckbBLLs->isChecked() && row->GetIsBLLorLHIClass()) continue;
    AddItemValuePair(row->GetPropertyClassandDesc(), row->GetPropertyclass());
    // A TIF class is marked even when it is not retired. Retired classes get this far only while
    // "No Retired" is off. Two marked classes 10 and 20 give '10','20'.
    if (markRetiredAndTIF && (row->GetIsRetired() || row->GetTaxrollcode() == "TIF")) {
      if (!marked.empty()) marked += ",";
      marked += "'" + std::string(row->GetPropertyclass()) + "'";
    }
  }
  return marked;
}

void TVNSPropClassListFilterFrame::UpdateListofClasses() { FillList(true, false); }

void TVNSPropClassListFilterFrame::SetListToRetiredOnly() {
  const std::string marked = FillList(false, true);
  rbSelected->setChecked(true);
  // No retired or TIF class listed: "Include Only" with nothing chosen, never
  // every class.
  if (marked.empty()) return;
  const std::string delimiter = Delimiter;
  // FillList joins the marked keys with commas whatever the frame's Delimiter is, so the comma is
  // set for this call and the frame's own value put back.
  Delimiter = ",";
  SetSelectedKeyValues(marked);
  Delimiter = delimiter;
}

bool TVNSPropClassListFilterFrame::GetExcludeRetired() const { return ckExcludeRetired->isChecked(); }
bool TVNSPropClassListFilterFrame::GetExcludeBLLLHIs() const { return ckbBLLs->isChecked(); }

void TVNSPropClassListFilterFrame::SetExcludeRetired(bool value) {
  // An unchanged value returns early and so spares a refill of the list; the roll type setter does
  // the same.
  if (ckExcludeRetired->isChecked() == value) return;
  ckExcludeRetired->setChecked(value);
  UpdateListofClasses();
}

void TVNSPropClassListFilterFrame::SetTaxRollTypesFilter(const std::string& value) {
  if (TaxRollTypesFilter == value) return;
  TaxRollTypesFilter = value;
  UpdateListofClasses();
}

void TVNSPropClassListFilterFrame::SetSelectedRetiredOnly(bool value) {
  RetiredOnly = value;
  // Passing false only records the flag; the list and its selection stay as they are.
  if (value) SetListToRetiredOnly();
}

void TVNSPropClassListFilterFrame::SetShowBLLLHIs(bool value) {
  ShowBLLLHIs = value;
  // Hiding the box also clears it, so a box out of sight does not filter. Showing it ticks it,
  // unless DefaultBLLLHIsFalse is set.
  const bool checked = value && !DefaultBLLLHIsFalse;
  ckbBLLs->setVisible(value);
  if (ckbBLLs->isChecked() == checked) return;
  ckbBLLs->setChecked(checked);
  UpdateListofClasses();
}

void TVNSPropClassListFilterFrame::SetDefaultBLLLHIsFalse(bool value) {
  DefaultBLLLHIsFalse = value;
  // Clears a tick that SetShowBLLLHIs may have set earlier, so the two setters can be called in
  // either order. Passing false does not bring the tick back.
  if (value && ckbBLLs->isChecked()) {
    ckbBLLs->setChecked(false);
    UpdateListofClasses();
  }
}

bool TVNSPropClassListFilterFrame::GetDoExclude() const {
  return rbExclude->isChecked();
}

void TVNSPropClassListFilterFrame::SetDoExclude(bool value) {
  if (value)
    rbExclude->setChecked(true);
  else if (rbExclude->isChecked())
    rbAll->setChecked(true);
}

// When all is true, selected is ignored. With A, B and C listed, B selected, a comma as Delimiter
// and QuoteKeys on, asking for the unselected rows gives 'A','C'.
std::string TVNSPropClassListFilterFrame::KeysWhere(bool selected, bool all) {
  std::string text;
  const TStringList& keys = GetListKeyValues();
  for (int i = 0; i < lbItems->count() && i < keys.Count(); ++i) {
    if (!all && lbItems->item(i)->isSelected() != selected) continue;
    if (!text.empty()) text += Delimiter;
    text += QuoteKeys ? "'" + keys[i] + "'" : keys[i];
  }
  return Trim(text);
}

std::string TVNSPropClassListFilterFrame::GetNonRetiredClassList() { return KeysWhere(true, true); }

std::string TVNSPropClassListFilterFrame::GetExcludedClassList() {
  return rbExclude->isChecked() ? KeysWhere(false, false) : std::string();
}

// In exclude mode the text names the classes that remain, not the ones picked, so the text alone
// does not tell which mode it came from.
std::string TVNSPropClassListFilterFrame::GetSelectedKeyValuesOrExclude() {
  return rbExclude->isChecked() ? GetExcludedClassList() : GetSelectedKeyValues();
}

void TVNSPropClassListFilterFrame::SetSelectedKeyValuesOrExclude(const std::string& text) {
  if (Trim(text).empty()) {
    SetInitialStates();
    return;
  }
  const bool exclude = rbExclude->isChecked();
  TStringList pieces;
  Split(text, Delimiter, pieces);
  // Checking a radio button below can run rbSelAllClick, which would clear the rows just selected;
  // the flag prevents that.
  FSelecting = true;
  for (int k = 0; k < GetListKeyValues().Count() && k < lbItems->count(); ++k) {
    const std::string key = QuoteKeys ? WithoutQuotes(GetListKeyValues()[k]) : GetListKeyValues()[k];
    // Exclude mode starts with each row selected and releases the ones named in the text. With A,
    // B and C listed, the text A,C leaves B selected, which is the excluded class.
    if (exclude) lbItems->item(k)->setSelected(true);
    for (int p = 0; p < pieces.Count(); ++p) {
      if (Trim(QuoteKeys ? WithoutQuotes(pieces[p]) : pieces[p]) != key) continue;
      if (exclude) {
        lbItems->item(k)->setSelected(false);
        rbExclude->setChecked(true);
      } else {
        rbSelected->setChecked(true);
        lbItems->item(k)->setSelected(true);
      }
    }
  }
  FSelecting = false;
  if (!exclude) return;
  for (int k = lbItems->count() - 1; k >= 0; --k)
    if (lbItems->item(k)->isSelected()) {
      // The last selected row becomes the current one; NoUpdate keeps this from changing the
      // selection.
      lbItems->setCurrentRow(k, QItemSelectionModel::NoUpdate);
      break;
    }
}

void TVNSPropClassListFilterFrame::rbSelAllClick(QObject* sender) {
  // The handler is told before the selection is cleared below.
  if (OnSelectionChange) OnSelectionChange(sender);
  lbItems->setEnabled(rbSelected->isChecked() || rbExclude->isChecked());
  if (!FSelecting) UnSelectListBox(lbItems);
}
