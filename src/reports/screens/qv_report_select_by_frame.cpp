/*
 * Turns the page's controls into one plain state, TQVSelectByState, from which the saved lines and
 * the search criteria are filled. The owning dialog sets the public options first and then calls
 * SetInitialStates, which applies the defaults over those of the base page. The chosen roll types
 * drive the class list, so any change to them has to reach frameClasses before the classes are
 * read. The readable text is built from lines handed in, not from that state.
 */
#include "reports/screens/qv_report_select_by_frame.h"

#include <QGroupBox>

#include "ui/controls/read_only_buttons.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/rules/search_criteria.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reportframework/screens/prop_class_list_frame.h"
#include "reportframework/screens/roll_type_frame.h"
#include "taxrules/rules/levies/cached_taxes_exemptions.h"

namespace {


// Removes every single quote, inner ones too: 'R1' in quotes becomes plain R1, and a key without
// quotes comes back unchanged.
std::string Unquoted(std::string key) {
  std::erase(key, '\'');
  return key;
}

}  // namespace

// The base constructor has already built the controls, so this one only hides what this page shows
// on demand and connects the roll types.
TQVReportSelectByFrame::TQVReportSelectByFrame(QWidget* parent) : TVNSReportSelectByFrame(parent) {
  ckbZeroLinesOnly->setVisible(false);
  SetShowResQualAg(false);
  // The classes follow the roll types chosen.
  frameRollTypes->AttachClickHandlers();
}

// The exemptions sit in a surrounding box, and hiding only the inner frame would leave that box on
// the page. A frame without a parent widget is tolerated.
void TQVReportSelectByFrame::SetShowResQualAg(bool value) {
  pnlResQual->setVisible(value);
  if (QWidget* box = frameTaxExemptions->parentWidget()) box->setVisible(value);
}

// "All" is checked before the buttons are locked, so Percent() reports All from then on and the
// user cannot move away from it.
void TQVReportSelectByFrame::DisablePreResQAg() {
  rbResAll->setChecked(true);
  for (TTestQorRadioButtonv3* button : {rbResAll, rbResYes, rbResNo, rbResFull, rbResPartial}) button->SetReadOnly(true);
}

void TQVReportSelectByFrame::SetPropertyTypeDefault() {
  const std::string words = UpperCase(ReportOptionWords);
  std::string type;
  // The real test runs second and overwrites the first, so option words holding both give "R".
  // With neither word the current selection is left alone.
  if (words.find("PROPTYPE_PERSONAL") != std::string::npos) type = "P";
  if (words.find("PROPTYPE_REAL") != std::string::npos) type = "R";
  if (type.empty()) return;
  framePropTypes->SetDoSelected(true);
  // The key handed over is a bare letter, so quoting is switched off for this one call and then
  // put back to whatever it was.
  const bool quoted = framePropTypes->QuoteKeys;
  framePropTypes->QuoteKeys = false;
  framePropTypes->SetSelectedKeyValues(type);
  framePropTypes->QuoteKeys = quoted;
}

// Called repeatedly with the same period, this must not undo a property type the user has picked
// since. "2023" followed by " 2023 " counts as unchanged after trimming. An emptied period is
// remembered but sets no default, so entering "2023" again afterwards does bring the default back.
void TQVReportSelectByFrame::SetTaxPeriod(const std::string& period) {
  const std::string given = Trim(period);
  const bool changed = given != FTaxPeriod;
  FTaxPeriod = given;
  if (changed && !given.empty()) SetPropertyTypeDefault();
}

void TQVReportSelectByFrame::SetShowBLLLHIs(bool value) {
  frameClasses->SetShowBLLLHIs(value);
}

void TQVReportSelectByFrame::SetDefaultBLLLHIsFalse(bool value) {
  frameClasses->SetDefaultBLLLHIsFalse(value);
}

void TQVReportSelectByFrame::OnRollTypeChange() {
  frameClasses->SetTaxRollTypesFilter(frameRollTypes->GetSelectedRollTypesAre());
}

// The order matters: the base resets its controls first, then this page's defaults go on top.
// Default roll types are set before OnRollTypeChange so that the class list is filtered by them,
// and the limit to retired classes comes last, on the filtered list.
void TQVReportSelectByFrame::SetInitialStates() {
  TVNSReportSelectByFrame::SetInitialStates();
  SetPropertyTypeDefault();
  // isHidden() is used because isVisible() is false for every child until the dialog itself is on
  // screen.
  ckbPrintAllZero->setChecked(!ckbPrintAllZero->isHidden() && DefaultPrintZeroChecked);
  if (!DefaultRollTypes.empty()) frameRollTypes->SetDefaults(DefaultRollTypes);
  OnRollTypeChange();
  if (RetiredOnly) frameClasses->SetListToRetiredOnly();
}

TExemptionPercent TQVReportSelectByFrame::Percent() const {
  if (rbResYes->isChecked()) return TExemptionPercent::Yes;
  if (rbResNo->isChecked()) return TExemptionPercent::No;
  if (rbResFull->isChecked()) return TExemptionPercent::Full;
  if (rbResPartial->isChecked()) return TExemptionPercent::Partial;
  return TExemptionPercent::All;
}

// Starts from the base page's State() and replaces what differs here, mainly how the classes are
// worked out. Everything that reports the selection should go through this method so that lines
// and criteria agree.
TQVSelectByState TQVReportSelectByFrame::QVState() const {
  const TSelectByState shown = State();
  TQVSelectByState state;
  state.ParcelReportMode = ParcelReportMode;
  state.PropertyTypes = shown.PropertyTypes;
  state.RollTypes = shown.RollTypes;
  state.ExemptionIDs = shown.ExemptionIDs;
  state.ExemptionCaptions = shown.ExemptionCaptions;
  state.ExemptionPercent = Percent();
  state.AllClasses = !shown.IncludeOnly && !shown.Exclude;
  state.ExcludeClasses = shown.Exclude;
  // In exclude mode the classes that remain, whatever the boxes: the list
  // already leaves out what they exclude.
  if (shown.Exclude)
    state.Classes = CriteriaListKeys(frameClasses->GetExcludedClassList());
  else if (!shown.IncludeOnly && (shown.NoBLLs || shown.NoRetired))
    state.Classes = CriteriaListKeys(frameClasses->GetNonRetiredClassList());
  else
    state.Classes = shown.SelectedClasses;
  // Keys taken from the class list texts may carry quotes, so all are reduced to bare keys
  // whichever branch supplied them.
  for (std::string& key : state.Classes) key = Unquoted(key);
  // An empty class list alone is ambiguous. This flag marks the case where "Include Only" is on in
  // a retired-only page and nothing was picked, as opposed to all classes being wanted.
  state.NoClasses = RetiredOnly && shown.IncludeOnly && state.Classes.empty();
  state.Schools = shown.Schools;
  return state;
}

std::vector<std::string> TQVReportSelectByFrame::RemainingClasses(const std::string& classesLine) const {
  return CriteriaListKeys(classesLine);
}

void TQVReportSelectByFrame::GetSpecificControlsValues(TStringList& lines) { AddQVSelectByLines(QVState(), lines); }

// The base restores first, because the correction below acts on the class frame it has just
// filled. It needs all three signs in the lines: not all classes, not exclude mode and a blank
// class list.
void TQVReportSelectByFrame::SetSpecificControlsValues(const TStringList& lines) {
  TVNSReportSelectByFrame::SetSpecificControlsValues(lines);
  // Saved with "Include Only" and no class: it comes back so, not as every class.
  if (RetiredOnly && lines.Values("RBALLCLASSES") == "N" && lines.Values("Classes_Exclude") != "Y" &&
      Trim(lines.Values("Filter_ClassesList")).empty())
    frameClasses->SetDoSelected(true);
}

// The roll type wording comes from the live frame and the rest from the lines, so the lines should
// describe what the page currently shows. Exemption IDs are turned into their codes through the
// shared cache.
std::string TQVReportSelectByFrame::EnglishSQL(const TStringList& lines) const {
  return SelectByEnglishSQL(lines, frameRollTypes->GetEnglishSQLIs(),
                            [](int id) { return gCachedTaxesExemptions().TaxExemptionIDToCode(id); });
}

void TQVReportSelectByFrame::AssignSearchCriteriaInfo(TParcelSearchCriteria& criteria) const {
  const TQVSelectByState state = QVState();
  criteria.PropertyTypes = JoinKeys(state.PropertyTypes, ",", true);
  criteria.RollTypes = JoinKeys(state.RollTypes, ",", true);
  criteria.PropertyClasses = JoinKeys(state.Classes, ",", true);
  criteria.NoPropertyClasses = state.NoClasses;
  criteria.Schools = JoinKeys(state.Schools, ",", true);
  criteria.TaxExemptionIDs = JoinKeys(state.ExemptionIDs, ",", true);
  // The status numbers are spelled out here and do not follow the enum's own values: Full gives 2
  // and No gives 3, while All falls through to 0.
  criteria.HomesteadStatus = static_cast<uint8_t>(state.ExemptionPercent == TExemptionPercent::Yes       ? 1
                                              : state.ExemptionPercent == TExemptionPercent::Full    ? 2
                                              : state.ExemptionPercent == TExemptionPercent::No      ? 3
                                              : state.ExemptionPercent == TExemptionPercent::Partial ? 4
                                                                                                     : 0);
}

// The percent choice and exemption IDs are read from the controls at the time of the call; the
// caller supplies only the column names.
std::string TQVReportSelectByFrame::GetPreQAgSQL(const std::string& percentColumn,
                                                const std::string& exemptionColumn) const {
  return SelectByPreQAgSQL(Percent(), percentColumn, exemptionColumn, JoinKeys(State().ExemptionIDs, ",", false));
}
