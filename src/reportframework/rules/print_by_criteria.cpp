/*
 * Turns the choices of a print-by state into name=value lines, SQL conditions, a printable English
 * text and the fields of a search criteria object. Parcel, name and address ranges are read from
 * the state itself. The code filters and key-list IDs of the SQL and the English text are read
 * back from criteria lines, so AddPrintByLines or an equal source must have filled that list
 * first. A blank choice adds no condition and no English line.
 */
#include "reportframework/rules/print_by_criteria.h"

#include "data/dictionary/domain_renderers.h"
#include "data/dictionary/sql_literals.h"
#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/rules/search_criteria.h"
#include "taxrules/rules/lookups/tax_utilities.h"

namespace {

// Only lengthens: text already at or over the width comes back unchanged, never cut.
std::string PadRight(std::string text, size_t width, char pad) {
  if (text.size() < width) text.append(width - text.size(), pad);
  return text;
}

// The typed part of a parcel edit; empty for a blank edit or the blank mask.
std::string SignificantParcelNbr(const std::string& text, const TParcelNbrSettings& settings) {
  // The mask is compared with the text exactly as typed, before any trimming. An empty result
  // means that this side of the range is open, for the SQL and the English text alike.
  if (Trim(text).empty() || text == settings.BlankParcelNbr) return {};
  return GetPartialParcelNbr(text, settings.BlankParcelNbr);
}

// The single-value or list line of a check list.
void AddCodeLines(const TPrintByState& state, TStringList& lines, const std::string& single,
                  const std::vector<std::string>& keys) {
  // Twin or UnquotedLists forces the List form even for one key. Otherwise a single key gets the
  // plain line, and no keys at all still write a List line, so the name is present either way.
  if (state.Twin || state.UnquotedLists)
    lines.Add(single + "List=" + JoinKeys(keys, ",", false));
  else if (keys.size() == 1)
    lines.Add(single + "=" + keys[0]);
  else
    lines.Add(single + "List=" + JoinKeys(keys, ",", true));
}

// " and <column> in (...)" from a single-value or list line.
void AddCodeCondition(std::string& sql, const TStringList& criteria, const std::string& single,
                      const std::string& column, TCriteriaListKind kind) {
  // The single-value line wins; the List line is read only when it is blank. An empty literal adds
  // nothing, which leaves the column unrestricted and avoids an invalid "in ()".
  const std::string value = Trim(criteria.Values(single));
  const std::string list = value.empty() ? CriteriaSqlList(criteria.Values(single + "List"), kind)
                                         : CriteriaListLiteral(value, kind);
  if (!list.empty()) sql += " and " + column + " in (" + list + ")";
}

// Puts the line break before a line, not after it, so the text has no leading or trailing break.
// Empty lines are dropped, which lets callers pass a range or address without testing it.
void AddLine(std::string& text, const std::string& line) {
  if (line.empty()) return;
  if (!text.empty()) text += "\r\n";
  text += line;
}

void AddCodeEnglish(std::string& text, const TStringList& criteria, const std::string& single,
                    const std::string& label) {
  const std::string value = Trim(criteria.Values(single));
  if (!value.empty()) {
    AddLine(text, label + " = " + value);
    return;
  }
  std::string list;
  // The List line may carry quotes meant for SQL; they are left out of the printed text.
  for (char c : criteria.Values(single + "List"))
    if (c != '\'') list += c;
  if (!Trim(list).empty()) AddLine(text, label + " in (" + Trim(list) + ")");
}

// The range line "<label> >= b and <label> <= e", or one side.
std::string RangeEnglish(const std::string& label, const std::string& begin, const std::string& end) {
  if (!begin.empty() && !end.empty()) return label + " >= " + begin + " and " + label + " <= " + end;
  if (!begin.empty()) return label + " >= " + begin;
  if (!end.empty()) return label + " <= " + end;
  return {};
}

// Blank parts leave no double space: "12", "" and "Main" give "12 Main".
std::string AddressEnglish(const std::string& nbr, const std::string& dir, const std::string& name) {
  std::string text;
  for (const std::string& part : {Trim(nbr), Trim(dir), Trim(name)})
    if (!part.empty()) text += (text.empty() ? "" : " ") + part;
  return text;
}

// The address condition of one side.
void AddAddressSQL(std::string& sql, const std::string& prefix, const std::string& op, const std::string& nbr,
                   const std::string& dir, const std::string& name) {
  const std::string street = Trim(name);
  if (!street.empty()) {
    // Two spaces part street and direction, as in "MAIN  N". The upper bound is filled with "z" to
    // 55 characters, so an end of "Main" also takes in streets that merely begin with MAIN.
    std::string value = UpperCase(street);
    if (!Trim(dir).empty()) value += "  " + UpperCase(Trim(dir));
    if (op == "<=") value = PadRight(value, 55, 'z');
    sql += " and (" + prefix + "propsortaddr " + op + " " + TSyspropertyaddressDomain_AsSqlString(value) + ")";
  }
  const std::string number = UpperCase(Trim(nbr));
  if (!number.empty()) {
    // Left-padding makes text order follow number order: "12" becomes six spaces and "12", which
    // sorts before five spaces and "100". This is a condition of its own, so it holds for every
    // street in the range.
    std::string padded = number;
    if (padded.size() < 8) padded.insert(0, 8 - padded.size(), ' ');
    sql += " and (substr255(" + prefix + "propsortaddr,60,67) " + op + " " + QuotedSqlText(padded, 8) + ")";
  }
}

// A key-list ID of a criteria line; 0 when it is no positive whole number.
int32_t KeyListID(const TStringList& criteria, const std::string& name) {
  int64_t id = 0;
  // The range is checked before the cast, as a larger number could wrap into another valid ID:
  // 4294967297 would become 1.
  return TryParseInteger(Trim(criteria.Values(name)), id) && id > 0 && id <= INT32_MAX ? static_cast<int32_t>(id) : 0;
}

}  // namespace

void AddPrintByLines(const TPrintByState& state, TStringList& lines) {
  lines.Add("EDTBEGINPARCELNBR=" + state.BeginParcelNbr);
  lines.Add("EDTENDPARCELNBR=" + state.EndParcelNbr);
  AddCodeLines(state, lines, "Filter_TaxUnit", state.TaxUnits);
  AddCodeLines(state, lines, "Filter_Village", state.Villages);
  lines.Add("Filter_DistrictsList=" + JoinKeys(state.Districts, "/", false));
  if (state.AnyDistricts) lines.Add("Filter_Districts_AnyYN=Y");
  if (state.AllDistricts) lines.Add("Filter_Districts_AllYN=Y");
  if (state.Twin) lines.Add("MULTIPLIERS=" + state.Multipliers);
  if (state.PickList) {
    // Blank entries are skipped before the separator is added: "A", "" and " B " give
    // "PICKLIST=A/B".
    std::string parcels;
    for (int i = 0; i < state.ParcelList.Count(); ++i) {
      const std::string parcel = Trim(state.ParcelList[i]);
      if (parcel.empty()) continue;
      if (!parcels.empty()) parcels += "/";
      parcels += parcel;
    }
    lines.Add("PICKLIST=" + parcels);
    // The pick list uses TempDataID2 and the file list TempDataID1. PrintBySQL finds both IDs
    // through these lines.
    if (state.HasKeyLists) lines.Add("PICKLIST2=" + std::to_string(state.TempDataID2));
  }
  if (state.EditList) {
    if (state.HasKeyLists) lines.Add("PRINTFROMFILE2=" + std::to_string(state.TempDataID1));
    lines.Add("PRINTFILENAME=" + state.PrintFileName);
    lines.Add("PRINTFILEBEGPOS=" + std::to_string(state.PrintFileBegPos));
    lines.Add("PRINTFILEENDPOS=" + std::to_string(state.PrintFileEndPos));
  }
  lines.Add("RPT_NAMECATEGORY=" + state.NameCategory);
}

// The result is empty or starts with " and ", so it must be appended to an existing condition. A
// blank parcel prefix falls back to the column prefix.
std::string PrintBySQL(const TPrintByState& state, const TStringList& criteria, const std::string& columnPrefix,
                       const std::string& parcelPrefixGiven, bool subParcelSearch,
                       const TParcelNbrSettings& settings) {
  std::string sql;
  const std::string parcelPrefix = Trim(parcelPrefixGiven).empty() ? columnPrefix : parcelPrefixGiven;
  const auto parcelBound = [&](const std::string& text, const std::string& op, bool pad) {
    // The significant part decides whether there is a bound at all, but the sub-parcel search is
    // handed the text as typed and ignores the padding.
    std::string part = SignificantParcelNbr(text, settings);
    if (part.empty()) return;
    if (subParcelSearch) {
      const std::string condition = GetSubParcelSQL(text, op, parcelPrefix);
      if (!Trim(condition).empty()) sql += " and " + condition;
      return;
    }
    // With a format length of 6, an end of "12" becomes "12zzzz" and includes parcels starting
    // with 12. The lower bound needs no padding, since a prefix sorts before its longer forms.
    if (pad) part = PadRight(part, settings.FormatLength, 'z');
    sql += " and " + parcelPrefix + "ParcelNbr " + op + " " + TSysparcelnbrDomain_AsSqlString(part);
  };
  parcelBound(state.BeginParcelNbr, ">=", false);
  parcelBound(state.EndParcelNbr, "<=", true);

  // Any category other than TBILL selects by owner name.
  const std::string nameColumn = columnPrefix + (state.NameCategory == "TBILL" ? "TBillSortName" : "OwnerSortName");
  if (!Trim(state.BeginName).empty())
    sql += " and " + nameColumn + " >= " + TSysownernameDomain_AsSqlString(UpperCase(Trim(state.BeginName)));
  if (!Trim(state.EndName).empty())
    sql += " and " + nameColumn + " <= " + TSysownernameDomain_AsSqlString(PadRight(UpperCase(Trim(state.EndName)), 40, 'z'));

  AddAddressSQL(sql, columnPrefix, ">=", state.BeginStreetNbr, state.BeginDirection, state.BeginStreetName);
  AddAddressSQL(sql, columnPrefix, "<=", state.EndStreetNbr, state.EndDirection, state.EndStreetName);

  AddCodeCondition(sql, criteria, "Filter_TaxUnit", "TaxUnit", TCriteriaListKind::TaxUnit);
  AddCodeCondition(sql, criteria, "Filter_School", "SchoolDistrict", TCriteriaListKind::School);
  AddCodeCondition(sql, criteria, "Filter_Village", "VillageCode", TCriteriaListKind::Village);

  // Both the state's flag and a positive ID in the lines are needed, so an ID left over from an
  // earlier choice has no effect.
  const int32_t pickList = KeyListID(criteria, "PICKLIST2");
  if (state.PickList && pickList > 0)
    sql += " and " + parcelPrefix + "ParcelNbr in ( select KeyValue from sy_temp_data where TempDataID = " +
           IntegerSqlLiteral(pickList) + ")";
  const int32_t fileList = KeyListID(criteria, "PRINTFROMFILE2");
  if (state.EditList && fileList > 0)
    sql += " and " + parcelPrefix + "ParcelNbr in (select KeyValue from sy_temp_data where TempDataID = " +
           IntegerSqlLiteral(fileList) + ") ";
  return sql;
}

// Describes the same choices as PrintBySQL, but shows names and addresses as typed, without the
// upper case and padding used for comparing.
std::string PrintByEnglish(const TPrintByState& state, const TStringList& criteria, const std::string& pickListKeys,
                           const TParcelNbrSettings& settings) {
  std::string text;
  AddLine(text, RangeEnglish("Parcel Nbr", SignificantParcelNbr(state.BeginParcelNbr, settings),
                             SignificantParcelNbr(state.EndParcelNbr, settings)));
  AddLine(text, RangeEnglish(state.NameCategory == "TBILL" ? "TBill Name" : "Owner Name", Trim(state.BeginName),
                             Trim(state.EndName)));
  AddLine(text, RangeEnglish("Property Address",
                             AddressEnglish(state.BeginStreetNbr, state.BeginDirection, state.BeginStreetName),
                             AddressEnglish(state.EndStreetNbr, state.EndDirection, state.EndStreetName)));
  AddCodeEnglish(text, criteria, "Filter_TaxUnit", "TaxUnit");
  AddCodeEnglish(text, criteria, "Filter_School", "SchoolDistrict");
  AddCodeEnglish(text, criteria, "Filter_Village", "VillageCode");
  // The keys come from the caller, while the SQL goes by the PICKLIST2 ID, so the caller must keep
  // the two in step.
  if (state.PickList && !pickListKeys.empty()) AddLine(text, "ParcelNbr in (" + pickListKeys + ")");
  if (state.EditList && !Trim(criteria.Values("PRINTFROMFILE2")).empty())
    AddLine(text, "From File: " + state.PrintFileName + " Position: " + std::to_string(state.PrintFileBegPos) +
                      " to " + std::to_string(state.PrintFileEndPos));
  return text;
}

void AssignPrintByCriteria(const TPrintByState& state, TParcelSearchCriteria& criteria) {
  criteria.SetBeginparcelnbr(state.BeginParcelNbr);
  criteria.SetEndparcelnbr(state.EndParcelNbr);
  // Unlike the SQL, a category that is neither TBILL nor OWNER leaves all four name fields as they
  // were.
  if (state.NameCategory == "TBILL") {
    criteria.BeginTBillName = state.BeginName;
    criteria.EndTBillName = state.EndName;
  } else if (state.NameCategory == "OWNER") {
    criteria.BeginOwnerName = state.BeginName;
    criteria.EndOwnerName = state.EndName;
  }
  criteria.BeginStreetNbr = state.BeginStreetNbr;
  criteria.BeginDirection = state.BeginDirection;
  criteria.BeginStreetName = state.BeginStreetName;
  criteria.EndStreetNbr = state.EndStreetNbr;
  criteria.EndDirection = state.EndDirection;
  criteria.EndStreetName = state.EndStreetName;
  criteria.TaxUnits = JoinKeys(state.TaxUnits, ",", true);
  criteria.Districts = JoinKeys(state.Districts, ",", true);
  criteria.AnyDistrict = state.AnyDistricts;
  criteria.AllDistricts = state.AllDistricts;
  criteria.Villages = JoinKeys(state.Villages, ",", false);
  // Without Twin the object keeps the multipliers it already had.
  if (state.Twin) criteria.Multipliers = state.Multipliers;
  // Unused lists are set to 0, so a reused object does not keep an earlier list's ID.
  criteria.PickListID = state.HasKeyLists && state.PickList ? state.TempDataID2 : 0;
  criteria.FileListID = state.HasKeyLists && state.EditList ? state.TempDataID1 : 0;
}
