/*
 * Reads county lines through a COBOL copybook instead of a fixed table of positions. ImportStart
 * finds the copybook and builds the parser, ImportLine feeds it each line, and derived readers
 * then fetch fields by name and type. The getters use the parser unchecked, so ImportStart has to
 * run before any of them. Conversion errors are raised again with the field's name in front.
 */
#include "importexport/rules/county/cobol_ascii_importer.h"

#include <cmath>

#include "ground/values/null_values.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/county/manatron_county_import.h"
#include "taxrules/rules/lookups/program_files.h"

namespace {

constexpr const char* kCopybook = "manatron.txt";

}  // namespace

TVNSCobolASCIIImporter::TVNSCobolASCIIImporter(int contentPosition, int contentWidth, std::string prefix)
    : TVNSCountyReader(contentPosition, contentWidth), FFldPrefix(std::move(prefix)) {}

void TVNSCobolASCIIImporter::ImportStart() {
  const auto* manatron = dynamic_cast<const TVNSManatronCountyImportBills*>(GetParent());
  // Folder and file name are joined as they are, so a folder has to end with its path separator.
  CopybookFileName = (manatron ? manatron->CopybookFolder : VNSINIPath()) + kCopybook;
  SetupParser();
}

// The record length is the sum of the widths of the fields the parser holds. A prefix changed by
// SetFldPrefix takes effect only when this runs again.
void TVNSCobolASCIIImporter::SetupParser() {
  FParser = std::make_unique<TCobolRec>(CopybookFileName, FFldPrefix);
  size_t length = 0;
  for (const TCobolFld& field : FParser->Fields()) length += static_cast<size_t>(field.Width);
  SetRecordLength(length);
}

void TVNSCobolASCIIImporter::ImportLine() {
  // The base step comes first, so that the parser splits the line CurrentLine gives after it.
  TVNSCountyReader::ImportLine();
  FParser->Parse(CurrentLine());
}

std::string TVNSCobolASCIIImporter::StrFld(const std::string& name) const {
  const TCobolFld* field = FParser->Field(name);
  return field ? field->AsString() : std::string();
}

TImportNumber TVNSCobolASCIIImporter::NumberFld(const std::string& name) const {
  const TCobolFld* field = FParser->Field(name);
  if (!field) return {};
  try {
    return field->Numeric ? field->AsNumber() : ParseImportNumber(field->AsString());
  } catch (const EConvertError& error) {
    throw EConvertError(name + ": " + error.what());
  }
}

int32_t TVNSCobolASCIIImporter::IntFld(const std::string& name) const {
  const TImportNumber number = NumberFld(name);
  // A value of 1200 with scale -2 is 12 and passes; 1250 with scale -2 is 12.5 and is refused. The
  // limit is symmetric, so -2147483648 is refused too.
  const double value = static_cast<double>(number.Value) * std::pow(10.0, number.Scale);
  if (value != std::trunc(value) || std::fabs(value) > 2147483647.0)
    throw EConvertError(name + ": '" + PlainDecimal(number) + "' is not a valid integer value");
  return static_cast<int32_t>(value);
}

double TVNSCobolASCIIImporter::FloatFld(const std::string& name, int exponent) const {
  TImportNumber number = NumberFld(name);
  // Moving the scale before the conversion avoids a second rounding: 12345 with exponent -4 gives
  // 1.2345.
  number.Scale += exponent;
  return DecimalValue(number);
}

Currency TVNSCobolASCIIImporter::CurrFld(const std::string& name) const {
  try {
    return NumberToCurrency(NumberFld(name));
  } catch (const EConvertError& error) {
    throw EConvertError(name + ": " + error.what());
  }
}

Currency TVNSCobolASCIIImporter::MoneyFld(const std::string& name) const {
  return WholeCents(CurrFld(name), name);
}

TDateTime TVNSCobolASCIIImporter::DateFld(const std::string& name) const {
  const std::string text = StrFld(name);
  if (text.empty() || text == "0" || text == "00000000") return NullDate;
  TDateTime date = 0;
  // The digit test guards std::stoi and the substr calls, since the || below skips them for any
  // other text. "20230230" passes it but is refused as no real date.
  const bool digits = text.size() == 8 && std::all_of(text.begin(), text.end(), IsAsciiDigit);
  if (!digits || !TryEncodeDate(std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)),
                                std::stoi(text.substr(6, 2)), date))
    throw EConvertError(name + ": '" + text + "' is not a valid date");
  return date;
}
