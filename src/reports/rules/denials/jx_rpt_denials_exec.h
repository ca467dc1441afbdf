#pragma once

#include <string>

#include "reports/rules/denials/denial_filter_options.h"
#include "reports/rules/taxperiod/qv_rpt_tax_sum_exec.h"

class TQORRtmTable;
namespace report {
class Pipeline;
class Table;
}  // namespace report

// A totals table of the denial report and the pipeline that prints it.
struct TDenialTotals {
  report::Table& Table;
  report::Pipeline& Pipe;
  report::Table& Data() const { return Table; }
  bool GetVisible() const;
  void SetVisible(bool visible) const;
};

// The denial bills report: the denial bills of the denial period of a year
// over JX_RPT_DENIALS_EXEC, with the denied periods under each bill, the
// school, unit, county/state and grand totals with "&SHOWDENIALTOTALS", and
// in label mode one label per address with "Skip duplicate addresses".
class TVNSJXRptDenialsExec : public TVNSQVRptTaxSumExec {
 public:
  explicit TVNSJXRptDenialsExec(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::Denials}; }
  void TakeDenialOptions(const TTaxReportFilterOptions& options) override;
  bool ShowFilterForm(TStringList& criteria) override;
  void AssignUnitProps(const TStringList& criteria) override;

  void SetParameters() override;
  void ExecuteSubProcedure() override;
  void ExecuteProcedure() override;
  void OverrideColumnSelectList() override;
  void CheckColumnSelectList() override;
  TPropertyTexts PublishedProperties() const override;

  // The four totals tables from the fetched rows (Currency sums); nothing
  // without "&SHOWDENIALTOTALS".
  void CalculateTotals();
  // The denial interest paid on the current row's bill: local, county and
  // state portions; zeros when the bill paid none.
  void CalculateIntDist(Currency& county, Currency& local, Currency& state);
  // Keeps the first row of each address (mailing lines 2 to 4, compared
  // whole and case-sensitive); kept rows lose their legal description.
  void CheckForDuplicates();

  // The denial period of a year: "D" and its last two digits.
  static std::string DenialPeriodOf(const std::string& taxYear);

  TVNSManagePAFilterInputOptions InputOptions;
  TVNSManagePAFilterOutputOptions OutputOptions;
  std::string MailingLabels = "N";
  bool ShowTotals = false;
  std::string TaxYear;
  std::string BeginDenialDate, EndDenialDate;
  std::string BeginGraceDate, EndGraceDate;
  std::string DeniedByKeys;
  std::string DeniedByItems;
  std::string PayoffDates[3];
  std::string NonTransferrable = "I";
  std::string NoteCategories;
  std::string CreatedBy;
  std::string AlertYN = "N";
  std::string SecuredYN = "N";
  std::string NotesMatchAny = "N";
  std::string NotesMatchAll = "N";
  std::string Notes;
  std::string SourceApps;
  std::string CalculatePayoffDates = "y";
  bool PrintBlankAddresses = false;
  std::string CategoryAlways, CategoryIfDiff;
  bool SkipDuplicates = false;
  int StartingLabel = 0;

  TQORRtmTable& DenialDetails;
  TDenialTotals SchoolTotals;
  // The data module's own unit totals, given this report's columns.
  TDenialTotals TaxUnitTotals;
  TDenialTotals CountyTotals;
  TDenialTotals GrandTotals;

 protected:
  // Shows the dialog with the options as they stand; the settlement summary
  // sets its own first.
  bool ShowDenialsDialog(TStringList& criteria);
};
