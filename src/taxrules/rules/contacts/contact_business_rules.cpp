/*
 * Keeps a contact as NAME=value lines in FData and moves it between those lines, a contact row,
 * the import contacts and the stored procedures. One table ties each line name to its column and
 * width, and loading, saving to the row and cutting values all go through it. Saving to the
 * database reads FData and not the row, so edits made on the row must first be taken in with
 * LoadContactData. A successful save puts the new id back in the CONTACTID line, but the row gets
 * it only through SaveContactData.
 */
#include "taxrules/rules/contacts/contact_business_rules.h"

#include <charconv>

#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/qor_strings_pieces.h"
#include "ground/values/text_basics.h"
#include "framework/rules/business_rule_errors.h"
#include "data/models/rows/imp_contact.h"
#include "ground/db/database_error.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/contacts/contact.h"

namespace {

// A data line, the contact column it stands for, and the column's width.
struct TContactLine {
  const char* Name;
  // Used by Line to cut values for the stored procedures; SaveContactData and GetImpContact pass
  // values on uncut.
  int Width;
  std::string (TCustomQvContact::*Get)() const;
  void (TCustomQvContact::*Set)(const std::string&);
};

// In the order the lines are loaded from the row.
const TContactLine ContactLines[] = {
    {"TITLE", 15, &TCustomQvContact::GetTitle, &TCustomQvContact::SetTitle},
    {"LASTNAME", 40, &TCustomQvContact::GetLastname, &TCustomQvContact::SetLastname},
    {"FIRSTNAME", 35, &TCustomQvContact::GetFirstname, &TCustomQvContact::SetFirstname},
    {"MIDDLENAME", 35, &TCustomQvContact::GetMiddlename, &TCustomQvContact::SetMiddlename},
    {"SUFFIX", 5, &TCustomQvContact::GetSuffix, &TCustomQvContact::SetSuffix},
    {"STREETNBR", 8, &TCustomQvContact::GetStreetnumber, &TCustomQvContact::SetStreetnumber},
    {"FRACTIONAL", 5, &TCustomQvContact::GetFractional, &TCustomQvContact::SetFractional},
    {"DIRECTION", 2, &TCustomQvContact::GetStreetdirection, &TCustomQvContact::SetStreetdirection},
    {"STREETNAME", 40, &TCustomQvContact::GetStreetname, &TCustomQvContact::SetStreetname},
    {"STREETTYPE", 15, &TCustomQvContact::GetStreettype, &TCustomQvContact::SetStreettype},
    {"QUADRANT", 2, &TCustomQvContact::GetQuadrant, &TCustomQvContact::SetQuadrant},
    {"CITY", 30, &TCustomQvContact::GetCity, &TCustomQvContact::SetCity},
    {"STATE", 2, &TCustomQvContact::GetState, &TCustomQvContact::SetState},
    {"ZIPCODE", 10, &TCustomQvContact::GetZipcode, &TCustomQvContact::SetZipcode},
    {"COUNTRY", 35, &TCustomQvContact::GetCountry, &TCustomQvContact::SetCountry},
    {"POBOX", 15, &TCustomQvContact::GetPobox, &TCustomQvContact::SetPobox},
    {"UNITNBR", 15, &TCustomQvContact::GetSuiteunit, &TCustomQvContact::SetSuiteunit},
    {"NAMELINE2", 40, &TCustomQvContact::GetNameline2, &TCustomQvContact::SetNameline2},
    {"NAMELINE3", 40, &TCustomQvContact::GetNameline3, &TCustomQvContact::SetNameline3},
    {"PHONENBR", 30, &TCustomQvContact::GetPhonenumber, &TCustomQvContact::SetPhonenumber},
    {"FAXNBR", 30, &TCustomQvContact::GetFaxnumber, &TCustomQvContact::SetFaxnumber},
    {"EMAIL", 60, &TCustomQvContact::GetEmail, &TCustomQvContact::SetEmail},
    {"NAMEAUTOFORMAT", 1, &TCustomQvContact::GetAutoformatnameyn, &TCustomQvContact::SetAutoformatnameyn},
    {"ADDRESSAUTOFORMAT", 1, &TCustomQvContact::GetAutoformataddressyn, &TCustomQvContact::SetAutoformataddressyn},
    {"ISSECURE", 1, &TCustomQvContact::GetIssecureyn, &TCustomQvContact::SetIssecureyn},
    {"RETAINONCLEANUP", 1, &TCustomQvContact::GetRetainoncleanupyn, &TCustomQvContact::SetRetainoncleanupyn},
};

// Throws for an unknown name, so a mistyped line name in this code shows up at once instead of
// being saved as a blank.
const TContactLine& ContactLineNamed(std::string_view name) {
  for (const TContactLine& line : ContactLines) {
    if (name == line.Name) return line;
  }
  throw std::logic_error("No contact data line " + std::string(name));
}

// Shared by the whole process; set from the system options and read by ValidateAddress.
bool gAllowBlankStreetNumber = false;

const char* const NoContactNameMessage = "You must enter a name before you may save this contact.";
const char* const LabelTooLongMessage = "Label Lines exceed 6 lines. Please correct the Address";
const char* const SharedContactQuestion =
    "Changing a name/address record will be affect all parcels associated with it.  Do you wish to continue?";

}  // namespace

// Commas go before the cut, so they don't use up any of the 40 characters. The trim follows the
// cut because character 40 may be a blank. Smith, John, Q and III give "SMITH JOHN Q III".
std::string ContactSortName(const std::string& lastName, const std::string& firstName, const std::string& middleName,
                            const std::string& suffix) {
  const std::string name = StrArrayConcat({lastName, firstName, middleName, suffix}, " ");
  return UpperCase(Trim(Left(StripCommas(name), 40)));
}

TContactBusinessRules::TContactBusinessRules(TCustomQvContact* contact)
    : TQORBusinessRules(contact), FContact(contact) {}

// The storage must be open here, as it is used at once to look up the row.
TContactBusinessRules::TContactBusinessRules(int32_t contactId)
    : TContactBusinessRules(Storage()->TQvContacts_ByPK(contactId)) {}

std::unique_ptr<TContactBusinessRules> TContactBusinessRules::CreateEmpty() {
  // nullptr converts to the row pointer and not to an integer, so this picks the constructor over
  // a row and not the one that looks up an id.
  return std::make_unique<TContactBusinessRules>(nullptr);
}

std::unique_ptr<TContactBusinessRules> TContactBusinessRules::CreateStandalone() {
  auto contact = std::make_unique<TContact>();
  auto rules = std::make_unique<TContactBusinessRules>(contact.get());
  // Moving the unique_ptr doesn't move the contact, so the pointer the rules already hold stays
  // valid.
  rules->FOwnContact = std::move(contact);
  return rules;
}

// Defined here, where TContact is complete: the header only declares it, and the unique_ptr member
// needs the full type to delete it.
TContactBusinessRules::~TContactBusinessRules() = default;

bool TContactBusinessRules::GetAllowBlankStreetNumber() {
  return gAllowBlankStreetNumber;
}

void TContactBusinessRules::SetAllowBlankStreetNumber(bool allow) {
  gAllowBlankStreetNumber = allow;
}

// A LASTNAME of 45 characters comes back as its first 40. The name must be in the line table;
// CONTACTID is not and has ContactIdLine instead.
std::string TContactBusinessRules::Line(const char* name) const {
  return Left(FData.Values(name), ContactLineNamed(name).Width);
}

// Gives -1 when the line is missing, blank, not a number or too large for 32 bits.
int32_t TContactBusinessRules::ContactIdLine() const {
  const std::string text = Trim(FData.Values("CONTACTID"));
  int32_t id = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The whole text must be used up: for "12a" from_chars reports success and sets id to 12, but
  // stops at the "a", so the result is -1.
  return error == std::errc() && end == text.data() + text.size() ? id : -1;
}

// Without a row the data lines are kept as they are. With one they are cleared first, so that
// lines of a former contact, or lines with names outside the table, don't survive.
void TContactBusinessRules::LoadContactData() {
  if (FContact == nullptr) return;
  FData.Clear();
  for (const TContactLine& line : ContactLines) {
    FData.SetValue(line.Name, (FContact->*line.Get)());
    // The id follows the address lines.
    if (std::string_view(line.Name) == "UNITNBR") FData.SetValue("CONTACTID", std::to_string(FContact->GetContactid()));
  }
}

// Writes every column in the table, not just those with a line, so FData should hold the full
// contact: call LoadContactData before changing single lines.
void TContactBusinessRules::SaveContactData() {
  if (FContact == nullptr) return;
  for (const TContactLine& line : ContactLines) {
    const std::string name = line.Name;
    // The two phone columns pass through PhoneOrBlank here and in GetImpContact, while
    // SaveOrImport sends them as they stand.
    const std::string value = FData.Values(line.Name);
    (FContact->*line.Set)(name == "PHONENBR" || name == "FAXNBR" ? PhoneOrBlank(value) : value);
  }
  // A missing or unreadable CONTACTID line sets the row's id to -1.
  FContact->SetContactid(ContactIdLine());
}

// One of the three names is enough; a title, a suffix or a second name line doesn't count. The
// message goes both into the error list and into the exception.
void TContactBusinessRules::Validate() {
  const std::string name = FData.Values("FIRSTNAME") + FData.Values("MIDDLENAME") + FData.Values("LASTNAME");
  if (Trim(name).empty()) {
    GetValidateErrors().Add(NoContactNameMessage);
    throw EValidationException(NoContactNameMessage);
  }
}

// An empty parcel number selects the plain save in SaveOrImport. Validate is not called here;
// ValidateAndSave does that.
void TContactBusinessRules::Save() {
  SaveOrImport({}, {});
}

// With an empty parcel number this acts as a plain Save, and the category is ignored.
void TContactBusinessRules::Import(const std::string& parcelNbr, const std::string& categoryCode) {
  SaveOrImport(Left(parcelNbr, 25), Left(categoryCode, 5));
}

void TContactBusinessRules::SaveOrImport(const std::string& parcelNbr, const std::string& categoryCode) {
  TStorage& storage = *Storage();
  int32_t id = 0;
  try {
    // Two procedures with different argument orders: the import passes the parcel and category but
    // no contact id, the plain save passes the id and the retain flag. The arguments are matched
    // by position, so a new column must be put in the right place in both calls.
    if (!parcelNbr.empty()) {
      id = storage
               .JxTbillImportParcelcontact(
                   parcelNbr, "N", categoryCode, Line("TITLE"), Line("FIRSTNAME"), Line("MIDDLENAME"), Line("LASTNAME"),
                   Line("SUFFIX"), Line("NAMELINE2"), Line("STREETNBR"), Line("FRACTIONAL"), Line("DIRECTION"),
                   Line("STREETNAME"), Line("STREETTYPE"), Line("QUADRANT"), Line("UNITNBR"), Line("CITY"),
                   Line("STATE"), Line("COUNTRY"), Line("ZIPCODE"), "N", storage.CurrentTimeStamp(), Line("ISSECURE"),
                   Line("PHONENBR"), Line("FAXNBR"), Line("EMAIL"), Line("POBOX"), Line("NAMEAUTOFORMAT"),
                   Line("ADDRESSAUTOFORMAT"), "", "Y", "N", 0, Line("NAMELINE3"))
               ->NEWCONTACTID;
    } else {
      // Read once, so that both time arguments of the save are the same.
      const TDateTime now = storage.CurrentTimeStamp();
      // A contact without this line is saved with "N", not with a blank flag.
      const std::string retain = Trim(Line("RETAINONCLEANUP")).empty() ? "N" : Line("RETAINONCLEANUP");
      id = storage.QvContactsIu(
          ContactIdLine(), Line("TITLE"), Line("FIRSTNAME"), Line("MIDDLENAME"), Line("LASTNAME"), Line("SUFFIX"), "",
          Line("NAMELINE2"), Line("STREETNBR"), Line("FRACTIONAL"), Line("DIRECTION"), Line("STREETNAME"),
          Line("STREETTYPE"), Line("QUADRANT"), Line("UNITNBR"), Line("CITY"), Line("STATE"), Line("COUNTRY"),
          Line("ZIPCODE"), "N", now, now, Left(storage.CurrentUser(), 30), Line("ISSECURE"), Line("PHONENBR"),
          Line("FAXNBR"), Line("EMAIL"), Line("POBOX"), Line("NAMEAUTOFORMAT"), Line("ADDRESSAUTOFORMAT"), "", 0, 0, "",
          "", "", "", "", "", "", Left(retain, 1), Line("NAMELINE3"));
    }
  } catch (const db::EDatabaseError& error) {
    // Only the label error gets a readable text; other database errors go on unchanged with their
    // own type.
    if (error.IsException("E_LABEL_TOO_MANY_LINES")) throw EVNSBRException(LabelTooLongMessage);
    throw;
  }
  // Reached only when the procedure succeeded, so a failed save leaves the old id in place.
  FData.SetValue("CONTACTID", std::to_string(id));
}

void TContactBusinessRules::ValidateAndSave(const TStringList& lines, std::string& sortName, bool ask) {
  // Tests the id in the given lines, as FData may still hold another contact. A contact without a
  // numeric id is saved without asking.
  if (ask && IsNumericStr(Trim(lines.Values("CONTACTID"))) &&
      DoAskQuestion(SharedContactQuestion, TMsgDlgButtons{mbYes, mbNo}) != mrYes)
    return;
  // The lines are taken over before they are checked, so after a failed Validate or Save FData
  // holds the new lines while sortName is unchanged. The caller's own lines never get the new id;
  // read it from Data().
  FData = lines;
  Validate();
  Save();
  sortName = SortName();
}

// Uses the uncut name parts; the 40 characters apply to the joined name.
std::string TContactBusinessRules::SortName() const {
  return ContactSortName(FData.Values("LASTNAME"), FData.Values("FIRSTNAME"), FData.Values("MIDDLENAME"),
                         FData.Values("SUFFIX"));
}

void TContactBusinessRules::ValidateAddress(const std::string& parcelNbr, const std::string& taxUnit,
                                            const std::string& categoryCode, const std::string& villageCode) {
  // Also drops messages left by Validate, so read those before checking the address.
  GetValidateErrors().Clear();
  const std::string number = Trim(FData.Values("STREETNBR"));
  const TJxValidatestreetaddressExecResult* result = Storage()->JxValidatestreetaddressExec(
      Left(parcelNbr, 25), Left(taxUnit, 3), Left(villageCode, 3), Left(categoryCode, 5), Left(number, 8),
      Line("DIRECTION"), Line("STREETNAME"), Line("STREETTYPE"));
  // The option lifts the warning for flag 7 alone, and only when the number is blank after
  // trimming; a flag 7 for an address with a number still warns.
  if (result->VALIDATEFLAG == 7 && number.empty() && GetAllowBlankStreetNumber()) return;
  // A flag of zero or less, or one without a message, leaves no warning. Category "OWN" with the
  // message "Not found" gives "?owncontactid=Not found. Do you wish to accept it anyway?".
  if (result->VALIDATEFLAG > 0 && !result->ERRORMESSAGE.empty())
    GetValidateErrors().Add("?" + LowerCase(categoryCode) + "contactid=" + result->ERRORMESSAGE + ". " +
                            "Do you wish to accept it anyway" + "?");
}

// Each call adds another row, even for the same data lines. The row belongs to the storage's list,
// so the caller must not delete it.
TCustomImpContact* TContactBusinessRules::GetImpContact() {
  TCustomImpContact* row = Storage()->ImpContactWorking->Add();
  row->SetTitle(FData.Values("TITLE"));
  row->SetFirstName(FData.Values("FIRSTNAME"));
  row->SetMiddleName(FData.Values("MIDDLENAME"));
  row->SetLastName(FData.Values("LASTNAME"));
  row->SetSuffix(FData.Values("SUFFIX"));
  row->SetSortname(SortName());
  row->SetStreetnumber(FData.Values("STREETNBR"));
  row->SetFractional(FData.Values("FRACTIONAL"));
  row->SetStreetdirection(FData.Values("DIRECTION"));
  row->SetStreetname(FData.Values("STREETNAME"));
  row->SetStreettype(FData.Values("STREETTYPE"));
  row->SetQuadrant(FData.Values("QUADRANT"));
  row->SetSuiteunit(FData.Values("UNITNBR"));
  row->SetCity(FData.Values("CITY"));
  row->SetState(FData.Values("STATE"));
  row->SetCountry(FData.Values("COUNTRY"));
  row->SetZipcode(FData.Values("ZIPCODE"));
  row->SetPobox(FData.Values("POBOX"));
  row->SetContactid(ContactIdLine());
  row->SetNameline2(FData.Values("NAMELINE2"));
  row->SetNameline3(FData.Values("NAMELINE3"));
  row->SetPhonenumber(PhoneOrBlank(FData.Values("PHONENBR")));
  row->SetFaxnumber(PhoneOrBlank(FData.Values("FAXNBR")));
  row->SetEmail(FData.Values("EMAIL"));
  row->SetAutoformatnameyn(FData.Values("NAMEAUTOFORMAT"));
  row->SetAutoformataddressyn(FData.Values("ADDRESSAUTOFORMAT"));
  row->SetIssecureyn(FData.Values("ISSECURE"));
  // These two flags are fixed for every import row; they have no data line.
  row->SetIsgenericyn("N");
  row->SetOwnershipxferyn("Y");
  return row;
}
