#pragma once

#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "reportframework/rules/activity_codes.h"

// The activity-type page of the report filters without its widgets: which
// activities a dialog offers, the lines, the readable text and the WHERE
// fragment of the parcels with that activity.

// Which activities the owning dialog offers; the first mode that is on
// decides (DS4410, owner history, tax bill, parcel, denial); with none on,
// the tax-bill activities.
struct TEditDateModes {
  bool ShowPayDates = false;
  bool DS4410Mode = false;
  bool OwnerHistoryMode = false;
  bool TaxBillActivitiesOnly = false;
  bool ParcelActivitiesOnly = false;
  bool DenialMode = false;
};

std::vector<TActivityRow> OfferedActivityRows(const TEditDateModes& modes);

// What the page shows.
struct TEditDateState {
  std::string BeginDate;
  std::string EndDate;
  bool AllTypes = true;
  std::vector<std::string> ListedCodes;
  std::vector<std::string> SelectedCodes;
  std::string User1;
  std::string User2;
};

// The codes of EDITDATETYPES: every listed code for "All Activity Types"
// with a date, else the selected ones (none for "All" without dates).
std::string EditDateTypes(const TEditDateState& state);
// "EDITDATETYPES=" and "RBALLACTVTYPES=" (Y or N).
void AddEditDateLines(const TEditDateState& state, TStringList& lines);
// The readable text of the choice; empty when nothing is filtered.
std::string EditDateEnglish(const TEditDateState& state);
// The refusal of OK: a user name without a date range; empty when fine.
std::string EditDateRefusal(const TEditDateState& state);
// The types given to the procedure: "TAXBILL" alone is the bill's own row.
std::string EditDateProcedureTypes(const std::string& types);

// The procedure's input, the dates already read.
struct TEditDateQuery {
  TDateTime Begin = 0;
  TDateTime End = 0;
  std::string Types;
  std::string User1;
  std::string User2;
  std::string TableName;
};

// " and (" + the procedure's condition + ")"; empty without one. Runs the
// procedure in a procedure transaction of the open storage.
std::string EditDateSQL(const TEditDateQuery& query);
// The query of the page's state and lines (EDITDATETYPES); a date box that
// holds no date raises EReportCriteriaError naming it.
TEditDateQuery EditDateQueryOf(const TEditDateState& state, const TStringList& lines, const std::string& tableName);
