/*
 * Lets the clerk pick levies to put on a bill and hands their tax ids to a handler supplied by the
 * caller. Opening the dialog stores the tax unit and period, fills the authorities and then the
 * levies; choosing another authority reloads the levies with the same unit and period. The visible
 * list and the vector of tax ids are filled together, row for row, and adding relies on that match
 * to turn a selected row into an id. The handler has to be set before anything can be added.
 */
#include "cashiering/screens/tax_bill_new_levy_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/string_list.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/latin1_text.h"

TQVTaxBillNewLevyDialogForm::TQVTaxBillNewLevyDialogForm(QWidget* owner) : TQorSecondaryForm(owner) {
  FormCreate();
  setWindowTitle("Add Levy");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Add Levy To Bill", this));
  auto* form = new QFormLayout;
  cbTaxAuthority = new TQORTestCustomComboBox(this);
  form->addRow("Tax Authority:", cbTaxAuthority);
  lbNewLevy = new QListWidget(this);
  lbNewLevy->setSelectionMode(QAbstractItemView::ExtendedSelection);
  form->addRow("New Levy:", lbNewLevy);
  layout->addLayout(form, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnAdd = new QPushButton("&Add", this);
  btnClose = new QPushButton("&Close", this);
  buttons->addWidget(btnAdd);
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);
  // Clicking Add and double-clicking a levy share one path, so both hand over the whole selection
  // and not just the row under the mouse.
  connect(cbTaxAuthority, &QComboBox::currentIndexChanged, this, [this] { AuthorityChanged(); });
  connect(btnAdd, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(lbNewLevy, &QListWidget::itemDoubleClicked, this, [this] { AddClick(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
  resize(420, 360);
}

void TQVTaxBillNewLevyDialogForm::DisplayData(const std::string& taxUnit, const std::string& taxPeriod) {
  FTaxUnit = taxUnit;
  FTaxPeriod = taxPeriod;
  TStringList display, codes;
  LoadTaxAuthorities(&display, &codes, true, nullptr, true);
  // Clearing and refilling the combo changes its current index, and each change would reload the
  // levies from a half-filled list; the signals stay off until all authorities are in.
  cbTaxAuthority->blockSignals(true);
  cbTaxAuthority->Clear();
  for (int i = 0; i < display.Count() && i < codes.Count(); ++i) cbTaxAuthority->AddItemValuePair(display[i], codes[i]);
  cbTaxAuthority->blockSignals(false);
  // Only "ALL": no authority to choose from.
  if (cbTaxAuthority->count() > 1) {
    cbTaxAuthority->setCurrentIndex(0);
    // Called directly because a Qt combo already selects the first item put into it, so setting
    // index 0 again sends no change signal.
    AuthorityChanged();
    return;
  }
  cbTaxAuthority->setEnabled(false);
  TStringList levies, taxIDs;
  // Without authorities the levies are loaded by period alone; the tax unit is not part of this
  // call.
  LoadTaxes(&levies, &taxIDs, false, false, nullptr, taxPeriod);
  lbNewLevy->clear();
  FTaxIDs.clear();
  for (int i = 0; i < levies.Count() && i < taxIDs.Count(); ++i) {
    lbNewLevy->addItem(ToQString(levies[i]));
    // std::stoi throws on text that is not a number, so each tax id must be numeric.
    FTaxIDs.push_back(std::stoi(taxIDs[i]));
  }
  if (lbNewLevy->count() > 0) lbNewLevy->setCurrentRow(0);
}

void TQVTaxBillNewLevyDialogForm::AuthorityChanged() {
  lbNewLevy->clear();
  FTaxIDs.clear();
  // The index is -1 when the combo is empty; the list and the ids have both been cleared by then,
  // so they still match.
  if (cbTaxAuthority->currentIndex() < 0) return;
  const std::string authority = cbTaxAuthority->GetKeyValue();
  // Entry 0 stands for all authorities; its key is not used, and an empty authority is passed
  // along with the all flag.
  const bool all = cbTaxAuthority->currentIndex() == 0;
  TStringList descriptions, taxIDs, display;
  LoadTaxesForAuthority(all ? std::string() : authority, FTaxUnit, &descriptions, &taxIDs, &display, all, FTaxPeriod,
                        true, nullptr);
  for (int i = 0; i < display.Count() && i < taxIDs.Count(); ++i) {
    lbNewLevy->addItem(ToQString(display[i]));
    FTaxIDs.push_back(std::stoi(taxIDs[i]));
  }
  if (lbNewLevy->count() > 0) lbNewLevy->setCurrentRow(0);
}

void TQVTaxBillNewLevyDialogForm::AddClick() {
  for (int row = 0; row < lbNewLevy->count(); ++row) {
    // Rows are skipped when no handler is set, so Add then only clears the selection and may close
    // the dialog.
    if (!lbNewLevy->item(row)->isSelected() || !OnAddLevy) continue;
    try {
      OnAddLevy(FTaxIDs.at(static_cast<size_t>(row)));
    } catch (const std::exception& error) {
      if (!HandledAsConnectionLoss(error)) MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
      // The first failure ends the run: later rows are not handed over, the selection stays and
      // the dialog remains open. With three rows selected and the second failing, the first has
      // been handed over and the third has not.
      return;
    }
  }
  lbNewLevy->clearSelection();
  if (CloseOnAdd) accept();
}

void PromptForNewLevy(const std::string& taxUnit, const std::string& taxPeriod, QWidget* owner,
                      TQVTaxBillNewLevyDialogForm::TAddLevyEvent onAddLevy) {
  TQVTaxBillNewLevyDialogForm dialog(owner);
  dialog.OnAddLevy = std::move(onAddLevy);
  dialog.DisplayData(taxUnit, taxPeriod);
  dialog.exec();
}
