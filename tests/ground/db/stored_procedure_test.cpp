/*
 * Exercises stored procedures against a real test database: called for their outputs, selected
 * from for rows, refused by a user exception, and named wrongly. The schema template is built on
 * first use and handed to the fixture through Template(), so each test finds the same procedures.
 * Executable procedures go through StoredProcedure, where inputs are set by name, ExecProc runs
 * the call and outputs are read by name. A selectable one is read through an ordinary Statement.
 * Refusals surface as EDatabaseError, which carries the exception's name and message.
 */
#include "ground/db/stored_procedure.h"

#include <gtest/gtest.h>

#include "ground/db/database_error.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"

namespace db {
namespace {

// One schema for every test here, built once and copied.
testing::DatabaseTemplate& ProcedureSchema() {
  static testing::DatabaseTemplate schema("procedures", [](Database& db) {
    db.ExecuteImmediate("create exception E_PAYMENT_REFUSED 'Payment refused'");
    db.ExecuteImmediate("create table PAYMENTS (ID integer, AMOUNT numeric(18,4))");
    // There is no suspend, so this one is executed for a single set of outputs. For 100 in 3
    // parts, SHARE is cut to two decimals, 33.33, and REMAINDER is 100 - 99.99 = 0.01. The text
    // given to the exception here replaces its default message.
    db.ExecuteImmediate(
        "create procedure SPLIT_AMOUNT (TOTAL numeric(18,4), PARTS integer) "
        "returns (SHARE numeric(18,4), REMAINDER numeric(18,4), NOTE varchar(20)) as "
        "begin "
        "  if (PARTS <= 0) then exception E_PAYMENT_REFUSED 'No parts for ' || TOTAL; "
        "  SHARE = cast(TOTAL / PARTS as numeric(18,2)); "
        "  REMAINDER = TOTAL - SHARE * PARTS; "
        "  NOTE = null; "
        "end");
    // Each suspend hands one row to the caller. IDs run from FIRST_ID to FIRST_ID + N - 1, so an N
    // of zero or less gives no rows.
    db.ExecuteImmediate(
        "create procedure PAYMENT_ROWS (FIRST_ID integer, N integer) returns (ID integer, AMOUNT numeric(18,4)) as "
        "begin "
        "  ID = FIRST_ID; "
        "  while (ID < FIRST_ID + N) do begin AMOUNT = ID * 1.25; suspend; ID = ID + 1; end "
        "end");
    // Raised without a text, the exception keeps the message it was created with, unlike in
    // SPLIT_AMOUNT.
    db.ExecuteImmediate(
        "create procedure POST_PAYMENT (ID integer, AMOUNT numeric(18,4)) as "
        "begin "
        "  if (AMOUNT < 0) then exception E_PAYMENT_REFUSED; "
        "  insert into PAYMENTS (ID, AMOUNT) values (:ID, :AMOUNT); "
        "end");
  });
  return schema;
}

class StoredProcedureTest : public testing::DatabaseTest {
 protected:
  testing::DatabaseTemplate* Template() override { return &ProcedureSchema(); }
};

TEST_F(StoredProcedureTest, ExecutableProcedureGivesItsOutputs) {
  StoredProcedure split(Db(), "split_amount");
  EXPECT_EQ(split.InputNames(), (std::vector<std::string>{"TOTAL", "PARTS"}));
  split.ParamByName("total").SetCurrency(Currency::Parse("100"));
  split.ParamByName("PARTS").SetInt32(3);
  split.ExecProc();
  EXPECT_EQ(split.OutputByName("SHARE").AsCurrency(), Currency::Parse("33.33"));
  EXPECT_EQ(split.OutputByName("remainder").AsCurrency(), Currency::Parse("0.01"));
  EXPECT_TRUE(split.OutputByName("NOTE").IsNull());

  // The same object runs again with new inputs: the outputs of the first call must be replaced,
  // and 10 / 4 gives 2.5.
  split.ParamByName("TOTAL").SetCurrency(Currency::Parse("10"));
  split.ParamByName("PARTS").SetInt32(4);
  split.ExecProc();
  EXPECT_EQ(split.OutputByName("SHARE").AsCurrency(), Currency::Parse("2.5"));
}

TEST_F(StoredProcedureTest, SelectableProcedureGivesRows) {
  Statement rows(Db(), "select ID, AMOUNT from PAYMENT_ROWS(:FIRST_ID, :N)");
  rows.ParamByName("first_id").SetInt32(10);
  rows.ParamByName("n").SetInt32(3);
  std::vector<Currency> amounts;
  for (rows.Execute(); !rows.Eof(); rows.Next()) amounts.push_back(rows.FieldByName("AMOUNT").AsCurrency());
  // IDs 10, 11 and 12, each times 1.25.
  EXPECT_EQ(amounts, (std::vector<Currency>{Currency::Parse("12.5"), Currency::Parse("13.75"), Currency::Parse("15")}));
}

TEST_F(StoredProcedureTest, UserExceptionIsRecognisedByName) {
  Transaction tx(Db());
  StoredProcedure post(Db(), "POST_PAYMENT", &tx);
  post.ParamByName("ID").SetInt32(1);
  post.ParamByName("AMOUNT").SetCurrency(Currency::Parse("5"));
  // Succeeds and leaves row 1 pending in tx, which the refused call below must not take with it.
  post.ExecProc();
  post.ParamByName("AMOUNT").SetCurrency(Currency::Parse("-5"));
  try {
    post.ExecProc();
    FAIL() << "the refusal was not raised";
  } catch (const EDatabaseError& error) {
    EXPECT_TRUE(error.IsException("e_payment_refused"));
    EXPECT_EQ(error.ExceptionName(), "E_PAYMENT_REFUSED");
    EXPECT_EQ(error.ExceptionMessage(), "Payment refused");
    EXPECT_NE(std::string(error.what()).find("Payment refused"), std::string::npos);
    EXPECT_EQ(error.SqlCode(), -836);
  }
  // The refusal cancelled only the failed call; the unit can still be applied.
  tx.Commit();
  // Runs outside tx, so it sees the row only because of the commit; the refused second call added
  // none.
  Statement count(Db(), "select count(*) from PAYMENTS");
  count.Execute();
  EXPECT_EQ(count.Fields(0).AsInteger(), 1);

  StoredProcedure split(Db(), "SPLIT_AMOUNT");
  split.ParamByName("TOTAL").SetCurrency(Currency::Parse("7"));
  split.ParamByName("PARTS").SetInt32(0);
  try {
    split.ExecProc();
    FAIL();
  } catch (const EDatabaseError& error) {
    EXPECT_TRUE(error.IsException("E_PAYMENT_REFUSED"));
    // TOTAL is numeric(18,4), so the engine writes 7 with four decimals when it joins it to the
    // text.
    EXPECT_EQ(error.ExceptionMessage(), "No parts for 7.0000");
  }
}

TEST_F(StoredProcedureTest, NamesAreCheckedBeforeTheyReachSql) {
  StoredProcedure procedure(Db());
  EXPECT_THROW(procedure.SetProcedureName("P; drop table PAYMENTS"), EDatabaseError);
  EXPECT_THROW(procedure.SetProcedureName(""), EDatabaseError);
  // A well-formed name is accepted without looking it up; that the procedure doesn't exist shows
  // only when it is executed.
  procedure.SetProcedureName("NO_SUCH_PROCEDURE");
  EXPECT_THROW(procedure.ExecProc(), EDatabaseError);
}

}  // namespace
}  // namespace db
