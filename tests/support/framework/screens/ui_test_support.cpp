#include "ui_test_support.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "framework/screens/exception_handlers.h"
#include "ui/widgets/alt_letter_stop.h"

namespace {

QtMessageHandler gQtDefaultHandler = nullptr;

// The offscreen platform says so for every dialog; nothing to learn from it.
void QuietOffscreenNotices(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QStringLiteral("does not support propagateSizeHints"))) return;
  gQtDefaultHandler(type, context, message);
}

// The one application object of the test program, made only when tests run.
class FrameworkApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // A program linking both test helpers keeps the first application.
    if (QCoreApplication::instance() != nullptr) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    gQtDefaultHandler = qInstallMessageHandler(QuietOffscreenNotices);
    FApplication = std::make_unique<TQorApplication>(FArgc, FArgv);
    QApplication::setApplicationName(QStringLiteral("Mavrel QV"));
    // Text is entered as in the program.
    InstallKeyEntryFilters();
  }
  void TearDown() override { FApplication.reset(); }

 private:
  int FArgc = 1;
  char FName[24] = "framework_screens_tests";
  char* FArgv[2] = {FName, nullptr};
  std::unique_ptr<TQorApplication> FApplication;
};

const ::testing::Environment* const gApplication =
    ::testing::AddGlobalTestEnvironment(new FrameworkApplicationEnvironment);

// Waiters of OnNextModal that no dialog answered yet.
std::vector<QPointer<QTimer>>& PendingModalWaiters() {
  static std::vector<QPointer<QTimer>> waiters;
  return waiters;
}

// A waiter left over by one test (a dialog it expected not to come) must not
// act on the next test's dialogs, nor reach that test's finished locals.
class PendingModalWaitersCleaner : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo&) override { DropPendingModals(); }
};

const bool gCleanerAppended = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new PendingModalWaitersCleaner);
  return true;
}();

}  // namespace

void ShowActive(QWidget* window) {
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

void OnNextModal(std::function<void(QWidget* dialog)> action) {
  auto* timer = new QTimer();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, action = std::move(action)] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    action(dialog);
  });
  PendingModalWaiters().emplace_back(timer);
  timer->start();
}

std::string SaveScreenshot(QWidget* widget, const std::string& name) {
  // Beside the test program, wherever it is started from, unless the run
  // names a folder (a run as another user may not write there).
  const QString named = qEnvironmentVariable("TAX_SCREENSHOT_DIR");
  const QDir folder(!named.isEmpty() ? named : QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
  folder.mkpath(QStringLiteral("."));
  const QString path = folder.absoluteFilePath(QString::fromStdString(name) + QStringLiteral(".png"));
  EXPECT_TRUE(widget->grab().save(path)) << path.toStdString();
  return path.toStdString();
}

bool DropPendingModals() {
  bool any = false;
  for (QPointer<QTimer>& timer : PendingModalWaiters()) {
    if (timer && timer->isActive()) any = true;
    delete timer.data();
  }
  PendingModalWaiters().clear();
  return any;
}

bool RunEventsUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}
