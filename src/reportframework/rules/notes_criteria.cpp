/*
 * Renders the choices of a note filter in three forms: parameter lines for the report, an SQL
 * condition and readable text. The three walk the same state and share the helpers below, so a new
 * choice has to be added to each of them. An empty list, a blank text or the letter 'B' stands for
 * no restriction. SourceAppsAre decides for all three whether the applications restrict anything.
 */
#include "reportframework/rules/notes_criteria.h"

#include "data/dictionary/domain_renderers.h"
#include "data/dictionary/sql_literals.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/search_criteria.h"

namespace {

void AddReadableLine(std::string& text, const std::string& line) {
  if (!text.empty()) text += "\r\n";
  text += line;
}

std::string CategoriesQuoted(const TNotesState& state) {
  std::string list;
  for (const std::string& key : state.Categories) {
    if (!list.empty()) list += ',';
    list += "'" + key + "'";
  }
  return list;
}

// Unlike in CategoriesQuoted, the keys go through the domain's SQL renderer, so NotesSQL uses this
// one.
std::string CategoriesSqlList(const TNotesState& state) {
  std::string list;
  for (const std::string& key : state.Categories) {
    if (!list.empty()) list += ',';
    list += TSysnotecategoryDomain_AsSqlString(key);
  }
  return list;
}

// Blankness is judged on the trimmed text, but a kept text is returned with its spaces.
std::vector<std::string> NonBlankTexts(const TNotesState& state) {
  std::vector<std::string> texts;
  for (const std::string& text : state.Texts)
    if (!Trim(text).empty()) texts.push_back(text);
  return texts;
}

// Any choice but 'Y' yields 'N', so callers rule out 'B' first.
std::string YesNoLiteral(char choice) {
  return choice == 'Y' ? "'Y'" : "'N'";
}

}  // namespace

std::string SourceAppsAre(const TNotesState& state, const std::string& separator, const std::string& quote) {
  int checked = 0;
  for (bool app : state.Apps) checked += app ? 1 : 0;
  // All four checked restrict as little as none, so both give an empty list. WG and YB checked,
  // with a comma and single quotes, give 'WG','YB'.
  if (checked == 0 || checked == 4) return {};
  std::string list;
  for (size_t i = 0; i < state.Apps.size(); ++i) {
    if (!state.Apps[i]) continue;
    if (!list.empty()) list += separator;
    list += quote + NoteSourceApps[i] + quote;
  }
  return list;
}

void AddNotesLines(const TNotesState& state, TStringList& lines) {
  lines.Add("NOTECATEGORIES_IN=" + CategoriesQuoted(state));
  // All four places are written even when blank, so each text keeps its position: roof alone in
  // the first gives roof&&&.
  lines.Add("NOTES_IN=" + state.Texts[0] + "&" + state.Texts[1] + "&" + state.Texts[2] + "&" + state.Texts[3]);
  if (state.Alert != 'B') lines.Add(std::string("ALERTYN_IN=") + state.Alert);
  if (state.Secured != 'B') lines.Add(std::string("SECUREDYN_IN=") + state.Secured);
  lines.Add("SOURCEAPPS_IN=" + SourceAppsAre(state, "&", ""));
}

std::string NotesSQL(const TNotesState& state) {
  std::string sql;
  if (!state.Categories.empty()) AddCondition(sql, " NoteCategory in (" + CategoriesSqlList(state) + ") ");
  std::string texts;
  for (const std::string& text : NonBlankTexts(state)) {
    if (!texts.empty()) texts += state.MatchAll ? " and " : " or ";
    texts += " text containing " + QuotedSqlMemo(text);
  }
  // The parentheses keep an "or" between the texts from taking in the other conditions.
  if (!texts.empty()) AddCondition(sql, "(" + texts + ")");
  if (!Trim(state.CreatedBy).empty())
    AddCondition(sql, " CreateUser = " + TSysusernameDomain_AsSqlString(Trim(state.CreatedBy)));
  // Called only to learn whether the applications restrict; the list itself is rebuilt with the
  // domain's SQL renderer.
  if (!SourceAppsAre(state, ",", "").empty()) {
    std::string apps;
    for (size_t i = 0; i < state.Apps.size(); ++i) {
      if (!state.Apps[i]) continue;
      if (!apps.empty()) apps += ',';
      apps += TSyssourceappDomain_AsSqlString(NoteSourceApps[i]);
    }
    AddCondition(sql, " SourceApp in (" + apps + ")");
  }
  if (state.Alert != 'B') AddCondition(sql, " Alert = " + YesNoLiteral(state.Alert));
  // The secured choice alone selects no notes.
  if (!sql.empty() && state.Secured != 'B') AddCondition(sql, " IsSecureYN = " + YesNoLiteral(state.Secured));
  return sql;
}

std::string NotesEnglish(const TNotesState& state) {
  std::string text;
  if (!state.Categories.empty()) AddReadableLine(text, " Note Category in (" + CategoriesQuoted(state) + ") ");
  std::string contents;
  for (const std::string& note : NonBlankTexts(state)) {
    // The joining word has to match the one in NotesSQL, or the readable text would describe
    // another search.
    if (!contents.empty()) contents += state.MatchAll ? " and " : " or ";
    contents += note;
  }
  if (!contents.empty()) AddReadableLine(text, " Note Contents text containing " + contents);
  if (!Trim(state.CreatedBy).empty()) AddReadableLine(text, " Created By = " + Trim(state.CreatedBy));
  const std::string apps = SourceAppsAre(state, ",", "'");
  if (!apps.empty()) AddReadableLine(text, " Application Source in (" + apps + ")");
  if (state.Alert != 'B') AddReadableLine(text, " Alert = " + YesNoLiteral(state.Alert));
  if (state.Secured != 'B') AddReadableLine(text, " Secure = " + YesNoLiteral(state.Secured));
  return text;
}
