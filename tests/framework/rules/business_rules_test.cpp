/*
 * Setting a property through business rules is tested from the check to the stored value. A
 * proposed value is validated first, messages are collected, a subscribed UI may accept them, and
 * only then does the row change. The tests compare the row with the collected messages after each
 * attempt, for single properties and for groups. The rest covers the collect and raise flags, the
 * defaults for questions and limits, and how messages are turned into text.
 */
#include "framework/rules/business_rules.h"

#include <gtest/gtest.h>

#include "data/models/rows/assessmentyear.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/values/qor_typinfo.h"
#include "rules_fixture.h"

namespace {

struct RulesTest : ::testing::Test {
  TDefaultAssessmentyear Row;
  // Built on the address of Row, so Row has to be declared before it.
  TYearRules Rules{&Row};
  std::shared_ptr<TRecordingSubscriber> UI = std::make_shared<TRecordingSubscriber>("ui");

  // A valid year to start from: a test that still finds 2020 knows that nothing was stored.
  void SetUp() override { Row.SetAssessmentyearid(2020); }
};

TEST_F(RulesTest, WithoutABoundUIAValueThatCollectsAMessageIsRefused) {
  Rules.Refusals.Add("?assessmentyearid=Is this right?");
  // Even a mere warning blocks the value here, since no UI is subscribed that could accept it.
  Rules.SetPropertyWithValidate("assessmentyearid", Variant(2031));
  EXPECT_EQ(Row.GetAssessmentyearid(), 2020);
  EXPECT_EQ(Rules.GetValidateErrors().Count(), 1) << "kept until the next validated set";
  Rules.Refusals.Clear();
  // This set begins with an empty message list, so the old warning does not count against the new
  // value.
  Rules.SetPropertyWithValidate("assessmentyearid", Variant(2031));
  EXPECT_EQ(Row.GetAssessmentyearid(), 2031);
  EXPECT_TRUE(Rules.GetValidateErrors().IsEmpty());
}

TEST_F(RulesTest, ARefusedValueQueuesItsNameSoTheControlShowsTheStoredValueAgain) {
  Rules.GetPublisher().Subscribe(UI);
  Rules.Refusals.Add("assessmentyearid=Please enter a valid year.");
  // The mixed spelling finds the property all the same, and the update is queued under the
  // lower-case name.
  Rules.SetPropertyWithValidate("AssessmentYearID", Variant(12));
  EXPECT_EQ(Row.GetAssessmentyearid(), 2020);
  EXPECT_EQ(UI->Received, std::vector<std::string>{"assessmentyearid=Please enter a valid year."});
  EXPECT_EQ(UI->NameUpdates, std::vector<std::string>{"assessmentyearid"});
}

TEST_F(RulesTest, WarningsAcceptedByTheUIStoreTheValueAndStayListed) {
  // The subscriber now says yes to what it receives, which is the only difference from a refusal.
  UI->Accepts = true;
  Rules.GetPublisher().Subscribe(UI);
  Rules.Refusals.Add("?assessmentyearid=Year is in the future.");
  Rules.SetPropertyWithValidate("assessmentyearid", Variant(2031));
  EXPECT_EQ(Row.GetAssessmentyearid(), 2031);
  EXPECT_EQ(Rules.GetValidateErrors().Count(), 1);
  EXPECT_TRUE(UI->NameUpdates.empty());
}

TEST_F(RulesTest, AnUnknownNameOrAValueThatDoesNotConvertRaisesAndStoresNothing) {
  EXPECT_THROW(Rules.SetPropertyWithValidate("nosuchproperty", Variant(1)), EPropertyError);
  // The property exists but the text is no number, so the failure comes from the conversion.
  EXPECT_ANY_THROW(Rules.SetPropertyWithValidate("assessmentyearid", Variant("twenty")));
  EXPECT_EQ(Row.GetAssessmentyearid(), 2020);
}

TEST_F(RulesTest, AGroupIsStoredWholeOrNotAtAll) {
  TNamedVariantList values;
  values.AddVariant("assessmentyearid", Variant(2024));
  values.AddVariant("lastedituser", Variant("CLERK"));
  // This refusal is tied to the single property's check; the group goes through its own check and
  // is stored in spite of it.
  Rules.Refusals.Add("assessmentyearid=no");  // group checks accept by default
  Rules.SetPropertyGroupWithValidate(1, values);
  EXPECT_EQ(Row.GetAssessmentyearid(), 2024);
  EXPECT_EQ(Row.GetLastedituser(), "CLERK");

  // These rules refuse the group as a whole, with a message that names no property before the
  // equals sign.
  struct GroupRefusal : TYearRules {
    using TYearRules::TYearRules;
    bool ValidateDataPropGroup(int, const TNamedVariantList&) override {
      BRCheck(false, "=Not both");
      return false;
    }
  } refusing(&Row);
  // Index 0 is the year, the first value added. The row must stay at 2024 and not take 2030.
  values.SetVariant(0, Variant(2030));
  refusing.SetPropertyGroupWithValidate(1, values);
  EXPECT_EQ(Row.GetAssessmentyearid(), 2024);
}

TEST_F(RulesTest, CheckFlagsDecideWhetherAFailedCheckCollectsOrRaises) {
  struct Case {
    bool collect, raise;
    int collected;
    bool raised;
  } cases[] = {{true, false, 1, false}, {true, true, 1, true}, {false, true, 0, true}, {false, false, 0, false}};
  for (const Case& c : cases) {
    // The rules object is shared by all the cases, so messages of the previous one would be
    // counted again.
    Rules.GetValidateErrors().Clear();
    Rules.CollectErrors = c.collect;
    Rules.RaiseOnError = c.raise;
    bool raised = false;
    try {
      Rules.BRDisallow(true, "taxyear=Bad");
      // A false condition is no offence and must add nothing. When raising is on, the line before
      // has already thrown and this one is not reached.
      Rules.BRDisallow(false, "taxyear=Never");
    } catch (const EValidationException& e) {
      raised = true;
      EXPECT_STREQ(e.what(), "taxyear=Bad");
    }
    EXPECT_EQ(Rules.GetValidateErrors().Count(), c.collected) << c.collect << c.raise;
    EXPECT_EQ(raised, c.raised) << c.collect << c.raise;
  }
}

TEST_F(RulesTest, DefaultsAnswerNoQuestionAndNoLimits) {
  // Without a handler the answer is 0, which is not a button; a handler answers by writing to its
  // reference argument.
  EXPECT_EQ(Rules.DoAskQuestion("Sure?", {mbYes, mbNo}), 0);
  Rules.OnAskQuestion = [](TQORCustomBusinessRules&, const std::string&, TMsgDlgButtons, int& answer) { answer = 7; };
  EXPECT_EQ(Rules.DoAskQuestion("Sure?", {mbYes, mbNo}), 7);
  // A limit of false stands for no limit at all.
  EXPECT_EQ(Rules.GetPropertyMinValue("assessmentyearid"), Variant(false));
  EXPECT_EQ(Rules.GetPropertyMaxValue("assessmentyearid"), Variant(false));
}

TEST_F(RulesTest, ValidateTextDropsThePropertyParts) {
  Rules.BRCheck(false, "assessmentyearid=Please enter a valid year.");
  Rules.BRCheck(false, "?statecpi=  CPI looks high ");
  // The validate text drops everything up to the equals sign and trims the blanks, giving CPI
  // looks high. The constructor text keeps the message as it was written, question mark and blanks
  // included.
  EXPECT_EQ(Rules.GetValidateText(), "Please enter a valid year.\r\nCPI looks high");
  EXPECT_EQ(Rules.GetConstructorValidateErrorText(),
            "assessmentyearid=Please enter a valid year.\r\n?statecpi=  CPI looks high ");
}

}  // namespace
