#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cashiering/rules/epayment_business_rules.h"
#include "cashiering/screens/escrow_agent_form.h"
#include "cashiering/screens/escrow_post_tool_form.h"
#include "cashiering/screens/pay_list_form.h"
#include "cashiering/screens/pay_list_frame.h"
#include "cashiering/screens/pay_list_host.h"
#include "cashiering/screens/tax_receipt_void_form.h"
#include "data/storage/storage.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "framework/screens/list_view.h"
#include "ground/values/date_texts.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/accounting_date_check.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/payments/tax_receipt_payment.h"
#include "taxrules/rules/receipts/tax_receipt.h"
#include "taxrules/rules/receipts/tax_receipt_business_rules.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"

namespace {

class TNoHost : public IQVPayListHost {
 public:
  void PostMainWindowMessage(int, int) override {}
};

// An accounting date as a clerk gives it on every road that writes one.
struct TDateCase {
  const char* name;
  const char* typed;                   // into a screen's date box ("" leaves it empty)
  TDateTime value;                     // handed to the rules
  bool boxRefuses;                     // the date box itself takes no such date
  std::string told;                    // the rules' refusal, empty when they ask instead
  std::optional<TModalResult> answer;  // the answer to the question, when one is asked
};

// What one attempt came to.
struct TOutcome {
  std::vector<std::string> questions;
  std::string told;  // a refusal, shown or raised
  int stored = 0;    // receipts dated as the case's date
};

const TDateTime Today = EncodeDate(2025, 2, 10);
const TDateTime AMonthAhead = EncodeDate(2025, 3, 14);
const char* const NoDate = "An accounting date must be specified.";
const char* const Question =
    "The accounting date 03/14/2025 is 32 days after today (02/10/2025). Post the receipts on that date?";
const char* const VoidQuestion =
    "The accounting date 03/14/2025 is 32 days after today (02/10/2025). Void the receipt on that date?";

std::string FarMessage(const char* date) {
  return std::string("The accounting date ") + date +
         " is more than a year from today (02/10/2025). Please enter the date the receipts belong to.";
}

class AccountingDateRoadsTest : public PayListTest {
 protected:
  void SetUp() override {
    PayListTest::SetUp();
    FPreviousDialogs = SetDialogService(&Dialogs);
    FPreviousHost = SetPayListHost(&FHost);
    TCustomSysOption().SetParcelNbrFormat(">99-999-9;1; ");
    // Bills 4 to 6 besides the fixture's three, each with its parcel.
    Commit(WorkedExampleBillsSql(4, 3));
    Commit(
        "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
        " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
        " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
        " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) select PARCELNBR, '01', '02N', '03W',"
        " '', '201', '201', TAXUNIT, '', '', '', '', '1899-12-30', '', '1899-12-30', OWNERSORTNAME, 'MAIN ST', 2.5,"
        " '1899-12-30', 0, '1899-12-30', TAXBILLID, '', '1899-12-30', '', '', '2000-01-01' from TAXBILLS");
    Commit(
        "insert into EPAYMENTAGENTS (AGENTCODE, NAME_LINE1, NAME_LINE2, NAME_LINE3, NAME_LINE4, PHONENUMBER, "
        "PAYMENTMETHODID, FILETYPE, REFUNDPERBILL) values ('7', 'FIRST BANK', 'PO BOX 9', '', '', '', 4, 3, 'Y')");
  }
  void TearDown() override {
    ProgramPayList().reset();
    SetPayListHost(FPreviousHost);
    SetDialogService(FPreviousDialogs);
    PayListTest::TearDown();
  }

  // Bill `bill` paid in full today by the rules; its receipt row.
  TTaxReceipt& PostedReceipt(int bill) {
    NewList(Today);
    Add(bill);
    List->CommitPayments();
    const int32_t id = std::stoi(List->GetReceiptIDs());
    auto* receipt = dynamic_cast<TTaxReceipt*>(Store().TQvJxtaxreceipts_ByPK(id));
    if (!receipt) throw std::runtime_error("receipt not read as TTaxReceipt");
    return *receipt;
  }

  // Types the text into a date box and leaves it by the Tab key.
  static void TypeAndLeave(TQORCalendarEdit* box, const char* text, QWidget* next) {
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QString::fromLatin1(text));
    next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }

  // Runs one attempt: the answer queued, the questions and refusals shown
  // collected (a screen shows its refusal), a refusal the rules raise taken
  // as told.
  TOutcome Attempt(const TDateCase& c, bool screen, const std::function<void()>& attempt) {
    const size_t before = Dialogs.Messages().size();
    const std::string count = "select count(*) from QV_JXTAXRECEIPTS where ACCOUNTINGDATE = '" +
                              (c.value == 0 ? std::string("1899-12-30") : DateToISOString(c.value)) + "'";
    const int storedBefore = std::stoi(Lookup(count).value_or("0"));
    if (c.answer) Dialogs.QueueMessageAnswer(*c.answer);
    if (screen && !c.answer) Dialogs.QueueMessageAnswer(mrOk);
    TOutcome outcome;
    try {
      attempt();
    } catch (const EAccountingDateRefused& refusal) {
      if (!refusal.Declined()) outcome.told = refusal.what();
    }
    for (size_t i = before; i < Dialogs.Messages().size(); ++i) {
      const TMessageDialogRequest& shown = Dialogs.Messages()[i];
      if (shown.DialogType == mtConfirmation)
        outcome.questions.push_back(shown.Message);
      else
        outcome.told = shown.Message;
    }
    EXPECT_EQ(Dialogs.PendingAnswers(), 0u) << "every answer queued was asked for";
    outcome.stored = std::stoi(Lookup(count).value_or("0")) - storedBefore;
    return outcome;
  }

  TScriptedDialogService Dialogs;

 private:
  static std::string DateToISOString(TDateTime value) {
    const DateParts parts = DecodeDate(value);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.year, parts.month, parts.day);
    return text;
  }

  TNoHost FHost;
  IQVPayListHost* FPreviousHost = nullptr;
  IDialogService* FPreviousDialogs = nullptr;
};

// Every road that writes an accounting date holds the counter's window: no
// date, or one farther than a year from today, is refused; one more than a
// month away is asked about once, and stored only when the clerk confirms
// it. The screens take the date typed into their own date boxes (which
// refuse what no date box takes); the rules are also called directly.
TEST_F(AccountingDateRoadsTest, EveryRoadThatWritesAnAccountingDateHoldsTheCountersWindow) {
  const TDateCase cases[] = {
      {"empty", "", 0, false, NoDate, std::nullopt},
      {"12/30/1899", "12/30/1899", EncodeDate(1899, 12, 30), true, NoDate, std::nullopt},
      {"two years ahead", "02/10/2027", EncodeDate(2027, 2, 10), false, FarMessage("02/10/2027"), std::nullopt},
      {"12/31/9999", "12/31/9999", EncodeDate(9999, 12, 31), true, FarMessage("12/31/9999"), std::nullopt},
      {"a month ahead, declined", "03/14/2025", AMonthAhead, false, "", mrNo},
      {"a month ahead, confirmed", "03/14/2025", AMonthAhead, false, "", mrYes},
  };
  struct TRoad {
    const char* name;
    bool screen;   // typed into a date box
    int receipts;  // the receipts one write makes
    std::function<void()> open;
    std::function<void(const TDateCase&)> attempt;
    std::function<void()> close;
  };

  // The counter: the pay list's date box, then "P&ost Payment".
  std::unique_ptr<TQVTaxReceiptBatchForm> counter;
  // The void dialog over a receipt of bill 4, its "&Void Receipt".
  std::unique_ptr<TTaxReceiptBusinessRules> voidRules;
  std::unique_ptr<TQVTaxReceiptVoidForm> voidForm;
  // The e-payment post of bills 1 and 3: its pay list's date box, then the post.
  std::unique_ptr<TQVPostEscrowToolForm> epayments;
  // The rules alone: a pay list of bill 5, a void of bill 6's receipt.
  std::unique_ptr<TTaxReceiptBusinessRules> rulesVoid;

  const TRoad roads[] = {
      {"counter", true, 1,
       [&] {
         ProgramPayList() = std::make_unique<TQVTaxReceiptPayments>();
         ProgramPayList()->SetMode(1);
         counter = std::make_unique<TQVTaxReceiptBatchForm>();
         ShowActive(counter.get());
         OnNextModal([](QWidget* prompt) { prompt->findChild<QAbstractButton*>("OkButton")->click(); });
         counter->edtParcelNumber->setText(QStringLiteral("12-345-2"));
         counter->ParcelNumberEntered();
         ASSERT_EQ(counter->framePayList->lvTaxBillBatchListView->topLevelItemCount(), 1);
         // As "&Prepare Receipts" shows it before the post.
         ProgramPayList()->GetPayments(0)->MarkTenderShown();
         ShowActive(counter.get());
       },
       [&](const TDateCase& c) {
         TypeAndLeave(counter->framePayList->edtAccountingDate, c.typed, counter->framePayList->lvTaxBillBatchListView);
         if (DateOf(ProgramPayList()->GetAccountingDate()) != DateOf(c.value)) return;
         OnNextModal([](QWidget* confirmation) { confirmation->close(); });
         counter->PayBills();
       },
       [&] {
         counter.reset();
         ProgramPayList().reset();
       }},
      {"void", true, 1,
       [&] {
         voidRules = std::make_unique<TTaxReceiptBusinessRules>(&PostedReceipt(4));
         voidForm = std::make_unique<TQVTaxReceiptVoidForm>();
         voidForm->DisplayData(*voidRules);
         ShowActive(voidForm.get());
       },
       [&](const TDateCase& c) {
         TQORCalendarEdit* box = voidForm->frameVoid->edtAccountingDate;
         box->setFocus(Qt::TabFocusReason);
         box->selectAll();
         QTest::keyClick(box, Qt::Key_Backspace);
         QTest::keyClicks(box, QString::fromLatin1(c.typed));
         voidForm->btnVoid->click();
         EXPECT_EQ(voidForm->VoidFailed(), false) << "the dialog stays on the date";
       },
       [&] {
         voidForm.reset();
         voidRules.reset();
       }},
      {"e-payment post", true, 2,
       [&] {
         TEPaymentsBusinessRules rules;
         rules.ImportFileAsNewBatch(std::string(TAX_FIXTURES_DIR) + "/epayments/escrow_review.csv", "W24", "7", 2);
         epayments = std::make_unique<TQVPostEscrowToolForm>();
         TQORTestCustomComboBox* periods = epayments->frameAgent->cbTaxPeriod;
         if (periods->findText(QStringLiteral("W24")) < 0) periods->AddItemValuePair("W24", "W24");
         periods->setCurrentIndex(periods->findText(QStringLiteral("W24")));
         epayments->frameAgent->cbEscrowAgent->setCurrentIndex(0);
         epayments->frameAgent->cbEscrowAgentSelect();
         epayments->show();
         epayments->btnNextClick();
         ASSERT_EQ(epayments->pcWizard->currentIndex(), 1);
         epayments->pcPayList->setCurrentIndex(0);  // from the file's messages to its payments
         ShowActive(epayments.get());               // again, after the load's progress window
       },
       [&](const TDateCase& c) {
         TypeAndLeave(epayments->framePayList->edtAccountingDate, c.typed,
                      epayments->framePayList->lvTaxBillBatchListView);
         if (DateOf(epayments->framePayList->PayList()->GetAccountingDate()) != DateOf(c.value)) return;
         epayments->PayBills();
       },
       [&] {
         epayments.reset();
         ProgramPayList().reset();
       }},
      {"rules: pay list", false, 1, [] {},
       [&](const TDateCase& c) {
         List = std::make_unique<TQVTaxReceiptPayments>();
         List->SetMode(1);
         Add(5);
         List->SetAccountingDate(c.value);
         List->CommitPayments();
       },
       [&] { List.reset(); }},
      {"rules: void", false, 1, [&] { rulesVoid = std::make_unique<TTaxReceiptBusinessRules>(&PostedReceipt(6)); },
       [&](const TDateCase& c) { rulesVoid->VoidReceipt("", "", c.value); }, [&] { rulesVoid.reset(); }},
  };

  for (const TRoad& road : roads) {
    SCOPED_TRACE(road.name);
    road.open();
    for (const TDateCase& c : cases) {
      SCOPED_TRACE(c.name);
      const TOutcome outcome = Attempt(c, road.screen, [&] { road.attempt(c); });
      EXPECT_EQ(outcome.stored, c.answer == mrYes ? road.receipts : 0);
      const bool voids = std::string(road.name).find("void") != std::string::npos;
      EXPECT_EQ(outcome.questions,
                c.answer ? std::vector<std::string>{voids ? VoidQuestion : Question} : std::vector<std::string>{})
          << "asked once, by every road alike, in the words of what it does";
      EXPECT_EQ(outcome.told, road.screen && c.boxRefuses ? InvalidTypedDateMessage(c.typed) : c.told);
    }
    road.close();
  }
  EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS where ACCOUNTINGDATE = '2025-03-14'"), "6")
      << "the counter, the void, two e-payments, the rules' pay list and void";
  EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS where ACCOUNTINGDATE is null or ACCOUNTINGDATE < "
                   "'2024-02-09' or ACCOUNTINGDATE > '2026-02-11'"),
            "0")
      << "nothing stored outside the window";
}

// A pay list kept open until its date is far from the day it is posted on
// asks again before it posts, and refuses once the date is a year away.
TEST_F(AccountingDateRoadsTest, AListKeptOpenUntilItsDateIsFarIsAskedAboutWhenItPosts) {
  const struct {
    TDateTime postedOn;
    std::optional<TModalResult> answer;
    const char* told;
    const char* receipts;
  } cases[] = {
      {EncodeDate(2025, 3, 1), std::nullopt, "", "1"},
      {EncodeDate(2025, 3, 20), mrNo, "The accounting date 02/10/2025 was not confirmed; nothing was posted or voided.",
       "0"},
      {EncodeDate(2026, 3, 1), std::nullopt,
       "The accounting date 02/10/2025 is more than a year from today (03/01/2026). Please enter the date the receipts "
       "belong to.",
       "0"},
      {EncodeDate(2025, 3, 20), mrYes, "", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(DateToString(c.postedOn));
    NewList(Today);
    Add(1);
    Store().SetTestDate(c.postedOn);
    if (c.answer) Dialogs.QueueMessageAnswer(*c.answer);
    std::string told;
    try {
      List->CommitPayments();
    } catch (const EAccountingDateRefused& refusal) {
      told = refusal.what();
    }
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(Dialogs.PendingAnswers(), 0u);
    EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), c.receipts);
    Commit("delete from QV_TAXRECEIPTDETAILS");
    Commit("delete from TAXRECEIPTCHECKS");
    Commit("delete from TAXRECEIPTINFO");
    Commit("delete from QV_JXTAXRECEIPTS");
    Commit("update TAXBILLDETAILS set PAID_CURRENT = 0, PAID_SETTLEMENT = 0");
  }
}

}  // namespace
