/*
 * Gives each test its own database with two ways in: the test's connection, used to write rows,
 * and an opened storage, used to read them. The helpers commit before they return, so that the
 * storage's reads can see what was written.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "support/schema/tax_schema.h"

// A storage opened on a fresh copy of the tax database, and rows written
// beside it on the test's own connection.
class QueryFindersTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }
  // The base class goes first, because the storage is pointed at the database path it provides.
  void SetUp() override {
    DatabaseTest::SetUp();
    storage = std::make_unique<TStorage>();
    db::testing::UseTestDatabase(storage->Database(), DatabasePath());
    storage->Open();
  }
  void TearDown() override {
    // The storage goes before the base class cleans up, so it no longer uses the test database by
    // then.
    storage.reset();
    DatabaseTest::TearDown();
  }

  // Runs each statement in one committed transaction of the test's own connection.
  void Exec(const std::vector<std::string>& statements) {
    db::Transaction transaction(Db());
    transaction.Start();
    // A statement that throws leaves the loop before the commit, so the ones before it are not
    // committed either.
    for (const std::string& sql : statements) db::Statement(Db(), &transaction).ExecuteText(sql);
    transaction.Commit();
  }
  void AddContacts(int count) {
    for (int id = 1; id <= count; ++id)
      Exec({"insert into QV_CONTACTS (CONTACTID, SORTNAME) values (" + std::to_string(id) + ", 'C" +
            std::to_string(id) + "')"});
  }
  void AddPeriodUnits(int first, int last) {
    // Adds period W24 on every call, so a test should call this once.
    Exec({"insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('W24', 'Winter 2024', 2024)"});
    // The unit code is not padded and repeats after a hundred ids: 116 gives U16, 1 gives U1, and
    // 101 would give U1 again.
    for (int id = first; id <= last; ++id)
      Exec(
          {"insert into TAXUNITCONTROL (RECORDID, TAXUNIT, TAXPERIOD, VILLAGECODE, ADMINFEETAXID, SENDPAYMENTTO_1,"
           " SENDPAYMENTTO_2, SENDPAYMENTTO_3, SENDPAYMENTTO_4, ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR,"
           " ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR,"
           " CALCBILLSDATE, SETTLEMENTIMPORTDATE, SETTLEMENTFINALIZEDDATE, COLLECTAUTHDATE) values (" +
           std::to_string(id) + ", 'U" + std::to_string(id % 100) +
           "', 'W24', '', 0, '', '', '', '', '', '', '', '', '', '', '', '2024-12-01', '2024-12-01', '2024-12-01',"
           " '2024-12-01')"});
  }

  std::unique_ptr<TStorage> storage;
};
