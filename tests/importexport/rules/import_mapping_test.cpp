/*
 * Checks the levy mappings, which turn lines of Year/Season/Unit/Class/Levy=Levy into an SQL
 * expression that recodes uitaxcode. The first tests pass maps directly, the next look at the
 * registry of mappings, and the last stores options in the database and reads them through a
 * registered mapping. The registry is shared by the whole process, so mappings added by one test
 * remain for the others.
 */
#include "importexport/rules/codemaps/import_mapping.h"

#include <gtest/gtest.h>

#include "ground/values/assertion_failed.h"
#include "support/taxrules/rules/tax_rules_fixture.h"

namespace {

TStringList Map(std::initializer_list<const char*> lines) {
  TStringList map;
  for (const char* line : lines) map.Add(line);
  return map;
}

TEST(LevyRemapSql, ExpressionByPeriodAndLines) {
  struct Case {
    const char* name;
    TStringList map;
    const char* period;
    const char* sql;
  };
  // The code right of "=" is looked for and the last part on the left replaces it. A "*" adds no
  // condition, and a line for another year or season than the period's is left out; with no line
  // left, the result is the plain column. Codes are cut to three characters before their quotes
  // are doubled: "0'12" becomes "0'1" and then '0''1'. Lines keep their order, since the first
  // matching "when" wins.
  const Case cases[] = {
      {"empty map", Map({}), "W10", "uitaxcode"},
      {"year and class", Map({"2010/*/*/251/431=123"}), "W10",
       "case when (propertyclass='251' and uitaxcode='123') then '431' else uitaxcode end"},
      {"another year", Map({"2010/*/*/251/431=123"}), "W11", "uitaxcode"},
      {"summer line in a winter period", Map({"*/S/*/*/431=123"}), "W10", "uitaxcode"},
      {"unit and season", Map({"*/W/010/*/AB=CD", "*/S/010/*/XX=YY"}), "W24",
       "case when (taxunit='010' and uitaxcode='CD') then 'AB' else uitaxcode end"},
      {"quotes doubled, codes cut to three", Map({"*/*/0'12/2'01X/O'K=A'B"}), "W24",
       "case when (taxunit='0''1' and propertyclass='2''0' and uitaxcode='A''B') then 'O''K' else uitaxcode end"},
      {"lines in order", Map({"*/*/*/*/1=A", "*/*/*/201/2=B"}), "S09",
       "case when (uitaxcode='A') then '1' when (propertyclass='201' and uitaxcode='B') then '2' else uitaxcode end"},
  };
  for (const Case& c : cases) EXPECT_EQ(LevyRemapSQL(c.map, c.period), c.sql) << c.name;
}

TEST(LevyRemapSql, MalformedLineStopsTheRemap) {
  try {
    // The second line has only four parts left of "=". The good line before it does not help: the
    // whole remap is refused and no partial expression comes back.
    LevyRemapSQL(Map({"*/*/*/201/AB=CD", "2010/*/251/431=123"}), "W10");
    ADD_FAILURE() << "accepted";
  } catch (const EAssertionFailed& error) {
    EXPECT_STREQ(error.what(), "Incorrectly formed levy mapping found. Check mapping in system preferences.");
  }
}

TEST(ImportMappingRegistry, ListsTheGlobalThenTheBsaMap) {
  const auto& mappings = ImpMappings();
  // At least two, not exactly two, because another test in this process may have registered a
  // mapping already.
  ASSERT_GE(mappings.size(), 2u);
  struct Expected {
    const char* name;
    const char* section;
    const char* nameDesc;
    const char* helpStart;
  };
  const Expected expected[] = {
      {"Global Levies", "GlobalLevy", "Yr/Sn/TU/Class/Levy", "In left column, enter Year/Season/Taxunit/Class/Levy"},
      {"BSA Class/Levy", "BSAClassLevy", "BSA Yr/Sn/TU/Class/Levy", "In BSA column, enter Year/Season/Taxunit"},
  };
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(mappings[i]->MappingName, expected[i].name);
    EXPECT_EQ(mappings[i]->INISectionName, expected[i].section);
    EXPECT_EQ(mappings[i]->NameDesc, expected[i].nameDesc);
    EXPECT_EQ(mappings[i]->ValueDesc, "Mavrel Levy");
    std::string help;
    mappings[i]->GetMapHelp(help);
    // A search that may match only at position 0 tests that the help begins with the text.
    EXPECT_EQ(help.rfind(expected[i].helpStart, 0), 0u) << help;
    EXPECT_NE(help.find("(e.g. 2010/*/*/251/431). In Mavrel column, enter the equivalent Mavrel levy code."),
              std::string::npos);
  }
  EXPECT_EQ(VNSLevyImportMapping(), mappings[0].get());
}

TEST(ImportMappingRegistry, AMapRegisteredLaterFollowsTheBuiltInOnes) {
  // The registry takes over ownership, and the returned pointer stays usable for as long as it
  // holds the mapping.
  TVNSImportMapping* added = RegisterImpMapping(
      std::make_unique<TVNSImportMapping>("County Classes", "CountyClass", "Mavrel Class", "County Class"));
  const auto& mappings = ImpMappings();
  ASSERT_GE(mappings.size(), 3u);
  EXPECT_EQ(mappings[0]->MappingName, "Global Levies");
  EXPECT_EQ(mappings[1]->MappingName, "BSA Class/Levy");
  EXPECT_EQ(mappings.back().get(), added);
  EXPECT_EQ(added->INISectionName, "CountyClass");
}

class ImportMappingStoredTest : public TaxRulesDatabaseTest {};

TEST_F(ImportMappingStoredTest, MapIsReadFromItsSectionAgainOnEveryUse) {
  // The option name is "INI.", the section, "=" and the left side of the line; the right side is
  // the option's value.
  Commit("insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('INI.GlobalLevy=2010/*/*/251/431', '123')");
  Commit("insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('INI.BSAClassLevy=*/*/*/*/9', '8')");
  std::string sql;
  VNSLevyImportMapping()->GetRemapSQL("W10", sql);
  EXPECT_EQ(sql, "case when (propertyclass='251' and uitaxcode='123') then '431' else uitaxcode end");

  Commit("delete from QV_SYSOPTIONS where OPTIONNAME starting with 'INI.GlobalLevy='");
  // No Reset comes between the delete and this call, so the result shows that the map was read
  // again and not kept from the first use. The BSA map still has its one line, as each mapping
  // reads only its own section.
  VNSLevyImportMapping()->GetRemapSQL("W10", sql);
  EXPECT_EQ(sql, "uitaxcode");
  EXPECT_EQ(ImpMappings()[1]->GetMap().Count(), 1);
  VNSLevyImportMapping()->Reset();
}

}  // namespace
