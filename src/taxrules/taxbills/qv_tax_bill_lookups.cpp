/*
 * Answers what a tax bill must ask the database: its state, its denial mark, its receipt trail,
 * its levy exemption codes and its certificate. The delinquent id and the denial mark are stored
 * in the bill after the first lookup, even from const methods, and later calls reuse them. Values
 * that become part of an SQL condition are first turned into literals by the domain functions.
 */
#include <string>

#include "data/domain_renderers.h"
#include "foundation/values/assertion_failed.h"
#include "foundation/values/qor_strings_message.h"
#include "foundation/values/string_list.h"
#include "models/rows/wgtaxbills.h"
#include "models/views/view_taxes.h"
#include "queries/procedures/procedure_results.h"
#include "storage/storage.h"
#include "taxrules/lookups/tax_utilities.h"
#include "taxrules/taxbills/qv_tax_bill.h"
#include "taxrules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/taxbills/qv_tax_bill_exceptions.h"
#include "taxrules/taxbills/qv_tax_bill_storage.h"
#include "taxrules/taxperiods/tax_period_codes.h"
#include "taxrules/taxperiods/tax_unit_control_bo.h"

TVNSTaxBillState TQVTaxBill::TaxBillState() const {
  if (!FDelinquentRead) {
    // Two rows at most: a second one is an error, not a choice.
    TWgtaxbills* rows = TaxBillStorage().TWgtaxbills_ByCreateFirstPage(
        2,
        "delinquentid = (select delinquentid from wgtaxbillbase where taxbillid = " +
            TSysidDomain_AsSqlString(GetTaxbillid()) + ")",
        "");
    const int count = rows == nullptr ? 0 : rows->Count();
    if (count > 1) throw EAssertionFailed("Multiple wgbill for taxbillid");
    FDelinquentID = count == 1 ? rows->GetItem(0)->GetDelinquentid() : 0;
    // Set only after the count check, so a lookup that threw is tried again at the next call,
    // while "no delinquent row" (id 0) is remembered like a found one.
    FDelinquentRead = true;
  }
  // A delinquent id decides first; the billing cycle is looked at only without one, and a bill
  // without a control row counts as paid.
  if (FDelinquentID >= 1) return TVNSTaxBillState::tsDELINQ;
  const TTaxUnitControlBO* control = GetTaxUnitControl();
  if (control != nullptr && control->GetBillingCycle(0) == TBillingCycle::bcPostSettlement)
    return TVNSTaxBillState::tsJXDELINQ;
  return TVNSTaxBillState::tsPAID;
}

// Answers 1 for yes and -1 for no, not an id. The marker's 0 means "not looked up yet", which is
// why a no is stored as -1. An empty period or one beginning with 'D' is a no without a query.
int TQVTaxBill::GetDenialBillID() const {
  if (FDenialBillMarker != 0) return FDenialBillMarker;
  const std::string period = GetTaxperiod();
  if (period.empty() || period[0] == 'D') {
    FDenialBillMarker = -1;
  } else {
    const bool onDenialBill = TaxBillStorage().TViewTaxbills_Exists(
        "parcelnbr=" + TSysparcelnbrDomain_AsSqlString(GetParcelnbr()) +
        " and exists (select * from taxbilldenialperioddetails "
        " where taxbilldenialperioddetails.denialtaxbillid=view_taxbills.taxbillid "
        " and taxbilldenialperioddetails.taxperiod=" +
        TSystaxperiodDomain_AsSqlString(period) + ")");
    FDenialBillMarker = onDenialBill ? 1 : -1;
  }
  return FDenialBillMarker;
}

// True when no line breaks the rule that the current levy is the original less the payments on
// receipts of a type other than 'R'. With 100.00 billed and 30.00 paid it must be 70.00; without
// payments coalesce gives 0 and it must still be 100.00.
bool TQVTaxBill::CheckEditReceiptTrail() const {
  return !TaxBillStorage().TViewTaxbilldetails_Exists(
      "taxbillid=" + TSysidDomain_AsSqlString(GetTaxbillid()) + " and " +
      "levy_current <> (levy_original - (select coalesce(sum(r.payment),0) from qv_jxtaxreceipts s "
      "join qv_taxreceiptdetails r on r.taxreceiptid=s.taxreceiptid where "
      "r.taxbilldetailid=view_taxbilldetails.taxbilldetailid and s.receipttype <> 'R'))");
}

// A missing exemption type throws at once, whereas a taxable value that is too high only adds a
// message. The result compares message counts, so messages already in the list do not make this
// bill invalid.
bool TQVTaxBill::ValidateValues(TStringList& messages) {
  if (GetMode() == TQVTaxBillMode::tbmSplit) return ValidateSplitValues(messages);
  const int before = messages.Count();
  if (GetHomesteadpercentCurrent() > Currency() && GetTaxexemptionidCurrent() == 0)
    throw EQVTaxBillException(this, "A tax exemption type must be specified.", true);
  if (GetEqualizedCurrent() < GetTaxableCurrent() && !FIsIFTCFTClass)
    messages.Add("taxable=Taxable value is greater than the Equalized Value.");
  return messages.Count() == before;
}

std::string TQVTaxBill::GetLevyX() const {
  std::string oldBilled;
  return GetLevyX(oldBilled);
}

std::string TQVTaxBill::GetLevyX(std::string& oldBilled) const {
  // "N" with empty codes only asks for the codes; SetTBillLevyX calls the same procedure with "Y"
  // to store them.
  const TJxTbillTaxGetlevyxResult* codes =
      TaxBillStorage().JxTbillTaxGetlevyx(GetTaxbillid(), GetParcelnbr(), GetTaxperiod(), "N", "");
  oldBilled = codes->LVXOBILLED;
  return codes->LVXCURRENT;
}

void TQVTaxBill::SetTBillLevyX(const std::string& codes) {
  const TJxTbillTaxGetlevyxResult* result =
      TaxBillStorage().JxTbillTaxGetlevyx(GetTaxbillid(), GetParcelnbr(), GetTaxperiod(), "Y", codes);
  if (result == nullptr) throw EAssertionFailed("The levy exemption of the bill was not stored");
}

void TQVTaxBill::ResetNewBillLevyX() {
  LevyXCodeCurrent = LevyXCodeOldBilled = LevyXCodeNewBilled = GetLevyX();
}

void TQVTaxBill::ForceRecalcLevies() {
  // All three are marked as changed, whether they were or not, before the details are
  // recalculated.
  FTaxableChanged = FEqualizedChanged = FHomesteadChanged = true;
  RecalcDetails();
}

void TQVTaxBill::DefaultIFTCertTypeNew() {
  FIsIFTCFTClass = ClassIsIFTCFT(GetPropertyclass());
  IFTCertDefined = false;
  IFTCertTypeNew = false;
  TQvParceliftcftForparcelnbrResultSet* certificates =
      TaxBillStorage().QvParceliftcftForparcelnbr(GetParcelnbr(), "Y", TaxPeriodToYear(GetTaxperiod()));
  if (certificates != nullptr && certificates->Count() == 1) {
    const std::string& type = certificates->GetItem(0)->CERTIFICATETYPE;
    // The fifth character decides: "IFT-N" is new, "IFT-R" is not, and a shorter text is not new
    // either.
    IFTCertTypeNew = type.size() >= 5 && type[4] == 'N';
    IFTCertDefined = true;
  } else {
    // With no certificate or several, new is assumed and IFTCertDefined stays false, so a caller
    // can tell this from a certificate that was found.
    IFTCertTypeNew = true;
  }
}

// A new bill's own certificate type goes first; otherwise the class decides, and a bill outside
// that class has an empty type.
std::string TQVTaxBill::TaxBillIFTCertType() const {
  if (GetMode() == TQVTaxBillMode::tbmNew && !NewBillCertificateType().empty()) return NewBillCertificateType();
  if (FIsIFTCFTClass) return IFTCertTypeNew ? "IFT-N" : "IFT-R";
  return {};
}
