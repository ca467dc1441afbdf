#pragma once

#include <string>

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

TAccountingDateCheck CheckAccountingDate(TDateTime date, TDateTime today);
// Against the server's date.
TAccountingDateCheck CheckAccountingDate(TDateTime date);
