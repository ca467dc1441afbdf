#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundation/services/dialogs/msg_dlg_types.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/pay_list_batch_reads.h"
#include "taxrules/rules/payments/pay_list_types.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"

namespace {

const char* const kFullList =
    "/900=13.53=0.00=0.00/101=375.50=0.00=0.00/104=45.00=0.00=0.00/102=898.76=0.00=0.00/103=79.16=0.00=0.00/";

using PayListAddTest = PayListTest;

TEST_F(PayListAddTest, AFullPaymentBeforeAnyChargePostsAsTheNextReceipt) {
  NewList(EncodeDate(2025, 2, 10));
  TQVTaxReceiptPayment& entry = Add(1);
  EXPECT_EQ(entry.Totalpayment, Money("1411.95"));
  EXPECT_EQ(entry.Details().GetPaymentDetailsText(), kFullList);
  EXPECT_EQ(entry.GetAmountReceived(), Money("1411.95"));
  EXPECT_EQ(entry.GetCashAmount(), Money("1411.95")) << "the default cash-drawer method takes cash";
  EXPECT_EQ(entry.GetPaymentMethodID(), 1);
  EXPECT_EQ(entry.Details().GetTaxReceiptPaymentDetail(1)->UITaxCode, "CNTY");

  List->CommitPayments();
  EXPECT_EQ(List->GetCount(), 0);
  EXPECT_EQ(Lookup("select UIRECEIPTNBR from QV_JXTAXRECEIPTS where TAXRECEIPTID = " + List->GetReceiptIDs()),
            "E0001041");
  EXPECT_EQ(Lookup("select count(*) from TAXBILLDETAILS where TAXBILLID = 1 and PAID_CURRENT <> LEVY_CURRENT"), "0");
}

TEST_F(PayListAddTest, PenaltyAndThePostSettlementQuestion) {
  NewList(EncodeDate(2025, 2, 20));
  EXPECT_EQ(Add(1).Totalpayment, Money("1453.90"));

  NewList(EncodeDate(2025, 3, 5));
  std::string asked;
  int answer = mrNo;
  List->OnAskQuestion = [&](void*, const std::string& question, int& reply, TMsgDlgButtons) {
    asked = question;
    reply = answer;
  };
  bool already = true;
  EXPECT_EQ(List->AddPayment(Parcel(1), "W24", already), nullptr);
  EXPECT_EQ(asked, "You are making a Post Settlement Payment for W24 (Delinquent Bill?)  Continue with payment?");
  EXPECT_EQ(List->GetCount(), 0) << "No adds nothing and raises nothing";

  answer = mrYes;
  TQVTaxReceiptPayment* entry = List->AddPayment(Parcel(1), "W24", already);
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(already);
  EXPECT_EQ(entry->Totalcollectfee, Money("56.48"));
  EXPECT_EQ(entry->Totalpayment, Money("1482.56"));

  EXPECT_EQ(List->AddPayment(Parcel(1), "W24", already), entry);
  EXPECT_TRUE(already);
  EXPECT_EQ(List->GetCount(), 1);

  List->CommitPayments();
  EXPECT_EQ(Lookup("select i.CREATEDFORCYCLE || '/' || cast(r.COLLECTFEEPAID as numeric(18,2)) from QV_JXTAXRECEIPTS r "
                   "join TAXRECEIPTINFO i on i.TAXRECEIPTID = r.TAXRECEIPTID"),
            "P/56.48");
}

TEST_F(PayListAddTest, RefusalsOfAnAdd) {
  Commit(
      "insert into WGTAXBILLS (DELINQUENTID, PARCELNBR, TAXYEAR, DELINQDATE, LASTPAID, LASTRECEIPTNBR, "
      "PROPERTYCLASS) values (7, '12-345-2', 2024, '2025-03-01', 0, '', '201')");
  Commit("insert into WGTAXBILLBASE (WGTAXBILLBASEID, DELINQUENTID, TAXBILLID, TAXPERIOD) values (1, 7, 2, 'W24')");
  Commit("update TAXBILLDETAILS set PAID_CURRENT = LEVY_CURRENT where TAXBILLID = 3");
  struct Case {
    const char* what;
    TDateTime today;
    TDateTime payoff;
    bool rights;
    int bill;
    std::string message;
  } cases[] = {
      {"no right", EncodeDate(2025, 2, 10), EncodeDate(2025, 2, 10), false, 1,
       "You do not have rights to pay tax bills."},
      {"before the tax roll", EncodeDate(2024, 11, 30), EncodeDate(2024, 11, 30), true, 1,
       "This bill cannot be selected because the payoff date is before the taxroll date of the bill (12/01/2024)."},
      {"pre-levy", EncodeDate(2024, 11, 30), EncodeDate(2024, 12, 2), true, 1,
       "Tax bill cannot be paid during pre-levy cycle."},
      {"delinquent", EncodeDate(2025, 2, 10), EncodeDate(2025, 2, 10), true, 2,
       "Bill cannot be paid here as it is now part of a delinquent bill."},
      {"paid", EncodeDate(2025, 2, 10), EncodeDate(2025, 2, 10), true, 3,
       "Parcel #12-345-3. The tax bill appears to be paid in full."},
  };
  // A batch reads its bills' checks ahead, all in one read; the answers are those of a bill checked alone.
  for (const bool readAhead : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (readAhead ? ", read ahead" : ""));
      GrantRights(c.rights);
      NewList(c.today);
      List->SetPayoffDate(c.payoff);
      std::optional<TPayListBatch> batch;
      if (readAhead) {
        batch.emplace(*List);
        List->BatchReads()->ReadBillChecks({1, 2, 3});
        ASSERT_NE(List->BatchReads()->BillChecks(c.bill), nullptr);
      }
      bool already = false;
      try {
        List->AddPayment(Parcel(c.bill), "W24", already);
        ADD_FAILURE() << "added";
      } catch (const std::exception& e) {
        EXPECT_EQ(e.what(), c.message);
      }
      EXPECT_EQ(List->GetCount(), 0);
    }
  }
  // A parcel without a bill of the period: the retrieve error wraps the read's own refusal whole.
  bool already = false;
  try {
    List->AddPayment("12-345-9", "W24", already);
    ADD_FAILURE() << "added";
  } catch (const EInvalidTaxReceipt& e) {
    EXPECT_STREQ(e.what(),
                 "Retrieve Tax Bill Error: Parcel #12-345-9. Parcel #12-345-9. Tax bill not found for tax period W24, "
                 "parcel 12-345-9");
  }

  Commit(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.RECEIPT.UNPAID.BILLS', 'N') "
      "matching (OPTIONNAME)");
  NewList(EncodeDate(2025, 2, 10));
  EXPECT_EQ(Add(3).Totalpayment, Money("0")) << "a paid bill is added when the option is N";
}

// A payment date moved before the roll date of a bill in the list is refused
// as it is set, naming the bill, and the list keeps its date; the roll date
// itself is taken. A bill paid as of a date of its own is not judged by the
// list's.
TEST_F(PayListAddTest, APaymentDateBeforeABillsRollIsRefusedWhenSet) {
  NewList(EncodeDate(2025, 2, 10));
  Add(1);
  bool already = false;
  List->AddPayment(Parcel(2), "W24", already, EncodeDate(2025, 2, 10));
  try {
    List->SetPayoffDate(EncodeDate(2024, 2, 1));
    ADD_FAILURE() << "taken";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(),
                 "Parcel #12-345-1. The payment date 02/01/2024 is before the tax roll date of the bill (12/01/2024): "
                 "it cannot be paid as of that date.");
  }
  EXPECT_EQ(DateOf(List->GetPayoffDate()), EncodeDate(2025, 2, 10));
  EXPECT_EQ(DateOf(List->GetPayments(0)->GetPayoffDate()), EncodeDate(2025, 2, 10));
  List->SetPayoffDate(EncodeDate(2024, 12, 1));
  EXPECT_EQ(DateOf(List->GetPayments(0)->GetPayoffDate()), EncodeDate(2024, 12, 1));
  EXPECT_EQ(DateOf(List->GetPayments(1)->GetPayoffDate()), EncodeDate(2025, 2, 10));
}

}  // namespace
