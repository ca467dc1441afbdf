/*
 * Exercises the procedures that edit, split, create and delete tax bills against a database filled
 * with a worked example of two bills. A test calls a procedure through Store(), checks the
 * returned rows, applies the surrounding TProcedureWork and then reads the tables back as short
 * text to compare. Refusals are recognised by the name of the database exception. The edit and
 * split saves are given the bill's last edit stamp, so it has to be read again after an earlier
 * change to that bill. The split fixture extends the edit fixture with parcel records.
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
#include "procedure_test_fixture.h"
#include "support/data/procedures/worked_example.h"

namespace {

// Amounts are written as text with a point as decimal separator, so an expected 13.53 never passes
// through a binary fraction.
Currency EditMoney(const char* text) {
  return Currency::Parse(text);
}

// Whether the call is refused with the named database exception.
template <typename Call>
bool RefusedAs(Call&& call, std::string_view name) {
  // Only a database error with the wanted name counts. A different name gives false, and an
  // exception of another type passes through to the test framework.
  try {
    call();
  } catch (const db::EDatabaseError& e) {
    return e.IsException(name);
  }
  // Reached when the call went through without an exception, which a refusal test has to see as a
  // failure.
  return false;
}

// Builds the insert of a parcel in which only the number and the tax unit vary. Both are spliced
// in between single quotes, so neither may contain a quote itself.
std::string ParcelSql(const std::string& parcel, const std::string& unit) {
  return "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS, "
         "TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE, "
         "OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED, UNIQUEID, "
         "ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) values ('" +
         parcel + "', '', '', '', '', '201', '', '" + unit +
         "', '', '', '', '', date '2000-01-01', '', date '2000-01-01', 'OWNER', '', 0, date '2000-01-01', 0, "
         "date '2000-01-01', 1, '', date '2000-01-01', 'OWNER', '', date '2000-01-01')";
}

// Holds bills 1 and 2 of period W24 on parcels 12-345-1 and 12-345-2. Each starts with the levies
// 101=375.50, 102=898.76, 103=79.16 and 104=45.00 and the fee 900=13.53, together 1411.95; the
// expected amounts in the tests follow from these.
class TaxBillEditTest : public ProcedureDatabaseTest {
 protected:
  void SetUp() override {
    ProcedureDatabaseTest::SetUp();
    AddWorkedExample(Db(), 2);
  }

  // Reads the edit stamp as the database holds it now. A save with another stamp is refused with
  // E_BILL_CHANGED, so a value kept from before a saved change no longer serves.
  TDateTime Stamp(int32_t bill = 1) {
    return Store().JxTaxpayIdentityExec("W24", "12-345-" + std::to_string(bill))->GetItem(0)->LASTEDITDATE;
  }

  // The edit save of bill 1 with its stored values and the given levy list.
  TJxTbillEditExecUiResultSet* Edit(const std::string& list, const std::string& cycle, TDateTime stamp,
                                    int32_t delinquentId = 0, const std::string& audit = "Edited") {
    // Each entry of the list is TAXID=levy=penalty=interest between slashes. A levy left out of
    // the list keeps its amounts. With delinquentId at 0 the penalty and interest must stay as
    // stored.
    return Store().JxTbillEditExecUi("W24", "12-345-1", 83217, 0, 0, EditMoney("40"), 0, "", audit, "O", cycle, list,
                                     "010", "", "Y", "201", "", "", "N", stamp, "N", delinquentId, "M", "N", 0);
  }

  // The partial payment of 500.00 on 2025-02-20 of bill 1, posted.
  void PostPartialPayment() {
    const TDateTime feb20 = EncodeDate(2025, 2, 20);
    // The first call only works out how 500.00 is spread over the bill: 485.58 goes to the levies
    // and the fee, and 14.42 to penalty.
    const TJxTaxpayPartialpayExecResult& p =
        *Store().JxTaxpayPartialpayExec(1, feb20, EditMoney("500.00"), "N", "")->GetItem(0);
    const Currency payment = p.TOTALPAYMENT;
    const Currency tax = p.TOTALTAXPAYMENT, fee = p.TOTALADMINFEE, penalty = p.TOTALPENALTY, yet = p.TAXYETDUE;
    const std::string list = p.TAXDETAIL_LIST;
    TProcedureWork work(Store());
    // Posts exactly what the calculation returned, detail list included, so the receipt and the
    // bill's lines agree to the cent.
    Store().JxTaxpayPostpaymentExecUi(1, "R", "12-345-1", "W24", "S", feb20, feb20, "OWNER", "", "", "", "", payment,
                                      tax, fee, penalty, Currency(), payment, Currency(), payment, yet, payment,
                                      Currency(), Currency(), Currency(), payment, Currency(), list, "=0/", Stamp(), 1,
                                      0, Currency());
    work.Apply();
  }

  std::string Lines(int32_t bill = 1) {
    // Gives each line as TAXID=original/current. The inner select sorts before list() joins the
    // rows, so the fee, 900, comes last; the casts fix two decimals.
    return Text(
        "select list(TAXID || '=' || cast(LEVY_ORIGINAL as numeric(18,2)) || '/' || "
        "cast(LEVY_CURRENT as numeric(18,2)), ' ') from (select * from TAXBILLDETAILS where TAXBILLID = " +
        std::to_string(bill) + " order by TAXID)");
  }

  std::string ReceiptLines(int32_t receiptId) {
    // Sorting by RECORDID shows the lines in the order they were written, which in these tests is
    // the order of the list given to the save.
    return Text(
        "select list(cast(PAYMENT as numeric(18,2)), ' ') from (select PAYMENT from QV_TAXRECEIPTDETAILS "
        "where TAXRECEIPTID = " +
        std::to_string(receiptId) + " order by RECORDID)");
  }
};

TEST_F(TaxBillEditTest, TheEditRecalculationRecomputesChangedValuesOnly) {
  // Nothing is marked as changed, so there is nothing to recalculate and the call is refused.
  EXPECT_TRUE(RefusedAs([&] { Store().JxTbillEditCalcExecUi("W24", "12-345-1", 83217, 0, 33286, "N", "N", "N"); },
                        "E_RECALC_UNCHANGED"));
  EXPECT_TRUE(RefusedAs([&] { Store().JxTbillEditCalcExecUi("W24", "12-345-1", 83217, 0, 33286, "Y", "N", "Y"); },
                        "E_RECALC_UNCHANGED"))
      << "values marked changed that give the same levies";

  // Only the taxable value moves, from 83,217 to 90,000. The exempt part stays 33,286, which
  // leaves 90,000 - 33,286 = 56,714 for SCHOP.
  TJxTbillEditCalcExecUiResultSet* rows =
      Store().JxTbillEditCalcExecUi("W24", "12-345-1", 90000, 0, 33286, "Y", "N", "N");
  ASSERT_EQ(rows->Count(), 5);
  std::string text;
  for (int i = 0; i < rows->Count(); ++i) {
    const TJxTbillEditCalcExecUiResult& r = *rows->GetItem(i);
    text += r.UITAXCODE + ":" + r.SUBJECTTOADMINFEEYN + ":" + r.NEW_CURRENT.ToFixed(2) + " ";
  }
  // CNTY 4.5123 x 90,000; SCHOP 18 x 56,714; TWP 0.9512 x 90,000; the fee on 1,512.57.
  EXPECT_EQ(text, "FEE:N:15.13 CNTY:Y:406.11 DRAIN:X:45.00 SCHOP:Y:1020.85 TWP:Y:85.61 ");
  EXPECT_EQ(rows->GetItem(0)->CALCULATIONMETHOD, "A");
  EXPECT_EQ(rows->GetItem(0)->TAXID, 900);
}

TEST_F(TaxBillEditTest, EditSavesByCycle) {
  // Ties parcel 12-345-2 to a denial bill in W24, so that the last case reports DENIALAFFECTED as
  // Y while the same edit of bill 1 reports N.
  Sql("insert into TAXBILLDENIALPERIODDETAILS (DENIALTAXBILLID, TAXPERIOD, PARCELNBR) values (99, 'W24', '12-345-2')");
  struct Case {
    const char* cycle;
    int32_t bill;
    int rows;  // adjustment receipts returned
    const char* lines;
    const char* denialAffected;
  };
  // Cycle S keeps the original levy and records the difference on a receipt; cycle O rewrites the
  // original too and returns no row. The O case has to follow the S case on bill 1, because it
  // changes the original amounts that the reset in the loop relies on.
  const std::vector<Case> cases{
      {"S", 1, 1, "101=375.50/300.00 102=898.76/898.76 103=79.16/79.16 104=45.00/45.00 900=13.53/12.78", "N"},
      {"O", 1, 0, "101=300.00/300.00 102=898.76/898.76 103=79.16/79.16 104=45.00/45.00 900=12.78/12.78", ""},
      {"S", 2, 1, "101=375.50/300.00 102=898.76/898.76 103=79.16/79.16 104=45.00/45.00 900=13.53/12.78", "Y"},
  };
  for (const Case& c : cases) {
    // Puts the current levies back to the originals, so the second edit of bill 1 again starts
    // from 375.50 and not from the 300.00 left by the first.
    Sql("update TAXBILLDETAILS set LEVY_CURRENT = LEVY_ORIGINAL, LEVY_SETTLEMENT = LEVY_ORIGINAL");
    TProcedureWork work(Store());
    const std::string parcel = "12-345-" + std::to_string(c.bill);
    TJxTbillEditExecUiResultSet* rows =
        Store().JxTbillEditExecUi("W24", parcel, 83217, 0, 0, EditMoney("40"), 0, "", "Edited", "O", c.cycle,
                                  "/900=12.78=0=0/101=300=0=0/104=45=0=0/102=898.76=0=0/103=79.16=0=0/", "010", "", "Y",
                                  "201", "", "", "N", Stamp(c.bill), "N", 0, "M", "N", 0);
    ASSERT_EQ(rows->Count(), c.rows) << c.cycle;
    if (c.rows == 1) {
      const TJxTbillEditExecUiResult& r = *rows->GetItem(0);
      // Two lines differ from the bill: 375.50 - 300.00 = 75.50 for levy 101 and 13.53 - 12.78 =
      // 0.75 for the fee, together 76.25. The three unchanged levies get no receipt line.
      EXPECT_EQ(r.INSERTCOUNT, 2);
      EXPECT_EQ(r.INSERTAMOUNT, EditMoney("76.25"));
      EXPECT_EQ(r.DENIALAFFECTED, c.denialAffected);
      EXPECT_EQ(r.UIRECEIPTNBR.substr(0, 1), "E");
      const int32_t receipt = r.TAXRECEIPTID;
      work.Apply();
      EXPECT_EQ(ReceiptLines(receipt), "0.75 75.50") << "old levy less new, fee line first";
      // The receipt keeps the fee apart from the taxes, and COMPUTATIONPAYMENT is the sum of both.
      EXPECT_EQ(Text("select RECEIPTTYPE || '/' || cast(TAXPAID as numeric(18,2)) || '/' || "
                     "cast(ADMINFEEPAID as numeric(18,2)) || '/' || cast(COMPUTATIONPAYMENT as numeric(18,2)) from "
                     "QV_JXTAXRECEIPTS where TAXRECEIPTID = " +
                     std::to_string(receipt)),
                "M/75.50/0.75/76.25");
    } else {
      work.Apply();
    }
    EXPECT_EQ(Lines(c.bill), c.lines) << c.cycle;
  }
}

TEST_F(TaxBillEditTest, EditRefusals) {
  const std::string list = "/900=13.53=0=0/101=300=0=0/104=45=0=0/102=898.76=0=0/103=79.16=0=0/";
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* exception;
  };
  // One stamp serves all the cases and the accepted edit after them, which also shows that no
  // refused call changed the bill.
  const TDateTime stamp = Stamp();
  const std::vector<Case> cases{
      {"a stale stamp", [&] { Edit(list, "S", stamp - 1.0); }, "E_BILL_CHANGED"},
      {"a penalty changed on an ordinary edit", [&] { Edit("/101=375.50=5.00=0/", "S", stamp); }, "E_EDIT_CHARGES"},
      {"an audit text of 257 characters", [&] { Edit(list, "S", stamp, 0, std::string(257, 'a')); },
       "E_AUDIT_TOO_LONG"},
      {"a levy of another period", [&] { Edit("/777=1=0=0/", "S", stamp); }, "E_TAXID_NOT_ON_BILL"},
      {"a comma in an amount", [&] { Edit("/101=300,00=0=0/", "S", stamp); }, "E_LIST_FORMAT"},
      {"an unknown cycle", [&] { Edit(list, "X", stamp); }, "E_BILLING_CYCLE"},
  };
  for (const Case& c : cases) {
    // Each refused call gets a work of its own that is never applied, so no case can lean on what
    // another one did.
    TProcedureWork work(Store(), true);
    EXPECT_TRUE(RefusedAs(c.call, c.exception)) << c.what;
  }
  EXPECT_EQ(Text("select count(*) from QV_JXTAXRECEIPTS"), "0");

  TProcedureWork work(Store());
  // The levy is sent as stored, 375.50, and only the penalty is new. With no levy difference there
  // is no adjustment receipt, hence no returned row.
  EXPECT_EQ(Edit("/101=375.50=5.00=0/", "S", stamp, 7)->Count(), 0)
      << "an edit from a delinquent-tax bill may set penalty and interest";
  work.Apply();
  // The number is not joined to other text here, so it is read as 5 and not as 5.00.
  EXPECT_EQ(
      Text("select cast(PENALTY_CURRENT as numeric(18,2)) from TAXBILLDETAILS where TAXBILLID = 1 and TAXID = 101"),
      "5");
}

TEST_F(TaxBillEditTest, ThePiltOffsetWritesTheUnpaidAmountsAsAnAdjustment) {
  // The payment leaves part of every line open, for example 375.50 - 129.13 = 246.37 on levy 101.
  PostPartialPayment();
  // Only bill 1 gets this exemption, and the listing below returns it alone although the example
  // also holds bill 2.
  Sql("update TAXBILLS set TAXEXEMPTIONID_CURRENT = 13 where TAXBILLID = 1");
  TJxTbillPiltRecordsResultSet* pilt = Store().JxTbillPiltRecords("010", "0", "W24", "NPHP", "P");
  ASSERT_EQ(pilt->Count(), 1);
  EXPECT_EQ(pilt->GetItem(0)->TAXBILLID, 1);
  EXPECT_EQ(pilt->GetItem(0)->PAID_CURRENT, EditMoney("485.58"));

  TProcedureWork work(Store());
  // Each levy in the list is set to what has already been paid on it, and the penalties are those
  // already charged. The levies so drop by the unpaid amounts and the bill ends with nothing due.
  TJxTbillEditExecUiResultSet* rows = Store().JxTbillEditExecUi(
      "W24", "12-345-1", 83217, 0, 0, EditMoney("40"), 13, "", "PILT Tax Bill adjustment", "M", "S",
      "/900=4.65=0=0/101=129.13=3.87=0/104=15.48=0.46=0/102=309.09=9.27=0/103=27.23=0.82=0/", "010", "", "Y", "201", "",
      "", "N", Stamp(), "N", 0, "M", "N", 0);
  ASSERT_EQ(rows->Count(), 1);
  // All five lines shrink: 8.88 + 246.37 + 29.52 + 589.67 + 51.93 = 926.37. Without the fee of
  // 8.88 that is the 917.49 shown as TAXPAID further down.
  EXPECT_EQ(rows->GetItem(0)->INSERTCOUNT, 5);
  EXPECT_EQ(rows->GetItem(0)->INSERTAMOUNT, EditMoney("926.37"));
  const int32_t receipt = rows->GetItem(0)->TAXRECEIPTID;
  work.Apply();
  EXPECT_EQ(ReceiptLines(receipt), "8.88 246.37 29.52 589.67 51.93");
  EXPECT_EQ(Text("select RECEIPTTYPE || '/' || cast(TAXPAID as numeric(18,2)) || '/' || "
                 "cast(ADMINFEEPAID as numeric(18,2)) from QV_JXTAXRECEIPTS where TAXRECEIPTID = " +
                 std::to_string(receipt)),
            "M/917.49/8.88");
  EXPECT_EQ(Store().JxTbillTotalsBytaxbillid(1)->DUE_CURRENT, EditMoney("0"));
}

TEST_F(TaxBillEditTest, ALevyCutBelowWhatWasPaidIsKeptAsARefundDue) {
  PostPartialPayment();
  TProcedureWork work(Store());
  // Cuts levy 101 to 100.00 although 129.13 is paid on it. The 3.87 is the penalty the payment
  // already charged, so it does not count as a change of charges.
  Edit("/101=100=3.87=0/", "S", Stamp());
  work.Apply();
  EXPECT_EQ(Text("select cast(LEVY_CURRENT as numeric(18,2)) || '/' || cast(PAID_CURRENT as numeric(18,2)) from "
                 "TAXBILLDETAILS where TAXBILLID = 1 and TAXID = 101"),
            "100.00/129.13");
  TJxTbillTotalsBytaxbillidResult* totals = Store().JxTbillTotalsBytaxbillid(1);
  // 1411.95 less the cut of 275.50. The due amount is this less the 485.58 paid, which gives
  // 650.87.
  EXPECT_EQ(totals->LEVY_CURRENT, EditMoney("1136.45"));
  EXPECT_EQ(totals->DUE_CURRENT, EditMoney("650.87")) << "the line's refund due of 29.13 counts against the rest";
  // The open taxes are 589.67 + 51.93 + 29.52 = 671.12. Neither the 29.13 overpaid on levy 101 nor
  // the open fee of 8.88 is part of this total.
  EXPECT_EQ(Store().JxTaxpayPayinfullExec(1, EncodeDate(2025, 2, 10), "N")->GetItem(0)->TOTALTAXPAYMENT,
            EditMoney("671.12"))
      << "the over-paid line asks for nothing more";
}

// Adds what a split looks up: a record for the parent parcel in unit 010 and a parcel in another
// unit, 020.
class TaxBillSplitTest : public TaxBillEditTest {
 protected:
  void SetUp() override {
    TaxBillEditTest::SetUp();
    Sql(ParcelSql("12-345-1", "010"));
    Sql(ParcelSql("12-999-1", "020"));
    // New bills take their ids from this generator. Starting at 100 keeps them clear of the
    // example's fixed ids 1 and 2.
    Sql("set generator jx_taxbills_id to 100");
  }
};

TEST_F(TaxBillSplitTest, TheChildParcelMustBeInTheParentsUnit) {
  // Both the check and the calculation refuse a child of another unit, so neither can be used to
  // get round the other.
  EXPECT_TRUE(RefusedAs([&] { Store().JxTbillSplitCheckExecUi("W24", "12-345-1", "12-999-1", 0); },
                        "E_SPLIT_CHILD_OTHER_UNIT"));
  EXPECT_TRUE(RefusedAs([&] { Store().JxTbillSplitCalcExecUi("W24", "12-345-1", "12-999-1", 100, 0, 0, "N"); },
                        "E_SPLIT_CHILD_OTHER_UNIT"));
  struct Case {
    const char* child;
    const char* canProceed;
    const char* parcelExists;
    const char* billExists;
  };
  // Parcel and bill are looked up separately: 12-345-2 has a bill from the example but no parcel
  // record, since the fixture adds none for it.
  const std::vector<Case> cases{
      {"12-345-9", "Y", "N", "N"},  // a parcel still to be made
      {"12-345-2", "Y", "N", "Y"},  // a bill of the child exists already
      {"12-345-1", "N", "Y", "Y"},  // the parent itself
  };
  for (const Case& c : cases) {
    TJxTbillSplitCheckExecUiResult* r = Store().JxTbillSplitCheckExecUi("W24", "12-345-1", c.child, 0);
    EXPECT_EQ(r->CANPROCEEDYN, c.canProceed) << c.child;
    EXPECT_EQ(r->SPLITPARCELEXISTSYN, c.parcelExists) << c.child;
    EXPECT_EQ(r->SPLITBILLEXISTSYN, c.billExists) << c.child;
  }
}

TEST_F(TaxBillSplitTest, ASplitMovesLeviesWithBalancingReceipts) {
  // The child takes 20,000 of taxable value, 8,000 of it exempt. CNTY is 4.5123 x 20 = 90.25,
  // SCHOP 18 x 12 = 216.00 and TWP 0.9512 x 20 = 19.02; the fee is 1% of their sum 325.27, so
  // 3.25. What remains is the stored amount less this share.
  TJxTbillSplitCalcExecUiResultSet* rows =
      Store().JxTbillSplitCalcExecUi("W24", "12-345-1", "12-345-9", 20000, 0, 8000, "N");
  std::string text;
  for (int i = 0; i < rows->Count(); ++i) {
    const TJxTbillSplitCalcExecUiResult& r = *rows->GetItem(i);
    text += r.UITAXCODE + ":" + r.SPLIT_TAXAMOUNT.ToFixed(2) + ":" + r.PARENT_REMAINING.ToFixed(2) + " ";
  }
  EXPECT_EQ(text, "FEE:3.25:10.28 CNTY:90.25:285.25 DRAIN:0.00:45.00 SCHOP:216.00:682.76 TWP:19.02:60.14 ");
  EXPECT_EQ(
      Store().JxTbillSplitCalcExecUi("W24", "12-345-1", "12-345-9", 20000, 0, 8000, "Y")->GetItem(2)->SPLIT_TAXAMOUNT,
      EditMoney("45.00"))
      << "special assessments move in full when asked";

  TProcedureWork work(Store());
  // The child parcel is made first, within the same work, so the parcel and the split bill are
  // applied together.
  EXPECT_GT(Store().JxTbillSplitCreateParcel("12-345-1", "12-345-9", 0, EncodeDate(2025, 1, 10), 1.0, 0, 0, 0, 20000,
                                             8000, EditMoney("40"), 0, 2024, "201"),
            0);
  TJxTbillSplitInsExecUiResultSet* saved =
      Store().JxTbillSplitInsExecUi("W24", "12-345-1", "12-345-9", 20000, 0, 0, EditMoney("40"), 0,
                                    "/900=3.25/101=90.25/104=0/102=216/103=19.02/", "S", "Split", Stamp(), "N", "N");
  ASSERT_EQ(saved->Count(), 1);
  const TJxTbillSplitInsExecUiResult& r = *saved->GetItem(0);
  // The child had no bill yet, so the split inserts one.
  EXPECT_EQ(r.ACTIONTAKEN_TAXBILL, "I");
  const int32_t parentReceipt = r.PARENT_TAXRECEIPTID, childReceipt = r.SPLIT_TAXRECEIPTID, child = r.SPLITTAXBILLID;
  ASSERT_GT(parentReceipt, 0);
  ASSERT_GT(childReceipt, 0);
  work.Apply();

  // Levy 104 moves 0 and so gets no line on either receipt. The parent's positive lines and the
  // child's negative ones cancel out, which is why the sum over both receipts is 0.00.
  EXPECT_EQ(ReceiptLines(parentReceipt), "3.25 90.25 216.00 19.02");
  EXPECT_EQ(ReceiptLines(childReceipt), "-3.25 -90.25 -216.00 -19.02");
  EXPECT_EQ(Text("select list(RECEIPTTYPE) || '/' || cast(sum(COMPUTATIONPAYMENT) as numeric(18,2)) from "
                 "QV_JXTAXRECEIPTS"),
            "S,S/0.00");
  // The child gets 325.27 + 3.25 = 328.52, and 1411.95 - 328.52 = 1083.43 stays with the parent,
  // so the split neither creates nor loses money.
  EXPECT_EQ(Store().JxTbillTotalsBytaxbillid(1)->LEVY_CURRENT, EditMoney("1083.43"));
  EXPECT_EQ(Store().JxTbillTotalsBytaxbillid(child)->LEVY_CURRENT, EditMoney("328.52"));
  EXPECT_EQ(Store().JxTbillTotalsBytaxbillid(child)->TAXABLE_CURRENT, 20000);
  EXPECT_EQ(Text("select PARENTPARCEL from PARCELS where PARCELNBR = '12-345-9'"), "12-345-1");

  TProcedureWork again(Store(), true);
  // After the first split the parent has only 285.25 left on levy 101, so 300 cannot be moved. The
  // stamp is read afresh, as the first split changed the bill.
  EXPECT_TRUE(RefusedAs(
      [&] {
        Store().JxTbillSplitInsExecUi("W24", "12-345-1", "12-345-9", 0, 0, 0, EditMoney("40"), 0, "/101=300/", "S", "",
                                      Stamp(), "N", "N");
      },
      "E_SPLIT_AMOUNT"));
}

TEST_F(TaxBillSplitTest, ANewBillAndTheDeleteOfABill) {
  struct Case {
    const char* cycle;
    const char* receiptLines;
    const char* lines;
  };
  const std::vector<Case> cases{
      {"O", "", "101=100.00/100.00 900=1.00/1.00"},             // before the levy: billed as such, no receipt
      {"S", "-1.00 -100.00", "101=0.00/100.00 900=0.00/1.00"},  // after it: amounts arrive as adjustments
  };
  for (const Case& c : cases) {
    // Frees the parcel for a new bill, first from the example's bill 1 and then from the bill the
    // previous case made. The bill of the last case, cycle S, stays for the checks after the loop.
    Sql("delete from TAXBILLDETAILS where PARCELNBR = '12-345-1'");
    Sql("delete from TAXBILLS where PARCELNBR = '12-345-1'");
    TProcedureWork work(Store());
    TJxTbillNewInsExecUiResult* r = Store().JxTbillNewInsExecUi("W24", "12-345-1", 10000, 20000, 20000, EditMoney("0"),
                                                                0, "/900=1/101=100/", c.cycle, "", "Y", "New", "", "N");
    EXPECT_EQ(r->ACTIONTAKEN_TAXBILL, "I");
    const int32_t bill = r->TAXBILLID, receipt = r->TAXRECEIPTID;
    work.Apply();
    // No receipt id above 0 means no receipt was written, which is what cycle O expects.
    EXPECT_EQ(receipt > 0 ? ReceiptLines(receipt) : "", c.receiptLines) << c.cycle;
    EXPECT_EQ(Lines(bill), c.lines) << c.cycle;
  }
  // The S bill of the loop still occupies this parcel and period.
  EXPECT_TRUE(RefusedAs(
      [&] { Store().JxTbillNewInsExecUi("W24", "12-345-1", 1, 1, 1, Currency(), 0, "/", "S", "", "Y", "", "", "N"); },
      "E_BILL_EXISTS"));

  // The example has no receipts of its own, so this finds the bill that cycle S created with its
  // adjustment receipt.
  const int32_t withReceipt = std::stoi(Text("select min(TAXBILLID) from QV_JXTAXRECEIPTS"));
  {
    TProcedureWork work(Store(), true);
    EXPECT_TRUE(RefusedAs([&] { Store().TaxbillsD(withReceipt); }, "E_BILL_HAS_RECEIPTS"));
  }
  TProcedureWork work(Store());
  // Bill 2 has no receipts, so it may go, and its detail lines go with it.
  Store().TaxbillsD(2);
  work.Apply();
  EXPECT_EQ(Text("select count(*) from TAXBILLDETAILS where TAXBILLID = 2"), "0");
  EXPECT_EQ(Text("select count(*) from TAXBILLS where TAXBILLID = 2"), "0");
}

}  // namespace
