/*
 * Sorts an accounting date by its distance from today and makes the clerk confirm an unusual one.
 * CheckAccountingDate only judges and words the message; the guard's Require turns that into
 * acceptance, a question or an exception, and remembers the last date confirmed.
 */
#include "taxrules/rules/payments/accounting_date_check.h"

#include <cstdint>
#include <cstdlib>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/date_texts.h"
#include "ground/values/null_values.h"

namespace {

constexpr int64_t NearDays = 31;

// Drops the time of day, so differences are whole calendar days.
int64_t DayNumber(TDateTime value) {
  const DateParts parts = DecodeDate(value);
  return DaysFromCivil(parts.year, parts.month, parts.day);
}

// The same day `years` later (earlier when negative); February 29 falls on
// February 28 of a common year.
int64_t DayNumberYearsAway(TDateTime value, int years) {
  const DateParts parts = DecodeDate(value);
  const int year = parts.year + years;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // One year on from 02/29/2024 is 02/28/2025.
  const int day = parts.month == 2 && parts.day == 29 && !leap ? 28 : parts.day;
  return DaysFromCivil(year, parts.month, day);
}

}  // namespace

TAccountingDateCheck CheckAccountingDate(TDateTime date, TDateTime today, const std::string& question) {
  const int64_t day = DayNumber(date);
  const int64_t days = day - DayNumber(today);
  const int64_t distance = std::llabs(days);
  // The limit is inclusive: 31 days away is near, 32 is not.
  if (distance <= NearDays) return {};
  const std::string typed = DateToString(date), now = DateToString(today);
  // The anniversary itself still passes: with today 03/10/2025, 03/10/2026 is far and 03/11/2026
  // implausible.
  if (day > DayNumberYearsAway(today, 1) || day < DayNumberYearsAway(today, -1))
    return {TAccountingDateStanding::Implausible, "The accounting date " + typed + " is more than a year from today (" +
                                                      now + "). Please enter the date the receipts belong to."};
  return {TAccountingDateStanding::Far, "The accounting date " + typed + " is " + std::to_string(distance) + " days " +
                                            (days < 0 ? "before" : "after") + " today (" + now + "). " + question};
}

TAccountingDateCheck CheckAccountingDate(TDateTime date, const std::string& question) {
  return CheckAccountingDate(date, DateOf(RequiredStorage().CurrentDate()), question);
}

void TAccountingDateGuard::Require(TDateTime date) {
  if (date == 0 || IsNullDate(date)) throw EAccountingDateRefused("An accounting date must be specified.", false);
  const TAccountingDateCheck check = CheckAccountingDate(date, FQuestion);
  if (check.Standing == TAccountingDateStanding::Implausible) throw EAccountingDateRefused(check.Message, false);
  // Only one confirmed date is held, so confirming a second means the first is asked about again.
  if (check.Standing == TAccountingDateStanding::Near || DateOf(date) == FConfirmed) return;
  if (MsgDlg(check.Message, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes)
    throw EAccountingDateRefused(
        "The accounting date " + DateToString(date) + " was not confirmed; nothing was posted or voided.", true);
  // Reached only after a Yes; the time is cut off so that the same day at another hour matches.
  FConfirmed = DateOf(date);
}
