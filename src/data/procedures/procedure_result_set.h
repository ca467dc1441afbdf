#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "ground/values/persistent.h"
#include "ground/values/string_list.h"

// The rows of a row-set call: Add appends a new row, GetItem reads row
// `index` (from 0) and raises the list-index error outside 0 to Count - 1.
// The set owns its rows; it is a persistent object so that a row's
// published property can hold it.
template <class Row>
class TProcedureResultSet : public TPersistent {
 public:
  using TRow = Row;

  Row* Add() { return rows_.emplace_back(std::make_unique<Row>()).get(); }
  Row* GetItem(int index) const {
    if (index < 0 || index >= Count()) throw std::out_of_range(ListIndexOutOfBounds(index));
    return rows_[static_cast<size_t>(index)].get();
  }
  int Count() const { return static_cast<int>(rows_.size()); }

 private:
  std::vector<std::unique_ptr<Row>> rows_;
};
