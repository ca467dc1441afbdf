/*
 * Builds the zone part of a report's WHERE text and holds the hook through which a zone dialog is
 * opened. ZoneList turns codes into SQL literals, ZoneConditions wraps that list and adds the year
 * test, and WithZoneConditions appends the result to another condition. An empty text means no
 * restriction at each of these steps.
 */
#include "reports/rules/criteria/renzone_criteria.h"

#include "data/dictionary/domain_renderers.h"
#include "ground/values/text_basics.h"

namespace renzone {

std::string ZoneList(const std::vector<std::string>& codes) {
  std::string list;
  for (const std::string& code : codes) {
    if (!list.empty()) list += ",";
    list += TSysdistrictcodeDomain_AsSqlString(code);
  }
  return list;
}

std::string ZoneListText(const std::string& zoneList) {
  std::string text;
  for (char c : zoneList)
    if (c != '\'') text += c;
  return text;
}

std::string ZoneConditions(const std::string& zoneList, bool active, bool inactive, int taxYear) {
  std::string conditions;
  const auto add = [&conditions](const std::string& condition) {
    if (!conditions.empty()) conditions += " and ";
    conditions += condition;
  };
  const std::string year = std::to_string(taxYear);
  if (!zoneList.empty()) add(" LevyXCode in (" + zoneList + ") ");
  // Both ends count as active: 2020 gives "2020 >= StartTaxYear and 2020 <= LevyXVar".
  if (active && !inactive) add(year + " >= StartTaxYear and " + year + " <= LevyXVar ");
  if (inactive && !active) add("(" + year + " < StartTaxYear or " + year + " > LevyXVar " + ")");
  return conditions;
}

std::string WithZoneConditions(const std::string& condition, const std::string& zoneConditions) {
  if (zoneConditions.empty()) return condition;
  if (condition.empty()) return zoneConditions;
  return condition + " and " + zoneConditions;
}

// The local static makes each call return the same object, so assigning to the result installs the
// dialog. Calling it while still empty throws std::bad_function_call.
std::function<bool(const std::string& taxYear, TZoneChoice& choice)>& ZoneDialog() {
  static std::function<bool(const std::string&, TZoneChoice&)> dialog;
  return dialog;
}

}  // namespace renzone
