/*
 * Runs the stored procedures behind the receipt reports and compares their rows: the receipt list
 * under its criteria, receipts spread over the tax authorities, the statistics with the list
 * functions, and the imported e-payments. Call builds the select for the receipt procedures from a
 * map of input names to SQL literals, so a test names only the inputs it sets. The fixtures commit
 * their data in SetUp after the base fixture's own, and the expected receipt numbers rest on the
 * order of posting. Rows come back as text with their columns joined by bars.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "ground/values/tdatetime.h"
#include "support/reports/rules/receipt_report_fixture.h"

namespace {

// The inputs of the receipt procedures in their order.
const char* const ReceiptInputs[] = {"TaxPeriod_In",
                                     "Filter_TaxUnit",
                                     "BeginYear_In",
                                     "EndYear_In",
                                     "BegAccntDate_In",
                                     "EndAccntDate_In",
                                     "BegPayoffDate_in",
                                     "EndPayoffDate_in",
                                     "BegReceiptNbr_in",
                                     "EndReceiptNbr_in",
                                     "BegParcelNbr_In",
                                     "EndParcelNbr_In",
                                     "NameRange_CatCode",
                                     "BeginName_In",
                                     "EndName_In",
                                     "Filter_ReceiptStatus",
                                     "Filter_Username1",
                                     "Filter_ReceiptType_RegularYN",
                                     "Filter_ReceiptType_BORYN",
                                     "Filter_ReceiptType_SplitYN",
                                     "Filter_ReceiptType_OtherYN",
                                     "ParcelNbrList_In",
                                     "Filter_PropType_List",
                                     "Filter_Classes_List",
                                     "Filter_RollTypes",
                                     "Filter_HomesteadStatus",
                                     "Filter_TaxExemptionID_List",
                                     "Filter_School_List",
                                     "Paytypelist_In",
                                     "Filter_OverPaymentsYN",
                                     "Countonlyyn",
                                     "DoPayDetail_In",
                                     "TaxReceiptIDList_In",
                                     "AppName"};

using TInputs = std::map<std::string, std::string>;

// The inputs of the receipt statistics: the receipt criteria, then its own.
std::vector<const char*> StatisticsInputs() {
  // The first 31 names run from TaxPeriod_In through Countonlyyn; the last three are not inputs of
  // the statistics. A name added to or taken from that part of the list changes this number.
  std::vector<const char*> names(std::begin(ReceiptInputs), std::begin(ReceiptInputs) + 31);
  names.insert(names.end(), {"DoTotalsYN", "taxidlist"});
  return names;
}

// "select <columns> from <procedure>(...)" with the given inputs as SQL
// literals and every other input null.
std::string Call(const std::string& columns, const std::string& procedure, const TInputs& inputs,
                 const std::string& extra = "",
                 const std::vector<const char*>& names = {std::begin(ReceiptInputs), std::end(ReceiptInputs)}) {
  // The procedure sees only positions, so the order of names decides which input a value reaches.
  std::string args;
  for (const char* name : names) {
    // The key has to match a listed name letter for letter, including endings such as _in and _In.
    // A key that matches none is never read, and the procedure runs as if the criterion had not
    // been given.
    const auto found = inputs.find(name);
    // The value goes in as it stands, so a text has to bring its own SQL quotes, as in "'W24'",
    // while a number or a list ID goes bare.
    args += std::string(args.empty() ? "" : ", ") + (found == inputs.end() ? "null" : found->second);
  }
  // The extra text follows the last argument directly and has to start with its own comma, as ",
  // 12" does.
  return "select " + columns + " from " + procedure + "(" + args + extra + ")";
}

class ReceiptProceduresTest : public ReceiptReportTest {
 protected:
  void SetUp() override {
    ReceiptReportTest::SetUp();
    // The order of these calls fixes the numbers used below: E0001041 for the full cash payment,
    // E0001042 for the partial one, E0001043 for the one after the return and E0001044 for the
    // reversal.
    Full = PostFullCash();
    Partial = PostPartialByCheck();
    AfterReturn = PostAfterReturn();
    Reversal = Void(Full);
    // A denial period's "other" receipt with a refund due, written as it stands.
    Commit(
        "insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, TAXPERIOD, RECEIPTTYPE, PARCELNBR, TAXYETDUE, "
        "OVERPAYMENT, ACCOUNTINGDATE, LASTEDITDATE, LASTEDITUSER) values (9000, 'E0009000', 'D24', 'M', "
        "'12-345-9', 0, 88.05, date '2025-06-01', current_timestamp, 'TEST')");
  }

  // No order is asked for in the select, so the expected lists also pin the order in which the
  // procedure gives its rows.
  std::vector<std::string> Numbers(const TInputs& inputs) {
    return Rows(Call("UIRECEIPTNBR", "QV_RPT_TAXRECEIPTS_EXEC", inputs));
  }

  // The receipt IDs the posting helpers return. They are keys for KeyList and differ from the
  // printed numbers such as E0001041.
  int Full = 0, Partial = 0, AfterReturn = 0, Reversal = 0;
};

TEST_F(ReceiptProceduresTest, TheCriteriaKeepTheReceiptsTheyName) {
  using V = std::vector<std::string>;
  // The four posted receipts and the D24 one inserted directly. The criteria on tax year, unit,
  // class and property type find only the posted four.
  const V all = {"E0001041", "E0001042", "E0001043", "E0001044", "E0009000"};
  struct Case {
    const char* what;
    // Doubled quotes belong to the SQL literal: "'''201'', 999'" hands over the text '201', 999,
    // whose quoted item still matches class 201. The text with "or 1=1" is taken as list content,
    // matches no class and so finds no receipt.
    TInputs inputs;
    // Ranges keep both ends, names match in any case, and a list made only of separators filters
    // nothing. The payment method list takes an ID or a code, so '2' finds the check payments and
    // 'cash' the cash one with its reversal.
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
      {"receipt numbers, inclusive",
       {{"BegReceiptNbr_in", "'E0001042'"}, {"EndReceiptNbr_in", "'E0001043'"}},
       {"E0001042", "E0001043"}},
      {"tax years",
       {{"BeginYear_In", "2024"}, {"EndYear_In", "2024"}},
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
      {"a parcel range",
       {{"BegParcelNbr_In", "'12-345-2'"}, {"EndParcelNbr_In", "'12-345-3'"}},
       {"E0001042", "E0001043"}},
      {"an owner name range",
       {{"NameRange_CatCode", "'OWNER'"}, {"BeginName_In", "'owner 3'"}, {"EndName_In", "'OWNER 3'"}},
       {"E0001043"}},
      {"a class list", {{"Filter_Classes_List", "'''201'', 999'"}}, {"E0001041", "E0001042", "E0001043", "E0001044"}},
      {"a class list holding a quote", {{"Filter_Classes_List", "'201'''' or 1=1 --'"}}, {}},
      {"a roll type of no class", {{"Filter_RollTypes", "'XX'"}}, {}},
      {"a blank list: all", {{"Filter_School_List", "' , / '"}}, all},
      {"a list split by slashes",
       {{"Filter_Classes_List", "'999/201'"}},
       {"E0001041", "E0001042", "E0001043", "E0001044"}},
      {"a tax unit", {{"Filter_TaxUnit", "'010'"}}, {"E0001041", "E0001042", "E0001043", "E0001044"}},
      {"a year of no period", {{"BeginYear_In", "2025"}}, {}},
      {"the user, in any case and blanks", {{"Filter_Username1", "' sysdba '"}}, all},
      {"another user", {{"Filter_Username1", "'CLERK'"}}, {}},
      {"homestead: some", {{"Filter_HomesteadStatus", "'A'"}}, {"E0001041", "E0001042", "E0001043", "E0001044"}},
      {"homestead: none", {{"Filter_HomesteadStatus", "'e'"}}, {"E0009000"}},
      {"homestead: in full", {{"Filter_HomesteadStatus", "'I'"}}, {}},
      {"homestead: in part", {{"Filter_HomesteadStatus", "'P'"}}, {"E0001041", "E0001042", "E0001043", "E0001044"}},
      {"a payment method by ID", {{"Paytypelist_In", "'2'"}}, {"E0001042", "E0001043"}},
      {"a payment method by code", {{"Paytypelist_In", "'cash'"}}, {"E0001041", "E0001044"}},
      {"a property type list", {{"Filter_PropType_List", "'r'"}}, {"E0001041", "E0001042", "E0001043", "E0001044"}},
      {"a school list", {{"Filter_School_List", "'33010'"}}, {}},
      {"an exemption list", {{"Filter_TaxExemptionID_List", "'5'"}}, {}},
      {"a payer name range",
       {{"NameRange_CatCode", "'PAYEE'"}, {"BeginName_In", "'owner 2'"}, {"EndName_In", "'owner 2'"}},
       {"E0001042"}},
      {"a tax-bill name range over blank names", {{"NameRange_CatCode", "'TBILL'"}, {"BeginName_In", "'A'"}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Numbers(c.inputs), c.expected) << c.what;

  // A parcel list is passed by the ID of its rows in SY_TEMP_DATA, not as parcel numbers. The item
  // abc before it is skipped without spoiling the 77 that follows.
  const int parcels = 77;
  Commit("insert into SY_TEMP_DATA (TEMPDATAID, KEYVALUE) values (" + std::to_string(parcels) + ", '12-345-2')");
  EXPECT_EQ(Numbers({{"ParcelNbrList_In", "'abc, " + std::to_string(parcels) + "'"}}), V{"E0001042"})
      << "a parcel key list; an item that is no list ID names none";
}

TEST_F(ReceiptProceduresTest, AKeyListPrintsItsReceiptsLineByLineTheFeeFirst) {
  // KeyList stores the receipt IDs under a list ID, and that single number is what the procedure
  // is given.
  const std::string list = std::to_string(KeyList({Full}));
  const TInputs inputs = {{"TaxReceiptIDList_In", list}, {"DoPayDetail_In", "'Y'"}, {"AppName", "'QV'"}};
  // The five lines, 13.53 + 375.5 + 45 + 898.76 + 79.16, make up the 1411.95 received, and without
  // the fee they make the 1398.42 of tax paid. The receipt's own amounts are repeated on each
  // line, so adding them up over the rows would count them five times.
  EXPECT_EQ(Rows(Call("UIRECEIPTNBR, PAYDTLSORTORDER, PAYDTLUITAXCODE, PAYDTLTAX, PAYDTLTOTAL, TAXPAID, "
                      "AMOUNTRECEIVED, TOTALCASH, APPNAMEOUT",
                      "QV_RPT_TAXRECEIPTS_EXEC", inputs)),
            (std::vector<std::string>{"E0001041|1|FEE|13.53|13.53|1398.42|1411.95|1411.95|QV",
                                      "E0001041|2|CNTY|375.5|375.5|1398.42|1411.95|1411.95|QV",
                                      "E0001041|3|DRAIN|45|45|1398.42|1411.95|1411.95|QV",
                                      "E0001041|4|SCHOP|898.76|898.76|1398.42|1411.95|1411.95|QV",
                                      "E0001041|5|TWP|79.16|79.16|1398.42|1411.95|1411.95|QV"}));
  // The same inputs with the count switched on: the five detail lines count as one receipt.
  TInputs count = inputs;
  count["Countonlyyn"] = "'Y'";
  EXPECT_EQ(Rows(Call("TAXRECEIPTCOUNT", "QV_RPT_TAXRECEIPTS_EXEC", count)), std::vector<std::string>{"1"});

  // The reversal is put into the list first, yet its row comes second, so the order of the keys
  // does not decide the order of the rows.
  const std::string both = std::to_string(KeyList({Reversal, Partial}));
  EXPECT_EQ(Rows(Call("UIRECEIPTNBR, PAYDTLUITAXCODE, CHECKNUMBERS, TAXYETDUE, COMMENTS", "QV_RPT_TAXRECEIPTS_EXEC",
                      {{"TaxReceiptIDList_In", both}})),
            (std::vector<std::string>{"E0001042||1001|926.37|", "E0001044|||0|Reversing receipt: E0001041"}))
      << "one row a receipt without detail, in receipt-number order";
}

TEST_F(ReceiptProceduresTest, ReceiptsByAuthoritySpreadTheTaxOverTheAuthorityColumns) {
  // The third value is the sort order, which decides the column: the county goes to PAID_1, the
  // drain to PAID_2, the schools to PAID_3 and the township to PAID_4.
  for (const char* values :
       {"'CNTY', 'County', 1", "'DRAIN', 'Drain', 2", "'SCHOOL', 'Schools', 3", "'TWP', 'Township', 4"})
    Commit(std::string("insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values (") + values + ")");
  const std::string list = std::to_string(KeyList({Full}));
  const std::string columns = "UIRECEIPTNBR, PAID_1, PAID_2, PAID_3, PAID_4, PAID_5, PAID_12, AMOUNTRECEIVED";
  // The township's column holds its levy and the fee, 79.16 + 13.53 = 92.69, and the four columns
  // add up to the 1411.95 received. Columns with no authority behind them give 0.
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
  // A1 to A9 share sort order 3 with the schools but come ahead of them, filling columns three to
  // eleven with 0. The schools are then twelfth and the township thirteenth, and PAID_12 holds
  // 898.76 + 92.69 = 991.45, so the row still adds up to the amount received.
  EXPECT_EQ(Rows(Call(columns, "QV_RPT_RCPT_BYAUTHOR_EXEC", {{"TaxReceiptIDList_In", list}}, ", 12")),
            std::vector<std::string>{"E0001041|375.5|45|0|0|0|991.45|1411.95"})
      << "the twelfth and the thirteenth authority lands in the twelfth column";
}

// The worked example's five receipts of W24.
class ReceiptStatisticsProcedureTest : public ReceiptReportTest {
 protected:
  void SetUp() override {
    ReceiptReportTest::SetUp();
    PostFiveReceipts();
  }

  // Orders by section downwards, so the levy lines (3) come before the kinds (2) and the grand
  // totals (1), with the sort order deciding within a section. The expected rows below rely on
  // this.
  std::vector<std::string> Statistics(const TInputs& inputs, const std::string& columns) {
    return Rows(Call(columns, "JX_RPT_RCPT_STATS_EXEC", inputs, "", StatisticsInputs()) +
                " order by SECTION desc, UISORTORDER");
  }

  // List and item are put in as SQL text, quotes included, which lets a case pass a bare null.
  // RDB$DATABASE has a single row, so the first row is the whole answer.
  std::string Holds(const std::string& list, const std::string& item) {
    return Rows("select TAX_RPT.LIST_HOLDS(" + list + ", " + item + ") from RDB$DATABASE").front();
  }
};

TEST_F(ReceiptStatisticsProcedureTest, ListsAreReadItemByItemABlankListHoldingAll) {
  // An item has to match as a whole: 201/2020 does not hold 202 although the digits occur in it.
  // Quotes around items and upper or lower case make no difference, and the text with "or" in it
  // stays one item that is not a.
  struct Case {
    const char* list;
    const char* item;
    const char* holds;
  } cases[] = {
      {"'201,202'", "'202'", "1"},
      {"'''201'' / ''202'''", "'202'", "1"},
      {"'201/2020'", "'202'", "0"},
      {"' '", "'202'", "1"},
      {"null", "'202'", "1"},
      {"' , / '", "'x'", "1"},
      {"'a'' or ''1''=''1'", "'a'", "0"},
      {"'r1, R2'", "'r2'", "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Holds(c.list, c.item), c.holds) << c.list << " holds " << c.item;
  Commit("insert into SY_TEMP_DATA (TEMPDATAID, KEYVALUE) values (55, '12-345-2')");
  // Here the items are IDs of stored lists: x names none and is passed over, 55 holds the parcel,
  // and 54 has no rows and so does not.
  EXPECT_EQ(Rows("select TAX_RPT.KEY_LISTS_HOLD('x/55', '12-345-2'), TAX_RPT.KEY_LISTS_HOLD('54', '12-345-2'), "
                 "TAX_RPT.KEY_LISTS_HOLD('', '12-345-2') from RDB$DATABASE"),
            std::vector<std::string>{"1|0|1"});
}

TEST_F(ReceiptStatisticsProcedureTest, TheSectionsHoldTheLinesTheKindsAndTheGrandTotals) {
  const std::string columns =
      "SECTION, TAXPERIOD, UITAXCODE, DESCRIPTION, TYPE_REGULAR, PENALTY, INTEREST, "
      "PAYMENT, TOTALADJUSTMENT, PAYMENTMINUSOVERUNDER, COLLECTFEEPAID, GRANDTOTAL_COUNT";
  // The grand totals (section 1) add up to the 3,394.51 received: 31.85 + 887.76 + 106.39 + 2,124.87 +
  // 187.16 + 56.48; the voided receipt and its reversal net to nothing.
  EXPECT_EQ(Statistics({{"TaxPeriod_In", "'W24'"}}, columns),
            (std::vector<std::string>{
                "3|W24|FEE|Admin Fee|31.71|0|0.14|31.85|0|31.85||",
                "3|W24|CNTY|County|880.13|3.87|3.76|887.76|0|887.76||",
                "3|W24|DRAIN|Drain|105.48|0.46|0.45|106.39|0|106.39||",
                "3|W24|SCHOP|School operating|2106.61|9.27|8.99|2124.87|0|2124.87||",
                "3|W24|TWP|Township|185.55|0.82|0.79|187.16|0|187.16||",
                "2|W24|R|Regular Payments|3309.48|14.42|14.13|3338.03|0|3338.03||",
                "1|W24|FEE|Admin Fee|31.71|0|0.14|31.85|0|31.85|56.48|5",
                "1|W24|CNTY|County|880.13|3.87|3.76|887.76|0|887.76|56.48|5",
                "1|W24|DRAIN|Drain|105.48|0.46|0.45|106.39|0|106.39|56.48|5",
                "1|W24|SCHOP|School operating|2106.61|9.27|8.99|2124.87|0|2124.87|56.48|5",
                "1|W24|TWP|Township|185.55|0.82|0.79|187.16|0|187.16|56.48|5",
                "1|W24||Collection Fee|0|0|0|56.48|0|56.48|56.48|5",
            }));
  // The five receipts are all of the regular kind, so switching that kind off and asking for BOR
  // leaves none. The split and other flags go in as null.
  EXPECT_EQ(
      Statistics(
          {{"TaxPeriod_In", "'W24'"}, {"Filter_ReceiptType_RegularYN", "'N'"}, {"Filter_ReceiptType_BORYN", "'Y'"}},
          "SECTION, DESCRIPTION, PAYMENT, GRANDTOTAL_COUNT"),
      (std::vector<std::string>{"1|Collection Fee|0|0"}))
      << "no receipt of the kinds asked: only the collection-fee row, counting none";
}

TEST_F(ReceiptStatisticsProcedureTest, TotalsCanBeLeftOutAndLeviesChosen) {
  const std::string columns = "SECTION, UITAXCODE, PAYMENT";
  // Without totals, sections 2 and 1 disappear and only levy lines remain. The list of levies
  // keeps two of the five, and their payments are the same as in the full statistics.
  EXPECT_EQ(Statistics({{"TaxPeriod_In", "'W24'"}, {"DoTotalsYN", "'N'"}, {"taxidlist", "'101/103'"}}, columns),
            (std::vector<std::string>{"3|CNTY|887.76", "3|TWP|187.16"}));
}

}  // namespace

namespace {

// A batch of three imported rows, the first through the posting load.
class EPaymentReportProcedureTest : public ReceiptReportTest {
 protected:
  void SetUp() override {
    ReceiptReportTest::SetUp();
    // The imports name this batch, so it is created first within the same work.
    TProcedureWork work(Store());
    Store().EpaymentbatchIu(1, "EPayments", "U", "W24", "AG1", Currency(), 0, Currency(), Currency(), Currency(),
                            Currency(), "", EncodeDate(2025, 2, 1), "CLERK", 0, 0, 0, "file.txt");
    // The three rows share the period, agent and batch number that Parcels asks for, so only the
    // state can tell them apart.
    for (const char* parcel : {"12-345-1", "12-345-2", "99-999-9"})
      Store().JxTaxpayEpayImport(parcel, "W24", 1, "AG1", Money("100.00"), "", "", "", "", "", "Y",
                                 EncodeDate(2025, 2, 10));
    // Ends the work before the update below, which has to find the imported rows in place.
    work.Apply();
    // Set on one row only, so state 'S' has exactly one parcel to find.
    Commit("update EPAYMENTS set AFTERSTATUS = '1' where PARCELNBR = '12-345-1'");
  }

  // The state is passed as SQL text with its own quotes, so that a bare null can be tested too.
  std::vector<std::string> Parcels(const std::string& state) {
    return Rows("select PARCELNBR from JX_RPT_EPAY_EXEC('W24', 'AG1', 1, '', '', " + state + ")");
  }
};

TEST_F(EPaymentReportProcedureTest, ABlankStateReadsEveryRowAndSTheRowsThroughTheLoad) {
  using V = std::vector<std::string>;
  const V all = {"12-345-1", "12-345-2", "99-999-9"};
  EXPECT_EQ(Parcels("'A'"), all);
  EXPECT_EQ(Parcels("null"), all);
  EXPECT_EQ(Parcels("' '"), all);
  EXPECT_EQ(Parcels("'S'"), V{"12-345-1"});
  // The row marked as through the load still counts as unposted here: 'S' and 'U' overlap on
  // parcel 12-345-1, so the states do not divide the batch into separate groups.
  EXPECT_EQ(Parcels("'U'"), all) << "nothing posted as a receipt yet";
  EXPECT_EQ(Parcels("'P'"), V{});
}

}  // namespace
