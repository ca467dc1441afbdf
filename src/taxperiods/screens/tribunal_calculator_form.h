#pragma once

#include "ground/values/currency.h"
#include "framework/screens/tool_windows.h"
#include "taxperiods/rules/tribunal_interest.h"

class QLineEdit;
class TQORCalendarEdit;
class TQORCurrencyEdit;

// "Tribunal Calculator": the interest on a principal between two dates at
// the tribunal's average rate. Leaving the principal with an amount other
// than the one last computed computes; a date change makes the next leave
// compute again.
class TQVTBCTribunalCalculatorForm : public TQorToolWindowForm {
 public:
  static constexpr const char* ClassName = "TQVTBCTribunalCalculatorForm";

  explicit TQVTBCTribunalCalculatorForm(QWidget* parent = nullptr);
  static bool Permits();

  void edtPrinAmountExit();

  TQORCalendarEdit* edtBeginDate;
  TQORCalendarEdit* edtEndDate;
  TQORCurrencyEdit* edtPrinAmount;
  QLineEdit* edtIntAmount;
  QLineEdit* edtTotalAmount;
  QLineEdit* edtEffRate;
  QLineEdit* edtNbrDays;

 private:
  void Compute(Currency principal);

  TTblTribunalInterestRateBusinessRules FRules;
  Currency FLastPrincipal;
};
