#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/models/prefixed_tables/qv_contacts.h"

class TQvContactsGetdistinctparcelsResultSet;
class TStringList;

// A row of QV_CONTACTS with the texts derived from its parts.
class TContact : public TCustomQvContact {
 public:
  const TPropTable& PropTable() const override;

  // The text between the last name and the given names in Nameline1
  // (system option "VNS.NAME_SEPARATOR"), followed there by one blank.
  static const std::string& GetNameSeparator();
  static void SetNameSeparator(std::string separator);

  // Label lines 2 to 6 with every non-blank character as "*".
  std::string SecureLabelline2() const;
  std::string SecureLabelline3() const;
  std::string SecureLabelline4() const;
  std::string SecureLabelline5() const;
  std::string SecureLabelline6() const;
  bool IsSecure() const;
  bool AutoFormatName() const;
  bool AutoFormatAddress() const;
  // The last name, then title, first and middle name and suffix ('SMITH, JOHN Q').
  std::string Nameline1() const;
  // The street line and the box, city and country lines, joined by CR LF.
  std::string FullAddress() const;
  std::string Name1AndAddress() const;
  // The street line; without one, the first of the box, city and country lines.
  std::string AddressLine1() const;
  std::string Name3Address1() const;

  // The parcels linked to the contact (the storage owns the rows).
  TQvContactsGetdistinctparcelsResultSet* AssociatedParcels() const;
  TPersistent* PublishedAssociatedParcels() const;
  // The same as list items: the parcel number and its address, both trimmed.
  std::vector<std::pair<std::string, std::string>> LoadAssociatedParcels() const;

  // Clear lines and write the name parts, or the address parts, as NAME=value lines.
  void GetNamesData(TStringList& lines) const;
  void GetAddressData(TStringList& lines) const;
  bool AddressDiffersFrom(const TContact& other) const;
  bool NamesDifferFrom(const TContact& other) const;

 private:
  std::string StreetLine() const;
  std::string LinesAfterStreet() const;
};
