#pragma once

#include <string>
#include <utility>

#include "platform/report/table.h"
#include "reports/rules/parcels/qv_rpt_parcel.h"

class TQORRtmTable;

// The parcel data report: a block per parcel with its code lines, first two
// certificates and TIFA districts, the tax-bill summary of one or several
// years (or the tax-bill history), its names over time and its sales, each
// a query run for the parcel of the row; or mailing labels for the parcels'
// names, sorted by name category, duplicates removable.
class TVNSQVRptParcelTbillExec : public TVNSQVRptParcel {
 public:
  explicit TVNSQVRptParcelTbillExec(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::ParcelReport, TReportKind::ParcelData}; }
  void AssignReportProperties(TTaxReportFilterOptions& options) override;
  using TVNSQVRptParcel::AssignUnitProperties;
  void AssignUnitProperties(const TStringList& criteria) override;
  void SetMailingLabels(bool flag) override { MailingLabelMode = flag; }
  void SetDoParcelContactHistory(bool flag) override;

  void SetParameters() override;
  void ExecuteSubProcedure() override;
  void ExecuteProcedure() override;
  void OverrideColumnSelectList() override;
  int GetReportRecordCount() override;

  // The report year and the summary's years for this run.
  int ReportYear() const;
  std::pair<int, int> SummaryYears() const;
  // The statements of the per-parcel queries as the run builds them.
  std::string CertificatesSQL() const;
  std::string TIFASQL() const;
  std::string SummarySQL() const;
  std::string NameHistorySQL() const;
  std::string TBillHistorySQL() const;

  bool MailingLabelMode = false;
  std::string CategoryAlways, CategoryIfDiff;
  int StartingColumn = 0;
  bool DoCodes = true, DoCertificates = true, DoTIFA = true, DoTBillSummary = true;
  bool DoContactHistory = false;
  bool SkipDuplicates = false;
  bool DoAllNames = false;
  bool DoTBillHistory = false;
  bool DoSaleRecordings = false;
  bool MultiYears = false;
  std::string BeginTaxYear, EndTaxYear;
  bool SkipBlankAddresses = false;
  std::string CountParameterList, FullParameterList;
  // The server's year and the user's default tax period; read at each run
  // when not given.
  int ServerYear = 0;
  std::string DefaultTaxPeriod;
  bool DefaultsGiven = false;

 private:
  bool HasOption(const char* word) const;
  void ReadDefaults();

  report::Table DetailPlaceholder;
  TQORRtmTable& SalesRecordings;
};
