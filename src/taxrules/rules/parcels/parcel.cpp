/*
 * Adds derived texts, mailing labels and related records to a parcel row. Names and addresses are
 * assembled from the row's columns on each call, while districts, bills, values and recordings are
 * requested from Storage() by parcel number. The name rows, both labels and the legals are loaded
 * at first use and then kept, and both labels draw on the same name rows. Methods that return the
 * latest legal, recording or value take the last item of a list, so they depend on its order.
 */
#include "taxrules/rules/parcels/parcel.h"

#include <climits>
#include <initializer_list>
#include <map>
#include <string_view>
#include <vector>

#include "data/dictionary/domain_renderers.h"
#include "foundation/services/security/permits.h"
#include "ground/values/date_texts.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/text_basics.h"
#include "data/models/views/view_classes.h"
#include "data/models/views/view_parcel_districtswithjoin.h"
#include "data/models/views/view_parcel_tablerowwithjoins.h"
#include "data/models/views/view_parcellevyxs_withjoin.h"
#include "data/models/views/view_taxbills.h"
#include "data/models/views/view_taxperiods.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/assessmentyears/cached_ayc.h"
#include "taxrules/rules/contacts/contact.h"
#include "taxrules/rules/names/mailing_address.h"
#include "taxrules/rules/parcels/parcel_texts.h"
#include "taxrules/rules/parcels/parcel_view_rows.h"
#include "taxrules/rules/reference/classe.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"

namespace {

// The non-blank parts, each trimmed, joined by `separator`.
std::string JoinParcelTexts(std::initializer_list<std::string_view> parts, std::string_view separator) {
  std::string joined;
  for (std::string_view part : parts) {
    const std::string trimmed = Trim(part);
    if (trimmed.empty()) continue;
    if (!joined.empty()) joined += separator;
    joined += trimmed;
  }
  return joined;
}

// The given names are joined first, so the separator appears only between two filled sides. With
// "," as separator, SMITH and JOHN A JR give "SMITH, JOHN A JR"; a blank last name gives just
// "JOHN A JR".
std::string ParcelPersonName(std::string_view last, std::string_view title, std::string_view first,
                             std::string_view middle, std::string_view suffix) {
  const std::string given = JoinParcelTexts({title, first, middle, suffix}, " ");
  return JoinParcelTexts({last, given}, TContact::GetNameSeparator() + " ");
}

// Renders the number through its domain function rather than inserting it raw, and keeps the
// condition identical in the queries that share it.
std::string ParcelWhere(const std::string& parcelNbr) {
  return "ParcelNbr = " + TSysparcelnbrDomain_AsSqlString(parcelNbr);
}

}  // namespace

TParcel::TParcel() = default;
TParcel::~TParcel() = default;

// The derived texts first, then the row's columns published again after them.
const TPropTable& TParcel::PropTable() const {
  // The new table hangs under the parent of the base class's table, so that the base's own columns
  // can follow the derived texts instead of being inherited ahead of them.
  const TPropTable& columns = TCustomQvParcel::PropTable();
  static const std::vector<TPropInfo> properties = [&columns] {
    std::vector<TPropInfo> list = {
        MakeProp<TPropKind::String, &TParcel::OwnerName, nullptr>("OwnerName"),
        MakeProp<TPropKind::String, &TParcel::OwnerAddress, nullptr>("OwnerAddress"),
        MakeProp<TPropKind::String, &TParcel::PropertyAddress, nullptr>("PropertyAddress"),
        MakeProp<TPropKind::String, &TParcel::TaxBillName, nullptr>("TaxBillName"),
        MakeProp<TPropKind::String, &TParcel::ParcelType, nullptr>("ParcelType"),
        MakeProp<TPropKind::Object, &TParcel::PublishedOwnerMailingLabel, nullptr>("OwnerMailingLabel",
                                                                                   "TVNSMailingAddress"),
        MakeProp<TPropKind::Object, &TParcel::PublishedPropertyAddressMailingLabel, nullptr>(
            "PropertyAddressMailingLabel", "TVNSMailingAddress"),
        MakeProp<TPropKind::Boolean, &TParcel::IsBLLorLHIParcel, nullptr>("IsBLLorLHIParcel"),
        MakeProp<TPropKind::Boolean, &TParcel::IsBLLByParcelDistrict, nullptr>("IsBLLByParcelDistrict"),
    };
    const std::vector<const TPropInfo*> inherited =
        columns.Parent() != nullptr ? columns.Parent()->Properties() : std::vector<const TPropInfo*>();
    const std::vector<const TPropInfo*> all = columns.Properties();
    // Relies on Properties() listing inherited entries first: with 3 inherited of 10, indexes 3 to
    // 9 are copied. Starting at 0 would publish the inherited ones twice.
    for (size_t index = inherited.size(); index < all.size(); ++index) list.push_back(*all[index]);
    return list;
  }();
  static const TPropTable table("TParcel", columns.Parent(), properties);
  return table;
}

bool TParcel::Validate(TStringList* messages) {
  if (messages != nullptr) messages->Clear();
  return true;
}

std::string TParcel::OwnerName() const {
  return ParcelPersonName(GetOwnerlastname(), GetOwnertitle(), GetOwnerfirstname(), GetOwnermiddlename(),
                          GetOwnersuffix());
}

std::string TParcel::TaxBillName() const {
  return ParcelPersonName(GetTbilllastname(), GetTbilltitle(), GetTbillfirstname(), GetTbillmiddlename(),
                          GetTbillsuffix());
}

// Each filled part brings its own trailing blank, so 12, MAIN and ST without a quadrant give "12
// MAIN ST " with a blank at the end.
std::string TParcel::OwnerAddress() const {
  std::string address;
  for (const std::string& part : {GetOwnerstreetnumber(), GetOwnerfractional(), GetOwnerstreetdir(),
                                  GetOwnerstreetname(), GetOwnerstreettype()}) {
    const std::string trimmed = Trim(part);
    if (!trimmed.empty()) address += trimmed + " ";
  }
  return address + Trim(GetOwnerquadrant());
}

std::string TParcel::PropertyAddress() const {
  std::string address = JoinParcelTexts({GetPropstreetnumber(), GetPropfractional(), GetPropstreetdir(),
                                         GetPropstreetname(), GetPropstreettype(), GetPropquadrant()},
                                        " ");
  // Masking follows the joining and leaves blanks alone, so without the right "12 MAIN ST" reads
  // "** **** **".
  if (GetAddrsecureyn() == "Y" && !VNSAuthenticationRights().Permits_ViewSecuredNames())
    address = SecurewithStar(address);
  return Trim(address);
}

std::string TParcel::ParcelType() const {
  return ParcelTypeOfClass(GetPropertyclass());
}

bool TParcel::IsBLLorLHIParcel() const {
  // dynamic_cast passes null through, so a missing class row and a row of another type both answer
  // false.
  const auto* parcelClass = dynamic_cast<const TClasse*>(Storage()->TViewClasses_ByPK(GetPropertyclass()));
  return parcelClass != nullptr && parcelClass->GetIsBLLorLHIClass();
}

bool TParcel::IsBLLByParcelDistrict() const {
  const TViewParcelDistrictswithjoin* districts = GetParcelDistricts();
  for (int index = 0; index < districts->Count(); ++index)
    if (districts->GetItem(index)->GetTrackingtype() == "B") return true;
  return false;
}

TQvNameGetparcelnamesResultSet* TParcel::GetParcelNames() {
  // Later calls reuse the first result without comparing the parcel number, so the rows belong to
  // the number held at first use.
  if (FParcelNames == nullptr) FParcelNames = Storage()->QvNameGetparcelnames(GetParcelnbr(), "Y", "", 127);
  return FParcelNames;
}

TVNSMailingAddress* TParcel::GetOwnerMailingLabel() {
  // The label object is created even when no OWNER row exists; its lines then read empty and the
  // result is not null.
  if (!FOwnerMailingLabel) FOwnerMailingLabel = std::make_unique<TVNSMailingAddress>(*GetParcelNames(), "OWNER");
  return FOwnerMailingLabel.get();
}

TVNSMailingAddress* TParcel::GetPropertyAddressMailingLabel() {
  if (!FPropertyAddressMailingLabel)
    FPropertyAddressMailingLabel = std::make_unique<TVNSMailingAddress>(*GetParcelNames(), "ADDR");
  return FPropertyAddressMailingLabel.get();
}

TVNSParcelLegals* TParcel::GetParcelLegals() {
  if (FParcelLegals) return FParcelLegals.get();
  auto legals = std::make_unique<TVNSParcelLegals>();
  TStorage& storage = *Storage();
  storage.PushModels();
  try {
    // INT_MAX asks for one page large enough for all rows. The ascending date order lets
    // GetParcellegal take the last item as the newest.
    TViewParcellegals* rows =
        storage.TViewParcellegals_ByCreateFirstPage(INT_MAX, " " + ParcelWhere(GetParcelnbr()), "AsOfDate asc");
    for (int index = 0; index < rows->Count(); ++index)
      legals->TCustomModels::Add()->Assign(*rows->TCustomModels::GetItem(index));
  } catch (...) {
    // Push and pop must balance on failure too. FParcelLegals is assigned only after success, so a
    // failed load is tried again on the next call.
    storage.PopModels();
    throw;
  }
  storage.PopModels();
  FParcelLegals = std::move(legals);
  return FParcelLegals.get();
}

TParcelLegal* TParcel::GetParcellegal() {
  TVNSParcelLegals* legals = GetParcelLegals();
  return legals->Count() > 0 ? legals->GetItem(legals->Count() - 1) : nullptr;
}

TParcelLegal* TParcel::ParcelLegalForDate(TDateTime date) {
  return GetParcelLegals()->ItemAsOfDate(date);
}

// Refills and returns a member, so a reference kept from an earlier call shows the new content.
const TStringList& TParcel::GetParcelLegalDates() {
  FLegalDates.Clear();
  const TVNSParcelLegals* legals = GetParcelLegals();
  for (int index = 0; index < legals->Count(); ++index)
    FLegalDates.Add(DateToString(legals->GetItem(index)->GetAsofdate()));
  return FLegalDates;
}

const TStringList& TParcel::GetParcelLegalDatesWithYear() {
  FLegalDatesWithYear.Clear();
  const TVNSParcelLegals* legals = GetParcelLegals();
  for (int index = 0; index < legals->Count(); ++index) {
    const TDateTime date = legals->GetItem(index)->GetAsofdate();
    // The year shown is the one after the as-of date: a date in 2019 gives "2020 - " followed by
    // that date.
    FLegalDatesWithYear.Add(std::to_string(DecodeDate(date).year + 1) + " - " + DateToString(date));
  }
  return FLegalDatesWithYear;
}

void TParcel::TaxBillsUsingLegal(int year, TStringList& list, TDateTime legalDate) {
  list.Clear();
  // Keyed by year and period, so that the newest year comes out first.
  std::map<std::string, std::string> periods;
  auto fill = [&] {
    for (auto period = periods.rbegin(); period != periods.rend(); ++period) list.Add(period->second);
  };
  try {
    TStorage& storage = *Storage();
    // For the year 2020 this takes the periods from 2016 on, without an upper bound.
    const TViewTaxperiods* recent = storage.TViewTaxperiods_ByCreateSQL("from VIEW_TAXPERIODS where TaxYear >= " +
                                                                        TSysyearDomain_AsSqlString(year - 4));
    std::string periodList;
    for (int index = 0; index < recent->Count(); ++index) {
      if (!periodList.empty()) periodList += ",";
      periodList += TSystaxperiodDomain_AsSqlString(recent->GetItem(index)->GetTaxperiod());
    }
    std::string where = ParcelWhere(GetParcelnbr()) + " and DESCASOFDATE = " + TSysdateDomain_AsSqlString(legalDate);
    // Without recent periods the condition is left out, because an empty "in ()" is not valid
    // standard SQL; parcel and legal date alone then limit the bills.
    if (!periodList.empty()) where += " and TaxPeriod in (" + periodList + ")";
    const TViewTaxbills* bills = storage.TViewTaxbills_ByCreateFirstPage(INT_MAX, where, "TaxPeriod desc");
    for (int index = 0; index < bills->Count(); ++index) {
      const std::string period = bills->GetItem(index)->GetTaxperiod();
      // The key, such as "2020:" plus the period, sorts as text by year and then period, which
      // holds while years have equally many digits. emplace ignores a key already present, so
      // several bills of one period give one line.
      periods.emplace(std::to_string(TaxPeriodToYear(period)) + ":" + period, period);
    }
  } catch (...) {
    // Periods gathered before the failure still reach the list, and the caller also gets the
    // exception.
    fill();
    throw;
  }
  fill();
}

TViewParcelDistrictswithjoin* TParcel::GetParcelDistricts() const {
  return Storage()->TViewParcelDistrictswithjoin_ByCreateSQL("from VIEW_PARCEL_DISTRICTSWITHJOIN WHERE " +
                                                             ParcelWhere(GetParcelnbr()) + " order by DistrictCode");
}

TViewParcellevyxsWithjoin* TParcel::GetParcelLevyxs() const {
  return Storage()->TViewParcellevyxsWithjoin_ByCreateSQL("from VIEW_PARCELLEVYXS_WITHJOIN WHERE " +
                                                          ParcelWhere(GetParcelnbr()) + " order by levyxcode");
}

bool TParcel::GetAnyImages() const {
  return Storage()->CountRows("PARCELIMAGES", ParcelWhere(GetParcelnbr()), true) > 0;
}

TParcelJoinedDescs TParcel::ParcelJoinedDescs() const {
  TParcelJoinedDescs descs;
  // Two rows are requested although one is used, which is enough to tell a unique match from an
  // ambiguous one. No match and several matches both return the descriptions unfilled.
  const TViewParcelTablerowwithjoins* rows =
      Storage()->TViewParcelTablerowwithjoins_ByCreateFirstPage(2, ParcelWhere(GetParcelnbr()), "");
  if (rows->Count() != 1) return descs;
  const TCustomViewParcelTablerowwithjoin* row = rows->GetItem(0);
  descs.TaxUnitName = row->GetTaxunitname();
  descs.VillageName = row->GetVillagename();
  descs.PreviousClassDesc = row->GetPreviousclassdesc();
  descs.ClassDesc = row->GetClassDesc();
  descs.DebtSchoolName = row->GetDebtschoolname();
  descs.SchoolName = row->GetSchoolname();
  return descs;
}

TJxRecordingsByparcelResult* TParcel::GetCurrentRecording() const {
  TJxRecordingsByparcelResultSet* recordings = Storage()->JxRecordingsByparcel(GetParcelnbr());
  // Relies on the result set ending with the current recording; null means the parcel has none.
  return recordings->Count() > 0 ? recordings->GetItem(recordings->Count() - 1) : nullptr;
}

TQvBorparcelvalueForparcelnbrResultSet* TParcel::GetBORandTaxValues() const {
  return Storage()->QvBorparcelvalueForparcelnbr(GetParcelnbr(), "N");
}

TQvParcelvalueForparcelnbrResult* TParcel::GetCurrentParcelValue(int year) const {
  TQvParcelvalueForparcelnbrResultSet* values = Storage()->QvParcelvalueForparcelnbr(GetParcelnbr(), year, "Y");
  return values->Count() > 0 ? values->GetItem(values->Count() - 1) : nullptr;
}

TQvParcelvalueForparcelnbrResult* TParcel::GetCurrentParcelOfficialValue() const {
  int year = DecodeDate(Storage()->CurrentDate()).year;
  // Steps back one year at most: if 2024 is tentative for this tax unit, the value of 2023 is
  // returned without testing 2023 itself.
  if (YearIsTentative(year, GetTaxunit())) --year;
  return GetCurrentParcelValue(year);
}
