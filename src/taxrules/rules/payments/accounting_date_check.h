#pragma once

#include <string>
#include <utility>

#include "framework/rules/business_rule_errors.h"
#include "ground/values/tdatetime.h"

// How an accounting date typed at the counter stands against the server's
// date: the receipts' money counts in that day's collections, so a date far
// from today is a slip of the keys more often than a choice.
enum class TAccountingDateStanding {
  Near,        // within a month of today: taken as typed
  Far,         // within a year: taken when the clerk confirms it
  Implausible  // farther: refused
};

struct TAccountingDateCheck {
  TAccountingDateStanding Standing = TAccountingDateStanding::Near;
  // The question of a far date, the refusal of an implausible one; empty when near.
  std::string Message;
};

// What a far date's question asks of a posting.
inline constexpr const char* PostOnDateQuestion = "Post the receipts on that date?";
// ... and of a void.
inline constexpr const char* VoidOnDateQuestion = "Void the receipt on that date?";
// Within a year means up to the same day of the next (or previous) year.
TAccountingDateCheck CheckAccountingDate(TDateTime date, TDateTime today,
                                         const std::string& question = PostOnDateQuestion);
// Against the server's date.
TAccountingDateCheck CheckAccountingDate(TDateTime date, const std::string& question = PostOnDateQuestion);

// An accounting date not taken: none given, more than a year from today, or
// one far from today that the clerk did not confirm.
class EAccountingDateRefused : public EVNSBRException {
 public:
  EAccountingDateRefused(const std::string& message, bool declined) : EVNSBRException(message), FDeclined(declined) {}
  // The clerk answered No to the question: nothing more needs saying.
  bool Declined() const { return FDeclined; }

 private:
  bool FDeclined;
};

// Holds every accounting date a road writes to the counter's window: none
// and a date more than a year from today are refused; a date more than a
// month away is asked about through the dialog service, once for each date
// the clerk confirms. Raises EAccountingDateRefused.
class TAccountingDateGuard {
 public:
  // `question` ends the far date's question: what the date is taken for.
  explicit TAccountingDateGuard(std::string question = PostOnDateQuestion) : FQuestion(std::move(question)) {}
  void Require(TDateTime date);

 private:
  std::string FQuestion;
  TDateTime FConfirmed = 0;
};
