/*
 * Drives the collection agent dialog and the frame that picks an agent and a tax period, using
 * real Qt widgets and rows in the database. The tests insert rows first, build the dialog or frame
 * next, act on it by setters, direct handler calls or key events, and then compare widget state,
 * public fields and stored rows. Agents() reads back what a save wrote, and TypeAndTab supplies
 * the typing for the tests that depend on leaving a box. Two tests swap the dialog service and one
 * the entry refusal listener, both shared state that is put back at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include "cashiering/screens/escrow_agent_form.h"
#include "data/storage/storage.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "framework/screens/control_positions.h"
#include "framework/screens/qor_memo.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/entry_refusal.h"

namespace {

class EscrowAgentFormTest : public PayListTest {
 protected:
  // Folds the agent rows into one string, fields parted by slashes and rows by a space, so a
  // single comparison covers both the values and the number of rows. NAME_LINE2 is coalesced
  // because a null could swallow the joined text. An empty table is expected to read as an empty
  // string, so "-" marks a Lookup that gave no value.
  std::string Agents() {
    return Lookup(
               "select list(NAME_LINE1 || '/' || coalesce(NAME_LINE2, '') || '/' || FILETYPE || '/' || "
               "PAYMENTMETHODID || '/' || REFUNDPERBILL, ' ') from EPAYMENTAGENTS")
        .value_or("-");
  }
};

TEST_F(EscrowAgentFormTest, ANewAgentTakesItsFirstFilledMemoLineAsNameLineOne) {
  TQVNewEscrowAgentForm form;
  EXPECT_EQ(form.windowTitle().toStdString(), "New Collection Agent");
  QStringList methods;
  for (int i = 0; i < form.cbPaymentMethod->count(); ++i) methods << form.cbPaymentMethod->itemText(i);
  EXPECT_FALSE(methods.join(QLatin1Char(',')).contains(QStringLiteral("EPAY"))) << "id 4 is never offered";
  EXPECT_EQ(methods.size(), 4);
  // The blank first and third lines check that empty memo lines are skipped: FIRST BANK must land
  // in NAME_LINE1 and PO BOX 9 in NAME_LINE2, though they stand on lines two and four.
  form.memName->setPlainText(QStringLiteral("\nFIRST BANK\n\nPO BOX 9"));
  form.edtPhone->setText(QStringLiteral("5175551234"));
  form.cbPaymentMethod->setCurrentIndex(form.cbPaymentMethod->findText(QStringLiteral("CHK"), Qt::MatchStartsWith));
  form.cbFileType->setCurrentIndex(1);
  form.rbAgainstEachBill->setChecked(true);
  form.show();
  SaveScreenshot(&form, "escrow_agent_dialog");
  ASSERT_TRUE(form.SaveAgent());
  // The stored file type is one more than the combo's index: index 1 chosen above is saved as 2.
  // The closing Y comes from the "against each bill" button.
  EXPECT_EQ(Agents(), "FIRST BANK/PO BOX 9/2/2/Y");
}

// A phone typed is stored as the box shows it; a phone left empty is stored
// empty, not as the box's punctuation.
TEST_F(EscrowAgentFormTest, AnAgentsPhoneIsStoredAsTypedOrEmpty) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"5175551234", "(517)555-1234"}, {"", ""}};
  int agent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TQVNewEscrowAgentForm form;
    // The counter rises before use, giving BANK 1 and then BANK 2. Rows of both passes stay in the
    // table, so the lookup below needs a name of its own for each.
    form.memName->setPlainText(QString::fromLatin1("BANK %1").arg(++agent));
    form.cbPaymentMethod->setCurrentIndex(form.cbPaymentMethod->findText(QStringLiteral("CHK"), Qt::MatchStartsWith));
    form.cbFileType->setCurrentIndex(1);
    form.show();
    form.edtPhone->setFocus();
    // Typing starts at the cursor, so it is moved to the front for the digits to fill the box from
    // its first position.
    form.edtPhone->home(false);
    QTest::keyClicks(form.edtPhone, QString::fromLatin1(c.typed));
    ASSERT_TRUE(form.SaveAgent());
    // The marker keeps a null apart from an empty string; the second case must store an empty
    // string, and a null would fail it.
    EXPECT_EQ(Lookup("select coalesce(PHONENUMBER, '<null>') from EPAYMENTAGENTS where NAME_LINE1 = 'BANK " +
                     std::to_string(agent) + "'"),
              c.stored);
  }
}

TEST_F(EscrowAgentFormTest, ALockBoxAgentOpensOnItsFileTypeAndTheFrameShowsIt) {
  Commit(
      "insert into EPAYMENTAGENTS (AGENTCODE, NAME_LINE1, NAME_LINE2, NAME_LINE3, NAME_LINE4, PHONENUMBER, "
      "PAYMENTMETHODID, FILETYPE, REFUNDPERBILL) values ('7', 'LAKE BANK', '', '', '', '', 2, 2, 'N')");
  TQVNewEscrowAgentForm form;
  // The result is dereferenced unchecked, so the row with code 7 has to be committed before this
  // line.
  form.LoadAgent(*Store().TViewEpaymentagents_ByPK("7"));
  EXPECT_EQ(form.windowTitle().toStdString(), "Edit Collection Agent");
  EXPECT_EQ(form.cbFileType->currentText().toStdString(), "Lock Box - 3 column");
  EXPECT_TRUE(form.rbAgainstBatch->isChecked());
  ASSERT_TRUE(form.SaveAgent()) << "saved without picking the file type again";
  // One entry here also shows that the save changed the loaded row; a second row would add another
  // entry after a space. The two slashes together are the empty second name line.
  EXPECT_EQ(Agents(), "LAKE BANK//2/2/N");

  TQVEscrowAgentFrame frame;
  EXPECT_FALSE(frame.btnEditAgent->isEnabled());
  frame.cbEscrowAgent->setCurrentIndex(frame.cbEscrowAgent->findText(QStringLiteral("LAKE BANK")));
  // The handler is called by hand because Qt's activated signal follows a user's choice, not
  // setCurrentIndex.
  frame.cbEscrowAgentSelect();
  EXPECT_EQ(frame.GetEscrowAgent(), "7");
  EXPECT_EQ(frame.edtFileType->text().toStdString(), "Lock Box - 3 column");
  // FileFormat counts from zero while the stored FILETYPE counts from one, so a stored 2 reads as
  // 1 here.
  EXPECT_EQ(frame.FileFormat, 1);
  EXPECT_EQ(frame.PaymentMethodID, 2);
  EXPECT_TRUE(frame.rbAgainstBatch->isChecked());
  EXPECT_TRUE(frame.btnEditAgent->isEnabled());
}

TEST_F(EscrowAgentFormTest, ARefusedSaveKeepsTheDialogWithTheMessage) {
  TScriptedDialogService dialogs;
  // The scripted service lives on this test's stack, so the one it replaces is kept and put back
  // before the test ends.
  IDialogService* previous = SetDialogService(&dialogs);
  // The answer is queued ahead of the save because the message is raised, and answered, inside
  // SaveAgent.
  dialogs.QueueMessageAnswer(mrOk);
  TQVNewEscrowAgentForm form;
  form.memName->setPlainText(QStringLiteral("FIRST BANK"));
  EXPECT_FALSE(form.SaveAgent());
  EXPECT_EQ(dialogs.Messages().back().Message, "You must enter a payment method before you may save this record.");
  EXPECT_EQ(Agents(), "");
  SetDialogService(previous);
}

// The frame starts on the user's default tax period, found by its code among
// items that show each period with its description (the box itself shows
// the code); a default that is no period leaves the newest.
TEST_F(EscrowAgentFormTest, TheFrameStartsOnTheUsersDefaultTaxPeriod) {
  Commit("insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('W23', 'Winter 2023', 2023)");
  const struct {
    const char* defaultPeriod;
    const char* chosen;
  } cases[] = {{"W23", "W23"}, {"w23 ", "W23"}, {"W24", "W24"}, {"", "W24"}, {"S19", "W24"}};
  for (const auto& c : cases) {
    // The default is set before the frame is built, since the frame picks its starting period as
    // it is made; each pass therefore needs a new frame.
    TQvUserOptions().SetDefaultTaxPeriod(c.defaultPeriod);
    TQVEscrowAgentFrame frame;
    EXPECT_EQ(frame.GetTaxperiod(), c.chosen) << "default \"" << c.defaultPeriod << "\"";
    EXPECT_TRUE(frame.cbTaxPeriod->currentText().startsWith(QString::fromLatin1(c.chosen)))
        << frame.cbTaxPeriod->currentText().toStdString();
  }
}

}  // namespace

namespace {

// The agent box as a clerk types into it: at most 30 characters, a text that
// is no agent refused in the frame's own words, a blank agent clearing what
// the last one showed and kept.
TEST_F(EscrowAgentFormTest, TheAgentBoxTakesThirtyCharactersRefusesAnUnknownAgentAndABlankClearsTheAgent) {
  Commit(
      "insert into EPAYMENTAGENTS (AGENTCODE, NAME_LINE1, NAME_LINE2, NAME_LINE3, NAME_LINE4, PHONENUMBER, "
      "PAYMENTMETHODID, FILETYPE, REFUNDPERBILL) values ('7', 'LAKE BANK', 'PO BOX 1', '', '', '', 2, 3, 'Y')");
  TQVEscrowAgentFrame frame;
  frame.show();
  ShowActive(&frame);
  EXPECT_NE(frame.edtFileType->palette().color(QPalette::Base), QColor(Qt::white)) << "the read-only colour";
  QLineEdit& typed = *frame.cbEscrowAgent->lineEdit();
  frame.cbEscrowAgent->setFocus();
  // Forty keys are sent so that the limit shows as a cut to thirty. The thirty X's left in the box
  // then serve as the unknown agent below.
  QTest::keyClicks(&typed, QString(40, QLatin1Char('X')));
  EXPECT_EQ(typed.text().size(), 30);
  try {
    // The refusal arrives as an exception. If none is thrown, control reaches the next line, which
    // records the failure.
    frame.OnEscrowAgentExit();
    ADD_FAILURE() << "an unknown agent is refused";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "This is not a valid collection agent. Please enter a valid record from the drop down.");
  }

  frame.cbEscrowAgent->setCurrentIndex(frame.cbEscrowAgent->findText(QStringLiteral("LAKE BANK")));
  frame.cbEscrowAgentSelect();
  // These two checks stop the test early if the agent did not load, because the blank checks that
  // follow would otherwise pass without anything having been cleared. FILETYPE 3 gives FileFormat
  // 2.
  ASSERT_EQ(frame.FileFormat, 2);
  ASSERT_TRUE(frame.rbAgainstEachBill->isChecked());
  // No handler is called after this: emptying the text alone has to clear the frame.
  frame.cbEscrowAgent->setEditText(QString());
  EXPECT_FALSE(frame.btnEditAgent->isEnabled());
  EXPECT_TRUE(frame.edtFileType->text().isEmpty());
  EXPECT_TRUE(frame.edtPaymentMethod->text().isEmpty());
  EXPECT_TRUE(frame.memName->toPlainText().isEmpty());
  EXPECT_FALSE(frame.rbAgainstEachBill->isChecked() || frame.rbAgainstBatch->isChecked());
  EXPECT_EQ(frame.PaymentMethodID, 0);
  EXPECT_EQ(frame.FileFormat, 0);
  EXPECT_FALSE(frame.RefundPerBill);
  SaveScreenshot(&frame, "escrow_agent_frame_blank");

  // An agent gone from the database keeps no choice of the one shown before.
  frame.cbEscrowAgent->setCurrentIndex(frame.cbEscrowAgent->findText(QStringLiteral("LAKE BANK")));
  frame.cbEscrowAgentSelect();
  ASSERT_TRUE(frame.rbAgainstEachBill->isChecked());
  // The row goes while the frame's list still holds its item, so the next select runs for an agent
  // that can't be read back.
  Commit("delete from EPAYMENTAGENTS where AGENTCODE = '7'");
  frame.cbEscrowAgentSelect();
  EXPECT_FALSE(frame.rbAgainstEachBill->isChecked() || frame.rbAgainstBatch->isChecked());
  EXPECT_FALSE(frame.RefundPerBill);
}

}  // namespace

namespace {

// Keys go where the focus is: the box, or its open list. The offscreen
// platform does not give the window back its activation when a list closes.
void TypeAndTab(QWidget* box, const char* typed) {
  if (QApplication::activeWindow() != box->window()) {
    QApplication::setActiveWindow(box->window());
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // line.
    ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
  }
  box->setFocus();
  if (auto* combo = qobject_cast<QComboBox*>(box)) combo->lineEdit()->clear();
  // The focused widget is asked for again at each key, because focus may pass from the box to its
  // list partway through the text.
  for (const char* key = typed; *key != '\0'; ++key) QTest::keyClick(QApplication::focusWidget(), *key);
  // Tab moves the focus away, and leaving the box is what sets off its check of the text.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  // A short turn of the event loop lets work queued by the focus change finish before the caller
  // looks at the result.
  QTest::qWait(1);
}

// Leaving either combo of the agent dialog with a text that is none of its
// items clears it with the refusal; a blank, or an item's text in another
// case, is taken.
TEST_F(EscrowAgentFormTest, TheDialogsCombosRefuseATextThatIsNoneOfTheirItems) {
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  TQVNewEscrowAgentForm form;
  EXPECT_NE(form.ControlPositions().GetFindControl("cbFileType"), nullptr) << "recorded as made";
  ShowActive(&form);
  // Kept is the text expected after leaving the box: empty for a refused one, and the item's own
  // spelling for a match, so "csv 3 column" becomes "CSV 3 Column".
  const struct {
    TQORTestCustomComboBox* Combo;
    const char* Typed;
    const char* Kept;
    bool Refused;
  } cases[] = {{form.cbPaymentMethod, "ZZZ", "", true},
               {form.cbFileType, "Tape", "", true},
               {form.cbFileType, "csv 3 column", "CSV 3 Column", false},
               {form.cbPaymentMethod, "", "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    // The service keeps its messages across passes, so each pass compares with the count taken
    // here: one more for a refusal, the same number otherwise.
    const size_t shown = dialogs.Messages().size();
    if (c.Refused) dialogs.QueueMessageAnswer(mrOk);
    TypeAndTab(c.Combo, c.Typed);
    ASSERT_EQ(dialogs.Messages().size(), shown + (c.Refused ? 1 : 0));
    if (c.Refused) {
      EXPECT_EQ(dialogs.Messages().back().Message,
                "This is not a valid record. Please enter a valid record from the drop down.");
    }
    EXPECT_EQ(c.Combo->currentText().toStdString(), c.Kept);
  }
  SetDialogService(previous);
}

// The tax period box takes three characters in capitals and hands on its
// text; a period picked from the list shows its code.
TEST_F(EscrowAgentFormTest, TheTaxPeriodBoxTakesThreeCapitalsAndHandsOnItsText) {
  Commit("insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('S23', 'Summer 2023', 2023)");
  TQVEscrowAgentFrame frame;
  ShowActive(&frame);
  // Four keys go in: the letters are raised to capitals and the fourth is dropped, leaving S23.
  TypeAndTab(frame.cbTaxPeriod, "s23x");
  EXPECT_EQ(frame.cbTaxPeriod->currentText().toStdString(), "S23");
  EXPECT_EQ(frame.GetTaxperiod(), "S23");
  const int listed = frame.cbTaxPeriod->findText(QStringLiteral("S23"), Qt::MatchStartsWith);
  ASSERT_GE(listed, 0);
  EXPECT_NE(frame.cbTaxPeriod->itemText(listed).toStdString().find("Summer 2023"), std::string::npos);
  // The typed text may already have made S23 current, and setting the same index again changes
  // nothing. Going through -1 makes the next call a real change.
  frame.cbTaxPeriod->setCurrentIndex(-1);
  frame.cbTaxPeriod->setCurrentIndex(listed);
  EXPECT_EQ(frame.GetTaxperiod(), "S23");
}

// A period is picked by keyboard on the open list: an arrow and Enter or Tab
// take the highlighted period, a code typed and Enter its own period.
TEST_F(EscrowAgentFormTest, ATaxPeriodIsPickedOnTheOpenListByKeyboard) {
  Commit("insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('S23', 'Summer 2023', 2023)");
  Commit("insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('W23', 'Winter 2023', 2023)");
  TQVEscrowAgentFrame frame;
  ShowActive(&frame);
  TQORTestCustomComboBox* box = frame.cbTaxPeriod;
  // The cases start from or land on indexes 0 to 2, so at least three periods are needed.
  ASSERT_GE(box->count(), 3);
  const struct {
    int From;
    // Key_unknown means that no arrow is pressed; that case types a code instead.
    Qt::Key Move;
    const char* Typed;
    Qt::Key Close;
    // The first three are plain index steps, such as 0 and Down giving 1. The last is looked up by
    // its code, so it doesn't rely on where S23 is sorted.
    int Picked;
  } cases[] = {{0, Qt::Key_Down, "", Qt::Key_Return, 1},
               {1, Qt::Key_Down, "", Qt::Key_Tab, 2},
               {2, Qt::Key_Up, "", Qt::Key_Enter, 1},
               {0, Qt::Key_unknown, "s23", Qt::Key_Return, box->findText(QStringLiteral("S23"), Qt::MatchStartsWith)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.From) + " " + c.Typed);
    if (QApplication::activeWindow() != &frame) ShowActive(&frame);
    box->setFocus();
    // Set before the list opens, so the arrow moves from this row.
    box->setCurrentIndex(c.From);
    box->showPopup();
    if (c.Move != Qt::Key_unknown) QTest::keyClick(box->view(), c.Move);
    if (*c.Typed) {
      // The box holds three characters, so the code already there would leave no room for the
      // typed one.
      box->lineEdit()->clear();
      QTest::keyClicks(box->view(), c.Typed);
    }
    QTest::keyClick(box->view(), c.Close);
    QTest::qWait(1);
    EXPECT_FALSE(box->DroppedDown());
    EXPECT_EQ(box->currentIndex(), c.Picked);
    // An item's text begins with its three-character code, and the box must hand on that code
    // without the description.
    EXPECT_EQ(frame.GetTaxperiod(), box->itemText(c.Picked).left(3).toStdString());
    EXPECT_EQ(box->GetKeyValue(), frame.GetTaxperiod());
  }
}

// A paste the tax period box cannot hold whole is refused in words, the
// period shown kept, whether its list is open or not.
TEST_F(EscrowAgentFormTest, TheTaxPeriodBoxRefusesAPasteLongerThanACode) {
  Commit("insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('S23', 'Summer 2023', 2023)");
  TQVEscrowAgentFrame frame;
  ShowActive(&frame);
  TQORTestCustomComboBox* box = frame.cbTaxPeriod;
  std::vector<std::string> told;
  // The listener writes to a local vector by reference, so the earlier one must be back in place
  // before that vector goes.
  const TEntryRefusalListener previous =
      SetEntryRefusalListener([&](QWidget*, const std::string& words) { told.push_back(words); });
  const struct {
    bool ListOpen;
    const char* Pasted;
    const char* Shown;
    bool Refused;
  } cases[] = {{false, "w2024", "W24", true}, {true, "w2024", "W24", true}, {false, "s23", "S23", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Pasted) + (c.ListOpen ? " on the open list" : ""));
    told.clear();
    if (QApplication::activeWindow() != &frame) ShowActive(&frame);
    box->setFocus();
    box->SetText("W24");
    // With the whole text selected, the paste replaces W24 instead of adding to it, so a
    // three-character code has room.
    box->lineEdit()->selectAll();
    QApplication::clipboard()->setText(QString::fromLatin1(c.Pasted));
    if (c.ListOpen) box->showPopup();
    // While the list is open the keys go to its view, so the paste is sent there. The cast gives
    // both branches one pointer type.
    QTest::keyClick(c.ListOpen ? static_cast<QWidget*>(box->view()) : box->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->lineEdit()->text().toStdString(), c.Shown);
    EXPECT_EQ(told, c.Refused ? std::vector<std::string>{"This box takes at most 3 characters."}
                              : std::vector<std::string>{});
    // Closed by hand so that the next pass starts with the list shut.
    if (c.ListOpen) box->hidePopup();
    QTest::qWait(1);
  }
  SetEntryRefusalListener(previous);
}

}  // namespace
