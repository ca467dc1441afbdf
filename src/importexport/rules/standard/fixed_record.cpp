/*
 * Reads and writes fixed-width text records described by a layout. The TFixedRecord constructor
 * cuts a line into one blank-padded text per field, and conversion waits until a value is asked
 * for, so bad numbers show up then and not on construction. Value picks the conversion by the
 * field's kind; CheckColumns runs it for the columns without storing anything, and SetColumns puts
 * the results into a row. FormatFixedRecord goes the other way, from named texts to a line.
 */
#include "importexport/rules/standard/fixed_record.h"

#include <algorithm>
#include <stdexcept>

#include "ground/values/null_values.h"
#include "ground/values/qor_strings_money_dates.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/engine/import_number_text.h"
#include "importexport/rules/engine/import_texts.h"

namespace {

std::string LengthMismatch(size_t length, size_t recordLength) {
  return "the line has " + std::to_string(length) + " characters, its record " + std::to_string(recordLength);
}

// A field the line's end cuts in two would read as another value (a
// right-aligned amount loses its last digits, a code its last letters);
// trailing free text only loses blanks.
const TRecordField* FieldCutInside(std::span<const TRecordField> fields, size_t length) {
  // Positions count from 1. A field at position 11 with width 10 covers offsets 10 to 19, so a
  // line of 11 to 19 characters cuts it, while one of 10 leaves it out whole and one of 20 holds
  // it all.
  for (const TRecordField& field : fields) {
    if (field.Kind == TRecordField::TKind::Padded) continue;
    const auto start = static_cast<size_t>(field.Position - 1);
    if (length > start && length < start + static_cast<size_t>(field.Width)) return &field;
  }
  return nullptr;
}

}  // namespace

// Refuses a line that ends inside a field other than a Padded one. Fields wholly past the end are
// read as blanks, and characters beyond the last field are ignored.
TFixedRecord::TFixedRecord(const TRecordLayout& layout, const std::string& line) : FLayout(layout.Fields) {
  if (const TRecordField* cut = FieldCutInside(FLayout, line.size()))
    throw EConvertError(LengthMismatch(line.size(), layout.Length) + "; it ends before the end of " +
                        std::string(cut->Name));
  FTexts.reserve(FLayout.size());
  for (const TRecordField& field : FLayout) {
    const size_t start = static_cast<size_t>(field.Position - 1);
    // The test on start is needed because substr throws when it begins past the end of the line.
    std::string text = start < line.size() ? line.substr(start, static_cast<size_t>(field.Width)) : std::string();
    text.resize(static_cast<size_t>(field.Width), ' ');
    FTexts.push_back(std::move(text));
  }
}

const TRecordField& TFixedRecord::Field(std::string_view name) const {
  const auto found = std::find_if(FLayout.begin(), FLayout.end(),
                                  [&](const TRecordField& field) { return field.Name == name; });
  // A logic_error, not an EConvertError: an unknown name is a mistake in the calling code, not in
  // the imported line.
  if (found == FLayout.end()) throw std::logic_error("No record field " + std::string(name));
  return *found;
}

const std::string& TFixedRecord::TextAt(const TRecordField& field) const {
  // The index comes from the field's address, so the reference must be to an element of FLayout
  // itself; a copy of the field would give a meaningless index.
  return FTexts[static_cast<size_t>(&field - FLayout.data())];
}

const std::string& TFixedRecord::Text(std::string_view name) const {
  return TextAt(Field(name));
}

namespace {

int32_t IntegerOf(const std::string& raw) {
  const std::string text = Trim(raw);
  const size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // Refuses blank text and a lone sign. The limit of nine digits keeps stoi within 32 bits, as
  // 999999999 is below 2147483647; leading zeros count too, so ten digits are refused even for a
  // small number.
  if (text.size() == digits || text.size() - digits > 9 ||
      !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(), IsAsciiDigit))
    throw EConvertError("'" + text + "' is not a valid integer value");
  return std::stoi(text);
}

Currency AmountOf(const std::string& raw) {
  const std::string text = Trim(raw);
  const std::optional<Currency> amount = Currency::TryParse(text);
  if (!amount) throw EConvertError("'" + text + "' is not a valid floating point value");
  return *amount;
}

TDateTime DateOf(const std::string& raw) {
  const TDateTime date = AlphaMonthStrToDate(raw);
  // A zero result gives NullDate and no error.
  return date == 0 ? NullDate : date;
}

// The conversion's result; its EConvertError names the field.
template <class Convert>
auto Named(std::string_view name, Convert convert) {
  try {
    return convert();
  } catch (const EConvertError& error) {
    // Puts the field's name before the message, which by itself quotes just the text. Other
    // exceptions pass through unchanged.
    throw EConvertError(std::string(name) + ": " + error.what());
  }
}

}  // namespace

int32_t TFixedRecord::Integer(std::string_view name) const {
  return Named(name, [&] { return IntegerOf(Text(name)); });
}

Currency TFixedRecord::Amount(std::string_view name) const {
  const TRecordField& field = Field(name);
  const Currency amount = Named(name, [&] { return AmountOf(TextAt(field)); });
  // Only Money fields go through WholeCents; an Amount field keeps the parsed value as it is.
  return field.Kind == TRecordField::TKind::Money ? WholeCents(amount, name) : amount;
}

double TFixedRecord::Decimal(std::string_view name) const {
  return DecimalNumber(Text(name), name);
}

TDateTime TFixedRecord::Date(std::string_view name) const {
  return DateOf(Text(name));
}

Variant TFixedRecord::Value(const TRecordField& field) const {
  const std::string& text = TextAt(field);
  switch (field.Kind) {
    case TRecordField::TKind::Text:
    case TRecordField::TKind::Padded:
      // Drops trailing blanks but keeps leading ones.
      return Variant(RightTrimmed(text));
    case TRecordField::TKind::Integer:
      // The numeric kinds go back through the accessors by name, so that errors name the field.
      // Names must therefore be unique in a layout, as the lookup stops at the first match.
      return Variant(Integer(field.Name));
    case TRecordField::TKind::Money:
    case TRecordField::TKind::Amount:
      return Variant(Amount(field.Name));
    case TRecordField::TKind::Decimal:
      return Variant(Decimal(field.Name));
    case TRecordField::TKind::Date:
      return Variant::FromDate(DateOf(text));
    case TRecordField::TKind::Percent:
      // The digits are taken as raw Currency units, not as a whole number: "12500" gives 12500
      // units.
      return Variant(Currency::FromUnits(Integer(field.Name)));
  }
  throw std::logic_error("Unknown record field kind");
}

// Converts each column and drops the result; what counts is the exception for a bad one. Fields
// that are not columns are not converted, so errors in them do not show here.
void TFixedRecord::CheckColumns() const {
  for (const TRecordField& field : FLayout)
    if (field.IsColumn) Value(field);
}

// Converts and sets column by column, so a failure midway leaves the earlier columns already set.
// Calling CheckColumns first finds conversion errors while the row is untouched.
void TFixedRecord::SetColumns(TPersistent& row) const {
  for (const TRecordField& field : FLayout)
    if (field.IsColumn) SetPropFromVariant(row, field.Name, Value(field));
}

std::string FormatFixedRecord(const TRecordLayout& layout,
                              const std::vector<std::pair<std::string_view, std::string>>& values) {
  // The line is at least the layout's length and reaches the end of its farthest field: with
  // length 50 and a field at position 48 of width 5, it has 52 characters.
  size_t length = layout.Length;
  for (const TRecordField& field : layout.Fields)
    length = std::max(length, static_cast<size_t>(field.Position - 1 + field.Width));
  std::string line(length, ' ');
  for (const auto& [name, text] : values) {
    const auto field = std::find_if(layout.Fields.begin(), layout.Fields.end(),
                                    [&](const TRecordField& candidate) { return candidate.Name == name; });
    if (field == layout.Fields.end()) throw std::logic_error("No record field " + std::string(name));
    // Longer text keeps its first Width characters, so it cannot run into the next field.
    const std::string cut = text.substr(0, static_cast<size_t>(field->Width));
    const bool right = field->Kind != TRecordField::TKind::Text && field->Kind != TRecordField::TKind::Padded &&
                       field->Kind != TRecordField::TKind::Date;
    // Numeric kinds are right-aligned: "123.45" in a field at position 11 of width 10 starts at
    // offset 10 + 4 = 14 and ends at 19. Text, Padded and Date fields start at the field's first
    // character.
    const size_t start = static_cast<size_t>(field->Position - 1) +
                         (right ? static_cast<size_t>(field->Width) - cut.size() : 0);
    line.replace(start, cut.size(), cut);
  }
  return line;
}
