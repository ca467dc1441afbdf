/*
 * Drives the receipt filter dialog through its own controls and checks what it hands to a report.
 * A test opens the dialog with some options, sets a tax period and other fields, then reads the
 * name=value list that WriteOutput fills, or runs the "SQL" entry of that list against the posted
 * receipts. The clause is thus judged by the receipts it selects and seldom by its wording.
 * Messages go through the shared Dialogs object, so an answer has to be queued before the action
 * that raises the message.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ground/values/string_list.h"
#include "reportframework/rules/qv_rpt_search_criteria.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reports/screens/filter_controls.h"
#include "reports/screens/jx_delinquent_bills_filter_form.h"
#include "reports/screens/qv_receipt_filter_form.h"
#include "reports/screens/qv_report_receipt_frame.h"
#include "reports/screens/qv_report_select_by_frame.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reports/rules/receipt_report_fixture.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/latin1_text.h"

namespace {

// The receipt reports dialog over the period's five receipts.
class ReceiptFilterDialogTest : public ReceiptReportTest {
 protected:
  void SetUp() override {
    ReceiptReportTest::SetUp();
    PostFiveReceipts();
  }
  // Options go in before the dialog is shown, and the pending events are worked off so that the
  // tests touch a dialog that is fully up.
  void Open(TQVReceiptFilterForm& dialog, const TReceiptReportFilterOptions& options = {}) {
    dialog.ApplyOptions(options, TStringList());
    dialog.show();
    QApplication::processEvents();
  }
  // UpdateUI is called outright, so the enabled states checked afterwards do not depend on SetText
  // raising a change event.
  void Period(TQVReceiptFilterForm& dialog, const std::string& text) {
    dialog.cbTaxPeriod->SetText(text);
    dialog.UpdateUI();
  }
  // The receipt numbers the dialog's clause selects.
  std::vector<std::string> Selected(TQVReceiptFilterForm& dialog) {
    // Writing the output also changes the dialog: an end receipt number typed as E1044 reads
    // E0001044 afterwards.
    TStringList output;
    dialog.WriteOutput(output);
    // The clause stands right behind "where", so it must be a complete condition with no leading
    // "and". Sorting by the number lets the tests compare whole vectors.
    return Rows("select UIReceiptNbr from QV_JXTAXRECEIPTS where " + output.Values("SQL") + " order by 1");
  }
};

// The tax unit list of the receipt dialogs: all units (no key) and each
// unit, or "<none>" alone when there is none to list.
TEST_F(ReceiptFilterDialogTest, TheTaxUnitListLeadsWithAllUnitsOrSaysNone) {
  TQORTestCustomComboBox units;
  EXPECT_EQ(filter_controls::LoadTaxUnitChoices(units, true), "All Tax Units");
  // Index 1 is read below, so a list without a single unit has to stop the test here.
  ASSERT_GE(units.count(), 2);
  EXPECT_EQ(ToLatin1(units.itemText(0)), "All Tax Units");
  units.setCurrentIndex(0);
  // The empty key means no restriction to one unit; a real unit's key is the same text as its
  // caption.
  EXPECT_EQ(units.GetKeyValue(), "");
  units.setCurrentIndex(1);
  EXPECT_EQ(units.GetKeyValue(), ToLatin1(units.itemText(1)));
  EXPECT_EQ(filter_controls::LoadTaxUnitChoices(units, false), "<none>");
  ASSERT_EQ(units.count(), 1) << "filled anew";
  EXPECT_EQ(ToLatin1(units.itemText(0)), "<none>");

  TQVReceiptFilterForm receipts;
  Open(receipts);
  TJXDeliquentBillsFilterForm bills;
  bills.ApplyOptions(TDeliquentBillsFilterOptions(), TStringList());
  bills.show();
  QApplication::processEvents();
  for (const TQORTestCustomComboBox* combo : {receipts.cbTaxUnit, bills.cbTaxUnit})
    EXPECT_EQ(ToLatin1(combo->itemText(0)), "All Tax Units");
}

TEST_F(ReceiptFilterDialogTest, APeriodOpensTheDialogAndItsClauseSelectsThePeriodsReceipts) {
  TQVReceiptFilterForm dialog;
  Open(dialog);
  // Without a period there is nothing to select by, so OK and the fields that refine the choice
  // are disabled.
  Period(dialog, "");
  EXPECT_FALSE(dialog.OKButton->isEnabled());
  EXPECT_FALSE(dialog.framePrintBy->isEnabled());
  EXPECT_FALSE(dialog.cbTaxUnit->isEnabled());
  EXPECT_TRUE(dialog.FilterComboBox->isEnabled());
  Period(dialog, "W24");
  EXPECT_TRUE(dialog.OKButton->isEnabled());
  EXPECT_TRUE(dialog.framePrintBy->isEnabled());
  EXPECT_EQ(Selected(dialog), (std::vector<std::string>{"E0001041", "E0001042", "E0001043", "E0001044", "E0001045"}));

  // E1044 is packed to E0001044, which as an upper bound already shuts out E0001045. Paid in full
  // then drops E0001042 from the four that remain.
  dialog.framePrintBy->edtEndReceiptNbr->setText("E1044");
  dialog.framePrintBy->rbPaidInFull->setChecked(true);
  EXPECT_EQ(Selected(dialog), (std::vector<std::string>{"E0001041", "E0001043", "E0001044"}))
      << "the partial E0001042 and the reversing E0001045 are left out";
  // This can only be checked after Selected, because it is WriteOutput that packs the field.
  EXPECT_EQ(ToLatin1(dialog.framePrintBy->edtEndReceiptNbr->text()), "E0001044") << "packed before the clause";

  TStringList output;
  dialog.WriteOutput(output);
  EXPECT_EQ(output.Values("CBTAXPERIOD"), "W24");
  EXPECT_EQ(output.Values("RECEIPTSTATUS"), "PAID");
  // No tax unit was chosen, so the value is blank, like the key of "All Tax Units".
  EXPECT_EQ(output.Values("RECEIPTTAXUNIT"), "");
  EXPECT_EQ(output.Values("ORDERBY1"), "UIRECEIPTNBR");
  EXPECT_EQ(output.Values("PRINTSUBTOTALS"), "N") << "a receipt-number sort prints no subtotals";
  EXPECT_EQ(output.Values("CKBWGEDIT"), "N");
  SaveScreenshot(&dialog, "receipt_filter_dialog");
}

TEST_F(ReceiptFilterDialogTest, TheSelectionPageWritesItsListsAndNarrowsTheClause) {
  // Both types are committed before the dialog exists, so its lists can find them whenever they
  // are loaded.
  Commit("insert into PROPERTYTYPES (PROPERTYTYPE, DESCRIPTION) values ('P', 'Personal')");
  Commit("insert into PROPERTYTYPES (PROPERTYTYPE, DESCRIPTION) values ('R', 'Real')");
  TQVReceiptFilterForm dialog;
  Open(dialog);
  Period(dialog, "W24");
  TQorListBoxFilterTopFrame* types = dialog.frameSelectBy->framePropTypes;
  types->SetDoSelected(true);
  // Keys are passed in SQL quotes, as they will stand inside the "in (...)" of the clause.
  types->SetSelectedKeyValues("'R'");
  TStringList output;
  dialog.WriteOutput(output);
  // The same choice is written twice: quoted for SQL in Filter_PropTypeList2 and bare in
  // Filter_PropTypeList.
  EXPECT_EQ(output.Values("Filter_PropTypeList2"), "'R'");
  EXPECT_EQ(output.Values("Filter_PropTypeList"), "R") << "the receipt dialog's page is in parcel-report mode";
  // Selected runs the clause over QV_JXTAXRECEIPTS alone, so the clause itself has to bring in
  // whatever clsq refers to.
  EXPECT_NE(output.Values("SQL").find("clsq.PropertyType in ('R')"), std::string::npos) << output.Values("SQL");
  EXPECT_EQ(Selected(dialog).size(), 5u) << "the example's parcels are real property";
  EXPECT_EQ(dialog.frameSelectBy->EnglishSQL(output), "Property Type in (R)");
  TQVRptTaxReportSearchCriteria criteria;
  // The search criteria take the quoted list; a homestead status nobody chose stays 0.
  dialog.frameSelectBy->AssignSearchCriteriaInfo(criteria);
  EXPECT_EQ(criteria.PropertyTypes, "'R'");
  EXPECT_EQ(criteria.HomesteadStatus, 0);

  // The reset has to clear 'R' first. If it stayed chosen beside 'P', all five receipts would
  // still be selected.
  types->SetInitialStates();
  types->SetDoSelected(true);
  types->SetSelectedKeyValues("'P'");
  // The five receipts found for 'R' equal the unfiltered result, so only this empty result proves
  // that the property type narrows anything.
  EXPECT_TRUE(Selected(dialog).empty());
  dialog.FilterPageControl->setCurrentWidget(dialog.tbsSelection);
  SaveScreenshot(&dialog, "receipt_filter_selection");
}

TEST_F(ReceiptFilterDialogTest, OkRefusesAPeriodOfTheWrongKindAndADateThatIsNoDate) {
  TReceiptReportFilterOptions options;
  options.CheckPeriodKind = true;
  TQVReceiptFilterForm dialog;
  Open(dialog, options);
  Period(dialog, "D24");
  // Queued before accept, which raises the message and needs its answer at once.
  Dialogs.QueueMessageAnswer(mrOk);
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  // The period is put right first, so the second refusal can come only from the date.
  Period(dialog, "W24");
  // The text has the shape of a date, but February has no 30th day; checking the format alone
  // would let it pass.
  dialog.framePrintBy->edtBeginAcntDate->setText("2/30/2025");
  Dialogs.QueueMessageAnswer(mrOk);
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(Dialogs.Messages().size(), 2u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, "Regular receipt reports cannot be printed for denial tax periods.");
  EXPECT_NE(Dialogs.Messages()[1].Message.find("Beginning Accounting Date"), std::string::npos);
  // No answer is queued this time, as a valid period and date should close the dialog without a
  // message.
  dialog.framePrintBy->edtBeginAcntDate->setText("2/10/2025");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// By tax year, a year typed by the keys and not among the periods' years
// (2100, 1899) is refused at Enter and the dialog stays; 2024 is taken.
TEST_F(ReceiptFilterDialogTest, EnterWithATaxYearNotListedIsRefusedAndTheDialogStays) {
  TReceiptReportFilterOptions options;
  options.ShowTaxYear = true;
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {{"2100", false}, {"1899", false}, {"2024", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TQVReceiptFilterForm dialog;
    Open(dialog, options);
    // Typed keys go to the widget with the focus, which needs an active window and not just a
    // visible one.
    ShowActive(&dialog);
    ASSERT_TRUE(dialog.cbTaxYear->isVisible());
    dialog.cbTaxYear->setFocus();
    // Selecting the whole text makes the typed year replace the one already there instead of being
    // added to it.
    dialog.cbTaxYear->lineEdit()->selectAll();
    QTest::keyClicks(dialog.cbTaxYear, c.typed);
    // Messages pile up over the cases of the loop, so each case counts from its own starting
    // point.
    const size_t before = Dialogs.Messages().size();
    if (!c.accepted) Dialogs.QueueMessageAnswer(mrOk);
    QTest::keyClick(dialog.cbTaxYear, Qt::Key_Return);
    QApplication::processEvents();
    if (c.accepted) {
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(Dialogs.Messages().size(), before);
      continue;
    }
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(Dialogs.Messages().size(), before + 1);
    EXPECT_EQ(Dialogs.Messages().back().Message,
              "This is not a valid record. Please enter a valid record from the drop down.");
  }
}

TEST_F(ReceiptFilterDialogTest, StartingValuesPresetThePeriodTheDateAndRegularPayments) {
  TReceiptReportFilterOptions options;
  options.SplitRegularOther = true;
  // One ACCNTDATE fills both ends of the range: the end field is checked here and the beginning
  // through EDTBEGINACNTDATE, which makes it a range of a single day.
  options.KeyList = TStringList{"CBTAXPERIOD=W24", "ACCNTDATE=02/10/2025", "REGULARPAY=Y"};
  TQVReceiptFilterForm dialog;
  Open(dialog, options);
  EXPECT_EQ(dialog.cbTaxPeriod->Text(), "W24");
  EXPECT_TRUE(dialog.framePrintBy->rbAccntDate->isChecked());
  EXPECT_EQ(ToLatin1(dialog.framePrintBy->edtEndAcntDate->text()), "02/10/2025");
  EXPECT_TRUE(dialog.framePrintBy->ckbRegular->isChecked());
  TStringList output;
  dialog.WriteOutput(output);
  EXPECT_EQ(output.Values("REGULAR"), "Y");
  EXPECT_EQ(output.Values("EDTBEGINACNTDATE"), "02/10/2025");
  EXPECT_EQ(output.Values("BOR"), "Y");
  EXPECT_EQ(Selected(dialog), (std::vector<std::string>{"E0001041", "E0001044"})) << "the receipts of 2025-02-10";
}

// The options choose the pages and what the Selection page offers; the
// Payment Methods page shows unless the options turn it off.
TEST_F(ReceiptFilterDialogTest, OptionsShowTheOrderPageAndTheSelectionPagesParts) {
  // Each flag is the state expected of the open dialog, and it also decides whether an option is
  // moved away from its default.
  struct Case {
    const char* what;
    bool orderTab, resQualAg, parcelMode, paymentTab;
  };
  const Case cases[] = {{"the defaults", true, false, true, true},
                        {"no order, percent panel, key lists, no payment methods", false, true, false, false}};
  for (const Case& c : cases) {
    TReceiptReportFilterOptions options;
    // An option is set only where the case differs from the default, so the first case tests the
    // untouched defaults themselves.
    if (!c.orderTab) options.ShowOrderTab = false;
    if (c.resQualAg) options.ShowResQualAg = true;
    if (!c.parcelMode) options.ParcelReportMode = false;
    if (!c.paymentTab) options.ShowPaymentTab = false;
    TQVReceiptFilterForm dialog;
    Open(dialog, options);
    EXPECT_EQ(dialog.PageShown(dialog.OrderTabSheet), c.orderTab) << c.what;
    EXPECT_EQ(dialog.PageShown(dialog.tbsPaymentMethods), c.paymentTab) << c.what;
    // isHidden tells whether the panel itself was hidden. isVisible would also be false merely
    // because its page is not the current one.
    EXPECT_EQ(!dialog.frameSelectBy->pnlResQual->isHidden(), c.resQualAg) << c.what;
    EXPECT_EQ(dialog.frameSelectBy->ParcelReportMode, c.parcelMode) << c.what;
  }
}

// A name category that is none of the items is refused and goes back to
// Owner; a blank one stays blank without a word.
TEST_F(ReceiptFilterDialogTest, ANameCategoryThatIsNoItemIsRefused) {
  // The number is the count of messages expected, and being zero or not it also picks the expected
  // text: "Owner" after a refusal, blank otherwise.
  const std::pair<const char*, size_t> cases[] = {{"Bogus", 1}, {"", 0}};
  for (const auto& [typed, messages] : cases) {
    TQVReceiptFilterForm dialog;
    Open(dialog);
    const size_t before = Dialogs.Messages().size();
    if (messages) Dialogs.QueueMessageAnswer(mrOk);
    dialog.framePrintBy->cbNameCat->SetText(typed);
    // The check hangs on leaving the field, so the exit signal is sent by hand instead of moving
    // the focus.
    emit dialog.framePrintBy->cbNameCat->OnExit();
    EXPECT_EQ(ToLatin1(dialog.framePrintBy->cbNameCat->currentText()), messages ? "Owner" : "") << typed;
    // This must stop the test on a wrong count, since the last message is read next.
    ASSERT_EQ(Dialogs.Messages().size() - before, messages) << typed;
    if (messages) {
      EXPECT_EQ(Dialogs.Messages().back().Message,
                "This is not a valid record. Please enter a valid record from the drop down.");
    }
  }
}

}  // namespace
