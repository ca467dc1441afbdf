/*
 * Drives the tax unit control entry frame through a real widget tree against fixture data,
 * covering validation, typing limits, confirmations, saving, copying the roll date to other units,
 * and control visibility and enabling. A test loads unit 010's row into the frame, changes widgets
 * directly, then calls the frame method under test and checks its result, the focus, the messages
 * shown or the stored row. The fixture swaps in a scripted dialog service, so an answer has to be
 * queued before the call that asks for it. The storage date is pinned to 01/15/2024 because the
 * roll date question depends on it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/model/custom_models.h"
#include "framework/rules/business_rule_errors.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxperiods/rules/tax_period_fixture.h"
#include "taxperiods/rules/tax_period_unit.h"
#include "taxperiods/rules/tax_period_unit_search.h"
#include "taxperiods/screens/tax_unit_control_frame.h"
#include "ui/controls/calendar_edit.h"
#include "ui/widgets/entry_refusal.h"

namespace {

// Keeps the previous dialog service and puts it back in TearDown, since the scripted one is a
// member of this fixture and dies with it. The pinned date is reset there too, before the base
// class tears down.
class TaxUnitControlFrameTest : public TaxPeriodFixture {
 protected:
  void SetUp() override {
    TaxPeriodFixture::SetUp();
    FPrevious = SetDialogService(&Dialogs);
    Store().SetTestDate(EncodeDate(2024, 1, 15));
  }
  void TearDown() override {
    Store().SetTestDate(0);
    SetDialogService(FPrevious);
    TaxPeriodFixture::TearDown();
  }
  // Unit 010's W23 row (tax roll date 12/01/2023, active on the test date).
  TTaxPeriodUnit& Row010() {
    // The returned row belongs to the search's models, so the search is kept in a member. Calling
    // this again replaces that search and ends the life of a reference returned earlier; take one
    // reference and reuse it when a test needs the row after loading.
    search = std::make_unique<TVNSTaxPeriodUnitSearch>(Store());
    search->Filter("TaxPeriod = 'W23' and TaxUnit = '010'", "TaxPeriod");
    return *TViewTaxPeriodUnits::GetItem(*search->Models, 0);
  }

  TScriptedDialogService Dialogs;
  std::unique_ptr<TVNSTaxPeriodUnitSearch> search;

 private:
  IDialogService* FPrevious = nullptr;
};

TEST_F(TaxUnitControlFrameTest, ARefusedEntryIsFocusedWithItsMessage) {
  TQVTaxUnitControlFrame frame;
  frame.LoadData(Row010());
  frame.show();
  // Keyboard focus is only reported for an active window, so the focus check in the loop below
  // depends on this.
  ShowActive(&frame);
  EXPECT_EQ(frame.edtInterestRate->text().toStdString(), "1.000");
  EXPECT_EQ(frame.edtTaxRollDate->text().toStdString(), "12/01/2023");
  EXPECT_EQ(frame.memoSendPaymentTo->toPlainText().toStdString(), "Treasurer 010\nPO Box 010\nTown MI\n");
  SaveScreenshot(&frame, "tax_unit_control_frame");
  struct Case {
    std::function<void()> change;
    QWidget* focused;
    const char* message;
  };
  // Each case breaks one rule of a valid row and names the widget that should take the focus. The
  // interest date case uses 12/01/2023, the roll date itself, so equality is already refused.
  const Case cases[] = {
      {[&] { frame.memoSendPaymentTo->setPlainText("  "); }, frame.memoSendPaymentTo,
       "The Tax Bill Payment Address may not be blank."},
      {[&] { frame.edtPenaltyRate->setText("-1"); }, frame.edtPenaltyRate,
       "The Penalty Rate may not be less than zero."},
      {[&] { frame.edtInterestDate->SetDate(EncodeDate(2023, 12, 1)); }, frame.edtInterestDate,
       "The Interest Date may not be less than the Tax Roll Date."},
      {[&] { frame.edtPenaltyDate->SetDate(0); }, frame.edtPenaltyDate,
       "The Penalty Date may not be blank when you have a penalty rate."},
      {[&] { frame.edtDefermentDate->SetDate(0); }, frame.edtDefermentDate,
       "Deferment expire date must be after penalty or interest date."},
  };
  for (const Case& c : cases) {
    // Reloading undoes the previous case's change; otherwise an earlier error could be reported in
    // place of the one expected.
    frame.LoadData(Row010());
    c.change();
    try {
      frame.Validate();
      // Reached only when Validate returns without throwing, so a missing refusal fails here under
      // the message that was expected.
      ADD_FAILURE() << c.message;
    } catch (const EValidationException& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_EQ(QApplication::focusWidget(), c.focused) << c.message;
  }
  // The counterpart of the blank penalty date case: the same blank date passes once the rate is 0.
  frame.LoadData(Row010());
  frame.edtPenaltyRate->setText("0");
  frame.edtPenaltyDate->SetDate(0);
  EXPECT_TRUE(frame.Validate()) << "no penalty rate needs no penalty date";
}

// The payment address takes four lines of 40 characters by the keys: a
// key past them is refused in words, never cut when the row is saved.
TEST_F(TaxUnitControlFrameTest, ThePaymentAddressTakesFourLinesOfFortyCharacters) {
  TQVTaxUnitControlFrame frame;
  frame.LoadData(Row010());
  frame.show();
  ShowActive(&frame);
  std::vector<std::string> told;
  // The listener holds a reference to the local list, so the previous one must be restored before
  // this test returns.
  const TEntryRefusalListener previous =
      SetEntryRefusalListener([&told](QWidget*, const std::string& words) { told.push_back(words); });
  QPlainTextEdit* memo = frame.memoSendPaymentTo;
  memo->setFocus();
  memo->selectAll();
  QTest::keyClick(memo, Qt::Key_Delete);
  // 45 keys against a limit of 40: the first 40 stay and the last five are refused one by one,
  // giving five messages.
  QTest::keyClicks(memo, QString(45, QChar('A')));
  // The first three Returns open lines two to four. The fourth is refused, so the caret stays on
  // line four and E lands behind D, which gives the final "DE" and the single message about lines.
  for (const char* line : {"B", "C", "D", "E"}) {
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QString::fromLatin1(line));
  }
  SetEntryRefusalListener(previous);
  EXPECT_EQ(memo->toPlainText().toStdString(), std::string(40, 'A') + "\nB\nC\nDE");
  std::vector<std::string> expected(5, "A line of this box holds at most 40 characters.");
  expected.push_back("This box holds at most 4 lines.");
  EXPECT_EQ(told, expected);
  EXPECT_TRUE(frame.Validate());
}

TEST_F(TaxUnitControlFrameTest, MovingTheRollDateOfAnActiveRollIsConfirmed) {
  TQVTaxUnitControlFrame frame;
  struct Case {
    TDateTime newDate;
    bool asked;
    TModalResult answer;
    bool accepted;
  };
  // The loaded roll date, 12/01/2023, has already passed on the pinned 01/15/2024. Moving it to
  // 01/16, after that day, or blanking it raises the question; 01/14 still leaves the roll active
  // and asks nothing, so its mrNone is never queued.
  const Case cases[] = {
      {EncodeDate(2024, 1, 16), true, mrNo, false},
      {EncodeDate(2024, 1, 16), true, mrYes, true},
      {EncodeDate(2024, 1, 14), false, mrNone, true},
      {0, true, mrYes, true},
  };
  for (const Case& c : cases) {
    frame.LoadData(Row010());
    frame.edtTaxRollDate->SetDate(c.newDate);
    if (c.newDate == 0) frame.edtSettlementDate->SetDate(0);  // a settlement date needs a tax roll date
    // The message list grows across the cases, so the check compares against the count taken just
    // before Validate.
    const size_t before = Dialogs.Messages().size();
    if (c.asked) Dialogs.QueueMessageAnswer(c.answer);
    EXPECT_EQ(frame.Validate(), c.accepted) << c.newDate;
    EXPECT_EQ(Dialogs.Messages().size(), before + (c.asked ? 1 : 0)) << c.newDate;
    if (c.asked) {
      // rfind with start position 0 can match only at the beginning, so a result of 0 means the
      // message starts with this text.
      EXPECT_EQ(Dialogs.Messages().back().Message.rfind(
                    c.newDate == 0 ? "Removing the tax roll date" : "Changing the tax roll date to 01/16/2024", 0),
                0u);
    }
  }
}

TEST_F(TaxUnitControlFrameTest, SavingWritesTheEntriesAndReadsTheRowBack) {
  // Held as a reference because SaveData gets this same object and its fields are read again
  // afterwards.
  TTaxPeriodUnit& row = Row010();
  TQVTaxUnitControlFrame frame;
  frame.LoadData(row);
  frame.edtPenaltyDate->SetDate(EncodeDate(2024, 2, 20));
  frame.edtInterestRate->setText("1.250");
  frame.memoSendPaymentTo->setPlainText("New Treasurer\nPO Box 9");
  {
    // The save runs inside this work scope and is applied before the scope closes; the checks that
    // follow run after it has ended.
    TProcedureWork work(Store());
    frame.SaveData(row, "", "", "CITY");
    work.Apply();
  }
  // Two typed lines fill the first two address fields and leave the third empty, hence the
  // trailing bar.
  EXPECT_EQ(row.GetSendpaymentto1() + "|" + row.GetSendpaymentto2() + "|" + row.GetSendpaymentto3(),
            "New Treasurer|PO Box 9|");
  // Reads the table itself, so it proves the stored values and not just the refreshed row object.
  // The final NY is the penalty flag N followed by the interest flag Y.
  EXPECT_EQ(Text("select BEGINPENALTYDATE || ' ' || INTERESTRATE || ' ' || XFERPENALTYOWNRATEYN || "
                 "XFERINTERESTOWNRATEYN from TAXUNITCONTROL where TAXPERIOD = 'W23' and TAXUNIT = '010'"),
            "2024-02-20 1.2500 NY")
      << "the hidden transfer flags are saved as loaded";
}

TEST_F(TaxUnitControlFrameTest, TheRollDateReachesTheOtherUnitsAfterTheQuestion) {
  TQVTaxUnitControlFrame frame;
  frame.LoadData(Row010());
  frame.edtTaxRollDate->SetDate(EncodeDate(2023, 12, 7));
  // Answering No must leave unit 020 at 12/01/2023. This first question is message 0, which is why
  // the later checks start at index 1.
  Dialogs.QueueMessageAnswer(mrNo);
  frame.CloneTaxRollDateToALLTUC();
  EXPECT_EQ(Text("select TAXROLLDATE from TAXUNITCONTROL where TAXUNIT = '020'"), "2023-12-01");
  // Two answers are queued because a confirmed run shows two dialogs: the question, then the
  // notice with the number of units updated.
  Dialogs.QueueMessageAnswer(mrYes);
  Dialogs.QueueMessageAnswer(mrOk);
  frame.CloneTaxRollDateToALLTUC();
  EXPECT_EQ(Dialogs.Messages()[1].Message,
            "The Tax Roll Date for Tax Unit 010 will replace the tax roll date for all W23 Tax Units.  Do you want "
            "to continue?");
  EXPECT_EQ(Dialogs.Messages()[2].Message, "Tax Roll Date for 1 Tax Unit has been updated.");
  EXPECT_EQ(Text("select TAXROLLDATE from TAXUNITCONTROL where TAXUNIT = '020'"), "2023-12-07");
}

TEST_F(TaxUnitControlFrameTest, TheSettlementAndTransferControlsStayHiddenAfterALoad) {
  TQVTaxUnitControlFrame frame;
  // A child of a hidden window reports itself as not visible, so without this the checks after the
  // load would pass whatever the frame did.
  frame.show();
  const std::vector<QWidget*> misc{frame.edtSettlementDate,  frame.lblSettlementStatus,  frame.lblWGTransferDate,
                                   frame.lblWGBase,          frame.cbXferPenaltyOwnRate, frame.cbXferInterestOwnRate,
                                   frame.lblDisburseTo,      frame.edtDisburseTo,        frame.cbDisburseTo,
                                   frame.lblCollectAuthDate, frame.edtCollectAuthDate};
  // Two of the controls are first made visible on purpose, so the load has something to hide.
  frame.SetWGBasePenVisible(true);
  EXPECT_TRUE(frame.lblWGBase->isVisible() && frame.cbXferPenaltyOwnRate->isVisible());
  EXPECT_EQ(frame.lblWGBase->text().toStdString(), "Add this to WG Base:");
  frame.LoadData(Row010());
  for (QWidget* control : misc) EXPECT_FALSE(control->isVisible()) << control->objectName().toStdString();
}

// While browsing, a click on either admin-fee box changes nothing; in an
// edit both take it.
TEST_F(TaxUnitControlFrameTest, TheAdminFeeBoxesTakeAClickOnlyInAnEdit) {
  TQVTaxUnitControlFrame frame;
  frame.LoadData(Row010());
  ShowActive(&frame);
  // The state is read afresh before each click, and a change is expected exactly when editing is
  // true. The point lies near the left edge at half height, to land on the check mark.
  for (const bool editing : {false, true}) {
    frame.EnableControls(editing);
    for (QCheckBox* box : {frame.cbInterestOnAdminFee, frame.cbPenaltyOnAdminFee}) {
      const bool before = box->isChecked();
      QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
      EXPECT_EQ(box->isChecked() != before, editing) << box->objectName().toStdString() << " editing " << editing;
    }
  }
}

}  // namespace
