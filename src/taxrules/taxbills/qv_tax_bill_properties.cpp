/*
 * Builds the table through which a tax bill's values are read and written by name. Each entry ties
 * a name to a getter of the bill and, where a change is allowed, to a setter, and the table is
 * linked to that of TVNSTaxBill for the remaining columns. Writing is withheld in two ways: some
 * columns get a setter that throws, others have no setter at all. The table is built on the first
 * call and then shared by all bills, so it holds member functions and no values of a particular
 * bill.
 */
#include "foundation/values/qor_typinfo.h"
#include "taxrules/taxbills/qv_tax_bill.h"
#include "taxrules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/taxbills/qv_tax_bill_storage.h"

namespace {

// A property the bill shows but never lets change.
template <TPropKind Kind, auto Getter>
constexpr TPropInfo TaxBillReadOnlyColumn(std::string_view name) {
  // The entry is first made without a setter and then given one that throws EPropertyError, so the
  // writer gets the message for a refused update. The setter looks at neither argument, so even
  // writing back the value already there is refused.
  TPropInfo info = MakeProp<Kind, Getter, nullptr>(name);
  info.Set = [](TPersistent&, const Variant&) { throw EPropertyError(ReadOnlyPropertyMessage); };
  return info;
}

}  // namespace

// The bill's own properties come before the view's columns of the same
// name, so that the screens write values through the bill's checks.
const TPropTable& TQVTaxBill::PropTable() const {
  using B = TQVTaxBill;
  // Where a BO_ setter exists the entry must name it, because a plain column setter would go round
  // the bill's checks. Entries made by TaxBillReadOnlyColumn answer a write with an exception;
  // those with nullptr in the setter's place offer only the getter. When adding a column the base
  // table also has, choose one of these forms on purpose, since the entry here takes the place of
  // the base's. The array is static like the table made from it, so it lives as long as the table
  // does.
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
      // Switches.
      MakeProp<TPropKind::Boolean, &B::GetAdminFeeApplies, &B::SetAdminFeeApplies>("AdminFeeApplies"),
      MakeProp<TPropKind::Boolean, &B::GetDeferInterest, &B::SetDeferInterest>("DeferInterest"),
      MakeProp<TPropKind::Boolean, &B::GetJXInBankRuptcy, &B::SetJXInBankRuptcy>("JXInBankRuptcy"),
      MakeProp<TPropKind::Boolean, &B::GetFlaggedPriorYRWGDue, nullptr>("FlaggedPriorYRWGDue"),
      MakeProp<TPropKind::Boolean, &B::GetCanEditTaxExemptionID, nullptr>("CanEditTaxExemptionID"),
      MakeProp<TPropKind::Boolean, &B::IsOnWGBill, nullptr>("IsOnWGBill"),
      MakeProp<TPropKind::Boolean, &B::GetIFTCertTypeNew, &B::SetIFTCertTypeNew>("IFTCertTypeNew"),
      MakeProp<TPropKind::Boolean, &B::GetIFTCertTypeRehab, &B::SetIFTCertTypeRehab>("IFTCertTypeRehab"),
  };
  // The base's table is named with its class on purpose: a plain PropTable() would call this very
  // function again while its static table is still being built. The address passed on must stay
  // valid for the whole run, as the table returned here does.
  static const TPropTable table("TQVTaxBill", &TVNSTaxBill::PropTable(), properties);
  return table;
}
