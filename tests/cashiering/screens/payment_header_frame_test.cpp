/*
 * Tests the header frame on its own, without the distribution form around it: what it shows for a
 * list, and how its edits reach that list. The fixture builds a list, sets the frame up on it and
 * has the list's publisher refresh the display. Edits are applied when a control loses focus, so
 * tests put a text in a box, call Leave on it and then read the list. Refusals come by two routes,
 * the dialog service or the entry refusal listener, and each test watches the one it expects.
 * Several tests also commit the list and read the receipt tables.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "cashiering/screens/payment_header_frame.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "framework/screens/qor_memo.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/pay_list_types.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/entry_refusal.h"

namespace {

// Joins the items' codes with commas. Four characters are cut from each text and trimmed, so CASH
// is kept whole and a three-letter code loses the blank after it.
std::string Items(const QComboBox* combo) {
  std::string items;
  for (int i = 0; i < combo->count(); ++i) items += (i ? "," : "") + combo->itemText(i).left(4).trimmed().toStdString();
  return items;
}

// Sends the focus-out event directly, so the frame need be neither shown nor active. sendEvent
// returns once the event is handled, and the effects can be checked on the next line.
void Leave(QWidget* control) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(control, &out);
}

// Adds the scripted dialog service to the pay-list fixture. Frames belong to the tests, which drop
// them before TearDown takes the list support down.
class PaymentHeaderFrameTest : public PayListTest {
 protected:
  void SetUp() override {
    PayListTest::SetUp();
    FPrevious = SetDialogService(&Dialogs);
  }
  void TearDown() override {
    SetDialogService(FPrevious);
    PayListTest::TearDown();
  }
  // A frame on a list of `mode` holding bill 1, shown as the form shows it.
  std::unique_ptr<TQVTaxBillPaymentHeaderFrame> FrameOnList(int mode) {
    NewList(EncodeDate(2025, 2, 10), mode);
    Add(1);
    auto frame = std::make_unique<TQVTaxBillPaymentHeaderFrame>();
    // Set up before the refresh: the layout ties the frame to the list, and UpdateAll then makes
    // it show the list's values.
    frame->SetupLayout(*List);
    List->GetPublisher().UpdateAll();
    return frame;
  }

  TScriptedDialogService Dialogs;

 private:
  IDialogService* FPrevious = nullptr;
};

TEST_F(PaymentHeaderFrameTest, LayoutAndMethodsFollowTheListsMode) {
  struct Case {
    int Mode;
    const char* Methods;
    const char* Caption;
    bool OverUnder;
    bool OtherShown;
    bool ReceivedEditable;
  };
  // The batch modes 3 and 4 offer no CASH and hide the other payments. Over/under shows in modes 1
  // and 4, and the received total can be typed in modes 2 and 3.
  const Case cases[] = {{1, "CASH,CHK,EPAY,ZPLT", "Summary", true, true, false},
                        {2, "CASH,CHK,EPAY,ZPLT", "Summary", false, true, true},
                        {3, "CHK,EPAY,ZPLT", "Batch Number 0", false, false, true},
                        {4, "CHK,EPAY,ZPLT", "Batch Number 0", true, false, false}};
  for (const auto& c : cases) {
    // The frame is dropped at the end of each round, before the next call replaces the list it was
    // set up on.
    auto frame = FrameOnList(c.Mode);
    // ZSET, the clean-up method, is never offered.
    EXPECT_EQ(Items(frame->cbpaymentType), c.Methods) << c.Mode;
    EXPECT_EQ(frame->lblBatchCaption->text().toStdString(), c.Caption) << c.Mode;
    EXPECT_EQ(!frame->edtListOverUnder->isHidden(), c.OverUnder) << c.Mode;
    EXPECT_EQ(!frame->edtListOther->isHidden(), c.OtherShown) << c.Mode;
    EXPECT_EQ(!frame->edtListReceived->isReadOnly(), c.ReceivedEditable) << c.Mode;
    EXPECT_TRUE(frame->edtListOther->isReadOnly()) << "other payments are never typed here";
    EXPECT_EQ(frame->lblTaxBillPayments->text().toStdString(), "1 Tax Bill:");
  }
  NewList(EncodeDate(2025, 2, 10), 2);
  // Marked before the bill is added and before the frame is laid out, because SetupLayout fills
  // the methods from the list as it then stands. ZPLT alone remains.
  List->SetPILTPayList(true);
  Add(1);
  TQVTaxBillPaymentHeaderFrame pilt;
  pilt.SetupLayout(*List);
  EXPECT_EQ(Items(pilt.cbpaymentType), "ZPLT");
}

TEST_F(PaymentHeaderFrameTest, AMethodWithoutCashAsksForAReference) {
  auto frame = FrameOnList(1);
  EXPECT_FALSE(frame->edtTotalCash->isHidden());
  EXPECT_EQ(frame->lblCheckNumber->text().toStdString(), "Check Numbers:");
  frame->cbpaymentType->setCurrentIndex(frame->cbpaymentType->findText(QStringLiteral("CHK"), Qt::MatchStartsWith));
  // Choosing the item takes effect at once, without leaving the combo, and the list holds the
  // method's id.
  EXPECT_EQ(List->GetPaymentMethodID(), 2);
  for (QWidget* hidden : std::initializer_list<QWidget*>{frame->edtTotalCash, frame->lblTotalCash,
                                                         frame->edtCheckAmount, frame->lblCheckAmount})
    EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
  EXPECT_EQ(frame->lblCheckNumber->text().toStdString(), "Reference:");
}

TEST_F(PaymentHeaderFrameTest, EditsApplyOnLeavingAndRefusalsRestoreTheListsValue) {
  auto frame = FrameOnList(1);
  // Typed into one box while another is left: the frame applies the check number on leaving the
  // date as well.
  frame->edtCheckNumber->setText(QStringLiteral("1001"));
  Leave(frame->edtPayoffDate);
  EXPECT_EQ(List->GetCheckNumber(), "1001") << "leaving the payment date applies the check number";
  EXPECT_EQ(List->GetCheckAmount(), Money("1411.95"));

  // What the receipt's check row cannot hold is refused in words.
  const struct {
    const char* number;
    const char* message;
  } refusals[] = {{"12=5", "A check number may not contain \"=\" or \"/\"."},
                  {"12/5", "A check number may not contain \"=\" or \"/\"."},
                  {"12345678901", "A check number may not be longer than 10 characters."}};
  for (const auto& refused : refusals) {
    Dialogs.QueueMessageAnswer(mrOk);
    frame->edtCheckNumber->setText(QString::fromLatin1(refused.number));
    Leave(frame->edtCheckNumber);
    // Box and list both go back to 1001, the last number accepted, so a refusal in one round
    // leaves the same start for the next.
    EXPECT_EQ(frame->edtCheckNumber->text().toStdString(), "1001") << refused.number;
    EXPECT_EQ(List->GetCheckNumber(), "1001");
    // Asserted because the next lines read the last message, which an empty record does not have.
    ASSERT_FALSE(Dialogs.Messages().empty());
    EXPECT_EQ(Dialogs.Messages().back().Message, refused.message);
    EXPECT_EQ(Dialogs.Messages().back().DialogType, mtWarning);
  }
  // One message for each refusal, and none for the number accepted before them.
  EXPECT_EQ(Dialogs.Messages().size(), std::size(refusals));
  frame->edtCheckNumber->setText(QStringLiteral("1234567890"));
  Leave(frame->edtCheckNumber);
  EXPECT_EQ(List->GetCheckNumber(), "1234567890") << "ten characters fit";
  // The ten characters must also reach the receipt's check row uncut.
  List->CommitPayments();
  EXPECT_EQ(Lookup("select CHECKNBR from TAXRECEIPTCHECKS"), "1234567890");
}

// A check number pasted with a tab and a line break is refused in words and
// the list keeps its number; the receipt's check row never holds them.
TEST_F(PaymentHeaderFrameTest, ACheckNumberPastedOverSeveralLinesIsRefused) {
  auto frame = FrameOnList(1);
  frame->show();
  frame->edtCheckNumber->setText(QStringLiteral("1001"));
  Leave(frame->edtCheckNumber);
  std::vector<std::string> told;
  // The listener writes to a local vector, so the previous one must be put back before the test
  // ends. An ASSERT added in between could return early and leave a listener holding a dead
  // reference.
  const TEntryRefusalListener previous =
      SetEntryRefusalListener([&told](QWidget*, const std::string& words) { told.push_back(words); });
  frame->edtCheckNumber->setFocus();
  frame->edtCheckNumber->selectAll();
  QApplication::clipboard()->setText(QStringLiteral("12\t34\n56"));
  // Pasted by the keys, because setText would go past the handling of a paste.
  QTest::keyClick(frame->edtCheckNumber, Qt::Key_V, Qt::ControlModifier);
  // Leaving after the refused paste applies what the box still holds, 1001, and must add no second
  // refusal.
  Leave(frame->edtCheckNumber);
  SetEntryRefusalListener(previous);
  EXPECT_EQ(frame->edtCheckNumber->text().toStdString(), "1001");
  EXPECT_EQ(told.size(), 1u);
  List->CommitPayments();
  EXPECT_EQ(Lookup("select CHECKNBR from TAXRECEIPTCHECKS"), "1001");
}

TEST_F(PaymentHeaderFrameTest, TheCashTypedIsAppliedOnLeaving) {
  auto frame = FrameOnList(1);
  // Setting the value does not reach the list by itself; the list takes the 100 when the box is
  // left.
  frame->edtTotalCash->SetCurrencyValue(Money("100"));
  Leave(frame->edtTotalCash);
  EXPECT_EQ(List->GetCashAmount(), Money("100"));
}

// The receipt keeps 256 characters of comments: a longer paste is refused
// whole, in words, and 256 reach the receipt whole.
TEST_F(PaymentHeaderFrameTest, ReceiptCommentsTakeWhatTheReceiptHoldsOrNothing) {
  auto frame = FrameOnList(1);
  std::vector<std::string> told;
  const TEntryRefusalListener previous =
      SetEntryRefusalListener([&told](QWidget*, const std::string& words) { told.push_back(words); });
  // 1000 characters are over the 256 allowed. Nothing is kept, not even the first 256, and the
  // message gives both counts.
  QApplication::clipboard()->setText(QString(1000, QChar('A')));
  QTest::keyClick(frame->memComments, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(frame->memComments->toPlainText(), QString());
  EXPECT_EQ(told, std::vector<std::string>{"The text pasted has 1000 characters; this box takes at most 256. Nothing "
                                           "was pasted."});
  QApplication::clipboard()->setText(QString(256, QChar('B')));
  QTest::keyClick(frame->memComments, Qt::Key_V, Qt::ControlModifier);
  // The box is full at 256, so one more key is refused and becomes the second message. The list
  // then holds 256 B's and no C.
  QTest::keyClick(frame->memComments, Qt::Key_C);
  SetEntryRefusalListener(previous);
  EXPECT_EQ(told.size(), 2u) << "a key past the limit is refused in words";
  Leave(frame->memComments);
  EXPECT_EQ(List->GetComments(), std::string(256, 'B'));
  List->CommitPayments();
  EXPECT_EQ(Lookup("select char_length(COMMENTS) from QV_JXTAXRECEIPTS"), "256");
}

// Only the letters a to z become capitals; an accented letter is kept as
// typed.
TEST_F(PaymentHeaderFrameTest, PayerLinesAreTypedInCapitals) {
  auto frame = FrameOnList(1);
  // Emptied first, so the text compared is what the keys below typed.
  frame->memTaxPayer->clear();
  // As a keyboard types them: QTest's own key clicks take ASCII only.
  for (const QChar ch : QString::fromLatin1("jo m\xFCller 3rd stra\xDF"
                                            "e \xE9z"))
    QTest::sendKeyEvent(QTest::Click, frame->memTaxPayer, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
  EXPECT_EQ(frame->memTaxPayer->toPlainText(), QString::fromLatin1("JO M\xFCLLER 3RD STRA\xDF"
                                                                   "E \xE9Z"));
  Leave(frame->memTaxPayer);
  // The typed line has 23 characters, one byte each in Latin-1, and the comparison is limited to
  // them.
  EXPECT_EQ(List->GetPayerNameAddress().substr(0, 23),
            "JO M\xFCLLER 3RD STRA\xDF"
            "E \xE9Z");
}

// The dates are the list's, shown and never typed: an entry paid as of its
// own date shows that date while it is the one shown. Leaving either date
// applies the check number typed.
TEST_F(PaymentHeaderFrameTest, TheDatesShownAreTheListsAndLeavingThemAppliesTheCheckNumber) {
  NewList(EncodeDate(2025, 2, 10), pay_list_mode::AgentPerBill);
  TQVTaxReceiptPayment& onListDate = Add(1);
  bool already = false;
  // The second bill is paid as of 3 March while the list stands at 10 February, which gives the
  // frame two payment dates to choose between.
  TQVTaxReceiptPayment* ownDate = List->AddPayment(Parcel(2), "W24", already, EncodeDate(2025, 3, 3));
  ASSERT_NE(ownDate, nullptr);
  TQVTaxBillPaymentHeaderFrame frame;
  frame.SetupLayout(*List);
  // Selects the entry whose date is shown. The frame shows the choice after UpdateAll, so each
  // change below is followed by one.
  List->SetBatchPayReceipt(&onListDate);
  List->GetPublisher().UpdateAll();
  EXPECT_EQ(frame.edtPayoffDate->text().toStdString(), "02/10/2025");
  EXPECT_EQ(frame.edtAccountingDate->text().toStdString(), "02/10/2025");
  // Moving the list's payment date shows on the entry that follows it. The entry with its own date
  // still reads 03/03 below, and the accounting date stays at 02/10.
  List->SetPayoffDate(EncodeDate(2025, 2, 20));
  List->GetPublisher().UpdateAll();
  EXPECT_EQ(frame.edtPayoffDate->text().toStdString(), "02/20/2025");
  List->SetBatchPayReceipt(ownDate);
  List->GetPublisher().UpdateAll();
  EXPECT_EQ(frame.edtPayoffDate->text().toStdString(), "03/03/2025");
  EXPECT_EQ(frame.edtAccountingDate->text().toStdString(), "02/10/2025");

  for (QLineEdit* date : {frame.edtPayoffDate, frame.edtAccountingDate}) {
    EXPECT_TRUE(date->isReadOnly());
    EXPECT_NE(date->focusPolicy(), Qt::NoFocus) << "the clerk may still pass through it";
    // A different number for each date, so the second check cannot pass on the value the first one
    // left in the list.
    const std::string number = date == frame.edtPayoffDate ? "501" : "502";
    frame.edtCheckNumber->setText(QString::fromStdString(number));
    Leave(date);
    EXPECT_EQ(List->GetCheckNumber(), number) << date->objectName().toStdString();
  }
}

}  // namespace
