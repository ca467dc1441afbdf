#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reportframework/rules/published_properties.h"

// Report parameters stored in SY_RPT_PARAMS under a parameter user ID drawn
// for the run; the report's procedure reads them through the ID. The rows of
// every ID the object drew are removed when it is destroyed.
class TVNSSyRptParamCriteria : public IPublishedProperties {
 public:
  TVNSSyRptParamCriteria() = default;
  virtual ~TVNSSyRptParamCriteria();
  TVNSSyRptParamCriteria(const TVNSSyRptParamCriteria&) = delete;
  TVNSSyRptParamCriteria& operator=(const TVNSSyRptParamCriteria&) = delete;

  // 0 until an ID is drawn.
  int32_t GetParam_User_ID() const { return FParamUserID; }
  // Draws the next ID of a report's parameters for the session (NewWorkListID).
  void GenerateUserID();
  // Writes one "string" row (name upper-cased) unless the trimmed value is empty.
  void SetStringParameter(const std::string& name, const std::string& value);
  // Writes the value "Y" when the flag is set, nothing otherwise.
  void SetBooleanParameter(const std::string& name, bool flag);
  // Deletes the rows of every ID drawn and of the current one, in one transaction.
  void RemoveParamData();

  TPropertyTexts PublishedProperties() const override;

 protected:
  // A parameter row of the current ID: name and value.
  using TParamRows = std::vector<std::pair<std::string, std::string>>;
  static void AddStringRow(TParamRows& rows, const std::string& name, const std::string& value);
  // Inserts the rows under the current ID in one transaction.
  void WriteRows(const TParamRows& rows);

 private:
  int32_t FParamUserID = 0;
  std::vector<int32_t> FDrawnIDs;
};

// The word stored in PARAM_TYPE for a type ordinal: 0 "string", 1
// "integer", 2 "amount", 3 "date", 4 "timestamp", 5 "memo"; "string" otherwise.
std::string ParamTypeWord(int ordinal);

enum TVNSYesNoAll { vnsYes, vnsNo, vnsAll, vnsOnly };
// "vnsYes", "vnsNo", "vnsAll" or "vnsOnly".
std::string YesNoAllName(TVNSYesNoAll value);

// The parameters of the tax-bill reports: bankruptcy and as-of-settlement.
class TQVTaxReportParamCriteria : public TVNSSyRptParamCriteria {
 public:
  TQVTaxReportParamCriteria() { Clear(); }

  // vnsAll and false.
  void Clear();
  // Draws a new ID and writes, in one transaction, "Bankruptcy" = "N" for
  // vnsNo or "O" for vnsOnly, and "UseAsOfSettlement" = "Y" when set.
  void SaveToDb();

  TPropertyTexts PublishedProperties() const override;

  TVNSYesNoAll Bankruptcy = vnsAll;
  bool UseAsOfSettlement = false;
};
