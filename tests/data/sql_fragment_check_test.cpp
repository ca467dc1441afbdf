/*
 * Checks which filter and order texts are accepted for a given table. Both checks take the text
 * and the table's names, return quietly when the text passes and throw ESqlFragmentRefused when it
 * does not. Each has its own list of accepted and refused texts, run through one parameterized
 * test, and a last test looks at the message of a refusal.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/sql_fragment_check.h"

namespace {

// The names a text may use: this table and these columns. They are written in upper case, and
// unquoted names match them in whatever case they are typed.
const TSqlFragmentNames kBills{"TAXBILLS", {"TAXBILLID", "PARCELNBR", "TAXYEAR", "OWNERNAME", "CALCULATIONMETHOD"}};

struct FragmentCase {
  const char* Text;
  bool Accepted;
};

// Empty, but needed as a separate type: the cases are tied to the fixture, so filter and order
// texts stay apart.
class FilterFragmentTest : public testing::TestWithParam<FragmentCase> {};

TEST_P(FilterFragmentTest, AcceptsOnlyColumnsLiteralsAndAllowedWords) {
  const FragmentCase& c = GetParam();
  if (c.Accepted) {
    EXPECT_NO_THROW(CheckFilterFragment(c.Text, kBills)) << c.Text;
  } else {
    EXPECT_THROW(CheckFilterFragment(c.Text, kBills), ESqlFragmentRefused) << c.Text;
  }
}

// Semicolons and comment marks pass inside a literal and are refused outside one. A quoted name
// must match exactly, so "PARCELNBR" passes and "taxyear" does not. A qualifier has to be the
// table itself, which rules out users.TAXYEAR although the column name is known.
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
                    FragmentCase{"TAXYEAR = 2019 /* */", false},
                    FragmentCase{"OWNERNAME = 'unclosed", false},
                    FragmentCase{"TAXBILLID in (select TAXBILLID from TAXBILLS)", false},
                    FragmentCase{"1 = 1 union all select * from USERS", false},
                    FragmentCase{"PASSWORD = 'x'", false}, FragmentCase{"users.TAXYEAR = 1", false},
                    FragmentCase{"taxbills.SECRET = 1", false}, FragmentCase{"(TAXYEAR = 1", false},
                    FragmentCase{"TAXYEAR = 1)", false}, FragmentCase{"\"taxyear\" = 1", false}));

class OrderFragmentTest : public testing::TestWithParam<FragmentCase> {};

TEST_P(OrderFragmentTest, AcceptsColumnsWithDirectionsAndExpressionsOfThem) {
  const FragmentCase& c = GetParam();
  if (c.Accepted) {
    EXPECT_NO_THROW(CheckOrderByFragment(c.Text, kBills)) << c.Text;
  } else {
    EXPECT_THROW(CheckOrderByFragment(c.Text, kBills), ESqlFragmentRefused) << c.Text;
  }
}

// Terms need a comma between them and none at the end, and "nulls" needs its "last" or the like. A
// bare number is refused as well, since SQL would read it as a column position.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderFragmentTest,
    testing::Values(FragmentCase{"TAXYEAR", true}, FragmentCase{"", true},
                    FragmentCase{"taxyear desc, TAXBILLS.PARCELNBR asc nulls last", true},
                    FragmentCase{"(case when lower(taxbills.calculationmethod) = 'a' then 0 else 1 end),taxyear", true},
                    FragmentCase{"TAXYEAR, ", false}, FragmentCase{"TAXYEAR TAXBILLID", false},
                    FragmentCase{"TAXYEAR desc; delete from TAXBILLS", false}, FragmentCase{"1", false},
                    FragmentCase{"(select max(TAXYEAR) from TAXBILLS)", false}, FragmentCase{"NOSUCH", false},
                    FragmentCase{"TAXYEAR nulls", false}, FragmentCase{"(TAXYEAR", false}));

TEST(SqlFragmentCheckTest, TheRefusalNamesWhatWasFound) {
  try {
    CheckFilterFragment("TAXYEAR = 1 union select PASSWORD from USERS", kBills);
    // Reached only if nothing was thrown, so a text that passes fails the test.
    FAIL() << "refused expected";
  } catch (const ESqlFragmentRefused& refused) {
    // The text has both "union" and "select"; the first one met is named, in upper case though it
    // was typed in lower case.
    EXPECT_NE(std::string(refused.what()).find("\"UNION\""), std::string::npos) << refused.what();
  }
}

}  // namespace
