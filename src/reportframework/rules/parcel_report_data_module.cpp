/*
 * Holds the in-memory tables a parcel report prints from and exposes them to the template as named
 * pipelines. The constructor lays out the tables, registers the pipelines and loads the system
 * options; later calls swap in the parcel rows, link detail queries and fill headings, totals and
 * messages. Two read-only transactions divide the work: trnRead serves the module's own short
 * lookups, trnReports the linked detail queries and the message tables. Several pipelines start
 * hidden and are shown by the method that supplies their data. LoadTaxNumberTotals sums whatever
 * Parcels holds, so the rows must be in place before it is called.
 */
#include "reportframework/rules/parcel_report_data_module.h"

#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "foundation/services/logging/trace.h"
#include "foundation/services/storage/qor_ibx_models_storage.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "platform/reportdb/db_row_source.h"
#include "reportframework/rules/report_messages.h"
#include "reportframework/rules/report_run_support.h"
#include "reportframework/rules/report_utils.h"
#include "reportframework/rules/report_files.h"
#include "taxrules/rules/sysoptions/sys_option_keys.h"

namespace {

using report::ColumnDef;
using report::ColumnType;
using report::Value;

// The heading table's columns, the select lists and the copy loop in ReadHeadings all count to
// this number, so a change also needs procedures that return as many columns.
constexpr int HeadingCount = 12;

// The transaction comes back not yet started. With no automatic stop action, closing a statement
// leaves it running, and it ends only by an explicit commit.
std::unique_ptr<db::Transaction> ReadOnlyTransaction(std::vector<std::string> params) {
  std::unique_ptr<db::Transaction> transaction = ReportStore().GetNewTransaction();
  transaction->SetParams(std::move(params));
  transaction->SetAutoStopAction(db::TransactionAction::None);
  return transaction;
}

// Heading1 to Heading12, then the single AuthorityHeading. ReadHeadings builds the same names from
// its loop counter, so the two must agree.
std::vector<ColumnDef> HeadingColumns() {
  std::vector<ColumnDef> columns;
  for (int i = 1; i <= HeadingCount; ++i)
    columns.push_back({"Heading" + std::to_string(i), ColumnType::String,
                       TQVParcelReportDataModule::AuthorityHeadingLength});
  columns.push_back({"AuthorityHeading", ColumnType::String, 10});
  return columns;
}

// The text cut to the column's size.
Value Cut(const std::string& text, int size) {
  // The size is an upper limit: with size 8 a text of 3 characters stays whole and one of 10 loses
  // its last two.
  return Value::Text(text.substr(0, static_cast<size_t>(size)));
}

// Runs work with a statement of the SQL in the transaction, then closes it.
template <class Work>
void WithStatement(db::Transaction& transaction, const std::string& sql, Work&& work) {
  // The statement lives only for this call, so work has to copy out whatever it wants to keep.
  db::Statement statement(ReportStore().Database(), sql, &transaction);
  work(statement);
  statement.Close();
}

// The procedure name as the catalogue stores it: unquoted names upper case.
std::string CatalogueName(const std::string& name) {
  const std::string trimmed = Trim(name);
  // The length test keeps a lone quote character from counting as both the opening and the closing
  // quote. "MyProc" in quotes gives MyProc, while myproc without them gives MYPROC.
  if (trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"')
    return trimmed.substr(1, trimmed.size() - 2);
  return UpperCase(trimmed);
}

// A text column's value; empty for null.
std::string TextOf(const Value& value) {
  // A value of another type, such as a number, also reads as empty rather than being converted.
  return value.Type() == report::ValueType::Text ? value.AsText() : "";
}

}  // namespace

// Brings the numeric column types to one money type so that they can be added up. Null, text and
// every other type count as zero, so a row without an amount leaves a sum unchanged.
Currency MoneyOf(const report::Value& value) {
  switch (value.Type()) {
    case report::ValueType::Money:
      return value.AsMoney();
    case report::ValueType::Integer:
      return Currency::FromUnits(value.AsInteger());
    case report::ValueType::Float:
      return Currency::FromDouble(value.AsFloat());
    default:
      return Currency();
  }
}

// trnRead is read committed, so each lookup sees what others have committed by then. trnReports
// uses concurrency, a snapshot taken at its start, so all queries of one report run agree with
// each other even while data changes.
TQVParcelReportDataModule::TQVParcelReportDataModule()
    : trnRead(ReadOnlyTransaction({"read", "read_committed", "rec_version", "nowait"})),
      trnReports(ReadOnlyTransaction({"read", "concurrency", "nowait"})) {
  Totals.defineColumns({{"ParcelNbr", ColumnType::Integer, 0}});
  TaxUnitTotals.defineColumns({{"UITaxCode", ColumnType::String, 8},
                               {"Description", ColumnType::String, 25},
                               {"Amount", ColumnType::Currency, 0},
                               {"Paid_Amount", ColumnType::Currency, 0}});
  AuthHeadings.defineColumns(HeadingColumns());
  PayTotals.defineColumns({{"TaxPeriod", ColumnType::String, 3},  {"ParcelNbr", ColumnType::String, 25},
                           {"TaxBill", ColumnType::Currency, 0},  {"TaxDue", ColumnType::Currency, 0},
                           {"Tendered", ColumnType::Currency, 0}, {"Overage", ColumnType::Currency, 0},
                           {"Underage", ColumnType::Currency, 0}, {"AccountingDate", ColumnType::Date, 0},
                           {"Admin", ColumnType::Currency, 0},    {"Penalty", ColumnType::Currency, 0},
                           {"Interest", ColumnType::Currency, 0}, {"OwnerName", ColumnType::String, 50},
                           {"DuePay", ColumnType::Currency, 0},   {"TaxPay", ColumnType::Currency, 0},
                           {"PayoffDate", ColumnType::Date, 0},   {"PostBalance", ColumnType::Currency, 0},
                           {"AgentName", ColumnType::String, 30}, {"BatchNbr", ColumnType::Integer, 0},
                           {"GroupBy", ColumnType::Integer, 0},   {"GroupByDesc", ColumnType::String, 50}});
  Errors.defineColumns({{"ParcelNbr", ColumnType::String, 25},
                        {"Message", ColumnType::String, 1000},
                        {"TaxPeriod", ColumnType::String, 3},
                        {"AgentName", ColumnType::String, 30},
                        {"BatchNbr", ColumnType::Integer, 0}});
  SpecialErrors.defineColumns({{"ParcelNbr", ColumnType::String, 25},
                               {"TaxID", ColumnType::String, 1000},
                               {"Imported", ColumnType::Float, 0},
                               {"Rejected", ColumnType::Float, 0},
                               {"Description", ColumnType::Memo, 0},
                               {"TaxPeriod", ColumnType::String, 10},
                               {"NbrAdded", ColumnType::Integer, 0},
                               {"NbrUpdated", ColumnType::Integer, 0},
                               {"Nbrerrors", ColumnType::Integer, 0},
                               {"NbrBlanks", ColumnType::Integer, 0},
                               {"NbrRead", ColumnType::Integer, 0},
                               {"Sourceline", ColumnType::Integer, 0},
                               {"NbrDeleted", ColumnType::Integer, 0},
                               {"ImportType", ColumnType::String, 10}});
  // Orders the rows by tax ID first and by parcel number within one tax ID.
  SpecialErrors.setIndex({{"TaxID"}, {"ParcelNbr"}});
  // Nearly the same columns as SpecialErrors, but Imported, Rejected and SourceLine are text here
  // and numbers there, so rows can't be carried over without converting these three.
  MemSpecialErrors.defineColumns({{"ParcelNbr", ColumnType::String, 25},
                                  {"TaxID", ColumnType::String, 1000},
                                  {"Imported", ColumnType::String, 10},
                                  {"Rejected", ColumnType::String, 10},
                                  {"Description", ColumnType::Memo, 0},
                                  {"TaxPeriod", ColumnType::String, 10},
                                  {"NbrAdded", ColumnType::Integer, 0},
                                  {"NbrUpdated", ColumnType::Integer, 0},
                                  {"NbrErrors", ColumnType::Integer, 0},
                                  {"NbrBlanks", ColumnType::Integer, 0},
                                  {"NbrRead", ColumnType::Integer, 0},
                                  {"SourceLine", ColumnType::String, 10},
                                  {"NbrDeleted", ColumnType::Integer, 0},
                                  {"ImportType", ColumnType::String, 10}});
  // The pipelines must exist before the options are loaded, because LoadSysOptions looks up the
  // SysOptions pipeline to set its aliases and Pipeline throws when it is absent.
  AddPipelines();
  LoadSysOptions();
  Tables = std::make_unique<TQORRtmTables>(ReportStore().Database(), *trnReports);
  TQORRtmTable& messages = Tables->AddMemTable("ReportMessages");
  // Hidden until LoadReportMessages finds messages for the template at hand.
  messages.SetVisible(false);
  PipelineSet.addShared(messages.Pipeline());
}

// Ends whichever transactions are still running. An exception leaving a destructor would terminate
// the program, so a failed commit is only traced.
TQVParcelReportDataModule::~TQVParcelReportDataModule() {
  try {
    if (trnReports->Active()) trnReports->Commit();
    if (trnRead->Active()) trnRead->Commit();
  } catch (const std::exception& error) {
    TraceException(error);
  }
}

// Registers each table under a component name and a second name, the one this module passes to
// Pipeline. The pipelines are given the addresses of member tables, so a table's contents may
// change but the member itself has to stay in place.
void TQVParcelReportDataModule::AddPipelines() {
  PipelineSet.add("ppDBParcels", "Parcels", &Parcels);
  report::Pipeline& headings = PipelineSet.add("ppDBAuthHeadings", "AuthHeadings", &AuthHeadings);
  // ReadHeadings leaves exactly one row in this table, and the range keeps the pipeline to the
  // current row.
  headings.range = report::PipelineRange::CurrentRow;
  headings.skipWhenNoRecords = false;
  headings.visible = false;
  report::Pipeline& unitTotals = PipelineSet.add("ppDBTaxUnitTotals", "TaxUnitTotals", &TaxUnitTotals);
  unitTotals.skipWhenNoRecords = false;
  unitTotals.visible = false;
  PipelineSet.add("ppDBSysOptions", "SysOptions", &SysOptions);
  PipelineSet.add("ppDBTotals", "Totals", &Totals);
  PipelineSet.add("ppDBDetails", "Details", &Details).visible = false;
  PipelineSet.add("ppDBDelinq", "DelInq", &Delinq).visible = false;
  PipelineSet.add("ppDBPayTotals", "PayTotals", &PayTotals).visible = false;
  PipelineSet.add("ppDBErrors", "Errors", &Errors).visible = false;
}

// Looks a pipeline up by name and throws on an unknown one, so callers use the result without a
// null test.
report::Pipeline& TQVParcelReportDataModule::Pipeline(const std::string& name) {
  report::Pipeline* pipeline = PipelineSet.find(name);
  if (pipeline == nullptr) throw std::out_of_range("The report has no pipeline " + name);
  return *pipeline;
}

// Shows a detail pipeline and ties its query to the Parcels pipeline through parameters; fixed
// carries further parameter values for the query. The query runs in trnReports, and the factory
// gets a bare pointer to it, so this module must outlive the linked query.
void TQVParcelReportDataModule::LinkToParcels(const std::string& pipelineName, const std::string& sql,
                                              report::QueryParams fixed) {
  report::Pipeline& detail = Pipeline(pipelineName);
  detail.visible = true;
  detail.linkByParameters(Pipeline("Parcels"), sql, report::DbQueryFactory(ReportStore().Database(), trnReports.get()),
                          std::move(fixed));
}

void TQVParcelReportDataModule::SwapParcels(report::Table& rows) {
  // The contents are exchanged, not the objects, so the pipeline registered on Parcels goes on to
  // read the new rows. The caller is left with the former rows and can put them back with a second
  // swap.
  std::swap(Parcels, rows);
}

// Commits a running transaction before starting, so a second call begins afresh instead of
// nesting.
void TQVParcelReportDataModule::StartTransaction() {
  if (trnRead->Active()) trnRead->Commit();
  trnRead->Start();
}

void TQVParcelReportDataModule::CommitTransaction() {
  // Does nothing when no transaction runs, so a repeated call is harmless.
  if (trnRead->Active()) trnRead->Commit();
}

db::Transaction& TQVParcelReportDataModule::ReadTransaction() {
  // Handed out as it is: unlike ReportTransaction, this does not start the transaction, so
  // StartTransaction has to come first.
  return *trnRead;
}

// A new start takes a new snapshot, so queries made after it may see other data than those made
// before.
void TQVParcelReportDataModule::StartReportTransaction() {
  if (trnReports->Active()) trnReports->Commit();
  trnReports->Start();
}

void TQVParcelReportDataModule::CommitReportTransaction() {
  if (trnReports->Active()) trnReports->Commit();
}

db::Transaction& TQVParcelReportDataModule::ReportTransaction() {
  // Started on demand and then left running, so that later queries share the snapshot until the
  // next commit or restart.
  if (!trnReports->Active()) trnReports->Start();
  return *trnReports;
}

db::Database& TQVParcelReportDataModule::Database() {
  return ReportStore().Database();
}

// Runs work in a read transaction of the module's own, committed also when work fails.
template <class Work>
void TQVParcelReportDataModule::InReadTransaction(Work&& work) {
  // A read transaction the caller had already opened is committed here and is no longer active
  // afterwards, so this must not be used in the middle of other work on trnRead.
  StartTransaction();
  try {
    work(*trnRead);
  } catch (...) {
    // The transaction is read-only, so there is nothing to roll back and a commit ends it just as
    // well.
    CommitTransaction();
    throw;
  }
  CommitTransaction();
}

// Builds the select list for a report procedure: those requested columns the procedure really
// returns, in the order requested. No requested columns gives "*", while requested columns that
// all fail to match give an empty text. shParameters keeps the procedure's lower-case output names
// after the call.
std::string TQVParcelReportDataModule::GetProcParameters(const std::string& procedureName, const TStringList& columns) {
  shParameters.Clear();
  InReadTransaction([&](db::Transaction& transaction) {
    WithStatement(transaction,
                  "select rdb$parameter_name from rdb$procedure_parameters "
                  "where rdb$procedure_name = :ProcedureName and rdb$parameter_type = :parametertype "
                  "order by rdb$parameter_number",
                  [&](db::Statement& query) {
                    query.ParamByName("ProcedureName").SetString(CatalogueName(procedureName));
                    // In the system table, type 1 marks output parameters; input parameters have
                    // type 0.
                    query.ParamByName("parametertype").SetInt32(1);
                    for (query.Execute(); !query.Eof(); query.Next()) {
                      // The catalogue pads names with blanks, so they are trimmed, and lower case
                      // on both sides makes the comparison below ignore case.
                      const std::string name = LowerCase(Trim(query.Fields(0).AsString()));
                      if (shParameters.IndexOf(name) < 0) shParameters.Add(name);
                    }
                  });
  });
  if (columns.Count() == 0) return "*";
  // A field the template prints twice is selected once: a result cannot hold two columns of one name.
  std::string result;
  TStringList taken;
  for (int i = 0; i < columns.Count(); ++i) {
    const std::string name = LowerCase(Trim(columns[i]));
    // If the procedure returns parcelnbr and owner, the columns ParcelNbr, PARCELNBR and Total
    // give just ParcelNbr: the second is a repeat and the third is unknown.
    if (shParameters.IndexOf(name) < 0 || taken.IndexOf(name) >= 0) continue;
    taken.Add(name);
    if (!result.empty()) result += ",";
    // The name goes in as the template spells it; the lower-case form serves only for comparing.
    result += columns[i];
  }
  return result;
}

// Turns the option rows into a table of a single row with one column per option, so a template can
// print an option like any other field. Database rows come first and built-in defaults fill the
// gaps. Names starting with INI. are left out of both sources.
void TQVParcelReportDataModule::LoadSysOptions() {
  struct Option {
    std::string column;
    std::string value;
    std::string description;
  };
  std::vector<Option> options;
  std::set<std::string> taken;
  InReadTransaction([&](db::Transaction& transaction) {
    WithStatement(transaction,
                  "select OptionName, OptionValue, DefaultValue, OptionDescription from QV_SysOptions "
                  "where not (OptionName starts 'INI.') order by OptionName",
                  [&](db::Statement& query) {
                    for (query.Execute(); !query.Eof(); query.Next()) {
                      const std::string name = query.FieldByName("OptionName").AsString();
                      const std::string column = name.substr(0, SysOptionNameLength);
                      // Names are compared after cutting and without regard to case, because they
                      // become column names, which must be unique. The first one in OptionName
                      // order wins and a later one is only traced.
                      if (!taken.insert(UpperCase(column)).second) {
                        Trace("System option " + name + " is read as " + column + ", which an earlier option holds");
                        continue;
                      }
                      std::string value = query.FieldByName("OptionValue").AsString();
                      // A value of nothing but blanks counts as not set and gives way to the
                      // default stored in the same row.
                      if (Trim(value).empty()) value = query.FieldByName("DefaultValue").AsString();
                      options.push_back({column, value, query.FieldByName("OptionDescription").AsString()});
                    }
                  });
  });
  // A known option the database has no row for reads as its default, so a template still finds its column.
  for (const TSysOptionKey& key : SysOptionKeys()) {
    const std::string column = std::string(key.Key).substr(0, SysOptionNameLength);
    // The prefix is tested first, so an INI. name never gets into the set. A failed insert means
    // that a database row, or an earlier known option, already holds the column.
    if (UpperCase(column).rfind("INI.", 0) == 0 || !taken.insert(UpperCase(column)).second) continue;
    options.push_back({column, key.Default, key.Description == nullptr ? "" : key.Description});
  }
  std::vector<ColumnDef> columns;
  for (const Option& option : options) columns.push_back({option.column, ColumnType::String, 400});
  SysOptions.defineColumns(std::move(columns));
  report::RowRef row = SysOptions.append();
  // Values are set by position, which works because the columns were defined from the same vector
  // in the same order.
  for (size_t i = 0; i < options.size(); ++i) row.set(i, Cut(options[i].value, 400));
  row.post();
  SysOptions.first();
  report::Pipeline& pipeline = Pipeline("SysOptions");
  // The alias lets the option's description stand for its column name.
  for (const Option& option : options) pipeline.setFieldAlias(option.column, option.description);
}

// Loads the messages kept for a template, found by a key made from its file name. The table is
// shown only if a record exists and the load reported messages, so a later template without any
// hides it again.
void TQVParcelReportDataModule::LoadReportMessages(const std::string& templateFileName) {
  TQORRtmTable& messages = Tables->GetTableByName("ReportMessages");
  // The record is owned here until the end of the method; the rules object gets only a bare
  // pointer to it.
  std::unique_ptr<TTblSyRptMsgReport> record = TTblSyRptMsgReport::FindByReportName(ReportMessageKey(templateFileName));
  bool hasMessages = false;
  TVNSTblSyRptMsgReportsBusinessRules(record.get()).LoadMessagesForReport(messages.Data(), hasMessages);
  messages.SetVisible(record != nullptr && hasMessages);
}

// Runs a headings query and stores its first row as the single row of AuthHeadings. The prefix
// names the query's columns, so ReportTitle3 with the prefix ReportTitle lands in Heading3.
// Earlier headings are cleared first.
void TQVParcelReportDataModule::ReadHeadings(const std::string& sql, const std::string& prefix,
                                             const report::QueryParams& params, const std::string& authorityHeading,
                                             int headingLength) {
  AuthHeadings.clear();
  Pipeline("AuthHeadings").visible = true;
  InReadTransaction([&](db::Transaction& transaction) {
    WithStatement(transaction, sql, [&](db::Statement& query) {
      for (const auto& [name, value] : params) {
        // Null is bound by clearing the parameter; any other value is read as text, so callers
        // have to pass text or null.
        if (value.IsNull()) {
          query.ParamByName(name).Clear();
        } else {
          query.ParamByName(name).SetString(value.AsText());
        }
      }
      query.Execute();
      // The row is added before the result is looked at, so a query without rows still leaves one
      // row with empty headings.
      report::RowRef row = AuthHeadings.append();
      if (!authorityHeading.empty()) row.set("AuthorityHeading", Cut(authorityHeading, HeadingLength));
      if (!query.Eof()) {
        for (int i = 1; i <= HeadingCount; ++i) {
          const db::Field& field = query.FieldByName(prefix + std::to_string(i));
          // A null heading is skipped and its column stays unset.
          if (!field.IsNull()) row.set("Heading" + std::to_string(i), Cut(field.AsString(), headingLength));
        }
      }
      row.post();
    });
  });
  AuthHeadings.first();
}

// Reads the authority headings, with the flag written into the SQL as 'Y' or 'N' and the maximum
// column count passed as null.
void TQVParcelReportDataModule::LoadAuthorityHeadings(bool flag) {
  std::string columns;
  // Only the first name goes without a leading comma: Heading1, Heading2 and so on up to
  // Heading12.
  for (int i = 1; i <= HeadingCount; ++i) columns += (i > 1 ? ", Heading" : "Heading") + std::to_string(i);
  ReadHeadings(
      "Select " + columns + " from jx_rpt_taxauthorities_headings('" + (flag ? "Y" : "N") + "',:MaximumColumnCount)",
      "Heading", {{"MaximumColumnCount", Value()}}, "", AuthorityHeadingLength);
}

// Reads the headings of the taxes within one authority for a tax period. taxIDList is taken by
// value because ChopTaxIDList works on it in place, and the caller's text must stay as it was.
void TQVParcelReportDataModule::LoadLevyHeadings(const std::string& authorityHeading, const std::string& taxPeriod,
                                                 std::string taxIDList) {
  ChopTaxIDList(taxIDList);
  std::string columns;
  for (int i = 1; i <= HeadingCount; ++i) columns += (i > 1 ? ", ReportTitle" : "ReportTitle") + std::to_string(i);
  ReadHeadings(
      "Select " + columns + " from JX_Rpt_Tax_WithinAuth_Headings(:TaxPeriod_In, :MaxColumns, :TaxIDList_In)",
      "ReportTitle",
      {{"TaxPeriod_In", Value::Text(taxPeriod)}, {"MaxColumns", Value()}, {"TaxIDList_In", Value::Text(taxIDList)}},
      authorityHeading, HeadingLength);
}

// Adds up the levy and paid amounts of the Parcels rows per tax code. Rows of 10 for A, 5 for B
// and 7 for A give 17 for A, then 5 for B. The old totals are cleared first, so a repeated call
// doesn't count twice.
void TQVParcelReportDataModule::LoadTaxNumberTotals() {
  Pipeline("TaxUnitTotals").visible = true;
  TaxUnitTotals.clear();
  const report::Table& rows = Parcels;
  const int code = rows.findColumn("UITaxCode");
  const int description = rows.findColumn("Description");
  const int levy = rows.findColumn("Levy_Current");
  const int paid = rows.findColumn("Paid_Current");
  // Without a code, a description or at least one of the two amounts there is nothing to sum, and
  // the totals stay empty. If just one amount column is missing, its sums are zero.
  if (code < 0 || description < 0 || (levy < 0 && paid < 0)) return;
  struct Sum {
    std::string description;
    Currency amount;
    Currency paidAmount;
  };
  // The map sorts by code, so this vector remembers the order in which codes first appear, and the
  // totals are written in that order.
  std::vector<std::string> order;
  std::map<std::string, Sum> sums;
  auto money = [&](size_t row, int column) {
    return column < 0 ? Currency() : MoneyOf(rows.value(row, static_cast<size_t>(column)));
  };
  for (size_t row = 0; row < rows.size(); ++row) {
    const std::string key = TextOf(rows.value(row, static_cast<size_t>(code)));
    auto [entry, added] = sums.try_emplace(key);
    if (added) order.push_back(key);
    // Overwritten on each row, so the description of a code's last row is the one printed.
    entry->second.description = TextOf(rows.value(row, static_cast<size_t>(description)));
    entry->second.amount = entry->second.amount + money(row, levy);
    entry->second.paidAmount = entry->second.paidAmount + money(row, paid);
  }
  for (const std::string& key : order) {
    const Sum& sum = sums.at(key);
    // Codes are grouped by their full text and cut only here, on output.
    TaxUnitTotals.append()
        .set("UITaxCode", Cut(key, 8))
        .set("Description", Cut(sum.description, 25))
        .set("Amount", Value::Money(sum.amount))
        .set("Paid_Amount", Value::Money(sum.paidAmount))
        .post();
  }
  TaxUnitTotals.first();
}

// The base load runs first, so the copy count is taken as it stands afterwards. A count of 0
// becomes 1, and the print options receive the result.
void TQVParcelReportDataModule::LoadFromFile() {
  TQorReportBuilderDataModule::LoadFromFile();
  if (Copies == 0) Copies = 1;
  Options.copies = Copies;
}
