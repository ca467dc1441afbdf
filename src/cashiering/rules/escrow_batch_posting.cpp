#include "cashiering/rules/escrow_batch_posting.h"

#include "framework/rules/business_rule_errors.h"
#include "ground/db/database_error.h"

#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"

namespace {

// The batch row refused because it is or is being posted, in the clerk's
// words; any other error as it came.
[[noreturn]] void RaiseBatchPostingError(const db::EDatabaseError& error, int32_t batchNbr) {
  const std::string batch = "E-payment batch " + std::to_string(batchNbr);
  if (error.IsException("E_BATCH_POSTED"))
    throw EVNSBRException(batch + " has been posted already; its payments are not posted again.");
  if (error.IsUpdateConflict())
    throw EVNSBRException(batch +
                          " is being posted or was posted at another workstation; its payments are not "
                          "posted again.");
  throw;
}

}  // namespace

std::string PostEscrowBatch(TQVTaxReceiptPayments& payList, const TEscrowBatchHeader& batch,
                            const std::string& taxPeriod, const std::string& agentCode) {
  TStorage& storage = RequiredStorage();
  TProcedureWork work(storage, true);
  // The batch row is marked first: it refuses a batch posted already.
  try {
    storage.EpaymentbatchU(batch.BatchNbr, "EPayments", "P", taxPeriod, agentCode, payList.GetTotalAmountReceived(),
                           batch.NbrOfParcels, payList.GetTotalDuePay() + payList.GetTotalOtherPay(),
                           payList.GetTotalAdjustments(), payList.GetCashAmount(), payList.GetCheckAmount(),
                           payList.GetCheckNumber(), batch.DateImported, batch.ImportedBy, storage.CurrentDate(),
                           payList.GetAccountingDate(), payList.GetPayoffDate(), batch.FileNamePath);
  } catch (const db::EDatabaseError& error) {
    RaiseBatchPostingError(error, batch.BatchNbr);
  }
  payList.CommitPayments(false);
  work.Apply();
  return payList.GetReceiptIDs();
}

std::string GetPostedReceiptList(const std::string& taxPeriod, const std::string& agentCode, int32_t batchNbr) {
  TJxRptEpayExecResultSet* rows = RequiredStorage().JxRptEpayExec(taxPeriod, agentCode, batchNbr, " ", "Z", "P");
  std::string ids;
  for (int i = 0; rows && i < rows->Count(); ++i) {
    if (!ids.empty()) ids += ",";
    ids += std::to_string(rows->GetItem(i)->TAXRECEIPTID);
  }
  return ids;
}
