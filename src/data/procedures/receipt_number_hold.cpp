#include "data/procedures/receipt_number_hold.h"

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
  const auto until = std::chrono::steady_clock::now() + db::DefaultLockTimeout();
  for (;;) {
    std::weak_ptr<TPreparedCallCache> lender;
    std::unique_ptr<db::Statement> hold =
        TPreparedCallCache::Borrow(storage, "execute procedure TAX_RECEIPT_NUMBERS.HOLD", lender);
    try {
      hold->Execute();
      TPreparedCallCache::Return(lender, std::move(hold));
      storage.SetReceiptNumbersHeld();
      return;
    } catch (const db::EDatabaseError& error) {
      TPreparedCallCache::Return(lender, std::move(hold));
      // A posting that ended while this one waited leaves the counter free
      // to a new statement.
      if (!error.IsException("E_RECEIPT_NUMBERS_BUSY") || std::chrono::steady_clock::now() >= until) throw;
    }
  }
}
