/*
 * Checks the text of the log file, from single records to full exception reports. The log name and
 * the providers of open forms and user information are global, so the fixture sets the name to a
 * file in its own folder and resets all three after each test. Reports take the build number from
 * the sandboxed program and leave parts empty or out when a provider is absent.
 */
#include "foundation/services/logging/log_file.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

#include "support/foundation/services/temp_folder.h"

namespace {

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override { LogFileName = folder_ / "QV.log"; }
  void TearDown() override {
    LogFileName.clear();
    SetOpenFormsProvider(nullptr);
    SetUserInformationProvider(nullptr);
  }
  std::string LogText() const { return ReadTextFile(folder_ / "QV.log"); }

  TempFolder folder_;
};

TEST_F(LogFileTest, RecordsAreSeparatedByOneEmptyLineAndCutAt5120Characters) {
  SaveLogMessage(std::string(6000, 'x'));
  SaveLogMessage("second");
  // Each record begins and ends with a line break, which makes the one empty line between two of
  // them. The first message loses 880 of its 6000 characters.
  EXPECT_EQ(LogText(), "\n" + std::string(5120, 'x') + "\n\nsecond\n");
}

TEST_F(LogFileTest, LogWritesDateTimeAndMessage) {
  Log("first");
  LogFmt("parcel %s, %d rows", "01-001", 3);
  const std::regex expected(
      R"(\n\d\d/\d\d/\d{4},\d{1,2}:\d\d:\d\d [AP]M,first\n\n\d\d/\d\d/\d{4},\d{1,2}:\d\d:\d\d [AP]M,parcel 01-001, 3 rows\n)");
  EXPECT_TRUE(std::regex_match(LogText(), expected)) << LogText();
}

TEST_F(LogFileTest, ExceptionReportLines) {
  ProgramSandbox program;
  LogException(std::runtime_error("disk full"));
  std::vector<std::string> lines;
  std::stringstream text(LogText());
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  // The seven lines include the empty one that opens the record and the one that closes it.
  ASSERT_EQ(lines.size(), 7u) << LogText();
  EXPECT_EQ(lines[0], "");
  EXPECT_TRUE(lines[1].ends_with(",std::runtime_error - disk full")) << lines[1];
  EXPECT_EQ(lines[2], "");  // no extra text: an empty line
  EXPECT_TRUE(lines[3].starts_with("Operating System: ")) << lines[3];
  EXPECT_EQ(lines[4], "Build Number: 4.2.0.17");
  EXPECT_EQ(lines[5], "Open Forms: ");
  EXPECT_EQ(lines[6], "");  // no database open: no user line
}

TEST_F(LogFileTest, ExceptionReportWithFormsAndUser) {
  SetOpenFormsProvider([] { return std::vector<std::string>{"frmMain", "frmPayList"}; });
  SetUserInformationProvider([] { return std::optional<std::string>("clerk = PAY,VOID"); });
  LogException(std::logic_error("bad"), "while posting");
  const std::string text = LogText();
  // The extra text takes the line that is empty in a report without it.
  EXPECT_NE(text.find("std::logic_error - bad\nwhile posting\nOperating System: "), std::string::npos) << text;
  EXPECT_NE(text.find("\nOpen Forms: frmMain,frmPayList\nUser Information: clerk = PAY,VOID\n\n"), std::string::npos)
      << text;
}

TEST_F(LogFileTest, ExceptionReportEndsWithTheStackOfTheThrow) {
  StartLogging();
  // StartLogging points the log at the program's own folder, so the name has to be set back
  // afterwards for LogText to find the report.
  LogFileName = folder_ / "QV.log";
  try {
    // Really thrown, not just constructed, since only a throw leaves a stack to report.
    throw std::out_of_range("index 7");
  } catch (const std::exception& error) {
    LogException(error);
  }
  const std::string text = LogText();
  const size_t blank = text.find("Open Forms: \n\n");
  ASSERT_NE(blank, std::string::npos) << text;
  // "Open Forms: " with its two line breaks is 14 characters long, so the stack starts there; 25
  // is the length of the program name compared.
  EXPECT_EQ(text.compare(blank + 14, 25, "foundation_services_tests"), 0) << text;
}

TEST_F(LogFileTest, UnwritableLogNeverRaises) {
  // The folder is not created on demand: the message is lost and the caller notices nothing.
  LogFileName = folder_ / "missing-folder/QV.log";
  EXPECT_NO_THROW(Log("lost"));
  EXPECT_FALSE(std::filesystem::exists(LogFileName));
}

TEST_F(LogFileTest, LogFileNamesOfTheStart) {
  ProgramSandbox program;
  StartLogging();
  EXPECT_EQ(LogFileName, program.ProgramFolder() + "QV.log");
  EXPECT_EQ(RevisionedLogFileName(), program.Root() / "state/mavrel/QV/4_2_0/QV.log");
  EXPECT_TRUE(std::filesystem::is_directory(program.Root() / "state/mavrel/QV/4_2_0"));
}

}  // namespace
