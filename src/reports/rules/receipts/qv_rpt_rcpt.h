#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>

#include "reportframework/rules/qv_rpt_main_common_exec.h"
#include "reportframework/rules/report_filter_hooks.h"

// A receipt criterion that cannot reach its procedure (a date that is no
// date, a year or list ID that is no whole number). Raised before any SQL.
class EReceiptCriterion : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Each name the select list lacks (compared in lower case) put in front of
// it with ", ", in the order given; a "*" list stays as it is.
std::string ColumnsPutInFront(std::string list, std::initializer_list<const char*> names);

// The base of the receipt reports: the receipt criteria (NAME=VALUE lines)
// become the 31 parameters of a receipt procedure, the "Ranges" row shows
// them in readable form and seventeen published texts describe them.
//
// The caller may name a key list of receipt IDs (its lines' value of
// TaxReceiptIDList_In, as the e-payment batch reports do): the report then
// covers those receipts, whatever their dates.
class TVNSQVRptRcpt : public TVNSQVRptMainCommonExec, public TReportFilterHooks {
 public:
  explicit TVNSQVRptRcpt(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::ReceiptReport}; }
  void AssignUnitProperties(const TStringList& criteria, const TReceiptReportFilterOptions& options) override;
  void SetOrderByTaxCode(bool value) override { OrderByTaxCode = value; }

  void AddRangesFields() override;
  void AddRangesData() override;
  void SetParameters() override;
  void AddSQL_StartTransaction() override;
  int GetReportRecordCount() override;

  std::string GetTaxperiod() const;
  std::string GetTaxunit() const;
  std::string GetAcntDateRange() const;
  std::string GetPayDateRange() const;
  std::string GetReceiptNbrRange() const;
  std::string GetParcelNbrRange() const;
  std::string GetOwnerNameRange() const;
  std::string GetPayeeNameRange() const;
  std::string GetTBillNameRange() const;
  std::string GetReceiptStatus() const;
  std::string GetUser() const;
  std::string GetInclude() const;
  std::string GetPropertyTypes() const;
  std::string GetRollTypes() const;
  std::string GetSchoolDistricts() const;
  std::string GetPropertyClasses() const;
  std::string GetPaymentTypes() const;
  TPropertyTexts PublishedProperties() const override;

  bool OrderByTaxCode = false;
  std::string EndParcelNbrAsTyped;
  std::string CountOnly = "N";
  std::string PrintSubTotals = "Y";
  std::string TotalBy;
  std::string AllClasses;
  std::string ExcludeRetired;
  std::string PaymentTypeItems;
  std::string PickList;
  std::string PrintFileName;
  std::string TaxPeriod;
  std::string TaxUnit;
  std::string BeginYear, EndYear;
  std::string BeginAcntDate, EndAcntDate;
  std::string BeginPayoffDate, EndPayoffDate;
  std::string BeginReceiptNbr, EndReceiptNbr;
  std::string BeginParcelNbr, EndParcelNbr;
  std::string NameCategory;
  std::string BeginName, EndName;
  std::string ReceiptStatus;
  std::string UserName1;
  std::string RegularYN = "N", BORYN = "N", SplitYN = "N", OtherYN = "N";
  std::string ParcelNbrList;
  std::string PropertyTypes;
  std::string Classes;
  std::string RollTypes;
  std::string HomesteadStatus;
  std::string TaxExemptionIDs;
  std::string Schools;
  std::string PaymentTypes;
  std::string Overpayments = "N";
  // The key list of receipt IDs the caller named; empty when none.
  std::string ListedReceipts;

 protected:
  // The empty parcel number as the mask shows it (the system option's).
  virtual std::string BlankParcelNbr() const;
  // The readable name of a tax unit code; the code itself when it names none.
  virtual std::string TaxUnitDescription(const std::string& code) const;
  // The program file's name without folder and extension, in upper case
  // and cut to 10 characters ("QV").
  static std::string AppName();
};
