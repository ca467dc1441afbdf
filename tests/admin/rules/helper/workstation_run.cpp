// A clerk's workstation on a database, for tests that restore under it:
//   workstation_run DATABASE USER PASSWORD
// Connects and writes "attached". Each line on standard input is a clerk's
// key press: one read of the database, run from the event loop as a
// screen's handler runs it, which writes "read <bills>". What the clerk is
// shown goes out as "told: <text>", the close of a lost database as
// "closed". Errors reach the program's own boundary, whose error report
// reads the user's rights from the database, as the program's does. Ends
// at the end of its input.
#include <QMetaObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "foundation/services/dialogs/dialog_service.h"
#include "foundation/services/logging/log_file.h"
#include "framework/screens/exception_handlers.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Shows nothing: each message goes out as a line and is answered OK.
class TToldLines : public IDialogService {
 public:
  TMessageDialogAnswer ShowMessageDialog(const TMessageDialogRequest& request) override {
    Say("told: " + request.Message);
    return {mrOk, false};
  }
  TInputBoxAnswer ShowInputBox(const TInputBoxRequest&) override { return {mrCancel, {}}; }
  TInputQueryAnswer ShowInputQuery(const TInputQueryRequest&) override { return {false, {}}; }
  std::string ShowFolderBrowser(const TFolderBrowserRequest&) override { return {}; }
};

int Bills(db::Database& database) {
  db::Transaction transaction(database);
  db::Statement query(database, "select count(*) from TAXBILLS", &transaction);
  query.Execute();
  const int bills = query.Fields(0).AsInteger();
  query.Close();
  transaction.Commit();
  return bills;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TQorApplication application(argc, argv);
  TToldLines told;
  SetDialogService(&told);
  db::Database database;
  database.SetDatabaseName(argv[1]);
  database.SetParam("user_name", argv[2]);
  database.SetParam("password", argv[3]);
  database.Connect();
  SetUserInformationProvider([&database]() -> std::optional<std::string> { return database.CurrentUser(); });
  SetApplicationExceptionHandler([](const std::exception& error) {
    LogException(error);
    Say(std::string("error: ") + error.what());
  });
  SetConnectionLostHandler([&database] {
    try {
      database.Disconnect();
    } catch (const std::exception&) {
    }
    Say("closed");
  });
  Say("attached");
  std::thread keys([&database] {
    for (std::string line; std::getline(std::cin, line);)
      QMetaObject::invokeMethod(
          qApp, [&database] { Say("read " + std::to_string(Bills(database))); }, Qt::BlockingQueuedConnection);
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  });
  const int code = application.exec();
  keys.join();
  SetUserInformationProvider({});
  return code;
}
