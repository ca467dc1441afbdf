/*
 * Shows the log file in a modal window where it can be emptied, printed and copied, and mails the
 * log or one of the two option files. The constructor reads the log once, so lines logged
 * afterwards do not appear in an open window. The three send buttons share one menu: a button
 * first stores its file in FChosen, and the menu's commands later ask ChosenFileName which file
 * that is. Printing takes its device from a replaceable maker, so the output can be redirected
 * without touching the form.
 */
#include "admin/screens/log_form.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "admin/rules/plain_text_pages.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/options/option_files.h"
#include "ground/values/text_basics.h"
#include "platform/mail/mail_hand_off.h"
#include "platform/report/device.h"
#include "ui/report/printer_device.h"
#include "ui/widgets/forms/form_classes.h"
#include "framework/screens/exception_handlers.h"
#include "ui/widgets/latin1_text.h"

namespace {

const TFormClassRegistration logFormRegistration("TQorLogForm", [] { return std::make_unique<TQorLogForm>(); });

// Keeps the maker in a function-local static, built on first use, so it is ready whatever the
// order of static initialisation. An empty maker means the printer device.
TLogPrintDeviceMaker& InstalledMaker() {
  static TLogPrintDeviceMaker maker;
  return maker;
}

std::unique_ptr<report::Device> MakePrintDevice() {
  if (InstalledMaker()) return InstalledMaker()();
  return std::make_unique<report::PrinterDevice>();
}

// Runs one device job. A failure in a page or in end() aborts the job and is passed on to the
// caller; begin() stays outside the try, so a job that never began is not aborted.
void PrintPages(const std::vector<report::Page>& pages, const std::string& title) {
  std::unique_ptr<report::Device> device = MakePrintDevice();
  report::DeviceJob job;
  job.title = title;
  device->begin(job);
  try {
    for (const report::Page& page : pages) device->page(page);
    device->end();
  } catch (...) {
    device->abort();
    throw;
  }
}

// Reads the bytes unchanged, without newline translation. A file that cannot be opened gives an
// empty text rather than an exception.
std::string ReadLog(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Hands back the former maker so that a caller can put it back afterwards; passing an empty one
// returns to the printer.
TLogPrintDeviceMaker SetLogPrintDeviceMaker(TLogPrintDeviceMaker maker) {
  TLogPrintDeviceMaker previous = std::move(InstalledMaker());
  InstalledMaker() = std::move(maker);
  return previous;
}

TQorLogForm::TQorLogForm(QWidget* parent) : TQorSecondaryForm(parent) {
  setObjectName("TQorLogForm");
  setWindowTitle("Log");
  auto* section = new QLabel("Log Messages", this);
  section->setObjectName("SectionLabel");
  QFont bold = section->font();
  bold.setBold(true);
  section->setFont(bold);
  LogMemo = new QPlainTextEdit(this);
  LogMemo->setObjectName("LogMemo");
  LogMemo->setReadOnly(true);
  LogMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  LogMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  LogMemo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(LogMemo, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowCopyMenu(at); });

  SendMenu = new QMenu(this);
  SendMenu->setObjectName("SendMenu");
  connect(SendMenu->addAction("&Include File in Email"), &QAction::triggered, this,
          [this] { RunHandlingErrors([this] { IncludeFileInEmail(); }); });
  connect(SendMenu->addAction("&Attach File to Email"), &QAction::triggered, this,
          [this] { RunHandlingErrors([this] { AttachFileToEmail(); }); });
  CopyMenu = new QMenu(this);
  CopyMenu->setObjectName("CopyMenu");
  QAction* copySelected = CopyMenu->addAction("Copy Selected to Clipboard");
  connect(copySelected, &QAction::triggered, LogMemo, &QPlainTextEdit::copy);
  connect(CopyMenu->addAction("Copy All to Clipboard"), &QAction::triggered, this, [this] {
    LogMemo->selectAll();
    LogMemo->copy();
  });
  // Judged each time the menu opens, because the selection may have changed since the last time.
  connect(CopyMenu, &QMenu::aboutToShow, this,
          [this, copySelected] { copySelected->setEnabled(LogMemo->textCursor().hasSelection()); });

  CloseButton = new QPushButton("&Close", this);
  CloseButton->setObjectName("CloseButton");
  CloseButton->setDefault(true);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
  EmptyButton = new QPushButton("&Empty", this);
  EmptyButton->setObjectName("EmptyButton");
  connect(EmptyButton, &QPushButton::clicked, this, [this] { RunHandlingErrors([this] { EmptyButtonClick(); }); });
  PrintButton = new QPushButton("&Print", this);
  PrintButton->setObjectName("PrintButton");
  connect(PrintButton, &QPushButton::clicked, this, [this] { RunHandlingErrors([this] { PrintButtonClick(); }); });
  MailButton = SendButton("MailButton", "E&Mail", TChosenFile::Log);
  AppIniButton = SendButton("AppIniButton", "&App.ini", TChosenFile::App);
  UserIniButton = SendButton("UserIniButton", "&User.ini", TChosenFile::User);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {EmptyButton, PrintButton, MailButton, AppIniButton, UserIniButton})
    buttons->addWidget(button);
  buttons->addStretch(1);
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(section);
  layout->addWidget(LogMemo, 1);
  layout->addLayout(buttons);
  resize(720, 480);

  if (!LogFileName.empty() && PathExists(LogFileName)) LogMemo->setPlainText(ToQString(ReadLog(LogFileName)));
  CloseButton->setFocus();
  FormCreate();
}

QPushButton* TQorLogForm::SendButton(const char* name, const char* caption, TChosenFile file) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(name);
  // The choice has to be stored before the menu opens: popup() returns at once, and the command
  // picked later reads FChosen. The point (0, height) puts the menu under the button's lower left
  // corner.
  connect(button, &QPushButton::clicked, this, [this, button, file] {
    ChooseFile(file);
    SendMenu->popup(button->mapToGlobal(QPoint(0, button->height())));
  });
  return button;
}

void TQorLogForm::ShowCopyMenu(const QPoint& at) {
  // For a scroll area Qt reports the position in viewport coordinates, so the viewport, not the
  // memo, has to map it.
  CopyMenu->popup(LogMemo->viewport()->mapToGlobal(at));
}

// Gives an empty name when the chosen option file's object does not exist; the log case leaves the
// switch for the final return.
std::string TQorLogForm::ChosenFileName() const {
  switch (FChosen) {
    case TChosenFile::App:
      return AppOptionsFile ? AppOptionsFile->FileName() : std::string();
    case TChosenFile::User:
      return UserOptionsFile ? UserOptionsFile->FileName() : std::string();
    case TChosenFile::Log:
      break;
  }
  return LogFileName;
}

void TQorLogForm::EmptyButtonClick() {
  LogMemo->clear();
  // With an error code, remove() reports a failure instead of throwing, and a log that does not
  // exist is no error.
  std::error_code ignored;
  if (!LogFileName.empty()) std::filesystem::remove(LogFileName, ignored);
}

void TQorLogForm::PrintButtonClick() {
  THourglassScope busy;
  // Qt separates the lines of a selection with U+2029, which Latin-1 lacks, so the separators
  // become newlines before the conversion.
  const std::string selected = ToLatin1(LogMemo->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n'));
  // A selection of blanks only counts as none: two selected spaces print the whole log, one
  // selected word prints just that word.
  PrintPages(PlainTextPages(Trim(selected).empty() ? ToLatin1(LogMemo->toPlainText()) : selected),
             Trim(ToLatin1(windowTitle())));
}

void TQorLogForm::IncludeFileInEmail() {
  const std::string file = ChosenFileName();
  std::string subject;
  // The log matches neither test, so its draft goes out with an empty subject.
  if (FChosen == TChosenFile::App) subject = "Application - " + ExtractFileName(file);
  if (FChosen == TChosenFile::User) subject = "User - " + ExtractFileName(file);
  MailAttachmentViaEml("", file, subject);
}

void TQorLogForm::AttachFileToEmail() {
  const std::string file = ChosenFileName();
  TStringList parameters;
  // file_size throws for a file that does not exist, so the subject with the size is added only
  // when the file is there.
  if (PathExists(file)) {
    parameters.Add("subject=SUPPORT: Client Data Packet (" +
                   GroupedCount(static_cast<int64_t>(std::filesystem::file_size(file))) + " Bytes)");
  }
  parameters.Add("body=Attached (" + file + ") to this message.");
  parameters.Add("attachment0=" + file);
  // The browser route is taken only when the MAPI call answers false.
  if (!SendEMailViaMapi(parameters, false)) MailAttachmentViaBrowser("", file);
}

void ShowQorLogForm() {
  TQorLogForm form;
  form.exec();
}
