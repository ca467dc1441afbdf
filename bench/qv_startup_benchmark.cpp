// QV's start, from the application object to the main window showing with an
// up-to-date tax database open through a scripted log-in, offscreen on the
// embedded engine in fresh data and config folders. The first run creates
// the database and brings it up to date; the second is measured and printed
// with and without the splash window's wait (target: under 1 s without).
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/files/program_info.h"
#include "ground/dbtesting/temp_folder.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/option_files.h"
#include "ground/values/str_holder_data_module.h"
#include "framework/screens/br_edit_forms.h"
#include "framework/screens/exception_dialog.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/splash_form.h"
#include "qv_main_window.h"
#include "bench_verdict.h"

namespace {

// QV's window whose log-in dialog answers with fixed parameter lines.
class TBenchMainWindow : public TQVMainWindow {
 public:
  TStringList LogInLines;

 protected:
  bool ShowLogInDialog(TStringList& params, bool) override {
    params = LogInLines;
    LogInLines.Clear();
    return params.Count() > 0;
  }
};

// The tax database's upgrade scripts as QV's App option file lists them.
void ListTaxScripts() {
  std::ifstream script(std::string(TAX_SOURCE_DIR) + "/schema/options/App.ism");
  const std::string prefix = "assign vns_Schema_Manager.";
  for (std::string line; std::getline(script, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    const std::string rest = line.substr(prefix.size());
    AppOptionsFile->WriteString("vns Schema Manager", rest.substr(0, rest.find(' ')), "-1");
  }
}

// One start: the long-lived objects, the window shown, the log-in and the
// open. Answers the milliseconds to the end of the objects and to the open.
std::pair<qint64, qint64> StartOnce(const TStringList& logIn) {
  QElapsedTimer clock;
  clock.start();
  auto strHolder = std::make_unique<TQorStrHolderDataModule>();
  auto window = std::make_unique<TBenchMainWindow>();
  auto brEditForm = std::make_unique<TQORBREditForm>();
  auto exceptionDialog = std::make_unique<TQORExceptionDialogForm>();
  const qint64 objects = clock.elapsed();
  window->ScriptFolder = TAX_SOURCE_DIR;
  window->show();
  QApplication::processEvents();
  window->LogInLines = logIn;
  window->FileOpenActionExecute();
  QApplication::processEvents();
  const qint64 open = clock.elapsed();
  if (!window->DatabaseConnected()) throw std::runtime_error("the database did not open");
  window->FileCloseActionExecute();
  return {objects, open};
}

}  // namespace

int main(int argc, char* argv[]) {
  bench::Verdict verdict("qv_startup_benchmark");
  db::testing::TempFolder home;
  for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
    setenv(variable, home.Path().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  SetProgramArguments(argc, argv);
  TQorApplication app(argc, argv);
  QApplication::setApplicationDisplayName("Tax Collection");
  TScriptedDialogService dialogs;
  SetDialogService(&dialogs);
  SetApplicationExceptionHandler([](const std::exception& error) { std::fprintf(stderr, "%s\n", error.what()); });
  StartOptionFiles([](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); });
  ListTaxScripts();
  int result = 0;
  try {
    AssignDefaults("vns", "<local>", "qv");
    DbAliasService->CreateDatabase("BENCH");
    TStringList logIn;
    logIn.Add("DATABASENAME=localhost:" + DbAliasService->AliasPath("BENCH"));
    logIn.Add("USERNAME=sysdba");
    logIn.Add("ALIASNAME=BENCH");
    logIn.Add("ALIASHOST=<local>");
    logIn.Add("ALIASHOSTNAME=localhost:BENCH");
    // The first run answers the update question and brings the schema up to date.
    dialogs.QueueMessageAnswer(mrYes);
    const auto first = StartOnce(logIn);
    std::printf("first run (creates the schema): %lld ms\n", static_cast<long long>(first.second));
    DecSplashDelay();
    const int splash = GetSplashDelay();
    const auto [objects, open] = StartOnce(logIn);
    const qint64 withSplash = std::max<qint64>(objects, splash) + (open - objects);
    std::printf("start to the open main window, without the splash wait: %lld ms (target under 1000 ms)\n",
                static_cast<long long>(open));
    std::printf("start to the open main window, with the splash wait of %d ms: %lld ms\n", splash,
                static_cast<long long>(withSplash));
    result = verdict.AtMost("start to the main window without the splash wait, ms", open, 1000) ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "failed: %s\n", error.what());
    result = 2;
  }
  SetApplicationExceptionHandler({});
  StopOptionFiles();
  SetDialogService(nullptr);
  return result;
}
