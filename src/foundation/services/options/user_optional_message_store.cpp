/*
 * Maps each optional message to a boolean in the User option file; while UserOptionsFile is null,
 * reads answer true and writes are dropped.
 */
#include "foundation/services/options/user_optional_message_store.h"

#include "foundation/services/options/option_files.h"

namespace {

const char* const Section = "SHOW_OPTIONAL_MESSAGES";

}  // namespace

bool TUserOptionalMessageStore::ReadShowMessage(const std::string& key) {
  return UserOptionsFile ? UserOptionsFile->ReadBool(Section, key, true) : true;
}

void TUserOptionalMessageStore::WriteShowMessage(const std::string& key, bool show) {
  if (UserOptionsFile) UserOptionsFile->WriteBool(Section, key, show);
}
