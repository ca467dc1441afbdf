/*
 * Runs the whole web export inside the test process, from the argument list to the exit code. The
 * fixture sets the version, the date, the destination folder and the log file, so that output can
 * be compared word for word. Run keeps what the program printed in output_, and OutputLines splits
 * it for the checks. Results are read from four places: the exit code, the printed lines, the file
 * EXP-STAT.WEB and the options stored in the database.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/services/files/program_info.h"
#include "foundation/services/logging/log_file.h"
#include "web_export_fixture.h"
#include "webexport/rules/vns_web_exp.h"

namespace {

// The program's entry over a copy of the tax schema whose configuration
// writes only EXP-STAT.WEB.
class RunWebExportTest : public WebExportDatabaseTest {
 protected:
  void SetUp() override {
    WebExportDatabaseTest::SetUp();
    SetProgramVersion("1.0.0.7", {{"FileDescription", "Tax Web Data Export"}, {"LegalCopyright", "(c) Mavrel"}});
    SetToday(2008, 3, 15);
    // The closing slash matters: the tests append file names straight to this path.
    destination_ = Folder().Path() + "/web/";
    std::filesystem::create_directories(destination_);
    SetOption("JX.WEBEXP.DESTINATIONPATH", destination_);
    // LogFileName is shared by the whole process, so the old value is kept and TearDown restores
    // it.
    savedLog_ = LogFileName;
    LogFileName = Folder().Path() + "/VNSWebExp.log";
  }
  void TearDown() override {
    LogFileName = savedLog_;
    WebExportDatabaseTest::TearDown();
  }

  int Run(std::vector<std::string> arguments) {
    // Emptied before each run, so OutputLines describes the latest run and not the sum of them.
    output_.str({});
    return RunWebExport(arguments, output_);
  }
  std::vector<std::string> LogIn() const { return {"database=" + DatabasePath(), "user=SYSDBA", "password=pw"}; }
  std::vector<std::string> LogInWith(const std::string& extra) const {
    auto arguments = LogIn();
    arguments.push_back(extra);
    return arguments;
  }
  std::vector<std::string> OutputLines() const {
    std::vector<std::string> lines;
    std::istringstream text(output_.str());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
  std::string UsageLine() const {
    return "Usage: " + std::filesystem::path(ProgramFileName()).filename().string() +
           " user=<username> password=<password> database=<dbhostpath>";
  }

  std::string destination_;
  std::string savedLog_;
  std::ostringstream output_;
};

TEST_F(RunWebExportTest, WithoutArgumentsBannerAndUsageEndWell) {
  // A call without arguments is a request for help and succeeds, whereas an incomplete log-in, in
  // the next test, prints the same usage with WebExpBadOptions.
  EXPECT_EQ(Run({}), WebExpSucceeded);
  EXPECT_EQ(OutputLines(),
            (std::vector<std::string>{"Tax Web Data Export, Build 1.0.0.7", "(c) Mavrel", "", UsageLine(),
                                      "Optional: ini=<inifile> (the settings kept in that file) test=1 (the files "
                                      "written, the settings not stored) @<optionsfile> (the options, one a "
                                      "line: give the password there, in a file only you may read, chmod 600; on "
                                      "the command line every local account sees it in the process list)"}));
}

TEST_F(RunWebExportTest, IncompleteLogInGivesUsageAndExitCode2) {
  // The first row splits "user=clerk" into three arguments, which does not count as a user; the
  // other two leave out the password and the database.
  for (const auto& arguments :
       std::vector<std::vector<std::string>>{{"database=" + DatabasePath(), "user", "=", "clerk", "password=pw"},
                                             {"database=" + DatabasePath(), "user=clerk"},
                                             {"user=clerk", "password=pw"}}) {
    EXPECT_EQ(Run(arguments), WebExpBadOptions);
    const std::vector<std::string> lines = OutputLines();
    // Guards the index below: with fewer than two lines, size() - 2 would wrap round to a huge
    // number.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], UsageLine());
    EXPECT_EQ(lines.back(), OptionalUsage);
  }
  EXPECT_FALSE(std::filesystem::exists(destination_ + "EXP-STAT.WEB"));
}

TEST_F(RunWebExportTest, UnreadableOptionFileStopsBeforeTheBanner) {
  EXPECT_EQ(Run({"@" + Folder().Path() + "/none.txt"}), WebExpBadOptions);
  // The one line is the error itself. The options are read before anything is printed, so neither
  // banner nor usage appears.
  ASSERT_EQ(OutputLines().size(), 1u);
  EXPECT_NE(OutputLines()[0].find("none.txt"), std::string::npos);
}

TEST_F(RunWebExportTest, TestRunWritesTheFilesAndStoresNothing) {
  const struct {
    std::string extra;
    bool stored;
  } cases[] = {{"test=1", false}, {"test=0", true}, {"test=abc", true}, {"", true}, {"ini=", true}};
  for (const auto& c : cases) {
    // Each row starts with no stored date and no file, so what is found afterwards comes from this
    // run.
    Commit("delete from QV_SYSOPTIONS where OPTIONNAME = 'JX.WEBEXP.LASTMAINT'");
    std::filesystem::remove(destination_ + "EXP-STAT.WEB");
    EXPECT_EQ(Run(LogInWith(c.extra)), WebExpSucceeded) << c.extra << ": " << output_.str();
    // The date is the 2008-03-15 set in SetUp, written month first.
    EXPECT_EQ(ReadFileText(destination_ + "EXP-STAT.WEB"), "UPDATE:03-15-2008\r\n") << c.extra;
    // Only "test=1" keeps the date from being stored, and then the option is absent, not empty.
    // "test=abc" reads as 0 and stores it, and an empty argument or an empty "ini=" changes
    // nothing.
    EXPECT_EQ(Option("JX.WEBEXP.LASTMAINT"), c.stored ? std::optional<std::string>("03/15/2008") : std::nullopt)
        << c.extra;
    EXPECT_EQ(OutputLines().size(), 3u) << "the banner only: " << output_.str();
  }
  EXPECT_NE(ReadFileText(LogFileName).find("VNSWebExp: the web export files were written to " + destination_),
            std::string::npos);
}

TEST_F(RunWebExportTest, FailuresAreReportedWithExitCode1) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"database=" + Folder().Path() + "/none.fdb", "user=SYSDBA", "password=pw"}, "none.fdb"},
      {LogInWith("ini=" + Folder().Path() + "/empty.ini"),
       "Unable to find directory \"\": set DestPath in section [WebExp] of " + Folder().Path() + "/empty.ini."},
  };
  // The first row names a database file that does not exist. The second logs in properly but takes
  // its settings from an ini file this test never creates, so the destination is empty and the
  // message names the section and key to set.
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.arguments), WebExpFailed);
    // Three banner lines and then the message, which is why index 3 is read below.
    ASSERT_EQ(OutputLines().size(), 4u) << output_.str();
    EXPECT_NE(OutputLines()[3].find(c.message), std::string::npos) << OutputLines()[3];
    EXPECT_NE(ReadFileText(LogFileName).find("VNSWebExp: the web export failed"), std::string::npos);
  }
  EXPECT_EQ(Option("JX.WEBEXP.LASTMAINT"), std::nullopt);
}

}  // namespace
