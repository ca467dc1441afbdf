#include "cashiering/rules/escrow_batch_claim.h"

#include "framework/rules/business_rule_errors.h"
#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

namespace {

// 335544349 and 335544665: the key taken by a claim not yet ended.
bool IsHeldElsewhere(const db::EDatabaseError& error) {
  return error.IsUpdateConflict() || error.GdsCode() == 335544349 || error.GdsCode() == 335544665;
}

}  // namespace

std::string EscrowBatchHeldElsewhereText(int32_t batchNbr) {
  return "E-payment batch " + std::to_string(batchNbr) +
         " is being posted or was posted at another workstation; its payments are not posted again.";
}

std::string EscrowBatchPostedText(int32_t batchNbr) {
  return "E-payment batch " + std::to_string(batchNbr) + " has been posted already; its payments are not posted again.";
}

TEscrowBatchClaim::TEscrowBatchClaim() = default;

TEscrowBatchClaim::~TEscrowBatchClaim() {
  try {
    Release();
  } catch (...) {
    // The connection is gone, and the claim with it.
  }
}

bool TEscrowBatchClaim::Holds(int32_t batchNbr) const {
  return FTransaction && FTransaction->Active() && FBatchNbr == batchNbr && FDatabase == &RequiredStorage().Database();
}

void TEscrowBatchClaim::Release() {
  std::unique_ptr<db::Transaction> transaction = std::move(FTransaction);
  FBatchNbr = 0;
  FDatabase = nullptr;
  if (transaction && transaction->Active()) transaction->Rollback();
}

void TEscrowBatchClaim::Take(int32_t batchNbr) {
  if (Holds(batchNbr)) return;
  Release();
  db::Database& database = RequiredStorage().Database();
  auto transaction = std::make_unique<db::Transaction>(database);
  transaction->SetParams({"read_committed", "rec_version", "nowait", "write"});
  transaction->SetAutoStopAction(db::TransactionAction::None);
  transaction->SetDefaultAction(db::TransactionAction::Rollback);
  transaction->Start();
  std::string status;
  try {
    db::Statement claim(database,
                        "update or insert into EPAYMENTBATCH_CLAIMS (BATCHNBR, CLAIMEDBY, CLAIMEDAT) "
                        "values (:BATCHNBR, CURRENT_USER, CURRENT_TIMESTAMP) matching (BATCHNBR)",
                        transaction.get());
    claim.ParamByName("BATCHNBR").SetInt32(batchNbr);
    claim.Execute();
    claim.Close();
    db::Statement batch(database, "select BATCHSTATUS from QV_EPAYMENTBATCH where BATCHNBR = :BATCHNBR",
                        transaction.get());
    batch.ParamByName("BATCHNBR").SetInt32(batchNbr);
    batch.Execute();
    if (batch.Eof()) throw EVNSBRException("E-payment batch " + std::to_string(batchNbr) + " was not found.");
    status = batch.Fields(0).AsString();
    batch.Close();
  } catch (const db::EDatabaseError& error) {
    transaction->Rollback();
    if (IsHeldElsewhere(error)) throw EVNSBRException(EscrowBatchHeldElsewhereText(batchNbr));
    throw;
  } catch (...) {
    transaction->Rollback();
    throw;
  }
  if (status == "P") {
    transaction->Rollback();
    throw EVNSBRException(EscrowBatchPostedText(batchNbr));
  }
  FTransaction = std::move(transaction);
  FDatabase = &database;
  FBatchNbr = batchNbr;
}
