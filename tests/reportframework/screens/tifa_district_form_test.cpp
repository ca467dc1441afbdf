/*
 * Tests the dialog that asks for a TIFA district, both as a bare form and through the entry
 * function that shows it modally and writes the choice into a criteria list. The fixture fills the
 * district table and swaps in a scripted dialog service, so that messages are answered and
 * recorded without a user. Show queues what the user does and then runs the entry, whose result
 * tells OK from Cancel.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "ground/values/string_list.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/screens/tifa_district_form.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "ui/controls/key_value_combo.h"

namespace {

class TIFADistrictFormTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    // The replaced service is kept for TearDown to put back; Dialogs dies with the fixture and
    // must not stay installed.
    FPrevious = SetDialogService(&Dialogs);
    InstallTIFAFilterForm();
    // The rows go in as T02, T01, ABCDE, so the order the tests expect cannot come from insertion.
    Commit("insert into TIFAS (TIFACODE, DESCRIPTION) values ('T02', 'Second')");
    Commit("insert into TIFAS (TIFACODE, DESCRIPTION) values ('T01', 'Downtown Development Authority')");
    Commit("insert into TIFAS (TIFACODE, DESCRIPTION) values ('ABCDE', '" + std::string(30, 'X') + "')");
  }
  void TearDown() override {
    DropPendingModals();
    SetDialogService(FPrevious);
    TaxRulesDatabaseTest::TearDown();
  }
  // Runs the entry with the dialog driven by act; answers its result.
  bool Show(TStringList& criteria, bool optional, std::function<void(TQVReportTIFADistrictForm&)> act) {
    // The cast is unchecked, so the next modal window must be the district form.
    OnNextModal([act](QWidget* dialog) { act(*static_cast<TQVReportTIFADistrictForm*>(dialog)); });
    return ShowTIFAFilterFormEntry(criteria, optional);
  }

  TScriptedDialogService Dialogs;

 private:
  IDialogService* FPrevious = nullptr;
};

TEST_F(TIFADistrictFormTest, DistrictsAreListedByCodeWithCodeColumnAndCut) {
  TQVReportTIFADistrictForm form;
  EXPECT_EQ(form.windowTitle().toStdString(), "TIFA District to Print");
  ASSERT_EQ(form.cbTIFADistrict->count(), 3);
  // Three spaces follow the code whatever its length: ABCDE gives 5 + 3 + 30 = 38 characters,
  // within the limit of 46 checked below.
  const std::string expected[] = {"ABCDE   " + std::string(30, 'X'), "T01   Downtown Development Authority",
                                  "T02   Second"};
  const char* keys[] = {"ABCDE", "T01", "T02"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(form.cbTIFADistrict->ItemText(i), expected[i]);
    EXPECT_EQ(form.cbTIFADistrict->KeyValues()[i], keys[i]);
    EXPECT_LE(form.cbTIFADistrict->ItemText(i).size(), 46u);
  }
  EXPECT_EQ(form.cbTIFADistrict->currentIndex(), -1);
  EXPECT_TRUE(form.btnOK->isDefault());
  form.cbTIFADistrict->setCurrentIndex(1);
  form.show();
  SaveScreenshot(&form, "tifa_district_dialog");
}

TEST_F(TIFADistrictFormTest, OKWithoutADistrictIsRefusedUnlessOptional) {
  TStringList criteria;
  Dialogs.QueueMessageAnswer(mrOk);
  bool stayedOpen = false;
  EXPECT_FALSE(Show(criteria, false, [&](TQVReportTIFADistrictForm& form) {
    form.btnOK->click();
    stayedOpen = form.isVisible();
    // The refused OK leaves the dialog open, so it takes Cancel to end the modal call and make
    // Show return false.
    form.btnCancel->click();
  }));
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, "You must select a TIFA District to print.");
  EXPECT_EQ(criteria.Count(), 0);

  EXPECT_TRUE(Show(criteria, true, [](TQVReportTIFADistrictForm& form) { form.btnOK->click(); }));
  EXPECT_EQ(criteria.Count(), 0) << "no line without a district";
  EXPECT_EQ(Dialogs.Messages().size(), 1u);
}

TEST_F(TIFADistrictFormTest, TheChoiceJoinsTheCriteriaAfterOKAndAfterCancel) {
  struct Case {
    bool ok;
    int index;
  };
  // In the sorted list index 1 is T01 and index 2 is T02, so the key shows which run wrote it.
  // Cancel returns false yet still records T02.
  for (const Case c : {Case{true, 1}, Case{false, 2}}) {
    TStringList criteria{"TAXYEAR=2024"};
    EXPECT_EQ(Show(criteria, false,
                   [&](TQVReportTIFADistrictForm& form) {
                     form.cbTIFADistrict->setCurrentIndex(c.index);
                     (c.ok ? form.btnOK : form.btnCancel)->click();
                   }),
              c.ok);
    EXPECT_EQ(criteria.Values("Filter_TIFACode"), c.ok ? "T01" : "T02");
    EXPECT_EQ(criteria.Values("TAXYEAR"), "2024");
  }
}

TEST_F(TIFADistrictFormTest, KeyboardOnlyTypeACodeAndPressEnter) {
  TStringList criteria;
  EXPECT_TRUE(Show(criteria, false, [](TQVReportTIFADistrictForm& form) {
    form.activateWindow();
    form.cbTIFADistrict->setFocus();
    QTest::keyClicks(form.cbTIFADistrict->lineEdit(), "T02");
    QTest::keyClick(form.cbTIFADistrict->lineEdit(), Qt::Key_Return);
    // Return in the edit may already have closed the dialog, so the second one is sent only if it
    // is still open.
    if (form.isVisible()) QTest::keyClick(&form, Qt::Key_Return);
  }));
  EXPECT_EQ(criteria.Values("Filter_TIFACode"), "T02");

  // The first run left its T02 line here, which would spoil the count. Escape adds nothing because
  // no district was chosen, unlike Cancel after a choice.
  criteria.Clear();
  EXPECT_FALSE(Show(criteria, false, [](TQVReportTIFADistrictForm& form) { QTest::keyClick(&form, Qt::Key_Escape); }));
  EXPECT_EQ(criteria.Count(), 0);
}

}  // namespace
