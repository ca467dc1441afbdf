#pragma once

#include <typeinfo>

#include "foundation/services/model/custom_models.h"
#include "data/models/column_values.h"
#include "data/models/table_models.h"

// Helpers of the generated rows of the prefixed tables and the views, beside
// those they share with the base tables' rows.

// The collection that holds `row` as a Collection, null when it belongs to
// none; raises std::bad_cast when its collection is of another class.
template <class Collection>
Collection* TypedCollection(const TCustomModel& row) {
  TCustomModels* collection = row.Collection();
  return collection != nullptr ? &dynamic_cast<Collection&>(*collection) : nullptr;
}
