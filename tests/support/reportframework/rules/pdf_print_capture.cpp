/*
 * Sends the program's screen and printer prints to numbered PDF files and turns those files into
 * text that can be compared. TPdfPrintCapture registers factories under both device names; each
 * device made there records its file and copies in the capture when its print begins. A test then
 * typically passes a file to PdfPages, masks the time with WithoutPrintTime and hands the text to
 * CompareWithReference. The capture must outlive the devices made from it, since they hold a
 * reference to it.
 */
#include "pdf_print_capture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include "platform/report/devices/pdf_device.h"
#include "platform/report/report_run.h"
#include "reportframework/rules/report_engine.h"
#include "support/platform/report/report_fixture.h"

namespace {

// A PDF device that names its own file and notes the copies asked for.
class TCapturingPdfDevice : public report::PdfDevice {
 public:
  explicit TCapturingPdfDevice(TPdfPrintCapture& capture, std::string file)
      : capture_(capture), file_(std::move(file)) {}
  // Works on a copy of the job, as the base class must get the capture's file name in place of the
  // one asked for. The file is listed as the print begins, so a print that fails later is listed
  // too.
  void begin(const report::DeviceJob& job) override {
    report::DeviceJob own = job;
    own.fileName = file_;
    capture_.Files.push_back(file_);
    capture_.Copies.push_back(job.copies);
    report::PdfDevice::begin(own);
  }

 private:
  TPdfPrintCapture& capture_;
  std::string file_;
};

std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

std::string WithoutTrailingBlanks(const std::string& text) {
  std::istringstream in(text);
  std::string line, out;
  while (std::getline(in, line)) {
    // For a line of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole line
    // goes.
    line.erase(line.find_last_not_of(' ') + 1);
    // Each line gets a newline even if the last had none; the loop below then drops empty lines at
    // the end, so "a  \n\n\n" becomes "a\n".
    out += line + "\n";
  }
  while (out.size() > 1 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') out.pop_back();
  return out;
}

}  // namespace

TPdfPrintCapture::TPdfPrintCapture(std::string folder) : folder_(std::move(folder)) {
  // Pages are drawn with Qt's fonts; a program without widgets has no
  // application object of its own.
  report_testing::EnsureGuiApplication();
  // A stamp of the clock's hour shifts the columns pdftotext lays out.
  report::SetDefaultPrintTime(EncodeDateTime(2026, 12, 15, 10, 30, 0, 0));
  for (const char* name : {report::ScreenDeviceName, report::PrinterDeviceName}) {
    // The old entry is copied before the new one is added under its name, so that the destructor
    // can put it back.
    if (const report::DeviceInfo* previous = ReportDevices().find(name))
      (std::string(name) == report::ScreenDeviceName ? previousScreen_ : previousPrinter_) = *previous;
    ReportDevices().add({name, "", "", [this] {
                           // Runs when a device is made, not when it is registered: with two
                           // prints in Files the next file is print3.pdf.
                           const std::string file = folder_ + "/print" + std::to_string(Files.size() + 1) + ".pdf";
                           return std::make_unique<TCapturingPdfDevice>(*this, file);
                         }});
  }
}

TPdfPrintCapture::~TPdfPrintCapture() {
  report::SetDefaultPrintTime(0);
  // The registered factory holds this object's address and must not stay behind. A name that had
  // no device before gets one that throws when it is asked for.
  auto restore = [](const char* name, const std::optional<report::DeviceInfo>& previous) {
    ReportDevices().add(previous ? *previous
                                 : report::DeviceInfo{name, "", "", []() -> std::unique_ptr<report::Device> {
                                                        throw report::DeviceError("The test's device is gone");
                                                      }});
  };
  restore(report::ScreenDeviceName, previousScreen_);
  restore(report::PrinterDeviceName, previousPrinter_);
}

std::vector<std::string> PdfPages(const std::string& pdf) {
  const std::string text = CommandOutput("pdftotext -layout '" + pdf + "' -");
  std::vector<std::string> pages;
  size_t from = 0;
  // pdftotext ends each page with a form feed, so "A\fB\f" is two pages and nothing after the last
  // feed counts. A file it cannot read gives no pages at all.
  for (size_t feed; (feed = text.find('\f', from)) != std::string::npos; from = feed + 1)
    pages.push_back(WithoutTrailingBlanks(text.substr(from, feed - from)));
  return pages;
}

std::string WithoutPrintTime(const std::string& text) {
  // Built once, as compiling a regex is slow. It expects single spaces between the parts and no
  // seconds, so a stamp spread out by the layout stays as it is.
  static const std::regex stamp(
      "(January|February|March|April|May|June|July|August|September|October|November|December) "
      "[0-9]{1,2}, [0-9]{4} [0-9]{1,2}:[0-9]{2} [AaPp][Mm]");
  return std::regex_replace(text, stamp, "<printed at>");
}

// Reports by its return value, so the caller has to expect an empty text. A missing reference
// counts as a difference.
std::string CompareWithReference(const std::string& reference, const std::string& text) {
  const std::string path = std::string(TAX_SOURCE_DIR) + "/tests/" + reference + ".txt";
  const char* update = std::getenv("UPDATE_REFERENCE");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    // A rewritten reference counts as agreement.
    return "";
  }
  // Binary mode on both sides keeps line ends as they are, so the comparison is byte for byte.
  std::ifstream in(path, std::ios::binary);
  if (!in) return "no reference " + path + " (run with UPDATE_REFERENCE=1 and review it)";
  std::stringstream reviewed;
  reviewed << in.rdbuf();
  return reviewed.str() == text ? "" : "differs from " + path + ":\n" + text;
}

void KeepFirstPagePicture(const std::string& pdf, const std::string& name) {
  std::filesystem::create_directories("screenshots");
  // Relative to the working directory. pdftoppm adds ".png" itself, and -singlefile keeps it from
  // adding a page number.
  const std::string out = "screenshots/" + name;
  CommandOutput("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + pdf + "' '" + out + "'");
}
