/*
 * Converts the export's settings between text and values: slash lists to string lists and back,
 * period codes to years and sort numbers, and dates to text or to the next year. TaxPeriodtoHash
 * builds on WebExpTaxPeriodToYear, so both place a code in the same century.
 */
#include "webexport/rules/web_export_texts.h"

#include <cctype>
#include <cstdio>

#include "ground/values/qor_strings_lists.h"

void DelimToStringList(const std::string& text, TStringList& list) {
  Split(text, "/", list);
  // Deleting from the end keeps the indexes still to be visited valid.
  for (int i = list.Count() - 1; i >= 0; --i)
    if (list[i].find_first_not_of(' ') == std::string::npos) list.Delete(i);
}

std::string StringListToDelim(const TStringList& list) {
  std::string text = "/";
  for (int i = 0; i < list.Count(); ++i) text += (i > 0 ? "/" : "") + list[i];
  text += "/";
  if (list.Count() > 0 && list[0] == "!") text.erase(0, 1);
  return text;
}

int WebExpTaxPeriodToYear(const std::string& code) {
  const std::string digits = code.size() > 1 ? code.substr(1, 2) : std::string();
  int number = 40;
  // At most two characters are left here, so the first and last cover both: S24 gives 2024, S98
  // gives 1998.
  if (!digits.empty() && std::isdigit(static_cast<unsigned char>(digits.front())) &&
      std::isdigit(static_cast<unsigned char>(digits.back())))
    number = std::stoi(digits);
  return number > 39 ? 1900 + number : 2000 + number;
}

int TaxPeriodtoHash(const std::string& code) {
  if (code.empty()) return 0;
  return WebExpTaxPeriodToYear(code) * 100 + (static_cast<unsigned char>(code[0]) - 64);
}

std::string TSumDate(TDateTime date) {
  int year = 0, month = 0, day = 0;
  DecodeDate(date, year, month, day);
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
  return text;
}

TDateTime OneYearLater(TDateTime date) {
  int year = 0, month = 0, day = 0;
  DecodeDate(date, year, month, day);
  const int lastDay = DaysInMonth(year + 1, month);
  return EncodeDate(year + 1, month, day > lastDay ? lastDay : day);
}
