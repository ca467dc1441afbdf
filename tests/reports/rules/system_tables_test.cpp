/*
 * Prints code tables through report templates whose procedure word carries the table's name in
 * parentheses. The name is first checked on its own; the other tests run whole reports through
 * EditViewExistingReport and read the text of the newest captured PDF, or expect the run to be
 * refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "reportframework/rules/report_dispatch.h"
#include "reports/rules/system/jx_system_tables_exec.h"
#include "support/reports/rules/parcel_report_fixture.h"

namespace {

using SystemTablesTest = ParcelReportTest;

// The name within the word's parentheses, trimmed; a word without them whole.
TEST(SystemTableNameTest, TheNameComesFromTheProcedureWord) {
  // A missing closing parenthesis is tolerated: the name then runs to the end of the word.
  struct Case {
    const char* word;
    const char* name;
  } cases[] = {{"JX_SYSTEMTABLE( VIEW_CLASSES )", "VIEW_CLASSES"},
               {"JX_SYSTEMTABLE", "JX_SYSTEMTABLE"},
               {"JX_SYSTEMTABLE( VIEW_TAXUNITS", "VIEW_TAXUNITS"}};
  for (const Case& c : cases) EXPECT_EQ(TVNSJXSystemTablesExec::TableNameOf(c.word), c.name) << c.word;
}

// The property classes printed from their template, in the table's rows.
TEST_F(SystemTablesTest, ThePropertyClassesPrintTheirRows) {
  TStringList criteria;
  EditViewExistingReport(Report("standard/system/Classes.rtm"), "VIEW", &criteria, true, true, nullptr);
  ExpectPagesAsReviewed("system_classes", 1);
  const std::string text = PdfPages(Capture->Files.back()).at(0);
  // Each search starts where the previous code was found, so 251 printed only above 201 would be
  // missed. This checks the order as well as the presence.
  size_t at = 0;
  for (const char* code : {"201", "251", "401", "402"}) {
    at = text.find(code, at);
    EXPECT_NE(at, std::string::npos) << code << " in order\n" << text;
  }
}

// Each code table's template prints its rows.
TEST_F(SystemTablesTest, EachCodeTablePrintsItsRows) {
  // The TaxAuthorities case needs this row; the other two tables are expected to hold theirs from
  // the fixture.
  Commit("insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('CNTY', 'County', 1)");
  struct Case {
    const char* file;
    std::vector<const char*> texts;
  } cases[] = {{"TaxUnits.rtm", {"Tax Units", "010", "Sample Township", "020", "Second Township"}},
               {"TaxAuthorities.rtm", {"Tax Authorities", "CNTY", "County"}},
               {"DistrictCodes.rtm", {"District Codes", "01", "District 01", "02", "District 02"}}};
  for (const Case& c : cases) {
    TStringList criteria;
    EditViewExistingReport(Report(std::string("standard/system/") + c.file), "VIEW", &criteria, true, true, nullptr);
    const std::string text = PdfPages(Capture->Files.back()).at(0);
    for (const char* expected : c.texts)
      EXPECT_NE(text.find(expected), std::string::npos) << c.file << ": " << expected;
  }
}

// A name that is no table or view of the database, or no plain name, stops
// the run before any SQL names it.
TEST_F(SystemTablesTest, ANameThatIsNoTableOrViewIsRefused) {
  // The second word names two tables with an alias, which could pass as a from clause, so it must
  // be refused for its form.
  for (const char* word : {"JX_SYSTEMTABLE( NO_SUCH_VIEW )", "JX_SYSTEMTABLE( CLASSES C, RDB$DATABASE )"}) {
    // The label RTMDMNAME alone selects the run: its caption joins JXPARCELDM and the procedure
    // word with "&".
    const std::string file = Program->Write("REPORTS/custom.rtm",
                                            "object R: Report\n  object Binding: Label\n"
                                            "    UserName = 'RTMDMNAME'\n    Caption = 'JXPARCELDM&" +
                                                std::string(word) + "'\n  end\nend\n");
    TStringList criteria;
    try {
      EditViewExistingReport(file, "VIEW", &criteria, true, true, nullptr);
      ADD_FAILURE() << word;
    } catch (const EUnknownSystemTable& error) {
      // The message quotes the extracted name, not the whole procedure word.
      EXPECT_EQ(std::string(error.what()), "Unknown table or view " + TVNSJXSystemTablesExec::TableNameOf(word));
    }
  }
}

}  // namespace
