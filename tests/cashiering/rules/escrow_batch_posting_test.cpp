/*
 * Checks that posting an imported e-payment batch commits its receipts and its change of status
 * together, or leaves both as they were. The fixture imports a file, builds the matching pay list
 * and hands back the batch header; each test passes list and header to PostEscrowBatch and reads
 * the result with SQL. The import has to come first, because the payments carry the record ids of
 * its rows. A batch reads "U" until it is posted and "P" afterwards.
 */
#include <gtest/gtest.h>

#include "cashiering/rules/epayment_business_rules.h"
#include "cashiering/rules/escrow_batch_posting.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

class EscrowBatchPostingTest : public PayListTest {
 protected:
  void SetUp() override {
    PayListTest::SetUp();
    TCustomSysOption().SetParcelNbrFormat(">99-999-9;1; ");
  }
  // Imports bills 1 and 2 as a batch of agent A1 and puts them in a pay
  // list of the agent's per-bill mode, each tied to its e-payment row.
  TEscrowBatchHeader ImportedBatchInPayList() {
    TEPaymentsBusinessRules rules;
    TEscrowBatchHeader batch;
    batch.BatchNbr =
        rules.ImportFileAsNewBatch(std::string(TAX_FIXTURES_DIR) + "/epayments/csv_no_titles.csv", "W24", "A1", 2);
    // The import returns only the batch number, so the rest of the header is filled in here. The
    // posting stores these values: the first test reads them back as "csv_no_titles.csv:2:CLERK".
    batch.NbrOfParcels = 2;
    batch.DateImported = EncodeDate(2025, 2, 10);
    batch.ImportedBy = "CLERK";
    batch.FileNamePath = "csv_no_titles.csv";
    NewList(EncodeDate(2025, 2, 10), 4);
    // A bill for which the lookup finds nothing gets record id 0, so the setup does not stop here.
    for (int bill : {1, 2})
      Add(bill).EPaymentRecordID =
          std::stoi(Lookup("select RECORDID from EPAYMENTS where TAXBILLID = " + std::to_string(bill)).value_or("0"));
    return batch;
  }
  // The query names no batch, so it suits tests that import a single one. "-" means no value was
  // found, which differs from both "U" and "P".
  std::string BatchStatus() { return Lookup("select BATCHSTATUS from QV_EPAYMENTBATCH").value_or("-"); }
};

TEST_F(EscrowBatchPostingTest, TheBatchIsPostedWithItsReceiptsInOneCommit) {
  const TEscrowBatchHeader batch = ImportedBatchInPayList();
  EXPECT_EQ(GetPostedReceiptList("W24", "A1", batch.BatchNbr), "");
  const std::string ids = PostEscrowBatch(*List, batch, "W24", "A1");
  EXPECT_EQ(BatchStatus(), "P");
  EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), "2");
  EXPECT_EQ(Lookup("select FILENAMEPATH || ':' || NBROFPARCELS || ':' || IMPORTEDBY from QV_EPAYMENTBATCH"),
            "csv_no_titles.csv:2:CLERK");
  const std::string posted = GetPostedReceiptList("W24", "A1", batch.BatchNbr);
  EXPECT_EQ(posted, Lookup("select list(TAXRECEIPTID, ',') from (select TAXRECEIPTID from QV_JXTAXRECEIPTS order by "
                           "TAXRECEIPTID)"));
  // The two lists differ in their separator: receipts 7 and 8 would be "7, 8" as returned by the
  // posting but "7,8" from GetPostedReceiptList.
  EXPECT_EQ(ids, Lookup("select list(TAXRECEIPTID, ', ') from (select TAXRECEIPTID from QV_JXTAXRECEIPTS order by "
                        "TAXRECEIPTID)"));
  EXPECT_EQ(GetPostedReceiptList("W24", "ZZ", batch.BatchNbr), "") << "another agent's batch";
}

TEST_F(EscrowBatchPostingTest, AFailedPostingLeavesTheBatchUnpostedWithoutReceipts) {
  const TEscrowBatchHeader batch = ImportedBatchInPayList();
  // The list already holds bill 2 as it was read, so this committed change makes the posting fail
  // until the list is refreshed.
  Commit("update TAXBILLS set COMMENTS = 'changed' where TAXBILLID = 2");
  // Taken after the change to the bill, so a difference later can only come from the failed
  // posting.
  const std::string before = CommittedState();
  EXPECT_THROW(PostEscrowBatch(*List, batch, "W24", "A1"), std::exception);
  EXPECT_EQ(BatchStatus(), "U");
  EXPECT_EQ(CommittedState(), before);
  EXPECT_EQ(List->GetCount(), 2) << "the clerk can try again";
  // The bills read again, the batch posts.
  List->Refresh();
  PostEscrowBatch(*List, batch, "W24", "A1");
  EXPECT_EQ(BatchStatus(), "P");
  EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), "2");
}

TEST_F(EscrowBatchPostingTest, ABatchIsPostedOnlyOnce) {
  const TEscrowBatchHeader batch = ImportedBatchInPayList();
  PostEscrowBatch(*List, batch, "W24", "A1");
  // The wizard's list of batches was read before the posting: the batch is
  // loaded and posted again.
  NewList(EncodeDate(2025, 2, 10), 4);
  // Bill 3 is not in the batch and has no receipt yet, so the refusal is due to the batch and not
  // to a bill already paid.
  Add(3);
  const std::string before = CommittedState();
  try {
    PostEscrowBatch(*List, batch, "W24", "A1");
    ADD_FAILURE() << "posted twice";
  } catch (const EVNSBRException& error) {
    EXPECT_EQ(std::string(error.what()), "E-payment batch " + std::to_string(batch.BatchNbr) +
                                             " has been posted already; its payments are not posted again.");
  }
  EXPECT_EQ(CommittedState(), before) << "no receipt";
  EXPECT_EQ(List->GetCount(), 1);
}

TEST_F(EscrowBatchPostingTest, OfTwoWorkstationsPostingOneBatchAtOnceTheSecondIsRefused) {
  const TEscrowBatchHeader batch = ImportedBatchInPayList();
  // The other workstation's transaction starts while the batch is unposted.
  db::Statement other(Db());
  other.ExecuteText("select count(*) from QV_EPAYMENTBATCH");
  PostEscrowBatch(*List, batch, "W24", "A1");
  const std::string receipts = Lookup("select count(*) from QV_JXTAXRECEIPTS").value_or("-");
  try {
    other.ExecuteText("execute procedure EPAYMENTBATCH_U(" + std::to_string(batch.BatchNbr) +
                      ", 'EPayments', 'P', 'W24', 'A1', 0, 2, 0, 0, 0, 0, '', null, 'OTHER', null, null, null, '')");
    ADD_FAILURE() << "marked posted twice";
  } catch (const db::EDatabaseError& error) {
    // A code other than 0 shows that the database itself reported the refusal.
    EXPECT_NE(error.GdsCode(), 0) << error.what();
  }
  // Ends the other workstation's transaction before the final checks, so nothing of it stays
  // pending.
  Db().DefaultTransaction().Rollback();
  EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), receipts);
  // The refused call passed 'OTHER', so "CLERK" shows that it changed nothing.
  EXPECT_EQ(Lookup("select IMPORTEDBY from QV_EPAYMENTBATCH"), "CLERK") << "the first posting's row";
}

}  // namespace
