/*
 * Runs the dialog that creates settlement files, and in a second mode the one that exports name
 * changes. The constructor builds the controls, fills the lists and connects the signals; after
 * that, changes in the controls lead to FormUpdateUIActionExecute, which sets what is enabled and
 * rebuilds the list of files. CreateClick hands the choices to a TSettlementExport through
 * PrepareRun and runs it on the same thread, with callbacks that move the progress bars. FRun
 * points to that export while it runs; it is what locks the controls and what CancelClick uses to
 * stop the work. FNameChanges separates the two modes throughout.
 */
#include "importexport/screens/create_settlement_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "framework/rules/business_rule_errors.h"
#include "importexport/rules/codemaps/import_mapping.h"
#include "importexport/screens/settlement_folder_forms.h"
#include "importexport/rules/settlement/settlement_export.h"
#include "ui/widgets/forms/form_classes.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/exception_handlers.h"
#include "ui/widgets/latin1_text.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/taxperiods/tax_period.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"
#include "taxrules/rules/taxunits/vns_tax_unit_villages.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"

namespace {

// Registers the form during static initialization, so that it can be created from its class name.
const TFormClassRegistration createSettlementRegistration("TQVCreateTaxSettlementForm", [] {
  return std::unique_ptr<QDialog>(new TQVCreateTaxSettlementForm());
});

TQORTestCustomComboBox* NewCombo(QWidget* parent, const char* name, int maxLength) {
  auto* combo = new TQORTestCustomComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(true);
  // A maxLength of 0 means no limit on typing and also selects the wide box, meant for
  // descriptions; a positive one gives a narrow box for short codes.
  if (maxLength > 0) combo->lineEdit()->setMaxLength(maxLength);
  combo->setMinimumWidth(maxLength > 0 ? 80 : 260);
  return combo;
}

TQORCalendarEdit* NewDateEdit(QWidget* parent, const char* name) {
  auto* edit = new TQORCalendarEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

std::string Key(const QComboBox* combo) { return Trim(KeyValueForComboBox(combo)); }

}  // namespace

TQVCreateTaxSettlementForm::TQVCreateTaxSettlementForm(bool nameChanges, QWidget* parent)
    : TVNSSecondaryForm(parent), FNameChanges(nameChanges) {
  FormCreate();
  setObjectName(QStringLiteral("QVCreateTaxSettlementForm"));
  setWindowTitle(QStringLiteral("Create Settlement Files - Export Data"));
  cbExportType = NewCombo(this, "cbExportType", 0);
  lblTaxPeriod = new QLabel(QStringLiteral("Tax Period:"), this);
  cbTaxPeriod = NewCombo(this, "cbTaxPeriod", 3);
  cbTaxUnit = NewCombo(this, "cbTaxUnit", 0);
  lblBeginDate = new QLabel(QStringLiteral("Beginning Accounting Date"), this);
  edtBeginDate = NewDateEdit(this, "edtBeginDate");
  lblEndDate = new QLabel(QStringLiteral("Ending Accounting Date"), this);
  edtEndDate = NewDateEdit(this, "edtEndDate");
  pnlFinalSettlement = new QWidget(this);
  pnlFinalSettlement->setObjectName(QStringLiteral("pnlFinalSettlement"));
  chkFinalSettlement = new QCheckBox(QStringLiteral("Final Settlement:"), pnlFinalSettlement);
  chkFinalSettlement->setObjectName(QStringLiteral("chkFinalSettlement"));
  edtSettlementDate = NewDateEdit(pnlFinalSettlement, "edtSettlementDate");
  lbFiles = new QListWidget(this);
  lbFiles->setObjectName(QStringLiteral("lbFiles"));
  lbFiles->setMinimumSize(440, 110);
  lblStep = new QLabel(this);
  lblStep->setObjectName(QStringLiteral("lblStep"));
  pbSteps = new QProgressBar(this);
  pbSteps->setObjectName(QStringLiteral("pbSteps"));
  lblRecord = new QLabel(this);
  lblRecord->setObjectName(QStringLiteral("lblRecord"));
  pbRecords = new QProgressBar(this);
  pbRecords->setObjectName(QStringLiteral("pbRecords"));
  btnCreate = new QPushButton(QStringLiteral("Create"), this);
  btnCreate->setObjectName(QStringLiteral("btnCreate"));
  btnCreate->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Export Type:"), this), 0, 0);
  grid->addWidget(cbExportType, 0, 1, 1, 3);
  grid->addWidget(lblTaxPeriod, 1, 0);
  grid->addWidget(cbTaxPeriod, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Tax Unit:"), this), 2, 0);
  grid->addWidget(cbTaxUnit, 2, 1, 1, 3);
  grid->addWidget(lblBeginDate, 3, 0);
  grid->addWidget(edtBeginDate, 3, 1);
  grid->addWidget(lblEndDate, 3, 2);
  grid->addWidget(edtEndDate, 3, 3);
  layout->addLayout(grid);
  auto* finalRow = new QHBoxLayout(pnlFinalSettlement);
  finalRow->setContentsMargins(0, 0, 0, 0);
  finalRow->addWidget(chkFinalSettlement);
  finalRow->addWidget(edtSettlementDate);
  finalRow->addStretch(1);
  layout->addWidget(pnlFinalSettlement);
  layout->addWidget(new QLabel(QStringLiteral("Files that will be created:"), this));
  layout->addWidget(lbFiles);
  // The two progress rows stay hidden until SetRunning shows them for a run.
  for (auto [label, bar] : {std::pair{lblStep, pbSteps}, std::pair{lblRecord, pbRecords}}) {
    auto* row = new QHBoxLayout;
    row->addWidget(bar, 1);
    row->addWidget(label);
    layout->addLayout(row);
    bar->setVisible(false);
    label->setVisible(false);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnCreate);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  // The dialog keeps to the size its layout asks for, so it grows when the progress rows appear
  // and shrinks when they go; the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The lists are loaded before the signals are connected, so filling them triggers no handler.
  // SetNameChangeMode must follow LoadLists because it replaces the types and defaults loaded
  // there. The TypeChanged call at the end of the constructor then brings the controls in line
  // with the selected values.
  LoadLists();
  if (FNameChanges) SetNameChangeMode();

  connect(cbExportType, &QComboBox::currentIndexChanged, this, [this] { TypeChanged(); });
  for (TQORTestCustomComboBox* combo : {cbTaxPeriod, cbTaxUnit})
    connect(combo, &QComboBox::currentIndexChanged, this, [this] {
      LoadStoredSettlementDate();
      FormUpdateUIActionExecute();
    });
  // Ticking the box fetches the stored date, and the update then enables the date field. Unticking
  // leaves the fetch without effect, and the update clears the field.
  connect(chkFinalSettlement, &QCheckBox::toggled, this, [this] {
    LoadStoredSettlementDate();
    FormUpdateUIActionExecute();
  });
  for (TQORTestCustomComboBox* combo : {cbExportType, cbTaxPeriod, cbTaxUnit})
    connect(combo, &TQORTestCustomComboBox::OnExit, this, [this, combo] {
      // Qt does not support exceptions that leave a slot and pass through its event loop, so
      // errors are caught and shown here; the Create button's handler does the same.
      try {
        ComboExit(combo);
      } catch (const std::exception& error) {
        HandleApplicationException(error);
      }
    });
  connect(btnCreate, &QPushButton::clicked, this, [this] {
    try {
      CreateClick();
    } catch (const std::exception& error) {
      HandleApplicationException(error);
    }
  });
  connect(btnCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
  TypeChanged();
}

TQVCreateTaxSettlementForm::~TQVCreateTaxSettlementForm() = default;

void TQVCreateTaxSettlementForm::ImportTypes(TStringList* items, TStringList* keys) {
  SettlementImportTypes(items, keys);
}

void TQVCreateTaxSettlementForm::LoadLists() {
  TCachedSysOption options;
  FFolder = options.GetSettlementZipFileDir();
  // File names are appended directly to the folder, so it must end in a slash; an empty setting
  // stays empty.
  if (!FFolder.empty() && FFolder.back() != '/') FFolder += '/';
  FEmailWhenDone = options.GetSettlementEmailWhenDone();
  FDefaultType = options.GetSettlementExportType();

  // The blockers last until the end of the method, so neither filling the boxes nor selecting the
  // defaults emits their change signals.
  const QSignalBlocker typeSignals(cbExportType);
  const QSignalBlocker periodSignals(cbTaxPeriod);
  const QSignalBlocker unitSignals(cbTaxUnit);
  TStringList items, keys;
  ImportTypes(&items, &keys);
  for (int i = 0; i < items.Count(); ++i) cbExportType->AddItemValuePair(items[i], keys[i]);
  TStringList periods;
  LoadTaxPeriods(nullptr, &periods);
  for (int i = 0; i < periods.Count(); ++i) cbTaxPeriod->AddItemValuePair(periods[i], periods[i]);
  TVNSTaxUnitVillages units;
  units.LoadAllExceptTaxPeriod("", true, true);
  // The key of an item is the unit's serialized form, from which other methods build a
  // TVNSTaxUnitVillage again to get the tax unit and the village code.
  for (int i = 0; i < units.Count(); ++i)
    cbTaxUnit->AddItemValuePair(units.GetVNSItem(i).UIDescription, units.GetVNSItem(i).GetSerialized(),
                                units.GetVNSItem(i).GetCode());

  TQvUserOptions user;
  FDefaultPeriod = user.GetDefaultTaxPeriod();
  const TVNSTaxUnitVillage& defaultUnit = user.GetDefaultTaxUnitVillage();
  // Without a default unit the key must be an empty string, not the serialized form of an empty
  // unit, since an empty key is what the form takes as "nothing chosen".
  FDefaultUnit = defaultUnit.GetCode().empty() ? std::string() : defaultUnit.GetSerialized();
  SetComboKeyValue(cbExportType, FDefaultType);
  SetComboKeyValue(cbTaxPeriod, FDefaultPeriod);
  SetComboKeyValue(cbTaxUnit, FDefaultUnit);
}

void TQVCreateTaxSettlementForm::SetNameChangeMode() {
  setWindowTitle(QStringLiteral("Export Name Changes"));
  {
    const QSignalBlocker typeSignals(cbExportType);
    // The type list is filled again with just the Standard and Xml types. The first of them is
    // selected, whatever default the options gave.
    cbExportType->Clear();
    TStringList items, keys;
    ImportTypes(&items, &keys);
    for (int i = 0; i < items.Count(); ++i)
      if (keys[i] == settlement_keys::Standard || keys[i] == settlement_keys::Xml)
        cbExportType->AddItemValuePair(items[i], keys[i]);
    cbExportType->setCurrentIndex(0);
  }
  // ComboExit passes this default to the validity check, so it has to be a type that this mode
  // offers.
  FDefaultType = settlement_keys::Standard;
  lblTaxPeriod->setVisible(false);
  cbTaxPeriod->setVisible(false);
  lblBeginDate->setText(QStringLiteral("Beginning Maintenance Date"));
  lblEndDate->setText(QStringLiteral("Ending Maintenance Date"));
  const TDateTime today = DateOf(Storage()->CurrentDate());
  // A name change export starts with today as both ends of its range. FormUpdateUIActionExecute
  // leaves the date fields alone in this mode, so they keep what the user enters.
  edtBeginDate->SetDate(today);
  edtEndDate->SetDate(today);
  edtSettlementDate->SetDate(0);
  pnlFinalSettlement->setVisible(false);
}

void TQVCreateTaxSettlementForm::showEvent(QShowEvent* event) {
  TVNSSecondaryForm::showEvent(event);
  // Focus goes to Create when the defaults already make a complete choice, so that Enter starts
  // the export; otherwise it goes to the first box to fill.
  if (btnCreate->isEnabled()) {
    btnCreate->setFocus();
  } else {
    cbExportType->setFocus();
  }
}

std::string TQVCreateTaxSettlementForm::ExportKey() const { return Key(cbExportType); }

std::string TQVCreateTaxSettlementForm::Period() const { return Trim(Key(cbTaxPeriod)); }

bool TQVCreateTaxSettlementForm::TypeUsesAccountingDates() const {
  const std::string key = ExportKey();
  return key == settlement_keys::Halvern || key == settlement_keys::Ostrel;
}

void TQVCreateTaxSettlementForm::LoadStoredSettlementDate() {
  // The date belongs to a period and a unit together, so nothing is looked up until both are
  // chosen and Final Settlement is ticked.
  if (FNameChanges || !chkFinalSettlement->isChecked() || Period().empty() || Key(cbTaxUnit).empty()) return;
  const TVNSTaxUnitVillage unit(Key(cbTaxUnit));
  const TTaxUnitControlBO* row = TTaxPeriod::GetTaxUnitControl(Period(), unit.GetTaxunit(), unit.GetVillagecode());
  // Without a control row the field is emptied, so a date shown for the previous unit does not
  // stay behind for the new one.
  edtSettlementDate->SetDate(row ? row->GetSettlementdate() : 0);
}

void TQVCreateTaxSettlementForm::TypeChanged() {
  // The end date must be set before the update below enables the fields. Only a blank end date is
  // filled: changing from Halvern to Ostrel keeps the date entered, while passing through a type
  // without accounting dates clears it, and today is set on return. The beginning date is left
  // blank.
  if (TypeUsesAccountingDates() && edtEndDate->GetDate() == 0) edtEndDate->SetDate(DateOf(Storage()->CurrentDate()));
  FormUpdateUIActionExecute();
}

void TQVCreateTaxSettlementForm::FormUpdateUIActionExecute() {
  // The name change mode hides the period box, so a missing period does not hold back the Create
  // button there.
  const bool period = FNameChanges || !Period().empty();
  const bool unit = !Key(cbTaxUnit).empty();
  // FRun being set keeps the button disabled during a run, so a second click cannot start another
  // export inside the first.
  btnCreate->setEnabled(FRun == nullptr && !ExportKey().empty() && period && unit);
  if (!FNameChanges) {
    const bool settles = period && unit;
    chkFinalSettlement->setEnabled(settles && FRun == nullptr);
    edtSettlementDate->setEnabled(settles && chkFinalSettlement->isChecked() && FRun == nullptr);
    // Clearing the field with the tick removed keeps a date that no longer applies from showing.
    if (!chkFinalSettlement->isChecked()) edtSettlementDate->SetDate(0);
    const bool accounting = TypeUsesAccountingDates();
    // Dates left over from an accounting type are wiped, so PrepareRun passes 0 for types that do
    // not use them.
    if (!accounting) {
      edtBeginDate->SetDate(0);
      edtEndDate->SetDate(0);
    }
    edtBeginDate->setEnabled(accounting && FRun == nullptr);
    edtEndDate->setEnabled(accounting && FRun == nullptr);
  }
  const TVNSTaxUnitVillage holder(Key(cbTaxUnit));
  // FFiles is rebuilt from the current choices on each update, and PrepareRun copies it into the
  // run. The list box therefore shows the same names that the export receives. With no unit
  // chosen, the holder is built from an empty key.
  FFiles = ExpandSettlementFiles(SettlementFileTemplate(ExportKey(), FNameChanges), FFolder, Period(),
                                 holder.GetCode(), holder.GetIsVillage());
  lbFiles->clear();
  for (const std::string& line : SettlementFileListLines(FFiles)) lbFiles->addItem(ToQString(line));
}

void TQVCreateTaxSettlementForm::ComboExit(TQORTestCustomComboBox* combo) {
  // Typed text is checked when the box is left, because the boxes are editable and may hold text
  // that matches no item. The check gets the default for that box along with the message.
  if (combo == cbExportType)
    IsComboBoxValid(combo, "This is not a valid export type. Please enter a valid record from the drop down.",
                    FDefaultType);
  if (combo == cbTaxPeriod)
    IsComboBoxValid(combo, "This is not a valid tax period. Please enter a valid record from the drop down.",
                    FDefaultPeriod);
  if (combo == cbTaxUnit)
    IsComboBoxValid(combo, "This is not a valid tax unit record. Please enter a valid record from the drop down.",
                    FDefaultUnit);
  FormUpdateUIActionExecute();
}

void TQVCreateTaxSettlementForm::SetRunning(bool running) {
  for (QWidget* control : std::initializer_list<QWidget*>{pbSteps, lblStep, pbRecords, lblRecord})
    control->setVisible(running);
  for (QWidget* control : std::initializer_list<QWidget*>{cbExportType, cbTaxPeriod, cbTaxUnit})
    control->setEnabled(!running);
  // The update reads FRun, not the argument, so the caller must set or clear FRun before calling
  // this method. In the other order, Create would be enabled during a run or stay disabled after
  // it.
  FormUpdateUIActionExecute();
}

// Copies the choices into the run and connects its callbacks. It has to be called before
// SetRunning(true), which disables controls whose state is read here. The callbacks capture this
// form, so the form must outlive the run; CreateClick ensures that by keeping the run as a local
// variable.
void TQVCreateTaxSettlementForm::PrepareRun(TSettlementExport& run) {
  TStorage& storage = *Storage();
  const TVNSTaxUnitVillage holder(Key(cbTaxUnit));
  run.Database = &storage.Database();
  run.Key = ExportKey();
  run.NameChanges = FNameChanges;
  // The NAMES file lists the unit's parcels of any period: the hidden period box does not filter it.
  run.Period = FNameChanges && run.Key != settlement_keys::Xml ? std::string() : Period();
  run.TaxUnit = holder.GetTaxunit();
  run.VillageCode = holder.GetVillagecode();
  run.BeginDate = edtBeginDate->GetDate();
  run.EndDate = edtEndDate->GetDate();
  if (!FNameChanges) {
    const bool xml = run.Key == settlement_keys::Xml;
    // Fills RemapSQL for the chosen period. The XML type asks for its own detail columns, the
    // other types use the default set.
    VNSLevyImportMapping()->GetRemapSQL(run.Period, run.RemapSQL, xml ? XmlDetailRemapColumns() : TLevyRemapColumns{});
  }
  run.Files = FFiles;
  TCachedSysOption options;
  run.EmailWhenDone = FEmailWhenDone;
  if (FEmailWhenDone) run.EmailAddress = options.GetSettlementEMAilAddress();
  run.Today = DateOf(storage.CurrentDate());
  run.OnFolderNotFound = [](const std::string& folder, std::string& newFolder) {
    const TFolderNotFoundChoice choice = ShowFolderNotFoundForm(folder);
    // Only ChangeIt needs a second dialog. If the user leaves that one without a new folder, the
    // answer becomes Cancel, so the export does not go on with the folder that was not found.
    if (choice != TFolderNotFoundChoice::ChangeIt) return choice;
    newFolder = folder;
    return ShowChangeFolderForm(newFolder) ? choice : TFolderNotFoundChoice::Cancel;
  };
  // The date is captured now, not when the callback runs: SetRunning disables the date field, and
  // FinalSettlementDate gives 0 for a disabled field, so a later reading would store nothing.
  run.OnStepsEnded = [this, date = FinalSettlementDate()] { StoreSettlementDate(date); };
  run.OnStep = [this](int step, int steps) {
    pbSteps->setMaximum(steps);
    pbSteps->setValue(step);
    lblStep->setText(QString::asprintf("%d of %d", step, steps));
    // The record bar starts again at zero for the new step, since it shows progress within a step.
    pbRecords->setValue(0);
    // The export runs on the thread of the user interface. Handling events here lets the bars
    // repaint and lets a click on Cancel reach CancelClick; the other progress callbacks do it for
    // the same reason.
    QApplication::processEvents();
  };
  // The archive's line names the folder the archive goes to.
  run.OnArchiveChecked = [this](const std::string& archive) {
    if (lbFiles->count() > 0) lbFiles->item(lbFiles->count() - 1)->setText(ToQString(SettlementArchiveLine(archive)));
  };
  run.OnPackProgress = [this](int percent) {
    // Packing reports a percentage, so the maximum left by the record count of the last file has
    // to be replaced.
    pbRecords->setMaximum(100);
    pbRecords->setValue(percent);
    QApplication::processEvents();
  };
  run.OnXmlParcel = [this](int parcels) {
    // Just a running count is given for XML parcels, so the label changes and the bar stays as it
    // is.
    lblRecord->setText(QString::number(parcels));
    QApplication::processEvents();
  };
  run.Exporter().OnLineExported = [this](TAsciiExporter& exporter) {
    const int64_t lines = exporter.LineCount;
    // A maximum of 0 would turn the Qt bar into a busy indicator, so it is at least 1. The value
    // is capped at the maximum: with 0 records expected and 3 lines written, the bar shows 1 of 1,
    // while the label gives the true numbers.
    pbRecords->setMaximum(static_cast<int>(std::max<int64_t>(exporter.RecordCount, 1)));
    pbRecords->setValue(static_cast<int>(std::min<int64_t>(lines, pbRecords->maximum())));
    lblRecord->setText(QString::asprintf("%lld of %lld", static_cast<long long>(lines),
                                         static_cast<long long>(exporter.RecordCount)));
    QApplication::processEvents();
  };
}

TDateTime TQVCreateTaxSettlementForm::FinalSettlementDate() const {
  // A result of 0 means that there is no date to store, and StoreSettlementDate returns at once on
  // it.
  if (FNameChanges || !chkFinalSettlement->isChecked() || !edtSettlementDate->isEnabled()) return 0;
  return edtSettlementDate->GetDate();
}

void TQVCreateTaxSettlementForm::StoreSettlementDate(TDateTime date) {
  if (date == 0) return;
  const TVNSTaxUnitVillage holder(Key(cbTaxUnit));
  // The unit and period are read from the boxes again. They still name the exported unit, because
  // SetRunning keeps those boxes disabled during the run. Without a control row nothing is stored,
  // and no row is created.
  TTaxUnitControlBO* row = TTaxPeriod::GetTaxUnitControl(Period(), holder.GetTaxunit(), holder.GetVillagecode());
  if (!row) return;
  row->SetSettlementdate(date);
  row->Save();
}

void TQVCreateTaxSettlementForm::CreateClick() {
  // This check precedes the setup of the run, so the exception leaves the form ready for another
  // try, with the cursor in the field to fill.
  if (!FNameChanges && chkFinalSettlement->isChecked() && Trim(ToLatin1(edtSettlementDate->text())).empty()) {
    edtSettlementDate->setFocus();
    throw EValidationException(
        "Settlement Date is required for Final Settlement.  Please enter a settlement date or change your options.");
  }
  TSettlementExport run;
  PrepareRun(run);
  // FRun points to a local variable, so it must be cleared on both ways out of this method, the
  // normal one and the one through catch. It is set before SetRunning because the update in there
  // reads it.
  FRun = &run;
  SetRunning(true);
  bool made = false;
  try {
    THourglassScope hourglass;
    TProcedureWork work(*Storage());
    made = run.Run();
    // The path comes from the run's own copy of the file names, not from FFiles, which the form
    // rebuilds on its updates.
    if (made) FResultPath = run.Files.Archive;
    // Apply is reached whenever Run returns, whether or not it made the files; an exception passes
    // it by.
    work.Apply();
  } catch (...) {
    // The same restoration as on the normal path, needed before the exception goes on to the click
    // handler, which shows the message while the form stays open.
    FRun = nullptr;
    SetRunning(false);
    throw;
  }
  FRun = nullptr;
  SetRunning(false);
  // Made files close the form as accepted, and a cancelled run closes it as rejected. If neither
  // holds, the form stays open and the user can change the choices.
  if (made) {
    accept();
  } else if (run.Cancelled()) {
    reject();
  }
}

void TQVCreateTaxSettlementForm::CancelClick() {
  // During a run this click arrives from within a progress callback, with CreateClick still on the
  // stack. FRun is therefore still valid, and the export has to be told to stop before the dialog
  // is closed.
  if (FRun) FRun->Cancel();
  reject();
}

bool ShowCreateSettlementForm(std::string& path) {
  TQVCreateTaxSettlementForm form;
  const bool accepted = form.exec() == QDialog::Accepted;
  // The path is set after a rejected dialog too, so the caller should go by the returned answer
  // before using it.
  path = form.ResultPath();
  return accepted;
}

bool ShowExportNameChangesForm(std::string& path) {
  // The argument true selects the name change mode, in which the constructor calls
  // SetNameChangeMode.
  TQVCreateTaxSettlementForm form(true);
  const bool accepted = form.exec() == QDialog::Accepted;
  path = form.ResultPath();
  return accepted;
}
