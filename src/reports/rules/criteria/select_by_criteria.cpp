/*
 * Writes the state of a selection page into name=value lines and turns such lines into SQL
 * conditions or readable text. The line names are the contract: AddQVSelectByLines writes several
 * of them in a bare and a quoted form, and the builders look them up by name. District lines are
 * read here but come from elsewhere. SelectByParcelSQL returns conditions that each start with "
 * and ", whereas the two receipt builders share ReceiptSQL and return text without a leading one.
 * SelectByPreQAgSQL works from its arguments instead of lines.
 */
#include "reports/rules/criteria/select_by_criteria.h"

#include "ground/values/text_basics.h"
#include "data/dictionary/sql_literals.h"
#include "foundation/services/logging/trace.h"
#include "ground/values/number_texts.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/rules/selection_pages.h"

namespace {

// No items give an empty text even when quoted, which the builders below take as no restriction.
std::string Joined(const std::vector<std::string>& items, bool quoted) {
  std::string text;
  for (const std::string& item : items) {
    if (!text.empty()) text += ",";
    text += quoted ? "'" + item + "'" : item;
  }
  return text;
}

// The list of a line rendered again item by item; the criterion is named
// when an item is refused.
std::string SqlList(const TStringList& lines, const char* name, TCriteriaListKind kind) {
  try {
    return CriteriaSqlList(lines.Values(name), kind);
  } catch (const EReportCriteriaError& error) {
    throw EReportCriteriaError(std::string(name) + ": " + error.what());
  }
}

// A year that cannot be read throws instead of falling back to 0, which would otherwise go into
// the SQL as a real year.
int64_t WholeYear(const std::string& text) {
  int64_t year = 0;
  if (!TryParseInteger(Trim(text), year)) throw EReportCriteriaError("Value year: " + text + " is not a year");
  return year;
}

const char* PercentCondition(const std::string& status) {
  if (status == "I") return " = 100";
  if (status == "E") return " = 0";
  if (status == "A") return " > 0";
  return nullptr;
}

// The conditions of Algorithm 5 and 6 over the receipt's own columns.
std::string ReceiptSQL(const TStringList& lines, const std::string& classSelect, const std::string& exemptionColumn,
                       const std::string& percentColumn) {
  std::vector<std::string> conditions;
  std::vector<std::string> classParts;
  const std::string types = SqlList(lines, "Filter_PropTypeList2", TCriteriaListKind::PropertyType);
  if (!types.empty()) classParts.push_back(" clsq.PropertyType in (" + types + ")");
  const std::string rolls = SqlList(lines, "Filter_RollTypes", TCriteriaListKind::RollType);
  if (!rolls.empty()) classParts.push_back(" clsq.TaxRollCode in (" + rolls + ")");
  // Property types and roll types share one subselect, so a single class row has to satisfy both.
  // Two separate subselects could be met by different rows.
  if (!classParts.empty()) {
    std::string where = classParts[0];
    for (size_t i = 1; i < classParts.size(); ++i) where += " and " + classParts[i];
    // The final parenthesis closes the one that classSelect leaves open after "in".
    conditions.push_back(classSelect + " where " + where + ") ");
  }
  const std::string exemptions = SqlList(lines, "Filter_TaxExemptionID_List", TCriteriaListKind::TaxExemptionID);
  if (!exemptions.empty()) conditions.push_back(" " + exemptionColumn + " in (" + exemptions + ")");
  const std::string classes = SqlList(lines, "Filter_ClassesList2", TCriteriaListKind::PropertyClass);
  if (!classes.empty()) conditions.push_back(" PropertyClass in (" + classes + ")");
  const std::string status = UpperCase(Trim(lines.Values("Filter_HomesteadStatus")));
  if (status == "P") {
    conditions.push_back(" " + percentColumn + " > 0 and " + percentColumn + " < 100");
  } else if (const char* condition = PercentCondition(status)) {
    conditions.push_back(" " + percentColumn + condition);
  }
  const std::string school = SqlList(lines, "Filter_School", TCriteriaListKind::School);
  const std::string schools = SqlList(lines, "Filter_SchoolList", TCriteriaListKind::School);
  // A single school takes precedence over the list. It is compared with "=", so Filter_School must
  // hold just one item, as AddQVSelectByLines writes it.
  if (!school.empty()) {
    conditions.push_back("SchoolDistrict = " + school);
  } else if (!schools.empty()) {
    conditions.push_back("SchoolDistrict in (" + schools + ")");
  }
  std::string sql;
  for (const std::string& condition : conditions) sql += (sql.empty() ? "" : " and ") + condition;
  return sql;
}

}  // namespace

void AddQVSelectByLines(const TQVSelectByState& state, TStringList& lines) {
  const std::string types = Joined(state.PropertyTypes, true);
  lines.Add("Filter_PropTypeList2=" + types);
  // For types R and P the parcel mode writes R,P and the other mode 'R','P'. Outside parcel mode
  // exactly one type goes under PROPERTYTYPE instead, so a reader of Filter_PropTypeList alone
  // would miss it.
  if (state.ParcelReportMode) {
    lines.Add("Filter_PropTypeList=" + Joined(state.PropertyTypes, false));
  } else if (state.PropertyTypes.size() == 1) {
    lines.Add("PROPERTYTYPE=" + state.PropertyTypes.front());
  } else {
    lines.Add("Filter_PropTypeList=" + types);
  }
  lines.Add("Filter_RollTypes=" + Joined(state.RollTypes, false));
  lines.Add("Filter_TaxExemptionID_List=" + Joined(state.ExemptionIDs, false));
  lines.Add("TAXEXEMPTIONS=" + Joined(state.ExemptionCaptions, false));
  switch (state.ExemptionPercent) {
    case TExemptionPercent::Yes:
      lines.Add("Filter_HomesteadStatus=A");
      break;
    case TExemptionPercent::No:
      lines.Add("Filter_HomesteadStatus=E");
      break;
    case TExemptionPercent::Full:
      lines.Add("Filter_HomesteadStatus=I");
      break;
    case TExemptionPercent::Partial:
      lines.Add("Filter_HomesteadStatus=P");
      break;
    // No status line is written for All, so the builders find no letter to make a percent
    // condition from.
    case TExemptionPercent::All:
      break;
  }
  lines.Add("Filter_ClassesList=" + Joined(state.Classes, false));
  lines.Add("Filter_ClassesList2=" + Joined(state.Classes, true));
  lines.Add(std::string("Classes_Exclude=") + (state.ExcludeClasses ? "Y" : "N"));
  lines.Add(std::string("RBALLCLASSES=") + (state.AllClasses ? "Y" : "N"));
  // Schools follow the same split as the property types: bare list in parcel mode, otherwise one
  // school under its own name or a quoted list.
  if (state.ParcelReportMode) {
    lines.Add("Filter_SchoolList=" + Joined(state.Schools, false));
  } else if (state.Schools.size() == 1) {
    lines.Add("Filter_School=" + state.Schools.front());
  } else {
    lines.Add("Filter_SchoolList=" + Joined(state.Schools, true));
  }
}

std::string SelectByParcelSQL(const TStringList& lines, const TSelectBySqlTarget& target) {
  const bool denials = target.TableName == "WG_TAXBILLS_DENIALS_TOTALS";
  const std::string types = SqlList(lines, "Filter_PropTypeList2", TCriteriaListKind::PropertyType);
  const std::vector<std::string> rolls = CriteriaListKeys(lines.Values("Filter_RollTypes"));
  std::string sql;
  // Holds the conditions on a parcel's values, kept apart from sql because with a value year they
  // move into a subselect. Conditions put into sql stay on the outer row.
  std::string values;
  // For the denials table, types and roll types are looked up through Classes and go straight into
  // sql, so a value year does not affect them.
  if (denials) {
    std::vector<std::string> parts;
    if (!types.empty()) parts.push_back(" clsq.PropertyType in (" + types + ")");
    const std::string rollList = SqlList(lines, "Filter_RollTypes", TCriteriaListKind::RollType);
    if (!rollList.empty()) parts.push_back(" clsq.TaxRollCode in (" + rollList + ")");
    if (!parts.empty()) {
      std::string where = parts[0];
      for (size_t i = 1; i < parts.size(); ++i) where += " and " + parts[i];
      sql += " and PropertyClass in (Select clsq.PropertyClass from Classes clsq  where " + where + ") ";
    }
  } else {
    if (!types.empty()) values = " PropertyType in (" + types + ")";
    values += RollTypeClassesSQL(rolls);
  }
  // Exemption and percent conditions apply to these two tables only; with another TableName those
  // lines have no effect. The names are compared with their exact case.
  if (denials || target.TableName == "QV_TAXBILL_PARCEL_OWNERS") {
    const std::string exemptions = SqlList(lines, "Filter_TaxExemptionID_List", TCriteriaListKind::TaxExemptionID);
    if (!exemptions.empty()) sql += " and TaxExemptionId_Current in (" + exemptions + ")";
    const std::string status = UpperCase(Trim(lines.Values("Filter_HomesteadStatus")));
    if (status == "P")
      sql += " and HomesteadPercent_Current > 0 and HomesteadPercent_Current < 100";
    else if (const char* condition = PercentCondition(status))
      sql += std::string(" and HomesteadPercent_Current") + condition;
  }
  const std::string classes = SqlList(lines, "Filter_ClassesList2", TCriteriaListKind::PropertyClass);
  if (!classes.empty()) values += (Trim(values).empty() ? "" : " and ") + std::string(" PropertyClass in (") + classes + ")";
  if (!Trim(values).empty()) {
    // With ValueYear "2020" the conditions are tested on the rows the procedure returns for that
    // parcel, year and flag; without a year they test the outer row directly. The procedure call
    // names qv_parcels outright, so a value year needs a query in which that name is visible.
    if (!Trim(target.ValueYear).empty()) {
      sql += " and ParcelNbr in (select pv.ParcelNbr from jx_parcelvalues_asofyearmbor(qv_parcels.parcelnbr, " +
             IntegerSqlLiteral(WholeYear(target.ValueYear)) + "," + QuotedSqlText(target.ValueFlag, 1) +
             ") pv where " + WhereWithoutLeadingAnd(values) + ")";
    } else {
      sql += " and " + WhereWithoutLeadingAnd(values);
    }
  }
  const std::vector<std::string> districts = CriteriaListKeys(lines.Values("Filter_DistrictsList"), '/');
  const bool all = lines.Values("Filter_Districts_AllYN") == "Y";
  const bool any = lines.Values("Filter_Districts_AnyYN") == "Y";
  // A district list without either flag restricts nothing.
  if (!districts.empty() && (all || any)) {
    const std::string view = !target.UseCodesUnion ? "View_Parcel_Districts"
                             : target.TableName == "QV_TAXBILL_PARCEL_OWNERS" ? "view_taxbillcodes_union"
                                                                               : "view_parcelcodes_union";
    // The column belongs to the view chosen above: the union views are matched on TypeandCode, the
    // plain one on districtcode. Change the two choices together.
    const std::string column = target.UseCodesUnion ? "TypeandCode" : "districtcode";
    std::string conditions;
    for (const std::string& code : districts)
      conditions += (conditions.empty() ? "" : " or ") + std::string("dsq.") + column + " = " +
                    CriteriaListLiteral(code, TCriteriaListKind::District);
    // Any asks for one matching row. All counts the matching rows instead, so three codes need a
    // count of 3; this relies on distinct codes and on one view row per parcel and code.
    if (any)
      sql += " and ParcelNbr in (select dsq.ParcelNbr from " + view + " dsq WHERE " + conditions + ") ";
    else
      sql += " and (select Count(*) from " + view + " dsq WHERE dsq.parcelnbr = " + target.TableName +
             ".parcelnbr and (" + conditions + ")) = " + std::to_string(districts.size());
  }
  Trace("Selection SQL: " + sql);
  return sql;
}

// Differs from the denial-receipt builder in the exemption and percent columns; the lines read and
// the rules applied are the same.
std::string SelectByReceiptSQL(const TStringList& lines) {
  return ReceiptSQL(lines, " PropertyClass in (Select clsq.PropertyClass from Classes clsq ", "TaxExemptionId_Current",
                    "HomesteadPercent_Current");
}

std::string SelectByDTReceiptSQL(const TStringList& lines) {
  return ReceiptSQL(lines, " PropertyClass in (Select clsq.PropertyClass from Classes clsq", "TaxExemptionId",
                    "HomesteadPercent");
}

std::string SelectByPreQAgSQL(TExemptionPercent percent, const std::string& percentColumn,
                              const std::string& exemptionColumn, const std::string& exemptionIDs) {
  std::string percentPart;
  const std::string& c = percentColumn;
  if (!Trim(c).empty()) {
    switch (percent) {
      case TExemptionPercent::Yes:
        percentPart = " (" + c + " > 0) ";
        break;
      case TExemptionPercent::No:
        percentPart = " (" + c + " = 0) ";
        break;
      case TExemptionPercent::Full:
        percentPart = " (" + c + " = 100) ";
        break;
      case TExemptionPercent::Partial:
        percentPart = " (" + c + " > 0 and " + c + " < 100) ";
        break;
      case TExemptionPercent::All:
        break;
    }
  }
  // The IDs are rendered before the column is looked at, so a refused ID throws even when
  // exemptionColumn is blank.
  const std::string ids = CriteriaSqlList(exemptionIDs, TCriteriaListKind::TaxExemptionID);
  if (Trim(exemptionColumn).empty() || ids.empty()) return percentPart;
  const std::string exemptions = "(" + exemptionColumn + " in (" + ids + "))";
  // The outer parentheses keep the pair together when a caller joins it to other conditions.
  return percentPart.empty() ? exemptions : "(" + percentPart + " and " + exemptions + ")";
}

std::string SelectByEnglishSQL(const TStringList& lines, const std::string& rollTypeText,
                               const std::function<std::string(int)>& exemptionCode) {
  std::vector<std::string> parts;
  const std::string types = Trim(lines.Values("Filter_PropTypeList2"));
  if (!types.empty()) {
    std::string bare = types;
    std::erase(bare, '\'');
    parts.push_back("Property Type in (" + bare + ")");
  }
  std::vector<std::string> codes;
  for (const std::string& id : CriteriaListKeys(lines.Values("Filter_TaxExemptionID_List"))) {
    int64_t number = 0;
    // An ID that is not a number is skipped here, while the SQL builders refuse it. exemptionCode
    // must be callable once a numeric ID is present.
    if (TryParseInteger(id, number)) codes.push_back(exemptionCode(static_cast<int>(number)));
  }
  if (!codes.empty()) parts.push_back("Tax Exemption Type in (" + Joined(codes, false) + ")");
  // The roll types come ready-worded from the caller; Filter_RollTypes is not read for this text.
  if (!Trim(rollTypeText).empty()) parts.push_back(rollTypeText);
  const std::string status = UpperCase(Trim(lines.Values("Filter_HomesteadStatus")));
  if (status == "A") parts.push_back("PRE/QAg = Yes");
  if (status == "E") parts.push_back("PRE/QAg = No");
  if (status == "I") parts.push_back("PRE/QAg = Full");
  if (status == "P") parts.push_back("PRE/QAg = Partial");
  // A value other than Y, whatever its case, leads to the class list being spelled out; the two
  // exclusion boxes are described only when all classes are chosen.
  if (UpperCase(Trim(lines.Values("RBALLCLASSES"))) != "Y") {
    std::string classes = lines.Values("Filter_ClassesList2");
    std::erase(classes, '\'');
    parts.push_back("PropertyClass in (" + classes + ")");
  } else {
    const bool noBLLs = UpperCase(Trim(lines.Values("CKBBLLS"))) == "TRUE";
    const bool noRetired = UpperCase(Trim(lines.Values("CKEXCLUDERETIRED"))) == "TRUE";
    // The combined case is tested first, otherwise one of the single wordings would hide the other
    // box.
    if (noBLLs && noRetired) parts.push_back("Exclude Retired, BLL & LHI Classes");
    else if (noRetired) parts.push_back("Exclude Retired Classes");
    else if (noBLLs) parts.push_back("Exclude BLL & LHIs");
  }
  const bool all = UpperCase(Trim(lines.Values("Filter_Districts_AllYN"))) == "Y";
  const bool any = UpperCase(Trim(lines.Values("Filter_Districts_AnyYN"))) == "Y";
  if (!Trim(lines.Values("Filter_DistrictsList")).empty() && (all || any)) {
    std::string districts;
    for (const std::string& code : CriteriaListKeys(lines.Values("Filter_DistrictsList"), '/')) {
      // The list "A/B" reads "Districts = A and Districts = B" for all, and with "or" for any.
      if (!districts.empty()) districts += all ? " and " : " or ";
      districts += "Districts = " + code;
    }
    parts.push_back(districts);
  }
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "\r\n") + part;
  return text;
}
