/*
 * Checks the command-line side of the web export: arguments become a list of name=value lines,
 * single options are read from that list as text or as a number, and the log-in options are handed
 * to a database object. ParseOptions therefore comes first in the option tests, and the lookups
 * work on the list it filled. Option files are real files in a folder that each test makes and
 * removes. The last test checks the banner and usage text written to a stream.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/services/files/program_info.h"
#include "ground/db/database.h"
#include "webexport/rules/qor_console.h"

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("console_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string File(const std::string& name, const std::string& text) {
    const auto path = folder_ / name;
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // path is returned. Binary mode keeps "\r\n" and "\n" as given.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  std::filesystem::path folder_;
};

TEST_F(ConsoleTest, OptionsAreLookedUpByNameWithoutRegardToCaseFirstOneWins) {
  // One line ends in "\r\n" and the other in "\n"; the value must come out as "fromfile" without
  // the carriage return.
  const std::string opts = File("opts.txt", "user=fromfile\r\npassword=secret\n");
  const struct {
    std::vector<std::string> arguments;
    std::string user;
  } cases[] = {
      {{"USER=clerk"}, "clerk"},
      {{"user=clerk"}, "clerk"},
      {{"user", "=", "clerk"}, ""},
      {{"user = clerk"}, ""},
      {{"user=a", "user=b"}, "a"},
      {{"@" + opts, "user=x"}, "fromfile"},
      {{"user=x", "@" + opts}, "fromfile"},
      {{"user=x", "@" + opts, "password=other"}, "fromfile"},
      {{"", "user=", "user=late"}, ""},
  };
  // A file's lines win even over an argument before it: "user=x" followed by the file gives
  // "fromfile". An empty value also counts as found, so "user=" hides the later "user=late". With
  // spaces around the equals sign the name no longer matches.
  for (const auto& c : cases) {
    TStringList options;
    // Put in beforehand to show that ParseOptions drops what the list held; the lookup of "stale"
    // below must find nothing.
    options.Add("stale=1");
    ParseOptions(c.arguments, options);
    EXPECT_EQ(OptionValue(options, "user"), c.user) << testing::PrintToString(c.arguments);
    EXPECT_EQ(OptionValue(options, "stale"), "");
  }
  TStringList options;
  ParseOptions({"user=x", "@" + opts, "password=other"}, options);
  EXPECT_EQ(OptionValue(options, "password"), "secret") << "the file's lines come before later arguments";
}

TEST_F(ConsoleTest, UnreadableOptionFileNamesItself) {
  TStringList options;
  const std::string missing = (folder_ / "missing.txt").string();
  try {
    ParseOptions({"user=x", "@" + missing}, options);
    FAIL() << "a missing option file is an error";
  } catch (const std::exception& error) {
    // The message must quote the full path, so that the user can tell which file was meant.
    EXPECT_NE(std::string(error.what()).find("\"" + missing + "\""), std::string::npos) << error.what();
  }
}

TEST_F(ConsoleTest, TestOptionReadsAsAWholeNumber) {
  const struct {
    std::string argument;
    int value;
  } cases[] = {{"test=1", 1}, {"test=0", 0}, {"test=abc", 0}, {"other=1", 0}, {"TEST=-2", -2}, {"test=", 0}};
  // Text that is no number, an empty value and an absent option all read as 0, so a caller cannot
  // tell them from "test=0".
  for (const auto& c : cases) {
    TStringList options;
    ParseOptions({c.argument}, options);
    EXPECT_EQ(OptionInteger(options, "test"), c.value) << c.argument;
  }
}

TEST_F(ConsoleTest, DatabaseNameIsSetEvenWhenTheLogInIsIncomplete) {
  const struct {
    std::vector<std::string> arguments;
    bool complete;
    std::string database;
  } cases[] = {
      {{"database=/data/tax.fdb", "user=clerk", "password=pw"}, true, "/data/tax.fdb"},
      {{"database=server:tax", "user=clerk", "password=pw"}, true, "server:tax"},
      {{"database=/data/tax.fdb", "user=clerk"}, false, "/data/tax.fdb"},
      {{"database=/data/tax.fdb", "password=pw"}, false, "/data/tax.fdb"},
      {{"user=clerk", "password=pw"}, false, ""},
  };
  for (const auto& c : cases) {
    TStringList options;
    ParseOptions(c.arguments, options);
    // A new object for each case, so that a name set by an earlier row cannot pass for this one's.
    db::Database database;
    EXPECT_EQ(SetDBParams(options, database), c.complete) << testing::PrintToString(c.arguments);
    EXPECT_EQ(database.DatabaseName(), c.database);
    if (c.complete) {
      EXPECT_EQ(database.Param("user_name"), "clerk");
      EXPECT_EQ(database.Param("password"), "pw");
    }
  }
}

TEST_F(ConsoleTest, BannerAndUsageComeFromTheProgramsVersion) {
  SetProgramVersion("4.2.0.17", {{"FileDescription", "Tax Web Data Export"}, {"LegalCopyright", "Copyright (c) X"}});
  std::ostringstream out;
  DisplayProgramCopyright(out);
  Usage(out, " tail");
  // Usage names the running program, here the test binary, so the expected name is worked out and
  // not written down.
  const std::string program = std::filesystem::path(ProgramFileName()).filename().string();
  EXPECT_EQ(out.str(), "Tax Web Data Export, Build 4.2.0.17\nCopyright (c) X\n\nUsage: " + program + " tail\n");
}

}  // namespace
