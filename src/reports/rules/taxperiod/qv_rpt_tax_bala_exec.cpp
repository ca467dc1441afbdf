/*
 * Collects the totals lines of the balance and TIFA statistics reports into two memory tables,
 * grand and summary, which the constructors register as pipelines. The base class's walk empties
 * both tables, then feeds them one source row at a time from the main result's current position.
 * Grand-total lines with the same key are merged into one row, while summary lines are appended.
 * When run as a sub-report, the main, grand and summary pipelines are hidden and the main one is
 * shown under the name "SubTotals".
 */
#include "reports/rules/taxperiod/qv_rpt_tax_bala_exec.h"

#include <optional>
#include <sstream>
#include <vector>

#include "ground/values/text_basics.h"
#include "reportframework/rules/parcel_report_data_module.h"

namespace {

using report::ColumnDef;
using report::ColumnType;
using report::Table;
using report::Value;

constexpr const char* SectionOrder = "Section, UISortOrder";

std::vector<ColumnDef> Columns(std::initializer_list<std::pair<const char*, ColumnType>> head,
                               std::initializer_list<const char*> money) {
  std::vector<ColumnDef> columns;
  // Text columns are 10 wide except Description with 50; other types carry width 0.
  for (const auto& [name, type] : head)
    columns.push_back({name, type, type == ColumnType::String ? (std::string(name) == "Description" ? 50 : 10) : 0});
  for (const char* name : money) columns.push_back({name, ColumnType::Currency, 0});
  return columns;
}

// The source row's identity texts into the target row.
void SetIdentity(report::RowRef& row, const Table& source) {
  // The texts are cut to 3, 10 and 50 characters, and a null or non-text value becomes an empty
  // text. On a merged row this overwrites the earlier identity, so the last source line wins.
  const size_t at = source.recNo();
  row.set("TaxPeriod", Value::Text(RowText(source.value(at, "TaxPeriod")).substr(0, 3)))
      .set("UITaxCode", Value::Text(RowText(source.value(at, "UITaxCode")).substr(0, 10)))
      .set("Description", Value::Text(RowText(source.value(at, "Description")).substr(0, 50)));
}

// The source's amounts added into the same columns of the target row
// (`existing` the row's view index when it is not new).
void AddAmounts(report::RowRef& row, const Table& target, std::optional<size_t> existing, const Table& source,
                std::initializer_list<const char*> columns) {
  for (const char* column : columns) {
    // A column missing on either side is left untouched, so one list can serve results with
    // differing columns.
    if (!HasColumn(source, column) || !HasColumn(target, column)) continue;
    // The earlier amount comes from the stored row: 100.00 there and 25.50 in the source give
    // 125.50. A new row starts from zero.
    const Currency before = existing ? MoneyOf(target.value(*existing, column)) : Currency();
    row.set(column, Value::Money(before + MoneyOf(source.value(source.recNo(), column))));
  }
}

void HidePipelines(TQVParcelReportDataModule& dm) {
  for (const char* name : {"ppDBParcels", "ppDBGrandTotals", "ppDBSummaryTotals"})
    if (report::Pipeline* pipeline = dm.Pipelines().find(name)) pipeline->visible = false;
  // Only the display name changes here; the pipeline is still found as "ppDBParcels".
  if (report::Pipeline* main = dm.Pipelines().find("ppDBParcels")) main->rename("ppDBParcels", "SubTotals");
}

}  // namespace

// --- Tax balance ---

TVNSQVRptTaxBalaExec::TVNSQVRptTaxBalaExec(const std::string& fileName) : TVNSQVRptSectionTotalsExec(fileName) {
  GrandTotalsTable.defineColumns(Columns({{"UISortOrder", ColumnType::Integer},
                                          {"TaxPeriod", ColumnType::String},
                                          {"UITaxCode", ColumnType::String},
                                          {"Description", ColumnType::String}},
                                         {"Levy_Current", "Levy_Original", "Levy_Settlement"}));
  // The table is defined a second time with two more columns, because Columns would make
  // PrimaryTaxUnit 10 wide instead of 50.
  std::vector<ColumnDef> grand = GrandTotalsTable.columns();
  grand.push_back({"PrimaryTaxUnit", ColumnType::String, 50});
  grand.push_back({"GrandTotal_Count", ColumnType::Integer, 0});
  GrandTotalsTable.defineColumns(grand);
  SummaryTotalsTable.defineColumns(Columns(
      {{"TaxPeriod", ColumnType::String}, {"UITaxCode", ColumnType::String}, {"Description", ColumnType::String}},
      {"GrossTax_Current", "Levy_Current", "ExcessofRoll_Current", "GrossTax_Original", "Levy_Original",
       "ExcessofRoll_Original", "GrossTax_Settlement", "Levy_Settlement", "ExcessofRoll_Settlement"}));
  // The pipelines get the addresses of the member tables, so the tables are refilled in place and
  // not replaced.
  ReportDM->Pipelines().add("ppDBGrandTotals", "GrandTotals", &GrandTotalsTable);
  ReportDM->Pipelines().add("ppDBSummaryTotals", "SummaryTotals", &SummaryTotalsTable);
  SetProcedureName("JX_RPT_TAX_BALA_EXEC");
  CountProcedureName = "JX_RPT_TAX_BALA_EXEC";
  SetColumnSelectList("*");
}

// Later pages take the size of the first: ROWSPERPAGE(30) gives 30 rows on every page, and
// ROWSPERPG2 has no effect here.
void TVNSQVRptTaxBalaExec::ReadPageSizes() {
  TVNSQVRptSectionTotalsExec::ReadPageSizes();
  LaterPageRows = FirstPageRows;
}

// Both totals tables are saved before the base class refilters. When it leaves goOn false, the
// saved contents are put back and the cursors return to the first row; when goOn is true, the
// tables stay as the base call left them.
void TVNSQVRptTaxBalaExec::ReFilterReport(bool& goOn) {
  std::stringstream grand, summary;
  GrandTotalsTable.saveTo(grand);
  SummaryTotalsTable.saveTo(summary);
  TVNSQVRptSectionTotalsExec::ReFilterReport(goOn);
  if (goOn) return;
  GrandTotalsTable.loadFrom(grand);
  SummaryTotalsTable.loadFrom(summary);
  GrandTotalsTable.first();
  SummaryTotalsTable.first();
}

void TVNSQVRptTaxBalaExec::ExecuteAsSubReport() {
  EraseMemoryTables();
  TVNSQVRptSectionTotalsExec::ExecuteAsSubReport();
  HidePipelines(*ReportDM);
}

void TVNSQVRptTaxBalaExec::EraseMemoryTables() {
  GrandTotalsTable.clear();
  SummaryTotalsTable.clear();
}

// The walk passes 1 or 2, so the else branch stands for section 2.
void TVNSQVRptTaxBalaExec::AddSectionRow(int section) {
  if (section == 1)
    AddGrandTotalRecord();
  else
    AddSummaryRecord();
}

// Lines with the same UISortOrder share one row: two lines of order 5 with Levy_Current 100.00 and
// 40.00 leave one row with 140.00. Without that column in the source, each line gets a row of its
// own.
void TVNSQVRptTaxBalaExec::AddGrandTotalRecord() {
  const Table& source = ReportDM->tblParcels();
  const std::optional<size_t> existing =
      HasColumn(source, "UISortOrder")
          ? GrandTotalsTable.locate({{"UISortOrder", source.value(source.recNo(), "UISortOrder")}})
          : std::nullopt;
  report::RowRef row = existing ? GrandTotalsTable.edit(*existing) : GrandTotalsTable.append();
  SetIdentity(row, source);
  if (HasColumn(source, "UISortOrder")) row.set("UISortOrder", source.value(source.recNo(), "UISortOrder"));
  // New rows start at zero so that an amount the source lacks shows as 0 and not as null.
  for (const char* column : {"Levy_Current", "Levy_Original", "Levy_Settlement"})
    if (!existing) row.set(column, Value::Money(Currency()));
  AddAmounts(row, GrandTotalsTable, existing, source, {"Levy_Current", "Levy_Original", "Levy_Settlement"});
  // The count is replaced and not added up, unlike the amounts.
  if (HasColumn(source, "GrandTotal_Count")) row.set("GrandTotal_Count", source.value(source.recNo(), "GrandTotal_Count"));
  row.set("PrimaryTaxUnit", Value::Text(PrimaryTaxUnit().substr(0, 50)));
  row.post();
}

// Always appends, so repeated tax codes stay separate lines. Amounts the source lacks are not set,
// since no zeros are written first.
void TVNSQVRptTaxBalaExec::AddSummaryRecord() {
  const Table& source = ReportDM->tblParcels();
  report::RowRef row = SummaryTotalsTable.append();
  SetIdentity(row, source);
  AddAmounts(row, SummaryTotalsTable, std::nullopt, source,
             {"GrossTax_Current", "Levy_Current", "ExcessofRoll_Current", "GrossTax_Original", "Levy_Original",
              "ExcessofRoll_Original", "GrossTax_Settlement", "Levy_Settlement", "ExcessofRoll_Settlement"});
  row.post();
}

void TVNSQVRptTaxBalaExec::FinishSections() {
  GrandTotalsTable.first();
  SummaryTotalsTable.first();
}

// --- TIFA statistics ---

namespace {

const char* const TIFAAmounts[] = {"Levy_Current",           "CapturedTaxAmount",      "NetTax",
                                   "NetTaxCalc",             "CapturedTaxAmt_ForBrown", "NetTaxCalc_ForBrown",
                                   "NetTax_ForBrown",        "CapturedTaxAmt_ForLand",  "NetTaxCalc_ForLand",
                                   "NetTax_ForLand"};

// The grand table alone gets GrandTotal_Count and the two ACount columns. AddMemoryTableData
// recognises the grand table by GrandTotal_Count, so that column must not be added to the summary
// layout.
std::vector<ColumnDef> TIFAColumns(bool grand) {
  std::vector<ColumnDef> columns = {{"TaxPeriod", ColumnType::String, 3},
                                    {"UITaxCode", ColumnType::String, 10},
                                    {"Description", ColumnType::String, 50},
                                    {"Levy_Current", ColumnType::Currency, 0},
                                    {"CapturedTaxAmount", ColumnType::Currency, 0},
                                    {"NetTax", ColumnType::Currency, 0}};
  if (grand) columns.push_back({"GrandTotal_Count", ColumnType::Integer, 0});
  for (const char* kind : {"ForBrown", "ForLand"}) {
    // NetTaxCalc has no kind suffix, so it is added in one of the two passes only; otherwise it
    // would be defined twice.
    if (std::string(kind) == "ForBrown") columns.push_back({"NetTaxCalc", ColumnType::Currency, 0});
    columns.push_back({std::string("CapturedTaxAmt_") + kind, ColumnType::Currency, 0});
    columns.push_back({std::string("NetTax_") + kind, ColumnType::Currency, 0});
    if (grand) columns.push_back({std::string("ACount_") + kind, ColumnType::Integer, 0});
    columns.push_back({std::string("NetTaxCalc_") + kind, ColumnType::Currency, 0});
  }
  return columns;
}

}  // namespace

TVNSQVRptTaxStatsTIFAExec::TVNSQVRptTaxStatsTIFAExec(const std::string& fileName)
    : TVNSQVRptSectionTotalsExec(fileName) {
  GrandTotalsTable.defineColumns(TIFAColumns(true));
  SummaryTotalsTable.defineColumns(TIFAColumns(false));
  ReportDM->Pipelines().add("ppDBGrandTotals", "GrandTotals", &GrandTotalsTable);
  ReportDM->Pipelines().add("ppDBSummaryTotals", "SummaryTotals", &SummaryTotalsTable);
  SetProcedureName("JX_RPT_TAX_STATS_TIFA_EXEC");
  CountProcedureName = "JX_RPT_TAX_STATS_TIFA_EXEC";
  SetColumnSelectList("*");
}

void TVNSQVRptTaxStatsTIFAExec::AddRangesData() {
  TVNSQVRptSectionTotalsExec::AddRangesData();
  // Without a ranges row there is nothing to put the code into.
  if (RangesTable.size() == 0) return;
  RangesTable.edit(0).set("TIFACode", Value::Text(TIFACode.substr(0, 10))).post();
  RangesTable.first();
}

// The direct base leaves the order alone, so the call goes to the class above it. Whatever order
// that sets is then replaced by the section order.
void TVNSQVRptTaxStatsTIFAExec::SetOrderBy() {
  TVNSQVRptTaxSumExec::SetOrderBy();
  OrderBy = SectionOrder;
}

// Passes over the direct base, which would select every column, to use the selection of the class
// above it. A sub-report still takes all columns.
void TVNSQVRptTaxStatsTIFAExec::OverrideColumnSelectList() {
  TVNSQVRptTaxSumExec::OverrideColumnSelectList();
  if (SubReport) ColumnSelectList = "*";
}

void TVNSQVRptTaxStatsTIFAExec::ExecuteAsSubReport() {
  EraseMemoryTables();
  // Must be set before the base run, because OverrideColumnSelectList reads it. This method does
  // not reset it afterwards.
  SubReport = true;
  TVNSQVRptSectionTotalsExec::ExecuteAsSubReport();
  HidePipelines(*ReportDM);
}

void TVNSQVRptTaxStatsTIFAExec::EraseMemoryTables() {
  GrandTotalsTable.clear();
  SummaryTotalsTable.clear();
}

void TVNSQVRptTaxStatsTIFAExec::AddSectionRow(int section) {
  AddMemoryTableData(section == 1 ? GrandTotalsTable : SummaryTotalsTable);
}

void TVNSQVRptTaxStatsTIFAExec::AddMemoryTableData(Table& target) {
  const Table& source = ReportDM->tblParcels();
  const size_t at = source.recNo();
  // -1 marks a line whose count is missing or null, which keeps it apart from a real count of 0.
  LastGrandCount = -1;
  if (HasColumn(source, "GrandTotal_Count") && !source.value(at, "GrandTotal_Count").IsNull())
    LastGrandCount = static_cast<int>(source.value(at, "GrandTotal_Count").AsInteger());
  const bool sectionOne = HasColumn(source, "Section") && !source.value(at, "Section").IsNull() &&
                          source.value(at, "Section").AsInteger() == 1;
  const std::string description = HasColumn(source, "Description") ? RowText(source.value(at, "Description")) : "";
  std::optional<size_t> existing;
  // Grand-total lines are merged by Description, not by sort order as in the balance report. A
  // line with an empty description gets a new row, as does every summary line.
  if (sectionOne && !description.empty()) existing = target.locate({{"Description", Value::Text(description)}});
  const bool grand = HasColumn(target, "GrandTotal_Count");
  report::RowRef row = existing ? target.edit(*existing) : target.append();
  // A new grand row starts with zeros, except for its texts and the captured amounts, which stay
  // unset until the source supplies them. Two name tests are needed because "CapturedTaxAmount"
  // does not begin with "CapturedTaxAmt".
  if (grand && !existing)
    for (const ColumnDef& column : target.columns())
      if (column.type != ColumnType::String && column.name != "CapturedTaxAmount" &&
          column.name.rfind("CapturedTaxAmt", 0) != 0)
        row.set(column.name, column.type == ColumnType::Integer ? Value::Integer(0) : Value::Money(Currency()));
  SetIdentity(row, source);
  // Passed one by one because AddAmounts takes an initializer list and the names are held in an
  // array.
  for (const char* column : TIFAAmounts)
    AddAmounts(row, target, existing, source, {column});
  for (const char* column : {"ACount_ForBrown", "ACount_ForLand"}) {
    if (!HasColumn(source, column) || !HasColumn(target, column)) continue;
    // Counts add up like the amounts, with null as 0: a stored 3 and a null source stay 3, and a
    // source of 2 makes 5. The summary table lacks these columns and is skipped above.
    const int64_t before = existing && !target.value(*existing, column).IsNull() ? target.value(*existing, column).AsInteger() : 0;
    const Value added = source.value(at, column);
    row.set(column, Value::Integer(before + (added.IsNull() ? 0 : added.AsInteger())));
  }
  // Written after the zero fill and taken from the latest line, so merging does not add the counts
  // together.
  if (grand) row.set("GrandTotal_Count", Value::Integer(LastGrandCount));
  row.post();
}

// Puts both cursors back on the first row after the walk has filled the tables.
void TVNSQVRptTaxStatsTIFAExec::FinishSections() {
  GrandTotalsTable.first();
  SummaryTotalsTable.first();
}
