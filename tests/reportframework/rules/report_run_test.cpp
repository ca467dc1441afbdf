/*
 * Runs a small tax report against a test procedure and checks the whole path: building the select,
 * fetching rows in packets, counting non-zero lines, and printing, editing or refiltering the
 * result. TTestRunReport supplies the procedure name and parameters, the fixture supplies the
 * database, templates and fake user interface, and the tests compare the report's tables with what
 * the fakes recorded. Settings such as Rows, the sort order and the criteria have to be in place
 * before the run starts. The refilter step is held outside the report, so it is cleared after each
 * test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "foundation/services/storage/qor_ibx_models_storage.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "platform/report/row_source.h"
#include "reportframework/rules/qv_rpt_common_exec1.h"
#include "reportframework/rules/report_refilter.h"
#include "reportframework/rules/report_run_state.h"
#include "reportframework/rules/report_sql.h"
#include "support/reportframework/rules/capture_device.h"
#include "support/reportframework/rules/report_run_fixture.h"

namespace {

using report::ColumnType;
using report::Value;

// A tax report over the test procedure: the rows, an owner to keep and a
// payoff date as the clerk types it.
class TTestRunReport : public TVNSQVRptCommonExec1 {
 public:
  // The names in this list become the parameters of the select, so SetParameters must bind them by
  // the same names.
  explicit TTestRunReport(const std::string& fileName) : TVNSQVRptCommonExec1(fileName) {
    SetProcedureName("TEST_RPT_EXEC");
    SetParameterList(":Rows_In, :Owner_In, :PayoffDate_In");
  }
  void SetParameters() override {
    // The base class binds first, so the values below have the last word. Empty texts are skipped,
    // which leaves those parameters as the base set them.
    TVNSQVRptCommonExec1::SetParameters();
    qrySQL().ParamByName("Rows_In").SetInteger(Rows);
    if (!Owner.empty()) qrySQL().ParamByName("Owner_In").SetString(Owner);
    if (!Payoff.empty()) qrySQL().ParamByName("PayoffDate_In").SetString(Payoff);
  }
  int Rows = 10;
  std::string Owner;
  std::string Payoff;
};

class ReportRunBaseTest : public ReportRunTest {
 protected:
  void TearDown() override {
    // A step may hold references to locals of its test, such as the answer flag, so it must not
    // outlive that test.
    SetReportRefilterStep(nullptr);
    ReportRunTest::TearDown();
  }
  // The texts of one column of the report rows, in view order.
  static std::vector<std::string> Column(TVNSQVReport& report, const std::string& name) {
    std::vector<std::string> values;
    report::Table& rows = report.DM().tblParcels();
    for (size_t i = 0; i < rows.size(); ++i) values.push_back(rows.value(i, name).AsText());
    return values;
  }
  // The totals table holds one row whose ParcelNbr column is the number of counted lines. The
  // result is -1 if there is not exactly one row, so a missing total cannot pass for a count of 0.
  static int64_t TotalsCount(TVNSQVReport& report) {
    report::Table& totals = report.DM().cdsTotals();
    return totals.size() == 1 ? totals.value(0, "ParcelNbr").AsInteger() : -1;
  }
};

TEST_F(ReportRunBaseTest, TheSelectListIsTheTemplatesFieldsTheProcedureGives) {
  struct Case {
    std::vector<std::string> fields;
    std::string mode;
    std::string expected;
  };
  // Fields the procedure does not give are dropped, and if none is left the select falls back to
  // "*". EDIT takes "*" even when the template's fields are all known.
  const std::vector<Case> cases = {
      {{"ParcelNbr", "OwnerName", "Levy_Current"}, "VIEW", "ParcelNbr,OwnerName,Levy_Current"},
      {{}, "VIEW", "*"},
      {{"NotAnOutput", "NorThis"}, "VIEW", "*"},
      {{"ParcelNbr", "NotAnOutput"}, "VIEW", "ParcelNbr"},
      {{"ParcelNbr", "OwnerName"}, "EDIT", "*"},
  };
  int n = 0;
  for (const Case& c : cases) {
    TTestRunReport report(WriteTemplate("select" + std::to_string(++n) + ".rtm", c.fields, {}, c.fields.size() == 3));
    report.SetReportMode(c.mode);
    report.AddSQL_StartTransaction();
    // The report builds its list in lower case, so the expected text is lowered too. The cast to
    // unsigned char is needed because tolower is undefined for negative values.
    const std::string lowered = c.expected == "*" ? "*" : [&] {
      std::string text = c.expected;
      for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      return text;
    }();
    EXPECT_EQ(report.ColumnSelectList, lowered) << n;
    EXPECT_EQ(report.qrySQL().Sql(), "Select " + lowered + " from TEST_RPT_EXEC(:Rows_In, :Owner_In, :PayoffDate_In) ")
        << n;
    // The count is known after this one step, before any ViewReport; 10 is the default of Rows.
    EXPECT_EQ(report.RecordCount, 10) << n;
  }
}

TEST_F(ReportRunBaseTest, SortFieldsAreFetchedAndOrderTheRows) {
  TTestRunReport report(WriteTemplate("sorted.rtm", {"ParcelNbr"}, {"Levy_Current"}, false));
  report.Rows = 8;
  // OwnerName is not in the template, yet it has to be selected for the sort to work, so it
  // appears at the end of the select list.
  report.SetOrderBy("order by OwnerName desc, ParcelNbr");
  report.ViewReport();
  EXPECT_EQ(report.ColumnSelectList, "parcelnbr,levy_current,ownername");
  // Owners repeat every four rows, so P000003 and P000007 share the owner that sorts last.
  // Descending order puts this pair first, and ParcelNbr orders the rows within it.
  EXPECT_EQ(Column(report, "ParcelNbr"), (std::vector<std::string>{"P000003", "P000007", "P000002", "P000006",
                                                                   "P000001", "P000005", "P000004", "P000008"}));
  EXPECT_EQ(ScreenPrints, 1);
}

TEST_F(ReportRunBaseTest, AThousandRowsComeInPacketsCountedAgainstTheCountPlusTwo) {
  TTestRunReport report(TestTemplate());
  report.Rows = 1000;
  report.ViewReport();
  EXPECT_EQ(report.RecordCount, 1000);
  EXPECT_EQ(report.DM().tblParcels().size(), 1000u);
  EXPECT_NE(std::find(Ui.Counts.begin(), Ui.Counts.end(), "200 of 1002"), Ui.Counts.end());
  // The shown total is 1000 + 2, so the progress stays short of its end even when every row has
  // arrived.
  EXPECT_EQ(Ui.Counts.back(), "1000 of 1002");
  EXPECT_EQ(TotalsCount(report), 800);  // every fifth row is all zero
  EXPECT_TRUE(report.Completed);
  EXPECT_EQ(ScreenPrints, 1);
  EXPECT_GT(PrintedPages, 1u);
  EXPECT_TRUE(Dialogs.Messages().empty());
  // Every lock taken on the user interface during the run has been given back.
  EXPECT_EQ(Ui.Locks, 0);
}

TEST_F(ReportRunBaseTest, CancelAfterTheSecondPacketPrintsNothingAndSaysNothing) {
  Ui.CancelAtRows = 10;  // packets of 5 rows
  TTestRunReport report(TestTemplate());
  report.Rows = 1000;
  report.ViewReport();
  EXPECT_FALSE(report.Completed);
  // The rows fetched before the cancel stay in the table and the totals are taken over just these,
  // although nothing is printed.
  EXPECT_EQ(report.DM().tblParcels().size(), 10u);
  EXPECT_EQ(TotalsCount(report), 8);  // rows 5 and 10 are all zero
  EXPECT_EQ(ScreenPrints, 0);
  EXPECT_TRUE(Dialogs.Messages().empty());
}

TEST_F(ReportRunBaseTest, NoRowsSaysSoAndPrintsNothing) {
  // The answer is queued before the run, since the message appears while ViewReport is still
  // working.
  Dialogs.QueueMessageAnswer(mrOk);
  TTestRunReport report(TestTemplate());
  report.Rows = 0;
  report.ViewReport();
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, "No records were found that match the specified criteria.");
  EXPECT_EQ(Dialogs.Messages()[0].DialogType, mtInformation);
  EXPECT_EQ(ScreenPrints, 0);
}

TEST_F(ReportRunBaseTest, OneRowPrintsAndThePrinterFlagChoosesThePrinter) {
  TTestRunReport report(TestTemplate());
  report.Rows = 1;
  TStringList criteria;
  // The criterion is handed over before the run and sends the output to the printer instead of the
  // screen, not in addition to it.
  criteria.Add("CKBTOPRINTER=TRUE");
  report.AssignUnitProp(criteria);
  report.ViewReport();
  EXPECT_EQ(PrinterPrints, 1);
  EXPECT_EQ(ScreenPrints, 0);
  EXPECT_EQ(report.DM().tblParcels().size(), 1u);
}

// A total printed in the page head looks ahead over the lines below it; a
// template without page-count variables still gets the pass that needs.
TEST_F(ReportRunBaseTest, ALookAheadTotalInTheHeadShowsTheTotalOfTheLinesBelowIt) {
  const std::string path = Folder().Path() + "/lookahead.rtm";
  // HeadTotal and FootTotal use the same field and the same format, so their printed texts can be
  // compared directly.
  std::ofstream(path, std::ios::binary) << "object TestReport: Report\n"
                                           "  DataPipeline = ppDBParcels\n"
                                           "  Margins = [0.5, 0.5, 0.5, 0.5]\n"
                                           "  object PageHead: HeaderBand\n"
                                           "    Height = 0.4\n"
                                           "    object Title: Label\n"
                                           "      Caption = 'Test Report'\n"
                                           "      Bounds = [0, 0, 3, 0.2]\n"
                                           "    end\n"
                                           "    object HeadTotal: Calc\n"
                                           "      Bounds = [5, 0, 2, 0.2]\n"
                                           "      DataField = 'Levy_Current'\n"
                                           "      DisplayFormat = '$#,0.00'\n"
                                           "    end\n"
                                           "  end\n"
                                           "  object Detail: DetailBand\n"
                                           "    Height = 0.2\n"
                                           "    object Parcel: Field\n"
                                           "      Bounds = [0, 0, 1.5, 0.2]\n"
                                           "      DataField = 'ParcelNbr'\n"
                                           "    end\n"
                                           "  end\n"
                                           "  object Foot: SummaryBand\n"
                                           "    Height = 0.2\n"
                                           "    object FootTotal: Calc\n"
                                           "      Bounds = [5, 0, 2, 0.2]\n"
                                           "      DataField = 'Levy_Current'\n"
                                           "      DisplayFormat = '$#,0.00'\n"
                                           "    end\n"
                                           "  end\n"
                                           "end\n";
  // Collects the texts sent to the screen device in printing order: the title first, then the
  // head's total, and the foot's total last.
  TScopedCaptureDevice screen("Screen");
  TTestRunReport report(path);
  report.Rows = 3;
  report.ViewReport();
  const std::vector<std::string>& texts = screen.Prints.Texts;
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0], "Test Report");
  // Without this check, two totals that both stayed at zero would pass the comparison below.
  EXPECT_NE(texts.back(), "$0.00");
  EXPECT_EQ(texts[1], texts.back()) << "the head's total is the foot's";
}

TEST_F(ReportRunBaseTest, EditOpensTheEditorOnNoRowsWithoutSaveForAClerkWithoutTheRight) {
  TTestRunReport report(TestTemplate());
  report.Rows = 0;
  // Unlike a view, editing goes on without rows and without the "No records" message, because the
  // template can be designed on the columns alone.
  report.EditReport();
  EXPECT_EQ(Ui.Designs, 1);
  EXPECT_FALSE(Ui.DesignSaveAllowed);
  EXPECT_EQ(Ui.DesignRows, 0u);
  EXPECT_EQ(report.ColumnSelectList, "*");
  EXPECT_GE(report.DM().tblParcels().findColumn("ACRES"), 0);  // every column for the editor
  EXPECT_TRUE(Dialogs.Messages().empty());
}

TEST_F(ReportRunBaseTest, ClerkDatesReachTheProcedureAsIsoDates) {
  TTestRunReport report(WriteTemplate("dates.rtm", {"PayoffText"}, {}, false));
  report.Rows = 1;
  // Given as typed text. The procedure hands its parameter back as PayoffText, so the check sees
  // the form in which the date arrived.
  report.Payoff = "03/15/2025";
  report.ViewReport();
  EXPECT_EQ(Column(report, "PayoffText"), std::vector<std::string>{"2025-03-15"});
}

TEST_F(ReportRunBaseTest, ARefilterThatFindsNothingWarnsAndKeepsTheRowsShown) {
  TTestRunReport report(TestTemplate());
  report.ViewReport();
  ASSERT_EQ(report.DM().tblParcels().size(), 10u);
  const std::vector<std::string> shown = Column(report, "ParcelNbr");

  SetReportRefilterStep(
      [](TVNSQVReport& target, TStringList& criteria, bool, bool, const std::string&, const TStringList*) {
        criteria.Add("CBTAXPERIOD=24W");
        // The cast holds because the step is called with the report under test. No row has this
        // owner, so the new fetch comes back empty.
        static_cast<TTestRunReport&>(target).Owner = "NOBODY";
        return true;
      });
  Dialogs.QueueMessageAnswer(mrOk);
  // False tells the preview to keep its pages: the empty result is thrown away, and rows and
  // totals are those of the first run.
  EXPECT_FALSE(report.OnBeforeAutoSearchCreate());
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].DialogType, mtWarning);
  EXPECT_EQ(Column(report, "ParcelNbr"), shown);
  EXPECT_EQ(TotalsCount(report), 8);
  EXPECT_TRUE(ReportRunState().ReuseReportNotation);
  // The criteria added by the step stay even though the rows did not change.
  EXPECT_EQ(report.RunCriteria.Values("CBTAXPERIOD"), "24W");
}

TEST_F(ReportRunBaseTest, ARefilterThatFindsRowsReplacesThemAndACancelledOneDoesNot) {
  TTestRunReport report(TestTemplate());
  report.ViewReport();
  bool answer = true;
  // The answer is captured by reference, so the same step first accepts and later cancels.
  SetReportRefilterStep([&answer](TVNSQVReport& target, TStringList&, bool showDialog, bool, const std::string&,
                                  const TStringList* keyList) {
    EXPECT_TRUE(showDialog);
    EXPECT_EQ(keyList, nullptr);
    static_cast<TTestRunReport&>(target).Owner = "BAKER";
    return answer;
  });
  EXPECT_TRUE(report.OnBeforeAutoSearchCreate());
  // Three of the ten default rows belong to BAKER, and they take the place of the earlier rows.
  EXPECT_EQ(Column(report, "OwnerName"), (std::vector<std::string>{"BAKER", "BAKER", "BAKER"}));
  EXPECT_TRUE(report.Refiltering);

  // From here the step reports a cancel, so the call returns false and the three rows stay.
  answer = false;
  static_cast<TTestRunReport&>(report).Owner = "";
  EXPECT_FALSE(report.OnBeforeAutoSearchCreate());
  EXPECT_EQ(report.DM().tblParcels().size(), 3u);
  EXPECT_EQ(ScreenPrints, 1);  // the preview lays its pages out again, the run prints no second time
}

TEST_F(ReportRunBaseTest, ZeroLinesAreCountedByTheChosenRule) {
  TTestRunReport report(TestTemplate());
  report::Table rows;
  rows.defineColumns({{"ParcelNbr", ColumnType::String, 25},
                      {"Levy_Current", ColumnType::Currency, 0},
                      {"Paid_Current", ColumnType::Float, 0}});
  // Rows 1 and 4 are all zero, as an empty value counts like 0. Rows 2 and 3 are not: one raw
  // currency unit or 0.5 is enough, so amounts must not be rounded before the test.
  const std::vector<std::pair<Value, Value>> amounts = {{Value::Money(Currency::FromUnits(0)), Value::Float(0)},
                                                        {Value::Money(Currency::FromRaw(1)), Value::Float(0)},
                                                        {Value(), Value::Float(0.5)},
                                                        {Value(), Value()}};
  for (const auto& [levy, paid] : amounts) {
    rows.append().set("ParcelNbr", Value::Text("P")).set("Levy_Current", levy).set("Paid_Current", paid).post();
  }
  report.DM().SwapParcels(rows);
  struct Case {
    bool zeroLinesOnly, printAllZero;
    std::vector<std::string> money;
    int expected;
  };
  // ZeroLinesOnly counts the two zero rows and wins over PrintAllZero, which alone counts all
  // four. With neither set, the two non-zero rows count. Text columns and unknown names are
  // ignored, so a list with only ParcelNbr leaves no amount to look at, every row is all zero and
  // the count is 0.
  const std::vector<Case> cases = {
      {true, false, {"levy_current", "paid_current", "parcelnbr", "nosuchfield"}, 2},
      {false, true, {"levy_current", "paid_current"}, 4},
      {true, true, {"levy_current", "paid_current"}, 2},
      {false, false, {"levy_current", "paid_current", "parcelnbr"}, 2},
      {true, false, {}, 4},  // no money column: every row counts as all zero
      {false, false, {"ParcelNbr"}, 0},
  };
  for (const Case& c : cases) {
    report.ZeroLinesOnly = c.zeroLinesOnly;
    report.PrintAllZero = c.printAllZero;
    // One report serves all cases, so the columns of the previous case have to go first.
    report.NumericColumns.Clear();
    for (const std::string& name : c.money) report.NumericColumns.Add(name);
    report.CheckZeroValues();
    EXPECT_EQ(report.LinesCounted, c.expected) << c.zeroLinesOnly << c.printAllZero << c.money.size();
  }
}

TEST_F(ReportRunBaseTest, TheRunLeavesTheLoginTransactionAsItWas) {
  TProcedureWork work(Store());  // a screen's change, not yet applied
  std::unique_ptr<db::Statement> pending = Store().GetNewQuery();
  // Executed but not committed, so only statements in the login transaction can see this row.
  pending->SetSql("insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('TEST.PENDING', 'Y')");
  pending->Execute();
  pending->Close();
  {
    TTestRunReport report(TestTemplate());
    report.ViewReport();
    report.DM().LoadAuthorityHeadings(false);
    // The headings turn options into columns; this one is absent because the report reads outside
    // the login transaction.
    EXPECT_LT(report.DM().cdsSysOptions().findColumn("TEST.PENDING"), 0);
  }
  EXPECT_TRUE(Store().Transaction().Active());
  // Count sees committed data only and finds nothing, while the statement below finds the row.
  // Together they show that the run neither committed nor rolled back the pending change.
  EXPECT_EQ(Count("select count(*) from QV_SYSOPTIONS where OPTIONNAME = 'TEST.PENDING'"), 0);
  pending->SetSql("select count(*) from QV_SYSOPTIONS where OPTIONNAME = 'TEST.PENDING'");
  pending->Execute();
  EXPECT_EQ(pending->Fields(0).AsInteger(), 1);  // still there, still pending
  pending->Close();
}

TEST_F(ReportRunBaseTest, AnInjectedSortFieldStopsTheRunBeforeAnySql) {
  TTestRunReport report(TestTemplate());
  TStringList criteria;
  // The sort text goes into the SQL as it stands and cannot be bound like a value, so anything
  // that is not a field name has to be refused.
  criteria.Add("ORDERBY1=ParcelNbr; drop table x");
  report.AssignUnitProp(criteria);
  report.SetOrderBy(report.GetOrderByIs());
  const int64_t before = ProcedureCalls();
  try {
    report.ViewReport();
    FAIL() << "the run went on";
  } catch (const EReportSortField& error) {
    EXPECT_NE(std::string(error.what()).find("ParcelNbr; drop table x"), std::string::npos);
  }
  // The call count is unchanged, so the exception came before the procedure ran, and it leaves no
  // lock behind.
  EXPECT_EQ(ProcedureCalls(), before);
  EXPECT_EQ(ScreenPrints, 0);
  EXPECT_EQ(Ui.Locks, 0);
}

TEST_F(ReportRunBaseTest, ASubRunFetchesForItsCallerAndPrintsNothing) {
  TTestRunReport report(TestTemplate());
  // The hook runs before the parameters are bound, so the 4 set here replaces the default of 10
  // rows.
  report.OnBeforeSetParameters = [](TVNSQVRptMainCommonExec& sub) { static_cast<TTestRunReport&>(sub).Rows = 4; };
  report.SetReportMode("VIEW");
  report.ExecuteAsSubReport();
  EXPECT_EQ(report.DM().tblParcels().size(), 4u);
  // The data is there for the caller, but both pipelines are hidden.
  EXPECT_FALSE(report.DM().Pipeline("Parcels").visible);
  EXPECT_FALSE(report.DM().Pipeline("Totals").visible);
  EXPECT_EQ(ScreenPrints, 0);
  EXPECT_EQ(Ui.ProgressWindows, 1);
}

TEST_F(ReportRunBaseTest, OrderTextsSkipOnlyTheExactNoneWords) {
  TTestRunReport report(TestTemplate());
  TStringList criteria;
  // Each list knows one spelling: the sort fields skip "<NONE>" and the display names skip
  // "<None>", and the other spelling is kept as ordinary text. The descending flag must be exactly
  // "TRUE", so the "True" of the fourth field adds no DESC.
  for (const char* line : {"ORDERBY1=OwnerName", "UIORDERBY1=Owner Name", "DESCENDING1RADIOBUTTON=TRUE",
                           "ORDERBY2=<NONE>", "UIORDERBY2=<None>", "ORDERBY3=<None>", "UIORDERBY3=<NONE>",
                           "ORDERBY4=ParcelNbr", "UIORDERBY4=Parcel", "DESCENDING4RADIOBUTTON=True"})
    criteria.Add(line);
  report.AssignUnitProp(criteria);
  EXPECT_EQ(report.GetOrderByIs(), "OwnerName DESC , <None>, ParcelNbr");
  EXPECT_EQ(report.GetUIOrderByIs(), "Owner Name, <NONE>, Parcel");
  EXPECT_EQ(report.GetUIOrderByIsWithDesc(), "Owner Name DESC , <NONE>, Parcel");
  EXPECT_EQ(report.UIOrderBy, "Owner Name, <NONE>, Parcel");
}

}  // namespace
