/*
 * Joins the fragments of the advanced filter's pages into two WHERE texts, with and without the
 * tax period, and one readable description. Fragments that bring their own leading "and" are added
 * as they are, others through AppendJoined; a leading "and" is removed only after the last part is
 * in. The remaining functions give the bankruptcy condition and its text, and write, read back and
 * merge the saved filter lines.
 */
#include "reports/rules/criteria/parcel_filter_criteria.h"

#include "data/dictionary/domain_renderers.h"
#include "ground/values/text_basics.h"
#include "reports/rules/criteria/english_lines.h"

namespace {

// The outer parentheses hold the "or" terms together. In SQL a comparison with null is not true,
// so a pair with a null side does not make a bill count as changed.
constexpr const char* ChangedOnlySQL =
    " and ((Levy_Current <> Levy_Original) or (Equalized_Current <> Equalized_Original)"
    " or (Taxable_Current <> Taxable_Original) or (Assessed_Current <> Assessed_Original)"
    " or (HomesteadPercent_Current <> HomesteadPercent_Original) or (AdminFee_Current <> AdminFee_Original))";

// The trim removes a trailing blank of the text so far, so the next fragment must start with its
// own blank.
void Append(std::string& where, const std::string& sql) { where = Trim(where + sql); }

// Appends a condition that carries no "and" of its own.
void AppendJoined(std::string& where, const std::string& condition) {
  if (Trim(condition).empty()) return;
  Append(where, (Trim(where).empty() ? "" : " and ") + Trim(condition));
}


// A leading "and" gives way to a single blank.
std::string WithoutLeadingAnd(const std::string& where) {
  const std::string text = Trim(where);
  if (text.rfind("and", 0) == 0) return " " + Trim(text.substr(3));
  return text;
}

}  // namespace

TParcelFilterTexts ParcelFilterTexts(const TParcelFilterParts& parts) {
  TParcelFilterTexts out;
  // Adds the same fragment to both texts, so that they differ only by the period.
  const auto both = [&out](const std::string& sql) {
    Append(out.Where, sql);
    Append(out.WhereNoPeriod, sql);
  };
  const std::string period = Trim(parts.TaxPeriod);
  if (!period.empty()) {
    out.Where = "TaxPeriod = " + TSystaxperiodDomain_AsSqlString(period);
    out.English = "Tax Period = " + period;
  }
  if (parts.BankruptcyTracked) {
    const std::string sql = TBCFilterSQL(parts.Bankruptcy);
    AppendJoined(out.Where, sql);
    AppendJoined(out.WhereNoPeriod, sql);
    AddEnglishLine(out.English, TBCFilterEnglish(parts.Bankruptcy));
  }
  if (parts.ChangedOnly) {
    both(ChangedOnlySQL);
    AddEnglishLine(out.English, "Include Changed Tax Bills Only");
  }
  if (parts.DeferredOnly) {
    both(" and DeferredYN = 'Y'");
    AddEnglishLine(out.English, "Include Only Deferred Tax Bills");
  }
  both(parts.PrintBySQL);
  AddEnglishLine(out.English, parts.PrintByEnglish);
  std::string selection = parts.SelectionSQL;
  // A doubled "and" would break the statement, so the first one is dropped: "and  and X = 1"
  // becomes "   and X = 1".
  if (selection.rfind("and  and", 0) == 0) selection = " " + selection.substr(3);
  both(selection);
  AddEnglishLine(out.English, parts.SelectionEnglish);
  // The text of a hidden page is ignored even if it is filled; the same holds for the activity and
  // notes pages below.
  if (parts.ValuesShown) {
    both(parts.ValuesSQL);
    AddEnglishLine(out.English, parts.ValuesEnglish);
  }
  if (parts.ActivityShown) {
    both(parts.ActivitySQL);
    AddEnglishLine(out.English, parts.ActivityEnglish);
  }
  if (parts.NotesShown && !Trim(parts.NotesSQL).empty()) {
    // The notes condition is about another table, so it becomes a subselect of parcel numbers and
    // needs AppendJoined for its "and".
    const std::string notes = " ParcelNbr in (Select ParcelNbr from ParcelNotes where " + parts.NotesSQL + ") ";
    AppendJoined(out.Where, notes);
    AppendJoined(out.WhereNoPeriod, notes);
    AddEnglishLine(out.English, parts.NotesEnglish);
  }
  // Without a period the first fragment leaves its "and" in front: "and DeferredYN = 'Y'" becomes
  // " DeferredYN = 'Y'". A lone "and" shrinks to one blank, which the next lines clear.
  out.Where = WithoutLeadingAnd(out.Where);
  out.WhereNoPeriod = WithoutLeadingAnd(out.WhereNoPeriod);
  if (out.Where == " ") out.Where.clear();
  if (out.WhereNoPeriod == " ") out.WhereNoPeriod.clear();
  return out;
}

// Carries no "and", so it belongs in AppendJoined. The parentheses keep the "or" for "No" from
// widening the whole filter.
std::string TBCFilterSQL(TBankruptcyChoice choice) {
  // A bill never marked has no billing type and is not in bankruptcy.
  if (choice == TBankruptcyChoice::No) return " (JXBillingType is null or JXBillingType <> 1) ";
  if (choice == TBankruptcyChoice::Only) return " JXBillingType = 1 ";
  return {};
}

std::string TBCFilterEnglish(TBankruptcyChoice choice) {
  if (choice == TBankruptcyChoice::No) return "Bankruptcy = No";
  if (choice == TBankruptcyChoice::Only) return "Bankruptcy = Only";
  return {};
}

void AddTBCFilterLines(TBankruptcyChoice choice, bool changedOnly, bool deferredOnly, TStringList& lines) {
  lines.Add(std::string("BANKRUPTCY=") + (choice == TBankruptcyChoice::No     ? "No"
                                          : choice == TBankruptcyChoice::Only ? "Only"
                                                                              : "Yes"));
  const std::pair<const char*, bool> boxes[] = {{"CKBCHANGEDONLY", changedOnly}, {"CKBDEFERREDONLY", deferredOnly}};
  for (const auto& [name, checked] : boxes) {
    // An unchecked box writes nothing, so a line of its name that is already there keeps its
    // value.
    if (!checked) continue;
    const int index = lines.IndexOfName(name);
    if (index >= 0)
      lines.SetValueFromIndex(index, "TRUE");
    else
      lines.Add(std::string(name) + "=TRUE");
  }
}

// A missing or unknown value reads as "Yes", which adds no condition.
TBankruptcyChoice TBCFilterBankruptcy(const TStringList& lines) {
  const std::string value = lines.Values("BANKRUPTCY");
  if (value == "No") return TBankruptcyChoice::No;
  if (value == "Only") return TBankruptcyChoice::Only;
  return TBankruptcyChoice::Yes;
}

// Scraped "A=1", "B=2" and given "B=3", "C=4" end as "A=1", "B=3", "C=4". Given lines without a
// name are skipped, and of a repeated name the last value stays.
void MergeFilterLines(const std::string& filterLines, TStringList& scraped) {
  TStringList given;
  given.SetText(filterLines);
  for (int i = 0; i < given.Count(); ++i) {
    const std::string name = given.Names(i);
    if (name.empty()) continue;
    const int index = scraped.IndexOfName(name);
    if (index >= 0)
      scraped.SetValueFromIndex(index, given.ValueFromIndex(i));
    else
      scraped.Add(given[i]);
  }
}
