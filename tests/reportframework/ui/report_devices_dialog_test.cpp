/*
 * Checks the print dialog against the application's report devices: the file types on offer, and
 * the printer, target and type it starts with. The dialogs share the source of printer names and
 * the last type used, so the order of steps matters: PDF is expected as the start only until a
 * dialog is accepted with another type.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <string>
#include <vector>

#include "platform/report/device.h"
#include "platform/report/ui/print_dialog.h"
#include "platform/report/ui/printer_device.h"
#include "reportframework/core/report_engine.h"

namespace {

TEST(ReportDevicesDialog, PrintToFileOffersTheOwnCaptionsWithoutTheLeftOutOnesOrAnArchive) {
  const report::PrintDialog dialog(ReportDevices(), 1, 1);
  std::vector<std::string> captions;
  for (int i = 0; i < dialog.deviceBox()->count(); ++i) captions.push_back(dialog.deviceBox()->itemText(i).toStdString());
  // PDF first: the file type the office asks for most.
  const std::vector<std::string> expected = {"Portable Document Format (PDF)", "Rich Text (RTF)", "Text File",
                                             "Excel File", "Comma Separated Values", "XHTML", "HTML file",
                                             "BMP Graphic file", "JPEG Graphic file"};
  EXPECT_EQ(captions, expected);
  EXPECT_EQ(ReportDevices().get("Comma Separated Values").filter, "CSV Files|*.CSV|All Files|*.*");
}

// Without a printer the dialog says so and prints to a file, PDF unless
// another type was used last; with one it offers it.
TEST(ReportDevicesDialog, TheDialogStartsAtPdfOrTheLastTypeUsedAndNamesAMissingPrinter) {
  struct Case {
    const char* Name;
    QStringList Printers;
    const char* PrinterText;  // shown in the printer box
    bool ToFile;
  };
  const Case cases[] = {
      {"no printer", {}, report::NoPrinterInstalledMessage, true},
      {"a printer", {"Office"}, "Office", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Set before the dialog is built, since its printer box is read right after; the second round
    // replaces the source of the first.
    report::SetInstalledPrinterNamesSource([&c] { return c.Printers; });
    report::PrintDialog dialog(ReportDevices(), 1, 1);
    const QComboBox* printer = dialog.printerBox();
    // With no printers the box has no items, so the message is read from its placeholder text.
    EXPECT_EQ((printer->count() ? printer->currentText() : printer->placeholderText()).toStdString(), c.PrinterText);
    EXPECT_EQ(dialog.toFileBox()->isChecked(), c.ToFile);
    EXPECT_EQ(dialog.deviceBox()->currentText().toStdString(), report::PdfDeviceName);
  }
  {
    // This dialog is accepted, which makes its type the last one used; those in the loop are
    // dropped without it, so both start at PDF.
    report::PrintDialog dialog(ReportDevices(), 1, 1);
    dialog.toFileBox()->setChecked(true);
    dialog.deviceBox()->setCurrentText("Excel File");
    dialog.fileEdit()->setText("/tmp/taxes.xlsx");
    dialog.accept();
  }
  const report::PrintDialog next(ReportDevices(), 1, 1);
  EXPECT_EQ(next.deviceBox()->currentText().toStdString(), "Excel File") << "the last type used";
  // The last source refers to an element of cases, which ends with this test, so it must not stay
  // installed.
  report::SetInstalledPrinterNamesSource({});
}

}  // namespace
