#include "importexport/screens/load_county_tax_rolls_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "data/procedures/procedure_results.h"
#include "data/storage/model_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/metadata/db_folder_service.h"
#include "foundation/services/metadata/metadata_services.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/remembered_choices.h"
#include "framework/screens/serving_events.h"
#include "framework/screens/small_frames.h"
#include "framework/screens/tool_windows.h"
#include "ground/db/transaction.h"
#include "ground/values/date_texts.h"
#include "ground/values/null_values.h"
#include "ground/values/regional_formats.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/batches/tbl_imp_batch.h"
#include "importexport/rules/bills/custom_import_bills.h"
#include "importexport/rules/importer/import_types.h"
#include "importexport/rules/importer/importer_registry.h"
#include "importexport/rules/taxroll/load_queries.h"
#include "importexport/rules/taxroll/load_setup.h"
#include "importexport/rules/taxroll/load_steps.h"
#include "importexport/screens/sys_event_frame.h"
#include "importexport/screens/zip_extract_frame.h"
#include "reportframework/rules/form_prints.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/sysoptions/sys_options_table.h"
#include "taxrules/rules/taxperiods/tax_period.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

const TFormClassRegistration loadCountyTaxRollsRegistration(TQVLoadCountyTaxRollsForm::ClassName, [] {
  return std::unique_ptr<QDialog>(new TQVLoadCountyTaxRollsForm());
});

constexpr const char* CancelledByUser = "Operation cancelled by user";

std::string ComboKey(const QComboBox* combo) { return Trim(KeyValueForComboBox(combo)); }

std::string SysOption(const std::string& key, const std::string& fallback) {
  const std::optional<std::string> value = gCachedSysOptionsTable.GetSystemOption(key);
  return value && !Trim(*value).empty() ? Trim(*value) : fallback;
}

std::string DefaultBackupFolder() {
  if (!DbFolderService) return {};
  const TQorDbFolder* folder = DbFolderService->GetSuiteFolder();
  return folder != nullptr ? folder->DefaultArchivesFolder : std::string();
}

bool UnitPeriodHoldsBills(const std::string& period, const std::string& taxUnit, const std::string& village) {
  db::Transaction transaction(Storage()->Database());
  const bool bills = TaxBillsExist(Storage()->Database(), transaction, period, taxUnit, village);
  transaction.Rollback();
  return bills;
}

std::string MoneyText(Currency amount) { return FormatCurrencyText(amount, 2); }

// A control row's date that holds a day (not blank, not the null date).
TDateTime SetEditDateOrZero(TDateTime date) { return date == 0 || IsNullDate(date) ? 0 : date; }

// The local day the file was last written.
TDateTime FileDay(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return 0;
  struct tm local {};
  localtime_r(&status.st_mtime, &local);
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace

TQVLoadCountyTaxRollsForm::TQVLoadCountyTaxRollsForm(QWidget* parent)
    : TVNSSecondaryForm(parent), FModels(std::make_unique<TModelFrame>(*Storage())) {
  FormCreate();
  setObjectName(QStringLiteral("QVLoadCountyTaxRollsForm"));
  CreateControls();
  ConnectControls();

  db::Transaction transaction(Storage()->Database());
  const std::string missing = MissingImportAuthoritiesWarning(Storage()->Database(), transaction);
  transaction.Rollback();
  if (!missing.empty()) MsgWarning(missing);

  const std::string year = std::to_string(ServerYear() % 100 + 100).substr(1);
  for (const char* season : {"W", "S", "V"}) cbTaxPeriodToCreate->AddItemValuePair(season + year, season + year);
  TStringList captions, keys;
  ImportTypes(captions, keys);
  for (int i = 0; i < captions.Count(); ++i) cbImportType->AddItemValuePair(captions[i], keys[i]);
  cbTaxPeriodToCreate->SetText(Trim(TQvUserOptions().GetDefaultTaxPeriod()));
  SetComboKeyValue(cbImportType, SysOption("QV.IMPORT.IMPORTTYPE", "1"));
  LoadTaxUnitCombo(true);
  const std::string prefix = ParcelPrefix();
  if (!prefix.empty()) cbPrefixParcelNumbers->setText(ToQString("Prefix Parcel Numbers with " + prefix));
  frameZipExtract->LoadOptionLocations();
  frameBackupPath->SetPathName(DefaultBackupFolder());
  RecallFolders();
  frameZipExtract->LoadZipList();
  CheckTaxPeriodToCreate(Quiet);
  ShowStep();
}

TQVLoadCountyTaxRollsForm::~TQVLoadCountyTaxRollsForm() {
  RememberFolders();
}

void TQVLoadCountyTaxRollsForm::RecallFolders() {
  const std::optional<std::string> kept = RecalledChoices(ClassName);
  if (!kept) return;
  TStringList lines;
  lines.SetText(*kept);
  frameZipExtract->edtZipLocation->setText(ToQString(lines.Values("ZIPLOCATION")));
  frameZipExtract->edtZipLocationExit();
  frameZipExtract->SetExtractLocation(lines.Values("EXTRACTLOCATION"));
  frameBackupPath->SetPathName(lines.Values("BACKUPFOLDER"));
}

void TQVLoadCountyTaxRollsForm::RememberFolders() const {
  TStringList lines;
  lines.Add("ZIPLOCATION=" + ToLatin1(frameZipExtract->edtZipLocation->text()));
  lines.Add("EXTRACTLOCATION=" + frameZipExtract->GetExtractLocation());
  lines.Add("BACKUPFOLDER=" + frameBackupPath->GetPathName());
  RememberChoices(ClassName, lines.Text());
}

void TQVLoadCountyTaxRollsForm::ConnectControls() {
  connect(btnNext, &QPushButton::clicked, this, [this] { Run([this] { SwitchPage(+1); }); });
  connect(btnBack, &QPushButton::clicked, this, [this] { Run([this] { SwitchPage(-1); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(cbTaxPeriodToCreate, &TQORTestCustomComboBox::OnExit, this, [this] { cbTaxPeriodToCreateExit(); });
  connect(cbTaxPeriodToCreate, &TQORTestCustomComboBox::OnSelectionChanged, this,
          [this] { cbTaxPeriodToCreateExit(); });
  connect(cbTaxunitVillage, &TQORTestCustomComboBox::OnExit, this, [this] { cbTaxunitVillageExit(); });
  // A unit picked or typed is checked once, on leaving the box.
  connect(cbTaxunitVillage, &QComboBox::currentIndexChanged, this, [this] {
    if (!FBusy) cbTaxunitVillageChange();
  });
  connect(cbCloneTaxPeriod, &TQORTestCustomComboBox::OnExit, this, [this] { cbCloneTaxPeriodExit(); });
  for (QCheckBox* box : {cbCloneGeneralInfo, cbCloneLevyDefs, cbPrefixParcelNumbers})
    connect(box, &QCheckBox::toggled, this, [this] { FormUpdateUIActionExecute(); });
  connect(cbAddNewParcels, &QCheckBox::toggled, this, [this](bool checked) {
    if (!checked) cbTaxBills->setChecked(false);
    cbTaxBills->setEnabled(checked);
  });
  connect(btnPrintReceipts, &QPushButton::clicked, this, [this] { Run([this] { btnPrintReceiptsClick(); }); });
  connect(btnPrintList, &QPushButton::clicked, this, [this] { Run([this] { btnPrintListClick(); }); });
  frameZipExtract->OnUpdate = [this] { FormUpdateUIActionExecute(); };
}

void TQVLoadCountyTaxRollsForm::Run(const std::function<void()>& action) {
  try {
    action();
  } catch (const EAbort&) {
  } catch (const std::exception& error) {
    HandleApplicationException(error);
  }
  FormUpdateUIActionExecute();
}

void TQVLoadCountyTaxRollsForm::ImportTypes(TStringList& captions, TStringList& keys) { ::ImportTypes(captions, keys); }

const TImporterClass* TQVLoadCountyTaxRollsForm::GetImporterClass(int key) { return FindImporterClass(key); }

std::unique_ptr<TVNSCustomImporter> TQVLoadCountyTaxRollsForm::CreateImporter(int key) {
  return ::CreateImporter(key, *Storage());
}

std::string TQVLoadCountyTaxRollsForm::Period() const { return UpperCase(Trim(ToLatin1(cbTaxPeriodToCreate->currentText()))); }

std::string TQVLoadCountyTaxRollsForm::UnitCode() const {
  return cbTaxunitVillage->currentIndex() < 0 ? std::string() : ComboKey(cbTaxunitVillage);
}

bool TQVLoadCountyTaxRollsForm::IsVillagePeriod() const { return !Period().empty() && Period()[0] == 'V'; }

bool TQVLoadCountyTaxRollsForm::PeriodValid() const { return NewTaxPeriodRefusal(Period(), ServerYear()).empty(); }

bool TQVLoadCountyTaxRollsForm::UnitChosen() const { return !UnitCode().empty(); }

int TQVLoadCountyTaxRollsForm::ImportTypeKey() const { return std::atoi(ComboKey(cbImportType).c_str()); }

int TQVLoadCountyTaxRollsForm::ServerYear() const { return DecodeDate(Storage()->CurrentDate()).year; }

std::string TQVLoadCountyTaxRollsForm::ParcelPrefix() const { return SysOption("QV.IMPORT.PARCELPREFIX", ""); }

void TQVLoadCountyTaxRollsForm::FieldError(const std::string& message, QWidget* field) {
  MsgDlg(message, mtError, {mbOK}, 0);
  if (field != nullptr && field->isEnabled() && field->isVisible()) field->setFocus();
  throw EAbort();
}

void TQVLoadCountyTaxRollsForm::LoadTaxUnitCombo(bool force) {
  const bool village = IsVillagePeriod();
  // The label names the kind of the period typed so far, even before it is whole.
  const std::string word = village ? "Village" : "Tax Unit";
  lbTaxunitVillage->setText(ToQString(word + " for File Name:"));
  if (!PeriodValid() || !(force || !FUnitsLoaded || village != FLoadedVillages)) return;
  FBusy = true;
  const std::string kept = UnitCode();
  cbTaxunitVillage->Clear();
  TStringList display, codes;
  if (village)
    LoadVillages(&display, &codes);
  else
    LoadTaxUnits(&display, &codes);
  for (int i = 0; i < display.Count(); ++i) cbTaxunitVillage->AddItemValuePair(display[i], codes[i]);
  SetComboKeyValue(cbTaxunitVillage, kept);
  FBusy = false;
  FUnitsLoaded = true;
  FLoadedVillages = village;
  lbHeadingUnit->setText(ToQString(word + ": " + UnitCode()));
}

bool TQVLoadCountyTaxRollsForm::CheckTaxPeriodToCreate(int mode) {
  const bool interactive = (mode & Interactive) != 0;
  const bool final = (mode & Final) != 0;
  const std::string period = Period();
  const std::string unit = UnitCode();
  if (!final && period == FCheckedPeriod && unit == FCheckedUnit) return true;
  FCheckedPeriod = period;
  FCheckedUnit = unit;
  std::string info = "Initial Tax Bill Import";
  if (!final) FCloningPossible = false;

  const std::string refusal = NewTaxPeriodRefusal(period, ServerYear());
  if (!refusal.empty()) {
    FCheckedPeriod = "\x01";
    if (interactive) FieldError(refusal, cbTaxPeriodToCreate);
    lbTaxPeriodInfo->clear();
    return false;
  }

  TStringList clones;
  if (!unit.empty()) LoadTaxPeriodsForUnit(unit, period.substr(0, 1), &clones);
  if (!final) FCloningPossible = clones.Count() > 0;

  const std::string taxUnit = IsVillagePeriod() ? "" : unit;
  const std::string village = IsVillagePeriod() ? unit : "";
  const TTaxUnitControlBO* control = unit.empty() ? nullptr : TTaxPeriod::GetTaxUnitControl(period, taxUnit, village);
  TDateTime rollDate = 0;
  if (control != nullptr) {
    FCloningPossible = false;
    const bool bills = UnitPeriodHoldsBills(period, taxUnit, village);
    // A control row alone (the period created for the load) is a first import.
    if (bills) info = "Re-Import Tax Bills";
    rollDate = SetEditDateOrZero(control->GetTaxrolldate());
    if (rollDate != 0 && interactive) {
      const auto* row = Storage()->TViewTaxperiods_ByPK(period);
      TDateTime billing = row != nullptr ? SetEditDateOrZero(row->GetBillingdate()) : 0;
      // A period stored without its billing date starts on its season's default.
      if (billing == 0)
        if (const auto* defaults = Storage()->JxTaxcontrolHandlenulldates(period, 0, 0, 0, 0, 0))
          billing = SetEditDateOrZero(defaults->BILLINGDATE);
      const std::string question = "The tax period " + period + " already exists starting " + DateToString(billing) +
                                   " and the Tax Roll date for Unit " + unit + " has been set to " +
                                   DateToString(rollDate) + ".\n\nAre you sure you wish to proceed?";
      if (MsgDlg(question, mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
        FCheckedPeriod = "\x01";
        cbTaxPeriodToCreate->setFocus();
        return false;
      }
    }
    if (final && TaxPeriodToYear(period) != ServerYear()) {
      if (bills && MsgDlg("Tax bills already exist for the " + period +
                              " period. If you proceed, these records will be removed.\n\n"
                              "Are you sure you wish to proceed?",
                          mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
        FCheckedPeriod = "\x01";
        cbTaxPeriodToCreate->setFocus();
        return false;
      }
    }
  }

  if (!final || !FCloningPossible) {
    cbCloneTaxPeriod->Clear();
    if (FCloningPossible) {
      for (int i = 0; i < clones.Count(); ++i) cbCloneTaxPeriod->AddItemValuePair(clones[i], clones[i]);
      cbCloneTaxPeriod->setCurrentIndex(0);
    }
    cbCloneGeneralInfo->setChecked(FCloningPossible);
    cbCloneLevyDefs->setChecked(FCloningPossible);
  }
  lbTaxPeriodInfo->setText(ToQString(info));

  if (rollDate == 0) {
    TJxTaxcontrolHandlenulldatesResult* dates = Storage()->JxTaxcontrolHandlenulldates(period, 0, 0, 0, 0, 0);
    rollDate = dates != nullptr ? dates->BILLINGDATE : 0;
  }
  const TDateTime today = DateOf(Storage()->CurrentDate());
  if (rollDate == 0 || rollDate > today) rollDate = today;
  if (!final && !((mode & Quiet) != 0 && FReturning)) {
    edtTaxRollDate->SetDate(rollDate);
    lbHeadingTaxPeriod->setText(ToQString("Tax Period: " + period));
  }
  return true;
}

void TQVLoadCountyTaxRollsForm::cbTaxPeriodToCreateExit() {
  if (btnCancel->underMouse() || FStep != 0 || FBusy) return;
  // A blank box holds no period to refuse: Tab goes on to the other boxes
  // and to Cancel; Next asks for the period.
  if (Period().empty()) return;
  Run([this] {
    CheckTaxPeriodToCreate(Interactive);
    LoadTaxUnitCombo(false);
    if (PeriodValid() && cbTaxunitVillage->count() == 0)
      FieldError("No tax units/villages found for this period. Please reselect.", cbTaxPeriodToCreate);
  });
}

void TQVLoadCountyTaxRollsForm::cbTaxunitVillageExit() {
  if (btnCancel->underMouse() || FStep != 0 || FBusy) return;
  if (cbTaxunitVillage->count() > 0 && cbTaxunitVillage->currentIndex() < 0) {
    Run([this] { FieldError("Please enter a valid tax unit/village code.", cbTaxunitVillage); });
    return;
  }
  cbTaxunitVillageChange();
}

void TQVLoadCountyTaxRollsForm::cbTaxunitVillageChange() {
  if (FStep != 0 || FBusy) return;
  Run([this] {
    lbHeadingUnit->setText(ToQString((IsVillagePeriod() ? "Village: " : "Tax Unit: ") + UnitCode()));
    CheckTaxPeriodToCreate(Interactive);
  });
}

void TQVLoadCountyTaxRollsForm::cbCloneTaxPeriodExit() {
  if (btnCancel->underMouse() || FStep != 0) return;
  Run([this] {
    const std::string text = Trim(ToLatin1(cbCloneTaxPeriod->currentText()));
    if (text.empty()) return;
    if (cbCloneTaxPeriod->findText(ToQString(text)) < 0)
      FieldError("Only an existing tax period may be selected.", cbCloneTaxPeriod);
    const TImporterClass* type = GetImporterClass(ImportTypeKey());
    if (type == nullptr) FieldError(kImportFormatNotSupported, cbImportType);
    const std::unique_ptr<TVNSCustomImporter> importer = type->Create(*Storage());
    const auto* bills = dynamic_cast<const TVNSCustomImportBills*>(importer.get());
    cbCloneGeneralInfo->setChecked(bills == nullptr || !bills->ImportsTaxunitcontrol());
    cbCloneLevyDefs->setChecked(bills == nullptr || !bills->ImportsLevyDefs());
  });
}

void TQVLoadCountyTaxRollsForm::FormUpdateUIActionExecute() {
  const bool valid = PeriodValid();
  const bool unit = valid && UnitChosen();
  if (FStep == 0) {
    cbTaxunitVillage->setEnabled(valid);
    frameZipExtract->setEnabled(unit);
    cbPrefixParcelNumbers->setEnabled(unit && !ParcelPrefix().empty());
    pnlCloning->setEnabled(unit && FCloningPossible);
    const bool cloneGiven = !Trim(ToLatin1(cbCloneTaxPeriod->currentText())).empty();
    const bool cloneBoxes = cbCloneGeneralInfo->isChecked() || cbCloneLevyDefs->isChecked();
    btnNext->setEnabled(unit && (cloneGiven || !cloneBoxes) && frameZipExtract->GetIsFileSelected());
  }
}

bool TQVLoadCountyTaxRollsForm::LeaveStep(int step, int direction) {
  if (step == 0) {
    if (edtTaxRollDate->GetDate() == 0) FieldError("The Tax Roll date may not be left blank.", edtTaxRollDate);
    if (cbTaxunitVillage->currentIndex() < 0 ||
        cbTaxunitVillage->findText(cbTaxunitVillage->currentText()) < 0)
      FieldError("Please enter a valid tax unit/village code.", cbTaxunitVillage);
    if (!PeriodValid()) FieldError("New tax period must be specified.", cbTaxPeriodToCreate);
    if (!CheckTaxPeriodToCreate(Interactive | Final)) return false;
    return frameZipExtract->Validate();
  }
  if (step == 1 && direction > 0 && !frameBackupPath->GetPathWritable())
    FieldError("An existing folder in which you may create files must be selected for making a database backup.",
               frameBackupPath->edtPath);
  return true;
}

void TQVLoadCountyTaxRollsForm::PreparePeriod() {
  const std::string clone = Trim(ToLatin1(cbCloneTaxPeriod->currentText()));
  if (IsValidTaxPeriod(clone, false)) {
    if (Storage()->TViewTaxperiods_ByPK(clone) == nullptr) throw EValidationException("Tax period to clone does not exist");
    TTaxPeriod source;
    source.SetTaxperiod(clone);
    source.CloneToNewPeriod(Period(), true, cbCloneLevyDefs->isChecked(), cbCloneGeneralInfo->isChecked());
    cbCloneTaxPeriod->Clear();
    cbCloneGeneralInfo->setChecked(false);
    cbCloneLevyDefs->setChecked(false);
  } else if (clone.empty()) {
    TProcedureWork work(*Storage());
    Storage()->QvTbillCreateTaxperiod(Period());
    work.Apply();
  }
}

void TQVLoadCountyTaxRollsForm::CreateImporterOfType() {
  FImporter.reset();
  std::unique_ptr<TVNSCustomImporter> importer = CreateImporter(ImportTypeKey());
  auto* bills = dynamic_cast<TVNSCustomImportBills*>(importer.get());
  if (bills == nullptr) throw EImportFormatError(kImportFormatNotSupported);
  importer.release();
  FImporter.reset(bills);
  SetInitialImporterOpts();
}

void TQVLoadCountyTaxRollsForm::SetInitialImporterOpts() {
  TVNSCustomImportBills& importer = *FImporter;
  importer.ImportFormat = ImportTypeKey();
  importer.SetTaxperiod(Period());
  if (IsVillagePeriod()) {
    importer.SetTaxunit("");
    importer.SetVillagecode(UnitCode());
  } else {
    importer.SetTaxunit(UnitCode());
    importer.SetVillagecode("");
  }
  importer.SetSourcePath(frameZipExtract->GetWorkFolder());
  importer.Taxrolldate = edtTaxRollDate->GetDate();
  importer.AllowPayments = FAllowPayments;
  importer.ParcelNumbers.ParcelNumPrefix = cbPrefixParcelNumbers->isChecked() ? ParcelPrefix() : std::string();
}

void TQVLoadCountyTaxRollsForm::ShowFileList() {
  TVNSCustomImportBills& importer = *FImporter;
  lbImporterHeading->setText(ToQString(UpperCase(importer.ImporterName + " Data Import")));
  TStringList names, contents;
  importer.FindImportableFiles(names, nullptr, true, &contents);
  lvFiles->clear();
  std::vector<TDateTime> importableDates;
  const std::filesystem::path folder(importer.GetSourcePath());
  std::vector<std::filesystem::directory_entry> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) entries.push_back(entry);
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    const int index = names.IndexOf(name);
    const TDateTime date = FileDay(entry.path().string());
    auto* item = new QTreeWidgetItem(lvFiles, {ToQString(UpperCase(name)),
                                               ToQString(index >= 0 ? contents[index] : std::string()),
                                               ToQString(DateToString(date))});
    if (index >= 0) {
      importableDates.push_back(date);
    } else {
      for (int column = 0; column < 3; ++column) item->setForeground(column, Qt::gray);
    }
  }
  edtImportDate->setText(ToQString(importer.Asofdate != 0 ? DateToString(importer.Asofdate) : std::string()));
  const std::string warning = ImportFilesWarning(importableDates, DateOf(Storage()->CurrentDate()));
  lbFilesWarning->setText(ToQString(warning));
  lbFilesWarning->setVisible(!warning.empty());
  lbFilesInstruction->setVisible(warning.empty());
  btnNext->setEnabled(!importableDates.empty());
}

bool TQVLoadCountyTaxRollsForm::HasFindings() const {
  return FImporter->Errors + FImporter->Warnings + FImporter->CriticalWarnings > 0;
}

void TQVLoadCountyTaxRollsForm::ShowResults(const std::string& title) {
  // Shown first: the list sizes its columns to the page it is filled on.
  pgcSteps->setCurrentWidget(tsWarnings);
  frameSysEvent->SetWarnCount(FImporter->Warnings);
  frameSysEvent->SetCritWarnCount(FImporter->CriticalWarnings);
  frameSysEvent->SetErrorCount(FImporter->Errors);
  frameSysEvent->SetProcessID(FImporter->LogProcessID);
  frameSysEvent->SetTitle(title);
  frameSysEvent->SetQorSetControlColors(ControlColors());
  frameSysEvent->DisplayData();
  btnPrintList->setVisible(true);
  btnPrintReceipts->setVisible(FImporter->ReceiptCount > 0 && FStep <= 2);
  // Both prints need the installed prints.
  const QString unavailable = FormPrints() != nullptr ? QString() : QString::fromLatin1(ReportPrintingUnavailable);
  for (QPushButton* button : {btnPrintList, btnPrintReceipts}) {
    button->setEnabled(FormPrints() != nullptr);
    button->setToolTip(unavailable);
  }
  btnNext->setEnabled(FImporter->Errors == 0);
}

namespace {

// While alive the form is disabled and the importer reports to the progress
// window, its text after the prefix; Cancel there stops the run.
class TImportProgress {
 public:
  TImportProgress(QWidget& form, TVNSCustomImportBills& importer, TQorProgressForm& progress, std::string prefix)
      : FForm(form), FImporter(importer) {
    form.setEnabled(false);
    // The progress window is the form's child: enabled again so that its Cancel answers.
    progress.setEnabled(true);
    ShowPainted(progress);
    importer.OnProgress = [&progress, prefix = std::move(prefix)](TVNSCustomImporter&, int64_t position,
                                                                  int64_t maximum, const std::string& text) {
      progress.ProgressBar->setRange(0, static_cast<int>(std::min<int64_t>(maximum, INT32_MAX)));
      progress.ProgressBar->setValue(static_cast<int>(std::min<int64_t>(position, INT32_MAX)));
      progress.ProgressLabel->setText(ToQString(prefix + text));
      QApplication::processEvents();
      if (progress.Cancelled()) throw EValidationException(CancelledByUser);
    };
  }
  ~TImportProgress() {
    FImporter.OnProgress = nullptr;
    FForm.setEnabled(true);
  }
  TImportProgress(const TImportProgress&) = delete;
  TImportProgress& operator=(const TImportProgress&) = delete;

 private:
  QWidget& FForm;
  TVNSCustomImportBills& FImporter;
};

}  // namespace

void TQVLoadCountyTaxRollsForm::ParseFiles() {
  TVNSCustomImportBills& importer = *FImporter;
  TQorProgressForm progress(this);
  progress.setWindowTitle(QStringLiteral("Parsing Files"));
  progress.CancelButton->setEnabled(true);
  const TImportProgress reporting(*this, importer, progress, std::string());
  importer.UpdateClasses = true;
  importer.UpdateTaxDefs = true;
  importer.UpdateUnitControl = true;
  importer.UpdateParcelMasterFile = cbParcelMasterFile->isChecked();
  importer.UpdateParcelNamesFiles = cbParcelNamesFile->isChecked();
  importer.UpdateLegalDescriptions = cbLegalDescriptionFile->isChecked();
  importer.UpdateTaxBills = cbTaxBills->isChecked();
  importer.AddParcels = cbAddNewParcels->isChecked();
  importer.AddUpdateBatch();
  importer.MaxErrors = 100;
  importer.ClearErrors();
  importer.ParseFiles();
  FReceiptsPrinted = false;
  FLastParseHadErrors = importer.Errors + importer.CriticalWarnings > 0;
}

void TQVLoadCountyTaxRollsForm::ShowPreview() {
  pgcSteps->setCurrentWidget(tsPreview);
  lvPreview->clear();
  new QTreeWidgetItem(lvPreview, {QStringLiteral("Loading Results..")});
  lbBillCount->setText(QStringLiteral("..."));
  lbBillTotal->setText(QStringLiteral("..."));
  QApplication::processEvents();
  THourglassScope hourglass;
  const TTaxRollPreview preview =
      ReadTaxRollPreview(*Storage(), FImporter->BatchID, FImporter->GetTaxperiod(), FImporter->ImportOption == "LSETL");
  lvPreview->setUpdatesEnabled(false);
  lvPreview->clear();
  for (const TPreviewBill& bill : preview.Bills)
    new QTreeWidgetItem(lvPreview, {ToQString(bill.TaxPeriod), ToQString(bill.ParcelNbr), ToQString(bill.Owner),
                                    ToQString(MoneyText(bill.Total))});
  lvPreview->setUpdatesEnabled(true);
  lbBillCount->setText(QString::number(preview.Bills.size()));
  lbBillTotal->setText(ToQString(MoneyText(preview.Total)));
}

void TQVLoadCountyTaxRollsForm::ImportFiles(bool taxBills, bool isImport) {
  TVNSCustomImportBills& importer = *FImporter;
  const std::string label = std::string(isImport ? "Importing " : "Validating ") +
                            (taxBills ? "Tax Bill" : "Configuration") + " Data";
  TQorProgressForm progress(this);
  progress.setWindowTitle(windowTitle());
  progress.ProgressBar->setRange(0, std::max(importer.GetPrimaryRowCount(), 0));
  progress.ProgressLabel->setText(ToQString(label));
  const TImportProgress reporting(*this, importer, progress, label + ": ");
  if (taxBills && isImport) {
    progress.ProgressLabel->setText(QStringLiteral("Backing up current database"));
    if (FMainForm == nullptr) throw std::logic_error("The import needs the main window for its backup.");
    FMainForm->UnattendedBackup(frameBackupPath->GetPathName(), "Pre-Import backup for County Import");
    if (progress.Cancelled()) throw EValidationException(CancelledByUser);
  }
  importer.MaxErrors = 0;
  importer.ClearErrors();
  if (taxBills)
    isImport ? importer.ImportData() : importer.ValidateData();
  else
    isImport ? importer.ImportConfigData() : importer.ValidateConfigData();
}

void TQVLoadCountyTaxRollsForm::SwitchPage(int direction) {
  if (FStep == LastLoadStep && direction > 0) {
    CloseClick();
    return;
  }
  int step = LoadStepAfter(FStep, direction, FLastParseHadErrors);
  if (step != FStep && direction > 0 && !LeaveStep(FStep, direction)) return;
  if (step == 0 && FStep != 0) {
    FStep = 0;
    FReturning = true;
    CheckTaxPeriodToCreate(Quiet);
  } else if (direction < 0) {
    FStep = step;
    if (step == 1) pgcSteps->setCurrentWidget(tsFiles);
    if (step == 2) pgcSteps->setCurrentWidget(tsWarnings);
  }
  if (direction > 0) {
    if (FStep == 0 && step == 1) {
      PreparePeriod();
      setEnabled(false);
      struct TEnable {
        QWidget* Form;
        ~TEnable() { Form->setEnabled(true); }
      } enable{this};
      frameZipExtract->UnzipFiles();
      if (frameZipExtract->GetIsFileSelected()) CreateImporterOfType();
      FStep = 1;
      pgcSteps->setCurrentWidget(tsFiles);
      ShowFileList();
    } else if (step == 2) {
      ParseFiles();
      FStep = 2;
      if (HasFindings()) {
        ShowResults("Import File Warnings and Errors found");
      }
      if (FLastParseHadErrors) {
        ShowStep();
        return;
      }
      step = 3;
    }
    if (step == 3) {
      if (FImporter->ReceiptCount > 0 && !FReceiptsPrinted && FormPrints() != nullptr &&
          MsgDlg("You have not printed a list of receipts that will need to be re-entered. Do you wish to do so now ?",
                 mtConfirmation, {mbYes, mbNo}, 0) == mrYes)
        btnPrintReceiptsClick();
      FStep = 3;
      ShowPreview();
    } else if (step == 4) {
      ImportFiles(false, false);
      FStep = 4;
      if (HasFindings()) {
        ShowResults("Import Results");
        ShowStep();
        return;
      }
      step = 5;
      ImportFiles(false, true);
      FStep = 5;
      if (HasFindings()) {
        ShowResults("Import Results");
        ShowStep();
        return;
      }
      step = 6;
    } else if (step == 5) {
      ImportFiles(false, true);
      FStep = 5;
      ShowResults("Import Results");
    }
    if (step == 6) {
      // A trial run with findings waits on its results; a clean one imports
      // at once, from its results page, where a failed import leaves it.
      ImportFiles(true, false);
      FStep = 6;
      ShowResults("Trial Run Results");
      ShowStep();
      if (HasFindings()) return;
      step = 7;
    }
    if (step == 7) {
      ImportFiles(true, true);
      FStep = 7;
      ShowResults("Import Complete; Errors and Warnings to Note:");
      btnNext->setEnabled(true);
    }
  }
  if (FStep == 0) {
    pgcSteps->setCurrentWidget(tsSetup);
    FormUpdateUIActionExecute();
  }
  ShowStep();
}

void TQVLoadCountyTaxRollsForm::ShowStep() {
  setWindowTitle(ToQString(LoadStepCaption(FStep)));
  btnBack->setVisible(FStep >= 1 && FStep <= 6);
  btnNext->setText(FStep == LastLoadStep ? QStringLiteral("C&lose") : QStringLiteral("&Next >"));
  lbStep->setText(ToQString(LoadStepLabel(FStep)));
}

void TQVLoadCountyTaxRollsForm::btnPrintReceiptsClick() {
  IFormPrints* prints = FormPrints();
  if (prints == nullptr) throw EValidationException(ReportPrintingUnavailable);
  const bool village = IsVillagePeriod();
  prints->PrintReceiptAppReport(village ? "" : UnitCode(), village ? UnitCode() : "", Period(), false,
                                FImporter ? FImporter->BatchID : 0);
  FReceiptsPrinted = true;
}

void TQVLoadCountyTaxRollsForm::btnPrintListClick() { frameSysEvent->PrintData(); }

void TQVLoadCountyTaxRollsForm::CloseClick() {
  std::string warnings;
  if (FImporter) FImporter->FinalWarnings(warnings);
  if (!warnings.empty()) MsgWarning(warnings);
  accept();
}

void ShowQVDOSConvertForm(IVNSMainForm& mainForm) {
  TQVLoadCountyTaxRollsForm form(dynamic_cast<QWidget*>(&mainForm));
  form.SetVNSMainForm(&mainForm);
  SetComboKeyValue(form.cbImportType, "1");
  form.cbImportType->setEnabled(false);
  form.SetAllowPayments(true);
  form.exec();
}
