#include "framework/screens/exception_handlers.h"

#include <QTimer>
#include <QWindow>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/database/abort_exception.h"
#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/screens/exception_dialog.h"
#include "ground/db/connection_loss.h"
#include "ground/db/database_error.h"
#include "ground/values/qor_exceptions.h"
#include "ground/values/qor_sys_utils.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/screen_lock.h"

namespace {

constexpr const char* ConcurrentChangeText =
    "Another workstation is changing the same record, or has just changed it; nothing was saved. Look it up again "
    "and retry.";

TQorExceptionHandler& InstalledHandler() {
  static TQorExceptionHandler handler;
  return handler;
}

// The error box belongs to the modal dialog in front, so that the window
// system keeps that dialog over the main window while the box shows.
void KeepOverModalDialog(QWidget& box) {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || modal == &box || !modal->isVisible()) return;
  box.winId();
  if (box.windowHandle() != nullptr) box.windowHandle()->setTransientParent(modal->window()->windowHandle());
}

void ShowStandardErrorBox(const std::exception& error) {
  MsgDlg(error.what(), mtError, {mbOK}, 0);
}

std::function<void()>& ConnectionLostHandler() {
  static std::function<void()> handler;
  return handler;
}

// Set from the first error of a loss until its handler has run: the errors
// that follow it are only logged.
bool& ConnectionLossPending() {
  static bool pending = false;
  return pending;
}

// The error says the connection is gone, or the program's tax database
// lost its connection on the way to it: a rule that put the engine's error
// into words of its own ("Retrieve Tax Bill Error: ...") met the loss.
bool IsConnectionLost(const std::exception& error) {
  const auto* database = dynamic_cast<const db::EDatabaseError*>(&error);
  // An open or a creation that reached no server lost nothing: its own words.
  if (database != nullptr && database->IsServerNotReached()) return false;
  if (database != nullptr && database->IsConnectionLost()) return true;
  if (TStorage* storage = Storage(); storage != nullptr && db::ConnectionLost(storage->Database())) return true;
  return QorIbxDataModule != nullptr && db::ConnectionLost(QorIbxDataModule->IBDatabase());
}

// Set when a loss is told, until the program opens a database again.
bool& ConnectionLossTold() {
  static bool told = false;
  return told;
}

// A screen still open on the database a loss closed meets its absence: the
// clerk was told, so the error is only logged.
bool IsAfterToldLoss(const std::exception& error) {
  return ConnectionLossTold() && QorIbxDataModule == nullptr &&
         dynamic_cast<const db::EDatabaseError*>(&error) != nullptr;
}

// The clerk is told once, the log keeps every one, and the handler runs
// after the event that met the loss has unwound.
void TellConnectionLost(const std::exception& error) {
  Log(std::string("The connection to the database was lost: ") + error.what());
  if (ConnectionLossPending()) return;
  ConnectionLossPending() = true;
  ConnectionLossTold() = true;
  // Ended by a save that took rights of its user's back: told so.
  const auto* database = dynamic_cast<const db::EDatabaseError*>(&error);
  const bool rightsTaken = database != nullptr && database->IsException("E_RIGHTS_CHANGED");
  MsgDlg(rightsTaken ? error.what() : ConnectionLostMessage, mtError, {mbOK}, 0);
  QTimer::singleShot(0, qApp, [] {
    const std::function<void()> handler = ConnectionLostHandler();
    try {
      if (handler) handler();
    } catch (const std::exception& failure) {
      LogException(failure);
    }
    ConnectionLossPending() = false;
  });
}

// The database refused the work for a right the user does not hold (any
// more): an administrator's change whose event did not reach the program.
bool IsRightsRefusal(const std::exception& error) {
  const auto* database = dynamic_cast<const db::EDatabaseError*>(&error);
  return database != nullptr && (database->IsNoPermission() || database->IsException("E_RIGHTS_CHANGED"));
}

// The rights are read again, once the event that met the refusal has
// unwound: the program offers only what they allow now.
void ReadRightsAgain() {
  QTimer::singleShot(0, qApp, [] {
    try {
      if (QorIbxAuthDataModule) QorIbxAuthDataModule->RightsChanged();
    } catch (const std::exception& failure) {
      LogException(failure);
    }
  });
}

}  // namespace

const char* const ConnectionLostMessage =
    "The connection to the database was lost: the database was shut down (for a restore, or by an "
    "administrator) or its server cannot be reached.  The database is closed; what was not yet saved or posted "
    "was not kept.  Log in again once your administrator says the database is back.";

bool HandledAsConnectionLoss(const std::exception& error) {
  if (!IsConnectionLost(error)) return false;
  HandleApplicationException(error);
  return true;
}

void ConnectionLossOver() {
  ConnectionLossTold() = false;
}

void SetConnectionLostHandler(std::function<void()> handler) {
  ConnectionLostHandler() = std::move(handler);
}

TQorExceptionHandler SetApplicationExceptionHandler(TQorExceptionHandler handler) {
  TQorExceptionHandler previous = std::move(InstalledHandler());
  InstalledHandler() = std::move(handler);
  return previous;
}

void RunHandlingErrors(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    HandleApplicationException(error);
  }
}

void RunHandlingErrorsButAbort(const std::function<void()>& command) {
  try {
    command();
  } catch (const EAbort&) {
  } catch (const std::exception& error) {
    HandleApplicationException(error);
  }
}

void HandleApplicationException(const std::exception& error) {
  try {
    if (IsConnectionLost(error)) return TellConnectionLost(error);
    if (IsAfterToldLoss(error)) return Log(std::string("After the connection was lost: ") + error.what());
    if (IsRightsRefusal(error)) {
      ReadRightsAgain();
      // Refused what rights given since the session began allow: the engine
      // keeps its refusal for the session, which the user is told in words.
      const auto* database = dynamic_cast<const db::EDatabaseError*>(&error);
      if (database != nullptr && database->IsNoPermission() && QorIbxAuthDataModule &&
          QorIbxAuthDataModule->TellRightsGained(true))
        return Log(std::string("Refused for rights given since the session began: ") + error.what());
    }
    // A copy: the handler may detach itself while it runs.
    const TQorExceptionHandler handler = InstalledHandler();
    if (handler)
      handler(error);
    else
      ShowStandardErrorBox(error);
  } catch (const std::exception& failure) {
    // Showing an error must not raise another into the event loop; the log
    // keeps it when it can.
    try {
      LogException(failure);
    } catch (...) {
    }
  } catch (...) {
  }
}

bool TQorApplication::notify(QObject* receiver, QEvent* event) {
  // Nothing crosses into the event loop, which ends the program when an
  // exception reaches it.
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    HandleApplicationException(error);
  } catch (...) {
    HandleApplicationException(std::runtime_error("Unknown exception"));
  }
  return false;
}

void QORMainFormHandleException(const std::exception& error) {
  LogException(error);
  ShowStandardErrorBox(error);
}

void VNSMainFormHandleException(const std::exception& error) {
  if (dynamic_cast<const EVNSBRException*>(&error) != nullptr)
    ShowStandardErrorBox(error);
  else
    QORMainFormHandleException(error);
}

void TQVMainFormExceptionHandler::Install() {
  SetApplicationExceptionHandler([this](const std::exception& error) { Handle(error); });
}

void TQVMainFormExceptionHandler::Handle(const std::exception& error) {
  ++FReentryCount;
  struct Leave {
    int& count;
    ~Leave() { --count; }
  } leave{FReentryCount};
  if (FReentryCount > 1) {
    SetApplicationExceptionHandler(nullptr);
    Log("MAIN APP EXCEPTION RE-ENTRANCY DETECTED");
  }
  ScreenLock().ForceUnlock();
  std::string userText = TestForLowHardDriveSpace(error.what());
  std::string systemText = error.what();
  // A write that met rows another workstation held past the lock timeout,
  // or changed while this one waited; a refusal the database raised in words
  // (a batch held at another workstation, a user whose rights were taken
  // since he logged in) shows those words.
  if (const auto* database = dynamic_cast<const db::EDatabaseError*>(&error); database != nullptr) {
    if (database->IsUpdateConflict())
      userText = ConcurrentChangeText;
    else if (!database->ExceptionName().empty() && !Trim(database->ExceptionMessage()).empty())
      userText = Trim(database->ExceptionMessage());
  }
  if (const auto* detailed = dynamic_cast<const EQorDetailedException*>(&error);
      detailed != nullptr && !detailed->DetailText().empty()) {
    systemText = detailed->DetailText();
    userText = detailed->ShortMessage();
    Log(detailed->DetailText());
  }
  if (dynamic_cast<const EVNSBRException*>(&error) == nullptr) LogException(error);
  if (FDialog.isVisible()) {
    // The dialog is showing the first error; this one gets the standard box.
    ShowStandardErrorBox(error);
    return;
  }
  FDialog.SetUserFriendlyError(userText);
  FDialog.SetDatabaseSystemError(systemText);
  KeepOverModalDialog(FDialog);
  FDialog.exec();
}
