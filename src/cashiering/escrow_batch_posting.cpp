/*
 * Posts a loaded e-payment batch and reads back its receipts. PostEscrowBatch updates the batch
 * record and commits the pay list inside one procedure work, so a throw from either skips Apply
 * for both. GetPostedReceiptList queries the stored rows of a batch and joins their receipt ids.
 */
#include "cashiering/escrow_batch_posting.h"

#include <stdexcept>

#include "queries/procedures/procedure_results.h"
#include "storage/storage.h"
#include "storage/storage_access.h"
#include "storage/work_guards.h"
#include "taxrules/payments/qv_tax_receipt_payments.h"

namespace {

TStorage& EscrowStorage() {
  TStorage* storage = Storage();
  if (!storage) throw std::logic_error("E-payment batches need the tax storage");
  return *storage;
}

}  // namespace

std::string PostEscrowBatch(TQVTaxReceiptPayments& payList, const TEscrowBatchHeader& batch,
                            const std::string& taxPeriod, const std::string& agentCode) {
  TStorage& storage = EscrowStorage();
  TProcedureWork work(storage, true);
  storage.EpaymentbatchU(batch.BatchNbr, "EPayments", "P", taxPeriod, agentCode, payList.GetTotalAmountReceived(),
                         batch.NbrOfParcels, payList.GetTotalDuePay() + payList.GetTotalOtherPay(),
                         payList.GetTotalAdjustments(), payList.GetCashAmount(), payList.GetCheckAmount(),
                         payList.GetCheckNumber(), batch.DateImported, batch.ImportedBy, storage.CurrentDate(),
                         payList.GetAccountingDate(), payList.GetPayoffDate(), batch.FileNamePath);
  payList.CommitPayments(false);
  work.Apply();
  // Reached only after Apply, so a posting that throws hands out no ids.
  return payList.GetReceiptIDs();
}

std::string GetPostedReceiptList(const std::string& taxPeriod, const std::string& agentCode, int32_t batchNbr) {
  TJxRptEpayExecResultSet* rows = EscrowStorage().JxRptEpayExec(taxPeriod, agentCode, batchNbr, " ", "Z", "P");
  std::string ids;
  // A null result counts as no rows and gives an empty text.
  for (int i = 0; rows && i < rows->Count(); ++i) {
    if (!ids.empty()) ids += ",";
    ids += std::to_string(rows->GetItem(i)->TAXRECEIPTID);
  }
  return ids;
}
