/*
 * Imports agent payment files into a test database, has the loader turn the stored rows into
 * payments of a pay list, and checks the list, the messages and the posted receipts. ImportAndLoad
 * carries the usual path: the import yields the batch number, the request passes it on, and Load
 * fills the list. Results are read from List, from Loader's Messages and TotalTendered, and by SQL
 * from the tables. The parameterized tests run for both ways an agent can pay and go on to
 * PostEscrowBatch.
 */
#include <gtest/gtest.h>

#include "cashiering/epayment_business_rules.h"
#include "cashiering/escrow_batch_posting.h"
#include "cashiering/escrow_payment_loader.h"
#include "taxrules/payments/pay_list_fixture.h"
#include "taxrules/payments/qv_tax_receipt_payment.h"
#include "taxrules/payments/qv_tax_receipt_payments.h"
#include "taxrules/sysoptions/custom_sys_option.h"

namespace {

class EscrowPaymentLoaderTest : public PayListTest {
 protected:
  // The base fixture comes first because the option and the inserts need its database. The parcel
  // format set here has the shape of the numbers in the files, such as 12-345-1; a blank date is
  // written as 1899-12-30, day zero of TDateTime.
  void SetUp() override {
    PayListTest::SetUp();
    TCustomSysOption().SetParcelNbrFormat(">99-999-9;1; ");
    for (int bill : {1, 2, 3})
      Commit("insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
             " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, "
             "PURCHASEDATE, OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, "
             "TRANSFERDATEFORCAPPED, UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) values ('" +
             Parcel(bill) +
             "', '01', '02N', '03W', '', '201', '201', '010', '', '', '', '', '1899-12-30', '', '1899-12-30', "
             "'OWNER', 'MAIN ST', 2.5, '1899-12-30', 0, '1899-12-30', " +
             std::to_string(bill) + ", '', '1899-12-30', '', '', '2000-01-01')");
  }
  // Imports the fixture file as a batch of agent A1 and loads it.
  TEscrowLoadRequest ImportAndLoad(const char* file, bool refundPerBill) {
    TEPaymentsBusinessRules rules;
    TEscrowLoadRequest request;
    request.TaxPeriod = "W24";
    request.AgentCode = "A1";
    // The batch number is known once the import returns, so this must come before the load. The
    // last argument, 2, is the three-column CSV format.
    request.BatchNbr =
        rules.ImportFileAsNewBatch(std::string(TAX_FIXTURES_DIR) + "/epayments/" + file, "W24", "A1", 2);
    request.PaymentMethodID = 4;
    request.RefundPerBill = refundPerBill;
    request.AgentNameAddress = "FIRST BANK";
    // The list's mode follows the way the agent pays: 4 when refunds go per bill, 3 when the agent
    // pays against the batch. The tests read it back with GetMode.
    NewList(EncodeDate(2025, 2, 10), refundPerBill ? 4 : 3);
    // EXPECT and not ASSERT, because ASSERT macros return without a value and this method returns
    // the request.
    EXPECT_TRUE(Loader.Load(*List, request));
    return request;
  }
  // One "parcel|message" line per message in the loader's order, so a single comparison covers
  // texts, count and order.
  std::string MessageText() {
    std::string text;
    for (const auto& row : Loader.Messages) text += row.ParcelNbr + "|" + row.Message + "\n";
    return text;
  }
  // Keeps the messages and the tendered total of the last load. The overpayment test loads twice
  // through this one object and expects the same results, so a load has to start both afresh.
  TEscrowPaymentLoader Loader;
};

TEST_F(EscrowPaymentLoaderTest, AnOverpaymentIsAbsorbedOnlyWhenTheOptionAllowsIt) {
  const struct {
    bool tryOverAdjustment;
    const char* firstMessage;
  } cases[] = {
      {true, "12-345-1|WARNING:Bill paid in full after allowed adjustment of $0.01.\n"},
      {false, "12-345-1|WARNING:Payment Amount is greater than the amount due by $0.01.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tryOverAdjustment);
    // Set before the load, which decides between absorbing the extra cent and warning about it.
    TCustomSysOption().SetEPayTryOverAdj(c.tryOverAdjustment);
    ImportAndLoad("escrow_review.csv", true);
    // The two shortfalls of 12-345-3 differ by 100.00: the parcel's second line is added to its
    // first before the amount due is compared again, and the repeat is then reported on its own.
    EXPECT_EQ(MessageText(), std::string(c.firstMessage) +
                                 "99-999-9|ERROR:Not a valid parcel number.\n"
                                 "12-345-3|WARNING:Payment Amount is less than the amount due by $1,311.95.\n"
                                 "12-345-3|WARNING:Payment Amount is less than the amount due by $1,211.95.\n"
                                 "12-345-3|WARNING:Parcel is in import file twice.\n");
    EXPECT_EQ(List->GetMode(), 4);
    EXPECT_EQ(List->GetPayments(0)->GetPaymentMethodID(), 4);
    EXPECT_EQ(Loader.TotalTendered, Money("1611.96")) << "the unknown parcel's amount is not counted";
    EXPECT_EQ(List->GetCount(), 2) << "the parcel met twice is one payment";
    EXPECT_EQ(List->GetTotalAmountReceived(), Loader.TotalTendered);
    // The second pass leaves the first pass's batch in the table, hence max(BATCHNBR). The
    // expected text skips the 17 characters of "12-345-1|WARNING:" and takes the next 30, for
    // example "Payment Amount is greater than".
    EXPECT_EQ(Lookup("select COMMENT_PAYMENT from EPAYMENTS where PARCELNBR = '12-345-1' and BATCHNBR = (select "
                     "max(BATCHNBR) from EPAYMENTS)"),
              std::string(c.firstMessage).substr(17, 30));
  }
}

TEST_F(EscrowPaymentLoaderTest, AnAgentPayingAgainstTheBatchPaysAnUnderpaidBillPartly) {
  const TEscrowLoadRequest request = ImportAndLoad("escrow_underpaid.csv", false);
  ASSERT_EQ(List->GetCount(), 1);
  EXPECT_EQ(List->GetPayments(0)->Totalpayment, Money("1000.00"));
  EXPECT_EQ(List->GetMode(), 3);
  EXPECT_EQ(List->GetBatchNumber(), request.BatchNbr);
  // With one payment in the list, the receipt standing for the batch is that same payment object,
  // not a second one.
  EXPECT_EQ(List->GetBatchPayReceipt(), List->GetPayments(0));
  EXPECT_EQ(List->GetTotalAmountReceived(), Money("1000.00"));
  EXPECT_EQ(List->GetPayerNameAddress(), "FIRST BANK\r\n\r\n\r\n") << "the agent is the payer";
}

// The request is built by hand here because ImportAndLoad passes no step event and expects the
// load to succeed.
TEST_F(EscrowPaymentLoaderTest, TheStepEventStopsTheLoad) {
  TEPaymentsBusinessRules rules;
  TEscrowLoadRequest request;
  request.TaxPeriod = "W24";
  request.AgentCode = "A1";
  request.BatchNbr = rules.ImportFileAsNewBatch(std::string(TAX_FIXTURES_DIR) + "/epayments/escrow_review.csv",
                                                "W24", "A1", 2);
  request.PaymentMethodID = 4;
  NewList(EncodeDate(2025, 2, 10), 3);
  // Returning true from the event ends the load, and Load then answers false. What was loaded
  // until then stays in the list.
  EXPECT_FALSE(Loader.Load(*List, request, [](int row, int) { return row == 1; }));
  EXPECT_EQ(List->GetCount(), 1);
  EXPECT_EQ(List->GetBatchNumber(), 0) << "not set up as a batch";
}

// Each case once for an agent refunding per bill and once for one paying
// against the batch.
class EscrowAgentModeTest : public EscrowPaymentLoaderTest, public ::testing::WithParamInterface<bool> {};

// A row that fails must not leave a half-made payment behind: the list, the tendered total and the
// posted batch have to agree on the one good row of 1411.95.
TEST_P(EscrowAgentModeTest, AFailedRowLeavesNothingInTheListAndReceivedIsTendered) {
  const bool refundPerBill = GetParam();
  const TEscrowLoadRequest request = ImportAndLoad("escrow_negative.csv", refundPerBill);
  EXPECT_EQ(MessageText(), "12-345-1|ERROR:Please enter a non-negative value.\n");
  ASSERT_EQ(List->GetCount(), 1);
  EXPECT_EQ(List->GetPayments(0)->GetParcelNbr(), "12-345-2");
  EXPECT_EQ(Loader.TotalTendered, Money("1411.95"));
  EXPECT_EQ(List->GetTotalAmountReceived(), Money("1411.95"));

  TEscrowBatchHeader batch;
  batch.BatchNbr = request.BatchNbr;
  // The header counts two parcels although one payment is in the list, so the receipts below show
  // that posting follows the list.
  batch.NbrOfParcels = 2;
  PostEscrowBatch(*List, batch, "W24", "A1");
  // The receipts are found through the batch's EPAYMENTS records. A number joined to text in SQL
  // shows four decimals, 1411.9500, while the bare total below reads 1411.95.
  EXPECT_EQ(Lookup("select list(PARCELNBR || '=' || AMOUNTRECEIVED, ' ') from QV_JXTAXRECEIPTS where "
                   "TAXRECEIPTID in (select TAXRECEIPTID from TAXRECEIPTINFO where EPAYMENTRECORDID in (select "
                   "RECORDID from EPAYMENTS where BATCHNBR = " +
                   std::to_string(request.BatchNbr) + "))"),
            "12-345-2=1411.9500");
  EXPECT_EQ(Lookup("select TOTALAMTRCVD from QV_EPAYMENTBATCH where BATCHNBR = " + std::to_string(request.BatchNbr)),
            "1411.95");
}

TEST_P(EscrowAgentModeTest, AParcelTwiceInABatchIsOnePaymentOfBothLines) {
  const bool refundPerBill = GetParam();
  const TEscrowLoadRequest request = ImportAndLoad("escrow_twice.csv", refundPerBill);
  ASSERT_EQ(List->GetCount(), 1);
  EXPECT_EQ(List->GetPayments(0)->Totalpayment, Money("200.00"));
  EXPECT_EQ(List->GetTotalAmountReceived(), Money("200.00"));
  TEscrowBatchHeader batch;
  batch.BatchNbr = request.BatchNbr;
  PostEscrowBatch(*List, batch, "W24", "A1");
  // Adds up the five paid columns, so the check holds however the 200.00 is split between tax,
  // penalty, interest and fees.
  EXPECT_EQ(Lookup("select sum(TAXPAID + PENALTYPAID + INTERESTPAID + ADMINFEEPAID + COLLECTFEEPAID) from "
                   "QV_JXTAXRECEIPTS where TAXRECEIPTID in (select TAXRECEIPTID from TAXRECEIPTINFO where "
                   "EPAYMENTRECORDID in (select RECORDID from EPAYMENTS where BATCHNBR = " +
                   std::to_string(request.BatchNbr) + "))"),
            "200");
  EXPECT_EQ(Lookup("select TOTALAMTRCVD from QV_EPAYMENTBATCH where BATCHNBR = " + std::to_string(request.BatchNbr)),
            "200");
}

// Bool() supplies false and true: first the agent paying against the batch, then the one refunded
// per bill.
INSTANTIATE_TEST_SUITE_P(PerBillOrBatch, EscrowAgentModeTest, ::testing::Bool());

}  // namespace
