#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <stdexcept>
#include <string>

#include "ground/values/qor_typinfo.h"
#include "ground/values/qor_variant.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/taxbills/custom_tax_bill_business_rules.h"
#include "taxrules/rules/taxbills/vns_tax_bill.h"
#include "taxrules/rules/taxbills/vns_tax_bill_detail.h"

namespace {

// Parses the text as a Currency, so that amounts down to 0.0001 are compared exactly.
Currency Money(const char* text) {
  return Currency::Parse(text);
}

// A bill whose lines are the test's own collection.
class TestTaxBill : public TVNSTaxBill {
 public:
  Currency GetWgbasetax() const override { return {}; }
  Currency GetPaidPostTransfer() const override { return {}; }
  Currency GetLevycurrent() const override { return {}; }
  Currency GetPaidcurrent() const override { return {}; }
  // Null until a test sets Details, which stands for a bill whose lines are not loaded. The other
  // amounts here are zero, so the totals checked below can come only from the lines.
  TVNSTaxBillDetails* GetVNSDetails() const override { return Details; }
  void ResetAtTransferPaid() override {}
  void PreloadDetail() override {}
  int32_t GetFirstTaxID() const override { return 0; }

  // Points to a collection that the test itself owns.
  TVNSTaxBillDetails* Details = nullptr;
};

// The base class cannot be created by itself, so the required methods are given empty bodies. The
// tests use what the base class does.
class TestBillRules : public TQVCustomTaxBillBusinessRules {
 public:
  TestBillRules() : TQVCustomTaxBillBusinessRules(nullptr) {}
  TVNSTaxBill* GetVNSTaxBill() override { return nullptr; }
  void CancelEdit() override {}
  void Commit() override {}
};

struct LineValues {
  int32_t taxID;
  const char* method;
  const char* authority;
  const char* levy;
  const char* penalty;
  const char* interest;
  const char* paid;
  const char* paidAtTransfer;
};

// Adds one line per row, in the given order. The amount due is levy + penalty + interest - paid,
// so 100, 5, 2 and 60 give 47; the amount paid at transfer plays no part in it.
void AddLines(TVNSTaxBillDetails& details, const TVNSTaxBill& bill, std::initializer_list<LineValues> lines) {
  for (const LineValues& values : lines) {
    TVNSTaxBillDetail* line = details.AddVNSLevy(bill);
    line->SetTaxid(values.taxID);
    line->SetCalculationmethod(values.method);
    line->SetAuthoritycode(values.authority);
    line->SetLevycurrent(Money(values.levy));
    line->SetPenaltyCurrent(Money(values.penalty));
    line->SetInterestCurrent(Money(values.interest));
    line->SetPaidcurrent(Money(values.paid));
    line->SetPaidAttransfer(Money(values.paidAtTransfer));
    line->SetDueCurrent(Money(values.levy) + Money(values.penalty) + Money(values.interest) - Money(values.paid));
  }
}

// Writes numbers with a decimal comma and a thousands point.
class CommaDecimals : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character with value 3 asks for groups of three digits, so 1234567.8 would be written
  // 1.234.567,8 under this locale.
  std::string do_grouping() const override { return "\3"; }
};

TEST(VNSTaxBillDetails, LevyAndPIListWritesEachLineInOrder) {
  TestTaxBill bill;
  TVNSTaxBillDetails details;
  // An empty collection still gives the single slash that opens a list.
  EXPECT_EQ(details.BuildTaxIDLevyPIAmountList(true), "/");

  AddLines(details, bill,
           {{10, "H", "SCH", "100.25", "1.5", "0", "0", "0"},
            {11, "A", "ADMIN", "1", "0", "0", "0", "0"},
            {12, "H", "CNTY", "-3", "0.0001", "1234567.8", "0", "0"}});
  struct Case {
    bool withFee;
    const char* expected;
  };
  // Each line is written as tax ID, levy, penalty and interest between slashes, without trailing
  // zeros. Without the fee, the ADMIN line is left out whole and the others keep their order.
  const Case cases[] = {
      {true, "/10=100.25=1.5=0/11=1=0=0/12=-3=0.0001=1234567.8/"},
      {false, "/10=100.25=1.5=0/12=-3=0.0001=1234567.8/"},
  };
  for (const Case& c : cases) EXPECT_EQ(details.BuildTaxIDLevyPIAmountList(c.withFee), c.expected) << c.withFee;

  // The list must read the same whatever the global locale is. The locale object takes over the
  // new facet and deletes it.
  const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  const std::string underComma = details.BuildTaxIDLevyPIAmountList(true);
  // Restored before the check, so that the changed locale does not reach beyond the one call under
  // test.
  std::locale::global(before);
  EXPECT_EQ(underComma, cases[0].expected);
}

TEST(VNSTaxBillDetails, NewLinesBelongToTheBillAndAreFoundByTaxID) {
  TestTaxBill bill;
  bill.SetTaxbillid(77);
  bill.SetParcelnbr("12-345-678");
  TVNSTaxBillDetails details;
  AddLines(details, bill,
           {{10, "H", "", "1", "0", "0", "0", "0"},
            {11, "H", "", "1", "0", "0", "0", "0"},
            {10, "H", "", "1", "0", "0", "0", "0"}});

  EXPECT_EQ(details.GetItem(1)->GetTaxbillid(), 77);
  EXPECT_EQ(details.GetItem(1)->GetTaxbilldetailid(), -1);
  EXPECT_EQ(details.GetItem(1)->GetParcelnbr(), "12-345-678");
  EXPECT_EQ(details.TaxidToIndex(11), 1);
  EXPECT_EQ(details.TaxidToIndex(10), 2);  // the last line of a levy listed twice
  // TaxidToIndex answers -1 for an unknown levy, while TaxidToIndexOrException raises, so a caller
  // of the first must test the result before using it as an index.
  EXPECT_EQ(details.TaxidToIndex(99), -1);
  EXPECT_EQ(details.TaxidToIndexOrException(11), 1);
  try {
    details.TaxidToIndexOrException(99);
    FAIL() << "an unknown levy was found";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "TaxID does not exist within bill");
  }
}

TEST(VNSTaxBillDetails, SplitAmountStaysWithinTheLevyBeforeTheEdit) {
  TestTaxBill bill;
  TVNSTaxBillDetails details;
  AddLines(details, bill, {{10, "H", "", "100.25", "0", "0", "0", "0"}});
  // The captured levy, 100.25, is the limit for a split and the amount it is taken from.
  details.CaptureBeforeEditValues();
  TVNSTaxBillDetail& line = *details.GetItem(0);

  struct Case {
    const char* split;
    const char* levyAfter;
  };
  // The splits replace one another and do not add up: after 40 the levy is 60.25, after 0 it is
  // 100.25 again, and the whole amount may move.
  const Case accepted[] = {{"40", "60.25"}, {"0", "100.25"}, {"100.25", "0"}};
  for (const Case& c : accepted) {
    line.SetSplitAmount(Money(c.split));
    EXPECT_EQ(line.GetLevycurrent(), Money(c.levyAfter)) << c.split;
    EXPECT_EQ(line.GetSplitAmount(), Money(c.split)) << c.split;
  }

  // Sets a known state, 100.25 - 10 = 90.25, which must survive both refusals: one just above the
  // levy and one just below zero.
  line.SetSplitAmount(Money("10"));
  for (const char* refused : {"100.2501", "-0.0001"}) {
    try {
      line.SetSplitAmount(Money(refused));
      FAIL() << refused << " was accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "Levy amount cannot be negative or exceed parent levy amount");
    }
    EXPECT_EQ(line.GetLevycurrent(), Money("90.25")) << refused;
  }

  // Grids and binders write the split by name.
  const TPropInfo* split = line.PropTable().Find("SplitAmount");
  ASSERT_NE(split, nullptr);
  split->Set(line, Variant(Money("0.25")));
  EXPECT_EQ(line.GetLevycurrent(), Money("100"));
}

TEST(VNSTaxBillDetails, TransferPaymentsAreSplitAndReset) {
  TestTaxBill bill;
  TVNSTaxBillDetails details;
  AddLines(details, bill, {{10, "H", "", "100", "5", "2", "60", "40"}});
  details.CaptureBeforeEditValues();
  TVNSTaxBillDetail& line = *details.GetItem(0);
  // Of 60 paid, 40 was paid at the transfer, so 20 came after it. The levy due at transfer counts
  // only the levy, 100 - 40 = 60, without penalty and interest.
  EXPECT_EQ(line.PaidPostTransfer(), Money("20"));
  EXPECT_EQ(line.LevyDueAtTransfer(), Money("60"));
  EXPECT_EQ(line.GetPaidAtTransferBeforeEdit(), Money("40"));

  // Moves the later 20 into a field of its own and leaves 40 as paid, in the current amount and in
  // the captured one alike, so the move does not look like an edit.
  details.SplitOutPostTransferPay();
  EXPECT_EQ(line.GetPostTransferPayment(), Money("20"));
  EXPECT_EQ(line.GetPaidcurrent(), Money("40"));
  EXPECT_EQ(line.GetPaidBeforeEdit(), Money("40"));

  line.SetPaidcurrent(Money("70"));
  // The amount paid at transfer becomes whatever is paid now, and the base tax becomes what is
  // still open.
  details.ResetAtTransferPaid();
  EXPECT_EQ(line.GetPaidAttransfer(), Money("70"));
  EXPECT_EQ(line.GetWgbasetax(), Money("37"));  // 100 + 5 + 2 - 70
}

TEST(VNSTaxBill, TotalsSumTheLinesAndAreZeroWithoutThem) {
  TestTaxBill bill;
  // Old amounts are put in first, to show that RecalcTotals clears them when there are no lines
  // and does not merely skip the sum.
  bill.InterestCurrent = bill.PenaltyCurrent = bill.DueSettlement = Money("9");
  bill.RecalcTotals();
  for (const Currency total : {bill.InterestCurrent, bill.PenaltyCurrent, bill.PaidAtTransfer, bill.LevyDueAtTransfer,
                               bill.DueSettlement, bill.BasetaxSettlement})
    EXPECT_EQ(total, Currency());

  TVNSTaxBillDetails details;
  AddLines(details, bill,
           {{10, "H", "", "100", "1.5", "2.25", "30", "10"}, {11, "A", "", "1", "0.5", "0.01", "0", "0"}});
  details.GetItem(0)->SetDueSettlement(Money("80"));
  details.GetItem(1)->SetDueSettlement(Money("1"));
  details.GetItem(0)->SetBasetaxSettlement(Money("100"));
  bill.Details = &details;
  bill.RecalcTotals();
  // Interest is 2.25 + 0.01 and penalty 1.5 + 0.5, together 4.26. Levy due at transfer is (100 -
  // 10) + (1 - 0) = 91. The second line has no settlement base tax and adds nothing to that total.
  EXPECT_EQ(bill.InterestCurrent, Money("2.26"));
  EXPECT_EQ(bill.PenaltyCurrent, Money("2"));
  EXPECT_EQ(bill.PICurrent(), Money("4.26"));
  EXPECT_EQ(bill.PaidAtTransfer, Money("10"));
  EXPECT_EQ(bill.LevyDueAtTransfer, Money("91"));
  EXPECT_EQ(bill.DueSettlement, Money("81"));
  EXPECT_EQ(bill.BasetaxSettlement, Money("100"));
}

TEST(VNSTaxBill, SelectionGoesThroughItsHandlersAndOverrideIsAFlag) {
  TestTaxBill bill;
  // The bill does not keep the selection itself: without handlers the value is lost and reads back
  // as false.
  bill.SetIsSelected(true);
  EXPECT_FALSE(bill.GetIsSelected());

  bool stored = false;
  bill.OnGetIsSelected = [&stored](TVNSTaxBill&, bool& selected) { selected = stored; };
  bill.OnSetIsSelected = [&stored](TVNSTaxBill&, bool value) { stored = value; };
  const TPropInfo* selected = bill.PropTable().Find("IsSelected");
  ASSERT_NE(selected, nullptr);
  selected->Set(bill, Variant(true));
  EXPECT_TRUE(stored);
  EXPECT_TRUE(selected->Get(bill).AsBoolean());

  bill.SetBasePIOverride(true);
  EXPECT_EQ(bill.GetBasepioverrideyn(), "Y");
  // A lower-case y counts as set too, although the setter for the flag writes a capital.
  bill.SetBasepioverrideyn("y");
  EXPECT_TRUE(bill.GetBasePIOverride());
  bill.SetBasePIOverride(false);
  EXPECT_EQ(bill.GetBasepioverrideyn(), "N");
}

TEST(CustomTaxBillBusinessRules, ResultsAreEmptyUntilACommitFillsThem) {
  TestBillRules rules;
  EXPECT_EQ(rules.GetEditReceiptCount(), 0);
  // A count of 0 and an exception on reading are how rules without a commit answer, so callers
  // need not test EditResults first.
  EXPECT_THROW(rules.GetEditResult(0), std::out_of_range);

  int validated = 0;
  // With no handler attached the call does nothing, so only the second one is counted.
  rules.DoOnValidatedOK();
  rules.OnValidatedOK = [&validated](TQVCustomTaxBillBusinessRules&) { ++validated; };
  rules.DoOnValidatedOK();
  EXPECT_EQ(validated, 1);

  rules.BeginWGEdit(42);
  EXPECT_EQ(rules.WGEditDelinquentID, 42);
  // EditResults is empty until it is created here, and pushing a result before that would have no
  // list to go to.
  rules.EditResults.emplace();
  rules.EditResults->push_back({Money("12.5"), 1, "12-3", "E", 7, 77, 501, "E0000007"});
  EXPECT_EQ(rules.GetEditReceiptCount(), 1);
  EXPECT_EQ(rules.GetEditResult(0).UIReceiptNbr, "E0000007");
}

class VNSTaxBillDatabaseTest : public TaxRulesDatabaseTest {
 protected:
  // Inserts the option or replaces its value, matched by name, so a test can call this repeatedly
  // for different values.
  void PutFeesAuthority(const std::string& value) {
    Commit("update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.FEES.AUTHORITY', '" + value +
           "') matching (OPTIONNAME)");
  }
};

TEST_F(VNSTaxBillDatabaseTest, FeesDueSumsTheLinesOfTheFeesAuthority) {
  TestTaxBill bill;
  TVNSTaxBillDetails details;
  AddLines(details, bill,
           {{10, "H", "", "100", "0", "0", "0", "0"},
            {11, "H", "FEES", "15", "0", "0", "5", "0"},
            {12, "H", "FEES", "2.5", "0", "0", "0", "0"},
            {13, "H", "fees", "7", "0", "0", "0", "0"}});
  // With no lines loaded the sum is zero, before an option value has been put in by the test.
  EXPECT_EQ(bill.VNSJXBillFeesDue(), Currency());  // no lines loaded
  bill.Details = &details;

  struct Case {
    const char* option;
    const char* due;
  };
  // For FEES the sum is (15 - 5) + 2.5 = 12.5. The line of authority "fees" is left out, so the
  // comparison minds case. The same bill gives a new sum after each change, so the option's
  // current value is what counts.
  const Case cases[] = {{"", "0"}, {"FEES", "12.5"}, {"NONE", "0"}};
  for (const Case& c : cases) {
    PutFeesAuthority(c.option);
    EXPECT_EQ(bill.VNSJXBillFeesDue(), Money(c.due)) << c.option;
  }
}

TEST_F(VNSTaxBillDatabaseTest, EditReceiptIsReadByItsKey) {
  TestBillRules rules;
  rules.EditResults.emplace();
  rules.EditResults->push_back({});
  // The result names a receipt that is not in the database, and the lookup then answers null
  // instead of raising.
  rules.EditResults->back().TaxReceiptID = 987654;
  EXPECT_EQ(rules.GetEditReceipt(0), nullptr);
}

}  // namespace
