#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A list of keys (parcel numbers, record ids as decimal text) kept in
// SY_TEMP_DATA under one TempDataID, so that a statement selects its rows
// with "in (Select KeyValue from sy_temp_data where TempDataID = N)" however
// long the list is.
class TTblSyTempDataBusinessRules {
 public:
  static TTblSyTempDataBusinessRules CreateEmpty() { return {}; }

  // Stores the keys (each once) under a new TempDataID drawn from the
  // generator sy_temp_data_id, in a transaction of its own, and answers it.
  int32_t SaveFromList(const std::vector<std::string>& keys);
  // The list's id; -1 before SaveFromList.
  int32_t TempDataID() const { return FTempDataID; }
  // The sub-select of the list's keys: "Select KeyValue from sy_temp_data
  // where TempDataID = N".
  std::string KeysSelect() const;

 private:
  int32_t FTempDataID = -1;
};
