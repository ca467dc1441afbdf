#pragma once

#include <optional>
#include <string>

#include "ground/dbtesting/test_database.h"
#include "ground/values/tdatetime.h"

inline TDateTime Day(int year, int month, int day) {
  return EncodeDate(year, month, day);
}
// The whole file, bytes as written; empty when it cannot be read.
std::string ReadFileText(const std::string& fileName);

// A copy of the tax schema with the program's storage open on it. Db() is a
// second connection, as another program would hold it.
class WebExportDatabaseTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override;
  void SetUp() override;
  void TearDown() override;

  // The storage's current date from now on.
  static void SetToday(int year, int month, int day);

  void Commit(const std::string& sql);
  std::optional<std::string> Lookup(const std::string& sql);
  // A system option's stored text; nullopt when there is no row.
  std::optional<std::string> Option(const std::string& key);
  void SetOption(const std::string& key, const std::string& value);
  // A tax-unit control row; a unit or a date of "" is null (a village's row has no unit).
  void AddControl(const std::string& period, const std::string& unit, const std::string& village,
                  const std::string& taxRollDate, const std::string& settlementDate = "");

 private:
  int nextControlID_ = 5000;
};
