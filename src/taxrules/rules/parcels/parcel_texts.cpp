/*
 * Turns amounts and property class codes into the texts shown for a parcel.
 */
#include "taxrules/rules/parcels/parcel_texts.h"

#include "data/models/views/view_classes.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

std::string FormatGroupedNumber(Currency value, int decimals) {
  const bool negative = value < Currency{};
  // The sign comes off first, or it would count as a digit and -123456 would become "-,123,456".
  std::string digits = (negative ? Currency{} - value : value).ToFixed(decimals);
  const std::size_t point = digits.find('.');
  std::size_t wholeEnd = point == std::string::npos ? digits.size() : point;
  // Works from the right: 1234567 gets commas at 4, then 1.
  for (std::size_t at = wholeEnd; at > 3; at -= 3) digits.insert(at - 3, ",");
  return negative ? "-" + digits : digits;
}

std::string ParcelTypeOfClass(const std::string& propertyClass) {
  const TCustomViewClasse* parcelClass = Storage()->TViewClasses_ByPK(propertyClass);
  if (parcelClass == nullptr) return {};
  const std::string type = parcelClass->GetPropertytype();
  if (type == "R") return "Real";
  if (type == "P") return "Personal";
  if (type == "E") return "Exempt";
  return type;
}
