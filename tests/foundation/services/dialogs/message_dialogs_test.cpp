/*
 * Checks the message, input and folder dialog functions against a scripted service instead of real
 * windows. A test queues the answers, calls the function, then compares the result with the
 * request the service recorded. A question with no fitting answer throws EUnexpectedDialog, and
 * the fixture fails a test that leaves answers unused.
 */
#include "foundation/services/dialogs/message_dialogs.h"

#include <gtest/gtest.h>

#include "dialog_test_fixture.h"
#include "foundation/services/dialogs/msg_dlg_types.h"

namespace {

using MessageDialogs = ScriptedDialogTest;

// The caller gives no position, and the request then carries -1 for both X and Y.
TEST_F(MessageDialogs, MsgDlgPassesTheMessageAndReturnsTheAnswer) {
  Dialogs.QueueMessageAnswer(mrNo);
  EXPECT_EQ(MsgDlg("Smith & Jones?", mtConfirmation, {mbYes, mbNo}, 7), mrNo);
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  const TMessageDialogRequest& shown = Dialogs.Messages()[0];
  EXPECT_EQ(shown.Message, "Smith & Jones?");
  EXPECT_EQ(shown.DialogType, mtConfirmation);
  EXPECT_EQ(shown.Buttons, (TMsgDlgButtons{mbYes, mbNo}));
  EXPECT_EQ(shown.HelpContext, 7);
  EXPECT_EQ(shown.X, -1);
  EXPECT_EQ(shown.Y, -1);
  EXPECT_FALSE(shown.WithDoNotShowAgain);
}

TEST_F(MessageDialogs, MsgWarningIsAWarningWithOK) {
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_EQ(MsgWarning("Careful"), mrOk);
  EXPECT_EQ(Dialogs.Messages()[0].DialogType, mtWarning);
  EXPECT_EQ(Dialogs.Messages()[0].Buttons, TMsgDlgButtons{mbOK});
}

// An answer of the wrong kind stays queued, which is why BrowseForFolder still receives "/tmp"
// after the failed warning. An answer the dialog could not give, such as Yes with only an OK
// button or a ticked box where none is offered, throws but is used up; otherwise the fixture's
// final check would fail.
TEST_F(MessageDialogs, UnexpectedQuestionsFail) {
  EXPECT_THROW(MsgWarning("nobody expects this"), EUnexpectedDialog);

  Dialogs.QueueFolderAnswer("/tmp");
  EXPECT_THROW(MsgWarning("the wrong kind of answer is next"), EUnexpectedDialog);
  EXPECT_EQ(BrowseForFolder("Pick", "", true), "/tmp");

  Dialogs.QueueMessageAnswer(mrYes);
  EXPECT_THROW(MsgWarning("there is no Yes button"), EUnexpectedDialog);

  Dialogs.QueueMessageAnswer(mrOk, true);
  EXPECT_THROW(MsgWarning("there is no check box"), EUnexpectedDialog);
}

// With no service installed a question throws instead of returning some default, and the text
// passed to QorInputQuery stays untouched.
TEST_F(MessageDialogs, WithoutAnInstalledServiceEveryQuestionFails) {
  IDialogService* scripted = SetDialogService(nullptr);
  EXPECT_THROW(MsgWarning("no service"), EUnexpectedDialog);
  std::string value = "kept";
  EXPECT_THROW(QorInputQuery("Name", "Filter name", value), EUnexpectedDialog);
  EXPECT_EQ(value, "kept");
  SetDialogService(scripted);
}

// The queued answer is mrYes and the default is mrNo, so the result tells whether the dialog was
// really asked. Answering without the tick keeps the message on; answering with it turns off that
// key alone.
TEST_F(MessageDialogs, OptionalMessageSwitchedOffStaysOff) {
  EXPECT_TRUE(ShowOptionalMessage("PrintAll"));

  Dialogs.QueueMessageAnswer(mrYes, false);
  EXPECT_EQ(OptionalMsgDlg("Print all?", mtConfirmation, {mbYes, mbNo}, 0, mrNo, "PrintAll"), mrYes);
  EXPECT_TRUE(Dialogs.Messages()[0].WithDoNotShowAgain);
  EXPECT_TRUE(ShowOptionalMessage("PrintAll"));

  Dialogs.QueueMessageAnswer(mrYes, true);
  EXPECT_EQ(OptionalMsgDlg("Print all?", mtConfirmation, {mbYes, mbNo}, 0, mrNo, "PrintAll"), mrYes);
  EXPECT_FALSE(ShowOptionalMessage("PrintAll"));

  // From now on nothing is shown and the caller's default comes back.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(OptionalMsgDlg("Print all?", mtConfirmation, {mbYes, mbNo}, 0, mrNo, "PrintAll"), mrNo);
  // Five calls were made, but only the first two opened a dialog.
  EXPECT_EQ(Dialogs.Messages().size(), 2u);
  EXPECT_TRUE(ShowOptionalMessage("OtherKey"));
}

// The typed text is queued for every button, so an empty result comes from InputBox dropping it,
// not from missing input.
TEST_F(MessageDialogs, InputBoxGivesTheTextOnlyForAcceptingButtons) {
  const struct {
    TModalResult result;
    bool givesText;
  } cases[] = {{mrOk, true},  {mrYes, true},    {mrAll, true},    {mrYesToAll, true}, {mrCancel, false},
               {mrNo, false}, {mrAbort, false}, {mrRetry, false}, {mrIgnore, false},  {mrNoToAll, false}};
  const TMsgDlgButtons everyButton{mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                                   mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    Dialogs.QueueInputBoxAnswer(c.result, "typed");
    EXPECT_EQ(InputBox("Caption", "Prompt", everyButton, "N"), c.givesText ? "typed" : "");
  }
}

// The flag is compared exactly: lower-case "y" and an empty string count as no.
TEST_F(MessageDialogs, InputBoxCentresOnTheMainWindowOnlyForY) {
  for (const char* flag : {"Y", "N", "y", ""}) {
    Dialogs.QueueInputBoxAnswer(mrOk, "x");
    InputBox("Report Notation", "If you would like to add a notation to this report, please enter it now.", {mbOK},
             flag);
  }
  ASSERT_EQ(Dialogs.InputBoxes().size(), 4u);
  EXPECT_TRUE(Dialogs.InputBoxes()[0].CenterOnMainWindow);
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(Dialogs.InputBoxes()[i].CenterOnMainWindow);
}

// The current value is offered as the starting text and survives a cancel. An accepted text is cut
// to 255 characters, so 300 typed ones come back as the first 255.
TEST_F(MessageDialogs, InputQueryChangesTheValueOnlyWhenAccepted) {
  std::string value = "Old filter";
  Dialogs.QueueInputQueryAnswer(false, "ignored");
  EXPECT_FALSE(QorInputQuery("Save Filter", "Name", value));
  EXPECT_EQ(value, "Old filter");
  EXPECT_EQ(Dialogs.InputQueries()[0].Value, "Old filter");

  Dialogs.QueueInputQueryAnswer(true, std::string(300, 'x'));
  EXPECT_TRUE(QorInputQuery("Save Filter", "Name", value));
  EXPECT_EQ(value, std::string(255, 'x'));
}

}  // namespace
