#include <gtest/gtest.h>

#include <string>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/values/date_texts.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/pay_list_types.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"

namespace {

// Today is 02/10/2025: the worked example's bill owes 1,411.95 on time; as
// of 12/17/2026 it owes 22 months of interest (310.64) and the county's
// collection fee (56.48) besides, 1,779.07.
class OwnPayoffDateTest : public PayListTest {
 protected:
  TQVTaxReceiptPayment& AddAsOf(int bill, TDateTime date, bool* already = nullptr) {
    bool found = false;
    TQVTaxReceiptPayment* entry = List->AddPayment(Parcel(bill), "W24", found, date);
    if (already) *already = found;
    if (!entry) throw std::runtime_error("not added");
    return *entry;
  }
  std::string Refusal(int bill, TDateTime date) {
    try {
      AddAsOf(bill, date);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "added";
  }
  // The receipt of the bill: interest, collection fee, payoff date, cycle.
  std::string Receipt(int bill) {
    return Lookup(
               "select R.INTERESTPAID || '|' || R.COLLECTFEEPAID || '|' || cast(R.PAYOFFDATE as date) || '|' || "
               "I.CREATEDFORCYCLE from QV_JXTAXRECEIPTS R join TAXRECEIPTINFO I on I.TAXRECEIPTID = "
               "R.TAXRECEIPTID where R.TAXBILLID = " +
               std::to_string(bill))
        .value_or("none");
  }

  const TDateTime Today = EncodeDate(2025, 2, 10);
  const TDateTime Ahead = EncodeDate(2026, 12, 17);
};

// An agent's line dated by the agent is paid as of that date and no other:
// the list's date, and the clerk's change of it, move only the entries that
// follow the list; the receipt carries each entry's own date and cycle.
TEST_F(OwnPayoffDateTest, AnEntryOfItsOwnDateIsChargedAndPostedAsOfItAlone) {
  NewList(Today, pay_list_mode::AgentPerBill);
  TQVTaxReceiptPayment& onTime = Add(1);
  TQVTaxReceiptPayment& dated = AddAsOf(2, Ahead);
  EXPECT_EQ(onTime.Totalpayment, Money("1411.95"));
  EXPECT_EQ(dated.Totalpayment, Money("1779.07"));
  EXPECT_EQ(dated.Totalinterest, Money("310.64"));
  EXPECT_EQ(dated.Totalcollectfee, Money("56.48"));

  List->SetPayoffDate(EncodeDate(2025, 2, 20));
  EXPECT_EQ(onTime.Totalpayment, Money("1453.90")) << "the list's date: the late penalty";
  EXPECT_EQ(DateOf(dated.GetPayoffDate()), Ahead);
  EXPECT_EQ(dated.Totalpayment, Money("1779.07")) << "not 1,453.90";

  // A part payment is spread as of the entry's own date: interest, no penalty.
  dated.SetTotalpayment(Money("1000.00"));
  EXPECT_TRUE(dated.Totalpenalty.IsZero());
  EXPECT_GT(dated.Totalinterest, Money("0"));
  dated.SetTotalpayment(dated.ComputeMaximumDistribution());
  EXPECT_EQ(dated.Totalpayment, Money("1779.07"));

  // Posting as of a date after today is asked about, and taken by choice.
  TScriptedDialogService dialogs;
  const struct TRestore {
    IDialogService* previous;
    ~TRestore() { SetDialogService(previous); }
  } restore{SetDialogService(&dialogs)};
  dialogs.QueueMessageAnswer(mrYes);
  List->CommitPayments();
  EXPECT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(Receipt(1), "0.0000|0.0000|2025-02-20|S");
  EXPECT_EQ(Receipt(2), "310.6400|56.4800|2026-12-17|P");
  EXPECT_EQ(Lookup("select list(cast(LASTDATEPAID as date), ',') from (select * from TAXBILLS order by TAXBILLID) "
                   "where TAXBILLID < 3"),
            "2025-02-20,2026-12-17")
      << "each bill's last payment on its own date";
}

// A dated entry is refused alone; one receipt is paid as of one date.
TEST_F(OwnPayoffDateTest, AnEntryOfItsOwnDateIsRefusedAlone) {
  NewList(Today, pay_list_mode::AgentPerBill);
  Add(1);
  AddAsOf(2, Today);
  const struct {
    int bill;
    TDateTime date;
    std::string outcome;
  } cases[] = {
      {3, EncodeDate(2024, 11, 15),
       "This bill cannot be selected because the payoff date is before the taxroll date of the bill (12/01/2024)."},
      {3, EncodeDate(2024, 12, 1), "added"},
      {2, Ahead,
       "Parcel #12-345-2. The bill is in the list already, paid as of 02/10/2025; it cannot be paid as of "
       "12/17/2026 on the same receipt."},
      {1, Ahead,
       "Parcel #12-345-1. The bill is in the list already, paid as of 02/10/2025; it cannot be paid as of "
       "12/17/2026 on the same receipt."},
      {2, Today, "added"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bill);
    const int count = List->GetCount();
    const std::string outcome = Refusal(c.bill, c.date);
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(List->GetCount(), count + (outcome == "added" && c.bill == 3 ? 1 : 0));
  }
  EXPECT_EQ(List->GetTotalDuePay(), Money("4235.85")) << "the three bills, each on time";
}

// A list with a check of its own: no payoff date after 2026.
class TYearEndPayList : public TQVTaxReceiptPayments {
 public:
  void ValidatePayoffDate(TDateTime value) override {
    if (DateOf(value) > EncodeDate(2026, 12, 31)) throw EVNSBRException("Not after 12/31/2026.");
  }
};

// An entry's own date is checked as the list's is, by the maximum (itself
// refused) and by the list's own check; a refused own date adds nothing.
TEST_F(OwnPayoffDateTest, AnEntrysOwnDateIsCheckedAsTheListsDateIs) {
  NewList(Today, pay_list_mode::AgentPerBill);
  List = std::make_unique<TYearEndPayList>();
  List->SetMode(pay_list_mode::AgentPerBill);
  const struct {
    TDateTime date;
    std::string outcome;
  } cases[] = {
      {EncodeDate(2099, 12, 31), "The payoff date entered of 12/31/2099 may not be greater than 12/14/2035."},
      {EncodeDate(2035, 12, 14), "The payoff date entered of 12/14/2035 may not be greater than 12/14/2035."},
      {EncodeDate(2027, 1, 1), "Not after 12/31/2026."},
      {Ahead, "added"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(DateToString(c.date));
    EXPECT_EQ(Refusal(1, c.date), c.outcome) << "the entry's own date";
    EXPECT_EQ(List->GetCount(), c.outcome == "added" ? 1 : 0);
    if (List->GetCount() > 0) List->RemovePayment(List->GetPayments(0));
    std::string listOutcome = "added";
    try {
      List->SetPayoffDate(c.date);
    } catch (const std::exception& e) {
      listOutcome = e.what();
    }
    EXPECT_EQ(listOutcome, c.outcome) << "the list's date";
  }
}

// Whoever borrowed the list gives it back as the counter's own: empty, in
// the cashier's mode, as of today.
TEST_F(OwnPayoffDateTest, AListStartedAfreshIsTheCountersAsOfToday) {
  NewList(Today, pay_list_mode::EscrowBatch);
  List->SetPayoffDate(Ahead);
  List->SetAccountingDate(EncodeDate(2025, 2, 12));
  List->SetBatchNumber(7);
  List->SetPILTPayList(true);
  AddAsOf(1, Ahead);
  List->StartAfresh();
  EXPECT_EQ(List->GetCount(), 0);
  EXPECT_EQ(List->GetMode(), pay_list_mode::Cashier);
  EXPECT_FALSE(List->GetPILTPayList());
  EXPECT_EQ(List->GetBatchNumber(), 0);
  EXPECT_EQ(List->GetPayoffDate(), Today);
  EXPECT_EQ(List->GetAccountingDate(), Today);
  EXPECT_EQ(Add(1).Totalpayment, Money("1411.95"));
}

}  // namespace
