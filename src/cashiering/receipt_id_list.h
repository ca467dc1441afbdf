#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The receipt ids of a text joined by ", " (or by ","); blanks around each
// id are ignored. An id that is not a whole number raises EAssertionFailed:
// the text comes from the posting, never from the user.
std::vector<int32_t> ParseReceiptIDs(const std::string& text);

// "TaxReceiptID in (1, 2)" over the ids, each written by the id domain;
// "1=0" for none.
std::string ReceiptIDsCondition(const std::vector<int32_t>& ids);
