/*
 * Turns the code lists and multiplier ranges of report criteria into the text of SQL in-lists.
 * CriteriaSqlList splits a list with CriteriaListKeys and renders the keys one by one with
 * CriteriaListLiteral. MultipliersSqlList checks a range with IsValidMultiplierRange and expands
 * it with ParseNbrs. A bad exemption ID, an invalid range or one that is too large raises
 * EReportCriteriaError.
 */
#include "reportframework/rules/criteria_lists.h"

#include "data/dictionary/domain_renderers.h"
#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"

namespace {

bool IsMultiplierChar(char ch) {
  return IsAsciiDigit(ch) || ch == ',' || ch == '-';
}

bool WholeNumber(std::string_view text, int64_t& value) {
  return !text.empty() && TryParseInteger(text, value);
}

}  // namespace

std::vector<std::string> CriteriaListKeys(std::string_view listText, char separator) {
  std::vector<std::string> keys;
  size_t i = 0;
  // Each round reads one item and stops on its separator or at the end: 'O''Neil' , 02 gives
  // O'Neil and 02.
  while (i < listText.size()) {
    while (i < listText.size() && IsBlankOrControl(listText[i])) ++i;
    std::string key;
    if (i < listText.size() && listText[i] == '\'') {
      // A separator inside the quotes belongs to the key, so 'A,B',C gives the two keys A,B and C.
      for (++i; i < listText.size(); ++i) {
        if (listText[i] != '\'') {
          key += listText[i];
        } else if (i + 1 < listText.size() && listText[i + 1] == '\'') {
          key += '\'';
          ++i;
        } else {
          // Steps over the closing quote; anything between it and the next separator is skipped.
          ++i;
          break;
        }
      }
      while (i < listText.size() && listText[i] != separator) ++i;
    } else {
      // With no separator left, find returns npos and the minimum brings it back to the end of the
      // text, so the last item is read whole.
      const size_t end = std::min(listText.find(separator, i), listText.size());
      key = Trim(listText.substr(i, end - i));
      i = end;
    }
    if (!key.empty()) keys.push_back(key);
    ++i;  // past the separator
  }
  return keys;
}

std::string CriteriaListLiteral(const std::string& key, TCriteriaListKind kind) {
  switch (kind) {
    case TCriteriaListKind::TaxUnit:
      return TSystaxunitcodeDomain_AsSqlString(key);
    case TCriteriaListKind::Village:
      return TSysvillagecodeDomain_AsSqlString(key);
    case TCriteriaListKind::School:
      return TSysschooldistrictcodeDomain_AsSqlString(key);
    case TCriteriaListKind::District:
      return TSysdistrictcodeDomain_AsSqlString(key);
    case TCriteriaListKind::PropertyClass:
      return TSyspropertyclasscodeDomain_AsSqlString(key);
    case TCriteriaListKind::PropertyType:
      return TSyspropertytypeDomain_AsSqlString(key);
    case TCriteriaListKind::RollType:
      return TSystaxrollcodeDomain_AsSqlString(key);
    case TCriteriaListKind::TaxExemptionID: {
      int64_t id = 0;
      // The range is tested before the cast to 32 bits, which would otherwise turn a large number
      // into a different ID.
      if (!WholeNumber(key, id) || id < INT32_MIN || id > INT32_MAX)
        throw EReportCriteriaError(key + " is not a valid tax exemption.");
      return TSysidDomain_AsSqlString(static_cast<int32_t>(id));
    }
  }
  // Reached only by a value outside the enumeration, since the cases above all return or raise.
  return {};
}

std::string CriteriaSqlList(std::string_view listText, TCriteriaListKind kind, char separator) {
  std::string list;
  for (const std::string& key : CriteriaListKeys(listText, separator)) {
    if (!list.empty()) list += ',';
    list += CriteriaListLiteral(key, kind);
  }
  return list;
}

std::string ParseNbrs(std::string_view text) {
  std::string result;
  // Counts the numbers that ranges expand to; single items are not counted.
  int64_t count = 0;
  const auto add = [&result](std::string_view item) {
    if (!result.empty()) result += ',';
    result += item;
  };
  size_t start = 0;
  // A text without a further comma puts comma at the size, so start ends one past it and the loop
  // stops.
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view item = text.substr(start, comma - start);
    const size_t dash = item.find('-');
    if (dash == std::string_view::npos) {
      // A single item is copied as it stands, without a check that it is a number;
      // MultipliersSqlList checks the characters beforehand.
      if (!item.empty()) add(item);
    } else {
      int64_t first = 0;
      int64_t last = 0;
      // The second number ends at a further dash, so "3-5-9" expands to 3,4,5. "-5" has no first
      // number and adds nothing.
      const std::string_view rest = item.substr(dash + 1);
      if (WholeNumber(item.substr(0, dash), first) && WholeNumber(rest.substr(0, rest.find('-')), last) &&
          first <= last) {
        // Checked before expanding, so a huge range cannot run away.
        if (last - first >= kMaxMultipliers - count)
          throw EReportCriteriaError(std::string(text) + " names more than " + std::to_string(kMaxMultipliers) +
                                     " multipliers; give a narrower range.");
        // The difference is one less than the count: 1-10000 differs by 9999 and passes the test
        // above, 1-10001 differs by 10000 and raises.
        count += last - first + 1;
        // Stops on the last number itself: n <= last never fails at the
        // largest one.
        for (int64_t n = first;; ++n) {
          add(std::to_string(n));
          if (n == last) break;
        }
      }
    }
    start = comma + 1;
  }
  return result;
}

bool IsValidMultiplierRange(std::string_view text) {
  if (text.empty()) return true;
  // Looks at the characters only: "5-3" passes here although ParseNbrs gets no number from it.
  if (text.find(",,") != std::string_view::npos || text.find("--") != std::string_view::npos) return false;
  for (char ch : text)
    if (!IsMultiplierChar(ch)) return false;
  return true;
}

std::string MultiplierRangeText(std::string_view text) {
  std::string result;
  // "1, 3 - 5" becomes "1,3-5".
  for (char ch : Trim(text))
    if (ch != ' ') result += ch;
  return result;
}

std::string MultipliersSqlList(std::string_view text) {
  // The check lets an empty text and "5-3" through, so it is the empty expansion that makes these
  // raise.
  const std::string list = IsValidMultiplierRange(text) ? ParseNbrs(text) : std::string();
  if (list.empty()) throw EReportCriteriaError(std::string(text) + " is not a valid multiplier range.");
  return list;
}

std::string JoinKeys(const std::vector<std::string>& keys, const std::string& separator, bool quoted) {
  std::string text;
  for (const std::string& key : keys) {
    if (!text.empty()) text += separator;
    text += quoted ? "'" + key + "'" : key;
  }
  return text;
}
