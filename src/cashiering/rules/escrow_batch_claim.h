#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace db {
class Database;
class Transaction;
}  // namespace db

// One workstation's hold on an e-payment batch, from its load to its
// posting, or for its deletion: the workstation's name and user are written
// on the batch's claim row and committed, then a transaction of its own on
// the storage's connection keeps the row locked. Another workstation's Take
// of the same batch is refused in words naming the holder until this one is
// released, destroyed or its connection is gone; the database refuses that
// workstation's changes of the batch and its lines too.
class TEscrowBatchClaim {
 public:
  // A load or a posting refuses a batch posted already; a deletion takes any.
  enum class TPurpose { Posting, Deletion };

  TEscrowBatchClaim();
  ~TEscrowBatchClaim();
  TEscrowBatchClaim(const TEscrowBatchClaim&) = delete;
  TEscrowBatchClaim& operator=(const TEscrowBatchClaim&) = delete;

  // Takes the batch (a batch held already is kept). Raises EVNSBRException
  // in the clerk's words when another workstation holds it, it was not
  // found, or (for a posting) it has been posted; nothing is held then.
  void Take(int32_t batchNbr, TPurpose purpose = TPurpose::Posting);
  // Lets the batch go: the lock ends and the claim row is taken away.
  void Release();
  bool Holds(int32_t batchNbr) const;

 private:
  std::unique_ptr<db::Transaction> FTransaction;
  db::Database* FDatabase = nullptr;
  int32_t FBatchNbr = 0;
};

// "E-payment batch N is held at another workstation, W (user U), until it is
// posted or released there; ...", leaving out what is not known of the holder.
std::string EscrowBatchHeldElsewhereText(int32_t batchNbr, const std::string& workstation, const std::string& user);
// "E-payment batch N has been posted already; its payments are not posted again."
std::string EscrowBatchPostedText(int32_t batchNbr);
// The name this workstation gives itself on the batches it holds: its host
// name.
std::string EscrowWorkstationName();
