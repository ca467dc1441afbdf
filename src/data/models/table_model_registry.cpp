/*
 * Finds a table by scanning the registry with exact, case-sensitive name comparison.
 */
#include "data/models/table_model_registry.h"

const TTableModelInfo* FindTableModelInfo(std::string_view table) {
  for (const TTableModelInfo& info : TableModelRegistry()) {
    if (info.Table == table) return &info;
  }
  return nullptr;
}
