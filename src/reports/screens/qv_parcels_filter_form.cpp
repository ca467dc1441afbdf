/*
 * A tabbed dialog gathers parcel criteria and turns them into WHERE texts, a readable text and
 * lines that can be loaded again. ShowParcelFilterForm runs it: ApplyOptions chooses the pages and
 * boxes to show, accept tries out the texts before closing, and WriteOutput builds them for the
 * caller. UpdateUI enables the frames from the period and the year. Visibility feeds the result
 * too: a hidden period counts as blank and hidden activity or notes pages are skipped, so the
 * options have to be applied before any texts are built.
 */
#include "reports/screens/qv_parcels_filter_form.h"

#include <QLineEdit>
#include <QLabel>
#include <QTabWidget>

#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/logging/trace.h"
#include "ground/values/text_basics.h"
#include "framework/screens/combo_routines.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/screens/filter_page_builder.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reportframework/screens/notes_filter_frame.h"
#include "reportframework/screens/report_print_by_frames.h"
#include "reports/rules/criteria/tax_reports_setup_criteria.h"
#include "reports/screens/qv_filter_period_lists.h"
#include "reports/screens/qv_report_edit_date_frame.h"
#include "reports/screens/qv_report_select_by_frame.h"
#include "reports/screens/qv_report_tax_bill_options_frame.h"
#include "reports/screens/qv_report_values_frame.h"
#include "reports/screens/qv_tbc_filter_frame.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"

TQVParcelsFilterForm::TQVParcelsFilterForm(QWidget* parent) : TQVPrintByFilterForm("TQVParcelsFilterForm", parent) {
  setWindowTitle(QStringLiteral("Filter"));
  lblReportFilter->setText(QStringLiteral("Filter"));
  TFilterPageBuilder pages(*this);
  // The base class created the combos, labels and Print By frame without a place on screen; this
  // row puts both period and year there, and ApplyOptions later shows one pair.
  tbsGeneral = pages.Add("tbsGeneral", "&General",
                         TFilterColumn().Row({lblTaxPeriod, cbTaxPeriod, lblTaxYear, cbTaxYear}).Add(framePrintBy, 1));

  ckbChangedOnly = new TTestQorCheckBoxv3(QStringLiteral("Include Changed Tax Bills Only"));
  ckbChangedOnly->setObjectName(QStringLiteral("ckbChangedOnly"));
  ckbDeferredOnly = new TTestQorCheckBoxv3(QStringLiteral("Include Only Deferred Tax Bills"));
  ckbDeferredOnly->setObjectName(QStringLiteral("ckbDeferredOnly"));
  frameSelectBy = new TQVReportSelectByFrame;
  tbsSelection = pages.Add("tbsSelection", "S&election",
                           TFilterColumn().Row({ckbChangedOnly, ckbDeferredOnly}).Add(frameSelectBy, 1));
  frameTBC = new TQVTBCFilterFrame;
  tbsTaxBillOptions = pages.Add("tbsTaxBillOptions", "Tax Bill Options", frameTBC);
  frameValues = new TQVReportValuesFrame;
  frameValues->SetSwampCaption("SWAMP Exemption:");
  tbsValues = pages.Add("tbsValues", "&Values", frameValues);
  frameEditDates = new TQVReportEditDateFrame;
  tbsActivityTypes = pages.Add("tbsActivityTypes", "Activity &Types", frameEditDates);
  frameNotes = new TQVReportNotesFrame;
  tbsNotes = pages.Add("tbsNotes", "&Notes", frameNotes);
  // The order page stays hidden, yet the sort list still gets its single entry, parcelnbr.
  ShowPage(OrderTabSheet, false);
  ckbToPrinter->setVisible(false);
  SetSortByItems(TStringList{"Parcel Number"}, TStringList{"parcelnbr"});

  QObject::connect(cbTaxPeriod, &QComboBox::editTextChanged, this, [this] { UpdateUI(); });
  QObject::connect(cbTaxYear, &QComboBox::editTextChanged, this, [this] { UpdateUI(); });
  QObject::connect(cbTaxPeriod, &TQORTestCustomComboBox::OnExit, this, [this] {
    IsComboBoxValid(cbTaxPeriod, "This is not a valid tax period. Please enter a valid record from the drop down.",
                    TQvUserOptions().GetDefaultTaxPeriod());
  });
  QObject::connect(cbTaxYear, &TQORTestCustomComboBox::OnExit, this,
                   [this] { IsComboBoxValid(cbTaxYear, InvalidComboRecordMessage); });
  // Both loads block the combo's signals, so the connections made above do not run UpdateUI for
  // them.
  LoadFilterTaxPeriods(cbTaxPeriod, "");
  LoadFilterValueYears(cbTaxYear, "");
  PrepareDialog();
}

// The order matters. FOptions is copied first because UpdateUI and Texts read it, and visibility
// is settled before the initial states because UpdateUI asks which combos are hidden. The saved
// lines come last, since setting the initial states would overwrite them.
void TQVParcelsFilterForm::ApplyOptions(const TParcelFilterOptions& options) {
  FOptions = options;
  frameSelectBy->SetShowResQualAg(options.ShowResQualAg);
  frameSelectBy->SetShowAllZeroLines(false);
  frameValues->SetShowAllZeroLines(false);
  framePrintBy->SetAllowMultiSelectTaxUnit(true);
  ShowPage(tbsValues, options.ShowValuesTab);
  ShowPage(tbsActivityTypes, options.ShowActivityTab);
  frameEditDates->TableName = options.TableName;
  frameSelectBy->TableName = options.TableName;
  frameEditDates->Modes.ParcelActivitiesOnly = options.ParcelActivitiesOnly;
  frameValues->SetHideSwampCodeFilter(options.HideSwampCode);
  frameValues->SetHideValueOptions(options.HideValueOptions);
  frameSelectBy->SetExcludeRetiredClasses(options.ExcludeRetiredClasses);
  ShowPage(tbsSelection, options.ShowSelectionTab);
  ShowPage(tbsNotes, options.ShowNotesTab);
  framePrintBy->SetLoadViewCodesUnion(options.LoadViewCodesUnion);
  frameSelectBy->UseCodesUnion = options.LoadViewCodesUnion;
  framePrintBy->SubParcelSearch = true;
  // Exactly one of the two pairs is shown: the period when ShowTaxPeriod is set, otherwise the
  // value year.
  cbTaxPeriod->setVisible(options.ShowTaxPeriod);
  lblTaxPeriod->setVisible(options.ShowTaxPeriod);
  cbTaxYear->setVisible(!options.ShowTaxPeriod);
  lblTaxYear->setVisible(!options.ShowTaxPeriod);
  // The changed and deferred choices have two homes. With bankruptcies tracked they are on the Tax
  // Bill Options page, otherwise they are the two boxes of the Selection page; without
  // ShowChangedDeferred both places are hidden. Texts makes the same distinction when it reads
  // them.
  const bool tracked = BankruptciesTracked();
  ckbChangedOnly->setVisible(options.ShowChangedDeferred && !tracked);
  ckbDeferredOnly->setVisible(options.ShowChangedDeferred && !tracked);
  ShowPage(tbsTaxBillOptions, options.ShowChangedDeferred && tracked);
  framePrintBy->SetTempData(options.KeyList);
  SetSpecificControlsInitialStates();
  if (!Trim(options.FilterLines).empty()) LoadFilterText(options.FilterLines);
}

void TQVParcelsFilterForm::FormStartupActionExecute() {
  TQVPrintByFilterForm::FormStartupActionExecute();
  // The focus follows ApplyOptions, as only one of the two combos is visible.
  FilterPageControl->setCurrentWidget(tbsGeneral);
  (FOptions.ShowTaxPeriod ? cbTaxPeriod : cbTaxYear)->setFocus();
  UpdateUI();
}

// The two combo selections block signals, so the closing UpdateUI is what brings the frames in
// line with the new period and year.
void TQVParcelsFilterForm::SetSpecificControlsInitialStates() {
  TQVPrintByFilterForm::SetSpecificControlsInitialStates();
  SelectTaxPeriod(TQvUserOptions().GetDefaultTaxPeriod());
  SelectDefaultValueYear(cbTaxYear);
  framePrintBy->SetInitialStates();
  frameSelectBy->SetInitialStates();
  frameValues->SetInitialStates();
  frameEditDates->SetInitialStates();
  frameNotes->SetInitialStates();
  frameTBC->SetInitialStates();
  ckbChangedOnly->setChecked(false);
  ckbDeferredOnly->setChecked(false);
  UpdateUI();
}

// The cleared form is scraped first, so the saved lines are merged into a set that already
// describes this form's blank state; that merged set is then put back on the screen.
void TQVParcelsFilterForm::LoadFilterText(const std::string& filterLines) {
  ClearForm();
  DoScreenScrape();
  MergeFilterLines(filterLines, shScreenContents);
  // While the flag is on, ReloadValueYears returns at once, so a tax unit being restored cannot
  // reload the year list halfway through.
  SetRestoringFilter(true);
  RestoreScreenValues();
  SetRestoringFilter(false);
  // The lines came from the caller, so no saved filter's name is left standing beside them.
  FilterComboBox->setCurrentIndex(-1);
  FilterComboBox->SetText("");
}

void TQVParcelsFilterForm::UpdateUI() {
  // The frame calls below may change controls that are connected to this method; the flag ends
  // such a nested call at once.
  if (FUpdating) return;
  FUpdating = true;
  TQVPrintByFilterForm::UpdateUI();
  const std::string period = Trim(cbTaxPeriod->Text());
  // isHidden tells whether the combo itself was hidden. isVisible would also be false before the
  // dialog is shown or while another tab is in front, and would give the wrong answer there.
  const bool periodShown = !cbTaxPeriod->isHidden();
  // A blank period blocks the form only when its combo is shown and the options require it. With
  // the year shown instead, or a period that is optional, the form is active at once.
  const bool active = !period.empty() || !periodShown || !FOptions.TaxPeriodRequired;
  for (QWidget* control : std::initializer_list<QWidget*>{framePrintBy, frameSelectBy, frameEditDates, frameNotes,
                                                           frameTBC, ckbChangedOnly, ckbDeferredOnly})
    control->setEnabled(active);
  OKButton->setEnabled(active);
  // These two stay usable in the inactive state, because choosing a period or a saved filter is
  // the way out of it.
  FilterComboBox->setEnabled(true);
  cbTaxPeriod->setEnabled(true);
  if (active) framePrintBy->CheckIfTaxUnitSelected();
  // The list takes clicks only on "Selected Tax Units".
  if (!active) framePrintBy->EnableTaxUnitListBox(false);
  const bool year = !Trim(cbTaxYear->Text()).empty();
  const bool yearShown = !cbTaxYear->isHidden();
  // The values page also needs a year, but only where the year combo is shown; with the period
  // shown instead, active alone decides.
  frameValues->setEnabled(active && (year || !yearShown));
  if (yearShown && !year) frameSelectBy->DisablePreResQAg();
  frameSelectBy->SetTaxPeriod(period);
  frameSelectBy->EnableControls(period);
  FUpdating = false;
}

// Criteria is both input and output: the frames build their SQL from its lines, and the values
// page may add one. The caller passes a list it can let grow and has to scrape the screen first.
TParcelFilterTexts TQVParcelsFilterForm::Texts(TStringList& criteria) {
  TParcelFilterParts parts;
  if (!cbTaxPeriod->isHidden()) parts.TaxPeriod = UpperCase(Trim(cbTaxPeriod->Text()));
  if (parts.TaxPeriod == "<NONE>") parts.TaxPeriod.clear();
  const std::string year = cbTaxYear->isHidden() ? std::string() : Trim(cbTaxYear->Text());
  parts.BankruptcyTracked = BankruptciesTracked();
  if (parts.BankruptcyTracked) {
    parts.Bankruptcy = frameTBC->Bankruptcy();
    parts.ChangedOnly = frameTBC->GetChangedOnly();
    parts.DeferredOnly = frameTBC->GetDeferredOnly();
  } else {
    // A box hidden by ApplyOptions does not count even if it is checked.
    parts.ChangedOnly = !ckbChangedOnly->isHidden() && ckbChangedOnly->isChecked();
    parts.DeferredOnly = !ckbDeferredOnly->isHidden() && ckbDeferredOnly->isChecked();
  }
  parts.PrintBySQL = framePrintBy->GetSQL(criteria, "", "");
  parts.PrintByEnglish = framePrintBy->EnglishSQL(criteria);
  // The March BOR choice sits on the values page but also shapes the selection SQL, so it is read
  // even when that page is hidden.
  const std::string flag = frameValues->rbMarchBOR->isChecked() ? "Y" : "N";
  parts.SelectionSQL = frameSelectBy->GetSQL(criteria, flag, year);
  parts.SelectionEnglish = frameSelectBy->EnglishSQL(criteria);
  parts.ValuesShown = PageShown(tbsValues);
  if (parts.ValuesShown) {
    // The extra condition names columns of pv and is left out for this table; the table name is
    // compared without regard to case.
    const bool billTable = UpperCase(FOptions.TableName) == "QV_TAXBILL_PARCEL_OWNERS";
    const std::string extra =
        billTable ? std::string() : frameSelectBy->GetPreQAgSQL("pv.HomesteadPercent", "pv.TaxExemptionID");
    frameValues->GetSQLForView(Trim(cbTaxYear->Text()), extra, parts.ValuesSQL, criteria);
    // The readable text is left out while the frame is disabled, for example when the year is
    // shown but blank.
    if (frameValues->isEnabled()) frameValues->EnglishSQL(Trim(cbTaxYear->Text()), parts.ValuesEnglish);
  }
  parts.ActivityShown = PageShown(tbsActivityTypes);
  if (parts.ActivityShown) {
    frameEditDates->GetSQL(criteria, false, parts.ActivitySQL);
    frameEditDates->EnglishSQL(criteria, parts.ActivityEnglish);
  }
  parts.NotesShown = PageShown(tbsNotes);
  if (parts.NotesShown) {
    parts.NotesSQL = frameNotes->GetSQL();
    parts.NotesEnglish = frameNotes->EnglishSQL();
  }
  const TParcelFilterTexts texts = ParcelFilterTexts(parts);
  Trace("Advanced filter: " + texts.Where);
  return texts;
}

// The lines are copied before Texts runs, so what Texts adds goes to criteria and not to
// shScreenContents. If Texts raises, criteria already holds the lines of the screen.
TParcelFilterTexts TQVParcelsFilterForm::WriteOutput(TStringList& criteria) {
  DoScreenScrape();
  criteria.Clear();
  for (int i = 0; i < shScreenContents.Count(); ++i) criteria.Add(shScreenContents[i]);
  return Texts(criteria);
}

void TQVParcelsFilterForm::GetSpecificControlsValues(TStringList& lines) {
  framePrintBy->GetSpecificControlsValues(lines);
  frameSelectBy->GetSpecificControlsValues(lines);
  frameEditDates->GetSpecificControlsValues(lines);
  frameNotes->GetSpecificControlsValues(lines);
  frameTBC->GetSpecificControlsValues(lines);
}

void TQVParcelsFilterForm::SetSpecificControlsValues(const TStringList& lines) {
  framePrintBy->SetSpecificControlsValues(lines);
  frameSelectBy->SetSpecificControlsValues(lines);
  frameNotes->SetSpecificControlsValues(lines);
  frameTBC->SetSpecificControlsValues(lines);
}

void TQVParcelsFilterForm::SaveFilter(const std::string& name) {
  TQVPrintByFilterForm::SaveFilter(name);
  // Set after the base call, so an exception there leaves the flag as it was. ShowParcelFilterForm
  // passes it to the caller.
  FSavedFiltersChanged = true;
}

void TQVParcelsFilterForm::DeleteFilter(const std::string& name) {
  TQVPrintByFilterForm::DeleteFilter(name);
  FSavedFiltersChanged = true;
}

// Each refusal returns without the base call, which keeps the dialog open for correction. The
// cheap checks of period, year and activity dates come before the full build.
void TQVParcelsFilterForm::accept() {
  if (!cbTaxPeriod->isHidden() && FOptions.TaxPeriodRequired && Trim(cbTaxPeriod->Text()).empty()) {
    MsgDlg(NoTaxPeriodRefusal, mtInformation, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  if (!ValueYearListed(cbTaxYear)) return;
  if (PageShown(tbsActivityTypes) && !frameEditDates->Validate()) return;
  // A trial run whose texts are thrown away: it brings up a bad box while the user can still
  // correct it. It works on a copy of the lines, so the one the values page adds does not stay in
  // shScreenContents.
  try {
    DoScreenScrape();
    TStringList lines = shScreenContents;
    Texts(lines);
  } catch (const EReportCriteriaError& error) {
    MsgDlg(error.what(), mtInformation, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  TQVPrintByFilterForm::accept();
}

bool ShowParcelFilterForm(TStringList& criteria, TParcelFilterOptions& options, std::string& where,
                          bool& filtersChanged, std::string& english, std::string& whereNoPeriod) {
  TQVParcelsFilterForm dialog;
  dialog.ApplyOptions(options);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // Stays empty if WriteOutput raises, and the caller then gets blank texts.
  TParcelFilterTexts texts;
  try {
    texts = dialog.WriteOutput(criteria);
  } catch (const EReportCriteriaError&) {
    // Only Cancel gets here with a bad box; its texts are not used.
  }
  // ApplyOptions loads non-blank FilterLines, so the same options passed in again reopen the
  // dialog with this choice.
  options.FilterLines = criteria.Text();
  where = texts.Where;
  whereNoPeriod = texts.WhereNoPeriod;
  english = texts.English;
  filtersChanged = dialog.SavedFiltersChanged();
  return ok;
}
