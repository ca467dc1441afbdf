/*
 * Formats an amount with commas between its groups of three whole digits.
 */
#include "taxrules/parcels/parcel_texts.h"

std::string FormatGroupedNumber(Currency value, int decimals) {
  const bool negative = value < Currency{};
  std::string digits = (negative ? Currency{} - value : value).ToFixed(decimals);
  const std::size_t point = digits.find('.');
  std::size_t wholeEnd = point == std::string::npos ? digits.size() : point;
  // Works leftwards from the decimal point, so earlier positions stay valid after an insert:
  // "1234567.50" becomes "1234,567.50", then "1,234,567.50".
  for (std::size_t at = wholeEnd; at > 3; at -= 3) digits.insert(at - 3, ",");
  return negative ? "-" + digits : digits;
}
