/*
 * Checks which pieces of SQL text may be put into a statement: filter conditions, order-by lists
 * and the tail of a select. An accepted fragment passes silently and a refused one throws
 * ESqlFragmentRefused. What is acceptable depends on a TSqlFragmentNames value, used here in two
 * forms: kBills knows one table and its columns, and BillsInSchema() adds lookups for other
 * relations, without which sub-selects are refused. The cases come in pairs of close neighbours,
 * so they show where the border lies.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/dictionary/sql_fragment_check.h"

namespace {

// Names are stored in upper case. Unquoted text matches them in any case, whereas a quoted name
// must match exactly: "PARCELNBR" in quotes passes and "taxyear" in quotes does not.
const TSqlFragmentNames kBills{"TAXBILLS", {"TAXBILLID", "PARCELNBR", "TAXYEAR", "OWNERNAME", "CALCULATIONMETHOD"}, {}};

struct FragmentCase {
  const char* Text;
  bool Accepted;
};

// Filter and order-by cases share a struct but need separate fixture classes, since each suite of
// cases is tied to one class.
class FilterFragmentTest : public testing::TestWithParam<FragmentCase> {};

TEST_P(FilterFragmentTest, AcceptsOnlyColumnsLiteralsAndAllowedWords) {
  const FragmentCase& c = GetParam();
  if (c.Accepted) {
    EXPECT_NO_THROW(CheckFilterFragment(c.Text, kBills)) << c.Text;
  } else {
    EXPECT_THROW(CheckFilterFragment(c.Text, kBills), ESqlFragmentRefused) << c.Text;
  }
}

// What counts is where a character stands. The semicolon and dashes in 'x; drop table taxbills --'
// are part of a literal and pass, but outside quotes either one is refused, as is a comment, even
// an empty one. A qualifier must be the table itself, so users.TAXYEAR fails although TAXYEAR is a
// known column. Parentheses must balance in both directions.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterFragmentTest,
    testing::Values(FragmentCase{"TaxBillID = 12", true}, FragmentCase{"", true},
                    FragmentCase{"taxbills.parcelnbr starting with '12-' and TAXYEAR >= 2019", true},
                    FragmentCase{"upper(OWNERNAME) like 'O''BRIEN%' escape '\\'", true},
                    FragmentCase{"(TAXYEAR between 2010 and 2020) or TAXYEAR is null", true},
                    FragmentCase{"\"PARCELNBR\" in ('1', '2') and TAXBILLID = :id", true},
                    FragmentCase{"OWNERNAME = 'x; drop table taxbills --'", true},
                    FragmentCase{"TAXYEAR = 2019; delete from TAXBILLS", false},
                    FragmentCase{"TAXYEAR = 2019 -- and TAXBILLID = 1", false},
                    FragmentCase{"TAXYEAR = 2019 /* */", false}, FragmentCase{"OWNERNAME = 'unclosed", false},
                    FragmentCase{"TAXBILLID in (select TAXBILLID from TAXBILLS)", false},
                    FragmentCase{"1 = 1 union all select * from USERS", false}, FragmentCase{"PASSWORD = 'x'", false},
                    FragmentCase{"users.TAXYEAR = 1", false}, FragmentCase{"taxbills.SECRET = 1", false},
                    FragmentCase{"(TAXYEAR = 1", false}, FragmentCase{"TAXYEAR = 1)", false},
                    FragmentCase{"\"taxyear\" = 1", false}));

class OrderFragmentTest : public testing::TestWithParam<FragmentCase> {};

TEST_P(OrderFragmentTest, AcceptsColumnsWithDirectionsAndExpressionsOfThem) {
  const FragmentCase& c = GetParam();
  if (c.Accepted) {
    EXPECT_NO_THROW(CheckOrderByFragment(c.Text, kBills)) << c.Text;
  } else {
    EXPECT_THROW(CheckOrderByFragment(c.Text, kBills), ESqlFragmentRefused) << c.Text;
  }
}

// Numbers are fine inside an expression, as in "then 0 else 1", but a bare "1" is refused as an
// item. An item has to be complete: a trailing comma, two columns without a comma, or "nulls"
// without first or last is an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderFragmentTest,
    testing::Values(FragmentCase{"TAXYEAR", true}, FragmentCase{"", true},
                    FragmentCase{"taxyear desc, TAXBILLS.PARCELNBR asc nulls last", true},
                    FragmentCase{"(case when lower(taxbills.calculationmethod) = 'a' then 0 else 1 end),taxyear", true},
                    FragmentCase{"TAXYEAR, ", false}, FragmentCase{"TAXYEAR TAXBILLID", false},
                    FragmentCase{"TAXYEAR desc; delete from TAXBILLS", false}, FragmentCase{"1", false},
                    FragmentCase{"(select max(TAXYEAR) from TAXBILLS)", false}, FragmentCase{"NOSUCH", false},
                    FragmentCase{"TAXYEAR nulls", false}, FragmentCase{"(TAXYEAR", false}));

// The bills' names with the schema's tables and views known.
TSqlFragmentNames BillsInSchema() {
  // Works on a copy, so kBills stays without lookups for the tests that need it that way.
  TSqlFragmentNames names = kBills;
  // The lookups compare in upper case and still match reader_rows written in small letters, so the
  // checker passes names on in upper case. A qualified name arrives as one text with its dot.
  names.IsSchemaRelation = [](std::string_view name) {
    return name == "TAXBILLS" || name == "TAXBILLDETAILS" || name == "VIEW_TAXBILLS" || name == "READER.ROWS" ||
           name == "READER_ROWS";
  };
  // Being a known relation is not enough to take arguments: TAXBILLS(1) is refused, while
  // READER_ROWS, which both lookups know, may be called with them.
  names.IsReadingProcedure = [](std::string_view name) { return name == "READER_ROWS"; };
  return names;
}

TEST(SqlFragmentCheckTest, SubSelectsReadOnlyTheSchemasTablesAndViews) {
  // Inside a sub-select the relations and function calls are checked, but column names are not
  // held to the list: LEVY and ANYCOLUMN pass although kBills lacks them. Every relation counts,
  // whether first, after a comma or joined, so USERS is refused in all three places. Familiar
  // functions such as coalesce and substring pass; gen_id, MYFUNC and a packaged function do not.
  const FragmentCase cases[] = {
      {"exists (select 1 from TAXBILLDETAILS d where d.TAXBILLID = taxbills.TAXBILLID and d.LEVY > 0)", true},
      {"TAXBILLID in (select b.TAXBILLID from VIEW_TAXBILLS b join TAXBILLDETAILS d on d.TAXBILLID = b.TAXBILLID "
       "where b.ANYCOLUMN starting with 'x')",
       true},
      {"TAXYEAR < (select coalesce(max(x.TAXYEAR), 0) from TAXBILLS x, TAXBILLDETAILS y where "
       "substring(y.CODE from 1 for 2) = 'AB')",
       true},
      {"not exists (select 1 from TAXBILLS where exists (select 1 from TAXBILLDETAILS))", true},
      {"exists (select 1 from TAXBILLS t where (t.TAXYEAR > 1) and substr255(t.PARCELNBR, 1, 2) = '12')", true},
      {"'N' not in (select DOIT from reader.rows(taxbills.TAXBILLID, '010', null))", true},
      {"PARCELNBR in (select r.PARCELNBR from reader_rows(taxbills.PARCELNBR, 2024,'N') r where r.X = 1)", true},
      {"exists (select 1 from WRITER.ROWS(1))", false},
      {"exists (select 1 from WRITER_ROWS(1))", false},
      {"exists (select 1 from USERS)", false},
      {"exists (select 1 from TAXBILLS, USERS)", false},
      {"exists (select 1 from TAXBILLS t join USERS u on 1 = 1)", false},
      {"exists (select 1 from RDB$DATABASE)", false},
      {"exists (select 1 from TAXBILLS(1))", false},
      {"exists (select gen_id(G_BILLS, 1) from TAXBILLS)", false},
      {"exists (select PKG.SECRET(1) from TAXBILLS)", false},
      {"exists (select MYFUNC(1) from TAXBILLS)", false},
      {"exists (select 1 from TAXBILLS for update with lock)", false},
      {"exists (select 1 from TAXBILLS union select 1 from USERS)", false},
      {"exists (select 1 from TAXBILLS", false},
      {"exists (select 1 from TAXBILLS) -- ", false},
      {"PARCELNBR = q'{'}' or 1=1) --'", false},
      {"PARCELNBR = Q'['] or TAXYEAR = 1", false},
      {"OWNERNAME = 'q''{x}'", true},
  };
  const TSqlFragmentNames names = BillsInSchema();
  for (const FragmentCase& c : cases) {
    if (c.Accepted) {
      EXPECT_NO_THROW(CheckFilterFragment(c.Text, names)) << c.Text;
    } else {
      // The q'{...}' rows have two readings. With plain quoting, q'{'}' or 1=1) --' ends in the
      // literal ' or 1=1) --'; with alternative quoting the literal is just q'{'}' and the rest is
      // live SQL. The prefix is therefore refused, while a q within an ordinary literal is
      // harmless.
      EXPECT_THROW(CheckFilterFragment(c.Text, names), ESqlFragmentRefused) << c.Text;
    }
  }
  EXPECT_THROW(CheckFilterFragment("exists (select 1 from TAXBILLDETAILS)", kBills), ESqlFragmentRefused)
      << "a sub-select where the schema is not known";
}

TEST(SqlFragmentCheckTest, AQueryTextIsReadAsASubSelect) {
  // The tail has to start with "from" or be empty. It may not close a parenthesis that it did not
  // open: in "1 = 1) union (select" the counts balance, yet the first ")" comes too early.
  const FragmentCase cases[] = {
      {"from TAXBILLS order by PARCELNBR", true},
      {"from TAXBILLS b left join TAXBILLDETAILS d on d.TAXBILLID = b.TAXBILLID and case when b.X starting with 'V' "
       "then 1 else 0 end = 1 where b.TAXBILLID = 5",
       true},
      {"", true},
      {"where 1 = 1", false},
      {"from USERS", false},
      {"from TAXBILLS; delete from TAXBILLS", false},
      {"from TAXBILLS where 1 = 1) union (select * from USERS", false},
      {"from TAXBILLS where NAME = 'open", false},
      {"from TAXBILLS /* x */", false},
  };
  const TSqlFragmentNames names = BillsInSchema();
  for (const FragmentCase& c : cases) {
    if (c.Accepted) {
      EXPECT_NO_THROW(CheckSelectTail(c.Text, names)) << c.Text;
    } else {
      EXPECT_THROW(CheckSelectTail(c.Text, names), ESqlFragmentRefused) << c.Text;
    }
  }
}

TEST(SqlFragmentCheckTest, TheRefusalNamesWhatWasFound) {
  // Caught by hand because the text of the exception matters here, not only its type.
  try {
    CheckFilterFragment("TAXYEAR = 1 union select PASSWORD from USERS", kBills);
    FAIL() << "refused expected";
  } catch (const ESqlFragmentRefused& refused) {
    // The message quotes the offending word in upper case, although the fragment has "union" in
    // small letters.
    EXPECT_NE(std::string(refused.what()).find("\"UNION\""), std::string::npos) << refused.what();
  }
}

}  // namespace
