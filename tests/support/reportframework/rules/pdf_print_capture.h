#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/report/device.h"

// The program's "Screen" and "Printer" devices replaced, for the life of the
// object, by PDF files in `folder` (print1.pdf, print2.pdf, ...); each print's
// copies are kept.
class TPdfPrintCapture {
 public:
  explicit TPdfPrintCapture(std::string folder);
  ~TPdfPrintCapture();
  TPdfPrintCapture(const TPdfPrintCapture&) = delete;
  TPdfPrintCapture& operator=(const TPdfPrintCapture&) = delete;

  std::vector<std::string> Files;
  std::vector<int> Copies;

 private:
  std::string folder_;
  std::optional<report::DeviceInfo> previousScreen_, previousPrinter_;
};

// The text of each page of a PDF as "pdftotext -layout" reads it, trailing
// blanks of each line removed.
std::vector<std::string> PdfPages(const std::string& pdf);

// Compares the text with the reviewed reference file "<reference>.txt" under
// tests/ ("fixtures/reports/references/receipt_e0001041"); UPDATE_REFERENCE=1 writes
// the file instead. Answers an empty text when they agree, else what differs.
std::string CompareWithReference(const std::string& reference, const std::string& text);

// The text with each print date and time ("December 15, 2026 1:05 am")
// written as "<printed at>", so a reference holds the rest.
std::string WithoutPrintTime(const std::string& text);

// The first page of the PDF as "<name>.png" in the folder "screenshots"
// beside the test program, for review.
void KeepFirstPagePicture(const std::string& pdf, const std::string& name);
