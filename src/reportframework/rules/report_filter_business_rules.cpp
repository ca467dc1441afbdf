/*
 * Keeps named report filters in the database: a text for each name and context, and a list of key
 * values stored under the filter's id. Finding and saving cut name and context to the same width,
 * so they agree on which filter is meant. Changes to the filter itself go through a stored
 * procedure inside a TProcedureWork that is applied at the end, while the key values are read and
 * written directly. SaveTheFilter and ApplyTheFilter carry the keys between those detail rows and
 * the caller's key list store.
 */
#include "reportframework/rules/report_filter_business_rules.h"

#include <set>

#include "ground/values/qor_strings_pieces.h"
#include "ground/values/qor_strings_sql.h"
#include "data/models/prefixed_tables/vns_reportfilters.h"
#include "reportframework/rules/own_transaction.h"
#include "reportframework/rules/temp_data_business_rules.h"
#include "data/storage/model_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"

namespace {

// Every search and save must cut to this width: a 70-character name is stored as its first 60, and
// a search for the full text would miss it.
constexpr int NameWidth = 60;

// The tail of the reader that finds a filter by name and context.
std::string FilterByNameTail(const std::string& name, const std::string& context) {
  // The cut is made before the text becomes an SQL literal; the other way round it could take off
  // the closing quote.
  return "from VNS_ReportFilters WHERE Filter_Name = " + ToSqlString(Left(name, NameWidth)) +
         " and Filter_Context = " + ToSqlString(Left(context, NameWidth));
}

}  // namespace

TVNSReportFilterBusinessRules::TVNSReportFilterBusinessRules() : TQORBusinessRules(nullptr) {}

TStorage& TVNSReportFilterBusinessRules::Store() const { return *Storage(); }

// Answers -1 when there is no such filter; SaveFilterText and DeleteFilter both test for that
// value.
int32_t TVNSReportFilterBusinessRules::FilterIDIs(const std::string& name, const std::string& context) {
  TModelFrame frame(Store());
  const TVnsReportfilters* rows = Store().TVnsReportfilters_ByCreateSQL(FilterByNameTail(name, context));
  return rows->Count() > 0 ? int32_t(rows->GetItem(0)->GetFilterId()) : -1;
}

void TVNSReportFilterBusinessRules::FilterValuesAre(const std::string& name, const std::string& context,
                                                    TStringList& lines) {
  // Cleared first, so an unknown filter gives an empty list and not the caller's old lines.
  lines.Clear();
  TModelFrame frame(Store());
  const TVnsReportfilters* rows = Store().TVnsReportfilters_ByCreateSQL(FilterByNameTail(name, context));
  if (rows->Count() > 0) lines.SetText(rows->GetItem(0)->GetFilterText());
}

void TVNSReportFilterBusinessRules::LoadFilters(const std::string& context, TStringList& names) {
  names.Clear();
  InOwnTransaction(Store(), [&](db::Statement& query) {
    query.SetSql("select FILTER_NAME from VNS_REPORTFILTERS where FILTER_CONTEXT = :CONTEXT order by FILTER_NAME");
    query.ParamByName("CONTEXT").SetString(Left(context, NameWidth));
    for (query.Execute(); !query.Eof(); query.Next()) names.Add(query.Fields(0).AsString());
  });
}

void TVNSReportFilterBusinessRules::SaveFilter(const std::string& name, const std::string& context,
                                               const TStringList& lines) {
  SaveFilterText(name, context, lines.Text());
}

void TVNSReportFilterBusinessRules::SaveFilterText(const std::string& name, const std::string& context,
                                                   const std::string& text) {
  // A name already saved in this context keeps its id, and so its detail rows still belong to it;
  // only a name not found takes a new id.
  int32_t id = FilterIDIs(name, context);
  if (id == -1) id = Store().NewWorkListID('F');
  TProcedureWork work(Store(), true);
  Store().SyRptFiltersIu(id, Left(context, NameWidth), Left(name, NameWidth), text);
  work.Apply();
}

// A filter that does not exist is passed over without an error.
void TVNSReportFilterBusinessRules::DeleteFilter(const std::string& name, const std::string& context) {
  const int32_t id = FilterIDIs(name, context);
  if (id == -1) return;
  TProcedureWork work(Store(), true);
  Store().SyRptFiltersD(id);
  work.Apply();
}

bool TVNSReportFilterBusinessRules::FilterExists(int32_t filterID) {
  TModelFrame frame(Store());
  // One row is enough to answer, so a page of a single row is asked for.
  return Store().TVnsReportfilters_ByCreateFirstPage(1, "Filter_ID = " + std::to_string(filterID), "")->Count() > 0;
}

void TVNSReportFilterBusinessRules::SaveTheFilter(TTblSyTempDataBusinessRules& keyLists, int32_t filterID) {
  // Without this test, detail rows could be written for an id that has no filter.
  if (!FilterExists(filterID)) return;
  TStringList keys;
  keyLists.LoadToList(keys);
  SaveDetail(filterID, keys);
}

void TVNSReportFilterBusinessRules::ApplyTheFilter(TTblSyTempDataBusinessRules& keyLists, int32_t filterID,
                                                   TStringList& keys) {
  // An unknown id leaves both keys and the key list store as they were. A known filter without
  // detail rows is different: keys comes back empty and that empty list is saved.
  if (!FilterExists(filterID)) return;
  LoadDetail(filterID, keys);
  keyLists.SaveFromList(keys);
}

// The query sets no order, so callers can't count on the keys coming back as they were saved.
void TVNSReportFilterBusinessRules::LoadDetail(int32_t filterID, TStringList& keys) {
  keys.Clear();
  InOwnTransaction(Store(), [&](db::Statement& query) {
    query.SetSql("select KEYVALUE from SY_RPT_FILTERS_DETAIL where FILTER_ID = :FILTER_ID");
    query.ParamByName("FILTER_ID").SetInt32(filterID);
    for (query.Execute(); !query.Eof(); query.Next()) keys.Add(query.Fields(0).AsString());
  });
}

// Replaces the whole list: the old rows are deleted first, then the new ones inserted with the
// same statement. An empty list therefore just removes what was there.
void TVNSReportFilterBusinessRules::SaveDetail(int32_t filterID, const TStringList& keys) {
  InOwnTransaction(Store(), [&](db::Statement& query) {
    query.SetSql("delete from SY_RPT_FILTERS_DETAIL where FILTER_ID = :FILTER_ID");
    query.ParamByName("FILTER_ID").SetInt32(filterID);
    query.Execute();
    query.Close();
    query.SetSql("insert into SY_RPT_FILTERS_DETAIL (FILTER_ID, KEYVALUE) values (:FILTER_ID, :KEYVALUE)");
    std::set<std::string> written;
    for (int i = 0; i < keys.Count(); ++i) {
      // The cut comes before the duplicate test, so two keys alike in their first 25 characters
      // make one row. The keys "A1", "A1", "B2" write two rows.
      const std::string key = Left(keys[i], 25);
      if (!written.insert(key).second) continue;
      query.ParamByName("FILTER_ID").SetInt32(filterID);
      query.ParamByName("KEYVALUE").SetString(key);
      query.Execute();
      // The statement is closed after each run because the next pass sets its parameters and
      // executes it again.
      query.Close();
    }
  });
}
