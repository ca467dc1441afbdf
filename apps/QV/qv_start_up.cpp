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

#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/program_info.h"
#include "ground/values/qor_sys_utils.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/options/user_optional_message_store.h"
#include "ground/values/str_holder_data_module.h"
#include "ui/widgets/forms/form_classes.h"
#include "framework/screens/br_edit_forms.h"
#include "framework/screens/exception_dialog.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/splash_form.h"
#include "framework/screens/tool_window_host.h"
#include "framework/screens/update_hand_over.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/qt_dialog_service.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "program/screens/qv_main_form.h"
#include "reportframework/screens/report_run_ui.h"
#include "reportframework/screens/report_email_panel.h"
#include "reportframework/screens/report_function_windows.h"
#include "program/screens/qv_report_printing.h"
#include "reportframework/screens/tifa_district_form.h"

namespace {

// The objects that live from the end of the splash to the end of the program.
struct TQvLongLivedObjects {
  std::unique_ptr<TQorStrHolderDataModule> StrHolder;
  std::unique_ptr<TQVMainForm> MainWindow;
  std::unique_ptr<TQORBREditForm> BREditForm;
  std::unique_ptr<TQORExceptionDialogForm> ExceptionDialog;
};

// The splash shows while the long-lived objects are made and at least for
// the stored delay, which shortens with each start.
void CreateUnderSplash(TQvLongLivedObjects& objects) {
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
    InitializeINIFilename(ProgramFolder() + "nameaddr.ini");
    objects.StrHolder = std::make_unique<TQorStrHolderDataModule>();
    objects.MainWindow = std::make_unique<TQVMainForm>();
    // Tool windows and wizards reach the main window through this global.
    SetQorMainWindow(objects.MainWindow.get());
    objects.BREditForm = std::make_unique<TQORBREditForm>();
    objects.ExceptionDialog = std::make_unique<TQORExceptionDialogForm>();
    if (qEnvironmentVariableIntValue("QV_NO_SPLASH_WAIT") != 1) WaitRestOfSplashDelay(clock.elapsed(), delay);
  } catch (...) {
    splash.reset();
    PopCursor();
    throw;
  }
  splash.reset();
  PopCursor();
}

}  // namespace

int RunQv(int argc, char* argv[]) {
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

  TQorApplication app(argc, argv);
  QApplication::setApplicationName("QV");
  QApplication::setApplicationDisplayName("Tax Collection");
  QApplication::setApplicationVersion(TAX_BUILD_NUMBER);
  TQtDialogService& dialogs = InstallQtUiServices();
  InstallReportRunWindows();
  InstallReportFunctions();
  StartQvReportPrinting();
  InstallTIFAFilterForm();
  InstallReportMail();

  std::string optionErrors;
  StartOptionFiles([&](const std::string& message) {
    std::cerr << message << '\n';
    optionErrors += message + "\n";
  });
  LogFileName = RevisionedLogFileName();
  TUserOptionalMessageStore optionalMessages;
  SetOptionalMessageStore(&optionalMessages);

  int result = 1;
  TQvLongLivedObjects objects;
  try {
    AssignDefaults("vns", LastSelectedServer(), "qv");
    // A started update replaces the program's files: no window is shown.
    if (StartedAvailableUpdate(ProgramFileName())) {
      dialogs.SetMainWindow(nullptr);
      SetOptionalMessageStore(nullptr);
      StopOptionFiles();
      EndStorageUnit();
      return 0;
    }
    CreateUnderSplash(objects);
    TQVMainForm& window = *objects.MainWindow;
    TQVMainFormExceptionHandler errors(*objects.ExceptionDialog);
    errors.Install();
    dialogs.SetMainWindow(&window);
    window.show();
    if (!optionErrors.empty()) MsgDlg(optionErrors, mtWarning, {mbOK}, 0);
    // QV_EXIT_AFTER_START=1 closes the window as soon as the event loop runs,
    // so scripts can check that the program starts.
    if (qEnvironmentVariableIntValue("QV_EXIT_AFTER_START") == 1)
      QMetaObject::invokeMethod(&app, &QApplication::quit, Qt::QueuedConnection);
    else
      QTimer::singleShot(0, &window, [&window] { window.FileOpenActionExecute(); });
    result = app.exec();
  } catch (const std::exception& error) {
    LogException(error);
    QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), ToQString(error.what()));
  }

  dialogs.SetMainWindow(nullptr);
  SetApplicationExceptionHandler({});
  SetQorMainWindow(nullptr);
  objects = {};
  FreeParserINICache();
  SetOptionalMessageStore(nullptr);
  StopOptionFiles();
  EndStorageUnit();
  return result;
}
