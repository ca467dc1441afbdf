#include "qt_test_support.h"

#include <QApplication>
#include <QDialog>
#include <cstdlib>

#include "ui/widgets/alt_letter_stop.h"

namespace {

QtMessageHandler gQtDefaultHandler = nullptr;

// The offscreen platform says so for every dialog; nothing to learn from it.
void QuietOffscreenNotices(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QStringLiteral("does not support propagateSizeHints"))) return;
  gQtDefaultHandler(type, context, message);
}

// The one application object of the test program, for the whole run (made
// only when tests run, not when they are listed).
class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // A program linking both test helpers keeps the first application.
    if (QCoreApplication::instance() != nullptr) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    gQtDefaultHandler = qInstallMessageHandler(QuietOffscreenNotices);
    FApplication = std::make_unique<QApplication>(FArgc, FArgv);
    QApplication::setApplicationDisplayName(QStringLiteral("QV"));
    // Text is entered as in the program.
    InstallKeyEntryFilters();
  }
  void TearDown() override { FApplication.reset(); }

 private:
  int FArgc = 1;
  char FName[17] = "ui_widgets_tests";
  char* FArgv[2] = {FName, nullptr};
  std::unique_ptr<QApplication> FApplication;
};

const ::testing::Environment* const gQtApplication = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace

QAbstractButton* ButtonNamed(QWidget* dialog, const char* objectName) {
  auto* button = dialog->findChild<QAbstractButton*>(QString::fromLatin1(objectName));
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
      if (auto* modal = qobject_cast<QDialog*>(dialog)) modal->done(0);
      return;
    }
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
