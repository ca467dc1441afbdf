/*
 * Checks the text and state helpers behind a report run. Select and order texts are built first,
 * ParseOrderFields then admits only plain field names, and TReportStatement finds the parameters
 * in its SQL and can show that text with their values filled in. The progress tests depend on call
 * order: the record count is set before the counter moves. No test here opens a database.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reportframework/rules/report_progress.h"
#include "reportframework/rules/report_sql.h"
#include "reportframework/rules/report_statement.h"

namespace {

TEST(ReportSqlTest, SelectTextsFollowParametersAndCondition) {
  struct Case {
    std::string what, parameters, where, expected;
  };
  // Blank parameters give no parentheses, yet a blank condition still gives a WHERE: only an empty
  // one is left out. Three blanks as the condition therefore end the text with WHERE and those
  // blanks.
  const std::vector<Case> cases = {
      {"a,b", ":X, :Y", "c = 1", "Select a,b from P(:X, :Y)  WHERE c = 1"},
      {"a,b", "", "c = 1", "Select a,b from P  WHERE c = 1"},
      {"*", "  ", "", "Select * from P "},
      {"*", ":X", "   ", "Select * from P(:X)  WHERE    "},
      {"count(*)", ":X", "", "Select count(*) from P(:X) "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReportSelectSql(c.what, "P", c.parameters, ReportWherePart(c.where)), c.expected) << c.expected;
  }
}

TEST(ReportSqlTest, AddCommaFollowsOnlyAText) {
  EXPECT_EQ(AddComma("TAXYEAR"), "TAXYEAR, ");
  EXPECT_EQ(AddComma(""), "");
}

TEST(ReportSqlTest, PacketsAreAboutTwoHundredRoundedHalfToEven) {
  // The packet is the count divided by 200, rounded, and at least 1. 300 is 1.5 and gives 2, 500
  // is 2.5 and also gives 2, 700 is 3.5 and gives 4; 99 would round to 0 and is raised to 1.
  const std::vector<std::pair<int, int>> cases = {{0, 1},   {99, 1},  {250, 1},  {300, 2},
                                                  {500, 2}, {700, 4}, {1000, 5}, {40000, 200}};
  for (const auto& [count, packet] : cases) EXPECT_EQ(ReportPacketSize(count), packet) << count;
}

TEST(ReportSqlTest, OrderListsGiveIndexFieldsWithTheirDirection) {
  const std::vector<TReportOrderField> fields =
      ParseOrderFields(ReportOrderFields("order by OwnerName desc, ParcelNbr"));
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].name, "ownername");
  EXPECT_TRUE(fields[0].descending);
  EXPECT_EQ(fields[1].name, "parcelnbr");
  EXPECT_FALSE(fields[1].descending);

  // A second list, when given, wins over the first. It is trimmed and lower-cased but keeps its
  // semicolon, which ParseOrderFields would refuse.
  EXPECT_EQ(ReportOrderFields("OwnerName", " TaxPeriod; ParcelNbr "), "taxperiod; parcelnbr");
  EXPECT_TRUE(ParseOrderFields(" , ").empty());
  // The suffix a sort level carries in the filter criteria.
  EXPECT_TRUE(ParseOrderFields("ParcelNbr DESC , OwnerName").at(0).descending);
}

TEST(ReportSqlTest, SortFieldsMustBeIdentifiers) {
  for (const char* bad :
       {"ParcelNbr; drop table x", "OwnerName desc desc", "a)b", "(select 1)", "x--", "\"Owner Name\"", "<None>"}) {
    // ADD_FAILURE lets the loop go on, so one accepted text does not hide the result of the next.
    try {
      ParseOrderFields(bad);
      ADD_FAILURE() << bad << " was taken";
    } catch (const EReportSortField& error) {
      EXPECT_NE(std::string(error.what()).find(bad), std::string::npos) << error.what();
    }
  }
  for (const char* good : {"ParcelNbr", "owner_name DESC", "RDB$X desc", "Levy2"}) {
    EXPECT_NO_THROW(ParseOrderFields(good)) << good;
  }
}

TEST(ReportStatementTest, ParametersAreFoundWithoutCaseStartNullAndTraceWithTheirValues) {
  TReportStatement query;
  // The colon inside the quoted ':Quoted' is plain text, so four parameters are found, not five.
  query.SetSql("Select * from P(:TaxPeriod_In, :Year, :PayoffDate, :Name) where x = ':Quoted'");
  ASSERT_EQ(query.ParamCount(), 4u);
  EXPECT_NE(query.FindParam(" taxperiod_in "), nullptr);
  EXPECT_EQ(query.FindParam("Quoted"), nullptr);
  EXPECT_TRUE(query.ParamByName("YEAR").IsNull());
  EXPECT_THROW(query.ParamByName("Missing"), std::exception);

  query.ParamByName("taxperiod_in").SetString("24W");
  query.ParamByName("Year").SetInteger(2024);
  query.ParamByName("PayoffDate").SetString("3/5/2025");
  // Name was not set and shows as a bare null, while the typed date has already become its ISO
  // form.
  EXPECT_EQ(query.TraceText(), "Select * from P('24W', 2024, '2025-03-05', null) where x = ':Quoted'");

  query.ClearParameters();
  EXPECT_TRUE(query.ParamByName("Year").IsNull());
}

TEST(ReportStatementTest, OnlyWholeClerkDatesAreBoundAsIsoDates) {
  // A text is rewritten only when the whole of it is an existing month/day/year date with a
  // four-digit year. 02/30/2025 has the form, but there is no such day, so it stays as typed.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"03/15/2025", "2025-03-15"}, {"3/5/2025", "2025-03-05"},   {" 12/31/1999 ", "1999-12-31"},
      {"02/30/2025", "02/30/2025"}, {"03/15/25", "03/15/25"},     {"12-345-678", "12-345-678"},
      {"1/2/3/2025", "1/2/3/2025"}, {"2025-03-15", "2025-03-15"}, {"", ""}};
  for (const auto& [typed, bound] : cases) {
    TReportParam param("PayoffDate1");
    param.SetString(typed);
    EXPECT_EQ(param.AsText(), bound) << typed;
  }
}

TEST(ReportProgressTest, CountModesShowTheirTexts) {
  struct Case {
    int count;
    bool labels;
    std::string record;
    int maximum;
  };
  // Minus one hides the labels and leaves a maximum of 100. Minus two and minus three replace the
  // record text and, like a count of 0, set the maximum to 0.
  const std::vector<Case> cases = {{-1, false, "Record:", 100},
                                   {-2, true, "Calculating number of records...", 0},
                                   {-3, true, "Preparing report, please wait...", 0},
                                   {0, true, "Record:", 0},
                                   {1002, true, "Record:", 1002}};
  for (const Case& c : cases) {
    TReportProgress progress;
    progress.SetNbrofRecords(c.count);
    EXPECT_EQ(progress.LabelsVisible(), c.labels) << c.count;
    EXPECT_EQ(progress.RecordLabel(), c.record) << c.count;
    EXPECT_EQ(progress.Maximum(), c.maximum) << c.count;
    EXPECT_EQ(progress.Position(), 0) << c.count;
  }
}

TEST(ReportProgressTest, ZeroRecordsNeverMoveTheCounter) {
  TReportProgress progress;
  progress.SetNbrofRecords(0);
  progress.SetStepPos(5);
  progress.IncrementBar();
  progress.StepTo(40);
  EXPECT_EQ(progress.RecordLabel(), "Record:");
  EXPECT_EQ(progress.CountLabel(), "");
  EXPECT_EQ(progress.Position(), 0);
}

TEST(ReportProgressTest, TheCounterShowsPositionOfMaximum) {
  TReportProgress progress;
  progress.SetNbrofRecords(1002);
  // IncrementBar moves by this step, so 195 becomes 200; StepTo(5000) further down stops at the
  // maximum of 1002.
  progress.SetStepPos(5);
  progress.StepTo(195);
  progress.IncrementBar();
  EXPECT_EQ(progress.CountLabel(), "200 of 1002");
  progress.StepTo(5000);
  EXPECT_EQ(progress.CountLabel(), "1002 of 1002");
}

TEST(ReportProgressTest, CancelCountsOnlyWhileEnabledAndStays) {
  TReportProgress progress;
  progress.SetDisableCancel(true);
  progress.CancelButtonClick();
  EXPECT_EQ(progress.CancelState(), TReportProgress::Running);
  progress.SetDisableCancel(false);
  progress.CancelButtonClick();
  progress.CancelButtonClick();
  EXPECT_EQ(progress.CancelState(), TReportProgress::Cancelled);
}

}  // namespace
