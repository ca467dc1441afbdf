// QV's main screens and wizards opened as a clerk opens them, offscreen, on a
// tax database of 100,000 bills (or the count given) of a period with its
// unit control row: the task list's screens by their keys or a click (Tax
// Receipts F4, Pay List F9, Tax Bills F3, Parcels F5, Tax Roll Setup,
// Denials, Overview), the tools of the screens (the roll load wizard, Post
// E-Payments, the payoff calculator) and File > Export > Export Tax Rolls.
// Each is opened three times; the first and the best wall-clock time and
// their processor time are printed, and the first must be at most 0.5 s.
#include <stdlib.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "bench_verdict.h"
#include "data/storage/storage_access.h"
#include "embedded_local_server.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/options/option_upgrade_script.h"
#include "framework/screens/br_edit_forms.h"
#include "framework/screens/exception_dialog.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/qor_main_form.h"
#include "framework/screens/tool_window_host.h"
#include "ground/db/database.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/str_holder_data_module.h"
#include "program/screens/qv_main_form.h"
#include "support/schema/tax_bill_builder.h"

namespace {

// QV's window whose log-in dialog answers with fixed parameter lines.
class TBenchMainForm : public TQVMainForm {
 public:
  TStringList LogInLines;

 protected:
  bool ShowLogInDialog(TStringList& params, bool) override {
    params = LogInLines;
    return params.Count() > 0;
  }
  bool SchemaBypassKeysHeld() const override { return false; }
};

// The period's unit with its control row and penalty day, and the authorities
// a roll load needs.
void AddUnitAndControlRow(db::Database& database) {
  for (const char* authority : {"('ADMIN FEE', 'Admin fee', 1)", "('UNKNOWN', 'Unknown', 2)"})
    bench::RunSql(database, std::string("update or insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, "
                                        "UISORTORDER) values ") + authority + " matching (AUTHORITYCODE)");
  bench::RunSql(database, "update or insert into TAXUNITS (TAXUNIT, UNITNAME) values ('01', 'ALDEN TOWNSHIP')");
  bench::RunSql(database,
                "insert into TAXUNITCONTROL (RECORDID, TAXUNIT, VILLAGECODE, TAXPERIOD, ADMINFEETAXID, "
                "SENDPAYMENTTO_1, SENDPAYMENTTO_2, SENDPAYMENTTO_3, SENDPAYMENTTO_4, TAXROLLDATE, CALCBILLSDATE, "
                "SETTLEMENTIMPORTDATE, SETTLEMENTFINALIZEDDATE, ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR, "
                "ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR, "
                "COLLECTAUTHDATE, BEGINPENALTYDATE) values (0, '01', '', 'W24', 0, '', '', '', '', '2024-12-01', "
                "'1899-12-30', '1899-12-30', '1899-12-30', '', '', '', '', '', '', '', '1899-12-30', '2025-02-15')");
}

// A clerk of the staff with the groups' privileges granted, as the security
// screens grant them.
void GiveClerkTheGrants(db::Database& database) {
  bench::RunSql(database, "insert into sy_ath_users (user_code, first_name, last_name) values ('CLERK', 'Ann', 'Clerk')");
  for (const char* group : {"QV_ADMINS", "QV_STAFF"})
    bench::RunSql(database, std::string("insert into sy_ath_groups_users (group_code, user_code) values ('") + group +
                                "', 'CLERK')");
  std::vector<std::string> grants;
  database.DefaultTransaction().Start();
  {
    db::Statement query(database, "select SQL_LINE from SY_ATH_PRIVILEGE_GRANTS", &database.DefaultTransaction());
    for (query.Execute(); !query.Eof(); query.Next()) grants.push_back(query.Fields(0).AsString());
  }
  database.DefaultTransaction().Commit();
  for (const std::string& grant : grants) bench::RunSql(database, grant);
}

struct Timing {
  qint64 ms = 0;
  double cpu = 0;
};

// The time from the clerk's action to the window shown and its pending
// events handled. A modal window opened by the action is timed when it
// shows and closed there.
Timing TimeOpen(TQVMainForm& window, const std::function<void()>& action, std::string& shown) {
  QElapsedTimer clock;
  Timing timing;
  shown.clear();
  bool modalTimed = false;
  std::clock_t cpuStart = 0;
  QTimer modalWatch;
  modalWatch.setInterval(0);
  QObject::connect(&modalWatch, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || !dialog->isVisible() || dialog == &window) return;
    timing = {clock.elapsed(), static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC};
    modalTimed = true;
    shown = dialog->metaObject()->className();
    modalWatch.stop();
    dialog->close();
  });
  modalWatch.start();
  cpuStart = std::clock();
  clock.start();
  action();
  QApplication::processEvents();
  modalWatch.stop();
  if (!modalTimed) {
    timing = {clock.elapsed(), static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC};
    shown = window.HostedClassName();
  }
  return timing;
}

int TaskIndex(TQVMainForm& window, const std::string& caption) {
  for (int i = 0; i < window.lbTasks->count(); ++i)
    if (window.lbTasks->item(i)->text().toStdString() == caption) return i;
  throw std::runtime_error("no task " + caption);
}

int ToolIndex(TQVMainForm& window, const std::string& caption) {
  const auto& tools = window.RelatedItems().Tools;
  for (size_t i = 0; i < tools.size(); ++i)
    if (tools[i].Caption == caption) return static_cast<int>(i);
  throw std::runtime_error("no tool " + caption);
}

}  // namespace

int main(int argc, char* argv[]) {
  bench::KeepLocalServerEmbedded();
  bench::Verdict verdict("qv_screen_open_benchmark");
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  const int billCount = argc > 1 ? std::atoi(argv[1]) : 100000;
  db::testing::TempFolder home;
  for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
    setenv(variable, home.Path().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  SetProgramArguments(argc, argv);
  StartStorageUnit();
  TQorApplication app(argc, argv);
  QApplication::setApplicationDisplayName("Tax Collection");
  TScriptedDialogService dialogs;
  SetDialogService(&dialogs);
  SetApplicationExceptionHandler([](const std::exception& error) { std::fprintf(stderr, "%s\n", error.what()); });
  StartOptionFiles([](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); });
  int result = 0;
  try {
    AssignDefaults("vns", "<local>", "qv");
    // The shipped App options: the task list, the screens' tools and the schema scripts.
    ApplyOptionUpgradeScript(*AppOptionsFile, std::string(TAX_SOURCE_DIR) + "/schema/options/App.ism");
    // The shipped report templates, which QV finds beside itself, for the screens' report lists.
    AppOptionsFile->WriteString("Paths", "Reports", std::string(TAX_SOURCE_DIR) + "/resources/reports/");
    DbAliasService->CreateDatabase("BENCH");
    const std::string path = DbAliasService->AliasPath("BENCH");
    auto strHolder = std::make_unique<TQorStrHolderDataModule>();
    auto window = std::make_unique<TBenchMainForm>();
    SetQorMainWindow(window.get());
    auto brEditForm = std::make_unique<TQORBREditForm>();
    auto exceptionDialog = std::make_unique<TQORExceptionDialogForm>();
    window->ScriptFolder = TAX_SOURCE_DIR;
    window->AppCode = "qv";
    window->LogInLines.Add("DATABASENAME=" + path);
    window->LogInLines.Add("USERNAME=sysdba");
    window->LogInLines.Add("ALIASNAME=BENCH");
    window->LogInLines.Add("ALIASHOST=<local>");
    window->LogInLines.Add("ALIASHOSTNAME=localhost:BENCH");
    window->show();
    // The first open answers the update question and brings the schema up to date.
    dialogs.QueueMessageAnswer(mrYes);
    window->FileOpenActionExecute();
    if (!window->DatabaseConnected()) throw std::runtime_error("the database did not open");
    window->FileCloseActionExecute();
    {
      db::Database database;
      db::testing::UseTestDatabase(database, path);
      // The program made the file to wait for the disk at every page written;
      // the county's rows are written without, as a restore writes them.
      database.SetParam("force_write", "0");
      database.Connect();
      BuildTaxBills(database, billCount, "W24");
      AddUnitAndControlRow(database);
      GiveClerkTheGrants(database);
    }
    std::printf("%d bills made\n", billCount);
    window->LogInLines.Clear();
    window->LogInLines.Add("DATABASENAME=" + path);
    window->LogInLines.Add("USERNAME=CLERK");
    window->LogInLines.Add("PASSWORD=");
    window->LogInLines.Add("ALIASNAME=BENCH");
    window->LogInLines.Add("ALIASHOST=<local>");
    window->LogInLines.Add("ALIASHOSTNAME=localhost:BENCH");
    window->FileOpenActionExecute();
    if (!window->DatabaseConnected()) throw std::runtime_error("the database did not open");
    QApplication::processEvents();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) std::printf("the main window is not active\n");
    for (int i = 0; i < window->lbTasks->count(); ++i)
      std::printf("task: %s\n", window->lbTasks->item(i)->text().toStdString().c_str());

    TQVMainForm& main = *window;
    const auto key = [&main](Qt::Key k) { return [&main, k] { QTest::keyClick(main.lbTasks, k); }; };
    const auto task = [&main](const char* caption) {
      return [&main, caption] { main.TaskClick(TaskIndex(main, caption)); };
    };
    // A tool of the screen a task opens: the screen first, untimed.
    const auto tool = [&main](const char* screen, const char* caption) {
      return [&main, screen, caption] {
        main.TaskClick(TaskIndex(main, screen));
        QApplication::processEvents();
        return ToolIndex(main, caption);
      };
    };
    struct Opening {
      const char* name;
      std::function<void()> prepare;  // untimed
      std::function<void()> open;
    };
    int toolIndex = -1;
    const auto toolOf = [&](const char* screen, const char* caption) {
      return std::function<void()>([&toolIndex, prepare = tool(screen, caption)] { toolIndex = prepare(); });
    };
    const auto clickTool = [&main, &toolIndex] { main.ToolClick(toolIndex); };
    const auto overview = [&main] { main.SetOverviewform(); };
    const Opening openings[] = {
        {"Tax Receipts (F4)", overview, key(Qt::Key_F4)},
        {"Pay List (F9)", overview, key(Qt::Key_F9)},
        {"Tax Bills (F3)", overview, key(Qt::Key_F3)},
        {"Parcels (F5)", overview, key(Qt::Key_F5)},
        {"Tax Roll Setup", overview, task("Tax Roll Setup")},
        {"Denials", overview, task("Denials")},
        {"Overview (F2)", [&main] { main.TaskClick(TaskIndex(main, "Tax Bills")); }, key(Qt::Key_F2)},
        {"Load Tax Roll Data wizard", toolOf("Tax Roll Setup", "Load Tax Roll Data"), clickTool},
        {"Post E-Payments", toolOf("Tax Bills", "Post E-Payments"), clickTool},
        {"Payoff Calculator", toolOf("Tax Bills", "Payoff Calculator"), clickTool},
        {"Create/Clone a Tax Period", toolOf("Tax Roll Setup", "Create/Clone a Tax Period"), clickTool},
        {"Export Tax Rolls", overview, [&main] { main.findChild<QAction*>("QVFileExportTaxRollsAction")->trigger(); }},
    };
    for (const Opening& opening : openings) {
      Timing first{-1, 0};
      Timing best{-1, 0};
      std::string shown;
      for (int round = 0; round < 3; ++round) {
        opening.prepare();
        QApplication::processEvents();
        const Timing timing = TimeOpen(main, opening.open, shown);
        if (round == 0) first = timing;
        if (best.ms < 0 || timing.ms < best.ms) best = timing;
      }
      std::printf("%-26s first %5lld ms (processor %.3f s), best of 3 %5lld ms (processor %.3f s): %s\n",
                  opening.name, static_cast<long long>(first.ms), first.cpu, static_cast<long long>(best.ms),
                  best.cpu, shown.c_str());
      // The first opening of the session is the one the clerk waits for.
      verdict.AtMost(std::string("first opening of ") + opening.name + ", s", first.ms / 1000.0, 0.5);
    }
    main.CloseAllForms();
    window->FileCloseActionExecute();
    result = verdict.ExitCode();
    SetQorMainWindow(nullptr);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "failed: %s\n", error.what());
    result = 2;
  }
  SetApplicationExceptionHandler({});
  StopOptionFiles();
  SetDialogService(nullptr);
  EndStorageUnit();
  return result;
}
