/*
 * Turns a copybook into a list of fixed-width fields and cuts record lines by it. ReadCobolField
 * takes name, width and implied decimal position from one copybook line; Parse gives each field
 * its slice of the record, and the field's own methods then insert the point, move a trailing sign
 * and convert. Numbers stay exact, as a whole value and a power of ten, until a float or money is
 * asked for.
 */
#include "importexport/rules/cobol/qor_cobol_parse.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_system.h"
#include "ground/values/tdatetime.h"
#include "ground/values/text_basics.h"

namespace {

constexpr size_t kCopybookColumns = 42;
constexpr size_t kPictureClause = 99;
constexpr size_t kPictureLength = 32;
constexpr int kCurrencyDecimals = 4;

std::string Lowered(std::string text) {
  for (char& ch : text) ch = ch == '\t' ? ' ' : AsciiLower(ch);
  return text;
}

// x(5) becomes xxxxx, 9(3)v99 becomes 999v99; a count that is not a number is 1.
std::string ExpandRepeats(std::string picture) {
  // Each pass replaces one group and the character before it, so the loop ends when no bracket is
  // left. In 9(3)v99 the first four characters become 999. A count of 0 drops the character, and
  // an unclosed bracket stops the expansion.
  for (size_t open = picture.find('('); open != std::string::npos; open = picture.find('(')) {
    const size_t close = picture.find(')', open);
    if (close == std::string::npos) break;
    const std::string count = Trim(picture.substr(open + 1, close - open - 1));
    const bool number = !count.empty() && count.size() <= 4 &&
                        std::all_of(count.begin(), count.end(), IsAsciiDigit);
    const size_t times = number ? std::stoul(count) : 1;
    const std::string repeated = open > 0 ? std::string(times, picture[open - 1]) : std::string();
    const size_t from = open > 0 ? open - 1 : open;
    picture.replace(from, close + 1 - from, repeated);
  }
  return picture;
}

}  // namespace

// For "05 TX-AMT PIC S9(7)V99." the name is tx-amt, the sign is noted and cut, and the picture
// grows to 9999999v99. The v at index 7 gives DecimalPos 8 and is removed, leaving a width of 9:
// neither s nor v takes a column in the record.
bool ReadCobolField(const std::string& line, const std::string& prefix, TCobolFld& field) {
  const std::string text = Lowered(line.substr(0, kCopybookColumns));
  const size_t pic = text.find(" pic ");
  if (pic == std::string::npos) return false;
  std::string name = Trim(text.substr(0, pic));
  // Only the last word before the clause is the name, which drops the level number.
  name = Trim(name.substr(name.rfind(' ') == std::string::npos ? 0 : name.rfind(' ') + 1));
  const std::string lowerPrefix = Lowered(prefix);
  if (!lowerPrefix.empty()) {
    if (name.rfind(lowerPrefix, 0) != 0) return false;
    name.erase(0, lowerPrefix.size());
  }
  std::string picture = Trim(text.substr(pic + 5, kPictureClause)).substr(0, kPictureLength);
  const size_t stop = picture.rfind('.');
  if (stop != std::string::npos) picture.erase(stop);
  field = TCobolFld{};
  field.Name = name;
  field.Signed = !picture.empty() && picture[0] == 's';
  if (field.Signed) picture.erase(0, 1);
  picture = ExpandRepeats(picture);
  const size_t point = picture.find('v');
  if (point != std::string::npos) {
    field.DecimalPos = static_cast<int>(point) + 1;
    picture.erase(point, 1);
  }
  field.Picture = picture;
  field.Width = static_cast<int>(picture.size());
  field.Numeric = !picture.empty() && picture[0] == '9';
  return true;
}

std::string TCobolFld::ProcessedRaw() const {
  const size_t point = static_cast<size_t>(DecimalPos - 1);
  // The point falls after DecimalPos - 1 characters: with DecimalPos 8, 001234567 becomes
  // 0012345.67. A text too short to reach the point is returned unchanged.
  if (DecimalPos < 1 || point > Raw.size()) return Raw;
  return Raw.substr(0, point) + "." + Raw.substr(point);
}

std::string TCobolFld::NumericRaw() const {
  const std::string text = ProcessedRaw();
  const bool trailingSign = Numeric && !Picture.empty() && (Picture.back() == '+' || Picture.back() == '-');
  if (!trailingSign || text.empty()) return text;
  // For a picture such as 9(5)- the text 00123- becomes -00123. A blank in the sign column moves
  // in front too, and AsNumber trims it away.
  return std::string(1, text.back()) + Trim(text.substr(0, text.size() - 1));
}

std::string TCobolFld::AsString() const {
  return Trim(ProcessedRaw());
}

TImportNumber TCobolFld::AsNumber() const {
  if (Raw.empty()) return {};
  return ParseImportNumber(Trim(NumericRaw()));
}

double TCobolFld::AsFloat() const {
  const TImportNumber number = AsNumber();
  return static_cast<double>(number.Value) * std::pow(10.0, number.Scale);
}

Currency TCobolFld::AsCurrency() const {
  return NumberToCurrency(AsNumber());
}

// Value 12345 with scale -2 gives 123.45. Value 5 is first padded to 005 so that a digit stands
// before the point, giving 0.05; trailing zeros go, so 1200 gives 12.
std::string PlainDecimal(const TImportNumber& number) {
  const int decimals = -number.Scale;
  std::string digits = std::to_string(number.Value < 0 ? -number.Value : number.Value);
  if (decimals > 0) {
    if (static_cast<int>(digits.size()) <= decimals) digits.insert(0, static_cast<size_t>(decimals + 1) - digits.size(), '0');
    digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  return (number.Value < 0 && digits != "0" ? "-" : "") + digits;
}

// Money is held in ten-thousandths: 12345 with scale -2 is multiplied by 100 to 1234500. The
// product is formed in 128 bits before it is narrowed. With more than four decimals the surplus
// digits must be zeros, as nothing is rounded.
Currency NumberToCurrency(const TImportNumber& number) {
  const int decimals = -number.Scale;
  if (decimals <= kCurrencyDecimals)
    return Currency::FromRaw(CheckedNarrow(static_cast<__int128>(number.Value) * PowerOfTen(kCurrencyDecimals - decimals)));
  const __int128 divisor = PowerOfTen(decimals - kCurrencyDecimals);
  if (number.Value % divisor != 0)
    throw EConvertError("'" + PlainDecimal(number) + "' has more than " + std::to_string(kCurrencyDecimals) +
                        " decimals");
  return Currency::FromRaw(CheckedNarrow(number.Value / divisor));
}

TCobolRec::TCobolRec(const std::string& fileName, const std::string& prefix) {
  LoadFormatFromFile(fileName, prefix);
}

void TCobolRec::LoadFormatFromFile(const std::string& fileName, const std::string& prefix) {
  CheckFileExists(fileName);
  std::ifstream file(fileName, std::ios::binary);
  if (!file) throw EQorFileError("Unable to open \"" + fileName + "\"");
  // Cleared only once the file is open, so a failed load keeps the earlier layout.
  FFields.clear();
  std::string line;
  while (std::getline(file, line)) {
    TCobolFld field;
    if (ReadCobolField(line, prefix, field)) FFields.push_back(std::move(field));
  }
}

// All slices are cut before any is converted, so when a bad number raises, each field holds this
// record's text while the values list ends before the bad field. A line that ends early leaves
// later fields empty: numeric ones list as 0, others as blank text.
void TCobolRec::Parse(const std::string& line) {
  FValues.Clear();
  size_t start = 0;
  for (TCobolFld& field : FFields) {
    field.Raw = start < line.size() ? line.substr(start, static_cast<size_t>(field.Width)) : std::string();
    start += static_cast<size_t>(field.Width);
  }
  for (const TCobolFld& field : FFields) {
    try {
      FValues.Add(field.Name + "=" + (field.Numeric ? PlainDecimal(field.AsNumber()) : field.AsString()));
    } catch (const EConvertError& error) {
      throw EConvertError(field.Name + ": " + error.what());
    }
  }
}

// Matches the whole lower-case name without its prefix and returns the first hit; the pointer
// holds until the layout is loaded again.
const TCobolFld* TCobolRec::Field(const std::string& name) const {
  for (const TCobolFld& field : FFields)
    if (field.Name == name) return &field;
  return nullptr;
}
