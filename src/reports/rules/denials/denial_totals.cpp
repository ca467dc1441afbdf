/*
 * Fills the denial report's total tables from the bill rows and prepares those rows for mailing
 * labels. CalculateTotals walks the parcels table once, asks CalculateIntDist how the interest
 * paid on the current bill divides, and adds the bill to its school district, its tax unit, the
 * county and state rows and the grand total. The small helpers find or make a total row and add
 * money to it. CheckForDuplicates changes the parcels table itself, so ExecuteProcedure runs it
 * after the totals are taken.
 */
#include <optional>

#include "foundation/services/storage/qor_ibx_models_storage.h"
#include "ground/values/currency.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/report_progress.h"
#include "reportframework/rules/report_run_support.h"
#include "reportframework/rules/report_utils.h"
#include "reportframework/rules/rtm_tables.h"
#include "reports/rules/denials/jx_rpt_denials_exec.h"
#include "reports/rules/names/duplicate_addresses.h"

namespace {

using report::Value;

constexpr const char* CountyRowName = "County";
constexpr const char* StateRowName = "State of Michigan";

// A column the procedure did not return counts as zero, so the totals can be taken from a narrower
// result set.
Currency DenialMoney(const report::Table& rows, size_t row, const char* column) {
  return rows.findColumn(column) >= 0 ? MoneyOf(rows.value(row, column)) : Currency();
}

// A missing column and a null both read as an empty text, so such rows are totalled together under
// the blank key.
std::string DenialText(const report::Table& rows, size_t row, const char* column) {
  if (rows.findColumn(column) < 0 || rows.isNull(row, rows.column(column))) return {};
  return rows.value(row, column).AsText();
}

// Adds the amounts to the named money columns of the table's row.
void AddToDenialTotals(report::Table& table, size_t row,
                       std::initializer_list<std::pair<const char*, Currency>> amounts) {
  report::RowRef sums = table.edit(row);
  for (const auto& [column, amount] : amounts)
    sums.set(column, Value::Money(MoneyOf(table.value(row, column)) + amount));
  sums.post();
}

// The row whose key column holds the key, appended with zero amounts when
// there is none.
size_t DenialTotalsRow(report::Table& table, const char* keyColumn, const std::string& key,
                       const std::vector<std::pair<const char*, std::string>>& texts = {}) {
  // The texts are stored only when the row is made; for a key seen before they are ignored, so the
  // first bill of a tax unit decides its UnitName.
  if (std::optional<size_t> at = table.locate({{keyColumn, Value::Text(key)}})) return *at;
  report::RowRef added = table.append();
  added.set(keyColumn, Value::Text(key));
  for (const auto& [column, text] : texts) added.set(column, Value::Text(text));
  // Amounts start at zero instead of null because AddToDenialTotals reads the old value before
  // adding to it.
  for (const report::ColumnDef& column : table.columns())
    if (column.type == report::ColumnType::Currency) added.set(column.name, Value::Money(Currency()));
  added.post();
  return *table.locate({{keyColumn, Value::Text(key)}});
}

}  // namespace

// Works on the current row of the parcels table, so the caller must stand on the bill it asks
// about. A null TaxBillID, or a procedure that returns no row, gives three zeros. The lookup runs
// in a read transaction of its own, which is rolled back on success and on failure because there
// is nothing to keep.
void TVNSJXRptDenialsExec::CalculateIntDist(Currency& county, Currency& local, Currency& state) {
  county = local = state = Currency();
  report::Table& rows = ReportDM->tblParcels();
  const Value bill = rows.current("TaxBillID");
  if (bill.IsNull()) return;
  db::Database& database = ReportStore().Database();
  db::Transaction transaction(database);
  transaction.SetParams({"read_committed", "rec_version", "read"});
  transaction.Start();
  try {
    db::Statement query(database, "select * from JX_RPT_RCPT_INTDISTRIB_TOTALS(0, :TaxBillID, 'n') ", &transaction);
    query.ParamByName("TaxBillID").SetInt32(static_cast<int32_t>(bill.AsInteger()));
    query.Execute();
    if (!query.Eof()) {
      county = query.FieldByName("cointerestpaid").AsCurrency();
      local = query.FieldByName("lointerestpaid").AsCurrency();
      state = query.FieldByName("stinterestpaid").AsCurrency();
    }
    query.Close();
  } catch (...) {
    transaction.Rollback();
    throw;
  }
  transaction.Rollback();
}

void TVNSJXRptDenialsExec::CalculateTotals() {
  if (!ShowTotals) return;
  report::Table& school = SchoolTotals.Data();
  report::Table& unit = TaxUnitTotals.Data();
  report::Table& county = CountyTotals.Data();
  report::Table& grand = GrandTotals.Data();
  // The tables were made hidden; asking for totals shows them, and clearing them first keeps
  // amounts of an earlier run out of this one.
  for (const TDenialTotals* table : {&SchoolTotals, &TaxUnitTotals, &CountyTotals, &GrandTotals}) {
    table->SetVisible(true);
    table->Data().clear();
  }
  // The county, state and grand rows exist even when no bill was found. The loop adds rows to the
  // school and unit tables only, so these three row numbers stay valid throughout.
  const size_t countyRow = DenialTotalsRow(county, "Name", CountyRowName);
  const size_t stateRow = DenialTotalsRow(county, "Name", StateRowName);
  const size_t grandRow = DenialTotalsRow(grand, "Name", "");
  report::Table& rows = ReportDM->tblParcels();
  if (RecordCount != 0) {
    for (rows.first(); !rows.eof(); rows.next()) {
      const size_t row = rows.recNo();
      const Currency penalty = DenialMoney(rows, row, "levy_DUE_PENALTY");
      const Currency penaltyPaid = DenialMoney(rows, row, "penaltypaid");
      const Currency penaltyDue = penalty - penaltyPaid;
      Currency co, lo, st;
      CalculateIntDist(co, lo, st);
      const Currency tax = DenialMoney(rows, row, "TaxwithoutAdminFee_Settlement");
      const Currency paid = DenialMoney(rows, row, "paidwithoutadminfee_Settlement");
      AddToDenialTotals(school, DenialTotalsRow(school, "SchoolDistrict", DenialText(rows, row, "SchoolDistrict")),
                        {{"DeniedLevy", tax}, {"Paid", paid}, {"YetDue", tax - paid}});
      const size_t unitRow = DenialTotalsRow(unit, "TaxUnit", DenialText(rows, row, "TaxUnit"),
                                             {{"UnitName", DenialText(rows, row, "TaxUnitName")}});
      // FeeDue is taken from the Settlement columns while AdminFee and FeePaid come from the
      // current ones, so FeeDue need not equal their difference.
      AddToDenialTotals(unit, unitRow,
                        {{"Penalty", penalty},
                         {"PenaltyDuePaid", penaltyDue},
                         {"PenaltyPaid", penaltyPaid},
                         {"PenaltyDue", penaltyDue},
                         {"PenaltyDueAsOf", DenialMoney(rows, row, "payoffpenaltyamt1")},
                         {"InterestPaid", lo},
                         {"InterestDue", DenialMoney(rows, row, "due_lointerest")},
                         {"InterestDueAsOf", DenialMoney(rows, row, "due_lointerestasof")},
                         {"AdminFee", DenialMoney(rows, row, "adminfee_current")},
                         {"FeePaid", DenialMoney(rows, row, "adminfeepaid_current")},
                         {"FeeDue", DenialMoney(rows, row, "adminfee_Settlement") -
                                        DenialMoney(rows, row, "adminfeepaid_Settlement")}});
      AddToDenialTotals(county, countyRow,
                        {{"InterestPaid", co},
                         {"InterestDue", DenialMoney(rows, row, "due_cointerest")},
                         {"InterestDueAsOf", DenialMoney(rows, row, "due_cointerestasof")}});
      AddToDenialTotals(county, stateRow,
                        {{"InterestPaid", st},
                         {"InterestDue", DenialMoney(rows, row, "due_stinterest")},
                         {"InterestDueAsOf", DenialMoney(rows, row, "due_stinterestasof")}});
      // The grand row takes the sum of the local, county and state shares added above: paid shares
      // of 2.00, 4.00 and 6.00 add 12.00 here.
      AddToDenialTotals(
          grand, grandRow,
          {{"InterestPaid", co + lo + st},
           {"InterestDue", DenialMoney(rows, row, "due_lointerest") + DenialMoney(rows, row, "due_cointerest") +
                               DenialMoney(rows, row, "due_stinterest")},
           {"InterestDueAsOf", DenialMoney(rows, row, "due_lointerestasof") +
                                   DenialMoney(rows, row, "due_cointerestasof") +
                                   DenialMoney(rows, row, "due_stinterestasof")}});
    }
  }
  rows.first();
}

void TVNSJXRptDenialsExec::CheckForDuplicates() {
  report::Table& rows = ReportDM->tblParcels();
  TReportProgress quiet;
  TReportProgress& progress = ProgressForm ? *ProgressForm : quiet;
  const bool wasReadOnly = rows.readOnly();
  rows.setReadOnly(false);
  // Cancel during the removal stops the run, as for every list of labels.
  if (!RemoveDuplicateRows(rows, {"MailingAddress2", "MailingAddress3", "MailingAddress4"}, progress)) {
    Completed = false;
  } else if (rows.findColumn("LEGALDESCRIPTION") >= 0) {
    // Reached only when the removal ran to its end; the remaining rows lose their legal
    // description.
    const size_t legal = rows.column("LEGALDESCRIPTION");
    for (size_t row = 0; row < rows.size(); ++row) rows.edit(row).set(legal, Value()).post();
  }
  rows.setReadOnly(wasReadOnly);
  rows.first();
}
