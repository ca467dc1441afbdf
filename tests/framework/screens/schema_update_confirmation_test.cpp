/*
 * Checks who may bring a database up to a newer schema revision and what the user is told about
 * it. Each case gives ConfirmSchemaUpdate a user name, the revisions and whether the user opened
 * the database, while a scripted dialog service answers for the person. The return value says
 * whether to update, and the last argument whether an administrator has to log in instead.
 */
#include "framework/screens/schema_update_confirmation.h"

#include <gtest/gtest.h>

#include "support/framework/screens/ui_test_support.h"

namespace {

using SchemaUpdateConfirmationTest = ScriptedDialogsTest;

TEST_F(SchemaUpdateConfirmationTest, OnlyTheAdministratorMayUpdateAndIsAskedWhenHeOpenedTheDatabase) {
  const std::string mustLogIn =
      "Your data must be updated from revision 3 to revision 5 before it can be used within this "
      "application.\r\rYou must login as SYSDBA in order to update your data.";
  const std::string question =
      "Your data must be updated from revision 3 to revision 5 before it can be used within this "
      "application.\r\rYou should always backup your data before performing an update.\r\rWould you like to "
      "update your data now?";
  struct Case {
    const char* user;
    bool openedByUser;
    TModalResult answer;  // mrNone: no message expected
    bool confirmed;
    bool askAdministrator;
    std::string message;
  };
  // The user name is matched with outer spaces trimmed and case ignored. SYSDBA is confirmed
  // without a question when the user did not open the database.
  const Case cases[] = {
      {"clerk", true, mrOk, false, true, mustLogIn},
      {" SYSDBA ", true, mrYes, true, false, question},
      {"sysdba", true, mrNo, false, false, question},
      {"sysdba", false, mrNone, true, false, ""},
  };
  const TSchemaUpdateRevisions revisions{3, 5, 0, 0};
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.user) + (test.openedByUser ? " opened" : " new"));
    TScriptedDialogService dialogs;
    IDialogService* previous = SetDialogService(&dialogs);
    if (test.answer != mrNone) dialogs.QueueMessageAnswer(test.answer);
    // Starts as the opposite of the expected value, so the case fails if the call leaves it unset.
    bool askAdministrator = !test.askAdministrator;
    EXPECT_EQ(ConfirmSchemaUpdate(test.user, revisions, test.openedByUser, askAdministrator), test.confirmed);
    EXPECT_EQ(askAdministrator, test.askAdministrator);
    if (test.message.empty()) {
      EXPECT_TRUE(dialogs.Messages().empty());
    } else if (dialogs.Messages().size() == 1u) {
      EXPECT_EQ(dialogs.Messages()[0].Message, test.message);
    } else {
      ADD_FAILURE() << dialogs.Messages().size() << " messages";
    }
    SetDialogService(previous);
  }
}

TEST_F(SchemaUpdateConfirmationTest, EqualRevisionsNameTheirPatchesAndNoRevisionsNameNothing) {
  EXPECT_EQ(SchemaRevisionText({7, 7, 1, 2}, true), "7 patch 1");
  EXPECT_EQ(SchemaRevisionText({7, 7, 1, 2}, false), "7 patch 2");
  // Patches are named only when both revisions are equal; 6 and 7 already differ, so patch 1 is
  // left out.
  EXPECT_EQ(SchemaRevisionText({6, 7, 1, 2}, true), "6");
  Dialogs.QueueMessageAnswer(mrOk);
  bool askAdministrator = false;
  // With both revisions 0 the message drops its "from ... to" part, even though one patch is 1.
  EXPECT_FALSE(ConfirmSchemaUpdate("clerk", {0, 0, 0, 1}, true, askAdministrator));
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message,
            "Your data must be updated before it can be used within this application.\r\rYou must login as SYSDBA in "
            "order to update your data.");
}

}  // namespace
