// Band rules on tiny templates, each checked against its page dump.
#include <gtest/gtest.h>

#include "platform/report/builtin_functions.h"
#include "platform/report/device.h"
#include "platform/report/function_registry.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"
#include "platform/report/script_host.h"
#include "platform/report/text_measure.h"
#include "support/platform/report/report_fixture.h"

namespace {

using report::ColumnType;
using report::Page;
using report::ReportModel;
using report::Value;

// Gathers what a run needs, so a test only adds its tables to pipelines, sets options where it
// must, and calls pages(). Each test makes its own, so pipelines and options never carry over from
// one test to another.
struct LayoutRun {
  report::PipelineSet pipelines;
  report::FunctionRegistry functions;
  report::DeviceRegistry devices = report::DeviceRegistry::withFileDevices();
  report::ReportRunOptions options;

  // The application object comes first. The functions must be registered before pages() runs,
  // because a template's script may call them.
  LayoutRun() {
    report_testing::EnsureGuiApplication();
    report::AddBuiltinFunctions(functions);
    // The framework's draw command, as the framework registers it.
    functions.add("AddDrawCommandToReport", "Framework",
                  "procedure AddDrawCommandToReport(OverflowCaption: Text; Report: Report)",
                  [](report::CallArgs& a, report::CallContext& c) {
                    // A null caption becomes an empty string before it reaches the host, so AsText
                    // is never called on null. The empty Value returned afterwards stands for a
                    // procedure's lack of a result.
                    c.host->addDrawCommand(a[0].IsNull() ? std::string() : a[0].AsText());
                    return Value();
                  });
    // A fixed print time keeps anything derived from it the same on every run, which comparison
    // with a stored dump depends on.
    options.printTime = EncodeDateTime(2026, 3, 2, 9, 30, 0, 0);
  }
  std::vector<Page> pages(const std::string& templateText) {
    // The template is parsed again and a new ReportRun is built on each call. A test may therefore
    // change a pipeline or an option and call pages() a second time to see the effect.
    auto model = ReportModel::loadText(templateText, "tiny.rtm");
    return report::ReportRun(*model, pipelines, functions, devices, options).pages();
  }
};

// Grp comes from integer division, so rows fall into consecutive groups: Numbers(6, 3) gives 1, 1,
// 1, 2, 2, 2 against N of 1 to 6. With perGroup 1, Grp equals N. perGroup must not be zero. The
// last group is shorter when count is not a multiple of perGroup.
report::Table Numbers(int count, int perGroup) {
  report::Table t;
  t.defineColumns({{"Grp", ColumnType::Integer, 0}, {"N", ColumnType::Integer, 0}, {"Name", ColumnType::String, 20}});
  for (int i = 1; i <= count; ++i)
    t.append()
        .set(0, Value::Integer((i - 1) / perGroup + 1))
        .set(1, Value::Integer(i))
        .set(2, Value::Text("Row " + std::to_string(i)))
        .post();
  return t;
}

// The rows fall into two groups, but the template declares no group, so the sum in the summary
// runs over all four: 1 + 2 + 3 + 4 = 10.
TEST(Layout, TheSummaryPrintsTheReportsTotals) {
  LayoutRun r;
  report::Table rows = Numbers(4, 2);
  // A pipeline gets two names. Templates refer to the first in DataPipeline, while find() and
  // expressions such as Rows.N use the second.
  r.pipelines.add("ppDBParcels", "Parcels", &rows);
  const std::vector<Page> pages = r.pages(R"(object T: Report
  DataPipeline = ppDBParcels
  PaperName = 'Letter'
  object Detail: DetailBand
    Height = 0.2
    object N: Field
      Bounds = [0, 0, 1, 0.2]
      DataField = 'N'
    end
  end
  object Summary: SummaryBand
    Height = 0.2
    object Total: Calc
      Bounds = [0, 0, 1, 0.2]
      CalcType = Sum
      DataField = 'N'
    end
  end
end
)");
  // This has to be an ASSERT, since pages[0] is read next and a failed EXPECT would carry on into
  // an empty vector.
  ASSERT_EQ(pages.size(), 1u);
  std::vector<std::string> texts;
  // Only text items are compared, in the order they lie on the page, so the check covers print
  // order as well as values but not positions.
  for (const report::DrawItem& item : pages[0].items)
    if (item.kind == report::ItemKind::Text) texts.push_back(item.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "3", "4", "10"}));
}

TEST(Layout, LabelsStartAtLabelFourteenAndFillColumnsDown) {
  LayoutRun r;
  report::Table labels;
  labels.defineColumns({{"LabelLine1", ColumnType::String, 30},
                        {"LabelLine2", ColumnType::String, 30},
                        {"LabelLine3", ColumnType::String, 30},
                        {"LabelLine4", ColumnType::String, 30}});
  for (int i = 1; i <= 3; ++i) labels.append().set(0, Value::Text("Owner " + std::to_string(i))).post();
  r.pipelines.add("ppDBParcels", "Parcels", &labels);
  // With columns filled downwards, the three records take labels 14, 15 and 16, which are rows 4
  // to 6 of the second column.
  r.options.startingLabel = 14;
  std::string text = report_testing::ReadFileBytes(report_testing::ReportFixture("labels.rtm"));
  // Ten rows of three: label 14 is column 2, row 4.
  report_testing::ExpectReference("labels_from_14.dump", report::DumpPages(r.pages(text)));
}

// The paper is 4 by 2 inches with two columns and a band 1 inch high, so a sheet has 2 x 2 = 4
// places. BandsPerRecord = 4 uses all of them for one record, and two records need two pages.
// Changing the paper size, the columns or the band height changes that count.
TEST(Layout, BandsPerRecordFillsASheetPerRecord) {
  LayoutRun r;
  report::Table rows = Numbers(2, 1);
  r.pipelines.add("ppDBRows", "Rows", &rows);
  std::vector<Page> pages = r.pages(R"(object Sheet: Report
  ArchiveFileName = 'Sheet'
  Tag = 0
  DataPipeline = ppDBRows
  PaperWidth = 4
  PaperHeight = 2
  Columns = 2
  object Detail: DetailBand
    Height = 1
    BandsPerRecord = 4
    object Name: Field
      Bounds = [0, 0, 2, 0.2]
      DataField = 'Name'
    end
  end
end
)");
  ASSERT_EQ(pages.size(), 2u);
  report_testing::ExpectReference("full_sheet_per_record.dump", report::DumpPages(pages));
}

// A master row with its lines in a child sub-report, and a label below them.
const char* const ChildTemplate = R"(object Child: Report
  ArchiveFileName = 'Child'
  Tag = 0
  DataPipeline = ppDBMasters
  object Detail: DetailBand
    Height = 0.5
    object Name: Field
      Bounds = [0, 0, 2, 0.2]
      DataField = 'Name'
    end
    object Sub: SubReport
      Bounds = [0.5, 0.2, 3, 0.2]
      DataPipeline = ppDBLines
      Stretch = True
      object SubDetail: DetailBand
        Height = 0.2
        object Line: Field
          Bounds = [0, 0, 2, 0.2]
          DataField = 'Line'
        end
      end
    end
    object After: Label
      Caption = 'after the lines'
      Bounds = [0.5, 0.4, 2, 0.1]
      ShiftRelativeTo = Sub
    end
  end
end
)";

// The first master has three lines of 0.2, so Sub grows from 0.2 to 0.6 and the label below it
// moves down by 0.4. The second master has one line, which fits the designed height, so its label
// has nothing to move for. One run thus covers both a stretched and an unstretched band.
TEST(Layout, AStretchingChildSubReportShiftsWhatFollows) {
  LayoutRun r;
  report::Table masters = Numbers(2, 1);
  report::Table lines;
  lines.defineColumns({{"N", ColumnType::Integer, 0}, {"Line", ColumnType::String, 20}});
  for (auto [n, line] :
       std::vector<std::pair<int, const char*>>{{1, "one a"}, {1, "one b"}, {1, "one c"}, {2, "two a"}})
    lines.append().set(0, Value::Integer(n)).set(1, Value::Text(line)).post();
  r.pipelines.add("ppDBMasters", "Masters", &masters);
  // The link on N limits the sub-report to the lines of the current master. Masters must already
  // be added, because the result of find() is dereferenced here.
  r.pipelines.add("ppDBLines", "Lines", &lines).linkByFields(*r.pipelines.find("Masters"), {"N"});
  report_testing::ExpectReference("child_sub_report.dump", report::DumpPages(r.pages(ChildTemplate)));
  // A detail pipeline made invisible prints nothing, and the band keeps its height.
  r.pipelines.find("Lines")->visible = false;
  // Same tables, second run. Row 2 at 0.500 shows that the first band took exactly its designed
  // 0.5 inches, where three printed lines alone would have reached down to 0.8.
  std::string hidden = report::DumpPages(r.pages(ChildTemplate));
  EXPECT_EQ(hidden.find("one a"), std::string::npos);
  EXPECT_NE(hidden.find("0.000 0.500 2.000 0.200 [Arial 10] \"Row 2\""), std::string::npos) << hidden;
}

// A component placed relative to one that was itself shifted moves as far.
TEST(Layout, ShiftsFollowAChainOfRelativeComponents) {
  // Three lines stretch Sub by 0.4. After moves from 0.4 to 0.8, and Last, which names After and
  // not Sub, moves from 0.45 to 0.85. Had the shift stopped at the first link, Last would have
  // stayed at 0.45.
  LayoutRun r;
  report::Table masters = Numbers(1, 1);
  report::Table lines;
  lines.defineColumns({{"N", ColumnType::Integer, 0}, {"Line", ColumnType::String, 20}});
  for (const char* line : {"a", "b", "c"}) lines.append().set(0, Value::Integer(1)).set(1, Value::Text(line)).post();
  r.pipelines.add("ppDBMasters", "Masters", &masters);
  r.pipelines.add("ppDBLines", "Lines", &lines).linkByFields(*r.pipelines.find("Masters"), {"N"});
  std::string chained = ChildTemplate;
  const std::string last = R"(    object Last: Label
      Caption = 'last'
      Bounds = [0.5, 0.45, 2, 0.05]
      ShiftRelativeTo = After
    end
  end
end
)";
  // The search finds the closing lines of the detail band and the report. Everything from there on
  // is replaced by the new label followed by the same two closing lines, so the label lands inside
  // the band. It relies on the exact indentation at the end of ChildTemplate: if nothing matches,
  // replace throws std::out_of_range.
  chained.replace(chained.rfind("  end\nend\n"), std::string::npos, last);
  const std::string dump = report::DumpPages(r.pages(chained.c_str()));
  EXPECT_NE(dump.find("0.500 0.800 2.000 0.100 [Arial 10] \"after the lines\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("0.500 0.850 2.000 0.050 [Arial 10] \"last\""), std::string::npos) << dump;
}

// Each group takes 0.3 + 3 x 0.2 + 0.3 = 1.2 inches, leaving 0.4 of the 1.6 on its page. The
// summary's memo then stretches to twelve lines, too tall for what is left, so the band has to
// split. The script runs after the summary prints and calls the procedure registered in LayoutRun
// when the band overflowed.
TEST(Layout, KeepTogetherMovesAGroupAndATallBandSplitsWithItsOverflowCaption) {
  LayoutRun r;
  report::Table rows = Numbers(6, 3);
  r.pipelines.add("ppDBRows", "Rows", &rows);
  report::Table notes;
  notes.defineColumns({{"Memo", ColumnType::Memo, 0}});
  std::string memo;
  // The last line gets no line break, so the memo has exactly twelve lines and no empty
  // thirteenth. WordWrap is off in the template, which leaves these breaks as the only ones.
  for (int i = 1; i <= 12; ++i) memo += "note line " + std::to_string(i) + (i < 12 ? "\n" : "");
  notes.append().set(0, Value::Text(memo)).post();
  r.pipelines.add("ppDBNotes", "Notes", &notes);
  // A page holds 1.6 inches between header and footer: the second group
  // (1.2 inches) does not fit below the first.
  report_testing::ExpectReference("keep_together_and_overflow.dump", report::DumpPages(r.pages(R"(object Keep: Report
  ArchiveFileName = 'Keep'
  Tag = 0
  DataPipeline = ppDBRows
  PaperWidth = 4
  PaperHeight = 2
  object ByGroup: Group
    DataField = 'Grp'
    KeepTogether = True
  end
  object Head: HeaderBand
    Height = 0.2
    object Title: Label
      Caption = 'Head'
      Bounds = [0, 0, 1, 0.2]
    end
  end
  object GroupHead: GroupHeaderBand
    Group = ByGroup
    Height = 0.3
    object G: Field
      Bounds = [0, 0, 1, 0.2]
      DataField = 'Grp'
    end
  end
  object Detail: DetailBand
    Height = 0.2
    object N: Field
      Bounds = [0.5, 0, 1, 0.2]
      DataField = 'N'
    end
  end
  object GroupFoot: GroupFooterBand
    Group = ByGroup
    Height = 0.3
  end
  object Summary: SummaryBand
    Height = 0.2
    object Notes: Memo
      Bounds = [0, 0, 3, 0.2]
      DataPipeline = ppDBNotes
      DataField = 'Memo'
      Stretch = True
      WordWrap = False
    end
  end
  object Foot: FooterBand
    Height = 0.2
    object PageNo: SystemVariable
      Bounds = [2, 0, 1, 0.2]
      VarType = vtPageNo
    end
  end
  object Continued: Script
    Target = Summary.AfterPrint
    Text = <<END_CODE
      if Summary.Overflow then AddDrawCommandToReport("", Report)
    END_CODE
  end
end
)")));
}

TEST(Layout, DrillDownsCollapsedAndExpanded) {
  std::string text = R"(object Drill: Report
  ArchiveFileName = 'Drill'
  Tag = 0
  DataPipeline = ppDBRows
  object Detail: DetailBand
    Height = 0.6
    object Name: Field
      Bounds = [0, 0, 2, 0.2]
      DataField = 'Name'
      DrillDown = Details
    end
    object Details: Region
      Bounds = [0, 0.2, 3, 0.4]
      object N: Field
        Bounds = [0.5, 0.2, 1, 0.2]
        DataField = 'N'
      end
    end
  end
end
)";
  // Pairs a collapsed state with the dump it must produce. An empty map leaves every region
  // expanded, the bare name collapses the region throughout, and a name with #2 singles out one
  // occurrence. The keys are in upper case although the template writes Details.
  struct Case {
    std::map<std::string, bool> collapsed;
    const char* reference;
  };
  for (const Case& c : {Case{{}, "drill_down_expanded.dump"}, Case{{{"DETAILS", true}}, "drill_down_collapsed.dump"},
                        Case{{{"DETAILS#2", true}}, "drill_down_one_collapsed.dump"}}) {
    // Built anew for each case, so that the collapsed state of one case cannot reach the next.
    LayoutRun r;
    report::Table rows = Numbers(3, 1);
    r.pipelines.add("ppDBRows", "Rows", &rows);
    r.options.collapsed = c.collapsed;
    report_testing::ExpectReference(c.reference, report::DumpPages(r.pages(text)));
  }
}

// The exception may come from loading or from running, since pages() does both. Either way the
// caller receives no pages at all, not even a partial result.
TEST(Layout, BarcodesAreRefusedBeforeAnythingPrints) {
  LayoutRun r;
  report::Table rows = Numbers(1, 1);
  r.pipelines.add("ppDBRows", "Rows", &rows);
  EXPECT_THROW(r.pages(R"(object Bar: Report
  ArchiveFileName = 'Bar'
  Tag = 0
  DataPipeline = ppDBRows
  object Detail: DetailBand
    Height = 0.6
    object Code: Barcode
      Bounds = [0, 0, 2, 0.5]
      Data = '123'
    end
  end
end
)"),
               std::runtime_error);
}

TEST(Layout, RuntimePicturesAndRichTextPrintWhereTheyStand) {
  LayoutRun r;
  report::Table rows = Numbers(1, 1);
  r.pipelines.add("ppDBRows", "Rows", &rows);
  // The explicit length counts the bytes without the terminating zero: 1 + 3 + 1 + 4 + 1 + 5 = 15,
  // the number the dump shows. The key is the component's name in upper case. Missing gets no
  // entry on purpose.
  r.options.runtimeImages["GRAPH"] = std::string("\x89PNG fake bytes", 15);
  std::vector<Page> pages = r.pages(R"(object Pictures: Report
  ArchiveFileName = 'Pictures'
  Tag = 0
  DataPipeline = ppDBRows
  object Detail: DetailBand
    Height = 2
    object Graph: Image
      Bounds = [0, 0, 3, 1.5]
      Runtime = True
    end
    object Missing: Image
      Bounds = [3, 0, 1, 1]
      Runtime = True
    end
    object Letter: RichText
      Bounds = [0, 1.5, 4, 0.5]
      Lines = '<p>Dear <b>owner</b></p>'
    end
  end
end
)");
  ASSERT_EQ(pages.size(), 1u);
  // Two lines are expected from three components, because a runtime image without supplied bytes
  // prints nothing. The rich text appears with its markup intact.
  EXPECT_EQ(report::DumpPage(pages[0]),
            "1 Image 0.000 0.000 3.000 1.500 (15 bytes)\n"
            "1 RichText 0.000 1.500 4.000 0.500 [Arial 10] \"<p>Dear <b>owner</b></p>\"\n");
}

// A page is 1 inch high and the footer takes 0.2, so only one 0.5 inch band fits and three rows
// make three pages. The first page shows that the footer's space is kept even where it does not
// print, since two bands would otherwise fit there. Only page 2 is neither first nor last, so it
// alone has a footer, at 1 - 0.2 = 0.8.
TEST(Layout, PageFootersFollowFirstAndLastPageFlagsAndCodeReadsThePrintDialogDevice) {
  LayoutRun r;
  report::Table rows = Numbers(3, 1);
  r.pipelines.add("ppDBRows", "Rows", &rows);
  // The expression prints this setting back, which shows that code in a template can read it.
  r.options.printDialogDevice = report::CsvDeviceName;
  std::vector<Page> pages = r.pages(R"(object Flags: Report
  ArchiveFileName = 'Flags'
  Tag = 0
  DataPipeline = ppDBRows
  PaperWidth = 4
  PaperHeight = 1
  object Detail: DetailBand
    Height = 0.5
    object Device: Expression
      Bounds = [0, 0, 3, 0.2]
      Expression = 'Report.PrintDialogDevice + " " + Str(Rows.N)'
    end
  end
  object Foot: FooterBand
    Height = 0.2
    PrintOnFirstPage = False
    PrintOnLastPage = False
    object PageNo: SystemVariable
      Bounds = [0, 0, 1, 0.2]
      VarType = vtPageNo
    end
  end
end
)");
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(report::DumpPages(pages),
            "1 Text 0.000 0.000 3.000 0.200 [Arial 10] \"Comma Separated Values 1\"\n"
            "2 Text 0.000 0.000 3.000 0.200 [Arial 10] \"Comma Separated Values 2\"\n"
            "2 Text 0.000 0.800 1.000 0.200 [Arial 10] \"2\"\n"
            "3 Text 0.000 0.000 3.000 0.200 [Arial 10] \"Comma Separated Values 3\"\n");
}

// The tables are linked as for the child sub-report, but SubReportType = Section gives the lines
// their own pages, with their own title band, instead of stretching the master's band.
TEST(Layout, ASectionSubReportPrintsOnPagesOfItsOwn) {
  LayoutRun r;
  report::Table masters = Numbers(2, 1);
  report::Table lines;
  lines.defineColumns({{"N", ColumnType::Integer, 0}, {"Line", ColumnType::String, 20}});
  for (auto [n, line] : std::vector<std::pair<int, const char*>>{{1, "one a"}, {1, "one b"}, {2, "two a"}})
    lines.append().set(0, Value::Integer(n)).set(1, Value::Text(line)).post();
  r.pipelines.add("ppDBMasters", "Masters", &masters);
  r.pipelines.add("ppDBLines", "Lines", &lines).linkByFields(*r.pipelines.find("Masters"), {"N"});
  report_testing::ExpectReference("section_sub_report.dump", report::DumpPages(r.pages(R"(object Sections: Report
  ArchiveFileName = 'Sections'
  Tag = 0
  DataPipeline = ppDBMasters
  PaperWidth = 4
  PaperHeight = 2
  object Detail: DetailBand
    Height = 0.3
    object Name: Field
      Bounds = [0, 0, 2, 0.2]
      DataField = 'Name'
    end
    object Sub: SubReport
      Bounds = [0, 0.2, 3, 0.1]
      DataPipeline = ppDBLines
      SubReportType = Section
      object SubTitle: TitleBand
        Height = 0.2
        object Heading: Label
          Caption = 'Lines'
          Bounds = [0, 0, 1, 0.2]
        end
      end
      object SubDetail: DetailBand
        Height = 0.2
        object Line: Field
          Bounds = [0.5, 0, 2, 0.2]
          DataField = 'Line'
        end
      end
    end
  end
end
)")));
}

}  // namespace

// A column heading of a by-authority report: two words wrap between them, one
// word wider than the column breaks inside it, so nothing is cut off.
TEST(Layout, MemoLinesBreakBetweenWordsAndInsideAWordWiderThanTheLine) {
  report_testing::EnsureGuiApplication();
  // Widths below depend on this font, so there is no point in going on without it.
  ASSERT_TRUE(report::LoadReportFonts());
  report::FontStyle font;
  font.name = "Liberation Sans";
  font.size = 7;
  font.bold = true;
  // 0.58 inch. The multiplication comes first because 58 / 100 alone is zero in integer
  // arithmetic.
  const report::Length column = report::Length::FromRaw(report::Length::PerInch * 58 / 100);
  EXPECT_EQ(report::WrapLines(font, "School district", column, true),
            (std::vector<std::string>{"School", "district"}));
  const std::vector<std::string> broken = report::WrapLines(font, "Administrationxxxx", column, true);
  ASSERT_EQ(broken.size(), 2u);
  // Joining the pieces must give back the word exactly, so the break neither drops a character nor
  // adds a hyphen.
  EXPECT_EQ(broken[0] + broken[1], "Administrationxxxx");
  for (const std::string& line : broken) EXPECT_LE(report::TextWidth(font, line), column) << line;
  EXPECT_EQ(report::WrapLines(font, "Administration", column, false),
            std::vector<std::string>{"Administration"}) << "without word wrap a line stays whole";
}
