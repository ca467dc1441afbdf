#pragma once

#include <filesystem>
#include <string>

#include "ground/db/database.h"
#include "ground/dbtesting/test_database.h"

// Runs every script of schema/tax/ in name order, each in one transaction
// committed at its end.
void RunTaxSchemaScripts(db::Database& database);

// The scripts' names and text: a template built from other scripts is not
// reused (also for templates that add to the schema).
std::string TaxSchemaFingerprint();

// A database built once per test program from the tax schema scripts.
db::testing::DatabaseTemplate& TaxSchemaTemplate();

// Opens a database file and its folder to the server's own account, which
// reads and writes the file on a test server.
void OpenToServer(const std::filesystem::path& file);

// A copy of the tax schema at `file` that a test server may open.
void CopyTaxSchemaForServer(const std::filesystem::path& file);
