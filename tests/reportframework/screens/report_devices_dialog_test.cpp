/*
 * Checks what the report print dialog offers and starts with: its file types, the keyboard way to
 * the file name, and its state with and without a printer. The printer names come from a source
 * set for the whole program, and the last file type used outlives the dialog that set it. Within a
 * test the source is therefore set before a dialog is built, and one dialog is accepted before the
 * next is made.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "platform/report/device.h"
#include "reportframework/rules/report_engine.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/report/print_dialog.h"
#include "ui/report/printer_device.h"

namespace {

TEST(ReportDevicesDialog, PrintToFileOffersTheTwelveOwnCaptionsInTheirOrderAndNoArchive) {
  const report::PrintDialog dialog(ReportDevices(), 1, 1);
  std::vector<std::string> captions;
  for (int i = 0; i < dialog.deviceBox()->count(); ++i)
    captions.push_back(dialog.deviceBox()->itemText(i).toStdString());
  const std::vector<std::string> expected = {"Rich Text (RTF)",
                                             "Text File",
                                             "Excel File",
                                             "Portable Document Format (PDF)",
                                             "Printer File",
                                             "Comma Separated Values",
                                             "XHTML",
                                             "HTML file",
                                             "BMP Graphic file",
                                             "JPEG Graphic file",
                                             "Quattro File",
                                             "Lotus 123 File"};
  // Whole lists are compared, so a missing, additional or moved caption fails the test.
  EXPECT_EQ(captions, expected);
  EXPECT_EQ(ReportDevices().get("Comma Separated Values").filter, "CSV Files|*.CSV|All Files|*.*");
}

// The file name's label shows no ampersand at 1280x720, and Alt+N still
// reaches the file name.
TEST(ReportDevicesDialog, TheFileNameLabelShowsItsMnemonicAndAltNReachesTheName) {
  report::PrintDialog dialog(ReportDevices(), 1, 1);
  // Qt delivers a shortcut only in the active window, so the dialog is shown and activated before
  // Alt+N is sent.
  ShowActive(&dialog);
  EXPECT_LE(dialog.width(), 1280);
  EXPECT_LE(dialog.height(), 720);
  // A disabled edit cannot take the focus, so printing to a file is switched on first.
  dialog.toFileBox()->setChecked(true);
  const QLabel* label = nullptr;
  // The label is found by its raw text, in which the ampersand is still present; the loop leaves
  // null when no label has it.
  for (const QLabel* l : dialog.findChildren<QLabel*>()) {
    if (l->text() == "File &name:") label = l;
  }
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->buddy(), dialog.fileEdit()) << "without a buddy the ampersand is printed";
  QTest::keyClick(&dialog, Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), dialog.fileEdit());
  const std::string shot = SaveScreenshot(&dialog, "print_dialog_to_file");
  EXPECT_FALSE(shot.empty());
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
    // The source refers to an entry of cases and stays set after the loop, so the last block still
    // sees the printer "Office". It has to be taken out before cases goes away at the end of the
    // test.
    report::SetInstalledPrinterNamesSource([&c] { return c.Printers; });
    report::PrintDialog dialog(ReportDevices(), 1, 1);
    const QComboBox* printer = dialog.printerBox();
    // Without printers the box has no items, and the message is then its placeholder and not a
    // current text.
    EXPECT_EQ((printer->count() ? printer->currentText() : printer->placeholderText()).toStdString(), c.PrinterText);
    EXPECT_EQ(dialog.toFileBox()->isChecked(), c.ToFile);
    EXPECT_EQ(dialog.deviceBox()->currentText().toStdString(), report::PdfDeviceName);
  }
  {
    // The scope ends this dialog before the next one is built. Accepting it is what makes "Excel
    // File" the starting type in place of PDF.
    report::PrintDialog dialog(ReportDevices(), 1, 1);
    dialog.toFileBox()->setChecked(true);
    dialog.deviceBox()->setCurrentText("Excel File");
    dialog.fileEdit()->setText("/tmp/taxes.xlsx");
    dialog.accept();
  }
  const report::PrintDialog next(ReportDevices(), 1, 1);
  EXPECT_EQ(next.deviceBox()->currentText().toStdString(), "Excel File") << "the last type used";
  report::SetInstalledPrinterNamesSource({});
}

}  // namespace
