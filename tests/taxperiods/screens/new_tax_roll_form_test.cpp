/*
 * Checks the dialog that adds a control record for a tax unit in a period, against a database
 * seeded with three periods. Season and year together decide which units are offered, and OK is
 * enabled only while a unit is chosen. Some tests drive the form object directly. Others go
 * through ShowNewTaxRollForm, which takes season, year and unit by reference and answers without a
 * dialog when they already name a unit that is still free.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "framework/screens/combo_routines.h"
#include "ground/values/string_list.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxperiods/rules/tax_period_fixture.h"
#include "taxperiods/screens/new_tax_roll_form.h"
#include "taxrules/rules/taxunits/vns_tax_unit_village.h"
#include "ui/controls/key_value_combo.h"

namespace {

// Periods W24 (rows of 010 and 020), S24 (row of 020) and V24 (row of 121).
class NewTaxRollFormTest : public TaxPeriodFixture {
 protected:
  // The inserts need the database the base fixture prepares, so its SetUp runs first. The rows
  // settle what each period still lacks: 040 in W24, 010 and 040 in S24, 122 in V24. The village
  // row names VILLAGECODE as its key column.
  void SetUp() override {
    TaxPeriodFixture::SetUp();
    FPrevious = SetDialogService(&Dialogs);
    for (const char* period : {"W24", "S24", "V24"})
      Commit(std::string("insert into TAXPERIODS (TAXPERIOD, TAXYEAR, DESCRIPTION) values ('") + period +
             "', 2024, 'x')");
    AddControlRow("W24", "010", "'1899-12-30'");
    AddControlRow("W24", "020", "'1899-12-30'");
    AddControlRow("S24", "020", "'1899-12-30'");
    AddControlRow("V24", "121", "'1899-12-30'", "VILLAGECODE");
  }
  // The dialog service is global and points at the Dialogs member, so the previous one must be
  // back before this object is destroyed.
  void TearDown() override {
    DropPendingModals();
    SetDialogService(FPrevious);
    TaxPeriodFixture::TearDown();
  }
  // Joins the keys in list order, so a comparison checks order as well as content; an empty list
  // gives an empty text.
  static std::string Units(const TQVNewTaxRollForm& form) {
    std::string keys;
    for (int i = 0; i < form.cbTaxUnit->count(); ++i) keys += (i ? "," : "") + form.cbTaxUnit->KeyValues()[i];
    return keys;
  }
  static void SetPeriod(TQVNewTaxRollForm& form, const char* season, const char* year) {
    form.cbTaxPeriodSeason->setEditText(QString::fromLatin1(season));
    form.cbTaxPeriodYear->setEditText(QString::fromLatin1(year));
  }

  TScriptedDialogService Dialogs;

 private:
  IDialogService* FPrevious = nullptr;
};

TEST_F(NewTaxRollFormTest, UnitsOfferedAreThoseWithoutARowInThePeriod) {
  TQVNewTaxRollForm form;
  EXPECT_EQ(form.windowTitle().toStdString(), "New Control Record");
  struct Case {
    const char* season;
    const char* year;
    const char* units;
  };
  // For W24 the units 010, 020 and 040 less the rows of 010 and 020 leave N040. The V season draws
  // on the Y keys instead, so 121 drops out and Y122 remains. A blank season with a year offers
  // nothing, while both blank offers every unit.
  const Case cases[] = {
      {"W", "24", "N040"},
      {"S", "24", "N010,N040"},
      {"V", "24", "Y122"},
      {"D", "24", ""},
      {"W", "23", "N040"},
      {"", "24", ""},
      {"", "", "N010,N020,N040,Y121,Y122"},
  };
  for (const Case& c : cases) {
    SetPeriod(form, c.season, c.year);
    EXPECT_EQ(Units(form), c.units) << c.season << c.year;
  }
  SetPeriod(form, "W", "24");
  EXPECT_FALSE(form.btnOK->isEnabled()) << "no unit chosen";
  form.cbTaxUnit->setCurrentIndex(0);
  EXPECT_TRUE(form.btnOK->isEnabled());
  form.show();
  SaveScreenshot(&form, "new_control_record");

  // The choice is kept by key, not by position: N040 is at index 0 of the W24 list and at index 1
  // of the S24 list.
  form.cbTaxPeriodSeason->setEditText("S");
  EXPECT_EQ(KeyValueForComboBox(form.cbTaxUnit), "N040") << "040 still lacks its S24 row";
  SetPeriod(form, "V", "24");
  EXPECT_EQ(KeyValueForComboBox(form.cbTaxUnit), "") << "a tax unit is not offered for a village period";
  EXPECT_FALSE(form.btnOK->isEnabled());
}

TEST_F(NewTaxRollFormTest, TypedEntriesAreUpperCasedAndUnknownOnesRefused) {
  TQVNewTaxRollForm form;
  form.show();
  form.cbTaxPeriodSeason->setFocus();
  QTest::keyClicks(form.cbTaxPeriodSeason->lineEdit(), "w");
  EXPECT_EQ(form.cbTaxPeriodSeason->currentText().toStdString(), "W");
  form.cbTaxPeriodYear->setEditText("19");
  // Called directly in place of leaving the box; a year not in the list raises an error and is
  // cleared.
  EXPECT_THROW(form.OnComboBoxExit(form.cbTaxPeriodYear), std::exception);
  EXPECT_EQ(form.cbTaxPeriodYear->currentText().toStdString(), "");
}

TEST_F(NewTaxRollFormTest, ClosingWithOKNeedsEveryEntryInOrder) {
  TQVNewTaxRollForm form;
  struct Case {
    const char* season;
    const char* year;
    bool unit;
    const char* message;
  };
  // Several entries can be missing at once, and the first in the order season, year, unit is the
  // one reported. In the first row the blank season also empties the unit list, so no unit can be
  // chosen there either, yet the season message comes up.
  const Case cases[] = {
      {"", "24", true, "You must enter a tax period season before you may continue."},
      {"W", "", false, "You must enter a tax period year before you may continue."},
      {"W", "24", false, "You must enter a Township/City Number before you may continue."},
      {"W", "24", true, nullptr},
  };
  for (const Case& c : cases) {
    SetPeriod(form, c.season, c.year);
    form.cbTaxUnit->setCurrentIndex(c.unit && form.cbTaxUnit->count() > 0 ? 0 : -1);
    const size_t before = Dialogs.Messages().size();
    if (c.message != nullptr) Dialogs.QueueMessageAnswer(mrOk);
    EXPECT_EQ(form.FormCloseQuery(QDialog::Accepted), c.message == nullptr) << c.season << c.year;
    if (c.message == nullptr) continue;
    ASSERT_EQ(Dialogs.Messages().size(), before + 1);
    EXPECT_EQ(Dialogs.Messages().back().Message, c.message);
    EXPECT_EQ(Dialogs.Messages().back().DialogType, mtWarning);
  }
  EXPECT_TRUE(form.FormCloseQuery(QDialog::Rejected));
}

TEST_F(NewTaxRollFormTest, APreselectionOfAUnitWithoutARowAnswersAtOnce) {
  std::string season = "W", year = "24";
  TVNSTaxUnitVillage unit("040", "");
  EXPECT_TRUE(ShowNewTaxRollForm(season, year, unit));
  EXPECT_EQ(season + year + unit.GetSerialized(), "W24N040");
  EXPECT_NE(unit.UIDescription.find("Cedar"), std::string::npos) << unit.UIDescription;

  TVNSTaxUnitVillage taken("010", "");
  bool shown = false;
  // The handler must be registered before the call, which returns only once the dialog is closed;
  // without the reject it would wait on.
  OnNextModal([&](QWidget* dialog) {
    auto* form = static_cast<TQVNewTaxRollForm*>(dialog);
    shown = true;
    EXPECT_EQ(Units(*form), "N040");
    EXPECT_EQ(form->cbTaxUnit->currentIndex(), -1);
    form->reject();
  });
  EXPECT_FALSE(ShowNewTaxRollForm(season, year, taken));
  EXPECT_TRUE(shown);
  EXPECT_EQ(season + year + taken.GetSerialized(), "W24N010") << "Cancel changes nothing";
}

TEST_F(NewTaxRollFormTest, APreselectionOutsideTheListsShowsTheDialog) {
  struct Case {
    const char* season;
    const char* year;
  };
  const Case cases[] = {{"W", "25"}, {"X", "24"}, {"W", ""}, {"", "24"}, {" ", " "}};
  for (const Case& c : cases) {
    std::string season = c.season, year = c.year;
    TVNSTaxUnitVillage unit("040", "");
    bool shown = false;
    OnNextModal([&](QWidget* dialog) {
      shown = true;
      static_cast<TQVNewTaxRollForm*>(dialog)->reject();
    });
    EXPECT_FALSE(ShowNewTaxRollForm(season, year, unit)) << c.season << c.year;
    EXPECT_TRUE(shown) << c.season << c.year;
    // The separators keep a blank season and a blank year apart in the comparison.
    EXPECT_EQ(season + "|" + year + "|" + unit.GetSerialized(), std::string(c.season) + "|" + c.year + "|N040");
  }
}

TEST_F(NewTaxRollFormTest, OKWithAnUnlistedYearStillInItsListIsRefused) {
  std::string season = "W", year = "25";
  TVNSTaxUnitVillage unit("040", "");
  OnNextModal([&](QWidget* dialog) {
    auto* form = static_cast<TQVNewTaxRollForm*>(dialog);
    EXPECT_EQ(form->cbTaxPeriodSeason->currentText().toStdString() + form->cbTaxPeriodYear->currentText().toStdString(),
              "W");
    // Setting the text does not leave the box, so the exit check has not run and OK is still
    // enabled. The refusal must therefore come from accept itself, which clears the year and keeps
    // the dialog open for a second try.
    form->cbTaxPeriodYear->setEditText("19");
    SetComboKeyValue(form->cbTaxUnit, "N040");
    EXPECT_TRUE(form->btnOK->isEnabled());
    Dialogs.QueueMessageAnswer(mrOk);
    form->accept();
    EXPECT_TRUE(form->isVisible()) << "W19 is not an existing period";
    EXPECT_EQ(form->cbTaxPeriodYear->currentText().toStdString(), "");
    form->cbTaxPeriodYear->setEditText("24");
    SetComboKeyValue(form->cbTaxUnit, "N040");
    form->accept();
  });
  EXPECT_TRUE(ShowNewTaxRollForm(season, year, unit));
  EXPECT_EQ(season + year + unit.GetSerialized(), "W24N040");
}

}  // namespace
