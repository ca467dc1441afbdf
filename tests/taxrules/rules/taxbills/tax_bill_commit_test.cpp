/*
 * Exercises the commit of tax bill edits and offsets and checks what reaches the database: stored
 * levies, adjustment receipts, audit rows, certificates and the mark for an affected denial bill.
 * A test begins an edit with EditBill, changes Bill, commits through Rules and then reads the
 * result from Rules and from the tables. StoredLevies gives each levy as original/current, so it
 * shows whether a commit moved the original amounts too. A failure inside the commit ends the
 * edit, while a refusal before it begins leaves the edit open.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "ground/db/database_error.h"
#include "ground/values/tdatetime.h"
#include "support/taxrules/rules/tax_bill_commit_fixture.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/rules/taxbills/qv_tax_bill_exceptions.h"

namespace {

TEST_F(TaxBillCommitTest, AnEditCommitStoresTheLeviesWithOneReceipt) {
  EditBill();
  Bill->BO_SetTaxableCurrent(80000);
  Rules->CommitEdit("", "B");  // the bill was never edited: no stamp is sent

  EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmView);
  ASSERT_EQ(Rules->GetEditReceiptCount(), 1);
  // The receipt carries the decrease as a positive amount. DRAIN did not change and gets no line,
  // so there are four: 13.53 - 13.01 = 0.52, 375.50 - 360.98 = 14.52, 898.76 - 864.00 = 34.76 and
  // 79.16 - 76.10 = 3.06, together 52.86.
  const TQVTaxBillEditResultReceipt& result = Rules->GetEditResult(0);
  EXPECT_EQ(result.UIReceiptNbr, "E0001041");
  EXPECT_EQ(result.InsertCount, 4);
  EXPECT_EQ(result.InsertAmount, Money("52.86"));
  EXPECT_EQ(result.ParcelNbr, "12-345-1");
  EXPECT_EQ(CommitReceiptLines(result.TaxReceiptID), "0.52 14.52 34.76 3.06");
  EXPECT_EQ(
      Lookup("select RECEIPTTYPE from QV_JXTAXRECEIPTS where TAXRECEIPTID = " + std::to_string(result.TaxReceiptID)),
      "B");
  // After the tax roll date only the amount on the right moves; the original on the left stays as
  // billed.
  EXPECT_EQ(StoredLevies(), "375.50/360.98 898.76/864.00 79.16/76.10 45.00/45.00 13.53/13.01");
  EXPECT_FALSE(Bill->DenialAffected);

  // Loading again picks up the edit stamp the commit wrote. The second commit has to send that
  // stamp to be accepted.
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
  // Stops here if the date did not lead to the pre-levy cycle, as the amounts below hold for that
  // cycle alone.
  ASSERT_EQ(Rules->GetEditBillingCycle(), TBillingCycle::bcPreLevy);
  Bill->BO_SetTaxableCurrent(80000);
  Rules->CommitEdit("", "");
  EXPECT_EQ(Rules->GetEditReceiptCount(), 0);
  EXPECT_EQ(ReceiptCount(), "0");
  // Both sides of each pair move, so there is no difference between original and current to
  // adjust, and no receipt is made.
  EXPECT_EQ(StoredLevies(), "360.98/360.98 864.00/864.00 76.10/76.10 45.00/45.00 13.01/13.01");
}

// The clerk's reason is the edit's audit reason in every cycle, and the type
// of the adjustment receipt when one is made; a pre-levy edit makes none.
TEST_F(TaxBillCommitTest, TheClerksReasonIsKeptOnTheAuditRowAndTypesTheReceipt) {
  struct Case {
    const char* name;
    TDateTime today;
    int32_t taxable;
    const char* reason;
    const char* receipt;  // the new receipt's type; empty: no receipt
  };
  // The cases build on each other. The first leaves the taxable value at 80000, so 83217 is a real
  // change in the second, and 80000 is one again in the third. Reordering them could leave a case
  // with nothing to change.
  const Case cases[] = {
      {"regular, Board of Review", EncodeDate(2025, 2, 10), 80000, "B", "B"},
      {"regular, Miscellaneous", EncodeDate(2025, 2, 10), 83217, "M", "M"},
      {"pre-levy, Board of Review", EncodeDate(2024, 11, 20), 80000, "B", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store().SetTestDate(c.today);
    const std::string receiptsBefore = ReceiptCount();
    EditBill();
    Bill->BO_SetTaxableCurrent(c.taxable);
    Rules->CommitEdit("changed by the clerk", c.reason);
    // Reads the newest audit row, the one this commit wrote. In SQL a null operand makes the whole
    // concatenation null, so a missing receipt is turned into "-" first.
    EXPECT_EQ(Lookup("select first 1 EDITKIND || '/' || REASONFOREDIT || '/' || iif(TAXRECEIPTID is null, '-', "
                     "(select RECEIPTTYPE from QV_JXTAXRECEIPTS R where R.TAXRECEIPTID = E.TAXRECEIPTID)) from "
                     "TAXBILLEDITS E where TAXBILLID = 1 order by RECORDID desc"),
              std::string("E/") + c.reason + "/" + (*c.receipt ? c.receipt : "-"));
    EXPECT_EQ(ReceiptCount() != receiptsBefore, *c.receipt != 0);
  }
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
    // The other clerk's change must come after EditBill has read the stamp and before the commit
    // sends it. The next case loads the bill again and so gets the new stamp, which leaves the
    // length of its comment as the reason for its failure.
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
    // Either failure ends the edit and takes everything back, so a new attempt has to start with a
    // new edit.
    EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmView);
    EXPECT_EQ(ReceiptCount(), "0");
    EXPECT_EQ(StoredLevies(), "375.50/375.50 898.76/898.76 79.16/79.16 45.00/45.00 13.53/13.53");
  }
}

TEST_F(TaxBillCommitTest, AuditCommentsOf256AreSentCutTo255) {
  EditBill();
  Bill->BO_SetTaxableCurrent(80000);
  // One character over 255 is cut without an error. At 257 the commit is refused, as in the test
  // above.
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
  // Commit takes no comment of its own and uses this field. The 257 characters make it fail inside
  // the caller's transaction.
  Rules->AuditComments = std::string(257, 'a');
  {
    TProcedureWork work(Store());
    // The switch must be back to true after the error too, or a later commit would wrongly rely on
    // a transaction of the caller.
    EXPECT_THROW(Rules->Commit(false), std::runtime_error);
    EXPECT_TRUE(Rules->OwnTransaction);
    EXPECT_TRUE(Store().Transaction().Active()) << "still the caller's";
  }
  EditBill();
  Bill->BO_SetTaxableCurrent(80000);
  // With the long text still in place this commit would be refused as well.
  Rules->AuditComments.clear();
  {
    TProcedureWork work(Store());
    Rules->Commit(false);
    // The lookup does not see the receipt while the caller's work is open. It becomes visible with
    // Apply, which the count of 1 below confirms.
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
  // The receipt covers what is still unpaid on the four levies and the fee: 8.88 + 246.37 + 29.52
  // + 589.67 + 51.93 = 926.37. Without the fee of 8.88 that is the 917.49 in TAXPAID, and nothing
  // remains due.
  EXPECT_EQ(result.InsertCount, 5);
  EXPECT_EQ(result.InsertAmount, Money("926.37"));
  EXPECT_EQ(CommitReceiptLines(result.TaxReceiptID), "8.88 246.37 29.52 589.67 51.93");
  EXPECT_EQ(Lookup("select RECEIPTTYPE || '/' || cast(TAXPAID as numeric(18,2)) || '/' || "
                   "cast(ADMINFEEPAID as numeric(18,2)) from QV_JXTAXRECEIPTS where TAXRECEIPTID = " +
                   std::to_string(result.TaxReceiptID)),
            "M/917.49/8.88");
  EXPECT_EQ(Store().JxTbillTotalsBytaxbillid(1)->DUE_CURRENT, Money("0"));
}

// A batch tool has no one to ask: the question of an edit before the tax
// roll date does not stop its run halfway without a word.
TEST_F(TaxBillCommitTest, AnOffsetWithNoOneToAskBeforeTheTaxRollDateIsCommitted) {
  Store().SetTestDate(EncodeDate(2024, 11, 20));
  LoadBill();
  // With no handler set the offset goes on as if the question had been agreed to.
  Rules->OnAskQuestion = nullptr;
  Rules->CreateOffset("PILT Tax Bill adjustment");
  EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmView);
  // The originals stay on the left, unlike after an ordinary edit before the tax roll date, which
  // moves both sides.
  EXPECT_EQ(StoredLevies(), "375.50/0.00 898.76/0.00 79.16/0.00 45.00/0.00 13.53/0.00")
      << "written off to nothing paid";
}

TEST_F(TaxBillCommitTest, AnIFTClassWithoutACertificateGetsOneWithTheEdit) {
  Commit("update CLASSES set TAXROLLCODE = 'IFT' where PROPERTYCLASS = '201'");
  EditBill();
  ASSERT_TRUE(Bill->GetIsIFTCFTClass());
  Bill->BO_SetTaxableCurrent(80000);
  Rules->CommitEdit("", "B");
  // The certificate takes the new taxable value of 80000 as its base, not the 83217 from before
  // the edit. The list function joins the rows found, so a second certificate would show in the
  // text.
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
  // Bill 99 refers to this parcel's W24 bill through the detail row above. Committing a change to
  // the W24 levies sets the mark; the first test, without such a row, expects it to be false.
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
  // The added levy had no original amount, hence 0.00 on the left. What is stored is 80.00, from
  // the later value, not the 83.22 it was added with, and the fee of 13.81 includes it.
  EXPECT_EQ(StoredLevies(), "375.50/360.98 898.76/864.00 79.16/76.10 45.00/45.00 0.00/80.00 13.53/13.81");
}

// A value or amount below zero is refused by the setter the screens call,
// and by the commit when another road put it into the bill: in words naming
// it, before anything is stored or a receipt made.
TEST_F(TaxBillCommitTest, ValuesAndAmountsBelowZeroAreRefusedAndPostNothing) {
  const std::string stored = StoredLevies();
  const int32_t assessed = LoadBill().GetAssessedCurrent();
  struct Case {
    const char* what;
    std::function<void()> set;
    const char* refusal;
  };
  // The lambdas read Bill when they run, not when the table is built, so they act on the bill that
  // EditBill has just opened.
  const Case setters[] = {
      {"taxable", [&] { Bill->BO_SetTaxableCurrent(-13); }, "Taxable value cannot be negative"},
      {"assessed", [&] { Bill->BO_SetAssessedCurrent(-1); }, "Assessed value cannot be negative"},
      {"equalized", [&] { Bill->BO_SetEqualizedCurrent(-90000); }, "Equalized value cannot be negative"},
      {"levy amount", [&] { Bill->EditLevy(101, Money("-1366.80")); }, "Levy amount of CNTY cannot be negative"},
      {"admin fee", [&] { Bill->BO_SetAdminFeeCurrent(Money("-0.01")); }, "Admin fee cannot be negative"},
  };
  for (const Case& c : setters) {
    SCOPED_TRACE(c.what);
    EditBill();
    try {
      c.set();
      ADD_FAILURE() << "accepted";
    } catch (const EQVTaxBillException& error) {
      EXPECT_STREQ(error.what(), c.refusal);
      EXPECT_TRUE(error.FocusField);
    }
    EXPECT_EQ(Bill->GetTaxableCurrent(), 83217);
    EXPECT_EQ(Bill->GetAssessedCurrent(), assessed);
    EXPECT_EQ(Lines(), "FEE=13.53 CNTY=375.50 DRAIN=45.00 SCHOP=898.76 TWP=79.16");
    // A refused setter must leave nothing behind. The commit that follows therefore finds no
    // change and makes no receipt, and it closes the edit for the next case.
    Rules->CommitEdit("", "B");
    EXPECT_EQ(ReceiptCount(), "0");
  }

  // These setters write straight into the bill or its lines and skip the checks, so it is the
  // commit that has to refuse. The last case sets two bad amounts and expects both in one message,
  // the fee first.
  const Case around[] = {
      {"taxable", [&] { Bill->SetTaxableCurrent(-13); }, "Taxable value cannot be negative"},
      {"levy amount", [&] { Bill->Details().LineOfTaxID(103)->SetLevycurrent(Money("-5")); },
       "Levy amount of TWP cannot be negative"},
      {"admin fee and levy",
       [&] {
         Bill->Details().LineOfTaxID(900)->SetLevycurrent(Money("-1"));
         Bill->Details().LineOfTaxID(101)->SetLevycurrent(Money("-2"));
       },
       "Admin fee cannot be negative|Levy amount of CNTY cannot be negative"},
  };
  for (const Case& c : around) {
    SCOPED_TRACE(c.what);
    EditBill();
    c.set();
    // If the commit goes through, this word stays and the comparison below fails with it.
    std::string refusal = "accepted";
    try {
      Rules->CommitEdit("", "B");
    } catch (const std::exception& error) {
      refusal = error.what();
    }
    // One line a refusal.
    std::string lines;
    // Brings the message into the form used in the table: a line feed becomes a bar, a carriage
    // return becomes a null character that is erased next, and a bar at the end is dropped. Two
    // lines "A" and "B" so become "A|B".
    for (const char ch : refusal) lines += ch == '\n' ? '|' : ch == '\r' ? '\0' : ch;
    std::erase(lines, '\0');
    if (!lines.empty() && lines.back() == '|') lines.pop_back();
    EXPECT_EQ(lines, c.refusal);
    // Refused before the commit began: the edit stays open for the clerk to mend.
    EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmEdit);
    // The edit is still open here and holds the bad value, so it has to be cancelled before the
    // next case.
    Rules->CancelEdit();
    EXPECT_EQ(ReceiptCount(), "0");
    EXPECT_EQ(StoredLevies(), stored);
    EXPECT_EQ(Lookup("select TAXABLE_CURRENT from TAXBILLS where TAXBILLID = 1"), "83217");
  }
}

}  // namespace
