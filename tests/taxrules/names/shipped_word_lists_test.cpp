/*
 * Loads the word-list INI into a parser cache, first checks that the lists hold words, then runs
 * the full-name and address parsers over typical input. Both parsers are built from the same
 * cache, and one line list is handed to successive calls, so a parse has to replace what the one
 * before left. Results are compared as KEY=value lines, mostly with their order.
 */
#include <gtest/gtest.h>

#include "taxrules/names/address_parser.h"
#include "taxrules/names/full_name_parser.h"
#include "taxrules/names/parser_fixture.h"
#include "taxrules/names/parser_ini_cache.h"

namespace {

// The word lists shipped with the program read every usual form.
class ShippedWordListsTest : public ::testing::Test {
 protected:
  const TParserINICache cache_{std::string(TAX_SOURCE_DIR) + "/resources/nameaddr.ini"};
};

TEST_F(ShippedWordListsTest, EverySectionHasWords) {
  for (const TParserWordList* list :
       {&cache_.StreetTypeMappings(), &cache_.States(), &cache_.SecUnit(), &cache_.Title(), &cache_.Suffix(),
        &cache_.BusinessWords(), &cache_.LastNameSuffixes(), &cache_.ProperCase(), &cache_.ProperCase2()})
    EXPECT_FALSE(list->IsEmpty());
}

TEST_F(ShippedWordListsTest, ParseUsualNamesAndAddresses) {
  TFullNameParser names(cache_);
  // Proper case turns DR into Dr and O'NEIL into O'Neil, while III and LLC keep their capitals.
  names.CaseMode = pcmProper;
  TStringList lines;
  names.SplitFullName("DR JOHN O'NEIL III", lines);
  EXPECT_EQ(LinesOf(lines),
            (std::vector<std::string>{"TITLE=Dr", "FIRSTNAME=John", "MIDDLENAME=", "LASTNAME=O'Neil", "SUFFIX=III"}));
  names.SplitFullName("SMITH FAMILY TRUST LLC", lines);
  EXPECT_EQ(lines.Values("LASTNAME"), "Smith Family Trust LLC");

  TAddressParser addresses(cache_);
  // "RR 2" stays whole as the street name, so its 2 does not become a STREETNBR line.
  addresses.SplitStrings(ListOf({"P.O. Box 12", "RR 2", "Grand Rapids, MI 49503"}), lines);
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"POBOX=12", "STREETNAME=RR 2", "ZIPCODE=49503",
                                                      "CITY=GRAND RAPIDS,", "STATE=MI", "COUNTRY="}));
  addresses.SplitStrings(ListOf({"4410 S Pennsylvania Avenue Suite 200", "Lansing MI 48910"}), lines);
  EXPECT_EQ(LinesOf(lines),
            (std::vector<std::string>{"STREETTYPE=AVE", "STREETNBR=4410", "STREETNAME=PENNSYLVANIA", "DIRECTION=S",
                                      "UNITNBR=STE 200", "ZIPCODE=48910", "CITY=LANSING", "STATE=MI", "COUNTRY="}));
}

}  // namespace
