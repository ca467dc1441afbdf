#pragma once

#include <string>

#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "framework/screens/ui_frame.h"
#include "reports/rules/criteria/denial_criteria.h"

class QGroupBox;
class TQORCalendarEdit;
class TQorListBoxFilterTopFrame;
class TTestQorCheckBoxv3;
class TTestQorRadioButtonv3;

// The "Denial" page of the denial reports dialog: denial and grace-end date
// ranges, who denied, payment status, three payoff dates with "Auto Calc",
// and the non-transferable choice; as lines and as conditions over the
// denial bill totals.
class TVNSReportDenialsFrame : public TQORFrame {
 public:
  explicit TVNSReportDenialsFrame(QWidget* parent = nullptr);

  // Set by the dialog before the initial states.
  bool ShowNonTransferrable = false;
  bool AutoCalcPayoff = false;
  // 0 (the blank date) for today.
  TDateTime DefaultDenialDate = 0;
  bool ExcludeNonTransferrable = false;
  bool EnablePayoffDates = false;
  std::string OptionWords;
  bool ShowPayoffDates = true;

  void SetInitialStates();
  void GetSpecificControlValues(TStringList& lines) const;
  void SetSpecificControlValues(const TStringList& lines);
  // The conditions; a date box that holds no date raises EReportCriteriaError.
  void GetSQL(const TStringList& lines, std::string& text) const;
  TDenialPageState State() const;
  // Ticked: the payoff dates disabled and empty; else today's defaults.
  void ckbAutoCalcPayoffClick();

  TQORCalendarEdit* edtBeginDenialDate;
  TQORCalendarEdit* edtEndDenialDate;
  TQORCalendarEdit* edtBeginEOGDate;
  TQORCalendarEdit* edtEndEOGDate;
  QGroupBox* pnlDenialPaymentStatus;
  TTestQorRadioButtonv3* rbDenialPaymentStatusPaid;
  TTestQorRadioButtonv3* rbDenialPaymentStatusUnpaid;
  TTestQorRadioButtonv3* rbDenialPaymentStatusBoth;
  QGroupBox* pnlDates;
  TQORCalendarEdit* edtDenialPayoffDate[3];
  TTestQorCheckBoxv3* ckbAutoCalcPayoff;
  QGroupBox* pnlNonTransferrable;
  TTestQorRadioButtonv3* rbNonTranInclude;
  TTestQorRadioButtonv3* rbNonTranExclude;
  TTestQorRadioButtonv3* rbNonTranOnly;
  TQorListBoxFilterTopFrame* frameDeniedByTypes;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillPayoffDates(TDateTime base);
};
