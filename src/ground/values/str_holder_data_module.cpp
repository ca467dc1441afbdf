/*
 * Gives five shared string holders one starting state: insertion order, with duplicates ignored
 * once sorted.
 */
#include "ground/values/str_holder_data_module.h"

TQorStrHolderDataModule::TQorStrHolderDataModule() {
  for (TQorStringHolder* holder :
       {&RolesStrHolder, &UsersStrHolder, &PathsStrHolder, &ServersStrHolder, &OptionsStrHolder}) {
    holder->SetDuplicates(dupIgnore);
    holder->SetSorted(false);
  }
}
