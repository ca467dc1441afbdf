/*
 * Turns the choices of the activity-type page into criteria lines, a readable text and a SQL
 * condition. For the condition the order matters: AddEditDateLines writes EDITDATETYPES,
 * EditDateQueryOf reads the types back from those lines but the dates and users from the state,
 * and EditDateSQL passes the query to a database procedure that answers with the condition's text.
 * EditDateRefusal only returns its message, so the caller has to stop on it.
 */
#include "reports/rules/criteria/edit_date_criteria.h"

#include "ground/values/text_basics.h"
#include "data/procedures/procedure_results.h"
#include "reportframework/rules/criteria_lists.h"
#include "reports/rules/criteria/criteria_literals.h"
#include "data/storage/model_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

namespace {

// The position counts from 0 in the "&"-separated sources; a row with fewer sources simply does
// not match.
bool HasSource(const TActivityRow& row, std::size_t position, const std::string& source) {
  const std::vector<std::string> sources = CriteriaListKeys(row.Sources, '&');
  return position < sources.size() && sources[position] == source;
}

bool AnySource(const TActivityRow& row, const std::string& source) {
  for (const std::string& item : CriteriaListKeys(row.Sources, '&'))
    if (item == source) return true;
  return false;
}

// The position matters: for DS4410 only the second or third source counts, for tax bills and
// parcels only the first, while a denial source may stand anywhere. The order of the tests decides
// when several modes are on.
bool Offered(const TActivityRow& row, const TEditDateModes& modes) {
  if (modes.DS4410Mode) return HasSource(row, 1, "DS4410A") || HasSource(row, 2, "DS4410A");
  if (modes.OwnerHistoryMode) return HasSource(row, 0, "OWNERHIST") || HasSource(row, 1, "OWNERHIST");
  if (modes.TaxBillActivitiesOnly) return HasSource(row, 0, "TAXBILL");
  if (modes.ParcelActivitiesOnly) return HasSource(row, 0, "PARCEL");
  if (modes.DenialMode) return AnySource(row, "DENIAL");
  return HasSource(row, 0, "TAXBILL");
}

std::string Range(const std::string& caption, const std::string& begin, const std::string& end) {
  if (!begin.empty() && !end.empty()) return caption + " >= " + begin + " and " + caption + " <= " + end;
  if (!begin.empty()) return caption + " >= " + begin;
  if (!end.empty()) return caption + " < " + end;
  return {};
}

}  // namespace

std::vector<TActivityRow> OfferedActivityRows(const TEditDateModes& modes) {
  std::vector<TActivityRow> rows;
  for (const TActivityRow& row : ActivityRows()) {
    const std::string code = row.Code;
    // The two pay dates need ShowPayDates and must still pass the mode's own test below.
    if ((code == "ACCOUNTINGDATE" || code == "PAYOFFDATE") && !modes.ShowPayDates) continue;
    if (Offered(row, modes)) rows.push_back(row);
  }
  return rows;
}

std::string EditDateTypes(const TEditDateState& state) {
  const bool dated = !Trim(state.BeginDate).empty() || !Trim(state.EndDate).empty();
  // "All" without a date filters nothing, so no codes are written; selected codes are written with
  // or without a date.
  if (state.AllTypes) return dated ? JoinKeys(state.ListedCodes, ",", false) : std::string();
  return JoinKeys(state.SelectedCodes, ",", false);
}

void AddEditDateLines(const TEditDateState& state, TStringList& lines) {
  lines.Add("EDITDATETYPES=" + EditDateTypes(state));
  lines.Add(std::string("RBALLACTVTYPES=") + (state.AllTypes ? "Y" : "N"));
}

std::string EditDateEnglish(const TEditDateState& state) {
  const std::string begin = Trim(state.BeginDate);
  const std::string end = Trim(state.EndDate);
  std::string text;
  if (state.AllTypes) {
    text = Range("Activity Type Date Range:", begin, end);
  } else {
    for (const std::string& code : state.SelectedCodes) {
      // A code without a row, or any code while both dates are blank, adds no text.
      const TActivityRow* row = ActivityRowOfCode(code);
      const std::string part = row ? Range(row->Readable, begin, end) : std::string();
      if (!part.empty()) text += part + "\r\n";
    }
  }
  const std::vector<std::string> users = [&] {
    std::vector<std::string> names;
    for (const std::string& user : {Trim(state.User1), Trim(state.User2)})
      if (!user.empty()) names.push_back(user);
    return names;
  }();
  if (!users.empty()) text += "\r\nUser in (" + JoinKeys(users, ",", false) + ")";
  return text;
}

std::string EditDateRefusal(const TEditDateState& state) {
  const bool user = !Trim(state.User1).empty() || !Trim(state.User2).empty();
  if (user && Trim(state.BeginDate).empty() && Trim(state.EndDate).empty())
    return "You must enter a date range when filtering for a user name.";
  return {};
}

// Only the single type is exchanged; a list such as "TAXBILL,PARCEL" passes unchanged.
std::string EditDateProcedureTypes(const std::string& types) {
  return Trim(types) == "TAXBILL" ? std::string("PARCEL") : types;
}

TEditDateQuery EditDateQueryOf(const TEditDateState& state, const TStringList& lines, const std::string& tableName) {
  TEditDateQuery query;
  query.Begin = TypedCriteriaDate(state.BeginDate, "Beginning Date Range");
  query.End = TypedCriteriaDate(state.EndDate, "Ending Date Range");
  // The types come from the lines, not the state, so EDITDATETYPES must already be there.
  query.Types = lines.Values("EDITDATETYPES");
  query.User1 = Trim(state.User1);
  query.User2 = Trim(state.User2);
  query.TableName = tableName;
  return query;
}

std::string EditDateSQL(const TEditDateQuery& query) {
  const std::string types = EditDateProcedureTypes(query.Types);
  // A date of 0 stands for no bound. With nothing to filter, the storage is not touched at all.
  if (query.Begin == 0 && query.End == 0 && Trim(types).empty() && query.User1.empty() && query.User2.empty())
    return {};
  TStorage& storage = *Storage();
  std::string sql;
  {
    TModelFrame frame(storage);
    // The table name is cut to 20 characters and each user name to 30. The text is copied into the
    // outer variable, so it outlives the frame.
    sql = Trim(storage
                   .JxRptEditdatesSql("or", query.TableName.substr(0, 20), query.Begin, query.End, types,
                                      query.User1.substr(0, 30), query.User2.substr(0, 30))
                   ->SELECTSQL);
  }
  // The parentheses keep an "or" inside the condition from mixing with the conditions it is
  // appended to.
  return sql.empty() ? std::string() : " and (" + sql + ")";
}
