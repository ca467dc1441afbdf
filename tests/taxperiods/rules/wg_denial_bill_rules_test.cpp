/*
 * Follows a denial bill through its rules: checks on a new bill, saving, editing and deletion. The
 * checks add lines of the form "property=message" to GetValidateErrors, some with a leading
 * question mark, and the property checks answer false for either kind. An edit is built from a
 * stored bill and first compares it with the original bills and the transfer state; if that fails,
 * its Save sends nothing. Saves run inside a TProcedureWork that must be applied before the tables
 * show the result. After direct SQL changes the model heap is cleared before the bill is read
 * again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/values/qor_variant.h"
#include "ground/values/tdatetime.h"
#include "ground/values/text_basics.h"
#include "support/taxperiods/rules/denial_bill_fixture.h"
#include "taxperiods/rules/wg_denial_bill.h"
#include "taxperiods/rules/wg_denial_bill_business_rules.h"

namespace {

Currency RulesMoney(const char* text) {
  return Currency::Parse(text);
}

class WGDenialBillRulesTest : public DenialBillFixture {
 protected:
  // Taken from the store's clock and cut to the day, so that day offsets compare exactly.
  TDateTime Today() { return DateOf(Store().CurrentDate()); }
  // The text ends each message with a line break, which is why tests that expect a single line
  // trim it.
  static std::string Lines(const TQORCustomBusinessRules& rules) { return rules.GetValidateErrors().Text(); }
  // The fee and W20 lines of the stored bill, "taxid=levy" by levy.
  std::string StoredLines(int32_t id) {
    // The inner select sorts by tax id, as list does not sort. The cast gives two decimals, as in
    // "201=1800.00 290=18.00", where 290 is the fee.
    return Value("select list(TAXID || '=' || cast(LEVY_CURRENT as numeric(18,2)), ' ') from (select * from "
                 "TAXBILLDETAILS where TAXBILLID = " + std::to_string(id) + " order by TAXID)");
  }
};

TEST_F(WGDenialBillRulesTest, DenialDatesOfANewBill) {
  auto rules = TWGDenialBillNewBusinessRules::CreateEmpty();
  EXPECT_EQ(rules->GetDenialBill()->GetDenialdate(), Today());
  EXPECT_EQ(rules->GetDenialBill()->GetEndofgrace(), Today() + 60);
  struct Case {
    int daysFromToday;
    const char* line;
  };
  // Today and the 20 days before it pass silently. Day 21 gets a line with a question mark,
  // tomorrow one without, and both make the check answer false.
  const std::vector<Case> cases{
      {-21, "?denialdate=Denial Date is more than 20 days old."},
      {-20, ""},
      {0, ""},
      {1, "denialdate=Denial Date cannot be a future date"},
  };
  for (const Case& c : cases) {
    // Lines pile up from one check to the next, so they are cleared before each case.
    rules->GetValidateErrors().Clear();
    const bool passed = rules->ValidateDataProp("denialdate", Variant::FromDate(Today() + c.daysFromToday));
    EXPECT_EQ(Trim(Lines(*rules)), c.line) << c.daysFromToday;
    EXPECT_EQ(passed, std::string(c.line).empty()) << c.daysFromToday;
  }
}

TEST_F(WGDenialBillRulesTest, TheGeneralPageLines) {
  // The stored bill gives the parcel a denial bill for D22, so the duplicate line appears in all
  // the cases below, whatever else they change.
  StoreExampleBill();
  struct Case {
    const char* name;
    const char* deniedBy;
    bool principalRes;
    const char* other;
    std::vector<std::string> lines;
  };
  const std::string duplicate =
      "parcelnbr=This parcel already has a Denial Bill for 'D22'. Use Edit function or change the denial year";
  const std::string noReason = "isreasonnotprincipalres=A reason for denial must be specified";
  const std::string deniedBy = "deniedby=Select 'denied by";
  // C, S and T are accepted as denier; an empty or unknown letter is not. A free-text reason made
  // of blanks counts as none, so it needs one of the other reasons beside it.
  const std::vector<Case> cases{
      {"a reason and a denier", "C", true, "", {duplicate}},
      {"other reason of blanks", "S", false, "   ", {duplicate, noReason}},
      {"other reason given", "T", false, "moved", {duplicate}},
      {"no denier", "", true, "", {duplicate, deniedBy}},
      {"unknown denier", "X", true, "", {duplicate, deniedBy}},
  };
  for (const Case& c : cases) {
    auto rules = NewExampleBill();
    TWGDenialBill& bill = *rules->GetDenialBill();
    bill.SetDeniedby(c.deniedBy);
    bill.SetIsReasonNotPrincipalRes(c.principalRes);
    bill.SetReasonotherdescription(c.other);
    rules->ValidateGeneral();
    // Built as a string list too, so that line breaks match those of the error text.
    TStringList expected;
    for (const std::string& line : c.lines) expected.Add(line);
    EXPECT_EQ(Lines(*rules), expected.Text()) << c.name;
  }
  auto other = NewExampleBill();
  // The denial date sets the denial year: moved to 2023, the bill no longer meets the stored one
  // for D22.
  other->GetDenialBill()->SetDenialdate(EncodeDate(2023, 1, 5));
  other->GetDenialBill()->SetDeniedby("C");
  other->GetDenialBill()->SetIsReasonNotPrincipalRes(true);
  other->ValidateGeneral();
  EXPECT_EQ(Lines(*other), "") << "another denial year";
}

TEST_F(WGDenialBillRulesTest, PropertyAndPeriodChecks) {
  auto rules = NewExampleBill();
  struct Case {
    const char* name;
    std::function<bool()> check;
    const char* line;
  };
  // W20 starts from an original percentage of 100. Anything above it is refused, while exactly 100
  // gives a question, because an unchanged percentage takes the period out of the denial.
  const std::vector<Case> cases{
      {"unknown parcel", [&] { return rules->ValidateDataProp("parcelnbr", Variant(std::string("99-999-9"))); },
       "parcelnbr=Parcel number does not exist"},
      {"known parcel", [&] { return rules->ValidateDataProp("parcelnbr", Variant(std::string(Parcel))); }, ""},
      {"payment before the denial",
       [&] { return rules->ValidateDataProp("paymentdate", Variant::FromDate(EncodeDate(2022, 6, 9))); },
       "paymentdate=Payment Date Cannot be less than Denial Date"},
      {"group above W20's original", [&] { return rules->ValidateDataProp("grouppc", Variant(RulesMoney("120"))); },
       "grouppc=A Denial can only Reduce the PRE/QAG % for W20"},
      {"group at W20's original", [&] { return rules->ValidateDataProp("grouppc", Variant(RulesMoney("100"))); },
       "?grouppc=Setting the new percentage the same as the original percentage will remove period W20 from those "
       "marked for denial"},
      {"period above its original",
       [&] { return rules->ValidateCollectionDataProp("periods", "NewHomesteadPC", 0, Variant(RulesMoney("101"))); },
       "grouppc=A Denial can only Reduce the PRE/QAG %"},
      {"marked period back to its original",
       [&] { return rules->ValidateCollectionDataProp("periods", "NewHomesteadPC", 0, Variant(RulesMoney("100"))); },
       "?periods=Setting the new percentage the same as the original percentage will remove the period from those "
       "marked for the denial bill"},
  };
  for (const Case& c : cases) {
    rules->GetValidateErrors().Clear();
    EXPECT_EQ(c.check(), std::string(c.line).empty()) << c.name;
    EXPECT_EQ(Trim(Lines(*rules)), c.line) << c.name;
  }

  rules->GetValidateErrors().Clear();
  rules->ValidateDetails(true);
  EXPECT_EQ(Lines(*rules), "") << "only the selected owner's period is denied";
  // S21 belongs to another owner. Marking it is not refused outright but gives a line with a
  // question mark.
  rules->GetDenialBill()->GetPeriods()->GetPeriodItem("S21")->SetIsGroupedPC(true);
  rules->ValidateDetails(true);
  EXPECT_EQ(Trim(Lines(*rules)), "?periods=Period selection includes owner(s) other than the selected owner");
  rules->GetValidateErrors().Clear();
  // With neither period marked there is no tax left to bill, and the zero amount is refused.
  rules->GetDenialBill()->GetPeriods()->GetPeriodItem("W20")->SetIsGroupedPC(false);
  rules->GetDenialBill()->GetPeriods()->GetPeriodItem("S21")->SetIsGroupedPC(false);
  rules->ValidateDetails(true);
  EXPECT_EQ(Trim(Lines(*rules)), "periods=Denial bill tax amount cannot be zero");
}

TEST_F(WGDenialBillRulesTest, ANewBillIsSavedWithTheFeeItWasGivenOrTheComputedOne) {
  const int32_t id = StoreExampleBill();
  // W20 goes from 100 to 0 percent, which bills 1800.00, and the computed fee is one percent of
  // that.
  EXPECT_EQ(StoredLines(id), "201=1800.00 290=18.00") << "a fee never asked for is computed, not 0";
  EXPECT_EQ(Value("select TAXPERIOD || '=' || cast(NEW_PREQAGPC as integer) from TAXBILLDENIALPERIODDETAILS "
                  "where DENIALTAXBILLID = " + std::to_string(id)),
            "W20=0");
  EXPECT_EQ(Value("select OWNERCONTACTID || DENIEDBY || REASONNOTPRINCIPALRES from TAXBILLS_DENIALS where "
                  "TAXBILLID = " + std::to_string(id)),
            "123TY");

  // The first bill's denial row is removed so that the join below finds only the second bill's
  // fee.
  Commit("delete from TAXBILLS_DENIALS where TAXBILLID = " + std::to_string(id));
  auto rules = NewExampleBill();
  // Differs from the 18.00 that would be computed, so the stored fee shows which of the two was
  // used.
  rules->GetDenialBill()->SetAdminFee(RulesMoney("5"));
  TProcedureWork work(Store());
  rules->Save();
  work.Apply();
  EXPECT_EQ(Value("select cast(LEVY_CURRENT as numeric(18,2)) from TAXBILLDETAILS d join TAXBILLS_DENIALS b on "
                  "b.TAXBILLID = d.TAXBILLID where d.TAXID = 290"),
            "5")
      << "a fee the clerk set is sent as set";
}

TEST_F(WGDenialBillRulesTest, AnEditStartsOnlyOverUnchangedOriginalsOfAnUntransferredBill) {
  auto rules = NewExampleBill();
  rules->GetDenialBill()->SetDeniedby("C");
  rules->GetDenialBill()->SetIsReasonOwnerNotMIres(true);
  // Marks the other owner's period as well, so the bill rests on two original bills and the later
  // message can name both.
  rules->GetDenialBill()->GetPeriods()->GetPeriodItem("S21")->SetIsGroupedPC(true);
  {
    TProcedureWork work(Store());
    rules->Save();
    work.Apply();
  }
  // Only one denial bill exists at this point, so no condition is needed to find its id.
  const int32_t id = std::stoi(Value("select TAXBILLID from TAXBILLS_DENIALS"));
  auto edit = TWGDenialBillEDitBusinessRules::Create(ReadBill(id));
  EXPECT_TRUE(edit->SanityOK());
  EXPECT_EQ(Lines(*edit), "");
  EXPECT_TRUE(edit->GetDenialBill()->GetVoidReasonReqd());
  EXPECT_TRUE(edit->GetDenialBill()->IsPropReadOnly("parcelnbr"));
  // The void reason is required on an edit and still empty; it is the only thing Validate objects
  // to.
  edit->Validate();
  EXPECT_EQ(Trim(Lines(*edit)),
            "voidreason=Reason for void must be given, in case payment receipts need to be voided due to the edit.");
  edit->GetDenialBill()->SetDenialPeriod("D23");
  edit->GetValidateErrors().Clear();
  edit->ValidateGeneral();
  EXPECT_EQ(Trim(Lines(*edit)), "denialperiod=Bill denial period cannot be changed");
  // Released before the heap is cleared, as are the rules objects that follow, so none is left
  // holding models read before the change.
  edit.reset();

  // A settlement date in the past does not forbid the edit but gives a question as soon as the
  // rules are created.
  Commit("update TAXUNITCONTROL set SETTLEMENTDATE = '2022-03-01' where RECORDID = 22");
  Store().ModelHeap().Clear();
  auto frozen = TWGDenialBillEDitBusinessRules::Create(ReadBill(id));
  EXPECT_EQ(Trim(Lines(*frozen)), "?=Settlement Frozen: Do you want to still want to Edit this tax bill?");
  frozen.reset();

  // Both originals now differ from the percentages recorded when the denial bill was made, so both
  // periods are named and the edit may not go on.
  Commit("update TAXBILLS set HOMESTEADPERCENT_CURRENT = 90 where TAXBILLID in (20, 21)");
  Store().ModelHeap().Clear();
  auto changed = TWGDenialBillEDitBusinessRules::Create(ReadBill(id));
  EXPECT_FALSE(changed->SanityOK());
  EXPECT_EQ(Trim(Lines(*changed)),
            "parcelnbr=Editing not allowed because original bills for W20,S21 have Tax Exemption % that has changed "
            "since Denial Bill was created. Please correct the original bill(s).");
  // Save may be called after the failed comparison; it returns without sending anything, so there
  // are no receipts to report.
  changed->Save();
  EXPECT_EQ(changed->GetEditReceiptCount(), 0) << "nothing is sent";
  changed.reset();

  // Puts the percentages back to 100 and 50 and the settlement date into the future, so that the
  // transfer is the only objection left.
  Commit("update TAXBILLS set HOMESTEADPERCENT_CURRENT = 100 where TAXBILLID = 20");
  Commit("update TAXBILLS set HOMESTEADPERCENT_CURRENT = 50 where TAXBILLID = 21");
  Commit("update TAXUNITCONTROL set SETTLEMENTDATE = '2099-03-01' where RECORDID = 22");
  Transfer(id);
  Store().ModelHeap().Clear();
  auto transferred = TWGDenialBillEDitBusinessRules::Create(ReadBill(id));
  EXPECT_EQ(Trim(Lines(*transferred)), "=Bill transferred to WG must be edited using WG Bill Edit");
}

TEST_F(WGDenialBillRulesTest, AnEditSendsItsPeriodsAndAnswersTheReceiptsItMade) {
  const int32_t id = StoreExampleBill();
  auto edit = TWGDenialBillEDitBusinessRules::Create(ReadBill(id));
  TWGDenialBill& bill = *edit->GetDenialBill();
  EXPECT_TRUE(bill.GetPeriods()->GetPeriodItem("W20")->GetIsGroupedPC()) << "the bill's own period";
  EXPECT_FALSE(bill.GetPeriods()->GetPeriodItem("S21")->GetIsGroupedPC());
  // An edit needs a void reason, because changing the bill can void its receipts.
  bill.SetVoidReason("M");
  {
    TProcedureWork work(Store());
    edit->Save();
    work.Apply();
  }
  // The first save sends the bill as it was stored, which makes no receipt; only the change below
  // does.
  EXPECT_EQ(edit->GetEditReceiptCount(), 0) << "nothing changed";

  // The reduction is now from 100 to 50 instead of to 0, so the levy halves from 1800.00 to 900.00
  // and the one percent fee from 18.00 to 9.00.
  bill.GetPeriods()->GetPeriodItem("W20")->SetNewHomesteadPC(RulesMoney("50"));
  {
    TProcedureWork work(Store());
    edit->Save();
    work.Apply();
  }
  ASSERT_EQ(edit->GetEditReceiptCount(), 1);
  EXPECT_EQ(edit->GetEditResult(0).TaxBillID, id);
  EXPECT_EQ(edit->GetEditResult(0).ParcelNbr, Parcel);
  EXPECT_GT(edit->GetEditResult(0).TaxReceiptID, 0);
  EXPECT_EQ(StoredLines(id), "201=900.00 290=9.00") << "the fee follows the new amount";
}

TEST_F(WGDenialBillRulesTest, OnlyABillWithoutPaymentsIsDeleted) {
  const int32_t id = StoreExampleBill();
  // One cent on a single line is enough to block the deletion.
  Commit("update TAXBILLDETAILS set PAID_CURRENT = 0.01 where TAXID = 201 and TAXBILLID = " + std::to_string(id));
  auto paid = TWGDenialBillBusinessRules::Create(ReadBill(id));
  // DeleteCheck only answers with the line, here without a property name before the equals sign.
  // Delete makes the same check itself and throws the message, so a caller that skips DeleteCheck
  // is stopped as well.
  EXPECT_EQ(paid->DeleteCheck(), "=Bill with payments cannot be deleted");
  try {
    paid->Delete();
    // Reached only if Delete returns. An exception of another type is not caught here and fails
    // the test too.
    ADD_FAILURE() << "a bill with payments was deleted";
  } catch (const EVNSBRException& error) {
    EXPECT_STREQ(error.what(), "Bill with payments cannot be deleted");
  }
  EXPECT_EQ(Value("select count(*) from TAXBILLS_DENIALS"), "1");
  paid.reset();

  // With the payment back at 0 and the bill read anew, the same bill can be deleted.
  Commit("update TAXBILLDETAILS set PAID_CURRENT = 0 where TAXBILLID = " + std::to_string(id));
  Store().ModelHeap().Clear();
  auto clean = TWGDenialBillBusinessRules::Create(ReadBill(id));
  EXPECT_EQ(clean->DeleteCheck(), "");
  clean->Delete();
  EXPECT_EQ(Value("select count(*) from TAXBILLS_DENIALS"), "0");
}

}  // namespace
