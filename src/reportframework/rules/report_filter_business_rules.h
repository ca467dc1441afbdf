#pragma once

#include <cstdint>
#include <string>

#include "ground/values/string_list.h"
#include "framework/rules/business_rules.h"

class TStorage;
class TTblSyTempDataBusinessRules;

// Saved report filters in VNS_REPORTFILTERS: one text of settings under a
// name in a context (the class name of the dialog that owns it), and
// optionally the parcels of a pick list in SY_RPT_FILTERS_DETAIL. Names and
// contexts are cut to 60 characters, for look-ups as for writing. The text
// is kept in line form here (each line ended by CR LF).
class TVNSReportFilterBusinessRules : public TQORBusinessRules {
 public:
  TVNSReportFilterBusinessRules();

  void Validate() override {}
  void Delete() override {}

  // The filter's ID; -1 when there is none.
  int32_t FilterIDIs(const std::string& name, const std::string& context);
  // The lines of the filter's text; none when there is no such filter.
  void FilterValuesAre(const std::string& name, const std::string& context, TStringList& lines);
  // The names of the context's filters in ascending order.
  void LoadFilters(const std::string& context, TStringList& names);
  // Saves the lines under the name, in place of a filter of that name.
  void SaveFilter(const std::string& name, const std::string& context, const TStringList& lines);
  // The same for a filter dialog's saved form: one line, stored as it is.
  void SaveFilterText(const std::string& name, const std::string& context, const std::string& text);
  // Deletes the filter with its parcels; nothing when there is none.
  void DeleteFilter(const std::string& name, const std::string& context);

  // Key list 2 of keyLists becomes the filter's parcels; nothing when the
  // filter does not exist.
  void SaveTheFilter(TTblSyTempDataBusinessRules& keyLists, int32_t filterID);
  // The filter's parcels that still exist become key list 2 of keyLists;
  // keys receives every saved parcel. Nothing when the filter does not exist.
  void ApplyTheFilter(TTblSyTempDataBusinessRules& keyLists, int32_t filterID, TStringList& keys);

  // The filter's parcels, in the database's order, each in a transaction of
  // its own.
  void LoadDetail(int32_t filterID, TStringList& keys);
  // Replaces the filter's parcels by the keys (a key listed twice is kept once).
  void SaveDetail(int32_t filterID, const TStringList& keys);

 private:
  bool FilterExists(int32_t filterID);
  TStorage& Store() const;
};
