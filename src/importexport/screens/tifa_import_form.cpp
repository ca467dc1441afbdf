/*
 * Runs a two-page wizard that imports TIFA or parcel district records from a file. The setup page
 * describes the file's layout; going on to the preview page unpacks, parses and validates the data
 * as a trial, and Finish then imports it with the same importer. The importer reports into
 * FFindings, which feeds both the preview list and the printed report. Button actions go through
 * Run, which handles errors and then refreshes the buttons, while FBusy stops the combo handlers
 * from reacting to values set by code. Closing the form cleans up the importer's batch, whether or
 * not anything was imported.
 */
#include "importexport/screens/tifa_import_form.h"

#include "ui/controls/currency_edits.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>

#include "data/models/views/view_districtcodes.h"
#include "data/storage/model_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/permits.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/tool_windows.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/tifas/import_tifas.h"
#include "importexport/screens/zip_extract_frame.h"
#include "reportframework/rules/form_prints.h"
#include "reportframework/rules/report_files.h"
#include "reportframework/rules/report_filter_business_rules.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Registers the form during static initialisation under its class name, with a factory and the
// permit check that goes with it.
const TFormClassRegistration tifaImportRegistration(
    TJXTIFAImportform::ClassName, [] { return std::unique_ptr<QDialog>(new TJXTIFAImportform()); },
    &TJXTIFAImportform::Permits);

constexpr const char* TifaCancelledByUser = "Operation cancelled by user";

// A position's number; a text that is no number is refused with its message.
int WholeNumber(const TQORTestCurrencyEditv3* edit) {
  edit->CheckText();
  return edit->IntegerValue();
}

std::string TifaComboKey(const QComboBox* combo) {
  return Trim(KeyValueForComboBox(combo));
}

// While alive the importer reports to the progress window; Cancel there
// stops the run.
class TTifaImportProgress {
 public:
  // The callback holds a reference to the progress window, so the window must be created before
  // this object and outlive it. Both users declare them in that order, and the callback is
  // therefore removed before the window goes.
  TTifaImportProgress(TVNSImportTIFAs& importer, TQorProgressForm& progress) : FImporter(importer) {
    importer.OnProgress = [&progress](TVNSCustomImporter&, int64_t position, int64_t maximum, const std::string&) {
      // The importer counts in 64 bits but the bar takes an int, so larger values are capped:
      // position 3,000,000,000 is shown as 2,147,483,647.
      progress.ProgressBar->setRange(0, static_cast<int>(std::min<int64_t>(maximum, INT32_MAX)));
      progress.ProgressBar->setValue(static_cast<int>(std::min<int64_t>(position, INT32_MAX)));
      // Lets a click on Cancel arrive while the importer is working. The exception below then
      // unwinds through the importer's call and ends the whole action started by Run.
      QApplication::processEvents();
      if (progress.Cancelled()) throw EValidationException(TifaCancelledByUser);
    };
  }
  // The importer lives as long as the form and would otherwise keep a callback to a destroyed
  // window.
  ~TTifaImportProgress() { FImporter.OnProgress = nullptr; }
  TTifaImportProgress(const TTifaImportProgress&) = delete;
  TTifaImportProgress& operator=(const TTifaImportProgress&) = delete;

 private:
  TVNSImportTIFAs& FImporter;
};

}  // namespace

TJXTIFAImportform::TJXTIFAImportform(QWidget* parent) : TVNSWizardForm(parent) {
  setObjectName(QStringLiteral("JXTIFAImportform"));
  setWindowTitle(QStringLiteral("TIFA Roll Import"));
  FBusy = true;
  // Both pages come first, because the steps after them fill or read their controls.
  BuildSetupPage();
  BuildPreviewPage();
  FImporter = std::make_unique<TVNSImportTIFAs>(*Storage());
  // The importer writes through this pointer, so clearing FFindings also clears what it has
  // reported.
  FImporter->ErrorList = &FFindings;
  FImporter->OnAskQuestion = [](TVNSImportTIFAs&, const std::string& question, TModalResult& answer,
                                TMsgDlgButtons buttons) { answer = MsgDlg(question, mtConfirmation, buttons, 0); };
  FTemplates = std::make_unique<TVNSReportFilterBusinessRules>();
  // Order matters from here on: the tax units must be in their combo before EmptyForm selects
  // "ALL", and ShowFileTypeDefaults reads the file type that EmptyForm chose.
  LoadTaxUnits();
  EmptyForm();
  LoadTemplates();
  frameZipExtract->LoadOptionLocations();
  ShowFileTypeDefaults();
  // Connected last, so that setting the defaults above triggers none of these handlers.
  ConnectControls();
  FBusy = false;
  PageControl->setCurrentWidget(tsImportSetup);
  resize(860, 600);
  FormUpdateUIAction();
}

TJXTIFAImportform::~TJXTIFAImportform() {
  // A form destroyed while shown hides in the base's destructor: the box
  // that loses the focus then must not call back into this part of it.
  frameZipExtract->OnUpdate = nullptr;
}

bool TJXTIFAImportform::Permits() {
  return Permits_EditTaxBill();
}

// The refresh also follows an action that failed with a handled error. As Run then returns
// normally, a caller that must know the outcome sets a flag as the last step of its action, as
// SwitchPage and accept do.
void TJXTIFAImportform::Run(const std::function<void()>& action) {
  RunHandlingErrorsButAbort(action);
  FormUpdateUIAction();
}

void TJXTIFAImportform::ConnectControls() {
  frameZipExtract->OnUpdate = [this] { FormUpdateUIAction(); };
  // A change made by code while FBusy is set is not a choice of the user and must not rewrite the
  // positions.
  connect(cbFileType, &QComboBox::currentIndexChanged, this, [this] {
    if (!FBusy) Run([this] { ChangeFileType(); });
  });
  connect(cbImportCodeType, &QComboBox::currentIndexChanged, this, [this] {
    if (!FBusy) Run([this] { ChangeCodeType(); });
  });
  // A template is applied when the drop-down closes, not while a name is being typed; typing only
  // refreshes the buttons, so a new name can be entered without altering the form.
  connect(cbTemplate, &TQorKeyValueComboBase::OnCloseUp, this, [this] { Run([this] { ChooseTemplate(); }); });
  connect(cbTemplate, &QComboBox::editTextChanged, this, [this] { FormUpdateUIAction(); });
  for (TQORTestCustomComboBox* combo : {cbCode, cbTaxUnit, cbFileType}) {
    connect(combo, &TQORTestCustomComboBox::OnExit, this, [this, combo] { Run([this, combo] { ComboExit(combo); }); });
    connect(combo, &QComboBox::editTextChanged, this, [this] { FormUpdateUIAction(); });
  }
  for (QRadioButton* button : {rbSetCodeForAll, rbCodeFromRecord})
    connect(button, &QRadioButton::toggled, this, [this] { FormUpdateUIAction(); });
  for (QLineEdit* edit :
       std::initializer_list<QLineEdit*>{edtParcelStart, edtParcelLength, edtParcelLetter, edtAmountStart,
                                         edtAmountLength, edtAmountLetter, edtCodeStart, edtCodeLength, edtCodeLetter})
    connect(edit, &QLineEdit::textChanged, this, [this] { FormUpdateUIAction(); });
  connect(btnSaveTemplate, &QPushButton::clicked, this, [this] { Run([this] { SaveTemplate(); }); });
  connect(btnDeleteTemplate, &QPushButton::clicked, this, [this] { Run([this] { DeleteTemplate(); }); });
  connect(btnPrintReport, &QPushButton::clicked, this, [this] { Run([this] { PrintReport(); }); });
}

// Everything that differs between the two kinds of import asks this: the code list, the captions,
// the check before the preview and the report.
bool TJXTIFAImportform::District() const {
  return cbImportCodeType->GetKeyValue() == "PARCELDISTRICT";
}

std::string TJXTIFAImportform::TemplateName() const {
  return Trim(ToLatin1(cbTemplate->currentText()));
}

// Takes a snapshot of the setup page. A position that is no number is refused by WholeNumber, so
// this can fail before a layout is returned. Hidden fields are read too, whatever the file type.
TTIFAImportLayout TJXTIFAImportform::Layout() const {
  TTIFAImportLayout layout;
  layout.FileType = TifaComboKey(cbFileType);
  layout.CodeType = cbImportCodeType->GetKeyValue();
  layout.ParcelStart = WholeNumber(edtParcelStart);
  layout.ParcelLength = WholeNumber(edtParcelLength);
  layout.CodeStart = WholeNumber(edtCodeStart);
  layout.CodeLength = WholeNumber(edtCodeLength);
  layout.AmountStart = WholeNumber(edtAmountStart);
  layout.AmountLength = WholeNumber(edtAmountLength);
  layout.ParcelLetter = Trim(ToLatin1(edtParcelLetter->text()));
  layout.CodeLetter = Trim(ToLatin1(edtCodeLetter->text()));
  layout.AmountLetter = Trim(ToLatin1(edtAmountLetter->text()));
  layout.SetCodeForAll = rbSetCodeForAll->isChecked();
  layout.Code = TifaComboKey(cbCode);
  layout.DeleteMissing = ckDeleteMissing->isChecked();
  layout.TaxUnitKey = TifaComboKey(cbTaxUnit);
  return layout;
}

// Refills the list and then selects the former key again, so a reload does not drop the user's
// code by itself. The two loaders fill captions and codes in parallel, one pair to an index.
void TJXTIFAImportform::LoadCodes() {
  const std::string kept = TifaComboKey(cbCode);
  TStringList captions, codes;
  if (District())
    LoadAllTaxDistricts(nullptr, &captions, &codes, nullptr);
  else
    LoadTIFACodes(&captions, &codes);
  // Blocks the combo's signals until the method returns, so that clearing and refilling it does
  // not refresh the form halfway.
  const QSignalBlocker quiet(cbCode);
  cbCode->Clear();
  for (int i = 0; i < captions.Count(); ++i) cbCode->AddItemValuePair(captions[i], codes[i]);
  SetComboKeyValue(cbCode, kept);
}

void TJXTIFAImportform::LoadTaxUnits() {
  // The global loader is called with a leading "::", because the plain name would find this method
  // instead.
  TStringList captions, codes;
  ::LoadTaxUnits(&captions, &codes);
  const QSignalBlocker quiet(cbTaxUnit);
  cbTaxUnit->Clear();
  // Added ahead of the loaded units, so "ALL" can be selected even when there are none.
  cbTaxUnit->AddItemValuePair("ALL", "ALL");
  for (int i = 0; i < captions.Count(); ++i) cbTaxUnit->AddItemValuePair(captions[i], codes[i]);
  cbTaxUnit->SetKeyValue("ALL");
}

// Clearing the list would lose the name in the box, so it is saved first and put back as plain
// text with no entry selected. FTemplateNames is rebuilt alongside and tells UpdateSetup whether
// there is anything to delete.
void TJXTIFAImportform::LoadTemplates() {
  TStringList names;
  FTemplates->LoadFilters(ClassName, names);
  FTemplateNames.clear();
  const std::string typed = ToLatin1(cbTemplate->currentText());
  const QSignalBlocker quiet(cbTemplate);
  cbTemplate->Clear();
  for (int i = 0; i < names.Count(); ++i) {
    FTemplateNames.push_back(names[i]);
    cbTemplate->AddItemValuePair(names[i], names[i]);
  }
  cbTemplate->setCurrentIndex(-1);
  cbTemplate->setEditText(ToQString(typed));
}

void TJXTIFAImportform::EmptyForm() {
  // The former value is restored instead of false: the constructor calls this with FBusy already
  // set and needs it to stay set.
  const bool busy = FBusy;
  FBusy = true;
  for (QLineEdit* edit : {edtParcelLetter, edtAmountLetter, edtCodeLetter}) edit->clear();
  // With these defaults the parcel takes positions 1 to 25, the code 30 to 38 (30 + 9 - 1) and the
  // amount 40 to 49, so the fields do not overlap.
  edtParcelStart->setText(QStringLiteral("1"));
  edtParcelLength->setText(QStringLiteral("25"));
  edtCodeStart->setText(QStringLiteral("30"));
  edtCodeLength->setText(QStringLiteral("9"));
  edtAmountStart->setText(QStringLiteral("40"));
  edtAmountLength->setText(QStringLiteral("10"));
  cbFileType->SetKeyValue("FIXED");
  rbCodeFromRecord->setChecked(true);
  ckDeleteMissing->setChecked(false);
  cbTaxUnit->SetKeyValue("ALL");
  cbImportCodeType->SetKeyValue("PARCELTIFA");
  cbCode->setEditText(QString());
  // Called directly, because FBusy mutes the handler that would react to the new code type.
  ChangeCodeType();
  FBusy = busy;
}

// The combo already shows the new type, so Layout() returns it together with the positions of the
// old one, and the layout's own ChangeFileType adjusts them. Only the code and amount starts and
// the three letters are written back; the parcel start and the lengths stay as typed.
void TJXTIFAImportform::ChangeFileType() {
  TTIFAImportLayout layout = Layout();
  layout.ChangeFileType(layout.FileType);
  const bool busy = FBusy;
  FBusy = true;
  edtCodeStart->setText(QString::number(layout.CodeStart));
  edtAmountStart->setText(QString::number(layout.AmountStart));
  edtParcelLetter->setText(ToQString(layout.ParcelLetter));
  edtCodeLetter->setText(ToQString(layout.CodeLetter));
  edtAmountLetter->setText(ToQString(layout.AmountLetter));
  FBusy = busy;
  ShowFileTypeDefaults();
}

// Fixed-width files show start and length, "EXCEL" shows only letters, and other types show the
// start boxes alone under the caption "Column". An empty type is treated as fixed width.
void TJXTIFAImportform::ShowFileTypeDefaults() {
  const std::string type = TifaComboKey(cbFileType);
  const bool fixed = type == "FIXED" || type.empty();
  const bool workbook = type == "EXCEL";
  for (QLineEdit* length : {edtParcelLength, edtCodeLength, edtAmountLength}) length->setVisible(fixed);
  for (QLineEdit* start : {edtParcelStart, edtCodeStart, edtAmountStart}) start->setVisible(!workbook);
  for (QLineEdit* letter : {edtParcelLetter, edtCodeLetter, edtAmountLetter}) letter->setVisible(workbook);
  lblStart->setText(fixed ? QStringLiteral("Start") : QStringLiteral("Column"));
  lblLength->setVisible(fixed);
  // A blank layout is enough to ask for the file mask and avoids reading the number boxes.
  // Fixed-width files get an empty mask.
  TTIFAImportLayout layout;
  layout.FileType = fixed ? "FIXED" : type;
  frameZipExtract->SetFileMask(fixed ? std::string() : layout.FileMask());
}

void TJXTIFAImportform::ChangeCodeType() {
  const bool district = District();
  const char* code = district ? "District" : "TIFA";
  lvFindings->setHeaderLabels(
      {QStringLiteral("Parcel Number"), district ? QStringLiteral("District") : QStringLiteral("TIFA Code"),
       district ? QStringLiteral("Multiplier") : QStringLiteral("Base$"), QStringLiteral("Action")});
  ckDeleteMissing->setText(
      ToQString(std::string("Delete ") + (district ? "Districts" : "TIFAs") + " not in Ascii File"));
  grpCodeSource->setTitle(ToQString(std::string("How ") + code + " Code is Identified"));
  rbSetCodeForAll->setText(ToQString(std::string("Set ") + code + " Code for all records"));
  rbCodeFromRecord->setText(ToQString(std::string("Get the ") + code + " Code from each record"));
  lblCode->setText(ToQString(std::string(code) + " Code:"));
  lblAmount->setText(district ? QStringLiteral("Multplier:") : QStringLiteral("TIFA Base Amount:"));
  // Needed with the captions, since districts and TIFA codes come from different lists.
  LoadCodes();
}

// Leaving the combo by a click on Cancel must not bring up a complaint about its text, so the
// check is skipped while the mouse is over that button.
void TJXTIFAImportform::ComboExit(TQORTestCustomComboBox* combo) {
  if (FBusy || CancelButton->underMouse()) return;
  IsComboBoxValid(combo, "");
}

void TJXTIFAImportform::FormUpdateUI() {
  TVNSWizardForm::FormUpdateUI();
  if (FImporter == nullptr) return;  // still being built
  if (PageControl->currentWidget() == tsImportSetup) {
    UpdateSetup();
    FinishButton->setEnabled(false);
    BackButton->setEnabled(false);
  } else {
    NextButton->setEnabled(false);
    BackButton->setEnabled(true);
    // After a parse with errors the findings can be read and Back still works, but the import
    // cannot be started.
    FinishButton->setEnabled(!FParseFailed);
  }
  const bool printing = FormPrints() != nullptr;
  btnPrintReport->setEnabled(printing);
  btnPrintReport->setToolTip(printing ? QString() : QString::fromLatin1(ReportPrintingUnavailable));
}

// Next needs a tax unit, a selected file and a source for the code: either a code for all records
// or a complete position to read it from. The code combo and the code position boxes are opened
// and locked in opposition, following the radio buttons.
void TJXTIFAImportform::UpdateSetup() {
  const bool forAll = rbSetCodeForAll->isChecked();
  const TTIFAImportLayout layout = Layout();
  NextButton->setEnabled(!Trim(ToLatin1(cbTaxUnit->currentText())).empty() && frameZipExtract->GetIsFileSelected() &&
                         !(forAll && Trim(ToLatin1(cbCode->currentText())).empty()) &&
                         !(rbCodeFromRecord->isChecked() && !layout.CodePositionComplete()));
  btnDeleteTemplate->setEnabled(!TemplateName().empty() && !FTemplateNames.empty());
  cbCode->SetReadOnly(!forAll);
  cbCode->setEnabled(forAll);
  for (QLineEdit* edit : std::initializer_list<QLineEdit*>{edtCodeStart, edtCodeLength, edtCodeLetter})
    edit->setReadOnly(forAll);
  ckDeleteMissing->setVisible(rbCodeFromRecord->isChecked());
}

bool TJXTIFAImportform::CheckNext() {
  const TTIFAImportLayout layout = Layout();
  // Stays false unless a district import names a code whose district exists and is marked "Y"; an
  // unknown code is treated as not allowing a multiplier.
  bool canUseMultiplier = false;
  if (layout.District() && !layout.Code.empty()) {
    const TModelFrame frame(*Storage());
    const TCustomViewDistrictcode* district = Storage()->TViewDistrictcodes_ByPK(layout.Code);
    canUseMultiplier = district != nullptr && district->GetCanusemultiplieryn() == "Y";
  }
  std::string message;
  // Go passes silently, Refuse shows the message and stays, and Ask goes on only with a Yes. The
  // final return also stays, for a value outside these three.
  switch (layout.CheckNext(canUseMultiplier, message)) {
    case TTIFAImportLayout::TNextCheck::Go:
      return true;
    case TTIFAImportLayout::TNextCheck::Refuse:
      MsgDlg(message, mtError, {mbOK}, 0);
      return false;
    case TTIFAImportLayout::TNextCheck::Ask:
      return MsgDlg(message, mtConfirmation, {mbYes, mbNo}, 0) == mrYes;
  }
  return false;
}

// Only the step from setup to preview runs the trial; other moves go straight to the base.
void TJXTIFAImportform::SwitchPage(QWidget* fromSheet, QWidget* toSheet) {
  if (fromSheet == tsImportSetup && toSheet == tsPreview) {
    if (!CheckNext() || !frameZipExtract->Validate()) return;
    // Set before the trial, so one that stops halfway leaves Finish locked. ValidateSpecialLevies
    // puts in the real result once parsing has ended.
    FParseFailed = true;
    bool done = false;
    Run([this, &done] {
      ValidateSpecialLevies();
      done = true;
    });
    // A trial that broke off keeps the setup page. One that only found parse errors counts as
    // done, so the user gets to see them.
    if (!done) return;
    TVNSWizardForm::SwitchPage(fromSheet, toSheet);
    ShowFindings();
    return;
  }
  TVNSWizardForm::SwitchPage(fromSheet, toSheet);
}

void TJXTIFAImportform::ValidateSpecialLevies() {
  TVNSImportTIFAs& importer = *FImporter;
  // Comes before the clearing, so a refused position leaves the earlier findings untouched.
  Layout().ApplyTo(importer);
  FFindings.clear();
  lvFindings->clear();
  // The files must be unpacked before the work folder is searched for importable ones.
  frameZipExtract->UnzipFiles();
  importer.SetSourcePath(frameZipExtract->GetWorkFolder());
  TStringList files;
  importer.FindImportableFiles(files, nullptr, false, nullptr);
  if (files.Count() == 0) {
    MsgWarning(
        "No files were found within the selected import data that are compatible with the selected import "
        "type.");
    // The user has just been told why, so this only ends the trial and leaves the wizard on the
    // setup page.
    throw EAbort();
  }
  TQorProgressForm progress(this);
  progress.setWindowTitle(QStringLiteral("Progress"));
  progress.ProgressLabel->setText(QStringLiteral("Parsing Files"));
  progress.CancelButton->setEnabled(true);
  progress.show();
  const TTifaImportProgress reporting(importer, progress);
  importer.MaxErrors = 0;
  importer.ClearErrors();
  importer.PostImportCleanup();  // the batch of an earlier trial
  // Has to follow the cleanup, which would otherwise take the new batch with it.
  importer.AddUpdateBatch();
  importer.ParseFiles();
  // Parse errors end the trial here, as validation needs data that was read without them.
  FParseFailed = importer.Errors > 0;
  if (FParseFailed) return;
  progress.ProgressLabel->setText(QStringLiteral("Validating Files"));
  // Lets the new caption be painted before validation takes over the thread.
  QApplication::processEvents();
  importer.ValidateData();
  // Validation lists changes as well as problems, so an empty list after a good parse means that
  // nothing would change.
  if (FFindings.empty()) MsgDlg("No records have been changed during the import.", mtInformation, {mbOK}, 0);
}

void TJXTIFAImportform::ShowFindings() {
  lvFindings->clear();
  for (const TSpecialsFindingRow& row : FFindings)
    new QTreeWidgetItem(lvFindings,
                        {ToQString(row.ParcelNbr), ToQString(row.TaxID), ToQString(row.Value), ToQString(row.Message)});
  // The last column, with the message, is left out and keeps its own width.
  for (int column = 0; column < 3; ++column) lvFindings->resizeColumnToContents(column);
}

// Does nothing on the setup page or after a failed parse, even if the accept comes from the
// keyboard and not from Finish. If the import fails, the form stays open on the preview.
void TJXTIFAImportform::accept() {
  if (PageControl->currentWidget() != tsPreview || FParseFailed) return;
  bool imported = false;
  Run([this, &imported] {
    ImportSpecialLevies();
    imported = true;
  });
  if (imported) TVNSWizardForm::accept();
}

void TJXTIFAImportform::ImportSpecialLevies() {
  TVNSImportTIFAs& importer = *FImporter;
  if (!importer.CanImportData()) throw EAbort();
  TQorProgressForm progress(this);
  progress.setWindowTitle(QStringLiteral("Progress"));
  progress.ProgressLabel->setText(QStringLiteral("Importing Data"));
  // A negative row count is raised to 0. Qt shows a range of 0 to 0 as a busy bar until the
  // importer reports a real maximum.
  progress.ProgressBar->setRange(0, std::max(importer.GetPrimaryRowCount(), 0));
  progress.CancelButton->setEnabled(true);
  progress.show();
  const TTifaImportProgress reporting(importer, progress);
  // Drops the findings of the trial, so the list afterwards holds only what the import itself
  // reports.
  FFindings.clear();
  importer.ClearErrors();
  importer.ImportData();
}

// Both Finish and Cancel end here, so the batch is cleaned up either way. Errors in the cleanup
// are handled first and do not keep the form from closing.
void TJXTIFAImportform::done(int result) {
  RunHandlingErrors([this] { FImporter->PostImportCleanup(); });
  ReloadOnClose = true;
  TVNSWizardForm::done(result);
}

void TJXTIFAImportform::PrintReport() {
  // Checked here as well as in FormUpdateUI, so the method does not depend on the state of the
  // button.
  if (FormPrints() == nullptr) throw EValidationException(ReportPrintingUnavailable);
  TVNSJXSpecialsImportErrorExec report(GetReportFilesPath() + "other/ETIFAError.rtm");
  report.Totals = FImporter->Totals;
  TQorProgressForm progress(this);
  progress.setWindowTitle(QStringLiteral("Preparing report, please wait..."));
  progress.ProgressLabel->setText(QStringLiteral("Preparing report, please wait..."));
  // Nothing in the report run asks for a cancel, so the button is off.
  progress.CancelButton->setEnabled(false);
  // The window appears only once the report gives its row count, which sets the length of the bar.
  report.OnStart = [&progress](size_t rows) {
    progress.ProgressBar->setRange(0, static_cast<int>(rows));
    progress.show();
    progress.raise();
  };
  report.OnStep = [&progress](size_t row) {
    progress.ProgressBar->setValue(static_cast<int>(row));
    QApplication::processEvents();
  };
  {
    // The braces end the hourglass before the report is shown.
    const THourglassScope busy;
    report.SaveErrors("", FFindings, District());
  }
  // Closed first, so it does not stand in front of the report.
  progress.close();
  report.ViewReport();
}
