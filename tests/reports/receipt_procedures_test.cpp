/*
 * Checks the receipt report procedures by selecting from them with SQL built in `Call`. The
 * fixture posts four receipts in a fixed order and inserts a fifth by hand, and the tests compare
 * the returned rows as text with fields parted by bars. The criteria are tried first, then key
 * lists with and without payment detail, and last the spread of the tax over authority columns.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "reports/receipt_report_fixture.h"

namespace {

// The inputs of the receipt procedures in their order.
const char* const ReceiptInputs[] = {"TaxPeriod_In", "Filter_TaxUnit", "BeginYear_In", "EndYear_In",
                                     "BegAccntDate_In", "EndAccntDate_In", "BegPayoffDate_in", "EndPayoffDate_in",
                                     "BegReceiptNbr_in", "EndReceiptNbr_in", "BegParcelNbr_In", "EndParcelNbr_In",
                                     "NameRange_CatCode", "BeginName_In", "EndName_In", "Filter_ReceiptStatus",
                                     "Filter_Username1", "Filter_ReceiptType_RegularYN", "Filter_ReceiptType_BORYN",
                                     "Filter_ReceiptType_SplitYN", "Filter_ReceiptType_OtherYN", "ParcelNbrList_In",
                                     "Filter_PropType_List", "Filter_Classes_List", "Filter_RollTypes",
                                     "Filter_HomesteadStatus", "Filter_TaxExemptionID_List", "Filter_School_List",
                                     "Paytypelist_In", "Filter_OverPaymentsYN", "Countonlyyn", "DoPayDetail_In",
                                     "TaxReceiptIDList_In", "AppName"};

using TInputs = std::map<std::string, std::string>;

// "select <columns> from <procedure>(...)" with the given inputs as SQL
// literals and every other input null.
std::string Call(const std::string& columns, const std::string& procedure, const TInputs& inputs,
                 const std::string& extra = "") {
  // The procedures take their inputs by position, so the order of `ReceiptInputs` is what binds a
  // value to its input. With only `TaxPeriod_In` set to 'W24' the list starts "'W24', null, null".
  // A key must be spelled exactly as in that array, `_in` and `_In` included, since other keys are
  // never looked up.
  std::string args;
  for (const char* name : ReceiptInputs) {
    const auto found = inputs.find(name);
    // The text goes into the statement as it stands, so string values bring their own SQL quotes
    // and numbers come without.
    args += std::string(args.empty() ? "" : ", ") + (found == inputs.end() ? "null" : found->second);
  }
  // `extra` follows the shared inputs and must begin with its own comma, as in ", 12".
  return "select " + columns + " from " + procedure + "(" + args + extra + ")";
}

class ReceiptProceduresTest : public ReceiptReportTest {
 protected:
  void SetUp() override {
    ReceiptReportTest::SetUp();
    // The order of these calls fixes the receipt numbers the tests expect: E0001041 in full,
    // E0001042 in part, E0001043 after the return and E0001044 for the reversal. The void needs
    // the ID of the first, so it cannot come earlier.
    Full = PostFullCash();
    Partial = PostPartialByCheck();
    AfterReturn = PostAfterReturn();
    Reversal = Void(Full);
    // A denial period's "other" receipt with a refund due, written as it stands.
    Commit("insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, TAXPERIOD, RECEIPTTYPE, PARCELNBR, TAXYETDUE, "
           "OVERPAYMENT, ACCOUNTINGDATE, LASTEDITDATE, LASTEDITUSER) values (9000, 'E0009000', 'D24', 'M', "
           "'12-345-9', 0, 88.05, date '2025-06-01', current_timestamp, 'TEST')");
  }

  // Adds no "order by", so the expected lists also pin down the order in which the procedure
  // returns its rows.
  std::vector<std::string> Numbers(const TInputs& inputs) {
    return Rows(Call("UIRECEIPTNBR", "QV_RPT_TAXRECEIPTS_EXEC", inputs));
  }

  // Receipt IDs as used in key lists, not the printed E numbers.
  int Full = 0, Partial = 0, AfterReturn = 0, Reversal = 0;
};

TEST_F(ReceiptProceduresTest, TheCriteriaKeepTheReceiptsTheyName) {
  using V = std::vector<std::string>;
  const V all = {"E0001041", "E0001042", "E0001043", "E0001044", "E0009000"};
  // The inserted receipt has period D24 and an overpayment of 88.05, so the period and tax-year
  // cases drop it while the refund case finds it alone. The owner range starts in lower case and
  // ends in upper case, which matches only if case is ignored. The class literal '''201'', 999'
  // reaches the procedure as '201', 999, so items may be quoted or bare. The value with the stray
  // quotes is compared as text and matches no class.
  struct Case {
    const char* what;
    TInputs inputs;
    V expected;
  } cases[] = {
      {"no criterion", {}, all},
      {"a period", {{"TaxPeriod_In", "'W24'"}}, {"E0001041", "E0001042", "E0001043", "E0001044"}},
      {"Dxx: every D period", {{"TaxPeriod_In", "'Dxx'"}}, {"E0009000"}},
      {"an accounting-date range",
       {{"BegAccntDate_In", "'2025-02-11'"}, {"EndAccntDate_In", "'2025-02-28'"}},
       {"E0001042", "E0001044"}},
      {"a payment-date range, both ends kept",
       {{"BegPayoffDate_in", "'2025-02-20'"}, {"EndPayoffDate_in", "'2025-03-05'"}},
       {"E0001042", "E0001043"}},
      {"receipt numbers, inclusive", {{"BegReceiptNbr_in", "'E0001042'"}, {"EndReceiptNbr_in", "'E0001043'"}},
       {"E0001042", "E0001043"}},
      {"tax years", {{"BeginYear_In", "2024"}, {"EndYear_In", "2024"}},
       {"E0001041", "E0001042", "E0001043", "E0001044"}},
      {"PAID", {{"Filter_ReceiptStatus", "'PAID'"}}, {"E0001041", "E0001043", "E0001044", "E0009000"}},
      {"PARTIAL", {{"Filter_ReceiptStatus", "'PARTIAL'"}}, {"E0001042"}},
      {"another status word: all", {{"Filter_ReceiptStatus", "'ALL'"}}, all},
      {"kinds all Y",
       {{"Filter_ReceiptType_RegularYN", "'Y'"},
        {"Filter_ReceiptType_BORYN", "'Y'"},
        {"Filter_ReceiptType_SplitYN", "'Y'"},
        {"Filter_ReceiptType_OtherYN", "'Y'"}},
       all},
      {"other receipts only",
       {{"Filter_ReceiptType_RegularYN", "'N'"},
        {"Filter_ReceiptType_BORYN", "'N'"},
        {"Filter_ReceiptType_SplitYN", "'N'"},
        {"Filter_ReceiptType_OtherYN", "'Y'"}},
       {"E0009000"}},
      {"refund due", {{"Filter_OverPaymentsYN", "'Y'"}}, {"E0009000"}},
      {"a parcel range", {{"BegParcelNbr_In", "'12-345-2'"}, {"EndParcelNbr_In", "'12-345-3'"}},
       {"E0001042", "E0001043"}},
      {"an owner name range", {{"NameRange_CatCode", "'OWNER'"}, {"BeginName_In", "'owner 3'"},
                               {"EndName_In", "'OWNER 3'"}}, {"E0001043"}},
      {"a class list", {{"Filter_Classes_List", "'''201'', 999'"}}, {"E0001041", "E0001042", "E0001043", "E0001044"}},
      {"a class list holding a quote", {{"Filter_Classes_List", "'201'''' or 1=1 --'"}}, {}},
      {"a roll type of no class", {{"Filter_RollTypes", "'XX'"}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Numbers(c.inputs), c.expected) << c.what;

  // The input carries list IDs, not parcel numbers: 77 leads to the row holding 12-345-2, whose
  // receipt is E0001042.
  const int parcels = 77;
  Commit("insert into SY_TEMP_DATA (TEMPDATAID, KEYVALUE) values (" + std::to_string(parcels) + ", '12-345-2')");
  EXPECT_EQ(Numbers({{"ParcelNbrList_In", "'abc, " + std::to_string(parcels) + "'"}}), V{"E0001042"})
      << "a parcel key list; an item that is no list ID names none";
}

TEST_F(ReceiptProceduresTest, AKeyListPrintsItsReceiptsLineByLineTheFeeFirst) {
  // `KeyList` stores the receipt IDs and returns the ID of the list, which is what the procedure
  // receives.
  const std::string list = std::to_string(KeyList({Full}));
  const TInputs inputs = {{"TaxReceiptIDList_In", list}, {"DoPayDetail_In", "'Y'"}, {"AppName", "'QV'"}};
  // The four tax lines, 375.50 + 45.00 + 898.76 + 79.16, make the 1398.42 in TAXPAID, and the fee
  // of 13.53 brings it to 1411.95. These receipt totals repeat on every line, so they must not be
  // summed over the rows.
  EXPECT_EQ(Rows(Call("UIRECEIPTNBR, PAYDTLSORTORDER, PAYDTLUITAXCODE, PAYDTLTAX, PAYDTLTOTAL, TAXPAID, "
                      "AMOUNTRECEIVED, TOTALCASH, APPNAMEOUT",
                      "QV_RPT_TAXRECEIPTS_EXEC", inputs)),
            (std::vector<std::string>{"E0001041|1|FEE|13.53|13.53|1398.42|1411.95|1411.95|QV",
                                      "E0001041|2|CNTY|375.5|375.5|1398.42|1411.95|1411.95|QV",
                                      "E0001041|3|DRAIN|45|45|1398.42|1411.95|1411.95|QV",
                                      "E0001041|4|SCHOP|898.76|898.76|1398.42|1411.95|1411.95|QV",
                                      "E0001041|5|TWP|79.16|79.16|1398.42|1411.95|1411.95|QV"}));
  TInputs count = inputs;
  // Detail is still asked for here, yet the count is 1: it counts receipts, not the five lines.
  count["Countonlyyn"] = "'Y'";
  EXPECT_EQ(Rows(Call("TAXRECEIPTCOUNT", "QV_RPT_TAXRECEIPTS_EXEC", count)), std::vector<std::string>{"1"});

  // The later receipt is put first in the list on purpose, to show that the output does not follow
  // the list's order.
  const std::string both = std::to_string(KeyList({Reversal, Partial}));
  EXPECT_EQ(Rows(Call("UIRECEIPTNBR, PAYDTLUITAXCODE, CHECKNUMBERS, TAXYETDUE, COMMENTS", "QV_RPT_TAXRECEIPTS_EXEC",
                      {{"TaxReceiptIDList_In", both}})),
            (std::vector<std::string>{"E0001042||1001|926.37|", "E0001044|||0|Reversing receipt: E0001041"}))
      << "one row a receipt without detail, in receipt-number order";
}

TEST_F(ReceiptProceduresTest, ReceiptsByAuthoritySpreadTheTaxOverTheAuthorityColumns) {
  // The last value is the sort order, which decides the column: CNTY goes to PAID_1 and TWP to
  // PAID_4.
  for (const char* values : {"'CNTY', 'County', 1", "'DRAIN', 'Drain', 2", "'SCHOOL', 'Schools', 3", "'TWP', 'Township', 4"})
    Commit(std::string("insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values (") + values + ")");
  const std::string list = std::to_string(KeyList({Full}));
  const std::string columns = "UIRECEIPTNBR, PAID_1, PAID_2, PAID_3, PAID_4, PAID_5, PAID_12, AMOUNTRECEIVED";
  // The fourth column holds the township's 79.16 plus the fee of 13.53, which is 92.69. SCHOP's
  // 898.76 appears under the SCHOOL authority in the third.
  EXPECT_EQ(Rows(Call(columns, "QV_RPT_RCPT_BYAUTHOR_EXEC", {{"TaxReceiptIDList_In", list}}, ", 12")),
            std::vector<std::string>{"E0001041|375.5|45|898.76|92.69|0|0|1411.95"})
      << "the fee line under its levy's authority";
  EXPECT_EQ(Rows(Call("TAXRECEIPTCOUNT", "QV_RPT_RCPT_BYAUTHOR_EXEC",
                      {{"TaxReceiptIDList_In", list}, {"Countonlyyn", "'Y'"}}, ", 12")),
            std::vector<std::string>{"1"});

  // Nine more authorities sort before the township: it becomes the thirteenth.
  for (int i = 1; i <= 9; ++i)
    Commit("insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('A" + std::to_string(i) +
           "', 'Other " + std::to_string(i) + "', 3)");
  // A1 to A9 share sort order 3 with SCHOOL and come before it, taking columns 3 to 11 with
  // nothing paid. SCHOOL is then twelfth and TWP thirteenth, so PAID_12 holds 898.76 + 92.69 =
  // 991.45 and the columns still add up to the amount received.
  EXPECT_EQ(Rows(Call(columns, "QV_RPT_RCPT_BYAUTHOR_EXEC", {{"TaxReceiptIDList_In", list}}, ", 12")),
            std::vector<std::string>{"E0001041|375.5|45|0|0|0|991.45|1411.95"})
      << "the twelfth and the thirteenth authority lands in the twelfth column";
}

}  // namespace
