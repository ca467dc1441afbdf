/*
 * Builds the SQL WHERE texts that page through a sorted row set by the values of a boundary row.
 * Sort fields and property names are split into parallel lists, the row's properties become SQL
 * literals, and Formatted joins them into a condition that keeps one "%s" for the finder's key
 * test. The paging methods here leave that text in WhereClause and read nothing. BaseFilter must
 * be filled, as Filter does, before a next, prior or keyed text is built, because it is joined in
 * with "and". TVNSSearch adds the base table name and holds the page given to TakePage.
 */
#include "framework/rules/qor_search.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "foundation/services/model/custom_models.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/qor_strings_sql.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/text_basics.h"
#include "data/storage/storage_core.h"

namespace {

// Splits at commas; blanks after a comma are skipped and an item in double
// quotes is taken whole.
std::vector<std::string> SplitSearchList(const std::string& list) {
  std::vector<std::string> items;
  std::size_t i = 0;
  // The test is "<=" so that a list ending in a comma yields a last empty item: "a," gives "a" and
  // "". An empty list gives one empty item, so the result always has a front.
  while (i <= list.size()) {
    while (i < list.size() && list[i] == ' ') ++i;
    std::string item;
    if (i < list.size() && list[i] == '"') {
      const std::size_t close = list.find('"', i + 1);
      const std::size_t end = close == std::string::npos ? list.size() : close;
      item = list.substr(i + 1, end - i - 1);
      // Text between the closing quote and the next comma is dropped. Without a closing quote the
      // rest of the list is the item, and i ends past the list.
      i = end + 1;
      while (i < list.size() && list[i] != ',') ++i;
    } else {
      const std::size_t comma = list.find(',', i);
      const std::size_t end = comma == std::string::npos ? list.size() : comma;
      item = list.substr(i, end - i);
      i = end;
    }
    items.push_back(item);
    if (i >= list.size()) break;
    ++i;  // the comma
  }
  return items;
}

std::string SortColumnOf(const std::string& item) { return item.substr(0, item.find(' ')); }

bool IsDescendingItem(const std::string& item) {
  // The blank before DESC is part of the test: "taxyear desc" is descending, while a column named
  // "taxyeardesc" is not.
  const std::string trimmed = UpperCase(Trim(item));
  return trimmed.size() >= 5 && trimmed.compare(trimmed.size() - 5, 5, " DESC") == 0;
}

// Doubles every "%", so that a text survives the finder's format pass.
std::string DoublePercents(const std::string& text) {
  std::string result;
  for (char ch : text) {
    result += ch;
    if (ch == '%') result += '%';
  }
  return result;
}

// The shortest text that reads back as the same double, with ".".
std::string ExactFloatText(double value) {
  char text[64];
  // to_chars ignores the locale and writes no terminating zero, so the text ends at result.ptr.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// A date-time to the ten-thousandth of a second the engine keeps.
std::string TimeStampLiteral(TDateTime value) {
  const DateParts d = DecodeDate(value);
  const TimeParts t = DecodeTime(value);
  char text[48];
  // The fraction is three digits of milliseconds and one of tenths: 45 and 6 give ".0456".
  std::snprintf(text, sizeof text, "'%04d-%02d-%02d %02d:%02d:%02d.%03d%d'", d.year, d.month, d.day, t.hour,
                t.minute, t.second, t.millisecond, t.tenthMillisecond);
  return text;
}

// The literal of a date value: the day alone when it has no time of day.
std::string DateValueLiteral(TDateTime value) {
  return TimeOf(value) == 0.0 ? ToSqlDateString(value) : TimeStampLiteral(value);
}

// Inserted arguments are not scanned again, so a "%" inside them passes unchanged, and "(%%s)" in
// a pattern comes out as "(%s)", the finder's slot. args must hold a text for every "%s", as the
// walk follows pattern alone.
std::string Formatted(const char* pattern, std::initializer_list<std::string> args) {
  // Each "%s" of pattern takes the next argument; "%%" is a percent sign.
  std::string result;
  auto arg = args.begin();
  for (const char* p = pattern; *p; ++p) {
    if (*p == '%' && p[1] == 's') {
      result += *arg++;
      ++p;
    } else if (*p == '%' && p[1] == '%') {
      result += '%';
      ++p;
    } else {
      result += *p;
    }
  }
  return result;
}

bool IsIntegerVariant(const Variant& value) {
  const TVarType type = value.VarType();
  return type == TVarType::SmallInt || type == TVarType::Integer || type == TVarType::Int64;
}

}  // namespace

TQORSearch::TQORSearch() = default;
TQORSearch::~TQORSearch() = default;

int TQORSearch::Add(const TCustomModel& source) {
  TCustomModel* row = Models->Add();
  row->Assign(source);
  // Needs a page in Models. The index comes from a lookup by the ID read after Assign, not from
  // the row count.
  const int id = row->ID();
  const TCustomModel* found = Models->FindItemID(id);
  if (found == nullptr) throw std::runtime_error("item not found in collection");
  return Models->IndexOf(found);
}

// Gives the inside of an SQL string: "5% o'k" becomes "5%% o''k", and the finder's format pass
// brings the percent sign back to one.
std::string TQORSearch::EncodeQuotes(const std::string& text) {
  std::string quoted;
  for (char ch : text) {
    quoted += ch;
    if (ch == '\'') quoted += '\'';
  }
  return DoublePercents(quoted);
}

std::string TQORSearch::ReverseSortOrder(const std::string& sortFields) {
  std::string reversed;
  // A blank list has to end here: SplitSearchList would give one empty item, and the result would
  // be " DESC ".
  if (Trim(sortFields).empty()) return reversed;
  for (const std::string& item : SplitSearchList(sortFields)) {
    if (!reversed.empty()) reversed += ',';
    // "parcelnbr,taxyeardsc desc" becomes "parcelnbr DESC ,taxyeardsc ASC "; a column without a
    // direction counts as ascending.
    reversed += SortColumnOf(item) + (IsDescendingItem(item) ? " ASC " : " DESC ");
  }
  return reversed;
}

std::string TQORSearch::PropToString(const TPersistent& model, const std::string& propName) {
  const TPropInfo* property = GetPropInfo(model, propName);
  if (property == nullptr)
    throw EAssertionFailed("unknown property name: " + propName + ", ensure that it was declared as Published");
  const Variant value = property->Get(model);
  // The declared kind of the property picks the literal, not the type of the value: numbers stand
  // bare, Date keeps the day alone, DateTime keeps the time too, and other kinds become quoted
  // text.
  switch (property->Kind) {
    case TPropKind::SmallInt:
    case TPropKind::Integer:
    case TPropKind::Int64:
      return std::to_string(value.AsInt64());
    case TPropKind::Float:
      return ExactFloatText(value.AsDouble());
    case TPropKind::Currency:
      return value.AsCurrency().ToString();
    case TPropKind::Date:
      return ToSqlDateString(value.AsDateTime());
    case TPropKind::DateTime:
      return TimeStampLiteral(value.AsDateTime());
    default:
      return "'" + EncodeQuotes(value.AsString()) + "'";
  }
}

std::string TQORSearch::InternalComputeWhereClause(bool prior, const TPersistent& model, const std::string& propNames,
                                                   const std::string& sortFields, bool keyed) const {
  const std::vector<std::string> props = SplitSearchList(propNames);
  const std::vector<std::string> fields = SplitSearchList(sortFields);
  // Fields and properties pair up by position, so a missing name would compare a column with
  // another column's value.
  if (props.size() != fields.size()) throw EAssertionFailed("Must have same number of fields and properties");
  std::vector<std::string> columns;
  std::vector<std::string> literals;
  std::vector<std::string> operators;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    columns.push_back(SortColumnOf(fields[i]));
    literals.push_back(PropToString(model, props[i]));
    // The next page needs ">" on an ascending field and "<" on a descending one; the prior page
    // swaps the two.
    operators.push_back(IsDescendingItem(fields[i]) != prior ? "<" : ">");
  }
  std::string same;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) same += " and ";
    same += columns[i] + "=" + literals[i];
  }
  std::string after;
  // Built from the last field outward, as a later field counts only where the earlier ones tie.
  // For the next page after A = 1 ascending and B = 2 descending, the first pass gives "(B < 2 )"
  // and the second "(A > 1  or ((A = 1) and (B < 2 )))".
  for (std::size_t i = fields.size(); i-- > 0;) {
    if (!after.empty()) after = Formatted(" or ((%s = %s) and %s)", {columns[i], literals[i], after});
    after = Formatted("(%s %s %s %s)", {columns[i], operators[i], literals[i], after});
  }
  // A keyed text admits rows that tie on the sort fields without asking the key test, so the
  // boundary row itself qualifies.
  const std::string second = keyed ? Formatted("((%s) or %s)", {same, after}) : after;
  // In the first half a tie must pass the key test put into "%s", unless keyed; the second half
  // holds the rows to BaseFilter and to the boundary or beyond. The next page after A = 1 with the
  // filter "1=1" gives "( (A=1 and (%s)) or ((A > 1 ))) and (1=1 and ((A=1) or (A > 1 )))".
  // BaseFilter is raw text and is doubled here; string literals come doubled from EncodeQuotes.
  return Formatted("( (%s and (%%s)) or (%s)) and (%s and ((%s) or %s))",
                   {same, second, DoublePercents(BaseFilter), same, after});
}

std::string TQORSearch::ComputeWhereClause(bool prior, const TPersistent& model, const std::string& propNames,
                                           const std::string& sortFields) {
  return InternalComputeWhereClause(prior, model, propNames, sortFields, false);
}

std::string TQORSearch::ComputeWhereClause(bool prior, const Variant& /*keyValue*/, const Variant& sortValue,
                                           const std::string& /*propNames*/, const std::string& sortFields) {
  // The first sort field's column: a comma list is not a column.
  const std::string column = SortColumnOf(SplitSearchList(sortFields).front());
  const std::string strict = prior ? "<" : ">";
  const std::string inclusive = prior ? "<=" : ">=";
  std::string literal;
  switch (sortValue.VarType()) {
    case TVarType::SmallInt:
    case TVarType::Integer:
    case TVarType::Int64:
      literal = std::to_string(static_cast<int32_t>(sortValue.AsInt64()));
      break;
    case TVarType::Double:
      literal = ExactFloatText(sortValue.AsDouble());
      break;
    case TVarType::Date:
      literal = DateValueLiteral(sortValue.AsDateTime());
      break;
    default:
      literal = "'" + EncodeQuotes(sortValue.AsString()) + "'";
  }
  // For column A, value 5 and the next page under "1=1" this gives "( (A = 5 and (%s)) or (A > 5
  // )) and (1=1 and (A >= 5))". The inclusive operator keeps ties in range, and the key slot
  // decides among them.
  std::string where = Formatted("( (%s = %s and (%%s)) or (%s %s %s )) and (%s and (%s %s %s))",
                                {column, literal, column, strict, literal, DoublePercents(BaseFilter), column,
                                 inclusive, literal});
  // Appended as it stands, so the text must bring its own connective, such as a leading " and ".
  if (!AdditionsToWhereClause.empty()) where += DoublePercents(AdditionsToWhereClause);
  return where;
}

void TQORSearch::Filter(const std::string& where, const std::string& /*orderBy*/) {
  // "1=1" is true for every row and keeps the later "and" joins valid SQL when there is no filter.
  BaseFilter = Trim(where).empty() ? "1=1" : where;
}

void TQORSearch::FirstPage(const std::string& /*orderBy*/) { WhereClause = BaseFilter; }

void TQORSearch::NextPage(const TCustomModel& model, const std::string& propNames, const std::string& sortFields) {
  // ComputeWhereClause is virtual, so a TVNSSearch qualifies the sort fields on the way.
  WhereClause = ComputeWhereClause(false, model, propNames, sortFields);
}

void TQORSearch::NextPage(const Variant& keyValue, const Variant& sortValue, const std::string& propNames,
                          const std::string& sortFields) {
  WhereClause = ComputeWhereClause(false, keyValue, sortValue, propNames, sortFields);
}

void TQORSearch::PriorPage(const TCustomModel& model, const std::string& propNames, const std::string& sortFields) {
  WhereClause = ComputeWhereClause(true, model, propNames, sortFields);
}

void TQORSearch::LastPage(const std::string& /*orderBy*/) { WhereClause = BaseFilter + AdditionsToWhereClause; }

// Walks the page for the first row whose text, cut to the length of the value, is not below it.
// Both sides are compared as upper-case text, so the page must ascend in that text order. No page
// or an empty one gives -1.
int TQORSearch::FindNearestIndexOf(const Variant& value, const std::string& propName) const {
  std::string target;
  if (IsIntegerVariant(value)) {
    target = std::to_string(value.AsInt64());
  } else if (value.VarType() == TVarType::Double) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value.AsDouble());
    target = text;
  } else {
    target = value.AsString();
    while (!target.empty() && target.back() == ' ') target.pop_back();
  }
  target = UpperCase(target);
  const std::size_t length = target.size();
  if (Models == nullptr) return -1;
  // Declared outside the loop: a row without the property is compared by the text of the row
  // before it.
  std::string rowText;
  for (int i = 0; i < Models->Count(); ++i) {
    const TCustomModel* row = Models->GetItem(i);
    if (const TPropInfo* property = GetPropInfo(*row, propName)) rowText = Trim(GetPropAsString(row, property, false));
    const std::string prefix = UpperCase(rowText.substr(0, length));
    if (target > prefix) continue;
    if (i > 0) return i;
    // At the first row a partial match may continue on an earlier page: with "Adams" first, "Ad"
    // gives -2 and "Adams" gives 0. With "Baker" second, "Ba" has already returned 1 above.
    return target < UpperCase(rowText) ? -2 : 0;
  }
  return -1;
}

void TQORSearch::KeyedPage(const TCustomModel& model, const std::string& propNames, const std::string& sortFields) {
  WhereClause = InternalComputeWhereClause(false, model, propNames, sortFields, true);
}

bool TQORSearch::PriorExists(const TCustomModel& model, const std::string& propNames, const std::string& sortFields) {
  // The WHERE text alone: a search's PriorPage would also read.
  WhereClause = ComputeWhereClause(true, model, propNames, sortFields);
  return false;
}

TVNSSearch::TVNSSearch(TStorageCore* storage) : FStorage(storage) {}

TVNSSearch::~TVNSSearch() = default;

std::string TVNSSearch::ComputeWhereClause(bool prior, const TPersistent& model, const std::string& propNames,
                                           const std::string& sortFields) {
  // Qualified before the list is split, so the table name reaches the comparisons: with the table
  // "parcel", "parcelnbr desc" is compared as "parcel.parcelnbr".
  return TQORSearch::ComputeWhereClause(prior, model, propNames, BaseTableQualified(sortFields));
}

std::string TVNSSearch::ComputeWhereClause(bool prior, const Variant& keyValue, const Variant& sortValue,
                                           const std::string& propNames, const std::string& sortFields) {
  return TQORSearch::ComputeWhereClause(prior, keyValue, sortValue, propNames, BaseTableQualified(sortFields));
}

// The previous page lives until FPage is assigned, so its rows outlast the finder's read but not
// this call. A null page releases the old one and leaves none. Without a storage, Models points at
// a page this search does not own.
void TVNSSearch::TakePage(TCustomModels* page) {
  Models = page;
  std::shared_ptr<void> taken = page && FStorage ? FStorage->TakeModel(page) : nullptr;
  FPage = std::move(taken);
}

void TVNSSearch::GarbageCollect() {
  // A page taken by TakePage is no longer on the heap and survives this.
  if (FStorage) FStorage->ClearModels();
}

void TVNSSearch::PopulateBaseTableCols() {
  // Writes through FBaseTableCols, so the list must exist; GetBaseTableCols creates it before
  // calling here.
  if (const TPropTable* table = GetOutputClass()) GetPropNames(*table, *FBaseTableCols);
}

TStringList& TVNSSearch::GetBaseTableCols() {
  if (!FBaseTableCols) {
    FBaseTableCols = std::make_unique<TStringList>();
    // Set before filling, so that the names are added under the comparison rule used for later
    // lookups.
    FBaseTableCols->SetCaseSensitive(false);
    PopulateBaseTableCols();
  }
  return *FBaseTableCols;
}

std::string TVNSSearch::BaseTableQualified(const std::string& sortFields) const {
  const std::string table = GetBaseTableName();
  if (sortFields.find('.') != std::string::npos || table.empty()) return sortFields;
  return table + "." + sortFields;
}
