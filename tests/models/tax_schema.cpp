#include "models/tax_schema.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("Cannot read " + path.string());
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c <= ' '; });
}

}  // namespace

std::vector<std::string> SplitScriptStatements(std::string_view script) {
  std::vector<std::string> statements;
  std::string current;
  std::size_t start = 0;
  while (start < script.size()) {
    std::size_t end = script.find('\n', start);
    if (end == std::string_view::npos) end = script.size();
    std::string_view line = script.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    if (!line.empty() && line.back() == '#') {
      current.append(line.substr(0, line.size() - 1));
      if (!IsBlank(current)) statements.push_back(current);
      current.clear();
    } else {
      current.append(line).append("\n");
    }
  }
  return statements;
}

void RunTaxSchemaScripts(db::Database& database) {
  std::vector<std::filesystem::path> scripts;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TAX_SOURCE_DIR) / "schema/tax")) {
    if (entry.path().extension() == ".sql") scripts.push_back(entry.path());
  }
  std::sort(scripts.begin(), scripts.end());
  for (const auto& script : scripts) {
    db::Transaction transaction(database);
    transaction.Start();
    for (const std::string& sql : SplitScriptStatements(ReadFile(script))) {
      try {
        db::Statement statement(database, sql, &transaction);
        statement.Execute();
      } catch (const std::exception& e) {
        throw std::runtime_error(script.filename().string() + ": " + e.what() + "\n" + sql);
      }
    }
    transaction.Commit();
  }
}

db::testing::DatabaseTemplate& TaxSchemaTemplate() {
  static db::testing::DatabaseTemplate schema("tax", RunTaxSchemaScripts);
  return schema;
}
