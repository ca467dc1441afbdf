/*
 * Rewrites a contact's street number and street name in place; FractionText decides for both which
 * characters are fractions.
 */
#include "importexport/rules/batches/import_fractions.h"

#include <string>

#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"

namespace {

constexpr char kOneHalf = '\xAB';
constexpr char kOneQuarter = '\xAC';
constexpr size_t kStreetNameWidth = 40;

const char* FractionText(char ch) {
  if (ch == kOneHalf) return "1/2";
  if (ch == kOneQuarter) return "1/4";
  return nullptr;
}

}  // namespace

void FixImportFractions(TStringList& values) {
  std::string number = Trim(values.Values("STREETNBR"));
  if (!number.empty()) {
    // Only the last character counts, and trimming keeps a trailing blank from hiding it.
    if (const char* fraction = FractionText(number.back())) {
      number.pop_back();
      values.SetValue("STREETNBR", number);
      values.SetValue("FRACTIONAL", fraction);
    }
  }
  const std::string name = values.Values("STREETNAME");
  std::string written;
  for (char ch : name) {
    if (const char* fraction = FractionText(ch)) {
      // A blank is added only where none stands, so "MAIN\xAB" and "MAIN \xAB" both give "MAIN
      // 1/2".
      if (!written.empty() && written.back() != ' ') written += ' ';
      written += fraction;
    } else {
      written += ch;
    }
  }
  // The cut comes last because each fraction written out lengthens the name by two or three
  // characters.
  if (!name.empty()) values.SetValue("STREETNAME", written.substr(0, kStreetNameWidth));
}
