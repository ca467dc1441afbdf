/*
 * Adds the notes criteria to a parcel report. AssignUnitProperties reads them from the dialog
 * after the common parcel criteria, SetParameters binds them as they are, and the getters turn the
 * same fields into readable header texts without changing them.
 */
#include "reports/rules/parcels/qv_rpt_parcel_notes_exec.h"

#include "ground/values/text_basics.h"

namespace {

// Begins with a comma because it is joined to the end of the base's parameter list.
constexpr const char* NotesParameters =
    ",:notecategories_in, :createdby_in, :notesmatchany_in, :notesmatchall_in, :notes_in, :alertyn_in, "
    ":securedyn_in, :sourceapps_in";

// Any flag other than exactly "Y" or "N" gives an empty caption.
std::string YesNoCaption(const std::string& flag) {
  if (flag == "Y") return "Yes";
  if (flag == "N") return "No";
  return {};
}

void RemoveEvery(std::string& text, char ch) {
  std::string kept;
  for (char c : text)
    if (c != ch) kept += c;
  text = kept;
}

}  // namespace

TVNSQVRptParcelNotesExec::TVNSQVRptParcelNotesExec(const std::string& fileName) : TVNSQVRptParcel(fileName) {
  SetProcedureName("JX_RPT_PARCELNOTES_EXEC");
  SetParameterList(ParameterList + NotesParameters);
  RecordFilters = true;
}

void TVNSQVRptParcelNotesExec::AssignUnitProperties(const TStringList& criteria) {
  TVNSQVRptParcel::AssignUnitProperties(criteria);
  // Comes after the base call and takes the choice from the template's option words.
  GetNames = RefilterOptions.find("GETNAMES") != std::string::npos ? "Y" : "N";
  NoteCategories = criteria.Values("NOTECATEGORIES_IN");
  CreatedBy = criteria.Values("EDTCREATEDBY");
  // Only the exact text "TRUE" counts as chosen. The other case gives an empty string and not "N",
  // and it replaces the fields' starting values.
  MatchAny = criteria.Values("RBMATCHANY") == "TRUE" ? "Y" : "";
  MatchAll = criteria.Values("RBMATCHALL") == "TRUE" ? "Y" : "";
  NoteWords = criteria.Values("NOTES_IN");
  Alert = criteria.Values("ALERTYN_IN");
  Secured = criteria.Values("SECUREDYN_IN");
  SourceApps = criteria.Values("SOURCEAPPS_IN");
}

void TVNSQVRptParcelNotesExec::SetParameters() {
  TVNSQVRptParcel::SetParameters();
  // These eight are bound without a test, so empty criteria reach the procedure as empty strings,
  // where the base leaves blank ones unbound.
  qrySQL().ParamByName("Notecategories_In").SetString(NoteCategories);
  qrySQL().ParamByName("CreatedBy_In").SetString(CreatedBy);
  qrySQL().ParamByName("NotesMatchAny_In").SetString(MatchAny);
  qrySQL().ParamByName("NotesMatchAll_In").SetString(MatchAll);
  qrySQL().ParamByName("Notes_In").SetString(NoteWords);
  qrySQL().ParamByName("AlertYN_In").SetString(Alert);
  qrySQL().ParamByName("SecuredYN_In").SetString(Secured);
  qrySQL().ParamByName("SourceApps_In").SetString(SourceApps);
}

std::string TVNSQVRptParcelNotesExec::GetNoteCategories() const {
  if (Trim(NoteCategories).empty()) return {};
  std::string text = NoteCategories;
  // The quotes go from the copy only: 'A','B' reads A,B in the header, while the query still gets
  // the quoted list.
  RemoveEvery(text, '\'');
  return text;
}

std::string TVNSQVRptParcelNotesExec::GetNoteContents() const {
  std::string words = NoteWords;
  // This copy only tells whether any word is left once the separators are gone; the text itself is
  // built from NoteWords.
  RemoveEvery(words, '&');
  if (Trim(words).empty()) return {};
  std::string text;
  for (char c : NoteWords) {
    // Each & becomes a comma, and a comma right after another is dropped. So roof&&fence& turns
    // into roof,fence, and loses its last comma below; with MatchAll at "Y" the header reads All -
    // roof,fence.
    const char ch = c == '&' ? ',' : c;
    if (ch == ',' && !text.empty() && text.back() == ',') continue;
    text += ch;
  }
  if (!text.empty() && text.back() == ',') text.pop_back();
  if (MatchAny == "Y") text = "Any - " + text;
  if (MatchAll == "Y") text = "All - " + text;
  return text;
}

std::string TVNSQVRptParcelNotesExec::GetAlert() const { return YesNoCaption(Alert); }
std::string TVNSQVRptParcelNotesExec::GetSecured() const { return YesNoCaption(Secured); }

IPublishedProperties::TPropertyTexts TVNSQVRptParcelNotesExec::PublishedProperties() const {
  TPropertyTexts texts = TVNSQVRptParcel::PublishedProperties();
  // The notes entries follow the base's entries, whose order is left alone.
  texts.push_back({"Note_Categories", GetNoteCategories()});
  texts.push_back({"Created_By", CreatedBy});
  texts.push_back({"Note_Contents", GetNoteContents()});
  texts.push_back({"Application_Source", SourceApps});
  texts.push_back({"Alert", GetAlert()});
  texts.push_back({"Secured", GetSecured()});
  return texts;
}
