/*
 * Sends errors through the application's exception handlers and checks which sentence the user
 * sees, what waits behind Details and what reaches the log. Some tests call the handler directly,
 * others throw inside a slot or a queued call to prove that the event loop survives. The error
 * dialog is modal and holds up the call until it is closed, so its answer is queued with
 * OnNextModal beforehand, while standard message boxes go to a scripted dialog service. Log path,
 * handlers and dialog service are global, so a test that replaces one has to put it back.
 */
#include "framework/screens/exception_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/logging/log_file.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/screens/exception_handlers.h"
#include "ground/db/database_error.h"
#include "ground/values/qor_exceptions.h"
#include "support/framework/screens/main_form_fixture.h"
#include "support/framework/screens/ui_test_support.h"

namespace {

struct ErrorDialogTest : ::testing::Test {
  QTemporaryDir Folder;
  std::string SavedLog;
  // Declared before Handler, which is constructed with a reference to it; members are constructed
  // in this order and destroyed in reverse.
  TQORExceptionDialogForm Dialog;
  TQVMainFormExceptionHandler Handler{Dialog};
  TQorExceptionHandler PreviousHandler;

  void SetUp() override {
    SavedLog = LogFileName;
    // The log goes to a temporary folder, so LogText sees just what the running test wrote.
    LogFileName = Folder.filePath("QV.log").toStdString();
    Handler.Install();
  }
  void TearDown() override {
    // The installed handler works with members of this fixture, so it is removed before they are
    // destroyed.
    SetApplicationExceptionHandler(nullptr);
    LogFileName = SavedLog;
  }

  // Reads the whole log from disk on each call. A log that was not written yet gives an empty
  // text, so a search in it finds nothing.
  std::string LogText() const {
    std::ifstream file(LogFileName);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // Handles error while the dialog is answered by action.
  void HandleShowing(const std::exception& error, std::function<void(QWidget*)> action) {
    // Handle returns only after the dialog is closed, so the action that closes it must be waiting
    // already.
    OnNextModal(std::move(action));
    Handler.Handle(error);
  }
};

// Finds the button by object name, so it serves as the whole answer or as the last step of a
// longer one. A reaction that does not close the dialog would keep Handle from returning.
void PressOK(QWidget* dialog) {
  dialog->findChild<QPushButton*>("btnOK")->click();
}

TEST_F(ErrorDialogTest, APlainErrorShowsItsMessageWithoutDetailsAndIsLogged) {
  // Starts as true so that the test fails if the dialog never appears and the reaction never runs.
  bool detailsShown = true;
  HandleShowing(std::runtime_error("Connection lost."), [&](QWidget* dialog) {
    detailsShown = Dialog.btnShowDetails->isVisible() || Dialog.btnHideDetails->isVisible();
    EXPECT_EQ(Dialog.lblUserError->text(), "Connection lost.");
    // The height with the details closed; opening them gives 290, as a later test checks.
    EXPECT_EQ(dialog->height(), 182);
    PressOK(dialog);
  });
  EXPECT_FALSE(detailsShown);
  EXPECT_NE(LogText().find("Connection lost."), std::string::npos);
}

// The name label and the header show the title without "Mavrel"; the footer
// starts where that name ends, less 75 pixels, never left of the dialog.
TEST_F(ErrorDialogTest, TheProductTitleShowsInTheNameLabelAndTheHeader) {
  const QString saved = QGuiApplication::applicationDisplayName();
  struct Case {
    const char* title;
    const char* shown;
  } cases[] = {
      {"Mavrel QV Property Tax Collection", "QV Property Tax Collection"},
      {"Collections Office of the County Treasurer", "Collections Office of the County Treasurer"},
  };
  for (const Case& c : cases) {
    QGuiApplication::setApplicationDisplayName(c.title);
    TQORExceptionDialogForm dialog;
    // Computes the layout without showing the dialog, so the positions read below are valid.
    dialog.layout()->activate();
    EXPECT_EQ(dialog.lblMavrel->text(), c.shown) << c.title;
    EXPECT_EQ(dialog.DialogHeaderGradientLabel->text(), c.shown) << c.title;
    // A name 200 pixels wide moves the footer to 125, while one of 60 would give -15 and is held
    // at 0. The width shrinks by the same shift, so the right edge stays at the dialog's.
    const int shift = std::max(0, dialog.lblMavrel->sizeHint().width() - 75);
    EXPECT_EQ(dialog.pnlBottomGradient->x(), shift) << c.title;
    EXPECT_EQ(dialog.pnlBottomGradient->width(), dialog.width() - shift) << c.title;
  }
  QGuiApplication::setApplicationDisplayName(saved);
}

TEST_F(ErrorDialogTest, TheDialogInFrontKeepsTheError) {
  QWidget main;
  QDialog modal(&main);
  modal.setWindowModality(Qt::ApplicationModal);
  ShowActive(&main);
  ShowActive(&modal);
  QWindow* owner = nullptr;
  OnNextModalOf<TQORExceptionDialogForm>([&](TQORExceptionDialogForm* dialog) {
    // Read while the error dialog is up, since its window is tied to an owner only for as long as
    // it is shown.
    owner = dialog->windowHandle()->transientParent();
    PressOK(dialog);
  });
  // The modal dialog was activated last and is therefore the window in front when the error
  // arrives.
  Handler.Handle(std::runtime_error("Please enter a valid tax unit/village code."));
  EXPECT_EQ(owner, modal.windowHandle()) << "an error over a dialog must keep that dialog over the main window";
}

TEST_F(ErrorDialogTest, DetailsToggleTheHeightAndTheTechnicalText) {
  HandleShowing(std::runtime_error("I/O error for file \"/tmp/fb_sort_x1\""), [&](QWidget* dialog) {
    // The raw file error is replaced by a sentence the user can act on; the original text is
    // checked behind Details below.
    EXPECT_EQ(Dialog.lblUserError->text(), "Your hard disk may be out of space.");
    EXPECT_FALSE(Dialog.memSystemError->isVisible());
    Dialog.btnShowDetails->click();
    EXPECT_EQ(dialog->height(), 290);
    EXPECT_TRUE(Dialog.memSystemError->isVisible());
    EXPECT_EQ(Dialog.memSystemError->toPlainText().toStdString(), "I/O error for file \"/tmp/fb_sort_x1\"");
    SaveScreenshot(dialog, "error_dialog_with_details");
    Dialog.btnHideDetails->click();
    // Hiding the details returns to the exact first height, so repeated toggling does not make the
    // dialog grow.
    EXPECT_EQ(dialog->height(), 182);
    EXPECT_FALSE(Dialog.memSystemError->isVisible());
    PressOK(dialog);
  });
}

TEST_F(ErrorDialogTest, ADetailedErrorShowsItsShortMessageAndKeepsTheDetailBehindDetails) {
  HandleShowing(EQorDetailedException("The bill could not be posted.", "lock conflict on no wait transaction"),
                [&](QWidget* dialog) {
                  EXPECT_EQ(Dialog.lblUserError->text(), "The bill could not be posted.");
                  EXPECT_EQ(Dialog.memSystemError->toPlainText(), "lock conflict on no wait transaction");
                  EXPECT_TRUE(Dialog.btnShowDetails->isVisible());
                  PressOK(dialog);
                });
  // The log receives the technical detail too, not just the short message on the screen.
  EXPECT_NE(LogText().find("lock conflict on no wait transaction"), std::string::npos);
}

// The database's errors: another workstation's lock or change and a refusal
// it raised in words show the clerk's sentence, the engine's text behind
// Details; any other shows the engine's text.
TEST_F(ErrorDialogTest, ADatabaseRefusalShowsTheClerksWordsAndKeepsTheEngineTextBehindDetails) {
  const std::string held =
      "E-payment batch 1 is held at another workstation, CLERK1 (user CLERK1), until it is posted or released there; "
      "it cannot be loaded, posted, changed or deleted here meanwhile.";
  const struct {
    intptr_t gdsCode;
    const char* exception;
    std::string message;
    std::string shown;
  } cases[] = {
      {335544336, "", "",
       "Another workstation is changing the same record, or has just changed it; nothing was "
       "saved. Look it up again and retry."},
      {335544517, "E_BATCH_HELD", held + "  ", held},
      {335544517, "E_EMPTY", " ", "engine text"},
      {335544665, "", "", "engine text"},
  };
  // The first code has a fixed sentence of its own. With the second, the message raised in the
  // database is shown without its two trailing spaces. A message of one blank counts as empty, so
  // the engine's text is shown, as it is for the last code.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gdsCode);
    db::EDatabaseError::Details details;
    details.gdsCode = c.gdsCode;
    details.exceptionName = c.exception;
    details.exceptionMessage = c.message;
    HandleShowing(db::EDatabaseError("engine text", details), [&](QWidget* dialog) {
      EXPECT_EQ(Dialog.lblUserError->text().toStdString(), c.shown);
      EXPECT_EQ(Dialog.memSystemError->toPlainText(), "engine text");
      PressOK(dialog);
    });
  }
}

TEST_F(ErrorDialogTest, ARefusalOfAUserWhoseRightsWereTakenShowsTheDatabasesSentence) {
  const std::string sentence = "Your rights were changed by an administrator: nothing was saved.";
  const std::string engine = "exception 501\nE_RIGHTS_CHANGED\n" + sentence + "\nAt trigger 'SY_ATH_RIGHTS_HOLD'";
  // The code is left at its default, so the sentence has to be found through the exception's name
  // and message alone.
  db::EDatabaseError::Details details;
  details.exceptionName = "E_RIGHTS_CHANGED";
  // Trailing blanks are added to show that they are cut off before the sentence is displayed.
  details.exceptionMessage = sentence + "   ";
  HandleShowing(db::EDatabaseError(engine, details), [&](QWidget* dialog) {
    // The engine's text wraps the sentence in a number, a name and a trigger line; none of these
    // may reach the main label.
    EXPECT_EQ(Dialog.lblUserError->text().toStdString(), sentence);
    EXPECT_EQ(Dialog.memSystemError->toPlainText().toStdString(), engine);
    PressOK(dialog);
  });
}

TEST_F(ErrorDialogTest, ABusinessRuleErrorIsShownButNotLogged) {
  bool shown = false;
  HandleShowing(EValidationException("Please enter a valid year."), [&](QWidget* dialog) {
    shown = Dialog.lblUserError->text() == "Please enter a valid year.";
    PressOK(dialog);
  });
  // Set inside the reaction, so it also proves that the dialog did appear. The missing log entry
  // below would otherwise hold for an error nobody handled.
  EXPECT_TRUE(shown);
  EXPECT_EQ(LogText().find("Please enter a valid year."), std::string::npos);
}

TEST_F(ErrorDialogTest, AnErrorWhileAnErrorIsShownDetachesTheHandler) {
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  // Two answers, for "second" and "third". The first error is shown by the error dialog itself and
  // takes none.
  dialogs.QueueMessageAnswer(mrOk);
  dialogs.QueueMessageAnswer(mrOk);
  HandleShowing(std::runtime_error("first"), [&](QWidget* dialog) {
    // Raised while the first error's dialog is still open: the handler must not enter that dialog
    // again, so the message goes to the standard box.
    HandleApplicationException(std::runtime_error("second"));
    PressOK(dialog);
  });
  EXPECT_NE(LogText().find("MAIN APP EXCEPTION RE-ENTRANCY DETECTED"), std::string::npos);
  EXPECT_NE(LogText().find("second"), std::string::npos);
  // Later errors get the standard box too.
  HandleApplicationException(std::runtime_error("third"));
  // The scripted service is a local object, so the former one is put back before it goes out of
  // scope.
  SetDialogService(previous);
  ASSERT_EQ(dialogs.Messages().size(), 2u);
  EXPECT_EQ(dialogs.Messages()[0].Message, "second");
  EXPECT_EQ(dialogs.Messages()[1].Message, "third");
}

// Once the main window exists, an error report names the open windows, the
// active one first; a hidden window is not open.
TEST_F(ErrorDialogTest, TheReportNamesTheOpenWindowsTheActiveOneFirst) {
  TScriptedMainWindow main;
  main.setObjectName("frmMain");
  main.show();
  QDialog payList;
  payList.setObjectName("frmPayList");
  QDialog hidden;
  hidden.setObjectName("frmHidden");
  // Shown once and then hidden, so the window has really existed on screen and is left out because
  // of its present state.
  hidden.show();
  hidden.hide();
  // Activated last, after the main window, so it has to lead the list although it was not the
  // first one shown.
  ShowActive(&payList);

  LogException(std::runtime_error("posting failed"));
  const std::string log = LogText();
  const size_t line = log.find("Open Forms: ");
  ASSERT_NE(line, std::string::npos) << log;
  // Cuts out the one line, so that a window name elsewhere in the report cannot satisfy the
  // checks.
  const std::string forms = log.substr(line, log.find('\n', line) - line);
  // With position 0, rfind tests for a beginning: the active window must follow the heading
  // directly.
  EXPECT_EQ(forms.rfind("Open Forms: frmPayList,", 0), 0u) << forms;
  EXPECT_NE(forms.find("frmMain"), std::string::npos) << forms;
  EXPECT_EQ(forms.find("frmHidden"), std::string::npos) << forms;
  // The fixture has constructed the error dialog but not shown it, so it is not among the open
  // windows.
  EXPECT_EQ(forms.find("TQORExceptionDialogForm"), std::string::npos) << forms;
}

TEST_F(ErrorDialogTest, AnExceptionThrownInASlotReachesTheHandlerAndTheProgramGoesOn) {
  std::vector<std::string> handled;
  // Takes the place of the handler installed in SetUp, so the error is collected and no dialog
  // opens.
  SetApplicationExceptionHandler([&](const std::exception& error) { handled.push_back(error.what()); });
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // Throws on the first tick only. The loop below ends at the third, which is reached only if
    // the event loop and the timer carry on after the exception.
    if (++ticks == 1) throw std::runtime_error("slot failed");
  });
  timer.start(1);
  while (ticks < 3) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  EXPECT_EQ(handled, std::vector<std::string>{"slot failed"});
}

// The error report reads the user's rights from the database, which may be
// what failed: neither that nor a handler that fails in turn lets an error
// out of the event loop (which ends the program), and the log keeps what
// it can.
TEST_F(ErrorDialogTest, AnErrorWhoseReportFailsInTurnStaysInsideTheEventLoop) {
  // Stands for a database that fails while the report is being written. It is global and is
  // emptied again at the end of the test.
  SetUserInformationProvider(
      []() -> std::optional<std::string> { throw db::EDatabaseError("Error reading data from the connection."); });
  struct TCase {
    const char* Name;
    bool HandlerFails;
    std::string Logged;
  };
  // The order matters: the first case needs the handler from SetUp, and the second replaces it for
  // the rest of the test.
  for (const TCase& trouble : {TCase{"the report's user line fails", false, "posting failed: the report's user line"},
                               TCase{"the handler fails too", true, "no permission"}}) {
    SCOPED_TRACE(trouble.Name);
    if (trouble.HandlerFails)
      SetApplicationExceptionHandler([](const std::exception&) { throw db::EDatabaseError("no permission"); });
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (++ticks == 1) throw std::runtime_error(std::string("posting failed: ") + trouble.Name);
    });
    // The dialog comes up only in the case where the installed handler still works; in the other,
    // a queued answer would find nothing to answer.
    if (!trouble.HandlerFails) OnNextModal(PressOK);
    timer.start(1);
    while (ticks < 3) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    timer.stop();
    // When the handler fails, its own error is the one looked for in the log; otherwise it is the
    // error thrown by the slot.
    EXPECT_NE(LogText().find(trouble.Logged), std::string::npos);
  }
  // The report says why the user's data is absent and goes on, so the original error is still
  // recorded.
  EXPECT_NE(LogText().find("User Information: not read (Error reading data from the connection.)"), std::string::npos);
  SetUserInformationProvider({});
}

// A connection lost under the program is told to the clerk once, whatever
// the events that meet it, logged every time, and then the database is
// closed; the error handler never sees it. A later loss is told again.
TEST_F(ErrorDialogTest, ALostConnectionIsToldOnceLoggedAndClosesTheDatabase) {
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  std::vector<std::string> handled;
  SetApplicationExceptionHandler([&](const std::exception& error) { handled.push_back(error.what()); });
  int closes = 0;
  // Stands in for closing the database and counts how often that is asked for.
  SetConnectionLostHandler([&] { ++closes; });
  const auto lost = [](const char* text) {
    return db::EDatabaseError(text, db::EDatabaseError::Details{-902, 335544856, {}, {}, {}});
  };
  // The second round shows that telling just once applies to one loss: after the close, a new loss
  // is told again.
  for (int loss = 1; loss <= 2; ++loss) {
    // One answer for a loss met by two events; a second message for the same loss would have none.
    dialogs.QueueMessageAnswer(mrOk);
    // Two events meet the loss before the database is closed.
    for (const char* text : {"connection shutdown", "connection shutdown again"})
      QMetaObject::invokeMethod(
          qApp, [&lost, text] { throw lost(text); }, Qt::QueuedConnection);
    while (closes < loss) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(closes, loss);
    // The messages add up over the rounds: one after the first loss, two after the second.
    EXPECT_EQ(dialogs.Messages().size(), static_cast<size_t>(loss));
  }
  for (const TMessageDialogRequest& told : dialogs.Messages()) EXPECT_EQ(told.Message, ConnectionLostMessage);
  // A lost connection takes a way of its own, so the general handler must have received nothing.
  EXPECT_EQ(handled, std::vector<std::string>{});
  // The second event's text is in the log although the clerk saw no message for it.
  EXPECT_NE(LogText().find("The connection to the database was lost: connection shutdown again"), std::string::npos);
  SetConnectionLostHandler({});
  SetDialogService(previous);
}

TEST(ProductHandlers, BusinessRuleErrorsAreShownWithoutALogEntry) {
  QTemporaryDir folder;
  const std::string saved = LogFileName;
  LogFileName = folder.filePath("QV.log").toStdString();
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  dialogs.QueueMessageAnswer(mrOk);
  dialogs.QueueMessageAnswer(mrOk);
  VNSMainFormHandleException(EVNSBRException("Bill with payments cannot be deleted"));
  // The file does not exist until something is logged, so its absence proves that the rule error
  // wrote nothing. The ordinary error that follows must create it.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(LogFileName)));
  VNSMainFormHandleException(std::runtime_error("lost"));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(LogFileName)));
  SetDialogService(previous);
  LogFileName = saved;
  // Both errors were shown; the difference between them lies in the log alone.
  EXPECT_EQ(dialogs.Messages().size(), 2u);
}

}  // namespace
