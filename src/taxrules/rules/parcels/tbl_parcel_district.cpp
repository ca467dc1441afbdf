/*
 * Extends a parcel's district row with its code's definition and a multiplier that can be read and
 * written as text or variant, and checks the row in two ways. The definition is looked up on first
 * use and kept until SetDistrictcode changes the code. The row's own Validate looks at that row
 * alone, while the business rules class also compares it with the other rows of its collection and
 * reports field=text messages.
 */
#include "taxrules/rules/parcels/tbl_parcel_district.h"

#include <stdexcept>

#include "ground/values/currency.h"
#include "ground/values/number_texts.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/text_basics.h"
#include "data/models/rows/parceldistricts.h"
#include "data/models/views/view_districtcodes.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/parcels/parcel_texts.h"

TTblParcelDistrict::TTblParcelDistrict() = default;
TTblParcelDistrict::~TTblParcelDistrict() = default;

namespace {

// The multiplier as a currency variant; a null variant writes 0.
TPropInfo FlatratemultVariantProperty() {
  // Filled in by hand because the property is of kind Currency but travels as a Variant. The casts
  // in both lambdas need the object to be a TTblParcelDistrict.
  TPropInfo info;
  info.Name = "FlatratemultVariant";
  info.Kind = TPropKind::Currency;
  info.TypeName = "Variant";
  info.Get = [](const TPersistent& object) {
    return static_cast<const TTblParcelDistrict&>(object).GetFlatratemultVariant();
  };
  info.Set = [](TPersistent& object, const Variant& value) {
    static_cast<TTblParcelDistrict&>(object).SetFlatratemultVariant(value);
  };
  return info;
}

}  // namespace

const TPropTable& TTblParcelDistrict::PropTable() const {
  static const TPropInfo properties[] = {
      FlatratemultVariantProperty(),
      MakeProp<TPropKind::String, &TTblParcelDistrict::GetDistrictDesc, nullptr>("DistrictDesc"),
      MakeProp<TPropKind::String, &TTblParcelDistrict::GetFlatRateMultiplierStr,
               &TTblParcelDistrict::SetFlatRateMultiplierStr>("FlatRateMultiplierStr"),
  };
  static const TPropTable table("TTblParcelDistrict", &TCustomParceldistrict::PropTable(), properties);
  return table;
}

void TTblParcelDistrict::SetDistrictcode(const TSysdistrictcodeDomain& value) {
  const std::string current = GetDistrictcode();
  // Runs before anything changes, so a refused clearing leaves the row and its definition as they
  // were. A row that has no code yet may be set to empty; it ends at the equality test below.
  if (!current.empty() && value.empty())
    throw std::runtime_error("The Delete button at the bottom of the list must be used to delete the District Code.");
  if (value == current) return;
  // The flag must be reset together with the pointer; otherwise GetDistrictDef would keep
  // answering null for the new code.
  FDistrictDef.reset();
  FDistrictDefRead = false;
  TCustomParceldistrict::SetDistrictcode(value);
}

const TCustomViewDistrictcode* TTblParcelDistrict::GetDistrictDef() const {
  // The flag, not the pointer, records that the lookup was done, so an unknown code is also looked
  // up only once. The returned pointer is valid until the code changes or the row is destroyed.
  if (!FDistrictDefRead) {
    // A row of its own sharing the read values, so that it outlives the heap.
    if (const TCustomViewDistrictcode* read = Storage()->TViewDistrictcodes_ByPK(GetDistrictcode())) {
      FDistrictDef = std::make_unique<TDefaultViewDistrictcode>();
      FDistrictDef->Assign(*read);
    }
    FDistrictDefRead = true;
  }
  return FDistrictDef.get();
}

std::string TTblParcelDistrict::GetDistrictDesc() const {
  const TCustomViewDistrictcode* definition = GetDistrictDef();
  return definition != nullptr ? definition->GetDescription() : std::string();
}

std::string TTblParcelDistrict::GetFlatRateMultiplierStr() const {
  // Shows two decimals although the setter keeps four: a stored 1.2345 reads as 1.23, and writing
  // that text back stores 1.23.
  return FormatGroupedNumber(GetFlatratemultiplier(), 2);
}

void TTblParcelDistrict::SetFlatRateMultiplierStr(const std::string& value) {
  double number = 0;
  // Text that is no number sets the multiplier to 0 and raises nothing; Validate decides whether 0
  // is acceptable for the district.
  if (!TryParseFloat(value, number)) number = 0;
  SetFlatratemultiplier(Currency::FromDouble(number, RoundingMode::HalfEven));
}

Variant TTblParcelDistrict::GetFlatratemultVariant() const {
  return Variant(GetFlatratemultiplier());
}

void TTblParcelDistrict::SetFlatratemultVariant(const Variant& value) {
  SetFlatratemultiplier(value.IsNull() || value.IsEmpty() ? Currency{} : value.AsCurrency());
}

bool TTblParcelDistrict::Validate(TStringList* messages) {
  TStringList unused;
  TStringList& lines = messages != nullptr ? *messages : unused;
  const bool columnsValid = TCustomParceldistrict::Validate(&lines);
  // Only the messages added below reach the caller; the column checks count through columnsValid
  // alone.
  lines.Clear();
  const TCustomModel* row = this;
  if (Trim(GetDistrictcode()).empty()) lines.AddObject("You must enter a district code.", row);
  // Looks the definition up directly in the storage, not through the copy kept by GetDistrictDef.
  // An unknown code skips both multiplier checks.
  if (const TCustomViewDistrictcode* definition = Storage()->TViewDistrictcodes_ByPK(GetDistrictcode())) {
    const std::string canUse = definition->GetCanusemultiplieryn();
    // With "N", 0 passes and 0.5 is refused; with "Y", 0.5 is refused and 1 passes. Any other flag
    // value allows every multiplier.
    if (GetFlatratemultiplier() > Currency{} && canUse == "N")
      lines.AddObject("Multiplier not allowed for this district code", row);
    if (GetFlatratemultiplier() < Currency::FromUnits(1) && canUse == "Y")
      lines.AddObject("Multiplier value cannot be less than 1", row);
  }
  // A row with a message of its own is not valid either.
  return columnsValid && lines.Count() == 0;
}

TTblParcelDistricts::TTblParcelDistricts() : TParceldistricts(RowClass<TTblParcelDistrict>()) {}

TTblParcelDistrict* TTblParcelDistricts::GetItem(int index) const {
  // The cast is valid because the constructor sets TTblParcelDistrict as the row class.
  return static_cast<TTblParcelDistrict*>(TParceldistricts::GetItem(index));
}

TTblParcelDistrictBusinessRules::TTblParcelDistrictBusinessRules(TTblParcelDistrict* row)
    : TQORBusinessRules(row), FRow(row) {}

void TTblParcelDistrictBusinessRules::Validate() {
  ValidateDistrictCode(FRow->GetDistrictcode());
  ValidateMultiplier(FRow->GetFlatratemultVariant());
}

void TTblParcelDistrictBusinessRules::ValidateDistrictCode(const std::string& code) {
  const TCustomModels* rows = FRow->Collection();
  // A row outside a collection has nothing to be compared with.
  if (rows == nullptr) return;
  const int own = FRow->Index();
  for (int index = 0; index < rows->Count(); ++index) {
    // The row's own position is skipped, or its code would count as a duplicate of itself.
    if (index == own) continue;
    const auto* other = static_cast<const TCustomParceldistrict*>(rows->GetItem(index));
    // BRCheck takes the condition that must hold, so the tests here are written as what is
    // allowed.
    BRCheck(other->GetDistrictcode() != code, "districtcode=Duplicate district code not allowed");
  }
}

void TTblParcelDistrictBusinessRules::ValidateMultiplier(const Variant& value) {
  const TCustomViewDistrictcode* definition = FRow->GetDistrictDef();
  if (definition == nullptr) return;
  const std::string canUse = definition->GetCanusemultiplieryn();
  // A missing multiplier passes for "N" but fails for "Y", like 0. Testing this first also keeps
  // AsCurrency from being called on a null or empty variant.
  const bool none = value.IsNull() || value.IsEmpty();
  BRCheck(!(!none && value.AsCurrency() > Currency{} && canUse == "N"),
          "flatratemultvariant=Multiplier not allowed for this district code");
  BRCheck(!((none || value.AsCurrency() < Currency::FromUnits(1)) && canUse == "Y"),
          "flatratemultvariant=Multiplier value cannot be less than 1");
}
