/*
 * Runs two dialogs, one for the DS4410 report filter and one for choosing TIFAs and districts. In
 * the first, the key chosen in cbTabulateFrom decides whether cbTaxPeriod lists years or periods,
 * and a blank cbTaxPeriod disables OK and most other controls. Its show function sets the startup
 * options, fills the lists, prepares and runs the dialog, then scrapes the controls into criteria
 * lines; saved lines go back the same way, source before year. The second fills its two list
 * frames when built, remembers the districts in the user's options file and hands back two key
 * lists.
 */
#include "reports/screens/jx_ds4410_report_filter_form.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/options/option_files.h"
#include "framework/screens/combo_routines.h"
#include "ground/values/tdatetime.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/filter_dialog_text.h"
#include "reportframework/screens/filter_page_builder.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reportframework/screens/parcel_number_edit.h"
#include "reports/rules/criteria/tax_reports_setup_criteria.h"
#include "reports/screens/filter_controls.h"
#include "reports/screens/qv_report_edit_date_frame.h"
#include "reports/screens/qv_report_select_by_frame.h"
#include "reports/screens/qv_report_values_frame.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/controls/upper_case_input.h"
#include "ui/widgets/latin1_text.h"

namespace {

QLabel* DS4410Caption(const char* text, QWidget* buddy) {
  auto* label = new QLabel(QString::fromLatin1(text));
  label->setBuddy(buddy);
  return label;
}

TQORTestCustomComboBox* DropDownList(const char* name) {
  auto* combo = new TQORTestCustomComboBox;
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(false);
  return combo;
}

// A page counts while it is in front, not merely present. done() relies on this to validate the
// dates when OK is pressed on that page.
bool DS4410PageShown(QTabWidget* pages, QWidget* page) {
  return pages->isTabVisible(pages->indexOf(page)) && pages->currentWidget() == page;
}

}  // namespace

// Builds the pages and connects the handlers; the choices of cbTabulateFrom, the years and the
// list boxes are filled later by SetStartupInformation and LoadData.
TJXDS4410ReportFilterFOrm::TJXDS4410ReportFilterFOrm(QWidget* parent)
    : TVNSTabbedFilterForm("TJXDS4410ReportFilterFOrm", parent) {
  setWindowTitle(QStringLiteral("Report Filter"));
  cbTabulateFrom = DropDownList("cbTabulateFrom");
  pnlTaxPeriod = new QWidget;
  pnlTaxPeriod->setObjectName(QStringLiteral("pnlTaxPeriod"));
  cbTaxPeriod = new TQORTestCustomComboBox(pnlTaxPeriod);
  cbTaxPeriod->setObjectName(QStringLiteral("cbTaxPeriod"));
  if (cbTaxPeriod->lineEdit()) {
    // Three characters fit a tax period. LoadData changes the limit to four whenever the box holds
    // years.
    cbTaxPeriod->lineEdit()->setMaxLength(3);
    MakeUpperCaseInput(cbTaxPeriod->lineEdit());
  }
  lblTaxPeriodOrYear = DS4410Caption("Tax Period:", cbTaxPeriod);
  lblTaxPeriodOrYear->setObjectName(QStringLiteral("lblTaxPeriodOrYear"));
  cbTabulateFor = DropDownList("cbTabulateFor");
  // The keys, not the captions, are written as TabulateFor and used to restore the choice.
  for (const auto& [caption, key] : {std::pair{"Current", "C"}, std::pair{"At-Settlement", "S"}, std::pair{"Original", "O"}})
    cbTabulateFor->AddItemValuePair(caption, key);
  lblTabulateFor = DS4410Caption("Tabulate For:", cbTabulateFor);
  auto* periodRow = new QHBoxLayout(pnlTaxPeriod);
  periodRow->setContentsMargins(0, 0, 0, 0);
  periodRow->addWidget(lblTaxPeriodOrYear);
  periodRow->addWidget(cbTaxPeriod);
  periodRow->addSpacing(12);
  periodRow->addWidget(lblTabulateFor);
  periodRow->addWidget(cbTabulateFor);
  periodRow->addStretch(1);

  pnlRanges = new QWidget;
  pnlRanges->setObjectName(QStringLiteral("pnlRanges"));
  edtBeginParcelNbr = NewPartialParcelNbrEdit(pnlRanges, "edtBeginParcelNbr");
  edtEndParcelNbr = NewPartialParcelNbrEdit(pnlRanges, "edtEndParcelNbr");
  auto* ranges = new QGridLayout(pnlRanges);
  ranges->setContentsMargins(0, 0, 0, 0);
  ranges->addWidget(new QLabel(QStringLiteral("Beginning")), 0, 1);
  ranges->addWidget(new QLabel(QStringLiteral("Ending")), 0, 2);
  ranges->addWidget(DS4410Caption("Parcel Number:", edtBeginParcelNbr), 1, 0);
  ranges->addWidget(edtBeginParcelNbr, 1, 1);
  ranges->addWidget(edtEndParcelNbr, 1, 2);
  ranges->setColumnStretch(3, 1);

  frameTaxUnits = filter_controls::ListFrame("frameTaxUnits", "Selected Tax Units", "All Tax Units");
  pnlDistricts = new QWidget;
  pnlDistricts->setObjectName(QStringLiteral("pnlDistricts"));
  rbAllDistricts = filter_controls::Radio(pnlDistricts, "All Districts", "rbAllDistricts");
  rbAnySelDistricts = filter_controls::Radio(pnlDistricts, "Any Selected", "rbAnySelDistricts");
  rbAllSelDistricts = filter_controls::Radio(pnlDistricts, "All Selected", "rbAllSelDistricts");
  rbAllDistricts->setChecked(true);
  lbDistricts = new QListWidget(pnlDistricts);
  lbDistricts->setObjectName(QStringLiteral("lbDistricts"));
  lbDistricts->setSelectionMode(QAbstractItemView::MultiSelection);
  auto* districts = new QVBoxLayout(pnlDistricts);
  districts->setContentsMargins(0, 0, 0, 0);
  districts->addWidget(rbAllDistricts);
  districts->addWidget(rbAnySelDistricts);
  districts->addWidget(rbAllSelDistricts);
  districts->addWidget(lbDistricts, 1);
  frameVillages = filter_controls::ListFrame("frameVillages", "Selected VIllages", "All Villages");
  frameVillages->QuoteKeys = false;

  auto* lists = new QHBoxLayout;
  lists->addWidget(frameTaxUnits, 1);
  lists->addWidget(pnlDistricts, 1);
  lists->addWidget(frameVillages, 1);
  TFilterPageBuilder pages(*this);
  tbsPrintBy = pages.Add("tbsPrintBy", "&Print By",
                         TFilterColumn()
                             .Row({DS4410Caption("Tabulate From:", cbTabulateFrom), cbTabulateFrom})
                             .Add(pnlTaxPeriod)
                             .Add(pnlRanges)
                             .Add(lists, 1));
  frameSelectBy = new TQVReportSelectByFrame;
  // The form's procedure takes its property types and schools as bare lists.
  frameSelectBy->ParcelReportMode = true;
  tbsSelection = pages.Add("tbsSelection", "Se&lection", frameSelectBy);
  frameValues = new TQVReportValuesFrame;
  tbsValues = pages.Add("tbsValues", "&Values", frameValues);
  frameEditDates = new TQVReportEditDateFrame;
  frameEditDates->Modes.DS4410Mode = true;
  tbsActivityTypes = pages.Add("tbsActivityTypes", "Activity &Types", frameEditDates);
  ShowPage(OrderTabSheet, false);
  FilterPageControl->setCurrentWidget(tbsPrintBy);

  setTabOrder(cbTabulateFrom, cbTaxPeriod);
  setTabOrder(cbTaxPeriod, cbTabulateFor);
  setTabOrder(cbTabulateFor, edtBeginParcelNbr);
  setTabOrder(edtBeginParcelNbr, edtEndParcelNbr);

  // Another source may turn years into periods, so the box is refilled before UpdateUI judges
  // whether it is blank.
  connect(cbTabulateFrom, &QComboBox::currentIndexChanged, this, [this] {
    if (FLoading) return;
    LoadData(true);
    UpdateUI();
  });
  // Typing and picking from the list must both reach EnableControls, since OK depends on the box
  // having text.
  connect(cbTaxPeriod, &QComboBox::editTextChanged, this, [this] { UpdateUI(); });
  connect(cbTaxPeriod, &QComboBox::currentIndexChanged, this, [this] { UpdateUI(); });
  connect(cbTaxPeriod, &TQORTestCustomComboBox::OnExit, this, [this] { cbTaxPeriodExit(); });
  for (TTestQorRadioButtonv3* button : {rbAllDistricts, rbAnySelDistricts, rbAllSelDistricts})
    connect(button, &QRadioButton::clicked, this, [this] { rbDistrictsClick(); });
  // Lets eventFilter see the focus arriving in the ending number.
  edtEndParcelNbr->installEventFilter(this);
}

// Has to run before the initial states are set, which pick an entry of the list filled here and
// read DefaultToPrior.
void TJXDS4410ReportFilterFOrm::SetStartupInformation(const TDS4410InputOptions& input) {
  frameValues->SetHideSwampCodeFilter(false);
  frameValues->SetHideValueOptions(false);
  frameValues->SetShowAllZeroLines(false);
  frameSelectBy->SetShowAllZeroLines(false);
  frameSelectBy->DefaultRollTypes = input.RollTypeDefaults;
  frameSelectBy->SetExcludeRetiredClasses(false);
  ckbToPrinter->setVisible(!input.Refiltering);
  {
    // The first entry added becomes current, and without the blocker that would start LoadData
    // through the change handler.
    const QSignalBlocker blocker(cbTabulateFrom);
    cbTabulateFrom->Clear();
    // The keys steer LoadData. A 2010 report offers Z and Y, which both list years; otherwise C
    // lists years and P lists tax periods.
    cbTabulateFrom->AddItemValuePair("Current", input.Report2010 ? "Z" : "C");
    if (input.Report2010)
      cbTabulateFrom->AddItemValuePair("Prior Tax Year", "Y");
    else
      cbTabulateFrom->AddItemValuePair("Prior Tax Period", "P");
  }
  DefaultToPrior = input.DefaultToPrior;
}

void TJXDS4410ReportFilterFOrm::FormStartupActionExecute() {
  TVNSTabbedFilterForm::FormStartupActionExecute();
  cbTabulateFrom->setFocus();
}

std::string TJXDS4410ReportFilterFOrm::TabulateFromKey() const {
  // Cleared while a saved filter is applied: no choice yet.
  return cbTabulateFrom->currentIndex() < 0 ? std::string() : cbTabulateFrom->GetKeyValue();
}

// Does one of two separate jobs. False fills the unit, village and district lists and leaves the
// period box alone; true refills the period box for the current source and leaves the lists alone.
void TJXDS4410ReportFilterFOrm::LoadData(bool yearsOrPeriods) {
  if (!yearsOrPeriods) {
    TStringList captions;
    TStringList keys;
    if (Storage() != nullptr) LoadTaxUnits(nullptr, &captions);
    // The captions serve as keys too, so the criteria carry the same text the user sees.
    filter_controls::FillFrame(*frameTaxUnits, captions, captions);
    if (Storage() != nullptr) LoadVillageCode(nullptr, &keys);
    filter_controls::FillFrame(*frameVillages, keys, keys);
    lbDistricts->clear();
    shDistricts.Clear();
    TStringList descriptions;
    TStringList codes;
    if (Storage() != nullptr) LoadAllTaxDistricts(nullptr, &descriptions, &codes);
    // shDistricts runs parallel to the list box: row i has code i. GetSpecificControlsValues pairs
    // them by index, so sorting or removing rows in one alone would save wrong codes.
    for (int i = 0; i < descriptions.Count() && i < codes.Count(); ++i) {
      lbDistricts->addItem(ToQString(descriptions[i]));
      shDistricts.Add(codes[i]);
    }
    return;
  }
  const std::string key = TabulateFromKey();
  // C, Z and Y mean years; P means tax periods, as does an empty key when nothing is chosen. Y
  // takes the years of the tax periods, C and Z the assessment years.
  const bool years = key == "C" || key == "Z" || key == "Y";
  // The length first: a year shown in a box still cut to a period's length loses its last digit.
  if (cbTaxPeriod->lineEdit()) cbTaxPeriod->lineEdit()->setMaxLength(years ? 4 : 3);
  if (years) {
    LoadYears(key == "Y");
  } else {
    const QSignalBlocker blocker(cbTaxPeriod);
    cbTaxPeriod->Clear();
    cbTaxPeriod->SetText("");
    TStringList periods;
    if (Storage() != nullptr) LoadTaxPeriods(nullptr, &periods);
    if (periods.Count() == 0) periods.Add("<none>");
    for (int i = 0; i < periods.Count(); ++i) cbTaxPeriod->AddItemValuePair(periods[i], periods[i]);
    // Unlike a year, a period is not preselected, so the other controls stay disabled until the
    // user chooses one.
    cbTaxPeriod->setCurrentIndex(-1);
    cbTaxPeriod->SetText("");
    // An empty year list before may have left the box read-only.
    cbTaxPeriod->SetReadOnly(false);
  }
  lblTaxPeriodOrYear->setText(years ? QStringLiteral("Tax Year:") : QStringLiteral("Tax Period:"));
  // The choice belongs to a prior year or period, so it is hidden for the two current sources.
  const bool tabulateFor = !(key == "C" || key == "Z");
  lblTabulateFor->setVisible(tabulateFor);
  cbTabulateFor->setVisible(tabulateFor);
  EnableControls();
}

// Fills the box from one of two sources with different keys: a tax period year is its own key,
// while an assessment year has its date as key. The saved CBTAXYEAR is therefore a year in the
// first case and a date in the second.
void TJXDS4410ReportFilterFOrm::LoadYears(bool taxPeriodYears) {
  const QSignalBlocker blocker(cbTaxPeriod);
  cbTaxPeriod->Clear();
  cbTaxPeriod->SetText("");
  if (Storage() != nullptr) {
    if (taxPeriodYears) {
      TStringList years;
      LoadTaxPeriodYears(nullptr, nullptr, &years);
      for (int i = 0; i < years.Count(); ++i) cbTaxPeriod->AddItemValuePair(years[i], years[i]);
    } else {
      TStringList years;
      TStringList dates;
      LoadAssessmentYears(years, &dates, "", false, false, true, true);
      // A year without a matching date is still listed, with an empty key.
      for (int i = 0; i < years.Count(); ++i) cbTaxPeriod->AddItemValuePair(years[i], i < dates.Count() ? dates[i] : "");
    }
  }
  // With no years there is nothing valid to type. LoadData lifts this again when it switches to
  // periods.
  cbTaxPeriod->SetReadOnly(cbTaxPeriod->count() == 0);
  DefaultTaxYear();
}

// Selects the year to start with and then updates the controls once, the signals being blocked
// while the box is briefly blank.
void TJXDS4410ReportFilterFOrm::DefaultTaxYear() {
  {
    const QSignalBlocker blocker(cbTaxPeriod);
    cbTaxPeriod->setCurrentIndex(-1);
    cbTaxPeriod->SetText("");
    if (Storage() != nullptr && cbTaxPeriod->count() > 0) {
      const DateParts today = DecodeDate(Storage()->CurrentDate());
      // January and February still count to the year before: 15 February 2021 gives 2020, 1 March
      // 2021 gives 2021.
      const int year = today.month <= 2 ? today.year - 1 : today.year;
      const int index = cbTaxPeriod->IndexOfText(std::to_string(year));
      // When that year is not listed, the first entry is taken instead.
      cbTaxPeriod->setCurrentIndex(index >= 0 ? index : 0);
    }
  }
  EnableControls();
}

// Puts the rule of the dialog into effect: no year or period, no other choices and no OK. It can
// be called at any time, as it derives everything from the current controls.
void TJXDS4410ReportFilterFOrm::EnableControls() {
  // isHidden is used because a box in a dialog not yet shown is not visible either; with isVisible
  // a blank box would be missed during preparation.
  const bool blank = !cbTaxPeriod->isHidden() && Trim(cbTaxPeriod->Text()).empty();
  for (QWidget* page : {static_cast<QWidget*>(pnlRanges), static_cast<QWidget*>(frameTaxUnits),
                        static_cast<QWidget*>(pnlDistricts), static_cast<QWidget*>(frameVillages),
                        static_cast<QWidget*>(frameSelectBy), static_cast<QWidget*>(frameValues),
                        static_cast<QWidget*>(frameEditDates), static_cast<QWidget*>(cbTabulateFor)})
    page->setEnabled(!blank);
  OKButton->setEnabled(!blank);
  // While a saved filter is being restored the box may be blank for a moment; the value controls
  // are then left as they are.
  if (!blank)
    frameValues->DisableControls(false);
  else if (!RestoringFilter())
    frameValues->DisableControls(true);
  if (!RestoringFilter()) frameSelectBy->SetTaxPeriod(cbTaxPeriod->Text());
  frameSelectBy->EnableControls(Trim(cbTaxPeriod->Text()));
  // The list needs more than its enabled panel: with All Districts checked it stays disabled.
  lbDistricts->setEnabled(!blank && !rbAllDistricts->isChecked());
}

void TJXDS4410ReportFilterFOrm::UpdateUI() {
  TVNSTabbedFilterForm::UpdateUI();
  EnableControls();
}

// The answer is not used, so this does not decide whether the dialog may close; done() makes its
// own test.
void TJXDS4410ReportFilterFOrm::cbTaxPeriodExit() {
  IsComboBoxValid(cbTaxPeriod, "This is not a valid record. Please enter a valid record from the drop down.");
}

// Each click starts a new choice, so moving from Any Selected to All Selected also drops the
// marked rows. During a restore the marks are kept.
void TJXDS4410ReportFilterFOrm::rbDistrictsClick() {
  lbDistricts->setEnabled(rbAnySelDistricts->isChecked() || rbAllSelDistricts->isChecked());
  if (!RestoringFilter()) lbDistricts->clearSelection();
}

// Offers the beginning number as the ending one, for a report on a single parcel. An ending number
// already typed is kept, and the copy is selected so that typing replaces it.
void TJXDS4410ReportFilterFOrm::edtEndParcelNbrEnter() {
  if (!TypedParcelNbr(*edtEndParcelNbr).empty()) return;
  ShowParcelNbr(*edtEndParcelNbr, TypedParcelNbr(*edtBeginParcelNbr));
  edtEndParcelNbr->selectAll();
}

// The event is passed on after the copy, so the edit still receives its focus normally.
bool TJXDS4410ReportFilterFOrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtEndParcelNbr && event->type() == QEvent::FocusIn) edtEndParcelNbrEnter();
  return TVNSTabbedFilterForm::eventFilter(watched, event);
}

// Returning without the base call keeps the dialog open. Both checks apply to OK alone, so Cancel
// closes whatever the controls contain.
void TJXDS4410ReportFilterFOrm::done(int result) {
  if (result == QDialog::Accepted && !ValueYearListed(cbTaxPeriod)) return;
  if (result == QDialog::Accepted && DS4410PageShown(FilterPageControl, tbsActivityTypes) && !frameEditDates->Validate())
    return;
  TVNSTabbedFilterForm::done(result);
}

// Resets the dialog to its defaults. The source is set with signals blocked and the period box
// loaded at the end, so it is filled once, after the frames have been reset.
void TJXDS4410ReportFilterFOrm::SetSpecificControlsInitialStates() {
  TVNSTabbedFilterForm::SetSpecificControlsInitialStates();
  cbTabulateFor->setCurrentIndex(0);
  {
    const QSignalBlocker blocker(cbTabulateFrom);
    // Index 1 is the prior entry added by SetStartupInformation; the count guards against a list
    // without it.
    cbTabulateFrom->setCurrentIndex(DefaultToPrior && cbTabulateFrom->count() > 1 ? 1 : 0);
  }
  frameTaxUnits->SetInitialStates();
  frameVillages->SetInitialStates();
  rbAllDistricts->setChecked(true);
  // Called by hand because setChecked does not emit clicked; this disables the district list and
  // clears its marks.
  rbDistrictsClick();
  frameSelectBy->SetInitialStates();
  frameValues->SetInitialStates();
  frameEditDates->SetInitialStates();
  LoadData(true);
}

std::string TJXDS4410ReportFilterFOrm::DoScreenScrape() { return TVNSTabbedFilterForm::DoScreenScrape(); }

// Writes the controls as name=value lines, under names that SetSpecificControlsValues reads back
// in part. The three frames append their own lines at the end.
void TJXDS4410ReportFilterFOrm::GetSpecificControlsValues(TStringList& lines) {
  std::string yearKey;
  const std::string shown = Trim(cbTaxPeriod->Text());
  if (!shown.empty()) {
    int index = cbTaxPeriod->currentIndex();
    // A year typed rather than picked may leave no current entry, so it is looked up by its text.
    // If it is not in the list, CBTAXYEAR is written with an empty value.
    if (index < 0) index = cbTaxPeriod->IndexOfText(shown);
    if (index >= 0 && index < cbTaxPeriod->KeyValues().Count()) yearKey = cbTaxPeriod->KeyValues()[index];
  }
  lines.Add("CBTAXYEAR=" + yearKey);
  lines.Add("TabulateFrom=" + cbTabulateFrom->GetKeyValue());
  lines.Add("TabulateFor=" + cbTabulateFor->GetKeyValue());
  lines.Add("EDTBEGINPARCELNBR=" + ToLatin1(edtBeginParcelNbr->text()));
  lines.Add("EDTENDPARCELNBR=" + ToLatin1(edtEndParcelNbr->text()));
  lines.Add("Filter_TaxUnitList=" + frameTaxUnits->GetSelectedKeyValues());
  lines.Add("Filter_VillageList=" + frameVillages->GetSelectedKeyValues());
  // Selected codes are joined by slashes and the last slash is taken off: codes 01 and 07 give
  // 01/07. With none selected the line is still written, with an empty value.
  std::string districts;
  for (int i = 0; i < lbDistricts->count() && i < shDistricts.Count(); ++i)
    if (lbDistricts->item(i)->isSelected()) districts += shDistricts[i] + "/";
  if (!districts.empty()) districts.pop_back();
  lines.Add("Filter_DistrictsList=" + districts);
  // With All Districts checked neither line is added, so their absence means no restriction by
  // district mode.
  if (rbAnySelDistricts->isChecked()) lines.Add("Filter_Districts_AnyYN=Y");
  if (rbAllSelDistricts->isChecked()) lines.Add("Filter_Districts_AllYN=Y");
  frameSelectBy->GetSpecificControlsValues(lines);
  frameValues->GetSpecificControlsValues(lines);
  frameEditDates->GetSpecificControlsValues(lines);
}

// The base class restores first, then this dialog's controls are set from the same saved contents.
void TJXDS4410ReportFilterFOrm::RestoreScreenValues() {
  TVNSTabbedFilterForm::RestoreScreenValues();
  SetSpecificControlsValues(shScreenContents);
}

// The order matters: the source first, then the period box loaded for it, then the year. LoadData
// empties the box and may select a default, so a year set earlier would be lost.
void TJXDS4410ReportFilterFOrm::SetSpecificControlsValues(const TStringList& lines) {
  {
    const QSignalBlocker blocker(cbTabulateFrom);
    cbTabulateFrom->SetKeyValue(lines.Values("TabulateFrom"));
  }
  LoadData(true);
  cbTabulateFor->SetKeyValue(lines.Values("TabulateFor"));
  {
    const QSignalBlocker blocker(cbTaxPeriod);
    // Matched by key, which for an assessment year is its date, and replaces the default that
    // LoadData selected.
    cbTaxPeriod->SetKeyValue(lines.Values("CBTAXYEAR"));
  }
  edtBeginParcelNbr->setText(ToQString(lines.Values("EDTBEGINPARCELNBR")));
  edtEndParcelNbr->setText(ToQString(lines.Values("EDTENDPARCELNBR")));
  // The single-value line wins when it is not blank; otherwise the list line is used. Both name
  // forms are thus accepted for units and villages.
  const auto either = [&lines](const char* one, const char* list) {
    const std::string value = lines.Values(one);
    return Trim(value).empty() ? lines.Values(list) : value;
  };
  frameTaxUnits->SetSelectedKeyValues(either("Filter_TaxUnit", "Filter_TaxUnitList"));
  frameVillages->SetSelectedKeyValues(either("Filter_Village", "Filter_VillageList"));
  frameSelectBy->SetSpecificControlsValues(lines);
  // The year was set with its signals blocked, so the controls must be brought into line here.
  EnableControls();
}

// The screen is first scraped into one text and then decoded into lines. Clearing first makes the
// result replace the caller's earlier criteria.
void TJXDS4410ReportFilterFOrm::SaveFilterInformation(TDS4410OutputOptions& output) {
  const std::string text = DoScreenScrape();
  output.Criteria.Clear();
  DecodeFilterDialogText(text, output.Criteria);
}

// The lists are filled before PrepareDialog so that there are entries to select when states are
// set. The criteria are written after Cancel as well, so the caller must look at the answer before
// using them.
bool ShowDS4410ReportsFilterForm(const TDS4410InputOptions& input, TDS4410OutputOptions& output) {
  TJXDS4410ReportFilterFOrm dialog;
  dialog.SetStartupInformation(input);
  dialog.LoadData(false);
  dialog.PrepareDialog();
  const bool ok = dialog.exec() == QDialog::Accepted;
  dialog.SaveFilterInformation(output);
  return ok;
}

// ---- TIFA and district dialog ----

TQVReportTIFAandDistrictForm::TQVReportTIFAandDistrictForm(QWidget* parent) : TVNSSecondaryForm(parent) {
  FormCreate();
  setObjectName(QStringLiteral("TQVReportTIFAandDistrictForm"));
  setWindowTitle(QStringLiteral("TIFAs and Districts to Include"));
  lblInstr1 = new QLabel(QStringLiteral("Please select the TIFA District's and Parcel District's you wish to "), this);
  lblInstr1->setObjectName(QStringLiteral("lblInstr1"));
  lblInstr2 = new QLabel(QStringLiteral("include in the totals for this report."), this);
  lblInstr2->setObjectName(QStringLiteral("lblInstr2"));
  frameTIFAs = filter_controls::ListFrame("frameTIFAs", "Selected TIFAs", "All TIFAs");
  frameDistricts = filter_controls::ListFrame("frameDistricts", "Selected Districts", "All Districts");
  QHBoxLayout* buttons = filter_controls::OKCancelButtons(*this, btnOK, btnCancel);
  auto* frames = new QHBoxLayout;
  frames->addWidget(frameTIFAs, 1);
  frames->addWidget(frameDistricts, 1);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblInstr1);
  layout->addWidget(lblInstr2);
  layout->addLayout(frames, 1);
  layout->addLayout(buttons);
  resize(409, 235);
  // The frames need their entries before the initial states are applied to them.
  LoadListBoxes();
  frameTIFAs->SetInitialStates();
  frameDistricts->SetInitialStates();
}

// Fills both frames with descriptions as captions and codes as keys; without storage both stay
// empty.
void TQVReportTIFAandDistrictForm::LoadListBoxes() {
  TStringList descriptions;
  TStringList codes;
  if (Storage() != nullptr) LoadTIFACodes(&descriptions, &codes);
  filter_controls::FillFrame(*frameTIFAs, descriptions, codes);
  // The same two lists serve both frames, so they are emptied before the districts are loaded.
  descriptions.Clear();
  codes.Clear();
  if (Storage() != nullptr) LoadAllTaxDistricts(&descriptions, nullptr, &codes);
  filter_controls::FillFrame(*frameDistricts, descriptions, codes);
}

// Selects the districts remembered by Save and scrolls to them. Without an options file the
// initial states remain.
void TQVReportTIFAandDistrictForm::Load() {
  if (!UserOptionsFile) return;
  frameDistricts->SetSelectedKeyValues(UserOptionsFile->ReadString("Defaults", "Districts", ""));
  const QList<QListWidgetItem*> selected = frameDistricts->lbItems->selectedItems();
  if (!selected.isEmpty()) {
    // Qt promises no row order for selectedItems, so the topmost is searched for: with rows 7, 3
    // and 5 selected, row 3 is scrolled to the top.
    QListWidgetItem* first = selected.first();
    for (QListWidgetItem* item : selected)
      if (frameDistricts->lbItems->row(item) < frameDistricts->lbItems->row(first)) first = item;
    frameDistricts->lbItems->scrollToItem(first, QAbstractItemView::PositionAtTop);
  }
}

void TQVReportTIFAandDistrictForm::Save() {
  if (!UserOptionsFile) return;
  // The remembered list is written with quoted keys, while SaveFilterInformation wants them bare.
  // Each sets the flag itself before reading the keys, so their order does not matter.
  frameDistricts->QuoteKeys = true;
  UserOptionsFile->WriteString("Defaults", "Districts", frameDistricts->GetSelectedKeyValues());
}

// Hides the frame without changing its selection, so districts selected by Load still come out of
// SaveFilterInformation.
void TQVReportTIFAandDistrictForm::HideDistricts() {
  frameDistricts->setVisible(false);
  setWindowTitle(QStringLiteral("TIFAs to Include"));
  lblInstr1->setText(QStringLiteral("Please select the TIFA District's you wish to"));
  resize(280, height());
}

// Returns both lists with unquoted keys, replacing what the caller's strings held.
void TQVReportTIFAandDistrictForm::SaveFilterInformation(std::string& tifaList, std::string& districtList) {
  frameTIFAs->QuoteKeys = false;
  frameDistricts->QuoteKeys = false;
  tifaList = frameTIFAs->GetSelectedKeyValues();
  districtList = frameDistricts->GetSelectedKeyValues();
}

bool ShowTIFAFilterForm(std::string& tifaList, std::string& districtList) {
  TQVReportTIFAandDistrictForm dialog;
  dialog.Load();
  dialog.HideDistricts();
  const bool ok = dialog.exec() == QDialog::Accepted;
  // The remembered districts are rewritten on OK only, but both lists are filled either way, so
  // the caller must test the answer.
  if (ok) dialog.Save();
  dialog.SaveFilterInformation(tifaList, districtList);
  return ok;
}
