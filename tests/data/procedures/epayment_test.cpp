/*
 * Checks how a file of electronic payments is taken in, posted and guarded in the database. A test
 * creates a batch, imports lines into it and applies the work; posting then marks the batch P and
 * writes the receipt in one TProcedureWork, so both stay or neither does. The results are read
 * back through the e-payment report or by plain queries. Later tests try to reuse a batch number,
 * to unpost a posted batch and to delete a batch that still has lines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/procedures/procedure_results.h"
#include "data/storage/work_guards.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/values/currency.h"
#include "ground/values/text_basics.h"
#include "procedure_test_fixture.h"
#include "support/data/procedures/worked_example.h"

namespace {

Currency EpayMoney(const char* text) {
  return Currency::Parse(text);
}

class EPaymentTest : public ProcedureDatabaseTest {
 protected:
  // Bill 3 is marked paid in full, so a payment for parcel 12-345-3 finds nothing due.
  void SetUp() override {
    ProcedureDatabaseTest::SetUp();
    AddWorkedExample(Db(), 3);
    Sql("update TAXBILLDETAILS set PAID_CURRENT = LEVY_CURRENT where TAXBILLID = 3");
  }

  void NewBatch(int32_t batch, const std::string& status = "U") {
    Store().EpaymentbatchIu(batch, "EPayments", status, "W24", "AG1", Currency(), 0, Currency(), Currency(), Currency(),
                            Currency(), "", EncodeDate(2025, 2, 1), "CLERK", 0, 0, 0, "file.txt");
  }

  // Goes through the update procedure, so the batch row has to exist already. Unlike NewBatch it
  // fills in the three dates near the end and the amount of one full payment, 1411.95.
  void MarkBatch(int32_t batch, const std::string& status) {
    Store().EpaymentbatchU(batch, "EPayments", status, "W24", "AG1", EpayMoney("1411.95"), 1, Currency(), Currency(),
                           Currency(), Currency(), "", EncodeDate(2025, 2, 1), "CLERK", EncodeDate(2025, 2, 10),
                           EncodeDate(2025, 2, 10), EncodeDate(2025, 2, 10), "file.txt");
  }

  // Stores one line of the batch and returns what was found for it. Each test creates the batch
  // first and holds the TProcedureWork that keeps the line.
  TJxTaxpayEpayImportResult& Import(const std::string& parcel, const char* tendered, int32_t batch = 1) {
    return *Store().JxTaxpayEpayImport(parcel, "W24", batch, "AG1", EpayMoney(tendered), "", "", "", "", "", "Y",
                                       EncodeDate(2025, 2, 10));
  }
};

TEST_F(EPaymentTest, EachImportedLineIsStoredWithWhatWasFound) {
  TProcedureWork work(Store());
  NewBatch(1);
  struct Case {
    const char* parcel;
    const char* tendered;
    const char* action;
    const char* comment;
    const char* over;
    const char* under;
  };
  // With 1411.95 due, 1500.00 is 88.05 too much and 1400.00 is 11.95 short. The order matters: the
  // third line is a duplicate only because the first has already been stored for that parcel.
  // Where no bill is found or it is already paid, the whole amount is overage.
  const std::vector<Case> cases{
      {"12-345-1", "1411.95", "I", "", "0", "0"},
      {"12-345-2", "1500.00", "I", "", "88.05", "0"},
      {"12-345-1", "1400.00", "D", "Duplicate parcel in file", "0", "11.95"},
      {"99-999-9", "10.00", "N", "Bill not found", "10.00", "0"},
      {"12-345-3", "5.00", "P", "Bill already paid", "5.00", "0"},
  };
  for (const Case& c : cases) {
    const TJxTaxpayEpayImportResult& r = Import(c.parcel, c.tendered);
    EXPECT_EQ(r.ACTIONTAKEN, c.action) << c.parcel;
    EXPECT_EQ(r.COMMENT_IMPORT, c.comment) << c.parcel;
    EXPECT_EQ(r.OVERAGE, EpayMoney(c.over)) << c.parcel;
    EXPECT_EQ(r.UNDERAGE, EpayMoney(c.under)) << c.parcel;
    EXPECT_GT(r.RECORDID, 0) << "the row is stored in every case";
  }
  work.Apply();

  TJxRptEpayExecResultSet* rows = Store().JxRptEpayExec("W24", "AG1", 1, " ", "Z", "A");
  ASSERT_EQ(rows->Count(), 5);
  // PARCELCOUNT counts lines, not different parcels: these five lines name four parcels.
  EXPECT_EQ(rows->GetItem(0)->PARCELCOUNT, 5);
  EXPECT_EQ(rows->GetItem(0)->BEFORESTATUS, "1");
  EXPECT_EQ(rows->GetItem(0)->BEFOREDUE, EpayMoney("1411.95"));
  EXPECT_EQ(rows->GetItem(2)->ERRORFLAG, "Y");
  EXPECT_EQ(rows->GetItem(4)->BEFORESTATUS, "0");
  EXPECT_EQ(Store().JxRptEpayExec("W24", "AG1", 1, "", "", "A")->Count(), 5) << "an empty scope is every parcel";
  EXPECT_EQ(Store().JxRptEpayExec("W24", "AG1", 1, "12-345-2", "12-345-3", "A")->Count(), 2);
  EXPECT_EQ(Store().JxRptEpayExec("W24", "AG1", 1, " ", "Z", "P")->Count(), 0) << "nothing posted yet";
}

TEST_F(EPaymentTest, TwoImportsThatDrewTheSameNumberNeverShareABatch) {
  // The second connection's transaction starts before the first import commits.
  db::Statement other(Db());
  // The count is not used; the select is there to open the transaction.
  other.ExecuteText("select count(*) from QV_EPAYMENTBATCH");
  {
    TProcedureWork work(Store());
    NewBatch(7);
    Import("12-345-1", "1411.95", 7);
    work.Apply();
  }
  EXPECT_THROW(other.ExecuteText("execute procedure EPAYMENTBATCH_IU(7, 'EPayments', 'U', 'W24', 'AG2', 0, 0, 0, 0, "
                                 "0, 0, '', current_timestamp, 'OTHER', null, null, null, 'other.txt')"),
               db::EDatabaseError);
  Db().DefaultTransaction().Rollback();
  TProcedureWork work(Store(), true);
  EXPECT_THROW(NewBatch(7), db::EDatabaseError) << "a number taken and committed is refused too";
  // The row is still the first import's: agent AG1, not the AG2 of the refused insert, and the
  // count of 0 that NewBatch gave it, though one line was imported.
  EXPECT_EQ(Text("select AGENTCODE || ' ' || NBROFPARCELS from QV_EPAYMENTBATCH where BATCHNBR = 7"), "AG1 0");
}

TEST_F(EPaymentTest, ThePostedMarkCommitsWithTheReceipts) {
  {
    TProcedureWork work(Store());
    NewBatch(1);
    Import("12-345-1", "1411.95");
    work.Apply();
  }
  const int32_t row = Store().JxRptEpayExec("W24", "AG1", 1, " ", "Z", "A")->GetItem(0)->RECORDID;
  const TDateTime feb10 = EncodeDate(2025, 2, 10);
  // Posts the imported line as a payment in full. The amounts and the TAXDETAIL_LIST are asked for
  // anew in each call and handed on unchanged, and row names the e-payment line being paid. The
  // caller passes the LASTEDITDATE it has read; an older one is refused.
  auto post = [&](TDateTime stamp) {
    const TJxTaxpayPayinfullExecResult& full = *Store().JxTaxpayPayinfullExec(1, feb10, "N")->GetItem(0);
    const Currency pay = full.TOTALPAYMENT;
    const std::string list = full.TAXDETAIL_LIST;
    Store().JxTaxpayPostpaymentExecUi(1, "R", "12-345-1", "W24", "S", feb10, feb10, "OWNER", "", "", "", "", pay,
                                      full.TOTALTAXPAYMENT, full.TOTALADMINFEE, Currency(), Currency(), pay, Currency(),
                                      pay, Currency(), pay, Currency(), Currency(), Currency(), pay, Currency(), list,
                                      "=0/", stamp, 1, row, Currency());
  };
  const TDateTime stamp = Store().JxTaxpayIdentityExec("W24", "12-345-1")->GetItem(0)->LASTEDITDATE;
  {
    // One day is taken off the stamp, so the posting fails after the batch has been marked. The
    // block ends without Apply, which must undo the mark as well.
    TProcedureWork work(Store(), true);
    MarkBatch(1, "P");
    EXPECT_THROW(post(stamp - 1.0), db::EDatabaseError);
  }
  EXPECT_EQ(Text("select BATCHSTATUS from QV_EPAYMENTBATCH where BATCHNBR = 1"), "U")
      << "the failed posting takes the mark back with it";

  TProcedureWork work(Store());
  MarkBatch(1, "P");
  post(stamp);
  work.Apply();
  EXPECT_EQ(Text("select BATCHSTATUS from QV_EPAYMENTBATCH where BATCHNBR = 1"), "P");
  TJxRptEpayExecResultSet* posted = Store().JxRptEpayExec("W24", "AG1", 1, "", "", "P");
  ASSERT_EQ(posted->Count(), 1);
  EXPECT_EQ(posted->GetItem(0)->UIRECEIPTNBR, "E0001041");
  EXPECT_EQ(posted->GetItem(0)->TAXDUE, EpayMoney("0"));
}

// Made unposted again, a posted batch could be posted a second time and its
// money taken twice: every road that changes the row is refused in words.
TEST_F(EPaymentTest, APostedBatchIsNeverMadeUnpostedAgain) {
  {
    TProcedureWork work(Store());
    NewBatch(1);
    MarkBatch(1, "P");
    work.Apply();
  }
  // Each road is tried by itself on the same posted batch. The last one sets null: in SQL a
  // comparison with null is neither true nor false, so a guard that tested the new status with <>
  // alone would let it pass.
  const struct {
    const char* road;
    std::function<void()> change;
  } roads[] = {
      {"the update procedure", [&] { MarkBatch(1, "U"); }},
      {"the update procedure, the import's call",
       [&] {
         Store().EpaymentbatchU(1, "EPayments", "U", "W24", "AG1", EpayMoney("1411.95"), 1, Currency(), Currency(),
                                Currency(), Currency(), "", EncodeDate(2025, 2, 1), "CLERK", 0, 0, 0, "file.txt");
       }},
      {"a statement of its own",
       [&] { db::Statement(Db()).ExecuteText("update QV_EPAYMENTBATCH set BATCHSTATUS = 'U' where BATCHNBR = 1"); }},
      {"a status cleared",
       [&] { db::Statement(Db()).ExecuteText("update QV_EPAYMENTBATCH set BATCHSTATUS = null where BATCHNBR = 1"); }},
  };
  for (const auto& r : roads) {
    SCOPED_TRACE(r.road);
    // Declared outside the block so that the text is compared after the work has ended. If nothing
    // is thrown it stays empty and the comparison fails.
    std::string refusal;
    {
      TProcedureWork work(Store(), true);
      try {
        r.change();
      } catch (const db::EDatabaseError& error) {
        EXPECT_TRUE(error.IsException("E_BATCH_POSTED")) << error.what();
        refusal = Trim(error.ExceptionMessage());
      }
    }
    // The roads that run a statement of their own go through Db(), whose default transaction can
    // still be open after the error. Without the rollback the following query and the next road
    // could run inside it.
    if (Db().DefaultTransaction().Active()) Db().DefaultTransaction().Rollback();
    EXPECT_EQ(refusal, "E-payment batch 1 has been posted; it cannot be made unposted again.");
    EXPECT_EQ(Text("select BATCHSTATUS from QV_EPAYMENTBATCH where BATCHNBR = 1"), "P");
  }
}

TEST_F(EPaymentTest, RowsBatchesAndAgents) {
  {
    TProcedureWork work(Store());
    NewBatch(1);
    Import("12-345-1", "100.00");
    work.Apply();
  }
  // Copied, because its values are used after further calls to the store.
  TJxRptEpayExecResult row = *Store().JxRptEpayExec("W24", "AG1", 1, " ", "Z", "A")->GetItem(0);
  {
    TProcedureWork work(Store());
    // The amounts follow from the 1411.95 due: less the 95.00 stored as TAXPAID it is 1316.95, and
    // less the whole 100.00 tendered it is 1311.95.
    Store().EpaymentsU(row.RECORDID, row.PARCELNBR, "W24", 1, row.IMPORTDATE, row.TAXBILLID, row.TAXBILLNBR, "AG1",
                       row.BEFORESTATUS, "1", row.IMPORTEDBY, row.DATEPAID, row.DUEDATE, row.AGENTUSE,
                       row.COMMENT_IMPORT, "Payment is less than due", "", "", "", "", "", row.OWNER_NAME1, "", "", "",
                       "", "", row.TENDERED, row.TAXBILLAMOUNT, row.BEFOREDUE, EpayMoney("95.00"), EpayMoney("1316.95"),
                       Currency(), EpayMoney("1311.95"), "CLERK", 0, Currency(), Currency());
    work.Apply();
  }
  EXPECT_EQ(
      Text("select AFTERSTATUS || '/' || COMMENT_PAYMENT || '/' || cast(TAXPAID as numeric(18,2)) from EPAYMENTS"),
      "1/Payment is less than due/95.00");
  {
    TProcedureWork work(Store(), true);
    EXPECT_THROW(Store().EpaymentbatchD(1), db::EDatabaseError) << "a batch goes after its rows";
  }
  {
    TProcedureWork work(Store());
    Store().EpaymentsD(row.RECORDID);
    Store().EpaymentbatchD(1);
    work.Apply();
  }
  EXPECT_EQ(Text("select count(*) from QV_EPAYMENTBATCH"), "0");

  TProcedureWork work(Store());
  // An agent given without a code receives one, here 1. The second BANK call finds the row of the
  // first and renames it, so two agents are left, listed by name.
  Store().EpaymentagentsI("", "Escrow Co", "", "", "", "555-0100", 1, 1, "N");
  Store().EpaymentagentsIu("BANK", "Bank", "", "", "", "", 2, 3, "Y");
  Store().EpaymentagentsIu("BANK", "Bank of Lansing", "", "", "", "", 2, 3, "Y");
  work.Apply();
  EXPECT_EQ(Text("select list(AGENTCODE || ':' || NAME_LINE1, ',') from (select * from EPAYMENTAGENTS order by "
                 "NAME_LINE1)"),
            "BANK:Bank of Lansing,1:Escrow Co");
}

}  // namespace
