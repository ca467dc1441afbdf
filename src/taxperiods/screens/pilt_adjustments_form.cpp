/*
 * A two-page wizard that collects PILT tax bills, lets the user tick the ones to leave out and
 * runs a batch over the rest. Moving from selection to confirmation creates and checks the batch,
 * then lists its records. Each tick rebuilds both the totals and the batch's bill ids, so the ids
 * follow what the list shows. Finishing executes the batch, while going back to the selection
 * discards it. A second form, registered here as well, has only a name and a title.
 */
#include "taxperiods/screens/pilt_adjustments_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/services/security/permits.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/money_texts.h"
#include "taxperiods/screens/tax_bill_batch_pages.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/list_view_columns.h"
#include "ui/widgets/screen_lock.h"

namespace {

const TFormClassRegistration gPILTAdjFormClass(TVNSTBCPILTAdjForm::ClassName,
                                               [] { return std::make_unique<TVNSTBCPILTAdjForm>(); },
                                               &TVNSTBCPILTAdjForm::Permits);

const TFormClassRegistration gTaxBillResetFormClass("TQVTaxBillResetForm",
                                                    [] { return std::make_unique<TQVTaxBillResetForm>(); });

// These numbers are column positions and must keep the order of the captions given to
// NewBatchList. The first column also holds the check box and the record's index.
enum { colExclude, colParcel, colType, colPeriod, colLevy, colPaid, colBalance };

// The result row a line stands for.
constexpr int RowRole = Qt::UserRole;

QString Money(Currency value) { return ToQString(CurToString(value)); }

}  // namespace

TVNSTBCPILTAdjForm::TVNSTBCPILTAdjForm(QWidget* parent) : TVNSWizardForm(parent) {
  setObjectName(QStringLiteral("VNSTBCPILTAdjForm"));
  setWindowTitle(QStringLiteral("PILT Tax Bill Adjustments"));
  resize(680, 440);
  // Both pages must exist before LoadSelection, which fills the combos that the first one creates.
  BuildSelectionPage();
  BuildConfirmationPage();
  LoadSelection();
  PageControl->setCurrentWidget(tsSelection);
  FormUpdateUIAction();
}

TVNSTBCPILTAdjForm::~TVNSTBCPILTAdjForm() = default;

bool TVNSTBCPILTAdjForm::Permits() { return Permits_ResetTaxBill(); }

void TVNSTBCPILTAdjForm::BuildSelectionPage() {
  tsSelection = AddPage("tsSelection", QStringLiteral("Record Selection"));
  auto* layout = new QGridLayout(tsSelection);
  cbTaxUnit = NewBatchCombo(tsSelection, "cbTaxUnit");
  cbTaxYear = NewBatchCombo(tsSelection, "cbTaxYear");
  cbTaxPeriod = NewBatchCombo(tsSelection, "cbTaxPeriod");
  cbPILTType = NewBatchCombo(tsSelection, "cbPILTType");
  AddBatchRow(layout, 0, "Tax Unit", cbTaxUnit);
  AddBatchText(layout, 1, "Choose to select records for either a specific tax year or tax period:");
  AddBatchRow(layout, 2, "Tax Year", cbTaxYear);
  AddBatchRow(layout, 3, "Tax Period", cbTaxPeriod);
  AddBatchRow(layout, 4, "PILT Type", cbPILTType);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(5, 1);
  // Year and period are alternative ways to select records, so the two combos are tied together.
  EmptyEachOther(cbTaxYear, cbTaxPeriod);
  setTabOrder(cbTaxUnit, cbTaxYear);
  setTabOrder(cbTaxYear, cbTaxPeriod);
  setTabOrder(cbTaxPeriod, cbPILTType);
}

void TVNSTBCPILTAdjForm::BuildConfirmationPage() {
  tsConfirmation = AddPage("tsConfirmation", QStringLiteral("Records Confirmation"));
  auto* layout = new QVBoxLayout(tsConfirmation);
  layout->addWidget(NewBatchHeading(
      tsConfirmation, "lbListHeading",
      "PILT Tax Bills with partial payments - Specify Tax Bills to exclude before continuing"));
  lvPILTTaxBills = NewBatchList(tsConfirmation, "lvPILTTaxBills",
                                {"Exclude", "Parcel Number", "Type", "Period", "Current Levy", "Paid Levy",
                                 "Balance Due"});
  // The list is still empty, so this fits the columns to their headings; FillList does it again
  // once there are rows.
  for (int column = 0; column < lvPILTTaxBills->columnCount(); ++column) lvPILTTaxBills->resizeColumnToContents(column);
  WidenColumnsToText(*lvPILTTaxBills);
  layout->addWidget(lvPILTTaxBills, 1);
  auto* totals = new QGroupBox(QStringLiteral("Totals"), tsConfirmation);
  auto* totalsLayout = new QGridLayout(totals);
  auto label = [totals](const char* name) {
    auto* l = new QLabel(totals);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  lbTotalLevyCurrent = label("lbTotalLevyCurrent");
  lbTotalTaxPaid = label("lbTotalTaxPaid");
  lbTotalTaxAdjustment = label("lbTotalTaxAdjustment");
  lbTaxBillCount = label("lbTaxBillCount");
  totalsLayout->addWidget(lbTotalLevyCurrent, 0, 0);
  totalsLayout->addWidget(lbTotalTaxPaid, 0, 1);
  totalsLayout->addWidget(lbTotalTaxAdjustment, 1, 0);
  totalsLayout->addWidget(lbTaxBillCount, 1, 1);
  layout->addWidget(totals);
  // Qt sends itemChanged for changes of text and data as well as for ticks. Without the flag, the
  // totals would be recomputed for cell after cell while the list is being filled.
  connect(lvPILTTaxBills, &QTreeWidget::itemChanged, this, [this] {
    if (!FFilling) ComputeTotals();
  });
}

void TVNSTBCPILTAdjForm::LoadSelection() {
  LoadBatchTaxUnits(cbTaxUnit);
  LoadBatchTaxYears(cbTaxYear);
  LoadBatchTaxPeriods(cbTaxPeriod, false);
  FillBatchCombo(cbPILTType, {"DNR", "XNPHP"}, {"DNR", "NPHP"});
  cbPILTType->setCurrentIndex(0);
  TQvUserOptions options;
  ChooseKey(cbTaxUnit, options.GetDefaultTaxUnit());
  // The default period goes first, and the default year is tried only when no period could be
  // chosen, because only one of the two should apply.
  if (!ChooseKey(cbTaxPeriod, options.GetDefaultTaxPeriod())) ChooseKey(cbTaxYear, options.GetDefaultTaxYear());
}

void TVNSTBCPILTAdjForm::SwitchPage(QWidget* fromSheet, QWidget* toSheet) {
  if (toSheet == tsSelection) {
    // The records belong to the old selection. With the batch gone, ComputeTotals returns at once
    // and finishing executes nothing.
    FBatch.reset();
    TVNSWizardForm::SwitchPage(fromSheet, toSheet);
    return;
  }
  // Other moves return without calling the base class, which does the actual page change.
  if (fromSheet != tsSelection || toSheet != tsConfirmation) return;
  TScreenLockScope lock;
  // The batch stays local until it has passed its check, so an exception on the way leaves FBatch
  // and the current page as they were.
  auto batch = std::make_unique<TVNSTBCPILTAdj>();
  const std::string year = ChosenKey(cbTaxYear);
  // A blank year is passed as "0", while a chosen one such as "2024" goes through unchanged.
  batch->CreateBatch(ChosenKey(cbPILTType), ChosenKey(cbTaxUnit), ChosenKey(cbTaxPeriod), year.empty() ? "0" : year);
  batch->Description = "PILT Tax Bill adjustment";
  if (!batch->IsValidBatch()) RaiseBatchErrors(batch->Errors);
  FBatch = std::move(batch);
  // FillList reads FBatch, so it must follow the move above. It runs before the page change, so
  // the page appears with its rows in place.
  FillList();
  TVNSWizardForm::SwitchPage(fromSheet, toSheet);
}

void TVNSTBCPILTAdjForm::FillList() {
  FFilling = true;
  lvPILTTaxBills->clear();
  const auto& rows = *FBatch->Records;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TJxTbillPiltRecordsResult& row = rows[i];
    auto* item = new QTreeWidgetItem(lvPILTTaxBills);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(colExclude, Qt::Unchecked);
    // The record's index is kept on the line itself, so ComputeTotals finds the right record
    // without relying on the line's position. Records must therefore not be reordered while the
    // list is shown.
    item->setData(colExclude, RowRole, static_cast<int>(i));
    item->setText(colParcel, ToQString(row.PARNUMBER));
    item->setText(colType, ToQString(row.PILT_TYPE));
    item->setText(colPeriod, ToQString(row.TAXPERIOD));
    item->setText(colLevy, Money(row.LEVY_CURRENT));
    item->setText(colPaid, Money(row.PAID_CURRENT));
    // A current levy of 500.00 with 200.00 paid shows a balance of 300.00.
    item->setText(colBalance, Money(row.LEVY_CURRENT - row.PAID_CURRENT));
    for (int column : {colLevy, colPaid, colBalance}) item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  }
  for (int column = 0; column < lvPILTTaxBills->columnCount(); ++column) lvPILTTaxBills->resizeColumnToContents(column);
  WidenColumnsToText(*lvPILTTaxBills);
  FFilling = false;
  // Changes were ignored during the fill, so the totals are computed once here. This also sets the
  // bill ids for a user who finishes without ticking anything.
  ComputeTotals();
}

void TVNSTBCPILTAdjForm::ComputeTotals() {
  if (!FBatch) return;
  Currency levy, paid, adjustment;
  int count = 0;
  // Emptied first, since otherwise each tick would add the remaining ids again and an excluded
  // bill would stay in the batch.
  FBatch->BillIDs.clear();
  for (int i = 0; i < lvPILTTaxBills->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lvPILTTaxBills->topLevelItem(i);
    if (item->checkState(colExclude) == Qt::Checked) continue;
    const TJxTbillPiltRecordsResult& row = (*FBatch->Records)[item->data(colExclude, RowRole).toInt()];
    levy += row.LEVY_CURRENT;
    paid += row.PAID_CURRENT;
    adjustment += row.LEVY_CURRENT - row.PAID_CURRENT;
    ++count;
    FBatch->BillIDs.push_back(row.TAXBILLID);
  }
  lbTotalLevyCurrent->setText(QStringLiteral("Total Current Levy:    ") + Money(levy));
  lbTotalTaxPaid->setText(QStringLiteral("Total Paid:    ") + Money(paid));
  lbTotalTaxAdjustment->setText(QStringLiteral("Total Adjustment:    ") + Money(adjustment));
  lbTaxBillCount->setText(QStringLiteral("Bill Count: ") + QString::number(count));
}

void TVNSTBCPILTAdjForm::accept() {
  // An exception from Execute skips everything after it: the ids remain, no reload is requested
  // and the base accept is not reached.
  RunHandlingErrors([this] {
    if (FBatch) {
      FBatch->Execute();
      // Applied: a second Finish has nothing left to offset.
      FBatch->BillIDs.clear();
    }
    // Set before the base accept, so that the flag is already in place when the form closes.
    ReloadOnClose = true;
    TVNSWizardForm::accept();
  });
}

TQVTaxBillResetForm::TQVTaxBillResetForm(QWidget* parent) : TQorSecondaryForm(parent) {
  setObjectName(QStringLiteral("QVTaxBillResetForm"));
  setWindowTitle(QStringLiteral("Reset Tax Bill"));
}
