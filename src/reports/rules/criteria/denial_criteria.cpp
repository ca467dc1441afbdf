/*
 * Turns the denial page's state into saved criteria lines and into SQL conditions, and joins the
 * finished conditions into the filter of the denial bills. The lines and the SQL are built
 * separately from the same state, so a new choice has to be added to both.
 */
#include "reports/rules/criteria/denial_criteria.h"

#include "data/dictionary/sql_literals.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/qor_routines.h"
#include "reports/rules/criteria/criteria_literals.h"

namespace {

// A non-empty quote only switches quoting on; its text is not used. The keys S and C become
// 'S','C' with it and S,C without.
std::string JoinDenialTexts(const std::vector<std::string>& items, const std::string& quote) {
  std::string text;
  for (const std::string& item : items) {
    if (!text.empty()) text += ",";
    text += quote.empty() ? item : QuotedSqlMemo(item);
  }
  return text;
}

void AppendDenialCondition(std::string& text, const std::string& condition) {
  if (!Trim(text).empty()) text += " and ";
  text += condition;
}

}  // namespace

const std::vector<TTaxSortItem>& DeniedByTypeItems() {
  static const std::vector<TTaxSortItem> items = {{"State", "S"}, {"County", "C"}, {"Twp-City", "T"}};
  return items;
}

// Ignores case. If both words occur, unpaid wins because it is tested first; with neither the
// result is empty, meaning no preset status.
std::string DefaultDenialPaymentStatus(const std::string& optionWords) {
  const std::string words = UpperCase(optionWords);
  if (words.find("DEFAULTUNPAID") != std::string::npos) return "U";
  if (words.find("DEFAULTPAID") != std::string::npos) return "P";
  return {};
}

void AddDenialPageLines(const TDenialPageState& state, TStringList& lines) {
  lines.Add("DENIEDBYTYPES=" + JoinDenialTexts(state.DeniedByKeys, ""));
  lines.Add("DENIEDBYITEMS=" + JoinDenialTexts(state.DeniedByCaptions, ""));
  // Any other status writes no line at all.
  if (state.PaymentStatus == "P" || state.PaymentStatus == "U")
    lines.Add("Filter_PaymentStatus=" + state.PaymentStatus);
  for (int i = 0; i < 3; ++i) {
    const std::string name = "EDTPAYOFFDATE" + std::to_string(i + 1);
    const int at = lines.IndexOfName(name);
    // The old line goes first, so a date that was cleared does not survive in the list and a new
    // one does not appear twice.
    if (at >= 0) lines.Delete(at);
    if (!Trim(state.PayoffDates[i]).empty()) lines.Add(name + "=" + Trim(state.PayoffDates[i]));
  }
  if (state.NonTransferrableShown && (state.NonTransferrable == "E" || state.NonTransferrable == "O"))
    lines.Add("NONTRANSFERRABLE=" + state.NonTransferrable);
}

// Joins only the conditions that are filled in, so an untouched page gives an empty text. A date
// that is not valid raises an error naming its box.
std::string DenialPageSQL(const TDenialPageState& state) {
  std::string text;
  // The typed texts are held by reference to the state, so the table must not outlive this call.
  const struct {
    const std::string& typed;
    const char* column;
    const char* op;
    const char* box;
  } dates[] = {{state.BeginDenialDate, "denialdate", ">=", "Beginning Denial Date"},
               {state.EndDenialDate, "denialdate", "<=", "Ending Denial Date"},
               {state.BeginGraceDate, "endofgrace", ">=", "Beginning Grace End Date"},
               {state.EndGraceDate, "endofgrace", "<=", "Ending Grace End Date"}};
  for (const auto& date : dates)
    if (!Trim(date.typed).empty())
      AppendDenialCondition(text,
                            std::string(" ") + date.column + " " + date.op + " " + DateLiteral(date.typed, date.box));
  if (!state.DeniedByKeys.empty())
    AppendDenialCondition(text, " DeniedBy in (" + JoinDenialTexts(state.DeniedByKeys, "'") + ")");
  // A balance of up to a tenth of a cent counts as paid: 0.0005 falls under "P" and 0.01 under
  // "U". The two tests complement each other, so no balance matches both.
  if (state.PaymentStatus == "U") AppendDenialCondition(text, " (BillBalance > 0.001) ");
  if (state.PaymentStatus == "P") AppendDenialCondition(text, " (BillBalance <= 0.001) ");
  return text;
}

std::vector<TTaxSortItem> DenialSortBy1Items() {
  return {{"Parcel Number", "parcelnbr"},
          {"Owner Name", "ownersortname"},
          {"Property Address", "propsortaddr"},
          {"Tax Bill Name", "tbillsortname"}};
}

// Starts with the tax period and appends the parts in a fixed order. The year is cut to its last
// two digits: "2023" gives periods starting with D23, and a blank year gives just D.
std::string DenialFilterWhere(const TDenialWhereParts& parts) {
  const std::string year = Trim(parts.Year);
  std::string where =
      Trim(" TaxPeriod starting " + QuotedSqlMemo("D" + (year.size() > 2 ? year.substr(year.size() - 2) : year)));
  where = Trim(where + parts.PrintBy);
  where = Trim(where + parts.Selection);
  // PrintBy, Selection and Activity are appended as they stand, so each must bring its own leading
  // " and "; Denial and Notes get theirs here. The alias wg. is replaced by the full table name
  // that this filter uses.
  if (parts.ActivityShown) where = Trim(where + ReplaceOnePass(parts.Activity, "wg.", "WG_TAXBILLS_DENIALS_TOTALS."));
  if (parts.DenialShown && !Trim(parts.Denial).empty()) {
    if (!where.empty()) where += " and ";
    where = Trim(where + parts.Denial);
  }
  // Notes conditions apply to another table, so they are wrapped in a subselect that picks the
  // parcels having such a note.
  if (!Trim(parts.Notes).empty()) {
    if (!where.empty()) where += " and ";
    where = Trim(where + " ParcelNbr in (Select ParcelNbr from ParcelNotes where " + parts.Notes + ") ");
  }
  return where;
}
