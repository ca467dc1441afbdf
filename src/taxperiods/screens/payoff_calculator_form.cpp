/*
 * Shows a payoff estimate for one tax bill in three columns and registers the tool window around
 * it. The figures live in the TPayoffEstimate owned by the frame; the boxes only display them. An
 * edit goes from its timer or exit handler through Computing, which changes and recomputes the
 * estimate, shows any error and then redraws the columns. FFilling marks text the frame writes
 * itself, so that it is not taken for typing. The form finds its bill through the main window's
 * hosted screen.
 */
#include "taxperiods/screens/payoff_calculator_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <string>

#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/currency_text.h"
#include "foundation/services/security/permits.h"
#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "ground/values/text_basics.h"
#include "framework/rules/business_rule_errors.h"
#include "ui/widgets/forms/form_classes.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/tool_window_host.h"
#include "framework/screens/vns_main_form_interfaces.h"
#include "ui/widgets/latin1_text.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxperiods/rules/payoff_estimate.h"

namespace {

// The factory lambda runs when the form is opened, not at registration. It can throw when no bill
// is selected, and then no form is created.
const TFormClassRegistration gEstimateCalcToolFormClass(
    TQVEstimateCalcToolForm::ClassName, [] { return TQVEstimateCalcToolForm::ForHostedBill(); },
    &TQVEstimateCalcToolForm::Permits);

// Registered with its caption only: nothing opens it.
const TFormClassRegistration gPayoffEstimateToolFormClass("TVNSPayoffEstimateToolForm", [] {
  auto form = std::make_unique<TVNSToolWindowForm>(QStringLiteral("TVNSPayoffEstimateToolForm"));
  form->setWindowTitle(QStringLiteral("Payoff Calculator"));
  return form;
});

// Each change of text restarts the wait, so it counts from the last one: keys at 0, 200 and 400 ms
// lead to one computation at about 900 ms.
constexpr int TypingDelayMs = 500;

QLineEdit* ReadOnlyEdit(QWidget* parent, const QString& name, int minimumWidth = 90) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setReadOnly(true);
  // Without focus these boxes are skipped by Tab, which then moves only between the dates and
  // payments the user can edit.
  edit->setFocusPolicy(Qt::NoFocus);
  edit->setAlignment(Qt::AlignRight);
  edit->setMinimumWidth(minimumWidth);
  return edit;
}

QLabel* Caption(QWidget* parent, const QString& text, const QString& name = {}) {
  auto* label = new QLabel(text, parent);
  if (!name.isEmpty()) label->setObjectName(name);
  return label;
}

QString MoneyText(Currency value) {
  return ToQString(CurToString(value));
}

QString Numbered(const char* name, int column) {
  // Columns count from 0 in the code but from 1 in object names: column 0 of "edtPayment" becomes
  // "edtPayment1".
  return QString::fromLatin1(name) + QString::number(column + 1);
}

}  // namespace

TQVEstimateCalcToolFrame::TQVEstimateCalcToolFrame(const TCustomQvTaxbillParcelOwner& bill, QWidget* parent)
    : QWidget(parent), FEstimate(std::make_unique<TPayoffEstimate>(bill, Storage()->CurrentDate())) {
  setObjectName(QStringLiteral("QVEstimateCalcToolFrame"));
  // Set before BuildColumns connects the payment boxes, so the first fill starts no timers.
  // ShowColumn restores the value it finds, so the flag stays true until it is cleared below.
  FFilling = true;
  auto* layout = new QVBoxLayout(this);
  auto* header = new QGridLayout();
  edtParcelNumber = ReadOnlyEdit(this, QStringLiteral("edtParcelNumber"), 140);
  edtParcelNumber->setAlignment(Qt::AlignLeft);
  edtTaxPeriod = ReadOnlyEdit(this, QStringLiteral("edtTaxPeriod"));
  edtTaxPeriod->setAlignment(Qt::AlignLeft);
  edtTaxBillTotalTop = ReadOnlyEdit(this, QStringLiteral("edtTaxBillTotalTop"));
  edtYTDPaid = ReadOnlyEdit(this, QStringLiteral("edtYTDPaid"));
  edtTotalAmountDue = ReadOnlyEdit(this, QStringLiteral("edtTotalAmountDue"));
  const std::pair<const char*, QLineEdit*> headerRows[] = {
      {"Parcel Number:", edtParcelNumber},          {"Tax Period:", edtTaxPeriod},
      {"Tax Bill Total:", edtTaxBillTotalTop},      {"Tax Payments to Date:", edtYTDPaid},
      {"Tax Bill Balance:", edtTotalAmountDue},
  };
  int row = 0;
  for (const auto& [caption, edit] : headerRows) {
    header->addWidget(Caption(this, QString::fromLatin1(caption)), row, 0);
    header->addWidget(edit, row++, 1);
  }
  header->addWidget(Caption(this, QStringLiteral("Owner Name and Address")), 0, 2);
  memOwnerNameAndAddress = new QPlainTextEdit(this);
  memOwnerNameAndAddress->setObjectName(QStringLiteral("memOwnerNameAndAddress"));
  memOwnerNameAndAddress->setReadOnly(true);
  memOwnerNameAndAddress->setFocusPolicy(Qt::NoFocus);
  // Starting in row 1 and four rows tall, the box ends level with row 4, the last of the five
  // header rows.
  header->addWidget(memOwnerNameAndAddress, 1, 2, 4, 1);
  header->setColumnStretch(2, 1);
  layout->addLayout(header);
  auto* grid = new QGridLayout();
  BuildColumns(*grid);
  layout->addLayout(grid);
  layout->addStretch(1);

  const TPayoffEstimate& estimate = *FEstimate;
  edtParcelNumber->setText(ToQString(estimate.ParcelNbr()));
  edtTaxPeriod->setText(ToQString(estimate.TaxPeriod()));
  const bool denial = estimate.IsDenial();
  lblPenalty->setText(denial ? QStringLiteral("Penalty:  +") : QStringLiteral("Discount/Penalty:  +"));
  lblInterest->setText(denial ? QStringLiteral("Interest % $  +") : QStringLiteral("# Interest Mos % $  +"));
  // A denial bill shows no month count, in line with the interest caption chosen above.
  for (TColumnControls& column : Columns) column.edtNbrMonths->setVisible(!denial);
  edtTaxBillTotalTop->setText(MoneyText(estimate.BillAmount()));
  edtYTDPaid->setText(MoneyText(estimate.PaidToDate()));
  edtTotalAmountDue->setText(MoneyText(estimate.AmountDue()));
  memOwnerNameAndAddress->setPlainText(ToQString(OwnerNameAndAddress(estimate.ParcelNbr())));
  ShowColumns();
  FFilling = false;
  // The first computation covers all columns. Run through Computing, an error in it is shown and
  // the frame still opens with the values the estimate holds.
  Computing([this] { FEstimate->RecomputeBillAtDate(TPayoffEstimate::AllColumns); });
}

// Defined here because the header only declares TPayoffEstimate, and the unique_ptr needs the
// complete type to delete it.
TQVEstimateCalcToolFrame::~TQVEstimateCalcToolFrame() = default;

void TQVEstimateCalcToolFrame::BuildColumns(QGridLayout& grid) {
  const char* captions[] = {"Payoff Date:", "Payment Amount:", "Tax Payment:  +", "Admin Fee Payment:  +", "",
                            "",             "County Collect Fee:  +", "Balance after Payment:   "};
  // Rows 4 and 5 take the captions that follow the kind of bill.
  for (int row = 0; row < 8; ++row)
    if (*captions[row]) grid.addWidget(Caption(this, QString::fromLatin1(captions[row])), row, 0);
  lblPenalty = Caption(this, {}, QStringLiteral("lblPenalty"));
  lblInterest = Caption(this, {}, QStringLiteral("lblInterest"));
  grid.addWidget(lblPenalty, 4, 0);
  grid.addWidget(lblInterest, 5, 0);
  // Columns is an array of three, so ColumnCount must not exceed 3 without enlarging it.
  for (int i = 0; i < TPayoffEstimate::ColumnCount; ++i) {
    TColumnControls& column = Columns[i];
    column.edtPayoffDate = new TQORCalendarEdit(this);
    column.edtPayoffDate->setObjectName(Numbered("edtPayoffDate", i));
    column.edtPayoffDate->SetMaxLength(10);
    column.edtPayment = new TQORCurrencyEdit(this);
    column.edtPayment->setObjectName(Numbered("edtPayment", i));
    column.edtPayment->SetMaxLength(13);
    column.edtTaxAmountPaidValue = ReadOnlyEdit(this, Numbered("edtTaxAmountPaidValue", i));
    column.edtAdminFeePaidValue = ReadOnlyEdit(this, Numbered("edtAdminFeePaidValue", i));
    column.edtPenaltyPaidValue = ReadOnlyEdit(this, Numbered("edtPenaltyPaidValue", i));
    column.edtNbrMonths = ReadOnlyEdit(this, Numbered("edtNbrMonths", i), 30);
    column.edtInterestRate = ReadOnlyEdit(this, Numbered("edtInterestRate", i), 40);
    column.edtInterestPaidValue = ReadOnlyEdit(this, Numbered("edtInterestPaidValue", i));
    column.edtCountyCollectFee = ReadOnlyEdit(this, Numbered("edtCountyCollectFee", i));
    column.edtTotalTaxBill = ReadOnlyEdit(this, Numbered("edtTotalTaxBill", i));
    column.tmPaymentChange = new QTimer(this);
    // The first timer carries no number; the others follow the usual naming, so index 1 gives
    // "tmPaymentChange2".
    column.tmPaymentChange->setObjectName(i == 0 ? QStringLiteral("tmPaymentChange") : Numbered("tmPaymentChange", i));
    column.tmPaymentChange->setInterval(TypingDelayMs);
    column.tmPaymentChange->setSingleShot(true);
    auto* interest = new QHBoxLayout();
    interest->setContentsMargins(0, 0, 0, 0);
    interest->addWidget(column.edtNbrMonths);
    interest->addWidget(column.edtInterestRate);
    interest->addWidget(column.edtInterestPaidValue, 1);
    // Grid column 0 holds the captions, so estimate column 0 is placed in grid column 1.
    const int at = i + 1;
    grid.addWidget(column.edtPayoffDate, 0, at);
    grid.addWidget(column.edtPayment, 1, at);
    grid.addWidget(column.edtTaxAmountPaidValue, 2, at);
    grid.addWidget(column.edtAdminFeePaidValue, 3, at);
    grid.addWidget(column.edtPenaltyPaidValue, 4, at);
    grid.addLayout(interest, 5, at);
    grid.addWidget(column.edtCountyCollectFee, 6, at);
    grid.addWidget(column.edtTotalTaxBill, 7, at);
    // The lambdas capture the index by value, since the loop variable is gone when they run.
    // Without the FFilling test, each redraw that changes the amount would start the timer as if
    // the user had typed.
    connect(column.edtPayment, &QLineEdit::textChanged, this, [this, i] {
      if (!FFilling) Columns[i].tmPaymentChange->start();
    });
    connect(column.tmPaymentChange, &QTimer::timeout, this, [this, i] { PaymentTimerFired(i); });
    connect(column.edtPayment, &TQorComboEdit::OnExit, this, [this, i] { PaymentExit(i); });
    connect(column.edtPayoffDate, &TQorComboEdit::OnExit, this, [this, i] { PayoffDateExit(i); });
  }
  // Keyboard order: down each column, date then payment.
  for (int i = 0; i < TPayoffEstimate::ColumnCount; ++i) {
    setTabOrder(Columns[i].edtPayoffDate, Columns[i].edtPayment);
    if (i + 1 < TPayoffEstimate::ColumnCount) setTabOrder(Columns[i].edtPayment, Columns[i + 1].edtPayoffDate);
  }
}

// The redraw stands outside the try block, so it also runs after an error. The boxes then return
// to what the estimate holds, and a refused text does not stay on the screen.
template <class TAction>
void TQVEstimateCalcToolFrame::Computing(TAction action) {
  try {
    action();
  } catch (const std::exception& error) {
    HandleApplicationException(error);
  }
  ShowColumns();
}

void TQVEstimateCalcToolFrame::ShowColumn(int index) {
  const TPayoffColumn& values = FEstimate->Column(index);
  TColumnControls& column = Columns[index];
  // The earlier value is put back instead of false, because the constructor calls this while its
  // own fill is still going on.
  const bool filling = FFilling;
  FFilling = true;
  column.edtPayoffDate->SetDate(values.PayoffDate);
  column.edtPayment->SetCurrencyValue(values.Payment);
  column.edtTaxAmountPaidValue->setText(MoneyText(values.TaxPayment));
  column.edtAdminFeePaidValue->setText(MoneyText(values.AdminFee));
  column.edtPenaltyPaidValue->setText(MoneyText(values.Penalty));
  column.edtNbrMonths->setText(QString::number(values.Months));
  // The rate belongs to the whole estimate, so the same figure appears in all columns.
  column.edtInterestRate->setText(ToQString(FEstimate->InterestRate().ToFixed(2)));
  column.edtInterestPaidValue->setText(MoneyText(values.Interest));
  column.edtCountyCollectFee->setText(MoneyText(values.CollectFee));
  column.edtTotalTaxBill->setText(MoneyText(values.Balance()));
  FFilling = filling;
}

void TQVEstimateCalcToolFrame::ShowColumns() {
  for (int i = 0; i < TPayoffEstimate::ColumnCount; ++i) ShowColumn(i);
}

// Called while the user may still be in the box, so an amount that cannot be read is no error yet.
void TQVEstimateCalcToolFrame::PaymentTimerFired(int column) {
  Columns[column].tmPaymentChange->stop();
  Currency payment;
  try {
    payment = MoneyTextToCurrency(Columns[column].edtPayment->Text());
  } catch (const std::exception&) {
    // Leaving before Computing avoids both a message and a redraw, which would overwrite the
    // half-typed text.
    return;
  }
  Computing([&] { SpreadPayment(column, payment); });
}

void TQVEstimateCalcToolFrame::PaymentExit(int column) {
  // A timer still waiting would compute the same payment a second time after the box has been
  // left.
  Columns[column].tmPaymentChange->stop();
  // The text is converted inside Computing, so unlike in the timer handler an unreadable amount is
  // reported, and the box goes back to the column's payment.
  Computing([&] { SpreadPayment(column, MoneyTextToCurrency(Columns[column].edtPayment->Text())); });
}

void TQVEstimateCalcToolFrame::SpreadPayment(int column, Currency payment) {
  // A payment the spread refuses leaves the column's payment as it was, so
  // that its box never shows it beside the balance of another.
  const Currency earlier = FEstimate->Column(column).Payment;
  // The payment is stored first because RecomputePayoff is given only the column. Say it was
  // 100.00 and 900.00 is refused: the catch block stores 100.00 again, and the redraw in Computing
  // shows it.
  FEstimate->SetPayment(column, payment);
  try {
    FEstimate->RecomputePayoff(column);
  } catch (...) {
    FEstimate->SetPayment(column, earlier);
    // Passed on so that Computing can show the message; swallowed here, the payment would jump
    // back without explanation.
    throw;
  }
}

void TQVEstimateCalcToolFrame::PayoffDateExit(int column) {
  // The edit refuses a text that is no date itself and empties it: the
  // column's date is shown again.
  const std::string text = Trim(Columns[column].edtPayoffDate->Text());
  Computing([&] {
    // A cleared date is refused in words; the column's date comes back.
    if (text.empty()) throw EVNSBRException("A payoff date must be specified.");
    FEstimate->SetPayoffDate(column, Columns[column].edtPayoffDate->GetDate());
    // Only this column is recomputed; the dates of the other two have not changed.
    FEstimate->RecomputeBillAtDate(column);
  });
}

TQVEstimateCalcToolForm::TQVEstimateCalcToolForm(const TCustomQvTaxbillParcelOwner& bill, QWidget* parent)
    : TQorToolWindowForm(parent) {
  setObjectName(QStringLiteral("QVEstimateCalcToolForm"));
  setWindowTitle(QStringLiteral("Payoff Calculator"));
  setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
  // The hosted screen reloads once the calculator closes.
  ReloadNeeded = true;
  auto* layout = new QVBoxLayout(pnlClient);
  layout->setContentsMargins(0, 0, 0, 0);
  Frame = new TQVEstimateCalcToolFrame(bill, pnlClient);
  layout->addWidget(Frame);
  // In a Qt dialog an auto-default button can be pressed by Enter; switched off, Enter in a
  // payment box does not close the calculator.
  btnClose->setAutoDefault(false);
  // The cursor starts in the first payment, although the date comes before it in the tab order.
  Frame->Columns[0].edtPayment->setFocus();
}

// Three things can be absent: the main window, a hosted form that offers a selected bill, and the
// selection itself. Each leaves bill null, so all of them end in the same message.
std::unique_ptr<TQVEstimateCalcToolForm> TQVEstimateCalcToolForm::ForHostedBill() {
  const IQorToolWindowHost* host = QorMainWindow();
  // The cast gives null for a hosted form without this interface, and also when there is no hosted
  // form.
  const auto* screen = host ? dynamic_cast<const IQVSelectedTaxBillForm*>(host->HostedForm()) : nullptr;
  const TCustomQvTaxbillParcelOwner* bill = screen ? screen->GetSelectedTaxBill() : nullptr;
  if (!bill) throw EVNSBRException("Please select a tax bill to calculate payoff");
  return std::make_unique<TQVEstimateCalcToolForm>(*bill);
}

bool TQVEstimateCalcToolForm::Permits() {
  return Permits_View_PayoffCalculator();
}
