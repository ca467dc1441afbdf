/*
 * A tabbed dialog collects receipt criteria and hands back the scraped lines plus a line with the
 * finished WHERE text. It works in one of three modes set by ApplyOptions: by tax period, by tax
 * year, or with neither. ShowQVReceiptFilterForm applies the options, runs the dialog and writes
 * the output; accept builds the WHERE text once beforehand to find bad input. Values is the common
 * snapshot behind both the lines and the SQL, and UpdateUI and LoadSortByItems keep dependent
 * controls in step.
 */
#include "reports/screens/qv_receipt_filter_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/logging/trace.h"
#include "framework/screens/combo_routines.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/screens/filter_page_builder.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reportframework/screens/within_authority_frame.h"
#include "reports/screens/filter_controls.h"
#include "reports/screens/qv_report_receipt_frame.h"
#include "reports/screens/qv_report_select_by_frame.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/latin1_text.h"

namespace {

// The period list's one entry when there is no period.
constexpr const char* NoneItem = "<none>";

TQORTestCustomComboBox* Combo(const char* name) {
  auto* combo = new TQORTestCustomComboBox;
  combo->setObjectName(QString::fromLatin1(name));
  return combo;
}

// Keeps the order of the list, so IDs and captions copied this way match by position.
std::vector<std::string> Keys(const TStringList& list) {
  std::vector<std::string> keys;
  for (int i = 0; i < list.Count(); ++i) keys.push_back(list[i]);
  return keys;
}

using filter_controls::SelectText;

}  // namespace

TQVReceiptFilterForm::TQVReceiptFilterForm(QWidget* parent) : TVNSTabbedFilterForm("TQVReceiptFilterForm", parent) {
  cbTaxPeriod = Combo("cbTaxPeriod");
  cbTaxYear = Combo("cbTaxYear");
  // Period mode is the starting state; ApplyOptions swaps the combos for the other modes.
  cbTaxYear->setVisible(false);
  cbTaxUnit = Combo("cbTaxUnit");
  lblTaxPeriod = new QLabel(QStringLiteral("Tax Period:"));
  lblTaxPeriod->setBuddy(cbTaxPeriod);
  lblTaxUnit = new QLabel(QStringLiteral("Tax Unit:"));
  lblTaxUnit->setBuddy(cbTaxUnit);
  framePrintBy = new TQVReportReceiptFrame;
  framePrintBy->RefuseUnknownNameCategory = true;
  auto* keys = new QHBoxLayout;
  keys->addWidget(lblTaxPeriod);
  keys->addWidget(cbTaxPeriod);
  keys->addWidget(cbTaxYear);
  keys->addSpacing(20);
  keys->addWidget(lblTaxUnit);
  keys->addWidget(cbTaxUnit, 1);
  TFilterPageBuilder pages(*this);
  tbsGeneral = pages.Add("tbsGeneral", "&General", TFilterColumn().Add(keys).Add(framePrintBy, 1));
  frameSelectBy = new TQVReportSelectByFrame;
  tbsSelection = pages.Add("tbsSelection", "Se&lection", frameSelectBy);
  frameAuthority = new TQVReportWithinAuthorityFrame;
  tbsAuthority = pages.Add("tbsAuthority", "&Authority", frameAuthority);
  framePaymentTypes = filter_controls::NewPaymentMethodsFrame();
  tbsPaymentMethods = pages.Add("tbsPaymentMethods", "&Payment Methods", framePaymentTypes);

  TStringList captions;
  TStringList sortKeys;
  // Captions and keys are filled side by side, so each caption has its key at the same position.
  for (const TReceiptSortItem& item : ReceiptSortBy1Items()) {
    captions.Add(item.Caption);
    sortKeys.Add(item.Key);
  }
  SetSortByItems(captions, sortKeys);
  // Only the first two sort combos have others depending on them. The index is captured by value
  // because the loop is over when the signal fires, and the FUpdating test ignores changes made by
  // UpdateUI itself.
  for (int i = 0; i < 2; ++i)
    QObject::connect(SortByIncCombo[i], &QComboBox::currentIndexChanged, this, [this, i] {
      if (!FUpdating) LoadSortByItems(i);
    });
  QObject::connect(cbTaxPeriod, &QComboBox::editTextChanged, this, [this] {
    TellAuthorityFrame();
    UpdateUI();
  });
  QObject::connect(cbTaxYear, &QComboBox::currentIndexChanged, this, [this] { UpdateUI(); });
  QObject::connect(cbTaxUnit, &TQORTestCustomComboBox::OnExit, this, [this] {
    // A unit box left blank goes back to the all-units entry before it is checked, so blank is not
    // reported as an invalid unit.
    if (Trim(cbTaxUnit->Text()).empty()) SelectText(cbTaxUnit, FAllUnitsText);
    IsComboBoxValid(cbTaxUnit, "This is not a valid tax unit. Please enter a valid record from the drop down.");
    TellAuthorityFrame();
  });
  // Refreshes the authority page with the current period and unit each time it comes to the front,
  // as typing in the unit box does not do so.
  QObject::connect(FilterPageControl, &QTabWidget::currentChanged, this, [this] {
    if (FilterPageControl->currentWidget() == tbsAuthority) TellAuthorityFrame();
  });
  LoadLists();
  PrepareDialog();
}

// The mode flags and page visibility are set before LoadLists, which uses them to choose what to
// load, and the initial states come last because they select from those lists and read
// FInitialValues. Moving the load earlier would fill the wrong combo or leave out the payment
// methods.
void TQVReceiptFilterForm::ApplyOptions(const TReceiptReportFilterOptions& options, const TStringList& criteria) {
  setWindowTitle(ToQString(options.Caption));
  lblReportFilter->setText(ToQString(options.Caption));
  ckbToPrinter->setVisible(Trim(options.Caption) == "Report Filter" && options.ShowPrintToPrinter);
  FDenialReceipts = options.ShowDenials;
  // The mode without year or period counts as a tax year mode as well. The period combo is then
  // hidden by the one flag, and the year combo and the label by the other.
  FTaxYearMode = options.ShowTaxYear || options.ShowNoYearOrPeriod;
  FNoYearOrPeriod = options.ShowNoYearOrPeriod;
  FCheckPeriodKind = options.CheckPeriodKind;
  cbTaxYear->setVisible(FTaxYearMode && !FNoYearOrPeriod);
  cbTaxPeriod->setVisible(!FTaxYearMode);
  lblTaxPeriod->setText(FTaxYearMode ? QStringLiteral("Tax Year:") : QStringLiteral("Tax Period:"));
  // The one label serves both combos, so its text and its shortcut target follow the mode.
  lblTaxPeriod->setBuddy(FTaxYearMode ? cbTaxYear : cbTaxPeriod);
  lblTaxPeriod->setVisible(!FNoYearOrPeriod);
  frameSelectBy->SetShowResQualAg(options.ShowResQualAg);
  frameSelectBy->SetExcludeRetiredClasses(options.ExcludeRetiredClasses);
  ShowPage(tbsSelection, options.ShowSelectionTab);
  ShowPage(tbsPaymentMethods, options.ShowPaymentTab);
  FAuthorityMode = options.ShowAuthorityTab;
  framePrintBy->SetShowSubTotals(options.ShowSubTotals);
  framePrintBy->IncludeAllTypes = options.IncludeAll;
  framePrintBy->SplitRegOther = options.SplitRegularOther;
  framePrintBy->SetKeyList(options.KeyListRules);
  frameSelectBy->SetShowAllZeroLines(options.ShowAllZeroLines);
  frameSelectBy->DefaultPrintZeroChecked = options.DefaultPrintZeroChecked;
  frameSelectBy->ParcelReportMode = options.ParcelReportMode;
  ShowPage(OrderTabSheet, options.ShowOrderTab);
  ShowPage(tbsAuthority, options.ShowAuthorityTab);
  FInitialValues = options.KeyList;
  const std::string order = criteria.Values("DEFAULTSORTORDER");
  LoadLists();
  SetDefaultSortOrder(order);
  SetSpecificControlsInitialStates();
}

void TQVReceiptFilterForm::FormStartupActionExecute() {
  TVNSTabbedFilterForm::FormStartupActionExecute();
  // The authority report opens on its own page, other reports on the general one.
  FilterPageControl->setCurrentWidget(FAuthorityMode ? tbsAuthority : tbsGeneral);
  (FTaxYearMode ? cbTaxYear : cbTaxPeriod)->setFocus();
  FStarted = true;
  UpdateUI();
}

void TQVReceiptFilterForm::LoadLists() {
  const bool open = Storage() != nullptr;
  {
    // Without the blocker, clearing and filling the periods would run UpdateUI and refresh the
    // authority frame with half-loaded lists.
    const QSignalBlocker blocker(cbTaxPeriod);
    cbTaxPeriod->Clear();
    cbTaxYear->Clear();
    TStringList periods;
    if (open && FTaxYearMode) {
      LoadTaxPeriodYears(nullptr, nullptr, &periods);
      for (int i = 0; i < periods.Count(); ++i) cbTaxYear->AddItemValuePair(periods[i], periods[i]);
    } else if (open) {
      // Denial receipts pass "D" as the first filter and exclude nothing; other receipts pass no
      // first filter and exclude the season "D".
      LoadTaxPeriods(nullptr, &periods, FDenialReceipts ? "D" : "", FDenialReceipts ? "" : "D");
      for (int i = 0; i < periods.Count(); ++i) cbTaxPeriod->AddItemValuePair(periods[i], periods[i]);
    }
    TQORTestCustomComboBox* list = FTaxYearMode ? cbTaxYear : cbTaxPeriod;
    // The placeholder goes into the combo the mode uses, and only if nothing was loaded.
    if (list->count() == 0) list->AddItemValuePair(NoneItem, NoneItem);
  }
  // The caption of the all-units entry is kept because later code recognizes "all units" by
  // comparing texts.
  FAllUnitsText = filter_controls::LoadTaxUnitChoices(*cbTaxUnit, open);
  // Cleared even when the page is hidden, so methods from an earlier load do not linger.
  framePaymentTypes->Clear();
  if (!open || !PageShown(tbsPaymentMethods)) return;
  filter_controls::LoadPaymentMethods(*framePaymentTypes);
}

// Defaults come first and the caller's starting values after the frames are reset, otherwise the
// reset would wipe them. The closing LoadSortByItems rebuilds the dependent sort lists and ends in
// UpdateUI, which makes up for the signals blocked on the period.
void TQVReceiptFilterForm::SetSpecificControlsInitialStates() {
  TVNSTabbedFilterForm::SetSpecificControlsInitialStates();
  TQvUserOptions defaults;
  if (!FNoYearOrPeriod && FTaxYearMode) {
    SelectText(cbTaxYear, defaults.GetDefaultTaxYear());
  } else if (!FNoYearOrPeriod) {
    const QSignalBlocker blocker(cbTaxPeriod);
    cbTaxPeriod->SetText("");
    cbTaxPeriod->setCurrentIndex(-1);
    SelectText(cbTaxPeriod, defaults.GetDefaultTaxPeriod());
  }
  // Gives the combo a choice before the user's default unit is looked up.
  cbTaxUnit->setCurrentIndex(0);
  SelectText(cbTaxUnit, defaults.GetDefaultTaxUnit());
  framePrintBy->SetInitialStates();
  frameSelectBy->SetInitialStates();
  frameAuthority->SetInitialStates();
  SelectText(SortByIncCombo[0], "Receipt Number");
  TellAuthorityFrame();
  ApplyInitialValues();
  if (!DefaultSortOrder().empty()) SetDefaultSortOrder(DefaultSortOrder());
  if (PageShown(tbsPaymentMethods)) framePaymentTypes->SetInitialStates();
  LoadSortByItems(0);
}

void TQVReceiptFilterForm::ApplyInitialValues() {
  const std::string period = Trim(FInitialValues.Values("CBTAXPERIOD"));
  // A blank starting value leaves the user's default period in place.
  if (!period.empty()) cbTaxPeriod->SetText(period);
  const std::string date = Trim(FInitialValues.Values("ACCNTDATE"));
  if (!date.empty()) {
    // The one accounting date goes into both boxes, which makes a range of a single day. The date
    // option is chosen and the controls refreshed before the texts are set.
    framePrintBy->rbAccntDate->setChecked(true);
    framePrintBy->EnableControls();
    framePrintBy->edtBeginAcntDate->setText(ToQString(date));
    framePrintBy->edtEndAcntDate->setText(ToQString(date));
  }
  if (!Trim(FInitialValues.Values("REGULARPAY")).empty()) framePrintBy->ckbRegular->setChecked(true);
}

void TQVReceiptFilterForm::TellAuthorityFrame() {
  frameAuthority->SetTaxperiod(Trim(cbTaxPeriod->Text()));
  const std::string unit = Trim(cbTaxUnit->Text());
  // The all-units caption is not a unit, so the frame gets an empty text for it.
  frameAuthority->SetTaxUnitsToFilter(unit == FAllUnitsText ? std::string() : unit);
}

void TQVReceiptFilterForm::SetSortItems(int sort, const std::vector<TReceiptSortItem>& items, int selected) {
  TQORTestCustomComboBox* combo = SortByIncCombo[sort];
  // The second combo's index change is connected to LoadSortByItems; unblocked, filling it here
  // would start another reload.
  const QSignalBlocker blocker(combo);
  combo->Clear();
  for (const TReceiptSortItem& item : items) combo->AddItemValuePair(item.Caption, item.Key);
  combo->setCurrentIndex(selected);
}

// The sort levels form a chain: the second list depends on the first choice and the third on the
// second. A change at level 0 refills both, a change at level 1 only the third.
void TQVReceiptFilterForm::LoadSortByItems(int sort) {
  int selected = 0;
  const std::string shown = Trim(SortByIncCombo[sort]->Text());
  if (sort == 0) {
    SetSortItems(1, ReceiptSortBy2Items(shown, selected), selected);
    // Reads the second combo only after it was refilled, so the third list fits the new second
    // choice and not the old one.
    SetSortItems(2, ReceiptSortBy3Items(Trim(SortByIncCombo[1]->Text()), selected), selected);
  } else {
    SetSortItems(2, ReceiptSortBy3Items(shown, selected), selected);
  }
  UpdateUI();
}

void TQVReceiptFilterForm::UpdateUI() {
  // Changes made below can signal back into this method; the flag stops that nested call.
  if (FUpdating) return;
  FUpdating = true;
  TVNSTabbedFilterForm::UpdateUI();
  const std::string period = Trim(cbTaxPeriod->Text());
  framePrintBy->SetTaxPeriod(period, !FTaxYearMode);
  // Only period mode can be inactive, namely while the period is blank.
  const bool active = FNoYearOrPeriod || FTaxYearMode || !period.empty();
  cbTaxYear->setEnabled(FTaxYearMode);
  for (QWidget* control : std::initializer_list<QWidget*>{framePrintBy, frameSelectBy, cbTaxUnit, lblTaxUnit})
    control->setEnabled(active);
  // This can leave OK as it is or turn it off, but not on, so a refusal by the base update above
  // is kept.
  OKButton->setEnabled(active && OKButton->isEnabled());
  FilterComboBox->setEnabled(true);
  framePrintBy->EnableControls();
  // Placed after the base update so that the fourth sort level ends up disabled whatever the base
  // does with it.
  SortByIncCombo[3]->setEnabled(false);
  const std::string first = Trim(SortByIncCombo[0]->Text());
  // With either of these as the first sort, the choice without subtotals is set again on each
  // update.
  if (first == "Receipt Number" || first == "Payer Name") framePrintBy->rbSubTotalNo->setChecked(true);
  FUpdating = false;
}

TReceiptFilterValues TQVReceiptFilterForm::Values() {
  // Runs the frame's exit handling before anything is read, so a box that still has the focus gets
  // its turn too.
  framePrintBy->RunOnExitevents();
  TReceiptFilterValues values = framePrintBy->Values();
  // At most one of TaxPeriod and TaxYear is filled here, and neither in the mode without year or
  // period.
  if (!FNoYearOrPeriod && !FTaxYearMode) values.TaxPeriod = UpperCase(Trim(cbTaxPeriod->Text()));
  if (!FNoYearOrPeriod && FTaxYearMode) values.TaxYear = Trim(cbTaxYear->Text());
  values.TaxUnit = Trim(cbTaxUnit->Text());
  values.AllUnitsText = FAllUnitsText;
  values.PaymentMethodsShown = PageShown(tbsPaymentMethods);
  // The method lists are filled only when the page is shown and the frame is set to selected
  // methods; entry i of the IDs belongs to entry i of the captions.
  if (values.PaymentMethodsShown && framePaymentTypes->GetDoSelected()) {
    values.PaymentMethodIDs = Keys(framePaymentTypes->GetSelectedKeysList());
    values.PaymentMethodCaptions = Keys(framePaymentTypes->GetSelectedItemsList());
  }
  return values;
}

void TQVReceiptFilterForm::GetSpecificControlsValues(TStringList& lines) {
  // One snapshot serves both groups of lines, so they cannot disagree.
  const TReceiptFilterValues values = Values();
  AddReceiptFrameLines(values, lines);
  frameSelectBy->GetSpecificControlsValues(lines);
  frameAuthority->GetSpecificControlsValues(lines);
  AddReceiptDialogLines(values, lines);
}

// The selection SQL is built from lines taken straight from its frame, so this works without a
// screen scrape. It raises EReportCriteriaError on bad input; accept shows the message,
// WriteOutput swallows it.
std::string TQVReceiptFilterForm::WhereClause() {
  TReceiptFilterValues values = Values();
  TStringList selection;
  frameSelectBy->GetSpecificControlsValues(selection);
  values.SelectionSQL = TQVReportSelectByFrame::GetReceiptSQL(selection);
  const std::string where = ReceiptFilterWhere(values);
  Trace("Receipt filter: " + where);
  return where;
}

void TQVReceiptFilterForm::WriteOutput(TStringList& criteria) {
  DoScreenScrape();
  std::string where;
  try {
    where = WhereClause();
  } catch (const EReportCriteriaError&) {
    // Only Cancel gets here with a bad box; its output is ignored.
  }
  // The caller's old lines are dropped only now. If the WHERE text failed, the SQL line is still
  // added with nothing after the equals sign.
  criteria.Clear();
  for (int i = 0; i < shScreenContents.Count(); ++i) criteria.Add(shScreenContents[i]);
  criteria.Add("SQL=" + where);
}

void TQVReceiptFilterForm::SetSpecificControlsValues(const TStringList& lines) {
  // Reloading the first level refills the second and third combos and would lose what they show,
  // so both texts are saved first. They are put back in chain order: the second text is chosen,
  // the third list is rebuilt from it, and then the third text is chosen from that list.
  const std::string second = SortByIncCombo[1]->Text();
  const std::string third = SortByIncCombo[2]->Text();
  LoadSortByItems(0);
  SelectText(SortByIncCombo[1], second);
  LoadSortByItems(1);
  SelectText(SortByIncCombo[2], third);
  framePrintBy->SetSpecificControlsValues(lines);
  frameSelectBy->SetSpecificControlsValues(lines);
  frameAuthority->SetSpecificControlsValues(lines);
}

void TQVReceiptFilterForm::SaveFilter(const std::string& name) {
  // Finishes the frame's pending exit handling before the base class saves.
  framePrintBy->RunOnExitevents();
  TVNSTabbedFilterForm::SaveFilter(name);
  FSavedFiltersChanged = true;
}

void TQVReceiptFilterForm::DeleteFilter(const std::string& name) {
  TVNSTabbedFilterForm::DeleteFilter(name);
  FSavedFiltersChanged = true;
}

void TQVReceiptFilterForm::InternalApplyFilter(int32_t filterID) {
  framePrintBy->ApplyFilter(filterID);
}
void TQVReceiptFilterForm::InternalSaveFilter(int32_t filterID) {
  framePrintBy->SaveFilter(filterID);
}

// Both frames keep their own copy of the flag and have to be switched together with the base.
void TQVReceiptFilterForm::SetRestoringFilter(bool value) {
  TVNSTabbedFilterForm::SetRestoringFilter(value);
  framePrintBy->RestoringFilter = value;
  frameAuthority->RestoringFilter = value;
}

void TQVReceiptFilterForm::accept() {
  // Only a tax year of the list has receipts (blank is every year).
  if (FTaxYearMode && !FNoYearOrPeriod && !ValueYearListed(cbTaxYear)) return;
  // An empty refusal means the period is accepted; otherwise its text is shown and the dialog
  // stays open.
  if (!FTaxYearMode && !FNoYearOrPeriod) {
    const std::string refusal = ReceiptPeriodRefusal(cbTaxPeriod->Text(), FCheckPeriodKind, FDenialReceipts);
    if (!refusal.empty()) {
      MsgDlg(refusal, mtInformation, TMsgDlgButtons{mbOK}, 0);
      return;
    }
  }
  // Builds the WHERE text only to see whether it raises; WriteOutput builds it again after the
  // dialog has closed.
  try {
    WhereClause();
  } catch (const EReportCriteriaError& error) {
    MsgDlg(error.what(), mtInformation, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  TVNSTabbedFilterForm::accept();
}

// Criteria serves both ways: ApplyOptions reads DEFAULTSORTORDER from it, and WriteOutput then
// replaces its lines. That happens on Cancel as well, so the caller has to go by the returned
// answer.
bool ShowQVReceiptFilterForm(TStringList& criteria, TReceiptReportFilterOptions& options, bool& filtersChanged) {
  TQVReceiptFilterForm dialog;
  dialog.ApplyOptions(options, criteria);
  const bool ok = dialog.exec() == QDialog::Accepted;
  dialog.WriteOutput(criteria);
  filtersChanged = dialog.SavedFiltersChanged();
  return ok;
}
