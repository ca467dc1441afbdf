/*
 * Feeds address lines to TAddressParser and compares the NAME=value lines it writes, order
 * included. The word lists come from a TParserINICache built on the fixture file, which also
 * carries the street exceptions and the lookup callback. Most tests go through SplitLines, which
 * makes a new parser for each call, so that only the cache carries state from one split to the
 * next. The last tests call single parsing steps directly, outside SplitStrings.
 */
#include "taxrules/rules/names/address_parser.h"

#include <gtest/gtest.h>

#include "ground/values/assertion_failed.h"
#include "support/taxrules/rules/parser_fixture.h"
#include "taxrules/rules/names/parser_ini_cache.h"

namespace {

// lines needs at least one entry, because the failure message reads its front. An address without
// content is therefore given as blank lines with an empty parts list.
struct AddressCase {
  std::vector<std::string> lines;
  std::vector<std::string> parts;  // in the order they are written
};

std::vector<std::string> SplitLines(const TParserINICache& cache, const std::vector<std::string>& lines) {
  TAddressParser parser(cache);
  TStringList output;
  parser.SplitStrings(ListOf(lines), output);
  return LinesOf(output);
}

class AddressParserTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressParserTest, SplitsTheLinesIntoParts) {
  const TParserINICache cache(ParserFixtureFile());
  EXPECT_EQ(SplitLines(cache, GetParam().lines), GetParam().parts) << GetParam().lines.front();
}

// A unit needs a unit word, a hash or a direction before it: "123 MAIN ST 4" stays whole in
// STREETNAME, while "123 MAIN ST N 4" gives UNITNBR=#4. Eleven digits are cut 5-4-2, so
// 48226123401 becomes 48226-1234-01. A Canadian code must be in capitals: with k1a0b1 the line is
// not taken as a city line and ends up as a street name. A country on its own line is written
// first, and the city line below still adds its empty COUNTRY.
INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressParserTest,
    ::testing::Values(
        AddressCase{{"123 N MAIN ST", "LANSING MI 48906-1234"},
                    {"STREETTYPE=ST", "STREETNBR=123", "STREETNAME=MAIN", "DIRECTION=N", "ZIPCODE=48906-1234",
                     "CITY=LANSING", "STATE=MI", "COUNTRY="}},
        AddressCase{{"123 main street apt 4"}, {"STREETTYPE=ST", "STREETNBR=123", "STREETNAME=MAIN", "UNITNBR=APT 4"}},
        AddressCase{{"PO BOX 55"}, {"POBOX=55"}},
        AddressCase{{"PO BOX: 55", "LANSING MI 48906"},
                    {"POBOX=55", "ZIPCODE=48906", "CITY=LANSING", "STATE=MI", "COUNTRY="}},
        AddressCase{{"123 MAIN ST 4"}, {"STREETNBR=123", "STREETNAME=MAIN ST 4"}},
        AddressCase{{"123 MAIN ST N 4"},
                    {"STREETTYPE=ST", "STREETNBR=123", "STREETNAME=MAIN", "DIRECTION=N", "UNITNBR=#4"}},
        AddressCase{{"APT#5"}, {"UNITNBR=APT #5"}}, AddressCase{{"#5"}, {"UNITNBR=#5"}},
        AddressCase{{"123 1/2 NE MAIN ST"},
                    {"FRACTIONAL=1/2", "STREETTYPE=ST", "STREETNBR=123", "STREETNAME=MAIN", "DIRECTION=NE"}},
        AddressCase{{"123 MAIN ST NE"}, {"STREETTYPE=ST", "QUADRANT=NE", "STREETNBR=123", "STREETNAME=MAIN"}},
        AddressCase{{"48906"}, {"ZIPCODE=48906", "CITY=", "COUNTRY="}},
        AddressCase{{"48906 1234"}, {"ZIPCODE=48906-1234", "CITY=", "COUNTRY="}},
        AddressCase{{"OTTAWA ON K1A0B1"}, {"ZIPCODE=K1A-0B1", "CITY=OTTAWA", "STATE=ON", "COUNTRY="}},
        AddressCase{{"OTTAWA ON K1A 0B1"}, {"ZIPCODE=K1A-0B1", "CITY=OTTAWA", "STATE=ON", "COUNTRY="}},
        AddressCase{{"Ottawa ON k1a0b1"}, {"STREETNAME=OTTAWA ON K1A0B1"}},
        AddressCase{{"DETROIT MI 48226123401"}, {"ZIPCODE=48226-1234-01", "CITY=DETROIT", "STATE=MI", "COUNTRY="}},
        AddressCase{{"LANSING MI 48906 CANADA"}, {"ZIPCODE=48906", "CITY=LANSING", "STATE=MI", "COUNTRY=CANADA"}},
        AddressCase{{"EAST LANSING mi"}, {"CITY=EAST LANSING", "STATE=MI", "COUNTRY="}},
        AddressCase{{"123 N MAIN ST", "LANSING MI 48906", "usa", ""},
                    {"COUNTRY=USA", "STREETTYPE=ST", "STREETNBR=123", "STREETNAME=MAIN", "DIRECTION=N", "ZIPCODE=48906",
                     "CITY=LANSING", "STATE=MI", "COUNTRY="}},
        AddressCase{{"123 ST CLAIR ST"}, {"STREETTYPE=ST", "STREETNBR=123", "STREETNAME=ST CLAIR"}},
        AddressCase{{"123 HIGHWAY 23"}, {"STREETNBR=123", "STREETNAME=HIGHWAY 23"}},
        AddressCase{{"RR 2 BOX 5"}, {"POBOX=5", "STREETNAME=RR 2"}}, AddressCase{{"BOX 12 A"}, {"POBOX=12 A"}},
        AddressCase{{"123 MAIN ST LOT 12 REAR"},
                    {"STREETTYPE=ST", "STREETNBR=123", "STREETNAME=MAIN REAR", "UNITNBR=LOT 12"}},
        AddressCase{{"123 MAIN ST APT 12 REAR"},
                    {"STREETTYPE=ST", "STREETNBR=123", "STREETNAME=MAIN", "UNITNBR=APT 12 REAR"}},
        AddressCase{{"123 MAIN ST B APT"}, {"STREETTYPE=ST", "STREETNBR=123", "STREETNAME=MAIN", "UNITNBR=B APT"}},
        AddressCase{{"USA"}, {"COUNTRY=USA"}}, AddressCase{{"", "  "}, {}}, AddressCase{{"E"}, {"STREETNAME=E"}}));

TEST(AddressParserProperCase, RecasesAllButTheCodes) {
  const TParserINICache cache(ParserFixtureFile());
  TAddressParser parser(cache);
  // The mode affects names and cities, while the direction, street type and state come out in
  // capitals even when typed as n, st and mi.
  parser.CaseMode = pcmProper;
  TStringList output;
  parser.SplitStrings(ListOf({"123 n mcdonald st", "east lansing mi 48823"}), output);
  EXPECT_EQ(LinesOf(output),
            (std::vector<std::string>{"STREETTYPE=ST", "STREETNBR=123", "STREETNAME=McDonald", "DIRECTION=N",
                                      "ZIPCODE=48823", "CITY=East Lansing", "STATE=MI", "COUNTRY="}));
}

TEST(AddressParserExceptions, TheStreetIndexAndTheOptionsOverrideTheStreetWords) {
  TParserINICache cache(ParserFixtureFile());
  // Add returns a row that stays in the cache's list, so it is filled in place and not deleted
  // here. Its direction stays empty, and the split below writes no DIRECTION line for it.
  TAdrsException* fromOptions = cache.AdrsExceptions().Add();
  fromOptions->Raw = "OLD MILL RUN";
  fromOptions->StreetName = "OLD MILL";
  fromOptions->StreetType = "RUN";
  TAdrsException indexStreet;
  indexStreet.Raw = "N MAIN ST";
  indexStreet.StreetDir = "N";
  indexStreet.StreetName = "MAIN";
  indexStreet.StreetType = "ST";
  std::vector<std::string> asked;
  // The callback holds references to asked and indexStreet and returns a pointer to the latter, so
  // both must live as long as splits can call it.
  cache.AdrsExceptions().SetOnCheckException([&](const std::string& text) -> const TAdrsException* {
    asked.push_back(text);
    return text == indexStreet.Raw ? &indexStreet : nullptr;
  });

  // The text is asked for in capitals and without the house number. A hit writes direction, name
  // and type ahead of the number, whereas the ordinary parse starts with the type, so the order
  // shows which path was taken.
  EXPECT_EQ(SplitLines(cache, {"123 N Main St"}),
            (std::vector<std::string>{"DIRECTION=N", "STREETNAME=MAIN", "STREETTYPE=ST", "STREETNBR=123"}));
  EXPECT_EQ(asked, std::vector<std::string>{"N MAIN ST"});
  // Text A (before the unit word) is looked up when the whole text is not found.
  EXPECT_EQ(SplitLines(cache, {"9 OLD MILL RUN APT 2"}),
            (std::vector<std::string>{"STREETNAME=OLD MILL", "STREETTYPE=RUN", "STREETNBR=9", "UNITNBR=APT 2"}));
  // With the callback gone, the same address goes through the street words again. The option row
  // stays in the list but does not match this text.
  cache.AdrsExceptions().SetOnCheckException({});
  EXPECT_EQ(SplitLines(cache, {"123 N MAIN ST"}),
            (std::vector<std::string>{"STREETTYPE=ST", "STREETNBR=123", "STREETNAME=MAIN", "DIRECTION=N"}));
}

TEST(AddressParserSteps, WriteOnlyInsideSplitStrings) {
  const TParserINICache cache(ParserFixtureFile());
  TAddressParser parser(cache);
  // The step returns the text it did not use. This text has no city part, so it comes back whole
  // and no output list is needed.
  EXPECT_EQ(parser.GetCityStateZip("123 MAIN ST"), "123 MAIN ST");  // nothing to write
  // City and state are found here, and writing them without the list that SplitStrings supplies
  // raises the assertion.
  EXPECT_THROW(parser.GetCityStateZip("LANSING MI"), EAssertionFailed);
}

TEST(AddressParserRemovePOBox, DropsTheBoxWordsOfValueOne) {
  TParserINICache cache(ParserFixtureFile());
  const TAddressParser parser(cache);
  // Underscore and colon count as separators, so both box words go and 55 stays. The result ends
  // in a blank, which callers must trim or allow for.
  EXPECT_EQ(parser.RemovePOBox("po_box:55"), "55 ");
  // APT is no box word, so it stays, and so do the two blanks after it.
  EXPECT_EQ(parser.RemovePOBox("APT  5"), "APT  5 ");
}

}  // namespace
