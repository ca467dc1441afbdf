/*
 * Runs random texts through the parsers of money, dates and database addresses. Besides looking
 * for unexpected exceptions, it compares functions that judge the same text, since callers may
 * check with one and convert with another. The fragments are chosen to land near the limits of the
 * formats, such as very long digit runs, nested signs and doubled separators.
 */
#include <gtest/gtest.h>

#include "ground/db/database_location.h"
#include "ground/values/date_texts.h"
#include "ground/values/db_url.h"
#include "ground/values/money_texts.h"
#include "ground/values/qor_exceptions.h"
#include "ground/values/qor_strings_money_dates.h"
#include "random_texts.h"

namespace {

TEST(ValueParsersFuzz, MoneyTextsAgreeWithEachOther) {
  TRandomTexts texts({"0", "1", "9", "00000000000", ".", ",", "$", "(", ")", "-", "+", " ", "e", "x", "99999999999"});
  for (int round = 0; round < FuzzRounds; ++round) {
    const std::string text = texts.Next();
    SCOPED_TRACE(text);
    try {
      const Currency value = StringtoCurr(text);
      // A text either check refuses must convert to zero rather than to a partly read amount.
      if (!IsCurrencyString(text)) {
        EXPECT_EQ(value, Currency());
      }
      if (!IsMoneyText(text)) {
        EXPECT_EQ(value, Currency());
      }
      // Money texts are a subset of currency texts; the reverse is not demanded.
      if (IsMoneyText(text)) {
        EXPECT_TRUE(IsCurrencyString(text));
      }
    } catch (const EAssertionFailed&) {
      // A negative number inside parentheses.
    }
    // ExtractFraction gets a copy, as it may change its argument. It stands outside the try block,
    // so no exception is accepted from it.
    std::string whole = text;
    ExtractFraction(whole);
  }
}

TEST(ValueParsersFuzz, DateTextsNeverFailOutsideTheirErrors) {
  TRandomTexts texts(
      {"0", "1", "2", "12", "31", "2004", "99999", "/", "-", ".", " ", ":", "Jan", "feb", "AM", "PM", "x"});
  for (int round = 0; round < FuzzRounds; ++round) {
    const std::string text = texts.Next();
    SCOPED_TRACE(text);
    TDateTime date = 0;
    // These two report a bad date without throwing, so they run unguarded; the two below may throw
    // EConvertError.
    TryStrToDate(text, date);
    StringtoDate(text);
    try {
      StrToDateTime(text);
    } catch (const EConvertError&) {
    }
    try {
      AlphaMonthStrToDate(text);
    } catch (const EConvertError&) {
    }
  }
}

TEST(ValueParsersFuzz, DatabaseUrlsSplitAlikeForTheConnectionAndTheDatabaseLayer) {
  TRandomTexts texts({"/", "\\", "\\\\", ":", "@", "srv", "C", "a", ".fdb", " ", "3051"});
  for (int round = 0; round < FuzzRounds; ++round) {
    const std::string url = texts.Next();
    SCOPED_TRACE(url);
    int protocol = -1;
    std::string server, path;
    SplitIbUrl(url, protocol, server, path);
    const db::DatabaseLocation location = db::SplitDatabaseName(url);
    // For a local database the database layer gives no server and keeps the whole text as the
    // path; otherwise both splits must name the same server and path.
    EXPECT_EQ(location.server, protocol == IbProtocolLocal ? "" : server);
    EXPECT_EQ(location.path, protocol == IbProtocolLocal ? url : path);
    if (!url.empty() && url.front() == '/') {
      EXPECT_EQ(protocol, IbProtocolLocal);
    }
  }
}

}  // namespace
