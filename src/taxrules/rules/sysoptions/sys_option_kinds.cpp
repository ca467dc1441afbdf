/*
 * Converts option texts to typed values and typed values to the text that is stored. The readers
 * differ in how they take bad input: the ordinary integer and plain money readers fall back to a
 * value, while the strict integer one throws and names its key. Helpers for folder paths complete
 * the set.
 */
#include "taxrules/rules/sysoptions/sys_option_kinds.h"

#include <cstdio>
#include <limits>

#include "data/dictionary/sql_literals.h"
#include "foundation/services/database/data_folders.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "ground/values/null_values.h"
#include "ground/values/number_texts.h"
#include "ground/values/qor_strings_flags.h"

namespace {

bool ParseSysOptionInteger(std::string_view text, int& result) {
  int64_t value = 0;
  if (!TryParseInteger(text, value)) return false;
  // Checked in 64 bits before narrowing, so 3000000000 is refused rather than wrapped.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
  result = static_cast<int>(value);
  return true;
}

}  // namespace

bool SysOptionYesNo(std::string_view text) { return StrYNToBoolean(text); }

// Everything but an exact "N" is true, including an empty text and "n".
bool SysOptionNotN(std::string_view text) { return text != "N"; }

int SysOptionInteger(std::string_view text, int fallback) {
  int value = 0;
  return ParseSysOptionInteger(text, value) ? value : fallback;
}

int SysOptionStrictInteger(std::string_view key, std::string_view text) {
  int value = 0;
  if (!ParseSysOptionInteger(text, value))
    throw EConvertError("System option " + std::string(key) + " holds '" + std::string(text) +
                        "', which is not a valid integer value");
  return value;
}

Currency SysOptionMoney(std::string_view text) {
  try {
    return StringtoCurr(text);
  } catch (const EAssertionFailed&) {
    // Only an EAssertionFailed ends in the default amount; other exceptions pass through.
    return Currency();
  }
}

Currency SysOptionPlainMoney(std::string_view text) {
  return Currency::TryParse(text).value_or(Currency());
}

TDateTime SysOptionDate(std::string_view text) { return StringtoDate(text); }

std::string SysOptionFlagText(bool value) { return BooleanToStrYN(value); }

std::string SysOptionIntegerText(int value) { return std::to_string(value); }

std::string SysOptionMoneyText(Currency value) { return CurrencySqlLiteral(value); }

std::string SysOptionDateText(TDateTime value) {
  // Both values that stand for no date are stored as an empty text.
  if (value == 0 || value == NullDate) return {};
  int year = 0, month = 0, day = 0;
  DecodeDate(value, year, month, day);
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", month, day, year);
  return text;
}

std::string SysOptionDataFolder(std::string_view subFolder) {
  return WithFolderSeparator(DefaultDataPath()) + std::string(subFolder) + "/";
}

std::string WithFolderSeparator(std::string folder) {
  // A backslash is chosen only when the folder already has one and no slash: "C:\data" gets "\",
  // "data" gets "/", and an empty folder becomes "/".
  const char separator =
      folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos ? '\\' : '/';
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += separator;
  return folder;
}
