#pragma once

#include <QPrinter>
#include <memory>
#include <optional>
#include <string>

#include "ground/dbtesting/temp_folder.h"

#include "platform/report/device.h"
#include "program/screens/qv_report_printing.h"
#include "reportframework/rules/form_prints.h"
#include "reportframework/rules/report_engine.h"
#include "reportframework/rules/report_run_ui.h"
#include "reportframework/screens/report_run_ui.h"
#include "ui/report/printer_device.h"

// QV's report printing as the program installs it at start-up (run windows,
// preview, form prints), with a printer writing PDF when one is given; the
// previous run windows, devices and prints come back with the object.
class TQvReportPrintingForTest {
 public:
  explicit TQvReportPrintingForTest(QPrinter* printer = nullptr)
      : FPrinter(Find("Printer")), FScreen(Find("Screen")), FPrints(FormPrints()), FUi(&ReportRunUi()) {
    InstallReportRunWindows();
    if (printer)
      ReportDevices().add({"Printer", "", "", [printer] { return std::make_unique<report::PrinterDevice>(printer); }});
    StartQvReportPrinting();
  }
  ~TQvReportPrintingForTest() {
    SetFormPrints(FPrints);
    SetReportRunUi(FUi);
    Restore("Printer", FPrinter);
    Restore("Screen", FScreen);
  }

 private:
  static std::optional<report::DeviceInfo> Find(const char* name) {
    const report::DeviceInfo* info = ReportDevices().find(name);
    return info ? std::optional(*info) : std::nullopt;
  }
  static void Restore(const char* name, const std::optional<report::DeviceInfo>& info) {
    ReportDevices().add(info ? *info : report::DeviceInfo{name, "", "", []() -> std::unique_ptr<report::Device> {
                                                            throw report::DeviceError("No device");
                                                          }});
  }
  std::optional<report::DeviceInfo> FPrinter, FScreen;
  IFormPrints* FPrints;
  IReportRunUi* FUi;
};

// QV's report printing with a printer that writes one PDF file, in a folder
// of its own, for as long as the object lives.
class TQvPdfPrintingForTest {
 public:
  TQvPdfPrintingForTest() : FPrinter(QPrinter::HighResolution) {
    FPrinter.setOutputFormat(QPrinter::PdfFormat);
    FPrinter.setOutputFileName(QString::fromStdString(Pdf()));
    FPrinting.emplace(&FPrinter);
  }
  std::string Pdf() const { return FFolder.Path() + "/report.pdf"; }
  QPrinter& Printer() { return FPrinter; }

 private:
  db::testing::TempFolder FFolder;
  QPrinter FPrinter;
  std::optional<TQvReportPrintingForTest> FPrinting;
};
