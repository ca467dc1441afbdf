#pragma once

#include "foundation/services/dialogs/optional_message_store.h"

// Keeps the optional-message flags in the User option file, section
// [SHOW_OPTIONAL_MESSAGES], so a message switched off stays off.
class TUserOptionalMessageStore : public IOptionalMessageStore {
 public:
  bool ReadShowMessage(const std::string& key) override;
  void WriteShowMessage(const std::string& key, bool show) override;
};
