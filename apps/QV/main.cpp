// The treasurer's office program: start-up and shutdown only.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <iostream>
#include <string>

#include "foundation/files/program_info.h"
#include "foundation/logging/log_file.h"
#include "foundation/options/option_files.h"
#include "foundation/options/user_optional_message_store.h"
#include "platform/ui/latin1_text.h"
#include "platform/ui/qt_dialog_service.h"
#include "storage/storage_access.h"

int main(int argc, char* argv[]) {
  SetProgramArguments(argc, argv);
  SetProgramVersion(TAX_BUILD_NUMBER);
  StartLogging();
  // The one tax storage of the process (closed until a log-in opens it) and
  // its default event logger.
  StartStorageUnit();

  QApplication app(argc, argv);
  QApplication::setApplicationName("QV");
  QApplication::setApplicationVersion(TAX_BUILD_NUMBER);
  TQtDialogService& dialogs = InstallQtUiServices();

  std::string optionErrors;
  StartOptionFiles([&](const std::string& message) {
    std::cerr << message << '\n';
    optionErrors += message + "\n";
  });
  LogFileName = RevisionedLogFileName();
  TUserOptionalMessageStore optionalMessages;
  SetOptionalMessageStore(&optionalMessages);

  QMainWindow window;
  window.setObjectName("QVMainForm");
  window.setWindowTitle("Tax Collection");
  auto* label = new QLabel("No database is open.", &window);
  label->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(label);
  window.resize(800, 600);
  dialogs.SetMainWindow(&window);
  window.show();
  if (!optionErrors.empty()) label->setText(ToQString(optionErrors));

  // QV_EXIT_AFTER_START=1 closes the window as soon as the event loop runs,
  // so scripts can check that the program starts.
  if (qEnvironmentVariableIntValue("QV_EXIT_AFTER_START") == 1)
    QMetaObject::invokeMethod(&app, &QApplication::quit, Qt::QueuedConnection);
  const int result = app.exec();

  SetOptionalMessageStore(nullptr);
  dialogs.SetMainWindow(nullptr);
  StopOptionFiles();
  EndStorageUnit();
  return result;
}
