/*
 * Drives the split tax bill wizard through its three steps: the child parcel and owner, the
 * property values, and the amounts of the levy lines. Some tests open the form directly over a
 * bill in split mode and check its fields, focus and messages. Others call SplitTaxBill and steer
 * the dialogs it opens through handlers registered beforehand, then read receipts and values from
 * the database. Answers to message boxes are queued before the action that raises them, and
 * Shown() lists the messages in the order they appeared.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "cashiering/screens/receipt_confirmation.h"
#include "cashiering/screens/split_tax_bill.h"
#include "cashiering/screens/split_tax_bill_form.h"
#include "cashiering/screens/split_tax_bill_frame.h"
#include "cashiering/screens/split_tax_bill_levy_list.h"
#include "data/models/prefixed_tables/qv_contacts.h"
#include "data/storage/storage.h"
#include "ground/values/tdatetime.h"
#include "parcels/screens/contact_select_frame.h"
#include "support/framework/screens/ui_test_support.h"
#include "tax_bill_wizard_fixture.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "taxrules/rules/taxbills/tax_bill_split_info.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/mask_edit.h"

namespace {

// The worked examples' bill split through the wizard: 12-345-2 has owners on
// file, 12-345-9 is a new parcel; ANN PINE is a contact without parcels.
class SplitTaxBillTest : public TaxBillWizardTest {
 protected:
  void SetUp() override {
    // The base class goes first, because the inserts below need its database.
    TaxBillWizardTest::SetUp();
    InitializeINIFilename(std::string(TAX_SOURCE_DIR) + "/resources/nameaddr.ini");
    Commit("insert into QV_CONTACTS (CONTACTID, SORTNAME, LASTNAME) values (501, 'LAKE OWNER', 'LAKE')");
    // Makes contact 501 the owner of 12-345-2. Contact 502 below gets no parcel, so only the owner
    // selector can bring it into a split.
    Commit("execute procedure PARCEL_NAMES.SET_NAME('12-345-2', 'OWNER', 501, timestamp '2021-01-01 00:00:00')");
    Commit(
        "insert into QV_CONTACTS (CONTACTID, SORTNAME, LASTNAME, FIRSTNAME) values (502, 'PINE ANN', 'PINE', "
        "'ANN')");
  }
  void TearDown() override {
    TaxBillWizardTest::TearDown();
    // Releases the cache behind the INI file named in SetUp, after the base class has finished its
    // own teardown.
    FreeParserINICache();
  }

  // A form over the bill in split mode, shown.
  std::unique_ptr<TQVTaxBillSplitScreen1Form> OpenForm() {
    // Rules and Bill are usable only after LoadBill, and the split has to begin before the form
    // displays the rules. The form is shown active because the tests check keyboard focus. The
    // caller owns it.
    LoadBill();
    Rules->BeginSplit();
    auto form = std::make_unique<TQVTaxBillSplitScreen1Form>();
    form->DisplayData(*Rules);
    ShowActive(form.get());
    return form;
  }
  static void EnterChild(TQVTaxBillSplitScreen1Form& form, const char* keys) {
    EnterParcelNbr(form.frmSplit->edtChildParcel, keys);
  }
  static void EnterValue(TQVTaxBillSplitScreen1Frame& frame, TQORTestCurrencyEditv3* edit, const char* text) {
    edit->SetText(text);
    // The handler is called directly in place of leaving the field, so the rules take the value at
    // once without any key events.
    EXPECT_TRUE(frame.ChildValueEdited(edit)) << text;
  }
  std::string ChildColumn(const TQVTaxBillSplitScreen1Form& form) const {
    const TQVSplitLevyList& list = *form.frmSplit->lvTaxDetail;
    std::string text;
    // Joins the child amounts in row order with blanks, so one comparison covers the column, as in
    // "$90.25 $0.00 $216.00 $19.02".
    for (int row = 0; row < list.rowCount(); ++row)
      text += (row ? " " : "") + list.item(row, TQVSplitLevyList::slcChild)->text().toStdString();
    return text;
  }
};

TEST_F(SplitTaxBillTest, NextWaitsForAnAcceptedChildWhoseOwnersLockTheSelector) {
  auto form = OpenForm();
  TQVTaxBillSplitScreen1Frame& frame = *form->frmSplit;
  EXPECT_EQ(form->windowTitle().toStdString(), "Split Tax Bill - General Information");
  EXPECT_FALSE(form->btnNext->isEnabled());
  EXPECT_TRUE(form->btnBack->isHidden());
  EXPECT_TRUE(form->btnSplitAgain->isHidden());

  // A new parcel: the clerk must name an owner.
  EnterChild(*form, "12-345-9");
  EXPECT_TRUE(form->btnNext->isEnabled());
  EXPECT_TRUE(frame.frmChildOwner->isEnabled());
  // Next is enabled although the owner is missing; the refusal comes as a message on the click, so
  // its answer is queued first.
  Dialogs.QueueMessageAnswer(mrOk);
  form->ForwardClick();
  EXPECT_EQ(frame.Step(), 0);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "An Owner (or Unknown) must be specified");
  EXPECT_TRUE(frame.frmChildOwner->edtFullName->hasFocus());
  QTest::keyClicks(frame.frmChildOwner->edtFullName, "PINE ANN");
  // Return makes the choice: the typed sort name finds contact 502, and the split info holds it
  // from here on.
  QTest::keyClick(frame.frmChildOwner->edtFullName, Qt::Key_Return);
  ASSERT_NE(Bill->GetSplitInfo().GetOwnerContact(), nullptr);
  EXPECT_EQ(Bill->GetSplitInfo().GetOwnerContact()->GetContactid(), 502);
  EXPECT_FALSE(Bill->GetSplitInfo().GetNameAutoFormat() || Bill->GetSplitInfo().GetAddressAutoFormat())
      << "only a new bill formats names and addresses";
  form->ForwardClick();
  EXPECT_EQ(frame.Step(), 1);
  // Returns to the first step, where a different child parcel replaces both the first one and its
  // chosen owner.
  form->btnBack->click();

  // A parcel with owners brings its owner and locks the choice.
  EnterChild(*form, "12-345-2");
  EXPECT_FALSE(frame.frmChildOwner->isEnabled());
  EXPECT_EQ(Bill->GetSplitInfo().GetOwnerContact()->GetContactid(), 501);
  EXPECT_NE(frame.frmChildOwner->edtFullName->text().toStdString().find("LAKE"), std::string::npos);
  SaveScreenshot(form.get(), "split_tax_bill_step0");
  form->ForwardClick();
  EXPECT_EQ(frame.Step(), 1);
  EXPECT_EQ(frame.lblChildParcel->text().toStdString(), "12-345-2");
  EXPECT_EQ(form->windowTitle().toStdString(), "Split Tax Bill - Property Values Information");
}

TEST_F(SplitTaxBillTest, ARefusedChildIsAFieldErrorUnlessTheClerkIsCancelling) {
  auto form = OpenForm();
  TQVTaxBillSplitScreen1Frame& frame = *form->frmSplit;
  // 12-999-1 lies in another tax unit, so leaving the field raises an error message that has to be
  // answered.
  Dialogs.QueueMessageAnswer(mrOk);
  EnterChild(*form, "12-999-1");
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("The Child Parcel must be in the same Tax Unit as the Parent Parcel."), std::string::npos);
  EXPECT_FALSE(form->btnNext->isEnabled());
  EXPECT_TRUE(frame.edtChildParcel->hasFocus());

  // Four digits are an incomplete number, which would bring up a message if focus went anywhere
  // but Cancel. The count stays at the one message from above, while Next remains disabled.
  TypeParcelNbr(frame.edtChildParcel, "1234");
  form->btnCancel->setFocus();
  EXPECT_EQ(Shown().size(), 1u) << "nothing shown on the way to Cancel";
  EXPECT_FALSE(form->btnNext->isEnabled());
  // Ends the edit that OpenForm began, since the test leaves the wizard without finishing it.
  Rules->CancelEdit();
}

TEST_F(SplitTaxBillTest, TheChildParcelEditTakesThePartialMaskOfTheOptions) {
  auto form = OpenForm();
  TQVTaxBillSplitScreen1Frame& frame = *form->frmSplit;
  TQORMaskEdit* edit = frame.edtChildParcel;
  ASSERT_EQ(QApplication::focusWidget(), edit);
  // The mask has six places, in groups of two, three and one. Five digits therefore leave the last
  // group open.
  EXPECT_EQ(edit->MaskedText().toStdString(), "  -   - ");

  // One short of its last position, the number is incomplete; the edit
  // shows the stored number again, ready for typing from its start.
  TypeParcelNbr(edit, "12345");
  EXPECT_EQ(edit->MaskedText().toStdString(), "12-345- ") << "the literals are skipped while typing";
  Dialogs.QueueMessageAnswer(mrOk);
  QTest::keyClick(edit, Qt::Key_Tab);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "Incomplete child parcel number not allowed.");
  EXPECT_FALSE(form->btnNext->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), edit);
  // No child has been accepted yet, so the stored number the edit goes back to is blank.
  EXPECT_TRUE(edit->IsBlank());
  EXPECT_EQ(edit->cursorPosition(), 0);

  // Digits alone make the number of the child on file.
  EnterParcelNbr(edit, "123452");
  EXPECT_TRUE(form->btnNext->isEnabled());
  EXPECT_EQ(Bill->GetSplitInfo().GetParcelNbr(), "12-345-2");
  form->ForwardClick();
  EXPECT_EQ(frame.lblChildParcel->text().toStdString(), "12-345-2");
  Rules->CancelEdit();
}

TEST_F(SplitTaxBillTest, DecliningTheValueWarningKeepsStepOneOnTheChildTaxable) {
  auto form = OpenForm();
  TQVTaxBillSplitScreen1Frame& frame = *form->frmSplit;
  EnterChild(*form, "12-345-2");
  form->ForwardClick();
  ASSERT_EQ(frame.Step(), 1);
  // Only the taxable value moves, so the child's equalized value is still too low for it and Next
  // will ask. The parent keeps 83,217 less 20,000, which is 63,217.
  EnterValue(frame, frame.edtChildTaxable, "20000");
  EXPECT_EQ(frame.edtTaxable[1]->text().toStdString(), "$63,217");
  // 328.52 is the child's 90.25, 216.00 and 19.02 plus the 3.25 that also appears on the receipts
  // of the split-again test.
  EXPECT_EQ(frame.lblTotalBill[2]->text().toStdString(), "$328.52");
  SaveScreenshot(form.get(), "split_tax_bill_step1");
  // No means the clerk wants to correct the value: the step stays and focus goes to the field in
  // question.
  Dialogs.QueueMessageAnswer(mrNo);
  form->ForwardClick();
  EXPECT_EQ(frame.Step(), 1);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("Taxable value is greater than the Equalized Value."), std::string::npos);
  EXPECT_TRUE(frame.edtChildTaxable->hasFocus());

  // Assessed value moved along lifts the child's equalized value.
  EnterValue(frame, frame.edtChildAssessed, "25000");
  form->ForwardClick();
  EXPECT_EQ(frame.Step(), 2);
  // The count is still one, so the warning did not come back once 25,000 of assessed value had
  // moved.
  EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(SplitTaxBillTest, TheChildAmountIsTypedOverItsCellAndReadAsMoney) {
  auto form = OpenForm();
  TQVTaxBillSplitScreen1Frame& frame = *form->frmSplit;
  EnterChild(*form, "12-345-2");
  form->ForwardClick();
  // Assessed value goes first and is the larger, so the taxable value raises no warning on the way
  // to step two.
  EnterValue(frame, frame.edtChildAssessed, "25000");
  EnterValue(frame, frame.edtChildTaxable, "20000");
  form->ForwardClick();
  ASSERT_EQ(frame.Step(), 2);
  EXPECT_EQ(form->btnNext->text().toStdString(), "&Finish");
  EXPECT_TRUE(form->btnSplitAgain->isEnabled());
  TQVSplitLevyList& list = *frame.lvTaxDetail;
  EXPECT_EQ(ChildColumn(*form), "$90.25 $0.00 $216.00 $19.02");
  SaveScreenshot(form.get(), "split_tax_bill_step2");

  // A digit typed on the list starts the selected row's child amount.
  list.setCurrentCell(1, 0);
  list.setFocus();
  // The key goes to the list, which must pass it on to the edit it opens. With the 0 typed next
  // the amount reads 10; a lost first digit would leave zero.
  QTest::keyClick(&list, Qt::Key_1);
  EXPECT_TRUE(list.edtChildAmount->hasFocus());
  QTest::keyClicks(list.edtChildAmount, "0");
  QTest::keyClick(list.edtChildAmount, Qt::Key_Return);
  EXPECT_EQ(ChildColumn(*form), "$90.25 $10.00 $216.00 $19.02");
  // The row holds 45.00 in all: 10.00 for the child and 35.00 for the parent.
  EXPECT_EQ(list.item(1, TQVSplitLevyList::slcRemaining)->text().toStdString(), "$35.00");
  EXPECT_EQ(list.currentRow(), 2) << "Enter moves to the next row";
  EXPECT_TRUE(list.hasFocus());

  // A shown negative amount stays negative, and the rules refuse it.
  list.setCurrentCell(1, 0);
  list.edtChildAmount->setFocus();
  list.edtChildAmount->selectAll();
  // Parentheses mean a negative amount, here -12.00. The refused entry is undone to $10.00, and
  // neither the row nor the focus moves on with the Down key.
  QTest::keyClicks(list.edtChildAmount, "($12.00)");
  Dialogs.QueueMessageAnswer(mrOk);
  QTest::keyClick(list.edtChildAmount, Qt::Key_Down);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "Amount cannot exceed parent, or be negative");
  EXPECT_EQ(list.edtChildAmount->text().toStdString(), "$10.00");
  EXPECT_EQ(list.currentRow(), 1);
  EXPECT_TRUE(list.edtChildAmount->hasFocus());

  // Enter on the last row keeps it.
  list.setCurrentCell(3, 0);
  list.edtChildAmount->setFocus();
  list.edtChildAmount->selectAll();
  QTest::keyClicks(list.edtChildAmount, "19.00");
  QTest::keyClick(list.edtChildAmount, Qt::Key_Return);
  EXPECT_EQ(ChildColumn(*form), "$90.25 $10.00 $216.00 $19.00");
  EXPECT_EQ(list.currentRow(), 3);

  // Everything moved: nothing is left to split again.
  form->btnBack->click();
  // 90,000 and 83,217 are the parent's full assessed and taxable values, so the parent is left
  // with nothing.
  EnterValue(frame, frame.edtChildAssessed, "90000");
  EnterValue(frame, frame.edtChildTaxable, "83217");
  form->ForwardClick();
  ASSERT_EQ(frame.Step(), 2);
  EXPECT_FALSE(form->btnSplitAgain->isEnabled());
  Rules->CancelEdit();
}

TEST_F(SplitTaxBillTest, SplitAgainCommitsAndReopensWithoutTheSettlementQuestion) {
  // On this date the tax period is in the settlement cycle, which raises the question answered
  // below.
  Store().SetTestDate(EncodeDate(2025, 3, 5));
  Dialogs.QueueMessageAnswer(mrYes);  // the settlement question, once
  std::string firstReceipts;
  bool secondPassOpened = false;
  // Each handler is registered before the click that opens its dialog, because that click does not
  // return while the dialog is open. So the confirmation's handler is set before Split Again is
  // clicked, and the second pass's before the confirmation closes. The locals captured by
  // reference outlive the handlers, which run inside SplitTaxBill.
  DriveNextModal([&](QWidget* dialog) {
    auto& form = *dynamic_cast<TQVTaxBillSplitScreen1Form*>(dialog);
    TQVTaxBillSplitScreen1Frame& frame = *form.frmSplit;
    EnterChild(form, "12-345-2");
    form.ForwardClick();
    EnterValue(frame, frame.edtChildAssessed, "25000");
    EnterValue(frame, frame.edtChildTaxable, "20000");
    form.ForwardClick();
    ASSERT_TRUE(form.btnSplitAgain->isEnabled());
    DriveNextModal([&](QWidget* confirmation) {
      firstReceipts = dynamic_cast<TQVTaxReceiptConfirmationForm&>(*confirmation).frameConfirmations->ReceiptIDs();
      DriveNextModal([&](QWidget* again) {
        auto& second = *dynamic_cast<TQVTaxBillSplitScreen1Form*>(again);
        secondPassOpened = true;
        // The parent had 90,000 and gave 25,000 to the child, so the second pass starts from the
        // committed bill.
        EXPECT_EQ(second.frmSplit->edtAssessed[0]->text().toStdString(), "$65,000") << "the reduced parent";
        second.btnCancel->click();
      });
      confirmation->close();
    });
    form.btnSplitAgain->click();
  });
  // Cancelling the second pass does not change the answer, since the first split was committed.
  EXPECT_TRUE(SplitTaxBill(1));
  // The checks inside a handler are skipped silently if its dialog does not open, so the flag
  // proves that the second pass took place.
  EXPECT_TRUE(secondPassOpened);
  ASSERT_EQ(Shown().size(), 1u) << "asked once";
  EXPECT_EQ(Shown()[0], "This tax period is in the Settlement Cycle. Do you still want to record a change?");

  // The first split stays: the parent's receipt takes back, the child's gives.
  const std::string parent = Lookup("select min(TAXRECEIPTID) from QV_JXTAXRECEIPTS").value_or("");
  const std::string child = Lookup("select max(TAXRECEIPTID) from QV_JXTAXRECEIPTS").value_or("");
  EXPECT_EQ(firstReceipts, parent + "," + child);
  // The two receipts mirror each other line by line and add up to zero. The row whose child amount
  // was $0.00 leaves no figure on either.
  EXPECT_EQ(CommitReceiptLines(std::stoi(parent)), "3.25 90.25 216.00 19.02");
  EXPECT_EQ(CommitReceiptLines(std::stoi(child)), "-3.25 -90.25 -216.00 -19.02");
  EXPECT_EQ(Lookup("select ASSESSED_CURRENT from TAXBILLS where TAXBILLID = 1"), "65000");
}

// A child that takes the whole value leaves nothing to split again.
TEST_F(SplitTaxBillTest, SplitAgainIsOffWhenTheChildTakesTheWholeValue) {
  auto form = OpenForm();
  TQVTaxBillSplitScreen1Frame& frame = *form->frmSplit;
  EnterChild(*form, "12-345-2");
  form->ForwardClick();
  ASSERT_EQ(frame.Step(), 1);
  ASSERT_TRUE(frame.edtChildAssessed->hasFocus());
  // Real key presses are used here instead of EnterValue, so that selecting, typing and Return are
  // tested too. Assessed comes first, as the taxable value is measured against the equalized one.
  for (TQORTestCurrencyEditv3* edit : {frame.edtChildAssessed, frame.edtChildTaxable}) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, edit == frame.edtChildAssessed ? "90000" : "83217");
    QTest::keyClick(edit, Qt::Key_Return);
  }
  EXPECT_EQ(frame.edtAssessed[1]->text().toStdString(), "$0");
  EXPECT_EQ(frame.edtTaxable[1]->text().toStdString(), "$0");
  form->ForwardClick();
  ASSERT_EQ(frame.Step(), 2);
  EXPECT_TRUE(form->btnSplitAgain->isVisible());
  EXPECT_FALSE(form->btnSplitAgain->isEnabled());
  EXPECT_EQ(form->btnNext->text().toStdString(), "&Finish");

  // Back on the values, the child gives some back: it may be split again.
  form->btnBack->click();
  frame.edtChildTaxable->setFocus();
  QTest::keyClick(frame.edtChildTaxable, Qt::Key_A, Qt::ControlModifier);
  // The parent gets back 83,217 less 80,000, or 3,217 of taxable value, which is enough to allow
  // another split.
  QTest::keyClicks(frame.edtChildTaxable, "80000");
  QTest::keyClick(frame.edtChildTaxable, Qt::Key_Return);
  form->ForwardClick();
  ASSERT_EQ(frame.Step(), 2);
  EXPECT_TRUE(form->btnSplitAgain->isEnabled());
  EXPECT_TRUE(Shown().empty());
}

TEST_F(SplitTaxBillTest, AFailedSecondSplitKeepsTheFirstAndStillAnswersCommitted) {
  // Fills the wizard up to its last step and leaves the final click to the caller. It serves both
  // passes, because the reduced parent's 65,000 and 63,217 still cover the 25,000 and 20,000
  // entered again.
  const auto firstSplit = [this](QWidget* dialog) {
    auto& form = *dynamic_cast<TQVTaxBillSplitScreen1Form*>(dialog);
    EnterChild(form, "12-345-2");
    form.ForwardClick();
    EnterValue(*form.frmSplit, form.frmSplit->edtChildAssessed, "25000");
    EnterValue(*form.frmSplit, form.frmSplit->edtChildTaxable, "20000");
    form.ForwardClick();
  };
  DriveNextModal([&](QWidget* dialog) {
    firstSplit(dialog);
    DriveNextModal([&](QWidget* confirmation) {
      DriveNextModal([&](QWidget* again) {
        firstSplit(again);
        // Another user changed the bill meanwhile: the commit fails.
        Commit("update TAXBILLS set LASTEDITDATE = timestamp '2025-02-09 10:00:00' where TAXBILLID = 1");
        Dialogs.QueueMessageAnswer(mrOk);
        dynamic_cast<TQVTaxBillSplitScreen1Form&>(*again).ForwardClick();
      });
      confirmation->close();
    });
    dynamic_cast<TQVTaxBillSplitScreen1Form&>(*dialog).btnSplitAgain->click();
  });
  // The answer tells whether anything was committed, and the first split was.
  EXPECT_TRUE(SplitTaxBill(1));
  ASSERT_EQ(Shown().size(), 1u) << "the failed commit is shown";
  // Two receipts are the first split's pair. A second split would also have lowered the taxable
  // value by another 20,000, to 43,217.
  EXPECT_EQ(ReceiptCount(), "2");
  EXPECT_EQ(Lookup("select TAXABLE_CURRENT from TAXBILLS where TAXBILLID = 1"), "63217");
}

TEST_F(SplitTaxBillTest, APreLevySplitShowsNoConfirmation) {
  Store().SetTestDate(EncodeDate(2024, 11, 20));
  Dialogs.QueueMessageAnswer(mrYes);  // the tax-roll date question
  DriveNextModal([&](QWidget* dialog) {
    auto& form = *dynamic_cast<TQVTaxBillSplitScreen1Form*>(dialog);
    EnterChild(form, "12-345-2");
    form.ForwardClick();
    EnterValue(*form.frmSplit, form.frmSplit->edtChildAssessed, "25000");
    EnterValue(*form.frmSplit, form.frmSplit->edtChildTaxable, "20000");
    form.ForwardClick();
    // Registered only to catch a dialog that should not appear: any window opened after the final
    // click runs it and fails the test.
    DriveNextModal([](QWidget* shown) { ADD_FAILURE() << shown->windowTitle().toStdString() << " was shown"; });
    form.ForwardClick();
  });
  EXPECT_TRUE(SplitTaxBill(1));
  // True means the handler above was still waiting, so no dialog used it. The call also removes
  // it, which keeps it from reaching a later dialog.
  EXPECT_TRUE(DropPendingModals()) << "nothing followed the wizard";
  // The bill's values change, from 83,217 to 63,217, yet no receipts are made.
  EXPECT_EQ(ReceiptCount(), "0");
  EXPECT_EQ(Lookup("select TAXABLE_CURRENT from TAXBILLS where TAXBILLID = 1"), "63217");
}

TEST_F(SplitTaxBillTest, NoToTheSettlementQuestionSplitsNothing) {
  Store().SetTestDate(EncodeDate(2025, 3, 5));
  Dialogs.QueueMessageAnswer(mrNo);
  // The question comes before the wizard, so No ends the call with nothing opened and no handler
  // is needed.
  EXPECT_FALSE(SplitTaxBill(1));
  EXPECT_EQ(ReceiptCount(), "0");
  // False here, unlike in the test above, because this test registered no handler.
  EXPECT_FALSE(DropPendingModals());
}

}  // namespace
