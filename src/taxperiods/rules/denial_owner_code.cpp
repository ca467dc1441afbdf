/*
 * Packs an owner's current flag and contact id into one short text and reads it back: the flag
 * comes first, the number after it.
 */
#include "taxperiods/rules/denial_owner_code.h"

#include <charconv>
#include <stdexcept>

#include "ground/values/qor_strings_flags.h"
#include "ground/values/tdatetime.h"

std::string TCurrentPrevOwnerID::MakeCode(bool isCurrent, int32_t contactID) {
  return BooleanToStrYN(isCurrent) + std::to_string(contactID);
}

void TCurrentPrevOwnerID::SetCode(const std::string& code) {
  if (code.size() < 2) throw std::range_error("Invalid code");
  const std::string key = code.substr(1, 20);
  int32_t contactID = 0;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), contactID);
  if (error != std::errc() || end != key.data() + key.size())
    throw EConvertError("'" + key + "' is not a valid integer value");
  // Assigned only after the number has parsed completely, so a code such as "Y12x" leaves both
  // fields unchanged.
  IsCurrent = StrYNToBoolean(code.substr(0, 1));
  ContactID = contactID;
}
