#pragma once

#include <string>

namespace db {
class Database;
}

// The creation script of the metadata database (statements each ending on a
// line whose last character is "#"), built into the program.
const char* MetadataSchemaScript();

// Runs every statement of a script (a script without loops) on the database,
// each in a transaction of its own; a failing statement raises with the
// server's text.
void RunMetadataScript(db::Database& database, const std::string& script);
