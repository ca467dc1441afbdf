// The web export set-up page: its loading and storing rules, the district
// index check, and the test run that leaves the stored run dates alone.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>

#include "admin/rules/web_export_option_rules.h"
#include "admin/screens/web_export_prefs_panel.h"
#include "framework/screens/exception_handlers.h"
#include "ground/dbtesting/temp_folder.h"
#include "support/framework/screens/ui_test_support.h"
#include "sys_option_panel_fixture.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/combo_edit.h"

namespace {

class WebExportPanelTest : public SysOptionPanelsTest {
 protected:
  // SetupAsPreferenceForm loads the stored options into the controls, so each new panel shows what
  // has been stored up to then.
  std::unique_ptr<TJXWebExportConfigPanelForm> NewPanel() {
    auto panel = std::make_unique<TJXWebExportConfigPanelForm>();
    panel->SetupAsPreferenceForm();
    return panel;
  }
};

TEST_F(WebExportPanelTest, PseudoDistrictsYearsAndSeasonsStoreAndLoadBack) {
  auto panel = NewPanel();
  // The index box can be used only while its district box is checked.
  EXPECT_FALSE(panel->edtIFTDistIndex->isEnabled());
  panel->ckbIFTDist->click();
  EXPECT_TRUE(panel->edtIFTDistIndex->isEnabled());
  panel->ckbTIFADist->click();
  panel->edtTIFADistIndex->SetText("4");
  panel->edtTaxSinceYear->setText("-1");
  panel->ckbSummer->setChecked(true);
  panel->ckbWinter->setChecked(true);
  panel->ApplyUpdates();
  // Three kinds of value share this option: 0 for an unchecked box, -2 for a checked one without
  // an index, and otherwise the index itself, as in the 4 and the 0 that follow.
  EXPECT_EQ(Value("JX.WEBEXP.IFTDISTINDEX"), "-2") << "checked with no index";
  EXPECT_EQ(Value("JX.WEBEXP.TIFADISTINDEX"), "4");
  EXPECT_EQ(Value("JX.WEBEXP.PREDISTINDEX"), "0");
  EXPECT_EQ(Value("JX.WEBEXP.TAXSINCEYEAR"), "-1");
  EXPECT_EQ(Value("JX.WEBEXP.VALUEYEAR"), "0") << "an empty box";
  // Each season is followed by a slash after one leading slash, so a single season can be searched
  // for as "/S/".
  EXPECT_EQ(Value("JX.WEBEXP.PERIODSTOEXPORT"), "/S/W/");

  // A fresh panel has nothing but the stored options to go by, so the checks that follow test
  // loading alone.
  panel = NewPanel();
  EXPECT_TRUE(panel->ckbIFTDist->isChecked());
  EXPECT_EQ(panel->edtIFTDistIndex->Text(), "");
  EXPECT_EQ(panel->edtTIFADistIndex->Text(), "4");
  EXPECT_FALSE(panel->ckbPreDist->isChecked());
  EXPECT_EQ(panel->edtTaxSinceYear->text(), "-1");
  // The stored 0 comes back as an empty box, while the -1 of the other year is shown as it is.
  EXPECT_EQ(panel->edtValueYear->text(), "");
  EXPECT_TRUE(panel->ckbWinter->isChecked());
  EXPECT_FALSE(panel->ckbV->isChecked());
  panel->ckbSummer->setChecked(false);
  panel->ckbWinter->setChecked(false);
  panel->ckbTIFADist->click();
  // The click also unchecks the box, so 0 is stored in the end and the old 4 is lost.
  EXPECT_EQ(panel->edtTIFADistIndex->Text(), "") << "a click empties the index";
  panel->ApplyUpdates();
  EXPECT_EQ(Value("JX.WEBEXP.PERIODSTOEXPORT"), "/");
  EXPECT_EQ(Value("JX.WEBEXP.TIFADISTINDEX"), "0");
}

TEST_F(WebExportPanelTest, AlwaysKeepsTheNextFullDatesAndTheLastRunsShowWhenSet) {
  Store("JX.WEBEXP.FORCEFULLALWAYS", "Y");
  Store("JX.WEBEXP.NEXTFULL1", "04/01/2008");
  Store("JX.WEBEXP.LASTFULL", "03/01/2008");
  Store("JX.WEBEXP.EXPSINCE", "02/01/2008");
  auto panel = NewPanel();
  EXPECT_TRUE(panel->rbFullAlways->isChecked());
  // The dates cannot be edited while the full export is always forced, but they are still shown
  // and must survive the storing further down.
  EXPECT_FALSE(panel->edtNextFull1->isEnabled());
  EXPECT_FALSE(panel->edtNextFull2->isEnabled());
  EXPECT_EQ(panel->edtNextFull1->Text(), "04/01/2008");
  EXPECT_EQ(panel->lblLastFull->text(), "(last: 03/01/2008 )");
  // The panel itself is never shown in this test, so isVisible() would be false for every label.
  // isVisibleTo() asks whether the label would appear along with the panel. The two labels without
  // a stored date stay hidden.
  EXPECT_TRUE(panel->lblLastFull->isVisibleTo(panel.get()));
  EXPECT_FALSE(panel->lblLastMaint->isVisibleTo(panel.get()));
  EXPECT_FALSE(panel->lblLastTaxPeriod->isVisibleTo(panel.get()));
  // A text that is no date (the focus still in its box) is refused, never stored as no date.
  panel->edtExpSince->SetText("13/45/2008");
  // The exception leaves the old date in place, and the same panel can store again once the text
  // is corrected.
  EXPECT_THROW(panel->ApplyUpdates(), std::runtime_error);
  EXPECT_EQ(Value("JX.WEBEXP.EXPSINCE").value_or(""), "02/01/2008");
  panel->edtExpSince->SetText("02/15/2008");
  panel->ApplyUpdates();
  EXPECT_EQ(Value("JX.WEBEXP.NEXTFULL1"), "04/01/2008");
  EXPECT_EQ(Value("JX.WEBEXP.FORCEFULLALWAYS"), "Y");
  EXPECT_EQ(Value("JX.WEBEXP.EXPSINCE").value_or(""), "02/15/2008");
  panel->rbFullOn->click();
  EXPECT_TRUE(panel->edtNextFull1->isEnabled());
}

TEST_F(WebExportPanelTest, ADistrictIndexOutOfRangeIsRefusedOnLeaving) {
  auto panel = NewPanel();
  panel->resize(640, 620);
  // The check runs when the focus leaves the box, and focus moves only in a shown and active
  // window.
  ShowActive(panel.get());
  panel->ckbIFTDist->click();
  panel->edtIFTDistIndex->setFocus();
  panel->edtIFTDistIndex->SetText("11");
  // The answer is queued before the focus moves, because leaving the box with 11 in it opens the
  // message.
  Dialogs.QueueMessageAnswer(mrOk);
  panel->edtValueYear->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(LastMessage(), "District index must be blank or between 1 and 10.");
  // The district edit may hold an inner widget that takes the focus itself, so either one counts
  // as being back in the box.
  const QWidget* focus = QApplication::focusWidget();
  EXPECT_TRUE(focus == panel->edtIFTDistIndex || panel->edtIFTDistIndex->isAncestorOf(focus));
  // Ten is the highest index allowed, so leaving the box again would raise no message.
  panel->edtIFTDistIndex->SetText("10");
  SaveScreenshot(panel.get(), "web_export_panel");
}

TEST_F(WebExportPanelTest, TheTestRunMakesTheFolderAndStoresThePageButNotTheRunsDates) {
  db::testing::TempFolder folder;
  Store("JX.WEBEXP.LASTMAINT", "01/02/2008");
  auto panel = NewPanel();
  std::vector<std::string> errors;
  // The handler collects errors in a local list by reference, so the previous handler is kept and
  // put back before that list goes away.
  const TQorExceptionHandler previous =
      SetApplicationExceptionHandler([&errors](const std::exception& error) { errors.push_back(error.what()); });
  // A folder that cannot be made: the page is not stored and the run finds
  // no stored folder.
  { std::ofstream(folder.Path() + "/plain-file") << "x"; }
  // A plain file cannot be the parent of a folder, so creating this path is sure to fail.
  panel->edtDestinationPath->SetText(folder.Path() + "/plain-file/web");
  Dialogs.QueueMessageAnswer(mrOk);
  panel->btnTest->click();
  // A search with rfind from position 0 gives 0 only when the message starts with the text.
  EXPECT_EQ(LastMessage().rfind("Unable to create " + folder.Path() + "/plain-file/web", 0), 0u) << LastMessage();
  ASSERT_EQ(errors.size(), 1u);
  // The run reads the stored folder, not the text in the box, and the empty quotes show that
  // nothing was stored.
  EXPECT_EQ(errors[0], "Unable to find directory \"\"");
  EXPECT_TRUE(panel->btnTest->isEnabled());
  EXPECT_EQ(Value("JX.WEBEXP.DESTINATIONPATH"), std::nullopt) << "nothing stored";

  // A folder that does not exist yet is made, then written to.
  panel->edtDestinationPath->SetText(folder.Path() + "/web/new");
  panel->btnTest->click();
  SetApplicationExceptionHandler(previous);
  // Still the one error of the first attempt, so the second run added none.
  EXPECT_EQ(errors.size(), 1u) << errors.back();
  EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/web/new/EXP-STAT.WEB"));
  // The run leaves this date as it was, although the page's own folder has been stored.
  EXPECT_EQ(Value("JX.WEBEXP.LASTMAINT"), "01/02/2008");
  EXPECT_EQ(Value("JX.WEBEXP.DESTINATIONPATH"), folder.Path() + "/web/new");
  EXPECT_EQ(panel->lblLastMaint->text(), "(last: 01/02/2008 )") << "loaded again";
}

TEST(WebExportOptionRules, DistrictIndexesAndSeasons) {
  const struct {
    const char* text;
    bool allowed;
    int storedChecked;
  } cases[] = {{"", true, -2},  {" ", true, -2},   {"1", true, 1},    {"10", true, 10},
               {"0", false, 0}, {"11", false, 11}, {"-1", false, -1}, {"a", false, -2}};
  for (const auto& c : cases) {
    EXPECT_EQ(DistrictIndexAllowed(c.text), c.allowed) << c.text;
    // The conversion does not check the range: "11" is turned into 11 and a text that is no number
    // into -2, like a blank. Refusing such texts is left to DistrictIndexAllowed.
    EXPECT_EQ(DistrictIndexToStore(true, c.text), c.storedChecked) << c.text;
    // An unchecked district is stored as 0 whatever its box holds.
    EXPECT_EQ(DistrictIndexToStore(false, c.text), 0) << c.text;
  }
  EXPECT_EQ(PeriodsToExportText(true, true, false), "/S/W/");
  EXPECT_EQ(PeriodsToExportText(false, false, true), "/V/");
  EXPECT_EQ(PeriodsToExportText(false, false, false), "/");
}

}  // namespace
