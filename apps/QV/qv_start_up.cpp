#include "qv_start_up.h"


#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <iostream>
#include <memory>
#include <string>

#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/option_file_places.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/options/user_optional_message_store.h"
#include "framework/screens/br_edit_forms.h"
#include "framework/screens/exception_dialog.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/splash_form.h"
#include "framework/screens/tool_window_host.h"
#include "framework/screens/update_hand_over.h"
#include "ground/db/database.h"
#include "ground/db/engine_watch.h"
#include "ground/values/qor_sys_utils.h"
#include "ground/values/str_holder_data_module.h"
#include "program/screens/qv_main_form.h"
#include "program/screens/qv_report_printing.h"
#include "reportframework/screens/report_email_panel.h"
#include "reportframework/screens/report_function_windows.h"
#include "reportframework/screens/report_run_ui.h"
#include "reportframework/screens/tifa_district_form.h"
#include "taxrules/rules/lookups/program_files.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/qt_dialog_service.h"

extern char** environ;

void StartQvProcess(int argc, char* argv[]) {
  SetProgramArguments(argc, argv);
  SetProgramVersion(TAX_BUILD_NUMBER, {{"ProductName", TAX_PRODUCT_NAME},
                                       {"CompanyName", TAX_COMPANY_NAME},
                                       {"CompanyAddress", TAX_COMPANY_ADDRESS},
                                       {"CompanyCityStateZip", TAX_COMPANY_CITY_STATE_ZIP},
                                       {"CompanyPhone", TAX_COMPANY_PHONE},
                                       {"CompanyFax", TAX_COMPANY_FAX},
                                       {"CompanyMailto", TAX_COMPANY_MAILTO},
                                       {"CompanyWebsite", TAX_COMPANY_WEBSITE},
                                       {"LegalCopyright", CopyrightTextIs()}});
  StartLogging();
  // The one tax storage of the process (closed until a log-in opens it) and
  // its default event logger.
  StartStorageUnit();
}

namespace {

// QV started with this and a text only shows the text and ends.
constexpr std::string_view NoticeSwitch = "--notice";

// The engine watch's words, when the window waits in the engine and ends
// with the process: logged, on the standard error, and shown by a QV of
// their own, which keeps none of this one's open files.
void TellEngineHeld(const std::string& text) {
  Log(text);
  std::fprintf(stderr, "%s\n", text.c_str());
  std::string program = ProgramFileName(), notice(NoticeSwitch), words = text;
  char* argv[] = {program.data(), notice.data(), words.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  pid_t pid = 0;
  posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
}

int ShowNotice(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(TAX_PRODUCT_NAME);
  QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), ToQString(argv[2]));
  return 0;
}

// The application's names, then the program's dialogs on Qt.
TQtDialogService& NameApplicationAndInstallDialogs() {
  QApplication::setApplicationName("QV");
  QApplication::setApplicationDisplayName(TAX_PRODUCT_NAME);
  QApplication::setApplicationVersion(TAX_BUILD_NUMBER);
  return InstallQtUiServices();
}

}  // namespace

TQvStartUp::TQvStartUp() : FDialogs(NameApplicationAndInstallDialogs()) {
  InstallReportRunWindows();
  InstallReportFunctions();
  StartQvReportPrinting();
  InstallTIFAFilterForm();
  InstallReportMail();

  const auto optionError = [this](const std::string& message) {
    std::cerr << message << '\n';
    FOptionErrors += message + "\n";
  };
  StartOptionFiles(optionError);
  LogFileName = RevisionedLogFileName();
  // From here on the User options are this revision's own file.
  try {
    InitUserOptions(RevisionedUserFileName(ProductID() + ".ini"));
  } catch (const std::exception& error) {
    optionError(error.what());
  }
  FOptionalMessages = std::make_unique<TUserOptionalMessageStore>();
  SetOptionalMessageStore(FOptionalMessages.get());
}

TQvStartUp::~TQvStartUp() {
  FDialogs.SetMainWindow(nullptr);
  SetApplicationExceptionHandler({});
  FErrors.reset();
  SetQorMainWindow(nullptr);
  FStrHolder.reset();
  FMainWindow.reset();
  FBREditForm.reset();
  FExceptionDialog.reset();
  FreeParserINICache();
  SetOptionalMessageStore(nullptr);
  StopOptionFiles();
  EndStorageUnit();
}

bool TQvStartUp::StartServices() {
  AssignDefaults("vns", LastSelectedServer(), "qv");
  return !StartedAvailableUpdate(ProgramFileName());
}

void TQvStartUp::CreateUnderSplash(const MainWindowFactory& newMainWindow) {
  QElapsedTimer clock;
  auto splash = std::make_unique<TQorSplashForm>();
  HourglassCursor();
  clock.start();
  try {
    DecSplashDelay();
    const int delay = GetSplashDelay();
    splash->show();
    QApplication::processEvents();
    // The name and address parser's rules, read once for the whole run.
    InitializeINIFilename(ParserINIFilename());
    FStrHolder = std::make_unique<TQorStrHolderDataModule>();
    FMainWindow = newMainWindow();
    // Tool windows and wizards reach the main window through this global.
    SetQorMainWindow(FMainWindow.get());
    FBREditForm = std::make_unique<TQORBREditForm>();
    FExceptionDialog = std::make_unique<TQORExceptionDialogForm>();
    if (qEnvironmentVariableIntValue("QV_NO_SPLASH_WAIT") != 1) WaitRestOfSplashDelay(clock.elapsed(), delay);
  } catch (...) {
    splash.reset();
    PopCursor();
    throw;
  }
  splash.reset();
  PopCursor();
}

TQVMainForm& TQvStartUp::ShowMainWindow() {
  TQVMainForm& window = *FMainWindow;
  FErrors = std::make_unique<TQVMainFormExceptionHandler>(*FExceptionDialog);
  FErrors->Install();
  FDialogs.SetMainWindow(&window);
  window.show();
  if (!FOptionErrors.empty()) MsgDlg(FOptionErrors, mtWarning, {mbOK}, 0);
  return window;
}

int RunQv(int argc, char* argv[]) {
  if (argc == 3 && argv[1] == NoticeSwitch) return ShowNotice(argc, argv);
  StartQvProcess(argc, argv);
  db::SetEngineStuckHandler(TellEngineHeld);
  TQorApplication app(argc, argv);
  TQvStartUp startUp;
  try {
    if (!startUp.StartServices()) return 0;
    startUp.CreateUnderSplash([] { return std::make_unique<TQVMainForm>(); });
    TQVMainForm& window = startUp.ShowMainWindow();
    // QV_EXIT_AFTER_START=1 closes the window as soon as the event loop runs,
    // so scripts can check that the program starts.
    if (qEnvironmentVariableIntValue("QV_EXIT_AFTER_START") == 1)
      QMetaObject::invokeMethod(&app, &QApplication::quit, Qt::QueuedConnection);
    else
      QTimer::singleShot(0, &window, [&window] { window.FileOpenActionExecute(); });
    const int code = app.exec();
    // An open given up on a program that does not answer may hold this
    // process's engine: end without waiting on it.
    db::EndProcessIfOpenAbandoned(code);
    return code;
  } catch (const std::exception& error) {
    LogException(error);
    QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), ToQString(error.what()));
  }
  return 1;
}
