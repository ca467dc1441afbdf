#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/testing/test_database.h"

// The statements of a script in the system's format: each ends on a line
// whose last character is "#", which is dropped. Text after the last such
// line (comments, blank lines) is no statement.
std::vector<std::string> SplitScriptStatements(std::string_view script);

// Runs every script of schema/tax/ in name order, each in one transaction
// committed at its end.
void RunTaxSchemaScripts(db::Database& database);

// A database built once per test program from the tax schema scripts.
db::testing::DatabaseTemplate& TaxSchemaTemplate();
