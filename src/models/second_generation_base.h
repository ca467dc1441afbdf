#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "foundation/model/custom_models.h"
#include "foundation/values/string_list.h"
#include "foundation/values/tdatetime.h"

// Helpers of the generated rows of the prefixed tables and the views.

// The row class of a collection: makes a new row of Row.
template <class Row>
TModelFactory RowClass() {
  return [] { return std::make_unique<Row>(); };
}

// The first `width` characters of value.
inline std::string CutText(const std::string& value, int width) {
  return value.size() > static_cast<std::size_t>(width) ? value.substr(0, width) : value;
}

// The collection that holds `row` as a Collection, null when it belongs to
// none; raises std::bad_cast when its collection is of another class.
template <class Collection>
Collection* TypedCollection(const TCustomModel& row) {
  TCustomModels* collection = row.Collection();
  return collection != nullptr ? &dynamic_cast<Collection&>(*collection) : nullptr;
}

// Where new rows take their "current user" and "now" defaults from. The
// storage installs its own when it opens; without one the user is empty and
// now is the workstation's clock.
struct TRowDefaultsSource {
  std::function<std::string()> CurrentUser;
  std::function<TDateTime()> Now;
};

// Installs `source` (an empty member keeps the fallback of that value).
void SetRowDefaultsSource(TRowDefaultsSource source);
std::string DefaultCurrentUser();
TDateTime DefaultNow();

// Appends every line of `lines`, with its object, to `messages`.
void AppendMessageLines(TStringList& messages, const TStringList& lines);
