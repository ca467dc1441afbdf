/*
 * Collects the criteria of a parcel tax report from four frames, a value-year combo and a chain of
 * sort combos, and turns them into filter lines or output options. ShowVNSReportFilterForm runs
 * the cycle: construct, LoadFilterInformation, exec, then SaveFilterInformation after OK. The
 * value year reaches the frames through EnableControls, and a choice in one Sort By refills the
 * ones after it. FUpdating and the restoring flag keep signal handlers from re-entering UpdateUI
 * or reloading the years in the middle of a restore.
 */
#include "reportframework/screens/tax_reports_filter_form.h"

#include "reportframework/rules/filter_dialog_text.h"

#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/permits.h"
#include "framework/screens/combo_routines.h"
#include "ground/values/number_texts.h"
#include "ground/values/tdatetime.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/report_utils.h"
#include "reportframework/screens/filter_page_builder.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reportframework/screens/report_actv_types_frame.h"
#include "reportframework/screens/report_print_by_frames.h"
#include "reportframework/screens/report_select_by_frame.h"
#include "reportframework/screens/report_values_frame.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/latin1_text.h"

namespace {

// In capitals because it is compared with UpperCase results: the caption "<None>" becomes
// "<NONE>", so one constant matches both the shown text and the key.
constexpr const char* NoneKey = "<NONE>";

std::string UnlistedValueYearMessage(const std::string& year) {
  return year + " is not a valid value year.";
}

}  // namespace

TVNSTaxReportsFilterForm::TVNSTaxReportsFilterForm(QWidget* parent)
    : TVNSTabbedFilterForm("TVNSTaxReportsFilterForm", parent) {
  setWindowTitle(QStringLiteral("Report Filter"));
  framePrintBy = new TVNSReportPrintByFrame;
  framePrintBy->setObjectName(QStringLiteral("framePrintBy"));
  cbValueYear = new TQORTestCustomComboBox;
  cbValueYear->setObjectName(QStringLiteral("cbValueYear"));
  auto* yearLabel = new QLabel(QStringLiteral("Value Year:"));
  yearLabel->setBuddy(cbValueYear);
  TFilterPageBuilder pages(*this);
  tbsPrintBy = pages.Add("tbsPrintBy", "&Print By", TFilterColumn().Add(framePrintBy).Row({yearLabel, cbValueYear}));
  frameSelectBy = new TVNSReportSelectByFrame;
  tbsSelection = pages.Add("tbsSelection", "Se&lection", frameSelectBy);
  frameValues = new TVNSReportValuesFrame;
  tbsValues = pages.Add("tbsValues", "&Values", frameValues);
  frameActvTypes = new TVNSReportActvTypesFrame;
  tbsActivityTypes = pages.Add("tbsActivityTypes", "Activity T&ypes", frameActvTypes);

  // Captions and keys pair by position. LoadSortByItems compares these captions literally, so
  // changing one here means changing it there too.
  SetSortByItems(TStringList{"Parcel Number", "Owner Name", "Property Address", "Tax Bill Name"},
                 TStringList{"parcelnbr", "ownersortname", "propsortaddr", "tbillsortname"});
  // Only the first three have a sort after them to refill. UpdateUI refills combos itself, hence
  // the FUpdating test.
  for (int i = 0; i < 3; ++i)
    QObject::connect(SortByIncCombo[i], &QComboBox::currentIndexChanged, this, [this, i] {
      if (!FUpdating) LoadSortByItems(i);
    });
  framePrintBy->frameTaxUnits->OnSelectionChange = [this](QObject*) { OnTaxUnitFilterChanged(); };
  QObject::connect(cbValueYear, &QComboBox::currentIndexChanged, this, [this] { UpdateUI(); });
  QObject::connect(cbValueYear, &QComboBox::editTextChanged, this, [this] { UpdateUI(); });
  QObject::connect(cbValueYear, &TQORTestCustomComboBox::OnBeforeExit, this, [this] {
    // A year not in the list is refused when the combo is left.
    const std::string text = Trim(cbValueYear->Text());
    if (text.empty() || cbValueYear->IndexOfText(text) >= 0) return;
    MsgDlg(UnlistedValueYearMessage(text), mtError, TMsgDlgButtons{mbOK}, 0);
    // Empty text passes the check above, so the combo can be left again without a second message.
    cbValueYear->SetText("");
    cbValueYear->setFocus();
  });
  // Both calls reach into the four frames (LoadYears ends in EnableControls), so they must come
  // after the frames and pages exist.
  LoadYears();
  PrepareDialog();
}

// FNoYearDefault must be stored before SetSpecificControlsInitialStates, whose DefaultTaxYear
// reads it; the year that the constructor preselected is cleared there when the options want no
// default.
void TVNSTaxReportsFilterForm::LoadFilterInformation(const TVNSTaxReportInputOptions& options) {
  FNoYearDefault = options.NoYearDefault;
  framePrintBy->SetTempData(options.TempData);
  ShowPage(OrderTabSheet, options.ShowOrderTab);
  ShowPage(tbsValues, options.ShowValuesTab);
  ckbToPrinter->setVisible(options.ShowPrintToPrinter);
  frameSelectBy->SetShowAllZeroLines(options.ShowAllZeroLines);
  frameSelectBy->SetExcludeRetiredClasses(options.ExcludeRetiredClasses);
  FDefaultSplitDates = options.DefaultSplitDates;
  frameActvTypes->DefaultSplitDates = options.DefaultSplitDates;
  SetDefaultSortOrder(options.DefaultSortOrder);
  SetSpecificControlsInitialStates();
  if (FDefaultSplitDates) FilterPageControl->setCurrentWidget(tbsActivityTypes);
}

// A report with default split dates opens on Activity Types, other reports on Print By.
void TVNSTaxReportsFilterForm::FormStartupActionExecute() {
  TVNSTabbedFilterForm::FormStartupActionExecute();
  FilterPageControl->setCurrentWidget(FDefaultSplitDates ? tbsActivityTypes : tbsPrintBy);
}

void TVNSTaxReportsFilterForm::LoadYears() {
  // Without the blocker, adding and clearing items would run UpdateUI through the combo's signals
  // while the list is half filled; DefaultTaxYear calls EnableControls once at the end instead.
  const QSignalBlocker blocker(cbValueYear);
  cbValueYear->Clear();
  TStringList years;
  TStringList dates;
  if (Storage() != nullptr) LoadAssessmentYears(years, &dates);
  // Each year is keyed by its date, or by an empty key when there are fewer dates than years. With
  // no storage the list stays empty and the combo becomes read-only.
  for (int i = 0; i < years.Count(); ++i) cbValueYear->AddItemValuePair(years[i], i < dates.Count() ? dates[i] : "");
  cbValueYear->SetReadOnly(years.Count() == 0);
  DefaultTaxYear();
}

// Picks the default year for the storage's current date and falls back to the first row: with 2024
// and 2023 listed and a default of 2025, 2024 is chosen. With FNoYearDefault the combo stays
// blank. The inner block ends the signal blocking before the frames are updated.
void TVNSTaxReportsFilterForm::DefaultTaxYear() {
  {
    const QSignalBlocker blocker(cbValueYear);
    const int year = Storage() != nullptr ? DefaultValueYear(Storage()->CurrentDate()) : 0;
    cbValueYear->SetText("");
    cbValueYear->setCurrentIndex(-1);
    if (!FNoYearDefault && cbValueYear->count() > 0) {
      const int index = cbValueYear->IndexOfText(std::to_string(year));
      cbValueYear->setCurrentIndex(index >= 0 ? index : 0);
    }
  }
  EnableControls();
}

// The text may be a partly typed year, because each edit of the combo leads here through UpdateUI.
void TVNSTaxReportsFilterForm::EnableControls() {
  const std::string year = Trim(cbValueYear->Text());
  framePrintBy->EnableControls();
  frameSelectBy->EnableControls(year);
  frameValues->EnableControls(year);
  frameActvTypes->EnableControls(year);
}

// LoadYears resets the combo to the default year, so the shown year is kept and looked up again in
// the new list; if it is no longer listed, the default stays. While a filter is being restored
// nothing is reloaded, which leaves the year being restored alone.
void TVNSTaxReportsFilterForm::OnTaxUnitFilterChanged() {
  if (RestoringFilter()) return;
  const std::string year = cbValueYear->Text();
  LoadYears();
  const int index = cbValueYear->IndexOfText(year);
  if (index >= 0) cbValueYear->setCurrentIndex(index);
}

// The items must not be empty, since the first one becomes the choice. Signals are blocked, so the
// caller has to refill the later sorts itself.
void TVNSTaxReportsFilterForm::SetSortItems(int sort, const std::vector<std::pair<const char*, const char*>>& items) {
  TQORTestCustomComboBox* combo = SortByIncCombo[sort];
  const QSignalBlocker blocker(combo);
  combo->Clear();
  for (const auto& [caption, key] : items) combo->AddItemValuePair(caption, key);
  combo->setCurrentIndex(0);
  combo->SetText(items.front().first);
}

// Offers in the next Sort By only what still refines this one. "Owner Name" in Sort By 1 gives
// Sort By 2 "Parcel Number" and "Property Address" with the first chosen; the recursion then sees
// "Parcel Number" and leaves "<None>" in Sort By 3 and 4. A first choice with an unknown caption
// leaves Sort By 2 as it is.
void TVNSTaxReportsFilterForm::LoadSortByItems(int sort) {
  const std::string shown = Trim(SortByIncCombo[sort]->Text());
  const std::pair<const char*, const char*> none{NoSortItem, NoneKey};
  const std::pair<const char*, const char*> parcel{"Parcel Number", "parcelnbr"};
  const std::pair<const char*, const char*> address{"Property Address", "propsortaddr"};
  const bool byName = shown == "Owner Name" || shown == "Tax Bill Name";
  if (sort == 0) {
    if (shown == "Parcel Number")
      SetSortItems(1, {none});
    else if (shown == "Property Address")
      SetSortItems(1, {parcel});
    else if (byName)
      SetSortItems(1, {parcel, address});
  } else if (sort == 1) {
    // "<None>" in Sort By 2 also takes the last branch and puts "Parcel Number" into Sort By 3;
    // UpdateUI sets that back to "<None>".
    if (shown == "Parcel Number")
      SetSortItems(2, {none});
    else if (byName)
      SetSortItems(2, {parcel, address});
    else
      SetSortItems(2, {{"Parcel Number", "PARCELNBR"}});
  } else {
    SetSortItems(3, shown == "Property Address" ? std::vector<std::pair<const char*, const char*>>{parcel}
                                                : std::vector<std::pair<const char*, const char*>>{none});
  }
  // The refill may have changed the next combo's choice without a signal, so the chain is carried
  // on by hand down to Sort By 4.
  if (sort < 2) LoadSortByItems(sort + 1);
  UpdateUI();
}

// The base rules run twice: the second run sees the sort combos and frames as this method leaves
// them. FUpdating stops the calls that changed controls send back here.
void TVNSTaxReportsFilterForm::UpdateUI() {
  if (FUpdating) return;
  FUpdating = true;
  TVNSTabbedFilterForm::UpdateUI();
  const std::pair<const char*, const char*> none{NoSortItem, NoneKey};
  // A sort after "<None>" can only be "<None>". Going upwards lets one pass carry it on: Sort By 2
  // resets Sort By 3, which then resets Sort By 4. A combo that already holds just that item is
  // not rebuilt.
  for (int i = 1; i < 3; ++i)
    if (UpperCase(Trim(SortByIncCombo[i]->Text())) == NoneKey &&
        (SortByIncCombo[i + 1]->count() != 1 || SortByIncCombo[i + 1]->Text() != NoSortItem))
      SetSortItems(i + 1, {none});
  EnableControls();
  TVNSTabbedFilterForm::UpdateUI();
  FUpdating = false;
}

void TVNSTaxReportsFilterForm::GetSpecificControlsValues(TStringList& lines) {
  framePrintBy->GetSpecificControlsValues(lines);
  frameSelectBy->GetSpecificControlsValues(lines);
  frameValues->GetSpecificControlsValues(lines);
  frameActvTypes->GetSpecificControlsValues(lines);
  // Sort By 1 gives the order; every sort with a selected item, "<None>"
  // included, gives its own pair of lines.
  for (int i = 0; i < 4; ++i) {
    const TQORTestCustomComboBox* combo = SortByIncCombo[i];
    const int index = combo->currentIndex();
    if (index < 0) continue;
    const std::string caption = combo->ItemText(index);
    // The key stays empty when the combo has fewer keys than items.
    const std::string key = index < combo->KeyValues().Count() ? combo->KeyValues()[index] : std::string();
    AddSortOrderLines(lines, i + 1, caption, key);
  }
}

// The base restore runs twice because setting one control can refill the list another one chooses
// from, as with the sorts; the second pass sets the choices again in the refilled lists. The
// frame's flag is down afterwards, whatever it was before.
void TVNSTaxReportsFilterForm::RestoreScreenValues() {
  TVNSTabbedFilterForm::RestoreScreenValues();
  framePrintBy->RestoringFilter = true;
  TVNSTabbedFilterForm::RestoreScreenValues();
  framePrintBy->RestoringFilter = false;
}

// The second and third choices are read first because select(0) refills both combos. With Owner
// Name, Property Address, Parcel Number, select(0) puts Sort By 2 on Parcel Number and select(1)
// brings Property Address back. Sort By 4 needs no copy: its single item follows from Sort By 3.
void TVNSTaxReportsFilterForm::SetSpecificControlsValues(const TStringList& lines) {
  const std::string second = SortByIncCombo[1]->Text();
  const std::string third = SortByIncCombo[2]->Text();
  auto select = [this](int sort, const std::string& text) {
    const int index = SortByIncCombo[sort]->IndexOfText(text);
    {
      // Blocked so that the chain is refilled once, by the call below, which also runs when the
      // index does not change. A text that is not listed leaves the current choice.
      const QSignalBlocker blocker(SortByIncCombo[sort]);
      if (index >= 0) SortByIncCombo[sort]->setCurrentIndex(index);
    }
    LoadSortByItems(sort);
  };
  select(0, SortByIncCombo[0]->Text());
  select(1, second);
  select(2, third);
  framePrintBy->SetSpecificControlsValues(lines);
  frameSelectBy->SetSpecificControlsValues(lines);
  frameValues->SetSpecificControlsValues(lines);
  frameActvTypes->SetSpecificControlsValues(lines);
}

void TVNSTaxReportsFilterForm::SetSpecificControlsInitialStates() {
  TVNSTabbedFilterForm::SetSpecificControlsInitialStates();
  DefaultTaxYear();
  framePrintBy->SetInitialStates();
  frameSelectBy->SetInitialStates();
  frameValues->SetInitialStates();
  frameActvTypes->SetInitialStates();
  SetDefaultSortOrder(DefaultSortOrder());
  // Called directly because a default order that leaves Sort By 1 unchanged sends no signal.
  LoadSortByItems(0);
}

// The Print By frame tests its own flag, so the two must change together.
void TVNSTaxReportsFilterForm::SetRestoringFilter(bool value) {
  TVNSTabbedFilterForm::SetRestoringFilter(value);
  framePrintBy->RestoringFilter = value;
}

void TVNSTaxReportsFilterForm::DeleteFilter(const std::string& name) {
  TVNSTabbedFilterForm::DeleteFilter(name);
  framePrintBy->Delete();
}

// The base versions do nothing; through these two the Print By frame takes part in applying and
// saving a filter by its ID.
void TVNSTaxReportsFilterForm::InternalApplyFilter(int32_t filterID) { framePrintBy->ApplyFilter(filterID); }
void TVNSTaxReportsFilterForm::InternalSaveFilter(int32_t filterID) { framePrintBy->SaveFilter(filterID); }

bool TVNSTaxReportsFilterForm::AnyTenativeUnits() {
  const std::string year = Trim(cbValueYear->Text());
  // isHidden is true only for a combo hidden itself; isVisible would also be false while another
  // page is in front.
  if (year.empty() || cbValueYear->isHidden() || Permits_ViewTentValues()) return false;
  TStringList units;
  TQorListBoxFilterTopFrame* frame = framePrintBy->frameTaxUnits;
  const bool selectedOnly = frame->GetDoSelected();
  // Row i and key i belong together, so the loop stops at the shorter list. Without "selected
  // only", every listed unit counts.
  for (int i = 0; i < frame->lbItems->count() && i < frame->GetListKeyValues().Count(); ++i)
    if (!selectedOnly || frame->lbItems->item(i)->isSelected()) units.Add(frame->GetListKeyValues()[i]);
  int64_t number = 0;
  if (!TryParseInteger(year, number)) number = 0;
  return AnyUnitsInTenativeCycle(static_cast<int>(number), units);
}

// Each early return skips the base accept, which keeps the dialog open with its entries intact.
void TVNSTaxReportsFilterForm::accept() {
  // Enter in the year box closes without leaving it: the list is checked here too.
  if (!ValueYearListed(cbValueYear, UnlistedValueYearMessage(Trim(cbValueYear->Text())))) return;
  // The question appears only when there are such units, and any answer but Yes goes back to the
  // dialog.
  if (AnyTenativeUnits() &&
      MsgDlg("You do not have rights to show tentative values - your report may not reflect the expected values.  "
             "Do you wish to continue?",
             mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes)
    return;
  TVNSTabbedFilterForm::accept();
}

void TVNSTaxReportsFilterForm::SaveFilterInformation(TVNSTaxReportOutputOptions& options) {
  options.ValueYear = cbValueYear->Text();
  options.PrintToPrinter = ckbToPrinter->isChecked();
  // Refreshes shScreenContents, which the loop below copies, keeping the first of equal lines.
  DoScreenScrape();
  options.CriteriaLines.Clear();
  for (int i = 0; i < shScreenContents.Count(); ++i)
    if (options.CriteriaLines.IndexOf(shScreenContents[i]) < 0) options.CriteriaLines.Add(shScreenContents[i]);
  options.OrderBy.clear();
  // Joins the first three sorts, leaving out "<None>": Owner Name, Property Address, Parcel Number
  // give "ownersortname,propsortaddr,PARCELNBR".
  for (int i = 0; i < 3; ++i) {
    const std::string key = SortByIncCombo[i]->GetKeyValue();
    if (key.empty() || UpperCase(key) == NoneKey) continue;
    if (!options.OrderBy.empty()) options.OrderBy += ",";
    options.OrderBy += key;
  }
  options.SearchCriteria.ValueYear = options.ValueYear;
  framePrintBy->AssignSearchCriteriaInfo(options.SearchCriteria);
  frameSelectBy->AssignSearchCriteriaInfo(options.SearchCriteria);
  // A page whose tab is hidden adds nothing to SearchCriteria.
  if (FilterPageControl->isTabVisible(FilterPageControl->indexOf(tbsValues)))
    frameValues->AssignSearchCriteriaInfo(options.SearchCriteria);
  if (FilterPageControl->isTabVisible(FilterPageControl->indexOf(tbsActivityTypes)))
    frameActvTypes->AssignSearchCriteriaInfo(options.SearchCriteria);
}

// After Cancel the output options are left untouched.
bool ShowVNSReportFilterForm(const TVNSTaxReportInputOptions& input, TVNSTaxReportOutputOptions& output) {
  TVNSTaxReportsFilterForm dialog;
  dialog.LoadFilterInformation(input);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.SaveFilterInformation(output);
  return true;
}
