/*
 * Prints one row per parcel for a chosen tax year, with three detail lists under it.
 * AssignReportProperties shows the dialog and fills Criteria, from which TaxYear and PayoffDates
 * later read. One procedure both counts and returns the rows, told apart by CountOnlyValue.
 * ExecuteSubProcedure then gives the detail tables, created in the constructor, their statements.
 */
#include "reports/rules/taxbills/qv_rpt_combined_bill_exec.h"

#include <algorithm>

#include "foundation/services/storage/qor_ibx_models_storage.h"
#include "ground/values/date_texts.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/filter_descriptions.h"
#include "reportframework/rules/report_builder_data_module.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/report_filters.h"
#include "reportframework/rules/report_run_support.h"
#include "reportframework/rules/report_utils.h"
#include "reportframework/rules/rtm_tables.h"
#include "reportframework/rules/temp_data_business_rules.h"
#include "reports/rules/taxperiod/qv_rpt_tax_sum_exec.h"

namespace {

constexpr const char* CombinedParcels = "qv_rpt_comb_bill_exec";

}  // namespace

TQVRptCombinedBillExec::TQVRptCombinedBillExec(const std::string& fileName)
    : TJXRTMMainCommonExec(fileName),
      Options(std::make_unique<TTaxReportFilterOptions>()),
      Tables(std::make_unique<TQORRtmTables>(ReportStore().Database(), Transaction())),
      FilterDescription(std::make_unique<TQVRptTaxBillFilterCriteriaExec>()),
      KeyList(std::make_unique<TTblSyTempDataBusinessRules>()) {
  ProcedureName = CombinedParcels;
  ParameterList = ":CountOnlyYn, :WhereSQL, :Filter_TaxYear";
  CountSelect = "NbrofRecords";
  PipelineUserName = "CombinedBill";
  OrderBy = "ParcelNbr";
  // ExecuteSubProcedure finds the tables by these same names. Each is tied to the parcel pipeline,
  // whose current row supplies the parameters that are not bound there.
  for (const char* name : {"TaxBills", "TaxBillDetail", "TaxReceipts"}) {
    TQORRtmTable& table = Tables->Add(name, ReportPipeline);
    table.SetSkipWhenNoRecords(false);
    ReportDM->Pipelines().addShared(table.Pipeline());
  }
  FilterInfo.defineColumns({{"ReportNotation", report::ColumnType::String, 100}});
}

TQVRptCombinedBillExec::~TQVRptCombinedBillExec() = default;

void TQVRptCombinedBillExec::SetOtherOpt(const std::string& text) {
  TJXRTMMainCommonExec::SetOtherOpt(text);
  // Set after the base call, so that one pass holds whatever the option text led the base to set.
  ReportDM->RunOptions().passes = 1;
}

bool TQVRptCombinedBillExec::AssignReportProperties() {
  // The report needs its dialog's year and dates: no dialog, no run.
  if (NoDialog) return false;
  TTaxReportFilterOptions& options = *Options;
  options.ShowAuthorityTab = false;
  options.ShowOrderTab = true;
  options.HideTaxPeriod = true;
  options.HideTaxYear = false;
  options.TaxBillActivitiesOnly = true;
  options.EnableTBillPayoffDate = true;
  // The options only borrow this pointer; the list belongs to the report object.
  options.KeyList = KeyList.get();
  // Raised to upper case so that the option words match however the template spells them.
  const std::string words = UpperCase(OtherOptions);
  if (words.find("NOZEROLINES") != std::string::npos) options.ShowPrintAllZero = false;
  if (words.find("CHANGEDONLY") != std::string::npos) options.DefaultChangedOnly = true;
  // Cleared before the dialog opens, so criteria of an earlier run do not mix with the new ones.
  Criteria.Clear();
  if (!ShowTaxReportsFilterForm(Criteria, options)) return false;
  // Leaves exactly one row in the table, however often the dialog is run.
  FilterInfo.clear();
  FilterInfo.append().set("ReportNotation", report::Value::Text("")).post();
  FilterInfo.first();
  FilterDescription->SetFilterList(Criteria);
  ReportCriteria = Criteria;
  RunCriteria = Criteria;
  PrintToPrinter = IsTrueCriterion(Criteria.Values("CKBTOPRINTER"));
  return true;
}

int TQVRptCombinedBillExec::TaxYear() const {
  return std::max(0, WholeNumberOr0(Trim(Criteria.Values("CBTAXYEAR"))));
}

void TQVRptCombinedBillExec::SetParameters() {
  TJXRTMMainCommonExec::SetParameters();
  const int year = TaxYear();
  // The year is stored first so that it is in place when GetWhere builds the condition below.
  Options->SearchCriteria.TaxYear = std::to_string(year);
  // A parameter the statement lacks is passed over instead of raising an error.
  if (TReportParam* count = Query().FindParam("CountOnlyYn")) count->SetString(CountOnlyValue);
  if (TReportParam* where = Query().FindParam("WhereSQL")) where->SetString(Options->SearchCriteria.GetWhere("p"));
  if (TReportParam* taxYear = Query().FindParam("Filter_TaxYear")) taxYear->SetInteger(year);
}

// Sets the flag to "y" for the base count, which SetParameters hands to the procedure. It has to
// return to "n" on success and on an exception alike, or the next run would ask for the count
// instead of the rows.
int TQVRptCombinedBillExec::GetReportRecordCount() {
  CountOnlyValue = "y";
  int count = 0;
  try {
    count = TJXRTMMainCommonExec::GetReportRecordCount();
  } catch (...) {
    CountOnlyValue = "n";
    throw;
  }
  CountOnlyValue = "n";
  return count;
}

void TQVRptCombinedBillExec::ExecuteProcedure() {
  TJXRTMMainCommonExec::ExecuteProcedure();
  ReportFilters->Execute(FilterDescription.get());
}

// Returns three entries in every case, since the bill statement names all three dates. With the
// first and third filled and the second blank, the result is a date, a null and a date.
report::QueryParams TQVRptCombinedBillExec::PayoffDates() const {
  report::QueryParams dates;
  for (int n = 1; n <= 3; ++n) {
    const std::string key = "EDTPAYOFFDATE" + std::to_string(n);
    const std::string text = Trim(Criteria.Values(key));
    TDateTime day = 0;
    if (text.empty()) {
      dates.emplace_back("CombPayoffDate" + std::to_string(n), report::Value());
      continue;
    }
    if (!TryStrToDate(text, day)) throw ETaxBillCriterion("Payoff date " + std::to_string(n) + " is not a date: \"" + text + "\"");
    dates.emplace_back("CombPayoffDate" + std::to_string(n), report::Value::Date(day));
  }
  return dates;
}

// The year and the dates are bound by ExecuteSubProcedure, while :ParcelNbr comes from the current
// parcel row.
std::string TQVRptCombinedBillExec::TaxBillsSQL() const {
  return "Select * from qv_rpt_comb_bill_detail_exec(:CombTaxYear, :ParcelNbr, :CombPayoffDate1, :CombPayoffDate2, "
         ":CombPayoffDate3) order by TaxPeriod";
}

// Passes the row's captured value when the main rows have that column and a plain 0 otherwise, so
// the statement never names a column that is absent. The main rows must be loaded before this is
// called.
std::string TQVRptCombinedBillExec::TaxBillDetailSQL() {
  const std::string captured = ReportTable.findColumn("capturedtaxable") >= 0 ? ":capturedtaxable" : "0";
  return "Select * from QV_RPT_COMB_TBILL_DETAIL_EXEC(:ParcelNbr, " + captured +
         ", :CombTaxYear) order by TaxPeriod, uitaxcode ";
}

std::string TQVRptCombinedBillExec::TaxReceiptsSQL() {
  // The bill's one control row (its village's when it has one, else its unit's), so a receipt is listed once.
  return "Select vtt.*, trc.CheckNbr, trc.CheckAmount from View_JXTaxreceipts_Joined vtt join TaxPeriods tp on vtt.TaxPeriod = tp.TaxPeriod join TaxBills t"
         " on vtt.TaxBillID = t.TaxBillID join TaxUnitControl tuc on tuc.RecordID ="
         " TAX_PAY.CONTROL_ID(t.TaxPeriod, t.TaxUnit, t.VillageCode) left outer join TaxReceiptChecks trc on trc.TaxReceiptID"
         " = vtt.TaxReceiptID WHERE vtt.ParcelNbr = :ParcelNbr  and tp.TaxYear = :CombTaxYear and (vtt.PayOffDate <"
         " tuc.SettlementDate  or tuc.SettlementDate is null)  order by AccountingDate, UIReceiptNbr";
}

void TQVRptCombinedBillExec::ExecuteSubProcedure() {
  const report::Value year = report::Value::Integer(TaxYear());
  // The dates are read before the first table gets its statement, so an unreadable date stops the
  // run with no detail list set.
  report::QueryParams bills = PayoffDates();
  bills.emplace_back("CombTaxYear", year);
  Tables->GetTableByName("TaxBills").SQLAdd(TaxBillsSQL(), bills);
  Tables->GetTableByName("TaxBillDetail").SQLAdd(TaxBillDetailSQL(), {{"CombTaxYear", year}});
  Tables->GetTableByName("TaxReceipts").SQLAdd(TaxReceiptsSQL(), {{"CombTaxYear", year}});
}
