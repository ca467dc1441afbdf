/*
 * Collects a tax period, a form type and six key lists for the levy report. The ListLines table
 * ties each criteria line name to its frame, and the reset, enable, read and restore methods all
 * loop over it. The constructor builds the pages, measures a frame, loads the lists and only then
 * connects the signals. On closing, WriteOutput has the base class scrape the dialog into
 * shScreenContents and assembles the criteria from that and from the widgets themselves.
 */
#include "reports/screens/qv_tax_roll_levy_filter_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "data/storage/storage_access.h"
#include "framework/screens/combo_routines.h"
#include "ground/values/text_basics.h"
#include "reportframework/screens/filter_page_builder.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reports/screens/filter_controls.h"
#include "reports/screens/qv_filter_period_lists.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/controls/upper_case_input.h"

namespace {

using filter_controls::ListFrame;
using filter_controls::Radio;

// The specific lines and the frames they restore, in the order written.
struct TListLine {
  const char* Name;
  // Pointer to member, so one static table serves every dialog instance; it is resolved with
  // this->*line.Frame.
  TQorListBoxFilterTopFrame* TQVTaxRollLevyFilterForm::*Frame;
};

// A frame missing here would not be reset, enabled, saved or restored by the loops below.
// WriteOutput names its lines itself, so a new entry needs an add call there as well.
const TListLine ListLines[] = {{"FILTER_AUTHORITIES", &TQVTaxRollLevyFilterForm::frameAuthority},
                               {"FILTER_CALCMETHODS", &TQVTaxRollLevyFilterForm::frameCalcMethods},
                               {"FILTER_TAXUNITS", &TQVTaxRollLevyFilterForm::frameTaxUnits},
                               {"FILTER_SCHOOLS", &TQVTaxRollLevyFilterForm::frameSchools},
                               {"FILTER_DEBTSCHOOL", &TQVTaxRollLevyFilterForm::frameDebtSchools},
                               {"FILTER_VILLAGE", &TQVTaxRollLevyFilterForm::frameVillages}};

}  // namespace

TQVTaxRollLevyFilterForm::TQVTaxRollLevyFilterForm(QWidget* parent)
    : TVNSTabbedFilterForm("TQVTaxRollLevyFilterForm", parent) {
  setWindowTitle(QStringLiteral("Report Filter"));
  cbTaxPeriod = new TQORTestCustomComboBox;
  cbTaxPeriod->setObjectName(QStringLiteral("cbTaxPeriod"));
  if (cbTaxPeriod->lineEdit()) {
    cbTaxPeriod->lineEdit()->setMaxLength(3);
    MakeUpperCaseInput(cbTaxPeriod->lineEdit());
  }
  pnlFormType = new QGroupBox;
  pnlFormType->setObjectName(QStringLiteral("pnlFormType"));
  rbShortForm = Radio(pnlFormType, "Short Form", "rbShortForm");
  rbLongForm = Radio(pnlFormType, "Long Form", "rbLongForm");
  auto* formType = new QHBoxLayout(pnlFormType);
  formType->addWidget(rbShortForm);
  formType->addWidget(rbLongForm);
  formType->addStretch(1);
  frameAuthority = ListFrame("frameAuthority", "Selected Authorities", "All Authorities");
  frameCalcMethods = ListFrame("frameCalcMethods", "Selected Calc Methods", "All Calc Methods");
  frameTaxUnits = ListFrame("frameTaxUnits", "Selected Tax Units", "All Tax Units");
  frameSchools = ListFrame("frameSchools", "Selected Schools", "All Schools");
  frameDebtSchools = ListFrame("frameDebtSchools", "Selected Debt Schools", "All Debt Schools");
  frameVillages = ListFrame("frameVillages", "Selected Villages", "All Villages");

  auto* periodLabel = new QLabel(QStringLiteral("Tax Period:"));
  periodLabel->setBuddy(cbTaxPeriod);
  TFilterPageBuilder pages(*this);
  tbsGeneral = pages.Add("tbsGeneral", "&General",
                         TFilterColumn()
                             .WithMargins()
                             .Row({periodLabel, cbTaxPeriod, pnlFormType})
                             .Beside({frameAuthority, frameCalcMethods}, 1));
  auto* restrictions = new QWidget;
  auto* grid = new QGridLayout(restrictions);
  grid->addWidget(frameTaxUnits, 0, 0);
  grid->addWidget(frameSchools, 0, 1);
  grid->addWidget(frameDebtSchools, 1, 0);
  grid->addWidget(frameVillages, 1, 1);
  tbsRestrictions = pages.Add("tbsRestrictions", "&Restrictions", restrictions);
  // Hides the Order page, as this dialog offers no sort choice.
  ShowPage(OrderTabSheet, false);

  // Taken once as the base height for ShowFormType. Computing from this fixed number keeps
  // repeated calls from adding the group's height again and again.
  FAuthorityHeight = frameAuthority->sizeHint().height();
  LoadLists();
  // Connected after LoadLists, so filling the period box does not call UpdateUI for each change.
  connect(cbTaxPeriod, &QComboBox::currentTextChanged, this, [this] { UpdateUI(); });
  connect(cbTaxPeriod, &TQORTestCustomComboBox::OnExit, this, [this] { IsComboBoxValid(cbTaxPeriod, ""); });
  PrepareDialog();
}

// Fills the period box and the six frames. Without storage the loaders are skipped and each frame
// is filled from empty lists. Captions and keys are shared by all loads and not cleared in
// between, so the code relies on each loader replacing their contents.
void TQVTaxRollLevyFilterForm::LoadLists() {
  LoadFilterTaxPeriods(cbTaxPeriod, "");
  const bool open = Storage() != nullptr;
  TStringList captions;
  TStringList keys;
  if (open) LoadTaxAuthorities(&captions, &keys, true);
  filter_controls::FillFrame(*frameAuthority, captions, keys);
  if (open) LoadCalcMethods(&captions, &keys);
  filter_controls::FillFrame(*frameCalcMethods, captions, keys);
  if (open) LoadTaxUnits(&captions, &keys);
  filter_controls::FillFrame(*frameTaxUnits, captions, keys);
  if (open) LoadSchoolDistricts(&captions, &keys);
  filter_controls::FillFrame(*frameSchools, captions, keys);
  // Debt schools offer the same districts as schools, so the lists loaded for the line above are
  // used a second time. Another load placed between the two would change what this frame shows.
  filter_controls::FillFrame(*frameDebtSchools, captions, keys);
  if (open) LoadVillages(&captions, &keys);
  filter_controls::FillFrame(*frameVillages, captions, keys);
}

void TQVTaxRollLevyFilterForm::ShowFormType(bool shown) {
  pnlFormType->setVisible(shown);
  // With a frame height of 200 and a group height of 40, the minimum is 200 while the group is
  // shown and 240 while it is hidden.
  const int height = FAuthorityHeight + (shown ? 0 : pnlFormType->sizeHint().height());
  for (TQorListBoxFilterTopFrame* frame : {frameAuthority, frameCalcMethods}) frame->setMinimumHeight(height);
}

void TQVTaxRollLevyFilterForm::FormStartupActionExecute() {
  TVNSTabbedFilterForm::FormStartupActionExecute();
  FilterPageControl->setCurrentWidget(tbsGeneral);
  cbTaxPeriod->setFocus();
}

// Returns the dialog to the default period, the short form and untouched frames. UpdateUI comes
// last because what is enabled depends on the period just selected.
void TQVTaxRollLevyFilterForm::SetSpecificControlsInitialStates() {
  TVNSTabbedFilterForm::SetSpecificControlsInitialStates();
  SelectDefaultTaxPeriod(cbTaxPeriod);
  rbShortForm->setChecked(true);
  for (const TListLine& line : ListLines) (this->*line.Frame)->SetInitialStates();
  UpdateUI();
}

// The base class goes first so that the OK state set here, which depends on the period alone, is
// the one that remains.
void TQVTaxRollLevyFilterForm::UpdateUI() {
  TVNSTabbedFilterForm::UpdateUI();
  const bool period = !Trim(cbTaxPeriod->Text()).empty();
  for (const TListLine& line : ListLines) (this->*line.Frame)->setEnabled(period);
  pnlFormType->setEnabled(period);
  OKButton->setEnabled(period);
}

// Adds a line for each frame, even when its value is empty; WriteOutput drops the blank ones
// later.
void TQVTaxRollLevyFilterForm::GetSpecificControlsValues(TStringList& lines) {
  for (const TListLine& line : ListLines)
    lines.Add(std::string(line.Name) + "=" + (this->*line.Frame)->GetSelectedKeyValues());
}

// Reads back the names GetSpecificControlsValues wrote. Period and form type are not among these
// lines.
void TQVTaxRollLevyFilterForm::SetSpecificControlsValues(const TStringList& lines) {
  for (const TListLine& line : ListLines) (this->*line.Frame)->SetSelectedKeyValues(lines.Values(line.Name));
}

void TQVTaxRollLevyFilterForm::WriteOutput(TStringList& criteria) {
  // Must precede the add calls, which read the frame values from shScreenContents and not from the
  // frames.
  DoScreenScrape();
  criteria.Clear();
  const std::string period = Trim(cbTaxPeriod->Text());
  if (!period.empty()) criteria.Add("CBTAXPERIOD=" + period);
  // Copies a scraped line only if its value is not blank, so a list without a restriction leaves
  // no line in the criteria.
  const auto add = [&](const char* name) {
    const std::string value = shScreenContents.Values(name);
    if (!Trim(value).empty()) criteria.Add(std::string(name) + "=" + value);
  };
  add("FILTER_AUTHORITIES");
  add("FILTER_CALCMETHODS");
  // Read from the radio button and written in every case, also when ShowFormType has hidden the
  // group. The short form is the initial state, so a hidden group normally yields SHORT.
  criteria.Add(std::string("SHORTORLONG=") + (rbShortForm->isChecked() ? "SHORT" : "LONG"));
  add("FILTER_TAXUNITS");
  add("FILTER_SCHOOLS");
  add("FILTER_DEBTSCHOOL");
  add("FILTER_VILLAGE");
  criteria.Add(std::string("CKBTOPRINTER=") + (ckbToPrinter->isChecked() ? "TRUE" : "FALSE"));
}

bool ShowQVTaxLevyFilterForm(TStringList& criteria, bool showFormType, bool refiltering) {
  TQVTaxRollLevyFilterForm dialog;
  dialog.ckbToPrinter->setVisible(!refiltering);
  // Called before exec so that the group's visibility and the list heights are settled when the
  // dialog appears.
  dialog.ShowFormType(showFormType);
  const bool ok = dialog.exec() == QDialog::Accepted;
  dialog.WriteOutput(criteria);
  return ok;
}
