/*
 * Keeps a table in memory with one value vector per column and shows it through a list of row
 * numbers that applies the filter and the sort order. Writes work on physical rows: an appended or
 * filled row is pushed as all nulls, set through the type-checking setters of Impl, and popped
 * again if that fails. Reads by value() and the cursor take view rows, which are mapped to
 * physical ones first. A change to rows, index or filter therefore ends in RebuildView. Texts
 * share one arena, and their cells hold only a position and a length.
 */
#include "platform/report/table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <stdexcept>

#include "ground/values/text_basics.h"

namespace report {

namespace {

enum class Storage { Ints, Reals, Texts };

// Decides which one of a column's three vectors is in use, so code that grows, shrinks, compares
// or saves cells must switch on it in the same way. Currency is kept as its raw integer and a
// boolean as 0 or 1; types without a case here are kept as text.
Storage StorageOf(ColumnType type) {
  switch (type) {
    case ColumnType::Integer:
    case ColumnType::Int64:
    case ColumnType::Currency:
    case ColumnType::Boolean:
      return Storage::Ints;
    case ColumnType::Float:
    case ColumnType::Date:
    case ColumnType::DateTime:
      return Storage::Reals;
    default:
      return Storage::Texts;
  }
}

// The largest length that fits the low 24 bits of a packed text cell, 16,777,215. It also serves
// as the mask that takes the length back out.
constexpr uint64_t MaxTextLength = (uint64_t{1} << 24) - 1;
constexpr char TableMagic[] = "RPTTABLE1";

// Writes the bytes of the value as they lie in memory. Callers name T explicitly because it fixes
// the width in the stream, and the matching Get must use the same T.
template <typename T>
void Put(std::ostream& out, T value) {
  out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

// The length goes first in four bytes, then the text without a terminator, so "AB" takes 6 bytes
// and a text may contain zero bytes.
void PutText(std::ostream& out, std::string_view text) {
  Put<uint32_t>(out, static_cast<uint32_t>(text.size()));
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Reads what Put wrote with the same T and raises when fewer bytes are left, so a short stream
// never yields a half-read value.
template <typename T>
T Get(std::istream& in) {
  T value{};
  if (!in.read(reinterpret_cast<char*>(&value), sizeof value)) throw std::runtime_error("The saved table is cut short");
  return value;
}

std::string GetText(std::istream& in) {
  uint32_t size = Get<uint32_t>(in);
  std::string text(size, '\0');
  if (size && !in.read(text.data(), size)) throw std::runtime_error("The saved table is cut short");
  return text;
}

}  // namespace

// One column's values, by the kind of value the column stores.
struct ColumnStore {
  // 1 for a null, one entry per row. It has the same length as the one value vector the column
  // uses, and the other two stay empty.
  std::vector<uint8_t> nulls;
  std::vector<int64_t> ints;
  std::vector<double> reals;
  std::vector<uint64_t> texts;  // offset into the arena << 24 | length
};

// The state behind Table. columns[c] describes data[c], and each column in data holds exactly one
// entry per physical row.
struct Table::Impl {
  std::vector<ColumnDef> columns;
  std::vector<ColumnStore> data;
  // The bytes of all texts, one after another. Replacing a text or removing a row leaves the old
  // bytes here, so it only grows until the table is cleared, redefined or loaded.
  std::string arena;
  size_t rows = 0;
  bool readOnly = false;
  // Column numbers with their order, the most significant first; empty means physical order.
  std::vector<std::pair<size_t, SortOrder>> index;
  std::function<bool(const Table&, size_t)> filter;
  // Physical row numbers in the order shown, without the rows the filter rejects.
  std::vector<size_t> view;
  // A position in view, not a physical row; view.size() means past the last row.
  size_t cursor = 0;
  uint64_t version = 0;

  [[noreturn]] void Refuse(size_t col, const char* what) const {
    throw std::invalid_argument("Column \"" + columns[col].name + "\" (" + ColumnTypeName(columns[col].type) +
                                ") cannot hold " + what);
  }

  void CheckWritable() const {
    if (readOnly) throw std::logic_error("The table is read-only");
  }

  // Adds a row of nulls at the end, so cells nobody sets afterwards stay null. The value vector
  // gets a placeholder too, to keep its length equal to that of nulls.
  void PushRow() {
    for (size_t c = 0; c < columns.size(); ++c) {
      ColumnStore& store = data[c];
      store.nulls.push_back(1);
      switch (StorageOf(columns[c].type)) {
        case Storage::Ints:
          store.ints.push_back(0);
          break;
        case Storage::Reals:
          store.reals.push_back(0);
          break;
        case Storage::Texts:
          store.texts.push_back(0);
          break;
      }
    }
    ++rows;
  }

  // Undoes PushRow by dropping the last physical row. Text bytes already appended for that row
  // stay in the arena, where no cell refers to them.
  void PopRow() {
    for (size_t c = 0; c < columns.size(); ++c) {
      ColumnStore& store = data[c];
      store.nulls.pop_back();
      switch (StorageOf(columns[c].type)) {
        case Storage::Ints:
          store.ints.pop_back();
          break;
        case Storage::Reals:
          store.reals.pop_back();
          break;
        case Storage::Texts:
          store.texts.pop_back();
          break;
      }
    }
    --rows;
  }

  // Leaves the old value in its vector, so a reader must look at nulls before it uses the value.
  void SetNull(size_t row, size_t col) { data[col].nulls[row] = 1; }

  void SetText(size_t row, size_t col, std::string_view text) {
    const ColumnDef& def = columns[col];
    if (StorageOf(def.type) != Storage::Texts) Refuse(col, "a text");
    // Only String columns have a limit, counted in bytes; a size of 0 or less means none. With
    // size 5, "ABCDE" fits and a text of 6 bytes is refused.
    if (def.type == ColumnType::String && def.size > 0 && text.size() > static_cast<size_t>(def.size)) {
      throw std::invalid_argument("A text of " + std::to_string(text.size()) + " characters does not fit column \"" +
                                  def.name + "\" (String " + std::to_string(def.size) + ")");
    }
    if (text.size() > MaxTextLength) Refuse(col, "a text longer than 16 MB");
    uint64_t offset = arena.size();
    arena.append(text);
    // Offset and length share 64 bits, which leaves 40 for the offset. A text of 5 bytes at offset
    // 10 becomes 10 * 16,777,216 + 5 = 167,772,165; shifting right by 24 gives 10 again and the
    // mask gives 5.
    data[col].texts[row] = offset << 24 | text.size();
    data[col].nulls[row] = 0;
  }

  // Takes an integer into any numeric column and converts it to what that column stores; for
  // Currency the value counts whole units. Text, boolean and date columns refuse it.
  void SetInteger(size_t row, size_t col, int64_t value) {
    switch (columns[col].type) {
      case ColumnType::Integer:
        // Integer columns share 64-bit storage with Int64, so the 32-bit range has to be checked
        // here: 2,147,483,648 is refused for Integer but accepted for Int64.
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
          Refuse(col, ("the number " + std::to_string(value)).c_str());
        }
        [[fallthrough]];
      case ColumnType::Int64:
        data[col].ints[row] = value;
        break;
      case ColumnType::Currency:
        data[col].ints[row] = Currency::FromUnits(value).Raw();
        break;
      case ColumnType::Float:
        data[col].reals[row] = static_cast<double>(value);
        break;
      default:
        Refuse(col, "an integer");
    }
    data[col].nulls[row] = 0;
  }

  void SetMoney(size_t row, size_t col, Currency value) {
    if (columns[col].type != ColumnType::Currency) Refuse(col, "money");
    data[col].ints[row] = value.Raw();
    data[col].nulls[row] = 0;
  }

  // The rule is one-sided: a plain float may go into a date column, which lets FillSink's setFloat
  // fill dates, but a date may not go into a Float column.
  void SetReal(size_t row, size_t col, double value, bool isDate) {
    ColumnType type = columns[col].type;
    bool fits = isDate ? (type == ColumnType::Date || type == ColumnType::DateTime)
                       : (type == ColumnType::Float || type == ColumnType::Date || type == ColumnType::DateTime);
    if (!fits) Refuse(col, isDate ? "a date" : "a float");
    data[col].reals[row] = value;
    data[col].nulls[row] = 0;
  }

  void SetBoolean(size_t row, size_t col, bool value) {
    if (columns[col].type != ColumnType::Boolean) Refuse(col, "a boolean");
    data[col].ints[row] = value ? 1 : 0;
    data[col].nulls[row] = 0;
  }

  // Picks the setter by the type of the value, and the setter then checks it against the column.
  // Nothing is converted from text, so the text "5" is refused by an Integer column.
  void SetValue(size_t row, size_t col, const Value& value) {
    switch (value.Type()) {
      case ValueType::Null:
        SetNull(row, col);
        break;
      case ValueType::Text:
        SetText(row, col, value.AsText());
        break;
      case ValueType::Integer:
        SetInteger(row, col, value.AsInteger());
        break;
      case ValueType::Money:
        SetMoney(row, col, value.AsMoney());
        break;
      case ValueType::Float:
        SetReal(row, col, value.AsFloat(), false);
        break;
      case ValueType::Date:
        SetReal(row, col, value.AsDate(), true);
        break;
      case ValueType::Boolean:
        SetBoolean(row, col, value.AsBoolean());
        break;
      case ValueType::Record:
        Refuse(col, "a record");
    }
  }

  // The view points into the arena and is good only until the arena next grows or is cleared. The
  // cell must not be null, since a null may still hold an old position.
  std::string_view TextAt(size_t row, size_t col) const {
    uint64_t packed = data[col].texts[row];
    return std::string_view(arena).substr(packed >> 24, packed & MaxTextLength);
  }

  Value Cell(size_t row, size_t col) const {
    if (data[col].nulls[row]) return Value();
    switch (columns[col].type) {
      case ColumnType::Integer:
      case ColumnType::Int64:
        return Value::Integer(data[col].ints[row]);
      case ColumnType::Currency:
        return Value::Money(Currency::FromRaw(data[col].ints[row]));
      case ColumnType::Boolean:
        return Value::Boolean(data[col].ints[row] != 0);
      case ColumnType::Float:
        return Value::Float(data[col].reals[row]);
      case ColumnType::Date:
      case ColumnType::DateTime:
        return Value::Date(data[col].reals[row]);
      default:
        // Copied out of the arena, so the returned value outlives later writes.
        return Value::Text(std::string(TextAt(row, col)));
    }
  }

  // Nulls first; texts byte by byte.
  int CompareCells(size_t col, size_t a, size_t b) const {
    bool nullA = data[col].nulls[a], nullB = data[col].nulls[b];
    // A null counts as 0 and a value as 1: null against value gives 0 - 1 = -1, value against null
    // gives 1, and two nulls give 0, which makes them equal.
    if (nullA || nullB) return static_cast<int>(!nullA) - static_cast<int>(!nullB);
    switch (StorageOf(columns[col].type)) {
      case Storage::Ints: {
        int64_t x = data[col].ints[a], y = data[col].ints[b];
        return x < y ? -1 : (x > y ? 1 : 0);
      }
      case Storage::Reals: {
        double x = data[col].reals[a], y = data[col].reals[b];
        return x < y ? -1 : (x > y ? 1 : 0);
      }
      case Storage::Texts: {
        int c = TextAt(a, col).compare(TextAt(b, col));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
      }
    }
    return 0;
  }

  // Works out the view anew from all physical rows, filter first and sort second, so rejected rows
  // are not sorted. The table itself is passed in because the filter expects a Table and Impl has
  // no link back to its owner.
  void RebuildView(const Table& self) {
    view.clear();
    view.reserve(rows);
    for (size_t r = 0; r < rows; ++r) {
      if (!filter || filter(self, r)) view.push_back(r);
    }
    if (!index.empty()) {
      // Stable, so rows equal in all index fields keep their physical order. The first field that
      // differs decides; Desc turns the whole comparison round, which also moves nulls to the end.
      std::stable_sort(view.begin(), view.end(), [this](size_t a, size_t b) {
        for (const auto& [col, order] : index) {
          int c = CompareCells(col, a, b);
          if (c != 0) return order == SortOrder::Asc ? c < 0 : c > 0;
        }
        return false;
      });
    }
    // The cursor keeps its number, not its row, so after a new sort it may stand on another row.
    // If the view got shorter it stops at the end: cursor 7 with 4 rows left becomes 4, where
    // eof() is true.
    if (cursor > view.size()) cursor = view.size();
    ++version;
  }

  // Writes a source's rows straight into the column stores.
  class FillSink final : public RowSink {
   public:
    explicit FillSink(Impl& table) : table_(table) {}
    // The physical row being written; fill() sets it before each call to the source.
    size_t row = 0;
    void setNull(size_t column) override { table_.SetNull(row, column); }
    void setText(size_t column, std::string_view text) override { table_.SetText(row, column, text); }
    void setInteger(size_t column, int64_t value) override { table_.SetInteger(row, column, value); }
    void setMoney(size_t column, Currency value) override { table_.SetMoney(row, column, value); }
    void setFloat(size_t column, double value) override { table_.SetReal(row, column, value, false); }
    void setBoolean(size_t column, bool value) override { table_.SetBoolean(row, column, value); }

   private:
    Impl& table_;
  };

  void CheckRow(size_t viewRow) const {
    if (viewRow >= view.size()) throw std::out_of_range("Row " + std::to_string(viewRow) + " is out of range");
  }
};

// Keeps the address of the table, so the table must stay alive and in place as long as the RowRef
// is used.
RowRef::RowRef(Table& table, std::optional<size_t> physicalRow) : table_(&table), row_(physicalRow) {}

RowRef& RowRef::set(std::string_view column, const Value& value) {
  return set(table_->column(column), value);
}

RowRef& RowRef::set(size_t column, const Value& value) {
  // Checked here to raise early and again in post(), since the table may become read-only in
  // between. Whether the value suits the column is found out only in post().
  table_->impl_->CheckWritable();
  pending_.emplace_back(column, value);
  return *this;
}

// Applies the pending values in the order they were set, so the last one wins when a column was
// set twice. On a failure an added row is popped, and an edited row gets back the cells read
// beforehand.
void RowRef::post() {
  Table::Impl& t = *table_->impl_;
  t.CheckWritable();
  bool added = !row_;
  // A new row lands at the end, so its number is the row count before the push: with 3 rows it
  // becomes row 3.
  size_t row = added ? t.rows : *row_;
  std::vector<Value> before;
  if (added) {
    t.PushRow();
  } else {
    // Must be read before the first write; before[i] belongs to pending_[i].
    for (const auto& [col, value] : pending_) before.push_back(t.Cell(row, col));
  }
  try {
    for (const auto& [col, value] : pending_) t.SetValue(row, col, value);
  } catch (...) {
    if (added) {
      t.PopRow();
    } else {
      for (size_t i = 0; i < before.size(); ++i) t.SetValue(row, pending_[i].first, before[i]);
    }
    throw;
  }
  pending_.clear();
  // From now on this refers to the stored row, so a further set() and post() edit it instead of
  // adding another.
  row_ = row;
  t.RebuildView(*table_);
}

Table::Table() : impl_(std::make_unique<Impl>()) {}
Table::~Table() = default;
Table::Table(Table&&) noexcept = default;
Table& Table::operator=(Table&&) noexcept = default;

// All name pairs are compared before anything is replaced, so a duplicate name leaves the old
// layout and rows in place.
void Table::defineColumns(std::vector<ColumnDef> columns) {
  impl_->CheckWritable();
  for (size_t i = 0; i < columns.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (SameText(columns[i].name, columns[j].name)) {
        throw std::invalid_argument("Two columns are named \"" + columns[i].name + "\"");
      }
    }
  }
  // A whole new Impl takes over, so index, filter and cursor go along with the rows. The index in
  // particular holds column numbers that mean nothing in the new layout.
  Impl fresh;
  fresh.columns = std::move(columns);
  fresh.data.resize(fresh.columns.size());
  *impl_ = std::move(fresh);
  impl_->RebuildView(*this);
}

const std::vector<ColumnDef>& Table::columns() const {
  return impl_->columns;
}

int Table::findColumn(std::string_view name) const {
  for (size_t i = 0; i < impl_->columns.size(); ++i) {
    if (SameText(impl_->columns[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

size_t Table::column(std::string_view name) const {
  int found = findColumn(name);
  if (found < 0) throw std::out_of_range("The table has no column \"" + std::string(name) + "\"");
  return static_cast<size_t>(found);
}

size_t Table::size() const {
  return impl_->view.size();
}

size_t Table::physicalRowCount() const {
  return impl_->rows;
}

size_t Table::physicalRow(size_t viewRow) const {
  impl_->CheckRow(viewRow);
  return impl_->view[viewRow];
}

// The row is checked against the view but the column number is not, so it must come from column()
// or be below columns().size().
Value Table::value(size_t viewRow, size_t column) const {
  return impl_->Cell(physicalRow(viewRow), column);
}

Value Table::value(size_t viewRow, std::string_view column) const {
  return value(viewRow, this->column(column));
}

bool Table::isNull(size_t viewRow, size_t column) const {
  return impl_->data[column].nulls[physicalRow(viewRow)] != 0;
}

Value Table::valueAtPhysical(size_t physicalRow, size_t column) const {
  return impl_->Cell(physicalRow, column);
}

RowRef Table::append() {
  impl_->CheckWritable();
  return RowRef(*this, std::nullopt);
}

RowRef Table::edit(size_t viewRow) {
  impl_->CheckWritable();
  // The view row is turned into a physical row at once, so a later change of index or filter does
  // not move the edit to another row.
  return RowRef(*this, physicalRow(viewRow));
}

// Takes the entry out of every column at the same position, which lowers the physical number of
// each later row by one. The view still holds the old numbers until it is rebuilt.
void Table::removeRow(size_t viewRow) {
  impl_->CheckWritable();
  size_t row = physicalRow(viewRow);
  for (size_t c = 0; c < impl_->columns.size(); ++c) {
    ColumnStore& store = impl_->data[c];
    store.nulls.erase(store.nulls.begin() + static_cast<std::ptrdiff_t>(row));
    switch (StorageOf(impl_->columns[c].type)) {
      case Storage::Ints:
        store.ints.erase(store.ints.begin() + static_cast<std::ptrdiff_t>(row));
        break;
      case Storage::Reals:
        store.reals.erase(store.reals.begin() + static_cast<std::ptrdiff_t>(row));
        break;
      case Storage::Texts:
        store.texts.erase(store.texts.begin() + static_cast<std::ptrdiff_t>(row));
        break;
    }
  }
  --impl_->rows;
  impl_->RebuildView(*this);
}

// The index and the filter stay set, along with the columns, and apply to rows added later.
void Table::clear() {
  impl_->CheckWritable();
  for (ColumnStore& store : impl_->data) store = ColumnStore();
  impl_->arena.clear();
  impl_->rows = 0;
  impl_->cursor = 0;
  impl_->RebuildView(*this);
}

void Table::setReadOnly(bool readOnly) {
  impl_->readOnly = readOnly;
}

bool Table::readOnly() const {
  return impl_->readOnly;
}

void Table::setIndex(std::vector<IndexField> fields) {
  std::vector<std::pair<size_t, SortOrder>> index;
  // Names are resolved into a separate list first, so an unknown name raises while the old index
  // is still in force. An empty list brings back physical order.
  for (const IndexField& field : fields) index.emplace_back(column(field.name), field.order);
  impl_->index = std::move(index);
  impl_->RebuildView(*this);
}

// The function gets physical row numbers, so it should read cells with valueAtPhysical(). It runs
// while the view is being built and must not rely on size() or on view rows. The cursor goes back
// to the first row.
void Table::setFilter(std::function<bool(const Table&, size_t)> keep) {
  impl_->filter = std::move(keep);
  impl_->cursor = 0;
  impl_->RebuildView(*this);
}

void Table::clearFilter() {
  setFilter({});
}

// Scans the view row by row. Column names are resolved beforehand, so an unknown name raises even
// when there are no rows; an empty list of values matches the first row of the view.
std::optional<size_t> Table::locate(const std::vector<std::pair<std::string, Value>>& values) const {
  std::vector<std::pair<size_t, const Value*>> wanted;
  for (const auto& [name, value] : values) wanted.emplace_back(column(name), &value);
  for (size_t v = 0; v < impl_->view.size(); ++v) {
    bool match = true;
    for (const auto& [col, value] : wanted) {
      Value cell = impl_->Cell(impl_->view[v], col);
      // A null matches only a null, which is settled before CompareValues is called.
      match = cell.IsNull() ? value->IsNull() : !value->IsNull() && CompareValues(cell, *value) == 0;
      if (!match) break;
    }
    if (match) return v;
  }
  return std::nullopt;
}

void Table::first() {
  impl_->cursor = 0;
}

void Table::next() {
  // Stops at view.size(), so further calls at the end change nothing.
  if (impl_->cursor < impl_->view.size()) ++impl_->cursor;
}

bool Table::eof() const {
  return impl_->cursor >= impl_->view.size();
}

size_t Table::recNo() const {
  return impl_->cursor;
}

void Table::moveTo(size_t viewRow) {
  impl_->CheckRow(viewRow);
  impl_->cursor = viewRow;
}

Value Table::current(std::string_view column) const {
  // At the end the result is null without the name being looked up, so an unknown column raises
  // only while the cursor is on a row.
  if (eof()) return Value();
  return value(impl_->cursor, column);
}

// Rows are appended physically while the source runs, but the view is rebuilt only once at the
// end, so onPacket still sees the old size(). Columns must agree in number, order, name and type;
// sizes are not compared, so a text too long for its column raises during the fill.
FillResult Table::fill(RowSource& source, size_t packetSize, const std::function<bool(size_t)>& onPacket) {
  impl_->CheckWritable();
  std::vector<ColumnDef> sourceColumns = source.columns();
  if (impl_->columns.empty()) {
    defineColumns(sourceColumns);
  } else if (sourceColumns.size() != impl_->columns.size() ||
             !std::equal(
                 sourceColumns.begin(), sourceColumns.end(), impl_->columns.begin(),
                 [](const ColumnDef& a, const ColumnDef& b) { return SameText(a.name, b.name) && a.type == b.type; })) {
    throw std::invalid_argument("The rows to fill have other columns than the table");
  }
  // A packet of 0 rows would look like the end of the source, and nothing would be fetched.
  if (packetSize == 0) packetSize = 1;
  Impl::FillSink sink(*impl_);
  FillResult result = FillResult::Completed;
  size_t fetched = 0;
  bool partial = false;  // a row pushed that the source has not finished
  try {
    for (bool more = true; more;) {
      size_t inPacket = 0;
      while (inPacket < packetSize) {
        // The row must exist before the source writes its cells through the sink. If the source
        // then reports that it has no more, the row is popped again.
        impl_->PushRow();
        sink.row = impl_->rows - 1;
        partial = true;
        bool got = source.next(sink);
        partial = false;
        if (!got) {
          impl_->PopRow();
          more = false;
          break;
        }
        ++inPacket;
      }
      fetched += inPacket;
      // Happens when the row count is a multiple of the packet size. With packets of 2, 4 rows
      // report 2 and 4 and then end here, while 5 rows report 2, 4 and 5.
      if (inPacket == 0) break;
      if (onPacket && !onPacket(fetched)) {
        result = FillResult::Cancelled;
        break;
      }
    }
  } catch (...) {
    // Only a row the source was still writing is dropped. Finished rows stay, also when onPacket
    // raised, and the view is rebuilt to show them before the exception goes on.
    if (partial) impl_->PopRow();
    impl_->RebuildView(*this);
    throw;
  }
  impl_->RebuildView(*this);
  return result;
}

// Writes the physical rows in physical order, whatever the view shows; index, filter and cursor
// are not saved. Texts go out cell by cell, so unused arena bytes are left behind.
void Table::saveTo(std::ostream& out) const {
  const Impl& t = *impl_;
  // The size includes the terminating zero, so the mark takes 10 bytes, and loadFrom compares all
  // 10.
  out.write(TableMagic, sizeof TableMagic);
  Put<uint32_t>(out, static_cast<uint32_t>(t.columns.size()));
  for (const ColumnDef& def : t.columns) {
    PutText(out, def.name);
    Put<uint8_t>(out, static_cast<uint8_t>(def.type));
    Put<int32_t>(out, def.size);
  }
  Put<uint64_t>(out, t.rows);
  for (size_t r = 0; r < t.rows; ++r) {
    for (size_t c = 0; c < t.columns.size(); ++c) {
      bool null = t.data[c].nulls[r] != 0;
      Put<uint8_t>(out, null ? 1 : 0);
      if (null) continue;
      switch (StorageOf(t.columns[c].type)) {
        case Storage::Ints:
          Put<int64_t>(out, t.data[c].ints[r]);
          break;
        case Storage::Reals:
          Put<uint64_t>(out, std::bit_cast<uint64_t>(t.data[c].reals[r]));
          break;
        case Storage::Texts:
          PutText(out, t.TextAt(r, c));
          break;
      }
    }
  }
  // One check at the end is enough, because a stream that has failed stays failed.
  if (!out) throw std::runtime_error("The table could not be saved");
}

// Reads everything into a separate table and moves it over this one only at the end, so an
// exception on the way leaves this table as it was. The reads must follow the order and widths
// used in saveTo.
void Table::loadFrom(std::istream& in) {
  char magic[sizeof TableMagic];
  if (!in.read(magic, sizeof magic) || std::memcmp(magic, TableMagic, sizeof magic) != 0) {
    throw std::runtime_error("The stream holds no saved table");
  }
  Table loaded;
  std::vector<ColumnDef> columns(Get<uint32_t>(in));
  for (ColumnDef& def : columns) {
    def.name = GetText(in);
    uint8_t type = Get<uint8_t>(in);
    // Checked before the cast, which would accept any number. A column type added after Blob has
    // to be let through here too.
    if (type > static_cast<uint8_t>(ColumnType::Blob))
      throw std::runtime_error("The saved table has a bad column type");
    def.type = static_cast<ColumnType>(type);
    def.size = Get<int32_t>(in);
  }
  loaded.defineColumns(columns);
  Impl& t = *loaded.impl_;
  uint64_t rows = Get<uint64_t>(in);
  for (uint64_t r = 0; r < rows; ++r) {
    t.PushRow();
    for (size_t c = 0; c < columns.size(); ++c) {
      // PushRow has already marked the cell as null, and no value follows the flag in the stream.
      if (Get<uint8_t>(in)) continue;
      switch (StorageOf(columns[c].type)) {
        case Storage::Ints:
          t.data[c].ints[r] = Get<int64_t>(in);
          break;
        case Storage::Reals:
          t.data[c].reals[r] = std::bit_cast<double>(Get<uint64_t>(in));
          break;
        case Storage::Texts: {
          std::string text = GetText(in);
          uint64_t offset = t.arena.size();
          t.arena += text;
          t.data[c].texts[r] = offset << 24 | text.size();
          break;
        }
      }
      t.data[c].nulls[r] = 0;
    }
  }
  loaded.impl_->RebuildView(loaded);
  bool wasReadOnly = impl_->readOnly;
  *this = std::move(loaded);
  // The flag belongs to this table and is not in the stream, so it is carried over the
  // replacement. Loading is possible on a read-only table, which stays read-only.
  impl_->readOnly = wasReadOnly;
}

size_t Table::memoryBytes() const {
  // Counts reserved capacity, not only what is in use, so the figure may stay up after rows are
  // removed. Column definitions and the index are not counted.
  size_t bytes = impl_->arena.capacity() + impl_->view.capacity() * sizeof(size_t);
  for (const ColumnStore& store : impl_->data) {
    bytes +=
        store.nulls.capacity() + store.ints.capacity() * 8 + store.reals.capacity() * 8 + store.texts.capacity() * 8;
  }
  return bytes;
}

uint64_t Table::version() const {
  return impl_->version;
}

}  // namespace report
