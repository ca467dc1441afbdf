/*
 * Turns rows files into typed report tables and compares report output with stored reference
 * files. LoadRows reads the header into column definitions first, because those definitions decide
 * how each later cell is parsed. ExpectReference builds on ReportFixture for the path and
 * ReadFileBytes for the content. The remaining helpers prepare what a report test needs around it:
 * an application object, a command's output and an empty folder.
 */
#include "report_fixture.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ground/values/tdatetime.h"

namespace report_testing {

namespace {

// getline yields nothing after a final separator, so the last empty cell is added by hand: "a||b|"
// gives "a", "", "b" and "", four cells.
std::vector<std::string> SplitCells(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, '|')) cells.push_back(cell);
  if (!line.empty() && line.back() == '|') cells.emplace_back();
  return cells;
}

report::ColumnDef ParseColumn(const std::string& header) {
  size_t colon = header.find(':');
  std::string name = header.substr(0, colon);
  std::string type = header.substr(colon + 1);
  // stoi stops at the closing bracket, so "String(30)" gives a width of 30.
  if (type.rfind("String(", 0) == 0) return {name, report::ColumnType::String, std::stoi(type.substr(7))};
  if (type == "Integer") return {name, report::ColumnType::Integer, 0};
  if (type == "Currency") return {name, report::ColumnType::Currency, 0};
  if (type == "Float") return {name, report::ColumnType::Float, 0};
  if (type == "Date") return {name, report::ColumnType::Date, 0};
  if (type == "Boolean") return {name, report::ColumnType::Boolean, 0};
  throw std::runtime_error("unknown column type " + type);
}

// The empty test comes before the switch, so an empty cell is Null in a column of any type and the
// number parsers never see empty text.
report::Value ParseCell(const report::ColumnDef& column, const std::string& cell) {
  using report::Value;
  if (cell.empty()) return Value();
  switch (column.type) {
    case report::ColumnType::Integer:
      return Value::Integer(std::stoll(cell));
    case report::ColumnType::Currency:
      return Value::Money(Currency::Parse(cell));
    case report::ColumnType::Float:
      return Value::Float(std::stod(cell));
    case report::ColumnType::Date:
      // Cuts by fixed positions: "2026-12-15" gives 2026 from 0, 12 from 5 and 15 from 8, so
      // months and days need two digits.
      return Value::Date(
          EncodeDate(std::stoi(cell.substr(0, 4)), std::stoi(cell.substr(5, 2)), std::stoi(cell.substr(8, 2))));
    case report::ColumnType::Boolean:
      // Only the exact text "True" is true; "true" or "1" is false.
      return Value::Boolean(cell == "True");
    default:
      return Value::Text(QString::fromUtf8(cell.c_str()).toLatin1().toStdString());
  }
}

}  // namespace

report::Table LoadRows(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::string line;
  std::getline(in, line);
  std::vector<report::ColumnDef> columns;
  for (const std::string& header : SplitCells(line)) columns.push_back(ParseColumn(header));
  report::Table table;
  table.defineColumns(columns);
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<std::string> cells = SplitCells(line);
    auto row = table.append();
    // A short line is filled up with Nulls, and cells beyond the header's columns are ignored.
    for (size_t i = 0; i < columns.size(); ++i) row.set(i, ParseCell(columns[i], i < cells.size() ? cells[i] : ""));
    row.post();
  }
  return table;
}

std::string ReportFixture(const std::string& name) {
  return std::string(TAX_FIXTURES_DIR) + "/report/" + name;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void ExpectReference(const std::string& name, const std::string& actual) {
  std::string path = ReportFixture("expected/" + name);
  const char* update = std::getenv("UPDATE_REFERENCE");
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  // ASSERT_TRUE leaves only this function, so the calling test goes on after a missing reference.
  ASSERT_TRUE(std::filesystem::exists(path)) << "no reference " << path << " (run with UPDATE_REFERENCE=1)";
  EXPECT_EQ(ReadFileBytes(path), actual) << "differs from " << path;
}

void EnsureGuiApplication() {
  // Qt allows one application object a process, so an existing one is kept.
  if (QCoreApplication::instance()) return;
  // Qt keeps references to argc and argv for as long as the application lives, hence the statics;
  // the application is never deleted.
  static int argc = 1;
  static char name[] = "platform_report_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// The process id keeps test programs running side by side apart. A second call with the same name
// in one process empties the first call's folder.
std::string TestFolder(const std::string& name) {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("report_test_" + std::to_string(::getpid()) + "_" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string();
}

}  // namespace report_testing
