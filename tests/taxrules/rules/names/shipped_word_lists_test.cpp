/*
 * Runs the name parser, the address parser and the recasing on the word lists in the source tree's
 * resources folder, where the other parser tests use a small fixture file. An edit to those lists
 * can therefore break these tests although no code changed. The cases cover usual names and
 * addresses, the many spellings of a post-office box, and Latin-1 letters in names.
 */
#include <gtest/gtest.h>

#include "ground/values/text_basics.h"
#include "support/taxrules/rules/parser_fixture.h"
#include "taxrules/rules/names/address_parser.h"
#include "taxrules/rules/names/full_name_parser.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "taxrules/rules/names/proper_case.h"

namespace {

// The word lists shipped with the program read every usual form.
class ShippedWordListsTest : public ::testing::Test {
 protected:
  // Each test gets its own cache, read from the source folder named at build time, whatever the
  // working directory is.
  const TParserINICache cache_{std::string(TAX_SOURCE_DIR) + "/resources/nameaddr.ini"};
};

// A missing file or section gives an empty list and no error, so a wrong path or a renamed section
// would show here first.
TEST_F(ShippedWordListsTest, EverySectionHasWords) {
  for (const TParserWordList* list :
       {&cache_.StreetTypeMappings(), &cache_.States(), &cache_.SecUnit(), &cache_.Title(), &cache_.Suffix(),
        &cache_.BusinessWords(), &cache_.LastNameSuffixes(), &cache_.ProperCase(), &cache_.ProperCase2()})
    EXPECT_FALSE(list->IsEmpty());
}

TEST_F(ShippedWordListsTest, ParseUsualNamesAndAddresses) {
  TFullNameParser names(cache_);
  names.CaseMode = pcmProper;
  TStringList lines;
  // The suffix III stays in capitals in proper case, while the title becomes Dr and the letter
  // after the apostrophe is raised.
  names.SplitFullName("DR JOHN O'NEIL III", lines);
  EXPECT_EQ(LinesOf(lines),
            (std::vector<std::string>{"TITLE=Dr", "FIRSTNAME=John", "MIDDLENAME=", "LASTNAME=O'Neil", "SUFFIX=III"}));
  // LLC makes this a business, so the whole text is the last name. ProperCase2 keeps LLC in
  // capitals.
  names.SplitFullName("SMITH FAMILY TRUST LLC", lines);
  EXPECT_EQ(lines.Values("LASTNAME"), "Smith Family Trust LLC");

  TAddressParser addresses(cache_);
  addresses.SplitStrings(ListOf({"P.O. Box 12", "RR 2", "Grand Rapids, MI 49503"}), lines);
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"POBOX=12", "STREETNAME=RR 2", "ZIPCODE=49503",
                                                      "CITY=GRAND RAPIDS", "STATE=MI", "COUNTRY="}));
  // The lists also shorten words: Avenue becomes AVE and Suite becomes STE. The list of lines is
  // reused from the call before, and none of its old parts may remain.
  addresses.SplitStrings(ListOf({"4410 S Pennsylvania Avenue Suite 200", "Lansing MI 48910"}), lines);
  EXPECT_EQ(LinesOf(lines),
            (std::vector<std::string>{"STREETTYPE=AVE", "STREETNBR=4410", "STREETNAME=PENNSYLVANIA", "DIRECTION=S",
                                      "UNITNBR=STE 200", "ZIPCODE=48910", "CITY=LANSING", "STATE=MI", "COUNTRY="}));
}

// A box however it is spelled, and a comma after the city, give the same parts.
TEST_F(ShippedWordListsTest, BoxSpellingsAndACommaAfterTheCityGiveTheSameParts) {
  TAddressParser addresses(cache_);
  // Dots and commas now reach the matching itself, so the word lists and the city step have to
  // cope with them. The last test of these spellings leaves the setting at its default.
  addresses.StripPunctuation = false;
  TStringList lines;
  for (const char* box : {"P. O. BOX 55", "P.O. BOX 55", "P.O.BOX 55", "PO BOX 55", "P O BOX 55", "POST OFFICE BOX 55",
                          "Post Office Box 55", "BOX 55", "POBOX 55"}) {
    // Each of the nine box spellings meets each of the three city spellings, 27 pairs in all, and
    // each pair must give the same five parts.
    for (const char* city : {"LANSING, MI 48933", "LANSING MI 48933", "LANSING,MI 48933"}) {
      addresses.SplitStrings(ListOf({box, city}), lines);
      EXPECT_EQ(LinesOf(lines),
                (std::vector<std::string>{"POBOX=55", "ZIPCODE=48933", "CITY=LANSING", "STATE=MI", "COUNTRY="}))
          << box << " / " << city;
    }
    // RemovePOBox may leave a blank at the end, which is trimmed before comparing.
    EXPECT_EQ(Trim(addresses.RemovePOBox(box)), "55") << box;
  }
  // A street line with a box line under it; the dot of a city's name stays.
  addresses.SplitStrings(ListOf({"12 ELDER RD", "P O BOX 7", "ST. JOHNS, MI 48879"}), lines);
  EXPECT_EQ(lines.Values("STREETNAME"), "ELDER");
  EXPECT_EQ(lines.Values("POBOX"), "7");
  EXPECT_EQ(lines.Values("CITY"), "ST. JOHNS");
}

// Owners' names in the program's Latin-1 come out in the case asked for.
TEST_F(ShippedWordListsTest, NamesAreUpperAndProperCasedLetterForLetter) {
  // Bytes above 127 are Latin-1 letters written as escapes. Some literals are broken after an
  // escape because a following A, a or e would be read as another hex digit. The sharp s and the y
  // with two dots have no capital in Latin-1, so both stay as they are in upper case.
  const struct {
    const char* typed;
    const char* upper;
    const char* proper;
  } cases[] = {
      {"M\xFCller", "M\xDCLLER", "M\xFCller"},
      {"JOS\xC9 PE\xD1"
       "A",
       "JOS\xC9 PE\xD1"
       "A",
       "Jos\xE9 Pe\xF1"
       "a"},
      {"stra\xDF"
       "e",
       "STRA\xDF"
       "E",
       "Stra\xDF"
       "e"},
      {"\xE9lise d'\xE9t\xE9", "\xC9LISE D'\xC9T\xC9", "\xC9lise D'\xC9t\xE9"},
      {"O'BRIEN", "O'BRIEN", "O'Brien"},
      {"MC DONALD", "MC DONALD", "Mc Donald"},
      {"MCDONALD", "MCDONALD", "McDonald"},
      {"\xFF\xFFY", "\xFF\xFFY", "\xFF\xFFy"},
  };
  // One const object serves all cases, since recasing changes only the text passed in.
  const TProperCase properCase(cache_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // A copy is needed because ProperCase writes into its argument, while UpperCase below returns
    // a new string.
    std::string text = c.typed;
    properCase.ProperCase(text);
    EXPECT_EQ(text, c.proper);
    EXPECT_EQ(UpperCase(c.typed), c.upper);
  }
}

// The parser's name parts take the same case, in either mode.
TEST_F(ShippedWordListsTest, SplitNamesKeepTheirLatin1Letters) {
  TFullNameParser names(cache_);
  TStringList lines;
  // The case mode is not set yet, so this split shows the default, which is capitals: the u with
  // two dots must be raised along with the plain letters.
  names.SplitFullName("Hans M\xFCller jr", lines);
  EXPECT_EQ(LinesOf(lines),
            (std::vector<std::string>{"TITLE=", "FIRSTNAME=HANS", "MIDDLENAME=", "LASTNAME=M\xDCLLER", "SUFFIX=JR"}));
  // The mode can be changed between splits on the same parser and applies from the next one. Here
  // the comma puts the last name first, and accented capitals inside a word must be lowered.
  names.CaseMode = pcmProper;
  names.SplitFullName(
      "PE\xD1"
      "A, JOS\xC9 \xC1NGEL",
      lines);
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"TITLE=", "FIRSTNAME=Jos\xE9", "MIDDLENAME=\xC1ngel",
                                                      "LASTNAME=Pe\xF1"
                                                      "a",
                                                      "SUFFIX="}));
}

// A post-office box is found however the clerk spells "P.O.", and leaves no street.
TEST_F(ShippedWordListsTest, EverySpellingOfAPostOfficeBoxGivesTheBoxAlone) {
  // StripPunctuation keeps its default here. The list adds the short form POB and an
  // all-lower-case spelling, and the exact comparison shows that no STREETNAME line is left over
  // from the box words.
  TAddressParser addresses(cache_);
  TStringList lines;
  for (const char* box : {"P O BOX 55", "PO BOX 55", "BOX 55", "P.O. BOX 55", "POB 55", "p o box 55"}) {
    SCOPED_TRACE(box);
    addresses.SplitStrings(ListOf({box, "LANSING MI 48933"}), lines);
    EXPECT_EQ(LinesOf(lines),
              (std::vector<std::string>{"POBOX=55", "ZIPCODE=48933", "CITY=LANSING", "STATE=MI", "COUNTRY="}));
  }
}

}  // namespace
