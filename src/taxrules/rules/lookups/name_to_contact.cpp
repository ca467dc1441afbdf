// The contact of a typed name.
#include <string>

#include "data/dictionary/sql_literals.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "data/models/prefixed_tables/qv_contacts.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/names/full_name_parser.h"
#include "taxrules/rules/names/postal_name.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

// "<previous> and <column> starting with '<part>'" over the parts present.
void AddStartingWith(std::string& condition, const char* column, const std::string& part) {
  // A part that the name lacks must add no condition.
  if (part.empty()) return;
  const std::string piece = std::string(column) + " starting with " + QuotedSqlMemo(part);
  condition = condition.empty() ? piece : Trim(condition) + " and " + piece;
}

std::string NameWithoutCommas(const std::string& text) {
  std::string result;
  for (char c : text)
    if (c != ',') result += c;
  return result;
}

}  // namespace

int32_t NameToContactID(const std::string& name) {
  TQORPostalName postalName;
  // Typed names are parsed with the last name in front, as in "Smith John".
  postalName.GetFullNameParser().SetAssumeLastNameFirst(true);
  postalName.SetNameSeparator(gGlobalSysOption.GetNameSeparator());
  postalName.SetName(name);
  const TStringList& parts = postalName.GetComponents();

  std::string condition;
  AddStartingWith(condition, "title", parts.Values("TITLE"));
  AddStartingWith(condition, "firstname", parts.Values("FIRSTNAME"));
  AddStartingWith(condition, "middlename", parts.Values("MIDDLENAME"));
  AddStartingWith(condition, "suffix", parts.Values("SUFFIX"));
  // Second way to match: contacts whose name was never split into parts, so that sortname alone
  // holds it. The typed name is compared without commas and in upper case.
  const std::string wholeName =
      "(firstname='' and middlename='' and title='' and suffix='' and sortname starting with " +
      QuotedSqlMemo(UpperCase(Trim(NameWithoutCommas(name)))) + ")";
  condition = condition.empty() ? wholeName : condition + " or " + wholeName;
  const std::string lastName = parts.Values("LASTNAME");
  // The parentheses are needed because "and" binds tighter than "or"; without them the last name
  // would restrict only the first alternative. For last name SMITH and first name JOHN the result
  // is: sortname starts with SMITH and (firstname starts with JOHN or the whole-name test holds).
  if (!lastName.empty()) condition = "sortname starting with " + QuotedSqlMemo(lastName) + " and (" + condition + ")";

  // Two rows are enough to tell a unique match from an ambiguous one. No match and several matches
  // both give -1, so a contact is never picked by chance.
  TQvContacts* rows = RequiredStorage().TQvContacts_ByCreateFirstPage(2, UpperCase(condition), "");
  return rows->Count() == 1 ? rows->GetItem(0)->GetContactid() : -1;
}
