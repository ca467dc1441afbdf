#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ground/values/tdatetime.h"

class TQvNameGetparcelnamesResult;
class TVnsGetparcelownerhistoryResult;

constexpr const char* SameAsOwnerText = "Same as Owner";
constexpr const char* DenialNamesMessage = "Use Manage Denials to update Denial Bill Name and Addresses";

// One row of the current-names list.
struct TCurrentNameRow {
  std::string Category;
  std::string Name;
  std::string Label;
  std::string Secure;
  int32_t RecordID = 0;
  bool FromOwner = false;
  int32_t ContactID = 0;
  std::string Phone;
  std::string Fax;
  std::string Email;
};

// The current names as listed: rows copied from the owner only for TBILL,
// the owner's name (copied, or the owner's contact) as "Same as Owner", ADDR
// without a name. `categories` gets every category met (sorted, once each),
// `ownerContactID` the OWNER row's contact (-1 when none). An empty filter
// or "ALL" lists every category.
std::vector<TCurrentNameRow> CurrentNameRows(const std::vector<const TQvNameGetparcelnamesResult*>& rows,
                                             const std::string& filter, std::vector<std::string>& categories,
                                             int32_t& ownerContactID);

// The buttons of the current-names frame for a selected row (none: null).
struct TNameButtons {
  bool AddEnabled = false;
  bool EditEnabled = false;
  bool DeleteVisible = false;
  bool DeleteEnabled = false;
  std::string DeleteCaption = "&Delete";
  bool SameVisible = false;
  bool SameEnabled = false;
};
TNameButtons NameButtons(const TCurrentNameRow* row, int32_t ownerContactID, bool namesRight, bool addressRight,
                         bool pa123Right);

// One row of the historic-names list.
struct THistoricNameRow {
  std::string Category;
  std::string Name;
  TDateTime Effective = 0;
  std::string EffectiveText;
  std::string ThroughText;
  std::string Label;
};

// The earlier names (never the current ones) of the filter's category; every
// category met goes into `categories`.
std::vector<THistoricNameRow> HistoricNameRows(const std::vector<const TVnsGetparcelownerhistoryResult*>& rows,
                                               const std::string& filter, std::vector<std::string>& categories);
// The label: full name, name lines 2 and 3, the street line and city, state
// and ZIP, each on its own line when not empty.
std::string HistoricNameLabel(const TVnsGetparcelownerhistoryResult& row);

// The historic-names columns: 0 category, 1 name, 2 effective date (as
// dates), 3 through date (its text).
bool HistoricNameLess(const THistoricNameRow& a, const THistoricNameRow& b, int column);
