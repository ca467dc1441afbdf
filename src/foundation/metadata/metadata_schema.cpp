/*
 * Runs an SQL script one statement at a time. Lines are gathered until one ends in "#", which
 * closes the statement and sends it to the database unless it holds only comments and blanks.
 */
#include "foundation/metadata/metadata_schema.h"

#include <sstream>

#include "foundation/values/text_basics.h"
#include "platform/db/database.h"

namespace {

// A statement made only of comment lines and blanks runs nothing.
bool HoldsSql(const std::string& statement) {
  std::istringstream lines(statement);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string text = Trim(line);
    if (!text.empty() && text.rfind("--", 0) != 0) return true;
  }
  return false;
}

}  // namespace

void RunMetadataScript(db::Database& database, const std::string& script) {
  std::istringstream lines(script);
  std::string line, statement;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The "#" must be the last character of its line; a blank after it leaves the statement open.
    // The final statement needs its "#" too, since nothing is run after the loop.
    if (!line.empty() && line.back() == '#') {
      statement += line.substr(0, line.size() - 1);
      if (HoldsSql(statement)) database.ExecuteImmediate(statement);
      statement.clear();
    } else {
      statement += line + "\n";
    }
  }
}
