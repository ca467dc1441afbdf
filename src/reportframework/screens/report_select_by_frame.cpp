/*
 * Lets the user restrict a report by property type, roll type, property class, school district,
 * tax exemption and exemption percentage, and translates between these controls and the report's
 * filter. State reads the controls into one structure, from which both the saved lines and the
 * search criteria are made, so the two agree. SetSpecificControlsValues goes the other way and
 * selects what saved lines name. The lists have to be filled before keys can be selected in them,
 * and EnableControls decides whether the exemption choices are marked as enabled.
 */
#include "reportframework/screens/report_select_by_frame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "ui/controls/read_only_buttons.h"
#include "ground/values/text_basics.h"
#include "data/models/rows/taxesexemptions.h"
#include "data/models/views/view_propertytypes.h"
#include "ui/widgets/latin1_text.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/rules/search_criteria.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reportframework/screens/prop_class_list_frame.h"
#include "reportframework/screens/roll_type_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/levies/cached_taxes_exemptions.h"
#include "taxrules/rules/lookups/lookup_loaders.h"

namespace {

// Gives the frame its name and the captions of its two choices; the items come later from
// LoadListBoxes. The parent owns the frame.
TQorListBoxFilterTopFrame* CheckList(QWidget* parent, const char* name, const char* all, const char* selected) {
  auto* frame = new TQorListBoxFilterTopFrame(parent);
  frame->setObjectName(QString::fromLatin1(name));
  frame->rbAll->setText(QString::fromLatin1(all));
  frame->rbSelected->setText(QString::fromLatin1(selected));
  return frame;
}

// The content moves from the page into the box, which then owns it, while the page's member
// pointers to it stay valid. The caller still has to place the returned box in a layout.
QGroupBox* Titled(QWidget* parent, const char* title, QWidget* content) {
  auto* box = new QGroupBox(QString::fromLatin1(title), parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(4, 4, 4, 4);
  content->setParent(box);
  layout->addWidget(content);
  return box;
}

// The frame's selected keys (or captions) without quotes.
std::vector<std::string> Selected(TQorListBoxFilterTopFrame* frame, bool keys) {
  return (keys ? frame->GetSelectedKeysList() : frame->GetSelectedItemsList()).Texts();
}

}  // namespace

TVNSReportSelectByFrame::TVNSReportSelectByFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameSelectBy"));
  framePropTypes = CheckList(this, "framePropTypes", "All Property Types", "Selected Only");
  frameRollTypes = new TVNSRollTypeFrame(this);
  frameClasses = new TVNSPropClassListFilterFrame(this);
  frameSchoolDist = CheckList(this, "frameSchoolDist", "All School Districts", "Selected School Districts");
  frameTaxExemptions = CheckList(this, "frameTaxExemptions", "All and No Tax Exemptions", "Selected Tax Exemptions");

  pnlResQual = new QGroupBox(QStringLiteral("Exemption %"), this);
  pnlResQual->setObjectName(QStringLiteral("pnlResQual"));
  rbResAll = new TTestQorRadioButtonv3(QStringLiteral("All"), pnlResQual);
  rbResAll->setObjectName(QStringLiteral("rbResAll"));
  rbResYes = new TTestQorRadioButtonv3(QStringLiteral("1-100%"), pnlResQual);
  rbResYes->setObjectName(QStringLiteral("rbResYes"));
  rbResNo = new TTestQorRadioButtonv3(QStringLiteral("0 %"), pnlResQual);
  rbResNo->setObjectName(QStringLiteral("rbResNo"));
  rbResFull = new TTestQorRadioButtonv3(QStringLiteral("Full"), pnlResQual);
  rbResFull->setObjectName(QStringLiteral("rbResFull"));
  rbResPartial = new TTestQorRadioButtonv3(QStringLiteral("Partial"), pnlResQual);
  rbResPartial->setObjectName(QStringLiteral("rbResPartial"));
  auto* resLayout = new QVBoxLayout(pnlResQual);
  for (QWidget* button : {rbResAll, rbResYes, rbResNo, rbResFull, rbResPartial}) resLayout->addWidget(button);
  rbResAll->setChecked(true);

  ckbPrintAllZero = new TTestQorCheckBoxv3(QStringLiteral("Print All Zero Lines"), this);
  ckbPrintAllZero->setObjectName(QStringLiteral("ckbPrintAllZero"));
  ckbZeroLinesOnly = new TTestQorCheckBoxv3(QStringLiteral("Print Zero Lines Only"), this);
  ckbZeroLinesOnly->setObjectName(QStringLiteral("ckbZeroLinesOnly"));
  // Both zero-line boxes stay hidden until the host asks for them through SetShowAllZeroLines or
  // SetShowZeroLinesOnly.
  ckbPrintAllZero->setVisible(false);
  ckbZeroLinesOnly->setVisible(false);
  // Connected to clicked and not to toggled: when ZeroLineClicked clears the other box by code,
  // that box sends no clicked, so the two handlers cannot set each other off.
  QObject::connect(ckbPrintAllZero, &QCheckBox::clicked, this,
                   [this] { ZeroLineClicked(ckbPrintAllZero, ckbZeroLinesOnly); });
  QObject::connect(ckbZeroLinesOnly, &QCheckBox::clicked, this,
                   [this] { ZeroLineClicked(ckbZeroLinesOnly, ckbPrintAllZero); });

  auto* grid = new QGridLayout(this);
  grid->addWidget(Titled(this, "Property Types", framePropTypes), 0, 0);
  grid->addWidget(Titled(this, "Roll Types", frameRollTypes), 1, 0);
  grid->addWidget(Titled(this, "Property Classes", frameClasses), 0, 1, 2, 1);
  grid->addWidget(Titled(this, "School Districts", frameSchoolDist), 0, 2);
  grid->addWidget(Titled(this, "Tax Exemptions", frameTaxExemptions), 1, 2);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(pnlResQual);
  auto* zeroLines = new QVBoxLayout;
  zeroLines->addWidget(ckbPrintAllZero);
  zeroLines->addWidget(ckbZeroLinesOnly);
  zeroLines->addStretch(1);
  bottom->addLayout(zeroLines);
  bottom->addStretch(1);
  grid->addLayout(bottom, 2, 0, 1, 3);

  LoadListBoxes();
  // The page puts its own callback in place of the detached handlers, so that a change of roll
  // type reaches OnRollTypeChange and with it the class list.
  frameRollTypes->DetachClickHandlers();
  frameRollTypes->OnRollTypesChanged = [this](QObject*) { OnRollTypeChange(); };
  framePropTypes->QuoteKeys = true;
}

// Refills the three lists that this page loads itself. They are cleared before the storage test,
// so without storage they end up empty and keep no old items.
void TVNSReportSelectByFrame::LoadListBoxes() {
  framePropTypes->Clear();
  frameSchoolDist->Clear();
  frameTaxExemptions->Clear();
  if (Storage() == nullptr) return;
  TViewPropertytypes* types = Storage()->TViewPropertytypes_ByCreateAll();
  for (int i = 0; types != nullptr && i < types->Count(); ++i)
    framePropTypes->AddItemValuePair(types->GetItem(i)->GetDescription(), types->GetItem(i)->GetPropertytype());
  TStringList codes;
  TStringList captions;
  LoadSchoolDistricts(nullptr, &codes, &captions);
  // Codes and captions are parallel lists; the loop ends with the shorter one, so neither is read
  // past its end.
  for (int i = 0; i < codes.Count() && i < captions.Count(); ++i)
    frameSchoolDist->AddItemValuePair(captions[i], codes[i]);
  TCustomModels& active = gCachedTaxesExemptions().GetActiveExemptions();
  for (int i = 0; i < active.Count(); ++i) {
    // The unchecked cast relies on the cache of active exemptions holding only
    // TCustomTaxesexemption rows.
    const auto& row = static_cast<const TCustomTaxesexemption&>(*active.GetItem(i));
    // Code "X1", description "Senior" and ID 12 give the caption "X1 - Senior" with the key "12".
    // Selections are therefore saved and restored by ID, not by code.
    frameTaxExemptions->AddItemValuePair(row.GetTaxexemptioncode() + " - " + row.GetDescription(),
                                         std::to_string(row.GetTaxexemptionid()));
  }
}

// A blank value year switches the exemption list and the percentage group off. The flag is kept
// for State, which passes it on so that the rules know whether these choices count.
void TVNSReportSelectByFrame::EnableControls(const std::string& valueYear) {
  FExemptionsEnabled = !Trim(valueYear).empty();
  FEditMode.SetControls(frameTaxExemptions, FExemptionsEnabled);
  FEditMode.SetControls(pnlResQual, FExemptionsEnabled);
  // Set after SetControls, because the list may be used only while the choice of selected
  // exemptions is on, even when the frame around it is enabled.
  if (FExemptionsEnabled) frameTaxExemptions->lbItems->setEnabled(frameTaxExemptions->GetDoSelected());
}

void TVNSReportSelectByFrame::SetExcludeRetiredClasses(bool value) { frameClasses->SetExcludeRetired(value); }

void TVNSReportSelectByFrame::SetShowAllZeroLines(bool value) {
  ShowAllZeroLines = value;
  ckbPrintAllZero->setVisible(value);
}

void TVNSReportSelectByFrame::SetShowZeroLinesOnly(bool value) {
  ShowZeroLinesOnly = value;
  ckbZeroLinesOnly->setVisible(value);
}

// The boxes exclude each other only when the host offers both. Unchecking one leaves the other
// alone, so both may be clear.
void TVNSReportSelectByFrame::ZeroLineClicked(TTestQorCheckBoxv3* clicked, TTestQorCheckBoxv3* other) {
  if (ShowAllZeroLines && ShowZeroLinesOnly && clicked->isChecked()) other->setChecked(false);
}

void TVNSReportSelectByFrame::OnRollTypeChange() {
  frameClasses->SetTaxRollTypesFilter(frameRollTypes->GetSelectedRollTypesAre());
  frameClasses->SetTaxRollTypesFilter("");
}

void TVNSReportSelectByFrame::SetInitialStates() {
  framePropTypes->SetInitialStates();
  frameRollTypes->SetInitialStates();
  frameClasses->SetInitialStates();
  frameSchoolDist->SetInitialStates();
  frameTaxExemptions->SetInitialStates();
  rbResAll->setChecked(true);
  // Runs after the roll types are reset, because it reads their selection.
  OnRollTypeChange();
}

TSelectByState TVNSReportSelectByFrame::State() const {
  TSelectByState state;
  state.PropertyTypes = Selected(framePropTypes, true);
  state.RollTypes = Selected(frameRollTypes->frameTaxRollTypes, true);
  state.ExemptionIDs = Selected(frameTaxExemptions, true);
  state.ExemptionCaptions = Selected(frameTaxExemptions, false);
  if (rbResYes->isChecked()) state.HomesteadStatus = 'A';
  if (rbResNo->isChecked()) state.HomesteadStatus = 'E';
  if (rbResFull->isChecked()) state.HomesteadStatus = 'I';
  if (rbResPartial->isChecked()) state.HomesteadStatus = 'P';
  // The whole class list goes along with the selected classes, because an exclusion can only be
  // worked out against the classes on offer.
  state.ListedClasses = frameClasses->GetListKeyValues().Texts();
  state.SelectedClasses = Selected(frameClasses, true);
  state.IncludeOnly = frameClasses->rbSelected->isChecked();
  state.Exclude = frameClasses->rbExclude->isChecked();
  state.NoRetired = frameClasses->GetExcludeRetired();
  state.NoBLLs = frameClasses->GetExcludeBLLLHIs();
  // isHidden asks about the box itself. isVisible would also be false while the page around it is
  // not shown, and the state would then depend on which page is open.
  state.NoBLLsShown = !frameClasses->ckbBLLs->isHidden();
  state.Schools = Selected(frameSchoolDist, true);
  state.ExemptionsEnabled = FExemptionsEnabled;
  // Follows the same flag as the exemption list, since both need a value year.
  state.HomesteadEnabled = FExemptionsEnabled;
  return state;
}

void TVNSReportSelectByFrame::GetSpecificControlsValues(TStringList& lines) { AddSelectByLines(State(), lines); }

// Restores the page from saved lines in a fixed order: lists back to their start, roll types,
// exemptions, property types, schools, and classes last, after the roll-type change has been
// applied to the class list.
void TVNSReportSelectByFrame::SetSpecificControlsValues(const TStringList& lines) {
  // The screen restore may have selected items of other lists of the same name.
  for (TQorListBoxFilterTopFrame* frame : {framePropTypes, frameSchoolDist, frameTaxExemptions}) frame->SetInitialStates();
  frameRollTypes->SetInitialStates();
  frameClasses->UpdateListofClasses();
  std::string rollTypes = Trim(lines.Values("Filter_RollTypes"));
  // The saved line separates roll types with commas, while the frame is given them joined by
  // ampersands: "1,2" becomes "1&2".
  for (char& c : rollTypes)
    if (c == ',') c = '&';
  frameRollTypes->SetSelectedRollTypesAre(rollTypes);
  frameTaxExemptions->SetSelectedKeyValues(Trim(lines.Values("Filter_TaxExemptionID_List")));
  std::string types = Trim(lines.Values("Filter_PropTypeList"));
  // A second line name is tried only when the first yields no text; the school districts below
  // work the same way.
  if (types.empty()) types = Trim(lines.Values("PROPERTYTYPE"));
  framePropTypes->SetSelectedKeyValues(types);
  std::string schools = Trim(lines.Values("Filter_School"));
  if (schools.empty()) schools = Trim(lines.Values("Filter_SchoolList"));
  frameSchoolDist->SetSelectedKeyValues(schools);
  OnRollTypeChange();
  const std::string classes = Trim(lines.Values("Filter_ClassesList"));
  // An exclusion is restored from the classes that remain, because the frame's setter is handed
  // those and not the excluded ones from the line.
  if (lines.Values("Classes_Exclude") == "Y") {
    frameClasses->SetDoExclude(true);
    const bool quoted = frameClasses->QuoteKeys;
    // Quoting is off for this one call, as the keys are joined without quotes, and the former
    // setting is put back so that later reads of the frame are unaffected.
    frameClasses->QuoteKeys = false;
    frameClasses->SetSelectedKeyValuesOrExclude(JoinKeys(RemainingClasses(classes), frameClasses->Delimiter, false));
    frameClasses->QuoteKeys = quoted;
    // Leaves before the RBALLCLASSES test, so an exclusion wins when the lines hold both.
    return;
  }
  frameClasses->SetSelectedKeyValues(classes);
  // Tested after the selection, so that RBALLCLASSES=Y overrides any classes the lines also name.
  if (lines.Values("RBALLCLASSES") == "Y") frameClasses->SetInitialStates();
}

// Fills a temporary state with just the listed classes, the keys from the line and the exclude
// flag, and lets SelectByIncludedClasses work out the rest. The result depends on the classes
// listed now, so the class list must be up to date before the call.
std::vector<std::string> TVNSReportSelectByFrame::RemainingClasses(const std::string& classesLine) const {
  // This page's line lists the excluded classes.
  TSelectByState state;
  state.ListedClasses = frameClasses->GetListKeyValues().Texts();
  state.SelectedClasses = CriteriaListKeys(classesLine);
  state.Exclude = true;
  return SelectByIncludedClasses(state);
}

// Starts from the same State as the saved lines, so a change to how a control is read belongs
// there and reaches both.
void TVNSReportSelectByFrame::AssignSearchCriteriaInfo(TParcelSearchCriteria& criteria) {
  AssignSelectByCriteria(State(), criteria);
}
