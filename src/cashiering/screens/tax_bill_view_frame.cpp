/*
 * Lays out one tax bill as a read-only page and fills it on request. The constructor creates the
 * widgets and layouts once; DisplayData then overwrites their contents for each bill shown, so
 * nothing of the previous bill stays behind. Codes, values and flags are read from the bill
 * object, while levies, fees and the last receipt come from a stored totals result and the
 * payments from a separate view query. The three amount columns share one builder and one fill
 * routine, which keeps their rows and formats alike.
 */
#include "cashiering/screens/tax_bill_view_frame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/controls/currency_text.h"
#include "ui/controls/read_only_buttons.h"
#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "ground/values/text_basics.h"
#include "data/models/views/view_taxbilldetails.h"
#include "ui/widgets/latin1_text.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/levies/cached_taxes_exemptions.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"

namespace {

// Makes a box that shows text but takes no part in editing: it is read-only and, with no focus
// policy, is skipped by Tab and by clicks. The parent owns the widget, and the object name lets it
// be found by name.
QLineEdit* BillViewField(QWidget* parent, const char* name, bool rightAligned = false) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  if (rightAligned) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return edit;
}

// Whole dollars with a dollar sign and thousands separators: "$1,234,567".
std::string BillValueText(int64_t value) {
  // The value is in whole units, so dropping the decimal places loses nothing.
  TQorMoneyFormat format;
  format.DecimalPlaces = 0;
  return FormatMoneyValue(Currency::FromUnits(value), format);
}

// The percentage as a plain number: "40%", "12.5%".
std::string BillPercentText(Currency value) {
  return value.ToString() + "%";
}

// Builds the eight boxes of one column, naming each from a stem and the column's suffix:
// "edtTaxAmount" with "Current" gives "edtTaxAmountCurrent". The suffix keeps the names of the
// three columns apart.
TQVTaxBillViewFrame::TBillColumn BillColumn(QWidget* parent, const char* suffix) {
  const auto field = [&](const char* stem, bool right) {
    return BillViewField(parent, (std::string(stem) + suffix).c_str(), right);
  };
  // The boxes are matched to the members of TBillColumn by position, so this order must follow the
  // struct's declaration. Swapping two entries would still compile and show values under the wrong
  // caption.
  return {field("edtTaxAmount", true), field("edtAdminFee", true),     field("edtTotalBill", true),
          field("edtAssessed", true),  field("edtEqualized", true),    field("edtTaxable", true),
          field("edtExemptPercent", true), field("edtExemptCode", false)};
}

// Fills one column from the figures of one point in the bill's life. The caller must pass levy,
// fee, values and exemption of the same point, since nothing here can tell a current figure from
// an original one.
void ShowBillColumn(const TQVTaxBillViewFrame::TBillColumn& column, Currency levy, Currency adminFee, int64_t assessed,
                    int64_t equalized, int64_t taxable, Currency exemptPercent, int exemptionID) {
  // The levy includes the admin fee, so the tax is what remains without it: a levy of 1010.00 with
  // a fee of 10.00 shows 1000.00 as tax, 10.00 as fee and 1010.00 as total.
  column.edtTaxAmount->setText(ToQString(CurToString(levy - adminFee)));
  column.edtAdminFee->setText(ToQString(CurToString(adminFee)));
  column.edtTotalBill->setText(ToQString(CurToString(levy)));
  column.edtAssessed->setText(ToQString(BillValueText(assessed)));
  column.edtEqualized->setText(ToQString(BillValueText(equalized)));
  column.edtTaxable->setText(ToQString(BillValueText(taxable)));
  column.edtExemptPercent->setText(ToQString(BillPercentText(exemptPercent)));
  // The bill holds the exemption as an ID; the cached exemption list turns it into the code shown.
  column.edtExemptCode->setText(ToQString(gCachedTaxesExemptions().TaxExemptionIDToCode(exemptionID)));
}

Currency BillPaymentsToDate(int32_t taxBillID) {
  TViewTaxbilldetails* rows =
      Storage()->TViewTaxbilldetails_ByCreateSQL("from View_TaxBillDEtails WHERE TaxBillID = " + std::to_string(taxBillID));
  Currency paid;
  // The test of rows covers a query that returns no list; the sum then stays at its starting
  // value, as it does for an empty list.
  for (int i = 0; rows && i < rows->Count(); ++i) paid += rows->GetItem(i)->GetPaidcurrent();
  return paid;
}

}  // namespace

// Builds all widgets as children of the frame, which therefore deletes them, and leaves them empty
// until DisplayData runs. The boxes are created before the layouts because the grid rows below
// take the finished pointers.
TQVTaxBillViewFrame::TQVTaxBillViewFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameTaxBillView"));
  Current = BillColumn(this, "Current");
  Settlement = BillColumn(this, "Settlement");
  Original = BillColumn(this, "Original");
  edtYetDue = BillViewField(this, "edtYetDue", true);
  edtPayments = BillViewField(this, "edtPayments", true);

  auto* amounts = new QGridLayout;
  amounts->setHorizontalSpacing(10);
  const QStringList headings = {QStringLiteral("Current"), QStringLiteral("As of Settlement"), QStringLiteral("Original")};
  for (int column = 0; column < 3; ++column) {
    auto* heading = new QLabel(headings[column], this);
    heading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amounts->addWidget(heading, 0, column + 1);
    // The three amount columns share spare width equally, while the caption column has no stretch
    // of its own.
    amounts->setColumnStretch(column + 1, 1);
  }
  // Row 0 holds the headings, so the captioned rows start at 1.
  int row = 1;
  // Adds a caption and up to three boxes, then moves to the next row. A null settlement or
  // original box leaves that cell empty, as for the amounts that exist only for the current state.
  const auto addRow = [&](const char* caption, QLineEdit* current, QLineEdit* settlement, QLineEdit* original) {
    amounts->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
    amounts->addWidget(current, row, 1);
    if (settlement) amounts->addWidget(settlement, row, 2);
    if (original) amounts->addWidget(original, row, 3);
    ++row;
  };
  addRow("Tax Amount:", Current.edtTaxAmount, Settlement.edtTaxAmount, Original.edtTaxAmount);
  addRow("Admin Fee:", Current.edtAdminFee, Settlement.edtAdminFee, Original.edtAdminFee);
  addRow("Total Bill:", Current.edtTotalBill, Settlement.edtTotalBill, Original.edtTotalBill);
  addRow("Yet Due:", edtYetDue, nullptr, nullptr);
  addRow("Payments to Date:", edtPayments, nullptr, nullptr);
  addRow("Assessed:", Current.edtAssessed, Settlement.edtAssessed, Original.edtAssessed);
  addRow("Equalized:", Current.edtEqualized, Settlement.edtEqualized, Original.edtEqualized);
  addRow("Taxable:", Current.edtTaxable, Settlement.edtTaxable, Original.edtTaxable);
  // Eight rows have been added by now, so this one lands on row 9. It is built by hand because
  // each of its cells holds two boxes, which addRow cannot place.
  amounts->addWidget(new QLabel(QStringLiteral("Tax Exemption:"), this), row, 0);
  int column = 1;
  for (const TBillColumn* billColumn : {&Current, &Settlement, &Original}) {
    // The percentage takes half the column, the code the rest.
    auto* exemption = new QHBoxLayout;
    exemption->setSpacing(1);
    exemption->addWidget(billColumn->edtExemptPercent, 1);
    exemption->addWidget(billColumn->edtExemptCode, 1);
    amounts->addLayout(exemption, row, column++);
  }

  edtTaxUnit = BillViewField(this, "edtTaxUnit");
  edtVillage = BillViewField(this, "edtVillage");
  edtPropertyClass = BillViewField(this, "edtPropertyClass");
  edtSchoolDistrict = BillViewField(this, "edtSchoolDistrict");
  edtLastUpdated = BillViewField(this, "edtLastUpdated");
  edtDescAsOfDate = BillViewField(this, "edtDescAsOfDate");
  lblLastPayment = new QLabel(QStringLiteral("Last Payment:"), this);
  lblLastPayment->setObjectName(QStringLiteral("lblLastPayment"));
  // Hidden until DisplayData finds a receipt number to go with it.
  lblLastPayment->hide();
  edtLastReceiptNbr = BillViewField(this, "edtLastReceiptNbr");
  edtLastDatePaid = BillViewField(this, "edtLastDatePaid");
  chkDeferInterest = new TTestQorCheckBoxv3(QStringLiteral("Defer Interest"), this);
  chkDeferInterest->setObjectName(QStringLiteral("chkDeferInterest"));
  // The check boxes report the bill's state, so the user must not be able to toggle them.
  chkDeferInterest->SetReadOnly(true);
  chkBankruptcy = new TTestQorCheckBoxv3(QStringLiteral("In Bankruptcy"), this);
  chkBankruptcy->setObjectName(QStringLiteral("chkBankruptcy"));
  chkBankruptcy->SetReadOnly(true);
  memComments = new QPlainTextEdit(this);
  memComments->setObjectName(QStringLiteral("memComments"));
  memComments->setReadOnly(true);
  memComments->setFocusPolicy(Qt::NoFocus);
  memComments->setMaximumHeight(60);

  auto* codes = new QGridLayout;
  codes->addWidget(new QLabel(QStringLiteral("Tax Unit:"), this), 0, 0);
  codes->addWidget(edtTaxUnit, 0, 1);
  codes->addWidget(new QLabel(QStringLiteral("Village:"), this), 0, 2);
  codes->addWidget(edtVillage, 0, 3);
  codes->addWidget(new QLabel(QStringLiteral("Property Class:"), this), 1, 0);
  codes->addWidget(edtPropertyClass, 1, 1);
  codes->addWidget(new QLabel(QStringLiteral("School District:"), this), 1, 2);
  codes->addWidget(edtSchoolDistrict, 1, 3);
  codes->addWidget(new QLabel(QStringLiteral("Last updated:"), this), 2, 0);
  codes->addWidget(edtLastUpdated, 2, 1);
  codes->addWidget(new QLabel(QStringLiteral("Property Desc Record:"), this), 2, 2);
  codes->addWidget(edtDescAsOfDate, 2, 3);
  codes->addWidget(lblLastPayment, 3, 0);
  codes->addWidget(edtLastReceiptNbr, 3, 1);
  // The date spans the last two columns, as it has no caption of its own and follows the receipt
  // number.
  codes->addWidget(edtLastDatePaid, 3, 2, 1, 2);
  auto* flags = new QHBoxLayout;
  flags->addWidget(chkDeferInterest);
  flags->addWidget(chkBankruptcy);
  flags->addStretch();
  codes->addLayout(flags, 4, 0, 1, 4);
  codes->addWidget(new QLabel(QStringLiteral("Tax Bill Comments:"), this), 5, 0, 1, 4);
  codes->addWidget(memComments, 6, 0, 1, 4);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(amounts);
  layout->addSpacing(6);
  layout->addLayout(codes);
  layout->addStretch();
}

// Reads everything again from the bill and the database at each call, so calling it once more
// after a change refreshes the page. The constructor's widgets are reused and nothing is written
// back to the bill.
void TQVTaxBillViewFrame::DisplayData(const TQVTaxBill& bill) {
  edtTaxUnit->setText(ToQString(bill.GetTaxunit()));
  edtVillage->setText(ToQString(bill.GetVillagecode()));
  edtPropertyClass->setText(ToQString(bill.GetPropertyclass()));
  edtSchoolDistrict->setText(ToQString(bill.GetSchooldistrict()));

  const TJxTbillTotalsBytaxbillidResult* totals = Storage()->JxTbillTotalsBytaxbillid(bill.GetTaxbillid());
  // Stands in when the totals call returns null, so the code below can read result without testing
  // for a missing row. Both operands of the choice are lvalues of one type, so result refers to
  // one of them without a copy.
  const TJxTbillTotalsBytaxbillidResult none;
  const TJxTbillTotalsBytaxbillidResult& result = totals ? *totals : none;
  const Currency payments = BillPaymentsToDate(bill.GetTaxbillid());

  chkDeferInterest->setChecked(bill.GetDeferredyn() == "Y");
  chkBankruptcy->setChecked(bill.GetJxbillingtype() == 1);
  // The check mark is set either way; the system option decides only whether the box is seen. It
  // is read at each display, so the visibility is decided anew with each bill.
  chkBankruptcy->setVisible(TCachedSysOption().GetTrackBankruptcies());

  ShowBillColumn(Current, result.LEVY_CURRENT, result.ADMINFEE_CURRENT, bill.GetAssessedCurrent(),
                 bill.GetEqualizedCurrent(), bill.GetTaxableCurrent(), bill.GetHomesteadpercentCurrent(),
                 bill.GetTaxexemptionidCurrent());
  edtPayments->setText(ToQString(CurToString(payments)));
  // Yet due is the current levy less the payments, so 1000.00 with 400.00 paid shows 600.00, and
  // payments above the levy show a negative amount. A WG bill shows a fixed word in place of any
  // figure.
  edtYetDue->setText(bill.IsOnWGBill() ? QStringLiteral("WGBILL") : ToQString(CurToString(result.LEVY_CURRENT - payments)));
  edtLastUpdated->setText(ToQString(DateToString(bill.GetLasteditdate())));

  ShowBillColumn(Settlement, result.LEVY_SETTLEMENT, result.ADMINFEE_SETTLEMENT, bill.GetAssessedSettlement(),
                 bill.GetEqualizedSettlement(), bill.GetTaxableSettlement(), bill.GetHomesteadpercentSettlement(),
                 bill.GetTaxexemptionidSettlement());

  edtLastReceiptNbr->setText(ToQString(result.LASTRECEIPTNBR));
  edtLastDatePaid->setText(ToQString(DateToString(result.LASTDATEPAID)));
  // The number is trimmed first, so one made of blanks counts as no payment and keeps the caption
  // hidden.
  lblLastPayment->setVisible(!Trim(result.LASTRECEIPTNBR).empty());

  ShowBillColumn(Original, result.LEVY_ORIGINAL, result.ADMINFEE_ORIGINAL, bill.GetAssessedOriginal(),
                 bill.GetEqualizedOriginal(), bill.GetTaxableOriginal(), bill.GetHomesteadpercentOriginal(),
                 bill.GetTaxexemptionidOriginal());

  memComments->setPlainText(ToQString(bill.GetComments()));
  edtDescAsOfDate->setText(ToQString(DateToString(bill.GetDescasofdate())));
}
