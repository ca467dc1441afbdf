// A new tax database as QV makes one: created as the new-database wizard
// creates it, then brought to the current
// revision by the schema revision manager as QV opens it (the shipped App
// option file's script list, the revision rows, the grants), against the
// same scripts run alone on a database created the same way, each script in
// one transaction and left without forced writes. Prints both times and
// their ratio (target at most 1.5), each side's best of three.
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "bench_verdict.h"
#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_upgrade_script.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/db/database.h"
#include "ground/dbtesting/temp_folder.h"
#include "support/schema/tax_schema.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* User = "SYSDBA";

// Created as the wizard creates a database: a page size of 4,096, forced
// writes off until its schema is built, everything else as the engine makes
// it.
void CreateAsTheWizard(db::Database& database, const std::string& file) {
  fs::remove(file);
  database.SetDatabaseName(file);
  database.SetParam("user_name", User);
  database.SetParam("force_write", "0");
  database.CreateDatabase(4096);
}

}  // namespace

int main() {
  bench::Verdict verdict("new_database_benchmark");
  db::testing::TempFolder folder;
  const fs::path source = TAX_SOURCE_DIR;
  TMavrelIniFile appOptions(folder.File("app.ini"), "App");
  ApplyOptionUpgradeScript(appOptions, (source / "schema" / "options" / "App.ism").string());
  TIniFile userOptions(folder.File("user.ini"));

  const std::string alone = folder.File("alone.fdb");
  const double scriptsTime = bench::BestOfThree([&] {
    const auto started = bench::Clock::now();
    db::Database database;
    CreateAsTheWizard(database, alone);
    RunTaxSchemaScripts(database);
    database.Disconnect();
    return bench::Seconds(started);
  });

  const std::string made = folder.File("made.fdb");
  const double qvTime = bench::BestOfThree([&] {
    const auto started = bench::Clock::now();
    {
      db::Database database;
      CreateAsTheWizard(database, made);
    }
    TQorIbxDataModule module(appOptions, userOptions);
    module.SetScriptFolder(source.string());
    module.SetRootSchemaID("vns");
    TStringList params;
    params.Add(std::string("USERNAME=") + User);
    params.Add("DATABASENAME=" + made);
    params.Add("ALIASNAME=County");
    module.Open(params);
    if (module.DataSchemaRevision() != module.LocalSchemaRevision() || !module.IBDatabase().ForcedWrites()) {
      std::fprintf(stderr, "the new database stopped at revision %d of %d, or without forced writes\n",
                   module.DataSchemaRevision(), module.LocalSchemaRevision());
      std::exit(2);
    }
    const double updated = bench::Seconds(started);
    // The update's new objects get the rights the security tables give.
    TQorIbxAuthDataModule rights(module.IBDatabase(), "qv");
    rights.GrantDbRights();
    module.Close();
    std::printf("revision manager %.2f s, grants %.2f s\n", updated, bench::Seconds(started) - updated);
    return bench::Seconds(started);
  });
  std::printf("scripts alone %.2f s, QV's new database %.2f s\n", scriptsTime, qvTime);
  verdict.AtMost("QV's new database / the schema scripts alone", qvTime / scriptsTime, 1.5);
  return verdict.ExitCode();
}
