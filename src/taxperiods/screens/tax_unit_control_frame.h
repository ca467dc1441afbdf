#pragma once

#include <string>

#include "ground/values/tdatetime.h"
#include "framework/screens/ui_frame.h"
#include "taxperiods/rules/tax_unit_control_checks.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class TQORTestCurrencyEditv3;
class QPlainTextEdit;
class QPushButton;
class TQORCalendarEdit;
class TQORTestCustomComboBox;
class TTaxPeriodUnit;
class TTaxUnitControlBO;

// The General page of a tax unit control row: admin fee, interest and
// penalty with their dates, deferment, tax roll date and the payment address.
class TQVTaxUnitControlFrame : public TQORFrame {
 public:
  explicit TQVTaxUnitControlFrame(QWidget* parent = nullptr);

  // A row being added, or a row of the list.
  void LoadData(const TTaxUnitControlBO& row);
  void LoadData(const TTaxPeriodUnit& row);
  // True when the entries may be saved; raises EValidationException (the
  // entry focused) for a bad entry; false when the user keeps the tax roll
  // date of an active roll.
  bool Validate();
  // Writes the entries inside the caller's procedure work and reads the row
  // back into `row`. For a new row the code is the tax unit's when kind is
  // "CITY", else the village's.
  void SaveData(TTaxPeriodUnit& row, const std::string& code, const std::string& period, const std::string& kind);
  void EnableControls(bool editable);
  void EnableCopyto(bool on);
  void SetFocusedControl();
  // Asks, then copies the tax roll date to the period's other units or villages.
  void CloneTaxRollDateToALLTUC();

  // The headings over the admin fee and the payment address; an empty text
  // hides its heading (the frame starts without either).
  void SetHeadings(const std::string& adminFee, const std::string& treasurer);

  // The settlement date, its status and the transfer date stay hidden.
  void HideMiscFields();
  // Shows or hides the two transfer check boxes with their heading.
  void SetWGBasePenVisible(bool visible);

  // The entries as the checks see them; a text that is no number counts as 0.
  TTaxUnitControlEntries Entries() const;

  QLabel* lbAdminFeeHeading;
  QLabel* lbTreasurerHeading;
  TQORTestCurrencyEditv3* edtAdminFeeRate;
  TQORTestCurrencyEditv3* edtMinAdminFee;
  QCheckBox* cbInterestOnAdminFee;
  QCheckBox* cbPenaltyOnAdminFee;
  TQORCalendarEdit* edtInterestDate;
  TQORTestCurrencyEditv3* edtInterestRate;
  TQORCalendarEdit* edtPenaltyDate;
  TQORTestCurrencyEditv3* edtPenaltyRate;
  TQORCalendarEdit* edtDefermentDate;
  TQORCalendarEdit* edtTaxRollDate;
  QPushButton* btnCopyTaxRollDate;
  QPlainTextEdit* memoSendPaymentTo;
  QLabel* lblDisburseTo;
  QLineEdit* edtDisburseTo;
  TQORTestCustomComboBox* cbDisburseTo;
  QLabel* lblCollectAuthDate;
  TQORCalendarEdit* edtCollectAuthDate;
  TQORCalendarEdit* edtSettlementDate;
  QLabel* lblSettlementStatus;
  QLabel* lblWGTransferDate;
  QLabel* lblWGBase;
  QCheckBox* cbXferPenaltyOwnRate;
  QCheckBox* cbXferInterestOwnRate;

 private:
  template <class TRow>
  void LoadFrom(const TRow& row);
  QWidget* ControlOf(TControlEntry entry) const;

  int32_t FRecordID = 0;
  std::string FTaxUnit;
  std::string FVillageCode;
  std::string FTaxPeriod;
  TDateTime FLoadedTaxRollDate = 0;
  bool FNewRow = true;
  int32_t FAdminFeeTaxID = 0;
  TDateTime FCalcBillsDate = 0;
  TDateTime FSettlementImportDate = 0;
  TDateTime FSettlementFinalizedDate = 0;
};
