/*
 * Drives the delinquent bills filter dialog the way a clerk would and checks what it shows and
 * hands back. A test fills a TDeliquentBillsFilterOptions, opens the form on it through the
 * fixture's Open, sets the controls directly and then reads the combos, radio buttons and message
 * log. Saving goes through SaveFilterInformation, which writes the choices twice: as name=value
 * lines and into options.Criteria, whose GetWhere turns them into SQL text. The sort and subtotal
 * tests look at how one control changes another, so the order of their steps matters.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reports/screens/jx_delinquent_bills_filter_form.h"
#include "reports/screens/qv_report_receipt_frame.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reports/rules/receipt_report_fixture.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/latin1_text.h"

namespace {

// The delinquent bills dialog over the worked example's database (server
// date 2025-02-10).
class DelinquentBillsDialogTest : public ReceiptReportTest {
 protected:
  // The options go in before the dialog is shown, and the pending events are run so that the
  // checks see the window as displayed. The empty list hands over no criteria lines, so the
  // starting state comes from the options and the form's own defaults.
  void Open(TJXDeliquentBillsFilterForm& dialog, const TDeliquentBillsFilterOptions& options) {
    dialog.ApplyOptions(options, TStringList());
    dialog.show();
    QApplication::processEvents();
  }
  // Reads the items in display order. The tests compare the whole vector, so a reordered list
  // fails as much as a missing item.
  static std::vector<std::string> Items(const TQORTestCustomComboBox* combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo->count(); ++i) items.push_back(ToLatin1(combo->itemText(i)));
    return items;
  }
  static std::string Shown(const TQORTestCustomComboBox* combo) { return ToLatin1(combo->currentText()); }
  // Selecting by index emits the combo's change signal only when the index really changes, so the
  // text should name an item other than the current one if dependent controls are to react.
  static void Choose(TQORTestCustomComboBox* combo, const std::string& text) {
    combo->setCurrentIndex(combo->IndexOfText(text));
  }
};

// The deposit slip's set-up: only the General and Payment Methods pages, the
// ending year at the default year; what the clerk chose reaches both the
// criteria lines and the criteria object, the chosen methods among them.
TEST_F(DelinquentBillsDialogTest, TheDepositSlipsDialogWritesTheLinesAndTheCriteriaOfWhatTheClerkChose) {
  TDeliquentBillsFilterOptions options;
  options.ShowPaymentTypesTab = true;
  options.ShowOrderTab = false;
  options.DefaultEndToCurrent = true;
  TJXDeliquentBillsFilterForm dialog;
  Open(dialog, options);
  QTabWidget* pages = dialog.FilterPageControl;
  EXPECT_TRUE(pages->isTabVisible(pages->indexOf(dialog.tbsPaymentMethods)));
  EXPECT_FALSE(pages->isTabVisible(pages->indexOf(dialog.tbsSelection)));
  EXPECT_FALSE(pages->isTabVisible(pages->indexOf(dialog.OrderTabSheet)));
  EXPECT_EQ(ToLatin1(dialog.edtEndTaxYear->text()), "2025") << "the server's year, no default period";
  EXPECT_EQ(Items(dialog.cbTaxUnit).front(), "All Tax Units");

  // With the year cleared, the SQL expected below holds just the dates, the receipt number and the
  // receipt type.
  dialog.edtEndTaxYear->clear();
  dialog.framePrintBy->edtBeginAcntDate->SetDate(EncodeDate(2025, 2, 10));
  // The end day counts in full: March 5 becomes accountingdate < '2025-03-06' in the SQL, which
  // keeps entries with a time of day on the 5th.
  dialog.framePrintBy->edtEndAcntDate->SetDate(EncodeDate(2025, 3, 5));
  // Typed short on purpose of the check: the letter stays and the digits are padded to seven, so
  // E1043 is saved as E0001043 in both the lines and the criteria object.
  dialog.framePrintBy->edtEndReceiptNbr->setText("E1043");
  dialog.framePaymentTypes->SetDoSelected(true);
  QListWidget* methods = dialog.framePaymentTypes->GetListItems();
  // Rows are found by the start of their caption, not by position. What gets saved is the method's
  // id, 2, and not this caption.
  for (int i = 0; i < methods->count(); ++i)
    if (methods->item(i)->text().startsWith(QStringLiteral("CHK"))) methods->item(i)->setSelected(true);
  SaveScreenshot(&dialog, "delinquent_bills_dialog");

  TStringList criteria;
  dialog.SaveFilterInformation(options, criteria);
  EXPECT_EQ(criteria.Values("EDTENDRECEIPTNBR"), "E0001043") << "packed on closing";
  EXPECT_EQ(criteria.Values("RECEIPTSTATUS"), "BOTH");
  EXPECT_EQ(criteria.Values("REGULAR"), "Y");
  EXPECT_EQ(criteria.Values("BOR"), "N");
  EXPECT_EQ(criteria.Values("RPT_NAMECATEGORY"), "OWNER");
  EXPECT_EQ(criteria.Values("RPT_PAYTYPES"), "2");
  // A reference into options, which SaveFilterInformation has just filled; the checks read the
  // object the caller would get.
  const TQVRptDeliquentBillsSearchCriteria& chosen = options.Criteria;
  EXPECT_EQ(chosen.BeginAccountingDate, EncodeDate(2025, 2, 10));
  EXPECT_EQ(chosen.EndAccountingDate, EncodeDate(2025, 3, 5));
  EXPECT_EQ(chosen.EndReceiptNbr, "E0001043");
  EXPECT_EQ(chosen.YetDueStatus, 2);
  EXPECT_TRUE(chosen.Regular);
  EXPECT_FALSE(chosen.Other);
  EXPECT_EQ(chosen.TaxUnit, "") << "All Tax Units is no unit";
  EXPECT_EQ(chosen.PaymentMethodIDs, "2");
  // The text is compared exactly, double spaces included. The chosen payment method is held in
  // PaymentMethodIDs but has no condition here, so it does not narrow this SQL.
  EXPECT_EQ(chosen.GetWhere(""),
            " (((accountingdate >= '2025-02-10') and (accountingdate < '2025-03-06')))  and "
            " ((uireceiptnbr <= 'E0001043'))  and  ( (receipttype = 'R') ) ");
}

// Runs the dialog once per sort mode and compares the items and the read-only state of the four
// sort boxes. The first case sets no flag and so shows the default mode; the others switch on one
// flag.
TEST_F(DelinquentBillsDialogTest, TheSortModesOfferTheirOwnItems) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*set)(TDeliquentBillsFilterOptions&);
    std::vector<std::vector<std::string>> items;
    // One entry per sort box, in the same order as items. Both vectors need four entries, since
    // the loop below indexes 0 to 3 without a size check.
    std::vector<bool> readOnly;
  };
  // A box with nothing to offer holds the single item <None>; it is not empty.
  const std::vector<std::string> none = {"<None>"};
  const Case cases[] = {
      {"by tax year",
       [](TDeliquentBillsFilterOptions&) {},
       {{"Tax Year"},
        {"Receipt Number", "Accounting Date", "Payoff Date", "Payer Name", "Parcel Number", "Owner Name",
         "Tax Bill Name"},
        none,
        none},
       {true, false, false, false}},
      {"by tax year and period",
       [](TDeliquentBillsFilterOptions& o) { o.SortByTaxPeriod = true; },
       {{"Tax Year"},
        {"Tax Period"},
        {"Parcel Number", "Payer Name", "Receipt Number", "Owner Name", "Tax Bill Name"},
        none},
       {true, true, false, false}},
      {"by accounting date",
       [](TDeliquentBillsFilterOptions& o) { o.OrderDatePeriod = true; },
       {{"Accounting Date"}, {"Tax Period"}, {"Receipt Number"}, none},
       {true, true, true, true}},
      {"by parcel or owner",
       [](TDeliquentBillsFilterOptions& o) { o.ParcelOwnerSort = true; },
       {{"Parcel Number", "Owner Name"}, none, none, none},
       {false, true, true, true}},
  };
  for (const Case& c : cases) {
    // Fresh options and a fresh form for each case keep one mode's flag from carrying into the
    // next.
    TDeliquentBillsFilterOptions options;
    c.set(options);
    TJXDeliquentBillsFilterForm dialog;
    Open(dialog, options);
    for (int sort = 0; sort < 4; ++sort) {
      EXPECT_EQ(Items(dialog.SortByIncCombo[sort]), c.items[sort]) << c.what << ", sort " << sort + 1;
      EXPECT_EQ(dialog.SortByIncCombo[sort]->ReadOnly(), c.readOnly[sort]) << c.what << ", sort " << sort + 1;
    }
  }
}

// Walks down the chain of sort boxes: a choice in the second refills the third, and a choice in
// the third refills the fourth. Afterwards it checks the two-way link between the second sort and
// the totals buttons.
TEST_F(DelinquentBillsDialogTest, TheThirdAndFourthSortsFollowTheSecond) {
  TJXDeliquentBillsFilterForm dialog;
  Open(dialog, TDeliquentBillsFilterOptions());
  Choose(dialog.SortByIncCombo[1], "Parcel Number");
  EXPECT_EQ(Items(dialog.SortByIncCombo[2]),
            (std::vector<std::string>{"Payer Name", "Receipt Number", "Owner Name", "Tax Bill Name"}));
  // The preselected item need not be the first: Owner Name stands third in the list just checked.
  EXPECT_EQ(Shown(dialog.SortByIncCombo[2]), "Owner Name");
  EXPECT_EQ(Items(dialog.SortByIncCombo[3]), (std::vector<std::string>{"Parcel Number", "Receipt Number"}));
  EXPECT_EQ(Shown(dialog.SortByIncCombo[3]), "Receipt Number");
  Choose(dialog.SortByIncCombo[2], "Receipt Number");
  EXPECT_EQ(Items(dialog.SortByIncCombo[3]), std::vector<std::string>{"<None>"});
  // Receipt Number ends the chain wherever it is chosen: picked third it leaves the fourth box
  // with <None>, picked second it does the same to the third.
  Choose(dialog.SortByIncCombo[1], "Receipt Number");
  EXPECT_EQ(Items(dialog.SortByIncCombo[2]), std::vector<std::string>{"<None>"});

  // click is used because setChecked would not emit the button's clicked signal.
  dialog.rbTotalByDate->click();
  EXPECT_EQ(Shown(dialog.SortByIncCombo[1]), "Accounting Date") << "totals by date sort by accounting date";
  EXPECT_TRUE(dialog.rbTotalByDate->isChecked());
  Choose(dialog.SortByIncCombo[1], "Payer Name");
  EXPECT_TRUE(dialog.rbTotalByYear->isChecked()) << "totals by date need the accounting date sort";
}

// Follows the totals through 2009-2009 (locked on none), 2009-2010 (unlocked, by year again) and
// 2008-2010. The form has to tell a none it forced itself from a none the clerk clicked, as only
// the forced one is undone.
TEST_F(DelinquentBillsDialogTest, EqualYearsLockTheTotalsOnNoneAndOtherYearsGiveThemBack) {
  TDeliquentBillsFilterOptions options;
  options.ShowSubTotals = true;
  TJXDeliquentBillsFilterForm dialog;
  Open(dialog, options);
  dialog.edtBeginTaxYear->setText("2009");
  dialog.edtEndTaxYear->setText("2009");
  EXPECT_TRUE(dialog.rbNoTotal->isChecked());
  EXPECT_FALSE(dialog.rbTotalByYear->isEnabled());
  dialog.edtEndTaxYear->setText("2010");
  EXPECT_TRUE(dialog.rbTotalByYear->isChecked());
  EXPECT_TRUE(dialog.rbTotalByYear->isEnabled());
  // Clicked while the years differ, so this none is the clerk's own and the next year change must
  // leave it alone.
  dialog.rbNoTotal->click();
  dialog.edtBeginTaxYear->setText("2008");
  EXPECT_TRUE(dialog.rbNoTotal->isChecked()) << "a choice the clerk made stays once unlocked";

  // A second form on the same options with the flag turned off. It is opened as well, because
  // isVisible is false for any widget whose window is not shown.
  TJXDeliquentBillsFilterForm without;
  options.ShowSubTotals = false;
  Open(without, options);
  EXPECT_FALSE(without.pnlSubTotals->isVisible());
}

TEST_F(DelinquentBillsDialogTest, ANameCategoryThatIsNoItemIsRefusedAndReset) {
  // messages is the number of message boxes expected on leaving the field. The blank entry expects
  // 0: an empty category is accepted and stays blank instead of falling back to the default.
  struct Case {
    bool tbillDefault;
    const char* typed;
    const char* shown;
    size_t messages;
  } cases[] = {{false, "Bogus", "Owner", 1}, {true, "Bogus", "TBill", 1}, {false, "", "", 0}};
  for (const Case& c : cases) {
    TDeliquentBillsFilterOptions options;
    options.DefaultToTBillName = c.tbillDefault;
    TJXDeliquentBillsFilterForm dialog;
    Open(dialog, options);
    EXPECT_EQ(Shown(dialog.framePrintBy->cbNameCat), c.tbillDefault ? "TBill" : "Owner");
    // The message log keeps growing over the cases, so each case counts from where it started.
    const size_t before = Dialogs.Messages().size();
    // Queued only where a message is expected, so no unused answer is left for the next case.
    if (c.messages) Dialogs.QueueMessageAnswer(mrOk);
    dialog.framePrintBy->cbNameCat->SetText(c.typed);
    // The test moves no focus, so the signal for leaving the box is emitted by hand.
    emit dialog.framePrintBy->cbNameCat->OnExit();
    EXPECT_EQ(ToLatin1(dialog.framePrintBy->cbNameCat->currentText()), c.shown) << c.typed;
    // An assertion that stops the test, because back() below needs at least one message.
    ASSERT_EQ(Dialogs.Messages().size() - before, c.messages) << c.typed;
    if (c.messages) {
      EXPECT_EQ(Dialogs.Messages().back().Message,
                "This is not a valid record. Please enter a valid record from the drop down.");
    }
  }
}

// The name category box left blank chooses none: the criteria range on the
// owner's name rather than failing on the missing choice.
TEST_F(DelinquentBillsDialogTest, ABlankNameCategoryRangesOnTheOwnersName) {
  TDeliquentBillsFilterOptions options;
  // With TBill as the default, the OWNER found at the end cannot simply be the dialog's starting
  // value.
  options.DefaultToTBillName = true;
  TJXDeliquentBillsFilterForm dialog;
  Open(dialog, options);
  dialog.framePrintBy->cbNameCat->SetText("");
  emit dialog.framePrintBy->cbNameCat->OnExit();
  // The rest of the test means something only if no item is chosen, hence the hard stop.
  ASSERT_EQ(dialog.framePrintBy->cbNameCat->ItemIndex(), -1);
  // A name bound is needed for the SQL to contain a name condition whose column can be checked.
  dialog.framePrintBy->edtBeginOwnerName->setText("SMITH");
  TStringList criteria;
  EXPECT_NO_THROW(dialog.SaveFilterInformation(options, criteria));
  // The criteria object keeps the category blank while the receipt frame reports OWNER; both lead
  // to the owner's name, but code comparing the two must expect the difference.
  EXPECT_EQ(options.Criteria.NameCategory, "");
  EXPECT_NE(options.Criteria.GetWhere("").find("ownersortname"), std::string::npos) << options.Criteria.GetWhere("");
  EXPECT_EQ(dialog.framePrintBy->Values().NameCategory, "OWNER") << "the receipt frame's own values";
}

}  // namespace
