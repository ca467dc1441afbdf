// What each group's log-in reaches with a client of its own: the receipt
// series (its counter, the counter's holder, the numbers given) is written by
// its procedures alone, the event log is only added to, every table is
// written as the groups' rights give it and no further, and a transaction
// prepared in two phases and left does not outlive the save or the schema
// update after it. Run on the test run's Firebird server, or without one on
// the embedded engine.
#include <gtest/gtest.h>

#include <ibase.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/services/security/privilege_grant_run.h"
#include "ground/db/detail/database_impl.h"
#include "ground/db/detail/firebird_api.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "users_of_one_database.h"

namespace {

class ReceiptSeriesRightsTest : public UsersOfOneDatabaseTest {
 protected:
  void SetUp() override {
    UsersOfOneDatabaseTest::SetUp();
    GivenAccounts({"QVLOOKER", "QVSTAFFER", "QVSECADMIN"});
    Looker = Name("QVLOOKER");
    Staffer = Name("QVSTAFFER");
    Admin = Name("QVSECADMIN");
    GivenDatabase("tax.fdb");
    Execute(Owner(), {"insert into SY_ATH_USERS values ('" + Looker + "', 'L', 'L')",
                      "insert into SY_ATH_USERS values ('" + Staffer + "', 'S', 'S')",
                      "insert into SY_ATH_USERS values ('" + Admin + "', 'A', 'A')",
                      "insert into SY_ATH_GROUPS_USERS values ('QV_PUBLIC', '" + Looker + "')",
                      "insert into SY_ATH_GROUPS_USERS values ('QV_STAFF', '" + Staffer + "')",
                      "insert into SY_ATH_GROUPS_USERS values ('sy_admins', '" + Admin + "')",
                      // Receipt E0001041, the last number the counter gave.
                      "update JX_RECEIPTCOUNTER set LASTSEQUENCENBR = 1041 where COUNTERID = 1",
                      "insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, RECEIPTTYPE, TAXPERIOD, "
                      "AMOUNTRECEIVED) values (1041, 'E0001041', 'R', 'W24', 100)",
                      "insert into TAXRECEIPTINFO (TAXRECEIPTID, RECEIPTSEQUENCENBR, RECEIPTPREFIX) "
                      "values (1041, 1041, 'E')",
                      "insert into SY_EVT_ENTRIES (ENTRY_TYPE, ENTRY_SOURCE, ENTRY_CATEGORY, ENTRY_SUBCATEGORY, "
                      "ENTRY_DESCRIPTION) values ('I', 'QV', 'Import', '', 'Tax roll loaded')"});
    GrantAs(Owner());
  }

  // What the series and the log hold, as the owner reads them.
  std::string Series() const {
    std::string state;
    for (const char* sql : {"select LASTSEQUENCENBR from JX_RECEIPTCOUNTER",
                            "select coalesce(WORKSTATION, '') || '/' || coalesce(HOLDERUSER, '') "
                            "from JX_RECEIPTCOUNTER_HOLDER",
                            "select list(UIRECEIPTNBR) from QV_JXTAXRECEIPTS",
                            "select list(RECEIPTSEQUENCENBR || RECEIPTPREFIX) from TAXRECEIPTINFO",
                            "select list(UIRECEIPTNBR) from JX_RECEIPTNUMBERS",
                            "select list(ENTRY_ID || ENTRY_USER || ENTRY_DESCRIPTION) from SY_EVT_ENTRIES"})
      for (const std::string& value : Column(sql)) state += value + "|";
    return state;
  }

  std::string Looker, Staffer, Admin;
};

// Started, run and prepared (the first of two phases) on Session's
// attachment; its number.
int64_t Prepare(db::Database& session, const std::vector<std::string>& statements,
                Firebird::ITransaction** prepared = nullptr) {
  db::detail::Status status;
  Firebird::IAttachment* attachment = session.Impl().Attachment();
  Firebird::ITransaction* transaction = attachment->startTransaction(status.get(), 0, nullptr);
  status.Check();
  for (const std::string& sql : statements) {
    attachment->execute(status.get(), transaction, 0, sql.c_str(), 3, nullptr, nullptr, nullptr, nullptr);
    status.Check(sql);
  }
  const unsigned char items[] = {isc_info_tra_id, isc_info_end};
  unsigned char buffer[16] = {};
  transaction->getInfo(status.get(), sizeof items, items, sizeof buffer, buffer);
  status.Check();
  const int64_t id = isc_portable_integer(buffer + 3, static_cast<short>(isc_portable_integer(buffer + 1, 2)));
  transaction->prepare(status.get(), 0, nullptr);
  status.Check();
  if (prepared) *prepared = transaction;
  return id;
}

// Prepared so, and the attachment ends without ending it: it waits in limbo.
int64_t PrepareAndLeave(std::unique_ptr<db::Database> session, const std::vector<std::string>& statements) {
  // Never released: a release would roll it back.
  const int64_t id = Prepare(*session, statements);
  session->Disconnect();
  return id;
}

// The transaction taken over by Session and committed: "" when it was.
std::string CommitTakenOver(db::Database& session, int64_t id) {
  try {
    return session.EndLimboTransaction(id, db::TransactionAction::Commit) ? "" : "not in limbo";
  } catch (const std::exception& error) {
    return error.what();
  }
}

// A clerk's own client neither sets the counter back, nor deletes it, nor
// names another holder, nor gives a receipt a number another holds, nor
// renumbers one, nor changes or deletes an entry of the event log; nor does
// the look-only user's or the security administrator's. The procedures that
// draw numbers still do, for the groups that post.
TEST_F(ReceiptSeriesRightsTest, NoGroupsClientSetsTheSeriesBackSharesANumberOrChangesTheLog) {
  NoteEngine();
  const std::string before = Series();
  const std::vector<std::string> ways = {
      "update JX_RECEIPTCOUNTER set LASTSEQUENCENBR = LASTSEQUENCENBR - 1",
      "delete from JX_RECEIPTCOUNTER",
      "update JX_RECEIPTCOUNTER_HOLDER set WORKSTATION = 'WS-OTHER', HOLDERUSER = 'SOMEONE', ATTACHMENTID = 1",
      "delete from JX_RECEIPTNUMBERS",
      "insert into JX_RECEIPTNUMBERS (UIRECEIPTNBR, TAXRECEIPTID) values ('E0001042', 5)",
      "insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, RECEIPTTYPE, TAXPERIOD, AMOUNTRECEIVED) "
      "values (5000, 'E0001041', 'R', 'W24', 5)",
      "update QV_JXTAXRECEIPTS set UIRECEIPTNBR = 'E0001042' where TAXRECEIPTID = 1041",
      "update TAXRECEIPTINFO set RECEIPTSEQUENCENBR = 1040 where TAXRECEIPTID = 1041",
      "insert into TAXRECEIPTINFO (TAXRECEIPTID, RECEIPTSEQUENCENBR, RECEIPTPREFIX) values (5000, 9999999, 'E')",
      "update SY_EVT_ENTRIES set ENTRY_DESCRIPTION = 'Nothing happened'",
      "update SY_EVT_ENTRIES set ENTRY_USER = 'SOMEONE'",
      "delete from SY_EVT_ENTRIES",
  };
  for (const std::string& user : {Staffer, Looker, Admin})
    for (const std::string& sql : ways) EXPECT_NE(Refusal(user, sql), "") << user << ": " << sql;
  EXPECT_EQ(Series(), before);

  // Not even the owner gives a number twice or changes a sequence number.
  for (const std::string& sql : {ways[5], ways[7]}) EXPECT_NE(Refusal(Owner(), sql), "") << sql;
  EXPECT_EQ(Series(), before);

  // The clerk posts: the counter taken, the next number drawn, a receipt
  // written with it; each user adds to the log, stamped with his own name.
  EXPECT_EQ(Refusal(Staffer, "execute procedure TAX_RECEIPT_NUMBERS.HOLD('WS-CLERK', 1)"), "");
  EXPECT_EQ(Column("select WORKSTATION || '/' || HOLDERUSER from JX_RECEIPTCOUNTER_HOLDER").at(0),
            "WS-CLERK/" + Staffer);
  EXPECT_EQ(Refusal(Staffer,
                    "execute block as declare n integer; declare p varchar(1); declare u varchar(8); begin "
                    "execute procedure TAX_RULES.NEXT_RECEIPT_NUMBER returning_values :n, :p, :u; "
                    "insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, RECEIPTTYPE, TAXPERIOD, "
                    "AMOUNTRECEIVED) values (1042, :u, 'R', 'W24', 5); "
                    "insert into TAXRECEIPTINFO (TAXRECEIPTID, RECEIPTSEQUENCENBR, RECEIPTPREFIX) "
                    "values (1042, :n, :p); end"),
            "");
  EXPECT_EQ(Column("select list(UIRECEIPTNBR) from JX_RECEIPTNUMBERS").at(0), "E0001041,E0001042");
  // The owner mends a number only to one never given; the old stays given.
  EXPECT_NE(Refusal(Owner(), "update QV_JXTAXRECEIPTS set UIRECEIPTNBR = 'E0001041' where TAXRECEIPTID = 1042"), "");
  EXPECT_EQ(Refusal(Owner(), "update QV_JXTAXRECEIPTS set UIRECEIPTNBR = 'H0001042' where TAXRECEIPTID = 1042"), "");
  EXPECT_NE(Refusal(Owner(), "update QV_JXTAXRECEIPTS set UIRECEIPTNBR = 'E0001042' where TAXRECEIPTID = 1041"), "");
  EXPECT_EQ(Column("select list(UIRECEIPTNBR) from JX_RECEIPTNUMBERS").at(0), "E0001041,E0001042,H0001042");
  EXPECT_NE(Refusal(Looker, "execute procedure TAX_RULES.NEXT_RECEIPT_NUMBER"), "");
  EXPECT_NE(Refusal(Looker, "execute procedure TAX_RECEIPT_NUMBERS.HOLD('WS-LOOK', 1)"), "");
  for (const std::string& user : {Staffer, Looker, Admin})
    EXPECT_EQ(Refusal(user,
                      "insert into SY_EVT_ENTRIES (ENTRY_ID, ENTRY_STAMP, ENTRY_USER, ENTRY_TYPE, ENTRY_SOURCE, "
                      "ENTRY_CATEGORY, ENTRY_SUBCATEGORY, ENTRY_DESCRIPTION) values (999999, date '2001-01-01', "
                      "'SOMEONE', 'I', 'QV', 'Reports', '', 'Looked up')"),
              "")
        << user;
  EXPECT_EQ(Column("select list(ENTRY_USER, ',') from (select ENTRY_USER from SY_EVT_ENTRIES where ENTRY_CATEGORY "
                   "= 'Reports' order by ENTRY_ID)")
                .at(0),
            Staffer + "," + Looker + "," + Admin);
  EXPECT_EQ(Column("select count(*) from SY_EVT_ENTRIES where ENTRY_ID = 999999 "
                   "or ENTRY_STAMP < current_date - 1")
                .at(0),
            "0");
}

// A clerk prepares (two phases) a hold of the counter and a write, and his
// client goes. While it waits, a read of the counter is refused in words
// naming who ends it. The save that demotes him, a schema update that takes
// his rights back, and a security administrator's open each roll it back:
// his next log-in commits nothing and the counter reads again.
TEST_F(ReceiptSeriesRightsTest, APreparedAndLeftTransactionDoesNotOutliveTheNextSaveUpdateOrOpen) {
  NoteEngine();
  const std::string counter = "select LASTSEQUENCENBR from JX_RECEIPTCOUNTER where COUNTERID = 1";
  const std::string written = "select count(*) from QV_SYSOPTIONS where OPTIONNAME = 'TEST.LEFT'";
  for (const std::string road : {"a save", "a schema update", "an administrator's open"}) {
    SCOPED_TRACE(road);
    Execute(Owner(),
            {"update or insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('QV_STAFF', '" + Staffer +
                 "') matching (GROUP_CODE, USER_CODE)",
             "delete from SY_ATH_GROUPS_USERS where GROUP_CODE = 'QV_PUBLIC' and USER_CODE = '" + Staffer + "'"});
    GrantAs(Owner());
    Reconnect();
    const int64_t id = PrepareAndLeave(
        Connect(Staffer), {"execute procedure TAX_RECEIPT_NUMBERS.HOLD('WS-LEFT', 1)",
                           "insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('TEST.LEFT', 'x')"});
    const std::string refused = Refusal(Admin, "execute procedure TAX_RECEIPT_NUMBERS.HOLD('WS-ADMIN', 1)");
    EXPECT_NE(refused.find("prepared and left unfinished"), std::string::npos) << refused;
    EXPECT_NE(refused.find("A security administrator ends it by opening the database or saving the users"),
              std::string::npos)
        << refused;
    Reconnect();

    if (road == std::string("a save")) {
      auto admin = Connect(Admin);
      auto module = Module(*admin);
      module->SetUserGroupsByUser(Staffer, TStringList{Staffer + "=QV_PUBLIC"});
      EXPECT_NO_THROW(module->SaveAuthDefs());
    } else if (road == std::string("a schema update")) {
      Execute(Owner(), {"update SY_ATH_GROUPS_USERS set GROUP_CODE = 'QV_PUBLIC' where USER_CODE = '" + Staffer + "'"});
      auto updater = Connect(Owner());
      db::Transaction update(*updater);
      update.SetParams({"read_committed", "rec_version", "nowait"});
      update.Start();
      CheckSchemaUpdatePrivilegeGrants(*updater, update);
      ApplySchemaUpdatePrivilegeGrants(*updater, update);
      update.Commit();
      NoteSchemaUpdateSessionsAfterCommit(*updater);
    } else {
      RollBackAbandonedPreparedTransactions(*Connect(Admin));
    }

    EXPECT_NE(CommitTakenOver(*Connect(Staffer), id), "") << "taken over by his next log-in";
    EXPECT_EQ(Column(written).at(0), "0");
    EXPECT_EQ(Refusal(Admin, counter), "") << "the counter reads again";
    EXPECT_EQ(Refusal(Owner(), "execute procedure TAX_RECEIPT_NUMBERS.HOLD('WS-OWNER', 1)"), "");
  }
}

// The engine's answer to the statement prepared (not run) on Connection:
// "" when it would run.
std::string PrepareRefusal(db::Database& connection, const std::string& sql) {
  try {
    db::Transaction transaction(connection);
    transaction.SetParams({"read_committed", "rec_version", "nowait"});
    db::Statement statement(connection, sql, &transaction);
    statement.Prepare();
    return {};
  } catch (const std::exception& error) {
    return error.what();
  }
}

// Every table of the database, as its system tables list it, written with
// each group's own client (insert, update, delete: each prepared, which is
// where the engine checks the privilege): the look-only user fills only his
// session's work and adds to the event log; the clerk writes the tax data
// too; the security administrator the security tables too; no one the grant
// run's own tables or the receipt series, and no one changes the log. No
// routine that writes receipts or the series runs for the look-only user,
// each runs for the clerk, and what a group runs the next one up runs too.
TEST_F(ReceiptSeriesRightsTest, WhatEachGroupsOwnClientWritesIsWhatItsRightsGiveAndNoMore) {
  NoteEngine();
  struct Table {
    std::string name;
    std::string column;
    bool temporary;
  };
  std::vector<Table> tables;
  auto owner = Connect(Owner());
  {
    db::Transaction transaction(*owner);
    db::Statement query(*owner,
                        "select trim(r.rdb$relation_name), r.rdb$relation_type, "
                        "(select first 1 trim(f.rdb$field_name) from rdb$relation_fields f "
                        "join rdb$fields d on d.rdb$field_name = f.rdb$field_source "
                        "where f.rdb$relation_name = r.rdb$relation_name and d.rdb$computed_blr is null "
                        "order by f.rdb$field_position) "
                        "from rdb$relations r where coalesce(r.rdb$system_flag, 0) = 0 and r.rdb$view_blr is null "
                        "order by 1",
                        &transaction);
    for (query.Execute(); !query.Eof(); query.Next())
      tables.push_back({query.Fields(0).AsString(), query.Fields(2).AsString(),
                        query.Fields(1).AsInteger() == 4 || query.Fields(1).AsInteger() == 5});
  }
  ASSERT_GT(tables.size(), 100u);
  const std::set<std::string> work = {"SY_RPT_PARAMS", "SY_TEMP_DATA", "VNS_REPORTFILTERS", "SY_RPT_FILTERS_DETAIL"};
  const std::set<std::string> noOnes = {"SY_ATH_RIGHTS_HELD", "SY_ATH_RIGHTS_TAKEN",      "SY_ATH_WORK_OWNERS",
                                        "JX_RECEIPTCOUNTER",  "JX_RECEIPTCOUNTER_HOLDER", "JX_RECEIPTNUMBERS"};
  // The writes ("I", "U", "D") the user's group gives on the table.
  const auto given = [&](const std::string& user, const Table& table) -> std::string {
    if (table.temporary || work.count(table.name) != 0) return "IUD";
    if (table.name == "SY_EVT_ENTRIES") return "I";
    if (user == Looker || noOnes.count(table.name) != 0) return "";
    if (table.name.rfind("SY_ATH_", 0) == 0) return user == Admin ? "IUD" : "";
    return "IUD";
  };
  std::vector<std::string> unlike;
  for (const std::string& user : {Looker, Staffer, Admin}) {
    auto own = Connect(user);
    for (const Table& table : tables) {
      const std::string name = "\"" + table.name + "\"", column = "\"" + table.column + "\"";
      const std::map<char, std::string> writes = {{'I', "insert into " + name + " (" + column + ") values (null)"},
                                                  {'U', "update " + name + " set " + column + " = null where 1 = 0"},
                                                  {'D', "delete from " + name + " where 1 = 0"}};
      std::string wrote;
      for (const auto& [letter, sql] : writes) {
        const std::string refusal = PrepareRefusal(*own, sql);
        if (refusal.empty()) {
          wrote += letter;
        } else if (refusal.find("no permission") == std::string::npos) {
          unlike.push_back(user + " " + sql + ": " + refusal);
        }
      }
      const std::string expected = given(user, table);
      std::string sortedWrote;
      for (char letter : std::string("IUD"))
        if (wrote.find(letter) != std::string::npos) sortedWrote += letter;
      if (sortedWrote != expected)
        unlike.push_back(user + " writes " + table.name + " as \"" + sortedWrote + "\", its group gives \"" + expected +
                         "\"");
    }
  }

  // The routines, packaged ones by their package's name, with the text that
  // tells whether they write receipts or the series.
  struct Routine {
    std::string call;
    bool posts;
  };
  std::vector<Routine> routines;
  {
    db::Transaction transaction(*owner);
    db::Statement query(*owner,
                        "select trim(p.rdb$package_name), trim(p.rdb$procedure_name), "
                        "(select count(*) from rdb$procedure_parameters a where a.rdb$procedure_name = "
                        "p.rdb$procedure_name and a.rdb$package_name is not distinct from p.rdb$package_name "
                        "and a.rdb$parameter_type = 0), "
                        "upper(coalesce(p.rdb$procedure_source, k.rdb$package_body_source)) "
                        "from rdb$procedures p left join rdb$packages k on k.rdb$package_name = p.rdb$package_name "
                        "where coalesce(p.rdb$system_flag, 0) = 0 order by 1, 2",
                        &transaction);
    for (query.Execute(); !query.Eof(); query.Next()) {
      const std::string package = query.Fields(0).IsNull() ? "" : query.Fields(0).AsString();
      std::string call = "execute procedure " + (package.empty() ? "" : package + ".") + query.Fields(1).AsString();
      for (int i = 0; i < query.Fields(2).AsInteger(); ++i) call += i == 0 ? "(?" : ", ?";
      if (query.Fields(2).AsInteger() > 0) call += ")";
      const std::string text = query.Fields(3).AsString();
      const bool posts = text.find("INSERT INTO QV_JXTAXRECEIPTS") != std::string::npos ||
                         text.find("UPDATE JX_RECEIPTCOUNTER") != std::string::npos;
      routines.push_back({call, posts});
    }
  }
  ASSERT_GT(routines.size(), 100u);
  std::map<std::string, std::set<std::string>> runs;
  for (const std::string& user : {Looker, Staffer, Admin}) {
    auto own = Connect(user);
    for (const Routine& routine : routines)
      if (PrepareRefusal(*own, routine.call).empty()) runs[user].insert(routine.call);
  }
  for (const Routine& routine : routines) {
    const std::string& call = routine.call;
    if (routine.posts && runs[Looker].count(call) != 0) unlike.push_back("the look-only user runs " + call);
    if (routine.posts && runs[Staffer].count(call) == 0) unlike.push_back("the clerk may not run " + call);
    if (runs[Looker].count(call) != 0 && runs[Staffer].count(call) == 0)
      unlike.push_back("the look-only user runs " + call + ", the clerk not");
    if (runs[Staffer].count(call) != 0 && runs[Admin].count(call) == 0)
      unlike.push_back("the clerk runs " + call + ", the security administrator not");
  }
  std::string listed;
  for (const std::string& line : unlike) listed += line + "\n";
  EXPECT_TRUE(unlike.empty()) << listed;
}

// A session that prepared a transaction and is still open holds it: the
// save neither waits on it without end nor takes it from him, and he
// commits it himself.
TEST_F(ReceiptSeriesRightsTest, ASaveNeitherWaitsOnNorTakesATransactionAnOpenSessionPrepared) {
  NoteEngine();
  auto looker = Connect(Looker);
  Firebird::ITransaction* prepared = nullptr;
  Prepare(*looker,
          {"insert into SY_EVT_ENTRIES (ENTRY_TYPE, ENTRY_SOURCE, ENTRY_CATEGORY, ENTRY_SUBCATEGORY, "
           "ENTRY_DESCRIPTION) values ('I', 'QV', 'Open', '', 'Prepared by an open session')"},
          &prepared);
  {
    auto admin = Connect(Admin);
    auto module = Module(*admin);
    module->SetUserGroupsByUser(Staffer, TStringList{Staffer + "=QV_PUBLIC"});
    EXPECT_NO_THROW(module->SaveAuthDefs());
  }
  db::detail::Status status;
  prepared->commit(status.get());
  EXPECT_FALSE(status.Failed());
  EXPECT_EQ(Column("select count(*) from SY_EVT_ENTRIES where ENTRY_CATEGORY = 'Open'").at(0), "1");
}

// Roads around the tables themselves: the event log's view, a receipt
// written ahead with a number the counter has not given (every posting that
// drew it would be refused), a lower-case twin of a number, a receipt of
// one's own given another's sequence number, and a receipt's or its sequence
// number's key changed (the number moved to another receipt). Each is refused
// to the clerk's own client; the log and the series stay, and the next
// posting goes on.
TEST_F(ReceiptSeriesRightsTest, NoViewOrNumberWrittenAheadReachesTheSeriesOrTheLog) {
  NoteEngine();
  const std::string before = Series();
  const std::string receipt =
      "insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, RECEIPTTYPE, TAXPERIOD, "
      "AMOUNTRECEIVED) values ";
  for (const std::string& sql : {
           std::string("update VIEW_SY_EVT_ENTRIES set ENTRY_DESCRIPTION = 'Nothing happened'"),
           std::string("update VIEW_SY_EVT_ENTRIES set ENTRY_USER = 'SOMEONE'"),
           std::string("delete from VIEW_SY_EVT_ENTRIES"),
           receipt + "(5001, 'E0001042', 'R', 'W24', 5)",
           receipt + "(5002, 'E9999999', 'R', 'W24', 5)",
           receipt + "(5003, 'e0001041', 'R', 'W24', 5)",
           receipt + "(5004, 'E001041', 'R', 'W24', 5)",
           "execute block as begin " + receipt +
               "(5005, 'E0001000', 'R', 'W24', 5); insert into TAXRECEIPTINFO (TAXRECEIPTID, RECEIPTSEQUENCENBR, "
               "RECEIPTPREFIX) values (5005, 1041, 'E'); end",
           "execute block as begin " + receipt +
               "(5006, null, 'R', 'W24', 5); update TAXRECEIPTINFO set TAXRECEIPTID = 5006 where TAXRECEIPTID = "
               "1041; end",
           std::string("update QV_JXTAXRECEIPTS set TAXRECEIPTID = 5007 where TAXRECEIPTID = 1041"),
           std::string("execute block as begin delete from TAXRECEIPTINFO where TAXRECEIPTID = 1041; "
                       "insert into TAXRECEIPTINFO (TAXRECEIPTID, RECEIPTSEQUENCENBR, RECEIPTPREFIX) "
                       "values (1041, 1000, 'E'); end"),
       })
    EXPECT_NE(Refusal(Staffer, sql), "") << sql;
  EXPECT_EQ(Series(), before);

  // The clerk posts twice: the numbers that follow, each once.
  for (const int id : {1042, 1043})
    EXPECT_EQ(Refusal(Staffer,
                      "execute block as declare n integer; declare p varchar(1); declare u varchar(8); begin "
                      "execute procedure TAX_RULES.NEXT_RECEIPT_NUMBER returning_values :n, :p, :u; "
                      "insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, RECEIPTTYPE, TAXPERIOD, "
                      "AMOUNTRECEIVED) values (" +
                          std::to_string(id) +
                          ", :u, 'R', 'W24', 5); "
                          "insert into TAXRECEIPTINFO (TAXRECEIPTID, RECEIPTSEQUENCENBR, RECEIPTPREFIX) values (" +
                          std::to_string(id) + ", :n, :p); end"),
              "");
  EXPECT_EQ(Column("select list(RECEIPTSEQUENCENBR || RECEIPTPREFIX) from TAXRECEIPTINFO").at(0), "1041E,1042E,1043E");
  EXPECT_EQ(Column("select list(UIRECEIPTNBR) from JX_RECEIPTNUMBERS").at(0), "E0001041,E0001042,E0001043");
  // The look-only user reads the log through its view.
  EXPECT_EQ(Refusal(Looker, "select count(*) from VIEW_SY_EVT_ENTRIES"), "");
}

}  // namespace
