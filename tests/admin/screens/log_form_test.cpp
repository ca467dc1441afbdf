/*
 * Checks the log window, which shows the log file, empties it, prints it and mails it, along with
 * the page layout that plain text gets for printing. The form reads the log while it is
 * constructed, so each test writes the file first. Printing goes through a replaceable device
 * maker; the fixture installs one that records text in PrintedLines and PrintedTitle. Mail
 * commands and opened links are collected in Started and Links, where the tests compare them.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextCursor>
#include <filesystem>

#include "admin/rules/plain_text_pages.h"
#include "admin/screens/log_form.h"
#include "platform/report/device.h"
#include "support/platform/mail/support_tools_fixture.h"
#include "ui/report/printer_device.h"

namespace {

// Keeps the text of the pages it is given.
class TRecordingDevice : public report::Device {
 public:
  // The form's print code owns the device and may destroy it when done, so the results go by
  // reference into strings that the fixture keeps.
  TRecordingDevice(std::vector<std::string>& lines, std::string& title) : FLines(lines), FTitle(title) {}
  void begin(const report::DeviceJob& job) override { FTitle = job.title; }
  // Each draw item holds one printed line, and lines of successive pages run on in one list.
  void page(const report::Page& page) override {
    for (const report::DrawItem& item : page.items) FLines.push_back(item.text);
  }
  void end() override {}
  void abort() override {}

 private:
  std::vector<std::string>& FLines;
  std::string& FTitle;
};

class LogFormTest : public SupportToolsTest {
 protected:
  void SetUp() override {
    SupportToolsTest::SetUp();
    // The maker captures the fixture, so TearDown must take it out again before the fixture is
    // gone. That also undoes a maker set by a single test.
    FPreviousMaker =
        SetLogPrintDeviceMaker([this] { return std::make_unique<TRecordingDevice>(PrintedLines, PrintedTitle); });
  }
  void TearDown() override {
    SetLogPrintDeviceMaker(FPreviousMaker);
    SupportToolsTest::TearDown();
  }
  void GivenLog() {
    WriteTextFile(LogFileName,
                  "2026-12-14 09:15:02 CLERK Unable to post the payment: the bill is paid.\n"
                  "2026-12-14 09:16:40 CLERK Receipt 1042 voided.\n"
                  "2026-12-14 10:02:11 ADMIN Database backed up.\n");
  }
  // Positions count the gaps between characters: the one at from is included, the one at to is
  // not. The first call sets the anchor and the second stretches the selection from it.
  void Select(QPlainTextEdit* memo, int from, int to) {
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
  }

  std::vector<std::string> PrintedLines;
  std::string PrintedTitle;

 private:
  TLogPrintDeviceMaker FPreviousMaker;
};

TEST_F(LogFormTest, TheLogIsShownReadOnlyAndEmptyingItRemovesTheFile) {
  GivenLog();
  TQorLogForm form;
  EXPECT_EQ(form.windowTitle(), "Log");
  EXPECT_TRUE(form.LogMemo->isReadOnly());
  // Three lines of text, plus the empty block that the editor counts after the last line break.
  EXPECT_EQ(form.LogMemo->document()->blockCount(), 4);
  EXPECT_FALSE(form.LogMemo->textCursor().hasSelection());
  form.show();
  SaveScreenshot(&form, "log_form");
  form.EmptyButton->click();
  EXPECT_TRUE(form.LogMemo->toPlainText().isEmpty());
  EXPECT_FALSE(std::filesystem::exists(LogFileName));

  // Without a log file only the view is cleared.
  TQorLogForm empty;
  // The click above removed the file, so this second form starts without one.
  empty.EmptyButton->click();
  EXPECT_TRUE(empty.LogMemo->toPlainText().isEmpty());
  // Covers both forms: emptying the log asks for no confirmation and reports no missing file.
  EXPECT_TRUE(Dialogs.Messages().empty());
}

TEST_F(LogFormTest, PrintingPrintsTheSelectionOrTheWholeLogWhenOnlyBlanksAreSelected) {
  WriteTextFile(LogFileName, "first line\nsecond line\n      \nlast line\n");
  TQorLogForm form;
  // "first line" and its line break take positions 0 to 10, so "second line" runs from 11 up to
  // 22.
  Select(form.LogMemo, 11, 22);
  form.PrintButton->click();
  EXPECT_EQ(PrintedLines, std::vector<std::string>{"second line"});

  // The recorder only appends, so the first print has to be cleared away.
  PrintedLines.clear();
  // The six blanks occupy 23 to 28, and this takes four of them. A selection without visible text
  // counts as none, and the whole log is printed, blank line included.
  Select(form.LogMemo, 24, 28);
  form.PrintButton->click();
  EXPECT_EQ(PrintedLines, (std::vector<std::string>{"first line", "second line", "      ", "last line"}));
  EXPECT_EQ(PrintedTitle, "Log");
}

// The printer gets the window caption, trimmed, as the print job's name.
TEST_F(LogFormTest, ThePrintJobIsNamedAfterTheCaption) {
  WriteTextFile(LogFileName, "only line\n");
  QPrinter printer(QPrinter::HighResolution);
  // Writing to a PDF file makes the test independent of an installed printer.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(LogFileName + ".pdf"));
  // The device works on this local printer, which therefore has to outlive the click that prints.
  SetLogPrintDeviceMaker([&printer] { return std::make_unique<report::PrinterDevice>(&printer); });
  TQorLogForm form;
  form.setWindowTitle("  Log  ");
  form.PrintButton->click();
  EXPECT_EQ(printer.docName(), "Log");
  EXPECT_TRUE(std::filesystem::exists(LogFileName + ".pdf"));
  std::filesystem::remove(LogFileName + ".pdf");
}

TEST_F(LogFormTest, LongTextIsLaidOutOnPagesOfSixtySixWrappedLines) {
  std::string text;
  // The first line has 150 characters and wraps at 100 into two; the other 69 fit on one each.
  // That makes 71 lines: 66 on the first page and 5 on the second.
  for (int i = 0; i < 70; ++i) text += std::string(i == 0 ? 150 : 10, 'x') + "\n";
  const std::vector<report::Page> pages = PlainTextPages(text);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].items.size(), 66u);
  EXPECT_EQ(pages[1].items.size(), 5u);
  EXPECT_EQ(pages[0].items[0].text.size(), 100u);
  EXPECT_EQ(pages[0].items[1].text.size(), 50u);
  EXPECT_EQ(pages[1].number, 2);
  EXPECT_EQ(pages[0].items[0].font.name, "Courier");
  // Empty text still yields a page, so a print job is never without one.
  EXPECT_EQ(PlainTextPages("").size(), 1u);
}

TEST_F(LogFormTest, TheChosenFileGoesAsADraftOrAsAnAttachmentWithTheMailtoFallback) {
  GivenLog();
  TQorLogForm form;
  form.ChooseFile(TQorLogForm::TChosenFile::App);
  AppOptionsFile->WriteString("General", "Shown", "1");
  form.IncludeFileInEmail();
  ASSERT_EQ(Started.size(), 1u);
  // The first element of a started command is the program and the second its argument, here the
  // path of the draft whose headers are read back.
  EXPECT_NE(ReadTextFile(Started[0][1]).find("Subject: Application - QV.INI\r\n"), std::string::npos);

  form.ChooseFile(TQorLogForm::TChosenFile::Log);
  form.AttachFileToEmail();
  // The subject states the size of the file on disk, so it is measured here instead of being
  // written out as a number.
  const std::string size = std::to_string(std::filesystem::file_size(LogFileName));
  // The draft's command is still first in the list, so the newest entry is compared.
  EXPECT_EQ(Started.back(), (std::vector<std::string>{
                                "xdg-email", "--subject", "SUPPORT: Client Data Packet (" + size + " Bytes)", "--body",
                                "Attached (" + LogFileName + ") to this message.", "--attach", LogFileName}));
  EXPECT_TRUE(Links.empty());

  // Without a mail program the support packet's mailto message opens.
  MailProgramMissing = true;
  form.AttachFileToEmail();
  ASSERT_EQ(Links.size(), 1u);
  // In a link the blanks of the subject become %20 and its parentheses %28 and %29.
  EXPECT_NE(Links[0].find("Client%20Data%20Packet%20%28" + size + "%20Bytes%29"), std::string::npos);
  EXPECT_TRUE(Dialogs.Messages().empty());
}

}  // namespace
