/*
 * Looks up what a bill needs to know from storage, such as its state, denial bills, receipt trail,
 * levy exemption codes and certificate type, and checks its values. The delinquent flag and the
 * denial marker are read once and then remembered in the bill. Levy exemption codes are read and
 * stored through the same procedure, which gets "N" for a read and "Y" for a store. The
 * certificate defaults and the forced recalculation leave their results in the bill's fields,
 * where later calls pick them up.
 */
#include <string>

#include "data/dictionary/domain_renderers.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/qor_strings_message.h"
#include "ground/values/string_list.h"
#include "data/models/views/view_parcel_districtswithjoin.h"
#include "data/models/views/view_taxes.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/parcels/tbl_parcel_levyx.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/rules/taxbills/qv_tax_bill_exceptions.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"

TVNSTaxBillState TQVTaxBill::TaxBillState() const {
  // Only the delinquent lookup is remembered; the control row is consulted on each call. A
  // delinquent record outranks the billing cycle, and tsPAID is the fallback, given also when
  // there is no control row. No amount is examined here.
  if (!FDelinquentRead) {
    FDelinquent = TaxBillOnDelinquentRecord(RequiredStorage(), GetTaxbillid());
    FDelinquentRead = true;
  }
  if (FDelinquent) return TVNSTaxBillState::tsDELINQ;
  const TTaxUnitControlBO* control = GetTaxUnitControl();
  if (control != nullptr && control->GetBillingCycle(0) == TBillingCycle::bcPostSettlement)
    return TVNSTaxBillState::tsJXDELINQ;
  return TVNSTaxBillState::tsPAID;
}

int TQVTaxBill::GetDenialBillID() const {
  // The marker has three states: 0 means not looked up yet, 1 found and -1 none. The result is
  // therefore a yes or no, not the id of a bill. An empty period or one starting with D gets -1
  // without a query.
  if (FDenialBillMarker != 0) return FDenialBillMarker;
  const std::string period = GetTaxperiod();
  if (period.empty() || period[0] == 'D') {
    FDenialBillMarker = -1;
    return FDenialBillMarker;
  }
  // A denial bill of the parcel names this bill's period.
  const bool denied = RequiredStorage().TViewTaxperiods_Exists(
      "taxperiod = " + TSystaxperiodDomain_AsSqlString(period) +
      " and exists (select 1 from taxbilldenialperioddetails d where d.parcelnbr = " +
      TSysparcelnbrDomain_AsSqlString(GetParcelnbr()) + " and d.taxperiod = view_taxperiods.taxperiod)");
  FDenialBillMarker = denied ? 1 : -1;
  return FDenialBillMarker;
}

bool TQVTaxBill::CheckEditReceiptTrail() const {
  // Every levy equals its original less the adjustments receipted against it.
  return !RequiredStorage().TViewTaxbilldetails_Exists(
      "taxbillid = " + TSysidDomain_AsSqlString(GetTaxbillid()) +
      " and levy_current <> (levy_original - (select coalesce(sum(r.payment), 0) from qv_jxtaxreceipts s join "
      "qv_taxreceiptdetails r on r.taxreceiptid = s.taxreceiptid where r.taxbilldetailid = "
      "view_taxbilldetails.taxbilldetailid and s.receipttype <> 'R'))");
}

bool TQVTaxBill::ValidateValues(TStringList& messages) {
  if (GetMode() == TQVTaxBillMode::tbmSplit) return ValidateSplitValues(messages);
  // Success means that no message was added here, so messages already in the caller's list do not
  // count against the bill. The exemption checks throw at once, while the other findings are
  // collected.
  const int before = messages.Count();
  if (GetHomesteadpercentCurrent() > Currency() && GetTaxexemptionidCurrent() == 0)
    throw EQVTaxBillException(this, "A tax exemption type must be specified.", true);
  if (GetTaxexemptionidCurrent() == XNPHPTaxExemptionID && !ParcelHasActiveXNPHP())
    throw EQVTaxBillException(
        this, "You must exit Tax Bill Edit and add a Levy Exemption to change the value exemption to XNPHP", true);
  if (GetEqualizedCurrent() < GetTaxableCurrent() && !FIsIFTCFTClass)
    messages.Add("taxable=Taxable value is greater than the Equalized Value.");
  // Flat-rate levies by district multiplier need the parcel's districts.
  const TParcel* parcel = nullptr;
  // Kept apart from the pointer so that a parcel that was not found is remembered too, and storage
  // is asked for it at most once per validation.
  bool parcelRead = false;
  const TQVTaxBillDetails& details = Details();
  for (int i = 0; i < details.Count(); ++i) {
    const TQVTaxBillDetail& line = *details.GetItem(i);
    const TCustomViewTax* levy = RequiredStorage().TViewTaxes_ByPK(line.GetTaxid());
    if (levy == nullptr || levy->GetCalculationmethod() != "F" || levy->GetUsedistrictmultiplieryn() != "Y") continue;
    if (!parcelRead) {
      parcel = dynamic_cast<const TParcel*>(RequiredStorage().TQvParcels_ByPK(GetParcelnbr()));
      parcelRead = true;
    }
    if (parcel == nullptr) continue;
    const TViewParcelDistrictswithjoin* districts = parcel->GetParcelDistricts();
    // Each affected line adds a message of its own, and a single one already makes the result
    // false.
    if (districts == nullptr || districts->Count() == 0)
      messages.Add(FormatStringMessage("taxable=Levy for %1 has the Parcel District missing, assuming multiplier of 1.",
                                       {line.GetUitaxcode()}));
  }
  return messages.Count() == before;
}

std::string TQVTaxBill::GetLevyX() const {
  std::string oldBilled;
  return GetLevyX(oldBilled);
}

std::string TQVTaxBill::GetLevyX(std::string& oldBilled) const {
  const TJxTbillTaxGetlevyxResult* codes =
      RequiredStorage().JxTbillTaxGetlevyx(GetTaxbillid(), GetParcelnbr(), GetTaxperiod(), "N", "");
  oldBilled = codes->LVXOBILLED;
  return codes->LVXCURRENT;
}

void TQVTaxBill::SetTBillLevyX(const std::string& codes) {
  const TJxTbillTaxGetlevyxResult* result =
      RequiredStorage().JxTbillTaxGetlevyx(GetTaxbillid(), GetParcelnbr(), GetTaxperiod(), "Y", codes);
  if (result == nullptr) throw EAssertionFailed("The levy exemption of the bill was not stored");
}

void TQVTaxBill::ResetNewBillLevyX() {
  // All three codes start from the same value, so a new bill begins with no difference between
  // current and billed exemptions.
  LevyXCodeCurrent = LevyXCodeOldBilled = LevyXCodeNewBilled = GetLevyX();
}

bool TQVTaxBill::ParcelHasActiveXNPHP() const {
  int startYear = 0;
  return TTblParcelLevyXBusinessRules::ParcelIsActiveNPHP(GetParcelnbr(), TaxPeriodToYear(GetTaxperiod()), startYear);
}

void TQVTaxBill::ForceRecalcLevies() {
  if (ParcelHasActiveXNPHP()) {
    // Exemption and percentage are set before the split: at 100 percent, a taxable value of 80000
    // gives a homestead of 80000.
    SetTaxexemptionidCurrent(XNPHPTaxExemptionID);
    SetHomesteadpercentCurrent(Currency::FromUnits(100));
    SplitHomestead();  // the homestead becomes the taxable value
    SetAdminfeeyn("N");
  }
  // Raising all three flags makes the recalculation treat the values as changed although nobody
  // entered new ones.
  FTaxableChanged = FEqualizedChanged = FHomesteadChanged = true;
  RecalcDetails();
}

void TQVTaxBill::DefaultIFTCertTypeNew() {
  FIsIFTCFTClass = ClassIsIFTCFT(GetPropertyclass());
  IFTCertDefined = false;
  IFTCertTypeNew = false;
  TQvParceliftcftForparcelnbrResultSet* certificates =
      RequiredStorage().QvParceliftcftForparcelnbr(GetParcelnbr(), "Y", TaxPeriodToYear(GetTaxperiod()));
  // Only a single certificate decides. The fifth character of its type tells: "IFT-N" gives new,
  // while "IFT-R" or a type shorter than five characters does not. With no certificate or several,
  // the bill falls back to new and IFTCertDefined stays false.
  if (certificates != nullptr && certificates->Count() == 1) {
    const std::string& type = certificates->GetItem(0)->CERTIFICATETYPE;
    IFTCertTypeNew = type.size() >= 5 && type[4] == 'N';
    IFTCertDefined = true;
  } else {
    IFTCertTypeNew = true;
  }
}

std::string TQVTaxBill::TaxBillIFTCertType() const {
  // A type chosen for a new bill wins over the one derived from the class; a bill outside the IFT
  // and CFT classes gets an empty text.
  if (GetMode() == TQVTaxBillMode::tbmNew && !NewBillCertificateType().empty()) return NewBillCertificateType();
  if (FIsIFTCFTClass) return IFTCertTypeNew ? "IFT-N" : "IFT-R";
  return {};
}
