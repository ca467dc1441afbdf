/*
 * Stores report parameters as name and value rows under a drawn ID and removes them again. An ID
 * has to be drawn before rows are written, since WriteRows uses whichever ID is current. Each
 * drawn ID is remembered, so drawing another does not lose track of earlier rows, and the
 * destructor clears them while the storage is active.
 */
#include "reportframework/rules/report_param_criteria.h"

#include <algorithm>

#include "foundation/services/logging/trace.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/own_transaction.h"
#include "data/storage/storage_access.h"

TVNSSyRptParamCriteria::~TVNSSyRptParamCriteria() {
  // An exception leaving a destructor would end the program, so a failed removal is only traced.
  try {
    if (Storage() != nullptr && Storage()->GetActive()) RemoveParamData();
  } catch (const std::exception& error) {
    Trace(std::string("Report parameters not removed: ") + error.what());
  }
}

void TVNSSyRptParamCriteria::GenerateUserID() {
  FParamUserID = Storage()->NewWorkListID('P');
  FDrawnIDs.push_back(FParamUserID);
}

void TVNSSyRptParamCriteria::AddStringRow(TParamRows& rows, const std::string& name, const std::string& value) {
  // Trimming serves the test only; a value that passes is stored with its blanks.
  if (!Trim(value).empty()) rows.emplace_back(UpperCase(name), value);
}

void TVNSSyRptParamCriteria::WriteRows(const TParamRows& rows) {
  if (rows.empty()) return;
  InOwnTransaction(*Storage(), [&](db::Statement& insert) {
    insert.SetSql(
        "insert into SY_RPT_PARAMS (PARAM_ID, PARAM_USER_ID, PARAM_NAME, PARAM_TYPE, PARAM_VALUE_STRING) "
        "values (-1, :PARAM_USER_ID, :PARAM_NAME, :PARAM_TYPE, :PARAM_VALUE_STRING)");
    for (const auto& [name, value] : rows) {
      insert.ParamByName("PARAM_USER_ID").SetInt32(FParamUserID);
      insert.ParamByName("PARAM_NAME").SetString(name);
      insert.ParamByName("PARAM_TYPE").SetString(ParamTypeWord(0));
      insert.ParamByName("PARAM_VALUE_STRING").SetString(value);
      insert.Execute();
      insert.Close();
    }
  });
}

void TVNSSyRptParamCriteria::SetStringParameter(const std::string& name, const std::string& value) {
  TParamRows rows;
  AddStringRow(rows, name, value);
  WriteRows(rows);
}

void TVNSSyRptParamCriteria::SetBooleanParameter(const std::string& name, bool flag) {
  // A false flag does not remove a "Y" row written earlier under the same ID.
  if (flag) SetStringParameter(name, "Y");
}

void TVNSSyRptParamCriteria::RemoveParamData() {
  std::vector<int32_t> ids = FDrawnIDs;
  // After an earlier removal the drawn list is empty but the ID is still current, so it is added
  // here to catch rows written since.
  if (std::find(ids.begin(), ids.end(), FParamUserID) == ids.end()) ids.push_back(FParamUserID);
  InOwnTransaction(*Storage(), [&](db::Statement& remove) {
    remove.SetSql("delete from SY_RPT_PARAMS where PARAM_USER_ID = :PARAM_USER_ID");
    for (int32_t id : ids) {
      remove.ParamByName("PARAM_USER_ID").SetInt32(id);
      remove.Execute();
      remove.Close();
    }
  });
  FDrawnIDs.clear();
}

IPublishedProperties::TPropertyTexts TVNSSyRptParamCriteria::PublishedProperties() const {
  return {{"Param_User_ID", std::to_string(FParamUserID)}};
}

std::string ParamTypeWord(int ordinal) {
  static const char* const words[] = {"string", "integer", "amount", "date", "timestamp", "memo"};
  // The range test keeps an unknown ordinal from reading past the six words.
  return ordinal >= 0 && ordinal < 6 ? words[ordinal] : words[0];
}

std::string YesNoAllName(TVNSYesNoAll value) {
  switch (value) {
    case vnsYes:
      return "vnsYes";
    case vnsNo:
      return "vnsNo";
    case vnsAll:
      return "vnsAll";
    case vnsOnly:
      return "vnsOnly";
  }
  return {};
}

void TQVTaxReportParamCriteria::Clear() {
  Bankruptcy = vnsAll;
  UseAsOfSettlement = false;
}

void TQVTaxReportParamCriteria::SaveToDb() {
  // A fresh ID for each save keeps rows of an earlier save out of this run.
  GenerateUserID();
  TParamRows rows;
  // vnsAll and vnsYes write no row. With the defaults nothing is inserted, though the new ID is
  // still drawn.
  if (Bankruptcy == vnsNo) AddStringRow(rows, "Bankruptcy", "N");
  if (Bankruptcy == vnsOnly) AddStringRow(rows, "Bankruptcy", "O");
  if (UseAsOfSettlement) AddStringRow(rows, "UseAsOfSettlement", "Y");
  WriteRows(rows);
}

IPublishedProperties::TPropertyTexts TQVTaxReportParamCriteria::PublishedProperties() const {
  TPropertyTexts texts = TVNSSyRptParamCriteria::PublishedProperties();
  texts.emplace_back("Bankruptcy", YesNoAllName(Bankruptcy));
  texts.emplace_back("UseAsOfSettlement", PublishedBoolean(UseAsOfSettlement));
  return texts;
}
