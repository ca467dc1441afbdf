/*
 * Hands out one process-wide store of show-or-hide flags, falling back to an in-memory one while
 * none is installed.
 */
#include "foundation/services/dialogs/optional_message_store.h"

namespace {

IOptionalMessageStore* gInstalledMessageStore = nullptr;

TMemoryOptionalMessageStore& DefaultStore() {
  static TMemoryOptionalMessageStore store;
  return store;
}

}  // namespace

bool TMemoryOptionalMessageStore::ReadShowMessage(const std::string& key) {
  // find rather than operator[], which would insert false for an unknown key and so hide a message
  // nobody switched off.
  const auto found = FShow.find(key);
  return found == FShow.end() || found->second;
}

void TMemoryOptionalMessageStore::WriteShowMessage(const std::string& key, bool show) {
  FShow[key] = show;
}

IOptionalMessageStore& OptionalMessageStore() {
  return gInstalledMessageStore != nullptr ? *gInstalledMessageStore : DefaultStore();
}

// The result may be nullptr, and passing it back restores the default.
IOptionalMessageStore* SetOptionalMessageStore(IOptionalMessageStore* store) {
  IOptionalMessageStore* previous = gInstalledMessageStore;
  gInstalledMessageStore = store;
  return previous;
}
