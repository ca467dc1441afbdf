/*
 * Checks how a pay list and its entries work together for the screens that show them. One entry,
 * the first added until SetBatchPayReceipt names another, is the header: the list reads and writes
 * its payer and money values through it and passes on its change notices. The tests record those
 * notices and the list's own hooks as strings of names, so one comparison covers both which ran
 * and in what order. Others read and write the same values by property name, or ask an entry for
 * its warnings after adding rows to the database.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/rules/business_rule_errors.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/qor_variant.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/pay_list_publisher.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"

namespace {

// Names each hook as it runs.
class TRecordingPayListUpdater : public TTaxReceiptPaymentUIUpdater {
 public:
  // Names pile up with a trailing space until a test clears them, so an unexpected extra notice
  // also fails the comparison.
  std::string Calls;

 protected:
  void FocusCheckAmount() override { Calls += "focus "; }
  void UpdateAdjust() override { Calls += "adjust "; }
  void UpdateBatches() override { Calls += "batches "; }
  void UpdateBillSummary() override { Calls += "summary "; }
  void UpdateCashbox() override { Calls += "cashbox "; }
  void UpdateDistributionGrid() override { Calls += "grid "; }
  void UpdateHeaderMisc() override { Calls += "header "; }
};

using PayListEntryTest = PayListTest;

// The screen subscribes to the list, not to an entry, and hears only what the header entry
// reports. Making the second entry the header must switch the source of those notices.
TEST_F(PayListEntryTest, ScreensOnTheListHearTheHeaderEntry) {
  NewList(EncodeDate(2025, 2, 10));
  TQVTaxReceiptPayment& first = Add(1);
  TQVTaxReceiptPayment& second = Add(2);
  auto screen = std::make_shared<TRecordingPayListUpdater>();
  List->GetPublisher().Subscribe(screen);

  first.SetPaymentMethodID(2);
  EXPECT_EQ(screen->Calls, "cashbox ");
  EXPECT_EQ(first.GetCheckAmount(), Money("1411.95")) << "a method without a cash drawer takes checks only";
  screen->Calls.clear();
  first.SetAmountreceived(Money("1413.25"));
  EXPECT_EQ(screen->Calls, "batches cashbox summary adjust focus ");
  screen->Calls.clear();
  // The second entry is not the header yet, so its cash changes without a notice to the list's
  // screen.
  second.SetCashAmount(Money("1.00"));
  EXPECT_EQ(screen->Calls, "") << "only the header entry is passed on";

  List->SetBatchPayReceipt(&second);
  second.SetComments("by mail");
  second.SetPayerNameAddress("A PAYER");
  second.SetCheckNumber("55");
  // These are the notices of all four calls since the header moved, not of the check number alone.
  EXPECT_EQ(screen->Calls, "cashbox header ");
  EXPECT_EQ(List->GetComments(), "by mail");

  auto entryScreen = std::make_shared<TRecordingPayListUpdater>();
  // This screen is attached to the entry itself. An entry still watched cannot be cleared away,
  // whereas the screen on the list, which stays subscribed to the end, does not stop the second
  // Clear.
  first.GetPublisher().Subscribe(entryScreen);
  try {
    List->Clear();
    ADD_FAILURE();
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Clearing payment in list with UI subscribers");
  }
  first.GetPublisher().UnSubscribe(entryScreen.get());
  List->Clear();
  EXPECT_EQ(List->GetCount(), 0);
}

TEST_F(PayListEntryTest, ABatchListMovesItsHeaderValues) {
  NewList(EncodeDate(2025, 2, 10), 3);
  TQVTaxReceiptPayment& first = Add(1);
  TQVTaxReceiptPayment& second = Add(2);
  // The two bills owe 1,411.95 each, so 2,823.90 pays the batch exactly. Amount, check number and
  // comments set on the list land on its header, the first entry.
  List->SetTotalAmountReceived(Money("2823.90"));
  List->SetCheckNumber("900");
  List->SetComments("escrow");
  // Money typed on an entry that is not the header is dropped without an exception and stays zero.
  second.SetAmountreceived(Money("5.00"));
  EXPECT_TRUE(second.GetAmountReceived().IsZero()) << "only the header entry takes money in a batch";
  // Moving the header carries the values over and empties the amount and check number of the old
  // one, so the batch's money is never counted on two entries.
  List->SetBatchPayReceipt(&second);
  EXPECT_TRUE(first.GetAmountReceived().IsZero());
  EXPECT_EQ(first.GetCheckNumber(), "");
  EXPECT_EQ(second.GetAmountReceived(), Money("2823.90"));
  EXPECT_EQ(second.GetCheckNumber(), "900");
  EXPECT_EQ(second.GetComments(), "escrow");
  // A total for the whole list belongs to batches; in mode 1 the list refuses it.
  EXPECT_THROW(NewList(EncodeDate(2025, 2, 10), 1).SetTotalAmountReceived(Money("1")), EPayListException);
}

TEST_F(PayListEntryTest, TheHeaderEntryCopiesTheEarlierEntrysPayer) {
  NewList(EncodeDate(2025, 2, 10));
  TQVTaxReceiptPayment& first = Add(1);
  TQVTaxReceiptPayment& second = Add(2);
  first.SetComments("walk-in");
  // The text is split into name lines at the line break, so the street ends up in Nameline2, which
  // is checked after the copy.
  first.SetPayerNameAddress("JANE PAYER\r\n1 MAIN ST");
  first.SetCheckNumber("321");
  EXPECT_FALSE(List->GetCopyFromPreviousPaymentAllowed()) << "the first entry is the header";
  // Copying needs an entry before the header. With the second entry as header, the first becomes
  // the source.
  List->SetBatchPayReceipt(&second);
  ASSERT_TRUE(List->GetCopyFromPreviousPaymentAllowed());
  List->CopyPreviousPaymentInfo();
  EXPECT_EQ(second.GetComments(), "walk-in");
  EXPECT_EQ(second.Nameline2, "1 MAIN ST");
  EXPECT_EQ(second.GetCheckNumber(), "321");
  EXPECT_EQ(second.GetCheckAmount(), Money("1411.95"));
}

// The same entry is asked three times while rows are added in between, and its answer changes each
// time, so the warnings are read from the database at the call and not kept from the add.
TEST_F(PayListEntryTest, WarningsNameEarlierPeriodsStillDue) {
  NewList(EncodeDate(2025, 2, 10));
  TQVTaxReceiptPayment& entry = Add(1);
  EXPECT_THROW(entry.GetWarnings(), EAssertionFailed) << "the parcel row must exist";
  Commit(
      "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
      " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
      " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
      " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) values ('12-345-1', '01', '02N', "
      "'03W', '', '201', '201', '010', '', '', '', '', '1899-12-30', '', '1899-12-30', 'OWNER', 'MAIN ST', 2.5, "
      "'1899-12-30', 0, '1899-12-30', 1, '', '1899-12-30', '', '', '2000-01-01')");
  // The entry's own W24 bill is unpaid too, but it raises no warning.
  EXPECT_EQ(entry.GetWarnings(), "");
  Commit("insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('S24', 'Summer 2024', 2024)");
  // The S24 row copies the rates of row 1 but has a roll date of 07/01/2024 and a settlement date
  // far past the list's date.
  Commit(
      "insert into TAXUNITCONTROL (RECORDID, TAXUNIT, TAXPERIOD, ADMINFEERATE, MINADMINFEE, BEGININTERESTDATE, "
      "BEGINPENALTYDATE, DEFERMENTEXPIRESDATE, SETTLEMENTDATE, INTERESTRATE, PENALTYRATE, ADMINFEETAXID, "
      "SENDPAYMENTTO_1, SENDPAYMENTTO_2, SENDPAYMENTTO_3, SENDPAYMENTTO_4, INTERESTONADMINFEEYN, TAXROLLDATE, "
      "CALCBILLSDATE, SETTLEMENTIMPORTDATE, SETTLEMENTFINALIZEDDATE, ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR, "
      "ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR, "
      "PENALTYONADMINFEEYN, COLLECTAUTHDATE) select 2, TAXUNIT, 'S24', ADMINFEERATE, MINADMINFEE, "
      "BEGININTERESTDATE, BEGINPENALTYDATE, DEFERMENTEXPIRESDATE, date '2099-03-01', INTERESTRATE, PENALTYRATE, "
      "ADMINFEETAXID, '', '', '', '', 'N', date '2024-07-01', CALCBILLSDATE, SETTLEMENTIMPORTDATE, "
      "SETTLEMENTFINALIZEDDATE, '', '', '', '', '', '', '', 'N', COLLECTAUTHDATE from TAXUNITCONTROL where "
      "RECORDID = 1");
  Commit(
      "insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE, "
      "SUBJECTTOADMINFEEYN, AUTHORITYCODE, PENALTYYN, INTERESTYN) values (201, 'SCNTY', 'S24', 'County', 'F', 0, "
      "0, 'N', 'CNTY', 'N', 'N')");
  // Bill 11 belongs to the same parcel as the entry, and its one levy line of 10 has nothing paid,
  // which makes S24 the period the warning names.
  Commit(
      "insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, DEFERREDYN, OWNERSORTNAME, TAXUNIT, ADMINFEEYN, "
      "PROPERTYCLASS) values (11, '12-345-1', 'S24', 'N', 'OWNER', '010', 'N', '201')");
  Commit(
      "insert into TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID, LEVY_CURRENT, LEVY_ORIGINAL, "
      "LEVY_SETTLEMENT) values (11, '12-345-1', 'S24', 201, 10, 10, 10)");
  EXPECT_EQ(entry.GetWarnings(), "Real property taxes past due: S24");
}

TEST_F(PayListEntryTest, TheScreensBindTheListAndItsEntriesByName) {
  NewList(EncodeDate(2025, 2, 10));
  TQVTaxReceiptPayment& entry = Add(1);
  // Names are matched without regard to case. Cash set through the list reaches its header entry,
  // where the check amount takes up the rest: 1,411.95 - 1,400.00 = 11.95.
  SetPropValue(*List, "cashamount", Variant(Money("1400.00")));
  EXPECT_EQ(entry.GetCheckAmount(), Money("11.95"));
  // The other direction: a value written on the entry is read back through the list.
  SetPropValue(entry, "CheckNumber", Variant("88"));
  EXPECT_EQ(GetPropValue(*List, "checknumber").AsString(), "88");
  EXPECT_EQ(GetPropValue(*List, "totalduepay").AsCurrency(), Money("1411.95"));
  EXPECT_EQ(GetPropValue(entry, "TaxPeriod").AsString(), "W24");
  EXPECT_EQ(GetPropValue(entry, "Totalpayment").AsCurrency(), Money("1411.95"));
}

// The program's list with hooks that say when the list runs them.
class THookedPayList : public TQVTaxReceiptPayments {
 public:
  std::string Calls;
  // Zero matches none of the dates used here, so every payoff date passes until a test sets this.
  TDateTime RefusedPayoffDate = 0;

  // The call is recorded before the refusal, so a refused date leaves its trace in Calls too.
  void ValidatePayoffDate(TDateTime value) override {
    Calls += "payoff ";
    if (value == RefusedPayoffDate) throw EVNSBRException("not that date");
  }

 protected:
  // The count at the time of the call shows whether the new entry has joined the list yet.
  void InternalBeforeAdd(TTaxReceiptPayment&) override { Calls += "before-add(" + std::to_string(GetCount()) + ") "; }
};

TEST_F(PayListEntryTest, ASubclassChecksAnAddAndAPayoffDateWhereTheListRunsThem) {
  NewList(EncodeDate(2025, 2, 10));
  // This list is built directly, apart from the one NewList makes, because the hooks need the
  // subclass. Its payoff date is never set here before the refusal, yet is expected as 02/10/2025.
  THookedPayList list;
  list.SetMode(1);
  bool already = false;
  ASSERT_NE(list.AddPayment(Parcel(1), "W24", already), nullptr);
  EXPECT_EQ(list.Calls, "before-add(0) ") << "after the add's checks, before the entry joins";
  list.AddPayment(Parcel(1), "W24", already);
  EXPECT_TRUE(already);
  EXPECT_EQ(list.Calls, "before-add(0) ") << "a bill already on the list is not added again";

  list.Calls.clear();
  list.RefusedPayoffDate = EncodeDate(2025, 3, 3);
  // The check runs before anything is changed: after a refusal both the list and its entry keep
  // the old date, while an accepted date moves both.
  EXPECT_THROW(list.SetPayoffDate(list.RefusedPayoffDate), EVNSBRException);
  EXPECT_EQ(list.GetPayoffDate(), EncodeDate(2025, 2, 10));
  EXPECT_EQ(list.GetPayments(0)->GetPayoffDate(), EncodeDate(2025, 2, 10));
  list.SetPayoffDate(EncodeDate(2025, 3, 4));
  EXPECT_EQ(list.Calls, "payoff payoff ");
  EXPECT_EQ(list.GetPayments(0)->GetPayoffDate(), EncodeDate(2025, 3, 4));
}

TEST_F(PayListEntryTest, AnEntryPublishesTheBillAsReadAndItsOverPayment) {
  NewList(EncodeDate(2025, 2, 10));
  TQVTaxReceiptPayment& entry = Add(1);
  // Without this, two blank names would pass the comparison that follows.
  ASSERT_FALSE(entry.Nameline1.empty());
  EXPECT_EQ(GetPropValue(entry, "Nameline1").AsString(), entry.Nameline1);
  EXPECT_EQ(GetPropValue(entry, "LastEditDate").AsDateTime(), entry.LastEditDate);
  EXPECT_EQ(GetPropValue(entry, "FullPaymentTotalDueCurrent").AsCurrency(), entry.FullPaymentTotalDueCurrent);
  // Both are equal only while the penalty has not been changed by hand.
  EXPECT_EQ(GetPropValue(entry, "LoadedPenalty").AsCurrency(), entry.Totalpenalty);
  EXPECT_FALSE(GetPropValue(entry, "CustomTotals").AsBoolean());
  EXPECT_FALSE(GetPropValue(entry, "DiscountAllowed").AsBoolean());
  EXPECT_EQ(entry.DiscountsAvailable.Count(), 0);

  // 1.30 over the amount due may be change or a refund (as the procedure says).
  entry.SetAmountreceived(Money("1413.25"));
  // The set of types reads as a bit mask by name: all three are open for 1.30, so 1 + 2 + 4 = 7. A
  // single type reads as its ordinal, 2 for a refund due.
  EXPECT_EQ(GetPropValue(entry, "ValidAdjustmentTypes").AsInteger(), 7);
  SetPropValue(entry, "AdjustmentType", Variant(static_cast<int32_t>(TPayDifferentialType::dtRefundDue)));
  EXPECT_EQ(entry.GetSPOverPayment(), Money("1.30"));
  EXPECT_EQ(GetPropValue(entry, "AdjustmentType").AsInteger(), 2);
}

}  // namespace
