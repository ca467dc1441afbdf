/*
 * Checks the texts made from the search boxes of the master file: the SQL condition, its readable
 * form and the filter lines. Criteria fills the boxes as a test needs them, and one set of
 * criteria feeds all three builders. The last test reads the retired property classes from the
 * database, the kind of list that ExcludedClasses takes.
 */
#include <gtest/gtest.h>

#include <string>

#include "parcels/rules/master_file_search_sql.h"
#include "support/taxrules/rules/parcel_fixture.h"
#include "taxrules/rules/reference/cached_reference_lists.h"

namespace {

const char* const BlankMask = "  -   -   -   ";

// An empty parcel becomes the blank mask, as an untouched masked box would give it. A parcel of
// spaces is passed on as it is and has to count as blank too.
TMasterFileSearchCriteria Criteria(const std::string& parcel, const std::string& owner,
                                   const TPropertyAddressParts& address = {}) {
  TMasterFileSearchCriteria criteria;
  criteria.ParcelNbr = parcel.empty() ? BlankMask : parcel;
  criteria.BlankParcelNbr = BlankMask;
  criteria.OwnerName = owner;
  criteria.Address = address;
  return criteria;
}

TEST(MasterFileSearchSql, BuildsTheWhereTextThroughDomainLiterals) {
  struct Case {
    const char* parcel;
    const char* owner;
    const char* where;
  } cases[] = {
      {"", "", "1=1"},
      {"  ", "   ", "1=1"},
      {"", "SMITH, JOHN", "OwnerSortName STARTING WITH 'SMITH JOHN'"},
      {"", "smith", "OwnerSortName STARTING WITH 'SMITH'"},
      {"", "O'NEIL", "OwnerSortName STARTING WITH 'O''NEIL'"},
      {"12-0  -   -   ", "", "ParcelNbr STARTING WITH '12-0'"},
      {"12-0  -   -   ", "ADAMS", "ParcelNbr STARTING WITH '12-0' and OwnerSortName STARTING WITH 'ADAMS'"},
  };
  // Without any condition the text is "1=1", so it can still stand after a where. Owner names are
  // put in capitals, lose the comma and have their quotes doubled; the unfilled end of the parcel
  // mask is cut, leaving '12-0'.
  for (const Case& c : cases) EXPECT_EQ(MasterFileSearchSql(Criteria(c.parcel, c.owner)), c.where) << c.owner;

  // The address condition is the frame's own text, joined as it comes; the
  // typed parts alone write nothing.
  TMasterFileSearchCriteria criteria = Criteria("", "", {"", "", "MAIN"});
  EXPECT_EQ(MasterFileSearchSql(criteria), "1=1");
  EXPECT_FALSE(HasSearchCriteria(criteria));
  criteria.AddressWhere = "propsortaddr >= 'MAIN'";
  EXPECT_TRUE(HasSearchCriteria(criteria));
  EXPECT_EQ(MasterFileSearchSql(criteria), "propsortaddr >= 'MAIN'");
  criteria.OwnerName = "SMITH";
  EXPECT_EQ(MasterFileSearchSql(criteria), "OwnerSortName STARTING WITH 'SMITH' and propsortaddr >= 'MAIN'");
  // The readable text takes the address from the typed parts, not from AddressWhere, with MAIN as
  // both bounds.
  EXPECT_EQ(MasterFileSearchEnglish(criteria),
            "Owner Name Starts With SMITH\r\nProperty Address >= MAIN and Property Address <= MAIN");
  // The address lines follow directly after the three owner lines, whose lengths with two line
  // breaks are 13 + 2 + 23 + 2 + 21 = 61.
  EXPECT_EQ(MasterFileSearchFilterLines(criteria).find("\r\nRBPROPADDR=True\r\n"), 61u);
  criteria = Criteria("", "SMITH");
  criteria.ExcludedClasses = {"402", "999"};
  EXPECT_EQ(MasterFileSearchSql(criteria),
            "OwnerSortName STARTING WITH 'SMITH' and (PropertyClass not in ('402','999'))");
}

TEST(MasterFileSearchSql, ReadableAndFilterLinesFollowTheFilledBoxes) {
  EXPECT_EQ(MasterFileSearchEnglish(Criteria("", "SMITH")), "Owner Name Starts With SMITH");
  EXPECT_EQ(MasterFileSearchFilterLines(Criteria("", "SMITH")),
            "RBOWNERS=True\r\nEDTBEGINOWNERNAME=SMITH\r\nEDTENDOWNERNAME=SMITH");
  EXPECT_EQ(MasterFileSearchEnglish(Criteria("12-0  -   -   ", "")), "ParcelNbr Starts With 12-0");
  // Unlike the readable text, the filter lines keep the parcel with its mask just as typed.
  EXPECT_EQ(MasterFileSearchFilterLines(Criteria("12-0  -   -   ", "")),
            "RBPARCELS=True\r\nEDTBEGINPARCELNBR=12-0  -   -   \r\nEDTENDPARCELNBR=12-0  -   -   ");
  // The blank mask is no parcel number.
  EXPECT_FALSE(HasSearchCriteria(Criteria("", "")));
  EXPECT_EQ(MasterFileSearchEnglish(Criteria("", "")), "");
  EXPECT_EQ(MasterFileSearchFilterLines(Criteria("", "")), "");

  EXPECT_TRUE(FilterLinesExcludeRetired("RBOWNERS=True\r\nCKEXCLUDERETIRED=True"));
  EXPECT_FALSE(FilterLinesExcludeRetired("CKEXCLUDERETIRED=False"));
}

class RetiredClassesTest : public ParcelRulesTest {};

TEST_F(RetiredClassesTest, OnlyRetiredClassesAreLeftOut) {
  // CLASSES has no retired rows yet, and this call may already leave an empty list in the cache.
  EXPECT_TRUE(RetiredPropertyClasses().empty());
  for (const char* values : {"'401', 'N'", "'402', 'Y'", "'999', 'Y'"})
    Commit(std::string("insert into CLASSES (PROPERTYCLASS, RETIREDYN) values (") + values + ")");
  // The rows were inserted by plain SQL, so the cached class list has to be told; otherwise the
  // next call could still answer from the old list.
  gCachedViewClasses().TableChanged();
  EXPECT_EQ(RetiredPropertyClasses(), (std::vector<std::string>{"402", "999"}));
}

}  // namespace
