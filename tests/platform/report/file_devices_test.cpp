// Every file device prints the sample receipts, its files read back by
// independent readers; on a full disk each fails and keeps the earlier file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/report/builtin_functions.h"
#include "platform/report/device.h"
#include "platform/report/function_registry.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"
#include "support/platform/report/report_fixture.h"

namespace {

namespace fs = std::filesystem;

// The sample receipts printed to a file device.
struct SamplePrint {
  // The pipelines refer to these tables rather than to copies, so rows edited after construction
  // are printed as edited, and the object must stay where it was built.
  report::Table parcels = report_testing::LoadRows(report_testing::ReportFixture("sample_receipt/parcels.rows"));
  report::Table options = report_testing::LoadRows(report_testing::ReportFixture("sample_receipt/sys_options.rows"));
  report::PipelineSet pipelines;
  report::FunctionRegistry functions;
  report::DeviceRegistry devices = report::DeviceRegistry::withFileDevices();

  SamplePrint() {
    // Comes before any printing, because Qt needs its application object for fonts and drawing.
    report_testing::EnsureGuiApplication();
    pipelines.add("ppDBParcels", "Parcels", &parcels);
    pipelines.add("ppDBSysOptions", "SysOptions", &options);
    report::AddBuiltinFunctions(functions);
  }
  // Loads the template afresh for each print, so one sample can serve several devices in turn. A
  // failing device throws through to the caller.
  void print(const std::string& device, const std::string& fileName) {
    auto model = report::ReportModel::loadFile(report_testing::ReportFixture("sample_receipt/sample_receipt.rtm"));
    report::ReportRunOptions o;
    o.device = device;
    o.fileName = fileName;
    // A fixed time, so that what is printed does not depend on the day the test runs.
    o.printTime = EncodeDateTime(2026, 3, 2, 9, 30, 0, 0);
    o.creator = "Tax Collection";
    report::ReportRun(*model, pipelines, functions, devices, std::move(o)).print();
  }
};

// The files of a folder with their bytes.
std::map<std::string, std::string> FolderFiles(const std::string& folder) {
  // The map sorts by name, which makes the result independent of directory order. Two folders
  // compare equal only if they have the same names and the same bytes.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = report_testing::ReadFileBytes(entry.path().string());
  return files;
}

bool HasProgram(const char* name) {
  // An empty path means the program was not found on the search path; tests that need it then skip
  // themselves.
  return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// The fields of each line of a CSV text, quotes removed, the empty ones
// at a line's end dropped.
std::vector<std::vector<std::string>> CsvCells(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // getline stops at the line feed, so a line ended by CR LF still carries its carriage return.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A row starts with one empty cell for the first characters to go into; each comma outside
    // quotes opens the next one.
    std::vector<std::string> row(1);
    bool quoted = false;
    for (char c : line) {
      if (c == '"') {
        // A quote only switches the state and is not copied, so a comma inside quotes stays in its
        // cell. The line "a,b",c,, gives the two cells a,b and c. A doubled quote switches twice
        // and leaves no character behind.
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        row.emplace_back();
      } else {
        row.back() += c;
      }
    }
    while (!row.empty() && row.back().empty()) row.pop_back();
    // A blank line is kept as a row without cells, so the rows after it keep their positions.
    rows.push_back(row);
  }
  return rows;
}

// The cells of a worksheet file as libwps reads them (labels in the DOS code
// page 850), its heading line left out.
std::vector<std::vector<std::string>> WorksheetCells(const std::string& path) {
  std::vector<std::vector<std::string>> rows =
      CsvCells(report_testing::CommandOutput("wks2csv -e CP850 '" + path + "' 2>/dev/null"));
  // The heading line comes from the converter, not from the worksheet. Empty rows at the end are
  // dropped as well, so only rows up to the last filled one are compared.
  if (!rows.empty()) rows.erase(rows.begin());
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// The cells of the xlsx workbook as gnumeric reads them, values unformatted.
std::vector<std::vector<std::string>> WorkbookCells(const std::string& path) {
  return CsvCells(report_testing::CommandOutput("ssconvert --export-type=Gnumeric_stf:stf_assistant -O 'format=raw separator=,' '" +
                                                path + "' fd://1 2>/dev/null"));
}

// The pages Ghostscript renders of a PostScript file.
int PostScriptPages(const std::string& path) {
  // The bbox device renders each page into nothing but its bounding box and reports it on the
  // error stream, hence the redirection.
  std::string boxes = report_testing::CommandOutput("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox '" + path + "' 2>&1");
  int pages = 0;
  // The text searched for occurs once per page; the high resolution line that follows has a
  // different name and does not match.
  for (size_t at = boxes.find("%%BoundingBox:"); at != std::string::npos; at = boxes.find("%%BoundingBox:", at + 1))
    ++pages;
  return pages;
}

struct DeviceCase {
  const char* device;
  const char* fileName;
  std::vector<std::string> files;  // what the print leaves in the folder
  std::string magic;               // how each file begins
};

// The rows stand in the order in which the registry lists its devices, and a test below compares
// the two. The worksheet beginnings contain zero bytes, so their strings are built with an
// explicit length; a plain literal would end at the first zero.
const std::vector<DeviceCase>& TheTwelve() {
  static const std::vector<DeviceCase> cases = {
      {"Rich Text (RTF)", "out.rtf", {"out.rtf"}, "{\\rtf1"},
      {report::TextDeviceName, "out.txt", {"out.txt"}, "\r\n"},
      {report::ExcelDeviceName, "out.xlsx", {"out.xlsx"}, "PK"},
      {report::PdfDeviceName, "out.pdf", {"out.pdf"}, "%PDF-"},
      {report::PrnDeviceName, "out.prn", {"out.prn"}, "%!PS-Adobe"},
      {report::CsvDeviceName, "out.csv", {"out.csv"}, "$100.1"},
      {"XHTML", "out.htm", {"out0001.htm", "out0002.htm", "out0003.htm"}, "<?xml"},
      {"HTML file", "out.htm", {"out0001.htm", "out0002.htm", "out0003.htm"}, "<?xml"},
      {"BMP Graphic file", "out.bmp", {"out0001.bmp", "out0002.bmp", "out0003.bmp"}, "BM"},
      {"JPEG Graphic file", "out.jpg", {"out0001.jpg", "out0002.jpg", "out0003.jpg"}, "\xFF\xD8"},
      {report::WQ1DeviceName, "out.wq1", {"out.wq1"}, std::string("\x00\x00\x02\x00\x20\x51", 6)},
      {report::WK1DeviceName, "out.wk1", {"out.wk1"}, std::string("\x00\x00\x02\x00\x06\x04", 6)},
  };
  return cases;
}

TEST(FileDevices, EachOfTheTwelvePrintsTheSampleReceipts) {
  SamplePrint sample;
  std::vector<std::string> registered;
  for (const report::DeviceInfo* d : sample.devices.all()) registered.push_back(d->name);
  std::vector<std::string> listed;
  for (const DeviceCase& c : TheTwelve()) listed.push_back(c.device);
  // A device registered without a row in the table fails here, so it cannot go untested by the
  // loop below.
  EXPECT_EQ(registered, listed) << "the table's order";
  for (const DeviceCase& c : TheTwelve()) {
    SCOPED_TRACE(c.device);
    const std::string folder = report_testing::TestFolder("twelve");
    sample.print(c.device, folder + "/" + c.fileName);
    const std::map<std::string, std::string> files = FolderFiles(folder);
    std::vector<std::string> names;
    // The map yields the names in sorted order, which for numbered pages is the page order of the
    // table.
    for (const auto& [name, bytes] : files) {
      names.push_back(name);
      EXPECT_EQ(bytes.substr(0, c.magic.size()), c.magic) << name;
    }
    // Compares the whole folder, so a temporary file left behind by a device is a failure too.
    EXPECT_EQ(names, c.files);
    // The next device asks for a folder of the same name and must not find these files in it.
    fs::remove_all(folder);
  }
}

// The Lotus and Quattro files hold the cells of the xlsx workbook.
TEST(FileDevices, WorksheetFilesReadBackWithTheSpreadsheetDevicesCells) {
  if (!HasProgram("ssconvert") || !HasProgram("wks2csv")) GTEST_SKIP() << "gnumeric or libwps-tools is not installed";
  SamplePrint sample;
  const std::string folder = report_testing::TestFolder("worksheets");
  sample.print(report::ExcelDeviceName, folder + "/cells.xlsx");
  // The workbook is read back by a different program than the worksheets, so agreement between
  // them does not rest on a single reader.
  const auto expected = WorkbookCells(folder + "/cells.xlsx");
  // The checks below reach row 19, so a shorter result has to stop the test here.
  ASSERT_EQ(expected.size(), 21u);
  EXPECT_EQ(expected[0], std::vector<std::string>{"Sample County"});
  // The receipt's total and its change, two lines of one band, are two rows.
  EXPECT_EQ(expected[18], (std::vector<std::string>{"", "", "", "1234.86"}));
  EXPECT_EQ(expected[19], (std::vector<std::string>{"", "", "Change $65.14"}));
  for (const auto& [device, extension] : {std::pair{report::WQ1DeviceName, "wq1"}, std::pair{report::WK1DeviceName, "wk1"}}) {
    const std::string file = folder + "/cells." + extension;
    sample.print(device, file);
    EXPECT_EQ(WorksheetCells(file), expected) << device;
  }
  fs::remove_all(folder);
}

// Bills of two tax periods, grouped by period: a title, each period's
// header, its bills and its totals on two lines, and the grand totals.
struct TwoPeriodsPrint {
  report::Table bills;
  report::PipelineSet pipelines;
  report::FunctionRegistry functions;
  report::DeviceRegistry devices = report::DeviceRegistry::withFileDevices();

  TwoPeriodsPrint() {
    report_testing::EnsureGuiApplication();
    bills.defineColumns({{"Period", report::ColumnType::String, 3},
                         {"Parcel", report::ColumnType::String, 12},
                         {"Amount", report::ColumnType::Currency, 0}});
    // The rows are sorted by period, so each period forms one unbroken group. Parcel 10-001 occurs
    // in both, which shows that the grouping goes by period and not by parcel.
    const struct {
      const char* period;
      const char* parcel;
      const char* amount;
    } rows[] = {{"S24", "10-001", "100.25"}, {"S24", "10-002", "50.00"}, {"W24", "10-001", "75.10"}};
    for (const auto& r : rows)
      bills.append()
          .set(0, report::Value::Text(r.period))
          .set(1, report::Value::Text(r.parcel))
          .set(2, report::Value::Money(Currency::Parse(r.amount)))
          .post();
    pipelines.add("ppDBBills", "Bills", &bills);
    report::AddBuiltinFunctions(functions);
  }
  void print(const std::string& device, const std::string& fileName) {
    // Each footer has two lines in one band, at 0 and at 0.25, which must end up as two worksheet
    // rows. The calculations with ResetGroup start again for each period, giving 150.25 and then
    // 75.10; those in the summary have none and run through to 225.35.
    auto model = report::ReportModel::loadText(R"(object Periods: Report
  DataPipeline = ppDBBills
  PaperName = 'Letter'
  object ByPeriod: Group
    DataField = 'Period'
  end
  object Head: HeaderBand
    Height = 0.3
    object Title: Label
      Caption = 'Collections by Period, Tax Year 2024'
      Bounds = [0, 0, 3, 0.2]
    end
  end
  object PeriodHead: GroupHeaderBand
    Group = ByPeriod
    Height = 0.3
    object PeriodName: Field
      Bounds = [0, 0, 1, 0.2]
      DataField = 'Period'
    end
  end
  object Detail: DetailBand
    Height = 0.2
    object Parcel: Field
      Bounds = [1, 0, 1.5, 0.2]
      DataField = 'Parcel'
    end
    object Amount: Field
      Bounds = [3, 0, 1, 0.2]
      DataField = 'Amount'
    end
  end
  object PeriodFoot: GroupFooterBand
    Group = ByPeriod
    Height = 0.5
    object PeriodTotalCaption: Label
      Caption = 'Period Total'
      Bounds = [1, 0, 1.5, 0.2]
    end
    object PeriodTotal: Calc
      Bounds = [3, 0, 1, 0.2]
      CalcType = Sum
      DataField = 'Amount'
      ResetGroup = ByPeriod
    end
    object PeriodBillsCaption: Label
      Caption = 'Period Bills'
      Bounds = [1, 0.25, 1.5, 0.2]
    end
    object PeriodBills: Calc
      Bounds = [3, 0.25, 1, 0.2]
      CalcType = Count
      DataField = 'Amount'
      ResetGroup = ByPeriod
    end
  end
  object Summary: SummaryBand
    Height = 0.5
    object GrandCaption: Label
      Caption = 'Grand Total'
      Bounds = [1, 0, 1.5, 0.2]
    end
    object GrandTotal: Calc
      Bounds = [3, 0, 1, 0.2]
      CalcType = Sum
      DataField = 'Amount'
    end
    object AllBillsCaption: Label
      Caption = 'All Bills'
      Bounds = [1, 0.25, 1.5, 0.2]
    end
    object AllBills: Calc
      Bounds = [3, 0.25, 1, 0.2]
      CalcType = Count
      DataField = 'Amount'
    end
  end
end
)",
                                               "periods.rtm");
    report::ReportRunOptions o;
    o.device = device;
    o.fileName = fileName;
    report::ReportRun(*model, pipelines, functions, devices, std::move(o)).print();
  }
};

// Each band print, and each line of it, is a row of its own in both
// worksheet files; the Quattro file is a WQ1 that libwps reads as Quattro
// Pro's: its labels carry their length, which a Lotus reader would take as
// text.
TEST(FileDevices, TwoPeriodsReadBackFromBothWorksheetsWithEveryBandOnItsOwnRow) {
  if (!HasProgram("wks2csv")) GTEST_SKIP() << "libwps-tools is not installed";
  TwoPeriodsPrint sample;
  const std::string folder = report_testing::TestFolder("two_periods");
  // The left edges 0, 1 and 3 of the template become three columns, so rows without a title or
  // period begin with an empty cell. Amounts are stored as numbers and come back without trailing
  // zeros: 50.00 reads as 50 and 75.10 as 75.1.
  const std::vector<std::vector<std::string>> expected = {
      {"Collections by Period, Tax Year 2024"},
      {"S24"},
      {"", "10-001", "100.25"},
      {"", "10-002", "50"},
      {"", "Period Total", "150.25"},
      {"", "Period Bills", "2"},
      {"W24"},
      {"", "10-001", "75.1"},
      {"", "Period Total", "75.1"},
      {"", "Period Bills", "1"},
      {"", "Grand Total", "225.35"},
      {"", "All Bills", "3"},
  };
  const struct {
    const char* device;
    const char* fileName;
    std::string version;  // the BOF record: opcode 0, length 2, the program's version
  } files[] = {{report::WK1DeviceName, "periods.wk1", std::string("\x00\x00\x02\x00\x06\x04", 6)},
               {report::WQ1DeviceName, "periods.wq1", std::string("\x00\x00\x02\x00\x20\x51", 6)}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.device);
    const std::string path = folder + "/" + f.fileName;
    sample.print(f.device, path);
    // The cells of both files are expected to be equal, so only these first bytes tell the two
    // formats apart here.
    EXPECT_EQ(report_testing::ReadFileBytes(path).substr(0, 6), f.version);
    EXPECT_EQ(WorksheetCells(path), expected);
  }
  // The same Quattro bytes claiming to be a Lotus file: read with the Lotus
  // layout, a label keeps its length ("$", 36) as its first character.
  std::string bytes = report_testing::ReadFileBytes(folder + "/periods.wq1");
  // Bytes 4 and 5 hold the version inside the first record; all the records after it stay as the
  // Quattro device wrote them.
  bytes.replace(4, 2, std::string("\x06\x04", 2));
  const std::string relabelled = folder + "/relabelled.wk1";
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before the converter opens it.
  std::ofstream(relabelled, std::ios::binary) << bytes;
  const auto cells = WorksheetCells(relabelled);
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(cells[0], std::vector<std::string>{"$" + expected[0][0]});
  fs::remove_all(folder);
}

TEST(FileDevices, ThePrinterFileIsPostScriptOfAsManyPagesAsThePdf) {
  if (!HasProgram("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  SamplePrint sample;
  const std::string folder = report_testing::TestFolder("prn");
  sample.print(report::PdfDeviceName, folder + "/out.pdf");
  sample.print(report::PrnDeviceName, folder + "/out.prn");
  const std::string info = report_testing::CommandOutput("pdfinfo '" + folder + "/out.pdf'");
  // Makes sure that the PDF really has three pages, so that the number expected of the printer
  // file is not just a constant.
  ASSERT_NE(info.find("\nPages:           3\n"), std::string::npos) << info;
  EXPECT_EQ(PostScriptPages(folder + "/out.prn"), 3);
  // Its text reads back, as from the PDF: a printer file is searched and quoted too.
  const std::string text = report_testing::CommandOutput("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -o - '" +
                                                         folder + "/out.prn' | tr -s ' \\t' ' '");
  // Runs of blanks were squeezed to one, because txtwrite pads its text to imitate the layout and
  // the phrases would not match otherwise.
  for (const char* words : {"Sample County", "SMITH, ANN", "$100.10"})
    EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
  fs::remove_all(folder);
}

// Run in a child of the test below: prints under a file-size limit and says
// how the print ended.
TEST(FileDevices, DISABLED_PrintUnderTheFileSizeLimit) {
  const char* device = std::getenv("REPORT_TEST_DEVICE");
  const char* fileName = std::getenv("REPORT_TEST_FILE");
  const char* limit = std::getenv("REPORT_TEST_FSIZE");
  // The values come from the parent test through the environment; started without them, the test
  // fails before it prints anything.
  ASSERT_TRUE(device && fileName && limit);
  SamplePrint sample;
  // Changes the printed content, so that an earlier file overwritten even in part would differ
  // from its old bytes.
  sample.parcels.edit(0).set("OwnerName", report::Value::Text("Another Owner")).post();
  // The default action of this signal ends the process. With it ignored, the write that passes the
  // limit fails with an error, and the device has to report that.
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit size{std::strtoul(limit, nullptr, 10), RLIM_INFINITY};
  // The limit applies to the whole process and to every file it writes from now on, which is why
  // this runs in a child.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &size), 0);
  try {
    sample.print(device, fileName);
    // The parent reads this line from standard output, a pipe that the file size limit does not
    // touch.
    std::printf("PRINTED\n");
  } catch (const std::exception& error) {
    std::printf("ERROR: %s\n", error.what());
  }
}

TEST(FileDevices, OnAFullDiskEachFailsWithItsReasonAndTheEarlierFileStaysWhole) {
  for (const DeviceCase& c : TheTwelve()) {
    SCOPED_TRACE(c.device);
    const std::string folder = report_testing::TestFolder("full_disk");
    const std::string fileName = folder + "/" + c.fileName;
    {
      SamplePrint earlier;
      // An ordinary print without a limit; its files are the ones that must survive the failing
      // print.
      earlier.print(c.device, fileName);
    }
    const std::map<std::string, std::string> before = FolderFiles(folder);
    // Half the size of the smallest file is too little for each of them. With pages of 9000 and
    // 7000 bytes the limit is 3500, so even the smaller page cannot be completed.
    size_t smallest = SIZE_MAX;
    for (const auto& [name, bytes] : before) smallest = std::min(smallest, bytes.size());
    // Keeps the limit, half of this size, above zero.
    ASSERT_GT(smallest, 2u);

    QProcess child;
    // Starts from the parent's own environment, so the child keeps its search path and display
    // settings and gains only the three variables.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("REPORT_TEST_DEVICE", QString::fromLatin1(c.device));
    environment.insert("REPORT_TEST_FILE", QString::fromStdString(fileName));
    environment.insert("REPORT_TEST_FSIZE", QString::number(smallest / 2));
    child.setProcessEnvironment(environment);
    // The link leads to the running test program, so the child is the same binary. The filter
    // selects the one test, and the other switch is needed because gtest skips names that begin
    // with DISABLED_.
    child.start(QString::fromStdString(fs::read_symlink("/proc/self/exe").string()),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=FileDevices.DISABLED_PrintUnderTheFileSizeLimit"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const std::string output = child.readAllStandardOutput().toStdString();
    const size_t error = output.find("ERROR: ");
    // Neither a print that succeeded nor a child that crashed writes this mark, so both end the
    // test here.
    ASSERT_NE(error, std::string::npos) << "the print reported success:\n" << output;
    // Takes the rest of that one line, leaving out what gtest itself prints after it.
    const std::string message = output.substr(error, output.find('\n', error) - error);
    // This is the system's text for the failed write, so the original reason has to reach the
    // message unchanged.
    EXPECT_NE(message.find("File too large"), std::string::npos) << message;
    EXPECT_NE(message.find(folder), std::string::npos) << "names the file: " << message;
    // Comparing the full listing also catches a half-written temporary file and, for devices with
    // a file per page, a set in which only some pages were replaced.
    EXPECT_EQ(FolderFiles(folder), before) << "the earlier files, byte for byte, and nothing else";
    fs::remove_all(folder);
  }
}

}  // namespace
