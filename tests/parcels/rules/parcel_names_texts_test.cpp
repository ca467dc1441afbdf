/*
 * Checks how rows from the name procedures become the lists and button states of a parcel's names
 * page, using hand-made rows and no database. The row functions take pointers to the procedure
 * rows and a category filter, and return display rows; through reference arguments they also
 * report the categories found and, for current names, the owner's contact. That contact id then
 * goes to NameButtons along with the selected row, because several buttons depend on whether a
 * name already is the owner's. Historic rows get their order from a separate comparison by column.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ground/values/tdatetime.h"
#include "parcels/rules/parcel_names_texts.h"
#include "data/procedures/procedure_results.h"

namespace {

using Texts = std::vector<std::string>;

// Fills only the fields the list code is tested on. The first label line doubles as the name, and
// the other two are the same in each row.
TQvNameGetparcelnamesResult Name(const std::string& category, int32_t contact, const std::string& fromOwner,
                                 const std::string& line1, int32_t record) {
  TQvNameGetparcelnamesResult row;
  row.CATEGORYCODE = category;
  row.CONTACTID = contact;
  row.FROMOWNERYN = fromOwner;
  row.RECORDID = record;
  row.LABELLINE1 = line1;
  row.LABELLINE2 = "12 MAIN ST";
  row.LABELLINE3 = "LANSING MI";
  return row;
}

// OWNER (contact 5), TBILL and ANOTE copied from the owner, a PA list name
// holding the owner's contact, another PA name, the property address.
std::vector<TQvNameGetparcelnamesResult> ParcelNames() {
  // Record 4 is not flagged as copied from the owner, so it can show as the owner only because its
  // contact id is also 5. The flagged TBILL and ANOTE rows test the copy flag, which the list
  // treats differently for each.
  return {Name("OWNER", 5, "N", "SMITH JOHN", 1), Name("TBILL", 5, "Y", "SMITH JOHN", 2),
          Name("ANOTE", 5, "Y", "SMITH JOHN", 3), Name("PA", 5, "N", "SMITH JOHN", 4),
          Name("PA", 9, "N", "DOE JANE", 5),      Name("ADDR", 7, "N", "12 MAIN ST", 6)};
}

// The pointers refer to the caller's vector, which must outlive them and must not grow while they
// are in use.
std::vector<const TQvNameGetparcelnamesResult*> Pointers(const std::vector<TQvNameGetparcelnamesResult>& rows) {
  std::vector<const TQvNameGetparcelnamesResult*> pointers;
  for (const auto& row : rows) pointers.push_back(&row);
  return pointers;
}

TEST(ParcelNamesTexts, CurrentNamesListCopiedTaxBillPayersAsTheOwnerAndTheAddressWithoutAName) {
  const auto rows = ParcelNames();
  std::vector<std::string> categories;
  int32_t owner = 0;
  const auto listed = CurrentNameRows(Pointers(rows), "ALL", categories, owner);
  Texts names, labels;
  for (const auto& row : listed) {
    names.push_back(row.Category + ":" + row.Name);
    labels.push_back(row.Label);
  }
  // Six rows go in and five come out: the copied ANOTE is dropped, while the copied TBILL stays
  // under "Same as Owner".
  EXPECT_EQ(names, (Texts{"OWNER:SMITH JOHN", "TBILL:Same as Owner", "PA:Same as Owner", "PA:DOE JANE", "ADDR:"}));
  EXPECT_EQ(labels[0], "SMITH JOHN\n12 MAIN ST\nLANSING MI");
  EXPECT_EQ(labels[1], "Same as Owner");
  EXPECT_EQ(labels[4], "12 MAIN ST\nLANSING MI") << "no name line";
  EXPECT_EQ(owner, 5);
  EXPECT_EQ(categories, (Texts{"ADDR", "OWNER", "PA", "TBILL"})) << "sorted, once each, no ANOTE copy";

  // The filter is trimmed before it is compared, so " PA " finds both PA rows.
  const auto filtered = CurrentNameRows(Pointers(rows), " PA ", categories, owner);
  EXPECT_EQ(filtered.size(), 2u);
  EXPECT_EQ(owner, 5) << "the owner is known also when filtered out";
  // This needs the owner's contact from a row that the filter leaves out, so the owner has to be
  // found before or apart from the filtering.
  EXPECT_EQ(filtered[0].Name, "Same as Owner");
}

TEST(ParcelNamesTexts, ABlankLabelLineBetweenFilledOnesStaysInTheLabel) {
  std::vector<TQvNameGetparcelnamesResult> rows = {Name("PA", 9, "N", "DOE JANE", 5), Name("ADDR", 7, "N", "", 6)};
  for (auto& row : rows) {
    row.LABELLINE2 = "";
    row.LABELLINE3 = "12 MAIN ST";
    row.LABELLINE4 = "LANSING MI";
  }
  std::vector<std::string> categories;
  int32_t owner = 0;
  const auto listed = CurrentNameRows(Pointers(rows), "ALL", categories, owner);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].Label, "DOE JANE\n\n12 MAIN ST\nLANSING MI");
  // Leaving out the name of an ADDR row removes its line entirely. The leading line break here
  // comes from the blank second label line, which is kept because filled lines follow it.
  EXPECT_EQ(listed[1].Label, "\n12 MAIN ST\nLANSING MI");
}

TEST(ParcelNamesTexts, TheButtonsFollowTheCategoryTheOwnersContactAndTheRights) {
  struct Case {
    const char* category;
    int32_t contact;
    bool names, address;
    // add, edit, delete shown, delete on, caption, same shown, same on
    TNameButtons expected;
  };
  // The owner's contact is 5 in each case. A PA row with contact 6 can be set to the owner, but
  // with contact 5 it already is, so the button shows disabled. PA123 cannot be edited or deleted
  // even with the right to change names. ADDR follows the address right alone and never offers
  // delete.
  const Case cases[] = {
      {"OWNER", 5, true, false, {true, true, true, true, "Ow&nership Change", false, false}},
      {"TBILL", 6, true, false, {true, true, true, true, "Re-assig&n Taxbill Payer", true, true}},
      {"ANOTE", 6, true, false, {true, true, true, true, "Re-assig&n Notice Recipient", true, true}},
      {"PA123", 6, true, false, {true, false, true, false, "&Delete", true, false}},
      {"PA", 6, true, false, {true, true, true, true, "&Delete", true, true}},
      {"PA", 5, true, false, {true, false, true, true, "&Delete", true, false}},
      {"ADDR", 7, false, true, {true, true, false, false, "&Delete", false, false}},
      {"ADDR", 7, true, false, {false, false, false, false, "&Delete", false, false}},
      {"PA", 6, false, false, {false, false, true, false, "&Delete", true, false}},
  };
  for (const Case& c : cases) {
    TCurrentNameRow row;
    row.Category = c.category;
    row.ContactID = c.contact;
    const TNameButtons b = NameButtons(&row, 5, c.names, c.address, false);
    const TNameButtons& e = c.expected;
    // All six flags are compared as one vector, so a failure prints the whole button state of the
    // case.
    EXPECT_EQ((std::vector<bool>{b.AddEnabled, b.EditEnabled, b.DeleteVisible, b.DeleteEnabled, b.SameVisible,
                                 b.SameEnabled}),
              (std::vector<bool>{e.AddEnabled, e.EditEnabled, e.DeleteVisible, e.DeleteEnabled, e.SameVisible,
                                 e.SameEnabled}))
        << c.category << " " << c.contact << " " << c.names;
    EXPECT_EQ(b.DeleteCaption, e.DeleteCaption) << c.category;
  }
  // With no row selected only adding is possible, and the buttons that need a row are hidden or
  // disabled.
  const TNameButtons none = NameButtons(nullptr, 5, true, false, false);
  EXPECT_TRUE(none.AddEnabled);
  EXPECT_FALSE(none.EditEnabled || none.DeleteVisible || none.SameVisible);
}

TEST(ParcelNamesTexts, HistoricNamesLeaveCurrentOnesOutAndSortTheThroughDateAsText) {
  std::vector<TVnsGetparcelownerhistoryResult> rows(4);
  // The arrays run in parallel: index i describes one history row. Index 2 is the current owner,
  // the one row expected to be left out.
  const char* current[] = {"N", "N", "Y", "N"};
  const char* names[] = {"ADAMS ANN", "BROWN BOB", "SMITH JOHN", "OLD ADDRESS"};
  const char* categories[] = {"OWNER", "OWNER", "OWNER", "ADDR"};
  const TDateTime effective[] = {EncodeDate(2019, 5, 1), EncodeDate(2015, 1, 1), EncodeDate(2021, 1, 2),
                                 EncodeDate(2010, 1, 1)};
  // Chosen so that text order and date order disagree: "01/02/2021" sorts before "12/31/2020" as
  // text although it is the later date.
  const TDateTime through[] = {EncodeDate(2021, 1, 2), EncodeDate(2020, 12, 31), 0, EncodeDate(2018, 6, 1)};
  for (int i = 0; i < 4; ++i) {
    rows[i].CURRENTYN = current[i];
    rows[i].CATEGORYCODE = categories[i];
    rows[i].FULLNAME = names[i];
    rows[i].EFFECTIVEDATE = effective[i];
    rows[i].ASOFDATE = through[i];
    rows[i].STREETNUMBER = "12";
    rows[i].STREETNAME = "MAIN";
    rows[i].SUITEUNIT = " 4 ";
    rows[i].CITY = "LANSING";
    rows[i].ZIPCODE = "48933";
  }
  std::vector<const TVnsGetparcelownerhistoryResult*> pointers;
  for (const auto& row : rows) pointers.push_back(&row);
  std::vector<std::string> found;
  auto listed = HistoricNameRows(pointers, "ALL", found);
  ASSERT_EQ(listed.size(), 3u) << "the current owner is not history";
  EXPECT_EQ(found, (Texts{"ADDR", "OWNER"}));
  // The suite " 4 " is trimmed, and address parts left unset add no extra blanks.
  EXPECT_EQ(listed[0].Label, "ADAMS ANN\n12 MAIN 4\nLANSING 48933");
  EXPECT_EQ(listed[2].Name, "") << "an address has no name";
  EXPECT_EQ(listed[0].ThroughText, "01/02/2021");

  // The last argument of the comparison is the column: 3 is the through date, compared as shown,
  // and 2 is the effective date. As text the order is 01/02/2021, 06/01/2018, 12/31/2020.
  std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return HistoricNameLess(a, b, 3); });
  EXPECT_EQ(listed[0].ThroughText, "01/02/2021") << "texts, not dates: before 12/31/2020";
  EXPECT_EQ(listed[1].ThroughText, "06/01/2018");
  // By real dates the address row of 2010 comes first, ahead of 2015 and 2019.
  std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return HistoricNameLess(a, b, 2); });
  EXPECT_EQ(listed[0].Category, "ADDR") << "effective dates as dates";
  EXPECT_EQ(HistoricNameRows(pointers, "ADDR", found).size(), 1u);
}

}  // namespace
