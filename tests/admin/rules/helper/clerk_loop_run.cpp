// A clerk who posts receipts in a loop, logging in again whenever the
// database is lost under him, for tests that restore meanwhile:
//   clerk_loop_run METADATA TARGET USER PASSWORD
// With METADATA "-" TARGET is the database's name; else TARGET is an alias
// of the server of the metadata database METADATA, looked up at each log-in.
// A posting draws the next receipt number, writes the receipt (a payment on
// the next bill) and its number with a token of its own in CLERK_RECEIPTS,
// in one transaction; once committed it says "P <token> <number> <cents>".
// An open refused says "R <words>", a posting or an open that fails
// otherwise "E <words>". Ends at the end of its input. With CLERK_STOP_AT
// set to N, it stops itself (SIGSTOP) inside its Nth posting, all of it
// written but not committed, until it is let go on (SIGCONT).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include <signal.h>
#include <unistd.h>

#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/database_location.h"
#include "ground/db/restore_resume.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/currency.h"

namespace {

void Say(const std::string& line) {
  std::string flat = line;
  for (char& c : flat)
    if (c == '\n') c = ' ';
  std::printf("%s\n", flat.c_str());
  std::fflush(stdout);
}

std::string AliasPath(const std::string& metadata, const std::string& alias, const std::string& user,
                      const std::string& password) {
  db::Database database;
  database.SetDatabaseName(metadata);
  database.SetParam("user_name", user);
  database.SetParam("password", password);
  database.Connect();
  db::Transaction transaction(database);
  db::Statement query(database, "select ALIAS_PATH from DB_ALIASES where ALIAS_NAME = :ALIAS", &transaction);
  query.ParamByName("ALIAS").SetString(alias);
  query.Execute();
  const std::string path = query.Eof() ? std::string() : query.Fields(0).AsString();
  query.Close();
  transaction.Commit();
  database.Disconnect();
  const std::string server = db::SplitDatabaseName(metadata).server;
  return server.empty() ? path : server + ":" + path;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const std::string metadata = argv[1];
  const std::string target = argv[2];
  const std::string user = argv[3];
  const std::string password = argv[4];
  std::atomic<bool> stop = false;
  std::thread input([&stop] {
    for (std::string line; std::getline(std::cin, line);) {
    }
    stop = true;
  });
  long token = static_cast<long>(getpid()) * 1000000;
  int bill = 0;
  const char* stopAt = std::getenv("CLERK_STOP_AT");
  const long stopAtPosting = stopAt ? std::atol(stopAt) : 0;
  long postings = 0;
  while (!stop) {
    db::Database database;
    try {
      const std::string name = metadata == "-" ? target : AliasPath(metadata, target, user, password);
      database.SetDatabaseName(name);
      // As the program: a restore killed before the alias moved left the
      // database the alias still names.
      if (metadata != "-")
        db::SetRestoreResumeCheck(database, [=] { return AliasPath(metadata, target, user, password) == name; });
      database.SetParam("user_name", user);
      if (!password.empty()) database.SetParam("password", password);
      database.Connect();
    } catch (const db::EDatabaseError& error) {
      Say((error.IsException("E_RESTORE_UNDER_WAY") ? "R " : "E ") + std::string(error.what()));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    try {
      while (!stop) {
        ++token;
        db::Transaction transaction(database);
        transaction.Start();
        db::Statement draw(database, "execute procedure TAX_RULES.NEXT_RECEIPT_NUMBER", &transaction);
        draw.Execute();
        const int number = draw.Fields(0).AsInteger();
        const std::string prefix = draw.Fields(1).AsString();
        const std::string shown = draw.Fields(2).AsString();
        draw.Close();
        ++bill;
        db::Statement receipt(database,
                              "insert into QV_JXTAXRECEIPTS (UIRECEIPTNBR, RECEIPTTYPE, TAXBILLID, COMPUTATIONPAYMENT, "
                              "LASTEDITDATE, LASTEDITUSER) values (:NBR, 'R', :BILL, :PAID, current_timestamp, "
                              "current_user) returning TAXRECEIPTID",
                              &transaction);
        receipt.ParamByName("NBR").SetString(shown);
        receipt.ParamByName("BILL").SetInt32(bill);
        const int64_t cents = 10000 + token % 97 * 100 + 25;
        receipt.ParamByName("PAID").SetCurrency(Currency::FromRaw(cents * 100));
        receipt.Execute();
        const int receiptId = receipt.Fields(0).AsInteger();
        receipt.Close();
        db::Statement info(database,
                           "insert into TAXRECEIPTINFO (TAXRECEIPTID, RECEIPTSEQUENCENBR, RECEIPTPREFIX) values "
                           "(:ID, :SEQ, :PREFIX)",
                           &transaction);
        info.ParamByName("ID").SetInt32(receiptId);
        info.ParamByName("SEQ").SetInt32(number);
        info.ParamByName("PREFIX").SetString(prefix);
        info.Execute();
        info.Close();
        db::Statement write(database, "insert into CLERK_RECEIPTS (TOKEN, NBR) values (:TOKEN, :NBR)", &transaction);
        write.ParamByName("TOKEN").SetInt64(token);
        write.ParamByName("NBR").SetInt32(number);
        write.Execute();
        write.Close();
        if (++postings == stopAtPosting) raise(SIGSTOP);
        transaction.Commit();
        Say("P " + std::to_string(token) + " " + std::to_string(number) + " " + std::to_string(cents));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    } catch (const std::exception& error) {
      Say(std::string("E ") + error.what());
    }
    try {
      database.Disconnect();
    } catch (const std::exception&) {
    }
  }
  input.join();
  return 0;
}
