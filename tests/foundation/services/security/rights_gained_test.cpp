// A user given rights while his session is open: the engine keeps, for the
// session, a refusal it once gave him, so he is told in words that they hold
// from his next open, once for the same rights.
#include <gtest/gtest.h>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "support/foundation/services/security_database.h"

namespace {

class RightsGainedTest : public SecurityDatabaseTest {
 protected:
  void SetUp() override {
    GivenClerks();
    Previous = SetDialogService(&Dialogs);
  }
  void TearDown() override { SetDialogService(Previous); }

  TScriptedDialogService Dialogs;
  IDialogService* Previous = nullptr;
};

TEST_F(RightsGainedTest, AUserPromotedDuringHisSessionIsToldToOpenAgain) {
  auto clerk = Connect("CLERK2");
  auto auth = Module(*clerk);
  // A change that gives him nothing says nothing.
  auth->RightsChanged();
  EXPECT_TRUE(Dialogs.Messages().empty());
  EXPECT_FALSE(auth->TellRightsGained(true));

  Execute({"insert into sy_ath_groups_users values ('QV_CLERKS', 'CLERK2')"});
  for (int told = 0; told < 2; ++told) Dialogs.QueueMessageAnswer(mrOk);
  auth->RightsChanged();
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, RightsGainedMessage({"QV_CASHIER"}));
  EXPECT_NE(Dialogs.Messages()[0].Message.find("log in again with File > Open"), std::string::npos);
  // The same rights again: said once; a refusal the engine gives says it again.
  auth->RightsChanged();
  EXPECT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_TRUE(auth->TellRightsGained(true));
  EXPECT_EQ(Dialogs.Messages().size(), 2u);

  // A session opened after the change begins with them.
  auto again = Connect("CLERK2");
  EXPECT_TRUE(Module(*again)->RightsGainedSinceOpen().empty());
}

}  // namespace
