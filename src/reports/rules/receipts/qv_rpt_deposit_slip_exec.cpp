/*
 * Turns the dialog's criteria into one condition text and hands it to the procedure that both
 * counts and lists the receipts. AssignProps has to run before SetParameters and AddRangesData,
 * which read the condition and the date text it leaves in the fields.
 */
#include "reports/rules/receipts/qv_rpt_deposit_slip_exec.h"

#include "ground/values/date_texts.h"
#include "reportframework/rules/report_filter_options.h"

namespace {

// A date of 0 means not given. Two different dates give "begin to end"; a single date, or the same
// date twice, gives just that date.
std::string DateRangeText(TDateTime begin, TDateTime end) {
  if (begin == 0 && end == 0) return {};
  if (begin == 0 || end == 0 || begin == end) return DateToString(begin != 0 ? begin : end);
  return DateToString(begin) + " to " + DateToString(end);
}

}  // namespace

TVNSQVRptDepositSlipExec::TVNSQVRptDepositSlipExec(const std::string& fileName) : TVNSQVRptMainCommonExec(fileName) {
  SetProcedureName("qv_rpt_depositslip_exec");
  CountProcedureName = "qv_rpt_depositslip_exec";
  SetColumnSelectList("*");
  SetParameterList(":countonlyyn, :wheresql");
  SetOrderBy("CashOrder, ReceiptName1");
  // Forty characters hold the longest text, two ten-character dates joined by " to ", which takes
  // 24.
  RangesTable.defineColumns({{"AccountingDates", report::ColumnType::String, 40}});
  ReportDM->Pipelines().add("ppRanges", "Ranges", &RangesTable);
}

void TVNSQVRptDepositSlipExec::AssignFilterFormProps(TDeliquentBillsFilterOptions& options) {
  options.ShowSelectionTab = false;
  options.ShowPaymentTypesTab = true;
  options.ShowOrderTab = false;
  options.DefaultEndToCurrent = true;
}

void TVNSQVRptDepositSlipExec::AssignProps(const TDeliquentBillsFilterOptions& options) {
  WhereText = options.Criteria.GetWhere("");
  AddCondition(WhereText, PaymentMethodCondition(options.Criteria.PaymentMethodIDs, ""));
  AddCondition(WhereText, " HasBeenVoidedYn <> 'Y'");
  AccountingDates = DateRangeText(options.Criteria.BeginAccountingDate, options.Criteria.EndAccountingDate);
}

void TVNSQVRptDepositSlipExec::SetParameters() {
  TVNSQVRptMainCommonExec::SetParameters();
  qrySQL().ParamByName("countonlyyn").SetString(CountOnly);
  qrySQL().ParamByName("wheresql").SetString(WhereText);
}

int TVNSQVRptDepositSlipExec::GetReportRecordCount() {
  CountOnly = "y";
  int count = 0;
  try {
    count = TVNSQVRptMainCommonExec::GetReportRecordCount();
  } catch (...) {
    // Put back on the failing path too: SetParameters sends this field, and a leftover "y" would
    // turn the next report run into a count.
    CountOnly = "n";
    throw;
  }
  CountOnly = "n";
  return count;
}

void TVNSQVRptDepositSlipExec::AddRangesData() {
  RangesTable.clear();
  RangesTable.append().set("AccountingDates", report::Value::Text(AccountingDates)).post();
}
