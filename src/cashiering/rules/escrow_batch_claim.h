#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace db {
class Database;
class Transaction;
}  // namespace db

// One workstation's hold on an e-payment batch, from its load to its
// posting: a transaction of its own on the storage's connection keeps the
// batch's claim row locked. Another workstation's Take of the same batch is
// refused until this one is released, destroyed or its connection is gone.
class TEscrowBatchClaim {
 public:
  TEscrowBatchClaim();
  ~TEscrowBatchClaim();
  TEscrowBatchClaim(const TEscrowBatchClaim&) = delete;
  TEscrowBatchClaim& operator=(const TEscrowBatchClaim&) = delete;

  // Takes the batch (a batch held already is kept). Raises EVNSBRException
  // in the clerk's words when another workstation holds it or it has been
  // posted; nothing is held then.
  void Take(int32_t batchNbr);
  void Release();
  bool Holds(int32_t batchNbr) const;

 private:
  std::unique_ptr<db::Transaction> FTransaction;
  db::Database* FDatabase = nullptr;
  int32_t FBatchNbr = 0;
};

// "E-payment batch N is being posted or was posted at another workstation;
// its payments are not posted again."
std::string EscrowBatchHeldElsewhereText(int32_t batchNbr);
// "E-payment batch N has been posted already; its payments are not posted again."
std::string EscrowBatchPostedText(int32_t batchNbr);
