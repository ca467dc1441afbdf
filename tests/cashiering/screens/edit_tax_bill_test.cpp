/*
 * Tests editing a tax bill through its three-step wizard: general information, then values, then a
 * grid of levies. Some tests run the whole edit through EditTaxBill and drive the modal wizard
 * from a callback set beforehand; the others call EditBill(), build the form over the shared Rules
 * and Bill, and step it with SwitchPage. Both kinds use the fixture's scripted dialogs, so the
 * answer to a message box must be queued before the action that raises it. Results are read from
 * the form, from the bill in memory and, where the edit runs to its end or must leave no trace,
 * from the stored rows.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "cashiering/screens/edit_tax_bill.h"
#include "cashiering/screens/edit_tax_bill_form.h"
#include "cashiering/screens/receipt_confirmation.h"
#include "data/storage/storage.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "framework/screens/combo_routines.h"
#include "ground/values/tdatetime.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "tax_bill_wizard_fixture.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "ui/controls/edit_grid_list_view.h"
#include "ui/controls/edit_grid_panel.h"
#include "ui/controls/key_value_combo.h"

namespace {

// Adds a reader for the levy grid to the shared wizard fixture, so a whole column can be compared
// as one string.
class EditTaxBillTest : public TaxBillWizardTest {
 protected:
  // Joins one column's cells from top to bottom with single spaces. The tests read column 0 for
  // the levy codes, 3 for the amounts before the edit and 4 for the amounts as edited. The rows
  // run CNTY, DRAIN, SCHOP, TWP; the admin fee has no row here.
  std::string Grid(const TQVEditTaxBillForm& form, int column) const {
    std::string text;
    for (int row = 0; row < form.lvTaxDetail->RowCount(); ++row)
      text += (row ? " " : "") + form.lvTaxDetail->GetCells(row, column);
    return text;
  }
};

// Lowers the taxable value from 83,217 to 80,000 and follows the change from the wizard's boxes to
// the stored levies, the receipt and the audit row.
TEST_F(EditTaxBillTest, ATaxableChangeIsCommittedAsOneAdjustmentReceiptAndConfirmed) {
  // Declared outside the callbacks because the confirmation closes before EditTaxBill returns; its
  // receipt IDs are compared with the database afterwards.
  std::string shownIDs;
  // The callback has to be set before EditTaxBill is called, since that call does not return until
  // the wizard is closed.
  DriveNextModal([&](QWidget* dialog) {
    auto& form = *dynamic_cast<TQVEditTaxBillForm*>(dialog);
    EXPECT_EQ(form.windowTitle().toStdString(), "Edit Tax Bill - General Information");
    EXPECT_EQ(form.lblParcelNbr->text().toStdString(), "12-345-1");
    EXPECT_TRUE(form.btnBack->isHidden());
    EXPECT_EQ(form.GetReceipttype(), "B");
    form.edtReceiptComment->setText("BOR change");
    SaveScreenshot(&form, "edit_tax_bill_step0");
    form.ForwardClick();
    EXPECT_EQ(form.Step(), 1);
    EXPECT_EQ(form.btnNext->text().toStdString(), "De&tail >");
    EXPECT_EQ(form.edtTaxable->text().toStdString(), "$83,217");
    // Setting the text by code does not leave the box as a clerk would, so ValueEdited is called
    // to enter it; the totals below depend on that call.
    form.edtTaxable->setText("80000");
    EXPECT_TRUE(form.ValueEdited(form.edtTaxable));
    // The new total is 360.98 + 45.00 + 864.00 + 76.10 in levies plus the 13.01 fee, which makes
    // 1,359.09. The fee is 1% of the levies without DRAIN: 1,301.08 gives 13.01.
    EXPECT_EQ(form.lblTotalBillNew->text().toStdString(), "$1,359.09");
    EXPECT_EQ(form.edtAdminFee->text().toStdString(), "$13.01");
    // The change is the sum of the four drops: 14.52 for CNTY, 34.76 for SCHOP, 3.06 for TWP and
    // 0.52 for the fee. A decrease is shown in parentheses.
    EXPECT_EQ(form.lblTotalBillChange->text().toStdString(), "($52.86)");
    SaveScreenshot(&form, "edit_tax_bill_step1");
    form.ForwardClick();
    EXPECT_EQ(form.Step(), 2);
    EXPECT_EQ(form.btnNext->text().toStdString(), "&Finish");
    EXPECT_EQ(Grid(form, 0), "CNTY DRAIN SCHOP TWP");
    EXPECT_EQ(Grid(form, 3), "$375.50 $45.00 $898.76 $79.16");
    // DRAIN stays at 45.00 because it does not follow the taxable value; the other three levies
    // drop with it.
    EXPECT_EQ(Grid(form, 4), "$360.98 $45.00 $864.00 $76.10");
    SaveScreenshot(&form, "edit_tax_bill_step2");
    // Set from inside the wizard's callback, just before Finish, so that it catches the
    // confirmation and not the wizard itself.
    DriveNextModal([&](QWidget* confirmation) {
      shownIDs = dynamic_cast<TQVTaxReceiptConfirmationForm*>(confirmation)->frameConfirmations->ReceiptIDs();
      confirmation->close();
    });
    form.ForwardClick();
  });
  EXPECT_TRUE(EditTaxBill(1));

  // Each pair is the amount before and after the edit. The order differs from the grid's: DRAIN
  // comes after TWP, and the fee is last.
  EXPECT_EQ(StoredLevies(), "375.50/360.98 898.76/864.00 79.16/76.10 45.00/45.00 13.53/13.01");
  const std::string receipt = Lookup("select TAXRECEIPTID from QV_JXTAXRECEIPTS").value_or("none");
  // Equality with a single ID also shows that the confirmation lists one receipt, not one for each
  // levy changed.
  EXPECT_EQ(shownIDs, receipt);
  // The receipt holds the differences, not the new amounts: fee 13.53 - 13.01 = 0.52, CNTY 375.50
  // - 360.98 = 14.52, SCHOP 34.76, TWP 3.06. DRAIN did not change and gets no line.
  EXPECT_EQ(CommitReceiptLines(std::stoi(receipt)), "0.52 14.52 34.76 3.06");
  EXPECT_EQ(Lookup("select RECEIPTTYPE from QV_JXTAXRECEIPTS"), "B");
  EXPECT_EQ(Lookup("select REASONFOREDIT || '/' || AUDITCOMMENTS from TAXBILLEDITS"), "B/BOR change")
      << "the reason chosen is the audit row's";
  // The wizard types no accounting date: the adjustment lands on the
  // server's day, inside every window.
  EXPECT_EQ(Lookup("select iif(ACCOUNTINGDATE = current_date, 'today', ACCOUNTINGDATE) from QV_JXTAXRECEIPTS"),
            "today");
}

// Answers No to each question that can come before the wizard, and checks that the edit ends there
// with the levies as they were and no receipt.
TEST_F(EditTaxBillTest, NoToAStartingQuestionLeavesTheBillUntouched) {
  struct Case {
    const char* what;
    TDateTime today;
    const char* setup;
    const char* question;  // its start
  };
  // The cases share one database, so order matters: the first needs the bill intact, and the
  // second changes a levy that stays changed. The second also moves the date back to February, so
  // that the settlement question does not come up.
  const Case cases[] = {
      {"settlement cycle", EncodeDate(2025, 3, 5), nullptr, "This tax period is in the Settlement Cycle."},
      {"broken receipt trail", EncodeDate(2025, 2, 10),
       "update TAXBILLDETAILS set LEVY_CURRENT = 70 where TAXBILLID = 1 and TAXID = 103",
       "The current levy amounts within this tax bill differ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.setup != nullptr) Commit(c.setup);
    Store().SetTestDate(c.today);
    // Read after the setup statement, so the comparison covers what EditTaxBill does and not what
    // the case itself changed.
    const std::string before = StoredLevies();
    Dialogs.QueueMessageAnswer(mrNo);
    EXPECT_FALSE(EditTaxBill(1));
    ASSERT_FALSE(Dialogs.Messages().empty());
    // rfind with position 0 matches only at the start of the text. The last message is taken
    // because the log keeps growing from case to case.
    EXPECT_EQ(Dialogs.Messages().back().Message.rfind(c.question, 0), 0u) << Dialogs.Messages().back().Message;
    EXPECT_EQ(StoredLevies(), before);
    EXPECT_EQ(ReceiptCount(), "0");
  }
}

TEST_F(EditTaxBillTest, XNPHPBillsOutsideTheFirstYearAndTIFAParcels) {
  Commit(
      "insert into LEVYXCODEMETHODS (LEVYXCODEMETHOD, LEVYXMETHODNAME, LEVYXMETHODDESCP, ENDYEARISREQUIREDYN, "
      "REPORTLABEL) values ('XNPHP', 'Nonprofit housing', '', 'N', 'NPHP')");
  Commit(
      "insert into LEVYXCODES (LEVYXCODE, LEVYXNAME, LEVYXMETHOD, LEVYXVARDEFAULT, LEVYXVARTYPE, COMMENTS, "
      "DEFAULTSTARTTAXYEAR) values ('NPHP', 'Nonprofit housing', 'XNPHP', 0, 'I', '', 0)");
  // Bill 2 of parcel 12-345-2, exempt since 2023; bill 1's parcel since 2024.
  Commit(WorkedExampleBillsSql(2, 1));
  // The start years decide the outcome: 2023 puts bill 2 past its first exempt year, while 2024
  // leaves bill 1 in it. Each row supplies the first five values; the edit date and user are
  // appended.
  for (const char* row : {"'12-345-2', 'NPHP', 0, 'I', 2023", "'12-345-1', 'NPHP', 0, 'I', 2024"})
    Commit(std::string("insert into PARCELLEVYXS (PARCELNBR, LEVYXCODE, LEVYXVAR, LEVYXVARTYPE, STARTTAXYEAR, "
                       "LASTEDITDATE, LASTEDITUSER) values (") +
           row + ", current_timestamp, 'CLERK')");
  Commit("insert into PARCELTIFAS (PARCELNBR, TIFACODE, BASEVALUE) values ('12-345-1', 'DDA', 1000)");
  // Past its first year a bill cannot be edited, and nothing is said.
  EXPECT_FALSE(EditTaxBill(2));
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(DropPendingModals());

  // In its first year it can; a TIFA capture is told before the wizard.
  Dialogs.QueueMessageAnswer(mrYes);  // the new exemption recalculates the bill
  // Answers are used in the order they were queued, so this one goes to the TIFA notice, the
  // second box shown.
  Dialogs.QueueMessageAnswer(mrOk);
  // Shows that the callback ran; if the wizard never opened, the checks inside it would be skipped
  // without a failure.
  bool opened = false;
  DriveNextModal([&](QWidget* dialog) {
    opened = true;
    EXPECT_EQ(Shown().size(), 2u) << "the TIFA notice came first";
    dynamic_cast<TQVEditTaxBillForm&>(*dialog).btnCancel->click();
  });
  // Cancel in the wizard makes EditTaxBill return false, the same result as an edit refused before
  // the wizard opens.
  EXPECT_FALSE(EditTaxBill(1));
  EXPECT_TRUE(opened);
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[1].rfind("This parcel is subject to a TIFA/DDA Capture", 0), 0u);
  EXPECT_EQ(ReceiptCount(), "0");
}

// An amount typed over a levy would be lost if the values were recalculated, so a value change
// asks first. Cancel must keep both the typed levy and the old value.
TEST_F(EditTaxBillTest, AValueChangeOverTypedLeviesAsksAndCancelKeepsBoth) {
  EditBill();
  TQVEditTaxBillForm form(*Rules);
  form.DisplayData(*Bill, false);
  // SwitchPage takes a relative move: 0 shows the current step, 1 goes forward and -1 goes back.
  // The three calls therefore end on step 2.
  form.SwitchPage(0);
  form.SwitchPage(1);
  form.SwitchPage(1);
  ASSERT_EQ(form.Step(), 2);
  // The first argument is the grid row, so 3 is TWP, whose computed amount is 79.16.
  EXPECT_TRUE(form.LevyAmountEdited(3, "80.00"));
  EXPECT_EQ(Grid(form, 4), "$375.50 $45.00 $898.76 $80.00");
  form.SwitchPage(-1);
  form.edtAssessed->setText("150000");
  Dialogs.QueueMessageAnswer(mrCancel);
  EXPECT_FALSE(form.ValueEdited(form.edtAssessed));
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message.rfind("Changing a Value will recalculate the Tax Bill Detail", 0), 0u);
  EXPECT_NE(form.edtAssessed->text().toStdString(), "150000") << "the bill's value is shown again";
  // The typed 80.00 is kept, and the fee has followed it: 1% of 375.50 + 898.76 + 80.00 = 1,354.26
  // gives 13.54.
  EXPECT_EQ(Lines(), "FEE=13.54 CNTY=375.50 DRAIN=45.00 SCHOP=898.76 TWP=80.00");

  // A refused amount puts the levy's amount back and names the refusal.
  form.SwitchPage(1);
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(form.LevyAmountEdited(0, "abc"));
  EXPECT_EQ(Grid(form, 4), "$375.50 $45.00 $898.76 $80.00");
  EXPECT_EQ(Dialogs.Messages().back().Message, "'abc' is not a valid amount");
}

// Works the grid with real keys and clicks to cover each way an amount can be entered: Tab, a
// click on another row, Tab out of the last row, and Finish with the editor still open.
TEST_F(EditTaxBillTest, AnAmountTypedInTheGridIsEnteredOnTabAndANonNumberIsReset) {
  EditBill();
  TQVEditTaxBillForm form(*Rules);
  form.DisplayData(*Bill, false);
  // Key and focus checks need a shown, active window; tests that only call the form's methods do
  // without it.
  ShowActive(&form);
  form.SwitchPage(0);
  form.SwitchPage(1);
  form.SwitchPage(1);
  ASSERT_EQ(form.Step(), 2);
  WaitForGridFocus();
  // One editor serves all the rows. It moves to the selected row and takes that row's amount, so
  // this pointer stays good for the whole test while its text changes.
  QLineEdit* amount = form.LevyAmountEditor();
  ASSERT_EQ(QApplication::focusWidget(), amount) << "the first levy's amount";
  ASSERT_EQ(form.lvTaxDetail->ItemIndex(), 0);

  // Not a number: refused, the levy's amount shown again, the row kept.
  Dialogs.QueueMessageAnswer(mrOk);
  QTest::keyClicks(amount, "abc");
  QTest::keyClick(amount, Qt::Key_Tab);
  ASSERT_EQ(Shown().size(), 1u);
  // The message names only what was typed, so the keys replaced $375.50 instead of being added to
  // it.
  EXPECT_EQ(Shown()[0], "'abc' is not a valid amount");
  EXPECT_EQ(form.lvTaxDetail->ItemIndex(), 0);
  EXPECT_EQ(amount->text().toStdString(), "$375.50");
  EXPECT_EQ(Grid(form, 4), "$375.50 $45.00 $898.76 $79.16");
  EXPECT_EQ(QApplication::focusWidget(), amount);

  // A click on another row enters the amount typed over the row left.
  amount->selectAll();
  QTest::keyClicks(amount, "370");
  // visualItemRect gives viewport coordinates, so the click has to be sent to the viewport and not
  // to the tree widget itself.
  const QRect third = form.lvTaxDetail->visualItemRect(form.lvTaxDetail->topLevelItem(2));
  QTest::mouseClick(form.lvTaxDetail->viewport(), Qt::LeftButton, {}, third.center());
  WaitForGridFocus();
  EXPECT_EQ(form.lvTaxDetail->ItemIndex(), 2);
  // The editor now holds the third row's amount, while the 370 typed before the click has gone to
  // the first row.
  EXPECT_EQ(amount->text().toStdString(), "$898.76");
  EXPECT_EQ(Grid(form, 4), "$370.00 $45.00 $898.76 $79.16");

  // Tab walks down the rows; an amount typed over the last is entered as
  // the clerk tabs out to the admin fee.
  QTest::keyClick(amount, Qt::Key_Tab);
  WaitForGridFocus();
  ASSERT_EQ(form.lvTaxDetail->ItemIndex(), 3);
  QTest::keyClicks(amount, "80");
  QTest::keyClick(amount, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), form.edtAdminFee);
  // The fee is 1% of 370.00 + 898.76 + 80.00 = 1,348.76, so 13.49; DRAIN is again left out. With
  // DRAIN's 45.00 and the fee added, the bill comes to 1,407.25.
  EXPECT_EQ(Lines(), "FEE=13.49 CNTY=370.00 DRAIN=45.00 SCHOP=898.76 TWP=80.00");
  EXPECT_EQ(Grid(form, 4), "$370.00 $45.00 $898.76 $80.00");
  EXPECT_EQ(form.lblTotalBillNew->text().toStdString(), "$1,407.25");

  // Finish by its key leaves the editor in place: what it holds is entered.
  form.lvTaxDetail->ComponentPanel()->FocusControl(amount);
  WaitForGridFocus();
  QTest::keyClicks(amount, "81");
  // Called directly, so the focus does not leave the editor first and the 81 is still only typed
  // text when Finish begins.
  form.ForwardClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // Takes the text after the last space, which is the TWP entry.
  EXPECT_EQ(Lines().substr(Lines().rfind(' ') + 1), "TWP=81.00");
  // The one message is still the refusal of 'abc'; none of the later entries raised another.
  EXPECT_EQ(Shown().size(), 1u);
}

// The exemption type is taken as the clerk leaves its box: a code typed and
// tabbed out of goes to the bill; a text naming no type shows the bill's
// again and keeps the box.
TEST_F(EditTaxBillTest, AnExemptionTypeTypedIsTakenOnLeavingItsBox) {
  EditBill();
  TQVEditTaxBillForm form(*Rules);
  form.DisplayData(*Bill, false);
  ShowActive(&form);
  form.SwitchPage(0);
  form.SwitchPage(1);
  ASSERT_EQ(form.Step(), 1);
  ASSERT_EQ(Bill->GetTaxexemptionidCurrent(), 1);
  form.cbExemptionType->setFocus();
  // The code is taken when the box loses focus, so without focus here the Tab key would test
  // nothing.
  ASSERT_TRUE(form.cbExemptionType->hasFocus());
  form.cbExemptionType->lineEdit()->selectAll();
  QTest::keyClicks(form.cbExemptionType, "XNPHP");
  QTest::keyClick(form.cbExemptionType, Qt::Key_Tab);
  // 13 is the exemption ID behind the code XNPHP; the bill started with 1.
  EXPECT_EQ(Bill->GetTaxexemptionidCurrent(), 13);

  form.cbExemptionType->setFocus();
  form.cbExemptionType->lineEdit()->selectAll();
  QTest::keyClicks(form.cbExemptionType, "Pear");
  QTest::keyClick(form.cbExemptionType, Qt::Key_Tab);
  EXPECT_EQ(Bill->GetTaxexemptionidCurrent(), 13);
  EXPECT_EQ(form.cbExemptionType->currentText().toStdString(), "XNPHP");
  EXPECT_TRUE(form.cbExemptionType->hasFocus()) << "the box keeps the focus";
  // An unknown exemption type is put back without a message, unlike an unknown tax unit or school
  // code, which is refused in words.
  EXPECT_TRUE(Shown().empty());
}

// A blank factor is refused in words, as every other value box refuses a
// blank: the bill keeps its factor, equalized value and fee.
TEST_F(EditTaxBillTest, ABlankEqualizationFactorIsRefused) {
  EditBill();
  TQVEditTaxBillForm form(*Rules);
  form.DisplayData(*Bill, false);
  ShowActive(&form);
  form.SwitchPage(0);
  form.SwitchPage(1);
  ASSERT_EQ(form.Step(), 1);
  // These are copies of what the bill holds, so an exact comparison is right even for the double:
  // a refused entry must not write the factor at all.
  const double factor = Bill->GetEqualizationFactorCurrent();
  const int32_t equalized = Bill->GetEqualizedCurrent();
  const std::string levies = Lines();
  const std::string shown = form.edtEqFactor->text().toStdString();
  form.edtEqFactor->setFocus();
  form.edtEqFactor->selectAll();
  // Queued before the keys because the refusal is raised while the Tab key is being handled.
  Dialogs.QueueMessageAnswer(mrOk);
  QTest::keyClick(form.edtEqFactor, Qt::Key_Delete);
  QTest::keyClick(form.edtEqFactor, Qt::Key_Tab);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "'' is not a valid floating point value");
  EXPECT_EQ(form.edtEqFactor->text().toStdString(), shown);
  EXPECT_EQ(QApplication::focusWidget(), form.edtEqFactor);
  EXPECT_EQ(Bill->GetEqualizationFactorCurrent(), factor);
  EXPECT_EQ(Bill->GetEqualizedCurrent(), equalized);
  EXPECT_EQ(Lines(), levies);
}

// Follows the grid's mode through the steps: read-only on steps 0 and 1, editable on step 2, and
// read-only again with its editor panel hidden after going back.
TEST_F(EditTaxBillTest, TheGridIsEditableOnlyOnItsStep) {
  EditBill();
  TQVEditTaxBillForm form(*Rules);
  form.DisplayData(*Bill, false);
  form.SwitchPage(0);
  EXPECT_EQ(form.lvTaxDetail->Mode(), mReadOnly);
  form.SwitchPage(1);
  EXPECT_EQ(form.lvTaxDetail->Mode(), mReadOnly);
  form.SwitchPage(1);
  EXPECT_EQ(form.lvTaxDetail->Mode(), mEdit);
  // isHidden tells whether the widget itself was hidden. The form is never shown in this test, so
  // isVisible would be false whatever the wizard did.
  EXPECT_FALSE(form.lvTaxDetail->ComponentPanel()->isHidden());
  EXPECT_EQ(form.lvTaxDetail->ItemIndex(), 0);
  form.SwitchPage(-1);
  EXPECT_EQ(form.lvTaxDetail->Mode(), mReadOnly);
  EXPECT_TRUE(form.lvTaxDetail->ComponentPanel()->isHidden());
  EXPECT_EQ(form.lvTaxDetail->RowHeight(), 25);
}

// "Track Bankruptcies" is a Y/N flag: the edit shows the flag for every
// spelling the bill view takes, stored by this program or another.
TEST_F(EditTaxBillTest, TheBankruptcyFlagShowsWheneverBankruptciesAreTracked) {
  // Y and YES count in either case, but the whole text must match: "Yes." with its period is taken
  // as no, and so is an empty value.
  const struct {
    const char* stored;
    bool shown;
  } cases[] = {{"Y", true}, {"y", true}, {"YES", true}, {"yes", true}, {"N", false}, {"Yes.", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // The statement inserts the option if it has no row yet and otherwise overwrites it, so each
    // case replaces the value of the one before.
    Commit(
        std::string("update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.TBC.BILLINGTYPE', '") +
        c.stored + "') matching (OPTIONNAME)");
    EditBill();
    // A new form is built for each case after the option is stored. The flag is already set by the
    // constructor, with no DisplayData call.
    TQVEditTaxBillForm form(*Rules);
    EXPECT_EQ(!form.chkBankruptcy->isHidden(), c.shown);
  }
}

// Adding a levy the bill already has offers to recalculate it; Yes drops the typed 80.00 and
// brings back the computed 79.16.
TEST_F(EditTaxBillTest, ReAddingALevyAsksToRecalculate) {
  EditBill();
  TQVEditTaxBillForm form(*Rules);
  form.DisplayData(*Bill, false);
  form.SwitchPage(0);
  form.SwitchPage(1);
  form.SwitchPage(1);
  ASSERT_TRUE(form.LevyAmountEdited(3, "80.00"));
  Dialogs.QueueMessageAnswer(mrYes);
  // The grid's row key is the levy's tax ID, so this adds the same TWP levy that row 3 already
  // shows.
  form.OnAddLevy(Bill->Details().LineOfTaxID(static_cast<int32_t>(form.lvTaxDetail->RowKey(3)))->GetTaxid());
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_NE(Dialogs.Messages()[0].Message.find(". Do you wish to recalculate the amount ?"), std::string::npos);
  EXPECT_EQ(Grid(form, 4), "$375.50 $45.00 $898.76 $79.16");
}

TEST_F(EditTaxBillTest, StepChecksAndExemptionTypeThirteen) {
  EditBill();
  // Set before the form is built, so the wizard opens on a bill that already has this exemption;
  // its type, percent and fee choice are then locked.
  Bill->SetTaxexemptionidCurrent(XNPHPTaxExemptionID);
  TQVEditTaxBillForm form(*Rules);
  form.DisplayData(*Bill, false);
  form.SwitchPage(0);
  EXPECT_FALSE(form.cbExemptionType->isEnabled());
  EXPECT_TRUE(form.cbExemptionType->ReadOnly());
  EXPECT_FALSE(form.edtPercent->isEnabled());
  EXPECT_FALSE(form.chkAdminFeeApplies->isEnabled());

  // A unit without the bill's period is refused, shown, and put back.
  form.cbTaxUnit->SetKeyValue("020");
  Dialogs.QueueMessageAnswer(mrOk);
  // Emitting the signal runs the box's exit check without showing the form or moving the focus.
  emit form.cbTaxUnit->OnBeforeExit();
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message.rfind("Tax unit 020 is not yet defined for period W24.", 0), 0u);
  EXPECT_EQ(form.cbTaxUnit->GetKeyValue(), "010");
  EXPECT_EQ(Bill->GetTaxunit(), "010");

  // A blank school and class keep step 0 with one error box.
  form.cbSchool->setCurrentIndex(-1);
  form.cbPropertyClass->setCurrentIndex(-1);
  Dialogs.QueueMessageAnswer(mrOk);
  // Unlike the direct SwitchPage calls above, this goes through the step's checks. Both faults
  // must come in one box, as only one answer is queued.
  form.ForwardClick();
  EXPECT_EQ(form.Step(), 0);
  ASSERT_EQ(Dialogs.Messages().size(), 2u);
  EXPECT_NE(Dialogs.Messages()[1].Message.find("A valid school code is required"), std::string::npos);
  EXPECT_NE(Dialogs.Messages()[1].Message.find("A valid property class is required"), std::string::npos);
}

// A unit or district typed that names none (the box then chooses none) is
// refused in words and the bill's own code shows again; a blank school is
// left to the step's check.
TEST_F(EditTaxBillTest, ACodeTypedThatNamesNoneIsRefusedAndPutBack) {
  EditBill();
  TQVEditTaxBillForm form(*Rules);
  form.DisplayData(*Bill, false);
  form.SwitchPage(0);
  const std::string school = form.cbSchool->GetKeyValue();
  // The same steps are run on both boxes, so the count of messages is taken anew for each and
  // compared with one more.
  for (TQORTestCustomComboBox* combo : {form.cbTaxUnit, form.cbSchool}) {
    SCOPED_TRACE(combo->objectName().toStdString());
    const std::string before = combo->GetKeyValue();
    const size_t told = Dialogs.Messages().size();
    // The index goes first: in an editable Qt combo, setting it to -1 clears the text, which would
    // wipe "Pear" if it were typed before.
    combo->setCurrentIndex(-1);
    combo->setEditText("Pear");
    Dialogs.QueueMessageAnswer(mrOk);
    emit combo->OnBeforeExit();
    ASSERT_EQ(Dialogs.Messages().size(), told + 1);
    EXPECT_EQ(Dialogs.Messages().back().Message, InvalidComboRecordMessage);
    EXPECT_EQ(combo->GetKeyValue(), before);
  }
  EXPECT_EQ(Bill->GetTaxunit(), "010");
  EXPECT_EQ(Bill->GetSchooldistrict(), school);

  const size_t told = Dialogs.Messages().size();
  // No text is left in the box this time, and that is the whole difference from "Pear": a blank
  // passes the exit check silently and stays blank.
  form.cbSchool->setCurrentIndex(-1);
  emit form.cbSchool->OnBeforeExit();
  EXPECT_EQ(Dialogs.Messages().size(), told);
  EXPECT_EQ(form.cbSchool->ItemIndex(), -1);
}

// On this date a bill may allow two billing cycles or only one. With two the clerk must choose;
// with one the wizard shows its name and chooses it by itself.
TEST_F(EditTaxBillTest, PastSettlementTheCycleIsChosenOnlyWhenThereIsAChoice) {
  Store().SetTestDate(EncodeDate(2025, 3, 5));
  {
    SCOPED_TRACE("regular and post-settlement allowed");
    EditBill();
    TQVEditTaxBillForm form(*Rules);
    form.DisplayData(*Bill, false);
    form.SwitchPage(0);
    EXPECT_FALSE(form.cbBillingCycle->isHidden());
    // No cycle is preselected, so the clerk cannot pass the step on a default; the first Next is
    // refused for that reason.
    EXPECT_EQ(form.cbBillingCycle->currentIndex(), -1);
    Dialogs.QueueMessageAnswer(mrOk);
    form.ForwardClick();
    EXPECT_EQ(form.Step(), 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "A valid billing cycle is required");
    form.cbBillingCycle->SetKeyValue("2");
    form.ForwardClick();
    EXPECT_EQ(form.Step(), 1);
    EXPECT_EQ(Rules->GetEditBillingCycle(), TBillingCycle::bcPostSettlement);
    // Ends this edit before the next block starts another on the same bill.
    Rules->CancelEdit();
  }
  {
    SCOPED_TRACE("an edit after settlement already made: post-settlement only");
    // A settlement levy that differs on one line is enough to make the bill count as edited after
    // settlement, which leaves only the post-settlement cycle.
    Commit("update TAXBILLDETAILS set LEVY_SETTLEMENT = 70 where TAXBILLID = 1 and TAXID = 103");
    EditBill();
    TQVEditTaxBillForm form(*Rules);
    form.DisplayData(*Bill, false);
    form.SwitchPage(0);
    SaveScreenshot(&form, "edit_tax_bill_single_cycle");
    EXPECT_TRUE(form.cbBillingCycle->isHidden());
    EXPECT_EQ(form.lblBillingCycle->text().toStdString(), "Post-Settlement");
    form.ForwardClick();
    EXPECT_EQ(form.Step(), 1) << "the single cycle stays chosen";
    Rules->CancelEdit();
  }
}

// Goes through the wizard without changing a value. The edit still counts as finished, so
// EditTaxBill returns true, but with no receipt there is nothing to confirm.
TEST_F(EditTaxBillTest, AnEditWithoutReceiptsShowsNoConfirmation) {
  DriveNextModal([&](QWidget* dialog) {
    auto& form = *dynamic_cast<TQVEditTaxBillForm*>(dialog);
    form.ForwardClick();
    form.ForwardClick();
    // Anything shown after Finish would be the confirmation.
    DriveNextModal([](QWidget* shown) { ADD_FAILURE() << shown->windowTitle().toStdString() << " was shown"; });
    form.ForwardClick();
  });
  EXPECT_TRUE(EditTaxBill(1));
  // True means the failing callback set before Finish was still waiting, so no further dialog
  // opened to use it.
  EXPECT_TRUE(DropPendingModals()) << "nothing followed the wizard";
  EXPECT_EQ(ReceiptCount(), "0");
}

}  // namespace
