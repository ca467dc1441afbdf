/*
 * Builds the denial filter dialog on top of a shared print-by form, then turns its pages into
 * criteria lines and one WHERE text. Input options go into the page frames first; loading the
 * years and resetting the controls follow, because the resets read those options. While the dialog
 * is open, edits to the year or a sort box lead to UpdateUI, which decides what is enabled.
 * Results pass through shScreenContents: DoScreenScrape refreshes it, and WhereSQL hands it to the
 * frames. FUpdating is shared by the refresh and sort routines to stop them from triggering each
 * other.
 */
#include "reports/screens/vns_manage_pa_filter_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/combo_routines.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/rules/filter_dialog_text.h"
#include "reportframework/screens/filter_page_builder.h"
#include "reportframework/screens/mailing_label_frame.h"
#include "reportframework/screens/notes_filter_frame.h"
#include "reportframework/screens/report_print_by_frames.h"
#include "reports/screens/qv_report_edit_date_frame.h"
#include "reports/screens/qv_report_select_by_frame.h"
#include "reports/screens/vns_report_denials_frame.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/latin1_text.h"

namespace {

constexpr const char* DenialTotalsTable = "WG_TAXBILLS_DENIALS_TOTALS";
constexpr const char* NoDenialYear = "<none>";

}  // namespace

TVNSManagePAFilterForm::TVNSManagePAFilterForm(QWidget* parent)
    : TQVPrintByFilterForm("TVNSManagePAFilterForm", parent) {
  setWindowTitle(QStringLiteral("Report Filter"));
  // The inherited period controls have no place on this form's pages. Parenting them to the form
  // ties their lifetime to it, and hiding keeps them from floating over the layout.
  for (QWidget* unused : {static_cast<QWidget*>(lblTaxPeriod), static_cast<QWidget*>(cbTaxPeriod)}) {
    unused->setParent(this);
    unused->hide();
  }
  lblTaxYear->setText(QStringLiteral("Denial Year:"));
  // The year box lists denial years, not the value years of a tax unit.
  framePrintBy->OnTaxUnitClick = [this] { UpdateUI(); };
  cbTaxYear->setObjectName(QStringLiteral("cbTaxYear"));
  // textEdited fires for typing only, so the setText inside cannot call this handler again.
  // setText moves the cursor to the end, hence the saved position: without it, a letter typed
  // mid-text would throw the cursor to the end.
  if (cbTaxYear->lineEdit())
    QObject::connect(cbTaxYear->lineEdit(), &QLineEdit::textEdited, cbTaxYear, [this](const QString& text) {
      const int position = cbTaxYear->lineEdit()->cursorPosition();
      cbTaxYear->lineEdit()->setText(text.toUpper());
      cbTaxYear->lineEdit()->setCursorPosition(position);
    });

  TFilterPageBuilder pages(*this);
  frameMailingLabel = new TQVReportMailingLabelFrame;
  tbsNameCategory = pages.Add("tbsNameCategory", "Name &Category", frameMailingLabel);
  tbsPrintBy = pages.Add("tbsPrintBy", "&Print By", TFilterColumn().Row({lblTaxYear, cbTaxYear}).Add(framePrintBy, 1));
  frameSelectBy = new TQVReportSelectByFrame;
  tbsSelection = pages.Add("tbsSelection", "Se&lection", frameSelectBy);
  frameEditDates = new TQVReportEditDateFrame;
  tbsActivityTypes = pages.Add("tbsActivityTypes", "Activity T&ypes", frameEditDates);
  frameDenials = new TVNSReportDenialsFrame;
  tbsDenial = pages.Add("tbsDenial", "D&enial", frameDenials);
  frameNotes = new TQVReportNotesFrame;
  tbsNotes = pages.Add("tbsNotes", "&Notes", frameNotes);
  // The page stays hidden until LoadFilterInformation applies the caller's option.
  ShowPage(tbsNameCategory, false);

  TStringList captions;
  TStringList keys;
  for (const TTaxSortItem& item : DenialSortBy1Items()) {
    captions.Add(item.Caption);
    keys.Add(item.Key);
  }
  SetSortByItems(captions, keys);
  // Only the first three sort boxes are wired, since the fourth has no later box to refill. The
  // FUpdating test ignores index changes made while the form is itself updating.
  for (int i = 0; i < 3; ++i)
    QObject::connect(SortByIncCombo[i], &QComboBox::currentIndexChanged, this, [this, i] {
      if (!FUpdating) LoadSortByItems(i);
    });
  QObject::connect(cbTaxYear, &QComboBox::editTextChanged, this, [this] { UpdateUI(); });
  PrepareDialog();
}

void TVNSManagePAFilterForm::LoadFilterInformation(const TVNSManagePAFilterInputOptions& options) {
  // The frames must have these settings before SetSpecificControlsInitialStates below, since their
  // initial states are derived from them. A setting assigned after that call would not show until
  // the next reset.
  framePrintBy->SetTempData(options.KeyListRules);
  frameSelectBy->TableName = DenialTotalsTable;
  frameEditDates->TableName = "wg";
  frameEditDates->Modes.DenialMode = true;
  frameDenials->ShowNonTransferrable = options.ShowNonTransferrable;
  frameDenials->AutoCalcPayoff = options.AutoCalcPayoff;
  // Despite its name, this field receives the payoff date: it seeds the three payoff boxes, not
  // the denial date range.
  frameDenials->DefaultDenialDate = options.DefaultPayoffDate;
  frameDenials->ExcludeNonTransferrable = options.ExcludeNonTransferrable;
  frameDenials->EnablePayoffDates = options.EnablePayoffDates;
  frameDenials->OptionWords = options.DenialOptions;
  frameDenials->ShowPayoffDates = options.ShowPayoffDates;
  ShowPage(OrderTabSheet, options.ShowOrderTab);
  ShowPage(tbsNameCategory, options.ShowNameCategoryTab);
  ckbToPrinter->setVisible(options.ShowPrintToPrinter);
  if (!options.ShowPrintToPrinter)
    FilterPageControl->setTabText(FilterPageControl->indexOf(tbsPrintBy), QStringLiteral("&General"));
  setWindowTitle(ToQString(options.Caption));
  lblReportFilter->setText(ToQString(options.Caption));
  frameSelectBy->SetShowAllZeroLines(options.ShowAllZeroLines);
  // Page visibility has to be settled by now, because both the year loading and the reset ask
  // PageShown.
  LoadData();
  LoadFilters();
  SetSpecificControlsInitialStates();
}

void TVNSManagePAFilterForm::LoadData() {
  framePrintBy->UnquotedLists = true;
  // Refilling the list would otherwise emit a text change for each intermediate state and run
  // UpdateUI on a half-filled box. DefaultTaxYear ends with one explicit refresh instead.
  const QSignalBlocker blocker(cbTaxYear);
  cbTaxYear->Clear();
  TStringList years;
  if (Storage() != nullptr) LoadTaxPeriodYears(nullptr, nullptr, &years, PageShown(tbsDenial) ? "D" : "");
  for (int i = 0; i < years.Count(); ++i) cbTaxYear->AddItemValuePair(years[i], years[i]);
  // The placeholder guarantees at least one entry, so the fallback to index 0 in DefaultTaxYear is
  // valid. It also counts as a non-blank year in UpdateUI, which leaves the pages enabled when no
  // years were loaded.
  if (cbTaxYear->count() == 0) cbTaxYear->AddItemValuePair(NoDenialYear, NoDenialYear);
  DefaultTaxYear();
}

// Picks the previous year in January and February and the current year from March: 15 February
// 2024 gives 2023, 1 March 2024 gives 2024. If that year is not listed, or there is no storage and
// the year stays 0, the first entry is taken.
void TVNSManagePAFilterForm::DefaultTaxYear() {
  int year = 0;
  if (Storage() != nullptr) {
    const auto today = DecodeDate(Storage()->CurrentDate());
    year = today.month <= 2 ? today.year - 1 : today.year;
  }
  {
    // The inner scope ends the blocking before UpdateUI, and the box is emptied first so that no
    // typed text survives the new selection.
    const QSignalBlocker blocker(cbTaxYear);
    cbTaxYear->setCurrentIndex(-1);
    cbTaxYear->SetText("");
    const int index = cbTaxYear->IndexOfText(std::to_string(year));
    cbTaxYear->setCurrentIndex(index >= 0 ? index : 0);
  }
  UpdateUI();
}

void TVNSManagePAFilterForm::FormStartupActionExecute() {
  TQVPrintByFilterForm::FormStartupActionExecute();
  // Opens on the leftmost page in use; Print By takes over when the Name Category page is hidden.
  FilterPageControl->setCurrentWidget(PageShown(tbsNameCategory) ? tbsNameCategory : tbsPrintBy);
  UpdateUI();
}

void TVNSManagePAFilterForm::SetSpecificControlsInitialStates() {
  TQVPrintByFilterForm::SetSpecificControlsInitialStates();
  DefaultTaxYear();
  framePrintBy->SetInitialStates();
  frameSelectBy->SetInitialStates();
  if (PageShown(tbsNameCategory)) frameMailingLabel->SetInitialStates();
  frameEditDates->SetInitialStates();
  frameNotes->SetInitialStates();
  // Refilling from the first sort box also resets the second and third, so their choices match the
  // restored first one.
  LoadSortByItems(0);
  if (PageShown(tbsDenial)) frameDenials->SetInitialStates();
  UpdateUI();
}

// Replaces the choices of one sort box and selects the first, or nothing for an empty list.
// Signals are blocked so that the refill does not start another round of LoadSortByItems.
void TVNSManagePAFilterForm::SetSortItems(int sort, const std::vector<TTaxSortItem>& items) {
  TQORTestCustomComboBox* combo = SortByIncCombo[sort];
  const QSignalBlocker blocker(combo);
  combo->Clear();
  for (const TTaxSortItem& item : items) combo->AddItemValuePair(item.Caption, item.Key);
  combo->setCurrentIndex(items.empty() ? -1 : 0);
}

void TVNSManagePAFilterForm::LoadSortByItems(int sort) {
  // The flag is dropped again before the closing UpdateUI, which would otherwise return at once
  // and leave the boxes' enabled states stale.
  FUpdating = true;
  const std::string shown = Trim(SortByIncCombo[sort]->Text());
  if (sort == 0) {
    int selected = 0;
    // The rule reports through `selected` which entry to preselect. That index must be set before
    // the third list is built, because the third list depends on the text then shown in the second
    // box.
    SetSortItems(1, TaxSortBy2Items(shown, selected));
    {
      const QSignalBlocker blocker(SortByIncCombo[1]);
      SortByIncCombo[1]->setCurrentIndex(selected);
    }
    SetSortItems(2, TaxSortBy3Items(Trim(SortByIncCombo[1]->Text())));
  } else if (sort == 1) {
    SetSortItems(2, TaxSortBy3Items(shown));
  } else {
    SetSortItems(3, TaxSortBy4Items(shown));
  }
  FUpdating = false;
  UpdateUI();
}

void TVNSManagePAFilterForm::UpdateUI() {
  // The calls below change controls whose signals lead back here; the flag makes such nested calls
  // return immediately.
  if (FUpdating) return;
  FUpdating = true;
  TQVPrintByFilterForm::UpdateUI();
  const std::string year = Trim(cbTaxYear->Text());
  // isVisible() is the form's own state. Before the form is on screen the year box counts as shown
  // even if hidden, so a blank year disables the pages; once on screen, a deliberately hidden box
  // no longer requires a year.
  const bool yearShown = !cbTaxYear->isHidden() || !isVisible();
  const bool active = !year.empty() || !yearShown;
  for (QWidget* control : std::initializer_list<QWidget*>{framePrintBy, frameSelectBy, OrderTabSheet, frameMailingLabel,
                                                          frameEditDates, frameNotes})
    control->setEnabled(active);
  OKButton->setEnabled(active);
  // These two stay usable even when a blank year disables the rest, as they are the way back: type
  // a year or choose a saved filter.
  cbTaxYear->setEnabled(true);
  FilterComboBox->setEnabled(true);
  if (active) framePrintBy->CheckIfTaxUnitSelected();
  framePrintBy->EnableControls();
  // The list takes clicks only on "Selected Tax Units".
  if (!active) framePrintBy->EnableTaxUnitListBox(false);
  frameSelectBy->EnableControls(year);
  frameMailingLabel->TaxPeriodText = year;
  frameMailingLabel->EnableControls();
  frameNotes->EnableControls();
  // A box left at "<None>" leaves nothing to sort by after it.
  for (int i = 1; i < 3; ++i)
    if (UpperCase(Trim(SortByIncCombo[i]->Text())) == "<NONE>" &&
        (SortByIncCombo[i + 1]->count() != 1 || UpperCase(SortByIncCombo[i + 1]->Text()) != "<NONE>"))
      SetSortItems(i + 1, TaxSortNone());
  // A box whose sole choice is "<None>" is disabled, and DoScreenScrape relies on that to leave it
  // out of the criteria.
  for (int i = 1; i < 4; ++i)
    SortByIncCombo[i]->setEnabled(
        active && !(SortByIncCombo[i]->count() == 1 && UpperCase(SortByIncCombo[i]->Text()) == "<NONE>"));
  FUpdating = false;
}

std::string TVNSManagePAFilterForm::DoScreenScrape() {
  TQVPrintByFilterForm::DoScreenScrape();
  // The sort lines gathered so far are dropped and rewritten below in this form's own way. The
  // loop runs backward because each Delete shifts the later entries down.
  for (int i = shScreenContents.Count() - 1; i >= 0; --i) {
    const std::string name = UpperCase(shScreenContents.Names(i));
    if (name.rfind("ORDERBY", 0) == 0 || name.rfind("UIORDERBY", 0) == 0) shScreenContents.Delete(i);
  }
  if (PageShown(OrderTabSheet)) {
    for (int i = 0; i < 4; ++i) {
      TQORTestCustomComboBox* combo = SortByIncCombo[i];
      const int index = combo->currentIndex();
      // Skips a box with no listed choice and any later box that is disabled. With "<None>" in the
      // second box, the third and fourth are disabled, so only orders 1 and 2 are written.
      if (index < 0 || index >= combo->KeyValues().Count() || (i > 0 && !combo->isEnabled())) continue;
      const std::string caption = combo->ItemText(index);
      const std::string key = combo->KeyValues()[index];
      AddSortOrderLines(shScreenContents, i + 1, caption, key);
    }
  }
  return EncodeFilterDialogText(shScreenContents);
}

void TVNSManagePAFilterForm::GetSpecificControlsValues(TStringList& lines) {
  framePrintBy->GetSpecificControlsValues(lines);
  frameSelectBy->GetSpecificControlsValues(lines);
  if (PageShown(tbsNameCategory)) frameMailingLabel->GetSpecificControlsValues(lines);
  frameEditDates->GetSpecificControlsValues(lines);
  frameNotes->GetSpecificControlsValues(lines);
  if (PageShown(tbsDenial)) frameDenials->GetSpecificControlValues(lines);
}

void TVNSManagePAFilterForm::RestoreScreenValues() {
  // The flag covers only the inherited restore, so the frame can tell it from a user's change. The
  // pages receive their saved values afterwards, in one go.
  framePrintBy->RestoringFilter = true;
  TQVPrintByFilterForm::RestoreScreenValues();
  framePrintBy->RestoringFilter = false;
  SetSpecificControlsValues(shScreenContents);
}

void TVNSManagePAFilterForm::SetSpecificControlsValues(const TStringList& lines) {
  // Selects a saved caption if the list has it, otherwise keeps the current choice; either way the
  // following list is refilled.
  const auto select = [this](int sort, const std::string& text) {
    const int index = SortByIncCombo[sort]->IndexOfText(text);
    {
      const QSignalBlocker blocker(SortByIncCombo[sort]);
      if (index >= 0) SortByIncCombo[sort]->setCurrentIndex(index);
    }
    LoadSortByItems(sort);
  };
  // The order matters: the second caption can be looked up only after the first choice has built
  // its list, and the third only after the second.
  select(0, lines.Values("UIORDERBY1"));
  select(1, lines.Values("UIORDERBY2"));
  select(2, lines.Values("UIORDERBY3"));
  framePrintBy->SetSpecificControlsValues(lines);
  frameSelectBy->SetSpecificControlsValues(lines);
  frameMailingLabel->SetSpecificControlsValues(lines);
  frameEditDates->SetSpecificControlsValues(lines);
  frameNotes->SetSpecificControlsValues(lines);
  frameDenials->SetSpecificControlValues(lines);
}

std::string TVNSManagePAFilterForm::WhereSQL() {
  // The frames read shScreenContents rather than being passed their controls' values, so it must
  // be refreshed first or the conditions would reflect an earlier screen.
  DoScreenScrape();
  TDenialWhereParts parts;
  parts.Year = Trim(cbTaxYear->Text());
  parts.PrintBy = framePrintBy->GetSQL(shScreenContents, "", "");
  parts.Selection = frameSelectBy->GetSQL(shScreenContents, "", "");
  // A hidden page's builder is not called, so leftover input there can neither add conditions nor
  // raise a date error.
  parts.ActivityShown = PageShown(tbsActivityTypes);
  if (parts.ActivityShown) frameEditDates->GetSQL(shScreenContents, false, parts.Activity);
  parts.DenialShown = PageShown(tbsDenial);
  if (parts.DenialShown) frameDenials->GetSQL(shScreenContents, parts.Denial);
  parts.Notes = frameNotes->GetSQL();
  return DenialFilterWhere(parts);
}

void TVNSManagePAFilterForm::SaveFilterInformation(TVNSManagePAFilterOutputOptions& options) {
  options.DenialYear = ToLatin1(cbTaxYear->currentText());
  DoScreenScrape();
  options.Criteria.Clear();
  // The lines are copied before the WHERE text is attempted, so the criteria are still returned
  // when a bad date leaves WhereSQL empty.
  for (int i = 0; i < shScreenContents.Count(); ++i) options.Criteria.Add(shScreenContents[i]);
  try {
    options.WhereSQL = WhereSQL();
  } catch (const EReportCriteriaError&) {
    // Only Cancel gets here with a bad date; OK refuses it.
    options.WhereSQL.clear();
  }
}

// Each failed check returns without calling the inherited accept, which keeps the dialog open with
// the input intact.
void TVNSManagePAFilterForm::accept() {
  // Only a denial year of the list has denial bills (a blank year is every year).
  if (!ValueYearListed(cbTaxYear)) return;
  if (PageShown(tbsNameCategory) && !frameMailingLabel->Validate()) return;
  if (PageShown(tbsActivityTypes) && !frameEditDates->Validate()) return;
  try {
    // The text is discarded; the call is made for its exception, so a bad date is reported while
    // the user can still correct it. SaveFilterInformation builds the text again after closing.
    WhereSQL();
  } catch (const EReportCriteriaError& error) {
    MsgDlg(error.what(), mtInformation, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  TQVPrintByFilterForm::accept();
}

bool ShowDenialsFilterForm(const TVNSManagePAFilterInputOptions& input, TVNSManagePAFilterOutputOptions& output) {
  TVNSManagePAFilterForm dialog;
  dialog.LoadFilterInformation(input);
  dialog.frameSelectBy->SetShowResQualAg(false);
  const bool ok = dialog.exec() == QDialog::Accepted;
  dialog.SaveFilterInformation(output);
  return ok;
}
