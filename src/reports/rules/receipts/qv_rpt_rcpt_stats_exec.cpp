/*
 * Splits one fetched result into three parts by its Section column. Sections 1 and 2 are copied
 * into two memory tables that the report reads through pipelines, and section 3 stays in the main
 * table behind a filter. The split runs right after the fetch and relies on the rows being ordered
 * by section, which AddSQL_StartTransaction asks for. The memory tables are members of the report
 * while their pipelines belong to the data module, so the destructor unbinds them.
 */
#include "reports/rules/receipts/qv_rpt_rcpt_stats_exec.h"

#include <optional>
#include <stdexcept>
#include <vector>

#include "ground/values/text_basics.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/report_binding.h"

namespace {

using report::ColumnDef;
using report::ColumnType;
using report::Table;
using report::Value;

// The amounts a section row adds to its totals row.
const char* const SummedColumns[] = {"Type_Regular", "TotalAdjustment", "TotalAdjnegone", "Payment", "Interest",
                                     "Penalty",      "Type_BOR",        "Type_Split",     "Type_Other"};
// Both the text looked for when rows are merged and the text of the row added when none came; the
// lookup fails if the two differ.
const char* const AdminFee = "Admin Fee";

// The grand totals get two columns more, GrandTotal_Count and collectfeepaid. AddMemoryTableData
// asks the target for them, so one routine fills both tables.
std::vector<ColumnDef> ReceiptTotalsColumns(bool grand) {
  std::vector<ColumnDef> columns = {{"ID", ColumnType::Integer, 0},
                                    {"TaxPeriod", ColumnType::String, 3},
                                    {"UITaxCode", ColumnType::String, 8},
                                    {"Description", ColumnType::String, 50}};
  for (const char* name : SummedColumns) columns.push_back({name, ColumnType::Currency, 0});
  if (grand) columns.push_back({"GrandTotal_Count", ColumnType::Integer, 0});
  for (const char* name : {"TotalOverUnder", "PaymentMinusOverUnder", "current_rip", "type_regular_plusadj",
                           "current_ripa"})
    columns.push_back({name, ColumnType::Currency, 0});
  if (grand) columns.push_back({"collectfeepaid", ColumnType::Currency, 0});
  return columns;
}

std::string TextOf(const Value& value) { return value.Type() == report::ValueType::Text ? value.AsText() : ""; }

// findColumn gives a negative number for a column the table lacks.
bool Has(const Table& table, const char* column) { return table.findColumn(column) >= 0; }

}  // namespace

TVNSQVRptRcptStatsExec::TVNSQVRptRcptStatsExec(const std::string& fileName) : TVNSQVRptRcpt(fileName) {
  CreateMemoryTables();
  SetProcedureName("JX_RPT_RCPT_STATS_EXEC");
  ParameterList += ", :DoTotalsYN, :taxidlist, :TaxReceiptIDList_In, :EPaymentsOnlyYN ";
  SetColumnSelectList("*");
  CountSelect = "Count(*)";
}

TVNSQVRptRcptStatsExec::~TVNSQVRptRcptStatsExec() {
  // An exception leaving a destructor would end the program, so a std::logic_error from the
  // freeing stops here.
  try {
    FreeMemoryTables();
  } catch (const std::logic_error&) {
    // Destroyed while printing: the data module goes with this report anyway.
  }
}

void TVNSQVRptRcptStatsExec::CreateMemoryTables() {
  GrandTotalsTable.defineColumns(ReceiptTotalsColumns(true));
  SummaryTotalsTable.defineColumns(ReceiptTotalsColumns(false));
  // The pipelines keep the addresses of the member tables, so they must be unbound before this
  // report is gone.
  ReportDM->Pipelines().add("ppDBGrandTotals", "GrandTotals", &GrandTotalsTable);
  ReportDM->Pipelines().add("ppDBSummaryTotals", "SummaryTotals", &SummaryTotalsTable);
}

void TVNSQVRptRcptStatsExec::AddSQL_StartTransaction() {
  // SplitSections stops at the first row of section 3, so rows of sections 1 and 2 must come
  // before it.
  OrderBy = "Section, UISortOrder";
  TVNSQVRptRcpt::AddSQL_StartTransaction();
}

void TVNSQVRptRcptStatsExec::SetParameters() {
  TVNSQVRptRcpt::SetParameters();
  const std::string allAuthorities = Trim(RunCriteria.Values("ALLAUTHORITIES"));
  const std::string taxIDs = Trim(RunCriteria.Values("TaxIDList_In"));
  if (!Trim(DoTotals).empty()) qrySQL().ParamByName("DoTotalsYN").SetString(DoTotals);
  // The chosen tax IDs win over ALLAUTHORITIES, which is used only when TaxIDList_In is blank;
  // with both blank the parameter gets an empty text.
  qrySQL().ParamByName("taxidlist").SetString(taxIDs.empty() ? allAuthorities : taxIDs);
  // A template bound for e-payments totals them only, whatever its filter says.
  if (OptionWordPresent(RefilterOptions, "EPAYMENTSONLY")) qrySQL().ParamByName("EPaymentsOnlyYN").SetString("Y");
}

void TVNSQVRptRcptStatsExec::ExecuteProcedure() {
  TVNSQVRptRcpt::ExecuteProcedure();
  SplitSections();
}

void TVNSQVRptRcptStatsExec::SplitSections() {
  Table& rows = ReportDM->tblParcels();
  // A filter left from an earlier run would hide the rows of sections 1 and 2, and totals left
  // from it would be counted again, so both are cleared first.
  rows.clearFilter();
  rows.first();
  EraseMemoryTables();
  const size_t section = rows.column("Section");
  for (; !rows.eof(); rows.next()) {
    const Value value = rows.value(rows.recNo(), section);
    // A null section counts as 0 and goes into neither table; the filter below hides such a row as
    // well.
    const int64_t number = value.IsNull() ? 0 : value.AsInteger();
    if (number == 3) break;
    if (number == 1) AddMemoryTableData(GrandTotalsTable, true);
    if (number == 2) AddMemoryTableData(SummaryTotalsTable, false);
  }
  // The filter is called after this method has returned, so it holds the column number by value.
  rows.setFilter([section](const Table& table, size_t physicalRow) {
    const Value value = table.valueAtPhysical(physicalRow, section);
    return !value.IsNull() && value.AsInteger() == 3;
  });
  rows.first();
  AddAdminFeetoGrandTotals();
  GrandTotalsTable.first();
}

void TVNSQVRptRcptStatsExec::EraseMemoryTables() {
  GrandTotalsTable.clear();
  SummaryTotalsTable.clear();
}

void TVNSQVRptRcptStatsExec::FreeMemoryTables() {
  // The data module outlives these tables: its pipelines must not point at them.
  for (const char* name : {"ppDBGrandTotals", "ppDBSummaryTotals"})
    if (report::Pipeline* pipeline = ReportDM->Pipelines().find(name)) pipeline->bind(nullptr);
  EraseMemoryTables();
}

void TVNSQVRptRcptStatsExec::AddMemoryTableData(Table& target, bool mergeAdminFee) {
  const Table& source = ReportDM->tblParcels();
  const size_t at = source.recNo();
  auto get = [&](const char* column) { return source.value(at, column); };
  // Stays -1 when the row has no count, so that a count from the row before is not carried over.
  GrandTotalCount = -1;
  const std::string description = TextOf(get("Description"));

  std::optional<size_t> existing;
  // Only an exact "Admin Fee" is merged, so several such rows in section 1 end up as one; other
  // rows are appended as they come.
  if (mergeAdminFee && description == AdminFee) existing = target.locate({{"Description", Value::Text(AdminFee)}});
  // Zero for a new row and the present amount for a merged one, so the sums below serve both
  // cases: 5.00 already there and 2.50 fetched give 7.50.
  auto targetMoney = [&](const char* column) {
    return existing ? MoneyOf(target.value(*existing, column)) : Currency();
  };
  const Currency overUnder = Has(source, "TotalOverUnder") ? MoneyOf(get("TotalOverUnder")) : Currency();
  // An admin fee row adds nothing here, in whatever case its description is written, unlike the
  // exact match used for merging.
  const Currency paymentMinus = Has(source, "PaymentMinusOverUnder") && UpperCase(description) != "ADMIN FEE"
                                    ? MoneyOf(get("PaymentMinusOverUnder"))
                                    : Currency();
  if (Has(source, "GrandTotal_Count") && !get("GrandTotal_Count").IsNull())
    GrandTotalCount = static_cast<int>(get("GrandTotal_Count").AsInteger());

  report::RowRef row = existing ? target.edit(*existing) : target.append();
  // The texts are cut to the widths given in ReceiptTotalsColumns: 3, 8 and 50 characters.
  row.set("ID", Value::Integer(1))
      .set("TaxPeriod", Value::Text(TextOf(get("TaxPeriod")).substr(0, 3)))
      .set("UITaxCode", Value::Text(TextOf(get("UITaxCode")).substr(0, 8)))
      .set("Description", Value::Text(description.substr(0, 50)));
  for (const char* column : SummedColumns)
    if (Has(source, column)) row.set(column, Value::Money(targetMoney(column) + MoneyOf(get(column))));
  // The count is replaced, not added, when a row is merged.
  if (Has(target, "GrandTotal_Count")) row.set("GrandTotal_Count", Value::Integer(GrandTotalCount));
  row.set("TotalOverUnder", Value::Money(targetMoney("TotalOverUnder") + overUnder));
  row.set("PaymentMinusOverUnder", Value::Money(targetMoney("PaymentMinusOverUnder") + paymentMinus));
  // Regular 100.00, interest 5.00 and penalty 2.00 make current_rip 107.00; with a TotalAdjnegone
  // of -10.00, current_ripa becomes 97.00.
  const Currency rip = MoneyOf(get("Type_Regular")) + MoneyOf(get("Interest")) + MoneyOf(get("Penalty"));
  row.set("current_rip", Value::Money(targetMoney("current_rip") + rip));
  if (Has(source, "type_regular_plusadj"))
    row.set("type_regular_plusadj",
            Value::Money(targetMoney("type_regular_plusadj") + MoneyOf(get("type_regular_plusadj"))));
  const Currency negative = Has(source, "TotalAdjnegone") ? MoneyOf(get("TotalAdjnegone")) : Currency();
  row.set("current_ripa", Value::Money(targetMoney("current_ripa") + rip + negative));
  if (Has(target, "collectfeepaid") && Has(source, "collectfeepaid"))
    row.set("collectfeepaid", Value::Money(targetMoney("collectfeepaid") + MoneyOf(get("collectfeepaid"))));
  row.post();
}

void TVNSQVRptRcptStatsExec::AddAdminFeetoGrandTotals() {
  // Runs after the copying, so a fetched admin fee is kept and a zero row is added only when
  // section 1 brought none, even if it was empty.
  if (GrandTotalsTable.locate({{"Description", Value::Text(AdminFee)}})) return;
  report::RowRef row = GrandTotalsTable.append();
  // No fetched row stands behind this one, so its period comes from the report's own criterion.
  row.set("ID", Value::Integer(1))
      .set("TaxPeriod", Value::Text(TaxPeriod.substr(0, 3)))
      .set("UITaxCode", Value::Text(""))
      .set("Description", Value::Text(AdminFee));
  for (const char* column : SummedColumns) row.set(column, Value::Money(Currency()));
  for (const char* column : {"TotalOverUnder", "PaymentMinusOverUnder", "type_regular_plusadj"})
    row.set(column, Value::Money(Currency()));
  row.post();
}
