#pragma once

#include <string>
#include <string_view>

#include "ground/values/qor_sys_utils.h"  // WorkstationName, as a refusal names the holder

class TStorageCore;

// Whether the procedure writes receipts, each numbered from the one receipt
// counter of the database.
bool WritesReceipts(std::string_view procedure);

// Takes the receipt counter for the storage's shared transaction before a
// procedure that writes receipts reads its bill, so that postings of several
// workstations run one after another and each sees what the one before it
// wrote; the counter's holder row then names this workstation. Another's
// posting is waited for up to the lock timeout; when it ended while this one
// waited, the counter is asked for again. Raises the database's refusal
// E_RECEIPT_NUMBERS_BUSY, naming the holder, once a wait or the timeout is
// up. Work that holds the counter already is not asked again.
void HoldReceiptNumbers(TStorageCore& storage);
