// QV's start as the program starts (qv_start_up), offscreen on the embedded
// engine in fresh data and config folders: from the process's first line to
// QV's main window shown with the tax database open through a scripted
// log-in, its data module connected and its first screen made. The database
// is made and brought up to date first, with the shipped App options; then
// each start runs in a process of its own, as a clerk starts QV. The median
// start without the splash window's wait is judged (target: under 1 s); the
// start with the wait is printed beside it.
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_verdict.h"
#include "data/storage/storage_access.h"
#include "embedded_local_server.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/options/option_upgrade_script.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/splash_form.h"
#include "ground/dbtesting/temp_folder.h"
#include "program/screens/qv_main_form.h"
#include "program/screens/vns_data_module.h"
#include "qv_start_up.h"

namespace {

constexpr const char* StartArgument = "--start";
constexpr int Starts = 5;

// QV's window whose log-in dialog answers with fixed parameter lines.
class TBenchMainForm : public TQVMainForm {
 public:
  TStringList LogInLines;

 protected:
  bool ShowLogInDialog(TStringList& params, bool) override {
    params = LogInLines;
    LogInLines.Clear();
    return params.Count() > 0;
  }
  bool SchemaBypassKeysHeld() const override { return false; }
};

std::unique_ptr<TBenchMainForm> NewBenchMainForm(const std::string& databasePath, const std::string& user) {
  auto window = std::make_unique<TBenchMainForm>();
  window->ScriptFolder = TAX_SOURCE_DIR;
  window->LogInLines.Add("DATABASENAME=" + databasePath);
  window->LogInLines.Add("USERNAME=" + user);
  window->LogInLines.Add("PASSWORD=");
  window->LogInLines.Add("ALIASNAME=BENCH");
  window->LogInLines.Add("ALIASHOST=<local>");
  window->LogInLines.Add("ALIASHOSTNAME=localhost:BENCH");
  return window;
}

// The shipped App options and the BENCH database, brought up to date by the
// administrator through File Open with the update question answered.
// Answers the database's path.
std::string MakeUpToDateDatabase() {
  TScriptedDialogService dialogs;
  SetDialogService(&dialogs);
  SetApplicationExceptionHandler([](const std::exception& error) { std::fprintf(stderr, "%s\n", error.what()); });
  StartOptionFiles([](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); });
  std::string path;
  try {
    // The server QV starts on.
    AssignDefaults("vns", LastSelectedServer(), "qv");
    // The task list, the screens' tools and the schema scripts, as installed.
    ApplyOptionUpgradeScript(*AppOptionsFile, std::string(TAX_SOURCE_DIR) + "/schema/options/App.ism");
    // The shipped report templates, which QV finds beside itself.
    AppOptionsFile->WriteString("Paths", "Reports", std::string(TAX_SOURCE_DIR) + "/resources/reports/");
    DbAliasService->CreateDatabase("BENCH");
    path = DbAliasService->AliasPath("BENCH");
    auto window = NewBenchMainForm(path, "SYSDBA");
    dialogs.QueueMessageAnswer(mrYes);
    window->FileOpenActionExecute();
    if (!window->DatabaseConnected()) throw std::runtime_error("the database was not brought up to date");
    window->FileCloseActionExecute();
  } catch (...) {
    SetApplicationExceptionHandler({});
    StopOptionFiles();
    SetDialogService(nullptr);
    throw;
  }
  SetApplicationExceptionHandler({});
  StopOptionFiles();
  SetDialogService(nullptr);
  return path;
}

// One start of QV, in this process, as the program starts, up to its first
// screen on the open database; prints the milliseconds to the long-lived
// objects made and to the first screen, and the splash delay of the start.
int StartQvOnce(char* program, const std::string& databasePath) {
  QElapsedTimer clock;
  clock.start();
  int argc = 1;
  char* argv[] = {program, nullptr};
  StartQvProcess(argc, argv);
  TQorApplication app(argc, argv);
  TQvStartUp startUp;
  if (!startUp.StartServices()) return 2;
  startUp.CreateUnderSplash([&databasePath] { return NewBenchMainForm(databasePath, "SYSDBA"); });
  const qint64 objects = clock.elapsed();
  TQVMainForm& window = startUp.ShowMainWindow();
  // As QV opens the database: once its message loop runs. The loop runs on
  // until the first screen stands on the open database, which is timed and
  // checked before the loop ends (its end closes the window).
  QTimer::singleShot(0, &window, [&window] { window.FileOpenActionExecute(); });
  qint64 firstScreen = -1;
  QTimer opened;
  QObject::connect(&opened, &QTimer::timeout, [&] {
    TVNSDataModule* data = window.DataModule();
    if (!window.DatabaseConnected() || !data || !data->Alerter() || !window.HostedForm() ||
        !window.HostedForm()->isVisible())
      return;
    firstScreen = clock.elapsed();
    window.FileCloseActionExecute();
    QApplication::quit();
  });
  opened.start(0);
  QTimer::singleShot(60000, &app, [] { QApplication::quit(); });
  app.exec();
  if (firstScreen < 0) {
    std::fprintf(stderr, "the main window did not open the database with its data module and first screen\n");
    return 2;
  }
  std::printf("START %lld %lld %d\n", static_cast<long long>(objects), static_cast<long long>(firstScreen),
              GetSplashDelay());
  std::fflush(stdout);
  return 0;
}

struct StartTimes {
  long long Objects = 0;
  long long FirstScreen = 0;
  int SplashDelay = 0;
};

// Runs this program for one start of QV and reads its times.
StartTimes TimeStart(const std::string& databasePath) {
  QProcess start;
  start.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  start.start(QCoreApplication::applicationFilePath(), {StartArgument, QString::fromStdString(databasePath)});
  if (!start.waitForFinished(120000)) {
    start.kill();
    start.waitForFinished();
    throw std::runtime_error("a start did not end within two minutes");
  }
  const QString output = QString::fromLocal8Bit(start.readAllStandardOutput());
  StartTimes times;
  for (const QString& line : output.split('\n')) {
    if (!line.startsWith("START ")) continue;
    const QStringList fields = line.split(' ');
    times = {fields.value(1).toLongLong(), fields.value(2).toLongLong(), fields.value(3).toInt()};
    if (start.exitCode() == 0) return times;
  }
  throw std::runtime_error("a start failed with exit code " + std::to_string(start.exitCode()));
}

}  // namespace

int main(int argc, char* argv[]) {
  // Each start's process too.
  bench::KeepLocalServerEmbedded();
  if (argc == 3 && std::strcmp(argv[1], StartArgument) == 0) return StartQvOnce(argv[0], argv[2]);

  bench::Verdict verdict("qv_startup_benchmark");
  db::testing::TempFolder home;
  for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
    setenv(variable, home.Path().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // QV's name and version: its option files are found by them.
  StartQvProcess(argc, argv);
  TQorApplication app(argc, argv);
  QApplication::setApplicationName("QV");
  QApplication::setApplicationDisplayName("Tax Collection");
  int result = 2;
  try {
    QElapsedTimer clock;
    clock.start();
    const std::string path = MakeUpToDateDatabase();
    std::printf("database made and brought up to date: %lld ms\n", static_cast<long long>(clock.elapsed()));
    // The starts wait for no splash; the wait is added to the figure after.
    setenv("QV_NO_SPLASH_WAIT", "1", 1);
    std::vector<long long> withoutWait;
    std::vector<long long> withWait;
    for (int start = 1; start <= Starts; ++start) {
      const StartTimes times = TimeStart(path);
      const long long waited = std::max<long long>(times.Objects, times.SplashDelay) + times.FirstScreen - times.Objects;
      std::printf("start %d: main window shown on the open database with its first screen in %lld ms "
                  "(long-lived objects %lld ms); with the splash wait of %d ms, %lld ms\n",
                  start, times.FirstScreen, times.Objects, times.SplashDelay, waited);
      withoutWait.push_back(times.FirstScreen);
      withWait.push_back(waited);
    }
    std::sort(withoutWait.begin(), withoutWait.end());
    std::sort(withWait.begin(), withWait.end());
    const long long median = withoutWait[Starts / 2];
    std::printf("median start to the first screen: %lld ms without the splash wait (target under 1000 ms), "
                "%lld ms with it\n",
                median, withWait[Starts / 2]);
    verdict.AtMost("start to the main window's first screen without the splash wait, median ms", median, 1000);
    result = verdict.ExitCode();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "failed: %s\n", error.what());
  }
  EndStorageUnit();
  return result;
}
