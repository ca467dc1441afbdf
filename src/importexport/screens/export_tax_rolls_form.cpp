/*
 * Takes the user through a two-page wizard that writes a period's tax rolls for the units moved
 * into the include list. Moving from Setup to Results is what does the work: SwitchPage checks the
 * type and folder, then RunExport picks one of two exporters by the type's key and puts their
 * result lines in the memo. Both exporters report back through callbacks that drive the progress
 * bars. The memo text is also the input for the mail, which MailResults reads when the dialog
 * closes as accepted after a finished export. The unit codes are cut from the list lines, so the
 * lists' texts are data and not just display.
 */
#include "importexport/screens/export_tax_rolls_form.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "ui/controls/key_value_combo.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/shell_open.h"
#include "ground/values/date_texts.h"
#include "ground/values/qor_strings_message.h"
#include "ground/values/text_basics.h"
#include "framework/rules/business_rule_errors.h"
#include "importexport/rules/codemaps/import_mapping.h"
#include "importexport/rules/results/general_memo_exec.h"
#include "importexport/rules/rollexport/electronic_tax_roll.h"
#include "importexport/rules/rollexport/tax_roll_mail.h"
#include "importexport/rules/rollexport/unit_tax_roll_export.h"
#include "platform/mail/mail_hand_off.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "reportframework/rules/form_prints.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"

namespace {

// Lets the form be opened by its class name; the factory makes a new form without a parent and
// hands over its ownership.
const TFormClassRegistration exportTaxRollsRegistration("TJXExportTaxRollsForm", [] {
  return std::unique_ptr<QDialog>(new TJXExportTaxRollsForm());
});

// ValidateFolder gives this text both for an existing folder that can't be written and when the
// user declines to have a missing folder created.
constexpr const char* FolderRefused =
    "An existing folder in which you may create files must be selected in order to export tax rolls.";

template <class TControl>
TControl* RollNamed(TControl* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

QPushButton* RollButton(QWidget* parent, const char* name, const char* caption) {
  return RollNamed(new QPushButton(QString::fromLatin1(caption), parent), name);
}

// Compares the whole line, so two lines count as the same unit only when their full texts match.
bool ListHas(const QListWidget* list, const QString& text) {
  return !list->findItems(text, Qt::MatchExactly).isEmpty();
}

}  // namespace

// The order matters: the build methods parent their controls to the pages made by AddPage, and
// LoadOptions fills controls that both build methods must have created.
TJXExportTaxRollsForm::TJXExportTaxRollsForm(QWidget* parent) : TVNSWizardForm(parent) {
  setObjectName(QStringLiteral("JXExportTaxRollsForm"));
  setWindowTitle(QStringLiteral("Export Tax Rolls"));
  tabSetup = AddPage("tabSetup", QStringLiteral("Setup"));
  tabResults = AddPage("tabResults", QStringLiteral("Results"));
  BuildSetupPage();
  BuildResultsPage();
  LoadOptions();
  resize(640, 520);
}

void TJXExportTaxRollsForm::BuildSetupPage() {
  pnlFolder = RollNamed(new QWidget(tabSetup), "pnlFolder");
  edtFolder = RollNamed(new QLineEdit(pnlFolder), "edtFolder");
  // Alt+B is the wizard's Back.
  btnBrowse = RollButton(pnlFolder, "btnBrowse", "B&rowse");
  rbZip = RollNamed(new QRadioButton(QStringLiteral("Create Compressed Files (zip)"), pnlFolder), "rbZip");
  rbFolders = RollNamed(new QRadioButton(QStringLiteral("Create Files in Seperate Folders"), pnlFolder), "rbFolders");
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(new QLabel(QStringLiteral("Files/Folders:"), pnlFolder));
  folderRow->addWidget(edtFolder, 1);
  folderRow->addWidget(btnBrowse);
  auto* folderLayout = new QVBoxLayout(pnlFolder);
  folderLayout->setContentsMargins(0, 0, 0, 0);
  folderLayout->addLayout(folderRow);
  folderLayout->addWidget(rbZip);
  folderLayout->addWidget(rbFolders);

  pnlProgress = RollNamed(new QWidget(tabSetup), "pnlProgress");
  auto* progress = new QGridLayout(pnlProgress);
  progress->setContentsMargins(0, 0, 0, 0);
  // The last two parameters are references to the member pointers, so each call both creates the
  // controls and stores them in the form.
  const auto addBar = [&](int row, const char* caption, const char* bar, const char* label, QProgressBar*& barOut,
                          QLabel*& labelOut) {
    barOut = RollNamed(new QProgressBar(pnlProgress), bar);
    barOut->setTextVisible(false);
    labelOut = RollNamed(new QLabel(pnlProgress), label);
    progress->addWidget(new QLabel(QString::fromLatin1(caption), pnlProgress), row, 0);
    progress->addWidget(barOut, row, 1);
    progress->addWidget(labelOut, row, 2);
  };
  addBar(0, "File:", "pbFiles", "lblFiles", pbFiles, lblFiles);
  addBar(1, "Record:", "pbRecords", "lblRecords", pbRecords, lblRecords);
  addBar(2, "Tax Unit:", "pbUnits", "lblUnits", pbUnits, lblUnits);
  progress->setColumnStretch(1, 1);
  // Hidden until SetRunning swaps it with the folder panel for the length of an export.
  pnlProgress->setVisible(false);

  cbExportType = RollNamed(new TTestQORComboBox(tabSetup), "cbExportType");
  cbTaxPeriod = RollNamed(new TTestQORComboBox(tabSetup), "cbTaxPeriod");
  lblExclude = new QLabel(tabSetup);
  lblInclude = new QLabel(tabSetup);
  lbExclude = RollNamed(new QListWidget(tabSetup), "lbExclude");
  lbInclude = RollNamed(new QListWidget(tabSetup), "lbInclude");
  lbExclude->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lbInclude->setSelectionMode(QAbstractItemView::ExtendedSelection);
  btnInclude = RollButton(tabSetup, "btnInclude", "Include >");
  btnExclude = RollButton(tabSetup, "btnExclude", "< Exclude");
  btnIncludeAll = RollButton(tabSetup, "btnIncludeAll", "Include All >>");
  btnExcludeAll = RollButton(tabSetup, "btnExcludeAll", "<< Exclude All");

  auto* choices = new QFormLayout;
  choices->addRow(QStringLiteral("Export Type:"), cbExportType);
  choices->addRow(QStringLiteral("Tax Period"), cbTaxPeriod);
  auto* moves = new QVBoxLayout;
  moves->addStretch(1);
  for (QPushButton* button : {btnInclude, btnExclude, btnIncludeAll, btnExcludeAll}) moves->addWidget(button);
  moves->addStretch(1);
  auto* lists = new QGridLayout;
  lists->addWidget(lblExclude, 0, 0);
  lists->addWidget(lblInclude, 0, 2);
  lists->addWidget(lbExclude, 1, 0);
  lists->addLayout(moves, 1, 1);
  lists->addWidget(lbInclude, 1, 2);
  auto* layout = new QVBoxLayout(tabSetup);
  layout->addWidget(pnlFolder);
  layout->addWidget(pnlProgress);
  layout->addLayout(choices);
  layout->addLayout(lists, 1);

  connect(btnBrowse, &QPushButton::clicked, this, [this] {
    // An empty answer leaves the typed folder as it was.
    const std::string chosen = BrowseForFolder("Extracted Files Folder", Folder(), true);
    if (!chosen.empty()) edtFolder->setText(ToQString(chosen));
  });
  // A new period rebuilds both lists, so the units included for the former period are dropped.
  connect(cbTaxPeriod, &QComboBox::currentIndexChanged, this, [this] { LoadUnitLists(); });
  connect(btnInclude, &QPushButton::clicked, this, [this] { MoveSelected(lbExclude, lbInclude); });
  connect(btnExclude, &QPushButton::clicked, this, [this] { MoveSelected(lbInclude, lbExclude); });
  connect(btnIncludeAll, &QPushButton::clicked, this, [this] { MoveAll(lbExclude, lbInclude); });
  connect(btnExcludeAll, &QPushButton::clicked, this, [this] { MoveAll(lbInclude, lbExclude); });
  connect(lbExclude, &QListWidget::itemDoubleClicked, this, [this] { MoveSelected(lbExclude, lbInclude); });
  connect(lbInclude, &QListWidget::itemDoubleClicked, this, [this] { MoveSelected(lbInclude, lbExclude); });
  // Include and Exclude are enabled by whether anything is selected, so a selection change has to
  // refresh the buttons.
  connect(lbExclude, &QListWidget::itemSelectionChanged, this, [this] { FormUpdateUIAction(); });
  connect(lbInclude, &QListWidget::itemSelectionChanged, this, [this] { FormUpdateUIAction(); });
}

void TJXExportTaxRollsForm::BuildResultsPage() {
  memResults = RollNamed(new QPlainTextEdit(tabResults), "memResults");
  memResults->setReadOnly(true);
  btnPrintResults = RollButton(tabResults, "btnPrintResults", "Print Results");
  btnGoToFiles = RollButton(tabResults, "btnGoToFiles", "Go To Files");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnPrintResults);
  buttons->addWidget(btnGoToFiles);
  auto* layout = new QVBoxLayout(tabResults);
  layout->addWidget(new QLabel(QStringLiteral("Export Results:"), tabResults));
  layout->addWidget(memResults, 1);
  layout->addLayout(buttons);
  connect(btnPrintResults, &QPushButton::clicked, this, [this] { ReportOnMemo(ToLatin1(memResults->toPlainText())); });
  connect(btnGoToFiles, &QPushButton::clicked, this, [this] { ShellOpen(Folder()); });
}

void TJXExportTaxRollsForm::LoadOptions() {
  // Filling and setting the period box would otherwise fire LoadUnitLists through
  // currentIndexChanged; blocked, it runs once, from the last line here, when the period is
  // settled.
  const QSignalBlocker periodSignals(cbTaxPeriod);
  TStringList periods;
  LoadTaxPeriods(nullptr, &periods);
  // Caption and key are the same text, which is why Period() can read the shown text and still
  // match the key set here.
  for (int i = 0; i < periods.Count(); ++i) cbTaxPeriod->AddItemValuePair(periods[i], periods[i]);
  cbTaxPeriod->SetKeyValue(TQvUserOptions().GetDefaultTaxPeriod());
  std::vector<std::string> captions, keys;
  TaxRollExportTypes(&captions, &keys);
  // The two lists run in parallel: caption i is shown, and key i is what RunExport later compares.
  for (size_t i = 0; i < captions.size(); ++i) cbExportType->AddItemValuePair(captions[i], keys[i]);
  TCachedSysOption options;
  cbExportType->SetKeyValue(options.GetTaxRollExportType());
  rbZip->setChecked(true);
  edtFolder->setText(ToQString(options.GetSettlementZipFileDir()));
  LoadUnitLists();
}

// Starts over for the chosen period: all its units go into the exclude list, then the user's
// default unit, if it is among them, moves across. With no period both lists stay empty.
void TJXExportTaxRollsForm::LoadUnitLists() {
  lbExclude->clear();
  lbInclude->clear();
  // A period beginning with V in either case holds villages: "V2024" gives "Exclude Villages:",
  // "2024" gives "Exclude Tax Units:". The test for empty comes first because the next ones read
  // the first character.
  const bool villages = !Period().empty() && (Period()[0] == 'V' || Period()[0] == 'v');
  lblExclude->setText(villages ? QStringLiteral("Exclude Villages:") : QStringLiteral("Exclude Tax Units:"));
  lblInclude->setText(villages ? QStringLiteral("Include Villages:") : QStringLiteral("Include Tax Units:"));
  if (!Period().empty())
    for (const std::string& line : TaxRollExportUnitLines(Storage()->Database(), Period()))
      lbExclude->addItem(ToQString(line));
  const std::string unit = Trim(TQvUserOptions().GetDefaultTaxUnit());
  for (int i = 0; !unit.empty() && i < lbExclude->count(); ++i)
    if (TaxRollExportUnitCode(ToLatin1(lbExclude->item(i)->text())) == unit) {
      // takeItem gives up ownership and addItem takes it, so the item moves without a copy. The
      // loop must stop here, since the removal has shifted the rows below.
      lbInclude->addItem(lbExclude->takeItem(i));
      break;
    }
  FormUpdateUIAction();
}

// Moves the selected lines by text, dropping any the target already has, so a unit can't be listed
// twice there.
void TJXExportTaxRollsForm::MoveSelected(QListWidget* from, QListWidget* to) {
  for (QListWidgetItem* item : from->selectedItems()) {
    if (!ListHas(to, item->text())) to->addItem(item->text());
    // The row is looked up anew for each item because every removal shifts the rest: with rows 0
    // and 2 selected, the second is at row 1 once the first is gone. A taken item belongs to the
    // caller, hence the delete.
    delete from->takeItem(from->row(item));
  }
  FormUpdateUIAction();
}

void TJXExportTaxRollsForm::MoveAll(QListWidget* from, QListWidget* to) {
  // Row 0 is taken again and again until none is left, which spares tracking how rows shift.
  while (from->count() > 0) {
    QListWidgetItem* item = from->takeItem(0);
    if (!ListHas(to, item->text())) to->addItem(item->text());
    delete item;
  }
  FormUpdateUIAction();
}

// Gives the folder with one closing slash, so "/data/rolls" becomes "/data/rolls/" and file names
// can follow directly. An empty box stays empty rather than turning into the root "/", and
// FormUpdateUI relies on that to keep Next disabled.
std::string TJXExportTaxRollsForm::Folder() const {
  std::string folder = Trim(ToLatin1(edtFolder->text()));
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string TJXExportTaxRollsForm::Period() const {
  return Trim(ToLatin1(cbTaxPeriod->currentText()));
}

// Returns only when the folder exists and is writable or has just been created. In the other cases
// it throws, which stops SwitchPage before the export starts and keeps the wizard on Setup.
void TJXExportTaxRollsForm::ValidateFolder() {
  const std::string folder = Folder();
  if (DirectoryExists(folder)) {
    if (IsPathWritable(folder)) return;
    edtFolder->setFocus();
    throw EValidationException(FolderRefused);
  }
  const std::string question =
      FormatStringMessage("Extract folder does not exist. Would you like to create the folder (%1)?", {folder});
  if (MsgDlg(question, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes) {
    edtFolder->setFocus();
    throw EValidationException(FolderRefused);
  }
  // With an error code passed in, a failure comes back as false instead of a filesystem exception,
  // and the user gets the validation message. Only the last level is created: for "/a/b/" the
  // folder "/a" must already exist.
  std::error_code error;
  if (!std::filesystem::create_directory(folder, error))
    throw EValidationException(FormatStringMessage("Unable to create the directory %1.", {folder}));
}

// Swaps the folder panel for the progress panel and back. The choices are disabled meanwhile
// because ShowStep handles pending events, so clicks would still reach them during a run.
void TJXExportTaxRollsForm::SetRunning(bool running) {
  pnlFolder->setVisible(!running);
  pnlProgress->setVisible(running);
  // The element type is spelled out because combos and lists are different pointer types, from
  // which no common list type can be deduced.
  for (QWidget* control : std::initializer_list<QWidget*>{cbExportType, cbTaxPeriod, lbExclude, lbInclude})
    control->setEnabled(!running);
}

// Shows progress as "done of total" on one bar and label. A total of 0 gives the bar a range of 0
// to 0, which Qt draws as a busy indicator.
void TJXExportTaxRollsForm::ShowStep(QProgressBar* bar, QLabel* label, int64_t done, int64_t total) {
  bar->setMaximum(static_cast<int>(total));
  bar->setValue(static_cast<int>(done));
  label->setText(QString::asprintf("%lld of %lld", static_cast<long long>(done), static_cast<long long>(total)));
  // The export runs on the user interface's thread, so without this the bars would not repaint
  // until it ended.
  QApplication::processEvents();
}

// Hooks up what both kinds of export share: the question before an existing file is overwritten,
// where anything but Yes refuses, and the record progress.
void TJXExportTaxRollsForm::PrepareExporter(TAsciiExporter& exporter) {
  exporter.OnFileAlreadyExists = [](TAsciiExporter&, const std::string&, bool& overwrite, const std::string& question) {
    overwrite = MsgDlg(question, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes;
  };
  exporter.OnLineExported = [this](TAsciiExporter& running) {
    const int64_t done = running.LineCount + 1;  // counted after this call
    // Updates at every tenth line and at the last one, since each update also handles events: 25
    // records show 10, 20 and 25.
    if (done % 10 == 0 || done == running.RecordCount) ShowStep(pbRecords, lblRecords, done, running.RecordCount);
  };
}

// Cuts the codes out of the include list in its shown order, with the same helper LoadUnitLists
// uses to find the default unit.
std::vector<std::string> TJXExportTaxRollsForm::IncludedCodes() const {
  std::vector<std::string> codes;
  for (int i = 0; i < lbInclude->count(); ++i)
    codes.push_back(TaxRollExportUnitCode(ToLatin1(lbInclude->item(i)->text())));
  return codes;
}

// Everything is set on the run before Run(), as the boxes are not read again. The callbacks hold
// this form, which outlives the local run.
std::vector<std::string> TJXExportTaxRollsForm::RunElectronicExport(const std::string& key) {
  TElectronicTaxRollExport run;
  run.Database = &Storage()->Database();
  run.Key = key;
  run.Period = Period();
  run.Codes = IncludedCodes();
  run.Folder = Folder();
  run.Zip = rbZip->isChecked();
  run.ShowMessage = [](const std::string& text) { MsgDlg(text, mtInformation, TMsgDlgButtons{mbOK}, 0); };
  PrepareExporter(run.Exporter());
  ShowStep(pbFiles, lblFiles, 1, 1);  // one TAXROLL file
  run.OnUnit = [this](size_t unit, size_t units) {
    // Units are counted from 0, so unit 0 of 3 shows as "1 of 3".
    ShowStep(pbUnits, lblUnits, static_cast<int64_t>(unit + 1), static_cast<int64_t>(units));
    // Puts the record bar back for the new unit until its first lines are reported.
    ShowStep(pbRecords, lblRecords, 0, 0);
  };
  run.Run();
  return run.Results();
}

std::vector<std::string> TJXExportTaxRollsForm::RunUnitExport(const std::string& key) {
  TUnitTaxRollExport run;
  run.Database = &Storage()->Database();
  run.Key = key;
  run.Period = Period();
  run.Codes = IncludedCodes();
  run.Folder = Folder();
  run.Zip = rbZip->isChecked();
  // The column remapping depends on the period, and the XML type passes its own set of columns
  // where the others pass an empty one.
  VNSLevyImportMapping()->GetRemapSQL(run.Period, run.RemapSQL,
                                      key == "XML" ? XmlDetailRemapColumns() : TLevyRemapColumns{});
  run.ShowMessage = [](const std::string& text) { MsgDlg(text, mtInformation, TMsgDlgButtons{mbOK}, 0); };
  PrepareExporter(run.Exporter());
  run.OnUnit = [this](size_t unit, size_t units) {
    ShowStep(pbUnits, lblUnits, static_cast<int64_t>(unit + 1), static_cast<int64_t>(units));
  };
  run.OnFile = [this](int file, int files) {
    // Unlike the unit index above, the file number is shown as it comes, with nothing added.
    ShowStep(pbFiles, lblFiles, file, files);
    ShowStep(pbRecords, lblRecords, 0, 0);
  };
  // Parcels of the XML type report through this callback and share the record bar, at the same
  // pace of every tenth and the last.
  run.OnXmlParcel = [this](int parcels, int64_t total) {
    if (parcels % 10 == 0 || parcels == total) ShowStep(pbRecords, lblRecords, parcels, total);
  };
  run.Run();
  return run.Results();
}

void TJXExportTaxRollsForm::RunExport() {
  const std::string key = cbExportType->GetKeyValue();
  memResults->clear();
  SetRunning(true);
  std::vector<std::string> results;
  // The panels must be restored on failure too, or the wizard would stay in its running state; the
  // exception then goes on to the caller. The hourglass ends with this block, before the closing
  // message appears.
  try {
    THourglassScope hourglass;
    // The two EPAY keys go to the electronic roll; any other key, "XML" among them, goes to the
    // export by unit.
    results = key == "EPAY" || key == "EPAYKY" ? RunElectronicExport(key) : RunUnitExport(key);
  } catch (...) {
    SetRunning(false);
    throw;
  }
  SetRunning(false);
  std::string text;
  for (const std::string& line : results) text += line + "\n";
  memResults->setPlainText(ToQString(text));
  MsgDlg("The file export process has completed successfully.", mtInformation, TMsgDlgButtons{mbOK}, 0);
  // Set last, so a run that threw doesn't count as exported and done() sends no mail for it.
  FExported = true;
}

// The export runs before the base class changes the page. An exception from a check or from the
// export therefore leaves the user on Setup, free to correct the choices and try again.
void TJXExportTaxRollsForm::SwitchPage(QWidget* fromSheet, QWidget* toSheet) {
  if (fromSheet == tabSetup && toSheet == tabResults) {
    if (cbExportType->ItemIndex() < 0) {
      cbExportType->setFocus();
      throw EValidationException("Please select a valid Export Type");
    }
    ValidateFolder();
    RunExport();
  }
  TVNSWizardForm::SwitchPage(fromSheet, toSheet);
}

void TJXExportTaxRollsForm::FormUpdateUI() {
  TVNSWizardForm::FormUpdateUI();
  if (btnPrintResults == nullptr) return;  // still being built
  btnInclude->setEnabled(!lbExclude->selectedItems().isEmpty());
  btnExclude->setEnabled(!lbInclude->selectedItems().isEmpty());
  btnIncludeAll->setEnabled(lbExclude->count() > 0);
  btnExcludeAll->setEnabled(lbInclude->count() > 0);
  const bool results = PageControl->currentWidget() == tabResults;
  // Once the results show, there is no way back to Setup and nothing left to cancel, so all three
  // buttons go off.
  if (results) {
    CancelButton->setEnabled(false);
    BackButton->setEnabled(false);
    NextButton->setEnabled(false);
  } else {
    BackButton->setEnabled(false);
    // Next starts the export, so it needs at least one included unit, a type, a period and a
    // folder. Whether the folder can be used is left to ValidateFolder.
    NextButton->setEnabled(lbInclude->count() > 0 && cbExportType->currentIndex() >= 0 && !Period().empty() &&
                           !Folder().empty());
  }
  const bool printing = FormPrints() != nullptr;
  btnPrintResults->setEnabled(printing);
  btnPrintResults->setToolTip(printing ? QString() : QString::fromLatin1(ReportPrintingUnavailable));
}

void TJXExportTaxRollsForm::done(int result) {
  // Mailing comes before the base class closes the dialog, and only when it was accepted after a
  // finished export.
  if (result == QDialog::Accepted && FExported) MailResults();
  TVNSWizardForm::done(result);
}

// Hands the results to the mail program if the option asks for it, and quietly does nothing when
// no result lines or no files are found.
void TJXExportTaxRollsForm::MailResults() {
  TCachedSysOption options;
  if (!options.GetSettlementEmailWhenDone()) return;
  std::vector<std::string> lines;
  for (const QString& line : memResults->toPlainText().split('\n'))
    if (!line.trimmed().isEmpty()) lines.push_back(ToLatin1(line));
  if (lines.empty()) return;
  const std::string today = DateToString(Storage()->CurrentDate());
  const std::string subject =
      std::string(rbZip->isChecked() ? "Export Tax Roll File for " : "Export Tax Roll Files for ") + Period() +
      " Dated: " + today;
  // The files are worked out from the result lines, not from the exporter, which is gone by now.
  const std::vector<std::string> files = TaxRollMailFiles(lines, rbZip->isChecked());
  if (files.empty()) return;
  // The first file alone is attached; the body is built from the full list.
  MailAttachmentViaBrowser(options.GetSettlementEMAilAddress(), files.front(), subject,
                           TaxRollMailBody(files, rbZip->isChecked()));
}
