#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "cashiering/rules/epayment_business_rules.h"
#include "cashiering/rules/escrow_batch_posting.h"
#include "cashiering/rules/escrow_payment_loader.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "ground/db/database.h"
#include "ground/db/trace.h"
#include "ground/values/date_texts.h"
#include "ground/values/text_basics.h"
#include "support/data/procedures/worked_example.h"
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
    for (int bill : {1, 2, 3}) Commit(WorkedExampleParcelSql(bill));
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
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tryOverAdjustment);
    TCustomSysOption().SetEPayTryOverAdj(c.tryOverAdjustment);
    // The same file again is taken on purpose.
    if (&c != &cases[0]) dialogs.QueueMessageAnswer(mrYes);
    ImportAndLoad("escrow_review.csv", true);
    EXPECT_EQ(MessageText(), std::string(c.firstMessage) +
                                 "99-999-9|ERROR:Not a valid parcel number.\n"
                                 // The parcel met twice is short once, on its last line.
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
  SetDialogService(previous);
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

// A line dated 02/10/2027, a typo for 2025, would charge two years'
// interest: the import puts it to the clerk, and it drives the line's
// interest only when the clerk takes it; the batch stays as of today.
TEST_F(EscrowPaymentLoaderTest, AFileDateAheadDrivesInterestOnlyWhenTheClerkTakesIt) {
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  const std::string file = ::testing::TempDir() + "agent_ahead.csv";
  std::ofstream(file, std::ios::binary) << "Parcel,Date,Amount\r\n12-345-1,02/10/2027,1411.95\r\n";
  const struct {
    TModalResult answer;
    TDateTime payoff;
    const char* messages;
  } cases[] = {
      {mrNo, EncodeDate(2025, 2, 10), ""},
      {mrYes, EncodeDate(2027, 2, 10),
       "12-345-1|WARNING:Bill paid as of its own payment date (02/10/2027), not the batch's.\n"
       "12-345-1|WARNING:Payment Amount is less than the amount due by $308.86.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer == mrYes ? "taken" : "paid as of today");
    dialogs.QueueMessageAnswer(c.answer);
    TEPaymentsBusinessRules rules;
    LoadBatch(rules.ImportFileAsNewBatch(file, "W24", "A1", 2), true);
    ASSERT_EQ(List->GetCount(), 1);
    EXPECT_EQ(DateOf(List->GetPayments(0)->GetPayoffDate()), c.payoff);
    EXPECT_EQ(DateOf(List->GetPayoffDate()), EncodeDate(2025, 2, 10));
    EXPECT_EQ(MessageText(), c.messages);
  }
  EXPECT_EQ(dialogs.Messages().size(), 2u);
  SetDialogService(previous);
  std::remove(file.c_str());
}

// A line's own date, taken by the clerk, is held as typing it for the list
// is: a date on or after the list's maximum, or before the bill's roll, is
// refused for its line alone; the file's other line loads, and the posted
// batch pays it alone. 12/31/2099 was paid, with 1,265.28 of interest.
TEST_F(EscrowPaymentLoaderTest, ALineDatedAsTheListCouldNotBePaidIsRefusedAlone) {
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  const std::string file = ::testing::TempDir() + "agent_dated.csv";
  const struct {
    const char* date;
    const char* messages;
    const char* loaded;  // parcel=payoff date, in list order
  } cases[] = {
      {"02/10/2027",
       "12-345-1|WARNING:Bill paid as of its own payment date (02/10/2027), not the batch's.\n"
       "12-345-1|WARNING:Payment Amount is less than the amount due by $308.86.\n",
       "12-345-1=02/10/2027 12-345-2=02/10/2025"},
      {"11/15/2024",
       "12-345-1|ERROR:This bill cannot be selected because the payoff date is before the taxroll date of the bill "
       "(12/01/2024).\n",
       "12-345-2=02/10/2025"},
      // The last case is posted.
      {"12/31/2099", "12-345-1|ERROR:The payoff date entered of 12/31/2099 may not be greater than 12/14/2035.\n",
       "12-345-2=02/10/2025"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    std::ofstream(file, std::ios::binary)
        << "Parcel,Date,Amount\r\n12-345-1," << c.date << ",1411.95\r\n12-345-2,,1411.95\r\n";
    dialogs.QueueMessageAnswer(mrYes);
    TEPaymentsBusinessRules rules;
    const TEscrowLoadRequest request = LoadBatch(rules.ImportFileAsNewBatch(file, "W24", "A1", 2), true);
    EXPECT_EQ(MessageText(), c.messages);
    std::string loaded;
    for (int i = 0; i < List->GetCount(); ++i)
      loaded += (i ? " " : "") + List->GetPayments(i)->GetParcelNbr() + "=" +
                DateToString(List->GetPayments(i)->GetPayoffDate());
    EXPECT_EQ(loaded, c.loaded);
    std::string outcomes;
    for (const TEscrowRowWrite& write : Loader.Outcomes) outcomes += write.Row.PARCELNBR + " ";
    EXPECT_EQ(outcomes, std::string(c.loaded).find("12-345-1") == 0 ? "12-345-1 12-345-2 " : "12-345-2 ");
    if (&c != &cases[std::size(cases) - 1]) continue;
    TEscrowBatchHeader batch;
    batch.BatchNbr = request.BatchNbr;
    batch.NbrOfParcels = 2;
    const std::string ids = PostEscrowBatch(*List, batch, "W24", "A1", &Loader);
    EXPECT_EQ(Lookup("select list(PARCELNBR || '=' || cast(PAYOFFDATE as date) || '=' || INTERESTPAID, ' ') from "
                     "QV_JXTAXRECEIPTS where TAXRECEIPTID in (" +
                     ids + ")"),
              "12-345-2=2025-02-10=0.0000");
    EXPECT_EQ(RowOutcomes(request.BatchNbr), "12-345-1=- 12-345-2=0");
  }
  EXPECT_EQ(dialogs.Messages().size(), std::size(cases));
  SetDialogService(previous);
  std::remove(file.c_str());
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

// A Mortgage Escrow line of the agent's file: the parcel and the amount paid
// in 210-220.
std::string MortgageEscrowLine(const std::string& parcel, const std::string& amount) {
  std::string line = parcel + std::string(530 - parcel.size(), ' ');
  return line.replace(220 - amount.size(), amount.size(), amount);
}

// The return file of a posted batch gives each line of the agent's file its
// own figures, and they add up to the receipts and the bills: a parcel twice
// (600.00 then 400.00 on a bill of 1,411.95), a bill overpaid by 88.05 and
// one paid 1,000.00. Columns of the return line: tax paid 277, still due
// 288, over 299, short 310, receipt 332, paid in full 340.
TEST_P(EscrowAgentModeTest, TheReturnFileGivesEachLineItsOwnFiguresAddingUpToTheReceipts) {
  const bool refundPerBill = GetParam();
  const std::string file = ::testing::TempDir() + "agent_escrow.txt";
  std::ofstream(file, std::ios::binary) << MortgageEscrowLine("12-345-1", "600.00") << "\r\n"
                                        << MortgageEscrowLine("12-345-2", "1500.00") << "\r\n"
                                        << MortgageEscrowLine("12-345-1", "400.00") << "\r\n"
                                        << MortgageEscrowLine("12-345-3", "1000.00") << "\r\n";
  TEPaymentsBusinessRules rules;
  const TEscrowLoadRequest request = LoadBatch(rules.ImportFileAsNewBatch(file, "W24", "A1", 0), refundPerBill);
  EXPECT_EQ(MessageText(),
            "12-345-2|WARNING:Payment Amount is greater than the amount due by $88.05.\n"
            "12-345-1|WARNING:Payment Amount is less than the amount due by $411.95.\n"
            "12-345-1|WARNING:Parcel is in import file twice.\n"
            "12-345-3|WARNING:Payment Amount is less than the amount due by $411.95.\n");
  TEscrowBatchHeader batch;
  batch.BatchNbr = request.BatchNbr;
  batch.NbrOfParcels = 4;
  PostEscrowBatch(*List, batch, "W24", "A1", &Loader);
  const std::string returned = ::testing::TempDir() + "agent_escrow_return.txt";
  rules.ExportEPayments("W24", "A1", returned, request.BatchNbr, 0);

  const struct {
    const char* parcel;
    const char* stillDue;
    const char* over;
    const char* shortBy;
    const char* paidInFull;
  } expected[] = {
      {"12-345-1", "811.95", "0.00", "0.00", "0"},
      {"12-345-2", "0.00", "88.05", "0.00", "1"},
      {"12-345-1", "411.95", "0.00", "411.95", "0"},
      {"12-345-3", "411.95", "0.00", "411.95", "0"},
  };
  std::ifstream lines(returned, std::ios::binary);
  std::map<std::string, Currency> taxPaid, over;
  size_t at = 0;
  for (std::string line; std::getline(lines, line); ++at) {
    ASSERT_LT(at, std::size(expected)) << line;
    ASSERT_EQ(line.size(), 531u) << "530 columns and CR";
    const auto column = [&line](size_t first, size_t width) { return Trim(line.substr(first - 1, width)); };
    const auto& e = expected[at];
    SCOPED_TRACE(std::string("line ") + std::to_string(at + 1) + ", " + e.parcel);
    EXPECT_EQ(column(1, 25), e.parcel);
    EXPECT_EQ(column(288, 11), e.stillDue);
    EXPECT_EQ(column(299, 11), e.over);
    EXPECT_EQ(column(310, 11), e.shortBy);
    EXPECT_EQ(column(340, 1), e.paidInFull);
    EXPECT_EQ(column(332, 8),
              Lookup("select UIRECEIPTNBR from QV_JXTAXRECEIPTS where PARCELNBR = '" + std::string(e.parcel) + "'"))
        << "the parcel's receipt";
    taxPaid[e.parcel] += Currency::Parse(column(277, 11));
    over[e.parcel] += Currency::Parse(column(299, 11));
  }
  EXPECT_EQ(at, std::size(expected)) << "one line a line of the file";
  for (const auto& [parcel, paid] : taxPaid) {
    SCOPED_TRACE(parcel);
    const std::string receipt = " from QV_JXTAXRECEIPTS where PARCELNBR = '" + parcel + "'";
    EXPECT_EQ(paid, Money(Lookup("select TAXPAID" + receipt).value_or("-").c_str()))
        << "the lines' tax is the receipt's";
    EXPECT_EQ(Lookup("select sum(ADMINFEE) from JX_RPT_EPAY_EXEC('W24', 'A1', " + std::to_string(request.BatchNbr) +
                     ", '', '', 'P') where PARCELNBR = '" + parcel + "'"),
              Lookup("select ADMINFEEPAID" + receipt))
        << "and so is their admin fee";
    EXPECT_EQ(Money(Lookup("select sum(LEVY_CURRENT - PAID_CURRENT) from TAXBILLDETAILS where TAXBILLID = " +
                           parcel.substr(7))
                        .value_or("-")
                        .c_str()),
              Money(parcel == "12-345-2" ? "0" : "411.95"))
        << "the bill's due is the last line's";
  }
  // Against a batch the refund is on the batch's receipt; per bill on the bill's own.
  EXPECT_EQ(Lookup("select sum(OVERPAYMENT) from QV_JXTAXRECEIPTS"), "88.05");
  if (refundPerBill) {
    EXPECT_EQ(Lookup("select OVERPAYMENT from QV_JXTAXRECEIPTS where PARCELNBR = '12-345-2'"), "88.05");
  }
  EXPECT_EQ(GetPostedReceiptList("W24", "A1", request.BatchNbr),
            Lookup("select list(TAXRECEIPTID, ',') from (select TAXRECEIPTID from QV_JXTAXRECEIPTS order by "
                   "TAXRECEIPTID)"))
      << "each receipt once";
  std::remove(file.c_str());
  std::remove(returned.c_str());
}

// A parcel's shortfall is named on its last line. The load writes no line:
// when the posting cannot write that last line the posting fails whole and
// both lines read as imported, the list kept; posted again once the line
// can be written, each line holds its own figures and the last the
// shortfall.
TEST_P(EscrowAgentModeTest, AParcelsLastLineThePostingCannotWriteFailsItWholeAndThenHoldsTheShortfall) {
  Commit("create exception E_TEST_ROW_REFUSED 'The line of 400.00 is refused.'");
  Commit("create sequence G_TEST_ROW_WRITABLE");
  Commit(
      "create trigger EPAYMENTS_TEST_REFUSE for EPAYMENTS before update as begin "
      "if (new.TENDERED = 400 and new.AFTERSTATUS <> '' and gen_id(G_TEST_ROW_WRITABLE, 0) = 0) then "
      "exception E_TEST_ROW_REFUSED; end");
  const TEscrowLoadRequest request = LoadStoredLines({{"12-345-1", "600.00"}, {"12-345-1", "400.00"}}, GetParam());
  EXPECT_NE(MessageText().find("12-345-1|WARNING:Payment Amount is less than the amount due by $411.95.\n"),
            std::string::npos)
      << MessageText();
  const std::string rows =
      "select list(TENDERED || '/' || coalesce(nullif(AFTERSTATUS, ''), '-') || '/' || "
      "UNDERAGE, ' ') from (select * from EPAYMENTS where BATCHNBR = " +
      std::to_string(request.BatchNbr) + " order by RECORDID)";
  EXPECT_EQ(Lookup(rows), "600.0000/-/1179.0700 400.0000/-/1379.0700") << "the load writes no line";
  TEscrowBatchHeader batch;
  batch.BatchNbr = request.BatchNbr;
  batch.NbrOfParcels = 2;
  EXPECT_THROW(PostEscrowBatch(*List, batch, "W24", "A1", &Loader), std::exception);
  EXPECT_EQ(Lookup(rows), "600.0000/-/1179.0700 400.0000/-/1379.0700");
  EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), "0");
  EXPECT_EQ(Lookup("select BATCHSTATUS from QV_EPAYMENTBATCH where BATCHNBR = " + std::to_string(request.BatchNbr)),
            "U");

  Lookup("select gen_id(G_TEST_ROW_WRITABLE, 1) from RDB$DATABASE");
  PostEscrowBatch(*List, batch, "W24", "A1", &Loader);
  EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), "1") << "the list kept for the clerk posts again";
  EXPECT_EQ(Lookup(rows), "600.0000/1/0.0000 400.0000/1/411.9500");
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
