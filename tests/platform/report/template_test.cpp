/*
 * Checks the text format of report templates by loading texts with ReportModel::loadText and
 * comparing what the model gives back. Canonical templates must come out byte for byte as they
 * went in, a shuffled one must turn into its canonical twin, and bad ones must fail with file,
 * line, column and problem. Other tests ask the loaded model for warnings, lengths, the need for a
 * second pass and label rows. The tests share no state: each loads its own texts, from fixtures
 * read through ReadFixture or from literals in the code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ground/values/text_basics.h"
#include "plain_text_scans.h"
#include "platform/report/report_model.h"

namespace {

// Binary mode keeps the line ends as they are stored, which the byte comparisons rely on. A file
// that cannot be opened gives an empty string and no error here, so the failure shows up later, in
// the load or the comparison.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(TAX_FIXTURES_DIR) + "/report/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives the message of the TemplateError that loading throws. A text that loads gives "(loaded)",
// which equals no expected message, so a wrongly accepted template fails its comparison. Any other
// exception type passes through and fails the test.
std::string LoadError(const std::string& text) {
  try {
    report::ReportModel::loadText(text, "bad.rtm");
  } catch (const report::TemplateError& e) {
    return e.what();
  }
  return "(loaded)";
}

TEST(TemplateFormat, ExamplesRoundTripByteForByte) {
  for (const char* name : {"receipt.rtm", "labels.rtm"}) {
    std::string text = ReadFixture(name);
    auto model = report::ReportModel::loadText(text, name);
    EXPECT_EQ(model->toText(), text) << name;
    // The part after the macro is evaluated only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(model->warnings().empty()) << name << ": " << model->warnings().front();
  }
}

TEST(TemplateFormat, ShuffledTemplateBecomesCanonicalAndStaysSo) {
  auto model = report::ReportModel::loadText(ReadFixture("receipt_shuffled.rtm"), "receipt_shuffled.rtm");
  // The first pass must reach the canonical text and the second must leave it alone. Loading the
  // output again shows that the writer gives only what the reader takes back unchanged.
  std::string once = model->toText();
  EXPECT_EQ(once, ReadFixture("receipt.rtm"));
  EXPECT_EQ(report::ReportModel::loadText(once)->toText(), once);
  // Tag is always written, on line 2 when the caption line is missing.
  std::string bare = report::ReportModel::loadText("object R: Report   \r\n  Columns = 2  \r\nend\r\n")->toText();
  // Here the CRLF line ends, the blanks after "Report" and the blanks around "Columns = 2" are
  // normalised, and "Tag = 0" is added although the input has none.
  EXPECT_EQ(bare, "object R: Report\n  Tag = 0\n  Columns = 2\nend\n");
}

TEST(TemplateFormat, FrameworkScansReadTheReceipt) {
  // The scans work on plain text, so they get the canonical form and not the shuffled fixture
  // itself.
  std::string text = report::ReportModel::loadText(ReadFixture("receipt_shuffled.rtm"))->toText();
  EXPECT_EQ(report_scans::Options(text), "&HIDEWGPANELOVERRIDE");
  EXPECT_EQ(report_scans::MoneyColumns(text), std::vector<std::string>{"paydtlamount"});
  EXPECT_FALSE(report_scans::UsesPipeline(text, "ppDBTotals"));
  EXPECT_FALSE(report_scans::UsesPipeline(text, "ppFilters"));
  // The model answers the same questions from the loaded objects.
  auto model = report::ReportModel::loadText(text);
  // The scan above returned only the tail of this caption, from its last '&' on; the model returns
  // it whole.
  EXPECT_EQ(model->bindingCaption("rtmdmname"), "JXPARCELDM&JX_RPT_TAX_RECEIPT_EXEC&HIDEWGPANELOVERRIDE");
  EXPECT_TRUE(model->needsTwoPasses());
  EXPECT_TRUE(model->hasSavedFields());
  EXPECT_TRUE(model->usesPipeline("ppDBSysOptions"));
  EXPECT_FALSE(model->usesPipeline("ppDBTotals"));
  EXPECT_EQ(model->find("Amount")->line, 44);
}

// Every template kept with the sources is canonical, and the lines the
// framework scans stand where it looks for them (the framework's own tests
// run its scans over the same templates).
TEST(TemplateFormat, KeptTemplatesAreCanonicalAndScannable) {
  std::vector<std::filesystem::path> files;
  for (const char* folder : {TAX_SOURCE_DIR "/resources/reports", TAX_FIXTURES_DIR "/report"}) {
    // A folder that is not there is passed over, because recursive_directory_iterator would throw
    // on it.
    if (!std::filesystem::exists(folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      // Lowering the extension lets ".RTM" count as well. The shuffled receipt is left out because
      // it is deliberately not canonical and would fail the round trip.
      if (LowerCase(entry.path().extension().string()) == ".rtm" && entry.path().filename() != "receipt_shuffled.rtm")
        files.push_back(entry.path());
    }
  }
  // Without this check the loop below would pass with nothing tested when both folders are absent
  // or hold no template.
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    auto model = report::ReportModel::loadText(text, file.string());
    EXPECT_EQ(model->toText(), text) << file;
    std::istringstream lines(text);
    std::string line1, line2, line3;
    // The first line is read only to get to the second and third, whose places are fixed.
    std::getline(lines, line1);
    std::getline(lines, line2);
    std::getline(lines, line3);
    // rfind with position 0 can match only at the very start, so this asks whether the line begins
    // with the text. A line that is missing stays empty and gives npos, which fails too.
    EXPECT_EQ(line2.rfind("  ArchiveFileName = '", 0), 0u) << file;
    EXPECT_EQ(line3.rfind("  Tag = ", 0), 0u) << file;
  }
}

// One bad line each, on top of a small valid template.
TEST(TemplateFormat, BadLinesGiveTheirPlaceAndProblem) {
  // Each error reads file:line:column, both counted from 1. In "  object B: Bandit" the kind
  // starts after two blanks, "object ", "B:" and a blank, at column 13. Errors inside code are
  // placed in the file too: code in a quoted property starts after the quote, and a doubled ''
  // counts as two columns, which puts the second 1 of "+ 1 1" at 44. In a heredoc the code's own
  // line is given, 8:16 for "x := (2 +", while a heredoc that never ends is reported where it
  // opens.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"object R: Report\n  object B: Bandit\n  end\nend\n", "bad.rtm:2:13: unknown kind 'Bandit'"},
      {"object R: Report\n  object H: GroupHeaderBand\n    Group = Nowhere\n  end\nend\n",
       "bad.rtm:3:13: unknown reference 'Nowhere'"},
      {"object R: Report\n  object D: DetailBand\n    Height = 1\n  end\n", "bad.rtm:4:6: missing 'end' of object 'R'"},
      {"object R: Report\n  Tag  = 0\nend\n", "bad.rtm:2:8: one blank must stand on each side of '='"},
      {"object R: Report\n  Tag =0\nend\n", "bad.rtm:2:7: one blank must stand on each side of '='"},
      {"object R: Report\n  ArchiveFileName = 'Tax\nend\n", "bad.rtm:2:21: unterminated string"},
      {"object R: Report\n  object S: Script\n    Target = D.BeforePrint\n    Text = <<END\n      x := 1\n    END\n  "
       "end\nend\n",
       "bad.rtm:3:14: unknown reference 'D'"},
      {"object R: Report\n  object D: DetailBand\n  end\n  object S: Script\n    Target = D.BeforePrint\n"
       "    Text = <<END\n      x := 1\n  end\nend\n",
       "bad.rtm:6:12: unterminated heredoc, 'END' expected"},
      {"object R: Report\n  object D: DetailBand\n    PrintWhen = 'Parcels.Amount <> (0'\n  end\nend\n",
       "bad.rtm:3:38: ')' expected but end of code found"},
      {"object R: Report\n  object D: DetailBand\n    PrintWhen = 'Parcels.Name = \"a''b\" + 1 1'\n  end\nend\n",
       "bad.rtm:3:44: end of code expected but '1' found"},
      {"object R: Report\n  object D: DetailBand\n  end\n  object S: Script\n    Target = D.BeforePrint\n"
       "    Text = <<END\n      var x := 1;\n      x := (2 +\n    END\n  end\nend\n",
       "bad.rtm:8:16: a value expected but end of code found"},
      {"object R: Report\n  object D: DetailBand\n  end\n  object D: Label\n  end\nend\n",
       "bad.rtm:4:10: duplicate name 'D'"},
      {"object R: Report\n  object D: DetailBand\n    object F: Field\n      DataField = 'A'\n      object L: Label\n"
       "      end\n    end\n  end\nend\n",
       "bad.rtm:5:7: object 'F' has a DataField and cannot hold objects"},
      {"object R: Report\n  Columns = 3\n  object H: GroupHeaderBand\n  end\nend\n",
       "bad.rtm:3:3: group bands are not allowed in a multi-column template"},
      {"object R: Report\n  object D: DetailBand\n    Height = 0.06255\n  end\nend\n",
       "bad.rtm:3:14: too many decimals in '0.06255' (at most 4 for inches)"},
      {"object R: Report\n  Units = Millimeters\n  object D: DetailBand\n    Height = 1.000001\n  end\nend\n",
       "bad.rtm:4:14: too many decimals in '1.000001' (at most 5 for millimeters)"},
      {"object R: Report\n  object D: DetailBand\n    Visible = Yes\n  end\nend\n",
       "bad.rtm:3:15: Visible expects True or False"},
      {"object R: Report\n  object D: DetailBand\n  end\n  object H: GroupHeaderBand\n    Group = D\n  end\nend\n",
       "bad.rtm:5:13: 'D' is not a Group"},
  };
  // Expected messages are compared whole, so a change of wording or of column in the parser must
  // be repeated in this table.
  for (const Case& c : cases) EXPECT_EQ(LoadError(c.text), c.error) << c.text;
}

TEST(TemplateFormat, UnknownPropertiesAndCodeOnlyColumnsWarn) {
  std::string text =
      "object R: Report\n"
      "  ArchiveFileName = 'R'\n"
      "  Tag = 0\n"
      "  Flavour = 'old'\n"
      "  object D: DetailBand\n"
      "    PrintWhen = 'Parcels.Balance > 0'\n"
      "  end\n"
      "end\n";
  auto model = report::ReportModel::loadText(text, "w.rtm");
  // The list is compared in order and in full, so a further warning fails the test as well.
  // Balance is named because PrintWhen uses it while no object of the template is bound to it.
  EXPECT_EQ(model->warnings(),
            (std::vector<std::string>{
                "w.rtm:4:3: unknown property 'Flavour' of a Report is kept",
                "w.rtm:6:5: column 'Balance' is used only in code; add a FieldRef so that it is fetched"}));
  // A warning does not cost the property: Flavour is written back in its old place.
  EXPECT_EQ(model->toText(), text);
}

TEST(TemplateFormat, LengthsAreExactInTheFileUnits) {
  std::string mm =
      "object R: Report\n  ArchiveFileName = 'R'\n  Tag = 0\n  Units = Millimeters\n  object D: DetailBand\n"
      "    Height = 1.5875\n  end\nend\n";
  auto model = report::ReportModel::loadText(mm);
  // One raw unit is a hundred-thousandth of a millimeter: 1.5875 mm * 100000 = 158750. An inch is
  // 25.4 mm or 2540000 units, so 0.0001 inch is exactly 254 units and four decimals of an inch
  // never need rounding.
  EXPECT_EQ(model->length(*model->find("D"), "Height"), report::Length::FromRaw(158750));  // 1/16 inch
  EXPECT_EQ(model->toText(), mm);
  // The same raw length shown in the other unit: 158750 / 2540000 = 0.0625.
  EXPECT_EQ(report::FormatLength(report::Length::FromRaw(158750), report::LengthUnit::Inches), "0.0625");
}

TEST(TemplateFormat, TwoPassesForPageCountsLookAheadOrPageCountInCode) {
  struct Case {
    // Only the lines between "object R: Report" and its "end"; the loop below adds both.
    const char* body;
    // For a Calc the place decides. A group header prints before its group's rows, so the total
    // must be known ahead, unless LookAhead is False. In the group footer a total reset by that
    // same group is complete, and one pass does; without ResetGroup it covers more than the group,
    // so the footer needs two. In the summary everything has been read, and even LookAhead = True
    // asks for no second pass.
    bool twoPasses;
  } cases[] = {
      {"  object F: FooterBand\n    object P: SystemVariable\n      VarType = vtPageNo\n    end\n  end\n", false},
      {"  object F: FooterBand\n    object P: SystemVariable\n      VarType = vtPageCount\n    end\n  end\n", true},
      // A Calc looks ahead unless it says otherwise; printed where its
      // total is whole, one pass gives the same.
      {"  object S: SummaryBand\n    object T: Calc\n      DataField = 'Due'\n      LookAhead = True\n    end\n  end\n",
       false},
      {"  object G: Group\n    DataField = 'Parcel'\n  end\n  object H: GroupHeaderBand\n    Group = G\n"
       "    object T: Calc\n      DataField = 'Due'\n      ResetGroup = G\n    end\n  end\n",
       true},
      {"  object G: Group\n    DataField = 'Parcel'\n  end\n  object H: GroupHeaderBand\n    Group = G\n"
       "    object T: Calc\n      DataField = 'Due'\n      ResetGroup = G\n      LookAhead = False\n    end\n"
       "  end\n",
       false},
      {"  object G: Group\n    DataField = 'Parcel'\n  end\n  object F: GroupFooterBand\n    Group = G\n"
       "    object T: Calc\n      DataField = 'Due'\n      ResetGroup = G\n    end\n  end\n",
       false},
      {"  object G: Group\n    DataField = 'Parcel'\n  end\n  object F: GroupFooterBand\n    Group = G\n"
       "    object T: Calc\n      DataField = 'Due'\n    end\n  end\n",
       true},
      {"  object D: DetailBand\n    object T: Calc\n      DataField = 'Due'\n    end\n  end\n", true},
      {"  object D: DetailBand\n    PrintWhen = 'Report.PageCount > 1'\n  end\n", true},
      {"  PassSetting = TwoPass\n", true},
  };
  for (const Case& c : cases) {
    auto model = report::ReportModel::loadText(std::string("object R: Report\n") + c.body + "end\n");
    EXPECT_EQ(model->needsTwoPasses(), c.twoPasses) << c.body;
  }
}

// Height is passed as text so that the template holds exactly the digits the test names.
std::string LabelTemplate(const char* height) {
  return std::string(
             "object R: Report\n  Margins = [0.5, 0.5, 0, 0]\n  Columns = 2\n  object D: DetailBand\n    Height = ") +
         height + "\n  end\nend\n";
}

TEST(TemplateFormat, LabelGeometry) {
  auto labels = report::ReportModel::loadText(ReadFixture("labels.rtm"));
  EXPECT_EQ(labels->labelGeometry().rows, 10);
  EXPECT_EQ(labels->labelGeometry().columns, 3);
  // Rows are the whole labels that fit: 160 * 0.0625 makes 10 inches, and in the same 10 inches
  // 0.3 fits 33 times with 0.1 left over.
  EXPECT_EQ(report::ReportModel::loadText(LabelTemplate("0.0625"))->labelGeometry().rows, 160);
  EXPECT_EQ(report::ReportModel::loadText(LabelTemplate("0.3"))->labelGeometry().rows, 33);
  // A label without height gives no rows, where a plain division would have zero below the line.
  EXPECT_EQ(report::ReportModel::loadText(LabelTemplate("0"))->labelGeometry().rows, 0);
}

}  // namespace
