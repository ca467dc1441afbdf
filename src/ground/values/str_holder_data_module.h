#pragma once

#include "ground/values/string_holder.h"

// The lists the log-in dialog and the administration screens share: roles,
// users, paths, servers and options. Created once at program start; each
// list starts empty, unsorted and ignoring duplicates.
class TQorStrHolderDataModule {
 public:
  TQorStrHolderDataModule();

  TQorStringHolder RolesStrHolder;
  TQorStringHolder UsersStrHolder;
  TQorStringHolder PathsStrHolder;
  TQorStringHolder ServersStrHolder;
  TQorStringHolder OptionsStrHolder;
};
