/*
 * The binding manager is checked as the link between business rules and the user interfaces that
 * show them. Rules and UIs are added in varying order, and the tests then look at who is bound to
 * whom, which messages reach the scripted dialogs and how save, cancel and write-back spread.
 * Answers are queued before the call that asks, and the message count shows whether a question was
 * put at all.
 */
#include "framework/rules/binding_manager.h"

#include <gtest/gtest.h>

#include "data/models/rows/assessmentyear.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "rules_fixture.h"

namespace {

// Rules that leave a message from their construction.
class TConstructedRules : public TYearRules {
 public:
  TConstructedRules(TCustomAssessmentyear* row, const std::string& message) : TYearRules(row) {
    // The condition is a constant false, so the message is always raised, whatever the row holds.
    BRCheck(false, message);
  }
};

// Bindable rules that are not product rules.
class TPlainBindableRules : public TQORCustomBindableBusinessRules {
 public:
  using TQORCustomBindableBusinessRules::TQORCustomBindableBusinessRules;
  // Validation leaves no message, so these rules cannot be what makes a check fail.
  void Validate() override {}
};

struct BindingManagerTest : ::testing::Test {
  TScriptedDialogService Dialogs;
  IDialogService* Previous = nullptr;
  TDefaultAssessmentyear Row;
  TQORBindingManager Manager;

  void SetUp() override { Previous = SetDialogService(&Dialogs); }
  void TearDown() override { SetDialogService(Previous); }
};

TEST_F(BindingManagerTest, ConstructionWarningsAreAskedOnceAndErrorsKeepTheRulesOut) {
  // The leading question mark makes the message a warning that the user can accept; the same form
  // without it, further down, is an error.
  TConstructedRules warned(&Row, "?assessmentyearid=Year is closed.");
  Dialogs.QueueMessageAnswer(mrYes);
  EXPECT_TRUE(Manager.AddBR(&warned));
  // Adding the same rules again succeeds, but neither asks again nor lists them twice.
  EXPECT_TRUE(Manager.AddBR(&warned));
  EXPECT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Manager.BusinessRules().size(), 1u);

  TConstructedRules failed(&Row, "assessmentyearid=No such year.");
  Dialogs.QueueMessageAnswer(mrOk);
  // Acknowledging an error does not admit the rules: the list still holds just the earlier one.
  EXPECT_FALSE(Manager.AddBR(&failed));
  EXPECT_EQ(Manager.BusinessRules().size(), 1u);
}

TEST_F(BindingManagerTest, AUIAddedLateTakesTheLastRulesAndLateRulesBindOnlyFreeUIs) {
  TYearRules first(&Row), second(&Row), third(&Row);
  Manager.AddBR(&first);
  Manager.AddBR(&second);
  TFakeBoundUI late, free;
  Manager.AddUI(&late);
  // Of the two rules present, the UI gets the one added last.
  EXPECT_EQ(late.GetBusinessRules(), &second);
  EXPECT_EQ(first.GetPublisher().GetSubscriberCount(), 1) << "the binder keeps earlier subscriptions";
  EXPECT_FALSE(Manager.AddUI(&late));

  Manager.RemoveAllBR();
  Manager.AddBR(&first);
  late.SetBusinessRules(nullptr);
  Manager.RemoveUI(&late);
  Manager.AddUI(&free);
  Manager.AddUI(&late);
  // Both UIs took the first rules when they were added. Clearing this one leaves it as the only
  // free UI, so the third rules go to it and the other keeps its binding.
  late.SetBusinessRules(nullptr);
  Manager.AddBR(&third);
  EXPECT_EQ(free.GetBusinessRules(), &first);
  EXPECT_EQ(late.GetBusinessRules(), &third);
}

TEST_F(BindingManagerTest, ValidationSkipsRulesThatNoUIShows) {
  Row.SetAssessmentyearid(12);  // invalid
  TYearRules hidden(&Row);
  Manager.AddBR(&hidden);
  // The year 12 is invalid, yet the result is true because no UI is bound to these rules.
  EXPECT_TRUE(Manager.ValidateBR(false));
  EXPECT_TRUE(hidden.GetValidateErrors().IsEmpty()) << "not even validated";

  TFakeBoundUI ui;
  Manager.AddUI(&ui);
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(Manager.ValidateBR(false));
  ASSERT_EQ(Dialogs.Messages().size(), 1u) << "shown although no control names it";
  EXPECT_EQ(Dialogs.Messages()[0].Message, "Please enter a valid year.");
  EXPECT_EQ(ui.Subscriber->Received.size(), 1u);

  // Correcting the row does not clear messages already collected, so CheckBRValidation still fails
  // and needs an answer queued. ValidateBR then validates afresh and passes.
  Row.SetAssessmentyearid(2020);
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(Manager.CheckBRValidation()) << "judges the messages already collected";
  EXPECT_TRUE(Manager.ValidateBR(false));
}

TEST_F(BindingManagerTest, AHandledMessageIsNotShownAgain) {
  Row.SetAssessmentyearid(12);
  TYearRules rules(&Row);
  TFakeBoundUI ui;
  // The subscriber claims the message as its own, so no dialog answer is queued; validation fails
  // all the same.
  ui.Subscriber->Handles = true;
  Manager.AddUI(&ui);
  Manager.AddBR(&rules);
  EXPECT_FALSE(Manager.ValidateBR(false));
  EXPECT_TRUE(Dialogs.Messages().empty());
}

TEST_F(BindingManagerTest, SaveCancelAndWriteBackReachEveryMember) {
  TYearRules product(&Row);
  TPlainBindableRules plain(&Row);
  TFakeBoundUI ui;
  Manager.AddBR(&plain);
  // Added last, so this is the one the UI binds to.
  Manager.AddBR(&product);
  Manager.AddUI(&ui);
  Manager.CancelBO();
  Manager.SaveBO();
  Manager.UpdateBR();
  Manager.UpdateUI();
  EXPECT_EQ(product.Cancels, 1);
  EXPECT_EQ(product.Saves, 1);
  EXPECT_EQ(ui.WriteBacks, 1);
  EXPECT_EQ(ui.Subscriber->MetadataUpdates, 2) << "subscribed to both publishers";

  Manager.RemoveBR(&product);
  // The UI is left without rules and does not fall back to the plain ones, which are still in the
  // list.
  EXPECT_EQ(ui.GetBusinessRules(), nullptr);
  EXPECT_EQ(Manager.BusinessRules().size(), 1u);
}

}  // namespace
