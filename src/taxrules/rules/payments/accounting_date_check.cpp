#include "taxrules/rules/payments/accounting_date_check.h"

#include <cstdint>
#include <cstdlib>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/values/date_texts.h"

namespace {

constexpr int64_t NearDays = 31;
constexpr int64_t FarDays = 366;

int64_t DayNumber(TDateTime value) {
  const DateParts parts = DecodeDate(value);
  return DaysFromCivil(parts.year, parts.month, parts.day);
}

}  // namespace

TAccountingDateCheck CheckAccountingDate(TDateTime date, TDateTime today) {
  const int64_t days = DayNumber(date) - DayNumber(today);
  const int64_t distance = std::llabs(days);
  if (distance <= NearDays) return {};
  const std::string typed = DateToString(date), now = DateToString(today);
  if (distance > FarDays)
    return {TAccountingDateStanding::Implausible, "The accounting date " + typed + " is more than a year from today (" +
                                                      now + "). Please enter the date the receipts belong to."};
  return {TAccountingDateStanding::Far, "The accounting date " + typed + " is " + std::to_string(distance) + " days " +
                                            (days < 0 ? "before" : "after") + " today (" + now +
                                            "). Post the receipts on that date?"};
}

TAccountingDateCheck CheckAccountingDate(TDateTime date) {
  return CheckAccountingDate(date, DateOf(RequiredStorage().CurrentDate()));
}
