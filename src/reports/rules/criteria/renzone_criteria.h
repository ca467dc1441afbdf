#pragma once

#include <functional>
#include <string>
#include <vector>

// The zone choices of the renaissance zone report and the conditions they
// add to the WHERE text qv_rpt_renzone_exec runs over its rows (LevyXCode,
// StartTaxYear and LevyXVar, the exemption's final year).
namespace renzone {

// The chosen codes, each a literal of the levy exemption code's domain
// (quotes doubled, cut to the column's width), joined by ","; empty for none.
std::string ZoneList(const std::vector<std::string>& codes);
// The list as the header describes it: its quotes removed ('A','B' gives A,B).
std::string ZoneListText(const std::string& zoneList);

// The zone conditions joined by " and ": the codes of the list, then with
// only `active` the exemptions that run over the year, with only
// `inactive` those whose years lie outside it (one parenthesised
// alternative); both or neither add no year condition.
std::string ZoneConditions(const std::string& zoneList, bool active, bool inactive, int taxYear);
// The dialog's condition with the zone conditions appended after " and ".
std::string WithZoneConditions(const std::string& condition, const std::string& zoneConditions);

// What the zone dialog hands back, written whether OK or Cancel closed it.
struct TZoneChoice {
  std::string ZoneList;
  bool Active = true;
  bool Inactive = true;
};

// The zone dialog's entry point, installed by the windows' layer: opened
// with the tax year's text, answers whether OK closed it. Empty until
// installed.
std::function<bool(const std::string& taxYear, TZoneChoice& choice)>& ZoneDialog();

}  // namespace renzone
