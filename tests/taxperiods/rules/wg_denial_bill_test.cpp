/*
 * Drives a denial bill through its rules object and checks the amounts, texts and refusals that
 * come out. Most tests share a fixture whose set-up builds an example bill; they change a period's
 * marking or percentage, the group percentage or a date, then read the totals again. In that
 * example W20 is marked and falls from 100 % to 0, while S21 is unmarked with an original 50 %.
 * Tests on stored bills save the example, read it back by id and put viewing rules around it
 * before they look at its amounts.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/models/prefixed_tables/wg_taxbills_denials_totals.h"
#include "data/storage/storage.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/values/tdatetime.h"
#include "support/locale/comma_decimal_locale.h"
#include "support/taxperiods/rules/denial_bill_fixture.h"
#include "taxperiods/rules/denial_list_row.h"
#include "taxperiods/rules/wg_denial_bill.h"
#include "taxperiods/rules/wg_denial_bill_business_rules.h"

namespace {

Currency Money(const char* text) {
  return Currency::Parse(text);
}

// A code is Y for the current or N for a previous owner, followed by the contact number, so Y123
// reads as current with contact 123. GetCode and the static MakeCode must both give back exactly
// the text that SetCode took.
TEST(DenialOwnerCodeTest, CodesRoundTripAndMalformedOnesChangeNothing) {
  struct Case {
    const char* code;
    bool current;
    int32_t contact;
  };
  for (const Case& c : std::vector<Case>{{"Y123", true, 123}, {"N87", false, 87}}) {
    TCurrentPrevOwnerID owner;
    owner.SetCode(c.code);
    EXPECT_EQ(owner.IsCurrent, c.current) << c.code;
    EXPECT_EQ(owner.ContactID, c.contact) << c.code;
    EXPECT_EQ(owner.GetCode(), c.code);
    EXPECT_EQ(TCurrentPrevOwnerID::MakeCode(c.current, c.contact), c.code);
  }
  // The owner starts from a valid code so that a half-done change would show up in the last check.
  TCurrentPrevOwnerID owner;
  owner.SetCode("Y123");
  try {
    owner.SetCode("9");
    ADD_FAILURE() << "a one-character code was taken";
  } catch (const std::range_error& error) {
    EXPECT_STREQ(error.what(), "Invalid code");
  }
  // The letter is well formed here and only the number fails. Were the flag stored before the
  // number is parsed, the owner would end up as N123, and the check for Y123 below would catch it.
  EXPECT_THROW(owner.SetCode("Nx7"), EConvertError);
  EXPECT_EQ(owner.GetCode(), "Y123") << "a refused code changes nothing";
}

// Gives each test its own example bill. Bill is a plain pointer obtained from Rules, so it may be
// used only as long as Rules is held; tests change the bill in place and leave Rules alone.
class WGDenialBillTest : public DenialBillFixture {
 protected:
  void SetUp() override {
    DenialBillFixture::SetUp();
    Rules = NewExampleBill();
    Bill = Rules->GetDenialBill();
  }

  // Looks the period up anew on each call, so a test still gets the right item after a change of
  // denial year has rebuilt the list. A missing period throws, which GoogleTest reports as a
  // failure of that test, instead of dereferencing null.
  TPeriodItem& Period(const char* period) {
    TPeriodItem* item = Bill->GetPeriods()->GetPeriodItem(period);
    if (item == nullptr) throw std::logic_error(std::string("no period ") + period);
    return *item;
  }
  // Joins the text of all periods and the text of the marked ones with a blank, so one comparison
  // covers both. An unmarked S21 appears as "S21=" in the first half and is absent from the
  // second.
  std::string Texts() const {
    return Bill->GetPeriods()->GetPeriodPCString() + " " + Bill->GetPeriods()->GetSelectedPeriodPCString();
  }

  std::unique_ptr<TWGDenialBillNewBusinessRules> Rules;
  TWGDenialBill* Bill = nullptr;
};

// With W20 denied from 100 % to 0 the billed total is 1800; the expected penalty of 54 is 3 % of
// it and the fee of 18 is 1 %. S21 belongs to the previous owner, so it starts unmarked and adds
// nothing.
TEST_F(WGDenialBillTest, TheDenialExampleThroughTheBill) {
  EXPECT_EQ(Bill->GetDenialPeriod(), "D22");
  EXPECT_EQ(Bill->GetDenialYear(), 2022);
  EXPECT_TRUE(Period("W20").GetIsGroupedPC()) << "the selected owner's period";
  EXPECT_EQ(Period("W20").GetCurrentPrevOwnerID(), "Y123");
  EXPECT_FALSE(Period("S21").GetIsGroupedPC()) << "the previous owner's period";
  EXPECT_EQ(Period("S21").GetCurrentPrevOwnerID(), "N87");
  EXPECT_EQ(Period("S21").GetNewHomesteadPC(), Money("50"));
  EXPECT_EQ(Bill->GetDenialBilledTotal(), Money("1800"));
  EXPECT_EQ(Bill->GetTotalPenalty(), Money("54"));
  EXPECT_EQ(Bill->GetAdminFee(), Money("18"));
  EXPECT_EQ(Bill->GetEndofgrace(), EncodeDate(2022, 8, 9));

  struct Case {
    TDateTime paymentDate;
    int months;
    int grace;
    const char* interest;
    const char* totalDue;
  };
  // Interest works out at 1.25 % of 1800, or 22.50, a month: 17 months give 382.50 and 19 give
  // 427.50. The total due is base, penalty, fee and interest, so 1800 + 54 + 18 + 382.50 =
  // 2254.50. The later payment date adds 45.00 for two more months and nothing else, although it
  // lies past the end of grace on 9 August.
  const std::vector<Case> cases{{EncodeDate(2022, 7, 1), 17, 1, "382.50", "2254.50"},
                                {EncodeDate(2022, 9, 15), 19, 1, "427.50", "2299.50"}};
  for (const Case& c : cases) {
    Bill->SetPaymentDate(c.paymentDate);
    EXPECT_EQ(Period("W20").GetInterestMonths(), c.months);
    EXPECT_EQ(Period("W20").GetGraceMonths(), c.grace) << "the procedure's grace months with the sign reversed";
    EXPECT_EQ(Bill->GetTotalInterest(), Money(c.interest));
    EXPECT_EQ(Bill->GetDenialBillTotalDue(), Money(c.totalDue));
  }
  EXPECT_EQ(Bill->DeniedPeriods()->Count(), 1);
  EXPECT_EQ(Bill->DeniedPeriods()->GetItem(0)->GetDenialPaid(), Money("0"));
  EXPECT_EQ(Bill->GetOwnerMailingLabel(), "ALICE OWEN\r\n12 ELM ST") << "blank label lines left out";
}

// The parcel's names as a county roll gives them: a tax bill name and a
// property address name beside the owner, and a former owner in the history.
// Only owners are offered and the current one is chosen, so the owner's
// period is billed.
class WGDenialBillOwnersTest : public DenialBillFixture {};

// Contacts 124 and 125 are tied to the parcel under categories other than OWNER and must not be
// offered. Contact 87 is tied to it only through the history, which is enough to be offered as a
// previous owner.
TEST_F(WGDenialBillOwnersTest, OnlyTheParcelsOwnersAreOfferedAndTheCurrentOneIsChosen) {
  Commit(
      "insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, SORTNAME, ISSECUREYN) values "
      "(124, 'PAYER', 'TOM', 'PAYER TOM', 'N')");
  Commit("insert into QV_CONTACTS (CONTACTID, STREETNUMBER, STREETNAME, ISSECUREYN) values (125, '12', 'ELM', 'N')");
  Commit(
      "insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE) values "
      "(0, '55-000-1', 'TBILL', 124, '')");
  Commit(
      "insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE) values "
      "(0, '55-000-1', 'ADDR', 125, '')");
  Commit(
      "insert into PARCELCONTACTHISTORY (PARCELNBR, CATEGORYCODE, CONTACTID, ENDDATE, LASTEDITDATE, LASTEDITUSER) "
      "values ('55-000-1', 'OWNER', 87, '2021-05-01', '2021-05-01', 'CLERK')");
  // The bill is built after the rows are committed, since its owner list comes from them. This is
  // why the test makes its own rules here and does not use the fixture that builds the bill in its
  // set-up.
  auto rules = NewExampleBill();
  const TWGDenialBill& bill = *rules->GetDenialBill();
  std::vector<std::string> owners;
  for (int i = 0; i < bill.GetAllowedOwners().Count(); ++i) owners.push_back(bill.GetAllowedOwners()[i]);
  // Each entry is the owner code, an equals sign and the name. The comparison also fixes the
  // order: the current owner comes before the previous one.
  EXPECT_EQ(owners, (std::vector<std::string>{"Y123=ALICE OWEN", "N87=BOB PRIOR"}));
  EXPECT_EQ(bill.SelectedOwner().GetCode(), "Y123");
  EXPECT_EQ(bill.GetDenialBilledTotal(), Money("1800")) << "the owner's W20 is billed";
}

// Each marked period is written as its code, its percentage and two Y/N flags, the first of which
// follows SetWaiveInterest. An unmarked period keeps its code with nothing after the equals sign.
TEST_F(WGDenialBillTest, PercentageTextsAreWrittenWithAPointInEveryLocale) {
  EXPECT_EQ(Texts(), "/W20=0=N=N/S21=/ /W20=0=N=N/");
  Period("S21").SetIsGroupedPC(true);
  Period("S21").SetNewHomesteadPC(Money("33.5"));
  Period("S21").SetWaiveInterest(true);
  const std::string expected = "/W20=0=N=N/S21=33.5=Y=N/ /W20=0=N=N/S21=33.5=Y=N/";
  EXPECT_EQ(Texts(), expected);
  {
    // The locale applies only inside this block, and the percentage was set before it, so the
    // block tests the writing alone. A decimal comma would turn 33.5 into 33,5 and break the text.
    const TCommaDecimalLocale comma;
    ASSERT_TRUE(comma.Active()) << comma.Problem();
    EXPECT_EQ(Texts(), expected) << "a comma locale";
  }
  // S21 drops from 50 % to 33.5 %, which is 16.5 points for 99.00, or 6.00 a point. Waiving its
  // interest does not touch the billed total.
  EXPECT_EQ(Bill->GetDenialBilledTotal(), Money("1899")) << "1,800.00 and S21's 99.00 asked again";

  // With both marks gone the list of all periods still names them, while the list of marked ones
  // shrinks to a single slash. A bill with no periods gives that same slash for its full list.
  Period("W20").SetIsGroupedPC(false);
  Period("S21").SetIsGroupedPC(false);
  EXPECT_EQ(Texts(), "/W20=/S21=/ /");
  EXPECT_EQ(Bill->GetDenialBilledTotal(), Money("0"));
  auto empty = TWGDenialBillNewBusinessRules::CreateEmpty();
  EXPECT_EQ(empty->GetDenialBill()->GetPeriods()->GetPeriodPCString(), "/") << "no period";
  EXPECT_EQ(empty->GetDenialBill()->GetDenialBillTotalDue(), Money("0"));
}

// The ceiling is each period's own original percentage, 100 for W20 and 50 for S21. Reaching it
// through SetNewHomesteadPC is allowed and bills nothing, but the period stays marked.
TEST_F(WGDenialBillTest, APercentageOnlyLowersTheExemptionAndARefusalChangesNothing) {
  try {
    Period("W20").SetNewHomesteadPC(Money("150"));
    ADD_FAILURE() << "a raise was taken";
  } catch (const EVNSBRException& error) {
    EXPECT_STREQ(error.what(), "A Denial can only Reduce the PRE/QAG %");
  }
  EXPECT_EQ(Period("W20").GetNewHomesteadPC(), Money("0"));

  Period("W20").SetNewHomesteadPC(Money("100"));
  EXPECT_TRUE(Period("W20").GetIsGroupedPC()) << "back to the original keeps the marking";
  EXPECT_EQ(Texts(), "/W20=100=N=N/S21=/ /W20=100=N=N/");
  EXPECT_EQ(Bill->GetDenialBilledTotal(), Money("0"));

  // W20 stands at 100 and not at the old group percentage, so the new 80 passes it by. S21 would
  // take the group's 80 when marked, which is above its 50, so the marking itself is refused.
  Bill->SetGroupPC(Money("80"));
  EXPECT_EQ(Period("W20").GetNewHomesteadPC(), Money("100")) << "a period of its own percentage keeps it";
  EXPECT_THROW(Period("S21").SetIsGroupedPC(true), EVNSBRException) << "80 % is above S21's 50 %";
  EXPECT_FALSE(Period("S21").GetIsGroupedPC()) << "a refused marking leaves the period unmarked";
  EXPECT_EQ(Period("S21").GetNewHomesteadPC(), Money("50"));
}

// A PRE/QAG percentage holds 0 to 100: below 0 is refused for a period and
// for the group alike, and nothing changes.
TEST_F(WGDenialBillTest, ANegativePercentageIsRefusedInWordsAndChangesNothing) {
  const Currency before = Period("W20").GetNewHomesteadPC();
  const std::string texts = Texts();
  // One value lies just below the limit and one far below it. Both setters must refuse with the
  // same words, and 0 itself is accepted at the end.
  for (const char* value : {"-0.01", "-50"}) {
    try {
      Period("W20").SetNewHomesteadPC(Money(value));
      ADD_FAILURE() << value << " was taken for a period";
    } catch (const EVNSBRException& error) {
      EXPECT_STREQ(error.what(), "The PRE/QAG % may not be less than 0.");
    }
    try {
      Bill->SetGroupPC(Money(value));
      ADD_FAILURE() << value << " was taken for the group";
    } catch (const EVNSBRException& error) {
      EXPECT_STREQ(error.what(), "The PRE/QAG % may not be less than 0.");
    }
  }
  EXPECT_EQ(Period("W20").GetNewHomesteadPC(), before);
  EXPECT_EQ(Texts(), texts) << "no change was announced";
  Period("W20").SetNewHomesteadPC(Money("0"));
  EXPECT_EQ(Period("W20").GetNewHomesteadPC(), Money("0")) << "0 itself is a percentage";
}

TEST_F(WGDenialBillTest, AGroupChangeMovesOnlyMarkedPeriodsStillAtTheOldGroupPercentage) {
  // Marking S21 gives it the group percentage, while W20 is moved off it to 40. From here on only
  // S21 can follow the group.
  Period("S21").SetIsGroupedPC(true);
  Period("W20").SetNewHomesteadPC(Money("40"));
  struct Case {
    const char* group;
    bool refused;
    const char* s21;
    bool s21Marked;
    const char* groupAfter;
  };
  const std::vector<Case> cases{
      {"30", false, "30", true, "30"},  // S21 follows the group, W20 keeps its own 40
      {"60", true, "30", true, "30"},   // above S21's original: nothing moves
      {"50", false, "50", false, "50"}, // S21 reaches its original and leaves the denial
  };
  // The cases build on each other. The refused 60 must leave the group at 30, because S21 follows
  // to 50 in the last case only if it still stands at the group's former value. Reaching 50
  // through the group also removes its mark, unlike a percentage set on the period itself.
  for (const Case& c : cases) {
    if (c.refused)
      EXPECT_THROW(Bill->SetGroupPC(Money(c.group)), EVNSBRException) << c.group;
    else
      Bill->SetGroupPC(Money(c.group));
    EXPECT_EQ(Period("S21").GetNewHomesteadPC(), Money(c.s21)) << c.group;
    EXPECT_EQ(Period("S21").GetIsGroupedPC(), c.s21Marked) << c.group;
    EXPECT_EQ(Bill->GetGroupPC(), Money(c.groupAfter)) << c.group;
    EXPECT_EQ(Period("W20").GetNewHomesteadPC(), Money("40")) << c.group;
  }
  // W20 loses 60 of its 100 points, and 60 % of 1800 is 1080. S21 has left the denial and adds
  // nothing.
  EXPECT_EQ(Bill->GetDenialBilledTotal(), Money("1080")) << "W20 at 40 %";
}

// The denial year gives the period code, D22 or D23. A new date within the year moves only the end
// of grace, here 60 days on from 1 March to 30 April, and keeps percentages already entered; a
// date in another year discards them.
TEST_F(WGDenialBillTest, TheDenialDateDecidesTheDenialPeriod) {
  Period("W20").SetNewHomesteadPC(Money("50"));
  Bill->SetDenialdate(EncodeDate(2022, 3, 1));
  EXPECT_EQ(Bill->GetDenialPeriod(), "D22");
  EXPECT_EQ(Period("W20").GetNewHomesteadPC(), Money("50")) << "the same year keeps the periods";
  EXPECT_EQ(Bill->GetEndofgrace(), EncodeDate(2022, 4, 30));

  Bill->SetDenialdate(EncodeDate(2023, 2, 1));
  EXPECT_EQ(Bill->GetDenialPeriod(), "D23");
  EXPECT_EQ(Bill->GetDenialYear(), 2023);
  EXPECT_EQ(Period("W20").GetNewHomesteadPC(), Money("0")) << "another year rebuilds the periods";
}

TEST_F(WGDenialBillTest, TheFeePaidFollowsTheFeeAndComesBackToWhatWasLoaded) {
  const int32_t id = StoreExampleBill();
  // The payment is written before the bill is read, so that the loaded bill already carries it.
  Commit("update TAXBILLDETAILS set PAID_CURRENT = LEVY_CURRENT where TAXID = 290 and TAXBILLID = " +
         std::to_string(id));
  TWGDenialBill* stored = ReadBill(id);
  ASSERT_NE(stored, nullptr);
  auto view = TWGDenialBillBusinessRules::Create(stored);
  EXPECT_EQ(stored->GetAdminFee(), Money("18"));
  EXPECT_EQ(stored->GetAdminFeePaid(), Money("18"));
  EXPECT_EQ(stored->GetPeriods()->Count(), 1) << "viewing lists the bill's own periods";
  // The fee paid is the smaller of the fee and the amount loaded as paid. A fee of 10 cuts 18 to
  // 10; a fee of 25 brings back 18, not the 10 shown in between, and leaves 7 due.
  stored->SetAdminFee(Money("10"));
  EXPECT_EQ(stored->GetAdminFeePaid(), Money("10"));
  stored->SetAdminFee(Money("25"));
  EXPECT_EQ(stored->GetAdminFeePaid(), Money("18"));
  EXPECT_EQ(stored->GetAdminFeeDue(), Money("7"));
}

TEST_F(WGDenialBillTest, ATransferredBillMasksEveryAmountOutsideAWGEdit) {
  const int32_t id = StoreExampleBill();
  TWGDenialBill* plain = ReadBill(id);
  auto plainView = TWGDenialBillBusinessRules::Create(plain);
  EXPECT_EQ(plain->GetDenialBilledTotalWGStr(), "$1,800.00");
  // The first view is released before the heap is cleared, and the first bill is not used
  // afterwards. Clearing makes the next read independent of the bill loaded before the transfer.
  plainView.reset();

  Transfer(id);
  Store().ModelHeap().Clear();
  TWGDenialBill* bill = ReadBill(id);
  auto view = TWGDenialBillBusinessRules::Create(bill);
  EXPECT_EQ(bill->GetDelinquentid(), 5);
  // The mask replaces the texts of the bill and of its periods alike. Setting the edit flag on the
  // bill alone brings both back, so a period's text depends on its bill's state.
  for (const std::string& text :
       {bill->GetAdminFeeWGStr(), bill->GetAdminFeeDueWGStr(), bill->GetDenialBillBaseWithAdminWGStr(),
        bill->GetDenialBilledTotalWGStr(), bill->GetDenialPaidTotalWGStr(), bill->GetDenialBaseDueWGStr(),
        bill->GetTotalInterestWGStr(), bill->GetTotalPenaltyWGStr(), bill->GetDenialBillTotalDueWGStr(),
        bill->GetPeriods()->GetItem(0)->GetDenialAmountWGStr(), bill->GetPeriods()->GetItem(0)->GetDenialPaidWGStr(),
        bill->GetPeriods()->GetItem(0)->GetInterestAmountWGStr()})
    EXPECT_EQ(text, "WGBILL");
  bill->SetInWGEdit(true);
  EXPECT_EQ(bill->GetDenialBilledTotalWGStr(), "$1,800.00");
  EXPECT_EQ(bill->GetPeriods()->GetItem(0)->GetDenialAmountWGStr(), "$1,800.00");
}

// An empty text and an unknown letter both read as NULL_. In the other direction NULL_ is written
// as an empty text, so X does not survive a round trip through the enumeration.
TEST_F(WGDenialBillTest, DeniedByAndTheListRow) {
  struct Case {
    const char* text;
    TDeniedByList member;
  };
  for (const Case& c : std::vector<Case>{{"C", TDeniedByList::County},
                                         {"S", TDeniedByList::State},
                                         {"T", TDeniedByList::Township},
                                         {"", TDeniedByList::NULL_},
                                         {"X", TDeniedByList::NULL_}}) {
    Bill->SetDeniedby(c.text);
    EXPECT_EQ(Bill->GetDeniedByEnum(), c.member) << c.text;
  }
  Bill->SetDeniedByEnum(TDeniedByList::State);
  EXPECT_EQ(Bill->GetDeniedby(), "S");
  Bill->SetDeniedByEnum(TDeniedByList::NULL_);
  EXPECT_EQ(Bill->GetDeniedby(), "");

  const int32_t id = StoreExampleBill();
  TWgTaxbillsDenialsTotals* rows = Store().TWgTaxbillsDenialsTotals_ByCreateFirstPage(10, "", "");
  ASSERT_EQ(rows->Count(), 1);
  // The cast checks the row's actual class: the storage call is declared with the plain list type,
  // but its items must be the business rows.
  auto* row = dynamic_cast<TWGTaxbillsDenialsListItem*>(rows->GetItem(0));
  ASSERT_NE(row, nullptr) << "the list reads its business rows";
  EXPECT_EQ(row->GetPKValue(), id);
}

}  // namespace
