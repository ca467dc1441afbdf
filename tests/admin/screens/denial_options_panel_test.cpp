// The denial bill options page: its model-bound controls, the rules' checks
// with the focus on the refused field, and its Apply in one work.
#include <gtest/gtest.h>

#include <QComboBox>

#include "admin/rules/denial_options.h"
#include "admin/screens/denial_prefs_panel.h"
#include "support/framework/screens/ui_test_support.h"
#include "sys_option_panel_fixture.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/controls/currency_edits.h"

namespace {

using DenialOptionsPanelTest = SysOptionPanelsTest;

// The focus may sit on the control itself or on a widget inside it, so both count. No focused
// widget at all gives false.
bool HasFocus(const QWidget* control) {
  const QWidget* focus = QApplication::focusWidget();
  return focus != nullptr && (focus == control || control->isAncestorOf(focus));
}

// Each case stores two raw texts and loads them into a panel of its own, so nothing is carried
// over from the case before. Only a capital "C" is the county: "c" and "L" both load as the local
// unit. A fee that is no number, such as "abc", loads as zero.
TEST_F(DenialOptionsPanelTest, LoadsEachStoredValueByItsRule) {
  const struct {
    const char* authority;
    const char* minAdmin;
    const char* shown;
    Currency fee;
  } cases[] = {
      {"C", "2.50", "County", Currency::FromParts(2, 5000)},
      {"c", "abc", "Local Unit", Currency()},
      {"L", "", "Local Unit", Currency()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.authority);
    Store("JX.DENIAL.COLLECTIONAUTH", c.authority);
    Store("JX.DENIAL.MINADMIN", c.minAdmin);
    TJXSysPrefsDenialsPanelForm panel;
    panel.SetupAsPreferenceForm();
    EXPECT_EQ(panel.cbDeniedCollectionAuth->currentText().toStdString(), c.shown);
    // The loaded authority is shown but cannot be changed here, although the box holds both
    // choices.
    EXPECT_FALSE(panel.cbDeniedCollectionAuth->isEnabled());
    EXPECT_EQ(panel.cbDeniedCollectionAuth->count(), 2);
    EXPECT_EQ(panel.edtMinAdmin->CurrencyValue(), c.fee);
  }
}

// A collection authority that cannot be read is the local unit, after the
// screen is released and the warning shown; a read value gives no warning.
TEST_F(DenialOptionsPanelTest, AnUnreadableCollectionAuthorityIsTheLocalUnitWithAWarning) {
  int released = 0;
  const auto release = [&released] { ++released; };
  // The read is passed in as a callable, so a value or a failure can be given without touching the
  // database.
  EXPECT_EQ(ReadDenialCollectionAuth([] { return std::string("C"); }, release), dcaCounty);
  EXPECT_EQ(ReadDenialCollectionAuth([] { return std::string("c"); }, release), dcaLocal_Unit);
  EXPECT_EQ(released, 0);
  EXPECT_TRUE(Dialogs.Messages().empty());

  // The answer is queued before the call because the warning opens inside it.
  Dialogs.QueueMessageAnswer(mrOk);
  // The return type is written out because a lambda that only throws would otherwise be deduced to
  // return void.
  const auto failing = []() -> std::string { throw std::runtime_error("lost connection"); };
  EXPECT_EQ(ReadDenialCollectionAuth(failing, release), dcaLocal_Unit);
  EXPECT_EQ(released, 1);
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, "Invalid denied by reason in db: ");
  EXPECT_EQ(Dialogs.Messages()[0].DialogType, mtWarning);
}

TEST_F(DenialOptionsPanelTest, ANegativeFeeIsRefusedWithTheFocusOnItsField) {
  TJXSysPrefsDenialsPanelForm panel;
  panel.resize(420, 200);
  // Qt reports a focus widget only for an active window, so the panel is shown and activated
  // before the focus is checked.
  ShowActive(&panel);
  panel.SetupAsPreferenceForm();
  // The amount is set after the setup, which loads the stored values into the fields.
  panel.edtMinAdmin->SetCurrencyValue(Currency::FromUnits(-1));
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(panel.ValidateUpdates());
  EXPECT_EQ(LastMessage(), "Admin Fee cannot be less than zero");
  EXPECT_TRUE(HasFocus(panel.edtMinAdmin));

  // The first fee goes back to zero so that the check gets as far as the rate. The second part of
  // an amount counts ten-thousandths, so -100 is -0.01: a negative fraction under a whole part of
  // 0 is refused too.
  panel.edtMinAdmin->SetCurrencyValue(Currency());
  panel.edtAdminFeeRate->SetCurrencyValue(Currency::FromParts(0, -100));
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(panel.ValidateUpdates());
  EXPECT_EQ(LastMessage(), "Admin Fee Rate cannot be less than zero");

  panel.edtAdminFeeRate->SetCurrencyValue(Currency());
  // No answer is queued for this last check, and the unchanged message count shows that it passes
  // silently.
  const size_t shown = Dialogs.Messages().size();
  EXPECT_TRUE(panel.ValidateUpdates()) << "0 and 0 are valid";
  EXPECT_EQ(Dialogs.Messages().size(), shown);
  SaveScreenshot(&panel, "denial_bill_options_panel");
}

TEST_F(DenialOptionsPanelTest, ApplyStoresTheAmountsAndTheAuthorityItLoaded) {
  Store("JX.DENIAL.COLLECTIONAUTH", "C");
  TJXSysPrefsDenialsPanelForm panel;
  panel.SetupAsPreferenceForm();
  panel.edtMinAdmin->SetCurrencyValue(Currency::FromParts(12, 5000));
  panel.edtAdminFeeRate->SetCurrencyValue(Currency::FromParts(4, 2500));
  // The second setup stands for coming back to the page: it must keep the amounts entered but not
  // yet applied, not load the stored ones again.
  panel.SetupAsPreferenceForm();
  EXPECT_EQ(panel.edtMinAdmin->CurrencyValue(), Currency::FromParts(12, 5000)) << "shown again after another page";
  ASSERT_TRUE(panel.ValidateUpdates());
  panel.ApplyUpdates();
  // The amounts are read back through a new options object, apart from the panel and from the
  // global one checked at the end.
  TSysOption options;
  EXPECT_EQ(options.GetDenialMinAdmin(), Currency::FromParts(12, 5000));
  EXPECT_EQ(options.GetDenialAdminFeeRate(), Currency::FromParts(4, 2500));
  EXPECT_EQ(Value("JX.DENIAL.COLLECTIONAUTH"), "C");
  EXPECT_EQ(Description("JX.DENIAL.MINADMIN"), "JX.DENIAL.MINADMIN");
  EXPECT_EQ(gGlobalSysOption.GetDenialMinAdmin(), Currency::FromParts(12, 5000)) << "the cache sees the new value";
}

TEST_F(DenialOptionsPanelTest, AFailedApplyStoresNothingAndShowsTheRulesValues) {
  Store("JX.DENIAL.MINADMIN", "1.00");
  // The refused write is the one that follows the fee, so the failure comes when a change has
  // already been made. Refusing the fee itself would prove nothing about the rollback.
  RefuseWritesOf("JX.DENIAL.COLLECTIONAUTH");
  TJXSysPrefsDenialsPanelForm panel;
  panel.SetupAsPreferenceForm();
  panel.edtMinAdmin->SetCurrencyValue(Currency::FromUnits(7));
  EXPECT_ANY_THROW(panel.ApplyUpdates());
  EXPECT_EQ(TSysOption().GetDenialMinAdmin(), Currency::FromUnits(1)) << "the fee written first is rolled back";
  // Storage is back at 1 while the field still shows the 7 that was entered, so the user's input
  // outlives the failure.
  EXPECT_EQ(panel.edtMinAdmin->CurrencyValue(), Currency::FromUnits(7));
}

}  // namespace
