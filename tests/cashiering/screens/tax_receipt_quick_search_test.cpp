/*
 * Drives the quick search form against a receipt screen, with two posted receipts, E0001041 and
 * E0001042, to find. The form turns its edits into a condition text, a search hands that to the
 * screen as its Filter and fills the list, and Changed() tells whether the criteria have moved on
 * since that search. A scripted dialog service takes the place of message boxes, so an answer has
 * to be queued before the action that brings one up.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "cashiering/screens/tax_receipt_form.h"
#include "cashiering/screens/tax_receipt_quick_search_form.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "ground/values/regional_formats.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/popup_calendar.h"

namespace {

class TaxReceiptQuickSearchTest : public PayListTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because NewList and Add work on what it prepares. The dialog
    // service is set before the forms exist, and the one it replaces is kept for TearDown.
    PayListTest::SetUp();
    FPrevious = SetDialogService(&Dialogs);
    NewList(EncodeDate(2025, 2, 10));
    Add(1);
    Add(2);
    List->CommitPayments();
    Screen = std::make_unique<TQVTaxReceiptForm>();
    Screen->resize(1000, 760);
    Screen->SetListFormClassName("TQVTaxReceiptListViewForm");
    Search = std::make_unique<TQVTaxReceiptsQuickSearchForm>();
    Screen->SetQuickSearchForm(Search.get());
  }
  void TearDown() override {
    // Both forms go while the scripted service is still in place; then the former one is put back,
    // because Dialogs dies with the fixture.
    Search.reset();
    Screen.reset();
    SetDialogService(FPrevious);
    PayListTest::TearDown();
  }
  int Rows() const { return Screen->ListView()->topLevelItemCount(); }
  // Parcel numbers of the form "12-345-678" from here on.
  void UseDigitParcelNumbers() {
    Commit(
        "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.PARCEL.PARCEL_FORMAT', "
        "'>99-999-999;1; ') matching (OPTIONNAME)");
    // The form was built in SetUp, before the option was written, so it has to be told to take the
    // new mask.
    Search->UpdateParcelNbrEditMask();
  }
  void ClickSearch() { Search->btnSearch->click(); }

  TScriptedDialogService Dialogs;
  std::unique_ptr<TQVTaxReceiptForm> Screen;
  std::unique_ptr<TQVTaxReceiptsQuickSearchForm> Search;

 private:
  IDialogService* FPrevious = nullptr;
};

TEST_F(TaxReceiptQuickSearchTest, TypedNumbersArePackedBeforeTheSearch) {
  // CreateSQL also writes the packed numbers back into the edits: a missing E is added, a small
  // one is raised and the digits are filled up to seven, so 1042 and e1042 both become E0001042.
  Search->edtBeginReceiptNbr->setText("1042");
  Search->edtEndReceiptNbr->setText("e1042");
  std::string sql;
  Search->CreateSQL(sql);
  EXPECT_EQ(Search->edtBeginReceiptNbr->text().toStdString(), "E0001042");
  EXPECT_EQ(Search->edtEndReceiptNbr->text().toStdString(), "E0001042");
  EXPECT_EQ(sql, "UIReceiptNbr >= 'E0001042' and UIReceiptNbr <= 'E0001042'");

  // With the upper end open, E0001041 still falls below the range, which leaves one row.
  Search->edtEndReceiptNbr->clear();
  ClickSearch();
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(Screen->ListView()->topLevelItem(0)->text(0).toStdString(), "E0001042");
  EXPECT_FALSE(Search->Changed());

  // A type change keeps the last search's criteria, not what was typed since.
  Search->edtBeginReceiptNbr->setText("E0000001");
  // From E0000001 on, both receipt numbers would be in range; the single row and the Filter show
  // that the typed number was left out.
  Screen->SetReceiptType("R");
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(Screen->Filter, "UIReceiptNbr >= 'E0001042' and ReceiptType = 'R'");
}

TEST_F(TaxReceiptQuickSearchTest, ADateThatIsNoDateIsSaidAndNothingIsSearched) {
  const std::string before = Screen->Filter;
  Search->edtBeginAcntDate->setText("13/45/2025");
  Dialogs.QueueMessageAnswer(mrOk);
  ClickSearch();
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_NE(Dialogs.Messages()[0].Message.find("13/45/2025 is not a valid date."), std::string::npos);
  EXPECT_EQ(Screen->Filter, before);
}

TEST_F(TaxReceiptQuickSearchTest, ADatePickedFromThePopUpMarksTheSearchChanged) {
  ClickSearch();
  ASSERT_EQ(Rows(), 2);
  ASSERT_FALSE(Search->Changed());
  // Today, after both receipts: the list no longer shows what the criteria ask.
  QTest::keyClick(Search->edtBeginAcntDate, Qt::Key_Down, Qt::AltModifier);
  TQORPopupCalendar* popup = Search->edtBeginAcntDate->Popup();
  ASSERT_TRUE(popup->isVisible());
  // Return takes the date the calendar stands on when it opens, which is today.
  QTest::keyClick(popup->Calendar(), Qt::Key_Return);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(Search->edtBeginAcntDate->Text(), FormatShortDate(TodayDate()));
  // No search was clicked after the pick, yet the list is empty: the changed date does not leave
  // the old rows standing.
  EXPECT_TRUE(Search->Changed());
  EXPECT_EQ(Rows(), 0);
}

TEST_F(TaxReceiptQuickSearchTest, PeriodAndParametersAndTheAdvancedButton) {
  Search->SetTaxPeriod("W24");
  // Parameter names are matched without regard to case; other tests ask for TaxPeriod.
  EXPECT_EQ(Search->GetFilterParameter("taxperiod"), "W24");
  ClickSearch();
  EXPECT_EQ(Rows(), 2);
  Search->SetTaxPeriod("S24");
  ClickSearch();
  EXPECT_EQ(Rows(), 0);
  EXPECT_FALSE(Search->btnAdvanced->isEnabled());
  EXPECT_EQ(Search->btnAdvanced->toolTip().toStdString(), "Advanced filters are not available yet.");
}

TEST_F(TaxReceiptQuickSearchTest, TheParcelEditTakesThePartialMaskAndItsBlankMaskAddsNothing) {
  UseDigitParcelNumbers();
  EXPECT_EQ(Search->edtParcelNbr->displayText().toStdString(), "  -   -   ");
  std::string sql;
  Search->CreateSQL(sql);
  EXPECT_EQ(sql, "1=1") << "only the blank mask";

  struct Case {
    const char* keys;
    const char* shown;
    const char* where;
  } cases[] = {{"12345", "12-345-   ", "ParcelNbr STARTING WITH '12-345'"},
               {"1", "1 -   -   ", "ParcelNbr STARTING WITH '1'"},
               {"12345678", "12-345-678", "ParcelNbr STARTING WITH '12-345-678'"}};
  for (const Case& c : cases) {
    // Keys have to go in from the first position of an empty mask; a cursor left further on would
    // put them in another group.
    Search->edtParcelNbr->clear();
    Search->edtParcelNbr->setFocus();
    Search->edtParcelNbr->setCursorPosition(0);
    QTest::keyClicks(Search->edtParcelNbr, QString::fromLatin1(c.keys));
    EXPECT_EQ(Search->edtParcelNbr->displayText().toStdString(), c.shown) << c.keys;
    // Separators and blanks after the last typed digit are cut, so "1 -   -   " asks for parcels
    // starting with 1.
    Search->CreateSQL(sql);
    EXPECT_EQ(sql, c.where) << c.keys;
  }
  EXPECT_TRUE(Search->Changed());
}

TEST_F(TaxReceiptQuickSearchTest, ClearingTheFilterParametersEmptiesTheParcelAndThePeriodOnly) {
  UseDigitParcelNumbers();
  Search->SetParcelNbrtoFilter("12-345-1");
  Search->SetTaxPeriodtoFilter("W24");
  Search->SetBeginAcntDate("02/10/2025");
  Search->SetEndAcntDate("01/01/0100");
  EXPECT_EQ(Search->GetEndAcntDate(), "") << "the null date is no date";
  EXPECT_EQ(Search->GetFilterParameter("ParcelNbr"), "12-345-1");
  EXPECT_EQ(Search->GetFilterParameter("TaxPeriod"), "W24");
  // The dates are left as they are, so the SQL below holds the begin date alone.
  Search->ClearFilterParameters();
  EXPECT_EQ(Search->GetFilterParameter("ParcelNbr"), "");
  EXPECT_EQ(Search->GetFilterParameter("TaxPeriod"), "");
  EXPECT_EQ(Search->GetFilterParameter("BeginAcntDate"), "02/10/2025");
  std::string sql;
  Search->CreateSQL(sql);
  EXPECT_EQ(sql, "AccountingDate >= '2025-02-10'");
}

}  // namespace
