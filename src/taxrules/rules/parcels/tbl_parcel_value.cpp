/*
 * Keeps the figures of a parcel's value row consistent as they are edited, and manages the list of
 * such rows. An edit passes a range check and, where one is set, a parent limit; then the
 * dependent figure is worked out, both are stored through the base class setters, and the
 * publisher is told. Calling the base setters directly keeps one edit from setting off the rules
 * of another. A publisher may take over a refusal, so the setters stop by themselves after
 * reporting one. The list keeps its rows in step with the storage's working cache and searches
 * them by tax year and as-of date.
 */
#include "taxrules/rules/parcels/tbl_parcel_value.h"

#include <cmath>
#include <stdexcept>

#include "ground/values/assertion_failed.h"
#include "ground/values/qor_typinfo.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/rules/ui_publisher.h"
#include "data/models/rows/parcelvalues.h"
#include "data/models/views/view_classes.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/assessmentyears/cached_ayc.h"

namespace {

// To the nearest whole number, halves to the even neighbour.
int32_t ParcelValueRounded(double value) {
  // Rounds by the current floating-point mode, which is half-to-even by default: 2.5 gives 2 and
  // 3.5 gives 4. The result must fit an int32_t.
  return static_cast<int32_t>(std::nearbyint(value));
}

// percent% of value, to the nearest whole number, halves to even.
int32_t ParcelValuePercentOf(Currency percent, int32_t value) {
  // Raw() carries the factor Currency::Scale, so dividing by 100 times Scale removes both it and
  // the percent. Multiplying first, in 128 bits, leaves a single rounding at the end: 50% of
  // 12,345 is 6,172.5 and gives 6,172.
  return static_cast<int32_t>(RoundedDivide(static_cast<__int128>(percent.Raw()) * value,
                                            static_cast<__int128>(100) * Currency::Scale, RoundingMode::HalfEven));
}

const char* const ParcelDefaultIftCertType = "IFT-N";

// A parent limit of the row, published read-write as it is.
template <TPropKind Kind, auto Field>
TPropInfo ParentLimit(std::string_view name, std::string_view typeName = {}) {
  using Value = std::decay_t<decltype(std::declval<TTblParcelValue&>().*Field)>;
  TPropInfo info;
  info.Name = name;
  info.Kind = Kind;
  info.TypeName = typeName.empty() ? DefaultTypeName(Kind) : typeName;
  // The field is a template argument, so neither accessor captures anything. The casts hold
  // because these entries stand only in the property table of TTblParcelValue.
  info.Get = [](const TPersistent& object) {
    return prop_detail::ToVariant<Kind>(static_cast<const TTblParcelValue&>(object).*Field);
  };
  info.Set = [](TPersistent& object, const Variant& value) {
    static_cast<TTblParcelValue&>(object).*Field = prop_detail::FromVariant<Kind, Value>(value);
  };
  return info;
}

}  // namespace

TTblParcelValue::TTblParcelValue() = default;
TTblParcelValue::~TTblParcelValue() = default;

const TPropTable& TTblParcelValue::PropTable() const {
  using T = TTblParcelValue;
  // Both statics are built on the first call and shared by all rows; the table continues the base
  // row's table, so inherited columns stay published.
  static const TPropInfo properties[] = {
      ParentLimit<TPropKind::Float, &T::ParentEqualizationfactor>("ParentEqualizationfactor"),
      ParentLimit<TPropKind::Integer, &T::ParentCapped>("ParentCapped"),
      ParentLimit<TPropKind::Integer, &T::ParentAssessed>("ParentAssessed"),
      ParentLimit<TPropKind::Integer, &T::ParentEqualized>("ParentEqualized"),
      ParentLimit<TPropKind::Integer, &T::ParentTaxable>("ParentTaxable"),
      ParentLimit<TPropKind::Integer, &T::ParentHomestead>("ParentHomestead"),
      ParentLimit<TPropKind::Currency, &T::ParentHomesteadpercent>("ParentHomesteadpercent"),
      ParentLimit<TPropKind::Integer, &T::ParentTaxexemptionid>("ParentTaxexemptionid"),
      ParentLimit<TPropKind::Integer, &T::ParentSwampAmount>("ParentSwampAmount"),
      ParentLimit<TPropKind::String, &T::ParentAdminFeeYN>("ParentAdminFeeYN"),
      ParentLimit<TPropKind::Object, &T::ParentMBORValues>("ParentMBORValues", "TTblParcelValue"),
      ParentLimit<TPropKind::String, &T::ParentSwampCode>("ParentSwampCode"),
      ParentLimit<TPropKind::Currency, &T::ParentDescribedAcres>("ParentDescribedAcres"),
      ParentLimit<TPropKind::DateTime, &T::ParentHomesteadDate>("ParentHomesteadDate"),
      ParentLimit<TPropKind::DateTime, &T::ParentTransferDate>("ParentTransferDate"),
      MakeProp<TPropKind::Object, &T::PublishedPublisher, nullptr>("Publisher", "TQORUIPublisher"),
      MakeProp<TPropKind::Boolean, &TTblParcelValue::GetAdminfee, &TTblParcelValue::SetAdminfee>("Adminfee"),
      MakeProp<TPropKind::Boolean, &TTblParcelValue::GetIFTCertTypeNew, &TTblParcelValue::SetIFTCertTypeNew>(
          "IFTCertTypeNew"),
      MakeProp<TPropKind::Boolean, &TTblParcelValue::GetIFTCertTypeRehab, &TTblParcelValue::SetIFTCertTypeRehab>(
          "IFTCertTypeRehab"),
      MakeProp<TPropKind::Object, &T::PublishedViewPropertyClass, nullptr>("ViewPropertyClass", "TCustomViewClasse"),
      MakeProp<TPropKind::Boolean, &TTblParcelValue::GetIsZero, nullptr>("IsZero"),
  };
  static const TPropTable table("TTblParcelValue", &TCustomParcelvalue::PropTable(), properties);
  return table;
}

void TTblParcelValue::SetDefaults() {
  TCustomParcelvalue::SetDefaults();
  // The base setter skips the rules: a fresh row gets factor 1 with no recomputed equalized value
  // and no notice.
  TCustomParcelvalue::SetEqualizationfactor(1);
}

void TTblParcelValue::Clone(const TCustomModel& source) {
  // With the rules off, the overridden setters hand each value straight to the base class. The
  // flag must come back on after a failed copy too, or later edits of this row would go unchecked.
  FRulesOn = false;
  try {
    TCustomParcelvalue::Clone(source);
  } catch (...) {
    FRulesOn = true;
    throw;
  }
  FRulesOn = true;
}

std::string TTblParcelValue::ExceedsParent(const std::string& field) {
  return field + "=Value cannot exceed amount available from parent.";
}

// Shared by the assessed, equalized and factor setters. False means the refusal was reported and
// handled by the publisher, so the caller must store nothing of its own; an unhandled refusal
// leaves by exception instead.
bool TTblParcelValue::CheckedSetEqualized(int32_t value) {
  if (value < 0) {
    Report("equalized=Equalized value cannot be negative");
    return false;
  }
  // A limit of 0 is a real limit that lets only 0 through; a negative one switches the check off.
  if (ParentEqualized >= 0 && ParentEqualized < value) {
    // The screen shows the equalized value beside the assessed one.
    Report(ExceedsParent("assessed"));
    return false;
  }
  TCustomParcelvalue::SetEqualized(value);
  return true;
}

void TTblParcelValue::SetAssessed(TSysvalueDomain value) {
  if (!FRulesOn) return TCustomParcelvalue::SetAssessed(value);
  if (value == GetAssessed()) return;
  if (value < 0) {
    Report("assessed=Assessed value cannot be negative");
    return;
  }
  if (ParentAssessed >= 0 && ParentAssessed < value) {
    Report(ExceedsParent("assessed"));
    return;
  }
  // Equalized is checked and stored first, so its refusal leaves assessed untouched. With factor
  // 1.5, an assessed value of 40,000 needs 60,000 equalized; a parent limit of 50,000 refuses
  // both.
  if (!CheckedSetEqualized(ParcelValueRounded(GetEqualizationfactor() * value))) return;
  TCustomParcelvalue::SetAssessed(value);
  Announce();
}

void TTblParcelValue::SetEqualized(TSysvalueDomain value) {
  if (!FRulesOn) return TCustomParcelvalue::SetEqualized(value);
  CheckedSetEqualized(value);
}

void TTblParcelValue::SetEqualizationfactor(TSyseqfactorDomain value) {
  if (!FRulesOn) return TCustomParcelvalue::SetEqualizationfactor(value);
  if (value < 0 || value > 100) {
    Report("equalizationfactor=Equalization factor out of range");
    return;
  }
  if (value == GetEqualizationfactor()) return;
  // Uses the new factor with the assessed value already held; the factor is stored only once the
  // resulting equalized value has been accepted.
  if (!CheckedSetEqualized(ParcelValueRounded(value * GetAssessed()))) return;
  TCustomParcelvalue::SetEqualizationfactor(value);
  Announce();
}

void TTblParcelValue::SetTaxable(TSysvalueDomain value) {
  if (!FRulesOn) return TCustomParcelvalue::SetTaxable(value);
  if (value == GetTaxable()) return;
  if (value < 0) {
    Report("taxable=Taxable value cannot be negative");
    return;
  }
  if (ParentTaxable >= 0 && ParentTaxable < value) {
    Report(ExceedsParent("taxable"));
    return;
  }
  // Worked out from the incoming taxable value, since the row still holds the old one here: 40% of
  // a new 30,000 makes a homestead of 12,000.
  TCustomParcelvalue::SetHomestead(ParcelValuePercentOf(GetHomesteadpercent(), value));
  TCustomParcelvalue::SetTaxable(value);
  Announce();
}

void TTblParcelValue::SetHomesteadpercent(TSyshomesteadpercentDomain value) {
  if (!FRulesOn) return TCustomParcelvalue::SetHomesteadpercent(value);
  if (value < Currency{} || value > Currency::FromUnits(100)) {
    Report("homesteadpercent=Pre/QAg percentage out of range");
    return;
  }
  if (value == GetHomesteadpercent()) return;
  TCustomParcelvalue::SetHomestead(ParcelValuePercentOf(value, GetTaxable()));
  TCustomParcelvalue::SetHomesteadpercent(value);
  // An exemption does not outlast a percentage of 0. The base setter clears it without a second
  // announcement.
  if (value == Currency{}) TCustomParcelvalue::SetTaxexemptionid(0);
  SetPropState("Taxexemptionid", true);
  if (FPublisher) FPublisher->NotifyMetadata();
  Announce();
}

void TTblParcelValue::SetTaxexemptionid(TVnstaxexemptionidDomain value) {
  if (!FRulesOn) return TCustomParcelvalue::SetTaxexemptionid(value);
  if (value == GetTaxexemptionid()) return;
  TCustomParcelvalue::SetTaxexemptionid(value);
  Announce();
}

void TTblParcelValue::Announce() {
  // No publisher exists until GetPublisher is first called, and a row without one changes
  // silently.
  if (!FPublisher) return;
  FPublisher->Notify(ValuesChangedFlag);
  FPublisher->UpdateUI();
}

void TTblParcelValue::Report(const std::string& message) {
  if (FPublisher) {
    bool handled = false;
    std::string remaining = message;
    FPublisher->NotifyError(message, handled, remaining);
    // Returning normally tells the caller nothing, so each check that reports must itself return
    // before storing.
    if (handled) return;
  }
  throw EVNSBRException(message);
}

void TTblParcelValue::CloneNonValues(const TTblParcelValue& source) {
  // The percentage goes before the exemption because setting it to 0 clears the exemption id; the
  // other way round, a source with 0 percent and an exemption could lose the latter.
  SetHomesteadpercent(source.GetHomesteadpercent());
  SetTaxexemptionid(source.GetTaxexemptionid());
  // Recomputes this row's equalized value from its own assessed value, so a parent limit already
  // set here can refuse the factor.
  SetEqualizationfactor(source.GetEqualizationfactor());
  ParentHomesteadpercent = source.GetHomesteadpercent();
  ParentTaxexemptionid = source.GetTaxexemptionid();
  ParentEqualizationfactor = source.GetEqualizationfactor();
  ParentSwampAmount = source.GetSwampexemption();
  SetPropertyclass(source.GetPropertyclass());
  SetSchooldistrict(source.GetSchooldistrict());
  SetDebtschooldistrict(source.GetDebtschooldistrict());
  SetAdminfeeyn(source.GetAdminfeeyn());
  SetDescribedacres(Currency{});
}

bool TTblParcelValue::GetIsZero() const {
  return GetAssessed() == 0 && GetEqualized() == 0 && GetTaxable() == 0 && GetCapped() == 0;
}

std::string TTblParcelValue::GetIftcerttype() const {
  // An empty text stands for not read yet.
  if (FIftCertType.empty()) {
    const TQvParceliftcftForparcelnbrResultSet* certificates =
        Storage()->QvParceliftcftForparcelnbr(GetParcelnbr(), "Y", GetTaxyear());
    // Only a single certificate decides the type; none or several give the default. Five
    // characters are kept, the fifth telling new from rehab.
    FIftCertType = certificates->Count() == 1 ? certificates->GetItem(0)->CERTIFICATETYPE.substr(0, 5)
                                              : std::string(ParcelDefaultIftCertType);
  }
  return FIftCertType;
}

void TTblParcelValue::SetIftcerttype(const std::string& value) {
  // The first three characters are the root: "IFT-N" may become "IFT-R", but a type starting
  // otherwise raises. The comparison may itself read the certificate from storage.
  if (value.substr(0, 3) != GetIftcerttype().substr(0, 3)) throw EAssertionFailed("Cert root type cannot change");
  FIftCertType = value.substr(0, 5);
}

bool TTblParcelValue::GetIFTCertTypeNew() const {
  const std::string type = GetIftcerttype();
  // Anything but an R in fifth place counts as new, as does a type too short to have one.
  return type.size() < 5 || type[4] != 'R';
}

void TTblParcelValue::SetIFTCertTypeNew(bool value) {
  std::string type = GetIftcerttype();
  if (type.empty()) return;
  // Padding makes the fifth place exist before it is written: "IFT" becomes "IFT N". The root
  // stays as it was, so SetIftcerttype accepts the result.
  type.resize(5, ' ');
  type[4] = value ? 'N' : 'R';
  SetIftcerttype(type);
}

const TCustomViewClasse* TTblParcelValue::GetViewPropertyClass() const {
  return Storage()->TViewClasses_ByPK(GetPropertyclass());
}

TQORUIPublisher& TTblParcelValue::GetPublisher() {
  if (!FPublisher) FPublisher = std::make_unique<TQORUIPublisher>();
  return *FPublisher;
}

// The row class given here makes the base list create TTblParcelValue rows, on which the casts in
// Add and GetItem depend.
TTblParcelValues::TTblParcelValues() : TParcelvalues(RowClass<TTblParcelValue>()) {}

TTblParcelValue* TTblParcelValues::Add() {
  // Joining mirrors the row into the working cache; its defaults set the factor.
  const bool mirrored = SyncCache;
  SyncCache = true;
  TCustomModel* row = nullptr;
  try {
    row = TParcelvalues::Add();
  } catch (...) {
    // Restores the caller's setting rather than false, on failure as on success.
    SyncCache = mirrored;
    throw;
  }
  SyncCache = mirrored;
  FPendingAdds.insert(row->SyncKeyId);
  return static_cast<TTblParcelValue*>(row);
}

TTblParcelValue* TTblParcelValues::GetItem(int index) const {
  return static_cast<TTblParcelValue*>(TParcelvalues::GetItem(index));
}

void TTblParcelValues::Delete(int index) {
  // An index out of range skips the cache and is left to the base Delete. For a valid one, the
  // keys are read while the row is still in the list.
  if (index >= 0 && index < Count()) {
    const TTblParcelValue* row = GetItem(index);
    FPendingAdds.erase(row->SyncKeyId);
    Storage()->ParcelvaluesWorking->DeletePK(row->GetParcelnbr(), row->GetTaxyear(), row->GetAsofdate());
  }
  TCustomModels::Delete(index);
}

TTblParcelValue* TTblParcelValues::FirstInTaxYear(int year) const {
  TTblParcelValue* first = nullptr;
  for (int index = 0; index < Count(); ++index) {
    TTblParcelValue* row = GetItem(index);
    if (row->GetTaxyear() == year && (first == nullptr || row->GetAsofdate() < first->GetAsofdate())) first = row;
  }
  return first;
}

TTblParcelValue* TTblParcelValues::LastInTaxYear(int year) const {
  TTblParcelValue* last = nullptr;
  for (int index = 0; index < Count(); ++index) {
    TTblParcelValue* row = GetItem(index);
    // Starting from 0 leaves out undated rows, and the strict comparison keeps the first of equal
    // dates.
    if (row->GetTaxyear() == year && row->GetAsofdate() > (last != nullptr ? last->GetAsofdate() : 0)) last = row;
  }
  return last;
}

TTblParcelValue* TTblParcelValues::LastForParcel() const {
  TTblParcelValue* last = nullptr;
  for (int index = 0; index < Count(); ++index) {
    TTblParcelValue* row = GetItem(index);
    // Same search as LastInTaxYear, but across all years of the list.
    if (row->GetAsofdate() > (last != nullptr ? last->GetAsofdate() : 0)) last = row;
  }
  return last;
}

int TTblParcelValues::CountForYear(int year) const {
  int count = 0;
  for (int index = 0; index < Count(); ++index)
    if (GetItem(index)->GetTaxyear() == year) ++count;
  return count;
}

bool TTblParcelValues::AllOfficialZero(const std::string& taxUnit) const {
  for (int index = Count() - 1; index >= 0; --index) {
    const TTblParcelValue* row = GetItem(index);
    // The zero test comes first, so a year is looked up only for rows that hold a value. An empty
    // list answers true.
    if (!row->GetIsZero() && !YearIsTentative(row->GetTaxyear(), taxUnit)) return false;
  }
  return true;
}
