/*
 * Runs ToPositionalSql over a table of statements and compares both halves of its result: the text
 * with its named parameters turned into question marks, and the list of names that tells which
 * value belongs to which mark. Text that must come through unchanged is part of the table too.
 */
#include "ground/db/named_parameters.h"

#include <gtest/gtest.h>

namespace db {
namespace {

// The names stand in the order of their marks and in upper case, one entry for each mark: ":x" and
// ":X" in one statement give X twice. A mark already written as "?" also takes an entry, which
// keeps list and marks aligned.
struct Case {
  const char* label;
  const char* sql;
  const char* positional;
  std::vector<std::string> names;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case; a
// failure then shows the label.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.label;
}

class NamedParametersTest : public ::testing::TestWithParam<Case> {};

TEST_P(NamedParametersTest, BecomePositional) {
  PositionalSql result = ToPositionalSql(GetParam().sql);
  EXPECT_EQ(result.sql, GetParam().positional);
  EXPECT_EQ(result.names, GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamedParametersTest,
    ::testing::Values(
        Case{"NamesAnywhere",
             "select * from T where A = :a and B = :Bee",
             "select * from T where A = ? and B = ?",
             {"A", "BEE"}},
        Case{"RepeatedName", "update T set X = :x where Y = :X", "update T set X = ? where Y = ?", {"X", "X"}},
        Case{"QuotesAndComments",
             "select ':no', \":no\" from T where A = :yes -- :no\n/* :no */",
             "select ':no', \":no\" from T where A = ? -- :no\n/* :no */",
             {"YES"}},
        Case{
            "PositionalMarker", "select 'it''s :no' from T where A = ?", "select 'it''s :no' from T where A = ?", {""}},
        Case{"ProcedureArguments", "select * from P( :TAX_YEAR, :P$1)", "select * from P( ?, ?)", {"TAX_YEAR", "P$1"}},
        Case{"RoutineBodyUntouched",
             "create or alter procedure P (a int) returns (b int) as begin b = :a; suspend; end",
             "create or alter procedure P (a int) returns (b int) as begin b = :a; suspend; end",
             {}},
        Case{"ExecuteBlockHeaderOnly",
             "execute block (n int = :count) returns (r int) as begin r = :n; suspend; end",
             "execute block (n int = ?) returns (r int) as begin r = :n; suspend; end",
             {"COUNT"}},
        Case{"ArraySlice", "select a[1:2] from T", "select a[1:2] from T", {}}));

}  // namespace
}  // namespace db
