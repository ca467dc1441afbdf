/*
 * Cuts one line of a fixed-width file into texts and converts them to typed values on demand;
 * FormatFixedRecord goes the other way and builds a line from name and text pairs. The constructor
 * does all the cutting, so the readers only find a stored text by its field and convert it.
 * SetColumns runs the same conversions over a whole layout to fill a row. Text that will not
 * convert raises EConvertError, while a name the layout lacks is a std::logic_error.
 */
#include "importexport/standard/fixed_record.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/values/null_values.h"
#include "foundation/values/qor_strings_money_dates.h"
#include "foundation/values/qor_typinfo.h"
#include "foundation/values/text_basics.h"
#include "importexport/engine/import_texts.h"

TFixedRecord::TFixedRecord(std::span<const TRecordField> layout, const std::string& line) : FLayout(layout) {
  FTexts.reserve(layout.size());
  for (const TRecordField& field : layout) {
    // Positions count from 1. A field starting past the end of the line gives an empty text, and
    // one that is cut off gives what is there: position 25, width 3 on a 26-character line yields
    // two characters.
    const size_t start = static_cast<size_t>(field.Position - 1);
    FTexts.push_back(start < line.size() ? line.substr(start, static_cast<size_t>(field.Width)) : std::string());
  }
}

const TRecordField& TFixedRecord::Field(std::string_view name) const {
  const auto found = std::find_if(FLayout.begin(), FLayout.end(),
                                  [&](const TRecordField& field) { return field.Name == name; });
  if (found == FLayout.end()) throw std::logic_error("No record field " + std::string(name));
  return *found;
}

const std::string& TFixedRecord::TextAt(const TRecordField& field) const {
  // The index comes from the field's address, so the field must be an element of FLayout itself; a
  // copy of one would index at random.
  return FTexts[static_cast<size_t>(&field - FLayout.data())];
}

const std::string& TFixedRecord::Text(std::string_view name) const {
  return TextAt(Field(name));
}

namespace {

int32_t IntegerOf(const std::string& raw) {
  const std::string text = Trim(raw);
  const size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // One sign and one to nine digits are accepted, so blank text and a lone "-" raise. The
  // nine-digit limit keeps std::stoi within 32 bits.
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
  // A zero date becomes NullDate, so callers have one value to test for "no date".
  return date == 0 ? NullDate : date;
}

}  // namespace

int32_t TFixedRecord::Integer(std::string_view name) const {
  return IntegerOf(Text(name));
}

Currency TFixedRecord::Amount(std::string_view name) const {
  return AmountOf(Text(name));
}

TDateTime TFixedRecord::Date(std::string_view name) const {
  return DateOf(Text(name));
}

Variant TFixedRecord::Value(const TRecordField& field) const {
  const std::string& text = TextAt(field);
  switch (field.Kind) {
    case TRecordField::TKind::Text:
      return Variant(RightTrimmed(text));
    case TRecordField::TKind::Integer:
      return Variant(IntegerOf(text));
    case TRecordField::TKind::Amount:
      return Variant(AmountOf(text));
    case TRecordField::TKind::Date:
      return Variant::FromDate(DateOf(text));
    case TRecordField::TKind::Percent:
      // The digits go to FromUnits as a unit count, so a decimal point, which Amount may contain,
      // raises here.
      return Variant(Currency::FromUnits(IntegerOf(text)));
  }
  throw std::logic_error("Unknown record field kind");
}

void TFixedRecord::SetColumns(TPersistent& row) const {
  for (const TRecordField& field : FLayout) {
    if (!field.IsColumn) continue;
    try {
      SetPropFromVariant(row, field.Name, Value(field));
    } catch (const EConvertError& error) {
      // The field name is put in front because the conversion message holds only the bad text.
      // Columns set before the failing one keep their new values.
      throw EConvertError(std::string(field.Name) + ": " + error.what());
    }
  }
}

std::string FormatFixedRecord(std::span<const TRecordField> layout,
                              const std::vector<std::pair<std::string_view, std::string>>& values) {
  int length = 0;
  // The line reaches to the furthest field end, whatever the order of the layout; fields without a
  // value stay blank.
  for (const TRecordField& field : layout) length = std::max(length, field.Position - 1 + field.Width);
  std::string line(static_cast<size_t>(length), ' ');
  for (const auto& [name, text] : values) {
    const auto field = std::find_if(layout.begin(), layout.end(),
                                    [&](const TRecordField& candidate) { return candidate.Name == name; });
    if (field == layout.end()) throw std::logic_error("No record field " + std::string(name));
    const std::string cut = text.substr(0, static_cast<size_t>(field->Width));
    const bool right = field->Kind == TRecordField::TKind::Integer || field->Kind == TRecordField::TKind::Amount ||
                       field->Kind == TRecordField::TKind::Percent;
    // Numbers are set flush right and the rest flush left. "7" in a field at position 25, width 3
    // starts at offset 24 + 3 - 1 = 26, the field's last character. Text wider than the field has
    // already lost its tail.
    const size_t start = static_cast<size_t>(field->Position - 1) +
                         (right ? static_cast<size_t>(field->Width) - cut.size() : 0);
    line.replace(start, cut.size(), cut);
  }
  return line;
}
