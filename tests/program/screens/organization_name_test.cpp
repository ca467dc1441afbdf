/*
 * Checks that SaveOrganizationName stores the county name with its description among the system
 * options, and that a refused write returns false, shows one error and leaves no transaction open.
 * A scripted dialog service stands in for the user in both tests.
 */
#include <gtest/gtest.h>

#include "data/storage/storage.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "program/screens/organization_name.h"
#include "support/taxrules/rules/tax_rules_fixture.h"

namespace {

class OrganizationNameTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    FPrevious = SetDialogService(&Dialogs);
  }
  void TearDown() override {
    // Dialogs is a member of this fixture, so the global pointer must be put back before the
    // object goes away.
    SetDialogService(FPrevious);
    TaxRulesDatabaseTest::TearDown();
  }

  TScriptedDialogService Dialogs;
  IDialogService* FPrevious = nullptr;
};

TEST_F(OrganizationNameTest, TheNameLandsAsTheDefaultCountyName) {
  EXPECT_TRUE(SaveOrganizationName("Halvern County"));
  EXPECT_EQ(Lookup("select OPTIONVALUE || '|' || OPTIONDESCRIPTION from QV_SYSOPTIONS "
                   "where OPTIONNAME = 'SYS.DEFAULT_COUNTY_NAME'"),
            "Halvern County|Default County Name");
  EXPECT_TRUE(Dialogs.Messages().empty());
}

TEST_F(OrganizationNameTest, AFailedWriteIsCancelledAndShown) {
  Commit("create exception E_TEST_REFUSED 'organisation refused'");
  // The trigger refuses just this option name, so the failure comes from the database during the
  // write itself and its text can be looked for in the message.
  Commit(
      "create trigger QV_SYSOPTIONS_REFUSE for QV_SYSOPTIONS before insert or update as begin "
      "if (new.OPTIONNAME = 'SYS.DEFAULT_COUNTY_NAME') then exception E_TEST_REFUSED; end");
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(SaveOrganizationName("Halvern County"));
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_NE(Dialogs.Messages()[0].Message.find("organisation refused"), std::string::npos);
  EXPECT_EQ(Dialogs.Messages()[0].DialogType, mtError);
  EXPECT_FALSE(Store().Transaction().Active()) << "the bracket is cancelled";
  EXPECT_EQ(Lookup("select OPTIONVALUE from QV_SYSOPTIONS where OPTIONNAME = 'SYS.DEFAULT_COUNTY_NAME'"),
            std::optional<std::string>(""))
      << "the new database's empty name stays";
}

}  // namespace
