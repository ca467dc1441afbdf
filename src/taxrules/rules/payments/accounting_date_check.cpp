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

void TAccountingDateGuard::Require(TDateTime date) {
  if (date == 0 || IsNullDate(date)) throw EAccountingDateRefused("An accounting date must be specified.", false);
  const TAccountingDateCheck check = CheckAccountingDate(date);
  if (check.Standing == TAccountingDateStanding::Implausible) throw EAccountingDateRefused(check.Message, false);
  if (check.Standing == TAccountingDateStanding::Near || DateOf(date) == FConfirmed) return;
  if (MsgDlg(check.Message, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes)
    throw EAccountingDateRefused(
        "The accounting date " + DateToString(date) + " was not confirmed; nothing was posted or voided.", true);
  FConfirmed = DateOf(date);
}
