/*
 * Runs the receipt listing and adds up its rows by tax period. The constructor names the procedure
 * and creates the totals table and two sub lists in the data module. SetParameters fills the bound
 * parameters, ExecuteProcedure fetches the rows and, when asked, totals them, and
 * ExecuteSubProcedure gives the sub lists their SQL. Each override calls the base first, so its
 * own settings come on top of the base's.
 */
#include "reports/rules/receipts/qv_rpt_rcpt_exec.h"

#include <optional>

#include "ground/values/currency.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/report_filters.h"
#include "reportframework/rules/report_progress.h"
#include "reportframework/rules/rtm_tables.h"
#include "reports/rules/receipts/receipt_sub_lists.h"

namespace {

using report::ColumnType;

// These name columns of the fetched rows and of the totals table alike: a name added here is
// defined, zeroed and summed, so the procedure must return it too.
const char* const TotalColumns[] = {"TotalChecks",    "TotalCash",   "TotalCC",           "TotalOther",
                                    "ChangeReturned", "Overpayment", "NetTotalWithRefund"};

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, as an empty string is found at every position.
std::string ReplacedAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The period of a row; a null period sums as the empty one.
std::string PeriodOf(const report::Value& value) {
  return value.Type() == report::ValueType::Text ? value.AsText() : "";
}

}  // namespace

TVNSQVRptRcptExec::TVNSQVRptRcptExec(const std::string& fileName)
    : TVNSQVRptRcpt(fileName),
      PeriodTotals(ReportDM->Tables->AddMemTable("TaxPeriodTotals")),
      DenialDetails(AddDenialDetailsList(*ReportDM)),
      InterestDistribution(AddInterestDistributionList(*ReportDM)) {
  SetProcedureName("JX_RPT_RCPT_EXEC");
  CountProcedureName = "JX_RPT_RCPT_EXEC";
  CountSelect = "count(*)";
  SetColumnSelectList("*");
  ParameterList += ",:DoTotalsYN";
  std::vector<report::ColumnDef> columns = {{"TaxPeriod", ColumnType::String, 3}, {"RecCount", ColumnType::Integer, 0}};
  for (const char* name : TotalColumns) columns.push_back({name, ColumnType::Currency, 0});
  PeriodTotals.Data().defineColumns(std::move(columns));
  PeriodTotals.Data().setIndex({{"TaxPeriod"}});
  ReportDM->Pipelines().addShared(PeriodTotals.Pipeline());
  ReportFilters->OnChangeFieldName = [this](std::string& caption) { OnChangeFIeldName(caption); };
}

void TVNSQVRptRcptExec::OverrideColumnSelectList() {
  TVNSQVRptRcpt::OverrideColumnSelectList();
  // The sub lists' statements use TaxBillID and TaxReceiptID as parameters, so a select list of
  // chosen columns has to carry them.
  ColumnSelectList = ColumnsPutInFront(ColumnSelectList,
                                       {"taxbillid", "taxreceiptid", "ownersortname", "tbillsortname", "receiptname1"});
}

void TVNSQVRptRcptExec::SetParameters() {
  TVNSQVRptRcpt::SetParameters();
  if (UpperCase(RefilterOptions).find("REPLACETAX") != std::string::npos) ReplaceTax = true;
  if (!Trim(DoTotals).empty()) qrySQL().ParamByName("DoTotalsYN").SetString(DoTotals);
  // Set after the base's parameters, so that this period is the one that stands for a denial run.
  if (ForDenials) qrySQL().ParamByName("TaxPeriod_In").SetString("Dxx");
}

void TVNSQVRptRcptExec::ExecuteProcedure() {
  TVNSQVRptRcpt::ExecuteProcedure();
  if (DoPeriodTotals) CalcPeriodTotals();
}

void TVNSQVRptRcptExec::ExecuteSubProcedure() {
  TVNSQVRptRcpt::ExecuteSubProcedure();
  OpenInterestDistribution(InterestDistribution);
  if (ShowDenialDetail) OpenDenialDetails(DenialDetails);
}

void TVNSQVRptRcptExec::CalcPeriodTotals() {
  report::Table& totals = PeriodTotals.Data();
  totals.clear();
  report::Table& rows = ReportDM->tblParcels();
  const std::string previousCaption = ProgressForm ? ProgressForm->GetLabelCaption() : "";
  // Puts the old caption back however the method is left: at the end, after Cancel or by an
  // exception.
  struct CaptionBack {
    TReportProgress* progress;
    std::string caption;
    ~CaptionBack() {
      if (progress) progress->SetLabelCaption(caption);
    }
  } back{ProgressForm.get(), previousCaption};
  if (ProgressForm) {
    ProgressForm->SetStepPos(1);
    ProgressForm->SetLabelCaption("Calculating Totals, please wait...");
  }
  for (size_t row = 0; row < rows.size(); ++row) {
    const report::Value key = report::Value::Text(PeriodOf(rows.value(row, "TaxPeriod")));
    std::optional<size_t> at = totals.locate({{"TaxPeriod", key}});
    if (!at) {
      report::RowRef added = totals.append();
      added.set("TaxPeriod", key).set("RecCount", report::Value::Integer(0));
      for (const char* name : TotalColumns) added.set(name, report::Value::Money(Currency()));
      added.post();
      // Looked up again after the post, because the table is indexed by TaxPeriod and the new
      // row's place is taken from there.
      at = totals.locate({{"TaxPeriod", key}});
    }
    report::RowRef sums = totals.edit(*at);
    sums.set("RecCount", report::Value::Integer(totals.value(*at, "RecCount").AsInteger() + 1));
    // Two rows of one period with TotalCash 10.00 and 5.00 leave RecCount 2 and TotalCash 15.00.
    for (const char* name : TotalColumns)
      sums.set(name, report::Value::Money(MoneyOf(totals.value(*at, name)) + MoneyOf(rows.value(row, name))));
    sums.post();
    if (ProgressForm) {
      ProgressForm->IncrementBar();
      // Checked after the row is posted: on Cancel the totals keep the rows summed so far, and
      // Completed tells that they are partial.
      if (ProgressForm->CancelState() == TReportProgress::Cancelled) {
        Completed = false;
        break;
      }
    }
  }
  rows.first();
  totals.first();
}

void TVNSQVRptRcptExec::OnChangeFIeldName(std::string& caption) const {
  if (!ReplaceTax) return;
  // The trailing space is part of the match: "Tax Year" becomes "Assessment Year", while "Taxes"
  // and a caption ending in "Tax" stay as they are.
  caption = ReplacedAll(ReplacedAll(ReplacedAll(caption, "Tax ", "Assessment "), "tax ", "assessment "), "TAX ",
                        "ASSESSMENT ");
}
