/*
 * Checks which tip the form opens on, how it shows a tip's text and what it writes back when it
 * closes. Tips are numbered keys from 1 in the application's option file, while the last tip shown
 * and the start-up switch are kept for the user in a second file. Keys have to be written before a
 * form is built, because the tip is already chosen when its constructor returns.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "admin/rules/tips.h"
#include "admin/screens/tip_of_the_day_form.h"
#include "support/platform/mail/support_tools_fixture.h"

namespace {

class TipOfTheDayTest : public SupportToolsTest {
 protected:
  void GivenTips(int count) {
    for (int i = 1; i <= count; ++i) AppOptionsFile->WriteString("Tips", std::to_string(i), "Tip " + std::to_string(i));
  }
  // The default of -1 is no tip number, so an entry that was never written cannot pass for a
  // stored tip.
  int StoredLastTip() { return UserOptionsFile->ReadInteger("Tips", "LastTip", -1); }
};

TEST_F(TipOfTheDayTest, TheFormGoesOnAfterTheLastTipShownAndWrapsToTheFirst) {
  GivenTips(3);
  const struct {
    const char* lastTip;  // empty: absent
    int opensOn;
  } cases[] = {{"", 1}, {"0", 1}, {"1", 2}, {"3", 1}, {"7", 1}};
  for (const auto& c : cases) {
    UserOptionsFile->WriteString("Tips", "LastTip", c.lastTip);
    TQorTipOfTheDayForm form;
    // With three tips, a stored 1 opens tip 2, while a stored 3 or 7 has no tip after it and opens
    // tip 1.
    EXPECT_EQ(form.TipNumber(), c.opensOn) << c.lastTip;
    EXPECT_EQ(form.TipTextLabel->text().toStdString(), "Tip " + std::to_string(c.opensOn)) << c.lastTip;
    form.TipNextButton->click();
    // For the case that opens on 2 this gives 2 % 3 + 1 = 3.
    EXPECT_EQ(form.TipNumber(), c.opensOn % 3 + 1) << c.lastTip;
    form.TipCloseButton->click();
    EXPECT_EQ(StoredLastTip(), c.opensOn % 3 + 1) << c.lastTip;
  }
}

TEST_F(TipOfTheDayTest, WithoutTipsTheFormNamesTheAppFileAndStoresTipOne) {
  TQorTipOfTheDayForm form;
  EXPECT_EQ(form.TipTextLabel->text().toStdString(),
            "TODO: Unable to find [Tips] section in " + AppOptionsFile->FileName());
  form.reject();
  EXPECT_EQ(StoredLastTip(), 1);
}

TEST_F(TipOfTheDayTest, APrefixedTipShowsWithoutItsPrefix) {
  const std::pair<const char*, const char*> cases[] = {{"http: Visit us", "Visit us"},
                                                       {"text:Plain", "Plain"},
                                                       {"file:   notes.txt", "notes.txt"},
                                                       {"See http: further on", "See http: further on"},
                                                       {"HTTP: upper case", "HTTP: upper case"}};
  // A prefix counts only in lower case and at the very start, and the blanks after it go too.
  for (const auto& [tip, shown] : cases) EXPECT_EQ(TipDisplayText(tip), shown) << tip;
  AppOptionsFile->WriteString("Tips", "1", "http: Visit us");
  TQorTipOfTheDayForm form;
  EXPECT_EQ(form.TipTextLabel->text().toStdString(), "Visit us");
}

TEST_F(TipOfTheDayTest, UncheckingShowAtStartupStopsTheTipAtTheNextStart) {
  AppOptionsFile->WriteString("Tips", "1",
                              "Press F3 for Tax Bills: the View list beside the task list shows a bill's levy "
                              "detail, receipts and parcel.");
  EXPECT_TRUE(ShowQorTipAtStartup());
  TQorTipOfTheDayForm form;
  EXPECT_TRUE(form.TipCheckBox->isChecked());
  form.show();
  SaveScreenshot(&form, "tip_of_the_day_form");
  form.TipCheckBox->click();
  form.reject();
  // The default is true here, so a missing entry would fail the test.
  EXPECT_FALSE(UserOptionsFile->ReadBool("Tips", "ShowTips", true));
  EXPECT_FALSE(ShowQorTipAtStartup());
  EXPECT_FALSE(TQorTipOfTheDayForm().TipCheckBox->isChecked());
}

}  // namespace
