#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/report/row_source.h"
#include "platform/report/value.h"

namespace report {

class Table;

enum class SortOrder { Asc, Desc };

struct IndexField {
  std::string name;
  SortOrder order = SortOrder::Asc;
};

enum class FillResult { Completed, Cancelled };

// An edit of one row: values are set, then post() writes them all at once.
// Dropping it without post() changes nothing.
class RowRef {
 public:
  RowRef& set(std::string_view column, const Value& value);
  RowRef& set(size_t column, const Value& value);
  // Writes the row; for an appended row this adds it. Raises on a value the
  // column cannot hold, leaving the table as it was.
  void post();

 private:
  friend class Table;
  RowRef(Table& table, std::optional<size_t> physicalRow);
  Table* table_;
  std::optional<size_t> row_;  // nullopt: a new row
  std::vector<std::pair<size_t, Value>> pending_;
};

// An in-memory result with typed columns stored by column, a null mask, an
// index over several fields (each ascending or descending), a filter, a
// cursor, packet fill from a row source and a private save format.
class Table {
 public:
  Table();
  ~Table();
  Table(Table&&) noexcept;
  Table& operator=(Table&&) noexcept;

  // Sets the layout; any rows are dropped. Names must differ (case-insensitive).
  void defineColumns(std::vector<ColumnDef> columns);
  const std::vector<ColumnDef>& columns() const;
  // The column of that name (case-insensitive), or -1.
  int findColumn(std::string_view name) const;
  // As findColumn; raises std::out_of_range naming the column when there is none.
  size_t column(std::string_view name) const;

  // Rows in view order: the index's order, the filter applied.
  size_t size() const;
  size_t physicalRowCount() const;
  size_t physicalRow(size_t viewRow) const;
  Value value(size_t viewRow, size_t column) const;
  Value value(size_t viewRow, std::string_view column) const;
  bool isNull(size_t viewRow, size_t column) const;
  Value valueAtPhysical(size_t physicalRow, size_t column) const;

  RowRef append();
  RowRef edit(size_t viewRow);
  void removeRow(size_t viewRow);
  void clear();  // rows only; the columns stay
  void setReadOnly(bool readOnly);
  bool readOnly() const;

  // A stable sort; nulls come first in an ascending field and last in a
  // descending one, which is its exact reverse.
  void setIndex(std::vector<IndexField> fields);
  void setFilter(std::function<bool(const Table&, size_t physicalRow)> keep);
  void clearFilter();
  // The first row in view order whose columns equal the values (compared
  // as typed values: the text "5" is not the number 5).
  std::optional<size_t> locate(const std::vector<std::pair<std::string, Value>>& values) const;

  // A cursor over the view, for code written in dataset style.
  void first();
  void next();
  bool eof() const;
  size_t recNo() const;  // the current view row
  void moveTo(size_t viewRow);
  Value current(std::string_view column) const;

  // Appends the source's rows in packets, calling onPacket(rowsSoFar) after
  // each; a false answer stops the fill (rows fetched so far stay). A table
  // without columns takes the source's; otherwise the source must have
  // exactly the table's columns.
  FillResult fill(RowSource& source, size_t packetSize, const std::function<bool(size_t)>& onPacket = {});

  // A private binary form that restores columns, nulls and rows exactly.
  void saveTo(std::ostream& out) const;
  // Replaces the table with what saveTo wrote; on a bad stream it raises
  // and the table is unchanged.
  void loadFrom(std::istream& in);

  // Bytes held by the rows (for the benchmark).
  size_t memoryBytes() const;
  // Goes up whenever rows, order or filter change.
  uint64_t version() const;

 private:
  friend class RowRef;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace report
