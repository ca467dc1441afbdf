/*
 * Exports payment records to a general ledger file in three wizard pages: record selection, trial
 * results and final results. One TGLExportRun lives as long as the form and carries the state from
 * page to page; the boxes are copied into it just before it works. Leaving the selection page
 * validates and runs the trial, and leaving the trial page flags the receipts as final. Cancelling
 * asks the run to remove its flags, while saving may prepare a mail with the file. FormUpdateUI
 * reads the run's outcome to decide which buttons are open.
 */
#include "importexport/screens/gl_export_wizard_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/shell_open.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/values/money_texts.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/glexport/gl_trial_report_exec.h"
#include "importexport/screens/list_box_filter_frame.h"
#include "reportframework/rules/form_prints.h"
#include "reportframework/rules/report_files.h"
#include "taxrules/rules/payments/payment_method.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Lets the form be opened by its class name; every call makes a new one, owned by the caller.
const TFormClassRegistration glExportRegistration("TVNSGLExportWizForm",
                                                  [] { return std::unique_ptr<QDialog>(new TVNSGLExportWizForm()); });

// A fiscal period no year has: with it in the box, "&Reports" opens the
// trial's template in the report designer rather than printing it.
constexpr const char* DesignerFiscalPeriod = "99";

template <class TControl>
TControl* Named(TControl* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// A count of 0 to top, blank until typed.
TQORTestCurrencyEditv3* NumberEdit(QWidget* parent, const char* name, int digits, int top) {
  TQORTestCurrencyEditv3* edit = NewCountEdit(parent, name, digits);
  // Zero shows as an empty box, which is how ValidateSelection can tell that a number is missing.
  edit->SetBlankIfZero(true);
  edit->SetHasMinValue(true);
  edit->SetMaxValue(top);
  edit->SetHasMaxValue(true);
  return edit;
}

// Gives the folder with one closing slash: "/gl/out" becomes "/gl/out/". An empty box stays empty,
// so ValidateSelection can refuse it instead of taking it for the root.
std::string TypedFolder(const QLineEdit* edit) {
  std::string folder = Trim(ToLatin1(edit->text()));
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

// The run is created before the body because LoadOptions ends in a button refresh, and
// FormUpdateUI asks the run for its state.
TVNSGLExportWizForm::TVNSGLExportWizForm(QWidget* parent)
    : TVNSBREditWizardForm(parent), FRun(std::make_unique<TGLExportRun>(*Storage())) {
  setObjectName(QStringLiteral("VNSGLExportWizForm"));
  setWindowTitle(QStringLiteral("General Ledger Export"));
  auto* header = new QLabel(QStringLiteral("General Ledger Payment Records Export"), HeaderPanel);
  header->setObjectName(QStringLiteral("lblHeader"));
  QFont bold = header->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  header->setFont(bold);
  (new QHBoxLayout(HeaderPanel))->addWidget(header);
  tabSelection = AddPage("tabSelection", QStringLiteral("Record Selection"));
  tabTrial = AddPage("tabTrial", QStringLiteral("Trial Run Results"));
  tabResults = AddPage("tabResults", QStringLiteral("Results"));
  // All three pages are built before any loading: the options fill controls on the selection page
  // and the mail boxes on the results page.
  BuildSelectionPage();
  BuildTrialPage();
  BuildResultsPage();
  LoadOptions();
  LoadPaymentMethods();
  // Anything but Yes keeps the existing file from being overwritten.
  FRun->OnFileAlreadyExists = [](TAsciiExporter&, const std::string&, bool& overwrite, const std::string& question) {
    overwrite = MsgDlg(question, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes;
  };
  resize(640, 560);
}

// Destroying FRun needs the complete TGLExportRun type, which is known here.
TVNSGLExportWizForm::~TVNSGLExportWizForm() = default;

void TVNSGLExportWizForm::BuildSelectionPage() {
  edtFolder = Named(new QLineEdit(tabSelection), "edtFolder");
  btnFolder = Named(new QPushButton(QStringLiteral("..."), tabSelection), "btnFolder");
  btnFolder->setFixedWidth(32);
  cbExportType = Named(new TTestQORComboBox(tabSelection), "cbExportType");
  // The keys are the numbers ExportType() returns; "1" is the one that brings up the journal entry
  // box and its checks.
  cbExportType->AddItemValuePair("Springbrook Format", "1");
  cbExportType->AddItemValuePair("Mavrel Format", "2");
  edtBeginDate = Named(new TQORCalendarEdit(tabSelection), "edtBeginDate");
  edtEndDate = Named(new TQORCalendarEdit(tabSelection), "edtEndDate");
  rbNeverExported =
      Named(new QRadioButton(QStringLiteral("Export only records never exported"), tabSelection), "rbNeverExported");
  rbIncludeExported =
      Named(new QRadioButton(QStringLiteral("Include previously exported records"), tabSelection), "rbIncludeExported");
  // A group of their own: grouped by their parent alone, they would take in
  // the payment-method buttons that lie within it, and Tab would pass over
  // that second group.
  auto* exported = new QButtonGroup(tabSelection);
  exported->addButton(rbNeverExported);
  exported->addButton(rbIncludeExported);
  // Starting with the records never exported means that taking in earlier ones again has to be
  // chosen on purpose.
  rbNeverExported->setChecked(true);

  pnlJournal = Named(new QGroupBox(QStringLiteral("Journal Entry"), tabSelection), "pnlJournal");
  edtFiscalPeriod = NumberEdit(pnlJournal, "edtFiscalPeriod", 2, 99);
  edtFiscalYear = NumberEdit(pnlJournal, "edtFiscalYear", 4, 9999);
  edtJENbr = NumberEdit(pnlJournal, "edtJENbr", 9, 999999999);
  edtJEDate = Named(new TQORCalendarEdit(pnlJournal), "edtJEDate");
  auto* journal = new QFormLayout(pnlJournal);
  journal->addRow(QStringLiteral("Fiscal Period:"), edtFiscalPeriod);
  journal->addRow(QStringLiteral("Fiscal Year:"), edtFiscalYear);
  journal->addRow(QStringLiteral("Journal Entry Nbr:"), edtJENbr);
  journal->addRow(QStringLiteral("Journal Entry Date:"), edtJEDate);

  auto* methods = Named(new QGroupBox(QStringLiteral("Payment Methods"), tabSelection), "pnlPayMethods");
  frmPayMethods = Named(new TQorListBoxFilterFrame(methods), "frmPayMethods");
  frmPayMethods->rbSelected->setText(QStringLiteral("Selected Payment Methods"));
  frmPayMethods->rbSelAll->setText(QStringLiteral("All Payment Methods"));
  (new QVBoxLayout(methods))->addWidget(frmPayMethods);

  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(edtFolder, 1);
  folderRow->addWidget(btnFolder);
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Export File Location:"), folderRow);
  fields->addRow(QStringLiteral("Export Type:"), cbExportType);
  fields->addRow(QStringLiteral("Beginning Accounting Date"), edtBeginDate);
  fields->addRow(QStringLiteral("Ending Accounting Date"), edtEndDate);
  fields->addRow(rbNeverExported);
  fields->addRow(rbIncludeExported);
  auto* lower = new QHBoxLayout;
  lower->addWidget(pnlJournal, 1);
  lower->addWidget(methods, 1);
  auto* layout = new QVBoxLayout(tabSelection);
  layout->addLayout(fields);
  layout->addLayout(lower, 1);

  // The calls form one chain, each starting where the previous one ended, so a control added to
  // the page has to be linked into it at its place.
  setTabOrder(edtFolder, btnFolder);
  setTabOrder(btnFolder, cbExportType);
  setTabOrder(cbExportType, edtBeginDate);
  setTabOrder(edtBeginDate, edtEndDate);
  setTabOrder(edtEndDate, rbNeverExported);
  setTabOrder(rbNeverExported, rbIncludeExported);
  setTabOrder(rbIncludeExported, edtFiscalPeriod);
  setTabOrder(edtFiscalPeriod, edtFiscalYear);
  setTabOrder(edtFiscalYear, edtJENbr);
  setTabOrder(edtJENbr, edtJEDate);
  setTabOrder(edtJEDate, frmPayMethods->rbSelected);

  connect(btnFolder, &QPushButton::clicked, this, [this] {
    const std::string chosen = BrowseForFolder("Exported Files Folder", ToLatin1(edtFolder->text()), true);
    // An empty answer keeps the folder already typed.
    if (!chosen.empty()) edtFolder->setText(ToQString(chosen));
  });
  connect(cbExportType, &QComboBox::currentIndexChanged, this, [this] { ExportTypeChanged(); });
  connect(edtBeginDate, &TQorComboEdit::editingFinished, this, [this] {
    // A blank end date takes over the beginning date, giving a range of one day; an end date
    // already entered is left alone.
    if (Trim(ToLatin1(edtEndDate->text())).empty()) edtEndDate->setText(edtBeginDate->text());
  });
}

void TVNSGLExportWizForm::BuildTrialPage() {
  lblTotalDebits = Named(new QLabel(tabTrial), "lblTotalDebits");
  lblTotalCredits = Named(new QLabel(tabTrial), "lblTotalCredits");
  lblBalance = Named(new QLabel(tabTrial), "lblBalance");
  QFont bold = lblBalance->font();
  bold.setBold(true);
  lblBalance->setFont(bold);
  // The missing accounts are named after the message.
  lblBalance->setWordWrap(true);
  lvTrial = Named(new QTreeWidget(tabTrial), "lvTrial");
  lvTrial->setRootIsDecorated(false);
  lvTrial->setHeaderLabels(
      {QStringLiteral("Account Number"), QStringLiteral("Debit Amount"), QStringLiteral("Credit Amount")});
  lvTrial->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  btnReports = Named(new QPushButton(QStringLiteral("&Reports"), tabTrial), "btnReports");
  auto* totals = new QFormLayout;
  totals->addRow(QStringLiteral("Total Debits:"), lblTotalDebits);
  totals->addRow(QStringLiteral("Total Credits:"), lblTotalCredits);
  auto* layout = new QVBoxLayout(tabTrial);
  layout->addLayout(totals);
  layout->addWidget(lblBalance);
  layout->addWidget(new QLabel(QStringLiteral("Trial Run Results: Confirm Account Posting Records"), tabTrial));
  layout->addWidget(lvTrial, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnReports);
  layout->addLayout(buttons);
  connect(btnReports, &QPushButton::clicked, this, [this] { PrintTrial(); });
}

void TVNSGLExportWizForm::BuildResultsPage() {
  edtFileName = Named(new QLineEdit(tabResults), "edtFileName");
  edtFileName->setReadOnly(true);
  chkEmail = Named(new QCheckBox(QStringLiteral("Email this file to:"), tabResults), "chkEmail");
  edtEmail = Named(new QLineEdit(tabResults), "edtEmail");
  edtEmail->setMaxLength(50);
  btnOpenExplorer = Named(new QPushButton(QStringLiteral("Open Explorer"), tabResults), "btnOpenExplorer");
  auto* layout = new QVBoxLayout(tabResults);
  layout->addWidget(new QLabel(QStringLiteral("Your file export is complete and is located here:"), tabResults));
  layout->addWidget(edtFileName);
  auto* mail = new QHBoxLayout;
  mail->addWidget(chkEmail);
  mail->addWidget(edtEmail, 1);
  layout->addLayout(mail);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOpenExplorer);
  layout->addLayout(buttons);
  layout->addStretch(1);
  // Opens the folder named in the selection page's box, read at the time of the click.
  connect(btnOpenExplorer, &QPushButton::clicked, this, [this] { ShellOpen(TypedFolder(edtFolder)); });
}

// Fills the boxes from the system options, with the year of the storage's current date as the
// fiscal year. The user may change any of them before the trial.
void TVNSGLExportWizForm::LoadOptions() {
  TCachedSysOption options;
  cbExportType->SetKeyValue(options.GetGLExportType());
  edtFolder->setText(ToQString(options.GetGLExportZipFileDir()));
  chkEmail->setChecked(options.GetGLExportEmailWhenDone());
  edtEmail->setText(ToQString(options.GetGLExportEMAilAddress()));
  int year = 0, month = 0, day = 0;
  DecodeDate(Storage()->CurrentDate(), year, month, day);
  edtFiscalYear->setText(QString::number(year));
  // Called outright so the journal box is shown or hidden correctly even if setting the key raised
  // no index change.
  ExportTypeChanged();
}

// Lists the payment methods by id and preselects one: the user's default if it is listed,
// otherwise the method with code CSHD.
void TVNSGLExportWizForm::LoadPaymentMethods() {
  frmPayMethods->Clear();
  // The page size is the largest 32-bit integer, so the first page takes in all the methods,
  // sorted by code.
  TPaymentmethods* methods = Storage()->TPaymentmethods_ByCreateFirstPage(2147483647, "", "PaymentMethodCode");
  std::string fallback;
  const std::string preferred = std::to_string(TQvUserOptions().GetDefaultPaymentMethod());
  bool preferredListed = false;
  // A null list simply leaves the frame without entries.
  for (int i = 0; methods && i < methods->Count(); ++i) {
    TTblPaymentMethod method;
    method.Assign(*methods->GetItem(i));
    const std::string key = std::to_string(method.GetPaymentmethodid());
    frmPayMethods->AddItemValuePair(method.GetPaymentMethodCodeAndDesc(), key);
    if (key == preferred) preferredListed = true;
    if (method.GetPaymentmethodcode() == "CSHD") fallback = key;
  }
  // With default 7 and a method of id 7 in the list, "7" is selected. If 7 is not listed, the CSHD
  // method's id is used, and if that is missing too, an empty selection is passed.
  frmPayMethods->SetSelectedKeyValues(preferredListed ? preferred : fallback);
  // The keys are numeric ids, so they are to be handed out without quotes.
  frmPayMethods->QuoteKeys = false;
}

// Turns the chosen key into a number. With nothing chosen the key doesn't parse, stoi throws, and
// the result is 0, which the callers treat as no type.
int TVNSGLExportWizForm::ExportType() const {
  try {
    return std::stoi(cbExportType->GetKeyValue());
  } catch (const std::exception&) {
    return 0;
  }
}

// The journal entry belongs to type 1 alone, and Next depends on a type being chosen, so both are
// brought up to date here.
void TVNSGLExportWizForm::ExportTypeChanged() {
  pnlJournal->setVisible(ExportType() == 1);
  FormUpdateUIAction();
}

// Copies the boxes into the run, which doesn't see later edits until this is called again.
// RunTrial and reject both call it before they let the run act.
void TVNSGLExportWizForm::TakeRunValues() {
  TGLExportRun& run = *FRun;
  run.BeginDate = edtBeginDate->GetDate();
  run.EndDate = edtEndDate->GetDate();
  run.IncludeExported = rbIncludeExported->isChecked();
  run.ExportType = ExportType();
  // The order is fixed: period, year, entry number, entry date, passed as trimmed texts.
  run.Journal = {Trim(ToLatin1(edtFiscalPeriod->text())), Trim(ToLatin1(edtFiscalYear->text())),
                 Trim(ToLatin1(edtJENbr->text())), Trim(ToLatin1(edtJEDate->text()))};
  run.Today = Storage()->CurrentDate();
  run.PaymentMethods = frmPayMethods->GetSelectedKeyValues();
  run.Folder = TypedFolder(edtFolder);
}

// Checks the folder, the type and, for type 1, the journal entry, in that order. The first failure
// sets the focus and throws, so the trial doesn't start.
void TVNSGLExportWizForm::ValidateSelection() {
  const std::string folder = TypedFolder(edtFolder);
  if (folder.empty() || !IsPathWritable(folder)) {
    // An empty box is refused at once, since there is no folder to offer to create. Otherwise the
    // user is asked, and an empty message back means the export can go on.
    const std::string message =
        folder.empty() ? "Unable to continue, directory not created."
                       : AskCreateDirectory(folder, [](const std::string& question) {
                           return MsgDlg(question, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes;
                         });
    if (!message.empty()) {
      edtFolder->setFocus();
      throw EValidationException(message);
    }
  }
  if (ExportType() == 0) {
    edtJENbr->setFocus();
    throw EValidationException("Please select a valid Export Type");
  }
  if (ExportType() == 1) {
    // The four boxes are checked in pairs so the focus lands near the gap: with period and year
    // filled but no entry number, period is true, entry is false, and the entry number gets the
    // focus.
    const bool period = !edtFiscalPeriod->text().trimmed().isEmpty() && !edtFiscalYear->text().trimmed().isEmpty();
    const bool entry = !edtJENbr->text().trimmed().isEmpty() && !edtJEDate->text().trimmed().isEmpty();
    if (!period || !entry) {
      (period ? edtJENbr : edtFiscalPeriod)->setFocus();
      throw EValidationException("Journal Entry Information incomplete; please complete");
    }
  }
}

// Validates, copies the boxes and runs the trial, in that order, so the run never works with
// unchecked values. The result tells SwitchPage whether to move on.
bool TVNSGLExportWizForm::RunTrial() {
  ValidateSelection();
  TakeRunValues();
  bool written = false;
  {
    // The inner block ends the hourglass before a message can come up.
    THourglassScope hourglass;
    written = FRun->RunTrial();
  }
  // Shown even when nothing was written, so the page doesn't keep the lines and totals of an
  // earlier trial.
  ShowTrial();
  if (!written && !FRun->Message().empty()) MsgDlg(FRun->Message(), mtInformation, TMsgDlgButtons{mbOK}, 0);
  return written;
}

// Rebuilds the trial page from the run. It also sets the file name on the results page, which is
// why that page needs no loading of its own.
void TVNSGLExportWizForm::ShowTrial() {
  lvTrial->clear();
  for (const TGLTrialLine& line : FRun->TrialLines()) {
    auto* item = new QTreeWidgetItem(
        {ToQString(line.Account), ToQString(CurToString(line.Debit)), ToQString(CurToString(line.Credit))});
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    lvTrial->addTopLevelItem(item);
  }
  lblTotalDebits->setText(ToQString(CurToString(FRun->TotalDebits())));
  lblTotalCredits->setText(ToQString(CurToString(FRun->TotalCredits())));
  lblBalance->setText(ToQString(FRun->BalanceMessage()));
  edtFileName->setText(ToQString(FRun->FileName()));
}

// Saves the current trial lines for the report first, then views it, or opens its template for
// editing when the fiscal period box holds the designer's number.
void TVNSGLExportWizForm::PrintTrial() {
  TGLTrialReportExec report(GetReportFilesPath() + "other/GLDisburse.rtm");
  report.SaveLines(FRun->TrialLines());
  if (Trim(ToLatin1(edtFiscalPeriod->text())) == DesignerFiscalPeriod)
    report.EditReport();
  else
    report.ViewReport();
}

// Does the work that belongs to each step before the base class changes the page; returning early
// keeps the user where they are.
void TVNSGLExportWizForm::SwitchPage(QWidget* fromSheet, QWidget* toSheet) {
  if (fromSheet == tabSelection && toSheet == tabTrial) {
    if (!RunTrial()) return;
  } else if (fromSheet == tabTrial && toSheet == tabResults) {
    // The receipts may be flagged as final only for a trial that succeeded. Flagging comes before
    // the page change, so an exception leaves the trial page up.
    if (!FRun->Succeeded()) return;
    THourglassScope hourglass;
    FRun->FlagReceipts(TGLFlagRequest::Final);
  } else if (toSheet == tabSelection) {
    // The selection can now be changed, so the former success must not count any longer; Next on
    // the trial page opens again only after a new trial.
    FRun->ClearSucceeded();
  }
  TVNSBREditWizardForm::SwitchPage(fromSheet, toSheet);
}

// Sets the buttons anew for the current page from the run's state. The early return covers
// refreshes that arrive before the trial page has its controls.
void TVNSGLExportWizForm::FormUpdateUI() {
  TVNSBREditWizardForm::FormUpdateUI();
  if (btnReports == nullptr) return;  // still being built
  QWidget* page = PageControl->currentWidget();
  if (page == tabSelection) {
    BackButton->setEnabled(false);
    NextButton->setEnabled(ExportType() != 0);
  } else if (page == tabTrial) {
    // Success alone is not enough: the balance message must be exactly the one for balanced
    // totals, so a trial with another message can't reach the final flagging.
    NextButton->setEnabled(FRun->Succeeded() && FRun->BalanceMessage() == GLInBalance);
  } else if (page == tabResults) {
    BackButton->setEnabled(false);
    NextButton->setEnabled(false);
    // By this page the receipts are flagged as final, and cancelling would ask for flags to be
    // removed, so saving is the way out.
    CancelButton->setEnabled(false);
    SaveButton->setEnabled(true);
  }
  // The buttons are shared by all pages, so the state set for the results page has to be undone on
  // the others.
  if (page != tabResults) {
    CancelButton->setEnabled(true);
    SaveButton->setEnabled(false);
  }
  const bool printing = FormPrints() != nullptr;
  // Needs both a print service and at least one trial line; the tooltip explains only the missing
  // service.
  btnReports->setEnabled(printing && !FRun->TrialLines().empty());
  btnReports->setToolTip(printing ? QString() : QString::fromLatin1(ReportPrintingUnavailable));
  // The actions follow their buttons, so a shortcut can't do what the disabled button refuses.
  // This has to come after all the button changes above.
  FormBackAction->setEnabled(BackButton->isEnabled());
  FormNextAction->setEnabled(NextButton->isEnabled());
  FormSaveAction->setEnabled(SaveButton->isEnabled());
}

// Prepares the mail through the run's exporter when the box is checked, with the two accounting
// dates in the subject as typed.
void TVNSGLExportWizForm::BeforeApplyUpdates() {
  if (!chkEmail->isChecked()) return;
  THourglassScope hourglass;
  const std::string subject = "GL Transactions for Tax Bill Payments " + Trim(ToLatin1(edtBeginDate->text())) +
                              " through " + Trim(ToLatin1(edtEndDate->text())) + " ";
  FRun->Exporter().PrepEmail(Trim(ToLatin1(edtEmail->text())), subject);
}

// Asks the run to remove its flags before the dialog closes. This happens on every cancel, also
// when no trial was run.
void TVNSGLExportWizForm::reject() {
  {
    THourglassScope hourglass;
    // The run has to hold the present dates and payment methods first, because without a trial it
    // would not have been given any.
    TakeRunValues();
    FRun->FlagReceipts(TGLFlagRequest::Remove);
  }
  TVNSBREditWizardForm::reject();
}
