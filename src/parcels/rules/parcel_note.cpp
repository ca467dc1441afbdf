/*
 * Holds the rules for parcel notes: checking, creating, deleting and copying them to other
 * parcels. TTblParcelNote checks its own columns and collects messages;
 * TTblParcelNoteBusinessRules wraps one such row and turns the messages into an exception. A
 * missing tax year is a null integer in the column but 0 to the code, and GetTaxYearInt and
 * SetTaxYearInt translate between the two. RegisterParcelNoteRowClass has to run before
 * CreateEmpty, which insists on rows of this class.
 */
#include "parcels/rules/parcel_note.h"

#include "data/dictionary/domain_renderers.h"
#include "data/models/prefixed_tables/qv_notecategories.h"
#include "data/storage/model_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "foundation/services/database/abort_exception.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/values/null_values.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"

std::string TTblParcelNote::TaxYearRefusal(int year) {
  // A year of 0 or less means "no year", which is not refused here; whether one is required is
  // settled in Validate.
  return year > 0 ? TaxPeriodYearRefusal(year) : std::string();
}

int TTblParcelNote::GetTaxYearInt() const {
  const int32_t year = GetTaxyear();
  return IsNullInteger(year) ? 0 : year;
}

std::string TTblParcelNote::GetTaxYearStr() const {
  const int year = GetTaxYearInt();
  return year > 0 ? std::to_string(year) : std::string();
}

void TTblParcelNote::SetTaxYearInt(int value) {
  // Zero and negative values are stored as null, and GetTaxYearInt reads them back as 0.
  SetTaxyear(value > 0 ? value : NullInteger);
}

bool TTblParcelNote::Validate(TStringList* messages) {
  TStorage& storage = *Storage();
  // Validating also fills in the row. The create user comes first because the last-edited user is
  // copied from it.
  if (Trim(GetCreateuser()).empty()) SetCreateuser(storage.CurrentUser());
  if (Trim(GetLastedituser()).empty()) SetLastedituser(GetCreateuser());
  TStringList unused;
  // A caller may pass null; a local list then takes the messages, so the count below still works.
  TStringList& lines = messages ? *messages : unused;
  const bool columnsValid = TCustomParcelnote::Validate(&lines);
  // Counted after the column check, so messages already in the list do not make this part fail.
  const int before = lines.Count();
  TModelFrame frame(storage);
  TQvNotecategories* categories = storage.TQvNotecategories_ByCreateFirstPage(
      1, "NoteCategory = " + TSysnotecategoryDomain_AsSqlString(GetNotecategory()), "");
  // A category that is not found demands no year.
  if (categories && categories->Count() > 0 && UpperCase(Trim(categories->GetItem(0)->GetYearrequiredyn())) == "Y" &&
      GetTaxYearInt() <= 0)
    lines.Add(TaxYearRequired);
  // The notes of a year are read with its tax periods, whose codes keep two digits.
  if (const std::string refusal = TaxYearRefusal(GetTaxYearInt()); !refusal.empty()) lines.Add(refusal);
  return columnsValid && lines.Count() == before;
}

void RegisterParcelNoteRowClass(TStorage& storage) {
  storage.ParcelnoteClass = RowClass<TTblParcelNote>();
}

TTblParcelNoteBusinessRules::TTblParcelNoteBusinessRules(TTblParcelNote* note) : TQVBusinessRules(note), FNote(note) {}

TTblParcelNoteBusinessRules::~TTblParcelNoteBusinessRules() = default;

std::unique_ptr<TTblParcelNoteBusinessRules> TTblParcelNoteBusinessRules::CreateEmpty() {
  TStorage& storage = *Storage();
  auto* note = dynamic_cast<TTblParcelNote*>(storage.ParcelnotesWorking->Add());
  if (!note) throw std::logic_error("The PARCELNOTES row class is not TTblParcelNote");
  note->SetCreatedate(storage.CurrentDate());
  // The key is drawn at creation, so the row can be addressed by its RecordID from the start.
  note->SetRecordID(storage.GenID("jx_parcelnotes_id", 1));
  return std::make_unique<TTblParcelNoteBusinessRules>(note);
}

void TTblParcelNoteBusinessRules::Validate() {
  TQVBusinessRules::Validate();
  TStringList& messages = GetValidateErrors();
  // Cleared so that messages of an earlier attempt do not show up again.
  messages.Clear();
  if (FNote->Validate(&messages) || messages.IsEmpty()) return;
  std::string text;
  for (int i = 0; i < messages.Count(); ++i) text += (i ? "\n" : "") + messages[i];
  throw EVNSBRException(text);
}

void TTblParcelNoteBusinessRules::Save() {
  // Only stamps the source application on the row; no storage call is made here.
  FNote->SetSourceapp(SourceAppIs());
}

void TTblParcelNoteBusinessRules::Delete() {
  // Any answer but yes raises EAbort, so the caller's following steps are skipped as well.
  if (DoAskQuestion(DeleteQuestion, {mbYes, mbNo}) != mrYes) throw EAbort();
  Storage()->ParcelnotesWorking->DeletePK(FNote->GetRecordID());
}

int TTblParcelNoteBusinessRules::CopyToParcels(const std::string& parcelNbrs) {
  TStorage& storage = *Storage();
  const TTblParcelNote& note = *FNote;
  TStringList picked;
  Split(parcelNbrs, ",", picked);
  int copies = 0;
  TProcedureWork work(storage);
  for (int i = 0; i < picked.Count(); ++i) {
    const std::string parcelNbr = Trim(picked[i]);
    // For a note of parcel "A1", the list "A1, A2,,A3" makes two copies. A number listed twice is
    // copied twice.
    if (parcelNbr.empty() || parcelNbr == Trim(note.GetParcelnbr())) continue;
    // A null key: the table's trigger draws it from jx_parcelnotes_id.
    storage.ParcelnotesI(0, parcelNbr, note.GetNotecategory(), note.GetCreatedate(), note.GetCreateuser(),
                         note.GetLasteditdate(), note.GetLastedituser(), note.GetIssecureyn(), note.GetText(),
                         note.GetAutoexpiredate(), note.GetAlert(), note.GetSourceapp(), note.GetTaxYearInt());
    ++copies;
  }
  // Applied once after the loop, so an exception at any copy leaves before this point.
  work.Apply();
  return copies;
}
