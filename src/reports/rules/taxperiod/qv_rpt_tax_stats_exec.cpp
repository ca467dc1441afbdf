/*
 * Runs the tax statistics procedure and gathers its section rows into a grand-totals and a summary
 * table. AddMemoryTableData does the gathering from the row the main result stands on: section 1
 * goes to the grand totals, other sections to the summary. Detail rows only leave behind the
 * interest and penalty paid, which FinishSections writes over the grand rows, so it has to run
 * after the rows were read. EraseMemoryTables clears both tables and these kept amounts, since a
 * later run would otherwise add to them.
 */
#include "reports/rules/taxperiod/qv_rpt_tax_stats_exec.h"

#include <optional>
#include <vector>

#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/report_filter_options.h"

namespace {

using report::ColumnDef;
using report::ColumnType;
using report::Table;
using report::Value;

// Both tables share one layout, with extra columns for the grand totals. AddMemoryTableData tells
// the tables apart by GrandTotal_Count, so adding that column to the summary would make it be
// treated as a grand table.
std::vector<ColumnDef> TaxStatsTotalsColumns(bool grand) {
  std::vector<ColumnDef> columns = {{"TaxPeriod", ColumnType::String, 3},
                                    {"UITaxCode", ColumnType::String, 10},
                                    {"Description", ColumnType::String, 50}};
  auto money = [&columns](std::initializer_list<const char*> names) {
    for (const char* name : names) columns.push_back({name, ColumnType::Currency, 0});
  };
  money({"Levy_Original", "Levy_Settlement", "Levy_Current", "Paid_Current", "Paid_Settlement", "Due_Current",
         "Due_Settlement"});
  if (grand) money({"Due_Current_NoFees"});
  money({"IntPenAdjust", "IntPenProjected", "BaseTax_Settlement"});
  if (grand) columns.push_back({"PrimaryTaxUnit", ColumnType::String, 50});
  money({"Due_Settlement_WithPen_Proj", "Interest_Settlement", "Penalty_Settlement", "Interest_Current",
         "Penalty_Current"});
  if (grand) columns.push_back({"GrandTotal_Count", ColumnType::Integer, 0});
  money({"due_current_pid", "IntPen_Current", "DiscountAmt", "PaidPlusDiscount_Current", "adjust_presettlement",
         "adjust_postsettlement", "applied_intandpen", "paid_postsettlement"});
  if (grand) money({"interestpaid", "penaltypaid"});
  return columns;
}

// Source column into target columns, added.
struct TSum {
  const char* source;
  std::vector<const char*> targets;
};
const TSum Sums[] = {{"Levy_Original", {"Levy_Original"}},
                     {"Levy_Settlement", {"Levy_Settlement"}},
                     {"Levy_Current", {"Levy_Current"}},
                     {"Paid_Current", {"Paid_Current"}},
                     {"Paid_Settlement", {"Paid_Settlement"}},
                     {"Due_Current", {"Due_Current", "Due_Current_NoFees"}},
                     {"BaseTax_Settlement", {"BaseTax_Settlement"}},
                     {"Interest_Settlement", {"IntPenAdjust", "Interest_Settlement"}},
                     {"Penalty_Settlement", {"IntPenAdjust", "Penalty_Settlement"}},
                     {"Interest_Projected", {"IntPenProjected"}},
                     {"Penalty_Projected", {"IntPenProjected"}},
                     {"Interest_Current", {"IntPen_Current", "Interest_Current"}},
                     {"Penalty_Current", {"IntPen_Current", "Penalty_Current"}},
                     {"Due_Settlement", {"Due_Settlement"}},
                     {"due_current_pid", {"due_current_pid"}},
                     {"DiscountAmt", {"DiscountAmt"}},
                     {"PaidPlusDiscount_Current", {"PaidPlusDiscount_Current"}},
                     {"adjust_presettlement", {"adjust_presettlement"}},
                     {"adjust_postsettlement", {"adjust_postsettlement"}},
                     {"applied_intandpen", {"applied_intandpen"}},
                     {"paid_postsettlement", {"paid_postsettlement"}}};

}  // namespace

TVNSQVRptTaxStatsExec::TVNSQVRptTaxStatsExec(const std::string& fileName) : TVNSQVRptSectionTotalsExec(fileName) {
  GrandTotalsTable.defineColumns(TaxStatsTotalsColumns(true));
  SummaryTotalsTable.defineColumns(TaxStatsTotalsColumns(false));
  ReportDM->Pipelines().add("ppDBGrandTotals", "GrandTotals", &GrandTotalsTable);
  ReportDM->Pipelines().add("ppDBSummaryTotals", "SummaryTotals", &SummaryTotalsTable);
  SetProcedureName("JX_RPT_TAX_STATS_EXEC");
  SetColumnSelectList("*");
  // These markers are filled by name in SetParameters, so the names must be changed in both places
  // together.
  ParameterList += ", :InterestRate, :PenaltyRate, :DeferredInterestRate, :DeferredPenaltyRate, :IsPartialParcelNbr";
}

// Each rate is followed by its deferred rate, which is not the order of the fields in the class.
// All four are doubles, so swapped arguments would compile without complaint.
void TVNSQVRptTaxStatsExec::SetRates(double interest, double deferredInterest, double penalty, double deferredPenalty) {
  InterestRate = interest;
  DeferredInterestRate = deferredInterest;
  PenaltyRate = penalty;
  DeferredPenaltyRate = deferredPenalty;
}

void TVNSQVRptTaxStatsExec::SetParameters() {
  TVNSQVRptSectionTotalsExec::SetParameters();
  // The rates are sent as text and also when they are 0, unlike the optional filters of a report,
  // where 0 means not set.
  for (const auto& [name, rate] : {std::pair{"InterestRate", InterestRate}, std::pair{"PenaltyRate", PenaltyRate},
                                   std::pair{"DeferredInterestRate", DeferredInterestRate},
                                   std::pair{"DeferredPenaltyRate", DeferredPenaltyRate}})
    qrySQL().ParamByName(name).SetString(FormatGeneralFloat(rate));
  qrySQL().ParamByName("IsPartialParcelNbr").SetString("n");
  // Whole parcel numbers are the default; only the ALLOWSUBPARCEL option word, in any letter case,
  // goes on to the partial search.
  if (UpperCase(RefilterOptions).find("ALLOWSUBPARCEL") == std::string::npos) return;
  qrySQL().ParamByName("IsPartialParcelNbr").SetString("y");
  const std::string blank = Trim(BlankParcelNbr());
  // With partial numbers allowed, the range ends are passed exactly as entered; trimming serves
  // only the tests. An end that is empty or equals the blank parcel number is left as the base
  // call set it, as is one whose parameter the statement does not have.
  for (const auto& [name, parcel] : {std::pair{"BeginParcelNbr_In", &BeginParcelNbr},
                                     std::pair{"EndParcelNbr_In", &EndParcelNbr}})
    if (!Trim(*parcel).empty() && Trim(*parcel) != blank && ParamExists(name))
      qrySQL().ParamByName(name).SetString(*parcel);
}

void TVNSQVRptTaxStatsExec::AddRangesData() {
  TVNSQVRptSectionTotalsExec::AddRangesData();
  // The rates go into the first ranges row, so there is nothing to do when the base class made
  // none.
  if (RangesTable.size() == 0) return;
  // The slots follow the order of SetRates: interest, deferred interest, penalty, deferred
  // penalty. A report header reading them depends on this order.
  RangesTable.edit(0)
      .set("OtherData1", Value::Text(FormatGeneralFloat(InterestRate)))
      .set("OtherData2", Value::Text(FormatGeneralFloat(DeferredInterestRate)))
      .set("OtherData3", Value::Text(FormatGeneralFloat(PenaltyRate)))
      .set("OtherData4", Value::Text(FormatGeneralFloat(DeferredPenaltyRate)))
      .post();
  RangesTable.first();
}

void TVNSQVRptTaxStatsExec::ExecuteAsSubReport() {
  // Cleared before the run because section-1 rows add to rows already present; leftovers would be
  // counted twice.
  EraseMemoryTables();
  TVNSQVRptSectionTotalsExec::ExecuteAsSubReport();
  // As a sub-report its own pipelines are hidden. They stay registered, so the code that runs the
  // sub-report can still find them.
  for (const char* name : {"ppDBParcels", "ppDBGrandTotals", "ppDBSummaryTotals"})
    if (report::Pipeline* pipeline = ReportDM->Pipelines().find(name)) pipeline->visible = false;
  if (report::Pipeline* main = ReportDM->Pipelines().find("ppDBParcels")) main->rename("ppDBParcels", "SubTotals");
}

void TVNSQVRptTaxStatsExec::EraseMemoryTables() {
  GrandTotalsTable.clear();
  SummaryTotalsTable.clear();
  // The kept amounts belong to one run; left standing, they would be written over the next run's
  // grand totals.
  interestPaid_ = penaltyPaid_ = Currency();
}

void TVNSQVRptTaxStatsExec::AddSectionRow(int section) {
  AddMemoryTableData(section == 1 ? GrandTotalsTable : SummaryTotalsTable);
}

// Keeps the last nonzero amount of each kind and does not add them up: details of 0, 35.20 and 0
// leave 35.20, and a later 12.00 would replace it.
void TVNSQVRptTaxStatsExec::SeeDetailRow() {
  const Table& rows = ReportDM->tblParcels();
  for (const auto& [column, kept] : {std::pair{"PenaltyPaid", &penaltyPaid_}, std::pair{"InterestPaid", &interestPaid_}}) {
    if (!HasColumn(rows, column)) continue;
    const Currency amount = MoneyOf(rows.value(rows.recNo(), column));
    if (amount != Currency()) *kept = amount;
  }
}

void TVNSQVRptTaxStatsExec::FinishSections() {
  // One nonzero amount is enough to write both columns in every grand row, so with interest 35.20
  // and no penalty the penalty column becomes 0. When both are 0, the rows keep what
  // AddMemoryTableData gave them.
  if (interestPaid_ != Currency() || penaltyPaid_ != Currency())
    for (size_t row = 0; row < GrandTotalsTable.size(); ++row)
      GrandTotalsTable.edit(row)
          .set("interestpaid", Value::Money(interestPaid_))
          .set("penaltypaid", Value::Money(penaltyPaid_))
          .post();
  GrandTotalsTable.first();
  SummaryTotalsTable.first();
}

// Works out all sums in a side list first and writes them to the row in one go. It depends on the
// main result standing on the row to be gathered, and that position is not moved.
void TVNSQVRptTaxStatsExec::AddMemoryTableData(Table& target) {
  const Table& source = ReportDM->tblParcels();
  const size_t at = source.recNo();
  auto get = [&](const char* column) { return source.value(at, column); };
  // Stays -3 when the row has no grand count, and that value is then also written to the grand
  // totals.
  LastGrandCount = -3;
  if (HasColumn(source, "GrandTotal_Count") && !get("GrandTotal_Count").IsNull())
    LastGrandCount = static_cast<int>(get("GrandTotal_Count").AsInteger());
  // A missing or null section counts as 0, which means the row is appended and never merged.
  const int section = HasColumn(source, "Section") && !get("Section").IsNull() ? static_cast<int>(get("Section").AsInteger()) : 0;
  const std::string description = HasColumn(source, "Description") ? RowText(get("Description")) : "";

  std::optional<size_t> existing;
  // Only section-1 rows with a description look for a partner; others always get a row of their
  // own, even when descriptions repeat.
  if (section == 1 && !description.empty()) existing = target.locate({{"Description", Value::Text(description)}});
  const bool grand = HasColumn(target, "GrandTotal_Count");
  report::RowRef row = existing ? target.edit(*existing) : target.append();
  // A new row of the grand totals starts at 0; of the summary, empty.
  auto current = [&](const char* column) {
    return existing ? MoneyOf(target.value(*existing, column)) : Currency();
  };
  std::vector<std::pair<std::string, Currency>> sums;
  // Returns the running sum of a column, starting it from the stored amount on first use. A stored
  // Levy_Current of 100.00 and a new 40.00 thus give 140.00. Names are compared without regard to
  // case, so two spellings of a column share one sum.
  auto sumOf = [&](const char* column) -> Currency& {
    for (auto& [name, amount] : sums)
      if (UpperCase(name) == UpperCase(column)) return amount;
    sums.emplace_back(column, current(column));
    return sums.back().second;
  };
  // Entering every money column up front is what makes a new grand row start at 0; the summary
  // gets only the columns that a source fills.
  if (grand)
    for (const ColumnDef& column : target.columns())
      if (column.type == ColumnType::Currency) sumOf(column.name.c_str());
  for (const TSum& sum : Sums) {
    // Columns the procedure did not return add nothing, so a merged row keeps its stored amount.
    if (!HasColumn(source, sum.source)) continue;
    const Currency amount = MoneyOf(get(sum.source));
    for (const char* column : sum.targets)
      if (HasColumn(target, column)) sumOf(column) += amount;
  }
  if (HasColumn(source, "Due_Settlement")) sumOf("Due_Settlement_WithPen_Proj") = sumOf("Due_Settlement") + sumOf("IntPenProjected");
  row.set("TaxPeriod", Value::Text(RowText(get("TaxPeriod")).substr(0, 3)))
      .set("UITaxCode", Value::Text(RowText(get("UITaxCode")).substr(0, 10)))
      .set("Description", Value::Text(description.substr(0, 50)));
  for (const auto& [name, amount] : sums) row.set(name, Value::Money(amount));
  if (HasColumn(target, "PrimaryTaxUnit")) row.set("PrimaryTaxUnit", Value::Text(PrimaryTaxUnit().substr(0, 50)));
  // The count is replaced and not added: after a merge it is that of the latest row.
  if (grand) row.set("GrandTotal_Count", Value::Integer(LastGrandCount));
  // Runs after the sums are written and replaces these two amounts instead of adding to them.
  // FinishSections may overwrite them again from the detail rows.
  for (const char* column : {"interestpaid", "penaltypaid"})
    if (HasColumn(target, column) && HasColumn(source, column)) row.set(column, Value::Money(MoneyOf(get(column))));
  row.post();
}
