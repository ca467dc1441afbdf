/*
 * Runs a three-page wizard that chooses tax bills, previews their flags and then updates them.
 * DisplaySelectionList turns the current choices into a batch, keeps it in FBatch once it is valid
 * and lists its records; moving on from the preview runs the update on that batch and lists the
 * results. The bills come from the database's own records or from a parcel list held in FList, and
 * ckWGRecords decides which. Going back to the selection drops the batch, and closing the form
 * erases the loaded list.
 */
#include "taxperiods/screens/tax_bill_flags_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/services/security/permits.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/money_texts.h"
#include "ground/values/string_list.h"
#include "reportframework/screens/print_by_file_form.h"
#include "taxperiods/screens/tax_bill_batch_pages.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/list_view_columns.h"

namespace {

// Static initialisation registers the form under its class name. Permits goes along as a plain
// function, so the right can be asked for without building a form.
const TFormClassRegistration gTaxBillEditFlagsFormClass(TJXTaxBillEditFlagsForm::ClassName,
                                                        [] { return std::make_unique<TJXTaxBillEditFlagsForm>(); },
                                                        &TJXTaxBillEditFlagsForm::Permits);

// The local static is built on first use, so a factory can be installed at any point of start-up,
// whatever the order of the files. It starts empty, and both methods that load a list test for
// that before calling it.
TTaxBillFlagParcelListFactory& ParcelListFactory() {
  static TTaxBillFlagParcelListFactory factory;
  return factory;
}

// The lines of a flag list: a hidden "Exclude" column first.
QTreeWidget* FlagList(QWidget* parent, const char* name, const char* amountCaption, const char* flagCaption,
                      const char* wgCaption) {
  QTreeWidget* list =
      NewBatchList(parent, name, {"Exclude", "Parcel Number", "Tax Period", amountCaption, flagCaption, wgCaption,
                                  "Notes"});
  // The hidden column still counts, so the parcel number sits at index 1. FillFlagList writes by
  // these indexes, and a change of column order has to be made in both places.
  list->setColumnHidden(0, true);
  WidenColumnsToText(*list);
  return list;
}

// Serves both lists: the preview passes the batch's Records and the results page its Results. Old
// lines are cleared first, so an empty vector leaves an empty list.
void FillFlagList(QTreeWidget* list, const std::vector<TJxTbillFlagsResult>& rows) {
  list->clear();
  for (const TJxTbillFlagsResult& row : rows) {
    auto* item = new QTreeWidgetItem(list);
    item->setText(1, ToQString(row.PARNUMBER));
    item->setText(2, ToQString(row.TAXPERIOD));
    item->setText(3, ToQString(CurToString(row.LEVY_CURRENT_UNPAID)));
    item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(4, ToQString(row.FLAG_STATE));
    item->setText(5, ToQString(row.WG_RECORDYN));
    item->setText(6, ToQString(row.WG_BASE_UNPAID_NOTE));
  }
  // Starts at 1 because column 0 is hidden and never gets a text.
  for (int column = 1; column < list->columnCount(); ++column) list->resizeColumnToContents(column);
  WidenColumnsToText(*list);
}

QRadioButton* Radio(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QRadioButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

}  // namespace

// Replaces the factory set before. Passing an empty function turns loading from a file off, as the
// load methods then throw.
void SetTaxBillFlagParcelListFactory(TTaxBillFlagParcelListFactory factory) {
  ParcelListFactory() = std::move(factory);
}

TJXTaxBillEditFlagsForm::TJXTaxBillEditFlagsForm(QWidget* parent) : TVNSWizardForm(parent) {
  setObjectName(QStringLiteral("JXTaxBillEditFlagsForm"));
  setWindowTitle(QStringLiteral("Manage JX Tax Bill Flags"));
  resize(720, 480);
  BuildSelectionPage();
  BuildPreviewPage();
  BuildResultsPage();
  // Has to follow the three Build methods: the control pointers have no value until those have
  // run.
  LoadSelection();
  PageControl->setCurrentWidget(tsSelection);
  FormUpdateUIAction();
}

TJXTaxBillEditFlagsForm::~TJXTaxBillEditFlagsForm() = default;

// Shares the right to reset tax bills, so a change to who may do that also changes who may open
// this form.
bool TJXTaxBillEditFlagsForm::Permits() { return Permits_ResetTaxBill(); }

void TJXTaxBillEditFlagsForm::BuildSelectionPage() {
  tsSelection = AddPage("tsSelection", QStringLiteral("Records and Options Selection"));
  auto* layout = new QGridLayout(tsSelection);
  cbFlagType = NewBatchCombo(tsSelection, "cbFlagType");
  cbTaxUnit = NewBatchCombo(tsSelection, "cbTaxUnit");
  cbTaxYear = NewBatchCombo(tsSelection, "cbTaxYear");
  cbTaxPeriod = NewBatchCombo(tsSelection, "cbTaxPeriod");
  AddBatchRow(layout, 0, "Tax Bill Flag to Manage", cbFlagType);
  AddBatchRow(layout, 1, "Tax Unit", cbTaxUnit);
  AddBatchText(layout, 2,
               "Select a Tax Period to update existing tax bills for only one specific tax period   OR      "
               "                        Select a Tax Year to update all existing tax bills (all existing tax "
               "periods) for a specific year");
  AddBatchRow(layout, 3, "Tax Year", cbTaxYear);
  AddBatchRow(layout, 4, "Tax Period", cbTaxPeriod);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(5, 1);
  // A batch covers one period or one whole year. The combo that was emptied gives CreateBatch an
  // empty key, which leaves the other one to decide.
  EmptyEachOther(cbTaxYear, cbTaxPeriod);
  setTabOrder(cbTaxUnit, cbTaxYear);
  setTabOrder(cbTaxYear, cbTaxPeriod);
}

void TJXTaxBillEditFlagsForm::BuildPreviewPage() {
  tsPreview = AddPage("tsPreview", QStringLiteral("Preview before Updating"));
  auto* layout = new QVBoxLayout(tsPreview);
  lbListTitle = NewBatchHeading(tsPreview, "lbListTitle", "");
  layout->addWidget(lbListTitle);
  layout->addWidget(new QLabel(QStringLiteral("PREVIEW Before Update:"), tsPreview));
  lvTaxBillsSelected = FlagList(tsPreview, "lvTaxBillsSelected", "Current Tax Bill", "Tax Bill Flag", "WG Bill");
  layout->addWidget(lvTaxBillsSelected, 1);
  lbUpdating = NewBatchHeading(tsPreview, "lbUpdating", "UPDATING LIST ........");
  lbUpdating->hide();
  layout->addWidget(lbUpdating);
  auto* options = new QHBoxLayout;
  auto* flags = new QGroupBox(QStringLiteral("List of Bills and their current flag"), tsPreview);
  auto* flagsLayout = new QVBoxLayout(flags);
  rbFlaggedY = Radio(flags, "rbFlaggedY", "Show Only Tax Bills Flagged Y");
  rbFlaggedN = Radio(flags, "rbFlaggedN", "Show Only Tax Bills Flagged N");
  rbAnyFlag = Radio(flags, "rbAnyFlag", "Show All Tax Bills (Any Flag)");
  rbRequiringUpdate = Radio(flags, "rbRequiringUpdate", "Show Tax Bills Requiring Update");
  rbRequiringUpdate->setChecked(true);
  for (QRadioButton* button : {rbFlaggedY, rbFlaggedN, rbAnyFlag, rbRequiringUpdate}) {
    flagsLayout->addWidget(button);
    // The flag choice is an input of CreateBatch, so each click builds a new batch instead of
    // filtering the shown lines. RunHandlingErrors wraps the call because exceptions must not
    // leave a Qt slot.
    connect(button, &QRadioButton::clicked, this, [this] { RunHandlingErrors([this] { DisplaySelectionList(); }); });
  }
  auto* update = new QGroupBox(QStringLiteral("Update Options"), tsPreview);
  auto* updateLayout = new QGridLayout(update);
  ckWGRecords = Check(update, "ckWGRecords", "From WG Records in this Database");
  ckWGRecords->setChecked(true);
  ckLoadFromFile = Check(update, "ckLoadFromFile", "Load from File");
  btnLoadFile = new QPushButton(QStringLiteral("..."), update);
  btnLoadFile->setObjectName(QStringLiteral("btnLoadFile"));
  btnLoadFile->setFixedWidth(30);
  lbBatchID = new QLabel(update);
  lbBatchID->setObjectName(QStringLiteral("lbBatchID"));
  updateLayout->addWidget(ckWGRecords, 0, 0, 1, 2);
  updateLayout->addWidget(ckLoadFromFile, 1, 0);
  updateLayout->addWidget(btnLoadFile, 1, 1);
  updateLayout->addWidget(lbBatchID, 2, 0, 1, 2);
  options->addWidget(flags);
  options->addWidget(update);
  layout->addLayout(options);
  // clicked fires for the user only, so the setChecked calls in the load methods do not come back
  // here. Unchecking this box starts nothing by itself, but the next preview then needs a loaded
  // parcel list.
  connect(ckWGRecords, &QCheckBox::clicked, this, [this](bool checked) {
    if (!checked) return;
    RunHandlingErrors([this] {
      EraseList();
      ckLoadFromFile->setChecked(false);
      lbBatchID->clear();
      DisplaySelectionList();
    });
  });
  connect(ckLoadFromFile, &QCheckBox::clicked, this, [this](bool checked) {
    if (checked)
      RunHandlingErrors([this] { LoadListFromFile(); });
    else
      lbBatchID->clear();
  });
  connect(btnLoadFile, &QPushButton::clicked, this, [this] { RunHandlingErrors([this] { btnLoadFileClick(); }); });
}

void TJXTaxBillEditFlagsForm::BuildResultsPage() {
  tsResults = AddPage("tsResults", QStringLiteral("Tax Bill Update Results"));
  auto* layout = new QVBoxLayout(tsResults);
  auto* count = new QHBoxLayout;
  count->addWidget(NewBatchHeading(tsResults, "lbResults", "RESULTS:"));
  lbTaxBillsYCount = NewBatchHeading(tsResults, "lbTaxBillsYCount", "");
  count->addWidget(lbTaxBillsYCount, 1);
  layout->addLayout(count);
  lbResultsSetTitle = new QLabel(tsResults);
  lbResultsSetTitle->setObjectName(QStringLiteral("lbResultsSetTitle"));
  layout->addWidget(lbResultsSetTitle);
  lvResults = FlagList(tsResults, "lvResults", "Unpaid Tax Roll Base", "Flag State", "WG State");
  layout->addWidget(lvResults, 1);
}

void TJXTaxBillEditFlagsForm::LoadSelection() {
  TStringList display, codes;
  LoadTaxBillFlagTypes(&display, &codes);
  std::vector<std::string> types, typeKeys;
  for (int i = 0; i < display.Count() && i < codes.Count(); ++i) {
    types.push_back(display[i]);
    typeKeys.push_back(codes[i]);
  }
  FillBatchCombo(cbFlagType, types, typeKeys);
  // The flag type is fixed to the first one listed: the combo is locked, and ChosenKey hands that
  // item's code to each batch.
  cbFlagType->setCurrentIndex(0);
  cbFlagType->SetReadOnly(true);
  cbFlagType->setEnabled(false);
  LoadTaxUnits(&display, &codes);
  // The entry for all units must stay first, since DisplaySelectionList treats index 0, like no
  // choice at all, as "000".
  std::vector<std::string> units{"All Tax Units"}, unitKeys{"000"};
  for (int i = 0; i < display.Count() && i < codes.Count(); ++i) {
    units.push_back(display[i]);
    unitKeys.push_back(codes[i]);
  }
  FillBatchCombo(cbTaxUnit, units, unitKeys);
  LoadBatchTaxYears(cbTaxYear);
  LoadBatchTaxPeriods(cbTaxPeriod, true);
  TQvUserOptions options;
  ChooseKey(cbTaxUnit, options.GetDefaultTaxUnit());
  // Falls back to the first period listed when the user's default period is not there. The unit
  // needs no such step, because no chosen unit already means all units.
  if (!ChooseKey(cbTaxPeriod, options.GetDefaultTaxPeriod()) && cbTaxPeriod->count() > 0)
    cbTaxPeriod->setCurrentIndex(0);
}

// Turns the radio buttons into the batch's one-letter filter: A for any flag, Y for flagged, C for
// bills requiring an update, and N when none of those three is checked. A newly built form gives
// C, as BuildPreviewPage checks that button.
std::string TJXTaxBillEditFlagsForm::FlagState() const {
  if (rbAnyFlag->isChecked()) return "A";
  if (rbFlaggedY->isChecked()) return "Y";
  if (rbRequiringUpdate->isChecked()) return "C";
  return "N";
}

void TJXTaxBillEditFlagsForm::DisplaySelectionList() {
  const bool fromRecords = ckWGRecords->isChecked();
  // Only a negative ID means that no list was stored, so a list with ID 0 is accepted.
  if (!fromRecords && (!FList || FList->ListID() < 0))
    throw EVNSBRException(
        "You must load a list of parcel numbers from a file or choose From WG Records in this Database.");
  lbUpdating->show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The destructor hides the label and restores the cursor on every way out, including the
  // exceptions thrown below. Override cursors stack in Qt, so each one set needs exactly one
  // restore.
  struct TRestore {
    QLabel* label;
    ~TRestore() {
      label->hide();
      QApplication::restoreOverrideCursor();
    }
  } restore{lbUpdating};
  // Lets the label appear before the batch work holds up the event loop.
  QApplication::processEvents();
  const std::string unit = cbTaxUnit->currentIndex() <= 0 ? "000" : ChosenKey(cbTaxUnit);
  auto batch = std::make_unique<TJXTaxBillEDitFlags>();
  // The last two arguments belong together: "D" goes with 0 for the records in the database, "I"
  // with the ID of the loaded list. A list with ID 42 is passed as "I" and 42.
  batch->CreateBatch(ChosenKey(cbFlagType), FlagState(), unit, ChosenKey(cbTaxPeriod), ChosenKey(cbTaxYear),
                     fromRecords ? "D" : "I", fromRecords ? 0 : FList->ListID());
  if (!batch->IsValidBatch()) RaiseBatchErrors(batch->Errors);
  // Replaces the old batch only after the new one has proved valid, so a failed attempt leaves the
  // earlier batch and its lines in place.
  FBatch = std::move(batch);
  lbListTitle->setText(ToQString(FBatch->Description));
  lbResultsSetTitle->setText(ToQString(FBatch->Description));
  FillFlagList(lvTaxBillsSelected, *FBatch->Records);
}

// Erases the rows but keeps the FList object, so that btnLoadFileClick can use the same list for
// another file. Does nothing before a list was made.
void TJXTaxBillEditFlagsForm::EraseList() {
  if (FList) FList->Erase();
}

// Needs FList, so both callers make one before asking.
bool TJXTaxBillEditFlagsForm::AskForFile() {
  return ShowParcelPrintByFileForm(FList->KeyLists(), FFileName, FBeginning, FLength);
}

void TJXTaxBillEditFlagsForm::LoadListFromFile() {
  // The old rows must go before FList is replaced; afterwards nothing here would hold the list
  // they belong to.
  EraseList();
  if (!ParcelListFactory()) throw EVNSBRException("Parcel lists cannot be loaded here.");
  FList = ParcelListFactory()();
  ckWGRecords->setChecked(false);
  // Cancelling returns to the database records: both boxes are set back and the preview is read
  // again from that source.
  if (!AskForFile()) {
    ckLoadFromFile->setChecked(false);
    ckWGRecords->setChecked(true);
    DisplaySelectionList();
    return;
  }
  lbBatchID->setText(QStringLiteral("File ID: ") + QString::number(FList->ListID()));
  DisplaySelectionList();
}

// Unlike LoadListFromFile it uses the present list again and makes one only if there is none. The
// check boxes change only after the dialog was confirmed.
void TJXTaxBillEditFlagsForm::btnLoadFileClick() {
  EraseList();
  if (!FList) {
    if (!ParcelListFactory()) throw EVNSBRException("Parcel lists cannot be loaded here.");
    FList = ParcelListFactory()();
  }
  if (!AskForFile()) return;
  ckLoadFromFile->setChecked(true);
  ckWGRecords->setChecked(false);
  lbBatchID->setText(QStringLiteral("File ID: ") + QString::number(FList->ListID()));
  DisplaySelectionList();
}

// The work for a page is done before the base class is asked to switch, so an exception from the
// preview or the update keeps the user on the page they were on.
void TJXTaxBillEditFlagsForm::SwitchPage(QWidget* fromSheet, QWidget* toSheet) {
  // Back from the results leads to the selection, not to the preview, because the update has run
  // and the preview's batch describes the bills as they were before.
  if (toSheet == tsSelection || (fromSheet == tsResults && toSheet == tsPreview)) {
    FBatch.reset();
    TVNSWizardForm::SwitchPage(fromSheet, tsSelection);
    return;
  }
  if (fromSheet == tsSelection && toSheet == tsPreview) {
    DisplaySelectionList();
  } else if (fromSheet == tsPreview && toSheet == tsResults) {
    // After this line FBatch is set: DisplaySelectionList either stores a valid batch or throws.
    if (!FBatch) DisplaySelectionList();
    FBatch->UpdateTaxBillFlags();
    FillFlagList(lvResults, FBatch->Results);
    lbTaxBillsYCount->setText(QString::number(FBatch->Results.size()) + QStringLiteral(" Tax Bills Flagged \"Y\""));
  } else {
    // Any other move is refused by leaving out the call to the base class.
    return;
  }
  TVNSWizardForm::SwitchPage(fromSheet, toSheet);
}

void TJXTaxBillEditFlagsForm::FormUpdateUI() {
  TVNSWizardForm::FormUpdateUI();
  // Next runs the update when pressed on the preview page, so it is named for that there. The one
  // button serves all pages, so its usual caption has to be put back on the others.
  NextButton->setText(PageControl->currentWidget() == tsPreview ? QStringLiteral("Update")
                                                                : QStringLiteral("&Next >>"));
}

void TJXTaxBillEditFlagsForm::done(int result) {
  // An error while erasing is dealt with here, so that the form still closes.
  RunHandlingErrors([this] { EraseList(); });
  // Set whatever the result, because an update made on the way to the results page stands even if
  // the form is then cancelled.
  ReloadOnClose = true;
  TVNSWizardForm::done(result);
}
