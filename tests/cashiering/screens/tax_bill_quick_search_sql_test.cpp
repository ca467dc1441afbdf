/*
 * Checks how the criteria of a tax bill quick search become a where clause. Whole strings are
 * compared, so the order of the conditions counts as much as their wording. Each test starts from
 * the empty search of BillCriteria and fills in some fields; BuildTaxBillSearchSql then gives the
 * full clause, the clause without its status part, and the parcel, name and address part alone.
 * The last test covers the sentence for a search that finds bills of the other status only.
 */
#include <gtest/gtest.h>

#include <string>

#include "cashiering/screens/tax_bill_quick_search_sql.h"

namespace {

constexpr const char* BlankBillParcel = "  -   -   ";

// Both parcel fields get the same blank mask, which makes the parcel count as not typed.
TTaxBillSearchCriteria BillCriteria(int status = TaxBillStatusAll) {
  TTaxBillSearchCriteria criteria;
  criteria.BlankParcelNbr = BlankBillParcel;
  criteria.ParcelNbr = BlankBillParcel;
  criteria.Status = status;
  return criteria;
}

TEST(TaxBillQuickSearchSql, EachCriterionGivesItsCondition) {
  struct Case {
    const char* parcel;
    const char* season;
    const char* year;
    const char* name;
    bool owner;
    const char* address;
    const char* where;
  };
  // The year 08 gives 108 * 128 = 13824 up to 13824 + 127 = 13951, both negated, and 45 gives 45 *
  // 128 = 5760 up to 5887, so 08 counts as 108 years after 1900 and 45 as 45. A year alone needs
  // this range, a season alone a prefix, and both together an exact TaxPeriod.
  const Case cases[] = {
      {BlankBillParcel, "", "", "", true, "", "lastreceiptnbr <> 'PRELEVY'"},
      {"", "", "", "", true, "", "lastreceiptnbr <> 'PRELEVY'"},
      {"12-3  -   ", "", "", "", true, "", "ParcelNbr STARTING WITH '12-3' and lastreceiptnbr <> 'PRELEVY'"},
      {BlankBillParcel, "", "08", "", true, "",
       "(TaxYearDsc between -13951 and -13824) and lastreceiptnbr <> 'PRELEVY'"},
      {BlankBillParcel, "", "45", "", true, "", "(TaxYearDsc between -5887 and -5760) and lastreceiptnbr <> 'PRELEVY'"},
      {BlankBillParcel, "W", "09", "", true, "", "TaxPeriod = 'W09' and lastreceiptnbr <> 'PRELEVY'"},
      {BlankBillParcel, "D", "", "", true, "", "TaxPeriod starting with 'D' and lastreceiptnbr <> 'PRELEVY'"},
      {BlankBillParcel, "", "", "Smith, John", true, "",
       "OwnerSortName STARTING WITH 'SMITH JOHN' and lastreceiptnbr <> 'PRELEVY'"},
      {BlankBillParcel, "", "", "o'neil", false, "",
       "TBillSortName STARTING WITH 'O''NEIL' and lastreceiptnbr <> 'PRELEVY'"},
      {BlankBillParcel, "", "", "", true, "propsortaddr >= 'MAIN'",
       "propsortaddr >= 'MAIN' and lastreceiptnbr <> 'PRELEVY'"},
  };
  for (const Case& c : cases) {
    TTaxBillSearchCriteria criteria = BillCriteria();
    criteria.ParcelNbr = c.parcel;
    criteria.Season = c.season;
    criteria.Year = c.year;
    criteria.Name = c.name;
    criteria.SearchOwnerName = c.owner;
    criteria.AddressWhere = c.address;
    const TTaxBillSearchSql sql = BuildTaxBillSearchSql(criteria);
    EXPECT_EQ(sql.Where, c.where) << c.parcel << "|" << c.season << c.year << "|" << c.name;
    // The criteria ask for all statuses, so no status condition follows and both clauses are the
    // same text.
    EXPECT_EQ(sql.WhereWithoutStatus, c.where);
  }
}

TEST(TaxBillQuickSearchSql, StatusBitsFollowTheOtherConditions) {
  struct Case {
    int status;
    const char* where;
  };
  // Balance due and delinquent each add their own condition, which is why State=0 stands twice in
  // the last case.
  const Case cases[] = {
      {TaxBillStatusAll, "lastreceiptnbr <> 'PRELEVY'"},
      {TaxBillStatusPaid, "lastreceiptnbr <> 'PRELEVY' and (State=1)"},
      {TaxBillStatusBalanceDue, "lastreceiptnbr <> 'PRELEVY' and (State=0)"},
      // Paid and balance due together are every bill, not none.
      {TaxBillStatusPaid | TaxBillStatusBalanceDue, "lastreceiptnbr <> 'PRELEVY'"},
      {TaxBillStatusBalanceDue | TaxBillStatusDelinquent,
       "lastreceiptnbr <> 'PRELEVY' and (State=0) and (State=0 and DelinquentID is not null)"},
  };
  for (const Case& c : cases) {
    const TTaxBillSearchSql sql = BuildTaxBillSearchSql(BillCriteria(c.status));
    EXPECT_EQ(sql.Where, c.where) << c.status;
    EXPECT_EQ(sql.WhereWithoutStatus, "lastreceiptnbr <> 'PRELEVY'");
  }
}

TEST(TaxBillQuickSearchSql, KeptPartsHoldOnlyWhatTheyName) {
  TTaxBillSearchCriteria criteria = BillCriteria(TaxBillStatusBalanceDue);
  criteria.ParcelNbr = "12-345-678";
  // The trailing comma is dropped and the quote doubled. SearchOwnerName keeps its default, which
  // picks OwnerSortName.
  criteria.Name = "O'NEIL,";
  criteria.Season = "S";
  criteria.Year = "09";
  criteria.AddressWhere = "propsortaddr >= 'ELM'";
  const TTaxBillSearchSql sql = BuildTaxBillSearchSql(criteria);
  EXPECT_EQ(sql.NameAndAddress,
            "ParcelNbr STARTING WITH '12-345-678' and OwnerSortName STARTING WITH 'O''NEIL' and propsortaddr >= 'ELM'");
  EXPECT_EQ(sql.WhereWithoutStatus, sql.NameAndAddress + " and TaxPeriod = 'S09' and lastreceiptnbr <> 'PRELEVY'");
  EXPECT_EQ(sql.Where, sql.WhereWithoutStatus + " and (State=0)");
}

TEST(TaxBillQuickSearchSql, TypedTextCannotLeaveItsLiteral) {
  TTaxBillSearchCriteria criteria = BillCriteria();
  // The parcel is cut at its first space, which leaves 1' and, with the quote doubled, the literal
  // '1'''.
  criteria.ParcelNbr = "1' or '1'='1";
  criteria.BlankParcelNbr = "";
  // Season and year are joined before quoting: a digit between two quotes, each doubled inside the
  // enclosing pair, gives '''1'''.
  criteria.Season = "'";
  criteria.Year = "1'";
  const TTaxBillSearchSql sql = BuildTaxBillSearchSql(criteria);
  EXPECT_EQ(sql.Where, "ParcelNbr STARTING WITH '1''' and TaxPeriod = '''1''' and lastreceiptnbr <> 'PRELEVY'");
}

// An empty list of one status names the bills of the other, one or many.
TEST(TaxBillQuickSearchSql, AnEmptyListOfOneStatusNamesTheBillsOfTheOther) {
  const struct {
    int status;
    int others;
    const char* hint;
  } cases[] = {
      {TaxBillStatusBalanceDue, 0, ""},
      {TaxBillStatusBalanceDue, 1,
       "No bill with a balance due matches this search; 1 paid bill does. Choose All Bills under Status to list it."},
      {TaxBillStatusBalanceDue, 3,
       "No bill with a balance due matches this search; 3 paid bills do. Choose All Bills under Status to list them."},
      {TaxBillStatusPaid, 2,
       "No paid bill matches this search; 2 bills with a balance due do. Choose All Bills under Status to list "
       "them."},
  };
  // No others means no hint; one takes the singular verb and "it", more take the plural and
  // "them".
  for (const auto& c : cases) EXPECT_EQ(NoBillsOfTheStatusHint(c.status, c.others), c.hint) << c.others;
}

}  // namespace
