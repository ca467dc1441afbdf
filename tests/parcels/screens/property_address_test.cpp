/*
 * Checks how a typed property address becomes a search condition, as SQL, as filter lines and as
 * readable text. The frame's boxes feed search criteria, from which GetSQL builds bounds on one
 * sortable address column, while two free functions append the saved and the readable form to text
 * that may already hold other conditions. The frame's own behaviour at the keyboard is covered as
 * well: upper case, change reports and the check on leaving the direction.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <string>

#include "framework/rules/business_rule_errors.h"
#include "parcels/rules/property_address_condition.h"
#include "parcels/screens/property_address_frame.h"
#include "reportframework/rules/qv_rpt_search_criteria.h"
#include "ui/controls/key_value_combo.h"

namespace {

// Fills an upper bound to 80 characters, so that longer addresses with the same start still sort
// below it.
std::string Zs(size_t count) {
  return std::string(count, 'z');
}

struct AddressWhereCase {
  TPropertyAddressParts Address;
  std::string Where;
};

// The blanks at both ends belong to the expected SQL. Positions 60 to 67 are eight characters, so
// numbers are padded on the left to eight: 120 gets five blanks and 7 gets seven.
const std::string NbrColumn = " SubStr255(propsortaddr, 60, 67) ";

TEST(PropertyAddressFrameWhere, BoundsAndNumberByTypedParts) {
  // The fill shrinks as the typed part grows: MAINZ has 5 characters and takes 75, while ELMZ with
  // its direction has 8 and takes 72. The doubled quote in O''HARAZ counts once, so 7 and 73 make
  // 80.
  const AddressWhereCase cases[] = {
      {{"", "", ""}, ""},
      {{" ", "", "  "}, ""},
      // A name alone: the upper bound is the name, a capital Z, then z to 80.
      {{"", "", "main"}, "propsortaddr >= 'MAIN' and propsortaddr <= 'MAINZ" + Zs(75) + "'"},
      {{"", "n", "Elm"}, "propsortaddr >= 'ELM  N ' and propsortaddr <= 'ELMZ  N " + Zs(72) + "'"},
      {{"120", "", "O'Hara"},
       "propsortaddr >= 'O''HARA' and propsortaddr <= 'O''HARAZ" + Zs(73) + "' and " + NbrColumn +
           ">= '     120' and " + NbrColumn + "<= '     120'"},
      {{"7", "", ""}, NbrColumn + ">= '       7' and " + NbrColumn + "<= '       7'"},
      // A direction without a street name bounds nothing.
      {{"", "SE", ""}, ""},
  };
  // One frame serves all cases, so anything left over from an earlier address would show in the
  // next condition.
  TQVPropertyAddressFrame frame;
  for (const auto& c : cases) {
    frame.SetStreetNbr(c.Address.StreetNbr);
    frame.SetStreetDir(c.Address.StreetDir);
    frame.SetStreetname(c.Address.StreetName);
    EXPECT_EQ(frame.GetSQL(), c.Where) << c.Address.StreetName;
  }
  // Each call starts from cleared criteria, without a table prefix.
  EXPECT_TRUE(frame.SearchCriteria().NoAlias);
  EXPECT_EQ(frame.SearchCriteria().EndStreetName, "");
  // A tax period planted in the criteria must not reach the SQL, which has to equal the plain
  // "main" case again.
  frame.SearchCriteria().TaxPeriod = "W24";
  frame.SetStreetNbr("");
  frame.SetStreetDir("");
  frame.SetStreetname("main");
  EXPECT_EQ(frame.GetSQL(), cases[2].Where);
  EXPECT_EQ(frame.SearchCriteria().EndStreetName, "MAINz");
}

// One typed address is written as both the beginning and the end of a range. A line break is put
// in front only when the text already holds something.
TEST(PropertyAddressWhere, FilterLinesAndReadableText) {
  const TPropertyAddressParts address{"120", "N", "MAIN"};
  std::string lines;
  AddPropertyAddressFilterLines(address, lines);
  EXPECT_EQ(lines,
            "RBPROPADDR=True\r\nEDTBEGINPROPSTREETNBR=120\r\nCBBEGINPROPDIRECTION=N\r\n"
            "EDTBEGINPROPSTREETNAME=MAIN\r\nEDTENDPROPSTREETNBR=120\r\nCBENDPROPDIRECTION=N\r\n"
            "EDTENDPROPSTREETNAME=MAIN");
  std::string more = "Tax Period = W24";
  AddPropertyAddressFilterLines(address, more);
  // The first 35 characters are the old 16, a line break of 2, the 15 of the first new line and
  // its own break of 2.
  EXPECT_EQ(more.substr(0, 35), "Tax Period = W24\r\nRBPROPADDR=True\r\n");

  std::string text;
  AddPropertyAddressEnglish(address, text);
  EXPECT_EQ(text, "Property Address >= 120 N MAIN and Property Address <= 120 N MAIN");
  std::string blank = "Owner = SMITH";
  AddPropertyAddressEnglish({"", "", ""}, blank);
  EXPECT_EQ(blank, "Owner = SMITH\r\n");
  std::string none;
  AddPropertyAddressEnglish({"", "", ""}, none);
  EXPECT_EQ(none, "");
}

using PropertyAddressFrameTest = ::testing::Test;

TEST_F(PropertyAddressFrameTest, TypedTextIsUpperCaseAndReportsChanges) {
  TQVPropertyAddressFrame frame;
  int changes = 0;
  frame.SetOnChange([&](TQVPropertyAddressFrame* sender) {
    EXPECT_EQ(sender, &frame);
    ++changes;
  });
  QTest::keyClicks(frame.edtStreetName, "main st");
  EXPECT_EQ(frame.GetStreetname(), "MAIN ST");
  // Seven keys, the blank included, give seven reports: one for each change, not one for the
  // finished text.
  EXPECT_EQ(changes, 7);
  frame.SetStreetNbr("  12 ");
  EXPECT_EQ(frame.GetstreetNbr(), "12");
  EXPECT_EQ(frame.edtStreetNbr->maxLength(), 8);
  EXPECT_EQ(frame.edtStreetName->maxLength(), 40);
  EXPECT_EQ(frame.edtStreetName->focusPolicy() & Qt::TabFocus, 0);
  frame.Clear();
  EXPECT_EQ(frame.GetSQL(), "");
}

TEST_F(PropertyAddressFrameTest, TheReadableConditionIsTheTypedAddress) {
  TQVPropertyAddressFrame frame;
  std::string text = "Tax Period = W24";
  frame.AddEnglishSQL(text);
  EXPECT_EQ(text, "Tax Period = W24\r\n") << "blank boxes add only the line break";
  frame.SetStreetNbr("120");
  frame.SetStreetDir("n");
  QTest::keyClicks(frame.edtStreetName, "main");
  text = "Tax Period = W24";
  frame.AddEnglishSQL(text);
  EXPECT_EQ(text, "Tax Period = W24\r\nProperty Address >= 120 N MAIN and Property Address <= 120 N MAIN");
}

// Empty text and a known direction pass. An unknown one is cleared as well as reported, so the box
// is already empty when the exception reaches the caller.
TEST_F(PropertyAddressFrameTest, LeavingAnUnknownDirectionEmptiesItAndRaises) {
  TQVPropertyAddressFrame frame;
  ASSERT_EQ(frame.cbStreetDir->count(), 8);
  EXPECT_EQ(frame.cbStreetDir->itemText(7).toStdString(), "SW");

  frame.cbStreetDir->setEditText(QStringLiteral(""));
  EXPECT_NO_THROW(frame.DirectionExit());
  frame.SetStreetDir("ne");
  EXPECT_NO_THROW(frame.DirectionExit());
  EXPECT_EQ(frame.Getstreetdir(), "NE");

  frame.cbStreetDir->setEditText(QStringLiteral("X"));
  try {
    frame.DirectionExit();
    FAIL() << "an unknown direction was accepted";
  } catch (const EValidationException& error) {
    EXPECT_STREQ(error.what(), "This is not a valid direction. Please enter a valid direction from the drop down.");
  }
  EXPECT_EQ(frame.Getstreetdir(), "");
}

}  // namespace
