// The framework's report-language functions called from fixture templates'
// event code, the questions answered by scripted dialogs.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/report/device.h"
#include "reportframework/rules/qor_routines.h"
#include "reportframework/rules/report_options_routines.h"
#include "reportframework/rules/report_run_state.h"
#include "support/reportframework/rules/report_function_run.h"

namespace {

using report::Length;
using report::Value;

// The run state and the remembered options are global, so they are reset both before and after
// each test. Otherwise a notation or reuse flag from one test would change the answers in another.
class ReportFunctionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReportRunState() = {};
    ReportOptionsMemory() = {};
  }
  void TearDown() override {
    ReportRunState() = {};
    ReportOptionsMemory() = {};
  }
  TReportFunctionRun Run;
};

// Three calls in one run: a header expression and two in the detail's code.
const char* const NotationTemplate = R"(object Notes: Report
  DataPipeline = ppDBRows
  PaperWidth = 4
  PaperHeight = 4
  object Head: HeaderBand
    Height = 0.2
    object Note: Expression
      Bounds = [0, 0, 3, 0.2]
      Expression = 'AssignReportNotation'
    end
  end
  object Detail: DetailBand
    Height = 0.2
    object Line: Label
      Bounds = [0, 0, 3, 0.2]
    end
  end
  object Code: Script
    Target = Detail.BeforePrint
    Text = <<END_CODE
      Line.Caption := AssignReportNotation + "/" + AssignReportNotation
    END_CODE
  end
end
)";

// The template asks for the notation three times in a run, but only one input box may appear. The
// state variables are then set by hand to play a restored report and a fresh run.
TEST_F(ReportFunctionsTest, TheNotationIsAskedOncePerRunAndARestoredReportKeepsIt) {
  Run.Pipelines.add("ppDBRows", "Rows", &Run.Rows(1));
  Run.Dialogs.QueueInputBoxAnswer(mrOk, "Paid in full");
  // One answer is queued for three calls. The header prints it once, and the detail prints it
  // twice around the slash.
  EXPECT_EQ(Run.Texts(NotationTemplate), (std::vector<std::string>{"Paid in full", "Paid in full/Paid in full"}));
  ASSERT_EQ(Run.Dialogs.InputBoxes().size(), 1u);
  EXPECT_EQ(Run.Dialogs.InputBoxes()[0].Caption, "Report Notation");
  EXPECT_EQ(Run.Dialogs.InputBoxes()[0].Prompt,
            "If you would like to add a notation to this report, please enter it now.");

  // A re-filter that found nothing restores the report: no question.
  ReportRunState().ReportNotationCount = 0;
  // With the reuse flag set, the count of zero does not lead to a new question. The flag is used
  // up by that run, as the check below confirms.
  ReportRunState().ReuseReportNotation = true;
  EXPECT_EQ(Run.Texts(NotationTemplate), (std::vector<std::string>{"Paid in full", "Paid in full/Paid in full"}));
  EXPECT_EQ(Run.Dialogs.InputBoxes().size(), 1u);
  EXPECT_FALSE(ReportRunState().ReuseReportNotation);

  // The next run asks again; a box closed without OK gives no notation.
  ReportRunState().ReportNotationCount = 0;
  Run.Dialogs.QueueInputBoxAnswer(mrCancel, "typed");
  // The typed text is thrown away on cancel. The detail then joins two empty notations, which
  // leaves only the slash.
  EXPECT_EQ(Run.Texts(NotationTemplate), (std::vector<std::string>{"", "/"}));
  EXPECT_EQ(Run.Dialogs.InputBoxes().size(), 2u);
}

// A sheet of 10 rows of 1 inch and 3 columns; the detail's code asks for
// the starting label on the first record and passes what it gets on.
std::string LabelTemplate(const std::string& detailHeight, const std::string& code) {
  // The detail height is a parameter because the rows per sheet depend on it: a page of 10 inches
  // with a height of 1 gives 10 rows. The label named reportsortorder is part of the sheet but
  // must never print.
  return R"(object Labels: Report
  DataPipeline = ppDBRows
  PaperWidth = 3
  PaperHeight = 10
  Columns = 3
  ColumnWidth = 1
  object Detail: DetailBand
    Height = )" +
         detailHeight + R"(
    object Owner: Field
      Bounds = [0, 0, 1, 0.2]
      DataField = 'N'
    end
    object Sort: Label
      UserName = 'reportsortorder'
      Bounds = [0, 0.2, 1, 0.2]
      Caption = 'Owner Name'
    end
  end
  object Code: Script
    Target = Detail.BeforePrint
    Text = <<END_CODE
      )" +
         code + R"(
    END_CODE
  end
end
)";
}

// The user picks row 4 and column 2 in the dialog. Only the first record passes the resulting
// position on; the later ones pass -1, so no further places are skipped.
TEST_F(ReportFunctionsTest, ALabelSheetStartsAtTheChosenRowAndColumnAndNeverPrintsTheSortOrder) {
  Run.Pipelines.add("ppDBRows", "Rows", &Run.Rows(3));
  Run.FunctionDialogs.Row = 4;
  Run.FunctionDialogs.Column = 2;
  std::vector<report::Page> pages = Run.Pages(LabelTemplate(
      "1",
      "if Rows.N = 1 then SetLabelControlsVisible(Report, GetStartingLabel(Report).FColumntoStartAt, False) "
      "else SetLabelControlsVisible(Report, 0 - 1, False)"));
  // The dialog is opened once and is offered the sheet size worked out from the template, 10 rows
  // by 3 columns.
  ASSERT_EQ(Run.FunctionDialogs.LabelSheets, (std::vector<std::pair<int, int>>{{10, 3}}));
  ASSERT_EQ(pages.size(), 1u);
  // Position 14 is column 2, row 4: the 13 places before it stay blank, and
  // the labels go on down the column.
  std::vector<std::string> placed;
  // Positions are turned into whole inches, so each entry reads as text@left,top. Column 2 starts
  // at 1 inch and row 4 at 3 inches, which gives 1@1,3 for the first label.
  for (const report::DrawItem& item : pages[0].items)
    placed.push_back(item.text + "@" + std::to_string(item.left.raw / Length::PerInch) + "," +
                     std::to_string(item.top.raw / Length::PerInch));
  EXPECT_EQ(placed, (std::vector<std::string>{"1@1,3", "2@1,4", "3@1,5"}));
}

// A height of 20 on a page of 10 leaves no whole row, and a height of 0 cannot divide the page.
// Both cases must fall back to ten rows and still print every record.
TEST_F(ReportFunctionsTest, SheetsWithoutUsableLabelHeightsOfferTenRowsAndLoseNoLabel) {
  struct Case {
    const char* what;
    const char* height;
    bool onePerPage;
    size_t prints;
  } cases[] = {
      {"a label taller than the page", "20", false, 3},
      {"a label of no height", "0", false, 3},
      {"a label of no height, a sheet per record", "0", true, 3 * 30},
  };
  for (const Case& c : cases) {
    // A fresh run for each case keeps its dialog record apart, so the first recorded sheet belongs
    // to this case.
    TReportFunctionRun run;
    run.Pipelines.add("ppDBRows", "Rows", &run.Rows(3));
    // The semicolon ends the if, so the position is asked for on the first record only, while the
    // visibility call runs for every record. It passes 1, the first place on the sheet.
    std::vector<std::string> texts = run.Texts(LabelTemplate(
        c.height, std::string("if Rows.N = 1 then GetStartingLabel(Report); SetLabelControlsVisible(Report, 1, ") +
                      (c.onePerPage ? "True" : "False") + ")"));
    ASSERT_FALSE(run.FunctionDialogs.LabelSheets.empty()) << c.what;
    EXPECT_EQ(run.FunctionDialogs.LabelSheets[0], std::make_pair(10, 3)) << c.what;
    EXPECT_EQ(texts.size(), c.prints) << c.what;
    // The sort order label would add its own text for each print, so a count of zero proves that
    // it stayed hidden.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Owner Name"), 0) << c.what;
  }
}

// Several small functions share one template. The first expression depends on the chosen device,
// the second does not, and the blank text given to AddDrawCommandToReport prints as Continued...
TEST_F(ReportFunctionsTest, DevicesOverflowAndTextUtilities) {
  Run.Pipelines.add("ppDBRows", "Rows", &Run.Rows(1));
  const std::string devices = R"(object Devices: Report
  DataPipeline = ppDBRows
  PaperWidth = 4
  PaperHeight = 4
  object Detail: DetailBand
    Height = 0.5
    object Csv: Expression
      Bounds = [0, 0, 1, 0.2]
      Expression = 'IIf(ReportPrintingToCSV(Report), "CSV", "no CSV") + " " + IIf(ReportPrintingToExcel(Report), "XLS", "no XLS")'
    end
    object Twice: Expression
      Bounds = [0, 0.2, 1, 0.2]
      Expression = 'Replace("aa", "a", "aa") + " " + Replace("a-b-c", "-", "") + " " + Replace("abc", "", "x")'
    end
  end
  object Code: Script
    Target = Detail.AfterPrint
    Text = <<END_CODE
      AddDrawCommandToReport("  ", Report)
    END_CODE
  end
end
)";
  EXPECT_EQ(Run.Texts(devices), (std::vector<std::string>{"no CSV no XLS", "aaaa abc abc", "Continued..."}));
  // The device is changed between runs of the same template, so only the first text should differ.
  // Each question must be true for its own device and false for the other.
  Run.Options.printDialogDevice = report::CsvDeviceName;
  EXPECT_EQ(Run.Texts(devices).at(0), "CSV no XLS");
  Run.Options.printDialogDevice = report::ExcelDeviceName;
  EXPECT_EQ(Run.Texts(devices).at(0), "no CSV XLS");
}

// Replace searches again from the start after each replacement, so text a
// replacement forms is replaced too; a new text holding the old one goes in
// one pass.
TEST_F(ReportFunctionsTest, ReplaceSearchesAgainAfterEachReplacement) {
  // Four blanks shrink one at a time, 4 to 3 to 2 to 1, where a single pass would stop at two. In
  // the same way aab becomes ab and then b. Replacing a with aa must not search again, since it
  // would never end. An empty search text changes nothing.
  const struct {
    const char* call;
    const char* result;
  } cases[] = {
      {R"(Replace("a    b", "  ", " "))", "a b"}, {R"(Replace("aab", "ab", "b"))", "b"},
      {R"(Replace("a-b-c", "-", ""))", "abc"},    {R"(Replace("aa", "a", "aa"))", "aaaa"},
      {R"(Replace("abc", "", "x"))", "abc"},
  };
  for (const auto& c : cases) {
    // The template has one record, so each case gives exactly one text to compare.
    TReportFunctionRun run;
    run.Pipelines.add("ppDBRows", "Rows", &run.Rows(1));
    EXPECT_EQ(run.Texts(R"(object R: Report
  DataPipeline = ppDBRows
  object Detail: DetailBand
    Height = 0.2
    object Out: Expression
      Bounds = [0, 0, 2, 0.2]
      Expression = ')" + std::string(c.call) +
                        R"('
    end
  end
end
)"),
              std::vector<std::string>{c.result})
        << c.call;
  }
}

// The expression is evaluated once for each of the two records, so two answers are queued. The
// refused one must give the default Mason and not the text typed before.
TEST_F(ReportFunctionsTest, InputBoxGivesTheTextEnteredOrTheDefault) {
  Run.Pipelines.add("ppDBRows", "Rows", &Run.Rows(2));
  Run.Dialogs.QueueInputQueryAnswer(true, "Lansing");
  Run.Dialogs.QueueInputQueryAnswer(false, "ignored");
  EXPECT_EQ(Run.Texts(R"(object Ask: Report
  DataPipeline = ppDBRows
  object Detail: DetailBand
    Height = 0.2
    object City: Expression
      Bounds = [0, 0, 2, 0.2]
      Expression = 'InputBox("City", "Which city?", "Mason")'
    end
  end
end
)"),
            (std::vector<std::string>{"Lansing", "Mason"}));
  EXPECT_EQ(Run.Dialogs.InputQueries().at(0).Caption, "City");
  // The box opens with the default already filled in.
  EXPECT_EQ(Run.Dialogs.InputQueries().at(0).Value, "Mason");
}

// The detail's code calls one options function and prints what it returns.
std::string OptionsTemplate(const std::string& call, const std::string& shown) {
  // The returned object is kept in r, so the shown expression can read several of its fields from
  // a single call and a single dialog.
  return CodeTemplate("var r := " + call + ";\nAnswer.Caption := " + shown);
}

// Options are asked for on each run, except on the one run after a restored report, which takes
// them from memory. Each step below depends on what the one before it left in that memory.
TEST_F(ReportFunctionsTest, ReportOptionsAreRememberedAndReusedOnceAfterARestoredReport) {
  Run.Pipelines.add("ppDBRows", "Rows", &Run.Rows(1));
  const std::string barcode =
      OptionsTemplate("ReportOptions(\"given\", False)", "r.ReportNotation + IIf(r.PrintBarcode, \" barcode\", \"\")");
  TReportOptionsValues answer;
  answer.Notation = "Second notice";
  answer.Flag = true;
  // One answer is queued for the first dialog. The later dialog finds none and gives back the
  // values it was opened with.
  Run.FunctionDialogs.OptionAnswers = {answer};
  EXPECT_EQ(Run.Texts(barcode), std::vector<std::string>{"Second notice barcode"});
  ASSERT_EQ(Run.FunctionDialogs.OptionLayouts, std::vector<TReportOptionsLayout>{TReportOptionsLayout::Barcode});
  EXPECT_EQ(Run.FunctionDialogs.OptionsGiven[0].Notation, "given");  // the template's, not the remembered

  // After a restored report: the remembered answers without a dialog; then the dialog again.
  ReportRunState().ReuseReportOptions = true;
  EXPECT_EQ(Run.Texts(barcode), std::vector<std::string>{"Second notice barcode"});
  EXPECT_EQ(Run.FunctionDialogs.OptionLayouts.size(), 1u);
  EXPECT_FALSE(ReportRunState().ReuseReportOptions);
  // The reuse flag was spent on the previous run, so the dialog opens again. It returns the
  // template's own values: the notation given and no barcode.
  EXPECT_EQ(Run.Texts(barcode), std::vector<std::string>{"given"});
  EXPECT_EQ(Run.FunctionDialogs.OptionLayouts.size(), 2u);

  // The legal description shares the barcode's flag.
  answer.Notation = "legal";
  Run.FunctionDialogs.OptionAnswers = {answer};
  // This run only fills the memory through another options function; its printed text is not
  // checked.
  Run.Texts(OptionsTemplate("ReportLegalDescOptions(\"\", False)", "r.ReportNotation"));
  ReportRunState().ReuseReportOptions = true;
  // The barcode function now reads the notation and the flag that the legal description left
  // behind. The last layout is still the legal one, which shows that no dialog was opened for this
  // run.
  EXPECT_EQ(Run.Texts(barcode), std::vector<std::string>{"legal barcode"});
  EXPECT_EQ(Run.FunctionDialogs.OptionLayouts.back(), TReportOptionsLayout::LegalDescription);
}

// No answers are queued, so each dialog returns what the call passed in. That makes the expected
// text follow directly from the arguments, such as False and True giving -S.
TEST_F(ReportFunctionsTest, EachOptionsFunctionAsksInItsLayoutAndReturnsItsValues) {
  Run.Pipelines.add("ppDBRows", "Rows", &Run.Rows(1));
  struct Case {
    const char* call;
    const char* shown;
    TReportOptionsLayout layout;
    const char* printed;
  } cases[] = {
      {"ReportDetailorSummaryOption(\"n\", False, True)", "IIf(r.Detail, \"D\", \"-\") + IIf(r.Summary, \"S\", \"-\")",
       TReportOptionsLayout::DetailOrSummary, "-S"},
      {"ReportDateorMonthOption(\"n\", True, False)", "IIf(r.ByDate, \"D\", \"-\") + IIf(r.ByMonth, \"M\", \"-\")",
       TReportOptionsLayout::DateOrMonth, "D-"},
      {"ReportCategoryCodeOption(\"n\", \"ADDR\")", "r.CategoryCode", TReportOptionsLayout::NameCategory, "ADDR"},
      {"ReportSeqNbrOption(\"n\", \"\", 42)", "r.SeqNbrPacked + \" \" + Str(r.SequenceNbr)",
       TReportOptionsLayout::SequenceNumber, "00000042 42"},
      {"ReportSeqNbrOption(\"n\", \"\", 0 - 42)", "r.SeqNbrPacked", TReportOptionsLayout::SequenceNumber, "-42"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run.Texts(OptionsTemplate(c.call, c.shown)), std::vector<std::string>{c.printed}) << c.call;
    // All cases share one run, so the newest entry is the one that belongs to this call.
    EXPECT_EQ(Run.FunctionDialogs.OptionLayouts.back(), c.layout) << c.call;
    // Each options function stores the notation in the shared memory, not only the barcode one.
    EXPECT_EQ(ReportOptionsMemory().Notation, "n") << c.call;
  }
}

// Rows of levy amounts: LEVY_3 is 5.00, then 0.00.
report::Table LevyRows() {
  report::Table rows;
  rows.defineColumns({{"N", report::ColumnType::Integer, 0}, {"LEVY_3", report::ColumnType::Currency, 0}});
  // The amount sits in LEVY_3 because the number at the end is what links it to Heading3 in the
  // levy test.
  rows.append().set(0, Value::Integer(1)).set(1, Value::Money(Currency::FromUnits(5))).post();
  rows.append().set(0, Value::Integer(2)).set(1, Value::Money(Currency())).post();
  return rows;
}

// An empty heading says the levy is not in use, so its total is hidden. A missing heading column
// says nothing about the levy, so the total stays.
TEST_F(ReportFunctionsTest, LevyColumnsHideWhenTheirHeadingIsEmptyAndStayWhenItIsMissing) {
  struct Case {
    const char* what;
    std::vector<report::ColumnDef> headings;
    std::vector<std::string> printed;
  } cases[] = {
      {"Heading3 empty",
       {{"Heading2", report::ColumnType::String, 10}, {"Heading3", report::ColumnType::String, 10}},
       {"5.00"}},
      {"no Heading3", {{"Heading2", report::ColumnType::String, 10}}, {"5.00", "Total", "5.00"}},
  };
  for (const Case& c : cases) {
    TReportFunctionRun run;
    report::Table rows = LevyRows();
    report::Table headings;
    headings.defineColumns(c.headings);
    // Only the first column, Heading2, is given a text. Heading3 is left unset where it exists and
    // must count as empty.
    headings.append().set(0, Value::Text("")).post();
    run.Pipelines.add("ppDBRows", "Rows", &rows);
    run.Pipelines.add("ppHeadings", "Headings", &headings);
    // The detail prints its amount for the first record only, so one 5.00 comes from there. The
    // total adds 5.00 and 0.00 to a second 5.00. The caption has no field of its own, so the
    // script makes it follow the total's visibility.
    EXPECT_EQ(run.Texts(R"(object Levies: Report
  DataPipeline = ppDBRows
  object Detail: DetailBand
    Height = 0.2
    object Levy: Field
      Bounds = [0, 0, 1, 0.2]
      DataField = 'LEVY_3'
      PrintWhen = 'Rows.N = 1'
    end
  end
  object Summary: SummaryBand
    Height = 0.4
    object Caption3: Label
      Bounds = [0, 0, 0.5, 0.2]
      Caption = 'Total'
    end
    object Total3: Calc
      Bounds = [0.5, 0, 1, 0.2]
      DataField = 'LEVY_3'
      CalcType = Sum
    end
    object Rule_2: Line
      Bounds = [0, 0.3, 1, 0]
    end
  end
  object Code: Script
    Target = Summary.BeforePrint
    Text = <<END_CODE
      ShowHideTotalLines(Band, ppHeadings);
      if Total3.Visible then Caption3.Visible := True else Caption3.Visible := False
    END_CODE
  end
end
)"),
              c.printed)
        << c.what;
  }
}

// Whether a band holds money is read from the display format. The second record is 0.00 in both
// cases, but it disappears only when the format has a dollar sign.
TEST_F(ReportFunctionsTest, ABandWhoseMoneyIsAllZeroHides) {
  struct Case {
    const char* what;
    const char* format;
    std::vector<std::string> printed;
    std::vector<std::string> allZero;
  } cases[] = {
      {"money", "$#,0.00", {"$5.00"}, {"False", "True"}},
      {"no money control", "#,0.00", {"5.00", "0.00"}, {"False", "False"}},
  };
  for (const Case& c : cases) {
    TReportFunctionRun run;
    std::vector<std::string> traced;
    // The script reports AllZero through the trace, which is needed because a hidden band prints
    // nothing that could be checked.
    run.Options.trace = [&traced](const std::string& line) { traced.push_back(line); };
    report::Table rows = LevyRows();
    run.Pipelines.add("ppDBRows", "Rows", &rows);
    // The script only traces the result, so it is CheckforZeroValues itself that hides the band.
    EXPECT_EQ(run.Texts(R"(object Zeros: Report
  DataPipeline = ppDBRows
  object Detail: DetailBand
    Height = 0.2
    object Levy: Field
      Bounds = [0, 0, 1, 0.2]
      DataField = 'LEVY_3'
      DisplayFormat = ')" +
                        std::string(c.format) + R"('
    end
  end
  object Code: Script
    Target = Detail.BeforePrint
    Text = <<END_CODE
      QorTrace(Str(CheckforZeroValues(Band).AllZero))
    END_CODE
  end
end
)"),
              c.printed)
        << c.what;
    // One entry for each record. Without a money control the answer is False even for a zero
    // amount, so the band prints.
    EXPECT_EQ(traced, c.allZero) << c.what;
  }
}

// The check digits fit weights 1, 2, 1, 2 from the left, with the last digit of the sum taken from
// ten. For 1234 that is 1 + 4 + 3 + 8 = 16, giving 4, and for 0000 the result is 10, not 0.
// PackNumber shifts by the decimals, so 123.45 becomes 12345, then pads with zeros. The minus sign
// comes on top of the width, a number too long is not cut, and 0.005 rounds up to 1.
TEST_F(ReportFunctionsTest, PaymentLineHelpers) {
  struct Case {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"Str(CalculateCheckDigit(\"1234\"))", "4"},
      {"Str(CalculateCheckDigit(\"0000\"))", "10"},
      {"Str(CalculateCheckDigit(\"19\"))", "1"},
      {"Str(CalculateCheckDigit(\"1-3\"))", "6"},  // the dash takes place 2
      {"PackNumber(123.45, 10, 2)", "0000012345"},
      {"PackNumber(123.45, 6, 0)", "000123"},
      {"PackNumber(0 - 7.5, 6, 2)", "-000750"},
      {"PackNumber(123456.78, 4, 2)", "12345678"},
      {"PackNumber(0.005, 5, 2)", "00001"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run.Print(c.expression), c.expected) << c.expression;
}

}  // namespace
