#pragma once

#include <string>

#include "ui/controls/edit_mode_setter.h"
#include "ground/values/string_list.h"
#include "framework/screens/ui_frame.h"
#include "reports/rules/criteria/tax_bill_options_criteria.h"

class QGroupBox;
class QLineEdit;
class TQORCalendarEdit;
class TQORTestCurrencyEditv3;
class TQorRadioGroup;
class TQVRptTaxReportSearchCriteria;
class TQVTaxReportParamCriteria;
class TTestQorCheckBoxv3;
class TTestQorRadioButtonv3;

// Whether bills carry a bankruptcy billing type (system option).
bool BankruptciesTracked();

// The "&Tax Bill Options" page of the tax report filter: changed bills,
// zero levies, deferral and payment status, payoff dates, interest and
// penalty, the amount-due limit, the XNPHP exclusion and the bankruptcy
// choice.
class TQVReportTaxBillOptionsFrame : public TQORFrame {
 public:
  explicit TQVReportTaxBillOptionsFrame(QWidget* parent = nullptr);

  // Set by the dialog before the initial states.
  bool EnableTBillPayoffDate = false;
  bool ShowInterestPenalty = false;
  bool DefaultChangedOnly = false;
  bool DefaultExcludeLevy = false;
  bool ShowAmountDue = false;
  bool ShowExcludeXNPHP = false;
  bool DefaultExcludeXNPHP = false;
  bool ShowBankruptcy = false;
  bool DefaultBankruptcyNo = false;
  bool UseSettlement = false;
  std::string ReportOptionWords;
  // Handed over on every enabling pass.
  std::string CurrentTaxPeriod;

  void SetInitialStates();
  void EnableControls();
  void GetSpecificControlsValues(TStringList& lines) const;
  void SetSpecificControlsValues(const TStringList& lines);
  void EnglishSQL(std::string& text) const;
  void AssignReportParamCriteriaInfo(TQVTaxReportParamCriteria& params) const;
  void AssignSearchCriteriaInfo(TQVRptTaxReportSearchCriteria& criteria) const;
  TTaxBillOptionsState State() const;

  TTestQorCheckBoxv3* ckbChangedOnly;
  TTestQorCheckBoxv3* ckbExcludeLevy;
  TTestQorCheckBoxv3* ckbTaxBillAdviceOnly;
  TTestQorCheckBoxv3* ckbExcludeXNPHP;
  QGroupBox* pnlPayoffDates;
  TQORCalendarEdit* edtPayoffDate1;
  TQORCalendarEdit* edtPayoffDate2;
  TQORCalendarEdit* edtPayoffDate3;
  QGroupBox* pnlPaymentStatus;
  TTestQorRadioButtonv3* rbPaymentStatusPaid;
  TTestQorRadioButtonv3* rbPaymentStatusUnpaid;
  TTestQorRadioButtonv3* rbPaymentStatusBoth;
  TTestQorRadioButtonv3* rbPaymentStatusPartial;
  QGroupBox* pnlInterestPenalty;
  QLineEdit* edtUnpaidInt;
  QLineEdit* edtUnpaidPen;
  QLineEdit* edtDeferredInt;
  QLineEdit* edtDeferredPen;
  QGroupBox* pnlDeferred;
  TTestQorRadioButtonv3* rbDeferredYes;
  TTestQorRadioButtonv3* rbDeferredNo;
  TTestQorRadioButtonv3* rbDeferredBoth;
  QGroupBox* pnlAmountDue;
  TQORTestCurrencyEditv3* edtAmountDue;
  TQorRadioGroup* rgBankrupcy;

 private:
  bool BankruptcyShown() const;
  TQorSetControlEditMode FEditModes;
};
