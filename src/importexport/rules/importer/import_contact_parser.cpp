/*
 * Gathers the names and address of one contact as name=value lines held by a standalone contact
 * rules object, from which GetImpContact makes the import row. The constructor may first copy the
 * lines of a stored contact. SetNames and SetAdrs then write over the keys they supply and leave
 * the others alone, so both belong before GetImpContact.
 */
#include "importexport/rules/importer/import_contact_parser.h"

#include "data/models/prefixed_tables/qv_contacts.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/batches/import_fractions.h"
#include "taxrules/rules/contacts/contact_business_rules.h"
#include "taxrules/rules/names/name_adrs_parsers.h"
#include "taxrules/rules/names/qor_parser.h"

namespace {

// Sets by name instead of appending, so keys that `from` lacks keep their value in `into`.
void MergeLines(const TStringList& from, TStringList& into) {
  for (int i = 0; i < from.Count(); ++i) into.SetValue(from.Names(i), from.ValueFromIndex(i));
}

}  // namespace

TVNSImportContactParser::TVNSImportContactParser(bool assumeLastNameFirst, bool splitNames, bool removePunctuation)
    : TVNSImportContactParser(0, assumeLastNameFirst, splitNames, removePunctuation) {}

TVNSImportContactParser::TVNSImportContactParser(int32_t contactId, bool assumeLastNameFirst, bool splitNames,
                                                 bool removePunctuation)
    : FParsers(std::make_unique<TNameAdrsParsers>()),
      FRules(TContactBusinessRules::CreateStandalone()),
      FSplitNames(splitNames),
      FRemovePunctuation(removePunctuation) {
  FParsers->FullNameParser().SetAssumeLastNameFirst(assumeLastNameFirst);
  if (contactId > 0) {
    TQvContacts* rows =
        RequiredStorage().TQvContacts_ByCreateFirstPage(1, "CONTACTID=" + std::to_string(contactId), "");
    if (rows->Count() > 0) {
      // Only the row's lines are taken: the import writes no contact.
      TContactBusinessRules existing(rows->GetItem(0));
      existing.LoadContactData();
      // SetText replaces the whole list, so the copy has to come before the flags set below, or
      // the stored contact's own flags would win.
      FRules->Data().SetText(existing.Data().Text());
    }
  }
  TStringList& data = FRules->Data();
  data.SetValue("ISSECURE", "N");
  data.SetValue("NAMEAUTOFORMAT", splitNames ? "Y" : "N");
  data.SetValue("ADDRESSAUTOFORMAT", "N");
}

TVNSImportContactParser::~TVNSImportContactParser() = default;

// Trims first, so the punctuation removal, when switched on, sees the name without outer blanks.
std::string TVNSImportContactParser::NameText(const std::string& name) const {
  const std::string trimmed = Trim(name);
  return FRemovePunctuation ? TQorParser::RemovePunctuation(trimmed) : trimmed;
}

void TVNSImportContactParser::SetNames(const std::string& name1, const std::string& name2) {
  TStringList& data = FRules->Data();
  // Only the unsplit name and the second name go through NameText. The splitter gets the name
  // trimmed but with its punctuation still in it.
  if (FSplitNames) {
    TStringList parts;
    FParsers->FullNameParser().SplitFullName(Trim(name1), parts);
    MergeLines(parts, data);
  } else {
    data.SetValue("LASTNAME", NameText(name1));
  }
  data.SetValue("NAMELINE2", NameText(name2));
}

void TVNSImportContactParser::SetAdrs(const std::string& streetNbr, const std::string& direction,
                                      const std::string& streetName, const std::string& unit,
                                      const std::string& city, const std::string& state, const std::string& zip,
                                      const std::string& country) {
  TStringList& data = FRules->Data();
  data.SetValue("STREETNBR", Trim(streetNbr));
  data.SetValue("DIRECTION", Trim(direction));
  data.SetValue("STREETNAME", Trim(streetName));
  data.SetValue("UNITNBR", Trim(unit));
  data.SetValue("CITY", Trim(city));
  data.SetValue("STATE", Trim(state));
  data.SetValue("ZIPCODE", Trim(zip));
  data.SetValue("COUNTRY", Trim(country));
  // Works on the collected lines, so it runs once all the parts are in place.
  FixImportFractions(data);
}

void TVNSImportContactParser::SetAdrs(const std::string& line1, const std::string& line2, const std::string& line3,
                                      const std::string& country) {
  TStringList lines;
  // Blank lines are added too, so the address parser gets three lines whatever was delivered.
  lines.Add(Trim(line1));
  lines.Add(Trim(line2));
  lines.Add(Trim(line3));
  TStringList parts;
  FParsers->AddressParser().SplitStrings(lines, parts);
  // Set after the split and before the merge, so the country passed in replaces one the parser may
  // have found.
  parts.SetValue("COUNTRY", Trim(country));
  MergeLines(parts, FRules->Data());
  FixImportFractions(FRules->Data());
}

TCustomImpContact* TVNSImportContactParser::GetImpContact() {
  return FRules->GetImpContact();
}
