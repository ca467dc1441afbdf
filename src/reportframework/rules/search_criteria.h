#pragma once

#include <cstdint>
#include <string>

#include "ground/values/tdatetime.h"
#include "reportframework/rules/criteria_lists.h"

// The report search criteria: values the filter frames copy in, turned into
// the WHERE text a report procedure takes. Every value reaches the text as a
// literal of its column's domain or as a whole number; list texts are split
// into their keys first (criteria_lists.h).

// The operations the criteria classes share.
class TVNSSearchCriteria {
 public:
  virtual ~TVNSSearchCriteria() = default;

  // alias.column, or the column alone for a blank alias.
  static std::string FieldNameIs(const std::string& column, const std::string& alias);
  // The text between single quotes (inner quotes doubled); a blank text as it is.
  static std::string StringtoSQL(const std::string& text);
  // 'yyyy-mm-dd'.
  static std::string DatetoSQL(TDateTime date);
  // " (" + the items " (column = key) " joined by joiner + ") "; count is the
  // number of keys. An empty list gives an empty clause and 0.
  static void StringToAllClause(const std::string& list, char separator, TCriteriaListKind kind, int& count,
                                std::string& clause, const std::string& joiner, const std::string& column);
  // "((column >= b) and (column <= e))", or one bound; 0 is no bound. A
  // joiner that begins with "!" makes the upper bound strict.
  static void StringToRangeClause(int64_t begin, int64_t end, std::string& clause, const std::string& joiner,
                                  const std::string& column);
  // The same with quoted text bounds; an empty text is no bound.
  static void StringToRangeClause(const std::string& begin, const std::string& end, std::string& clause,
                                  const std::string& joiner, const std::string& column);
  // Blank dates are no bound; the upper bound is the day after end, strict.
  static void StringToRangeClause(const std::string& column, const std::string& joiner, TDateTime begin, TDateTime end,
                                  std::string& clause);
};

// The table or view holding a logical table of the criteria
// ("parceldistricts", "parcelvalues"), read in a transaction of its own.
std::string StringXLate(const std::string& name, const std::string& key);

// Appends condition to where, joined by " and " when where is not empty.
void AddCondition(std::string& where, const std::string& condition);

// What both criteria classes hold of the parcels: the print-by, selection
// and activity values, with the conditions they write alike.
class TParcelSearchCriteria : public TVNSSearchCriteria {
 public:
  // The text, or empty when it is the system's blank parcel number.
  virtual void SetBeginparcelnbr(const std::string& value);
  virtual void SetEndparcelnbr(const std::string& value);

  // Appends the print-by conditions after the parcel range: names,
  // addresses, tax units, districts, multipliers, villages, key lists.
  void AddPrintByConditions(std::string& where, const std::string& alias) const;
  // Value-row conditions S (classes, schools, exemptions, homestead) and
  // class-table conditions C.
  void GetSelectionSQL(std::string& valueRows, std::string& classes) const;
  // The condition of the edit-date procedure over the alias's last-edit
  // columns; empty when no bound, code or user is set.
  std::string GetActivityTypeWhere(const std::string& alias) const;

  std::string XLateKey;
  std::string ParcelDistrictsTable;
  std::string ParcelValuesTable;
  bool UseValues = false;
  bool UseActivity = false;
  std::string ValueYear;
  std::string BeginParcelNbr;
  std::string EndParcelNbr;
  std::string BeginOwnerName;
  std::string EndOwnerName;
  std::string BeginTBillName;
  std::string EndTBillName;
  std::string BeginStreetNbr;
  std::string BeginDirection;
  std::string BeginStreetName;
  std::string EndStreetNbr;
  std::string EndDirection;
  std::string EndStreetName;
  std::string TaxUnits;
  std::string Villages;
  std::string Districts;
  bool AnyDistrict = false;
  bool AllDistricts = false;
  int32_t FileListID = 0;
  int32_t PickListID = 0;
  std::string Multipliers;
  std::string PropertyTypes;
  std::string RollTypes;
  std::string PropertyClasses;
  // Only the listed classes were asked for and none is listed: no parcel
  // qualifies, whatever PropertyClasses holds.
  bool NoPropertyClasses = false;
  std::string Schools;
  std::string TaxExemptionIDs;
  // 0 none, 1 any exemption, 2 full, 3 none (0 %), 4 partial.
  uint8_t HomesteadStatus = 0;
  bool NoAlias = false;
  int32_t BeginAssessed = 0;
  int32_t EndAssessed = 0;
  int32_t BeginTaxable = 0;
  int32_t EndTaxable = 0;
  std::string SwampCode;
  TDateTime BeginLastEditDate = 0;
  TDateTime EndLastEditDate = 0;
  std::string ActivityCodes;
  std::string User1;
  std::string User2;
  bool ExcludeSplitDates = false;

 protected:
  // Every criterion back to empty, 0 or false; the NoAlias switch stays.
  void ClearParcelFields();
  // "p" for a blank alias unless NoAlias.
  std::string AliasIs(const std::string& alias) const;
  // The value conditions; acres by the class's own type.
  std::string ValuesWhere(const std::string& beginAcres, const std::string& endAcres) const;
  // The value year as a whole number; 0 for none or a text that is no year.
  int32_t ValueYearNbr() const;
};

// The parcel-row criteria of the tax-system reports dialog.
class TVNSTaxReportSearchCriteria : public TParcelSearchCriteria {
 public:
  TVNSTaxReportSearchCriteria() { Clear(); }

  void Clear();
  // The whole condition over the parcel rows of alias ("p" when blank and
  // NoAlias is off); empty without criteria.
  std::string GetWhere(const std::string& alias);
  std::string GetPrintByWhere(const std::string& alias) const;
  std::string GetValuesWhere() const;
  // Whether the Values page set a value condition.
  bool HasValueBounds() const;

  double BeginAcres = 0;
  double EndAcres = 0;
  // Compare with the earliest value of the year, else the latest.
  bool CertifiedValues = true;
};
