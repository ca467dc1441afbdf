#include <gtest/gtest.h>

#include <map>

#include "cashiering/rules/epayment_business_rules.h"
#include "cashiering/rules/escrow_batch_posting.h"
#include "cashiering/rules/escrow_payment_loader.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "ground/db/database.h"
#include "ground/db/trace.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

class EscrowPaymentLoaderTest : public PayListTest {
 protected:
  void SetUp() override {
    PayListTest::SetUp();
    TCustomSysOption().SetParcelNbrFormat(">99-999-9;1; ");
    for (int bill : {1, 2, 3})
      Commit(
          "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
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
    return LoadBatch(rules.ImportFileAsNewBatch(std::string(TAX_FIXTURES_DIR) + "/epayments/" + file, "W24", "A1", 2),
                     refundPerBill);
  }
  // Loads batch `batchNbr` of agent A1 into a new list of the agent's mode.
  TEscrowLoadRequest LoadBatch(int32_t batchNbr, bool refundPerBill) {
    TEscrowLoadRequest request;
    request.TaxPeriod = "W24";
    request.AgentCode = "A1";
    request.BatchNbr = batchNbr;
    request.PaymentMethodID = 4;
    request.RefundPerBill = refundPerBill;
    request.AgentNameAddress = "FIRST BANK";
    NewList(EncodeDate(2025, 2, 10), refundPerBill ? 4 : 3);
    EXPECT_TRUE(Loader.Load(*List, request));
    return request;
  }
  std::string MessageText() {
    std::string text;
    for (const auto& row : Loader.Messages) text += row.ParcelNbr + "|" + row.Message + "\n";
    return text;
  }
  // Each batch row's parcel and after-status ("-" when none), in batch
  // order, as another user sees them.
  std::string RowOutcomes(int32_t batchNbr) {
    return Lookup(
               "select list(PARCELNBR || '=' || coalesce(nullif(AFTERSTATUS, ''), '-'), ' ') from (select * "
               "from EPAYMENTS where BATCHNBR = " +
               std::to_string(batchNbr) + " order by RECORDID)")
        .value_or("");
  }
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
    TCustomSysOption().SetEPayTryOverAdj(c.tryOverAdjustment);
    ImportAndLoad("escrow_review.csv", true);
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
    const std::string warning = std::string(c.firstMessage).substr(17, std::string(c.firstMessage).size() - 18);
    ASSERT_FALSE(Loader.Outcomes.empty());
    EXPECT_EQ(Loader.Outcomes.front().Outcome.Comment, warning) << "the posting keeps the warning whole";
    if (&c != &cases[std::size(cases) - 1]) continue;
    TEscrowBatchHeader batch;
    batch.BatchNbr = List->GetBatchNumber();
    PostEscrowBatch(*List, batch, "W24", "A1", &Loader);
    EXPECT_EQ(Lookup("select COMMENT_PAYMENT from EPAYMENTS where PARCELNBR = '12-345-1' and BATCHNBR = " +
                     std::to_string(batch.BatchNbr)),
              warning)
        << "the posted row keeps the warning whole";
  }
}

TEST_F(EscrowPaymentLoaderTest, AnAgentPayingAgainstTheBatchPaysAnUnderpaidBillPartly) {
  const TEscrowLoadRequest request = ImportAndLoad("escrow_underpaid.csv", false);
  ASSERT_EQ(List->GetCount(), 1);
  EXPECT_EQ(List->GetPayments(0)->Totalpayment, Money("1000.00"));
  EXPECT_EQ(List->GetMode(), 3);
  EXPECT_EQ(List->GetBatchNumber(), request.BatchNbr);
  EXPECT_EQ(List->GetBatchPayReceipt(), List->GetPayments(0));
  EXPECT_EQ(List->GetTotalAmountReceived(), Money("1000.00"));
  EXPECT_EQ(List->GetPayerNameAddress(), "FIRST BANK\r\n\r\n\r\n") << "the agent is the payer";
}

TEST_F(EscrowPaymentLoaderTest, TheStepEventStopsTheLoad) {
  TEPaymentsBusinessRules rules;
  TEscrowLoadRequest request;
  request.TaxPeriod = "W24";
  request.AgentCode = "A1";
  request.BatchNbr =
      rules.ImportFileAsNewBatch(std::string(TAX_FIXTURES_DIR) + "/epayments/escrow_review.csv", "W24", "A1", 2);
  request.PaymentMethodID = 4;
  NewList(EncodeDate(2025, 2, 10), 3);
  EXPECT_FALSE(Loader.Load(*List, request, [](int row, int) { return row == 1; }));
  EXPECT_EQ(List->GetCount(), 1);
  EXPECT_EQ(List->GetBatchNumber(), 0) << "not set up as a batch";
}

// The lines of a batch stored before the import refused amounts of nothing
// or less, in the order given: "parcel=amount".
int32_t StoreBatchOfLines(TStorage& storage, const std::vector<std::pair<const char*, const char*>>& lines) {
  TEPaymentsBusinessRules rules;
  TProcedureWork work(storage, true);
  const int32_t batchNbr = rules.NextBatchNumber();
  rules.AddNewBatchRecord("stored.csv", "W24", "A1", batchNbr);
  for (const auto& [parcel, amount] : lines)
    storage.JxTaxpayEpayImport(parcel, "W24", batchNbr, "A1", Currency::Parse(amount), "", "", "", "", "", "Y", 0);
  work.Apply();
  return batchNbr;
}

// Each case once for an agent refunding per bill and once for one paying
// against the batch.
class EscrowAgentModeTest : public EscrowPaymentLoaderTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Stores the lines as a batch of agent A1 and loads it into a new list of
  // the agent's mode.
  TEscrowLoadRequest LoadStoredLines(const std::vector<std::pair<const char*, const char*>>& lines,
                                     bool refundPerBill) {
    return LoadBatch(StoreBatchOfLines(Store(), lines), refundPerBill);
  }
};

// A stored line of nothing or less is refused with its parcel whatever lines
// come before it; the batch posts only the money received, never a 0.00
// receipt, for either kind of agent.
TEST_P(EscrowAgentModeTest, ALineOfNothingOrLessIsRefusedAndNeverPostsAReceiptOfNothing) {
  const bool refundPerBill = GetParam();
  const struct {
    const char* what;
    std::vector<std::pair<const char*, const char*>> lines;
    const char* errors;
    const char* receipts;  // parcel=amount received, in receipt order
  } cases[] = {
      {"0.00 beside a good line",
       {{"12-345-1", "0"}, {"12-345-2", "1411.95"}},
       "12-345-1|ERROR:The amount paid $0.00 is not above 0.00.\n",
       "12-345-2=1411.9500"},
      {"+100 then -100",
       {{"12-345-1", "100"}, {"12-345-1", "-100"}},
       "12-345-1|ERROR:The amount paid ($100.00) is not above 0.00.\n",
       "12-345-1=100.0000"},
      {"-50 then +100",
       {{"12-345-1", "-50"}, {"12-345-1", "100"}},
       "12-345-1|ERROR:The amount paid ($50.00) is not above 0.00.\n",
       "12-345-1=100.0000"},
      {"+100 then -50",
       {{"12-345-1", "100"}, {"12-345-1", "-50"}},
       "12-345-1|ERROR:The amount paid ($50.00) is not above 0.00.\n",
       "12-345-1=100.0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TEscrowLoadRequest request = LoadStoredLines(c.lines, refundPerBill);
    std::string errors;
    for (const auto& row : Loader.Messages)
      if (row.Message.starts_with("ERROR:")) errors += row.ParcelNbr + "|" + row.Message + "\n";
    EXPECT_EQ(errors, c.errors);
    TEscrowBatchHeader batch;
    batch.BatchNbr = request.BatchNbr;
    batch.NbrOfParcels = static_cast<int32_t>(c.lines.size());
    const std::string ids = PostEscrowBatch(*List, batch, "W24", "A1", &Loader);
    EXPECT_EQ(Lookup("select list(PARCELNBR || '=' || AMOUNTRECEIVED, ' ') from (select * from QV_JXTAXRECEIPTS "
                     "where TAXRECEIPTID in (" +
                     ids + ") order by TAXRECEIPTID)"),
              c.receipts);
    EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS where TAXBILLPAID = 0"), "0");
  }
}

TEST_P(EscrowAgentModeTest, AParcelTwiceInABatchIsOnePaymentOfBothLines) {
  const bool refundPerBill = GetParam();
  const TEscrowLoadRequest request = ImportAndLoad("escrow_twice.csv", refundPerBill);
  ASSERT_EQ(List->GetCount(), 1);
  EXPECT_EQ(List->GetPayments(0)->Totalpayment, Money("200.00"));
  EXPECT_EQ(List->GetTotalAmountReceived(), Money("200.00"));
  TEscrowBatchHeader batch;
  batch.BatchNbr = request.BatchNbr;
  PostEscrowBatch(*List, batch, "W24", "A1", &Loader);
  EXPECT_EQ(Lookup("select sum(TAXPAID + PENALTYPAID + INTERESTPAID + ADMINFEEPAID + COLLECTFEEPAID) from "
                   "QV_JXTAXRECEIPTS where TAXRECEIPTID in (select TAXRECEIPTID from TAXRECEIPTINFO where "
                   "EPAYMENTRECORDID in (select RECORDID from EPAYMENTS where BATCHNBR = " +
                   std::to_string(request.BatchNbr) + "))"),
            "200");
  EXPECT_EQ(Lookup("select TOTALAMTRCVD from QV_EPAYMENTBATCH where BATCHNBR = " + std::to_string(request.BatchNbr)),
            "200");
}

// A short bill's shortfall is its own, wherever its line stands in the file:
// the warning and the stored row both name 1,000.00 short of 1,411.95.
TEST_P(EscrowAgentModeTest, AShortBillsShortfallIsItsOwnWhereverItsLineStands) {
  const bool refundPerBill = GetParam();
  const struct {
    const char* what;
    std::vector<std::pair<const char*, const char*>> lines;
  } cases[] = {
      {"short line first", {{"12-345-2", "1000.00"}, {"12-345-1", "1411.95"}}},
      {"short line second", {{"12-345-1", "1411.95"}, {"12-345-2", "1000.00"}}},
      {"short line after two", {{"12-345-1", "1411.95"}, {"12-345-3", "1411.95"}, {"12-345-2", "1000.00"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TEscrowLoadRequest request = LoadStoredLines(c.lines, refundPerBill);
    EXPECT_EQ(MessageText(), "12-345-2|WARNING:Payment Amount is less than the amount due by $411.95.\n");
    std::string pending;
    for (const TEscrowRowWrite& write : Loader.Outcomes)
      if (!write.Outcome.Under.IsZero()) pending += write.Row.PARCELNBR + "=" + write.Outcome.Under.ToString();
    EXPECT_EQ(pending, "12-345-2=411.95") << "what the posting writes";
    if (&c != &cases[std::size(cases) - 1]) continue;
    TEscrowBatchHeader batch;
    batch.BatchNbr = request.BatchNbr;
    PostEscrowBatch(*List, batch, "W24", "A1", &Loader);
    EXPECT_EQ(Lookup("select list(PARCELNBR || '=' || UNDERAGE, ' ') from (select * from EPAYMENTS where BATCHNBR = " +
                     std::to_string(request.BatchNbr) + " and UNDERAGE <> 0)"),
              "12-345-2=411.9500");
  }
}

INSTANTIATE_TEST_SUITE_P(PerBillOrBatch, EscrowAgentModeTest, ::testing::Bool());

// A load writes nothing on the batch's rows, whole or stopped: every row
// reads as imported until the posting writes the outcomes in its own
// transaction. A row the posting cannot write fails the posting whole: no
// receipt, no row reading as paid, the batch unposted.
TEST_F(EscrowPaymentLoaderTest, OnlyThePostingWritesTheRowsOutcomesAndARefusedRowFailsItWhole) {
  Commit("create exception E_TEST_ROW_REFUSED 'The row of 12-345-2 is refused.'");
  const struct {
    const char* what;
    int stopAfter;  // the step event stops the load after this row; 0 never
    bool refused;   // the posting meets a row it cannot write
    const char* posted;
  } cases[] = {
      {"stopped after the first line", 1, false, nullptr},
      {"whole batch, a row refused", 0, true, "12-345-1=- 12-345-2=- 12-345-3=-"},
      {"whole batch", 0, false, "12-345-1=0 12-345-2=0 12-345-3=0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Commit(std::string("create or alter trigger EPAYMENTS_TEST_REFUSE for EPAYMENTS ") +
           (c.refused ? "active" : "inactive") +
           " before update as begin if (new.PARCELNBR = '12-345-2') then exception E_TEST_ROW_REFUSED; end");
    TEscrowLoadRequest request;
    request.TaxPeriod = "W24";
    request.AgentCode = "A1";
    request.BatchNbr =
        StoreBatchOfLines(Store(), {{"12-345-1", "1411.95"}, {"12-345-2", "1411.95"}, {"12-345-3", "1411.95"}});
    request.PaymentMethodID = 4;
    request.RefundPerBill = true;
    NewList(EncodeDate(2025, 2, 10), 4);
    EXPECT_EQ(Loader.Load(*List, request, [&](int row, int) { return row == c.stopAfter; }), c.stopAfter == 0);
    EXPECT_EQ(RowOutcomes(request.BatchNbr), "12-345-1=- 12-345-2=- 12-345-3=-") << "the load wrote nothing";
    if (!c.posted) continue;
    TEscrowBatchHeader batch;
    batch.BatchNbr = request.BatchNbr;
    batch.NbrOfParcels = 3;
    if (c.refused)
      EXPECT_THROW(PostEscrowBatch(*List, batch, "W24", "A1", &Loader), std::exception);
    else
      PostEscrowBatch(*List, batch, "W24", "A1", &Loader);
    EXPECT_EQ(RowOutcomes(request.BatchNbr), c.posted);
    EXPECT_EQ(Lookup("select BATCHSTATUS from QV_EPAYMENTBATCH where BATCHNBR = " + std::to_string(request.BatchNbr)),
              c.refused ? "U" : "P");
    EXPECT_EQ(Lookup("select count(*) from TAXRECEIPTINFO I join EPAYMENTS E on E.RECORDID = I.EPAYMENTRECORDID "
                     "where E.BATCHNBR = " +
                     std::to_string(request.BatchNbr)),
              c.refused ? "0" : "3");
  }
}

// What the bills of a batch share (their unit's control row, the levies'
// descriptions, the payment methods) is read once for the load and once for
// the posting; the parcels of all its lines, and their bills' checks, each in
// one read.
TEST_F(EscrowPaymentLoaderTest, ABatchReadsWhatItsBillsShareOnce) {
  std::map<std::string, int> prepares;
  int parcelReads = 0;
  int billCheckReads = 0;
  const auto counted = [&](db::TraceFlag kind, const std::string& text) {
    if (kind == db::TraceFlag::Execute) {
      if (text.find("from QV_PARCELS") != std::string::npos) ++parcelReads;
      if (text.find("from WGTAXBILLS") != std::string::npos) ++billCheckReads;
      return;
    }
    for (const char* read :
         {"from View_Taxes WHERE taxid in", "VIEW_TAXUNITCONTROL where", "from PAYMENTMETHODS", "from QV_PARCELS",
          "from VIEW_TAXBILLS", "from WGTAXBILLS", "left join view_taxunitcontrol"})
      if (text.find(read) != std::string::npos) ++prepares[read];
  };
  TEscrowLoadRequest request;
  request.TaxPeriod = "W24";
  request.AgentCode = "A1";
  request.BatchNbr =
      StoreBatchOfLines(Store(), {{"12-345-1", "1411.95"}, {"12-345-2", "1411.95"}, {"12-345-3", "1411.95"}});
  request.PaymentMethodID = 4;
  request.RefundPerBill = true;
  NewList(EncodeDate(2025, 2, 10), 4);
  Store().Database().SetTrace(db::TraceFlag::Prepare | db::TraceFlag::Execute, counted);
  ASSERT_TRUE(Loader.Load(*List, request));
  EXPECT_EQ(MessageText(), "");
  ASSERT_EQ(List->GetCount(), 3);
  const std::map<std::string, int> loaded = {{"from View_Taxes WHERE taxid in", 1},
                                             {"VIEW_TAXUNITCONTROL where", 1},
                                             {"from PAYMENTMETHODS", 1},
                                             {"from QV_PARCELS", 1},
                                             {"from WGTAXBILLS", 1}};
  EXPECT_EQ(prepares, loaded);
  EXPECT_EQ(parcelReads, 1);
  EXPECT_EQ(billCheckReads, 1);

  prepares.clear();
  TEscrowBatchHeader batch;
  batch.BatchNbr = request.BatchNbr;
  batch.NbrOfParcels = 3;
  PostEscrowBatch(*List, batch, "W24", "A1", &Loader);
  Store().Database().SetTrace(db::NoTrace, {});
  EXPECT_EQ(Lookup("select count(*) from TAXRECEIPTINFO where CREATEDFORCYCLE = 'S'"), "3");
  const std::map<std::string, int> posted = {{"VIEW_TAXUNITCONTROL where", 1}};
  EXPECT_EQ(prepares, posted);
}

}  // namespace
