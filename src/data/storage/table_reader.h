#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "foundation/services/model/custom_model.h"
#include "foundation/services/model/custom_model_enumerator.h"
#include "ground/values/currency.h"

// A reader of one table: each row it reads goes into the table's working and
// snapshot caches (a row cached already is found there, not refreshed), and
// the working row is its current row.
class TTableReader : public TCustomModelEnumerator {
 public:
  // The working row read last; null before the first MoveNext and at the end.
  virtual TCustomModel* Current() const = 0;
};

// What a finder asks a table's reader for.
enum class TReaderKind { All, PK, ParcelnbrFK, FirstPage, LastPage, NextPage, PriorPage, Filter };

// One key value, of the key column's type.
using TKeyValue = std::variant<int32_t, std::string, double, Currency>;

struct TReaderRequest {
  TReaderKind Kind = TReaderKind::All;
  std::vector<TKeyValue> Keys;  // PK, in key order
  std::string ParcelNbr;        // ParcelnbrFK
  int32_t BoundaryKey = 0;      // NextPage, PriorPage
  int32_t RowCount = 0;         // the pages; 2147483647 reads every row
  // Program text; input from a screen reaches it only as literals rendered
  // by the domain functions.
  std::string Where;
  std::string OrderBy;
  std::string Filter;  // Filter
};
