#pragma once

#include "ground/values/qor_exceptions.h"

// A refusal of the schema revision manager: a short message for the user and
// the revisions that led to it as the detail.
class TQorIbxSchemaManagerException : public EQorDetailedException {
 public:
  using EQorDetailedException::EQorDetailedException;
};
