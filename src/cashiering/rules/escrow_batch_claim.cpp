#include "cashiering/rules/escrow_batch_claim.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "framework/rules/business_rule_errors.h"
#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/text_basics.h"

#include "data/procedures/receipt_number_hold.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_refusal.h"

namespace {

// 335544349 and 335544665: the key taken by a claim not yet ended;
// 336527548, and 335544382 with the words of an erased record: the claim row
// deleted under this one's write (its holder let go meanwhile, or a change
// elsewhere took away a claim left behind), which the caller reads again as
// it reads any other meeting.
bool IsHeldElsewhere(const db::EDatabaseError& error) {
  const bool erased = error.GdsCode() == 335544382 &&
                      std::string_view(error.what()).find("cannot update erased record") != std::string_view::npos;
  return erased || error.IsUpdateConflict() || error.GdsCode() == 335544349 || error.GdsCode() == 335544665 ||
         error.GdsCode() == 336527548;
}

// A claim held elsewhere is refused after a short wait.
void SetClaimParams(db::Transaction& transaction, int lockTimeout = 2) {
  transaction.SetParams(
      {"read_committed", "rec_version", "wait", "lock_timeout=" + std::to_string(lockTimeout), "write"});
  transaction.SetAutoStopAction(db::TransactionAction::None);
  transaction.SetDefaultAction(db::TransactionAction::Rollback);
}

// Who holds the batch, as last committed on its claim row.
struct TClaimHolder {
  std::string Workstation;
  std::string User;
  int32_t ProcessID = 0;
  bool Named = false;  // the row names a connection

  bool Free() const { return !Named; }
};

TClaimHolder ReadHolder(db::Database& database, int32_t batchNbr) {
  TClaimHolder holder;
  db::Transaction reading(database);
  reading.SetParams({"read_committed", "rec_version", "nowait", "read"});
  {
    db::Statement row(database,
                      "select WORKSTATION, CLAIMEDBY, PROCESSID, ATTACHMENTID from EPAYMENTBATCH_CLAIMS where "
                      "BATCHNBR = :BATCHNBR",
                      &reading);
    row.ParamByName("BATCHNBR").SetInt32(batchNbr);
    row.Execute();
    if (!row.Eof()) {
      holder.Workstation = Trim(row.Fields(0).AsString());
      holder.User = Trim(row.Fields(1).AsString());
      holder.ProcessID = row.Fields(2).IsNull() ? 0 : row.Fields(2).AsInteger();
      holder.Named = !row.Fields(3).IsNull();
    }
    row.Close();
  }
  reading.Commit();
  return holder;
}

// A holder on this computer whose program has ended: an embedded engine
// drops its locks only once a waiter has waited its deadlock scan.
bool HolderEndedHere(const TClaimHolder& holder) {
  if (holder.ProcessID <= 0 || holder.ProcessID == getpid() || holder.Workstation != EscrowWorkstationName())
    return false;
  return kill(holder.ProcessID, 0) != 0 && errno == ESRCH;
}

// Writes this workstation's name on the batch's claim row and commits it.
void NameClaim(db::Database& database, int32_t batchNbr, int lockTimeout) {
  db::Transaction naming(database);
  SetClaimParams(naming, lockTimeout);
  naming.Start();
  try {
    db::Statement claim(database,
                        "update or insert into EPAYMENTBATCH_CLAIMS (BATCHNBR, CLAIMEDBY, CLAIMEDAT, WORKSTATION, "
                        "ATTACHMENTID, PROCESSID) values (:BATCHNBR, CURRENT_USER, CURRENT_TIMESTAMP, :WORKSTATION, "
                        "CURRENT_CONNECTION, :PROCESSID) matching (BATCHNBR)",
                        &naming);
    claim.ParamByName("BATCHNBR").SetInt32(batchNbr);
    claim.ParamByName("WORKSTATION").SetString(EscrowWorkstationName().substr(0, 255));
    claim.ParamByName("PROCESSID").SetInt32(static_cast<int32_t>(getpid()));
    claim.Execute();
    claim.Close();
    CommitRefusingInWords(naming);
  } catch (...) {
    if (naming.Active()) naming.Rollback();
    throw;
  }
}

// Refuses the batch in words naming the workstation whose claim was met, as
// last committed; when that holder has let go meanwhile, the one seen before.
[[noreturn]] void RefuseHeldElsewhere(db::Database& database, int32_t batchNbr, const TClaimHolder& seen) {
  TClaimHolder holder = ReadHolder(database, batchNbr);
  if (holder.Free()) holder = seen;
  throw EVNSBRException(EscrowBatchHeldElsewhereText(batchNbr, holder.Workstation, holder.User));
}

}  // namespace

std::string EscrowBatchHeldElsewhereText(int32_t batchNbr, const std::string& workstation, const std::string& user) {
  std::string holder = workstation.empty() ? "" : ", " + workstation;
  if (!user.empty()) holder += " (user " + user + ")";
  if (!holder.empty()) holder += ",";
  return "E-payment batch " + std::to_string(batchNbr) + " is held at another workstation" + holder +
         " until it is posted or released there; it cannot be loaded, posted, changed or deleted here meanwhile.";
}

std::string EscrowBatchPostedText(int32_t batchNbr) {
  return "E-payment batch " + std::to_string(batchNbr) + " has been posted already; its payments are not posted again.";
}

std::string EscrowWorkstationName() {
  return WorkstationName();
}

TEscrowBatchClaim::TEscrowBatchClaim() = default;

TEscrowBatchClaim::~TEscrowBatchClaim() {
  try {
    Release();
  } catch (...) {
    // The connection is gone, and the claim's lock with it.
  }
}

bool TEscrowBatchClaim::Holds(int32_t batchNbr) const {
  return FTransaction && FTransaction->Active() && FBatchNbr == batchNbr && FDatabase == &RequiredStorage().Database();
}

void TEscrowBatchClaim::Release() {
  std::unique_ptr<db::Transaction> transaction = std::move(FTransaction);
  const int32_t batchNbr = FBatchNbr;
  db::Database* database = FDatabase;
  FBatchNbr = 0;
  FDatabase = nullptr;
  if (!transaction || !transaction->Active()) return;
  transaction->Rollback();
  // The row named this workstation; a claim row left behind would only be
  // found without its lock and taken over.
  db::Transaction ending(*database);
  SetClaimParams(ending);
  try {
    db::Statement gone(
        *database, "delete from EPAYMENTBATCH_CLAIMS where BATCHNBR = :BATCHNBR and ATTACHMENTID = CURRENT_CONNECTION",
        &ending);
    gone.ParamByName("BATCHNBR").SetInt32(batchNbr);
    gone.Execute();
    gone.Close();
    ending.Commit();
  } catch (const db::EDatabaseError&) {
    // Another workstation took the batch over meanwhile.
    if (ending.Active()) ending.Rollback();
  }
}

void TEscrowBatchClaim::Take(int32_t batchNbr, TPurpose purpose) {
  if (Holds(batchNbr)) return;
  Release();
  db::Database& database = RequiredStorage().Database();
  // The name first, committed, so that another workstation meeting the lock
  // below can read who holds the batch. A holder that let the batch go while
  // this one waited leaves it free: the name is written again. A refusal
  // names the holder last seen when the one it met let go before its name
  // could be read.
  TClaimHolder seen;
  const auto look = [&] {
    const TClaimHolder holder = ReadHolder(database, batchNbr);
    if (!holder.Free()) seen = holder;
    return holder;
  };
  std::unique_ptr<db::Transaction> transaction;
  for (int attempt = 1; !transaction; ++attempt) {
    try {
      NameClaim(database, batchNbr, 2);
    } catch (const db::EDatabaseError& error) {
      if (!IsHeldElsewhere(error)) throw;
      const TClaimHolder holder = look();
      if (holder.Free()) {
        if (attempt < 3) continue;
        RefuseHeldElsewhere(database, batchNbr, seen);
      }
      if (!HolderEndedHere(holder)) RefuseHeldElsewhere(database, batchNbr, seen);
      try {
        NameClaim(database, batchNbr, static_cast<int>(std::max<int64_t>(db::DefaultLockTimeout().count(), 15)));
      } catch (const db::EDatabaseError& again) {
        if (IsHeldElsewhere(again)) RefuseHeldElsewhere(database, batchNbr, seen);
        throw;
      }
    }
    transaction = std::make_unique<db::Transaction>(database);
    SetClaimParams(*transaction);
    transaction->Start();
    try {
      // The lock: the row must still name this connection, or another
      // workstation took the batch in between.
      db::Statement lock(database,
                         "update EPAYMENTBATCH_CLAIMS set CLAIMEDAT = CLAIMEDAT where BATCHNBR = :BATCHNBR and "
                         "ATTACHMENTID = CURRENT_CONNECTION",
                         transaction.get());
      lock.ParamByName("BATCHNBR").SetInt32(batchNbr);
      lock.Execute();
      const bool locked = lock.RowsAffected() == 1;
      lock.Close();
      if (locked) break;
    } catch (const db::EDatabaseError& error) {
      if (!IsHeldElsewhere(error)) throw;
    }
    // Taken over in between: named again while the other has let go.
    transaction->Rollback();
    transaction.reset();
    if (!look().Free() || attempt >= 3) RefuseHeldElsewhere(database, batchNbr, seen);
  }
  std::string status;
  try {
    db::Statement batch(database, "select BATCHSTATUS from QV_EPAYMENTBATCH where BATCHNBR = :BATCHNBR",
                        transaction.get());
    batch.ParamByName("BATCHNBR").SetInt32(batchNbr);
    batch.Execute();
    if (batch.Eof()) throw EVNSBRException("E-payment batch " + std::to_string(batchNbr) + " was not found.");
    status = batch.Fields(0).AsString();
    batch.Close();
  } catch (const db::EDatabaseError& error) {
    if (transaction->Active()) transaction->Rollback();
    if (IsHeldElsewhere(error)) RefuseHeldElsewhere(database, batchNbr, seen);
    throw;
  } catch (...) {
    FTransaction = std::move(transaction);
    FDatabase = &database;
    FBatchNbr = batchNbr;
    Release();
    throw;
  }
  FTransaction = std::move(transaction);
  FDatabase = &database;
  FBatchNbr = batchNbr;
  if (purpose == TPurpose::Posting && status == "P") {
    Release();
    throw EVNSBRException(EscrowBatchPostedText(batchNbr));
  }
}
