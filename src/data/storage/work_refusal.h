#pragma once

#include "ground/values/qor_exceptions.h"

namespace db {
class Transaction;
}

// A refusal the database raised as a piece of work committed (a user whose
// rights were taken since he logged in): ShortMessage is the clerk's
// sentence, the detail the engine's text. Nothing of the work was saved.
class EWorkRefused : public EQorDetailedException {
 public:
  using EQorDetailedException::EQorDetailedException;
};

// Commits; a refusal the database raises in words as the transaction
// commits becomes EWorkRefused, any other error passes as it is.
void CommitRefusingInWords(db::Transaction& transaction);
