#pragma once

#include <array>
#include <memory>

#include <QWidget>

#include "framework/screens/tool_windows.h"
#include "ground/values/currency.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class TCustomQvTaxbillParcelOwner;
class TPayoffEstimate;
class TQORCalendarEdit;
class TQORCurrencyEdit;

// The payoff calculator's frame: the bill's header and three columns, one
// per payoff date, each with its payment and how it spreads. Typing a
// payment recomputes its column after 500 ms, or on leaving it; leaving a
// payoff date recomputes the payoff at that date.
class TQVEstimateCalcToolFrame : public QWidget {
 public:
  TQVEstimateCalcToolFrame(const TCustomQvTaxbillParcelOwner& bill, QWidget* parent = nullptr);
  ~TQVEstimateCalcToolFrame() override;

  struct TColumnControls {
    TQORCalendarEdit* edtPayoffDate;
    TQORCurrencyEdit* edtPayment;
    QLineEdit* edtTaxAmountPaidValue;
    QLineEdit* edtAdminFeePaidValue;
    QLineEdit* edtPenaltyPaidValue;
    QLineEdit* edtNbrMonths;
    QLineEdit* edtInterestRate;
    QLineEdit* edtInterestPaidValue;
    QLineEdit* edtCountyCollectFee;
    QLineEdit* edtTotalTaxBill;
    QTimer* tmPaymentChange;
  };

  const TPayoffEstimate& Estimate() const { return *FEstimate; }
  // The payment's timer fired: a valid amount is spread, anything else waits.
  void PaymentTimerFired(int column);
  void PaymentExit(int column);
  void PayoffDateExit(int column);

  QLineEdit* edtParcelNumber;
  QLineEdit* edtTaxPeriod;
  QLineEdit* edtTaxBillTotalTop;
  QLineEdit* edtYTDPaid;
  QLineEdit* edtTotalAmountDue;
  QPlainTextEdit* memOwnerNameAndAddress;
  QLabel* lblPenalty;
  QLabel* lblInterest;
  std::array<TColumnControls, 3> Columns;

 private:
  void BuildColumns(class QGridLayout& grid);
  void ShowColumn(int column);
  // The column's payment set and spread; refused, the column keeps its payment.
  void SpreadPayment(int column, Currency payment);
  void ShowColumns();
  // Runs a computation; its error is shown and the columns stay as they were.
  template <class TAction>
  void Computing(TAction action);

  std::unique_ptr<TPayoffEstimate> FEstimate;
  bool FFilling = false;
};

// "Payoff Calculator": the frame over the bill selected on the hosted
// screen (the Tax Bills screen or Manage Denial Tax Bills). Without one the
// error "Please select a tax bill to calculate payoff" is raised and no
// window opens. Closing it reloads the hosted screen.
class TQVEstimateCalcToolForm : public TQorToolWindowForm {
 public:
  static constexpr const char* ClassName = "TQVEstimateCalcToolForm";

  explicit TQVEstimateCalcToolForm(const TCustomQvTaxbillParcelOwner& bill, QWidget* parent = nullptr);
  // The form over the hosted screen's selected bill.
  static std::unique_ptr<TQVEstimateCalcToolForm> ForHostedBill();
  static bool Permits();

  TQVEstimateCalcToolFrame* Frame;
};
