#pragma once

#include "ground/values/qor_exceptions.h"

// A refusal the database raised as a piece of work committed (a user whose
// rights were taken since he logged in): ShortMessage is the clerk's
// sentence, the detail the engine's text. Nothing of the work was saved.
class EWorkRefused : public EQorDetailedException {
 public:
  using EQorDetailedException::EQorDetailedException;
};
