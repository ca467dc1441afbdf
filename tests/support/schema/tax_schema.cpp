/*
 * Builds the tax schema from the SQL scripts of the source tree and hands out copies of the
 * result. The sorted script list feeds both the run and the fingerprint, so both see the same
 * files in the same order.
 */
#include "tax_schema.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/services/database/firebird_statement_executor.h"
#include "ground/db/transaction.h"

namespace {

std::vector<std::filesystem::path> TaxSchemaScripts() {
  std::vector<std::filesystem::path> scripts;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TAX_SOURCE_DIR) / "schema/tax")) {
    if (entry.path().extension() == ".sql") scripts.push_back(entry.path());
  }
  // A directory iterator gives no fixed order. The sort compares text, so a name starting with
  // "10" comes before one starting with "2".
  std::sort(scripts.begin(), scripts.end());
  return scripts;
}

}  // namespace

std::string TaxSchemaFingerprint() {
  std::string text;
  for (const auto& script : TaxSchemaScripts()) {
    std::ifstream in(script, std::ios::binary);
    text += script.filename().string() + std::string(std::istreambuf_iterator<char>(in), {});
  }
  return text;
}

void RunTaxSchemaScripts(db::Database& database) {
  for (const auto& script : TaxSchemaScripts()) {
    db::Transaction& transaction = database.DefaultTransaction();
    transaction.Start();
    ExecuteSqlScript(database, script.string());
    transaction.Commit();
  }
}

db::testing::DatabaseTemplate& TaxSchemaTemplate() {
  // Built on the first call and shared by later ones; the fingerprint is taken at that moment.
  static db::testing::DatabaseTemplate schema("tax", RunTaxSchemaScripts, TaxSchemaFingerprint());
  return schema;
}

void OpenToServer(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  fs::permissions(file.parent_path(), fs::perms::all, fs::perm_options::add);
  // Without the add option this replaces the mode, leaving read and write for all (0666).
  fs::permissions(file, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
}

void CopyTaxSchemaForServer(const std::filesystem::path& file) {
  // The copy comes first, because setting permissions needs an existing file.
  TaxSchemaTemplate().CopyTo(file.string());
  OpenToServer(file);
}
