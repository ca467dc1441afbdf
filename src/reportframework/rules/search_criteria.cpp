/*
 * Builds the WHERE text of parcel reports from the criteria fields. GetWhere leads: it looks up
 * the names of the district and value tables, gathers conditions on the parcel row in one text and
 * those on value rows and classes in two others, then nests the latter in sub-selects on the
 * parcel number. The pieces are joined by AddCondition, and a builder with nothing set returns an
 * empty text that it ignores. AddPrintByConditions reads ParcelDistrictsTable, so the lookup has
 * to come before it.
 */
#include "reportframework/rules/search_criteria.h"

#include "data/dictionary/domain_renderers.h"
#include "data/dictionary/sql_literals.h"
#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"
#include "data/procedures/procedure_results.h"
#include "reportframework/rules/own_transaction.h"
#include "data/storage/model_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

std::string LowerText(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = Latin1Lower(c);
  return result;
}

std::string PadRight(std::string text, size_t width, char pad) {
  if (text.size() < width) text.append(width - text.size(), pad);
  return text;
}

std::string PadLeft(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// The sort-address text of a street name and direction.
std::string SortAddress(const std::string& name, const std::string& direction) {
  std::string text = UpperCase(Trim(name));
  const std::string dir = UpperCase(Trim(direction));
  // "main st" with direction "n" gives "MAIN ST", two blanks and "N" filled to two characters. A
  // blank direction adds nothing, not even the two blanks.
  if (!dir.empty()) text += "  " + PadRight(dir, 2, ' ');
  return text;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // does not loop forever. That happens with a blank alias, where "(lasteditdate" is replaced by
  // itself. The searched text must not be empty.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

std::string TVNSSearchCriteria::FieldNameIs(const std::string& column, const std::string& alias) {
  return Trim(alias).empty() ? column : alias + "." + column;
}

std::string TVNSSearchCriteria::StringtoSQL(const std::string& text) {
  return Trim(text).empty() ? text : QuotedSqlMemo(text);
}

std::string TVNSSearchCriteria::DatetoSQL(TDateTime date) {
  return DateSqlLiteral(date);
}

void TVNSSearchCriteria::StringToAllClause(const std::string& list, char separator, TCriteriaListKind kind,
                                           int& count, std::string& clause, const std::string& joiner,
                                           const std::string& column) {
  clause.clear();
  count = 0;
  for (const std::string& key : CriteriaListKeys(list, separator)) {
    // Tested before it is raised, so the joiner stands only between items. Keys A and B give two
    // items and a count of 2, which the all-districts condition compares with its row count.
    if (count++ > 0) clause += joiner;
    clause += " (" + column + " = " + CriteriaListLiteral(key, kind) + ") ";
  }
  if (count > 0) clause = " (" + clause + ") ";
}

namespace {

// The range over two rendered bounds, each given or not.
std::string RangeClause(const std::string& column, const std::string& joiner, const std::string& begin,
                        const std::string& end) {
  // No column or no bound gives an empty clause. The joiner is not written into the text; only its
  // first character matters, as the switch for a strict upper bound.
  if (column.empty()) return {};
  const std::string upper = !joiner.empty() && joiner[0] == '!' ? " < " : " <= ";
  if (!begin.empty() && !end.empty())
    return "((" + column + " >= " + begin + ") and (" + column + upper + end + "))";
  if (!begin.empty()) return "(" + column + " >= " + begin + ")";
  if (!end.empty()) return "(" + column + upper + end + ")";
  return {};
}

}  // namespace

void TVNSSearchCriteria::StringToRangeClause(int64_t begin, int64_t end, std::string& clause,
                                             const std::string& joiner, const std::string& column) {
  clause = RangeClause(column, joiner, begin != 0 ? IntegerSqlLiteral(begin) : "", end != 0 ? IntegerSqlLiteral(end) : "");
}

void TVNSSearchCriteria::StringToRangeClause(const std::string& begin, const std::string& end, std::string& clause,
                                             const std::string& joiner, const std::string& column) {
  clause = RangeClause(column, joiner, begin.empty() ? "" : QuotedSqlMemo(begin), end.empty() ? "" : QuotedSqlMemo(end));
}

void TVNSSearchCriteria::StringToRangeClause(const std::string& column, const std::string& /*joiner*/, TDateTime begin,
                                             TDateTime end, std::string& clause) {
  // The day after the end with "<" takes in every time on the end day: an end of 31 March 2024 is
  // written as < '2024-04-01'. The "!" is fixed here, so the caller's joiner has no effect.
  clause = RangeClause(column, "!", begin != 0 ? DatetoSQL(begin) : "", end != 0 ? DatetoSQL(end + 1) : "");
}

std::string StringXLate(const std::string& name, const std::string& key) {
  std::string result;
  InOwnTransaction(*Storage(), [&](db::Statement& query) {
    query.SetSql("select Result from string_xlate(:NAME_IN, :KEY_IN)");
    query.ParamByName("NAME_IN").SetString(name);
    query.ParamByName("KEY_IN").SetString(key);
    query.Execute();
    // When the procedure returns no row, the result stays empty.
    if (!query.Eof()) result = query.Fields(0).AsString();
  });
  return result;
}

void AddCondition(std::string& where, const std::string& condition) {
  // Callers can pass a builder's result without testing it first. The condition is joined as it
  // stands, so one that contains "or" must bring its own parentheses.
  if (condition.empty()) return;
  if (!where.empty()) where += " and ";
  where += condition;
}

// ---- TParcelSearchCriteria ----

void TParcelSearchCriteria::SetBeginparcelnbr(const std::string& value) {
  // Storing the blank parcel number as an empty text makes it no bound, since GetPrintByWhere
  // skips empty numbers.
  BeginParcelNbr = value == TCachedSysOption().GetBlankParcelNbr() ? "" : value;
}

void TParcelSearchCriteria::SetEndparcelnbr(const std::string& value) {
  EndParcelNbr = value == TCachedSysOption().GetBlankParcelNbr() ? "" : value;
}

void TParcelSearchCriteria::ClearParcelFields() {
  const bool noAlias = NoAlias;
  // The assignment resets the fields of this class only. A derived class has to reset its own, as
  // TVNSTaxReportSearchCriteria::Clear does.
  static_cast<TParcelSearchCriteria&>(*this) = TParcelSearchCriteria();
  NoAlias = noAlias;
}

// A caller that passes a blank alias must name its parcel rows "p" in its query, or set NoAlias to
// get bare column names.
std::string TParcelSearchCriteria::AliasIs(const std::string& alias) const {
  return Trim(alias).empty() && !NoAlias ? "p" : alias;
}

int32_t TParcelSearchCriteria::ValueYearNbr() const {
  int64_t year = 0;
  // A year outside 1 to 9999 counts as none, which also keeps the value within 32 bits.
  return TryParseInteger(Trim(ValueYear), year) && year > 0 && year <= 9999 ? static_cast<int32_t>(year) : 0;
}

void TParcelSearchCriteria::AddPrintByConditions(std::string& where, const std::string& alias) const {
  // Both sides are compared in lower case. The end name is filled with "z" to 40 characters so
  // that longer names beginning with it are included: an end of "Smith" becomes "smith" and 35
  // z's, and "smithson" still falls within the range.
  const auto names = [&](const std::string& column, const std::string& begin, const std::string& end) {
    const std::string lowered = " lower(" + FieldNameIs(column, alias) + ") ";
    if (!begin.empty()) AddCondition(where, lowered + " >= " + TSysownernameDomain_AsSqlString(LowerText(begin)));
    if (!end.empty())
      AddCondition(where, lowered + " <= " + TSysownernameDomain_AsSqlString(PadRight(LowerText(end), 40, 'z')));
  };
  names("ownersortname", BeginOwnerName, EndOwnerName);
  names("tbillsortname", BeginTBillName, EndTBillName);

  const std::string sortAddress = FieldNameIs("propsortaddr", alias);
  if (!Trim(BeginStreetName).empty())
    AddCondition(where, sortAddress + " >= " +
                            TSyspropertyaddressDomain_AsSqlString(SortAddress(BeginStreetName, BeginDirection)));
  // The fill with "z" to 80 characters keeps addresses in the range that begin with the end street
  // and go on with more text.
  if (!Trim(EndStreetName).empty())
    AddCondition(where, sortAddress + " <= " +
                            TSyspropertyaddressDomain_AsSqlString(
                                PadRight(SortAddress(EndStreetName, EndDirection), 80, 'z')));
  const std::string streetNbr = " SubStr255(" + sortAddress + ", 60, 67) ";
  // Street numbers are compared as text, so both bounds are padded on the left to eight
  // characters. Padded, "12" sorts before "100"; unpadded, it would sort after it.
  if (!Trim(BeginStreetNbr).empty())
    AddCondition(where, streetNbr + ">= " + QuotedSqlText(PadLeft(UpperCase(Trim(BeginStreetNbr)), 8), 8));
  if (!Trim(EndStreetNbr).empty())
    AddCondition(where, streetNbr + "<= " + QuotedSqlText(PadLeft(UpperCase(Trim(EndStreetNbr)), 8), 8));

  const std::string parcelNbr = FieldNameIs("parcelnbr", alias);
  const auto inList = [](const std::string& column, const std::string& list) {
    return " " + column + " in ( " + list + ") ";
  };
  const std::string taxUnits = CriteriaSqlList(TaxUnits, TCriteriaListKind::TaxUnit);
  if (!taxUnits.empty()) AddCondition(where, inList(FieldNameIs("taxunit", alias), taxUnits));
  // The sub-select is left open: each use adds its own test and the closing parenthesis.
  // ParcelDistrictsTable must be filled by now, or the text names no table.
  const std::string districtRows = parcelNbr + " in ( select ParcelNbr from " + ParcelDistrictsTable + " WHERE ";
  const std::string districts = CriteriaSqlList(Districts, TCriteriaListKind::District);
  if (!districts.empty() && AnyDistrict) AddCondition(where, districtRows + inList("districtcode", districts) + ") ");
  if (!Trim(Multipliers).empty())
    AddCondition(where, districtRows + inList("FLATRATEMULTIPLIER", MultipliersSqlList(Trim(Multipliers))) + ") ");
  if (!districts.empty() && AllDistricts) {
    // A parcel must have a row for every listed district. The clause picks its rows in any of
    // them, and their number must equal the number of keys: for districts 5 and 7, a parcel that
    // is only in 5 has one row, not two, and drops out. The test counts rows, so it relies on one
    // row per parcel and district.
    int count = 0;
    std::string clause;
    StringToAllClause(Districts, ',', TCriteriaListKind::District, count, clause, " or ", "districtcode");
    // Grouped rather than correlated: without an alias a bare parcelnbr inside
    // the sub-select would name the district row itself.
    AddCondition(where, " (" + parcelNbr + " in (select pd.ParcelNbr from " + ParcelDistrictsTable + " pd WHERE " +
                            clause + " group by pd.ParcelNbr having count(*) = " + std::to_string(count) + ")) ");
  }
  const std::string villages = CriteriaSqlList(Villages, TCriteriaListKind::Village);
  if (!villages.empty()) AddCondition(where, inList(FieldNameIs("villagecode", alias), villages));
  // An ID of 0 or less means no list. With both a file list and a pick list, a parcel has to be in
  // both. The keys are read when the report's query runs, so their rows must still be in
  // sy_temp_data then.
  const auto keyList = [&](int32_t id) {
    if (id > 0)
      AddCondition(where, parcelNbr + " in ( select KeyValue from sy_temp_data where TempDataID = " +
                              IntegerSqlLiteral(id) + ")");
  };
  keyList(FileListID);
  keyList(PickListID);
}

void TParcelSearchCriteria::GetSelectionSQL(std::string& valueRows, std::string& classes) const {
  // Two separate texts, because the conditions apply to different tables: classes holds those on
  // View_Classes, which GetWhere nests inside the value-row conditions.
  valueRows.clear();
  classes.clear();
  const auto add = [](std::string& where, const std::string& column, const std::string& list,
                      TCriteriaListKind kind) {
    const std::string literals = CriteriaSqlList(list, kind);
    if (!literals.empty()) AddCondition(where, " " + column + " in ( " + literals + ") ");
  };
  add(classes, "propertytype", PropertyTypes, TCriteriaListKind::PropertyType);
  add(classes, "taxrollcode", RollTypes, TCriteriaListKind::RollType);
  add(valueRows, "propertyclass", PropertyClasses, TCriteriaListKind::PropertyClass);
  // No row can meet this test. It also makes valueRows non-empty, so GetWhere writes the
  // sub-select, and no parcel comes through it.
  if (NoPropertyClasses) AddCondition(valueRows, " 1 = 0 ");
  add(valueRows, "schooldistrict", Schools, TCriteriaListKind::School);
  add(valueRows, "taxexemptionid", TaxExemptionIDs, TCriteriaListKind::TaxExemptionID);
  // Status 1 includes what 2 and 4 select: 100 percent meets 1 and 2, 50 percent meets 1 and 4,
  // and 0 percent meets only 3. Any other status adds no condition.
  switch (HomesteadStatus) {
    case 1:
      AddCondition(valueRows, " homesteadpercent > 0 ");
      break;
    case 2:
      AddCondition(valueRows, " homesteadpercent = 100 ");
      break;
    case 3:
      AddCondition(valueRows, " homesteadpercent = 0 ");
      break;
    case 4:
      AddCondition(valueRows, " (homesteadpercent > 0) and (HomesteadPercent < 100) ");
      break;
    default:
      break;
  }
}

std::string TParcelSearchCriteria::ValuesWhere(const std::string& beginAcres, const std::string& endAcres) const {
  std::string where;
  // 0 means that the bound is not set, so a bound of exactly 0 cannot be asked for. The acre
  // bounds below arrive as finished literals, with an empty text for no bound.
  const auto bound = [&where](const std::string& test, int64_t value) {
    if (value != 0) AddCondition(where, " (" + test + IntegerSqlLiteral(value) + ") ");
  };
  bound("assessed >= ", BeginAssessed);
  bound("assessed <= ", EndAssessed);
  bound("taxable >= ", BeginTaxable);
  bound("taxable <= ", EndTaxable);
  if (!beginAcres.empty()) AddCondition(where, " (describedacres >= " + beginAcres + ") ");
  if (!endAcres.empty()) AddCondition(where, " (describedacres <= " + endAcres + ") ");
  if (!Trim(SwampCode).empty()) AddCondition(where, " (swampcode = " + TParcelsSwampcodeDomain_AsSqlString(SwampCode) + ") ");
  if (ExcludeSplitDates) AddCondition(where, " (splitdate <> " + DatetoSQL(0) + ") ");
  return where;
}

std::string TParcelSearchCriteria::GetActivityTypeWhere(const std::string& alias) const {
  // With nothing set, the procedure is not called at all.
  if (BeginLastEditDate == 0 && EndLastEditDate == 0 && Trim(ActivityCodes).empty() && Trim(User1).empty() &&
      Trim(User2).empty())
    return {};
  TStorage& storage = *Storage();
  std::string sql;
  {
    // sql is declared outside this block so that the text outlives the frame. The alias is cut to
    // 20 characters and each user to 30 for the call, while the replacements below use the whole
    // alias.
    TModelFrame frame(storage);
    sql = storage.JxRptEditdatesSql(" or ", alias.substr(0, 20), BeginLastEditDate, EndLastEditDate, ActivityCodes,
                                    User1.substr(0, 30), User2.substr(0, 30))
              ->SELECTSQL;
  }
  if (Trim(sql).empty()) return {};
  // The opening parenthesis is part of the search, so only a bare column right behind one gets the
  // alias; "(p.lasteditdate" would be left alone.
  sql = ReplaceAll(sql, "(lasteditdate", "(" + FieldNameIs("lasteditdate", alias));
  sql = ReplaceAll(sql, "(lastedituser", "(" + FieldNameIs("lastedituser", alias));
  // The procedure was given " or " as its joiner, so the whole text is wrapped before AddCondition
  // puts an " and " in front of it.
  return " (" + sql + ") ";
}

// ---- TVNSTaxReportSearchCriteria ----

void TVNSTaxReportSearchCriteria::Clear() {
  ClearParcelFields();
  BeginAcres = 0;
  EndAcres = 0;
  CertifiedValues = true;
}

std::string TVNSTaxReportSearchCriteria::GetPrintByWhere(const std::string& alias) const {
  std::string where;
  // GetSubParcelSQL is given the alias with its dot, whereas FieldNameIs adds the dot itself.
  const std::string prefix = Trim(alias).empty() ? "" : alias + ".";
  if (!BeginParcelNbr.empty()) AddCondition(where, GetSubParcelSQL(BeginParcelNbr, ">=", prefix));
  if (!EndParcelNbr.empty()) AddCondition(where, GetSubParcelSQL(EndParcelNbr, "<=", prefix));
  AddPrintByConditions(where, alias);
  return where;
}

std::string TVNSTaxReportSearchCriteria::GetValuesWhere() const {
  // 0 acres is passed as an empty text, which ValuesWhere takes as no bound.
  return ValuesWhere(BeginAcres != 0 ? NumberSqlLiteral(BeginAcres) : "",
                     EndAcres != 0 ? NumberSqlLiteral(EndAcres) : "");
}

bool TVNSTaxReportSearchCriteria::HasValueBounds() const {
  // GetWhere ignores the value fields while UseValues is off, so bounds still held in them do not
  // count here either.
  return UseValues && !GetValuesWhere().empty();
}

std::string TVNSTaxReportSearchCriteria::GetWhere(const std::string& aliasGiven) {
  // Both names are looked up again on each call, so XLateKey has to be set before it.
  // GetPrintByWhere below already writes ParcelDistrictsTable into its text.
  ParcelDistrictsTable = StringXLate("parceldistricts", XLateKey);
  ParcelValuesTable = StringXLate("parcelvalues", XLateKey);
  const std::string alias = AliasIs(aliasGiven);
  std::string where = GetPrintByWhere(alias);
  std::string valueRows;
  std::string classes;
  GetSelectionSQL(valueRows, classes);
  if (UseValues) AddCondition(valueRows, GetValuesWhere());
  if (UseActivity) AddCondition(where, GetActivityTypeWhere(alias));
  const int32_t year = ValueYearNbr();
  const std::string parcelNbr = FieldNameIs("parcelnbr", alias);
  // A value year ties every value-row condition to that year's certified or
  // current row; with no value-row condition it narrows nothing.
  if (year != 0 && (!valueRows.empty() || !classes.empty())) {
    // The row itself is of that year: another year's row can share the chosen date.
    AddCondition(valueRows, " (TaxYear = " + IntegerSqlLiteral(year) + ") ");
    // Of a year's rows dated 1 March and 1 June, certified values take the March row and current
    // values the June row. Without an alias the outer parcel number is qualified by the table's
    // name, because a bare parcelnbr would name the row of pv itself.
    AddCondition(valueRows, std::string(" (AsOfDate = ") + "(select " + (CertifiedValues ? "min" : "max") +
                                "(AsOfDate) from parcelvalues pv where pv.TaxYear = " + IntegerSqlLiteral(year) +
                                " and pv.Parcelnbr = " +
                                (Trim(alias).empty() ? ParcelValuesTable + ".parcelnbr" : parcelNbr) + ")" + ") ");
  }
  // The class conditions are tested through the PropertyClass of the value row, so with a value
  // year they apply to the class the parcel had in that year's chosen row.
  if (!classes.empty())
    AddCondition(valueRows, " (PropertyClass in (select PropertyClass from View_Classes WHERE " + classes + ")) ");
  // Without a value year the same conditions are tested on the parcels table, where the alias
  // names the inner row. When valueRows is empty no sub-select is written, so parcels without
  // value rows are not dropped.
  if (!valueRows.empty())
    AddCondition(where, " (" + parcelNbr + " in (select ParcelNbr from " +
                            (year != 0 ? ParcelValuesTable : "parcels " + alias) + " WHERE " + valueRows + ")) ");
  return where;
}
