#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The receipt ids of a text joined by ", " (or by ","); blanks around each
// id are ignored. An id that is not a whole number raises EAssertionFailed:
// the text comes from the posting, never from the user.
std::vector<int32_t> ParseReceiptIDs(const std::string& text);

// The receipts of the ids stored under the key list tempDataID: their range
// (the engine reads only the receipts between the smallest and the largest
// id) and the list's sub-select, so that no list is too long for the engine;
// "1=0" for none.
std::string ReceiptIDsCondition(const std::vector<int32_t>& ids, int32_t tempDataID);
