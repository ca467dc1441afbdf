#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "ground/db/database_error.h"
#include "ground/values/tdatetime.h"
#include "support/taxrules/rules/tax_bill_commit_fixture.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"

namespace {

TEST_F(TaxBillCommitTest, AnEditCommitStoresTheLeviesWithOneReceipt) {
  EditBill();
  Bill->BO_SetTaxableCurrent(80000);
  Rules->CommitEdit("", "B");  // the bill was never edited: no stamp is sent

  EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmView);
  ASSERT_EQ(Rules->GetEditReceiptCount(), 1);
  const TQVTaxBillEditResultReceipt& result = Rules->GetEditResult(0);
  EXPECT_EQ(result.UIReceiptNbr, "E0001041");
  EXPECT_EQ(result.InsertCount, 4);
  EXPECT_EQ(result.InsertAmount, Money("52.86"));
  EXPECT_EQ(result.ParcelNbr, "12-345-1");
  EXPECT_EQ(CommitReceiptLines(result.TaxReceiptID), "0.52 14.52 34.76 3.06");
  EXPECT_EQ(
      Lookup("select RECEIPTTYPE from QV_JXTAXRECEIPTS where TAXRECEIPTID = " + std::to_string(result.TaxReceiptID)),
      "B");
  EXPECT_EQ(StoredLevies(), "375.50/360.98 898.76/864.00 79.16/76.10 45.00/45.00 13.53/13.01");
  EXPECT_FALSE(Bill->DenialAffected);

  LoadBill();
  EXPECT_TRUE(Bill->CheckEditReceiptTrail());
  // A second edit sends the stamp the first one left.
  Rules->BeginEdit();
  Bill->BO_SetTaxableCurrent(83217);
  Rules->CommitEdit("Back", "M");
  EXPECT_EQ(StoredLevies(), "375.50/375.50 898.76/898.76 79.16/79.16 45.00/45.00 13.53/13.53");
}

TEST_F(TaxBillCommitTest, BeforeTheTaxRollDateTheNewLeviesBecomeTheOriginalOnes) {
  Store().SetTestDate(EncodeDate(2024, 11, 20));
  EditBill();
  ASSERT_EQ(Rules->GetEditBillingCycle(), TBillingCycle::bcPreLevy);
  Bill->BO_SetTaxableCurrent(80000);
  Rules->CommitEdit("", "");
  EXPECT_EQ(Rules->GetEditReceiptCount(), 0);
  EXPECT_EQ(ReceiptCount(), "0");
  EXPECT_EQ(StoredLevies(), "360.98/360.98 864.00/864.00 76.10/76.10 45.00/45.00 13.01/13.01");
}

TEST_F(TaxBillCommitTest, AFailedEditCommitLeavesNothingAndEndsTheEdit) {
  struct Case {
    const char* name;
    std::string audit;
    bool changedMeanwhile;
    const char* message;  // empty: the database's refusal
  };
  const Case cases[] = {
      {"changed by another clerk", "", true, ""},
      {"audit comments of 257 characters", std::string(257, 'a'), false, "Audit comments too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditBill();
    Bill->BO_SetTaxableCurrent(80000);
    if (c.changedMeanwhile)
      Commit("update TAXBILLS set LASTEDITDATE = timestamp '2025-02-09 10:00:00' where TAXBILLID = 1");
    try {
      Rules->CommitEdit(c.audit, "B");
      ADD_FAILURE() << "the commit went through";
    } catch (const std::exception& error) {
      if (*c.message != 0) {
        EXPECT_STREQ(error.what(), c.message);
      } else {
        EXPECT_NE(dynamic_cast<const db::EDatabaseError*>(&error), nullptr) << error.what();
      }
    }
    EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmView);
    EXPECT_EQ(ReceiptCount(), "0");
    EXPECT_EQ(StoredLevies(), "375.50/375.50 898.76/898.76 79.16/79.16 45.00/45.00 13.53/13.53");
  }
}

TEST_F(TaxBillCommitTest, AuditCommentsOf256AreSentCutTo255) {
  EditBill();
  Bill->BO_SetTaxableCurrent(80000);
  Rules->CommitEdit(std::string(256, 'a'), "B");
  EXPECT_EQ(Lookup("select char_length(AUDITCOMMENTS) from TAXBILLEDITS where TAXBILLID = 1"), "255");
}

TEST_F(TaxBillCommitTest, CommitRunsTheModesCommitAndRestoresTheSwitch) {
  EditBill();
  Rules->Commit(true);  // nothing changed: no receipt
  EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmView);
  EXPECT_TRUE(Rules->OwnTransaction);

  // With the switch off the caller's transaction is left alone, also on error.
  EditBill();
  Bill->BO_SetTaxableCurrent(80000);
  Rules->AuditComments = std::string(257, 'a');
  {
    TProcedureWork work(Store());
    EXPECT_THROW(Rules->Commit(false), std::runtime_error);
    EXPECT_TRUE(Rules->OwnTransaction);
    EXPECT_TRUE(Store().Transaction().Active()) << "still the caller's";
  }
  EditBill();
  Bill->BO_SetTaxableCurrent(80000);
  Rules->AuditComments.clear();
  {
    TProcedureWork work(Store());
    Rules->Commit(false);
    EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), "0") << "not yet committed";
    work.Apply();
  }
  EXPECT_EQ(ReceiptCount(), "1");
}

TEST_F(TaxBillCommitTest, AnOffsetWritesTheBillOffToWhatWasPaid) {
  PostPartialPayment();
  LoadBill();
  Rules->CreateOffset("PILT Tax Bill adjustment");
  ASSERT_EQ(Rules->GetEditReceiptCount(), 1);
  const TQVTaxBillEditResultReceipt& result = Rules->GetEditResult(0);
  EXPECT_EQ(result.InsertCount, 5);
  EXPECT_EQ(result.InsertAmount, Money("926.37"));
  EXPECT_EQ(CommitReceiptLines(result.TaxReceiptID), "8.88 246.37 29.52 589.67 51.93");
  EXPECT_EQ(Lookup("select RECEIPTTYPE || '/' || cast(TAXPAID as numeric(18,2)) || '/' || "
                   "cast(ADMINFEEPAID as numeric(18,2)) from QV_JXTAXRECEIPTS where TAXRECEIPTID = " +
                   std::to_string(result.TaxReceiptID)),
            "M/917.49/8.88");
  EXPECT_EQ(Store().JxTbillTotalsBytaxbillid(1)->DUE_CURRENT, Money("0"));
}

TEST_F(TaxBillCommitTest, AnIFTClassWithoutACertificateGetsOneWithTheEdit) {
  Commit("update CLASSES set TAXROLLCODE = 'IFT' where PROPERTYCLASS = '201'");
  EditBill();
  ASSERT_TRUE(Bill->GetIsIFTCFTClass());
  Bill->BO_SetTaxableCurrent(80000);
  Rules->CommitEdit("", "B");
  EXPECT_EQ(Lookup("select list(CERTIFICATETYPE || '/' || BASEVALUE || '/' || BASEYEAR || '/' || EXPIRATIONYEAR || "
                   "'/' || COMMENTS) from PARCELIFTCFTS where PARCELNBR = '12-345-1'"),
            "IFT-N/80000/2024/2025/Created by taxbill add/edit on 02/10/2025");

  // The certificate is on file now: a second edit adds none.
  EditBill();
  Bill->BO_SetTaxableCurrent(83217);
  Rules->CommitEdit("", "B");
  EXPECT_EQ(Lookup("select count(*) from PARCELIFTCFTS where PARCELNBR = '12-345-1'"), "1");
}

TEST_F(TaxBillCommitTest, AnEditOfLeviesADenialBillRefersToIsMarked) {
  Commit("insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('D24', 'Denial 2024', 2024)");
  Commit(
      "insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, DEFERREDYN, OWNERSORTNAME, TAXUNIT, ADMINFEEYN, "
      "PROPERTYCLASS, TAXABLE_CURRENT, HOMESTEADPERCENT_CURRENT) values (99, '12-345-1', 'D24', 'N', 'OWNER', "
      "'010', 'Y', '201', 0, 0)");
  Commit(
      "insert into TAXBILLDENIALPERIODDETAILS (DENIALTAXBILLID, TAXPERIOD, PARCELNBR) values (99, 'W24', "
      "'12-345-1')");
  EditBill();
  Bill->BO_SetTaxableCurrent(80000);
  Rules->CommitEdit("", "M");
  EXPECT_TRUE(Bill->DenialAffected) << "the denial bill must be edited too";
}

TEST_F(TaxBillCommitTest, ALevyAddedBeforeAValueChangeIsStoredRecomputed) {
  Commit(
      "insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE, "
      "SUBJECTTOADMINFEEYN, AUTHORITYCODE, PENALTYYN, INTERESTYN) values (105, 'LIB', 'W24', 'Library', 'M', 1, 0, "
      "'Y', 'LIB', 'Y', 'Y')");
  EditBill();
  Bill->AddLevy(105);
  EXPECT_EQ(Bill->LevyCurrent, Money("1496.01"));
  Bill->BO_SetTaxableCurrent(80000);
  Rules->CommitEdit("", "B");
  EXPECT_EQ(StoredLevies(), "375.50/360.98 898.76/864.00 79.16/76.10 45.00/45.00 0.00/80.00 13.53/13.81");
}

}  // namespace
