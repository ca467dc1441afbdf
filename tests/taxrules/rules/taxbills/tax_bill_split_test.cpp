/*
 * Exercises splitting a tax bill, where part of a parent bill's value and levies moves to a child
 * parcel. SplitBill loads the fixture's bill and enters split mode; a test then names the child
 * through GetSplitInfo, sets split values on Bill and calls Rules->CommitSplit. In memory the
 * current amounts are what the parent keeps and the split amounts what the child takes, so the two
 * add up to the bill as loaded. Later tests follow the commit into parcels, receipts and stored
 * levies, and check that a failed one leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "data/models/prefixed_tables/qv_contacts.h"
#include "data/storage/storage.h"
#include "foundation/services/database/abort_exception.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "support/taxrules/rules/tax_bill_commit_fixture.h"
#include "taxrules/rules/names/full_name_parser.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "taxrules/rules/names/postal_name.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/rules/taxbills/tax_bill_split_info.h"

namespace {

// Runs each test on bill 1 of the commit fixture, with the name parser's rules loaded, and offers
// helpers to start a split and to read the moved amounts.
class TaxBillSplitModeTest : public TaxBillCommitTest {
 protected:
  // The split information enters owners' names through the shipped parser rules.
  void SetUp() override {
    // The base class must set up first, since the update below needs its bill 1. The amount is 40
    // % of the taxable 83217, that is 33286.8, and it is the upper limit for the homestead split.
    TaxBillCommitTest::SetUp();
    // The homestead share the bill's 40 % gives, as a stored bill holds it.
    Commit("update TAXBILLS set HOMESTEAD_CURRENT = 33286.8 where TAXBILLID = 1");
    InitializeINIFilename(std::string(TAX_SOURCE_DIR) + "/resources/nameaddr.ini");
  }
  void TearDown() override {
    TaxBillCommitTest::TearDown();
    FreeParserINICache();
  }

  // Loads the bill afresh, so rows a test commits before this call are seen and later ones are
  // not. The last call drops the changes announced while the split began, leaving a test with only
  // those it causes itself.
  TQVTaxBill& SplitBill() {
    LoadBill();
    Rules->BeginSplit();
    Notified();
    return *Bill;
  }
  // "CODE=amount" of what moves to the child, in line order.
  std::string SplitLines() const {
    // Lines that give nothing are listed too, as DRAIN=0.00, so the text has one entry for each
    // line of the bill.
    std::string text;
    const TQVTaxBillDetails& details = Bill->Details();
    for (int i = 0; i < details.Count(); ++i) {
      if (!text.empty()) text += " ";
      text += details.GetItem(i)->GetUitaxcode() + "=" + details.GetItem(i)->GetSplitAmount().ToFixed(2);
    }
    return text;
  }
  // An empty result means that something was raised with an empty message, which is not the same
  // as "nothing raised".
  std::string RefusalOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const std::exception& error) {
      return error.what();
    }
    return "nothing raised";
  }
};

TEST_F(TaxBillSplitModeTest, ASplitStartsWithNothingMoved) {
  LoadBill();
  EXPECT_EQ(RefusalOf([&] { Bill->GetSplitInfo(); }), "SplitInfo property only available in split mode");
  // The separator is set before the split begins, and the split's postal name then carries it.
  TSysOption().SetSystemOption("VNS.NAME_SEPARATOR", ",", "");
  SplitBill();
  EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmSplit);
  // An owner's name is entered last name first.
  EXPECT_EQ(Bill->GetSplitInfo().PostalName().GetNameSeparator(), ",");
  EXPECT_TRUE(Bill->GetSplitInfo().PostalName().GetFullNameParser().GetAssumeLastNameFirst());
  EXPECT_EQ(Bill->GetSplitInfo().GetComments(), Bill->GetComments());
  EXPECT_EQ(Bill->GetAssessedSplit(), 0);
  EXPECT_EQ(Bill->GetTaxableSplit(), 0);
  EXPECT_EQ(Bill->GetEqualizedSplit(), 0);
  EXPECT_TRUE(Bill->GetHomesteadSplit().IsZero());
  // The factor is the one split value that does not start at zero: it takes the parent's, so that
  // assessed value moved later is equalized as on the parent.
  EXPECT_EQ(Bill->GetEqualizationFactorSplit(), Bill->GetEqualizationFactorCurrent());
  EXPECT_TRUE(Bill->LevySplit.IsZero());
  EXPECT_FALSE(Bill->GetSplitInfo().GetParcelValid());
}

TEST_F(TaxBillSplitModeTest, TaxableValueMovedToAParcelOfTheSameUnit) {
  SplitBill();
  Bill->GetSplitInfo().SetParcelnbr("12-345-2");
  EXPECT_TRUE(Bill->GetSplitInfo().GetParcelValid());
  EXPECT_EQ(Bill->GetSplitInfo().GetParcelNbr(), "12-345-2");

  // The split wizard writes the split values by name.
  const TPropInfo* taxableSplit = Bill->PropTable().Find("TaxableSplit");
  ASSERT_NE(taxableSplit, nullptr);
  // The property's setter runs the same recalculation as SetTaxableSplit. Of 83217 taxable, 20000
  // goes to the child, and the homestead share follows at 40 %, so 8000.
  taxableSplit->Set(*Bill, Variant(int32_t(20000)));
  EXPECT_EQ(Bill->GetTaxableSplit(), 20000);
  EXPECT_EQ(Bill->GetHomesteadSplit(), Money("8000"));
  // For each line both sides add up to the loaded levy, as CNTY 285.25 + 90.25 = 375.50. The fee
  // is one percent of each side without DRAIN: 1028.15 gives 10.28 and 325.27 gives 3.25.
  EXPECT_EQ(Lines(), "FEE=10.28 CNTY=285.25 DRAIN=45.00 SCHOP=682.76 TWP=60.14") << "what the parent keeps";
  EXPECT_EQ(SplitLines(), "FEE=3.25 CNTY=90.25 DRAIN=0.00 SCHOP=216.00 TWP=19.02") << "what the child takes";

  // The special assessment moves whole, not in proportion to the value, and the fee does not
  // change with it. Switching the option off again brings the 45.00 back to the parent.
  Bill->GetSplitInfo().SetAssignSpecialAssessments(true);
  EXPECT_EQ(SplitLines(), "FEE=3.25 CNTY=90.25 DRAIN=45.00 SCHOP=216.00 TWP=19.02");
  Bill->GetSplitInfo().SetAssignSpecialAssessments(false);

  // A homestead change waits for the next value change.
  Notified();
  Bill->SetHomesteadSplit(Money("9000"));
  EXPECT_EQ(Bill->GetHomesteadSplit(), Money("9000"));
  EXPECT_EQ(SplitLines(), "FEE=3.25 CNTY=90.25 DRAIN=0.00 SCHOP=216.00 TWP=19.02");
  EXPECT_EQ(Notified() & UIChangeBit(tbuiLevyLines), 0);

  // The amount is set by tax ID for one line: 45.00 less 10 leaves the parent 35.00. The limit is
  // the full 45.00 before the split, so 45.01 is refused.
  Bill->EditSplit(104, Money("10"));
  EXPECT_EQ(Bill->Details().LineOfTaxID(104)->GetLevycurrent(), Money("35.00"));
  EXPECT_EQ(RefusalOf([&] { Bill->EditSplit(104, Money("45.01")); }), "Amount cannot exceed parent, or be negative");
  EXPECT_EQ(RefusalOf([&] { Bill->EditSplit(999, Money("1")); }), "TaxID does not exist within bill");
}

TEST_F(TaxBillSplitModeTest, SplitValueLimits) {
  // Assessed and equalized 90,000: factor 1.
  Commit("update TAXBILLS set ASSESSED_CURRENT = 90000, EQUALIZED_CURRENT = 90000 where TAXBILLID = 1");
  SplitBill();
  struct Case {
    const char* name;
    std::function<void()> set;
    const char* refusal;
  };
  // The upper limits are tried one step above what the parent has: 83218 against 83217, 90001
  // against 90000, and 33286.81 against 33286.80.
  const Case cases[] = {
      {"negative taxable", [&] { Bill->SetTaxableSplit(-1); }, "Taxable value cannot be negative, or exceed parent"},
      {"taxable above the parent's", [&] { Bill->SetTaxableSplit(83218); },
       "Taxable value cannot be negative, or exceed parent"},
      {"assessed above the parent's", [&] { Bill->SetAssessedSplit(90001); },
       "Assessed value cannot be negative, or exceed parent value"},
      {"equalized above the parent's", [&] { Bill->SetEqualizedSplit(90001); },
       "Equalized value cannot be negative, or exceed parent value"},
      {"homestead above the parent's", [&] { Bill->SetHomesteadSplit(Money("33286.81")); },
       "Homestead value cannot be negative, or exceed parent value"},
      {"factor out of range", [&] { Bill->SetEqualizationFactorSplit(100.5); },
       "Child equalization factor out of range"},
  };
  for (const Case& c : cases) EXPECT_EQ(RefusalOf(c.set), c.refusal) << c.name;
  // None of the refused calls left a value behind.
  EXPECT_EQ(Bill->GetTaxableSplit(), 0);

  // The child's equalized value is its assessed value times its factor, and the parent keeps the
  // rest: 10000 at 1 leaves 80000, and 15000 at 1.5 leaves 75000.
  Bill->SetAssessedSplit(10000);
  EXPECT_EQ(Bill->GetEqualizedSplit(), 10000);
  EXPECT_EQ(Bill->GetEqualizedCurrent(), 80000);
  Bill->SetEqualizationFactorSplit(1.5);
  EXPECT_EQ(Bill->GetEqualizedSplit(), 15000);
  EXPECT_EQ(Bill->GetEqualizedCurrent(), 75000);
  // A factor of 10 passes the range check that refused 100.5, but 10000 x 10 = 100000 exceeds the
  // parent's 90000. The factor stays at 1.5.
  EXPECT_EQ(RefusalOf([&] { Bill->SetEqualizationFactorSplit(10); }),
            "Equalization factor too large. New equalized value would exceed parent amount.");
  EXPECT_EQ(Bill->GetEqualizationFactorSplit(), 1.5);

  // The whole assessed value takes the whole taxable and equalized values and the parent's factor.
  Bill->SetEqualizationFactorSplit(1);
  Bill->SetAssessedSplit(90000);
  EXPECT_EQ(Bill->GetTaxableSplit(), 83217);
  EXPECT_EQ(Bill->GetTaxableCurrent(), 0);
  EXPECT_EQ(Bill->GetEqualizationFactorSplit(), 1.0);
  EXPECT_EQ(Bill->GetEqualizedSplit(), 90000);
  EXPECT_EQ(Bill->GetEqualizedCurrent(), 0) << "the parent keeps no equalized value on no assessed value";

  TStringList messages;
  EXPECT_TRUE(Bill->ValidateValues(messages));
  // The setter accepts 0.5, which makes the child's equalized value 45000, below its taxable
  // 83217. Such a conflict between values shows only in ValidateValues, which reports it as a name
  // and a message.
  Bill->SetEqualizationFactorSplit(0.5);
  EXPECT_FALSE(Bill->ValidateValues(messages));
  EXPECT_EQ(messages.Text(), "taxable=Taxable value is greater than the Equalized Value.\r\n");
}

// The whole assessed value moved at once leaves the parent nothing:
// assessed, equalized and taxable all 0 (after a part moved first: above).
TEST_F(TaxBillSplitModeTest, TheWholeAssessedValueMovesTheWholeEqualizedValue) {
  Commit("update TAXBILLS set ASSESSED_CURRENT = 90000, EQUALIZED_CURRENT = 90000 where TAXBILLID = 1");
  SplitBill();
  Bill->GetSplitInfo().SetParcelnbr("12-345-2");
  Bill->SetAssessedSplit(90000);
  EXPECT_EQ(Bill->GetAssessedCurrent(), 0);
  EXPECT_EQ(Bill->GetEqualizedCurrent(), 0);
  EXPECT_EQ(Bill->GetTaxableCurrent(), 0);
  // Taxable and equalized values move in full although only the assessed value was set.
  EXPECT_EQ(Bill->GetEqualizedSplit(), 90000);
  EXPECT_EQ(Bill->GetTaxableSplit(), 83217);
}

TEST_F(TaxBillSplitModeTest, ChildParcelAndCommentRefusals) {
  SplitBill();
  TQVTaxBillSplitInfo& info = Bill->GetSplitInfo();
  EXPECT_EQ(RefusalOf([&] { info.SetParcelnbr("12-345 2"); }), "Incomplete child parcel number not allowed.");
  EXPECT_EQ(RefusalOf([&] { info.SetParcelnbr("12-999-1"); }),
            "Child Parcel Number 12-999-1, Tax Unit 020.\r\nParent Parcel Number 12-345-1, Tax Unit 010.\r\n\r\n"
            "The Child Parcel must be in the same Tax Unit as the Parent Parcel.\r\n\r\n"
            "Please select a different Child Parcel or Exit and change the Child Parcel's Tax unit with the Edit Tax "
            "Bill function.");
  // The bill's own parcel cannot be its child. This refusal has an empty message, clears the
  // number and still announces tbuiParcelAccepted, so a listener must read GetParcelValid to learn
  // the outcome.
  EXPECT_EQ(RefusalOf([&] { info.SetParcelnbr("12-345-1"); }), "") << "the check answered no";
  EXPECT_FALSE(info.GetParcelValid());
  EXPECT_EQ(info.GetParcelNbr(), "");
  EXPECT_NE(Notified() & UIChangeBit(tbuiParcelAccepted), 0);

  // 256 characters is the longest comment accepted. The split's comment is also the bill's, so
  // setting one changes both.
  EXPECT_EQ(RefusalOf([&] { info.SetComments(std::string(257, 'c')); }), "Property too long");
  info.SetComments(std::string(256, 'c'));
  EXPECT_EQ(info.GetComments().size(), 256u);
  EXPECT_EQ(Bill->GetComments().size(), 256u);
}

TEST_F(TaxBillSplitModeTest, BillsThatCannotBeSplit) {
  // Before the tax-roll date the clerk is asked; "no" ends the split silently.
  Store().SetTestDate(EncodeDate(2024, 11, 20));
  // The answer must be in place before BeginSplit, which asks its question during the call. EAbort
  // carries the clerk's "no", and the bill stays in view mode.
  Answer = 7;
  LoadBill();
  EXPECT_THROW(Rules->BeginSplit(), EAbort);
  EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmView);
  ASSERT_EQ(Questions.size(), 1u);
  // Back after the tax-roll date, so that the refusals below come from the bill itself and not
  // from the question.
  Store().SetTestDate(EncodeDate(2025, 2, 10));
  Answer = 6;

  PostPartialPayment();
  LoadBill();
  EXPECT_EQ(RefusalOf([&] { Rules->BeginSplit(); }), "Bill with prior payments cannot be split");
  EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmView);

  // The payment posted above is still on the bill, yet the message names the missing value, so
  // that check comes before the one for payments.
  Commit("update TAXBILLS set TAXABLE_CURRENT = 0, ASSESSED_CURRENT = 0, EQUALIZED_CURRENT = 0 where TAXBILLID = 1");
  LoadBill();
  EXPECT_EQ(RefusalOf([&] { Rules->BeginSplit(); }), "Bill has no value that can be split");
}

TEST_F(TaxBillSplitModeTest, ACommitToAMissingParcelCreatesIt) {
  SplitBill();
  Bill->GetSplitInfo().SetParcelnbr("12-345-9");
  Bill->SetTaxableSplit(20000);
  Rules->CommitSplit();

  EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmView);
  EXPECT_EQ(Lookup("select PARENTPARCEL || '/' || TAXUNIT from PARCELS where PARCELNBR = '12-345-9'"), "12-345-1/010");
  // A split gives two results, the parent first and the child second. The child's bill number is
  // known only from here.
  ASSERT_EQ(Rules->GetEditReceiptCount(), 2);
  EXPECT_EQ(Rules->GetEditResult(0).TaxBillID, 1);
  const int32_t child = Rules->GetEditResult(1).TaxBillID;
  EXPECT_GT(child, 100);
  // The two receipts cancel each other line by line. DRAIN did not move and has no receipt line.
  EXPECT_EQ(CommitReceiptLines(Rules->GetEditResult(0).TaxReceiptID), "3.25 90.25 216.00 19.02");
  EXPECT_EQ(CommitReceiptLines(Rules->GetEditResult(1).TaxReceiptID), "-3.25 -90.25 -216.00 -19.02");
  // In each pair the first amount stays as it was before the split and the second drops to what
  // the parent keeps, as 375.50/285.25 for the county levy.
  EXPECT_EQ(StoredLevies(1), "375.50/285.25 898.76/682.76 79.16/60.14 45.00/45.00 13.53/10.28");
  EXPECT_EQ(Lookup("select TAXABLE_CURRENT from TAXBILLS where TAXBILLID = " + std::to_string(child)), "20000");
}

TEST_F(TaxBillSplitModeTest, APreLevySplitMakesNoReceipts) {
  Store().SetTestDate(EncodeDate(2024, 11, 20));
  SplitBill();
  Bill->GetSplitInfo().SetParcelnbr("12-345-9");
  Bill->SetTaxableSplit(20000);
  Rules->CommitSplit();
  EXPECT_EQ(Rules->GetEditReceiptCount(), 0);
  EXPECT_EQ(ReceiptCount(), "0");
  // Before the roll date both amounts of a pair are lowered, 285.25/285.25 instead of
  // 375.50/285.25, so there is no difference for a receipt to record.
  EXPECT_EQ(StoredLevies(1), "285.25/285.25 682.76/682.76 60.14/60.14 45.00/45.00 10.28/10.28");
}

TEST_F(TaxBillSplitModeTest, AFailedSplitCommitLeavesNothing) {
  SplitBill();
  Bill->GetSplitInfo().SetParcelnbr("12-345-9");
  Bill->SetTaxableSplit(20000);
  // Changing the edit date after the bill was loaded makes the loaded copy stale, which the commit
  // must notice. The child parcel must not remain either.
  Commit("update TAXBILLS set LASTEDITDATE = timestamp '2025-02-09 10:00:00' where TAXBILLID = 1");
  EXPECT_NE(RefusalOf([&] { Rules->CommitSplit(); }), "nothing raised");
  EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmView);
  EXPECT_EQ(Lookup("select count(*) from PARCELS where PARCELNBR = '12-345-9'"), "0");
  EXPECT_EQ(ReceiptCount(), "0");
}

// The save's first row names the bills and their receipts: a save that gets
// none back fails, and the child parcel made before it goes with it.
TEST_F(TaxBillSplitModeTest, ASplitSaveWithoutItsRowFailsAndLeavesNothing) {
  // The replacement takes the same parameters but its suspend is never reached, so the call
  // succeeds and returns no row.
  Commit(
      "create or alter procedure JX_TBILL_SPLIT_INS_EXEC_UI (TAXPERIOD varchar(3), PARENTPARCELNBR_IN varchar(25),"
      " SPLITPARCELNBR_IN varchar(25), SPLIT_TAXABLE integer, SPLIT_ASSESSED integer, SPLIT_EQUALIZED integer,"
      " SPLIT_HOMESTEADPERCENT numeric(18,4), SPLIT_TAXEXEMPTIONID smallint, TAXDETAIL_LIST blob sub_type text,"
      " CREATEDFORCYCLE_IN varchar(1), PARENTTAXBILLCOMMENTS blob sub_type text, PARENTLASTDATESTAMP timestamp,"
      " PARENTLASTDATENULL varchar(1), TRACE varchar(1)) returns (PARENTTAXBILLID integer, SPLITTAXBILLID integer,"
      " ACTIONTAKEN_TAXBILL varchar(1), ACTIONTAKEN_TAXDETAIL varchar(1), ATAXID integer, ATAXAMOUNT numeric(18,4),"
      " PARENT_TAXRECEIPTID integer, SPLIT_TAXRECEIPTID integer) as begin if (1 = 0) then suspend; end");
  SplitBill();
  Bill->GetSplitInfo().SetParcelnbr("12-345-9");
  Bill->SetTaxableSplit(20000);
  EXPECT_EQ(RefusalOf([&] { Rules->CommitSplit(); }), "Split tax bill row not created");
  EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmView);
  EXPECT_EQ(Rules->GetEditReceiptCount(), 0);
  EXPECT_EQ(Lookup("select count(*) from PARCELS where PARCELNBR = '12-345-9'"), "0");
  EXPECT_EQ(StoredLevies(1), "375.50/375.50 898.76/898.76 79.16/79.16 45.00/45.00 13.53/13.53");
}

TEST_F(TaxBillSplitModeTest, TheChildsOwnerComesFromItsLastOwnerName) {
  Commit("insert into QV_CONTACTS (CONTACTID, SORTNAME, LASTNAME) values (500, 'FIRST OWNER', 'FIRST')");
  Commit("insert into QV_CONTACTS (CONTACTID, SORTNAME, LASTNAME) values (501, 'LAST OWNER', 'LAST')");
  // Both contacts are set as owner of the same parcel, a year apart, and the later one, 501, is
  // expected. With an owner on file the clerk has no choice to make, so GetOwnerSelectable is
  // false.
  Commit("execute procedure PARCEL_NAMES.SET_NAME('12-345-2', 'OWNER', 500, timestamp '2020-01-01 00:00:00')");
  Commit("execute procedure PARCEL_NAMES.SET_NAME('12-345-2', 'OWNER', 501, timestamp '2021-01-01 00:00:00')");
  SplitBill();
  TQVTaxBillSplitInfo& info = Bill->GetSplitInfo();
  info.SetParcelnbr("12-345-2");
  EXPECT_FALSE(info.GetOwnerSelectable());
  ASSERT_NE(info.GetOwnerContact(), nullptr);
  EXPECT_EQ(info.GetOwnerContact()->GetContactid(), 501);

  info.SetParcelnbr("12-345-9");  // not on file: the clerk picks the owner
  EXPECT_TRUE(info.GetOwnerSelectable());
  EXPECT_TRUE(info.GetParcelValid());
}

}  // namespace
