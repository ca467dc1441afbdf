#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The typed leading part of a masked parcel number: the value up to its last
// character that differs from the blank mask, cut at its first blank.
std::string GetPartialParcelNbr(const std::string& value, const std::string& blank);

// " SubStr255(<prefix>ParcelNbr, first,last) <operator>'<part>'" over the
// value from its first to its last character that is not "-", "." or a
// blank; empty when it has none.
std::string GetSubParcelSQL(const std::string& value, const std::string& op, const std::string& tablePrefix);

class TStorageCore;

// Whether the bill has been taken into a delinquent-tax record.
bool TaxBillOnDelinquentRecord(TStorageCore& storage, int32_t taxBillID);

// Whether the parcel exists; any error counts as no.
bool IsValidParcelNbr(const std::string& parcelNbr);

// Which of the numbers name a parcel, each compared as IsValidParcelNbr
// compares it, through one prepared query.
std::vector<bool> ExistingParcelNbrs(const std::vector<std::string>& parcelNbrs);

// Every character that is not a blank as "*".
std::string ReplacewithStar(const std::string& text);

// A typed receipt number packed as stored: an optional prefix letter (else
// the payment prefix option), then a number of digits only padded with
// zeros to seven digits (a longer one keeps its last seven), or a number with
// signs and "." as typed. Anything else is given back unchanged.
std::string PackReceiptNbr(const std::string& text);

// The contact whose name parts start with those of the typed name (last
// name first), or whose sort name starts with a name that has no other
// parts; -1 when no contact or more than one matches.
int32_t NameToContactID(const std::string& name);

// The IFT/CFT flag of the property class in the cached classes; false
// for a class that is not there.
bool ClassIsIFTCFT(const std::string& propertyClass);

// The code under which this program stores its own rows.
inline std::string SourceAppIs() {
  return "QV";
}
// No property class is a delinquent transfer class.
inline bool ClassIsWGTransfer(const std::string& /*propertyClass*/) {
  return false;
}
