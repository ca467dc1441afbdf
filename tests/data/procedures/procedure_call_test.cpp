/*
 * Runs stored procedures through TProcedureCall and the store's typed methods, and checks how
 * inputs arrive, how rows are read, which row counts are refused and when writes are committed.
 * The fixture creates three small procedures before each test, and constant shapes describe their
 * parameters to the call. A call binds its inputs by position, runs, then reads outputs by
 * position from the current row. Writes are counted through the database's default transaction,
 * which is separate from the store's, so only committed work shows. The last test covers a result
 * list and needs no database.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/procedures/procedure_call.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/work_guards.h"
#include "ground/db/statement.h"
#include "ground/values/null_values.h"
#include "procedure_test_fixture.h"

namespace {

using PT = TProcedureParamType;

// A procedure that reports how each input arrived, and one that gives rows.
constexpr const char* kEchoProcedure = R"(CREATE PROCEDURE TEST_ECHO (
  T40 VARCHAR(40), TX BLOB SUB_TYPE TEXT, N INTEGER, U INTEGER, S VARCHAR(10), D TIMESTAMP)
RETURNS (ARRIVED VARCHAR(200))
AS
BEGIN
  ARRIVED = CHAR_LENGTH(T40) || '/' || CHAR_LENGTH(TX) || '/' || COALESCE(N, 'NULL') || '/' ||
    COALESCE(U, 'NULL') || '/' || COALESCE('[' || S || ']', 'NULL') || '/' ||
    COALESCE(CAST(CAST(D AS DATE) AS VARCHAR(10)), 'NULL');
  SUSPEND;
END)";
// Gives N rows numbered from 1. LPAD fills an empty text up to 3000 characters, and NOTHING is
// never assigned, so it comes out NULL in each row. SMALL is a full INTEGER here, so a value too
// big for 16 bits still leaves the database.
constexpr const char* kRowsProcedure = R"(CREATE PROCEDURE TEST_ROWS (N INTEGER, SMALLVALUE INTEGER)
RETURNS (I INTEGER, WIDE VARCHAR(20), SMALL INTEGER, WHOLE BLOB SUB_TYPE TEXT, NOTHING NUMERIC(18,4))
AS
BEGIN
  I = 1;
  WHILE (I <= N) DO
  BEGIN
    WIDE = 'abcdefghijklmnopqrst';
    SMALL = SMALLVALUE;
    WHOLE = LPAD('', 3000, 'x');
    SUSPEND;
    I = I + 1;
  END
END)";
// Returns nothing; its only effect is the inserted row, which Committed looks for by name.
constexpr const char* kWriteProcedure = R"(CREATE PROCEDURE TEST_WRITE (NAME VARCHAR(50))
AS
BEGIN
  INSERT INTO QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) VALUES (:NAME, 'x');
END)";

// The last field marks an input whose empty value is sent as NULL. N and U differ only in that
// mark, so the same 0 arrives as NULL in one and as 0 in the other. The order here gives the
// indexes that Echo binds by.
const TProcedureParam kEchoInputs[] = {
    {"T40", PT::Text, 40, false}, {"TX", PT::Memo, 0, false}, {"N", PT::Integer, 0, true},
    {"U", PT::Integer, 0, false}, {"S", PT::Text, 10, true},  {"D", PT::DateTime, 0, true},
};
const TProcedureParam kEchoOutputs[] = {{"ARRIVED", PT::Text, 200, false}};
const TProcedureShape kEcho{"TEST_ECHO", TProcedureForm::Row, kEchoInputs, kEchoOutputs, nullptr};

const TProcedureParam kRowsInputs[] = {{"N", PT::Integer, 0, false}, {"SMALLVALUE", PT::Integer, 0, false}};
// WIDE is narrower here than in the procedure: the reader cuts it.
const TProcedureParam kRowsOutputs[] = {{"I", PT::Integer, 0, false},
                                        {"WIDE", PT::Text, 5, false},
                                        {"SMALL", PT::SmallInt, 0, false},
                                        {"WHOLE", PT::Memo, 0, false},
                                        {"NOTHING", PT::Money, 0, false}};
const TProcedureShape kRows{"TEST_ROWS", TProcedureForm::RowSet, kRowsInputs, kRowsOutputs, nullptr};

const TProcedureParam kWriteInputs[] = {{"NAME", PT::Text, 50, false}};
const TProcedureShape kWrite{"TEST_WRITE", TProcedureForm::Execute, kWriteInputs, {}, nullptr};

class ProcedureCallTest : public ProcedureDatabaseTest {
 protected:
  // The DDL must be committed before a test calls the procedures, because the store's calls run in
  // another transaction and would not see them otherwise.
  void SetUp() override {
    ProcedureDatabaseTest::SetUp();
    db::Statement ddl(Db());
    for (const char* procedure : {kEchoProcedure, kRowsProcedure, kWriteProcedure}) ddl.ExecuteText(procedure);
    Db().DefaultTransaction().Commit();
  }

  // How TEST_ECHO saw its inputs: "length of T40/length of TX/N/U/[S]/D".
  std::string Echo(const std::function<void(TProcedureCall&)>& bind) {
    // Starts from one baseline, which arrives as "0/0/1/1/[s]/2025-02-10", so a test case has to
    // set only the input it is about.
    TProcedureCall call(Store(), kEcho);
    // T40 and TX are not wrapped in COALESCE in the procedure. If an empty text arrived there as
    // NULL, the whole concatenation would be NULL instead of starting with "0/0".
    call.SetText(0, "");
    call.SetText(1, "");
    call.SetInteger(2, 1);
    call.SetInteger(3, 1);
    call.SetText(4, "s");
    call.SetDateTime(5, EncodeDate(2025, 2, 10));
    // Runs after the baseline so that the value set here replaces the earlier one at the same
    // index.
    bind(call);
    call.Run();
    call.RequireRow();
    return call.Text(0);
  }

  // Counts rows as a transaction other than the store's sees them, so a write that is still
  // pending there counts as 0.
  int Committed(const std::string& optionName) {
    db::Statement count(Db(), "select count(*) from QV_SYSOPTIONS where OPTIONNAME = :NAME");
    count.ParamByName("NAME").SetString(optionName);
    count.Execute();
    const int rows = count.Fields(0).AsInteger();
    count.Close();
    // Ends the reading transaction, so the next count starts a new one and can see rows committed
    // in between.
    Db().DefaultTransaction().Commit();
    return rows;
  }
};

// Each case changes one input of the baseline and compares the whole string, which also shows that
// the other five inputs were left alone.
TEST_F(ProcedureCallTest, InputsArriveAsTheirTypeAndMarksSay) {
  struct Case {
    const char* what;
    std::function<void(TProcedureCall&)> bind;
    std::string arrived;
  };
  // Only an empty text, a 0 or a zero date turns into NULL on a marked input; the sentinels
  // NullString and NullDate are sent as ordinary values. The expected text for NullString is
  // joined from pieces because a plain literal would end at its zero character.
  const std::vector<Case> cases{
      {"45 characters into text(40) arrive cut to 40", [](TProcedureCall& c) { c.SetText(0, std::string(45, 'a')); },
       "40/0/1/1/[s]/2025-02-10"},
      {"an unbounded text arrives whole", [](TProcedureCall& c) { c.SetText(1, std::string(5000, 'b')); },
       "0/5000/1/1/[s]/2025-02-10"},
      {"a marked 0 arrives NULL", [](TProcedureCall& c) { c.SetInteger(2, 0); }, "0/0/NULL/1/[s]/2025-02-10"},
      {"a marked 5 arrives as 5", [](TProcedureCall& c) { c.SetInteger(2, 5); }, "0/0/5/1/[s]/2025-02-10"},
      {"an unmarked 0 arrives as 0", [](TProcedureCall& c) { c.SetInteger(3, 0); }, "0/0/1/0/[s]/2025-02-10"},
      {"a marked empty text arrives NULL", [](TProcedureCall& c) { c.SetText(4, ""); }, "0/0/1/1/NULL/2025-02-10"},
      {"the text null sentinel arrives as one character", [](TProcedureCall& c) { c.SetText(4, NullString); },
       std::string("0/0/1/1/[") + '\0' + "]/2025-02-10"},
      {"a marked date 0 arrives NULL", [](TProcedureCall& c) { c.SetDateTime(5, 0); }, "0/0/1/1/[s]/NULL"},
      {"the date null sentinel arrives as 0100-01-01", [](TProcedureCall& c) { c.SetDateTime(5, NullDate); },
       "0/0/1/1/[s]/0100-01-01"},
  };
  for (const Case& c : cases) EXPECT_EQ(Echo(c.bind), c.arrived) << c.what;
}

TEST_F(ProcedureCallTest, RowsAreReadByNameWithTextCutAndTheShortRangeChecked) {
  TProcedureCall call(Store(), kRows);
  call.SetInteger(0, 2);
  // The lowest value a 16-bit integer holds, so it must pass the range check.
  call.SetInteger(1, -32768);
  call.Run();
  std::vector<int> numbers;
  // Run already stands on the first row, so the loop tests HasRow before it calls Next.
  for (; call.HasRow(); call.Next()) {
    numbers.push_back(call.Integer(0));
    EXPECT_EQ(call.Text(1), "abcde");
    EXPECT_EQ(call.SmallInt(2), -32768);
    EXPECT_EQ(call.Text(3).size(), 3000u);
    EXPECT_TRUE(call.Money(4).IsZero()) << "NULL reads as 0";
  }
  EXPECT_EQ(numbers, (std::vector<int>{1, 2}));

  // 40000 is above 32767, the highest 16-bit value. The procedure returns it without complaint,
  // and the error comes when the column is read as a SmallInt.
  TProcedureCall outOfRange(Store(), kRows);
  outOfRange.SetInteger(0, 1);
  outOfRange.SetInteger(1, 40000);
  outOfRange.Run();
  EXPECT_ANY_THROW(outOfRange.SmallInt(2));
}

TEST_F(ProcedureCallTest, AOneRowCallRefusesNoRowAndASecondRowNamingTheProcedure) {
  for (int rows : {0, 2}) {
    TProcedureCall call(Store(), kRows);
    call.SetInteger(0, rows);
    call.SetInteger(1, 1);
    call.Run();
    try {
      call.RequireRow();
      EXPECT_EQ(call.Integer(0), 1) << "the first row is read before the second is looked for";
      call.RequireLastRow();
      // Reached only when neither check threw.
      ADD_FAILURE() << rows << " rows passed";
    } catch (const EProcedureRowCount& e) {
      EXPECT_NE(std::string(e.what()).find("TEST_ROWS"), std::string::npos) << e.what();
    }
  }
  // The same shape without the Require calls: row counts are enforced by those calls, not by Run.
  TProcedureCall empty(Store(), kRows);
  empty.SetInteger(0, 0);
  empty.SetInteger(1, 1);
  empty.Run();
  EXPECT_FALSE(empty.HasRow()) << "a row set may be empty";
}

// A one-row call whose procedure gives no row reads as zeros; a second row
// is still refused.
TEST_F(ProcedureCallTest, AOneRowMethodWithNoRowGivesZeros) {
  db::Statement ddl(Db());
  // The ROWS option decides how many rows come out: none when it is missing, one for '1', two for
  // '2'. The outputs are set before that test, so the zeros expected below come from the missing
  // row and not from unassigned outputs.
  ddl.ExecuteText(R"(CREATE OR ALTER PROCEDURE IMP_ERROR_COUNTS
RETURNS (ERRORS INTEGER, WARNINGS INTEGER, CRITWARNINGS INTEGER)
AS
BEGIN
  ERRORS = 7;
  WARNINGS = 8;
  CRITWARNINGS = 9;
  IF (EXISTS(SELECT 1 FROM QV_SYSOPTIONS WHERE OPTIONNAME = 'ROWS')) THEN
  BEGIN
    SUSPEND;
    IF (EXISTS(SELECT 1 FROM QV_SYSOPTIONS WHERE OPTIONNAME = 'ROWS' AND OPTIONVALUE = '2')) THEN SUSPEND;
  END
END)");
  ddl.ExecuteText(R"(CREATE OR ALTER PROCEDURE WG_DENIAL_ADMINFEE_CALC (
  IDENIALYEAR INTEGER, IPARCELNBR VARCHAR(25), IDENIALBASETAX NUMERIC(18,4))
RETURNS (OADMINFEEAMOUNT NUMERIC(18,4))
AS
BEGIN
  OADMINFEEAMOUNT = 3.5;
  IF (EXISTS(SELECT 1 FROM QV_SYSOPTIONS WHERE OPTIONNAME = 'ROWS')) THEN SUSPEND;
END)");
  Db().DefaultTransaction().Commit();

  // No row still gives a result object, with its fields at zero, rather than a null pointer.
  const TImpErrorCountsResult* none = Store().ImpErrorCounts();
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->ERRORS + none->WARNINGS + none->CRITWARNINGS, 0);
  EXPECT_TRUE(Store().WgDenialAdminfeeCalc(2024, "1", Currency()).IsZero());

  Sql("insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('ROWS', '1')");
  const TImpErrorCountsResult* one = Store().ImpErrorCounts();
  EXPECT_EQ(one->ERRORS, 7);
  EXPECT_EQ(one->CRITWARNINGS, 9);
  // Currency keeps four decimals in its raw integer, so 3.5 is 35000.
  EXPECT_EQ(Store().WgDenialAdminfeeCalc(2024, "1", Currency()), Currency::FromRaw(35000));

  Sql("update QV_SYSOPTIONS set OPTIONVALUE = '2' where OPTIONNAME = 'ROWS'");
  // The second SUSPEND now runs as well, and the method throws instead of returning the first row.
  EXPECT_THROW(Store().ImpErrorCounts(), EProcedureRowCount);
}

TEST_F(ProcedureCallTest, SelectTextIsBuiltLineByLine) {
  const TProcedureShape* summary = nullptr;
  const TProcedureShape* names = nullptr;
  for (const TProcedureShape& shape : ProcedureCatalogue()) {
    if (std::string(shape.Name) == "JX_TAXPAY_TRANSSUMMARY_UI") summary = &shape;
    if (std::string(shape.Name) == "QV_NAME_GETPARCELNAMES") names = &shape;
  }
  // Both shapes are dereferenced below, so the test stops here if the catalogue lacks either name.
  ASSERT_TRUE(summary && names);
  // Outputs become the select list and inputs become named parameters, one to a line. The first of
  // each list has no leading comma.
  EXPECT_EQ(ProcedureSqlLines(*summary), (std::vector<std::string>{"select ",
                                                                   "  AMOUNTDUE",
                                                                   ", AMOUNTRECEIVED",
                                                                   ", ADJUSTMENT",
                                                                   ", CHANGERETURNED",
                                                                   ", OVERPAYMENT",
                                                                   ", MINUNDERPAYMENT",
                                                                   ", MAXOVERADJUST",
                                                                   ", MAXCHANGERETURNED",
                                                                   ", ERRORFLAG",
                                                                   ", ADMINFEE",
                                                                   ", ADJUSTMENTVALIDYN",
                                                                   ", CHANGEVALIDYN",
                                                                   ", REFUNDVALIDYN",
                                                                   "  from JX_TAXPAY_TRANSSUMMARY_UI",
                                                                   "( :MINUNDERPAYMENT_IN",
                                                                   ", :MAXOVERADJUST_IN",
                                                                   ", :MAXCHANGERETURNED_IN",
                                                                   ", :AMOUNTDUE_IN",
                                                                   ", :AMOUNTRECEIVED_IN",
                                                                   ", :ADMINFEE_IN",
                                                                   ")"}));
  EXPECT_EQ(ProcedureSqlLines(*names).back(), " order by CategoryOrder");
  // An Execute shape has no outputs, so its text starts with "execute procedure" and has no select
  // list.
  EXPECT_EQ(ProcedureSqlLines(kWrite), (std::vector<std::string>{"execute procedure TEST_WRITE", "( :NAME", ")"}));
}

TEST_F(ProcedureCallTest, AnExecuteCallLastsOnlyInsideAnAppliedBracket) {
  {
    TProcedureCall call(Store(), kWrite);
    call.SetText(0, "TEST.OUTSIDE");
    call.Run();
  }
  EXPECT_EQ(Committed("TEST.OUTSIDE"), 0);

  // The bracket is opened before the call and applied after Run; that makes the same insert
  // visible to the other transaction.
  TProcedureWork work(Store());
  TProcedureCall call(Store(), kWrite);
  call.SetText(0, "TEST.INSIDE");
  call.Run();
  work.Apply();
  EXPECT_EQ(Committed("TEST.INSIDE"), 1);
}

TEST_F(ProcedureCallTest, ARefusalReachesTheCallerByNameAndLeavesNothingOnTheHeap) {
  // Taken before the refused call, so the comparison at the end shows any result object the error
  // path left behind.
  const int before = Store().ModelHeap().Count();
  try {
    Store().JxTaxpayPartialpayExec(1, EncodeDate(2025, 2, 20), Currency::Parse("-1.00"), "N", "");
    ADD_FAILURE() << "a negative payment must be refused";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("E_PAYMENT_NEGATIVE"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Store().ModelHeap().Count(), before);
}

TEST_F(ProcedureCallTest, AStatementIsPreparedOncePerConnectionAndNeverReusedOnAnother) {
  int prepares = 0;
  // Counts only the prepares whose text names TEST_ECHO, so other statements on the connection do
  // not disturb the number.
  Store().Database().SetTrace(static_cast<db::TraceFlags>(db::TraceFlag::Prepare),
                              [&prepares](db::TraceFlag, const std::string& text) {
                                if (text.find("TEST_ECHO") != std::string::npos) ++prepares;
                              });
  EXPECT_EQ(Echo([](TProcedureCall& c) { c.SetInteger(2, 5); }), "0/0/5/1/[s]/2025-02-10");
  // 5 is followed by a 0 that must arrive as NULL: a value left over from the first call would
  // show as 5.
  EXPECT_EQ(Echo([](TProcedureCall& c) { c.SetInteger(2, 0); }), "0/0/NULL/1/[s]/2025-02-10")
      << "the second call sends its own values";
  EXPECT_EQ(prepares, 1);

  // Two calls of one procedure alive at once do not share a statement.
  TProcedureCall outer(Store(), kRows);
  outer.SetInteger(0, 2);
  outer.SetInteger(1, 1);
  outer.Run();
  {
    TProcedureCall inner(Store(), kRows);
    inner.SetInteger(0, 1);
    inner.SetInteger(1, 1);
    inner.Run();
    EXPECT_EQ(inner.Integer(0), 1);
  }
  // The inner call has run and been destroyed by now, yet the outer one still moves from its row 1
  // to row 2.
  outer.Next();
  ASSERT_TRUE(outer.HasRow());
  EXPECT_EQ(outer.Integer(0), 2);

  // A call still alive when the connection closes, and the calls after it,
  // work on the new connection's own statements.
  auto held = std::make_unique<TProcedureCall>(Store(), kEcho);
  Store().Close();
  Store().Open();
  // Released only after the reopen, while its statement belongs to the closed connection. That
  // statement must not be handed to the Echo calls that follow.
  held.reset();
  EXPECT_EQ(Echo([](TProcedureCall& c) { c.SetInteger(2, 7); }), "0/0/7/1/[s]/2025-02-10");
  EXPECT_EQ(Echo([](TProcedureCall& c) { c.SetInteger(2, 8); }), "0/0/8/1/[s]/2025-02-10");
  // One prepare for the first connection and one for the second; the held call added none.
  EXPECT_EQ(prepares, 2);
  // Detaches the callback while the counter it refers to is still in scope.
  Store().Database().SetTrace(db::NoTrace, nullptr);

  // A failed prepare leaves nothing behind: once the procedure exists, it runs.
  const TProcedureShape later{"TEST_LATER", TProcedureForm::Execute, kWriteInputs, {}, nullptr};
  auto callLater = [&] {
    TProcedureCall call(Store(), later);
    call.SetText(0, "TEST.LATER");
    call.Run();
  };
  // TEST_LATER does not exist yet, so this fails. The second call uses the same shape, so a broken
  // statement kept from this attempt would make it fail too.
  EXPECT_ANY_THROW(callLater());
  db::Statement(Db()).ExecuteText(
      "CREATE PROCEDURE TEST_LATER (NAME VARCHAR(50)) AS BEGIN INSERT INTO QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) "
      "VALUES (:NAME, 'x'); END");
  Db().DefaultTransaction().Commit();
  if (Store().Transaction().Active()) Store().Transaction().Rollback();  // to see the new procedure
  EXPECT_NO_THROW(callLater());
}

TEST(ProcedureResultSetTest, GetItemOutsideTheRowsRaisesTheListIndexError) {
  TJxTaxpayIdentityExecResultSet rows;
  rows.Add()->TAXBILLID = 7;
  EXPECT_EQ(rows.GetItem(0)->TAXBILLID, 7);
  // Valid indexes run from 0 to the count less one, so with one row both 1 and -1 are refused.
  EXPECT_THROW(rows.GetItem(1), std::out_of_range);
  EXPECT_THROW(rows.GetItem(-1), std::out_of_range);
}

}  // namespace
