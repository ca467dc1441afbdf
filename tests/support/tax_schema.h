#pragma once

#include "platform/db/database.h"
#include "platform/db/testing/test_database.h"

// Runs every script of schema/tax/ in name order, each in one transaction
// committed at its end.
void RunTaxSchemaScripts(db::Database& database);

// A database built once per test program from the tax schema scripts.
db::testing::DatabaseTemplate& TaxSchemaTemplate();
