#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ground/values/currency.h"
#include "ground/values/string_list.h"
#include "importexport/rules/engine/import_number_text.h"

// One elementary item of a COBOL copybook and its text in the last parsed
// record.
struct TCobolFld {
  std::string Name;      // lower case, without the prefix
  int Width = 0;         // characters in the record
  bool Numeric = false;  // the picture begins with 9
  bool Signed = false;   // the picture began with s
  int DecimalPos = 0;    // 1-based position before which the implied point falls; 0: none
  std::string Picture;   // after processing
  std::string Raw;       // empty when the record ended before the field

  // The processed text, trimmed.
  std::string AsString() const;
  // The exact number: 0 for a field the record did not reach; raises
  // EConvertError for any other text that is not a number (blanks too).
  TImportNumber AsNumber() const;
  double AsFloat() const;
  // Raises EConvertError for more than four decimals.
  Currency AsCurrency() const;
  // The processed text; a trailing sign of a picture ending in "+" or "-"
  // moved in front of the trimmed rest.
  std::string NumericRaw() const;
  // The raw text with "." inserted before the implied decimal position.
  std::string ProcessedRaw() const;
};

// A record layout read from a COBOL copybook: the elementary items with a
// PIC clause, in copybook order, and the name=value lines of the last
// parsed record.
class TCobolRec {
 public:
  // Raises EQorFileError "Unable to find "<file>"" for a missing copybook.
  TCobolRec(const std::string& fileName, const std::string& prefix);

  void LoadFormatFromFile(const std::string& fileName, const std::string& prefix);
  // Splits a record line into the fields and the values list; raises
  // EConvertError for a numeric field that is not a number.
  void Parse(const std::string& line);

  const std::vector<TCobolFld>& Fields() const { return FFields; }
  // Null when the layout has no such field.
  const TCobolFld* Field(const std::string& name) const;
  const TStringList& Values() const { return FValues; }

 private:
  std::vector<TCobolFld> FFields;
  TStringList FValues;
};

// The field of one copybook line (only its first 42 characters count);
// false for a line without a PIC clause or a name outside the prefix.
bool ReadCobolField(const std::string& line, const std::string& prefix, TCobolFld& field);
// A number as a plain decimal text: "123.45", "-123", "0".
std::string PlainDecimal(const TImportNumber& number);
// The exact number as money; raises EConvertError for more than four decimals.
Currency NumberToCurrency(const TImportNumber& number);
