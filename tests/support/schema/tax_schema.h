#pragma once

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
