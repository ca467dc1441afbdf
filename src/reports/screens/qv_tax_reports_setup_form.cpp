/*
 * Runs the filter dialog of the tax reports: options and input lines go in; criteria lines, search
 * criteria and readable text come out. ApplyOptions decides which pages and boxes are shown and
 * then resets the controls, so it has to run before the dialog is executed. After that, changes of
 * period, year and sorting end in UpdateUI, which enables or blanks the frames to suit. For
 * output, DoScreenScrape refills shScreenContents, which accept, EnglishSQL and WriteOutput then
 * read. LoadSortByItems and UpdateUI share FUpdating to keep their own changes from setting off
 * another round.
 */
#include "reports/screens/qv_tax_reports_setup_form.h"

#include <QEvent>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/permits.h"
#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"
#include "framework/screens/combo_routines.h"
#include "ui/widgets/latin1_text.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/rules/filter_dialog_text.h"
#include "reportframework/rules/report_param_criteria.h"
#include "reportframework/rules/report_utils.h"
#include "reportframework/screens/filter_page_builder.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reportframework/screens/mailing_label_frame.h"
#include "reportframework/screens/notes_filter_frame.h"
#include "reportframework/screens/prop_class_list_frame.h"
#include "reportframework/screens/report_print_by_frames.h"
#include "reportframework/screens/within_authority_frame.h"
#include "reports/screens/filter_controls.h"
#include "reports/screens/qv_filter_period_lists.h"
#include "reports/screens/qv_report_edit_date_frame.h"
#include "reports/screens/qv_report_select_by_frame.h"
#include "reports/screens/qv_report_tax_bill_options_frame.h"
#include "reports/screens/qv_report_values_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"

namespace {

using filter_controls::YearEdit;

QLabel* Caption(const char* text, QWidget* buddy) {
  auto* label = new QLabel(QString::fromLatin1(text));
  label->setBuddy(buddy);
  return label;
}

}  // namespace

// Builds the pages first, then the connections, and loads the periods last. The year boxes and
// their labels have to exist before the Print By column is put together, since the column takes
// the pointers as they are at that moment.
TQVTaxReportsSetupForm::TQVTaxReportsSetupForm(QWidget* parent)
    : TQVPrintByFilterForm("TQVTaxReportsSetupForm", parent) {
  setWindowTitle(QStringLiteral("Report Filter"));
  TFilterPageBuilder pages(*this);
  frameMailingLabel = new TQVReportMailingLabelFrame;
  tbsNameCategory = pages.Add("tbsNameCategory", "Name &Category", frameMailingLabel);

  edtBeginTaxYear = YearEdit("edtBeginTaxYear");
  edtEndTaxYear = YearEdit("edtEndTaxYear");
  edtNbrofYears = YearEdit("edtNbrofYears");
  lblBeginTaxYear = Caption("Beginning Tax Year:", edtBeginTaxYear);
  lblEndTaxYear = Caption("Ending Tax Year:", edtEndTaxYear);
  lblNbrofYears = Caption("Nbr of Years:", edtNbrofYears);
  tbsPrintBy = pages.Add("tbsPrintBy", "&Print By",
                         TFilterColumn()
                             .Row({lblTaxPeriod, cbTaxPeriod, lblTaxYear, cbTaxYear, lblNbrofYears, edtNbrofYears,
                                   lblBeginTaxYear, edtBeginTaxYear, lblEndTaxYear, edtEndTaxYear})
                             .Add(framePrintBy, 1));
  frameAuthority = new TQVReportWithinAuthorityFrame;
  tbsAuthority = pages.Add("tbsAuthority", "&Authority", frameAuthority);
  frameSelectBy = new TQVReportSelectByFrame;
  tbsSelection = pages.Add("tbsSelection", "Se&lection", frameSelectBy);
  frameTaxBillOptions = new TQVReportTaxBillOptionsFrame;
  tbsTaxBillOptions = pages.Add("tbsTaxBillOptions", "&Tax Bill Options", frameTaxBillOptions);
  frameValues = new TQVReportValuesFrame;
  tbsValues = pages.Add("tbsValues", "&Values", frameValues);
  frameNotes = new TQVReportNotesFrame;
  tbsNotes = pages.Add("tbsNotes", "&Notes", frameNotes);
  frameEditDates = new TQVReportEditDateFrame;
  tbsActivityTypes = pages.Add("tbsActivityTypes", "Activity T&ypes", frameEditDates);
  // The year range and the number of years start hidden; ApplyOptions shows them when the report's
  // options ask for them.
  for (QWidget* hidden : {static_cast<QWidget*>(lblBeginTaxYear), static_cast<QWidget*>(edtBeginTaxYear),
                          static_cast<QWidget*>(lblEndTaxYear), static_cast<QWidget*>(edtEndTaxYear),
                          static_cast<QWidget*>(lblNbrofYears), static_cast<QWidget*>(edtNbrofYears)})
    hidden->setVisible(false);

  // Only the first three sort boxes are connected, because nothing depends on the fourth. The
  // FUpdating test keeps a list being refilled from reloading the lists below it a second time.
  for (int i = 0; i < 3; ++i)
    QObject::connect(SortByIncCombo[i], &QComboBox::currentIndexChanged, this, [this, i] {
      if (!FUpdating) LoadSortByItems(i);
    });
  // Listens to the text and not to the index, so that a typed or erased period or year also
  // updates the frames.
  QObject::connect(cbTaxPeriod, &QComboBox::editTextChanged, this, [this] { UpdateUI(); });
  QObject::connect(cbTaxYear, &QComboBox::editTextChanged, this, [this] { UpdateUI(); });
  for (TQORTestCustomComboBox* combo : {cbTaxPeriod, cbTaxYear})
    QObject::connect(combo, &TQORTestCustomComboBox::OnExit, this, [combo] { IsComboBoxValid(combo, NotListedRecord); });
  // Moves the first sort to match the Print By choice. If the wanted caption is not listed,
  // anything but "Parcel Number" falls back to "Name", or to the first item when "Name" is not
  // listed either. Example: "Owner Name" wanted from a list holding "Parcel Number" and "Name"
  // selects "Name". A missing "Parcel Number" leaves the selection alone.
  const auto byMode = [this](const std::string& wanted) {
    const bool name = wanted != "Parcel Number";
    if (SortByIncCombo[0]->IndexOfText(wanted) < 0 && name)
      SelectSortBy1(SortByIncCombo[0]->IndexOfText("Name") >= 0 ? "Name" : SortByIncCombo[0]->ItemText(0));
    else
      SelectSortBy1(wanted);
  };
  QObject::connect(framePrintBy->rbParcels, &QRadioButton::clicked, this, [byMode] { byMode("Parcel Number"); });
  // The name category decides which name is sorted by: "TBILL" gives "Tax Bill Name", other codes
  // "Owner Name". The focus is put back afterwards because byMode ends in UpdateUI, which enables
  // and disables controls and can move it.
  const auto byOwner = [this, byMode] {
    QWidget* focused = focusWidget();
    byMode(framePrintBy->GetNameRangeCatCode() == "TBILL" ? "Tax Bill Name" : "Owner Name");
    if (focused) focused->setFocus();
  };
  QObject::connect(framePrintBy->rbOwners, &QRadioButton::clicked, this, byOwner);
  QObject::connect(framePrintBy->cbNameCat, &QComboBox::currentIndexChanged, this, [this, byOwner] {
    // A changed category matters only while owners are printed by. During a restore the sorting
    // comes from the saved lines and must not be overwritten here.
    if (!RestoringFilter() && framePrintBy->rbOwners->isChecked()) byOwner();
  });
  QObject::connect(framePrintBy->rbPropAddr, &QRadioButton::clicked, this, [byMode] { byMode("Property Address"); });
  // The tax units may have been changed on Print By since the last visit, so the authority frame
  // gets them afresh each time its page is opened.
  QObject::connect(FilterPageControl, &QTabWidget::currentChanged, this, [this] {
    if (FilterPageControl->currentWidget() == tbsAuthority)
      frameAuthority->SetTaxUnitsToFilter(framePrintBy->GetTaxUnitsToFilter());
  });
  edtEndTaxYear->installEventFilter(this);
  LoadFilterTaxPeriods(cbTaxPeriod, "D");
  PrepareDialog();
}

std::string TQVTaxReportsSetupForm::ShownTaxPeriod() const {
  const std::string period = Trim(cbTaxPeriod->Text());
  return cbTaxPeriod->isHidden() || period == "<none>" ? std::string() : period;
}

std::string TQVTaxReportsSetupForm::NameListPeriod() const {
  const std::string period = Trim(cbTaxPeriod->Text());
  return period.empty() || period == "<none>" ? ShownValueYear() : period;
}

std::string TQVTaxReportsSetupForm::ShownValueYear() const {
  return cbTaxYear->isHidden() ? std::string() : Trim(cbTaxYear->Text());
}

// The order matters: the frames get their switches and the boxes their visibility before the reset
// at the end, which tests isHidden and PageShown and sets each frame's starting state from those
// switches.
void TQVTaxReportsSetupForm::ApplyOptions(const TTaxReportFilterOptions& options, const TStringList& input) {
  // FOptions takes over single fields, not the whole record. A later method that needs another
  // option has to have it copied here first, or it sees the default.
  FOptions.ShowZipCodeOrderBy = options.ShowZipCodeOrderBy;
  FOptions.SortItems = options.SortItems;
  FOptions.TaxYearRequired = options.TaxYearRequired;
  FOptions.ShowAllLevies = options.ShowAllLevies;
  FOptions.DefaultToSummer = options.DefaultToSummer;
  FOptions.NoYearDefault = options.NoYearDefault;
  FOptions.DefaultSplitDates = options.DefaultSplitDates;
  FOptions.ShowYearRange = options.ShowYearRange;
  // 1. The sort items.
  const std::vector<TTaxSortItem> first = TaxSortBy1Items(options.SortItems, options.ShowZipCodeOrderBy);
  SetSortItems(0, first, 0);
  // 2. Authority, defaults.
  ShowPage(tbsAuthority, options.ShowAuthorityTab);
  frameAuthority->rbSelTaxes->setVisible(options.ShowAuthoritySelections);
  frameAuthority->lbTaxes->setVisible(options.ShowAuthoritySelections);
  frameAuthority->SetShowAllLevies(options.ShowAllLevies);
  // Kept as members because SetSpecificControlsInitialStates looks them up, here at the end and
  // again whenever the controls are reset.
  FDefaultAuthority = input.Values("DEFAULTTAXAUTHORITY");
  FDefaultTaxPeriod = input.Values("TAXPERIOD");
  framePrintBy->SetDefaultFilterValues(input);
  // 3. Pages.
  ShowPage(OrderTabSheet, options.ShowOrderTab);
  ShowPage(tbsTaxBillOptions, options.ShowTaxBillOptionsTab);
  ShowPage(tbsNameCategory, options.ShowNameCategoryTab);
  frameMailingLabel->LabelRows = options.LabelRows;
  frameMailingLabel->LabelColumns = options.LabelColumns;
  frameMailingLabel->ListsAlwaysEnabled = options.HideTaxPeriod;
  // 4. The frames' switches.
  frameTaxBillOptions->DefaultChangedOnly = options.DefaultChangedOnly;
  frameTaxBillOptions->ShowExcludeXNPHP = options.ShowExcludeXNPHP;
  frameTaxBillOptions->ReportOptionWords = options.ReportOptionWords;
  frameTaxBillOptions->EnableTBillPayoffDate = options.EnableTBillPayoffDate;
  frameTaxBillOptions->UseSettlement = options.UseSettlement;
  frameTaxBillOptions->ShowInterestPenalty = options.ShowInterestPenalty;
  frameTaxBillOptions->ShowAmountDue = options.ShowAmountDue;
  frameTaxBillOptions->DefaultExcludeXNPHP = options.DefaultExcludeXNPHP;
  frameTaxBillOptions->ShowBankruptcy = options.ShowBankruptcy;
  frameTaxBillOptions->DefaultBankruptcyNo = options.DefaultBankruptcyNo;
  frameTaxBillOptions->DefaultExcludeLevy = options.DefaultExcludeLevy;
  frameSelectBy->ReportOptionWords = options.ReportOptionWords;
  frameSelectBy->SetShowAllZeroLines(options.ShowPrintAllZero);
  frameSelectBy->SetShowZeroLinesOnly(options.ShowZeroLinesOnly);
  frameSelectBy->SetShowResQualAg(options.ShowResQualAg);
  frameSelectBy->SetExcludeRetiredClasses(options.ExcludeRetiredClasses);
  frameSelectBy->ParcelReportMode = options.ParcelReportMode;
  frameSelectBy->DefaultPrintZeroChecked = options.DefaultPrintZeroChecked;
  frameSelectBy->DefaultRollTypes = options.DefaultRollTypes;
  frameSelectBy->RetiredOnly = options.RetiredOnly;
  frameSelectBy->SetShowBLLLHIs(options.ShowBLLLHIs);
  frameSelectBy->SetDefaultBLLLHIsFalse(true);
  frameValues->SetShowAllZeroLines(options.ShowPrintAllZero);
  frameValues->SetHideSwampCodeFilter(options.HideSwampCode);
  frameValues->ForceMBORToFinal = options.ForceMBORToFinal;
  frameEditDates->Modes.TaxBillActivitiesOnly = options.TaxBillActivitiesOnly;
  frameEditDates->Modes.ShowPayDates = options.ShowPayDates;
  frameEditDates->Modes.OwnerHistoryMode = options.OwnerHistoryMode;
  frameEditDates->Modes.ParcelActivitiesOnly = options.HideTaxPeriod;
  frameEditDates->DefaultSplitDates = options.DefaultSplitDates;
  frameMailingLabel->SetHideRowColumnPos(options.HideRowColumnPos);
  frameMailingLabel->SetShowSkipDupAddresses(options.ShowSkipDupAddresses);
  frameMailingLabel->SetCategoryList(options.NameCategoryList);
  frameMailingLabel->SkipDupDefaultOff = options.SkipDupFalse;
  frameMailingLabel->SetHideIfList(options.HideIfDiffList);
  frameMailingLabel->SetShowSkipBlankAddr(options.ShowSkipBlankAddr);
  framePrintBy->SetTempData(options.KeyList);
  framePrintBy->SetLoadViewCodesUnion(options.LoadViewCodesUnion);
  frameSelectBy->UseCodesUnion = options.LoadViewCodesUnion;
  // 5. Pages and the number of years.
  ShowPage(tbsNotes, options.ShowNotesTab);
  ShowPage(tbsValues, options.ShowValuesTab);
  ShowPage(tbsSelection, options.ShowSelectionTab);
  lblNbrofYears->setVisible(options.ShowNbrOfYears);
  edtNbrofYears->setVisible(options.ShowNbrOfYears);
  // 6. Period and year.
  bool periodShown = true;
  bool yearShown = true;
  if (options.HideTaxPeriod) periodShown = false;
  if (options.HideTaxYear) yearShown = false;
  if (options.ShowYearFilter) {
    periodShown = false;
    yearShown = true;
  }
  // 7. Value choice, villages, printer, year range.
  frameValues->SetHideValueOptions(options.HideTaxYear || options.HideValueOptions);
  framePrintBy->SetAllowMultiSelectVillage(options.AllowMultiSelectVillage);
  ckbToPrinter->setVisible(options.ShowToPrinter);
  if (options.ShowYearRange) {
    periodShown = false;
    yearShown = false;
  }
  for (QWidget* control : {static_cast<QWidget*>(lblBeginTaxYear), static_cast<QWidget*>(edtBeginTaxYear),
                           static_cast<QWidget*>(lblEndTaxYear), static_cast<QWidget*>(edtEndTaxYear)})
    control->setVisible(options.ShowYearRange);
  lblTaxPeriod->setVisible(periodShown);
  cbTaxPeriod->setVisible(periodShown);
  lblTaxYear->setVisible(yearShown);
  cbTaxYear->setVisible(yearShown);
  SetDefaultSortOrder(input.Values("DEFAULTSORTORDER"));
  // The years must be listed before the reset below, which selects the default one among them.
  LoadFilterValueYears(cbTaxYear, "");
  LoadFilters();
  SetSpecificControlsInitialStates();
}

// Opens on Authority if that page is shown, else on Name Category, else on Print By.
// DefaultSplitDates overrides all three and opens on Activity Types, where the dates are entered.
void TQVTaxReportsSetupForm::FormStartupActionExecute() {
  TQVPrintByFilterForm::FormStartupActionExecute();
  QWidget* first = PageShown(tbsAuthority) ? tbsAuthority : PageShown(tbsNameCategory) ? tbsNameCategory : tbsPrintBy;
  if (FOptions.DefaultSplitDates) first = tbsActivityTypes;
  FilterPageControl->setCurrentWidget(first);
  UpdateUI();
}

// Puts the controls in their starting state, year and period first, because the frames are then
// given the period. The sort lists are rebuilt near the end, and a final UpdateUI brings the
// enabling into line with the result.
void TQVTaxReportsSetupForm::SetSpecificControlsInitialStates() {
  TQVPrintByFilterForm::SetSpecificControlsInitialStates();
  SelectDefaultValueYear(cbTaxYear);
  if (FOptions.NoYearDefault) {
    // Without the blocker, emptying the box would run UpdateUI through editTextChanged while the
    // frames are still waiting for their reset.
    const QSignalBlocker blocker(cbTaxYear);
    cbTaxYear->setCurrentIndex(-1);
    cbTaxYear->SetText("");
  }
  edtNbrofYears->setText(QStringLiteral("1"));
  // Stays empty when the period box is hidden. Otherwise the default is worked out from the listed
  // periods, the caller's TAXPERIOD line, the summer option and the user's own default.
  std::string period;
  if (!cbTaxPeriod->isHidden()) {
    std::vector<std::string> listed;
    for (int i = 0; i < cbTaxPeriod->count(); ++i) listed.push_back(cbTaxPeriod->ItemText(i));
    period = DefaultTaxPeriod(listed, FDefaultTaxPeriod, FOptions.DefaultToSummer, TQvUserOptions().GetDefaultTaxPeriod());
  }
  SelectTaxPeriod(period);
  framePrintBy->SetInitialStates();
  frameTaxBillOptions->CurrentTaxPeriod = ShownTaxPeriod();
  frameTaxBillOptions->SetInitialStates();
  frameSelectBy->SetInitialStates();
  frameAuthority->SetInitialStates();
  frameAuthority->SetTaxperiod(ShownTaxPeriod());
  frameAuthority->SetTaxUnitsToFilter(framePrintBy->GetTaxUnitsToFilter());
  // Looked up after the frame has its period and tax units, so the search runs on the list as it
  // then stands. A default that is not listed leaves the selection as it is.
  if (!FDefaultAuthority.empty()) {
    const int index = frameAuthority->cbTaxAuthorities->IndexOfText(FDefaultAuthority);
    if (index >= 0) frameAuthority->cbTaxAuthorities->setCurrentIndex(index);
  }
  if (PageShown(tbsNameCategory)) frameMailingLabel->SetInitialStates();
  frameValues->SetInitialStates();
  frameEditDates->SetInitialStates();
  frameNotes->SetInitialStates();
  if (!DefaultSortOrder().empty()) SetDefaultSortOrder(DefaultSortOrder());
  LoadSortByItems(0);
  // The box is hidden unless a year range is asked for, so this runs for range reports only. The
  // range ends with last year: a current date in 2024 gives 2023. Without storage there is no
  // current date, and the box is left alone.
  if (!edtEndTaxYear->isHidden() && !FOptions.NoYearDefault && Storage() != nullptr)
    edtEndTaxYear->setText(QString::number(DecodeDate(Storage()->CurrentDate()).year - 1));
  UpdateUI();
}

// Replaces the items of one sort box with its signals blocked, since clearing and refilling would
// otherwise trigger the reload of the lists below. An empty list selects nothing (-1), which for
// the first box makes UpdateUI switch OK off.
void TQVTaxReportsSetupForm::SetSortItems(int sort, const std::vector<TTaxSortItem>& items, int selected) {
  TQORTestCustomComboBox* combo = SortByIncCombo[sort];
  const QSignalBlocker blocker(combo);
  combo->Clear();
  for (const TTaxSortItem& item : items) combo->AddItemValuePair(item.Caption, item.Key);
  combo->setCurrentIndex(items.empty() ? -1 : selected);
}

// An unknown caption keeps the present selection. The signal is blocked and the lists below are
// reloaded by hand, so they are rebuilt exactly once, even when the index does not change.
void TQVTaxReportsSetupForm::SelectSortBy1(const std::string& caption) {
  const int index = SortByIncCombo[0]->IndexOfText(caption);
  {
    const QSignalBlocker blocker(SortByIncCombo[0]);
    if (index >= 0) SortByIncCombo[0]->setCurrentIndex(index);
  }
  LoadSortByItems(0);
}

// Refills the boxes below the changed one from top to bottom. Each list depends on the text now
// selected in the box above it, so that box must be filled first. A change of the first box (sort
// 0) rebuilds three lists, sort 1 two and sort 2 one.
void TQVTaxReportsSetupForm::LoadSortByItems(int sort) {
  FUpdating = true;
  const std::string shown = Trim(SortByIncCombo[sort]->Text());
  int selected = 0;
  if (sort == 0) {
    // The call also sets selected, the item of the second list to start with; the lower lists
    // start at item 0.
    const std::vector<TTaxSortItem> second = TaxSortBy2Items(shown, selected);
    SetSortItems(1, second, selected);
    SetSortItems(2, TaxSortBy3Items(Trim(SortByIncCombo[1]->Text())), 0);
    SetSortItems(3, TaxSortBy4Items(Trim(SortByIncCombo[2]->Text())), 0);
  } else if (sort == 1) {
    SetSortItems(2, TaxSortBy3Items(shown), 0);
    SetSortItems(3, TaxSortBy4Items(Trim(SortByIncCombo[2]->Text())), 0);
  } else {
    SetSortItems(3, TaxSortBy4Items(shown), 0);
  }
  // When the report brings its own sort items, the lower boxes offer no further choice, whatever
  // was loaded above.
  if (FOptions.SortItems.Count() > 0)
    for (int i = 1; i < 4; ++i) SetSortItems(i, TaxSortNone(), 0);
  // Has to be cleared before UpdateUI, which returns at once while the flag is set.
  FUpdating = false;
  UpdateUI();
}

// Brings all frames into line with the period and year. The guard is needed because the changes
// made here can raise signals that lead back to this method. The broad switches come first and the
// frames' own EnableControls after them, so that the finer rules act on top.
void TQVTaxReportsSetupForm::UpdateUI() {
  if (FUpdating) return;
  FUpdating = true;
  TQVPrintByFilterForm::UpdateUI();
  for (int i = 1; i < 3; ++i)
    if (UpperCase(Trim(SortByIncCombo[i]->Text())) == "<NONE>" &&
        (SortByIncCombo[i + 1]->count() != 1 || SortByIncCombo[i + 1]->Text() != NoSortItem))
      SetSortItems(i + 1, TaxSortNone(), 0);
  const std::string period = ShownTaxPeriod();
  // A hidden box never counts as missing. Example: year box shown but blank, TaxYearRequired off,
  // period present: active is true and the frames are enabled, yet yearMissing still blanks the
  // values frame further down.
  const bool periodMissing = !cbTaxPeriod->isHidden() && period.empty();
  const bool yearMissing = !cbTaxYear->isHidden() && Trim(cbTaxYear->Text()).empty();
  const bool active = !periodMissing && !(FOptions.TaxYearRequired && yearMissing);
  for (QWidget* frame : std::initializer_list<QWidget*>{framePrintBy, frameAuthority, frameSelectBy, frameTaxBillOptions,
                                                         frameValues, frameNotes, frameEditDates, frameMailingLabel,
                                                         OrderTabSheet})
    frame->setEnabled(active);
  // Choosing a period is what turns the frames back on, so this box must stay usable while they
  // are off, and so must the choice of a saved filter.
  cbTaxPeriod->setEnabled(true);
  FilterComboBox->setEnabled(true);
  if (active) {
    framePrintBy->CheckIfTaxUnitSelected();
    frameValues->DisableControls(false);
  }
  // The list takes clicks only on "Selected Tax Units".
  if (periodMissing) framePrintBy->EnableTaxUnitListBox(false);
  SortByIncCombo[0]->setEnabled(!periodMissing);
  if (periodMissing) {
    frameValues->DisableControls(true);
    for (int i = 1; i < 4; ++i) SortByIncCombo[i]->setEnabled(false);
  }
  // Comes after DisableControls(false) above and overrides it, since the value ranges mean nothing
  // without a value year.
  if (yearMissing) {
    frameValues->DisableControls(true);
    frameSelectBy->DisablePreResQAg();
  }
  // Where a frame takes both the period and an EnableControls call, the period goes in first, so
  // that the enabling is based on the new one and not on the last.
  frameTaxBillOptions->CurrentTaxPeriod = period;
  frameTaxBillOptions->EnableControls();
  frameAuthority->SetTaxperiod(period);
  frameSelectBy->SetTaxPeriod(period);
  frameSelectBy->EnableControls(ShownValueYear());
  // Takes the value year where no period is chosen, so that reports by year can fill the
  // name-category lists too.
  frameMailingLabel->TaxPeriodText = NameListPeriod();
  frameMailingLabel->EnableControls();
  framePrintBy->EnableControls();
  frameNotes->EnableControls();
  OKButton->setEnabled(SortByIncCombo[0]->currentIndex() >= 0);
  FUpdating = false;
}

// Entering an empty ending year copies the beginning year, the usual case of a single year, and
// selects it so that typing replaces it. The event is still passed on, so the box gets its focus
// as usual.
bool TQVTaxReportsSetupForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtEndTaxYear && event->type() == QEvent::FocusIn && edtEndTaxYear->text().trimmed().isEmpty()) {
    edtEndTaxYear->setText(edtBeginTaxYear->text());
    edtEndTaxYear->selectAll();
  }
  return TQVPrintByFilterForm::eventFilter(watched, event);
}

// Refills shScreenContents from the controls and returns it encoded. Callers in this class ignore
// the returned text and read the list, so they have to call this first to see the current state.
std::string TQVTaxReportsSetupForm::DoScreenScrape() {
  TQVPrintByFilterForm::DoScreenScrape();
  // The base's order lines give way to this dialog's.
  for (int i = shScreenContents.Count() - 1; i >= 0; --i) {
    const std::string name = UpperCase(shScreenContents.Names(i));
    if (name.rfind("ORDERBY", 0) == 0 || name.rfind("UIORDERBY", 0) == 0) shScreenContents.Delete(i);
  }
  std::vector<TTaxSortChoice> choices;
  for (int i = 0; i < 4; ++i) {
    TQORTestCustomComboBox* combo = SortByIncCombo[i];
    const int index = combo->currentIndex();
    // A box without a valid selection still adds an empty choice. That keeps four entries, with
    // the position in choices equal to the number of the sort box.
    if (index < 0 || index >= combo->KeyValues().Count()) {
      choices.push_back({});
      continue;
    }
    choices.push_back({combo->ItemText(index), combo->KeyValues()[index]});
  }
  AddTaxOrderLines(choices, FOptions.ShowYearRange, PageShown(OrderTabSheet), shScreenContents);
  if (!edtBeginTaxYear->isHidden()) shScreenContents.Add("EDTBEGINTAXYEAR=" + ToLatin1(edtBeginTaxYear->text()));
  if (!edtEndTaxYear->isHidden()) shScreenContents.Add("EDTENDTAXYEAR=" + ToLatin1(edtEndTaxYear->text()));
  return EncodeFilterDialogText(shScreenContents);
}

void TQVTaxReportsSetupForm::GetSpecificControlsValues(TStringList& lines) {
  framePrintBy->GetSpecificControlsValues(lines);
  frameSelectBy->GetSpecificControlsValues(lines);
  frameAuthority->GetSpecificControlsValues(lines);
  frameTaxBillOptions->GetSpecificControlsValues(lines);
  // The mailing frame writes its lines only when its page is shown; the others are asked even if
  // their page is hidden.
  if (PageShown(tbsNameCategory)) frameMailingLabel->GetSpecificControlsValues(lines);
  frameValues->GetSpecificControlsValues(lines);
  frameEditDates->GetSpecificControlsValues(lines);
  frameNotes->GetSpecificControlsValues(lines);
}

// Both frames are told that a restore is running before the base sets the controls, so that they
// can tell restored values from the user's own changes.
void TQVTaxReportsSetupForm::RestoreScreenValues() {
  framePrintBy->RestoringFilter = true;
  frameAuthority->RestoringFilter = true;
  TQVPrintByFilterForm::RestoreScreenValues();
  framePrintBy->RestoringFilter = false;
  frameAuthority->RestoringFilter = false;
}

void TQVTaxReportsSetupForm::SetSpecificControlsValues(const TStringList& lines) {
  const std::string second = lines.Values("UIORDERBY2");
  const std::string third = lines.Values("UIORDERBY3");
  // A saved filter without UIORDERBY1 keeps the current first sort, but the lists below are
  // rebuilt all the same.
  SelectSortBy1(lines.Values("UIORDERBY1").empty() ? SortByIncCombo[0]->Text() : lines.Values("UIORDERBY1"));
  // Selecting in one list rebuilds the ones below it, so saved sorts must be applied from the top
  // down; the other way round, the second would wipe out the third. A text no longer listed leaves
  // the selection that the rebuild made.
  const auto select = [this](int sort, const std::string& text) {
    const int index = SortByIncCombo[sort]->IndexOfText(text);
    {
      const QSignalBlocker blocker(SortByIncCombo[sort]);
      if (index >= 0) SortByIncCombo[sort]->setCurrentIndex(index);
    }
    LoadSortByItems(sort);
  };
  select(1, second);
  select(2, third);
  frameAuthority->SetTaxperiod(ShownTaxPeriod());
  frameAuthority->SetTaxUnitsToFilter(framePrintBy->GetTaxUnitsToFilter());
  framePrintBy->SetSpecificControlsValues(lines);
  frameSelectBy->SetSpecificControlsValues(lines);
  frameAuthority->SetSpecificControlsValues(lines);
  frameTaxBillOptions->SetSpecificControlsValues(lines);
  frameNotes->SetSpecificControlsValues(lines);
}

void TQVTaxReportsSetupForm::SetRestoringFilter(bool value) {
  TQVPrintByFilterForm::SetRestoringFilter(value);
  frameAuthority->RestoringFilter = value;
}

// Tells accept whether to ask about tentative values. It is false at once without a year or when
// the user may view such values, and also when the year is not a number.
bool TQVTaxReportsSetupForm::AnyTentativeUnits() const {
  const std::string year = ShownValueYear();
  if (year.empty() || Permits_ViewTentValues()) return false;
  TStringList units;
  TQorListBoxFilterTopFrame* frame = framePrintBy->frameTaxUnits;
  const bool selectedOnly = frame->GetDoSelected();
  // Row i of the list box and entry i of the key values belong together, so the loop stops at the
  // shorter of the two. Without "selected" every listed unit is checked.
  for (int i = 0; i < frame->lbItems->count() && i < frame->GetListKeyValues().Count(); ++i)
    if (!selectedOnly || frame->lbItems->item(i)->isSelected()) units.Add(frame->GetListKeyValues()[i]);
  int64_t number = 0;
  if (!TryParseInteger(year, number)) return false;
  return AnyUnitsInTenativeCycle(static_cast<int>(number), units);
}

// Checks run from the cheapest to the trial run of the criteria. An early return leaves the dialog
// open with its entries, and the base's accept closes it only when all have passed.
void TQVTaxReportsSetupForm::accept() {
  const auto refuse = [](const char* text) {
    MsgDlg(text, mtInformation, TMsgDlgButtons{mbOK}, 0);
    return;
  };
  if (!cbTaxPeriod->isHidden() && ShownTaxPeriod().empty()) return refuse(NoTaxPeriodRefusal);
  if (!cbTaxYear->isHidden() && ShownValueYear().empty() && FOptions.TaxYearRequired) return refuse(NoTaxYearRefusal);
  if (!ValueYearListed(cbTaxYear)) return;
  if (AnyTentativeUnits() && MsgDlg(TentativeValuesQuestion, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes)
    return;
  // A blank authority is accepted only where the report may show all levies.
  if (PageShown(tbsAuthority) && Trim(frameAuthority->cbTaxAuthorities->Text()).empty() && !FOptions.ShowAllLevies)
    return refuse(NoAuthorityRefusal);
  if (PageShown(tbsNameCategory) && !frameMailingLabel->Validate()) return;
  if (PageShown(tbsActivityTypes) && !frameEditDates->Validate()) return;
  // A trial run: the SQL itself is dropped, and the call serves to raise a criteria error while
  // the user can still correct the dates. GetSQL reads shScreenContents, hence the scrape before
  // it.
  try {
    std::string sql;
    DoScreenScrape();
    frameEditDates->GetSQL(shScreenContents, false, sql);
  } catch (const EReportCriteriaError& error) {
    return refuse(error.what());
  }
  TQVPrintByFilterForm::accept();
}

// Describes the filter part by part in a fixed order. Print By always contributes; the other
// frames do so only when their page is shown, so that values the user cannot see are not reported.
std::string TQVTaxReportsSetupForm::EnglishSQL() {
  DoScreenScrape();
  std::vector<std::string> parts;
  if (!ShownTaxPeriod().empty()) parts.push_back("Tax Period = " + ShownTaxPeriod());
  parts.push_back(framePrintBy->EnglishSQL(shScreenContents));
  if (PageShown(tbsSelection)) parts.push_back(frameSelectBy->EnglishSQL(shScreenContents));
  if (PageShown(tbsTaxBillOptions)) {
    std::string text;
    frameTaxBillOptions->EnglishSQL(text);
    parts.push_back(text);
  }
  if (PageShown(tbsValues)) {
    std::string text;
    frameValues->EnglishSQL(ShownValueYear(), text);
    parts.push_back(text);
  }
  if (PageShown(tbsActivityTypes)) {
    std::string text;
    frameEditDates->EnglishSQL(shScreenContents, text);
    parts.push_back(text);
  }
  return JoinEnglish(parts);
}

// Runs after the dialog has closed. The tests on the boxes still hold then, because isHidden tells
// each box's own setting and not whether the window is on screen.
void TQVTaxReportsSetupForm::WriteOutput(TStringList& criteria, TTaxReportFilterOptions& options) {
  DoScreenScrape();
  criteria.Clear();
  for (int i = 0; i < shScreenContents.Count(); ++i) criteria.Add(shScreenContents[i]);
  TQVRptTaxReportSearchCriteria& search = options.SearchCriteria;
  // With the box hidden, the caller's TaxPeriod is left as it came in; the same goes for both
  // years below.
  if (!cbTaxPeriod->isHidden()) search.TaxPeriod = ShownTaxPeriod();
  framePrintBy->AssignSearchCriteriaInfo(search);
  frameSelectBy->AssignSearchCriteriaInfo(search);
  frameTaxBillOptions->AssignSearchCriteriaInfo(search);
  frameValues->AssignSearchCriteriaInfo(search);
  frameEditDates->AssignSearchCriteriaInfo(search);
  if (!cbTaxYear->isHidden()) {
    search.TaxYear = ShownValueYear();
    // The certified or current value is the one of this year, not of today's.
    search.ValueYear = search.TaxYear;
  }
  // The parameter criteria are optional. Old entries are cleared first, so the saved set holds
  // only what the tax bill options add now.
  if (options.ParamCriteria != nullptr) {
    options.ParamCriteria->Clear();
    frameTaxBillOptions->AssignReportParamCriteriaInfo(*options.ParamCriteria);
    options.ParamCriteria->SaveToDb();
  }
  options.EnglishSQL = EnglishSQL();
}

bool ShowQVTaxReportsFilterForm(TStringList& criteria, TTaxReportFilterOptions& options) {
  TQVTaxReportsSetupForm dialog;
  // criteria serves as input here and is overwritten by WriteOutput, so the defaults have to be
  // taken from it before the dialog runs.
  dialog.ApplyOptions(options, criteria);
  const bool ok = dialog.exec() == QDialog::Accepted;
  dialog.WriteOutput(criteria, options);
  return ok;
}
