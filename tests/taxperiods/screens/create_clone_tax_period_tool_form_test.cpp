/*
 * Works the create/clone window by calling its handlers or sending keys, then checks the window's
 * state, the messages shown and the rows written. The fixture puts a scripted dialog service in
 * place so that message boxes are answered from a queue. A normal run enters the year, picks a
 * season, which fills the list of clone years, may pick one of those, and presses the button;
 * success sets ReloadNeeded, while a refusal leaves the entries and the database as they were.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "framework/screens/exception_handlers.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxperiods/rules/tax_period_fixture.h"
#include "taxperiods/screens/create_clone_tax_period_tool_form.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Adds W22 and V21 to the periods of the base fixture, so that winter offers two clone years and
// village one. The scripted dialog service is a member and therefore outlives each test body and
// its form.
class CreateCloneTaxPeriodToolTest : public TaxPeriodFixture {
 protected:
  void SetUp() override {
    TaxPeriodFixture::SetUp();
    // The former service is kept so that TearDown can put it back before the scripted one is
    // destroyed with the fixture.
    FPrevious = SetDialogService(&Dialogs);
    Commit("insert into TAXPERIODS (TAXPERIOD, TAXYEAR, DESCRIPTION) values ('W22', 2022, 'Winter 2022')");
    Commit("insert into TAXPERIODS (TAXPERIOD, TAXYEAR, DESCRIPTION) values ('V21', 2021, 'Village 2021')");
  }
  void TearDown() override {
    SetDialogService(FPrevious);
    TaxPeriodFixture::TearDown();
  }
  // Writes the list as text and key pairs in their displayed order, for example "2023=23,2022=22",
  // so one comparison checks years, keys and sorting. An empty list gives an empty string.
  static std::string CloneYears(TJXCreateCloneTaxPeriodToolForm& form) {
    std::string years;
    for (int i = 0; i < form.cbCloneYear->count(); ++i)
      years += (i ? "," : "") + form.cbCloneYear->ItemText(i) + "=" + form.cbCloneYear->KeyValues()[i];
    return years;
  }
  // Setting a text or a checked state from code does not run the exit and click handlers, so they
  // are called here by hand. The clone year comes last because the season's handler fills its list
  // and empties its text. A null clone year leaves the field empty, which means creating from
  // defaults.
  static void Choose(TJXCreateCloneTaxPeriodToolForm& form, QRadioButton* season, const char* year,
                     const char* cloneYear) {
    form.edtTaxYear->setText(QString::fromLatin1(year));
    form.edtTaxYearExit();
    season->setChecked(true);
    form.SeasonOnClick();
    if (cloneYear != nullptr) form.cbCloneYear->setCurrentIndex(form.cbCloneYear->findText(cloneYear));
  }

  TScriptedDialogService Dialogs;

 private:
  IDialogService* FPrevious = nullptr;
};

TEST_F(CreateCloneTaxPeriodToolTest, SeasonsListTheirYearsAndTheButtonFollowsTheChoice) {
  // The date is set before the form is built, because the form takes its first tax year, 2024,
  // from it.
  Store().SetTestDate(EncodeDate(2024, 6, 3));
  TJXCreateCloneTaxPeriodToolForm form;
  EXPECT_EQ(form.windowTitle().toStdString(), "Create/Clone a Tax Period");
  EXPECT_EQ(form.edtTaxYear->text().toStdString(), "2024");
  EXPECT_EQ(form.GetSeasonIs(), "");
  EXPECT_FALSE(form.btnClone->isEnabled()) << "no season chosen";
  EXPECT_FALSE(form.cbCloneYear->isEnabled());
  // A disabled clone year field is painted in the button colour, so the tests compare its base
  // colour with this one to tell the two states apart.
  const QColor buttonFace = QApplication::palette().color(QPalette::Button);
  EXPECT_EQ(form.cbCloneYear->palette().color(QPalette::Base), buttonFace);

  struct Case {
    QRadioButton* season;
    const char* letter;
    const char* years;
  };
  const Case cases[] = {
      {form.rbWinter, "W", "2023=23,2022=22"},
      {form.rbVillage, "V", "2021=21"},
      {form.rbSummer, "S", ""},
      {form.rbDenials, "D", ""},
  };
  for (const Case& c : cases) {
    // A leftover year is put in first; without it the later check for an empty text could pass
    // even if the season change cleared nothing.
    form.cbCloneYear->setEditText(QStringLiteral("2023"));
    c.season->setChecked(true);
    form.SeasonOnClick();
    EXPECT_EQ(form.GetSeasonIs(), c.letter);
    EXPECT_EQ(CloneYears(form), c.years) << c.letter;
    EXPECT_EQ(form.cbCloneYear->currentText().toStdString(), "") << "a season change empties the clone year";
    // The field is enabled exactly when the season has years to clone. The button is enabled
    // either way, since a season without any, such as summer here, can still be created from
    // defaults.
    EXPECT_EQ(form.cbCloneYear->isEnabled(), std::string(c.years) != "") << c.letter;
    EXPECT_EQ(form.cbCloneYear->palette().color(QPalette::Base) == buttonFace, std::string(c.years) == "") << c.letter;
    EXPECT_TRUE(form.btnClone->isEnabled());
    EXPECT_EQ(form.btnClone->text().toStdString(), "C&reate");
  }
  form.rbWinter->setChecked(true);
  form.SeasonOnClick();
  // Choosing a clone year turns the button's caption from Create to Clone.
  form.cbCloneYear->setCurrentIndex(0);
  EXPECT_EQ(form.btnClone->text().toStdString(), "C&lone");
  form.show();
  SaveScreenshot(&form, "create_clone_tax_period_tool");
  // No exit handler is called here: the button must react to the text change itself.
  form.edtTaxYear->setText("");
  EXPECT_FALSE(form.btnClone->isEnabled());
  Store().SetTestDate(0);
}

// Leaving the field with 2031 makes that the year to fall back on. The refused 999 is therefore
// replaced by 2031, whereas a refused clone year is simply emptied.
TEST_F(CreateCloneTaxPeriodToolTest, AYearBelowAThousandIsRefusedAndTheFormerYearComesBack) {
  TJXCreateCloneTaxPeriodToolForm form;
  form.edtTaxYear->setText("2031");
  form.edtTaxYearExit();
  form.edtTaxYear->setText("999");
  try {
    form.edtTaxYearExit();
    ADD_FAILURE() << "999 accepted";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "Tax year must be greater than or equal to 1000.");
  }
  EXPECT_EQ(form.edtTaxYear->text().toStdString(), "2031");
  form.cbCloneYear->setEditText("1999");
  EXPECT_THROW(form.cbCloneYearExit(), std::exception) << "a year not in the list";
  EXPECT_EQ(form.cbCloneYear->currentText().toStdString(), "");
}

// Success shows no message at all. The new period must hold three control rows and two levies
// besides the fee row.
TEST_F(CreateCloneTaxPeriodToolTest, ClonesFromTheChosenYearAndClosesWithAReload) {
  TJXCreateCloneTaxPeriodToolForm form;
  Choose(form, form.rbWinter, "2024", "2023");
  EXPECT_TRUE(form.btnCloneClick());
  EXPECT_TRUE(form.ReloadNeeded);
  EXPECT_TRUE(Dialogs.Messages().empty());
  EXPECT_EQ(Count("TAXUNITCONTROL", "TAXPERIOD = 'W24'"), 3);
  EXPECT_EQ(Count("TAXES", "TAXPERIOD = 'W24' and UITAXCODE <> 'FEE'"), 2) << "the levies came from W23";
}

// No clone year is given, so the period and its three control rows must come from defaults.
TEST_F(CreateCloneTaxPeriodToolTest, DenialsAreCreatedFromDefaults) {
  TJXCreateCloneTaxPeriodToolForm form;
  Choose(form, form.rbDenials, "2024", nullptr);
  EXPECT_TRUE(form.btnCloneClick());
  EXPECT_EQ(Count("TAXPERIODS", "TAXPERIOD = 'D24'"), 1);
  EXPECT_EQ(Count("TAXUNITCONTROL", "TAXPERIOD = 'D24'"), 3);
}

TEST_F(CreateCloneTaxPeriodToolTest, ARefusalOrAFailureKeepsTheWindowOpenWithItsEntries) {
  Commit("insert into TAXPERIODS (TAXPERIOD, TAXYEAR, DESCRIPTION) values ('W24', 2024, 'Winter 2024')");
  TJXCreateCloneTaxPeriodToolForm form;
  form.show();
  Choose(form, form.rbWinter, "2024", nullptr);
  // The answer is queued before the click, because the message box is asked for while the click
  // handler runs.
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(form.btnCloneClick());
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, "The tax period W24 already exists.");
  EXPECT_EQ(Dialogs.Messages()[0].DialogType, mtError);
  EXPECT_FALSE(form.ReloadNeeded);
  EXPECT_TRUE(form.edtTaxYear->isEnabled() && !form.edtTaxYear->isReadOnly()) << "the year may be changed again";
  // Focus goes back to the season button; no focus at all is accepted too, as happens when the
  // test window is not the active one.
  EXPECT_TRUE(form.rbWinter->hasFocus() || QApplication::focusWidget() == nullptr);

  // The second failure comes while rows are being written, not from a check beforehand. That no
  // W25 period remains shows that the whole creation is undone together.
  RefuseNewControlRows("040", true);
  Choose(form, form.rbWinter, "2025", "2023");
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(form.btnCloneClick());
  // Messages add up over the test, so the second refusal is found at index 1.
  ASSERT_EQ(Dialogs.Messages().size(), 2u);
  EXPECT_NE(Dialogs.Messages()[1].Message.find("unit 040 refused"), std::string::npos);
  EXPECT_FALSE(form.ReloadNeeded) << "nothing changed";
  EXPECT_EQ(Count("TAXPERIODS", "TAXPERIOD = 'W25'"), 0);
  // Year, season letter and clone year are joined into one text, so a single comparison shows that
  // all three entries survived.
  EXPECT_EQ(form.edtTaxYear->text().toStdString() + form.GetSeasonIs() + form.cbCloneYear->currentText().toStdString(),
            "2025W2023");
}

TEST_F(CreateCloneTaxPeriodToolTest, AClonePeriodDeletedElsewhereIsRefusedAndNothingIsCreated) {
  TJXCreateCloneTaxPeriodToolForm form;
  Choose(form, form.rbWinter, "2025", "2022");
  // The period is deleted only after it has been chosen, so the form still holds 2022 while the
  // database no longer does. The check therefore has to be made again at the click.
  Commit("delete from TAXPERIODS where TAXPERIOD = 'W22'");
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(form.btnCloneClick());
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, "The tax period W22 does not exist.");
  EXPECT_FALSE(form.ReloadNeeded);
  EXPECT_EQ(Count("TAXPERIODS", "TAXPERIOD = 'W25'"), 0);
  EXPECT_EQ(Count("TAXUNITCONTROL", "TAXPERIOD = 'W25'"), 0);
}

// The entries are typed without calling the exit handlers, so the click has to run those checks
// itself. Their errors reach the application's exception handler and the click returns false.
TEST_F(CreateCloneTaxPeriodToolTest, EntriesNotLeftAreCheckedBeforeAnythingIsCreated) {
  TJXCreateCloneTaxPeriodToolForm form;
  std::vector<std::string> errors;
  // The handler refers to the local list of errors, so the former one must be put back before this
  // test ends.
  const TQorExceptionHandler previous =
      SetApplicationExceptionHandler([&](const std::exception& error) { errors.emplace_back(error.what()); });
  struct Case {
    const char* year;
    const char* cloneYear;
    const char* error;
  };
  const Case cases[] = {
      {"2024", "2019", "This is not a valid record. Please enter a valid record from the drop down."},
      {"12", "", "Tax year must be greater than or equal to 1000."},
  };
  for (const Case& c : cases) {
    // Each case starts again from a valid 2031, so that nothing is carried over from the case
    // before.
    Choose(form, form.rbWinter, "2031", nullptr);
    form.edtTaxYear->setText(QString::fromLatin1(c.year));  // typed, the field not left
    form.cbCloneYear->setEditText(QString::fromLatin1(c.cloneYear));
    errors.clear();
    EXPECT_FALSE(form.btnCloneClick()) << c.year;
    EXPECT_EQ(errors, std::vector<std::string>{c.error});
  }
  SetApplicationExceptionHandler(previous);
  EXPECT_EQ(Count("TAXPERIODS", "TAXPERIOD in ('W24', 'W12')"), 0);
  EXPECT_FALSE(form.ReloadNeeded);
}

}  // namespace

namespace {

// A year typed and left by the keys, as a clerk does: a code keeps the
// year's last two digits, so a year outside 1940 to 2039 would name another
// century's period.
TEST_F(CreateCloneTaxPeriodToolTest, AYearNoPeriodCodeCanHoldIsRefusedInWordsOnLeavingAndAtCreate) {
  TJXCreateCloneTaxPeriodToolForm form;
  // Real key presses and focus changes are used from here on, and these need a shown and active
  // window.
  ShowActive(&form);
  std::vector<std::string> errors;
  const TQorExceptionHandler previous =
      SetApplicationExceptionHandler([&](const std::exception& error) { errors.emplace_back(error.what()); });
  struct Case {
    const char* typed;
    const char* error;  // empty: taken
  };
  // The cases sit on both sides of each limit. Digits 40 to 99 stand for the 1900s and 00 to 39
  // for the 2000s, so 1939 would share 39 with 2039, and 2040 would share 40 with 1940.
  const Case cases[] = {
      {"1899", "1899 cannot be a tax period's year: its two digits stand for 1940 to 2039."},
      {"2100", "2100 cannot be a tax period's year: its two digits stand for 1940 to 2039."},
      {"1939", "1939 cannot be a tax period's year: its two digits stand for 1940 to 2039."},
      {"2040", "2040 cannot be a tax period's year: its two digits stand for 1940 to 2039."},
      {"999", "Tax year must be greater than or equal to 1000."},
      {"1940", ""},
      {"2039", ""},
  };
  for (const Case& c : cases) {
    Choose(form, form.rbWinter, "2031", nullptr);
    form.edtTaxYear->setFocus();
    // Selecting everything first lets the typed digits replace 2031 instead of being added to it.
    QTest::keyClick(form.edtTaxYear, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form.edtTaxYear, QString::fromLatin1(c.typed));
    errors.clear();
    // Tab moves the focus away and so sets off the exit check. Pending events are then processed
    // before looking at the text and the focus, which must be back in the field after a refusal.
    QTest::keyClick(form.edtTaxYear, Qt::Key_Tab);
    QApplication::processEvents();
    if (*c.error == '\0') {
      EXPECT_TRUE(errors.empty()) << c.typed << ": " << (errors.empty() ? "" : errors.front());
      EXPECT_EQ(ToLatin1(form.edtTaxYear->text()), c.typed);
    } else {
      EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.typed;
      EXPECT_EQ(ToLatin1(form.edtTaxYear->text()), "2031") << c.typed << ": the year before comes back";
      EXPECT_TRUE(form.edtTaxYear->hasFocus()) << c.typed;
    }
  }
  // Typed and not left: Create itself refuses it, and nothing is made.
  Choose(form, form.rbWinter, "2031", nullptr);
  form.edtTaxYear->setFocus();
  QTest::keyClick(form.edtTaxYear, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(form.edtTaxYear, QStringLiteral("2100"));
  errors.clear();
  EXPECT_FALSE(form.btnCloneClick());
  SetApplicationExceptionHandler(previous);
  // The refusal may arrive through the exception handler or as a dialog, so both are gathered and
  // the wording is looked for in the combined text.
  std::string told = errors.empty() ? std::string() : errors.front();
  for (const auto& shown : Dialogs.Messages()) told += shown.Message;
  EXPECT_NE(told.find("2100 cannot be a tax period's year: its two digits stand for 1940 to 2039."), std::string::npos)
      << told;
  // W00 is the code that the last two digits of 2100 would have produced.
  EXPECT_EQ(Count("TAXPERIODS", "TAXPERIOD = 'W00'"), 0);
  EXPECT_EQ(Count("TAXUNITCONTROL", "TAXPERIOD = 'W00'"), 0);
}

}  // namespace
