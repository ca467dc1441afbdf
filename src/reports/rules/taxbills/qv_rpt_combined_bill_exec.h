#pragma once

#include <memory>
#include <string>

#include "ground/values/string_list.h"
#include "platform/report/pipeline.h"
#include "reportframework/rules/qor_rtm_main_common_exec.h"

class TQORRtmTables;
class TQVRptTaxBillFilterCriteriaExec;
class TTaxReportFilterOptions;
class TTblSyTempDataBusinessRules;

// The combined tax bill of one tax year: a row per parcel with bills in the
// year, and under it ("TaxBills", "TaxBillDetail", "TaxReceipts") its bills
// with the payoffs at up to three dates, their levy lines and the receipts
// posted before the settlement. The year and the dates are bound, a blank
// date has no payoff. Always one engine pass.
class TQVRptCombinedBillExec : public TJXRTMMainCommonExec {
 public:
  explicit TQVRptCombinedBillExec(const std::string& fileName);
  ~TQVRptCombinedBillExec() override;

  // Shows the tax reports dialog; false when the clerk cancels it.
  bool AssignReportProperties() override;
  void SetOtherOpt(const std::string& text) override;
  void SetParameters() override;
  int GetReportRecordCount() override;
  void ExecuteProcedure() override;
  void ExecuteSubProcedure() override;

  // "CBTAXYEAR", 0 when blank or no year.
  int TaxYear() const;
  // The three payoff dates as query parameters, null when blank; raises a
  // clear message for a date it cannot read.
  report::QueryParams PayoffDates() const;
  // The three detail statements as the run sets them.
  std::string TaxBillsSQL() const;
  std::string TaxBillDetailSQL();
  static std::string TaxReceiptsSQL();

  std::string CountOnlyValue = "n";
  std::unique_ptr<TTaxReportFilterOptions> Options;
  TStringList Criteria;
  std::unique_ptr<TQORRtmTables> Tables;
  std::unique_ptr<TQVRptTaxBillFilterCriteriaExec> FilterDescription;
  std::unique_ptr<TTblSyTempDataBusinessRules> KeyList;
};
