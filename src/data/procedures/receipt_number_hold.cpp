#include "data/procedures/receipt_number_hold.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>

#include "data/procedures/prepared_call_cache.h"
#include "data/storage/storage_core.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/text_basics.h"

namespace {

constexpr std::array<std::string_view, 6> ReceiptWriters = {
    "JX_TAXPAY_POSTPAYMENT_EXEC_UI", "JX_RECEIPT_VOID_EXEC",     "JX_TBILL_EDIT_EXEC_UI",
    "JX_TBILL_SPLIT_INS_EXEC_UI",    "JX_TBILL_NEW_INS_EXEC_UI", "WG_TBILLDENIAL_EDIT_EXEC",
};

}  // namespace

bool WritesReceipts(std::string_view procedure) {
  return std::any_of(ReceiptWriters.begin(), ReceiptWriters.end(),
                     [&](std::string_view name) { return SameText(name, procedure); });
}

void HoldReceiptNumbers(TStorageCore& storage) {
  if (storage.ReceiptNumbersHeld()) return;
  using Clock = std::chrono::steady_clock;
  const auto timeout = db::DefaultLockTimeout();
  const auto until = Clock::now() + timeout;
  for (;;) {
    std::weak_ptr<TPreparedCallCache> lender;
    std::unique_ptr<db::Statement> hold = TPreparedCallCache::Borrow(
        storage, "execute procedure TAX_RECEIPT_NUMBERS.HOLD(:WORKSTATION, :PROCESSID)", lender);
    const auto asked = Clock::now();
    try {
      hold->ParamByName("WORKSTATION").SetString(WorkstationName().substr(0, 255));
      hold->ParamByName("PROCESSID").SetInt32(static_cast<int32_t>(getpid()));
      hold->Execute();
      TPreparedCallCache::Return(lender, std::move(hold));
      storage.SetReceiptNumbersHeld();
      return;
    } catch (const db::EDatabaseError& error) {
      TPreparedCallCache::Return(lender, std::move(hold));
      // A posting that ended while this one waited leaves the counter free
      // to a new statement. The engine counts its timeout in whole seconds:
      // a wait that lasted within a second of it was the timeout, the holder
      // still holding, and is not waited again.
      const bool timedOut = Clock::now() - asked >= timeout - std::chrono::seconds(1);
      if (!error.IsException("E_RECEIPT_NUMBERS_BUSY") || timedOut || Clock::now() >= until) throw;
    }
  }
}
