/*
 * Checks the logger base class through a subclass that keeps written entries in memory, so no
 * storage is needed. The message methods called here end in the one overridden Log, which receives
 * a type letter and the finished text, and the tests compare those pairs. The fixture sets the
 * program file name before a logger is created, because a new logger takes its source and
 * categories from it.
 */
#include "foundation/services/eventlog/qor_custom_logger.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/services/files/program_info.h"
#include "ground/values/string_list.h"

namespace {

// Keeps what would be written.
class TRecordingLogger : public TQorCustomLogger {
 public:
  void Log(char entryType, const std::string& description) override { Entries.emplace_back(entryType, description); }
  std::vector<std::pair<char, std::string>> Entries;
};

class QorCustomLoggerTest : public ::testing::Test {
 protected:
  // saved_ is read in the initializer list, before the body replaces the name, so the destructor
  // can put the old value back.
  QorCustomLoggerTest() : saved_(ProgramFileName()) { SetProgramFileName("/opt/mavrel/QV"); }
  ~QorCustomLoggerTest() override { SetProgramFileName(saved_); }

 private:
  std::string saved_;
};

TEST_F(QorCustomLoggerTest, NewLoggerNamedAfterTheProgramWithItsOwnProcess) {
  TRecordingLogger logger, other;
  EXPECT_EQ(logger.GetSource(), "QV");
  EXPECT_EQ(logger.GetCategory(), "QV");
  EXPECT_EQ(logger.GetSubCategory(), "QV");
  const std::string process = logger.GetProcess();
  // ASSERT rather than EXPECT, since front() and back() on an empty string are undefined.
  ASSERT_EQ(process.size(), 38u);
  EXPECT_EQ(process.front(), '{');
  EXPECT_EQ(process.back(), '}');
  EXPECT_NE(process, other.GetProcess());
  logger.NewProcess();
  EXPECT_NE(logger.GetProcess(), process);
}

TEST_F(QorCustomLoggerTest, MessageOperationsWriteTheirTypes) {
  TRecordingLogger logger;
  logger.LogInfoMsg("started");
  logger.LogWarningMsg("Parcel %1 has no owner", {"12-345"});
  // Placeholders go by number, not by position: with 10 and 3, "%2 of %1" becomes "3 of 10".
  logger.LogCriticalWarningMsg("%2 of %1", {"10", "3"});
  logger.LogErrorMsg("failed");
  logger.LogException(std::runtime_error("Disk full"));
  logger.LogException(std::runtime_error("Disk full"), "line 7");
  const std::vector<std::pair<char, std::string>> expected = {{'I', "started"},   {'W', "Parcel 12-345 has no owner"},
                                                              {'C', "3 of 10"},   {'E', "failed"},
                                                              {'E', "Disk full"}, {'E', "Disk full: line 7"}};
  EXPECT_EQ(logger.Entries, expected);
}

TEST_F(QorCustomLoggerTest, PopCategoryRestoresThePushedCategoryAndSubCategory) {
  TRecordingLogger logger;
  logger.SetCategory("Import");
  logger.SetSubCategory("Parcels");
  logger.PushCategory();
  logger.SetCategory("Validate");
  logger.SetSubCategory("Owners");
  // The second change after a single push shows that PopCategory returns to the pushed pair and
  // not to the previous value, "Validate".
  logger.SetCategory("Load");
  logger.PopCategory();
  EXPECT_EQ(logger.GetCategory(), "Import");
  EXPECT_EQ(logger.GetSubCategory(), "Parcels");
  // One pop more than was pushed: the values of creation, and the stack is empty.
  logger.PopCategory();
  EXPECT_EQ(logger.GetCategory(), "QV");
  EXPECT_EQ(logger.GetSubCategory(), "QV");
  EXPECT_THROW(logger.PopCategory(), EStringListError);
}

}  // namespace
