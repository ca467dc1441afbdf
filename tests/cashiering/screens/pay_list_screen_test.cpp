/*
 * Works the pay list screen from a typed parcel to posted receipts, along with the found bills,
 * the quick searches, the report buttons and the return to the main window. The fixture prepares a
 * program-wide list and a host that records messages; tests open a form over that list and check
 * its rows, the recorded dialogs and the database. Modal windows are served by handlers registered
 * before the action that opens them, nested where one window opens another. Tests that replace the
 * dialog service, the refusal listener or the options file put the former one back at the end.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "cashiering/screens/pay_list_form.h"
#include "cashiering/screens/pay_list_frame.h"
#include "cashiering/screens/pay_list_host.h"
#include "cashiering/screens/payment_distribution_form.h"
#include "cashiering/screens/payment_header_frame.h"
#include "cashiering/screens/receipt_confirmation.h"
#include "cashiering/screens/tax_bill_quick_search_form.h"
#include "cashiering/screens/tax_bill_quick_search_sql.h"
#include "cashiering/screens/tax_receipt_quick_search_form.h"
#include "data/storage/storage.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/screens/list_view.h"
#include "framework/screens/navigation_frames.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/values/date_texts.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/recording_form_prints.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/pay_list_types.h"
#include "taxrules/rules/payments/payment_method.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/payments/tax_receipt_payment.h"
#include "taxrules/rules/payments/tax_receipt_payment_details.h"
#include "taxrules/rules/receipts/tax_receipt.h"
#include "taxrules/rules/receipts/tax_receipt_business_rules.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/mask_edit.h"
#include "ui/widgets/entry_refusal.h"

namespace {

// Keeps a message as text, its two numbers joined by a colon, so message 1124 with parameter 2
// reads "1124:2" in the checks.
class TRecordingPayListHost : public IQVPayListHost {
 public:
  void PostMainWindowMessage(int message, int param) override {
    Posted.push_back(std::to_string(message) + ":" + std::to_string(param));
  }
  std::vector<std::string> Posted;
};

// Makes a handler that clicks a button, found by its object name, in whatever window opens next.
// The name is captured as a pointer, so it must outlive the handler, as a literal does. The window
// must contain the button, because findChild returns null otherwise.
std::function<void(QWidget*)> Click(const char* button) {
  return [button](QWidget* dialog) { dialog->findChild<QAbstractButton*>(button)->click(); };
}

// The form works on the program-wide list and not on one of its own. A test can therefore replace
// or prepare that list before it calls Open, as another screen would.
class PayListScreenTest : public PayListTest {
 protected:
  void SetUp() override {
    PayListTest::SetUp();
    AddParcelsOfBills("");
    // Parcel numbers of the bills' shape.
    TCustomSysOption().SetParcelNbrFormat(">99-999-9;1; ");
    ProgramPayList() = std::make_unique<TQVTaxReceiptPayments>();
    ProgramPayList()->SetMode(1);
    FPreviousHost = SetPayListHost(&Host);
  }
  void TearDown() override {
    // The form goes first, while the list it displays and the host it posts to still exist.
    Form.reset();
    ProgramPayList().reset();
    SetPayListHost(FPreviousHost);
    PayListTest::TearDown();
  }
  // The bills' parcels, which the pay list reads for its warnings.
  void AddParcelsOfBills(const std::string& where) {
    // Copies one parcel row per bill out of TAXBILLS, so numbers, units and owners agree with the
    // bills. The condition is appended directly after the table name and has to start with a
    // blank, as " where TAXBILLID = 4" does. Later calls must be limited to the new bills, or
    // parcels already there would be inserted again.
    Commit(
        "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
        " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
        " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
        " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) select PARCELNBR, '01', '02N', '03W',"
        " '', '201', '201', TAXUNIT, '', '', '', '', '1899-12-30', '', '1899-12-30', OWNERSORTNAME, 'MAIN ST', 2.5,"
        " '1899-12-30', 0, '1899-12-30', TAXBILLID, '', '1899-12-30', '', '', '2000-01-01' from TAXBILLS" +
        where);
  }
  // Replaces the form of an earlier call, so a reference returned before is no longer valid. The
  // list is not touched and keeps its entries.
  TQVTaxReceiptBatchForm& Open() {
    Form = std::make_unique<TQVTaxReceiptBatchForm>();
    Form->show();
    return *Form;
  }
  // Types the parcel and Enter, answering the period prompt with OK.
  void TypeParcel(const char* parcel) {
    // The period prompt opens inside ParcelNumberEntered and blocks it, so the handler must be
    // waiting already.
    OnNextModal(Click("OkButton"));
    Form->edtParcelNumber->setText(QString::fromLatin1(parcel));
    Form->ParcelNumberEntered();
  }
  QTreeWidget* Rows() { return Form->framePayList->lvTaxBillBatchListView; }

  TRecordingPayListHost Host;
  std::unique_ptr<TQVTaxReceiptBatchForm> Form;

 private:
  IQVPayListHost* FPreviousHost = nullptr;
};

TEST_F(PayListScreenTest, AClerkTypesAParcelTakesCashAndPosts) {
  auto& form = Open();
  EXPECT_EQ(form.windowTitle().toStdString(), "Tax Bill Payment List");
  TypeParcel("12-345-1");
  // topLevelItem(0) is null on an empty tree, so the row has to be there before its text is read.
  ASSERT_EQ(Rows()->topLevelItemCount(), 1);
  EXPECT_EQ(Rows()->topLevelItem(0)->text(3).toStdString(), "$1,411.95");
  EXPECT_TRUE(form.edtParcelNumber->IsBlank()) << "emptied after a success";

  // "Rece&ipt Details": the cash is the bill's amount; the form saves.
  OnNextModal([](QWidget* dialog) {
    auto* details = static_cast<TQVTaxBillPaymentDistributionForm*>(dialog);
    // The same button serves two purposes. It reads "&Save" when the details are opened from the
    // list, and "P&ost Payment" when they are opened for posting.
    EXPECT_EQ(details->btnPrintReceipt->text().toStdString(), "&Save");
    details->btnPrintReceipt->click();
  });
  form.framePayList->btnAdjustThisPay->click();

  // "&Prepare Receipts", "P&ost Payment", then the receipts made.
  std::vector<std::string> listed;
  // Posting opens the confirmation from within the details window. The inner handler is therefore
  // registered while the outer one runs, just before the click that needs it.
  OnNextModal([&listed](QWidget* details) {
    OnNextModal([&listed](QWidget* dialog) {
      auto* confirmation = static_cast<TQVTaxReceiptConfirmationForm*>(dialog);
      SaveScreenshot(confirmation, "pay_list_receipts_created");
      QTreeWidget* receipts = confirmation->frameConfirmations->lvTaxDetail;
      for (int i = 0; i < receipts->topLevelItemCount(); ++i)
        listed.push_back(receipts->topLevelItem(i)->text(2).toStdString() + " " +
                         receipts->topLevelItem(i)->text(3).toStdString());
      confirmation->frameConfirmations->btnClose->click();
    });
    Click("btnPrintReceipt")(details);
  });
  form.btnContinueTaxBillPay->click();
  EXPECT_EQ(listed, std::vector<std::string>{"E0001041 $1,411.95"});
  EXPECT_EQ(Lookup("select r.RECEIPTTYPE || '/' || i.CREATEDFORCYCLE || '/' || r.PAYERSTATUS from QV_JXTAXRECEIPTS r "
                   "join TAXRECEIPTINFO i on i.TAXRECEIPTID = r.TAXRECEIPTID"),
            "R/S/PAID");
  // The five amounts add up to the payment: 375.50 + 898.76 + 79.16 + 45.00 + 13.53 = 1,411.95.
  // The subselect sorts the rows, so that the joined text has a fixed order.
  EXPECT_EQ(Lookup("select list(TAXID || '=' || cast(PAID_CURRENT as numeric(18,2)), ',') from (select * from "
                   "TAXBILLDETAILS where TAXBILLID = 1 order by TAXID)"),
            "101=375.50,102=898.76,103=79.16,104=45.00,900=13.53");
  EXPECT_EQ(Rows()->topLevelItemCount(), 0) << "the list is emptied after posting";
}

// The tender the header shows is the shown receipt's own. A check entered
// on the first receipt of two and posted from there left the second as it
// was, CASH $1,411.95, without a word; the clerk is now told which receipt's
// method and money were never shown and may stop. Shown ("&Next Receipt >>")
// and given the check by "»", the second posts as the check.
TEST_F(PayListScreenTest, AReceiptWhoseTenderWasNeverShownIsNamedBeforeTheListPosts) {
  TScriptedDialogService dialogs;
  // `dialogs` lives on this test's stack, so the former service has to be installed again before
  // the test returns.
  IDialogService* previous = SetDialogService(&dialogs);
  auto& form = Open();
  TypeParcel("12-345-1");
  TypeParcel("12-345-2");
  // Enters check 2001 on the first receipt and returns the details form, so that the caller can go
  // on to click its post button.
  const auto checkOnFirst = [](QWidget* dialog) {
    auto* details = static_cast<TQVTaxBillPaymentDistributionForm*>(dialog);
    TQVTaxBillPaymentHeaderFrame* header = details->frameTaxPaymentHeader;
    EXPECT_EQ(details->lbParcelNbr->text().toStdString(), "12-345-1");
    // The entry is matched by its beginning, so the code is enough to find it.
    header->cbpaymentType->setCurrentIndex(header->cbpaymentType->findText(QStringLiteral("CHK"), Qt::MatchStartsWith));
    header->edtCheckNumber->setText(QStringLiteral("2001"));
    // The check number is taken over when its field loses the focus, which text set in code does
    // not cause. sendEvent delivers the event before it returns, so a local event object is
    // enough.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(header->edtCheckNumber, &out);
    return details;
  };
  dialogs.QueueMessageAnswer(mrNo);
  OnNextModal([&](QWidget* dialog) { checkOnFirst(dialog)->btnPrintReceipt->click(); });
  form.btnContinueTaxBillPay->click();
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].Message,
            "The payment method and money of these receipts were never shown:\n"
            "Parcel #12-345-2 (W24): CASH - Cash, $1,411.95 cash, $0.00 checks\n"
            "Post the list with them as they stand?");
  // The check entered on the first receipt does not get through either: after No, neither of the
  // two bills has a receipt.
  EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), "0") << "No posts nothing";
  EXPECT_EQ(Rows()->topLevelItemCount(), 2) << "and keeps the list";

  OnNextModal([&](QWidget* dialog) {
    auto* details = static_cast<TQVTaxBillPaymentDistributionForm*>(dialog);
    // Going on to the second receipt displays its tender, and that is what makes the question
    // disappear when the list is posted this time.
    details->sbNext->click();
    EXPECT_EQ(details->lbParcelNbr->text().toStdString(), "12-345-2");
    EXPECT_EQ(details->frameTaxPaymentHeader->edtCheckNumber->text().toStdString(), "") << "its own tender";
    details->frameTaxPaymentHeader->btnCopyPrevious->click();
    // The confirmation opens out of the next click, so its closing is arranged at the last moment,
    // inside the outer handler.
    OnNextModal(Click("btnClose"));
    details->btnPrintReceipt->click();
  });
  form.btnContinueTaxBillPay->click();
  // The count covers the whole test. It is still 1 from the first attempt, so the second asked
  // nothing.
  EXPECT_EQ(dialogs.Messages().size(), 1u) << "every receipt shown: nothing to ask";
  // The subselect puts the receipts in the order of their ids for the joined text. The money
  // columns come with four decimals, so $1,411.95 reads 1411.9500.
  EXPECT_EQ(
      Lookup("select list(r.UIRECEIPTNBR || ' ' || m.PAYMENTMETHODCODE || ' cash ' || r.TOTALCASH || ' checks ' || "
             "r.TOTALCHECKS || ' #' || c.CHECKNBR || '=' || c.CHECKAMOUNT, ', ') from (select * from "
             "QV_JXTAXRECEIPTS order by TAXRECEIPTID) r join PAYMENTMETHODS m on m.PAYMENTMETHODID = "
             "r.PAYMENTMETHODID join TAXRECEIPTCHECKS c on c.TAXRECEIPTID = r.TAXRECEIPTID"),
      "E0001041 CHK cash 0.0000 checks 1411.9500 #2001=1411.9500, "
      "E0001042 CASH cash 0.0000 checks 1411.9500 #2001=1411.9500");
  SetDialogService(previous);
}

TEST_F(PayListScreenTest, AStaleBillKeepsTheListAndMakesNoReceipt) {
  auto& form = Open();
  TypeParcel("12-345-1");
  TypeParcel("12-345-2");
  ASSERT_EQ(Rows()->topLevelItemCount(), 2);
  SaveScreenshot(&form, "pay_list_two_entries");
  // Moving the edit time on by a minute, after the list has read bill 2, stands for a change made
  // at another workstation.
  Commit("update TAXBILLS set LASTEDITDATE = dateadd(1 minute to LASTEDITDATE) where TAXBILLID = 2");
  // Posted from the first receipt: the second's tender is taken as it stands.
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  // The second receipt is not shown in this run, so the question about its tender comes first and
  // is answered with Yes to let posting go on to the stale bill.
  dialogs.QueueMessageAnswer(mrYes);
  OnNextModal(Click("btnPrintReceipt"));
  // The refusal passes out of click() to the caller. ADD_FAILURE covers the case that nothing is
  // thrown, which would otherwise go unnoticed.
  try {
    form.btnContinueTaxBillPay->click();
    ADD_FAILURE() << "posted";
  } catch (const EVNSBRException& refusal) {
    EXPECT_STREQ(refusal.what(),
                 "Parcel #12-345-2 (W24): This tax bill was changed at another workstation; look it up again and "
                 "retry.");
  }
  // Only bill 2 was changed, yet bill 1 gets no receipt either: the list posts as a whole or not
  // at all.
  EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), "0");
  EXPECT_EQ(Rows()->topLevelItemCount(), 2);
  EXPECT_EQ(ProgramPayList()->CountSelected(), 2);
  SetDialogService(previous);
}

// The accounting date typed at the counter and left by the Tab key: near
// today it is taken, far from it the clerk is asked, farther than a year it
// is refused, and a date the system cannot hold is refused by the date box
// itself; what is not taken leaves the list's date. The receipts carry the
// date confirmed.
TEST_F(PayListScreenTest, AnAccountingDateFarFromTodayIsConfirmedOrRefused) {
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  Open();
  TypeParcel("12-345-1");
  Form->activateWindow();
  QLineEdit* edit = Form->framePayList->edtAccountingDate;
  QWidget* next = Form->framePayList->btnAdjustThisPay;
  // The cases run in order on one form. `kept` is the date the list holds after the case, so the
  // refused ones repeat 02/12/2025 from the first case.
  const struct {
    const char* typed;
    // Without a value no box may appear. With one, the answer is queued and exactly one more
    // message is expected.
    std::optional<TModalResult> answer;
    TMsgDlgType box;
    const char* kept;
  } cases[] = {
      {"02/12/2025", std::nullopt, mtInformation, "02/12/2025"},
      {"12/31/9999", mrOk, mtError, "02/12/2025"},
      {"12/31/1899", mrOk, mtError, "02/12/2025"},
      {"03/01/2026", mrOk, mtWarning, "02/12/2025"},
      {"01/01/2025", mrNo, mtConfirmation, "02/12/2025"},
      {"01/01/2025", mrYes, mtConfirmation, "01/01/2025"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Earlier cases have left messages behind, so the check below works with the growth since this
    // point.
    const size_t shown = dialogs.Messages().size();
    if (c.answer) dialogs.QueueMessageAnswer(*c.answer);
    edit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
    // The typed date is judged when the box loses the focus. Moving on with the Tab reason,
    // followed by a round of events, brings that about.
    next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(DateToString(ProgramPayList()->GetAccountingDate()), c.kept);
    EXPECT_EQ(edit->text().toStdString(), c.kept);
    ASSERT_EQ(dialogs.Messages().size(), shown + (c.answer ? 1 : 0));
    if (c.answer) {
      // The kind of box tells the outcomes apart: mtError for the two 12/31 dates, mtWarning for
      // the date beyond a year, and mtConfirmation where the clerk may decide.
      EXPECT_EQ(dialogs.Messages().back().DialogType, c.box);
    }
  }
  // The first case opens no box, so the messages begin with the second: 0 and 1 belong to the
  // 12/31 dates, 2 to 03/01/2026, and 3 and 4 to the two rounds of 01/01/2025.
  EXPECT_EQ(dialogs.Messages()[2].Message,
            "The accounting date 03/01/2026 is more than a year from today (02/10/2025). Please enter the date the "
            "receipts belong to.");
  // From January 1 it is 30 days to January 31 and 10 more to February 10, which makes the 40 in
  // the message.
  EXPECT_EQ(dialogs.Messages()[4].Message,
            "The accounting date 01/01/2025 is 40 days before today (02/10/2025). Post the receipts on that date?");
  // Posted without "&Prepare Receipts": the clerk takes the tender never shown.
  dialogs.QueueMessageAnswer(mrYes);
  ProgramPayList()->CommitPayments();
  EXPECT_EQ(Lookup("select ACCOUNTINGDATE from QV_JXTAXRECEIPTS"), "2025-01-01");
  SetDialogService(previous);
}

// A payment date typed into the list's box reads the bills again: a tender
// the clerk typed that the new amount due moves is told, in words.
TEST_F(PayListScreenTest, APaymentDateThatMovesATypedTenderSaysSo) {
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  Open();
  TypeParcel("12-345-1");
  Form->activateWindow();
  // The typed tender covers the bill exactly: 1,000.00 by check and 411.95 in cash are 1,411.95.
  // On 02/20/2025 the bill costs 1,453.90; the check stays as it is and the cash becomes 453.90.
  ProgramPayList()->SetCheckAmount(Currency::Parse("1000"));
  ProgramPayList()->SetCashAmount(Currency::Parse("411.95"));
  QLineEdit* edit = Form->framePayList->edtPayoffDate;
  dialogs.QueueMessageAnswer(mrOk);
  edit->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("02/20/2025"));
  Form->framePayList->btnAdjustThisPay->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].Message, "Parcel #12-345-1: the cash typed, $411.95, is now $453.90.");
  EXPECT_EQ(dialogs.Messages()[0].DialogType, mtInformation);
  EXPECT_EQ(ProgramPayList()->GetCheckAmount(), Currency::Parse("1000"));
  SetDialogService(previous);
}

TEST_F(PayListScreenTest, ParcelsWithoutABillOfThePeriodAreRefused) {
  Open();
  // Moves bill 3 out of the period, so its parcel has a bill, but not one for W24. The second
  // case's parcel has no bill in the period or outside it, and gets a different message.
  Commit("update TAXBILLS set TAXPERIOD = 'W23' where TAXBILLID = 3");
  struct Case {
    const char* Parcel;
    const char* Message;
  };
  const Case cases[] = {
      {"12-345-3",
       "Parcel # 12-345-3 is not from the correct tax period.  Only bills from the selected tax period can be paid in "
       "this batch"},
      {"99-999-9", "Parcel # 99-999-9 has no tax bill for W24."},
  };
  for (const auto& c : cases) {
    try {
      // The refusal passes through TypeParcel, so reaching the next line means that the parcel was
      // accepted.
      TypeParcel(c.Parcel);
      ADD_FAILURE() << c.Parcel << " was accepted";
    } catch (const EVNSBRException& refusal) {
      EXPECT_EQ(std::string(refusal.what()), c.Message);
    }
  }
  EXPECT_EQ(Rows()->topLevelItemCount(), 0);
  Form->edtParcelNumber->setText(QStringLiteral("12-3 5-1"));
  EXPECT_THROW(Form->ParcelNumberEntered(), EVNSBRException) << "a blank inside is incomplete";
}

// The quick searches' year box as a clerk types into it (F3 and F9 share
// the bill search's box, the receipts search has its own of the same kind):
// a year of four digits is its two, any other text is told in words and
// searches nothing. A season or a year left alone never stops the counter's
// parcel entry: the period is asked for.
TEST_F(PayListScreenTest, TheYearBoxTakesAFourDigitYearAsItsTwoDigitsOrSaysWhyNot) {
  std::vector<std::string> told;
  // The listener is program-wide and writes to the local `told` by reference, so the former one is
  // put back as soon as the typing cases are done.
  const TEntryRefusalListener previous =
      SetEntryRefusalListener([&told](QWidget*, const std::string& words) { told.push_back(words); });
  TQVTaxBillQuickSearchForm bills;
  TQVTaxReceiptsQuickSearchForm receipts;
  // The bill search turns the year into a range of negative TaxYearDsc values, lower for later
  // years: the range of 2024 lies below that of 1999. The receipts search compares the two digits
  // themselves.
  const struct {
    const char* typed;
    const char* shown;  // nullptr: refused in words
    const char* bills;  // the bill search's period condition
  } cases[] = {{"2024", "24", "(TaxYearDsc between -15999 and -15872)"},
               {"24", "24", "(TaxYearDsc between -15999 and -15872)"},
               {"1999", "99", "(TaxYearDsc between -12799 and -12672)"},
               {"4", nullptr, nullptr},
               {"W24", nullptr, nullptr},
               {"2045", nullptr, nullptr}};
  // Both forms go through the same cases by their common base class. Comparing the pointer with
  // &bills selects the year box and the condition to look for.
  for (TVNSQuickSearchForm* search : std::initializer_list<TVNSQuickSearchForm*>{&bills, &receipts}) {
    QComboBox* year = search == &bills ? bills.cbYear : receipts.cbYear;
    ShowActive(search);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + (search == &bills ? " bills" : " receipts"));
      told.clear();
      year->lineEdit()->setFocus();
      year->lineEdit()->selectAll();
      QTest::keyClicks(year->lineEdit(), QString::fromLatin1(c.typed));
      QTest::keyClick(year->lineEdit(), Qt::Key_Tab);
      // An accepted year is rewritten to two digits, while a refused text stays in the box just as
      // it was typed.
      EXPECT_EQ(year->currentText().toStdString(), c.shown ? c.shown : c.typed);
      std::string sql;
      if (!c.shown) {
        // The clerk is told once on leaving the box, and a search tried with that text still
        // throws, so the notice does not replace the later check.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told.front().find(c.typed), std::string::npos) << told.front();
        EXPECT_THROW(search->CreateSQL(sql), EVNSBRException) << "no search on a year not typed";
        continue;
      }
      EXPECT_TRUE(told.empty()) << told.front();
      search->CreateSQL(sql);
      // The receipts condition takes characters 2 to 3 of the period, so W24 is compared by its
      // 24.
      const std::string condition =
          search == &bills ? c.bills : std::string("SubStr255(TaxPeriod, 2, 3) = '") + c.shown + "'";
      EXPECT_NE(sql.find(condition), std::string::npos) << sql;
    }
    // The last case leaves 2045 in the box, a year that CreateSQL refuses. It is emptied before
    // the form is used again further down.
    year->setEditText(QString());
  }
  SetEntryRefusalListener(previous);

  // A year without its season: the clerk is asked for the period, and the bill comes.
  Open();
  Form->SetQuickSearchForm(&bills);
  bills.cbYear->setEditText(QStringLiteral("24"));
  bool asked = false;
  // The flag tells whether the prompt came at all. A year with no season does not make a period,
  // so the clerk has to be asked.
  OnNextModal([&asked](QWidget* prompt) {
    asked = true;
    prompt->findChild<QAbstractButton*>("OkButton")->click();
  });
  Form->edtParcelNumber->setText(QStringLiteral("12-345-1"));
  Form->ParcelNumberEntered();
  EXPECT_TRUE(asked);
  EXPECT_EQ(Rows()->topLevelItemCount(), 1);
  // A year not typed stops the entry in words.
  bills.cbSeason->setEditText(QStringLiteral("W"));
  bills.cbYear->setEditText(QStringLiteral("W24"));
  Form->edtParcelNumber->setText(QStringLiteral("12-345-2"));
  EXPECT_THROW(Form->ParcelNumberEntered(), EVNSBRException);
  // The count is still 1 from the parcel accepted before, so the refused entry added nothing.
  EXPECT_EQ(Rows()->topLevelItemCount(), 1);
  // `bills` ends with this test, but the form lives until TearDown, so its pointer to the search
  // is cleared here.
  Form->SetQuickSearchForm(nullptr);
}

// "Always prompt for Detail on Pay Tax Bill" is a Y/N flag: a "yes" stored
// by another program opens a typed bill's details as "Y" does.
TEST_F(PayListScreenTest, DetailsOnAddFollowTheFlagHoweverItIsSpelled) {
  const struct {
    const char* stored;
    bool opened;
  } cases[] = {{"yes", true}, {"y", true}, {"N", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Commit(std::string(
               "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('VNS.PAY_PROMPT_DETAIL', '") +
           c.stored + "') matching (OPTIONNAME)");
    // The list outlives the form of the previous round and would still hold its bill.
    ProgramPayList()->Clear();
    Open();
    bool opened = false;
    // The outer handler answers the period prompt. The inner one waits for the details window,
    // which opens or not depending on the stored flag.
    OnNextModal([&](QWidget* prompt) {
      OnNextModal([&](QWidget* details) {
        // The cast makes sure that the window which opened is the details form, not just some
        // dialog.
        opened = dynamic_cast<TQVTaxBillPaymentDistributionForm*>(details) != nullptr;
        static_cast<QDialog*>(details)->reject();
      });
      Click("OkButton")(prompt);
    });
    Form->edtParcelNumber->setText(QStringLiteral("12-345-1"));
    Form->ParcelNumberEntered();
    EXPECT_EQ(opened, c.opened);
    // With "N" no details window comes and the inner handler is left over. It must not catch the
    // first window of a later round.
    DropPendingModals();
    Form.reset();
  }
}

// "Pa&y Tax Bill" leaves one bill on the list; with the details asked for on
// add, the bill opens for posting once the screen is up, and the screen
// closes back to the Tax Bills screen once the bill is paid.
TEST_F(PayListScreenTest, OneBillFromTheTaxBillsScreenOpensForPostingAndClosesOncePaid) {
  TCustomSysOption().SetPayPromptDetail(true);
  ProgramPayList()->SetMode(pay_list_mode::OneBill);
  bool already = false;
  // Puts the bill on the list without the screen's parcel entry, so no period prompt is involved
  // and the period is given as W24.
  ASSERT_NE(static_cast<TQVTaxReceiptPayments&>(*ProgramPayList()).AddPayment(Parcel(1), "W24", already), nullptr);

  std::string postCaption;
  std::vector<std::string> listed;
  // Nobody clicks to open these windows: the screen does it by itself once it is up. The handlers
  // must be registered before Open for that reason.
  OnNextModal([&](QWidget* dialog) {
    auto* details = static_cast<TQVTaxBillPaymentDistributionForm*>(dialog);
    postCaption = details->btnPrintReceipt->text().toStdString();
    OnNextModal([&listed](QWidget* dialog) {
      auto* confirmation = static_cast<TQVTaxReceiptConfirmationForm*>(dialog);
      QTreeWidget* receipts = confirmation->frameConfirmations->lvTaxDetail;
      for (int i = 0; i < receipts->topLevelItemCount(); ++i)
        listed.push_back(receipts->topLevelItem(i)->text(2).toStdString());
      confirmation->frameConfirmations->btnClose->click();
    });
    QTest::keyClick(details->btnPrintReceipt, Qt::Key_Space);
  });
  auto& form = Open();
  EXPECT_TRUE(form.btnContinueTaxBillPay->isDefault());
  // The opening is deferred to the event loop, so the details, the posting and the confirmation
  // all run inside this call.
  QCoreApplication::processEvents();

  EXPECT_EQ(postCaption, "P&ost Payment");
  EXPECT_EQ(listed, std::vector<std::string>{"E0001041"});
  EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), "1");
  // The host gets this one message, which asks the main window to show the Tax Bills screen again.
  EXPECT_EQ(Host.Posted, std::vector<std::string>{std::to_string(IQVPayListHost::TaxBillsMessage) + ":" +
                                                  std::to_string(IQVPayListHost::ShowTaxBills)});
  EXPECT_FALSE(form.isVisible()) << "the screen closed once the bill was paid";
}

// A payment date typed into the list reads every bill again as of it; one
// on or past the latest allowed is refused and the list's date shows again.
TEST_F(PayListScreenTest, ATypedPaymentDateReadsTheBillsAgainAsOfIt) {
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  Open();
  TypeParcel("12-345-1");
  Form->activateWindow();
  QLineEdit* edit = Form->framePayList->edtPayoffDate;
  QWidget* next = Form->framePayList->edtAccountingDate;
  // The cases build on one another. After the refused date, the date and the amount of 02/20/2025
  // must still stand; going back to 02/10/2025 takes off the 41.95 that separate $1,453.90 from
  // $1,411.95.
  const struct {
    const char* typed;
    bool refused;
    const char* kept;
    const char* payment;
  } cases[] = {
      {"02/20/2025", false, "02/20/2025", "$1,453.90"},
      {"12/14/2035", true, "02/20/2025", "$1,453.90"},
      {"02/10/2025", false, "02/10/2025", "$1,411.95"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const size_t shown = dialogs.Messages().size();
    if (c.refused) dialogs.QueueMessageAnswer(mrOk);
    edit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
    next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(DateToString(ProgramPayList()->GetPayoffDate()), c.kept);
    EXPECT_EQ(edit->text().toStdString(), c.kept);
    // The amount is checked in the row and in the total panel, since both have to follow a changed
    // date.
    EXPECT_EQ(Rows()->topLevelItem(0)->text(4).toStdString(), c.payment);
    EXPECT_NE(Form->framePayList->pnlTotalDuePay->text().toStdString().find(c.payment), std::string::npos);
    ASSERT_EQ(dialogs.Messages().size(), shown + (c.refused ? 1 : 0));
    if (c.refused) {
      EXPECT_EQ(dialogs.Messages().back().Message,
                "The payoff date entered of 12/14/2035 may not be greater than 12/14/2035.");
    }
  }
  SetDialogService(previous);
}

TEST_F(PayListScreenTest, CancelAsksOnlyForTwoOrMoreEntries) {
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  Open();
  TypeParcel("12-345-1");
  Form->CancelClick();
  // With a single entry Cancel goes straight through, so no answer was queued for it.
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_EQ(Host.Posted, std::vector<std::string>{"1124:2"});

  // A new form over the same program-wide list, this time with two entries, the number from which
  // the question is asked.
  Open();
  TypeParcel("12-345-1");
  TypeParcel("12-345-2");
  dialogs.QueueMessageAnswer(mrNo);
  Form->CancelClick();
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].Message,
            "All Tax Bills in the Payment List will be removed.  Do you wish to continue?");
  EXPECT_EQ(ProgramPayList()->GetCount(), 2) << "No keeps the list";
  SetDialogService(previous);
}

TEST_F(PayListScreenTest, AHandSpreadLocksThePaymentDate) {
  Open();
  TypeParcel("12-345-1");
  EXPECT_FALSE(Form->framePayList->edtPayoffDate->isReadOnly());
  TTaxReceiptPayment& entry = *ProgramPayList()->GetPayments(0);
  // Takes 10 off the first line that is not the admin fee and stops there. One line changed by
  // hand is enough to count as a spread.
  for (int i = 0; i < entry.Details().Count(); ++i) {
    TTaxReceiptPaymentDetail& line = *entry.Details().GetTaxReceiptPaymentDetail(i);
    if (!line.IsAdminFee()) {
      line.ThisPay -= Currency::Parse("10");
      break;
    }
  }
  // ThisPay was written directly into the line, so the entry's figures are worked out again first.
  // The frame is refreshed after that, and the date box is locked by then.
  entry.RecomputeFromBase();
  Form->framePayList->UpdateBillSummary();
  EXPECT_TRUE(Form->framePayList->edtPayoffDate->isReadOnly());
}

}  // namespace

namespace {

// Delivers the event a control gets when it is left by Tab, without moving the focus. The event is
// handled before the function returns, so its effects can be checked right away.
void LeaveScreenControl(QWidget* control) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(control, &out);
}

TEST_F(PayListScreenTest, APartialPaymentLeavesTheRestDue) {
  // The date has to change before the list is made: the one from SetUp was created while today was
  // still 02/10/2025.
  Store().SetTestDate(EncodeDate(2025, 2, 20));
  ProgramPayList() = std::make_unique<TQVTaxReceiptPayments>();
  ProgramPayList()->SetMode(1);
  auto& form = Open();
  TypeParcel("12-345-1");
  OnNextModal([](QWidget* dialog) {
    auto* details = static_cast<TQVTaxBillPaymentDistributionForm*>(dialog);
    details->edtPayThisTotal->SetCurrencyValue(Currency::Parse("500"));
    LeaveScreenControl(details->edtPayThisTotal);
    // Entering a smaller total to pay brings the amount received down with it, so the clerk does
    // not have to type 500 twice.
    EXPECT_EQ(details->edtAmountRcvd->GetCurrencyValue(), Currency::Parse("500"));
    OnNextModal([](QWidget* confirmation) {
      static_cast<TQVTaxReceiptConfirmationForm*>(confirmation)->frameConfirmations->btnClose->click();
    });
    details->btnPrintReceipt->click();
  });
  form.btnContinueTaxBillPay->click();
  // Both columns are cast to two decimals, so the comparison as text does not depend on how many
  // decimals are stored.
  EXPECT_EQ(Lookup("select cast(TAXYETDUE as numeric(18,2)) || '/' || cast(AMOUNTRECEIVED as numeric(18,2)) from "
                   "QV_JXTAXRECEIPTS"),
            "926.37/500.00");
}

}  // namespace

namespace {

TEST_F(PayListScreenTest, OverpaymentIsChangeOrACounterAdjustment) {
  auto& form = Open();
  // Two bills are paid in turn at the same form, the first with the default handling and the
  // second switched to the counter adjustment.
  for (const bool counter : {false, true}) {
    TypeParcel(counter ? "12-345-2" : "12-345-1");
    OnNextModal([counter](QWidget* dialog) {
      auto* details = static_cast<TQVTaxBillPaymentDistributionForm*>(dialog);
      // The bill is 1,411.95, so 1,413.25 received is 1.30 too much, small enough for all three
      // ways of handling it to be offered.
      details->edtAmountRcvd->SetCurrencyValue(Currency::Parse("1413.25"));
      LeaveScreenControl(details->edtAmountRcvd);
      EXPECT_EQ(details->edtOverUnderAmount->text().toStdString(), "$1.30");
      EXPECT_TRUE(details->chkChange->isChecked());
      for (QCheckBox* box : {details->chkOverUnderAdj, details->chkChange, details->chkOverpayment})
        EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
      if (counter) details->chkOverUnderAdj->click();
      EXPECT_EQ(details->chkOverUnderAdj->isChecked(), counter);
      OnNextModal([](QWidget* confirmation) {
        static_cast<TQVTaxReceiptConfirmationForm*>(confirmation)->frameConfirmations->btnClose->click();
      });
      details->btnPrintReceipt->click();
    });
    form.btnContinueTaxBillPay->click();
  }
  // The 1.30 lands in one column or the other: as change on bill 1, and as an adjustment of -1.30
  // with no change on bill 2.
  EXPECT_EQ(Lookup("select list(TAXBILLID || ':' || cast(ADJUSTMENT as numeric(18,2)) || '/' || "
                   "cast(CHANGERETURNED as numeric(18,2)), ',') from (select * from QV_JXTAXRECEIPTS order by "
                   "TAXBILLID)"),
            "1:0.00/1.30,2:-1.30/0.00");
}

}  // namespace

namespace {

TEST_F(PayListScreenTest, APILTListOpensEachAddedBillOnTheLevyPage) {
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  // The mode and the PILT flag are set before Open, so the screen finds the list as it would be
  // handed over.
  ProgramPayList()->SetMode(2);
  ProgramPayList()->SetPILTPayList(true);
  Open();
  bool levyPage = false;
  OnNextModal([&levyPage](QWidget* prompt) {
    OnNextModal([&levyPage](QWidget* dialog) {
      // The page displayed and the form's state are tested together, as showing the levy page is
      // not enough if the form is not editing on it.
      auto* details = static_cast<TQVTaxBillPaymentDistributionForm*>(dialog);
      levyPage = details->pcReceiptDetails->currentWidget() == details->tsLevyDistribution &&
                 details->State() == TQVTaxBillPaymentDistributionForm::stLevyEdit;
      details->CancelClick();
      // Closed past the form's own closing checks: only the page matters here.
      details->QDialog::done(QDialog::Rejected);
    });
    Click("OkButton")(prompt);
  });
  Form->edtParcelNumber->setText(QStringLiteral("12-345-1"));
  Form->ParcelNumberEntered();
  // The flag starts as false, so this also fails when no details window opens at all.
  EXPECT_TRUE(levyPage);
  EXPECT_EQ(Rows()->topLevelItemCount(), 1);
  SetDialogService(previous);
}

}  // namespace

namespace {

// Reads the parcel numbers in the order displayed. With more bills than fit on a page, it returns
// the current page and not the whole result.
std::vector<std::string> FoundParcels(const TQVTaxReceiptBatchForm& form) {
  std::vector<std::string> parcels;
  for (int i = 0; i < form.lvParcels->topLevelItemCount(); ++i)
    parcels.push_back(form.lvParcels->topLevelItem(i)->text(0).toStdString());
  return parcels;
}

// One table of bills, each paid (or not) at the counter: "Balance Due" finds
// every bill with money due, part paid and voided back included, "Paid" the
// bills paid in full.
TEST_F(PayListScreenTest, TheStatusFilterSearchesTheFoundBillsAgain) {
  Db().DefaultTransaction().Start();
  Db().ExecuteImmediate(WorkedExampleBillsSql(4, 1));
  Db().DefaultTransaction().Commit();
  // The first three bills got their parcels in SetUp, so just the new one is added.
  AddParcelsOfBills(" where TAXBILLID = 4");
  // Pays one bill on a list of its own and returns the receipt's id. A null amount leaves the
  // payment at the full sum. There is one payment per list, so the id text is a single number.
  const auto post = [this](int bill, const char* amount) {
    NewList(EncodeDate(2025, 2, 10));
    TQVTaxReceiptPayment& entry = Add(bill);
    if (amount) entry.SetTotalpayment(Money(amount));
    List->CommitPayments();
    return std::stoi(List->GetReceiptIDs());
  };
  // 12-345-1 none paid.
  post(2, "400.00");  // part paid
  post(3, nullptr);   // paid in full
  {
    // Bill 4 is paid in full and its receipt then voided, so it differs from bill 1, which had no
    // receipt in the first place. Both have to show up as due.
    auto* receipt = dynamic_cast<TTaxReceipt*>(Store().TQvJxtaxreceipts_ByPK(post(4, nullptr)));
    ASSERT_NE(receipt, nullptr);
    TTaxReceiptBusinessRules rules(receipt);
    rules.VoidReceipt("", "", EncodeDate(2025, 2, 10));  // voided back to unpaid
  }
  List.reset();

  TQVTaxBillQuickSearchForm search;
  Form = std::make_unique<TQVTaxReceiptBatchForm>();
  // Open() is not used here because the search has to be attached before the form is shown: the
  // found bills are already checked right after show().
  Form->SetQuickSearchForm(&search);
  Form->show();
  EXPECT_EQ(Form->cbFilter->currentText().toStdString(), "Balance Due");
  EXPECT_EQ(FoundParcels(*Form), (std::vector<std::string>{"12-345-1", "12-345-2", "12-345-4"}));
  struct Case {
    const char* Item;
    std::vector<std::string> Parcels;
  };
  const Case cases[] = {
      {"Paid", {"12-345-3"}},
      {"All Bills", {"12-345-1", "12-345-2", "12-345-3", "12-345-4"}},
      {"Balance Due", {"12-345-1", "12-345-2", "12-345-4"}},
  };
  for (const Case& c : cases) {
    const int index = Form->cbFilter->findText(QString::fromLatin1(c.Item));
    Form->cbFilter->setCurrentIndex(index);
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user, so
    // the signal is emitted by hand.
    emit Form->cbFilter->activated(index);
    EXPECT_EQ(FoundParcels(*Form), c.Parcels) << c.Item;
  }

  // The quick search's period spares the prompt.
  search.SetTaxPeriod("W24");
  bool prompted = false;
  // No prompt is expected. If one does open, this handler answers it, so the test fails on the
  // flag instead of hanging in a modal window.
  OnNextModal([&prompted](QWidget* dialog) {
    prompted = true;
    Click("OkButton")(dialog);
  });
  Form->edtParcelNumber->setText(QStringLiteral("12-345-2"));
  Form->ParcelNumberEntered();
  EXPECT_FALSE(prompted);
  EXPECT_EQ(Rows()->topLevelItemCount(), 1);
  // The form holds a pointer to the local `search`, so it is destroyed before that goes out of
  // scope.
  Form.reset();
}

TEST_F(PayListScreenTest, TheListAsksTheClerkWhateverScreenFilledIt) {
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  // As the Tax Bills screen leaves it on handing over: a list without a handler.
  ProgramPayList()->OnAskQuestion = nullptr;
  Open();
  // Open must have filled the empty handler. The check has to end the test if not, since the
  // handler is called below.
  ASSERT_TRUE(ProgramPayList()->OnAskQuestion);
  dialogs.QueueMessageAnswer(mrYes);
  int answer = 0;
  // `answer` is passed in as 0 and receives the button the clerk chose.
  ProgramPayList()->OnAskQuestion(nullptr, "Post?", answer, TMsgDlgButtons{mbYes, mbNo});
  EXPECT_EQ(answer, mrYes);
  ASSERT_FALSE(dialogs.Messages().empty());
  EXPECT_EQ(dialogs.Messages().back().Message, "Post?");
  SetDialogService(previous);
}

TEST_F(PayListScreenTest, TheParcelEditTakesThePartialMaskOfTheOptions) {
  Open();
  ShowActive(Form.get());
  TQORMaskEdit* edit = Form->edtParcelNumber;
  edit->setFocus();
  EXPECT_EQ(edit->MaskedText().toStdString(), "  -   - ");
  QTest::keyClicks(edit, "1234");
  // Four digits fill 12 and 34, the dash between them is stepped over, and two positions remain
  // blank.
  EXPECT_EQ(edit->MaskedText().toStdString(), "12-34 - ") << "the literals are skipped while typing";
  try {
    Form->ParcelNumberEntered();
    ADD_FAILURE() << "a partly typed number was accepted";
  } catch (const EVNSBRException& refusal) {
    EXPECT_EQ(std::string(refusal.what()), "Parcel number is incomplete.");
  }
  // Emptied by hand, the edit starts again at its first position.
  for (int i = 0; i < 8; ++i) QTest::keyClick(edit, Qt::Key_Backspace);
  // The eight backspaces above match the length of the mask, six digits and two dashes.
  EXPECT_TRUE(edit->IsBlank());
  EXPECT_FALSE(edit->isModified());
  QTest::keyClicks(edit, "123452");
  OnNextModal(Click("OkButton"));
  Form->ParcelNumberEntered();
  ASSERT_EQ(Rows()->topLevelItemCount(), 1);
  EXPECT_EQ(Rows()->topLevelItem(0)->text(1).toStdString(), "12-345-2");
}

}  // namespace

namespace {

TEST_F(PayListScreenTest, ClosingAPILTListAsksWhetherToPostAdjustments) {
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  struct Case {
    TModalResult Answer;
    const char* Posted;
  };
  // The two answers send the same message with different parameters, 3 for Yes and 2 for No.
  for (const Case& c : {Case{mrYes, "1124:3"}, Case{mrNo, "1124:2"}}) {
    ProgramPayList() = std::make_unique<TQVTaxReceiptPayments>();
    ProgramPayList()->SetMode(2);
    ProgramPayList()->SetPILTPayList(true);
    // The host serves the whole test, so the message of the first round is removed before the
    // second is checked.
    Host.Posted.clear();
    Open();
    // The period prompt, then the levy page that a PILT list opens on adding.
    OnNextModal([](QWidget* prompt) {
      OnNextModal([](QWidget* dialog) {
        auto* details = static_cast<TQVTaxBillPaymentDistributionForm*>(dialog);
        details->CancelClick();
        details->QDialog::done(QDialog::Rejected);
      });
      Click("OkButton")(prompt);
    });
    Form->edtParcelNumber->setText(QStringLiteral("12-345-1"));
    Form->ParcelNumberEntered();
    ASSERT_EQ(ProgramPayList()->GetCount(), 1);
    // Counted after the bill has been added, so a message shown while adding would not be mistaken
    // for the closing question.
    const std::size_t asked = dialogs.Messages().size();
    dialogs.QueueMessageAnswer(c.Answer);
    Form->CancelClick();
    ASSERT_EQ(dialogs.Messages().size(), asked + 1) << "one entry: only the PILT question";
    const TMessageDialogRequest& question = dialogs.Messages().back();
    EXPECT_EQ(question.Message, "Would you like to post PILT Payment Adjustments for Partial Payments?");
    EXPECT_EQ(question.Caption, "Inquiry");
    EXPECT_EQ(question.DialogType, mtWarning);
    // With No as the default button, pressing Enter without reading does not post the adjustments.
    EXPECT_EQ(question.DefaultButton, mbNo);
    EXPECT_EQ(Host.Posted, std::vector<std::string>{c.Posted});
  }
  SetDialogService(previous);
}

// The Tax Bills screen prepares a PILT or a one-bill list for this screen;
// closed empty, the screen gives it back as the cashier's, so the Pay List
// opened next (F9) takes a customer's bill as a cashier's, by the cash
// drawer's method. It opened in the prepared mode: a PILT list's method,
// which the clerk cannot change there, on a bill paid at the counter.
TEST_F(PayListScreenTest, TheNextPayListIsTheCashiersWhateverListThisOneWasPreparedAs) {
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  const struct {
    const char* what;
    uint8_t mode;
    bool pilt;
  } cases[] = {{"PILT", pay_list_mode::PILT, true}, {"one bill", pay_list_mode::OneBill, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramPayList() = std::make_unique<TQVTaxReceiptPayments>();
    ProgramPayList()->SetMode(c.mode);
    ProgramPayList()->SetPILTPayList(c.pilt);
    // A payment date other than today's is set so that the check further down can tell a list that
    // was reset from one that kept its date.
    ProgramPayList()->SetPayoffDate(EncodeDate(2025, 2, 20));
    Open();
    // A PILT list asks its question on closing even when it is empty, while the one-bill list
    // closes without one and would leave a queued answer unused.
    if (c.pilt) dialogs.QueueMessageAnswer(mrNo);
    Form->CancelClick();
    Form.reset();

    Open();
    TypeParcel("12-345-2");
    TQVTaxReceiptPayments& list = static_cast<TQVTaxReceiptPayments&>(*ProgramPayList());
    EXPECT_EQ(list.GetMode(), pay_list_mode::Cashier);
    EXPECT_FALSE(list.GetPILTPayList());
    // The prepared 02/20/2025 has given way to the store's current date. DateOf leaves the time of
    // day out of the comparison.
    EXPECT_EQ(DateOf(list.GetPayoffDate()), DateOf(Store().CurrentDate()));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetPayments(0)->GetPaymentMethodID(), gPaymentMethods()->GetDefaultCashDrawerMethodID());
    Form.reset();
  }
  SetDialogService(previous);
}

TEST_F(PayListScreenTest, CheckingABillBeforeItsTaxRollDateIsRefused) {
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  Open();
  TypeParcel("12-345-1");
  QTreeWidgetItem* row = Rows()->topLevelItem(0);
  // A bill is added already checked, so it is unchecked first to have something to check again.
  row->setCheckState(0, Qt::Unchecked);
  ASSERT_FALSE(ProgramPayList()->GetPayments(0)->GetSelected());
  // The roll date is moved past the list's 02/10/2025 after the bill was read. The refusal names
  // 03/01/2025, so the check does not rely on what was read on adding.
  Commit("update TAXUNITCONTROL set TAXROLLDATE = date '2025-03-01'");
  try {
    row->setCheckState(0, Qt::Checked);
    ADD_FAILURE() << "the row was checked";
  } catch (const EVNSBRException& refusal) {
    EXPECT_EQ(std::string(refusal.what()),
              "This bill cannot be selected because the payoff date is before the taxroll date of the bill "
              "(03/01/2025).");
  }
  // The tree changed its mark before the rule refused, so the mark has to be taken back to agree
  // with the list.
  EXPECT_EQ(row->checkState(0), Qt::Unchecked);
  EXPECT_FALSE(ProgramPayList()->GetPayments(0)->GetSelected());
  // The one entry is not selected, so there is nothing to prepare receipts for.
  EXPECT_FALSE(Form->btnContinueTaxBillPay->isEnabled());
  SetDialogService(previous);
}

}  // namespace

namespace {

TEST_F(PayListScreenTest, TabFollowsTheScreenFromTheParcelEdit) {
  Open();
  ShowActive(Form.get());
  TypeParcel("12-345-1");
  // The period prompt took the activation, and Tab moves the focus reliably just in an active
  // window.
  ShowActive(Form.get());
  Form->edtParcelNumber->setFocus();
  std::vector<std::string> visited;
  for (int i = 0; i < 9; ++i) {
    // The key goes to whichever control has the focus at that moment, so the names collected are
    // the chain as a clerk walks it.
    QTest::keyClick(Form->focusWidget(), Qt::Key_Tab);
    visited.push_back(Form->focusWidget()->objectName().toStdString());
  }
  // "Edit RTM", "Print Repor&t" and "&Add to List" are disabled here.
  EXPECT_EQ(visited, (std::vector<std::string>{"btnContinueTaxBillPay", "BtnEmptyList", "btnCancelTaxBillPay",
                                               "cbFilter", "lvParcels", "edtPayoffDate", "edtAccountingDate",
                                               "btnAdjustThisPay", "lvTaxBillBatchListView"}));
}

TEST_F(PayListScreenTest, FoundBillsArePagedFortyAtATimeInTheOrderOfTheSortedColumn) {
  // 44 bills: a first page of 40 and a second of 4, whichever column sorts.
  Commit(WorkedExampleBillsSql(4, 41));
  // Limited to bills above 3, because SetUp has inserted the parcels of the first three.
  Commit(
      "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
      " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
      " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
      " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) select PARCELNBR, '01', '02N', '03W',"
      " '', '201', '201', TAXUNIT, '', '', '', '', '1899-12-30', '', '1899-12-30', OWNERSORTNAME, 'MAIN ST', 2.5,"
      " '1899-12-30', 0, '1899-12-30', TAXBILLID, '', '1899-12-30', '', '', '2000-01-01' from TAXBILLS"
      " where TAXBILLID > 3");
  TQVTaxBillQuickSearchForm search;
  Form = std::make_unique<TQVTaxReceiptBatchForm>();
  Form->SetQuickSearchForm(&search);
  // The form starts with the bills that have a balance due. The status is widened so that the page
  // sizes do not depend on what was paid.
  search.SetShowStatus(TaxBillStatusAll);
  search.btnSearch->click();
  TQORNavigationSmallFrame& pages = *Form->frameNavigation;
  // Gives the four buttons' states in the order first, prior, next, last, so {false, false, true,
  // true} is the first page of several.
  const auto enabled = [&pages] {
    return std::vector<bool>{pages.sbFirst->isEnabled(), pages.sbPrior->isEnabled(), pages.sbNext->isEnabled(),
                             pages.sbLast->isEnabled()};
  };
  for (int column : {0, 1, 2, 5}) {
    SCOPED_TRACE(column);
    Form->SortFoundBills(column);
    const std::vector<std::string> first = FoundParcels(*Form);
    ASSERT_EQ(first.size(), 40u);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, true}));
    pages.sbNext->click();
    const std::vector<std::string> second = FoundParcels(*Form);
    ASSERT_EQ(second.size(), 4u) << "the 41st bill opens the next page";
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, false}));
    std::set<std::string> all(first.begin(), first.end());
    all.insert(second.begin(), second.end());
    // 40 and 4 make 44 different numbers only if the pages do not overlap. Bills that tie in the
    // sorted column therefore need a fixed order among themselves, or one could appear twice and
    // another be missing.
    EXPECT_EQ(all.size(), 44u) << "no bill on both pages";
    pages.sbPrior->click();
    // Going back must give the very same 40 in the same order, which again depends on a stable
    // sort.
    EXPECT_EQ(FoundParcels(*Form), first);
    pages.sbLast->click();
    EXPECT_EQ(FoundParcels(*Form).back(), second.back());
    pages.sbFirst->click();
    EXPECT_EQ(FoundParcels(*Form), first);
  }
  Form.reset();
}

TEST_F(PayListScreenTest, PrintReportAndEditRTMRunThePayListTemplateThroughThePrints) {
  TRecordingFormPrints prints;
  db::testing::TempFolder reports;
  std::unique_ptr<TMavrelIniFile> options = std::make_unique<TMavrelIniFile>(reports.File("app.ini"), "App");
  options->WriteString("Paths", "Reports", reports.Path());
  // After the swap `options` holds the former file, so it stays alive during the test and is put
  // back by the same swap at the end.
  std::swap(AppOptionsFile, options);
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  const std::string path = reports.Path() + "/other/PayList2.rtm";
  Open();
  ASSERT_TRUE(Form->framePayList->btnPrintRctBatchRpt->isEnabled());
  ASSERT_TRUE(Form->btnEditReport->isEnabled());

  struct Case {
    const char* state;
    std::function<void()> given;
    std::string message;  // empty: the report runs
  };
  // The states run in order and build on each other: the second adds a bill and unchecks it, the
  // third checks that same row, and the fourth writes the template the third was missing.
  const Case cases[] = {
      {"an empty list", [] {}, "Please add tax bills to the pay list before printing the report"},
      {"no entry selected",
       [this] {
         TypeParcel("12-345-1");
         Rows()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
       },
       "Please select one or more tax bills in the pay list before printing the report"},
      {"no template on disk", [this] { Rows()->topLevelItem(0)->setCheckState(0, Qt::Checked); },
       "Unable to locate report " + path},
      {"the template there",
       [&path] {
         // std::ofstream does not create folders, so the template's folder has to exist before the
         // file is written.
         std::filesystem::create_directories(std::filesystem::path(path).parent_path());
         std::ofstream(path) << "object PayList2\n";
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    c.given();
    const std::size_t messages = dialogs.Messages().size();
    const std::size_t runs = prints.Runs.size();
    // Three of the states end in a message box and need an answer; in the last one a queued answer
    // would have no box to go to.
    if (!c.message.empty()) dialogs.QueueMessageAnswer(mrOk);
    Form->framePayList->btnPrintRctBatchRpt->click();
    if (c.message.empty()) {
      EXPECT_EQ(dialogs.Messages().size(), messages);
      ASSERT_EQ(prints.Runs.size(), runs + 1);
      EXPECT_EQ(prints.Runs.back().TemplatePath, path);
      EXPECT_EQ(prints.Runs.back().Mode, "VIEW");
    } else {
      ASSERT_EQ(dialogs.Messages().size(), messages + 1);
      EXPECT_EQ(dialogs.Messages().back().Message, c.message);
      // The number of runs is compared as well, so a message followed by a print would fail.
      EXPECT_EQ(prints.Runs.size(), runs) << "nothing printed";
    }
  }
  // Editing uses the same template as printing, and the recorded mode is what separates the two.
  Form->btnEditReport->click();
  ASSERT_FALSE(prints.Runs.empty());
  EXPECT_EQ(prints.Runs.back().TemplatePath, path);
  EXPECT_EQ(prints.Runs.back().Mode, "EDIT");

  Form.reset();
  SetDialogService(previous);
  std::swap(AppOptionsFile, options);
}

}  // namespace

namespace {

// The filter's list open, the form's Alt letter closes it and clicks the button.
TEST_F(PayListScreenTest, AnAltLetterOnTheOpenFilterListReachesTheForm) {
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  Open();
  Form->activateWindow();
  // Keystrokes and popups depend on the window being active, which a window system may grant with
  // a delay, so the test waits for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  int cancels = 0;
  // The click is counted and not just noted, so a letter handled by both the list and the form
  // would show up as 2.
  QObject::connect(Form->btnCancelTaxBillPay, &QPushButton::clicked, [&cancels] { ++cancels; });
  Form->cbFilter->setFocus();
  Form->cbFilter->showPopup();
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  // The key is sent to the open list, to its focused part if it has one, because that is where a
  // keystroke lands while a popup is up. The form has to receive it from there.
  QTest::keyClick(popup->focusWidget() != nullptr ? popup->focusWidget() : popup, Qt::Key_C, Qt::AltModifier);
  (void)QTest::qWaitFor([&cancels] { return cancels == 1; });
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(cancels, 1);
  SetDialogService(previous);
}

}  // namespace
