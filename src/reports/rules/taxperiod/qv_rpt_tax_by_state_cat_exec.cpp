/*
 * Runs the state-category tax report and fills the two companions printed with it: levy totals
 * built from the listed bills, and a tax balance run as a sub-report. The main query goes first,
 * because the levy totals walk the bill rows it leaves in the data module. The balance takes its
 * criteria from this report through a callback just before its own parameters are set. The
 * companions' pipelines are registered hidden and are shown once all three results are filled.
 */
#include "reports/rules/taxperiod/qv_rpt_tax_by_state_cat_exec.h"

#include <optional>

#include "ground/values/text_basics.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/report_run_support.h"
#include "reports/rules/receipts/qv_rpt_rcpt.h"
#include "reports/rules/taxperiod/qv_rpt_tax_bala_exec.h"
#include "data/storage/storage.h"

namespace {

using report::ColumnType;
using report::Value;

// The hidden pipelines of the balance and the levy totals.
constexpr const char* SubTotalsForBill = "ppDBSubTotalsForBill";
constexpr const char* SummaryTotalsForBill = "ppDBSummaryTotalsForBill";
constexpr const char* GrandTotalsForBill = "ppDBGrandTotalsForBill";
constexpr const char* LevyTotalsPipeline = "ppDBLevyTotals";

}  // namespace

// --- Levy totals ---

TVNSQVRptTaxLevyTotalsByAuthExec::TVNSQVRptTaxLevyTotalsByAuthExec(TQVParcelReportDataModule& dm) : dm_(dm) {
  // The string sizes here are the lengths Execute cuts its texts to before storing them, so a
  // changed size needs the matching substr changed too.
  LevyTotals.defineColumns({{"TaxPeriod", ColumnType::String, 3},
                            {"AuthorityDesc", ColumnType::String, 50},
                            {"SchoolDistrict", ColumnType::String, 5},
                            {"UISortOrder", ColumnType::Integer, 0},
                            {"UITaxCode", ColumnType::String, 8},
                            {"Description", ColumnType::String, 25},
                            {"TotalMillage", ColumnType::Currency, 0},
                            {"TotalLevyCurrent", ColumnType::Currency, 0},
                            {"TotalPaidCurrent", ColumnType::Currency, 0}});
}

void TVNSQVRptTaxLevyTotalsByAuthExec::Clear() { LevyTotals.clear(); }

// Runs the detail query once per listed bill and folds its lines into one row per authority text
// and tax code. Rows are added to whatever the table already holds, so a fresh total needs Clear
// first.
void TVNSQVRptTaxLevyTotalsByAuthExec::Execute() {
  report::Table& bills = dm_.tblParcels();
  db::Database& database = ReportStore().Database();
  db::Transaction transaction(database);
  // A read-only transaction that sees committed data; rec_version lets it read the last committed
  // version of a row that another transaction is changing.
  transaction.SetParams({"read_committed", "rec_version", "read"});
  transaction.Start();
  // Lines calculated by method A are left out, and so is a line whose method is null, since the
  // SQL comparison is then not true.
  db::Statement lines(database,
                      "Select * from jx_tbill_details(:TaxBillID, 'Y') where CalculationMethod <> 'A'", &transaction);
  // Nulls and values of other types become an empty text instead of being read as text.
  auto text = [](const report::Value& value) {
    return value.Type() == report::ValueType::Text ? value.AsText() : std::string();
  };
  for (size_t bill = 0; bill < bills.size(); ++bill) {
    const report::Value id = bills.value(bill, "TaxBillID");
    // A row without a bill ID has no lines to look up and adds nothing.
    if (id.IsNull()) continue;
    const std::string period = text(bills.value(bill, "TaxPeriod"));
    // The school column is optional in the result; without it the district stays empty.
    const std::string school = bills.findColumn("SchoolDistrict") >= 0 ? text(bills.value(bill, "SchoolDistrict")) : "";
    lines.ParamByName("TaxBillID").SetInt32(static_cast<int32_t>(id.AsInteger()));
    for (lines.Execute(); !lines.Eof(); lines.Next()) {
      std::string key = Trim(lines.FieldByName("AuthorityCode").AsString());
      if (GroupByStateCategory) {
        key = Trim(lines.FieldByName("StateCategory").AsString());
        // Special lines are dropped only when grouping by state category; by authority they are
        // counted like the others.
        if (UpperCase(key) == "SPECIAL") continue;
      }
      const Currency levy = lines.FieldByName("Levy_Current").AsCurrency();
      const Currency paid = lines.FieldByName("Paid_Current").AsCurrency();
      const Currency millage = lines.FieldByName("MillageRate").AsCurrency();
      // One zero amount is enough to drop a line if its switch is on. With the defaults, a line
      // with millage 0 and levy 25.00 is skipped, while one with millage 6, levy 120.00 and
      // nothing paid is kept.
      if ((SkipZeroMillage && millage == Currency()) || (SkipZeroLevy && levy == Currency()) ||
          (SkipZeroPaid && paid == Currency()))
        continue;
      // School levies are kept apart by district: key School with district 12345 becomes "School -
      // 12345", so two districts never share a row even under one tax code.
      const std::string authority = UpperCase(key) == "SCHOOL" ? key + " - " + school : key;
      const std::string code = Trim(lines.FieldByName("UITaxCode").AsString());
      const std::optional<size_t> found =
          LevyTotals.locate({{"AuthorityDesc", Value::Text(authority)}, {"UITaxCode", Value::Text(code)}});
      // Levies of 120.50 and 79.50 for one authority and code end as 200.00 in a single row.
      // Millage, period, description and sort order stay those of the first line met.
      if (found) {
        // Later lines of the same levy add their amounts; the millage is a rate.
        LevyTotals.edit(*found)
            .set("TotalLevyCurrent", Value::Money(MoneyOf(LevyTotals.value(*found, "TotalLevyCurrent")) + levy))
            .set("TotalPaidCurrent", Value::Money(MoneyOf(LevyTotals.value(*found, "TotalPaidCurrent")) + paid))
            .post();
        continue;
      }
      const db::Field& order = lines.FieldByName("UISortOrder");
      LevyTotals.append()
          .set("TaxPeriod", Value::Text(period.substr(0, 3)))
          .set("AuthorityDesc", Value::Text(authority.substr(0, 50)))
          .set("SchoolDistrict", Value::Text(school.substr(0, 5)))
          .set("UISortOrder", order.IsNull() ? Value() : Value::Integer(order.AsInteger()))
          .set("UITaxCode", Value::Text(code.substr(0, 8)))
          .set("Description", Value::Text(lines.FieldByName("Description").AsString().substr(0, 25)))
          .set("TotalMillage", Value::Money(millage))
          .set("TotalLevyCurrent", Value::Money(levy))
          .set("TotalPaidCurrent", Value::Money(paid))
          .post();
    }
    lines.Close();
  }
  transaction.Commit();
  // Puts the bill table back on its first row for whoever reads it next.
  bills.first();
  // Sorting by authority first keeps the rows of one group together; within it they follow the
  // sort order and then the tax code.
  LevyTotals.setIndex({{"AuthorityDesc"}, {"UISortOrder"}, {"UITaxCode"}});
  LevyTotals.first();
}

// --- Taxes by state category ---

TVNSQVRptTaxByStateCatExec::TVNSQVRptTaxByStateCatExec(const std::string& fileName)
    : TVNSQVRptTaxByAuthorExec(fileName),
      Balance(std::make_unique<TVNSQVRptTaxBalaExec>(fileName)),
      LevyTotals(std::make_unique<TVNSQVRptTaxLevyTotalsByAuthExec>(*ReportDM)) {
  ReportDM->LoadAuthorityHeadings(true);
  SetProcedureName("JX_RPT_TAX_BYSTATECAT_EXEC");
  CountProcedureName = "JX_RPT_TAX_BYSTATECAT_EXEC";
  SetColumnSelectList("*");
  ParameterList += ", :UseStateCategory_in";
  // The pipelines keep the addresses of tables owned by Balance and LevyTotals, so neither object
  // may be replaced once they are registered.
  ReportDM->Pipelines().add(SubTotalsForBill, "SubTotalsForBill", &Balance->ReportDM->tblParcels()).visible = false;
  ReportDM->Pipelines().add(SummaryTotalsForBill, "SummaryTotalsForBill", &Balance->SummaryTotalsTable).visible = false;
  ReportDM->Pipelines().add(GrandTotalsForBill, "GrandTotalsForBill", &Balance->GrandTotalsTable).visible = false;
  ReportDM->Pipelines().add(LevyTotalsPipeline, "LevyTotals", &LevyTotals->LevyTotals).visible = false;
  // The callback captures this report and runs when the balance sets its parameters, so it picks
  // up the criteria of the current run and not those at construction.
  Balance->OnBeforeSetParameters = [this](TVNSQVRptMainCommonExec&) { GiveBalanceTheCriteria(); };
}

// Defined here because the header only declares the balance class, and unique_ptr needs the full
// type to delete it.
TVNSQVRptTaxByStateCatExec::~TVNSQVRptTaxByStateCatExec() = default;

void TVNSQVRptTaxByStateCatExec::SetParameters() {
  TVNSQVRptTaxByAuthorExec::SetParameters();
  qrySQL().ParamByName("UseStateCategory_In").SetString(UseStateCategory);
  // The base call has just built OrderBy anew, so the unit is put in front once per run and does
  // not pile up. An order of "ownersortname" becomes "TaxUnit, ownersortname", and an empty one
  // just "TaxUnit".
  OrderBy = Trim(OrderBy).empty() ? "TaxUnit" : "TaxUnit, " + OrderBy;
}

void TVNSQVRptTaxByStateCatExec::OverrideColumnSelectList() {
  TVNSQVRptTaxByAuthorExec::OverrideColumnSelectList();
  // The levy totals read the bill's ID, period and school; the sort the unit.
  ColumnSelectList = ColumnsPutInFront(ColumnSelectList, {"taxbillid", "taxunit", "taxperiod", "schooldistrict"});
}

void TVNSQVRptTaxByStateCatExec::ExecuteProcedure() {
  TVNSQVRptTaxByAuthorExec::ExecuteProcedure();
  // Any value other than a capital Y groups by authority code instead.
  LevyTotals->GroupByStateCategory = UseStateCategory == "Y";
  LevyTotals->Clear();
  LevyTotals->Execute();
  Balance->ExecuteAsSubReport();
  for (const char* name : {SubTotalsForBill, SummaryTotalsForBill, GrandTotalsForBill, LevyTotalsPipeline})
    if (report::Pipeline* pipeline = ReportDM->Pipelines().find(name)) pipeline->visible = true;
}

void TVNSQVRptTaxByStateCatExec::GiveBalanceTheCriteria() {
  // Only the two zero-line switches are handed over; without stored options the defaults apply.
  TTaxReportFilterOptions options;
  if (TaxOptions) {
    options.ShowPrintAllZero = TaxOptions->ShowPrintAllZero;
    options.ShowZeroLinesOnly = TaxOptions->ShowZeroLinesOnly;
  }
  Balance->AssignUnitProp(RunCriteria);
  // The class name selects exactly this version and bypasses overrides. The call after it runs the
  // balance's own version, which has the last word on any field both of them set.
  Balance->TVNSQVRptCommonExec1::AssignUnitProperties(RunCriteria, options);
  Balance->AssignUnitProperties(RunCriteria, options);
}
