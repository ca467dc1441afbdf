// The General page of the User Preferences: the user's default tax unit,
// tax period and payment method for the open database.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "admin/screens/general_prefs_panel.h"
#include "admin/screens/preference_dialogs.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_files.h"
#include "framework/screens/form_panel.h"
#include "ground/dbtesting/temp_folder.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"
#include "ui/controls/key_value_combo.h"

namespace {

// Each test gets a user options file in a temporary folder, scripted dialogs, three tax units and
// two tax periods. Panels load from that file and apply to it, and Stored reads the result back.
class GeneralPrefsPanelTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    // The service in use before is kept so that TearDown can put it back. Dialogs is a member of
    // this fixture, and the global service must not point to it once the fixture is gone.
    FPrevious = SetDialogService(&Dialogs);
    UserOptionsFile = std::make_unique<TMavrelIniFile>(Folder.File("user.ini"), "Usr");
    for (const char* unit : {"'000', 'County'", "'010', 'Alden Township'", "'020', 'Birch City'"})
      Commit(std::string("insert into TAXUNITS (TAXUNIT, UNITNAME, SUMMERSETTLEMENTYN) values (") + unit + ", 'N')");
    for (const char* period : {"'W23', 2023", "'W24', 2024"})
      Commit(std::string("insert into TAXPERIODS (TAXPERIOD, TAXYEAR, DESCRIPTION) values (") + period + ", 'Winter')");
  }
  void TearDown() override {
    UserOptionsFile.reset();
    SetDialogService(FPrevious);
    TaxRulesDatabaseTest::TearDown();
  }

  std::string Stored(const char* key) const {
    return UserOptionsFile->ReadString("Defaults-" + Storage()->Database().DatabaseName(), key, "<none>");
  }

  // Puts Text into the box, then moves the focus on, which checks the box.
  static void TypeAndLeave(TQORTestCustomComboBox* combo, QWidget* next, const char* text) {
    // The box must have the focus first, because its check runs when the focus leaves it. Setting
    // the text alone would check nothing.
    combo->setFocus();
    combo->lineEdit()->setText(text);
    next->setFocus();
    QApplication::processEvents();
  }

  db::testing::TempFolder Folder;
  TScriptedDialogService Dialogs;

 private:
  IDialogService* FPrevious = nullptr;
};

TEST_F(GeneralPrefsPanelTest, AGoneUnitLoadsEmptyAndApplyStoresWhatIsShown) {
  {
    // None of the tax units is "099", while "W23" is a stored period. The inner scope ends the
    // options object before the panel loads.
    TQvUserOptions options;
    options.SetDefaultTaxUnit("099");
    options.SetDefaultTaxPeriod("W23");
    options.SetDefaultPaymentMethod(987);
  }
  EXPECT_TRUE(TQVGeneralPrefsPanelForm::Permits());
  TQVGeneralPrefsPanelForm panel;
  panel.SetupAsPreferenceForm();
  EXPECT_EQ(panel.cbTaxUnit->currentText(), "");
  EXPECT_EQ(panel.cbTaxUnit->findText("000", Qt::MatchStartsWith), -1) << "the county unit is never offered";
  EXPECT_EQ(panel.cbTaxUnit->itemText(0), "010   Alden Township");
  EXPECT_EQ(panel.cbTaxPeriod->currentText(), "W23");
  EXPECT_EQ(panel.cbTaxPeriod->itemText(0), "W24") << "newest first";
  EXPECT_TRUE(panel.cbPaymentMethod->isHidden());
  EXPECT_TRUE(panel.lblPaymentMethod->isHidden());
  panel.ApplyUpdates();
  // Apply writes what the box shows, so the unit that is gone is overwritten with an empty value
  // and "099" is not kept.
  EXPECT_EQ(Stored("TaxUnit"), "");
  EXPECT_EQ(Stored("TaxPeriod"), "W23");
  EXPECT_EQ(Stored("PaymentMethod"), "-1") << "a method that is not there is stored as -1";

  // The county unit is left out of the list, so index 0 is Alden Township and index 1 is Birch
  // City, stored by its code "020" alone.
  panel.cbTaxUnit->setCurrentIndex(1);
  panel.ApplyUpdates();
  EXPECT_EQ(Stored("TaxUnit"), "020");
}

TEST_F(GeneralPrefsPanelTest, LeavingABoxChecksItsText) {
  TQVGeneralPrefsPanelForm panel;
  panel.SetupAsPreferenceForm();
  panel.resize(460, 200);
  ShowActive(&panel);
  // A period typed in small letters is accepted and rewritten as it is stored, without a message.
  TypeAndLeave(panel.cbTaxPeriod, panel.cbTaxUnit, "w24");
  EXPECT_EQ(panel.cbTaxPeriod->currentText(), "W24");
  EXPECT_TRUE(Dialogs.Messages().empty());

  const struct {
    TQORTestCustomComboBox* combo;
    const char* message;
  } cases[] = {
      {panel.cbTaxUnit, "This is not a valid tax unit record. Please enter a valid record from the drop down."},
      {panel.cbTaxPeriod, "This is not a valid tax period. Please enter a valid record from the drop down."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // The answer is queued first because the message opens while the focus is moving.
    Dialogs.QueueMessageAnswer(mrOk);
    // The focus goes to the other of the two boxes, since moving it to the same box would not
    // leave it.
    TypeAndLeave(c.combo, c.combo == panel.cbTaxUnit ? static_cast<QWidget*>(panel.cbTaxPeriod) : panel.cbTaxUnit,
                 "X99");
    ASSERT_FALSE(Dialogs.Messages().empty());
    EXPECT_EQ(Dialogs.Messages().back().Message, c.message);
    // A refused text is cleared, so the box does not go on showing a record that does not exist.
    EXPECT_EQ(c.combo->currentText(), "");
  }
  SaveScreenshot(&panel, "general_preferences_panel");
}

TEST_F(GeneralPrefsPanelTest, TheUserDialogOpensOnGeneralWithoutApply) {
  AppOptionsFile = std::make_unique<TMavrelIniFile>(Folder.File("QV.INI"), "App");
  AppOptionsFile->WriteString("Preferences Classes", "General", "TQVGeneralPrefsPanelForm,100");
  // Both pages are registered, yet the tree below shows one: the start-up page is left out while a
  // database is open.
  AppOptionsFile->WriteString("Preferences Classes", "Startup", "TQorStartupPreferencesPanelForm,200");
  {
    TQVPreferencesForm dialog;
    EXPECT_EQ(dialog.windowTitle(), "User Preferences");
    EXPECT_TRUE(dialog.btnApply->isHidden());
    ASSERT_EQ(dialog.CategoryTreeView->topLevelItemCount(), 1) << "start-up settings wait for no open database";
    // The General page is already open once the dialog is built, with no click in the tree.
    EXPECT_NE(dynamic_cast<TQVGeneralPrefsPanelForm*>(dialog.FormPanel->Form()), nullptr);
    dialog.resize(640, 400);
    dialog.show();
    SaveScreenshot(&dialog, "user_preferences");
    dialog.CancelButton->click();
  }
  // The options file is a global, so it is released here, after the inner scope has destroyed the
  // dialog.
  AppOptionsFile.reset();
}

}  // namespace
