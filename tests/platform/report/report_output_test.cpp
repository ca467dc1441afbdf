// The layout and the file devices, checked against reference outputs.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/report/builtin_functions.h"
#include "platform/report/device.h"
#include "platform/report/devices/text_file_device.h"
#include "platform/report/expr_eval.h"
#include "platform/report/function_registry.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "support/platform/report/report_fixture.h"

namespace {

using report::Page;
using report::ReportModel;
using report::ReportRun;
using report::ReportRunOptions;
using report_testing::ExpectReference;
using report_testing::ReportFixture;

// The sample receipt's data, and a run over it with the print time pinned.
struct SampleRun {
  report::Table parcels = report_testing::LoadRows(ReportFixture("sample_receipt/parcels.rows"));
  report::Table options = report_testing::LoadRows(ReportFixture("sample_receipt/sys_options.rows"));
  // Holds pointers to the two tables above, so they are declared first and destroyed last. A copy
  // of this struct would still point at the tables of the original.
  report::PipelineSet pipelines;
  report::FunctionRegistry functions;
  report::DeviceRegistry devices = report::DeviceRegistry::withFileDevices();

  // The member initialisers have already loaded the tables when this body runs, so only their
  // addresses are registered. A test can therefore edit s.parcels after construction, and a later
  // run prints the changed row.
  SampleRun() {
    report_testing::EnsureGuiApplication();
    pipelines.add("ppDBParcels", "Parcels", &parcels);
    pipelines.add("ppDBSysOptions", "SysOptions", &options);
    report::AddBuiltinFunctions(functions);
  }
  // Overwrites the print time and the creator whatever the caller passed. The fixed time, 2 March
  // 2026 at 9:30, keeps printed dates equal to the references, and the PDF test looks for the
  // creator in the document's properties.
  ReportRun run(const ReportModel& model, ReportRunOptions o = {}) {
    o.printTime = EncodeDateTime(2026, 3, 2, 9, 30, 0, 0);
    o.creator = "Tax Collection";
    return ReportRun(model, pipelines, functions, devices, std::move(o));
  }
  std::string textOf(const std::vector<Page>& pages) {
    std::string out;
    for (const Page& page : pages) {
      out += "--- page " + std::to_string(page.number) + "\n";
      for (const std::string& line : report::TextGrid(page)) out += line + "\n";
    }
    return out;
  }
};

// A field of pdfinfo's output, blanks trimmed; "" when absent.
std::string PdfInfoField(const std::string& info, const std::string& name) {
  // Requiring a line break before the name keeps it from matching in the middle of a line. The
  // first line has no break before it, so the next line tests for that place separately.
  size_t at = info.find("\n" + name + ":");
  if (at == std::string::npos && info.rfind(name + ":", 0) != 0) return "";
  // Steps past the name and its colon, and past the line break too when there was one: for "Pages"
  // that is 6 characters on the first line and 7 on a later one.
  at = at == std::string::npos ? name.size() + 1 : at + name.size() + 2;
  size_t end = info.find('\n', at);
  // On a last line without a line break, end is npos and the count becomes huge; substr then stops
  // at the end of the text.
  std::string value = info.substr(at, end - at);
  // A value of blanks only is emptied here, and the next line then erases from position npos + 1,
  // which is 0, so the result is "".
  value.erase(0, value.find_first_not_of(' '));
  value.erase(value.find_last_not_of(' ') + 1);
  return value;
}

std::unique_ptr<ReportModel> SampleTemplate() {
  return ReportModel::loadFile(ReportFixture("sample_receipt/sample_receipt.rtm"));
}

// The sample with a change of a few lines.
std::unique_ptr<ReportModel> SampleWith(const std::string& from, const std::string& to) {
  std::string text = report_testing::ReadFileBytes(ReportFixture("sample_receipt/sample_receipt.rtm"));
  // Only the first occurrence is replaced, so the text to look for must be long enough to pick out
  // the right line. If it is absent, the expectation reports it and replace() throws out_of_range,
  // which ends the test instead of running an unchanged template.
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  return ReportModel::loadText(text, "variant.rtm");
}

TEST(ReportOutput, SampleReceiptsPrintAPageEachWithResetSumsAndExactChange) {
  SampleRun s;
  auto model = SampleTemplate();
  std::vector<Page> pages = s.run(*model).pages();
  // The sample holds three receipts and each starts its own page, so other tests can count on
  // three pages as well.
  ASSERT_EQ(pages.size(), 3u);
  ExpectReference("sample_receipt.dump", report::DumpPages(pages));
  ExpectReference("sample_receipt.txt", s.textOf(pages));
}

TEST(ReportOutput, SampleReceiptsToPdf) {
  SampleRun s;
  auto model = SampleTemplate();
  std::string folder = report_testing::TestFolder("sample_pdf");
  std::string pdf = folder + "/sample.pdf";
  ReportRunOptions o;
  o.device = report::PdfDeviceName;
  o.fileName = pdf;
  s.run(*model, o).print();
  // The text is read back with an outside tool, so this test needs pdftotext, pdfinfo and pdffonts
  // on the machine. The final "-" sends the text to standard output.
  std::string text = report_testing::CommandOutput("pdftotext -layout '" + pdf + "' -");
  for (const char* expected : {"Sample County", "SMITH, ANN", "$300.30", "Change $19.70", "O'BRIEN, PAT",
                               "MÜLLER, JÖRG", "$1,234.86", "Change $65.14", "Page 1 of 1"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in\n" << text;
  }
  // The second receipt is paid exactly, and its change line must be left out rather than printed
  // as zero.
  EXPECT_EQ(text.find("Change $0.00"), std::string::npos);
  std::string info = report_testing::CommandOutput("pdfinfo '" + pdf + "'");
  EXPECT_EQ(PdfInfoField(info, "Pages"), "3") << info;
  EXPECT_EQ(PdfInfoField(info, "Creator"), "Tax Collection") << info;
  EXPECT_EQ(PdfInfoField(info, "Title"), "") << info;
  EXPECT_EQ(PdfInfoField(info, "Author"), "") << info;
  // Arial prints as the Liberation font of the same metrics, embedded.
  std::string fonts = report_testing::CommandOutput("pdffonts '" + pdf + "'");
  EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
  std::istringstream fontLines(fonts);
  std::string fontLine;
  for (int n = 0; std::getline(fontLines, fontLine); ++n) {
    // pdffonts starts with two heading lines, the column names and a row of dashes.
    if (n < 2 || fontLine.empty()) continue;  // the heading
    std::vector<std::string> words;
    std::istringstream split(fontLine);
    for (std::string w; split >> w;) words.push_back(w);
    ASSERT_GE(words.size(), 5u);
    // Counted from the end because the type and encoding columns may hold blanks. The last five
    // words are emb, sub, uni and the two numbers of the object ID, so size - 5 is the emb column.
    EXPECT_EQ(words[words.size() - 5], "yes") << fontLine;  // emb
  }
  std::filesystem::remove_all(folder);
}

// On full-size paper each receipt fits one page and reads "Page 1 of 1". Shorter paper makes a
// receipt break, and the reference then shows the count running within the receipt, not over the
// whole print.
TEST(ReportOutput, AReceiptLongerThanAPageCountsItsOwnPages) {
  SampleRun s;
  // Room for the header, the receipt head and one detail line per page.
  auto model = SampleWith("  PaperName = 'Letter'\n", "  PaperName = 'Letter'\n  PaperHeight = 2.55\n");
  std::vector<Page> pages = s.run(*model).pages();
  ExpectReference("receipt_over_two_pages.txt", s.textOf(pages));
}

// The receipt head shows the receipt's total before its lines print: a Calc
// looks ahead unless its template says otherwise.
TEST(ReportOutput, TwoPassAndLookAheadTotalsAgree) {
  struct Case {
    const char* lookAhead;  // the Calc's line as stored; empty: none
    bool ahead;
  };
  // The first two cases are held to the same reference file, which proves that leaving the line
  // out means the same as LookAhead = True.
  for (const Case c :
       {Case{"      LookAhead = True\n", true}, Case{"", true}, Case{"      LookAhead = False\n", false}}) {
    SCOPED_TRACE(*c.lookAhead ? c.lookAhead : "no LookAhead line");
    SampleRun s;
    // The replacement ends with the line it replaces, so the new Calc lands just before the Owner
    // field and the rest of the template is untouched.
    auto model = SampleWith("    object Owner: Field\n", std::string("    object Ahead: Calc\n"
                                                                     "      Bounds = [5.5, 0.2, 2, 0.2]\n"
                                                                     "      DataField = 'PayDtlAmount'\n"
                                                                     "      ResetGroup = ReceiptGroup\n") +
                                                             c.lookAhead +
                                                             "      DisplayFormat = '$#,0.00'\n"
                                                             "      Alignment = Right\n"
                                                             "    end\n"
                                                             "    object Owner: Field\n");
    const std::string text = s.textOf(s.run(*model).pages());
    if (c.ahead) {
      ExpectReference("look_ahead.txt", text);
      // Each total must be found twice, once from the new Calc in the receipt head and once from
      // the sum in the foot.
      for (const char* total : {"$300.30", "$45.67", "$1,234.86"}) {
        size_t first = text.find(total);
        ASSERT_NE(first, std::string::npos) << total;
        EXPECT_NE(text.find(total, first + 1), std::string::npos) << total << " printed once only";
      }
    } else {
      const size_t foot = text.find("$300.30");
      ASSERT_NE(foot, std::string::npos);
      EXPECT_EQ(text.find("$300.30", foot + 1), std::string::npos) << "in the foot only";
    }
    // Both sides are truth values: "$0.00" must be present exactly when looking ahead is off,
    // since the Calc then prints before any line has been added to it.
    EXPECT_EQ(text.find("$0.00") != std::string::npos, !c.ahead) << "a head printed before its lines";
  }
}

TEST(ReportOutput, SkippedInvisibleDetailLinesLeaveTheirAmountsOut) {
  struct Case {
    const char* skip;
    const char* total;
  };
  // The script hides detail lines below 1. Leaving their amounts out gives $1,234.56 and counting
  // them gives $1,234.86, so the hidden lines of that receipt come to 0.30.
  for (Case c : {Case{"True", "$1,234.56"}, Case{"False", "$1,234.86"}}) {
    SampleRun s;
    auto model =
        SampleWith("      ResetGroup = ReceiptGroup\n",
                   std::string("      ResetGroup = ReceiptGroup\n      SkipInvisibleDetailLines = ") + c.skip + "\n");
    model->add(model->root(), "HideSmall", "Script");
    auto* script = const_cast<report::TemplateObject*>(model->find("HideSmall"));
    model->setIdent(*script, "Target", "Detail.BeforePrint");
    model->setCode(*script, "Text", "Detail.Visible := Parcels.PayDtlAmount >= 1");
    // Saving and loading again before the run shows that the added script and the inserted option
    // also work when they come from template text.
    auto checked = ReportModel::loadText(model->toText(), "skip.rtm");
    std::string text = s.textOf(s.run(*checked).pages());
    ExpectReference(std::string("skip_invisible_") + c.skip + ".txt", text);
    EXPECT_NE(text.find(c.total), std::string::npos) << c.skip;
  }
}

TEST(ReportOutput, CsvDelimitedAndFixedLength) {
  struct Case {
    const char* type;
    const char* reference;
  };
  for (Case c : {Case{"Comma", "saved.csv"}, Case{"FixedLength", "saved_fixed.csv"}}) {
    SampleRun s;
    // Owner names with quotes, delimiters and Latin-1 letters.
    s.parcels.edit(0).set("OwnerName", report::Value::Text("Smith, \"Ann\"")).post();
    auto model = SampleWith("      UpperCase = True\n",
                            "      UpperCase = True\n      Save = True\n      SaveOrder = 2\n      SaveLength = 14\n");
    // The right-aligned amount is padded on the left in fixed-length lines.
    model = ReportModel::loadText(model->toText().replace(model->toText().find("      SaveOrder = 1\n"), 20,
                                                          "      SaveOrder = 1\n      SaveLength = 10\n"),
                                  "csv.rtm");
    // Set on the model and then passed through text once more, so the run sees the file type as a
    // stored template would give it.
    model->root().set("TextFileType", report::PropValue::Ident(c.type));
    model = ReportModel::loadText(model->toText(), "csv.rtm");
    std::string folder = report_testing::TestFolder("csv");
    ReportRunOptions o;
    o.device = report::CsvDeviceName;
    o.fileName = folder + "/out.csv";
    s.run(*model, o).print();
    ExpectReference(c.reference, report_testing::ReadFileBytes(o.fileName));
    std::filesystem::remove_all(folder);
  }
}

TEST(ReportOutput, DeviceErrorsComeBeforeAnyFile) {
  SampleRun s;
  std::string folder = report_testing::TestFolder("errors");
  // Without this line no field is marked for saving, which is what the csv device refuses further
  // down. The unknown device is tried first with the same model, and its error must be the one
  // about the name.
  auto model = SampleWith("      Save = True\n", "");
  ReportRunOptions o;
  o.fileName = folder + "/out.csv";
  o.device = "Fax";
  try {
    s.run(*model, o).print();
    // Reaching this line means nothing was thrown, and FAIL() leaves the test at once. The
    // exception is caught by hand because the exact message is checked, not just the type.
    FAIL();
  } catch (const report::DeviceError& e) {
    EXPECT_STREQ(e.what(), "There is no output device named \"Fax\".");
  }
  o.device = report::CsvDeviceName;
  try {
    s.run(*model, o).print();
    FAIL();
  } catch (const report::DeviceError& e) {
    EXPECT_STREQ(e.what(), "Report is not setup to print to a csv file.");
  }
  EXPECT_FALSE(std::filesystem::exists(o.fileName));
  // A name the code cannot bind stops the print before the file exists.
  auto unbound = SampleWith("Parcels.AmountTendered > Total.Value", "Parcels.Tendered > Total.Value");
  o.device = report::TextDeviceName;
  EXPECT_THROW(s.run(*unbound, o).print(), report::ScriptError);
  EXPECT_FALSE(std::filesystem::exists(o.fileName));
  std::filesystem::remove_all(folder);
}

TEST(ReportOutput, ARunTimeErrorLeavesNoFile) {
  SampleRun s;
  // Receipt 2 gives no change: dividing by it fails once receipt 1 has printed.
  auto model = SampleWith("      Change.Caption := IIf(",
                          "      Change.Caption := Str(100 div ToInt(Parcels.AmountTendered - Total.Value));\n"
                          "      Change.Caption := IIf(");
  for (const char* device : {report::PdfDeviceName, report::TextDeviceName, report::CsvDeviceName}) {
    std::string folder = report_testing::TestFolder("runtime");
    ReportRunOptions o;
    o.device = device;
    o.fileName = folder + "/out";
    EXPECT_THROW(s.run(*model, o).print(), report::ScriptError) << device;
    // Looks at the whole folder rather than at one name, so a partial or temporary file left under
    // another name fails the test too.
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << device;
    std::filesystem::remove_all(folder);
  }
}

TEST(ReportOutput, TextFileIsLatin1WithCrLfAndAFormFeedBetweenPages) {
  SampleRun s;
  auto model = SampleTemplate();
  std::string folder = report_testing::TestFolder("text");
  ReportRunOptions o;
  o.device = report::TextDeviceName;
  o.fileName = folder + "/out.txt";
  s.run(*model, o).print();
  std::string bytes = report_testing::ReadFileBytes(o.fileName);
  // Ü and Ö must each be a single byte, DC and D6, where UTF-8 would use two. The escapes end
  // where they should because L and R are not hex digits.
  EXPECT_NE(bytes.find("M\xDCLLER, J\xD6RG"), std::string::npos);
  EXPECT_NE(bytes.find("\r\n"), std::string::npos);
  // Three pages give two form feeds: they stand between pages, with none after the last.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\f'), 2);
  std::filesystem::remove_all(folder);
}

TEST(ReportOutput, RegistryKeepsTheTableOrderAndConvertsFilters) {
  report::DeviceRegistry r = report::DeviceRegistry::withFileDevices();
  std::vector<std::string> names;
  for (const report::DeviceInfo* d : r.all()) names.push_back(d->name);
  // The whole list is compared in order, so adding, renaming or moving a device means changing
  // this list as well.
  EXPECT_EQ(names, (std::vector<std::string>{"Rich Text (RTF)", report::TextDeviceName, report::ExcelDeviceName,
                                             report::PdfDeviceName, report::PrnDeviceName, report::CsvDeviceName,
                                             "XHTML", "HTML file", "BMP Graphic file", "JPEG Graphic file",
                                             report::WQ1DeviceName, report::WK1DeviceName}));
  // Name and pattern pairs split by "|" become Qt's form, with the pattern in brackets and ";;"
  // between the entries.
  EXPECT_EQ(report::QtFileFilter("PDF File|*.pdf|All files|*"), "PDF File (*.pdf);;All files (*)");
}

}  // namespace

namespace {

TEST(ReportOutput, PagesPastTheLimitSpillToDiskAndReadBackWhole) {
  SampleRun s;
  auto model = SampleTemplate();
  std::vector<Page> pages = s.run(*model).pages();
  // With room for one page in memory, two of the three pages must go to disk. The loop below reads
  // all three by index, so stored and spilled pages have to come back through the same call.
  report::PageStore store(1);
  for (const Page& page : pages) store.add(page);
  EXPECT_EQ(store.pagesOnDisk(), 2u);
  for (size_t i = 0; i < pages.size(); ++i) {
    Page back = store.page(i);
    EXPECT_EQ(report::DumpPage(back), report::DumpPage(pages[i]));
    // The sizes must agree before the first record is indexed below; that line also needs at least
    // one record with one value on each page.
    ASSERT_EQ(back.records.size(), pages[i].records.size());
    EXPECT_EQ(back.records[0].values[0].value, pages[i].records[0].values[0].value);
  }
}

}  // namespace

namespace {

// Prints the sample to a file device and gives the folder's file names.
std::vector<std::string> PrintSampleTo(SampleRun& s, const std::string& device, const std::string& folder,
                                       const std::string& fileName) {
  auto model = SampleTemplate();
  ReportRunOptions o;
  o.device = device;
  o.fileName = folder + "/" + fileName;
  s.run(*model, o).print();
  std::vector<std::string> names;
  // Lists everything in the folder, so a stray extra file shows up in the caller's comparison.
  // Directory order is unspecified, hence the sort below.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReportDevices, HtmlWritesOneFilePerPageAndNothingElse) {
  SampleRun s;
  // A four-digit page number goes between the name and the extension, so "tax.htm" becomes
  // "tax0001.htm" and no plain "tax.htm" may be left.
  std::string folder = report_testing::TestFolder("html");
  EXPECT_EQ(PrintSampleTo(s, "XHTML", folder, "tax.htm"),
            (std::vector<std::string>{"tax0001.htm", "tax0002.htm", "tax0003.htm"}));
  for (const char* page : {"tax0001.htm", "tax0002.htm", "tax0003.htm"})
    ExpectReference(std::string("sample_") + page, report_testing::ReadFileBytes(folder + "/" + page));
  std::filesystem::remove_all(folder);
}

TEST(ReportDevices, ImagesTakeTheTypeOfTheExtensionChosen) {
  struct Case {
    const char* device;
    const char* fileName;
    const char* first;
    std::string magic;
  };
  // The extension wins over the device: the JPEG device writes a bitmap for "page.bmp", and the
  // bitmap device writes a JPEG for "page.jpg". Without an extension the device's own type is
  // used. The first bytes of the file prove the real format, since the name alone would not.
  for (const Case& c : {Case{"JPEG Graphic file", "page.bmp", "page0001.bmp", "BM"},
                        Case{"BMP Graphic file", "page.jpg", "page0001.jpg", "\xFF\xD8"},
                        Case{"BMP Graphic file", "page", "page0001", "BM"}}) {
    SampleRun s;
    std::string folder = report_testing::TestFolder("image");
    std::vector<std::string> names = PrintSampleTo(s, c.device, folder, c.fileName);
    ASSERT_EQ(names.size(), 3u) << c.fileName;
    EXPECT_EQ(names[0], c.first);
    EXPECT_EQ(report_testing::ReadFileBytes(folder + "/" + names[0]).substr(0, c.magic.size()), c.magic) << c.fileName;
    std::filesystem::remove_all(folder);
  }
}

TEST(ReportDevices, RtfMatchesItsReference) {
  SampleRun s;
  std::string folder = report_testing::TestFolder("rtf");
  PrintSampleTo(s, "Rich Text (RTF)", folder, "sample.rtf");
  ExpectReference("sample_receipt.rtf", report_testing::ReadFileBytes(folder + "/sample.rtf"));
  std::filesystem::remove_all(folder);
}

TEST(ReportDevices, XlsxKeepsMoneyAndDatesTypedAndFormulasAsText) {
  SampleRun s;
  // An owner name that looks like a formula must reach the sheet as plain text and never be
  // calculated.
  s.parcels.edit(0).set("OwnerName", report::Value::Text("=SUM(A1:A9)")).post();
  std::string folder = report_testing::TestFolder("xlsx");
  PrintSampleTo(s, report::ExcelDeviceName, folder, "sample.xlsx");
  std::vector<TSheetCell> cells = ReadActiveSheet(folder + "/sample.xlsx");
  auto cellAt = [&](const std::string& ref) {
    for (const auto& c : cells) {
      if (c.ref == ref) return c;
    }
    // An absent cell comes back with the type "missing" and no text, so a wrong reference fails
    // its expectation with a readable value.
    return TSheetCell{ref, "missing", "", false};
  };
  // Row 1 is the county, row 2 the receipt head, rows 3 and 4 the amounts.
  EXPECT_EQ(cellAt("A1").text, "Sample County");
  EXPECT_EQ(cellAt("B2").text, "=SUM(A1:A9)");
  // In the xlsx format, type "s" is a shared string and "n" a number.
  EXPECT_EQ(cellAt("B2").type, "s");
  EXPECT_FALSE(cellAt("B2").formula);
  EXPECT_EQ(cellAt("D3").type, "n");
  EXPECT_EQ(cellAt("D3").text, "100.1");
  // The stored number has no currency sign or trailing zero, although the same total prints as
  // $300.30; the look belongs to the cell's format.
  EXPECT_EQ(cellAt("D5").text, "300.3");
  for (const auto& c : cells) EXPECT_FALSE(c.formula) << c.ref;
  std::filesystem::remove_all(folder);
}

}  // namespace
