#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The code lists of report criteria as the filter frames write them ('01','02'
// or 01,02) and as saved filters bring them back, turned into SQL in-lists
// whose every item is a literal of its column's domain.

// A criteria text that cannot become SQL; the message is for the clerk.
class EReportCriteriaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The columns whose codes the lists hold.
enum class TCriteriaListKind {
  TaxUnit,
  Village,
  School,
  District,
  PropertyClass,
  PropertyType,
  RollType,
  TaxExemptionID,  // whole numbers
};

// The keys of a list text in order: items split at the separator, each
// trimmed; an item in single quotes is read up to its closing quote ('' for
// one quote). Empty items are dropped.
std::vector<std::string> CriteriaListKeys(std::string_view listText, char separator = ',');
// The key as a literal of the column's domain; raises EReportCriteriaError
// for an exemption ID that is not a whole number.
std::string CriteriaListLiteral(const std::string& key, TCriteriaListKind kind);
// The literals of the list's keys joined by ","; empty for an empty list.
std::string CriteriaSqlList(std::string_view listText, TCriteriaListKind kind, char separator = ',');

// The keys joined by the separator, each in single quotes when quoted.
std::string JoinKeys(const std::vector<std::string>& keys, const std::string& separator, bool quoted);

// Expands ranges of a comma list: "1,3-5" gives "1,3,4,5"; a range whose end
// is below its start, or an item of a "-" without two numbers, gives nothing.
// Raises EReportCriteriaError when the ranges name more than kMaxMultipliers
// numbers.
constexpr int64_t kMaxMultipliers = 10000;
std::string ParseNbrs(std::string_view text);
// A multiplier range: empty, or digits, "," and "-" only with no ",," or "--".
bool IsValidMultiplierRange(std::string_view text);
// The text without its blanks, as the multiplier edit keeps it.
std::string MultiplierRangeText(std::string_view text);
// The multipliers of a valid range as an SQL in-list; raises
// EReportCriteriaError "<text> is not a valid multiplier range." for an
// invalid range or one that names no number.
std::string MultipliersSqlList(std::string_view text);
