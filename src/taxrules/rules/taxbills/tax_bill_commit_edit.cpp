/*
 * Commits whatever the tax bill rules object is doing and carries out the edit case in full.
 * Commit picks the branch by mode; CommitEdit validates, opens a unit of work if it owns the
 * transaction, sends the bill's current values to one stored procedure and turns the returned rows
 * into receipts. These steps share FBill, FMode, OwnTransaction and EditResults. An edit must have
 * been begun first, and a successful one leaves the object in view mode. CreateOffset runs that
 * whole cycle itself to set the levies to what was paid.
 */
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "ground/values/qor_strings_clauses.h"
#include "taxrules/rules/taxbills/concurrent_change.h"
#include "taxrules/rules/taxbills/qv_tax_bill_business_rules.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/rules/taxbills/tax_bill_commit_texts.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"

namespace {

constexpr size_t TaxBillAuditLimit = 256;
// One less than the accepted limit: a clerk's comment of 256 characters passes the check in
// CommitEdit and goes out as its first 255.
constexpr size_t TaxBillAuditSent = 255;

// DENIALAFFECTED is not carried into the receipt; CommitEdit reads it from the row itself.
TQVTaxBillEditResultReceipt TaxBillEditResultOf(const TJxTbillEditExecUiResult& row) {
  TQVTaxBillEditResultReceipt item;
  item.ParcelNbr = row.PARCELNBR;
  item.TaxBillID = row.TAXBILLID;
  item.TaxReceiptID = row.TAXRECEIPTID;
  item.ReceiptSequenceNbr = row.RECEIPTSEQUENCENBR;
  item.ReceiptPrefix = row.RECEIPTPREFIX;
  item.UIReceiptNbr = row.UIRECEIPTNBR;
  item.InsertCount = row.INSERTCOUNT;
  item.InsertAmount = row.INSERTAMOUNT;
  return item;
}

}  // namespace

// With ownTransaction false the commit opens no unit of work, so applying or undoing the changes
// rests with the caller. The flag lasts for this one call: it returns to true on success and on
// failure, and a later direct call of CommitEdit, as in CreateOffset, then works under its own
// unit.
void TQVTaxBillBusinessRules::Commit(bool ownTransaction) {
  OwnTransaction = ownTransaction;
  try {
    switch (FMode) {
      case TQVTaxBillMode::tbmEdit: CommitEdit(AuditComments, ReceiptType); break;
      case TQVTaxBillMode::tbmSplit: CommitSplit(); break;
      case TQVTaxBillMode::tbmNew: CommitNew(AuditComments, ReceiptType); break;
      case TQVTaxBillMode::tbmView: break;
    }
  } catch (...) {
    OwnTransaction = true;
    throw;
  }
  OwnTransaction = true;
}

void TQVTaxBillBusinessRules::CommitEdit(const std::string& auditComments, const std::string& receiptType) {
  // Cleared first because the rows read below can only raise the flag; a value from an earlier
  // commit would otherwise remain.
  FBill->DenialAffected = false;
  std::string audit = auditComments;
  // The waiver note goes onto a local copy, so the length check further down still measures the
  // clerk's text alone.
  if (WGEditDelinquentID != 0 && FBill->GetBasePIOverride())
    SeparatorAddFmt(audit,
                    "Pen=" + CurToString(FBill->OverrideBasePenalty) + ", Int=" + CurToString(FBill->OverrideBaseInterest),
                    "BOR/MTT Base P&I Waiver Applied: %1", "\r\n");
  audit = audit.substr(0, TaxBillAuditSent);
  // This check and Validate stand before the try, so their failure does not cancel the edit; a
  // failure inside the try does.
  if (FMode != TQVTaxBillMode::tbmEdit) throw std::runtime_error("Object not in edit mode");
  Validate();

  TStorage& storage = RequiredStorage();
  // Built outside the try because the handler needs it to name the bill.
  const std::string bill = RefusedBillName(FBill->GetParcelnbr(), FBill->GetTaxperiod());
  std::optional<TProcedureWork> work;
  if (OwnTransaction) work.emplace(storage);
  try {
    if (auditComments.size() > TaxBillAuditLimit) throw std::runtime_error("Audit comments too long");
    const std::string levyList = FBill->Details().BuildTaxIDLevyPIAmountList(true);
    const std::string cycleCode = SPBillingCycleCode(FEditBillingCycle);
    const std::string reason = receiptType.substr(0, 1);
    FBill->SetDeferInterest(FBill->GetDeferInterest());
    // Runs inside the unit of work, so a default certificate is applied together with the edit
    // that called for it.
    FBill->CommitDefaultIFTCertType();

    TQVTaxBill& b = *FBill;
    const TDateTime stamp = b.GetLasteditdate();
    // The adjustment receipt is of type "O"; the clerk's reason goes to the
    // edit's audit row (and the procedure types the receipt by it).
    const TJxTbillEditExecUiParams call{
        .TAXPERIOD = b.GetTaxperiod(),
        .PARCELNBR_IN = b.GetParcelnbr(),
        .TAXABLE = b.GetTaxableCurrent(),
        .ASSESSED = b.GetAssessedCurrent(),
        .EQUALIZED = b.GetEqualizedCurrent(),
        .HOMESTEADPERCENT = b.GetHomesteadpercentCurrent(),
        .TAXEXEMPTIONID = b.GetTaxexemptionidCurrent(),
        .TAXBILLCOMMENTS = b.GetComments(),
        .AUDITCOMMENTS = audit,
        .RECEIPTTYPE = "O",
        .CREATEDFORCYCLE_IN = cycleCode,
        .TAXDETAIL_LIST = levyList,
        .TAXUNIT = b.GetTaxunit(),
        .VILLAGECODE = b.GetVillagecode(),
        .ADMINFEEYN = b.GetAdminfeeyn(),
        .PROPERTYCLASS = b.GetPropertyclass(),
        .SCHOOLDISTRICT = b.GetSchooldistrict(),
        .DEBTSCHOOLDISTRICT = b.GetDebtschooldistrict(),
        .DEFERREDYN = b.GetDeferredyn(),
        .LASTDATESTAMP = stamp,
        .LASTDATENULL = LastDateNullYN(stamp),
        .DELINQUENTID = WGEditDelinquentID,
        .REASONFOREDIT = reason,
        // The column takes "Y" or "N" only; a bill read without the flag has none.
        .BASEPIOVERRIDEYN = b.GetBasePIOverride() ? "Y" : "N",
        .JXBILLINGTYPE = b.GetJxbillingtype(),
    };
    // Written before the call, so a failing procedure still leaves its arguments in the trace. The
    // list follows the field order of the call above and has to be extended along with it.
    TraceCommitCall("jx_tbill_edit_exec_ui", {TraceTextArg(call.TAXPERIOD),
                                              TraceTextArg(call.PARCELNBR_IN),
                                              TraceIntArg(call.TAXABLE),
                                              TraceIntArg(call.ASSESSED),
                                              TraceIntArg(call.EQUALIZED),
                                              TraceFloatArg(call.HOMESTEADPERCENT.Value().ToDouble()),
                                              TraceIntArg(call.TAXEXEMPTIONID),
                                              TraceTextArg(call.TAXBILLCOMMENTS),
                                              TraceTextArg(call.AUDITCOMMENTS),
                                              TraceTextArg(call.RECEIPTTYPE),
                                              TraceTextArg(call.CREATEDFORCYCLE_IN),
                                              TraceTextArg(call.TAXDETAIL_LIST),
                                              TraceTextArg(call.TAXUNIT),
                                              TraceTextArg(call.VILLAGECODE),
                                              TraceTextArg(call.ADMINFEEYN),
                                              TraceTextArg(call.PROPERTYCLASS),
                                              TraceTextArg(call.SCHOOLDISTRICT),
                                              TraceTextArg(call.DEBTSCHOOLDISTRICT),
                                              TraceTextArg(call.DEFERREDYN),
                                              TraceTextArg(DateandTimeToString(stamp)),
                                              TraceTextArg(call.LASTDATENULL),
                                              TraceIntArg(call.DELINQUENTID),
                                              TraceTextArg(call.REASONFOREDIT),
                                              TraceTextArg(call.BASEPIOVERRIDEYN),
                                              TraceIntArg(call.JXBILLINGTYPE)});
    TJxTbillEditExecUiResultSet* rows = storage.JxTbillEditExecUi(call);

    // Comes after the procedure but before Apply, which puts a changed levy code in the same unit
    // of work; an unchanged code is skipped.
    if (b.LevyXCodeNewBilled != b.LevyXCodeOldBilled) b.SetTBillLevyX(b.LevyXCodeNewBilled);

    std::vector<TQVTaxBillEditResultReceipt> results;
    // A null result set is no error here: the loop is skipped and EditResults becomes an empty
    // list, whereas CommitSplit throws.
    for (int i = 0; rows != nullptr && i < rows->Count(); ++i) {
      const TJxTbillEditExecUiResult& row = *rows->GetItem(i);
      results.push_back(TaxBillEditResultOf(row));
      if (row.DENIALAFFECTED == "Y") b.DenialAffected = true;
    }
    if (work) work->Apply();
    // Kept only once the receipts are stored.
    EditResults = std::move(results);
  } catch (...) {
    // The unit of work is dropped unapplied before the edit is cancelled. RethrowNamingConflicts
    // has to throw, or control would fall through to SetMode as if the edit had been saved.
    work.reset();
    CancelEdit();
    RethrowNamingConflicts(bill);
  }
  SetMode(TQVTaxBillMode::tbmView);
}

void TQVTaxBillBusinessRules::CreateOffset(const std::string& auditComments) {
  // Needed first, since CommitEdit refuses to run outside edit mode.
  BeginEdit();
  SetEditBillingCycle(TBillingCycle::bcRegular);
  TQVTaxBillDetails& details = FBill->Details();
  // A line with a levy of 100 and 40 paid gets a levy of 40; a line with nothing paid gets 0.
  for (int i = 0; i < details.Count(); ++i) details.GetItem(i)->SetLevycurrent(details.GetItem(i)->GetPaidcurrent());
  FBill->RecalcTotals();
  CommitEdit(auditComments, "M");
}

void TQVTaxBill::CommitDefaultIFTCertType() {
  // Bills of other classes and bills with a certificate return at once, so both commits can call
  // this without a test.
  if (!GetIsIFTCFTClass() || IFTCertDefined) return;
  TStorage& storage = RequiredStorage();
  const TDateTime now = storage.CurrentTimeStamp();
  const int year = TaxPeriodToYear(GetTaxperiod());
  // A period of tax year 2020 sends 2020 and, as the last argument, 2021. The type is IFT-N when
  // IFTCertTypeNew is set, else IFT-R.
  storage.ParceliftcftsI(0, GetParcelnbr(), std::string("IFT-") + (IFTCertTypeNew ? "N" : "R"), GetTaxableCurrent(),
                         now, storage.CurrentUser(), "", year,
                         "Created by taxbill add/edit on " + DateToString(storage.CurrentDate()), year + 1);
}
