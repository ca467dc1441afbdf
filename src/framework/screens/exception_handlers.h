#pragma once

#include <QApplication>
#include <exception>
#include <functional>

class TQORExceptionDialogForm;

// What happens to an exception that escapes an event handler.
using TQorExceptionHandler = std::function<void(const std::exception& error)>;

// Installs the handler of the application's exception event (an empty one
// restores the standard message box) and answers the one it replaces.
TQorExceptionHandler SetApplicationExceptionHandler(TQorExceptionHandler handler);
// Hands the error to the installed handler, or shows it in the standard box.
void HandleApplicationException(const std::exception& error);
// What the program does once the connection to its database is gone under
// it (the database shut down for a restore or by an administrator, the
// server out of reach): the main window closes the database. The clerk is
// told first, in words, and the loss is logged; the handler runs once per
// loss, after the event that met it. An empty one restores doing nothing.
void SetConnectionLostHandler(std::function<void()> handler);
// The clerk's words when that happens.
extern const char* const ConnectionLostMessage;
// Once the loss is told and the database closed, the database errors of the
// screens still open on it are only logged, until the program opens a
// database again and calls this.
void ConnectionLossOver();
// For a handler that shows an error it caught in words or a box of its own:
// when the error met the loss of the database's connection, it goes to
// HandleApplicationException instead (the clerk's words, the database
// closed) and the answer is true: the handler then shows nothing more.
bool HandledAsConnectionLoss(const std::exception& error);
// Runs Command; an error it raises goes to HandleApplicationException (for
// the handlers of buttons and menu entries).
void RunHandlingErrors(const std::function<void()>& command);
// The same, but an abort (EAbort, a silent end the user chose) shows nothing.
void RunHandlingErrorsButAbort(const std::function<void()>& command);

// The application object: no exception crosses the event loop; each reaches
// the installed handler and the program goes on.
class TQorApplication : public QApplication {
 public:
  TQorApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

// The handlers the main windows install, from the most basic: the error is
// logged and shown in an error box ...
void QORMainFormHandleException(const std::exception& error);
// ... a business-rule error is shown without being logged ...
void VNSMainFormHandleException(const std::exception& error);

// ... and the program's own: the two-level error dialog, a low-disk hint for
// sorts that ran out of space, the detail of detailed exceptions, and an
// error while an error is shown detaches the handler for the rest of the run
// (that error itself gets the standard box: the dialog is in use).
class TQVMainFormExceptionHandler {
 public:
  explicit TQVMainFormExceptionHandler(TQORExceptionDialogForm& dialog) : FDialog(dialog) {}
  // Installs Handle as the application's handler.
  void Install();
  void Handle(const std::exception& error);

 private:
  TQORExceptionDialogForm& FDialog;
  int FReentryCount = 0;
};
