#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"
#include "platform/report/value.h"

namespace report {

enum class ColumnType { String, Integer, Int64, Float, Currency, Date, DateTime, Boolean, Memo, Blob };

const char* ColumnTypeName(ColumnType type);
// The language type a column's values have (String and Memo give Text, ...).
ValueType ValueTypeOf(ColumnType type);

struct ColumnDef {
  std::string name;
  ColumnType type = ColumnType::String;
  int size = 0;  // characters of a String column

  bool operator==(const ColumnDef&) const = default;
};

// Where a row source writes the values of one row, by column position.
class RowSink {
 public:
  virtual ~RowSink() = default;
  virtual void setNull(size_t column) = 0;
  virtual void setText(size_t column, std::string_view text) = 0;
  virtual void setInteger(size_t column, int64_t value) = 0;
  virtual void setMoney(size_t column, Currency value) = 0;
  virtual void setFloat(size_t column, double value) = 0;  // Float, Date and DateTime
  virtual void setBoolean(size_t column, bool value) = 0;
  // Dispatches on the value's type.
  void setValue(size_t column, const Value& value);
};

// Rows to copy into a table: the column layout, then one row per next().
class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual std::vector<ColumnDef> columns() = 0;
  // Writes the next row into the sink; false when there is none.
  virtual bool next(RowSink& row) = 0;
};

// Rows held in memory, for tests and for small tables made in code.
class VectorRowSource : public RowSource {
 public:
  VectorRowSource(std::vector<ColumnDef> columns, std::vector<std::vector<Value>> rows)
      : columns_(std::move(columns)), rows_(std::move(rows)) {}
  std::vector<ColumnDef> columns() override { return columns_; }
  bool next(RowSink& row) override;

 private:
  std::vector<ColumnDef> columns_;
  std::vector<std::vector<Value>> rows_;
  size_t at_ = 0;
};

}  // namespace report
