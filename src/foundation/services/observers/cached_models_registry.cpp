/*
 * Owns the cached lists until the process exits; callers get plain pointers in the order the lists
 * were added, and a null model is ignored.
 */
#include "foundation/services/observers/cached_models_registry.h"

namespace {

std::vector<std::unique_ptr<TCachedCustomModel>>& Registry() {
  static std::vector<std::unique_ptr<TCachedCustomModel>> models;
  return models;
}

}  // namespace

void AddCachedModel(std::unique_ptr<TCachedCustomModel> model) {
  if (model) Registry().push_back(std::move(model));
}

std::vector<TCachedCustomModel*> CachedModels() {
  std::vector<TCachedCustomModel*> models;
  for (const auto& model : Registry()) models.push_back(model.get());
  return models;
}
