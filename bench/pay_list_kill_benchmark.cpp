// The pay list under kill -9. Lanes run at once, each on its own embedded
// database of the worked example's bills: half made the way QV makes a
// county's database (page size 4,096, forced writes as the engine leaves
// them, the schema applied on the open connection), half the way the tests
// make theirs (forced writes off). In each lane a child process posts lists
// of three bills through TQVTaxReceiptPayments::CommitPayments, one after
// another, and is killed with SIGKILL at a random moment; another child then
// opens the database and checks, per bill, that the levy lines paid equal
// the receipt lines and the receipts, and that every list is paid whole or
// not at all. Every fifth poster, before its kill, meets an engine keeping its
// locks in another folder reaching for the same file, which must be refused
// (two such engines damage the file). Prints the kills, the lists posted,
// any partial list and any such engine let in.
//
//   pay_list_kill_benchmark [KILLS [BILLS [LANES [SEED]]]]   (1,000, 40,000, 4, random)
//
// The children are this program again: "post DATABASE [LANE LANES]" and
// "check DATABASE";
// "make DATABASE qv|tests BILLS" makes a lane's database alone.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "bench_tax_storage.h"
#include "bench_verdict.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "support/data/procedures/worked_example.h"
#include "support/schema/tax_schema.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"

namespace {

namespace fs = std::filesystem;
using bench::RunSql;

constexpr int ListSize = 3;

// ---- the children ---------------------------------------------------------

// Posts lists of three bills until killed: list i pays bills 3i+1 to 3i+3,
// and of `lanes` posters on one database this one posts the lists i with
// i mod lanes = lane, from the one after its last receipt on.
int Post(const std::string& path, int lane, int lanes) {
  UserOptionsFile = std::make_unique<TMavrelIniFile>(path + ".user.ini", "Usr");
  TStorage& storage = bench::OpenTaxStorage(path);
  auto rights = std::make_unique<TQorIbxAuthDataModule>(storage.Database(), "qv");
  QorIbxAuthDataModule = rights.get();
  int list = lane;
  {
    auto query = storage.GetNewQuery();
    query->SetSql("select coalesce(max(TAXBILLID), 0) from QV_JXTAXRECEIPTS where mod((TAXBILLID - 1) / " +
                  std::to_string(ListSize) + ", " + std::to_string(lanes) + ") = " + std::to_string(lane));
    query->Execute();
    const int last = query->Fields(0).AsInteger();
    query->Close();
    if (last > 0) list = (last - 1) / ListSize + lanes;
  }
  std::fputs(".", stdout);
  std::fflush(stdout);
  for (;; list += lanes) {
    TQVTaxReceiptPayments payList;
    payList.SetMode(1);
    for (int bill = list * ListSize + 1; bill <= (list + 1) * ListSize; ++bill) {
      bool already = false;
      payList.AddPayment("12-345-" + std::to_string(bill), "W24", already);
    }
    payList.CommitPayments();
    storage.ClearModels();
  }
}

struct TBillMoney {
  std::string LinesPaid = "0";
  std::string ReceiptLines = "0";
  std::string ReceiptsTax = "0";
  int Receipts = 0;
};

// Writes "OK lists" or "FAULT what".
int Check(const std::string& path) {
  db::Database database;
  db::testing::UseTestDatabase(database, path);
  database.Connect();
  db::Transaction transaction(database);
  transaction.Start();
  std::map<int, TBillMoney> bills;
  int last = 0;
  {
    db::Statement query(database, "select coalesce(max(TAXBILLID), 0) from QV_JXTAXRECEIPTS", &transaction);
    query.Execute();
    last = query.Fields(0).AsInteger();
    query.Close();
  }
  const std::string upTo = std::to_string(last + 10 * ListSize);
  const auto read = [&](const std::string& sql, auto store) {
    db::Statement query(database, sql, &transaction);
    for (query.Execute(); !query.Eof(); query.Next()) store(bills[query.Fields(0).AsInteger()], query);
    query.Close();
  };
  read("select TAXBILLID, sum(PAID_CURRENT) from TAXBILLDETAILS where TAXBILLID <= " + upTo +
           " group by TAXBILLID having sum(PAID_CURRENT) <> 0",
       [](TBillMoney& bill, db::Statement& q) { bill.LinesPaid = q.Fields(1).AsString(); });
  read("select TAXBILLID, sum(PAYMENT) from QV_TAXRECEIPTDETAILS group by TAXBILLID",
       [](TBillMoney& bill, db::Statement& q) { bill.ReceiptLines = q.Fields(1).AsString(); });
  read("select TAXBILLID, sum(TAXPAID + ADMINFEEPAID), count(*) from QV_JXTAXRECEIPTS group by TAXBILLID",
       [](TBillMoney& bill, db::Statement& q) {
         bill.ReceiptsTax = q.Fields(1).AsString();
         bill.Receipts = q.Fields(2).AsInteger();
       });
  int infos = 0;
  {
    db::Statement query(database, "select count(*) from TAXRECEIPTINFO", &transaction);
    query.Execute();
    infos = query.Fields(0).AsInteger();
    query.Close();
  }
  transaction.Commit();
  database.Disconnect();

  std::string fault;
  int receipts = 0;
  std::map<int, int> paidInList;
  for (const auto& [bill, money] : bills) {
    receipts += money.Receipts;
    if (money.LinesPaid != money.ReceiptLines || money.ReceiptLines != money.ReceiptsTax || money.Receipts > 1)
      fault += "bill " + std::to_string(bill) + ": levy lines paid " + money.LinesPaid + ", receipt lines " +
               money.ReceiptLines + ", receipts " + std::to_string(money.Receipts) + " of " + money.ReceiptsTax + "; ";
    if (money.Receipts > 0) ++paidInList[(bill - 1) / ListSize];
  }
  for (const auto& [list, paid] : paidInList)
    if (paid != ListSize)
      fault += "list of bills " + std::to_string(list * ListSize + 1) + " to " + std::to_string(list * ListSize + 3) +
               ": " + std::to_string(paid) + " paid; ";
  if (infos != receipts)
    fault += std::to_string(infos) + " receipt info rows for " + std::to_string(receipts) + " receipts; ";
  if (!fault.empty()) {
    std::printf("FAULT %s", fault.c_str());
    return 1;
  }
  std::printf("OK %d", receipts / ListSize);
  return 0;
}

// ---- the parent -----------------------------------------------------------

std::string Self;

struct TChild {
  pid_t Pid = 0;
  int Out = -1;
};

// This program again with `arguments`, its engine's lock memory in a folder
// of its own (a killed engine can leave it held).
TChild Start(const std::vector<std::string>& arguments, const fs::path& lockFolder) {
  fs::create_directories(lockFolder);
  std::vector<std::string> words{Self};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string lock = "FIREBIRD_LOCK=" + lockFolder.string();
  int output[2];
  if (pipe(output) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    dup2(output[1], STDOUT_FILENO);
    close_range(STDERR_FILENO + 1, ~0U, 0);
    putenv(const_cast<char*>(lock.c_str()));
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(output[1]);
  return {pid, output[0]};
}

std::string ReadAll(int fd) {
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
  close(fd);
  return said;
}

// A database of `bills` bills the way `road` makes it.
void MakeDatabase(const std::string& path, const std::string& road, int bills) {
  db::Database database;
  if (road == "qv") {
    db::testing::UseTestDatabase(database, path);
    database.CreateDatabase(4096);
  } else {
    db::testing::CreateTestDatabase(database, path);
  }
  RunTaxSchemaScripts(database);
  AddWorkedExample(database, 0);
  for (int first = 1; first <= bills; first += 2000)
    RunSql(database, WorkedExampleBillsSql(first, std::min(2000, bills - first + 1)));
  RunSql(database,
         "insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, CASHDRAWERYN, "
         "INHERENTYN, PAYMENTCATEGORYID) values (1, 'CASH', 'Cash', 'Y', 'N', 1)");
  RunSql(database, "insert into sy_ath_groups_users values ('QV_STAFF', 'SYSDBA')");
  database.Disconnect();
}

struct TLaneResult {
  std::string Road;
  int Kills = 0;
  int Lists = 0;
  int Faults = 0;
  std::string FirstFault;
  // What posters that ended before their kill said.
  std::vector<std::string> Ended;
  // Engines of another lock folder that reached for the file meanwhile, and
  // those that were not refused.
  int OtherEngines = 0;
  int OtherEnginesLetIn = 0;
};

void RunLane(const std::string& path, const fs::path& locks, int kills, unsigned seed, TLaneResult& result) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfter(0, 400);
  for (int round = 0; round < kills; ++round) {
    const fs::path lockFolder = locks / ("post-" + std::to_string(round));
    const TChild poster = Start({"post", path}, lockFolder);
    char ready = 0;
    const bool started = read(poster.Out, &ready, 1) == 1;
    if (started) std::this_thread::sleep_for(std::chrono::milliseconds(killAfter(random)));
    if (started && round % 5 == 4) {
      // Another engine, its locks in a folder of its own, reaches for the
      // file the poster has open: it must be refused, never open it.
      const fs::path otherLocks = locks / ("other-" + std::to_string(round));
      const TChild other = Start({"check", path}, otherLocks);
      const std::string said = ReadAll(other.Out);
      int otherStatus = 0;
      waitpid(other.Pid, &otherStatus, 0);
      fs::remove_all(otherLocks);
      ++result.OtherEngines;
      if (said.find("is open in another program") == std::string::npos) ++result.OtherEnginesLetIn;
    }
    kill(-poster.Pid, SIGKILL);
    kill(poster.Pid, SIGKILL);
    int status = 0;
    waitpid(poster.Pid, &status, 0);
    const std::string said = ReadAll(poster.Out);
    fs::remove_all(lockFolder);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && started)
      ++result.Kills;
    else
      result.Ended.push_back(said.empty() ? "(nothing said)" : said);

    const fs::path checkLocks = locks / ("check-" + std::to_string(round));
    const TChild checker = Start({"check", path}, checkLocks);
    const std::string verdict = ReadAll(checker.Out);
    waitpid(checker.Pid, &status, 0);
    fs::remove_all(checkLocks);
    if (verdict.starts_with("OK ")) {
      result.Lists = std::stoi(verdict.substr(3));
    } else {
      ++result.Faults;
      if (result.FirstFault.empty()) result.FirstFault = verdict;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Self = fs::canonical("/proc/self/exe").string();
  if ((argc == 3 || argc == 5) && std::string(argv[1]) == "post") {
    try {
      return argc == 3 ? Post(argv[2], 0, 1) : Post(argv[2], std::stoi(argv[3]), std::stoi(argv[4]));
    } catch (const std::exception& error) {
      std::printf("E%s", error.what());
      return 1;
    }
  }
  if (argc == 5 && std::string(argv[1]) == "make") {
    MakeDatabase(argv[2], argv[3], std::stoi(argv[4]));
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "check") {
    try {
      return Check(argv[2]);
    } catch (const std::exception& error) {
      std::printf("FAULT the check failed: %s", error.what());
      return 1;
    }
  }
  const int kills = argc > 1 ? std::stoi(argv[1]) : 1000;
  const int bills = argc > 2 ? std::stoi(argv[2]) : 40000;
  const int lanes = argc > 3 ? std::stoi(argv[3]) : 4;
  const unsigned seed = argc > 4 ? static_cast<unsigned>(std::stoul(argv[4])) : std::random_device()();
  std::printf("seed %u\n", seed);
  bench::Verdict verdict("pay_list_kill_benchmark");
  db::testing::TempFolder folder;
  std::vector<TLaneResult> results(static_cast<size_t>(lanes));
  std::vector<std::string> paths;
  for (const std::string road : {"qv", "tests"}) {
    const std::string made = folder.File(road + "-made.fdb");
    std::printf("making the %s road's database of %d bills\n", road.c_str(), bills);
    std::fflush(stdout);
    MakeDatabase(made, road, bills);
  }
  for (int lane = 0; lane < lanes; ++lane) {
    const std::string road = lane % 2 == 0 ? "qv" : "tests";
    results[static_cast<size_t>(lane)].Road = road;
    const std::string path = folder.File("lane-" + std::to_string(lane) + ".fdb");
    fs::copy_file(folder.File(road + "-made.fdb"), path);
    paths.push_back(path);
  }
  std::vector<std::thread> running;
  for (int lane = 0; lane < lanes; ++lane)
    running.emplace_back(RunLane, paths[static_cast<size_t>(lane)],
                         fs::path(folder.File("locks-" + std::to_string(lane))), (kills + lanes - 1) / lanes,
                         seed + 7919u * static_cast<unsigned>(lane), std::ref(results[static_cast<size_t>(lane)]));
  for (std::thread& lane : running) lane.join();

  int killed = 0, faults = 0, letIn = 0;
  for (size_t lane = 0; lane < results.size(); ++lane) {
    const TLaneResult& result = results[lane];
    std::printf(
        "lane %zu (%s road): %d kills, %d lists posted, %d partial%s%s; %d of %d engines of another lock "
        "folder let in\n",
        lane, result.Road.c_str(), result.Kills, result.Lists, result.Faults, result.FirstFault.empty() ? "" : ": ",
        result.FirstFault.c_str(), result.OtherEnginesLetIn, result.OtherEngines);
    for (const std::string& said : result.Ended) std::printf("  a poster ended by itself: %s\n", said.c_str());
    killed += result.Kills;
    faults += result.Faults;
    letIn += result.OtherEnginesLetIn;
  }
  std::printf("%d kills in all, %d found a partial list\n", killed, faults);
  verdict.AtLeast("kills during pay-list posting", killed, kills);
  verdict.AtMost("kills that left a partial list", faults, 0);
  verdict.AtMost("engines of another lock folder let in beside a poster", letIn, 0);
  return verdict.ExitCode();
}
