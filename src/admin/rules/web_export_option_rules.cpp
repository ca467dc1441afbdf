/*
 * Checks and formats the values of the web export page, working on the text alone without state.
 */
#include "admin/rules/web_export_option_rules.h"

#include "admin/rules/collection_option_rules.h"
#include "ground/values/text_basics.h"

bool DistrictIndexAllowed(const std::string& text) {
  if (Trim(text).empty()) return true;
  // Text that is no number falls back to 0, which the range below refuses.
  const int index = IntegerTextOr(text, 0);
  return index >= 1 && index <= 10;
}

int DistrictIndexToStore(bool checked, const std::string& text) {
  if (!checked) return 0;
  constexpr int NoIndex = -2;
  // A blank index is stored as -2, which keeps it distinct from the 0 for unchecked.
  return IntegerTextOr(text, NoIndex);
}

std::string PeriodsToExportText(bool summer, bool winter, bool v) {
  std::string periods = "/";
  if (summer) periods += "S/";
  if (winter) periods += "W/";
  if (v) periods += "V/";
  return periods;
}

std::string LastRunCaption(const std::string& text) {
  return text.empty() ? std::string() : "(last: " + text + " )";
}
