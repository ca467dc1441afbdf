#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ground/values/string_list.h"
#include "platform/report/table.h"

// The NAME=VALUE lines of a tax report filter as readable caption and value
// pairs, for the statistics graphs' filter page and printed criteria.
class TQVRptTaxReportFilterCriteria {
 public:
  // Builds the captions, then the values, from the filter lines.
  void Execute();
  // The caption list, and the value list at the same positions.
  void GetFieldNames();
  void GetFieldValues();
  // A table with text columns FieldNames and FieldValues emptied and given
  // a row per caption; a table without those columns is left alone.
  void ExecuteAndLoad(report::Table& table);

  std::string ParcelRangeIs() const;
  std::string PropertyAddressRangeIs() const;
  std::string GetPropertyClassList() const;
  std::string GetTaxExemptionList() const;
  std::string GetHomesteadStatus() const;

  TStringList FilterLines;
  TStringList FieldNames;
  TStringList FieldValues;
  // The empty parcel number of the system options; read from them when the
  // storage is open and this is left empty.
  std::string BlankParcelNbr;

 private:
  std::string Value(const char* name) const { return FilterLines.Values(name); }
  void Add(const char* caption, const std::string& value);
  void BuildEntries();

  std::vector<std::pair<std::string, std::string>> FEntries;
};
