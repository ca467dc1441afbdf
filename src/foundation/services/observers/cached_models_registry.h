#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "foundation/services/observers/cached_custom_model.h"

// The process's cached lists. Each is created and registered once when its
// unit starts and kept for the life of the process; the data module
// registers them with its alerter when a database opens and listens for
// their events.
void AddCachedModel(std::unique_ptr<TCachedCustomModel> model);
// The registered lists in registration order.
std::vector<TCachedCustomModel*> CachedModels();

template <class TModel>
TModel& RegisterCachedModel(std::unique_ptr<TModel> model) {
  TModel& registered = *model;
  AddCachedModel(std::move(model));
  return registered;
}
