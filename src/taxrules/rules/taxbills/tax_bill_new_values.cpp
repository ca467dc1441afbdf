/*
 * Gives a tax bill what it needs while it is being created: access to its new-bill info, the test
 * for a duplicate bill and the loading of a parcel's values for the tax period. Choosing a period
 * in new mode reloads those values, and the new-bill info uses the same loader when its parcel
 * changes.
 */
#include <stdexcept>
#include <string>

#include "data/dictionary/domain_renderers.h"
#include "ground/values/text_basics.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_exceptions.h"
#include "taxrules/rules/taxbills/tax_bill_new_info.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"

TQVTaxBillNewInfo& TQVTaxBill::GetNewInfo() const {
  auto* info = dynamic_cast<TQVTaxBillNewInfo*>(FModeInfo.get());
  // Both tests are needed before the reference is handed out: a plain split info fails the cast,
  // and new-bill info is refused once the mode is over.
  if (GetMode() != TQVTaxBillMode::tbmNew || info == nullptr)
    throw std::runtime_error("NewInfo property only available in new mode");
  return *info;
}

Currency TQVTaxBill::NewBillFlatRateMultiplier() const {
  // Outside new mode a default value is returned, where GetNewInfo would throw; the two getters
  // below do the same.
  return GetMode() == TQVTaxBillMode::tbmNew ? GetNewInfo().FlatRateMultiplier : Currency();
}

Currency TQVTaxBill::NewBillDescribedAcres() const {
  return GetMode() == TQVTaxBillMode::tbmNew ? GetNewInfo().DescribedAcres : Currency();
}

std::string TQVTaxBill::NewBillCertificateType() const {
  return GetMode() == TQVTaxBillMode::tbmNew ? GetNewInfo().IFTCFTCertType : std::string();
}

void TQVTaxBill::CheckBillExists(const std::string& parcelNbr, const std::string& period) {
  const std::string parcel = parcelNbr.substr(0, 25);
  // Without a parcel number there is nothing to look for, so a blank one passes.
  if (Trim(parcel).empty()) return;
  const std::string where = "parcelnbr = " + TSysparcelnbrDomain_AsSqlString(parcel) +
                            " and taxperiod = " + TSystaxperiodDomain_AsSqlString(period.substr(0, 3));
  if (RequiredStorage().TViewTaxbills_Exists(where))
    throw EQVTaxBillException(this, "A tax bill already exists for parcel " + parcel + " in tax period " + period + ".",
                              false, UIChangeBit(tbuiBillOrCycleError));
}

void TQVTaxBill::SetTaxPeriodWithoutValidate(const std::string& value) {
  const std::string period = value.substr(0, 3);
  if (Trim(period).empty()) throw EQVTaxBillException(this, "A tax period must be specified.", true);
  // Stored before the loading, because the loader derives the year from the bill's period.
  SetTaxperiod(period);
  if (GetMode() == TQVTaxBillMode::tbmNew) LoadValuesForTaxPeriod(nullptr);
  ResetNewBillLevyX();
}

void TQVTaxBill::LoadValuesForTaxPeriod(TParcel* parcel) {
  // A null argument means the bill's own parcel. If that is not on file, the bill's values stay
  // untouched.
  if (parcel == nullptr) parcel = dynamic_cast<TParcel*>(RequiredStorage().TQvParcels_ByPK(GetParcelnbr()));
  if (parcel == nullptr) return;
  // A blank period asks for year 0 and is not converted.
  const int year = Trim(GetTaxperiod()).empty() ? 0 : TaxPeriodToYear(GetTaxperiod());
  const TQvParcelvalueForparcelnbrResult* value = parcel->GetCurrentParcelValue(year);
  // With no value for the year, the class still comes from the parcel itself; amounts, districts
  // and the fee flag keep what the bill had.
  if (value == nullptr) {
    BO_SetPropertyclass(parcel->GetPropertyclass());
    return;
  }
  BO_SetAssessedCurrent(value->ASSESSED);
  BO_SetEqualizationFactorCurrent(value->EQUALIZATIONFACTOR);
  BO_SetEqualizedCurrent(value->EQUALIZED);
  BO_SetHomesteadPercentCurrent(Currency::FromDouble(value->HOMESTEADPERCENT));
  BO_SetTaxableCurrent(value->TAXABLE);
  SetHomesteadCurrent(Currency::FromUnits(value->HOMESTEAD));
  SetSchooldistrict(value->SCHOOLDISTRICT);
  SetDebtschooldistrict(value->DEBTSCHOOLDISTRICT);
  BO_SetPropertyclass(value->PROPERTYCLASS);
  BO_SetAdminFeeYN(value->ADMINFEEYN);
}
