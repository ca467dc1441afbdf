// The Tax Roll Setup screen as a clerk reaches it in QV: its task and tool,
// a search for the worked example's W24, an edit of a control row and a new
// levy.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "controls/calendar_edit.h"
#include "controls/key_value_combo.h"
#include "controls/qor_panel.h"
#include "platform/db/testing/test_database.h"
#include "platform/ui/framework/combo_routines.h"
#include "queries/procedures/worked_example.h"
#include "qv_main_form_fixture.h"
#include "taxperiods/tax_levy_definitions_view.h"
#include "taxperiods/tax_roll_setup_form.h"
#include "taxperiods/tax_roll_setup_pages.h"
#include "taxperiods/tax_roll_setup_quick_search_form.h"
#include "taxperiods/tax_unit_control_frame.h"
#include "ui_test_support.h"

namespace {

// Opens the main window on a database with one bill of the worked example and leaves signing in to
// the test. The window is shown in SetUp, after the data and the rights are in place.
class QVTaxRollSetUpWalkTest : public QVMainFormTest {
 protected:
  void SetUp() override {
    QVMainFormTest::SetUp();
    // The task and the tool are looked up by caption in the options the program ships with, so the
    // walk also covers those entries.
    UseShippedAppOptions();
    {
      db::Database database;
      db::testing::UseTestDatabase(database, DatabasePath);
      database.Connect();
      AddWorkedExample(database, 1);
    }
    // The new levy picks its authority by the key TWP, so the row has to exist before the levy
    // view fills its combo box.
    Execute({"update or insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values "
             "('TWP', 'Township', 1) matching (AUTHORITYCODE)"});
    GivenUser("CLERK", "QV_ADMINS");
    GrantPrivileges();
    Main->resize(1280, 800);
    Main->show();
    ShowActive(Main.get());
  }
  void TearDown() override {
    // The window goes first, before the base fixture clears away what it was opened on.
    Main.reset();
    QVMainFormTest::TearDown();
  }
  TQVTaxRollSetUpForm& Screen() {
    // Asks the main window for its hosted form on each call and throws if it is another one, as a
    // reference cannot be null.
    auto* screen = dynamic_cast<TQVTaxRollSetUpForm*>(Main->HostedForm());
    if (!screen) throw std::runtime_error("the Tax Roll Setup screen is not hosted");
    return *screen;
  }
};

TEST_F(QVTaxRollSetUpWalkTest, AClerkFindsAPeriodEditsAUnitAndAddsALevy) {
  ASSERT_TRUE(OpenAs("CLERK"));
  // A caption that is not found gives a negative index, so the test stops here instead of clicking
  // a wrong task.
  const int task = IndexOfCaption(Main->Tasks(), "Tax Roll Setup");
  ASSERT_GE(task, 0);
  Main->TaskClick(task);
  ProcessEvents();
  ASSERT_EQ(Main->HostedClassName(), "TQVTaxRollSetUpForm");
  TQVTaxRollSetUpForm& screen = Screen();
  EXPECT_EQ(screen.List().GetItemCount(), 0) << "empty until a search";

  const int tool = IndexOfCaption(Main->RelatedItems().Tools, "Create/Clone a Tax Period");
  EXPECT_GE(tool, 0) << "the screen's tool";

  // A search lists W24; the clerk opens unit 010's row and edits it.
  auto* search = dynamic_cast<TQVTaxRollSetUpQuickSearchForm*>(screen.QuickSearchForm());
  ASSERT_NE(search, nullptr);
  // Season and year are separate boxes; "W" and "24" together search for the period W24.
  search->cbSeason->setEditText(QStringLiteral("W"));
  search->cbYear->setEditText(QStringLiteral("24"));
  search->btnSearch->click();
  ProcessEvents();
  ASSERT_EQ(screen.List().GetItemCount(), 1);
  EXPECT_EQ(screen.ListView()->topLevelItem(0)->text(1).toStdString(), "W24");
  // Opens the row found, unit 010 of W24, in the pages whose control frame is edited next.
  screen.ListDblClick();
  TQVTaxUnitControlFrame& frame = *screen.pages->frameUnitControl;
  screen.btnEdit->click();
  // The mode is 1 while a record is being edited and must be back at 0 after a save. If it is not,
  // the last handled error is printed as the likely reason.
  EXPECT_EQ(Main->GetMode(), 1);
  frame.edtPenaltyDate->SetDate(EncodeDate(2025, 2, 14));
  // Each line of the memo goes to a column of its own: the first to SENDPAYMENTTO_1 and the third
  // to SENDPAYMENTTO_3, which the query below reads back.
  frame.memoSendPaymentTo->setPlainText(QStringLiteral("Alden Treasurer\nPO Box 10\nAlden MI"));
  screen.btnSave->click();
  ProcessEvents();
  EXPECT_EQ(Main->GetMode(), 0) << (HandledErrors.empty() ? "" : HandledErrors.back());
  EXPECT_EQ(Column("select BEGINPENALTYDATE || '|' || SENDPAYMENTTO_1 || '|' || SENDPAYMENTTO_3 from TAXUNITCONTROL "
                   "where TAXPERIOD = 'W24' and TAXUNIT = '010'")
                .front(),
            "2025-02-14|Alden Treasurer|Alden MI");
  SaveScreenshot(Main.get(), "qv_tax_roll_setup_saved");

  // The levy view: a new levy of W24.
  const int levies = IndexOfCaption(Main->RelatedItems().Steps, "Tax Levy Definitions");
  ASSERT_GE(levies, 0);
  Main->ViewClick(levies);
  ProcessEvents();
  ASSERT_EQ(screen.CurrentView(), TQVTaxRollSetUpForm::ViewLevies);
  // The levies are edited on a view of the same screen, so the New and Save buttons used below are
  // the screen's own and act on the view that is showing.
  TQVTaxLevyDefinitionsView& view = *screen.levies;
  EXPECT_GT(view.LevyCount(), 0) << "the period's levies";
  screen.btnNew->click();
  view.edtTaxCode->setText(QStringLiteral("ROAD"));
  view.edtDescription->setText(QStringLiteral("Roads"));
  view.edtReportTitle->setText(QStringLiteral("ROADS"));
  // Chosen by its stored key, not by the description "Township" that the row also carries.
  SetComboKeyValue(view.cbAuthority, "TWP");
  view.edtMillageRate->setText(QStringLiteral("1.25"));
  screen.btnSave->click();
  ProcessEvents();
  EXPECT_EQ(Main->GetMode(), 0) << (HandledErrors.empty() ? "" : HandledErrors.back());
  // The test never enters a calculation method, so the M is what a new levy gets by itself. The
  // rate typed as 1.25 reads 1.2500 because of the cast to four decimals.
  EXPECT_EQ(Column("select CALCULATIONMETHOD || '|' || cast(MILLAGERATE as numeric(9, 4)) from TAXES "
                   "where TAXPERIOD = 'W24' and UITAXCODE = 'ROAD'")
                .front(),
            "M|1.2500");
  // The saved levy stays selected after the save, so the clerk can go on with it.
  EXPECT_EQ(view.SelectedTaxCode(), "ROAD");
  SaveScreenshot(Main.get(), "qv_tax_roll_setup_new_levy");
}

}  // namespace
