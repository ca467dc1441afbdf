/*
 * Voids posted receipts through the void dialog and checks both the dialog and the rows left in
 * the database. A test posts a payment, reads the receipt from the store, wraps it in business
 * rules and gives these to the form with DisplayData. VoidClick then keeps the dialog open with a
 * message, ends it as Accepted with a reversing receipt, or ends it as Rejected with the error
 * held for RaiseVoidError. Receipts of a list paid as one amount are voided together or not at
 * all.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidget>
#include <set>

#include "cashiering/screens/tax_receipt_void_form.h"
#include "data/storage/storage.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "framework/rules/business_rule_errors.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/layout/layout_faults.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/receipts/tax_receipt.h"
#include "taxrules/rules/receipts/tax_receipt_business_rules.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"

namespace {

class TaxReceiptVoidTest : public PayListTest {
 protected:
  void SetUp() override {
    PayListTest::SetUp();
    // Messages gather in Dialogs, which SetUp does not empty: a test that runs SetUp again for a
    // new case has to count from what is already there.
    FPrevious = SetDialogService(&Dialogs);
  }
  void TearDown() override {
    // The form works on *Rules, so it goes first. Tests that loop over cases also call TearDown
    // and SetUp themselves, to give a case fresh data.
    Form.reset();
    Rules.reset();
    SetDialogService(FPrevious);
    PayListTest::TearDown();
  }
  // Posts bill 1 in full on 2025-02-10 (E0001041), renumbered when number
  // is given, and opens the dialog on it.
  TQVTaxReceiptVoidForm& OpenOnPostedReceipt(const std::string& number = {}, const std::string& comments = {}) {
    NewList(EncodeDate(2025, 2, 10));
    Add(1);
    List->CommitPayments();
    ReceiptID = std::stoi(List->GetReceiptIDs());
    const std::string where = " where TAXRECEIPTID = " + std::to_string(ReceiptID);
    // The first letter of the number steers the dialog: H asks for a reason, Z turns the void into
    // a deletion, E does neither.
    if (!number.empty()) Commit("update QV_JXTAXRECEIPTS set UIRECEIPTNBR = '" + number + "'" + where);
    if (!comments.empty()) Commit("update QV_JXTAXRECEIPTS set COMMENTS = '" + comments + "'" + where);
    Store().ClearModels();
    auto* receipt = dynamic_cast<TTaxReceipt*>(Store().TQvJxtaxreceipts_ByPK(ReceiptID));
    if (!receipt) throw std::runtime_error("receipt not read as TTaxReceipt");
    // The rules work on the receipt the store handed out and the form works on the rules; both are
    // members so that they outlive this method.
    Rules = std::make_unique<TTaxReceiptBusinessRules>(receipt);
    Form = std::make_unique<TQVTaxReceiptVoidForm>();
    Form->DisplayData(*Rules);
    return *Form;
  }
  std::string ReceiptCount() { return Lookup("select count(*) from QV_JXTAXRECEIPTS").value_or(""); }
  std::string Comment() const { return Form->frameVoid->memComment->toPlainText().toStdString(); }

  TScriptedDialogService Dialogs;
  std::unique_ptr<TTaxReceiptBusinessRules> Rules;
  std::unique_ptr<TQVTaxReceiptVoidForm> Form;
  int32_t ReceiptID = 0;

 private:
  IDialogService* FPrevious = nullptr;
};

TEST_F(TaxReceiptVoidTest, VoidingAPaymentCreatesItsReversingReceipt) {
  auto& form = OpenOnPostedReceipt();
  EXPECT_EQ(form.windowTitle().toStdString(), "Void a Tax Bill Receipt");
  EXPECT_EQ(Comment(), "Reversing receipt: E0001041");
  EXPECT_TRUE(form.frameVoid->cbVoidReason->isHidden()) << "only H receipts ask a reason";
  EXPECT_EQ(form.frameVoid->edtAccountingDate->GetDate(), EncodeDate(2025, 2, 10));
  EXPECT_EQ(form.btnVoid->text().toStdString(), "&Void Receipt");
  form.show();
  SaveScreenshot(&form, "tax_receipt_void");

  // Two days after the payment, so the row read below shows that the reversal takes the dialog's
  // date and not the receipt's.
  form.frameVoid->edtAccountingDate->SetDate(EncodeDate(2025, 2, 12));
  form.VoidClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(Dialogs.Messages().empty());
  const int32_t voiding = form.frameVoid->ReturnedReceiptID();
  ASSERT_GT(voiding, ReceiptID);
  // The reversal gets the number after E0001041 and turns the amounts round: -1398.42 - 13.53 =
  // -1411.95.
  EXPECT_EQ(Lookup("select UIRECEIPTNBR || '/' || COMMENTS || '/' || TAXPAID || '/' || ADMINFEEPAID || '/' || "
                   "AMOUNTRECEIVED || '/' || ACCOUNTINGDATE from QV_JXTAXRECEIPTS where TAXRECEIPTID = " +
                   std::to_string(voiding)),
            "E0001042/Reversing receipt: E0001041/-1398.4200/-13.5300/-1411.9500/2025-02-12");
}

// What the clerk does to the proposed comment, and the comment the reversing
// receipt gets: always the reversal note whole, however long the receipt's
// own comment was.
TEST_F(TaxReceiptVoidTest, TheReversalAlwaysNamesTheReceiptItReverses) {
  // The note has 27 characters. With the line break before it, it takes 28 of the memo's 256,
  // which leaves 228 for the receipt's own comment.
  const std::string note = "Reversing receipt: E0001041";
  // 240 characters would fit the memo alone but not beside the note, so the dialog proposes just
  // the first 228 of them.
  const std::string longComment = [] {
    std::string text;
    while (text.size() < 240) text += "Paid by the title company for the closing. ";
    return text.substr(0, 240);
  }();
  struct Case {
    const char* name;
    std::string receiptComment;
    std::function<void(QPlainTextEdit*)> edit;  // none: left as proposed
    std::string stored;
  };
  // With overwriteOne the first character is deleted before the text is typed, so one typed
  // character keeps the length and a full memo accepts it.
  const auto typeAtStart = [](const char* text, bool overwriteOne = false) {
    return [text, overwriteOne](QPlainTextEdit* memo) {
      memo->moveCursor(QTextCursor::Start);
      if (overwriteOne) QTest::keyClick(memo, Qt::Key_Delete);
      QTest::keyClicks(memo, QString::fromLatin1(text));
    };
  };
  // Selecting everything first makes the typed text replace the note as well as the comment.
  const auto retype = [](const char* text) {
    return [text](QPlainTextEdit* memo) {
      memo->selectAll();
      QTest::keyClicks(memo, QString::fromLatin1(text));
    };
  };
  // A memo left as proposed stores the note alone and drops the receipt's own comment; a refused
  // key counts as no change. A changed memo is stored as edited, with the note put back if it was
  // typed over. In the edited long case Y replaces the first character, so Y, the next 227
  // characters, one line break and the 27 of the note fill the 256. The break is stored as CR LF.
  const Case cases[] = {
      {"unchanged", "Paid at the window", nullptr, note},
      {"long comment unchanged", longComment, nullptr, note},
      {"one character added", "Paid at the window", typeAtStart("X"), "XPaid at the window\r\n" + note},
      // The memo is full: a character more is refused, one typed over is taken.
      {"long comment added to", longComment, typeAtStart("Y"), note},
      {"long comment edited", longComment, typeAtStart("Y", true), "Y" + longComment.substr(1, 227) + "\r\n" + note},
      {"note typed over", "Paid at the window", retype("Wrong bill"), "Wrong bill\r\n" + note},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh start for the case, so that the receipt is E0001041 again, as the note expects.
    TearDown();
    SetUp();
    OpenOnPostedReceipt({}, c.receiptComment);
    const std::string shown = Comment();
    EXPECT_LE(shown.size(), 256u);
    EXPECT_EQ(shown.substr(shown.size() - note.size()), note) << "the memo holds the note whole";
    EXPECT_EQ(shown.substr(0, shown.find('\n')), c.receiptComment.substr(0, shown.find('\n')));
    if (c.edit) c.edit(Form->frameVoid->memComment);
    Form->VoidClick();
    ASSERT_EQ(Form->result(), QDialog::Accepted);
    EXPECT_EQ(Lookup("select COMMENTS from QV_JXTAXRECEIPTS where TAXRECEIPTID = " +
                     std::to_string(Form->frameVoid->ReturnedReceiptID())),
              c.stored);
  }
}

TEST_F(TaxReceiptVoidTest, AnHReceiptNeedsAReason) {
  Commit("insert into TAXRECEIPTVOIDREASONS (RECEIPTVOIDCODE, RECEIPTVOIDDESCRIPTION) values ('A', 'Clerk error')");
  auto& form = OpenOnPostedReceipt("H0001234", "Paid at the window");
  ASSERT_FALSE(form.frameVoid->cbVoidReason->isHidden());
  form.show();
  SaveScreenshot(&form, "tax_receipt_void_with_reason");
  Dialogs.QueueMessageAnswer(mrOk);
  form.VoidClick();
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, "You must enter a Void Reason before you may void this receipt.");
  EXPECT_EQ(form.result(), 0) << "the dialog stays open";
  EXPECT_EQ(ReceiptCount(), "1");

  ASSERT_GT(form.frameVoid->cbVoidReason->count(), 0);
  form.frameVoid->cbVoidReason->setCurrentIndex(0);
  form.VoidClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(ReceiptCount(), "2");
  // The reason's code is stored, not its description, and it is found under the ID of the
  // reversing receipt.
  EXPECT_EQ(Lookup("select VOIDREASON from TAXRECEIPTINFO where TAXRECEIPTID = " +
                   std::to_string(form.frameVoid->ReturnedReceiptID())),
            "A");
}

TEST_F(TaxReceiptVoidTest, AConversionReceiptIsDeleted) {
  // For a Z number the memo holds the text for the system log, and the date can no longer be
  // changed.
  auto& form = OpenOnPostedReceipt("Z0000012");
  EXPECT_EQ(Comment(), "Deleting temporary Z0000012 conversion receipt.");
  EXPECT_EQ(form.btnVoid->text().toStdString(), "&Delete Receipt");
  EXPECT_EQ(form.frameVoid->lblDetails->text().toStdString(),
            "Receipt will be DELETED with following system log comment:");
  EXPECT_FALSE(form.frameVoid->edtAccountingDate->isEnabled());
  EXPECT_TRUE(form.frameVoid->cbVoidReason->isHidden());
}

TEST_F(TaxReceiptVoidTest, RefusalsChangeNothing) {
  auto& form = OpenOnPostedReceipt();
  // A date that is no date: said, and the dialog stays open.
  form.frameVoid->edtAccountingDate->setText(QStringLiteral("13/45/2025"));
  Dialogs.QueueMessageAnswer(mrOk);
  form.VoidClick();
  EXPECT_EQ(form.result(), 0);
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_NE(Dialogs.Messages()[0].Message.find("13/45/2025"), std::string::npos);
  EXPECT_EQ(ReceiptCount(), "1");

  // Voided meanwhile elsewhere: the database refuses, the dialog closes
  // with Cancel and hands the error on.
  TTaxReceiptBusinessRules elsewhere(Rules->Receipt());
  // A second rules object on the same receipt plays the other user: its void posts the reversal
  // while this dialog is still open.
  elsewhere.VoidReceipt("", "", EncodeDate(2025, 2, 12));
  // A good date again, so the failure that follows comes from the void and not from the date.
  form.frameVoid->edtAccountingDate->SetDate(EncodeDate(2025, 2, 12));
  form.VoidClick();
  // QDialog::Rejected is 0, the value result() also has while the dialog is open, so VoidFailed()
  // is what tells this ending from the refusal above.
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_TRUE(form.VoidFailed());
  EXPECT_ANY_THROW(form.RaiseVoidError());
  // -1 stands for no reversing receipt. The 2 counted below are the receipt and the reversal made
  // elsewhere.
  EXPECT_EQ(form.frameVoid->ReturnedReceiptID(), -1);
  EXPECT_EQ(ReceiptCount(), "2");
}

// A text that is no date typed into the accounting date, and the box left
// by a mouse click on Void Receipt (no Tab first): the click voids nothing,
// the refusal is said once in words, the box shows the date it had with the
// focus back in it; the next click voids on that date.
TEST_F(TaxReceiptVoidTest, AClickOnVoidOverATextThatIsNoDateVoidsNothing) {
  for (const char* typed : {"13/45/2025", "abc", "2/30", "12a34"}) {
    SCOPED_TRACE(typed);
    TearDown();
    SetUp();
    auto& form = OpenOnPostedReceipt();
    form.show();
    // The focus change on a click and hasFocus() need an active window, and the events have to run
    // before keys are typed.
    QApplication::setActiveWindow(&form);
    TQORCalendarEdit* date = form.frameVoid->edtAccountingDate;
    const TDateTime kept = date->GetDate();
    date->setFocus();
    QApplication::processEvents();
    date->selectAll();
    QTest::keyClicks(date, QString::fromLatin1(typed));
    // Dialogs keeps the messages of earlier cases, so the new one is counted from here.
    const std::size_t told = Dialogs.Messages().size();
    Dialogs.QueueMessageAnswer(mrOk);
    QTest::mouseClick(form.btnVoid, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(form.result(), 0);
    EXPECT_EQ(ReceiptCount(), "1");
    // One message, although the same click both leaves the box and presses the button.
    ASSERT_EQ(Dialogs.Messages().size(), told + 1);
    EXPECT_NE(Dialogs.Messages().back().Message.find(typed), std::string::npos) << Dialogs.Messages().back().Message;
    EXPECT_EQ(date->GetDate(), kept);
    EXPECT_TRUE(date->hasFocus());

    // The box holds its old date again, so the same click now voids on 2025-02-10.
    QTest::mouseClick(form.btnVoid, Qt::LeftButton);
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(Lookup("select ACCOUNTINGDATE from QV_JXTAXRECEIPTS where TAXRECEIPTID = " +
                     std::to_string(form.frameVoid->ReturnedReceiptID())),
              "2025-02-10");
  }
}

TEST_F(TaxReceiptVoidTest, AnEReceiptVoidsWithoutAReasonAndItsReversalNegatesEveryAmount) {
  auto& form = OpenOnPostedReceipt("E0001234");
  EXPECT_TRUE(form.frameVoid->cbVoidReason->isHidden());
  // Amounts the payment left at 0 are set, so that each shows its sign.
  Commit(
      "update QV_JXTAXRECEIPTS set PENALTYPAID = 1, INTERESTPAID = 2, COLLECTFEEPAID = 3, OTHERPAID1AMOUNT = 4,"
      " TAXYETDUE = 5, ADJUSTMENT = 6, CHANGERETURNED = 7, OVERPAYMENT = 8, TOTALCHECKS = 9,"
      " COMPUTATIONPAYMENT = 10 where TAXRECEIPTID = " +
      std::to_string(ReceiptID));
  // The amounts were written after the dialog had been given the receipt, so the reversal has to
  // follow the stored row to negate them.
  form.VoidClick();
  ASSERT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(Dialogs.Messages().empty());
  // Both rows are picked by key, o the voided receipt and v its reversal, so a query built on this
  // returns one row with the two side by side.
  const std::string pair =
      " from QV_JXTAXRECEIPTS o, QV_JXTAXRECEIPTS v where o.TAXRECEIPTID = " + std::to_string(ReceiptID) +
      " and v.TAXRECEIPTID = " + std::to_string(form.frameVoid->ReturnedReceiptID());
  // YY: the reversal is marked voided along with the receipt it reverses. Its number goes on from
  // E0001041, which the receipt was posted with, and not from the E0001234 put in later.
  EXPECT_EQ(
      Lookup("select v.UIRECEIPTNBR || '/' || v.COMMENTS || '/' || o.HASBEENVOIDEDYN || v.HASBEENVOIDEDYN" + pair),
      "E0001042/Reversing receipt: E0001234/YY");
  for (const char* amount :
       {"COMPUTATIONPAYMENT", "TAXPAID", "ADMINFEEPAID", "PENALTYPAID", "INTERESTPAID", "COLLECTFEEPAID", "TAXBILLPAID",
        "OTHERPAID1AMOUNT", "TOTALDUE", "TAXYETDUE", "AMOUNTRECEIVED", "ADJUSTMENT", "CHANGERETURNED", "OVERPAYMENT",
        "TOTALCASH", "TOTALCHECKS"}) {
    const std::string column(amount);
    // A zero does not count as negated, since 0 = -0 would hold for a column that was left unset.
    // On a mismatch the query returns both values, so the failure shows them.
    EXPECT_EQ(Lookup("select iif(o." + column + " <> 0 and v." + column + " = -o." + column + ", 'negated', " + "o." +
                     column + " || ' ' || v." + column + ")" + pair),
              "negated")
        << column;
  }
}

// Bills 1 and 2 paid as one amount of 2,823.90: by an agent against its
// batch, or as a PILT list. Voiding either receipt voids both, each with a
// reversal of its own, in one go; the clerk is shown the other receipt first.
TEST_F(TaxReceiptVoidTest, AReceiptOfAListPaidAsOneAmountIsVoidedWithTheRestOfItsList) {
  // Modes 3 and 2 stand for the two kinds of list, and each is voided once from the receipt that
  // carries the money and once from the one that carries none.
  const struct {
    const char* what;
    int mode;
    bool voidTheHolder;
  } cases[] = {
      {"agent against the batch, the receipt holding the amount", 3, true},
      {"agent against the batch, the other receipt", 3, false},
      {"PILT list, the receipt holding the amount", 2, true},
      {"PILT list, the other receipt", 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one database, so the receipts are removed, after the rows that belong to
    // them, and the bills are set back to unpaid. The models are cleared last, so that none is
    // left from the deleted rows.
    Commit("delete from QV_TAXRECEIPTDETAILS");
    Commit("delete from TAXRECEIPTCHECKS");
    Commit("delete from TAXRECEIPTINFO");
    Commit("delete from QV_JXTAXRECEIPTS");
    Commit("update TAXBILLDETAILS set PAID_CURRENT = 0, PAID_SETTLEMENT = 0");
    Store().ClearModels();
    NewList(EncodeDate(2025, 2, 10), c.mode);
    if (c.mode == 2) List->SetPILTPayList(true);
    Add(1);
    Add(2);
    // This takes a payment already in the list, so it follows Add. The amount is 2 x 1,411.95, and
    // both are set before the commit that posts them.
    List->SetBatchPayReceipt(List->GetPayments(0));
    List->SetTotalAmountReceived(Money("2823.90"));
    List->CommitPayments();
    // The whole 2,823.90 stands on one receipt and 0 on the other, so the amount tells them apart.
    const std::string holder =
        Lookup("select UIRECEIPTNBR from QV_JXTAXRECEIPTS where AMOUNTRECEIVED <> 0").value_or("");
    const std::string other = Lookup("select UIRECEIPTNBR from QV_JXTAXRECEIPTS where AMOUNTRECEIVED = 0").value_or("");
    ASSERT_FALSE(holder.empty());
    ASSERT_FALSE(other.empty());
    const std::string chosen = c.voidTheHolder ? holder : other;
    auto* receipt = dynamic_cast<TTaxReceipt*>(Store().TQvJxtaxreceipts_ByPK(
        std::stoi(Lookup("select TAXRECEIPTID from QV_JXTAXRECEIPTS where UIRECEIPTNBR = '" + chosen + "'").value())));
    ASSERT_NE(receipt, nullptr);
    Rules = std::make_unique<TTaxReceiptBusinessRules>(receipt);
    Form = std::make_unique<TQVTaxReceiptVoidForm>();
    Form->DisplayData(*Rules);
    EXPECT_FALSE(Form->frameVoid->lblVoidedWith->isHidden());
    EXPECT_EQ(Form->frameVoid->lblVoidedWith->text().toStdString(),
              "This receipt's list was paid as one amount: the void reverses all 2 of its receipts.");
    QTreeWidget* listed = Form->frameVoid->lvVoidedWith;
    ASSERT_EQ(listed->topLevelItemCount(), 2);
    EXPECT_EQ(listed->topLevelItem(0)->text(0).toStdString(), chosen) << "the receipt chosen first";
    EXPECT_EQ(listed->topLevelItem(1)->text(0).toStdString(), c.voidTheHolder ? other : holder);
    if (&c == &cases[0]) {
      Form->show();
      SaveScreenshot(Form.get(), "tax_receipt_void_list");
      EXPECT_EQ(LayoutFaults(Form.get()), std::vector<std::string>());
    }
    Form->VoidClick();
    EXPECT_EQ(Form->result(), QDialog::Accepted);
    // Reversals are marked Y too and have to be kept out. The amount does that for the negative
    // one, but the other reversal has 0, and there the start of its comment does it.
    EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS where HASBEENVOIDEDYN = 'Y' and AMOUNTRECEIVED >= 0 "
                     "and COMMENTS not starting with 'Reversing'"),
              "2")
        << "both receipts voided";
    EXPECT_EQ(Lookup("select count(*) from TAXRECEIPTINFO where REVERSESTAXRECEIPTID is not null"), "2")
        << "one reversal each";
    // Over the receipts and their reversals together, money received and money used must balance;
    // a reversal that missed one of these columns could leave a difference.
    EXPECT_EQ(Lookup("select sum(AMOUNTRECEIVED + ADJUSTMENT) - sum(TOTALDUE + OVERPAYMENT + CHANGERETURNED) from "
                     "QV_JXTAXRECEIPTS"),
              "0")
        << "received is applied or refunded";
    EXPECT_EQ(Lookup("select sum(AMOUNTRECEIVED) from QV_JXTAXRECEIPTS"), "0");
    EXPECT_EQ(Lookup("select sum(PAID_CURRENT) from TAXBILLDETAILS where TAXBILLID in (1, 2)"), "0")
        << "no bill paid without money";
    // The next case clears the store's models, and these two work on a receipt taken from there.
    Form.reset();
    Rules.reset();
  }
}

// A receipt paid on its own shows no other receipt.
TEST_F(TaxReceiptVoidTest, AReceiptPaidOnItsOwnIsVoidedAlone) {
  auto& form = OpenOnPostedReceipt();
  EXPECT_TRUE(form.frameVoid->lblVoidedWith->isHidden());
  EXPECT_TRUE(form.frameVoid->lvVoidedWith->isHidden());
  EXPECT_TRUE(Rules->ReceiptsVoidedWith().empty());
}

// An agent's one amount for 120 bills: the dialog of any of its receipts
// lists all 120 receipts the click reverses, scrolling, within a 1280 x 720
// screen, and the void reverses every one of them.
TEST_F(TaxReceiptVoidTest, TheVoidOfALongOneAmountListShowsEveryReceiptItReverses) {
  constexpr int Bills = 120;
  // Bills 4 to 120, that is 117 of them, on top of the three the fixture already has.
  Commit(WorkedExampleBillsSql(4, Bills - 3));
  NewList(EncodeDate(2025, 2, 10), 3);
  for (int bill = 1; bill <= Bills; ++bill) Add(bill);
  List->SetBatchPayReceipt(List->GetPayments(0));
  List->SetTotalAmountReceived(Money("1411.95") * Bills);
  List->CommitPayments();
  // A bill from the middle of the list, so that finding it in row 0 below shows the chosen receipt
  // is moved to the front.
  const int32_t chosen = std::stoi(Lookup("select TAXRECEIPTID from QV_JXTAXRECEIPTS where TAXBILLID = 60").value());
  auto* receipt = dynamic_cast<TTaxReceipt*>(Store().TQvJxtaxreceipts_ByPK(chosen));
  ASSERT_NE(receipt, nullptr);
  Rules = std::make_unique<TTaxReceiptBusinessRules>(receipt);
  Form = std::make_unique<TQVTaxReceiptVoidForm>();
  Form->DisplayData(*Rules);
  Form->show();
  QApplication::processEvents();
  SaveScreenshot(Form.get(), "tax_receipt_void_long_list");

  QTreeWidget* listed = Form->frameVoid->lvVoidedWith;
  EXPECT_EQ(Form->frameVoid->lblVoidedWith->text().toStdString(),
            "This receipt's list was paid as one amount: the void reverses all 120 of its receipts.");
  ASSERT_EQ(listed->topLevelItemCount(), Bills);
  std::set<std::string> numbers;
  for (int row = 0; row < Bills; ++row) numbers.insert(listed->topLevelItem(row)->text(0).toStdString());
  EXPECT_EQ(numbers.size(), size_t(Bills));
  EXPECT_EQ(listed->topLevelItem(0)->text(0).toStdString(), receipt->GetUireceiptnbr());
  EXPECT_EQ(listed->topLevelItem(0)->text(1).toStdString(), "12-345-60");
  EXPECT_EQ(listed->topLevelItem(0)->text(2).toStdString(), "W24");
  EXPECT_EQ(listed->topLevelItem(0)->text(3).toStdString(), "$1,411.95");
  EXPECT_TRUE(listed->verticalScrollBar()->isVisible()) << "the rows beyond the list's room scroll";
  listed->scrollToItem(listed->topLevelItem(Bills - 1));
  EXPECT_FALSE(listed->visualItemRect(listed->topLevelItem(Bills - 1)).isEmpty()) << "the last row is reached";
  // frameGeometry counts the window's border and title bar, which have to fit the screen too.
  EXPECT_LE(Form->frameGeometry().width(), 1280);
  EXPECT_LE(Form->frameGeometry().height(), 720);
  EXPECT_EQ(LayoutFaults(Form.get()), std::vector<std::string>());

  Form->VoidClick();
  EXPECT_EQ(Form->result(), QDialog::Accepted);
  EXPECT_EQ(Lookup("select count(*) from TAXRECEIPTINFO where REVERSESTAXRECEIPTID is not null"), "120");
  EXPECT_EQ(Lookup("select sum(AMOUNTRECEIVED) from QV_JXTAXRECEIPTS"), "0");
}

// A void of a list paid as one amount that another bill of the list stops
// names that bill; a bill gone delinquent stops it in the void's words, and
// nothing of the list is voided.
TEST_F(TaxReceiptVoidTest, AVoidRefusedBecauseOfABillOfItsListNamesThatBill) {
  // The receipt voided is the first one in both cases; what changes is whose bill is delinquent. A
  // refusal caused by the other bill opens with its parcel and tax period, one caused by the
  // chosen receipt's own bill does not.
  const struct {
    const char* what;
    int delinquentBill;
    std::string refusal;
  } cases[] = {
      {"the other bill of the list", 2,
       "Parcel #12-345-2 (W24): Receipt E0001042 cannot be voided here as its tax bill is now part of a delinquent "
       "bill."},
      {"the bill of the receipt chosen", 1,
       "Receipt E0001041 cannot be voided here as its tax bill is now part of a delinquent bill."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    NewList(EncodeDate(2025, 2, 10), 3);
    Add(1);
    Add(2);
    List->SetBatchPayReceipt(List->GetPayments(0));
    List->SetTotalAmountReceived(Money("2823.90"));
    List->CommitPayments();
    const std::string bill = std::to_string(c.delinquentBill);
    // The block makes the two inserts one statement. The second row ties the tax bill to
    // delinquent bill 7, and both are written after the payment, so the bill turns delinquent
    // between posting and void.
    Commit(
        "execute block as begin insert into WGTAXBILLS (DELINQUENTID, PARCELNBR, TAXYEAR, DELINQDATE, LASTPAID, "
        "LASTRECEIPTNBR, PROPERTYCLASS) values (7, '12-345-" +
        bill +
        "', 2024, '2025-03-01', 0, '', '201'); insert into WGTAXBILLBASE (WGTAXBILLBASEID, DELINQUENTID, TAXBILLID, "
        "TAXPERIOD) values (1, 7, " +
        bill + ", 'W24'); end");
    // The lowest ID belongs to bill 1, which was added first; the number check below confirms it.
    auto* receipt = dynamic_cast<TTaxReceipt*>(
        Store().TQvJxtaxreceipts_ByPK(std::stoi(Lookup("select min(TAXRECEIPTID) from QV_JXTAXRECEIPTS").value())));
    ASSERT_NE(receipt, nullptr);
    ASSERT_EQ(receipt->GetUireceiptnbr(), "E0001041");
    Rules = std::make_unique<TTaxReceiptBusinessRules>(receipt);
    Form = std::make_unique<TQVTaxReceiptVoidForm>();
    Form->DisplayData(*Rules);
    // The refusal is not thrown here: VoidClick ends the dialog and the error is kept until
    // RaiseVoidError.
    Form->VoidClick();
    EXPECT_EQ(Form->result(), QDialog::Rejected);
    try {
      Form->RaiseVoidError();
      ADD_FAILURE() << "voided";
    } catch (const EVNSBRException& refusal) {
      EXPECT_EQ(std::string(refusal.what()), c.refusal);
    }
    // Two rows and none marked: no reversal is left behind for one receipt when the bill of the
    // other stops the void.
    EXPECT_EQ(Lookup("select count(*) || '/' || sum(iif(HASBEENVOIDEDYN = 'Y', 1, 0)) from QV_JXTAXRECEIPTS"), "2/0")
        << "nothing of the list voided";
  }
}

}  // namespace
