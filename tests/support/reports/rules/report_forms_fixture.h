#pragma once

#include <memory>
#include <string>

#include "receipt_report_fixture.h"
#include "support/reportframework/rules/pdf_print_capture.h"
#include "support/reportframework/rules/preference_controls_fakes.h"

// The shipped templates under the test program's report folder, the tax
// reports installed, and every print captured as PDF.
class ReportFormsTest : public ReceiptReportTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Report(const std::string& relative) { return Program->Root() + "REPORTS/" + relative; }
  // The last print's pages, each compared with its reference "<name>_<page>"
  // (one page: "<name>"); the first page kept as a picture.
  void ExpectPagesAsReviewed(const std::string& name, size_t pages);
  // A parcel (class 201, "MAIN ST", 2.5 acres) for each bill that has none.
  void AddParcelsOfTheBills();

  std::unique_ptr<TPdfPrintCapture> Capture;
  TMemoryOptions User;
};
