/*
 * Splits part of a tax bill off to a child parcel. BeginSplit reloads the bill, works out the
 * billing cycles allowed, refuses bills that cannot be split and enters split mode; the child and
 * its share are then set on the bill and its split info. CommitSplit validates, creates the child
 * parcel if it is not on file, calls the split procedure and keeps a receipt for each bill that
 * got one. The cycle found at the start is held in FEditBillingCycle until the commit sends it.
 */
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/models/prefixed_tables/qv_contacts.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "ground/values/date_texts.h"
#include "taxrules/rules/taxbills/concurrent_change.h"
#include "taxrules/rules/taxbills/qv_tax_bill_business_rules.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/rules/taxbills/tax_bill_commit_texts.h"
#include "taxrules/rules/taxbills/tax_bill_split_info.h"
#include "taxrules/rules/taxbills/tax_detail_list_text.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"

void TQVTaxBillBusinessRules::BeginSplit() {
  if (FMode != TQVTaxBillMode::tbmView) throw std::runtime_error("Object not in view mode");
  if (FBill == nullptr) throw std::runtime_error("No tax bill associated with object");
  // The reload comes before the checks, so that they judge the bill as stored and not values left
  // from earlier work.
  FBill->ReloadData();
  FBill->Details();

  const TTaxUnitControlBO& control = BillTaxUnitControl();
  FEditBillingCycle = control.GetBillingCycle(0);
  FBill->AllowedCycles = {FEditBillingCycle};
  // As long as no post-settlement edits exist, the regular cycle may be chosen too; otherwise the
  // unit's current cycle is the sole choice.
  if (FEditBillingCycle == TBillingCycle::bcPostSettlement && !PostSettlementEditsExist())
    FBill->AllowedCycles = {TBillingCycle::bcPostSettlement, TBillingCycle::bcRegular};

  // These checks throw before SetMode, so a refused bill leaves the object in view mode.
  if (!FBill->SplitValid()) throw std::runtime_error("Bill has no value that can be split");
  if (!FBill->PaidCurrent.IsZero()) throw std::runtime_error("Bill with prior payments cannot be split");
  CheckLevyDefinitions("Your Tax Levy Definitions need updating before any Splits may be processed.");
  if (FEditBillingCycle == TBillingCycle::bcPreLevy) AskTaxRollDate(control);

  // Clears receipts of an earlier commit, which would otherwise still be there while this split is
  // open.
  EditResults.reset();
  SetMode(TQVTaxBillMode::tbmSplit);
}

void TQVTaxBillBusinessRules::CommitSplit() {
  if (FMode != TQVTaxBillMode::tbmSplit) throw std::runtime_error("Object not in split mode");
  // Stands before the try, so invalid input does not cancel the split, while a failure further
  // down does.
  Validate();

  TStorage& storage = RequiredStorage();
  const std::string bill = RefusedBillName(FBill->GetParcelnbr(), FBill->GetTaxperiod());
  std::optional<TProcedureWork> work;
  if (OwnTransaction) work.emplace(storage);
  try {
    TQVTaxBill& b = *FBill;
    const TQVTaxBillSplitInfo& info = b.GetSplitInfo();
    // Each line supplies the amount going to the child, not the parent's current levy.
    const std::string levyList = BuildDetailListText(b.Details(), [](const TVNSTaxBillDetail& line) {
      return std::optional<std::vector<Currency>>(std::vector<Currency>{line.GetSplitAmount()});
    });
    const std::string cycleCode = SPBillingCycleCode(FEditBillingCycle);
    const std::string& child = info.GetParcelNbr();

    // A child already on file is used as it is. A new one is created inside the same unit of work
    // as the split, with contact id 0 if no owner is chosen.
    if (storage.TQvParcels_ByPK(child) == nullptr)
      storage.JxTbillSplitCreateParcel(
          b.GetParcelnbr(), child, info.GetOwnerContact() != nullptr ? int32_t(info.GetOwnerContact()->GetContactid()) : 0,
          storage.CurrentDate(), b.GetEqualizationFactorSplit(), 0, b.GetAssessedSplit(), b.GetEqualizedSplit(),
          b.GetTaxableSplit(), static_cast<int32_t>(b.GetHomesteadSplit().Units()), b.GetHomesteadpercentSplit(),
          b.GetTaxexemptionidSplit(), TaxPeriodToYear(b.GetTaxperiod()), b.GetPropertyclass());

    // Read once, so the trace, the call and the null flag are based on the same stamp.
    const TDateTime stamp = b.GetLasteditdate();
    TraceCommitCall("jx_tbill_split_ins_exec_ui",
                    {TraceTextArg(b.GetTaxperiod()), TraceTextArg(b.GetParcelnbr()), TraceTextArg(child),
                     TraceIntArg(b.GetTaxableSplit()), TraceIntArg(b.GetAssessedSplit()),
                     TraceIntArg(b.GetEqualizedSplit()), TraceFloatArg(b.GetHomesteadpercentSplit().ToDouble()),
                     TraceTextArg(levyList), TraceTextArg(cycleCode), TraceTextArg(info.GetComments()),
                     TraceTextArg(DateandTimeToString(stamp)), TraceTextArg(LastDateNullYN(stamp)), TraceTextArg("N")});
    TJxTbillSplitInsExecUiResultSet* rows = storage.JxTbillSplitInsExecUi(
        b.GetTaxperiod(), b.GetParcelnbr(), child, b.GetTaxableSplit(), b.GetAssessedSplit(), b.GetEqualizedSplit(),
        b.GetHomesteadpercentSplit(), b.GetTaxexemptionidSplit(), levyList, cycleCode, info.GetComments(), stamp,
        LastDateNullYN(stamp), "N");

    // The first row names both bills: a save without it is no save.
    if (rows == nullptr || rows->Count() == 0) throw std::runtime_error("Split tax bill row not created");
    std::vector<TQVTaxBillEditResultReceipt> results;
    const TJxTbillSplitInsExecUiResult& row = *rows->GetItem(0);
    // Parent and child can each have a receipt. With receipt ids 0 and 812 the parent is skipped
    // and the list holds one item, for the split bill. Inside the loop, bill is the row's bill id
    // and hides the outer text of that name.
    for (auto [receipt, bill] : {std::pair{row.PARENT_TAXRECEIPTID, row.PARENTTAXBILLID},
                                 std::pair{row.SPLIT_TAXRECEIPTID, row.SPLITTAXBILLID}}) {
      if (receipt <= 0) continue;
      TQVTaxBillEditResultReceipt item;
      item.TaxReceiptID = receipt;
      item.TaxBillID = bill;
      results.push_back(item);
    }
    if (work) work->Apply();
    // Assigned after Apply, so receipts are not shown for a split that failed to be stored.
    EditResults = std::move(results);
  } catch (...) {
    // The unit of work ends unapplied before the mode is cancelled. RethrowNamingConflicts must
    // not return, since SetMode follows the handler.
    work.reset();
    CancelEdit();
    RethrowNamingConflicts(bill);
  }
  SetMode(TQVTaxBillMode::tbmView);
}
