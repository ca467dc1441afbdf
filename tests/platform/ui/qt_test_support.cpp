/*
 * Gives the widget tests one shared QApplication, a fixture that swaps the program's dialog,
 * cursor and message store services for test doubles, and a helper that answers modal dialogs. The
 * application is made on first use and stays for the whole process. The answerer works from a
 * timer, because a modal dialog holds up the test code that opened it while its own event loop
 * keeps timers running.
 */
#include "qt_test_support.h"

#include <QApplication>
#include <QDialog>
#include <cstdlib>

namespace {

QtMessageHandler gQtDefaultHandler = nullptr;

// The offscreen platform says so for every dialog; nothing to learn from it.
void QuietOffscreenNotices(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QStringLiteral("does not support propagateSizeHints"))) return;
  gQtDefaultHandler(type, context, message);
}

}  // namespace

void EnsureApplication() {
  if (QApplication::instance() != nullptr) return;
  // The last argument 0 keeps a platform already set in the environment. This has to come before
  // the QApplication is built, which picks its platform then.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // QApplication keeps a reference to argc and the argv pointer for its whole life, so these are
  // static.
  static int argc = 1;
  static char name[] = "platform_ui_tests";
  static char* argv[] = {name, nullptr};
  gQtDefaultHandler = qInstallMessageHandler(QuietOffscreenNotices);
  static QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("QV"));
}

QAbstractButton* ButtonNamed(QWidget* dialog, const char* objectName) {
  auto* button = dialog->findChild<QAbstractButton*>(QString::fromLatin1(objectName));
  // Reports a missing button but still returns null; ASSERT_NE cannot be used in a function that
  // returns a value.
  EXPECT_NE(button, nullptr) << "no button " << objectName;
  return button;
}

TModalAnswerer::TModalAnswerer(std::deque<TAction> actions)
    : FActions(std::make_shared<std::deque<TAction>>(std::move(actions))), FTimer(std::make_unique<QTimer>()) {
  FTimer->setInterval(10);
  QObject::connect(FTimer.get(), &QTimer::timeout, [pending = FActions] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || !dialog->isVisible()) return;
    if (pending->empty()) {
      ADD_FAILURE() << "unexpected dialog \"" << dialog->windowTitle().toStdString() << "\"";
      // Closing the dialog lets the blocked call return, so the test fails instead of hanging.
      if (auto* modal = qobject_cast<QDialog*>(dialog)) modal->done(0);
      return;
    }
    // An action should close its dialog: one still open at the next tick, 10 ms later, gets the
    // next action or counts as unexpected.
    TAction action = std::move(pending->front());
    pending->pop_front();
    action(dialog);
  });
  FTimer->start();
}

TModalAnswerer::~TModalAnswerer() {
  FTimer->stop();
}

void QtUiTest::SetUp() {
  EnsureApplication();
  FPreviousService = SetDialogService(&Dialogs);
  FPreviousCursor = SetCursorDisplay(&Cursor);
  FPreviousStore = SetOptionalMessageStore(&Store);
}

void QtUiTest::TearDown() {
  while (CursorStackDepth() > 0) PopCursor();
  Cursor.SetScreenCursor(crDefault);
  SetDialogService(FPreviousService);
  SetCursorDisplay(FPreviousCursor);
  SetOptionalMessageStore(FPreviousStore);
}
