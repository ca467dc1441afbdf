/*
 * Checks how two exception classes build their texts from the parts given to the constructor. Each
 * table row constructs an exception and compares what() as well as the accessors, so the combined
 * text and its parts cannot drift apart. The parts are joined by CR LF CR LF, which stays even
 * when one of them is empty.
 */
#include "ground/values/qor_exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(QorExceptions, DetailedExceptionJoinsShortMessageAndDetail) {
  const struct {
    const char* shortMessage;
    const char* detail;
    const char* message;
  } cases[] = {
      {"Could not open the database.", "I/O error", "Could not open the database.\r\n\r\nI/O error"},
      {"Only a line", "", "Only a line\r\n\r\n"},
      {"", "Only a detail", "\r\n\r\nOnly a detail"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const EQorDetailedException error(c.shortMessage, c.detail);
    EXPECT_STREQ(error.what(), c.message);
    EXPECT_EQ(error.ShortMessage(), c.shortMessage);
    EXPECT_EQ(error.DetailText(), c.detail);
  }
}

// No errors give empty texts, and a single error becomes the short message, with its line break
// and an empty FirstError(). From two errors on, the message leads and the list becomes the
// detail; a blank message gives way to a general sentence.
TEST(QorExceptions, SimpleOrDetailDependsOnTheNumberOfErrors) {
  const struct {
    const char* message;
    TStringList errors;
    const char* what;
    const char* shortMessage;
    const char* detail;
    const char* firstError;
  } cases[] = {
      {"Ignored", {}, "", "", "", ""},
      {"Ignored", {"X"}, "X\r\n", "X\r\n", "", ""},
      {"Check the bill.", {"A", "B"}, "Check the bill.\r\n\r\nA\r\nB\r\n", "Check the bill.", "A\r\nB\r\n", "A"},
      {"  ",
       {"A", "B", "C"},
       "One or more fields are not filled out correctly.\r\n\r\nA\r\nB\r\nC\r\n",
       "One or more fields are not filled out correctly.",
       "A\r\nB\r\nC\r\n",
       "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const EQorSimpleOrDetailException error(c.message, c.errors);
    EXPECT_STREQ(error.what(), c.what);
    EXPECT_EQ(error.ShortMessage(), c.shortMessage);
    EXPECT_EQ(error.DetailText(), c.detail);
    EXPECT_EQ(error.FirstError(), c.firstError);
  }
}

}  // namespace
