/*
 * Splits a metadata creation script into statements and executes them in order, so a failing one
 * stops those after it.
 */
#include "foundation/services/metadata/metadata_schema.h"

#include <sstream>

#include "foundation/services/database/sql_script.h"
#include "ground/db/database.h"

void RunMetadataScript(db::Database& database, const std::string& script) {
  std::istringstream input(script);
  for (const TSqlScriptStatement& statement : ParseSqlScript(input, "001-metadata.sql").Statements)
    database.ExecuteImmediate(statement.Body);
}
