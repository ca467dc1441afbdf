/*
 * Builds the findings report of a special-levy import in two passes. The rows are first merged by
 * key in a scratch table, then its records are copied into the table the template reads. The
 * totals are copied into each record while merging, so they must be set before the findings are
 * saved.
 */
#include "importexport/rules/results/specials_import_error_exec.h"

#include "ground/values/money_texts.h"
#include "ground/values/text_basics.h"
#include "platform/report/table.h"

namespace {

// The report's table and the scratch table both take their columns from here, which lets the
// second pass copy values by column index.
std::vector<report::ColumnDef> SpecialErrorColumns() {
  using report::ColumnType;
  return {{"TaxPeriod", ColumnType::String, 3},   {"ParcelNbr", ColumnType::String, 25},
          {"TaxID", ColumnType::String, 10},      {"Sourceline", ColumnType::String, 20},
          {"Imported", ColumnType::Currency, 0},  {"Rejected", ColumnType::Currency, 0},
          {"Description", ColumnType::Memo, 0},   {"NbrAdded", ColumnType::Integer, 0},
          {"NbrUpdated", ColumnType::Integer, 0}, {"NbrDeleted", ColumnType::Integer, 0},
          {"NbrErrors", ColumnType::Integer, 0},  {"NbrBlanks", ColumnType::Integer, 0},
          {"NbrRead", ColumnType::Integer, 0},    {"ImportType", ColumnType::String, 10}};
}

}  // namespace

TVNSJXSpecialsImportErrorExec::TVNSJXSpecialsImportErrorExec(std::string templatePath)
    : TTableReportExec(std::move(templatePath), SpecialErrorColumns(), "Select * from View_Parcels WHERE 1=0") {}

void TVNSJXSpecialsImportErrorExec::SaveErrors(const std::string& taxPeriod,
                                               const std::vector<TSpecialsFindingRow>& rows, bool district) {
  report::Table memory;
  memory.defineColumns(SpecialErrorColumns());
  bool started = false;
  for (size_t index = 0; index < rows.size(); ++index) {
    const TSpecialsFindingRow& row = rows[index];
    if (OnStep) OnStep(index);
    // A row without a parcel makes no record, though its step has been reported and it still
    // counts in the record count.
    if (row.ParcelNbr.empty()) continue;
    if (!started && OnStart) OnStart(rows.size());
    started = true;

    const std::string message = row.Message.empty() ? "" : row.Message + "\r\n";
    const Currency value = StringtoCurr(row.Value);
    // The tax period is the same for the whole call, so within one list the parcel, levy code and
    // source line tell records apart.
    const std::optional<size_t> found = memory.locate({{"TaxPeriod", report::Value::Text(taxPeriod)},
                                                       {"ParcelNbr", report::Value::Text(row.ParcelNbr)},
                                                       {"TaxID", report::Value::Text(row.TaxID)},
                                                       {"Sourceline", report::Value::Text(row.Line)}});
    const std::string present = found ? memory.value(*found, "Description").AsText() : "";
    // Any flag other than "N", an empty one included, puts the value under Imported.
    const bool rejected = row.Flag == "N";
    // Messages "A" and "B" of one key give "A" and then "A.  B": the trim removes the line break
    // that ends each message. The amounts do not add up this way; the latest row of the key sets
    // both.
    const std::string description = Trim(Trim(present).empty() ? message : present + ".  " + message);
    (found ? memory.edit(*found) : memory.append())
        .set("TaxPeriod", report::Value::Text(taxPeriod))
        .set("ParcelNbr", report::Value::Text(row.ParcelNbr))
        .set("TaxID", report::Value::Text(row.TaxID))
        .set("Imported", report::Value::Money(rejected ? Currency() : value))
        .set("Rejected", report::Value::Money(rejected ? value : Currency()))
        .set("Description", report::Value::Text(description))
        .set("NbrAdded", report::Value::Integer(Totals.Added))
        .set("NbrUpdated", report::Value::Integer(Totals.Updated))
        .set("NbrDeleted", report::Value::Integer(Totals.Deleted))
        .set("NbrErrors", report::Value::Integer(Totals.Errors))
        .set("NbrBlanks", report::Value::Integer(Totals.Blanks))
        .set("NbrRead", report::Value::Integer(Totals.Read))
        .set("Sourceline", report::Value::Text(row.Line))
        .set("ImportType", report::Value::Text(district ? "DISTRICT" : "TIFA"))
        .post();
  }
  // The old records are cleared only once the merge is complete, so an exception while merging
  // leaves them as they were.
  report::Table& records = Rows();
  records.clear();
  const size_t columns = memory.columns().size();
  for (size_t r = 0; r < memory.size(); ++r) {
    report::RowRef record = records.append();
    for (size_t c = 0; c < columns; ++c) record.set(c, memory.value(r, c));
    record.post();
  }
  // Three rows of which two share a key give two records but a count of 3.
  SetRecordCount(static_cast<int>(rows.size()));
}
