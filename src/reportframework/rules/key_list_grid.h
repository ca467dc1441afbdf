#pragma once

#include <string>

// The two columns of a parcel pick-list grid as the key lists read and fill
// it: column 0 the parcel number, column 1 the owner's sort name.
class IKeyListGrid {
 public:
  virtual ~IKeyListGrid() = default;
  virtual int RecordCount() const = 0;
  // Empties the grid and gives it that many empty records.
  virtual void SetRecordCount(int count) = 0;
  virtual std::string Value(int record, int column) const = 0;
  virtual void SetValue(int record, int column, const std::string& value) = 0;
};
