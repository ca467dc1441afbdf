#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"

namespace {

// What the pay procedures charge and what the pay list computes from the
// same bill agree, over every setting of the flags that decide a charge:
// the unit's interest and penalty on the admin fee, the bill's deferment and
// the levies' own penalty and interest flags, at dates before the penalty,
// in it, and after the return (settlement) date.
class ChargesAgreeTest : public PayListTest {
 protected:
  struct Flags {
    bool InterestOnFee, PenaltyOnFee, Deferred, LevyCharges;
    std::string Name() const {
      return std::string("interest on fee ") + (InterestOnFee ? "Y" : "N") + ", penalty on fee " +
             (PenaltyOnFee ? "Y" : "N") + ", deferred " + (Deferred ? "Y" : "N") + ", drain charged " +
             (LevyCharges ? "Y" : "N");
    }
  };
  void Apply(const Flags& f) {
    const auto yn = [](bool b) { return std::string(b ? "'Y'" : "'N'"); };
    Commit("update TAXUNITCONTROL set INTERESTONADMINFEEYN = " + yn(f.InterestOnFee) +
           ", PENALTYONADMINFEEYN = " + yn(f.PenaltyOnFee));
    Commit("update TAXBILLS set DEFERREDYN = " + yn(f.Deferred));
    Commit("update TAXES set PENALTYYN = " + yn(f.LevyCharges) + ", INTERESTYN = " + yn(f.LevyCharges) +
           " where TAXID = 104");
  }
  // The lines whose share of a change of 2.00 is not 0.
  static std::set<int> SharedBy(const TQVTaxReceiptPayment& entry, bool interest) {
    std::set<int> lines;
    for (int i = 0; i < entry.Details().Count(); ++i) {
      const TTaxReceiptPaymentDetail& line = *entry.Details().GetTaxReceiptPaymentDetail(i);
      if (!(interest ? line.CustomInterest : line.CustomPenalty).IsZero()) lines.insert(line.TaxID);
    }
    return lines;
  }
};

// The procedure's lines "/taxid=pay=penalty=interest/": those charged penalty
// or interest.
std::set<int> ChargedLines(const std::string& list, bool interest) {
  std::set<int> lines;
  size_t at = 1;
  while (at < list.size()) {
    const size_t end = list.find('/', at);
    const std::string item = list.substr(at, end - at);
    const size_t first = item.find('='), second = item.find('=', first + 1), third = item.find('=', second + 1);
    const std::string amount = interest ? item.substr(third + 1) : item.substr(second + 1, third - second - 1);
    if (!Currency::Parse(amount).IsZero()) lines.insert(std::stoi(item.substr(0, first)));
    at = end + 1;
  }
  return lines;
}

TEST_F(ChargesAgreeTest, TheProceduresAndThePayListGiveOneAnswerForEveryFlag) {
  const TDateTime dates[] = {EncodeDate(2025, 2, 10), EncodeDate(2025, 2, 20), EncodeDate(2025, 3, 5)};
  int compared = 0;
  for (int bits = 0; bits < 16; ++bits) {
    const Flags flags{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
    Apply(flags);
    for (TDateTime date : dates) {
      SCOPED_TRACE(flags.Name() + ", as of " + std::to_string(static_cast<int>(date)));
      NewList(date);
      TQVTaxReceiptPayment& entry = Add(1);
      const TJxTaxpayPayinfullExecResult& full = *Store().JxTaxpayPayinfullExec(1, date, "N")->GetItem(0);

      // Totals: the list's sums of the lines are the procedure's totals.
      EXPECT_EQ(entry.GetTotalBasePayPlusPIA(), full.TOTALPAYMENT);
      EXPECT_EQ(entry.PayoffAmount, full.TOTALPAYMENT);
      EXPECT_EQ(entry.GetBasePay(), full.TOTALTAXPAYMENT);
      EXPECT_EQ(entry.GetBasePayPlusAdmin(), full.TOTALTAXPAYMENT + full.TOTALADMINFEE);
      Currency penalty, interest;
      for (int i = 0; i < entry.Details().Count(); ++i) {
        penalty += entry.Details().GetTaxReceiptPaymentDetail(i)->Penalty;
        interest += entry.Details().GetTaxReceiptPaymentDetail(i)->Interest;
      }
      EXPECT_EQ(penalty, full.TOTALPENALTY);
      EXPECT_EQ(interest, full.TOTALINTEREST);

      // The spread: a change of the collection fee alone keeps every line's
      // charges as the procedure gave them.
      const Currency fee = entry.Totalcollectfee;
      EXPECT_NO_THROW(entry.SetTotalcollectfee(fee + Money("1.00")));
      EXPECT_EQ(entry.Details().GetPaymentDetailsText(), full.TAXDETAIL_LIST);
      EXPECT_EQ(entry.Totalpayment, full.TOTALPAYMENT + Money("1.00"));
      entry.ResetCustomTotals();
      EXPECT_EQ(entry.Totalpayment, full.TOTALPAYMENT);

      // A change of penalty or interest goes to the lines the procedure
      // charges it on, and to no other.
      for (bool isInterest : {false, true}) {
        const std::set<int> charged = ChargedLines(full.TAXDETAIL_LIST, isInterest);
        if (charged.empty()) continue;
        if (isInterest)
          EXPECT_NO_THROW(entry.SetTotalinterest(entry.Totalinterest + Money("2.00")));
        else
          EXPECT_NO_THROW(entry.SetTotalpenalty(entry.Totalpenalty + Money("2.00")));
        EXPECT_EQ(SharedBy(entry, isInterest), charged) << (isInterest ? "interest" : "penalty");
        entry.ResetCustomTotals();
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 16 + 16) << "each flag setting charged penalty once and interest once";
}

}  // namespace
