/*
 * Models one editable parcel row together with the child rows that hang from it, such as
 * districts, contacts, legals and values. A child list is read from storage on first request and
 * then remembered by a plain pointer, so later calls and edits meet the same rows. Changing the
 * parcel number renumbers the lists already loaded, while rows added later take the number through
 * a callback. The value methods find or create the row of a tax year and remember some of them,
 * until ResetOwned or ClearPendingValueAdds forgets them. The rest derives texts, coordinates and
 * checks from this state.
 */
#include "taxrules/rules/parcels/tbl_parcel.h"

#include <climits>
#include <memory>

#include "data/dictionary/domain_renderers.h"
#include "foundation/services/security/permits.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/date_texts.h"
#include "ground/values/null_values.h"
#include "ground/values/number_texts.h"
#include "ground/values/qor_gis.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/text_basics.h"
#include "data/models/prefixed_tables/qv_contacts.h"
#include "data/models/rows/parcellevyxs.h"
#include "data/models/rows/parcels.h"
#include "data/models/rows/parcelvalues.h"
#include "data/models/views/view_classes.h"
#include "data/models/views/view_parceltifas.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/table_reader.h"
#include "taxrules/rules/assessmentyears/assessment_year_control_rules.h"
#include "taxrules/rules/assessmentyears/cached_ayc.h"
#include "taxrules/rules/contacts/contact.h"
#include "taxrules/rules/contacts/contact_business_rules.h"
#include "taxrules/rules/parcels/parcel_texts.h"
#include "taxrules/rules/parcels/tbl_parcel_children.h"
#include "taxrules/rules/parcels/tbl_parcel_district.h"
#include "taxrules/rules/parcels/tbl_parcel_levyx.h"
#include "taxrules/rules/parcels/tbl_parcel_value.h"

namespace {

// The number goes through its domain renderer to become an SQL literal. Callers append further
// conditions, which therefore have to begin with " and ".
std::string ParcelKeyWhere(const std::string& parcelNbr) {
  return "ParcelNbr = " + TSysparcelnbrDomain_AsSqlString(parcelNbr);
}

// A new list on the storage's heap holding the rows the reader yields, each
// sharing the cached row's values. Reading never mirrors into the working
// cache; `syncCache` turns mirroring on for the rows added afterwards.
template <class TList>
TList* LoadParcelList(TTableReader& reader, bool syncCache, const std::function<bool(const TCustomModel&)>& keep = {}) {
  // The heap owns the list, which is why the parcel can hold and forget a bare pointer without
  // deleting anything.
  auto* rows = Storage()->ModelHeap().Keep(std::make_unique<TList>());
  while (reader.MoveNext()) {
    const TCustomModel* read = reader.Current();
    // An empty `keep` accepts every row; otherwise a refused row is dropped before anything is
    // added to the list.
    if (keep && !keep(*read)) continue;
    // The qualified name calls the base class's Add directly, past whatever TList declares under
    // that name.
    rows->TCustomModels::Add()->Assign(*read);
  }
  rows->SyncCache = syncCache;
  return rows;
}

// Rows added to the list take the parcel's number.
template <class TRow>
void StampParcelNumber(TCustomModels& rows, TTblParcel& parcel) {
  // The callback holds the parcel by reference and reads its number when a row is added, so a row
  // added after a renumbering gets the new number. The parcel must therefore outlive any adding to
  // the list. Rows read from storage were added before the hook was set and keep the number they
  // came with.
  rows.OnNewItem = [&parcel](TCustomModels&, TCustomModel* item) {
    if (item != nullptr) static_cast<TRow*>(item)->SetParcelnbr(parcel.GetParcelnbr());
  };
}

template <class TRow>
void RenumberParcelRows(TCustomModels* rows, const std::string& parcelNbr) {
  // A list that was never read needs no renumbering, since its first read will use the number the
  // parcel has by then.
  if (rows == nullptr) return;
  for (int index = 0; index < rows->Count(); ++index) static_cast<TRow*>(rows->GetItem(index))->SetParcelnbr(parcelNbr);
}

}  // namespace

TTblParcel::TTblParcel() {
  ResetOwned();
}

TTblParcel::~TTblParcel() {
  ResetOwned();
}

const TPropTable& TTblParcel::PropTable() const {
  // Built on the first call and shared by all instances. An entry with nullptr in place of a
  // setter can be read but not written, and the object entries also name the class of what they
  // return.
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::String, &TTblParcel::GetCoordX, &TTblParcel::SetCoordX>("CoordX"),
      MakeProp<TPropKind::String, &TTblParcel::GetCoordY, &TTblParcel::SetCoordY>("CoordY"),
      MakeProp<TPropKind::Object, &TTblParcel::PublishedDistricts, nullptr>("Districts", "TTblParcelDistricts"),
      MakeProp<TPropKind::Object, &TTblParcel::GetLevyxsList, nullptr>("Levyxs", "TTblParcelLevyxs"),
      MakeProp<TPropKind::Object, &TTblParcel::PublishedXNPHPs, nullptr>("XNPHPs", "TTblParcelLevyxs"),
      MakeProp<TPropKind::Object, &TTblParcel::PublishedLegalDescriptions, nullptr>("LegalDescriptions",
                                                                                    "TTblParcelLegals"),
      MakeProp<TPropKind::Object, &TTblParcel::PublishedContacts, nullptr>("Contacts", "TTblParcelContacts"),
      MakeProp<TPropKind::Object, &TTblParcel::PublishedRecordings, nullptr>("Recordings", "TTblParcelRecordings"),
      MakeProp<TPropKind::Object, &TTblParcel::PublishedValues, nullptr>("Values", "TTblParcelValues"),
      MakeProp<TPropKind::Object, &TTblParcel::PublishedIFTCFTs, nullptr>("IFTCFTs", "TTblParcelIFTCFTs"),
      MakeProp<TPropKind::Object, &TTblParcel::PublishedTIFAs, nullptr>("TIFAs", "TTblParcelTIFAs"),
      MakeProp<TPropKind::Boolean, &TTblParcel::GetHasActiveTIFAS, nullptr>("HasActiveTIFAS"),
      MakeProp<TPropKind::Object, &TTblParcel::PublishedCurrentValue, nullptr>("CurrentValue", "TTblParcelValue"),
      MakeProp<TPropKind::Object, &TTblParcel::PublishedLegalDescription, nullptr>("LegalDescription",
                                                                                   "TTblParcelLegal"),
      MakeProp<TPropKind::String, &TTblParcel::PublishedLegalDescriptionDates, nullptr>("LegalDescriptionDates",
                                                                                        "TStrings"),
      MakeProp<TPropKind::String, &TTblParcel::GetDescribedAcresStr, &TTblParcel::SetDescribedAcresStr>(
          "DescribedAcresStr"),
      MakeProp<TPropKind::String, &TTblParcel::GetSplitDateStr, &TTblParcel::SetSplitDateStr>("SplitDateStr"),
      MakeProp<TPropKind::String, &TTblParcel::GetLastEditDateStr, nullptr>("LastEditDateStr"),
      MakeProp<TPropKind::String, &TTblParcel::GetParcelType, nullptr>("ParcelType"),
      MakeProp<TPropKind::String, &TTblParcel::PublishedOwnerName, nullptr>("OwnerName"),
      MakeProp<TPropKind::String, &TTblParcel::PublishedPropertyAddress, nullptr>("PropertyAddress"),
      MakeProp<TPropKind::Object, &TTblParcel::PublishedViewPropertyClass, nullptr>("ViewPropertyClass",
                                                                                    "TCustomViewClasse"),
      MakeProp<TPropKind::Object, &TTblParcel::PublishedContactOWNER, nullptr>("ViewContactOWNER", "TCustomQvContact"),
      MakeProp<TPropKind::Object, &TTblParcel::PublishedContactTBILL, nullptr>("ViewContactTBILL", "TCustomQvContact"),
      MakeProp<TPropKind::Object, &TTblParcel::PublishedContactADDR, nullptr>("ViewContactADDR", "TCustomQvContact"),
      MakeProp<TPropKind::Object, &TTblParcel::PublishedContactANOTE, nullptr>("ViewContactANOTE", "TCustomQvContact"),
      MakeProp<TPropKind::Integer, &TTblParcel::GetParentSwampExemption, &TTblParcel::SetParentSwampExemption>(
          "ParentSwampExemption"),
  };
  static const TPropTable table("TTblParcel", &TCustomParcel::PropTable(), properties);
  return table;
}

// Forgets the lists and value rows without deleting them, as they live with the storage. Only the
// contact rules are owned here and really freed. After this the next getter call reads from
// storage again, so pointers handed out earlier no longer belong to what the parcel shows.
void TTblParcel::ResetOwned() {
  FDistricts = nullptr;
  FLevyxs = nullptr;
  FXNPHPs = nullptr;
  FLegalDescriptions = nullptr;
  FContacts = nullptr;
  FRecordings = nullptr;
  FValues = nullptr;
  FIFTCFTs = nullptr;
  FTIFAs = nullptr;
  FCurrentValue = nullptr;
  FMBORValue = nullptr;
  FMBORYear = 0;
  FAddValue = nullptr;
  FAddValueYear = 0;
  FADDRContactBR.reset();
}

void TTblParcel::SetParcelnbr(const TSysparcelnbrDomain& value) {
  TCustomParcel::SetParcelnbr(value);
  // Read back after the base setter, so the children get the number as the row holds it and not
  // the raw argument.
  const std::string parcelNbr = GetParcelnbr();
  RenumberParcelRows<TTblParcelDistrict>(FDistricts, parcelNbr);
  RenumberParcelRows<TTblParcelLevyX>(FLevyxs, parcelNbr);
  RenumberParcelRows<TTblParcelLegal>(FLegalDescriptions, parcelNbr);
  RenumberParcelRows<TTblParcelRecording>(FRecordings, parcelNbr);
  RenumberParcelRows<TTblParcelContact>(FContacts, parcelNbr);
  RenumberParcelRows<TTblParcelValue>(FValues, parcelNbr);
}

void TTblParcel::SetTaxunit(const TSystaxunitcodeDomain& value) {
  // Only the first three characters count: "0123" is stored as "012".
  const std::string unit = value.substr(0, 3);
  // Assigning the unit already held stops here, so the handler hears of real changes only.
  if (unit == GetTaxunit()) return;
  TCustomParcel::SetTaxunit(unit);
  // Called after the new unit is stored, so a handler that asks the parcel for its unit sees the
  // new one.
  if (FOnTaxUnitChanged) FOnTaxUnitChanged(*this);
}

// The child getters below follow this pattern. The query uses the parcel number held at the first
// call, and the list is kept even when it is empty, so a parcel without districts is not queried
// again. Passing true lets rows added later be mirrored into the working cache; lists loaded with
// false do not do this.
TTblParcelDistricts* TTblParcel::GetDistricts() {
  if (FDistricts == nullptr) {
    auto reader = Storage()->TParceldistrictsEnumerator_ByParcelnbrFK(GetParcelnbr());
    FDistricts = LoadParcelList<TTblParcelDistricts>(*reader, true);
    StampParcelNumber<TTblParcelDistrict>(*FDistricts, *this);
  }
  return FDistricts;
}

TTblParcelLevyxs* TTblParcel::GetLevyxs() {
  if (FLevyxs == nullptr) {
    auto reader = Storage()->TParcellevyxsEnumerator_ByParcelnbrFK(GetParcelnbr());
    FLevyxs = LoadParcelList<TTblParcelLevyxs>(*reader, true);
    StampParcelNumber<TTblParcelLevyX>(*FLevyxs, *this);
  }
  return FLevyxs;
}

TTblParcelLevyxs* TTblParcel::GetXNPHPs() {
  if (FXNPHPs == nullptr) {
    // The parcel's exemptions by its key, kept when their code's method is
    // XNPHP: the parcel number never enters a condition's text.
    auto reader = Storage()->TParcellevyxsEnumerator_ByParcelnbrFK(GetParcelnbr());
    // The filter looks at the code alone. The result is a second list beside that of GetLevyxs, so
    // once both are loaded a row added to one does not show up in the other.
    FXNPHPs = LoadParcelList<TTblParcelLevyxs>(*reader, true, [](const TCustomModel& row) {
      return TTblParcelLevyX::CodeIsXNPHP(static_cast<const TCustomParcellevyx&>(row).GetLevyxcode());
    });
    StampParcelNumber<TTblParcelLevyX>(*FXNPHPs, *this);
  }
  return FXNPHPs;
}

TTblParcelLegals* TTblParcel::GetLegalDescriptions() {
  if (FLegalDescriptions == nullptr) {
    // INT_MAX as the page size makes the first page hold all rows. The AsOfDate order matters,
    // because GetLegalDescription takes the last item as the newest.
    auto reader =
        Storage()->TParcellegalsEnumerator_ByCreateFirstPage(INT_MAX, ParcelKeyWhere(GetParcelnbr()), "AsOfDate");
    FLegalDescriptions = LoadParcelList<TTblParcelLegals>(*reader, false);
    StampParcelNumber<TTblParcelLegal>(*FLegalDescriptions, *this);
  }
  return FLegalDescriptions;
}

TTblParcelContacts* TTblParcel::GetContacts() {
  if (FContacts == nullptr) {
    auto reader = Storage()->TParcelcontactsEnumerator_ByParcelnbrFK(GetParcelnbr());
    FContacts = LoadParcelList<TTblParcelContacts>(*reader, false);
    StampParcelNumber<TTblParcelContact>(*FContacts, *this);
  }
  return FContacts;
}

TTblParcelRecordings* TTblParcel::GetRecordings() {
  if (FRecordings == nullptr) {
    auto reader = Storage()->TParcelrecordingsEnumerator_ByParcelnbrFK(GetParcelnbr());
    FRecordings = LoadParcelList<TTblParcelRecordings>(*reader, false);
    StampParcelNumber<TTblParcelRecording>(*FRecordings, *this);
  }
  return FRecordings;
}

// New value rows are added to this list by AddValue, GetAddMBORValue and EnsureMBORValueExists.
// The look-ups built on ReadLastValue query storage instead and do not search this list.
TTblParcelValues* TTblParcel::GetValues() {
  if (FValues == nullptr) {
    auto reader = Storage()->TParcelvaluesEnumerator_ByParcelnbrFK(GetParcelnbr());
    FValues = LoadParcelList<TTblParcelValues>(*reader, false);
    StampParcelNumber<TTblParcelValue>(*FValues, *this);
  }
  return FValues;
}

TTblParcelIFTCFTs* TTblParcel::GetIFTCFTs() {
  if (FIFTCFTs == nullptr) {
    auto reader = Storage()->TParceliftcftsEnumerator_ByParcelnbrFK(GetParcelnbr());
    FIFTCFTs = LoadParcelList<TTblParcelIFTCFTs>(*reader, false);
    StampParcelNumber<TTblParcelIFTCFT>(*FIFTCFTs, *this);
  }
  return FIFTCFTs;
}

TTblParcelTIFAs* TTblParcel::GetTIFAs() {
  if (FTIFAs == nullptr) {
    auto reader = Storage()->TParceltifasEnumerator_ByParcelnbrFK(GetParcelnbr());
    FTIFAs = LoadParcelList<TTblParcelTIFAs>(*reader, false);
  }
  return FTIFAs;
}

// Queries the view at each call, whether or not the TIFAs list is loaded. The view alone decides
// what counts as active: one row for the parcel is enough.
bool TTblParcel::GetHasActiveTIFAS() const {
  return Storage()
             ->TViewParceltifas_ByCreateSQL("from VIEW_PARCELTIFAS where " + ParcelKeyWhere(GetParcelnbr()))
             ->Count() > 0;
}

// Asks storage for a last page of one row. `where` is glued onto the key condition, so it is
// either empty or starts with " and ". The result is null when no row matches, and also when the
// row is not of the registered class TTblParcelValue.
TTblParcelValue* TTblParcel::ReadLastValue(const std::string& where) {
  const TParcelvalues* rows = Storage()->TParcelvalues_ByCreateLastPage(1, ParcelKeyWhere(GetParcelnbr()) + where, "");
  return rows->Count() == 1 ? dynamic_cast<TTblParcelValue*>(rows->GetItem(0)) : nullptr;
}

TTblParcelValue* TTblParcel::GetCurrentValue() {
  // Null doubles as "not read yet", so a parcel without values is queried again at each call.
  if (FCurrentValue == nullptr) FCurrentValue = ReadLastValue("");
  return FCurrentValue;
}

TTblParcelValue* TTblParcel::MBORValue(int year) {
  // The year is kept beside the row, since a request for another year must replace the remembered
  // row. A year without a row is looked up again each time.
  if (FMBORValue == nullptr || FMBORYear != year) {
    FMBORValue = ReadLastValue(" and TaxYear = " + TSysyearDomain_AsSqlString(year));
    FMBORYear = year;
  }
  return FMBORValue;
}

TTblParcelValue* TTblParcel::MostRecentMBORValue(int year) {
  if (FMBORValue == nullptr || FMBORYear != year) {
    FMBORValue = ReadLastValue(" and TaxYear <= " + TSysyearDomain_AsSqlString(year));
    FMBORYear = year;
  }
  return FMBORValue;
}

// Remembers nothing, so asking for a bill's value leaves the rows kept for MBORValue and
// GetAddValue as they are.
TTblParcelValue* TTblParcel::TaxBillValue(int year) {
  return ReadLastValue(" and TaxYear = " + TSysyearDomain_AsSqlString(year));
}

TTblParcelValue* TTblParcel::MostRecentTaxBillValue(int year) {
  // Descending order puts the newest year first and, within it, the latest as-of date, so a first
  // page of one row is the answer. With rows for 2021 and 2023, the year 2022 gives the 2021 row.
  const TParcelvalues* rows = Storage()->TParcelvalues_ByCreateFirstPage(
      1, ParcelKeyWhere(GetParcelnbr()) + " and TaxYear <= " + TSysyearDomain_AsSqlString(year),
      "taxyear desc, asofdate desc");
  return rows->Count() > 0 ? dynamic_cast<TTblParcelValue*>(rows->GetItem(0)) : nullptr;
}

// The list's callback fills in the parcel number, so only year and date are set here. There is no
// check for a row that already has them; callers look first.
TTblParcelValue* TTblParcel::AddValue(int year, TDateTime asOfDate) {
  TTblParcelValue* row = GetValues()->Add();
  row->SetTaxyear(year);
  row->SetAsofdate(asOfDate);
  return row;
}

// Gives the caller a row of the year to edit, adding one if needed. The year's own first row is
// preferred, then a clone of the first row of the nearest earlier year, and last a blank row dated
// today. With rows for 2019 and 2021 only, a request for 2024 passes over 2023 and 2022, clones
// the 2021 row and stops.
TTblParcelValue* TTblParcel::GetAddMBORValue(int year) {
  if (FMBORValue != nullptr && FMBORYear == year) return FMBORValue;
  TTblParcelValues* values = GetValues();
  TTblParcelValue* row = values->FirstInTaxYear(year);
  // Setting `row` ends the loop, so only the nearest earlier year is cloned. The search gives up
  // below 1900.
  for (int earlier = year - 1; row == nullptr && earlier >= 1900; --earlier) {
    if (TTblParcelValue* source = values->FirstInTaxYear(earlier)) {
      row = values->Add();
      row->Clone(*source);
      // Set after Clone, so the new row ends up with its own year and official date whatever was
      // copied.
      row->SetTaxyear(year);
      row->SetAsofdate(StringtoDate(TAssessmentyearcontrolBusinessRules::NewOfficialDateIs(std::to_string(year))));
    }
  }
  if (row == nullptr) row = AddValue(year, Storage()->CurrentDate());
  // Remembered so that a second call returns this row instead of adding another. MBORValue for the
  // same year then returns it too, even before it is saved.
  FMBORValue = row;
  FMBORYear = year;
  return row;
}

// An existing row is reused only while the year is tentative for the parcel's unit. Otherwise a
// new row dated today is added and the earlier ones stay as they are. The row is remembered with
// its year, so repeated calls do not add more.
TTblParcelValue* TTblParcel::GetAddValue(int year) {
  if (FAddValue != nullptr && FAddValueYear == year) return FAddValue;
  TTblParcelValue* row = YearIsTentative(year, GetTaxunit()) ? GetValues()->LastInTaxYear(year) : nullptr;
  if (row == nullptr) row = AddValue(year, Storage()->CurrentDate());
  FAddValue = row;
  FAddValueYear = year;
  return row;
}

// Sees to it that the year has a value row dated no later than the board date. The cases are tried
// in order: clone the prior year's last row, if asked to and the year is empty; do nothing if the
// year's first row is early enough; copy a first row that is too late; else build a new row from
// the parcel. With a board date of 3/1/2024, a first row of 2/1/2024 suffices, while one of
// 5/1/2024 leads to a copy dated 3/1/2024.
void TTblParcel::EnsureMBORValueExists(int year, bool useDefaultDate, TTblParcel* otherParcel, bool clonePriorYear) {
  TDateTime boardDate = YearMBORDate(year);
  // A date of 0 means that none is set. The fallback is March 1 of the year, and without either
  // date no row is added.
  if (boardDate == 0 && useDefaultDate && year > 0) boardDate = EncodeDate(year, 3, 1);
  if (boardDate == 0) return;
  TTblParcelValues* values = GetValues();
  TTblParcelValue* first = values->FirstInTaxYear(year);
  if (first == nullptr && clonePriorYear) {
    if (TTblParcelValue* prior = values->LastInTaxYear(year - 1)) {
      TTblParcelValue* row = values->Add();
      row->Clone(*prior);
      row->SetTaxyear(year);
      row->SetAsofdate(boardDate);
      return;
    }
  }
  if (first != nullptr && first->GetAsofdate() <= boardDate) return;
  if (first != nullptr) {
    TTblParcelValue* row = values->Add();
    // The copy starts from the later row, then loses its amounts, exemption, change reason and
    // comments. The school districts and the admin fee flag come from the parcel as it stands now,
    // not from the copied row.
    row->Clone(*first);
    row->SetTaxyear(year);
    row->SetAsofdate(boardDate);
    row->SetEqualizationfactor(1);
    row->SetCapped(0);
    row->SetAssessed(0);
    row->SetEqualized(0);
    row->SetTaxable(0);
    row->SetHomestead(0);
    row->SetHomesteadpercent(Currency{});
    row->SetTaxexemptionid(0);
    row->SetChangereasonid(0);
    row->SetComments("");
    row->SetSchooldistrict(GetSchooldistrict());
    row->SetDebtschooldistrict(GetDebtschooldistrict());
    row->SetAdminfeeyn(GetAdminfeeyn());
    return;
  }
  // The year has no row here and none was cloned, so the parcel's own class, school district and
  // admin fee flag are the starting values.
  TTblParcelValue* row = AddValue(year, boardDate);
  row->SetPropertyclass(GetPropertyclass());
  row->SetSchooldistrict(GetSchooldistrict());
  row->SetAdminfeeyn(GetAdminfeeyn());
  // Comes last, so whatever CloneNonValues copies from the other parcel's first row of the year
  // replaces the values set above. This loads the other parcel's value list if it was not read
  // yet.
  if (otherParcel != nullptr)
    if (const TTblParcelValue* other = otherParcel->GetValues()->FirstInTaxYear(year)) row->CloneNonValues(*other);
}

void TTblParcel::ClearPendingValueAdds() {
  TTblParcelValues* values = GetValues();
  // Runs backwards because deleting a row moves the later ones down; a forward loop would skip the
  // row after each deleted one.
  for (int index = values->Count() - 1; index >= 0; --index)
    if (values->IsPendingAdd(*values->GetItem(index))) values->Delete(index);
  // Either pointer may refer to a row just deleted. The years beside them can stay, since a null
  // row already forces a new look-up.
  FMBORValue = nullptr;
  FAddValue = nullptr;
}

TDateTime TTblParcel::GetParcelFCVDate(int year) const {
  return YearFCVDate(year, GetTaxunit());
}

Currency TTblParcel::GetAcresForDate(TDateTime date) {
  TTblParcelValues* values = GetValues();
  // A date counts for the tax year after it: 12/31/2023 looks for a 2024 row. If that year has
  // none, the parcel's last row serves, and with no rows at all the result is negative, which
  // tells "unknown" apart from zero acres.
  const TTblParcelValue* row = values->LastInTaxYear(DecodeDate(date).year + 1);
  if (row == nullptr) row = values->LastForParcel();
  return row != nullptr ? row->GetDescribedacres() : Currency::FromUnits(-1);
}

void TTblParcel::SetAcresForDate(Currency acres, TDateTime date) {
  // Uses the same shift of one year as GetAcresForDate but does not fall back to an older row.
  // Without a row for the year the acres go to the parcel itself, which leaves other years' values
  // unchanged.
  if (TTblParcelValue* row = GetValues()->LastInTaxYear(DecodeDate(date).year + 1))
    row->SetDescribedacres(acres);
  else
    SetDescribedacres(acres);
}

TTblParcelLegal* TTblParcel::GetLegalDescription() {
  TTblParcelLegals* legals = GetLegalDescriptions();
  // The last item is the newest because the list was read in as-of date order.
  return legals->Count() > 0 ? legals->GetItem(legals->Count() - 1) : nullptr;
}

// Gives one text per legal in list order, so a position in this list is also the position of the
// legal in GetLegalDescriptions.
TStringList TTblParcel::GetLegalDescriptionDates() {
  TStringList dates;
  const TTblParcelLegals* legals = GetLegalDescriptions();
  for (int index = 0; index < legals->Count(); ++index) dates.Add(DateToString(legals->GetItem(index)->GetAsofdate()));
  return dates;
}

TTblParcelLegal* TTblParcel::LegalDescriptionForDate(TDateTime date) {
  return GetLegalDescriptions()->ItemForDate(date);
}

TTblParcelLegal* TTblParcel::LegalDescriptionForTaxYear(int year) {
  // A tax year is served by the legal as of the last day of the year before: 2024 looks for
  // 12/31/2023.
  return GetLegalDescriptions()->ItemAsOfDate(EncodeDate(year - 1, 12, 31));
}

// Null means either that the parcel has no link of this category or that the link yields no
// contact; callers need just one test for both.
TCustomQvContact* TTblParcel::ContactOfCategory(const std::string& category) {
  const TTblParcelContact* link = GetContacts()->ByCategory(category);
  return link != nullptr ? link->GetTContact() : nullptr;
}

TCustomQvContact* TTblParcel::GetViewContactOWNER() {
  return ContactOfCategory("OWNER");
}

TCustomQvContact* TTblParcel::GetViewContactTBILL() {
  return ContactOfCategory("TBILL");
}

TCustomQvContact* TTblParcel::GetViewContactADDR() {
  return ContactOfCategory("ADDR");
}

TCustomQvContact* TTblParcel::GetViewContactANOTE() {
  return ContactOfCategory("ANOTE");
}

std::string TTblParcel::GetOwnerName() {
  const TCustomQvContact* owner = GetViewContactOWNER();
  if (owner == nullptr) return {};
  // The values are assigned to a temporary TContact because that class builds the name line.
  TContact contact;
  contact.Assign(*owner);
  return contact.Nameline1();
}

std::string TTblParcel::GetPropertyAddress() {
  const TCustomQvContact* address = GetViewContactADDR();
  if (address == nullptr) return {};
  TContact contact;
  contact.Assign(*address);
  const std::string line = contact.AddressLine1();
  // The address is starred only if the contact is secure and the user lacks the right. The right
  // is asked for at each call, so nothing masked or unmasked is kept.
  if (contact.IsSecure() && !VNSAuthenticationRights().Permits_ViewSecuredNames()) return SecurewithStar(line);
  return line;
}

std::string TTblParcel::GetParcelType() const {
  return ParcelTypeOfClass(GetPropertyclass());
}

const TCustomViewClasse* TTblParcel::GetViewPropertyClass() const {
  return Storage()->TViewClasses_ByPK(GetPropertyclass());
}

// Creates the address contact's rules once, around the ADDR contact or standalone when there is
// none. The parcel keeps ownership, so the pointer is good only until ResetOwned or the parcel's
// end. While these rules exist, ValidateContacts checks them in place of the linked ADDR contact.
TContactBusinessRules* TTblParcel::GetAddADDRContactBR() {
  if (!FADDRContactBR) {
    if (TCustomQvContact* address = GetViewContactADDR())
      FADDRContactBR = std::make_unique<TContactBusinessRules>(address);
    else
      FADDRContactBR = TContactBusinessRules::CreateStandalone();
  }
  return FADDRContactBR.get();
}

std::string TTblParcel::GetDescribedAcresStr() const {
  return GetDescribedacres().ToFixed(3);
}

void TTblParcel::SetDescribedAcresStr(const std::string& value) {
  double acres = 0;
  // Text that is not a number is stored as 0 without an error, so "abc" reads back as "0.000".
  if (!TryParseFloat(value, acres)) acres = 0;
  SetDescribedacres(Currency::FromDouble(acres, RoundingMode::HalfEven));
}

std::string TTblParcel::GetSplitDateStr() const {
  return DateToString(GetSplitdate());
}

void TTblParcel::SetSplitDateStr(const std::string& value) {
  SetSplitdate(StringtoDate(value));
}

std::string TTblParcel::GetLastEditDateStr() const {
  return DateToString(GetLasteditdate());
}

std::string TTblParcel::GetCoordX() const {
  double x = 0;
  double y = 0;
  const std::string coordinates = GetCoordinates();
  // Missing and unreadable coordinates both give an empty text, so the two cannot be told apart
  // from the result.
  if (IsNullString(coordinates) || !WKTToXY(coordinates, x, y, -1)) return {};
  return FormatGeneralFloat(x);
}

std::string TTblParcel::GetCoordY() const {
  double x = 0;
  double y = 0;
  const std::string coordinates = GetCoordinates();
  if (IsNullString(coordinates) || !WKTToXY(coordinates, x, y, -1)) return {};
  return FormatGeneralFloat(y);
}

void TTblParcel::SetCoordX(const std::string& value) {
  SetCoordinate(true, value);
}

void TTblParcel::SetCoordY(const std::string& value) {
  SetCoordinate(false, value);
}

// Replaces one half of the stored point and writes both back. With no coordinates, setting X to
// "12.5" stores 12.5 and 0; setting Y to "40" afterwards keeps the 12.5. A stored text that cannot
// be read counts as 0 and 0, and a value that is not a number as 0.
void TTblParcel::SetCoordinate(bool isX, const std::string& value) {
  const std::string coordinates = GetCoordinates();
  const bool none = IsNullString(coordinates) || Trim(coordinates).empty();
  // Keeps a blank entry from turning missing coordinates into the point 0, 0. A blank entry over
  // existing coordinates goes on and sets that half to 0.
  if (none && Trim(value).empty()) return;
  double x = 0;
  double y = 0;
  if (!none && !WKTToXY(coordinates, x, y, -1)) x = y = 0;
  double number = 0;
  if (!TryParseFloat(value, number)) number = 0;
  (isX ? x : y) = number;
  SetCoordinates(XYToWKT(-1, x, y));
}

// Returns false only when the OWNER contact is missing. Address warnings are added to `errors` but
// the result stays true, so a caller who wants them must look at the list. With a null list they
// are dropped.
bool TTblParcel::ValidateContacts(TStringList* errors) {
  TTblParcelContacts* contacts = GetContacts();
  if (contacts->ByCategory("OWNER") == nullptr) {
    if (errors != nullptr) errors->Add("ownercontactid=Parcel owner contact must be specified.");
    return false;
  }
  // The address checks take the tax unit as input, so without one the owner check is all that is
  // done.
  if (Trim(GetTaxunit()).empty()) return true;
  auto addWarnings = [errors](const TContactBusinessRules& rules) {
    if (errors == nullptr) return;
    const TStringList& warnings = rules.GetValidateErrors();
    for (int index = 0; index < warnings.Count(); ++index) errors->Add(warnings[index]);
  };
  for (int index = 0; index < contacts->Count(); ++index) {
    const TTblParcelContact* link = contacts->GetItem(index);
    const std::string category = Trim(link->GetCategorycode());
    // This contact's rules are already held by the parcel and are checked after the loop; checking
    // the link as well could report one address twice.
    if (HasADDRContactBR() && category == "ADDR") continue;
    TCustomQvContact* contact = link->GetTContact();
    if (contact == nullptr) continue;
    TContactBusinessRules rules(contact);
    rules.LoadContactData();
    rules.ValidateAddress("", GetTaxunit(), link->GetCategorycode(), GetVillagecode());
    addWarnings(rules);
  }
  if (HasADDRContactBR()) {
    // Checked as the rules stand, without loading the contact again as the loop does.
    FADDRContactBR->ValidateAddress("", GetTaxunit(), "ADDR", GetVillagecode());
    addWarnings(*FADDRContactBR);
  }
  return true;
}

bool TTblParcel::ValidateParcelNbr(TStringList* errors) {
  TStringList unused;
  TStringList& lines = errors != nullptr ? *errors : unused;
  // The result depends on whether this call adds a line, so messages already in the list do not
  // make the number invalid. The local list serves the same count when the caller passes null.
  const int before = lines.Count();
  const std::string parcelNbr = GetParcelnbr();
  // A blank anywhere marks the number as incomplete, and such a number is not looked up. The
  // duplicate check applies only while the unique id is 0, as for a new row; a stored parcel would
  // otherwise find itself.
  if (parcelNbr.find(' ') != std::string::npos)
    lines.Add("ParcelNbr=Parcel number is incomplete.");
  else if (GetUniqueid() == 0 && Storage()->CountRows("PARCELS", ParcelKeyWhere(parcelNbr), true) > 0)
    lines.Add("ParcelNbr=Parcel number already exists within database.");
  return lines.Count() == before;
}

// The number is cut to 25 characters before the look-up. No row gives null, and more than one
// raises an assertion, since a primary key must be unique. The cast relies on
// RegisterParcelRowClasses having named TTblParcel as the class of parcel rows.
TTblParcel* TTblParcel_ByPK(const std::string& parcelNbr) {
  const TParcels* rows = Storage()->TParcels_ByPK(parcelNbr.substr(0, 25));
  if (rows->Count() > 1) throw EAssertionFailed("Duplicate parcel PK found");
  return rows->Count() == 1 ? dynamic_cast<TTblParcel*>(rows->GetItem(0)) : nullptr;
}
