/*
 * Derives display texts from a contact row's name and address columns. StreetLine and
 * LinesAfterStreet are the two building blocks: FullAddress joins them, AddressLine1 picks between
 * them, and Name1AndAddress and Name3Address1 put a name in front. The comparison methods work on
 * these built texts instead of the single columns. The name separator is shared by the whole
 * process, so changing it alters the next Nameline1 of every contact.
 */
#include "taxrules/rules/contacts/contact.h"

#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

namespace {

// Empty until SetNameSeparator is called; Nameline1 then puts just one blank after the last name.
std::string gContactNameSeparator;

const char* const ContactLineBreak = "\r\n";

}  // namespace

const std::string& TContact::GetNameSeparator() {
  return gContactNameSeparator;
}

void TContact::SetNameSeparator(std::string separator) {
  gContactNameSeparator = std::move(separator);
}

const TPropTable& TContact::PropTable() const {
  // The table keeps using this array after the first call, so both are static. The entries name a
  // getter and nullptr, which leaves these derived texts without a setter here.
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::String, &TContact::SecureLabelline2, nullptr>("SecureLabelline2"),
      MakeProp<TPropKind::String, &TContact::SecureLabelline3, nullptr>("SecureLabelline3"),
      MakeProp<TPropKind::String, &TContact::SecureLabelline4, nullptr>("SecureLabelline4"),
      MakeProp<TPropKind::String, &TContact::SecureLabelline5, nullptr>("SecureLabelline5"),
      MakeProp<TPropKind::String, &TContact::SecureLabelline6, nullptr>("SecureLabelline6"),
      MakeProp<TPropKind::Boolean, &TContact::IsSecure, nullptr>("IsSecure"),
      MakeProp<TPropKind::Boolean, &TContact::AutoFormatName, nullptr>("AutoFormatName"),
      MakeProp<TPropKind::Boolean, &TContact::AutoFormatAddress, nullptr>("AutoFormatAddress"),
      MakeProp<TPropKind::String, &TContact::Nameline1, nullptr>("Nameline1"),
      MakeProp<TPropKind::String, &TContact::FullAddress, nullptr>("FullAddress"),
      MakeProp<TPropKind::String, &TContact::Name1AndAddress, nullptr>("Name1AndAddress"),
      MakeProp<TPropKind::String, &TContact::AddressLine1, nullptr>("AddressLine1"),
      MakeProp<TPropKind::String, &TContact::Name3Address1, nullptr>("Name3Address1"),
      MakeProp<TPropKind::Object, &TContact::PublishedAssociatedParcels, nullptr>(
          "AssociatedParcels", "TQvContactsGetdistinctparcelsResultSet"),
  };
  // Chaining to the base class's table keeps the stored columns reachable by name beside the
  // derived ones.
  static const TPropTable table("TContact", &TCustomQvContact::PropTable(), properties);
  return table;
}

// The five masked lines are starred whatever IsSecure says; a caller has to test IsSecure and
// choose between these and the plain label lines.
std::string TContact::SecureLabelline2() const {
  return SecurewithStar(GetLabelline2());
}
std::string TContact::SecureLabelline3() const {
  return SecurewithStar(GetLabelline3());
}
std::string TContact::SecureLabelline4() const {
  return SecurewithStar(GetLabelline4());
}
std::string TContact::SecureLabelline5() const {
  return SecurewithStar(GetLabelline5());
}
std::string TContact::SecureLabelline6() const {
  return SecurewithStar(GetLabelline6());
}

// An exact match: a lower-case "y", a blank or an empty column counts as not secure. The two flags
// below follow the same rule.
bool TContact::IsSecure() const {
  return GetIssecureyn() == "Y";
}

bool TContact::AutoFormatName() const {
  return GetAutoformatnameyn() == "Y";
}

bool TContact::AutoFormatAddress() const {
  return GetAutoformataddressyn() == "Y";
}

// The given names are joined first, so the separator stands once, after the last name. With ","
// set, SMITH and JOHN Q give "SMITH, JOHN Q"; with the default they give "SMITH JOHN Q".
std::string TContact::Nameline1() const {
  const std::string given = StrArrayConcat({GetTitle(), GetFirstname(), GetMiddlename(), GetSuffix()}, " ");
  return StrArrayConcat({GetLastname(), given}, GetNameSeparator() + " ");
}

// Trimmed so that a row without street parts gives an empty text, which AddressLine1 tests for.
std::string TContact::StreetLine() const {
  return Trim(StrArrayConcat({GetStreetnumber(), GetFractional(), GetStreetdirection(), GetStreetname(),
                              GetStreettype(), GetQuadrant(), GetSuiteunit()},
                             " "));
}

// The "PO BOX " prefix is added only to a box number that isn't blank; otherwise a contact without
// a box would show a bare "PO BOX".
std::string TContact::LinesAfterStreet() const {
  const std::string box = Trim(GetPobox()).empty() ? std::string() : "PO BOX " + Trim(GetPobox());
  return StrArrayConcat({box, StrArrayConcat({GetCity(), GetState(), GetZipcode()}, " "), Trim(GetCountry())},
                        ContactLineBreak);
}

std::string TContact::FullAddress() const {
  return StrArrayConcat({StreetLine(), LinesAfterStreet()}, ContactLineBreak);
}

std::string TContact::Name1AndAddress() const {
  return StrArrayConcat({Nameline1(), FullAddress()}, ContactLineBreak);
}

std::string TContact::AddressLine1() const {
  const std::string street = StreetLine();
  if (!street.empty()) return street;
  const std::string after = LinesAfterStreet();
  // Without a line break find returns npos, and substr then yields the whole text, so a single
  // line needs no case of its own.
  return after.substr(0, after.find(ContactLineBreak));
}

std::string TContact::Name3Address1() const {
  return StrArrayConcat({GetNameline3(), AddressLine1()}, ", ");
}

TQvContactsGetdistinctparcelsResultSet* TContact::AssociatedParcels() const {
  return Storage()->QvContactsGetdistinctparcels(GetContactid());
}

// Published under the name "AssociatedParcels"; it exists because the property table takes an
// object getter returning TPersistent*.
TPersistent* TContact::PublishedAssociatedParcels() const {
  return AssociatedParcels();
}

// Copies the texts out of the storage's rows, so the items stay valid after those rows are gone.
std::vector<std::pair<std::string, std::string>> TContact::LoadAssociatedParcels() const {
  std::vector<std::pair<std::string, std::string>> items;
  const TQvContactsGetdistinctparcelsResultSet* rows = AssociatedParcels();
  for (int i = 0; i < rows->Count(); ++i)
    items.emplace_back(Trim(rows->GetItem(i)->PARCELNBR), Trim(rows->GetItem(i)->FULLADDRESS));
  return items;
}

// The names before "=" must match those in the contact rules' line table, which looks values up by
// them. Neither this method nor GetAddressData writes a CONTACTID line.
void TContact::GetNamesData(TStringList& lines) const {
  lines.Clear();
  lines.Add("TITLE=" + GetTitle());
  lines.Add("LASTNAME=" + GetLastname());
  lines.Add("FIRSTNAME=" + GetFirstname());
  lines.Add("MIDDLENAME=" + GetMiddlename());
  lines.Add("SUFFIX=" + GetSuffix());
}

void TContact::GetAddressData(TStringList& lines) const {
  lines.Clear();
  lines.Add("STREETNBR=" + GetStreetnumber());
  lines.Add("FRACTIONAL=" + GetFractional());
  lines.Add("DIRECTION=" + GetStreetdirection());
  lines.Add("STREETNAME=" + GetStreetname());
  lines.Add("STREETTYPE=" + GetStreettype());
  lines.Add("QUADRANT=" + GetQuadrant());
  lines.Add("CITY=" + GetCity());
  lines.Add("STATE=" + GetState());
  lines.Add("ZIPCODE=" + GetZipcode());
  lines.Add("COUNTRY=" + GetCountry());
  lines.Add("POBOX=" + GetPobox());
  lines.Add("UNITNBR=" + GetSuiteunit());
}

// Compares joined texts without regard to case, so moving a word between columns is no difference:
// name "MAIN ST" with no type equals name "MAIN" with type "ST". Nameline3 counts as part of the
// address here.
bool TContact::AddressDiffersFrom(const TContact& other) const {
  return UpperCase(FullAddress()) != UpperCase(other.FullAddress()) ||
         UpperCase(GetNameline3()) != UpperCase(other.GetNameline3());
}

// Title and suffix count too, since Nameline1 contains them.
bool TContact::NamesDifferFrom(const TContact& other) const {
  return UpperCase(GetNameline2()) != UpperCase(other.GetNameline2()) ||
         UpperCase(Nameline1()) != UpperCase(other.Nameline1());
}
