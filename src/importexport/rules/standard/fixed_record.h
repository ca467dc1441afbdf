#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ground/values/currency.h"
#include "ground/values/qor_variant.h"
#include "ground/values/tdatetime.h"

class TPersistent;

// One field of a fixed-width record. A field named after a column (upper
// case) is set on the staged row by that name; others are read by the reader.
struct TRecordField {
  enum class TKind {
    Text,     // as read; codes and names a line may not end inside
    Padded,   // trailing free text padded with blanks: a line may end inside it
    Integer,  // right-aligned digits; blank or other text refuses the line
    Money,    // a decimal number with "." and blanks around it, in whole cents
    Amount,   // a decimal number of at most four decimals (acres)
    Decimal,  // a decimal number of any scale (rates, factors)
    Date,     // the month-name form ("15 JAN 2009"); anything else is the NULL date
    Percent,  // an integer percentage kept as a money-type value
  };
  int Position = 1;  // first character, from 1
  int Width = 0;
  std::string_view Name;
  TKind Kind = TKind::Text;
  bool IsColumn = false;
};

// A field the reader reads, and a field set on the staged row by its column's name.
constexpr TRecordField FieldAt(int position, int width, std::string_view name,
                               TRecordField::TKind kind = TRecordField::TKind::Text) {
  return {position, width, name, kind, false};
}
constexpr TRecordField ColumnAt(int position, int width, std::string_view name, TRecordField::TKind kind) {
  return {position, width, name, kind, true};
}

// A fixed-width record: its fields and the length of its lines (a record
// whose last field may be left off, or whose last text runs on to the end
// of the line, gives the range its lines are written in).
struct TRecordLayout {
  std::span<const TRecordField> Fields;
  size_t Length = 0;
  size_t LongestLength = 0;  // 0: Length
  static constexpr size_t kRunsOn = static_cast<size_t>(-1);
};

// The fields of one line of a fixed-width record, each field's text as wide
// as the field. Characters after the last field are not read; a shorter
// line gives blank texts for the fields it lacks. A line whose end cuts a
// field other than trailing Padded text in two is refused (EConvertError).
class TFixedRecord {
 public:
  TFixedRecord(const TRecordLayout& layout, const std::string& line);

  const std::string& Text(std::string_view name) const;
  // Raise EConvertError naming the field and its text when it does not
  // convert; Money also when the amount holds a fraction of a cent.
  int32_t Integer(std::string_view name) const;
  Currency Amount(std::string_view name) const;
  double Decimal(std::string_view name) const;
  TDateTime Date(std::string_view name) const;
  // The field's value as its kind converts it, money checked for whole cents.
  Variant Value(const TRecordField& field) const;
  // Raise EConvertError when a column field does not convert.
  void CheckColumns() const;
  // Every column field set on the row by its column's name.
  void SetColumns(TPersistent& row) const;

 private:
  const TRecordField& Field(std::string_view name) const;
  const std::string& TextAt(const TRecordField& field) const;

  std::span<const TRecordField> FLayout;
  std::vector<std::string> FTexts;
};

// A record's line from field texts (name=text), each left-aligned in its
// field, numbers right-aligned; blanks elsewhere. For delivering files.
std::string FormatFixedRecord(const TRecordLayout& layout,
                              const std::vector<std::pair<std::string_view, std::string>>& values);
