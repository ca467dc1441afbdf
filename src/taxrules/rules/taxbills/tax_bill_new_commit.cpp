/*
 * Starts and commits a tax bill that does not exist yet. BeginNew clears the bill, picks a default
 * period and unit and enters new mode; the remaining values are set through the bill and its
 * new-bill info. CommitNew validates, finds or imports the parcel, has it provide a value for the
 * bill's year and calls the insert procedure, in one unit of work if it owns the transaction. The
 * receipt and the return to view mode follow only on success.
 */
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ground/values/assertion_failed.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "data/models/prefixed_tables/qv_contacts.h"
#include "data/models/rows/parcels.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "taxrules/rules/taxbills/qv_tax_bill_business_rules.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/rules/taxbills/tax_bill_new_info.h"
#include "taxrules/rules/taxbills/tax_detail_list_text.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"

namespace {

// Rows read while a new bill is committed are freed when it ends.
class TNewBillModelScope {
 public:
  explicit TNewBillModelScope(TStorage& storage) : storage_(storage) { storage_.PushModels(); }
  ~TNewBillModelScope() { storage_.PopModels(); }
  // A copy would pop the models a second time.
  TNewBillModelScope(const TNewBillModelScope&) = delete;
  TNewBillModelScope& operator=(const TNewBillModelScope&) = delete;

 private:
  TStorage& storage_;
};

// The parcel of a new bill as the import procedure makes it.
void ImportNewBillParcel(TStorage& storage, TQVTaxBill& b, const TQVTaxBillNewInfo& info) {
  // 0 is sent when no owner contact is chosen; the id fills two arguments of the call below.
  const int32_t owner = info.GetOwnerContact() != nullptr ? int32_t(info.GetOwnerContact()->GetContactid()) : 0;
  // Ties go to the even unit: 1000.50 becomes 1000 and 1001.50 becomes 1002.
  const int32_t homestead = static_cast<int32_t>(b.GetHomesteadCurrent().Round(0, RoundingMode::HalfEven).Units());
  storage.JxTbillImportLocalParcel(
      b.GetParcelnbr(), owner, owner, 0, info.Section, info.Township, info.Range, b.GetPropertyclass(), "", "", "",
      b.GetTaxunit(), b.GetVillagecode(), b.GetSchooldistrict(), b.GetDebtschooldistrict(), "", 0, "", 0,
      b.GetAdminfeeyn(), info.DescribedAcres, 0, 0, 0, info.Isowneroccupiedyn, "N", b.GetAssessedCurrent(), homestead,
      b.GetHomesteadpercentCurrent(), b.GetTaxexemptionidCurrent(), b.GetEqualizedCurrent(), b.GetTaxableCurrent(),
      b.GetEqualizationFactorCurrent(), 0, "", info.IFTCFTCertType, info.IFTCFTBase, info.IFTCFTBaseYear,
      info.IFTCFTCertNumber, info.IFTCFTExpiryYear, "", "", storage.CurrentDate(), TaxPeriodToYear(b.GetTaxperiod()),
      "N", "N", "N", "N", "N", "N", "N", 0);
}

}  // namespace

void TQVTaxBillBusinessRules::BeginNew() {
  if (FMode != TQVTaxBillMode::tbmView) throw std::runtime_error("Object not in view mode");
  if (FBill == nullptr) throw std::runtime_error("No tax bill associated with object");
  FBill->FreeOwnedObjects();
  FBill->Details();
  FBill->AllowedCycles = {TBillingCycle::bcRegular, TBillingCycle::bcPostSettlement, TBillingCycle::bcPreLevy};
  EditResults.reset();

  TStringList periods;
  TQVTaxBillNewInfo::ValidTaxPeriods(periods);
  // Thrown before the mode changes, so the object stays in view mode.
  if (periods.Count() == 0)
    throw std::runtime_error("No pre-settlement tax periods exist to which a new bill can be added.");
  TQvUserOptions options;
  std::string period = options.GetDefaultTaxPeriod();
  // The user's default counts only if it is among the valid periods. Otherwise the first entry is
  // taken, which ValidTaxPeriods makes one of the newest tax year; the check above ensures there
  // is one.
  if (Trim(period).empty() || periods.IndexOf(period) < 0) period = periods[0];
  FBill->BO_SetTaxperiod(period);
  const std::string unit = options.GetDefaultTaxUnit();
  if (!Trim(unit).empty()) {
    try {
      FBill->BO_SetTaxUnit(unit);
    } catch (const std::exception&) {
      // The wizard's own checks report a unit without a control row.
    }
  }

  FBill->EqFactorCurrent = 1;
  SetMode(TQVTaxBillMode::tbmNew);
  FBill->RecalcDetails();
}

void TQVTaxBillBusinessRules::CommitNew(const std::string& auditComments, const std::string& receiptType) {
  // A value or levy below zero never reaches the new bill, whoever set it.
  Validate();
  TStorage& storage = RequiredStorage();
  // Declared before work and therefore destroyed after it, so the rows read here outlive the unit
  // of work on every way out.
  TNewBillModelScope models(storage);
  std::optional<TUnitOfWork> work;
  if (OwnTransaction) work.emplace(storage);
  try {
    TQVTaxBill& b = *FBill;
    // GetNewInfo throws outside new mode, which takes the place of a mode check like the one in
    // CommitEdit.
    const TQVTaxBillNewInfo& info = b.GetNewInfo();
    b.SetParcelnbr(info.GetParcelNbr());
    const TParcels* parcels = storage.TParcels_ByPK(b.GetParcelnbr());
    if (parcels == nullptr || parcels->Count() == 0) {
      b.SetDeferInterest(b.GetDeferInterest());
      ImportNewBillParcel(storage, b, info);
      // The parcel has to be read again to get the imported row; anything but exactly one row
      // stops the commit.
      parcels = storage.TParcels_ByPK(b.GetParcelnbr());
      if (parcels == nullptr || parcels->Count() != 1) throw EAssertionFailed("Newly added parcel not found");
      // Reached only for a parcel imported just now; one already on file does not get the levy
      // code here.
      if (!b.LevyXCodeNewBilled.empty()) b.SetTBillLevyX(b.LevyXCodeNewBilled);
    }
    auto* parcel = dynamic_cast<TTblParcel*>(parcels->GetItem(0));
    if (parcel == nullptr) throw EAssertionFailed("The parcel is not read as a parcel of the rules");
    parcel->EnsureMBORValueExists(TaxPeriodToYear(b.GetTaxperiod()), true, nullptr, false);

    // Taken from the unit's control row at commit time, replacing whatever cycle was held before.
    FEditBillingCycle = BillTaxUnitControl().GetBillingCycle(0);
    // Each detail line supplies a single amount, its current levy; CommitSplit builds its list
    // from the split amounts instead.
    const std::string levyList = BuildDetailListText(b.Details(), [](const TVNSTaxBillDetail& line) {
      return std::optional<std::vector<Currency>>(std::vector<Currency>{line.GetLevycurrent()});
    });
    const std::string cycleCode = SPBillingCycleCode(FEditBillingCycle);
    // The whole type is sent in capitals, so "m" goes out as "M"; CommitEdit sends just the first
    // character, unchanged.
    const std::string kind = UpperCase(receiptType);
    b.CommitDefaultIFTCertType();

    const TJxTbillNewInsExecUiResult* row = storage.JxTbillNewInsExecUi(
        b.GetTaxperiod(), b.GetParcelnbr(), b.GetTaxableCurrent(), b.GetAssessedCurrent(), b.GetEqualizedCurrent(),
        b.GetHomesteadpercentCurrent(), b.GetTaxexemptionidCurrent(), levyList, cycleCode, b.GetComments(),
        b.GetAdminfeeyn(), auditComments, kind, "N");
    // Only "I" counts as created. A missing row or another action goes to the handler like any
    // other failure.
    if (row == nullptr || row->ACTIONTAKEN_TAXBILL != "I") throw std::runtime_error("Tax Bill row not created");
    TQVTaxBillEditResultReceipt item;
    item.TaxReceiptID = row->TAXRECEIPTID;
    item.TaxBillID = row->TAXBILLID;
    if (work) work->Apply();
    EditResults = std::vector<TQVTaxBillEditResultReceipt>{item};
  } catch (...) {
    // Unlike the edit and split commits, this neither cancels nor leaves the mode, so the commit
    // can be tried again. Clearing the results leaves no receipt for a bill that was not stored.
    work.reset();
    EditResults.reset();
    throw;
  }
  SetMode(TQVTaxBillMode::tbmView);
}
