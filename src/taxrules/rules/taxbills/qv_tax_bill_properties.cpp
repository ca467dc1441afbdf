/*
 * Publishes the values of a tax bill under names, so that callers can read and write them without
 * knowing the class. Each row ties a name to a getter or a data member and, where writing is
 * allowed, to a setter of the bill. Small templates build the rows that MakeProp alone does not
 * cover: columns that refuse writes, plain fields and label lines. The finished table is linked to
 * the one of the base class, holds no data of a particular bill and is shared by all of them.
 */
#include <string_view>

#include "ground/values/qor_typinfo.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/rules/taxbills/qv_tax_bill_storage.h"

namespace {

// A property the bill shows but never lets change.
template <TPropKind Kind, auto Getter>
constexpr TPropInfo TaxBillReadOnlyColumn(std::string_view name) {
  TPropInfo info = MakeProp<Kind, Getter, nullptr>(name);
  // MakeProp gets no setter above, and this one takes its place: a write raises EPropertyError
  // with the read-only message, so the caller learns that the value was not taken.
  info.Set = [](TPersistent&, const Variant&) { throw EPropertyError(ReadOnlyPropertyMessage); };
  return info;
}

template <auto Field>
Variant TaxBillFieldValue(const TPersistent& object) {
  // The cast is unchecked and relies on the object being a TQVTaxBill, which holds as long as
  // these rows appear only in that class's table. The member is read at the moment of the call and
  // nothing is recalculated, so a total shows what the bill last put there.
  return Variant(static_cast<const TQVTaxBill&>(object).*Field);
}

// A field of the bill shown by name; the bill alone changes it.
template <TPropKind Kind, auto Field>
TPropInfo TaxBillField(std::string_view name) {
  // The row is filled by hand because it stands for a data member, not for a getter. Set is not
  // assigned here and keeps the default of TPropInfo, unlike the read-only columns, which install
  // a setter that throws.
  TPropInfo info;
  info.Name = name;
  info.Kind = Kind;
  info.TypeName = DefaultTypeName(Kind);
  // Only a Boolean row carries type information here. A field of an enumeration type would need
  // its own, so such a value goes through MakeProp instead, as TaxBillState does.
  info.EnumType = Kind == TPropKind::Boolean ? &BooleanTypeInfo : nullptr;
  // The member is a template argument, so each field gets a reader function of its own and the row
  // needs no extra data to find its value.
  info.Get = &TaxBillFieldValue<Field>;
  return info;
}

// The owner's or the recipient's label lines as one text; never written.
template <const TStringList& (TQVTaxBill::*Lines)() const>
TPropInfo TaxBillNameLines(std::string_view name) {
  TPropInfo info;
  info.Name = name;
  // The kind is a string although the type name says TStrings: a reader receives the joined text,
  // not a list object.
  info.Kind = TPropKind::String;
  info.TypeName = "TStrings";
  info.Get = [](const TPersistent& object) {
    // The bill's method is called on each read, so the text follows the lines as they are at that
    // time.
    return Variant((static_cast<const TQVTaxBill&>(object).*Lines)().Text());
  };
  info.Set = [](TPersistent&, const Variant&) { throw EPropertyError(ReadOnlyPropertyMessage); };
  return info;
}

}  // namespace

// The bill's own properties come before the view's columns of the same
// name, so that the screens write values through the bill's checks.
const TPropTable& TQVTaxBill::PropTable() const {
  using B = TQVTaxBill;
  // How a row is made decides what a write does. MakeProp with a setter sends the value through
  // the bill, so assigning "TaxableCurrent" runs BO_SetTaxableCurrent and not the plain column
  // setter. MakeProp with nullptr is for values worked out by a getter, and TaxBillReadOnlyColumn
  // is for columns whose writes must fail with an error. The quoted names are what callers look up
  // and need not match the member: "Prioryrwgdue" reads GetPrioryrdtdue. Renaming a getter is
  // therefore harmless, while changing a quoted name breaks its callers.
  static const TPropInfo properties[] = {
      // Columns written through the bill's setters.
      MakeProp<TPropKind::Integer, &B::GetAssessedCurrent, &B::BO_SetAssessedCurrent>("AssessedCurrent"),
      MakeProp<TPropKind::Integer, &B::GetEqualizedCurrent, &B::BO_SetEqualizedCurrent>("EqualizedCurrent"),
      MakeProp<TPropKind::Integer, &B::GetTaxableCurrent, &B::BO_SetTaxableCurrent>("TaxableCurrent"),
      MakeProp<TPropKind::Currency, &B::GetHomesteadpercentCurrent, &B::BO_SetHomesteadPercentCurrent>(
          "HomesteadpercentCurrent"),
      MakeProp<TPropKind::SmallInt, &B::GetTaxexemptionidCurrent, &B::BO_SetTaxexemptionidcurrent>(
          "Taxexemptionidcurrent"),
      MakeProp<TPropKind::String, &B::GetPropertyclass, &B::BO_SetPropertyclass>("Propertyclass", {}, nullptr, 3),
      MakeProp<TPropKind::String, &B::GetSchooldistrict, &B::BO_SetSchooldistrict>("Schooldistrict", {}, nullptr, 5),
      MakeProp<TPropKind::String, &B::GetTaxunit, &B::BO_SetTaxUnit>("Taxunit", {}, nullptr, 3),
      MakeProp<TPropKind::String, &B::GetTaxperiod, &B::BO_SetTaxperiod>("Taxperiod", {}, nullptr, 3),
      MakeProp<TPropKind::String, &B::GetAdminfeeyn, &B::BO_SetAdminFeeYN>("Adminfeeyn", {}, nullptr, 1),
      MakeProp<TPropKind::Float, &B::GetEqualizationFactorCurrent, &B::BO_SetEqualizationFactorCurrent>(
          "EqualizationFactorCurrent"),
      // Columns that cannot be written.
      TaxBillReadOnlyColumn<TPropKind::Integer, &B::GetAssessedSettlement>("AssessedSettlement"),
      TaxBillReadOnlyColumn<TPropKind::Integer, &B::GetEqualizedSettlement>("EqualizedSettlement"),
      TaxBillReadOnlyColumn<TPropKind::Integer, &B::GetTaxableSettlement>("TaxableSettlement"),
      TaxBillReadOnlyColumn<TPropKind::Currency, &B::GetHomesteadpercentSettlement>("HomesteadpercentSettlement"),
      TaxBillReadOnlyColumn<TPropKind::Currency, &B::GetHomesteadSettlement>("HomesteadSettlement"),
      TaxBillReadOnlyColumn<TPropKind::Currency, &B::GetNonhomesteadCurrent>("NonHomesteadCurrent"),
      TaxBillReadOnlyColumn<TPropKind::Currency, &B::GetNonhomesteadOriginal>("NonHomesteadOriginal"),
      TaxBillReadOnlyColumn<TPropKind::Currency, &B::GetNonhomesteadSettlement>("NonHomesteadSettlement"),
      TaxBillReadOnlyColumn<TPropKind::SmallInt, &B::GetTaxexemptionidSettlement>("Taxexemptionidsettlement"),
      TaxBillReadOnlyColumn<TPropKind::SmallInt, &B::GetTaxexemptionidOriginal>("Taxexemptionidoriginal"),
      // Totals, fee and edit baseline.
      TaxBillField<TPropKind::Currency, &B::LevyOriginal>("LevyOriginal"),
      TaxBillField<TPropKind::Currency, &B::LevySettlement>("LevySettlement"),
      TaxBillField<TPropKind::Currency, &B::LevySplit>("LevySplit"),
      TaxBillField<TPropKind::Currency, &B::PaidSettlement>("PaidSettlement"),
      TaxBillField<TPropKind::Currency, &B::PaidPostsettlement>("PaidPostsettlement"),
      TaxBillField<TPropKind::Currency, &B::InterestSettlement>("InterestSettlement"),
      TaxBillField<TPropKind::Currency, &B::PenaltySettlement>("PenaltySettlement"),
      TaxBillField<TPropKind::Currency, &B::AdjustPresettlement>("AdjustPresettlement"),
      TaxBillField<TPropKind::Currency, &B::AdjustPostsettlement>("AdjustPostsettlement"),
      TaxBillField<TPropKind::Currency, &B::AdjustTotal>("AdjustTotal"),
      TaxBillField<TPropKind::Currency, &B::DueCurrent>("DueCurrent"),
      TaxBillField<TPropKind::Currency, &B::BasetaxCurrent>("BasetaxCurrent"),
      TaxBillField<TPropKind::Currency, &B::TaxessubjecttoadminCurrent>("TaxessubjecttoadminCurrent"),
      MakeProp<TPropKind::Currency, &B::GetAdminfeeCurrent, &B::BO_SetAdminFeeCurrent>("AdminfeeCurrent"),
      TaxBillField<TPropKind::Currency, &B::AdminfeeOriginal>("AdminfeeOriginal"),
      TaxBillField<TPropKind::Currency, &B::AdminfeeSettlement>("AdminfeeSettlement"),
      TaxBillField<TPropKind::Currency, &B::AdminfeepaidCurrent>("AdminfeepaidCurrent"),
      TaxBillField<TPropKind::Currency, &B::AdminfeepaidSettlement>("AdminfeepaidSettlement"),
      TaxBillField<TPropKind::Currency, &B::EditTotalTaxOriginal>("EditTotalTaxOriginal"),
      TaxBillField<TPropKind::Currency, &B::EditAdministrationFeeOriginal>("EditAdministrationFeeOriginal"),
      TaxBillField<TPropKind::Currency, &B::EditTotalTaxBillOriginal>("EditTotalTaxBillOriginal"),
      TaxBillField<TPropKind::Currency, &B::EditHomesteadPercentOriginal>("EditHomesteadPercentOriginal"),
      TaxBillField<TPropKind::SmallInt, &B::EditTaxExemptionIDOriginal>("EditTaxExemptionIDOriginal"),
      TaxBillField<TPropKind::Boolean, &B::IFTCertDefined>("IFTCertDefined"),
      TaxBillField<TPropKind::String, &B::LevyXCodeCurrent>("LevyXCodeCurrent"),
      TaxBillField<TPropKind::String, &B::LevyXCodeOldBilled>("LevyXCodeOldBilled"),
      TaxBillField<TPropKind::String, &B::LevyXCodeNewBilled>("LevyXCodeNewBilled"),
      TaxBillField<TPropKind::Boolean, &B::DenialAffected>("DenialAffected"),
      MakeProp<TPropKind::Currency, &B::GetAdminfeeSplit, &B::BO_SetAdminFeeSplit>("AdminfeeSplit"),
      MakeProp<TPropKind::Currency, &B::GetLevyPostsettlement, nullptr>("LevyPostsettlement"),
      MakeProp<TPropKind::Currency, &B::GetBaseTaxDue, nullptr>("BaseTaxDue"),
      MakeProp<TPropKind::Currency, &B::GetWGBaseTaxDue, nullptr>("WGBaseTaxDue"),
      MakeProp<TPropKind::Currency, &B::GetPISettlement, nullptr>("PISettlement"),
      MakeProp<TPropKind::Currency, &B::GetExemptionAmtIs, nullptr>("ExemptionAmtIs"),
      MakeProp<TPropKind::Currency, &B::GetEditTotalTaxChange, nullptr>("EditTotalTaxChange"),
      MakeProp<TPropKind::Currency, &B::GetEditAdministrationFeeChange, nullptr>("EditAdministrationFeeChange"),
      MakeProp<TPropKind::Currency, &B::GetEditTotalTaxBillChange, nullptr>("EditTotalTaxBillChange"),
      MakeProp<TPropKind::Currency, &B::GetSwampAmount, &B::SetSwampAmount>("SwampAmount"),
      MakeProp<TPropKind::String, &B::GetSwampCode, &B::SetSwampCode>("SwampCode"),
      // Split values.
      MakeProp<TPropKind::Integer, &B::GetAssessedSplit, &B::SetAssessedSplit>("AssessedSplit"),
      MakeProp<TPropKind::Integer, &B::GetTaxableSplit, &B::SetTaxableSplit>("TaxableSplit"),
      MakeProp<TPropKind::Currency, &B::GetHomesteadSplit, &B::SetHomesteadSplit>("HomesteadSplit"),
      MakeProp<TPropKind::Float, &B::GetEqualizationFactorSplit, &B::SetEqualizationFactorSplit>(
          "EqualizationFactorSplit"),
      MakeProp<TPropKind::Integer, &B::GetEqualizedSplit, &B::SetEqualizedSplit>("EqualizedSplit"),
      MakeProp<TPropKind::Currency, &B::GetHomesteadpercentSplit, nullptr>("HomesteadpercentSplit"),
      MakeProp<TPropKind::SmallInt, &B::GetTaxexemptionidSplit, nullptr>("TaxexemptionidSplit"),
      // Switches.
      MakeProp<TPropKind::Boolean, &B::GetAdminFeeApplies, &B::SetAdminFeeApplies>("AdminFeeApplies"),
      MakeProp<TPropKind::Boolean, &B::GetDeferInterest, &B::SetDeferInterest>("DeferInterest"),
      MakeProp<TPropKind::Boolean, &B::GetJXInBankRuptcy, &B::SetJXInBankRuptcy>("JXInBankRuptcy"),
      MakeProp<TPropKind::Boolean, &B::GetFlaggedPriorYRWGDue, nullptr>("FlaggedPriorYRWGDue"),
      MakeProp<TPropKind::Boolean, &B::GetCanEditTaxExemptionID, nullptr>("CanEditTaxExemptionID"),
      MakeProp<TPropKind::Boolean, &B::IsOnWGBill, nullptr>("IsOnWGBill"),
      MakeProp<TPropKind::Boolean, &B::GetIFTCertTypeNew, &B::SetIFTCertTypeNew>("IFTCertTypeNew"),
      MakeProp<TPropKind::Boolean, &B::GetIFTCertTypeRehab, &B::SetIFTCertTypeRehab>("IFTCertTypeRehab"),
      // Read on first use.
      MakeProp<TPropKind::Currency, &B::GetPrioryrdtdue, nullptr>("Prioryrwgdue"),
      MakeProp<TPropKind::Enumeration, &B::TaxBillState, nullptr>("TaxBillState", {}, &TaxBillStateTypeInfo),
      TaxBillNameLines<&B::OwnerNameAddress>("OwnerNameAddress"),
      TaxBillNameLines<&B::RecipientNameAddress>("RecipientNameAddress"),
  };
  // Both objects are static: they are built on the first call, and the rows last as long as the
  // table made from them. The base table is fetched with a qualified call, which bypasses virtual
  // dispatch; an unqualified one would enter this function again while the table is still being
  // initialised. A column without a row above is left to the base table.
  static const TPropTable table("TQVTaxBill", &TVNSTaxBill::PropTable(), properties);
  return table;
}
