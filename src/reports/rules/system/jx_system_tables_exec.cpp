/*
 * Lists the rows of a table or view that the template names. The constructor takes the name out of
 * the procedure word, and AddSQL_StartTransaction checks first its form and then its presence in
 * the database before the base class goes on. A name failing either check raises
 * EUnknownSystemTable.
 */
#include "reports/rules/system/jx_system_tables_exec.h"

#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "reportframework/rules/report_run_support.h"
#include "data/storage/storage.h"

namespace {

// Accepts 1 to 63 characters: ASCII letters and underscores, and after the first character also
// digits and "$". "VIEW_CLASSES" passes, "2CLASSES" does not.
bool IsIdentifier(const std::string& name) {
  if (name.empty() || name.size() > 63) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    const bool more = (c >= '0' && c <= '9') || c == '$';
    if (!letter && !(i > 0 && more)) return false;
  }
  return true;
}

}  // namespace

TVNSJXSystemTablesExec::TVNSJXSystemTablesExec(const std::string& fileName, const std::string& procedureWord)
    : TVNSQVRptMainCommonExec(fileName) {
  ColumnSelectList = "*";
  ParameterList.clear();
  SetEnableAutoSearch(false);
  ProcedureName = TableNameOf(procedureWord);
}

// "JX_SYSTEMTABLE( VIEW_CLASSES )" is cut to "VIEW_CLASSES )" and then to "VIEW_CLASSES".
std::string TVNSJXSystemTablesExec::TableNameOf(const std::string& procedureWord) {
  std::string name = procedureWord;
  const size_t open = name.find('(');
  if (open != std::string::npos) name = Trim(name.substr(open + 1));
  const size_t close = name.find(')');
  if (close != std::string::npos) name = Trim(name.substr(0, close));
  return name;
}

void TVNSJXSystemTablesExec::AddSQL_StartTransaction() {
  bool known = false;
  if (IsIdentifier(ProcedureName)) {
    db::Database& database = ReportStore().Database();
    db::Transaction transaction(database);
    transaction.SetParams({"read_committed", "rec_version", "read"});
    transaction.Start();
    db::Statement lookup(database,
                         "select 1 from RDB$RELATIONS where trim(RDB$RELATION_NAME) = :NAME", &transaction);
    // Firebird stores unquoted names in upper case, so the name is raised to match.
    lookup.ParamByName("NAME").SetString(UpperCase(ProcedureName));
    lookup.Execute();
    known = !lookup.Eof();
    transaction.Commit();
  }
  if (!known) throw EUnknownSystemTable("Unknown table or view " + ProcedureName);
  TVNSQVRptMainCommonExec::AddSQL_StartTransaction();
}
