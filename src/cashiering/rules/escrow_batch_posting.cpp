#include "cashiering/rules/escrow_batch_posting.h"

#include <set>

#include "cashiering/rules/escrow_batch_claim.h"
#include "cashiering/rules/escrow_payment_loader.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/values/currency.h"
#include "ground/values/text_basics.h"

#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"

namespace {

// The batch row refused because it is posted, held or being changed at
// another workstation, in the clerk's words; any other error as it came.
[[noreturn]] void RaiseBatchPostingError(const db::EDatabaseError& error, int32_t batchNbr) {
  if (error.IsException("E_BATCH_POSTED")) throw EVNSBRException(EscrowBatchPostedText(batchNbr));
  if (error.IsException("E_BATCH_HELD")) throw EVNSBRException(Trim(error.ExceptionMessage()));
  if (error.IsUpdateConflict())
    throw EVNSBRException("E-payment batch " + std::to_string(batchNbr) +
                          " is being changed at another workstation; look it up again and retry.");
  throw;
}

// Inside the posting: a line whose parcel got no receipt (left out of the
// list, or refused) holds no outcome of its load, so its row never reads
// as applied.
void ClearOutcomesNotPosted(TStorage& storage, int32_t batchNbr) {
  auto query = storage.GetNewQuery();
  query->SetSql(
      "update EPAYMENTS E set AFTERSTATUS = '', TAXPAID = 0, AFTERDUE = BEFOREDUE, OVERAGE = 0, UNDERAGE = 0 "
      "where E.BATCHNBR = :BATCHNBR and coalesce(E.AFTERSTATUS, '') <> '' and not exists (select 1 from EPAYMENTS P "
      "join TAXRECEIPTINFO I on I.EPAYMENTRECORDID = P.RECORDID join QV_JXTAXRECEIPTS R on R.TAXRECEIPTID = "
      "I.TAXRECEIPTID and R.HASBEENVOIDEDYN = 'N' where P.BATCHNBR = E.BATCHNBR and P.PARCELNBR = E.PARCELNBR)");
  query->ParamByName("BATCHNBR").SetInt32(batchNbr);
  query->Execute();
  query->Close();
}

}  // namespace

std::string PostEscrowBatch(TQVTaxReceiptPayments& payList, const TEscrowBatchHeader& batch,
                            const std::string& taxPeriod, const std::string& agentCode, TEscrowPaymentLoader* loaded) {
  TStorage& storage = RequiredStorage();
  // Asked before the batch is taken and the posting's transaction opens.
  payList.RequireAccountingDate();
  TEscrowBatchClaim ownClaim;
  TEscrowBatchClaim& held = loaded ? loaded->Claim : ownClaim;
  held.Take(batch.BatchNbr);
  TProcedureWork work(storage, true);
  // The batch row is marked first: it refuses a batch posted already. An
  // e-payment is neither cash nor checks, on the batch as on its receipts:
  // the whole batch is its amount received.
  try {
    storage.EpaymentbatchU(batch.BatchNbr, "EPayments", "P", taxPeriod, agentCode, payList.GetTotalAmountReceived(),
                           batch.NbrOfParcels, payList.GetTotalDuePay() + payList.GetTotalOtherPay(),
                           payList.GetTotalAdjustments(), Currency(), Currency(), payList.GetCheckNumber(),
                           batch.DateImported, batch.ImportedBy, storage.CurrentDate(), payList.GetAccountingDate(),
                           payList.GetPayoffDate(), batch.FileNamePath);
  } catch (const db::EDatabaseError& error) {
    RaiseBatchPostingError(error, batch.BatchNbr);
  }
  payList.CommitPayments(false);
  if (loaded) WriteEscrowRowOutcomes(loaded->Outcomes);
  ClearOutcomesNotPosted(storage, batch.BatchNbr);
  work.Apply();
  // Only now: a posting that failed keeps the list and the load's outcomes
  // to post again.
  payList.Clear();
  held.Release();
  if (loaded) loaded->Outcomes.clear();
  return payList.GetReceiptIDs();
}

std::string GetPostedReceiptList(const std::string& taxPeriod, const std::string& agentCode, int32_t batchNbr) {
  TJxRptEpayExecResultSet* rows = RequiredStorage().JxRptEpayExec(taxPeriod, agentCode, batchNbr, " ", "Z", "P");
  // The lines of a parcel met more than once share its receipt.
  std::set<int32_t> listed;
  std::string ids;
  for (int i = 0; rows && i < rows->Count(); ++i) {
    const int32_t id = rows->GetItem(i)->TAXRECEIPTID;
    if (!listed.insert(id).second) continue;
    if (!ids.empty()) ids += ",";
    ids += std::to_string(id);
  }
  return ids;
}
