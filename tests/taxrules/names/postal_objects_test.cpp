/*
 * Tests how postal names and addresses hold their text and split components, and how a mailing
 * address is built from category rows. The name and address tests use parsers configured from a
 * fixture settings file, either owned by the object or lent to it. The mailing address test needs
 * no parser: it fills a small row model whose columns are looked up by property name.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "foundation/model/custom_models.h"
#include "foundation/values/qor_typinfo.h"
#include "taxrules/names/mailing_address.h"
#include "taxrules/names/name_adrs_parsers.h"
#include "taxrules/names/parser_fixture.h"
#include "taxrules/names/parser_ini_cache.h"
#include "taxrules/names/postal_address.h"
#include "taxrules/names/postal_name.h"

namespace {

// Points the parsers at the fixture settings before a test and frees the cached settings
// afterwards, so one test's cache does not reach the next.
class PostalObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override { InitializeINIFilename(ParserFixtureFile()); }
  void TearDown() override { FreeParserINICache(); }
};

TEST_F(PostalObjectsTest, APostalNameSplitsWhenSetWithTheParserSettings) {
  TQORPostalName name;
  EXPECT_EQ(LinesOf(name.GetComponents()), std::vector<std::string>{});
  // Set before the name, because the split uses the parser's settings: with last name first, SMITH
  // JOHN Q gives SMITH as the last name.
  name.GetFullNameParser().SetAssumeLastNameFirst(true);
  name.SetName("SMITH JOHN Q");
  EXPECT_TRUE(name.ComponentsChanged);
  EXPECT_EQ(name.GetComponents().Values("LASTNAME"), "SMITH");
  EXPECT_EQ(name.GetComponents().Values("FIRSTNAME"), "JOHN");
  // An empty name is not the same as no name set: it yields the five component keys with empty
  // values, while a new object has no lines.
  name.SetName("");
  EXPECT_EQ(LinesOf(name.GetComponents()),
            (std::vector<std::string>{"TITLE=", "FIRSTNAME=", "MIDDLENAME=", "LASTNAME=", "SUFFIX="}));
}

TEST_F(PostalObjectsTest, ABorrowedParserSetOutlivesThePostalName) {
  TNameAdrsParsers parsers;
  // Set on the lent parsers, not on the name, so the result "Smith" shows that the name really
  // uses them.
  parsers.FullNameParser().CaseMode = pcmProper;
  {
    TQORPostalName name(parsers);
    name.SetName("JOHN SMITH");
    EXPECT_EQ(name.GetComponents().Values("LASTNAME"), "Smith");
  }
  TStringList lines;
  // The name object is gone by now; the parser set must still work and keep its proper-case
  // setting.
  parsers.FullNameParser().SplitFullName("MARY JONES", lines);
  EXPECT_EQ(lines.Values("FIRSTNAME"), "Mary");
}

TEST_F(PostalObjectsTest, APostalAddressFlagsWhatChanged) {
  TQORPostalAddress address;
  address.SetAddress(ListOf({"PO BOX 55", "LANSING MI 48906"}));
  EXPECT_TRUE(address.AddressChanged);
  EXPECT_FALSE(address.ComponentsChanged);
  TStringList parts;
  // Setting the address does not mark the components as changed. The test splits the lines itself
  // with the address's own parser and hands the parts back, and that sets the second flag.
  address.Parsers().AddressParser().SplitStrings(address.GetAddress(), parts);
  address.SetComponents(parts);
  EXPECT_TRUE(address.ComponentsChanged);
  EXPECT_EQ(address.GetComponents().Values("POBOX"), "55");
}

// A parcel name row as the name procedure gives it, columns read by name.
class TNameRow : public TCustomModel {
 public:
  // The reference cast throws std::bad_cast when the source is another kind of model.
  void Clone(const TCustomModel& source) override {
    const auto& other = dynamic_cast<const TNameRow&>(source);
    category = other.category;
    lines = other.lines;
  }
  // Maps column names to getters. Both statics are built on the first call and last for the whole
  // run. Labels count from 1 and the array from 0, so LABELLINE4 reads lines[3].
  const TPropTable& PropTable() const override {
    static const TPropInfo properties[] = {
        MakeProp<TPropKind::String, &TNameRow::Category, nullptr>("CATEGORYCODE"),
        MakeProp<TPropKind::String, &TNameRow::Line<0>, nullptr>("LABELLINE1"),
        MakeProp<TPropKind::String, &TNameRow::Line<1>, nullptr>("LABELLINE2"),
        MakeProp<TPropKind::String, &TNameRow::Line<2>, nullptr>("LABELLINE3"),
        MakeProp<TPropKind::String, &TNameRow::Line<3>, nullptr>("LABELLINE4"),
        MakeProp<TPropKind::String, &TNameRow::Line<4>, nullptr>("LABELLINE5"),
        MakeProp<TPropKind::String, &TNameRow::Line<5>, nullptr>("LABELLINE6"),
    };
    static const TPropTable table("TNameRow", nullptr, properties);
    return table;
  }
  std::string Category() const { return category; }
  // The index is a template argument so that each line has its own getter to name in the table. N
  // must be 0 to 5, as the array access is unchecked.
  template <int N>
  std::string Line() const {
    return lines[N];
  }

  std::string category;
  std::array<std::string, 6> lines;
};

// The casts rely on the list creating TNameRow objects. The trailing blank in the first category,
// and a second row of the same category, are there to test matching and first-row choice.
void AddNameRows(TCustomModels& rows) {
  auto* owner = static_cast<TNameRow*>(rows.Add());
  owner->category = "OWNER ";
  owner->lines = {"JOHN SMITH", "", "", " 123 MAIN ST ", "", ""};
  auto* other = static_cast<TNameRow*>(rows.Add());
  other->category = "OWNER";
  other->lines = {"SECOND ROW", "", "", "", "", ""};
}

TEST(MailingAddress, TakesTheLinesOfTheFirstRowOfTheCategory) {
  TCustomModels rows([] { return std::make_unique<TNameRow>(); });
  AddNameRows(rows);
  // Blanks around the category are ignored on both sides: " OWNER" finds "OWNER ", and the first
  // match wins over SECOND ROW.
  const TVNSMailingAddress owner(rows, " OWNER");
  EXPECT_EQ(owner.GetLine1(), "JOHN SMITH");
  EXPECT_EQ(owner.GetLine4(), " 123 MAIN ST ");
  // A single line keeps its blanks, but the full label trims each line, drops the empty ones and
  // joins the rest with CR LF.
  EXPECT_EQ(owner.FullLabel(), "JOHN SMITH\r\n123 MAIN ST");
  EXPECT_EQ(GetPropValue(owner, "FullLabel").AsString(), owner.FullLabel());

  // A category without a row gives empty lines and an empty label, not an error.
  const TVNSMailingAddress missing(rows, "ADDR");
  for (int line = 1; line <= 6; ++line) EXPECT_EQ(missing.GetLine(line), "");
  EXPECT_EQ(missing.FullLabel(), "");
}

}  // namespace
