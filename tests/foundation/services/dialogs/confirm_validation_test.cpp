/*
 * Checks how validation text becomes questions to the user and what comes back. Lines without a
 * leading ? are errors, lines with it are warnings, and a warning name with @@ and a key can be
 * switched off through the optional-message store. UserConfirmError returns an empty string when
 * everything was accepted, otherwise the errors or the refused warnings. A scripted dialog service
 * supplies the answers and records each dialog for comparison.
 */
#include "foundation/services/dialogs/confirm_validation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_test_fixture.h"
#include "foundation/services/dialogs/validation_messages.h"

namespace {

using ConfirmValidation = ScriptedDialogTest;

// Expected after warning texts that ask nothing themselves; the case ending in "Is the payer
// right?" is shown without it.
const std::string Proceed = "\r\n\r\nDo you wish to proceed?";

// Errors are shown alone and the input comes back unchanged, ? marks included. Without errors,
// plain warnings are asked first and optional ones second, whatever their order in the input. One
// refusal returns both groups without their ? marks, even if the plain group was already accepted:
// answers Yes then No still give "Date=Old date" followed by the Amount line.
TEST_F(ConfirmValidation, UserConfirmErrorAsksOrInformsAsTheLinesSay) {
  const struct {
    const char* name;
    std::string messages;
    // Given in the order the questions appear; one left over fails the PendingAnswers check at the
    // end of the case.
    std::vector<TModalResult> answers;
    std::string result;
    // One entry per dialog: the line texts without property names, trimmed and joined with CRLF.
    std::vector<std::string> shown;
    // Compared only for dialogs that were shown, so it has no effect in the cases that expect
    // none.
    TMsgDlgType shownType;
  } cases[] = {
      {"nothing to say", "", {}, "", {}, mtWarning},
      {"blank lines only", "\r\n\r\n", {}, "", {}, mtWarning},
      {"an error", "Name=Required", {mrOk}, "Name=Required", {"Required"}, mtError},
      {"a line without a property", "Value is too long", {mrOk}, "Value is too long", {"Value is too long"}, mtError},
      {"errors win over warnings",
       "Amount=Too large\r\n?Date=Old date\nPayer=Missing",
       {mrOk},
       "Amount=Too large\r\n?Date=Old date\nPayer=Missing",
       {"Too large\r\nMissing"},
       mtError},
      {"a warning accepted", "?Name=Check this", {mrYes}, "", {"Check this" + Proceed}, mtWarning},
      {"a warning refused", "?Name=Check this", {mrNo}, "Name=Check this", {"Check this" + Proceed}, mtWarning},
      {"warnings trimmed and joined",
       "?A=  First  \r\n\r\n?B=Second\r\n",
       {mrYes},
       "",
       {"First\r\nSecond" + Proceed},
       mtWarning},
      {"a warning that asks its own question",
       "?A=Date is old\r\n?B=Is the payer right?",
       {mrNo},
       "A=Date is old\r\nB=Is the payer right?",
       {"Date is old\r\nIs the payer right?"},
       mtWarning},
      {"an optional warning accepted",
       "?Amount@@BigPay=Large payment",
       {mrYes},
       "",
       {"Large payment" + Proceed},
       mtWarning},
      {"an optional warning refused",
       "?Amount@@BigPay=Large payment",
       {mrNo},
       "Amount@@BigPay=Large payment",
       {"Large payment" + Proceed},
       mtWarning},
      {"plain and optional warnings both accepted",
       "?Date=Old date\r\n?Amount@@BigPay=Large payment",
       {mrYes, mrYes},
       "",
       {"Old date" + Proceed, "Large payment" + Proceed},
       mtWarning},
      {"plain warning refused before the optional one is asked",
       "?Date=Old date\r\n?Amount@@BigPay=Large payment",
       {mrNo},
       "Date=Old date\r\nAmount@@BigPay=Large payment",
       {"Old date" + Proceed},
       mtWarning},
      {"optional warning refused after the plain one",
       "?Amount@@BigPay=Large payment\r\n?Date=Old date",
       {mrYes, mrNo},
       "Date=Old date\r\nAmount@@BigPay=Large payment",
       {"Old date" + Proceed, "Large payment" + Proceed},
       mtWarning},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new service for each case keeps recorded messages and unused answers from leaking into the
    // next one.
    TScriptedDialogService dialogs;
    SetDialogService(&dialogs);
    for (TModalResult answer : c.answers) dialogs.QueueMessageAnswer(answer);

    EXPECT_EQ(UserConfirmError(c.messages), c.result);

    // Must stop on a mismatch, because the loop below indexes Messages() by the expected count.
    ASSERT_EQ(dialogs.Messages().size(), c.shown.size());
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      const TMessageDialogRequest& shown = dialogs.Messages()[i];
      EXPECT_EQ(shown.Message, c.shown[i]);
      EXPECT_EQ(shown.DialogType, c.shownType);
      EXPECT_EQ(shown.Buttons, (c.shownType == mtError ? TMsgDlgButtons{mbOK} : TMsgDlgButtons{mbYes, mbNo}));
    }
    EXPECT_EQ(dialogs.PendingAnswers(), 0u);
  }
  // The last case's service has gone out of scope, so the installed pointer must go back to the
  // fixture's own.
  SetDialogService(&Dialogs);
}

// Both optional lines share one dialog, so a single ticked answer covers them, yet only BigPay is
// switched off in the store.
TEST_F(ConfirmValidation, OptionalWarningsCarryTheCheckBoxAndTheKey) {
  Dialogs.QueueMessageAnswer(mrYes, true);
  EXPECT_EQ(UserConfirmError("?Amount@@BigPay=Large payment\r\n?Date@@OldDate=Old date"), "");
  EXPECT_TRUE(Dialogs.Messages()[0].WithDoNotShowAgain);
  // The first line's key names the whole question.
  EXPECT_FALSE(Store.ReadShowMessage("BigPay"));
  EXPECT_TRUE(Store.ReadShowMessage("OldDate"));

  // Switched off: accepted without a box.
  EXPECT_EQ(UserConfirmError("?Amount@@BigPay=Large payment"), "");
  // ConfirmOptionalWarnings takes lines whose ? mark is already removed.
  EXPECT_EQ(ConfirmOptionalWarnings("Amount@@BigPay=Large payment"), "");
  // Still the one dialog from the start of the test, so neither call above opened another.
  EXPECT_EQ(Dialogs.Messages().size(), 1u);

  // A plain warning is still asked.
  Dialogs.QueueMessageAnswer(mrNo);
  // Refusing the plain warning also returns the switched-off optional line, although it was never
  // asked.
  EXPECT_EQ(UserConfirmError("?Date=Old date\r\n?Amount@@BigPay=Large payment"),
            "Date=Old date\r\nAmount@@BigPay=Large payment");
  EXPECT_EQ(Dialogs.Messages().size(), 2u);
}

// No answer is queued, so a dialog opened here would throw as well as being recorded.
TEST_F(ConfirmValidation, ConfirmWarningsOfNothingAsksNothing) {
  EXPECT_EQ(ConfirmWarnings(""), "");
  EXPECT_EQ(ConfirmOptionalWarnings(""), "");
  EXPECT_TRUE(Dialogs.Messages().empty());
}

// The key after @@ is cut from the property name with or without the ? mark, but only a name that
// starts with ? counts as a warning, optional or not.
TEST(ValidationMessages, PropertyNamesLoseTheWarningMarks) {
  const struct {
    const char* name;
    const char* property;
    bool warning;
    bool optional;
  } cases[] = {
      {"Amount", "Amount", false, false},
      {"?Amount", "Amount", true, false},
      {"?Amount@@BigPay", "Amount", true, true},
      {"Amount@@BigPay", "Amount", false, false},
      {"", "", false, false},
      {"?", "", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValidationPropertyName(c.name), c.property);
    EXPECT_EQ(IsWarningName(c.name), c.warning);
    EXPECT_EQ(IsOptionalWarningName(c.name), c.optional);
  }
}

// CR, LF and CRLF each end a line, and the empty line is dropped. "A=x = y" splits into A and "x =
// y", since later equals signs belong to the value. Text without an equals sign becomes a value
// with an empty name.
TEST(ValidationMessages, LinesSplitAtTheFirstEqualsSign) {
  const std::vector<TValidationLine> lines = ReadValidationLines("A=x = y\rB=\n\nplain text\r\n=no name");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].Name, "A");
  EXPECT_EQ(lines[0].Value, "x = y");
  EXPECT_EQ(lines[1].Name, "B");
  EXPECT_EQ(lines[1].Value, "");
  EXPECT_EQ(lines[2].Name, "");
  EXPECT_EQ(lines[2].Value, "plain text");
  EXPECT_EQ(lines[3].Name, "");
  EXPECT_EQ(lines[3].Value, "no name");
}

}  // namespace
