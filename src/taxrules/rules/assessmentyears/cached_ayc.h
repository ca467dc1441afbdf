#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/models/views/view_assessmentyearcontrol.h"
#include "ground/values/tdatetime.h"
#include "taxrules/rules/base/cached_table.h"

// One row of VIEW_ASSESSMENTYEARCONTROL; OfficialDate 0 when not official.
struct TAYCRow {
  int AssessmentYear = 0;
  std::string TaxUnit;
  TDateTime OfficialDate = 0;
};

// The assessment years of every tax unit, and when each became official.
// Registered with an alerter it keeps every row of the view in its own
// collection and looks a year of a unit up there with FindItemPK.
// "Today" is the storage's current date (its test date when set).
class TCachedAYC : public TCachedTable {
 public:
  TCachedAYC() : TCachedTable("vns_chg_ayc") {}

  // Reads the whole view when Enabled and Changed.
  void LoadTable();
  // Tentative unless the year's row has an official date on or before today.
  bool IsYearTentative(int year, const std::string& taxUnit);
  // The official date, 0 without a row.
  TDateTime FCVDate(int year, const std::string& taxUnit);
  std::optional<TAYCRow> AYCRow(int year, const std::string& taxUnit);
  // The unit's highest year, 0 when it has none.
  int MaxYear(const std::string& taxUnit);

 private:
  std::optional<TAYCRow> CachedRow(int year, const std::string& taxUnit) const;
  std::unique_ptr<TViewAssessmentyearcontrol> FRows;
};

extern TCachedAYC gCachedAYC;

bool YearIsTentative(int year, const std::string& taxUnit);
TDateTime YearFCVDate(int year, const std::string& taxUnit);
std::optional<TAYCRow> YearAYCRow(int year, const std::string& taxUnit);
// The unit's latest official year, walking down from its highest year while
// the years are tentative and have rows; 0 when there is none.
int LatestOfficialYear(const std::string& taxUnit);
// Whether today is before 1 March of the year (the March board of review).
bool YearIsTentative(int year);
// 1 March of the year; 0 for a year of 0 or less.
TDateTime YearMBORDate(int year);
