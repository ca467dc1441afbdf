/*
 * Checks the dialog that asks the clerk for a tax period made of a season letter and a two-digit
 * year. It opens on the user's default period, or on the first entries of its lists when there is
 * none, and its OK button stays disabled until both parts match a listed entry. The tests set the
 * default before they build the dialog, then pick or type a value and look at the button and the
 * resulting period.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "cashiering/screens/tax_period_prompt.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"
#include "ui/controls/key_value_combo.h"

namespace {

TStringList PeriodParts(std::initializer_list<const char*> parts) {
  TStringList list;
  for (const char* part : parts) list.Add(part);
  return list;
}

class TaxPeriodPromptTest : public PayListTest {
 protected:
  void SetDefaultPeriod(const std::string& period) { TQvUserOptions().SetDefaultTaxPeriod(period); }
};

TEST_F(TaxPeriodPromptTest, PreselectsTheDefaultOrTheNewestPeriod) {
  struct Case {
    const char* DefaultPeriod;
    int Season;
    int Year;
  };
  // seasons W, S; years 25, 24 (newest first)
  const Case cases[] = {{"", 0, 0}, {"S24", 1, 1}, {" W25 ", 0, 0}, {"S23", 1, -1}, {"X25", -1, 0}};
  // " W25 " is matched without its blanks. "S23" finds season S at index 1 but no year 23, which
  // gives -1 and a disabled OK; "X25" is the other way round.
  for (const auto& c : cases) {
    SetDefaultPeriod(c.DefaultPeriod);
    TQVTaxPeriodDialogForm dialog(PeriodParts({"W", "S"}), PeriodParts({"25", "24"}));
    EXPECT_EQ(dialog.cbSeason->currentIndex(), c.Season) << c.DefaultPeriod;
    EXPECT_EQ(dialog.cbYear->currentIndex(), c.Year) << c.DefaultPeriod;
    EXPECT_EQ(dialog.OkButton->isEnabled(), c.Season >= 0 && c.Year >= 0) << c.DefaultPeriod;
  }
  EXPECT_EQ(TQVTaxPeriodDialogForm(PeriodParts({}), PeriodParts({})).OkButton->isEnabled(), false);
}

TEST_F(TaxPeriodPromptTest, PickingTheMissingYearEnablesOk) {
  SetDefaultPeriod("W23");
  TQVTaxPeriodDialogForm dialog(PeriodParts({"W"}), PeriodParts({"24"}));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Tax Period Required");
  EXPECT_EQ(dialog.lblPrompt->text().toStdString(), "You must select a tax period before proceeding.");
  EXPECT_FALSE(dialog.OkButton->isEnabled());
  dialog.cbYear->setCurrentIndex(0);
  EXPECT_TRUE(dialog.OkButton->isEnabled());
  EXPECT_EQ(dialog.TaxPeriod(), "W24");
  dialog.cbSeason->setEditText(QStringLiteral("Q"));
  EXPECT_FALSE(dialog.OkButton->isEnabled());
}

TEST_F(TaxPeriodPromptTest, PromptAnswersThePeriodOrEmptyOnCancel) {
  for (const char* button : {"OkButton", "CancelButton"}) {
    // The click is arranged before the call below, which does not return while the dialog is open.
    OnNextModal([button](QWidget* dialog) { dialog->findChild<QAbstractButton*>(button)->click(); });
    EXPECT_EQ(PromptForTaxPeriod(), button[0] == 'O' ? "W24" : "") << button;
  }
}

// The year typed as a clerk types it, left with Tab or Enter: four digits
// stand for their two, and no typed year becomes another listed year.
TEST_F(TaxPeriodPromptTest, TypedYearIsItsOwnYearOrNone) {
  struct Case {
    const char* Typed;
    const char* Period;  // nullptr: OK stays disabled
  };
  // "20" and "19" are in the list as traps: 2024 must not become 20 by its first two digits, nor
  // 1999 become 19. "W24" is a whole period, not a year.
  const Case cases[] = {{"24", "W24"}, {"2024", "W24"}, {"2020", "W20"}, {"1999", nullptr}, {"W24", nullptr}};
  SetDefaultPeriod("");
  for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.Typed) + (key == Qt::Key_Tab ? " Tab" : " Enter"));
      TQVTaxPeriodDialogForm dialog(PeriodParts({"W"}), PeriodParts({"25", "24", "20", "19"}));
      ShowActive(&dialog);
      dialog.cbYear->lineEdit()->setFocus();
      // The dialog opens with 25 preselected; the typed keys have to replace it, not join it.
      dialog.cbYear->lineEdit()->selectAll();
      QTest::keyClicks(dialog.cbYear->lineEdit(), QString::fromLatin1(c.Typed));
      QTest::keyClick(dialog.cbYear->lineEdit(), key);
      EXPECT_EQ(dialog.OkButton->isEnabled(), c.Period != nullptr);
      // A null Period must not reach the comparison, which would read it as a string.
      if (c.Period) {
        EXPECT_EQ(dialog.TaxPeriod(), c.Period);
      }
    }
  }
}

}  // namespace
