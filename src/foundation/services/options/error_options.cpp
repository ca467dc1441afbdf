/*
 * Keeps no copy of the setting: each call goes to UserOptionsFile, which is tested first.
 */
#include "foundation/services/options/error_options.h"

#include "foundation/services/options/option_files.h"

bool AllowMultipleErrors() {
  return UserOptionsFile ? UserOptionsFile->ReadBool("Errors", "Multiple", false) : false;
}

void SetAllowMultipleErrors(bool value) {
  if (UserOptionsFile) UserOptionsFile->WriteBool("Errors", "Multiple", value);
}
