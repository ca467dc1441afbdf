/*
 * Lists the e-payment batches of one tax period and agent, and deletes a batch together with its
 * lines. Both paths build their SQL filter from the same period and agent condition and do their
 * storage work inside a TProcedureWork that ends with Apply. Only the deletion takes a claim on
 * the batch first; listing takes none, so batches held elsewhere still appear.
 */
#include "cashiering/rules/escrow_batch_store.h"

#include "cashiering/rules/escrow_batch_claim.h"

#include "data/dictionary/domain_renderers.h"
#include "ground/values/text_basics.h"
#include "data/models/prefixed_tables/qv_epaymentbatch.h"
#include "data/models/views/view_epaymentagents.h"
#include "data/models/views/view_epayments.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"

namespace {

// The period and agent as SQL literals, whatever they hold.
std::string EscrowBatchCondition(const std::string& taxPeriod, const std::string& agentCode) {
  return "WHERE TaxPeriod = " + TSystaxperiodDomain_AsSqlString(taxPeriod) +
         " and AgentCode = " + TSysepaymentagentcodeDomain_AsSqlString(agentCode);
}

}  // namespace

std::vector<TEscrowBatchListRow> ReadEscrowBatches(const std::string& taxPeriod, const std::string& agentCode,
                                                   const std::string& status) {
  std::vector<TEscrowBatchListRow> list;
  if (Trim(taxPeriod).empty() || Trim(agentCode).empty()) return list;
  TStorage& storage = RequiredStorage();
  TProcedureWork work(storage, true);
  int32_t methodID = 0;
  // Looked up once, since the filter ties every row to this one agent; each listed batch carries
  // the same method ID.
  if (const TCustomViewEpaymentagent* agent = storage.TViewEpaymentagents_ByPK(agentCode))
    methodID = agent->GetPaymentmethodid();
  std::string tail = "from QV_EPaymentBatch " + EscrowBatchCondition(taxPeriod, agentCode);
  // Any other status, "A" included, adds no condition, so only the literals P and U ever reach the
  // SQL.
  if (status == "P" || status == "U") tail += " and BatchStatus = '" + status + "'";
  // Period and agent are fixed by the condition, so the order comes down to the highest batch
  // number first.
  tail += " order by TaxPeriod, AgentCode, BatchNbr DESC";
  TQvEpaymentbatch* rows = storage.TQvEpaymentbatch_ByCreateSQL(tail);
  for (int i = 0; rows && i < rows->Count(); ++i) {
    const TCustomQvEpaymentbatch& row = *rows->GetItem(i);
    // The values are matched to TEscrowBatchListRow by position, so a field added or moved there
    // must be moved here too.
    list.push_back({row.GetBatchnbr(), row.GetDateimported(), row.GetBatchstatus(), row.GetNbrofparcels(),
                    row.GetTotalamtrcvd(), row.GetImportedby(), row.GetFilenamepath(), methodID});
  }
  work.Apply();
  return list;
}

void DeleteEscrowBatch(const std::string& taxPeriod, const std::string& agentCode, int32_t batchNbr) {
  TStorage& storage = RequiredStorage();
  // A batch another workstation holds is refused in words naming it.
  TEscrowBatchClaim claim;
  // The Deletion purpose lets a posted batch through, which the default purpose would refuse.
  // Declared before the work, the claim is destroyed after it and so outlasts the deletes.
  claim.Take(batchNbr, TEscrowBatchClaim::TPurpose::Deletion);
  TProcedureWork work(storage, true);
  TViewEpayments* rows = storage.TViewEpayments_ByCreateSQL(" from View_EPayments " +
                                                            EscrowBatchCondition(taxPeriod, agentCode) +
                                                            " and BatchNbr = " + TSysidDomain_AsSqlString(batchNbr));
  for (int i = 0; rows && i < rows->Count(); ++i) storage.EpaymentsD(rows->GetItem(i)->GetRecordID());
  storage.EpaymentbatchD(batchNbr);
  work.Apply();
}
