/*
 * Takes the denial bill wizard through its general, details and summary pages, for new bills and
 * for edits. The fixture pairs a form with the business rules it edits; tests fill the first page,
 * step on with the form's own actions and compare the controls with the rules' bill and, after
 * Finish, with the stored rows. Some tests type real keys, since masks, cell editors and focus
 * cannot be checked through the actions. Where the wizard is opened modally, a callback registered
 * beforehand works it and must also close it.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/screens/combo_routines.h"
#include "ground/values/text_basics.h"
#include "parcels/screens/contact_select_frame.h"
#include "reportframework/screens/parcel_number_edit.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxperiods/rules/denial_bill_fixture.h"
#include "support/taxperiods/screens/denial_wizard_steps.h"
#include "taxperiods/rules/denial_periods.h"
#include "taxperiods/rules/wg_denial_bill.h"
#include "taxperiods/rules/wg_denial_bill_business_rules.h"
#include "taxperiods/screens/denial_tax_bills_select_frame.h"
#include "taxperiods/screens/denial_wizard_form.h"
#include "taxperiods/screens/denial_wizard_general_frame.h"
#include "taxperiods/screens/denial_wizard_header_frame.h"
#include "taxperiods/screens/denial_wizard_summary_frame.h"
#include "taxrules/rules/taxbills/custom_tax_bill_business_rules.h"
#include "ui/controls/edit_mode_setter.h"
#include "ui/controls/mask_edit.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Keeps one wizard with the rules object it works on. The form is created with a pointer and a
// reference to rules that the test owns, so Rules has to outlive Form.
class DenialWizardTest : public DenialBillFixture {
 protected:
  void SetUp() override {
    DenialBillFixture::SetUp();
    FPreviousDialogs = SetDialogService(&Dialogs);
  }
  void TearDown() override {
    // The form goes before its rules, and the scripted dialogs stay in place until both are gone.
    Form.reset();
    Rules.reset();
    SetDialogService(FPreviousDialogs);
    DenialBillFixture::TearDown();
  }
  void OpenNew() {
    auto rules = TWGDenialBillNewBusinessRules::CreateEmpty();
    // The flag is false for a new bill; the edit test passes true for a bill already stored.
    Form = TQORBREditForm::CreateForBR<TVNSManagePANewDenialForm>(rules.get(), *rules, false, nullptr);
    // Moving the pointer does not move the object, so what the form was given stays valid. The
    // move comes before the ASSERT so that TearDown finds the rules in either case.
    Rules = std::move(rules);
    ASSERT_NE(Form, nullptr);
    Form->show();
    ShowActive(Form.get());
  }

  // The "Denial Amount" of the period's levy line in the levy items grid.
  std::string DeniedLevy(const char* period) const {
    const QTreeWidget& items = *Form->frameDetails->cxgDeniableItems;
    for (int i = 0; i < items.topLevelItemCount(); ++i)
      if (items.topLevelItem(i)->text(0) == QLatin1String(period)) return items.topLevelItem(i)->text(5).toStdString();
    // A text of its own, so that a missing line is not mistaken for a period denied at $0.00.
    return "(no line)";
  }

  TScriptedDialogService Dialogs;
  // Declared before Form, so that member destruction too would release the form first.
  std::unique_ptr<TWGDenialBillBusinessRules> Rules;
  std::unique_ptr<TVNSManagePANewDenialForm> Form;

 private:
  IDialogService* FPreviousDialogs = nullptr;
};

// The captions of the shown controls that share an Alt letter, joined by
// " / " per letter.
std::vector<std::string> SharedAltLetters(const QWidget* window) {
  // Maps a letter to the caption that last claimed it. With "&Save" and "&Summary >>" both shown,
  // S is claimed twice and the result holds "&Save / &Summary >>", in whichever order the two were
  // found.
  std::map<QChar, std::string> owners;
  std::vector<std::string> shared;
  for (const QWidget* widget : window->findChildren<QWidget*>()) {
    // Controls on the pages not shown are skipped, so two pages may use the same letter.
    if (!widget->isVisible()) continue;
    QString text;
    // In Qt a label's letter works only when it has a buddy to pass the focus to, so other labels
    // claim none.
    if (const auto* label = qobject_cast<const QLabel*>(widget); label && label->buddy())
      text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
      text = button->text();
    // Stops one short of the end: an ampersand in last place has no letter after it. An empty text
    // is not entered at all.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != QLatin1Char('&')) continue;
      // A doubled ampersand stands for a printed one and marks no letter; both characters are
      // passed over.
      if (text[i + 1] == QLatin1Char('&')) {
        ++i;
        continue;
      }
      // Compared in capitals, because Alt+s and Alt+S are the same shortcut.
      std::string& owner = owners[text[i + 1].toUpper()];
      if (!owner.empty()) shared.push_back(owner + " / " + text.toStdString());
      // The newest caption takes over the letter, so three controls sharing one are reported as
      // two pairs.
      owner = text.toStdString();
      break;
    }
  }
  return shared;
}

// Each page's Alt letters are its own, the forward button shows its caption
// whole, and a click anywhere in the empty parcel box types the number from
// its start.
TEST_F(DenialWizardTest, ThePagesAltLettersAreTheirOwnAndTheirCaptionsShowWhole) {
  OpenNew();
  TQORMaskEdit* parcel = Form->frameHeader->edtParcelNbr;
  // The click lands in the middle of the box, past the first places of the mask. Without the move
  // to the start, the digits would begin there and give another number.
  QTest::mouseClick(parcel, Qt::LeftButton, {}, QPoint(parcel->width() / 2, parcel->height() / 2));
  QTest::keyClicks(parcel, QStringLiteral("550002"));
  EXPECT_EQ(Trim(ToLatin1(parcel->MaskedText())), "55-000-2");
  EXPECT_EQ(SharedAltLetters(Form.get()), std::vector<std::string>{}) << "general page";
  // Emptied again so that the example page is filled from a blank box, as in the other tests.
  parcel->clear();
  FillExampleGeneralPage(*Form);
  Form->FormNextActionExecute();
  ASSERT_EQ(Form->PageControl->currentWidget(), Form->tsDetails);
  // Lets the layout settle after the page change gave the button a new caption; its width and
  // position are measured next.
  QApplication::processEvents();
  EXPECT_EQ(Form->NextButton->text().toStdString(), "&Summary >>");
  EXPECT_GE(Form->NextButton->width(), Form->NextButton->sizeHint().width()) << "the caption shows whole";
  // The button's right edge must not run into its neighbour, which is the save button when that is
  // shown and otherwise Cancel.
  EXPECT_LE(Form->NextButton->x() + Form->NextButton->width(),
            Form->SaveButton->isVisible() ? Form->SaveButton->x() : Form->CancelButton->x());
  EXPECT_EQ(SharedAltLetters(Form.get()), std::vector<std::string>{}) << "tax period page";
}

// The header's parcel box is made as every other parcel box: the same mask
// and handlers, so the same keys give the same number, and a box typed back
// to its blank mask reads as never typed.
TEST_F(DenialWizardTest, TheParcelBoxTakesTheMaskEveryParcelBoxTakes) {
  OpenNew();
  TQORMaskEdit* parcel = Form->frameHeader->edtParcelNbr;
  // Made without a parent, so the unique_ptr is its sole owner.
  std::unique_ptr<TQORMaskEdit> other(NewPartialParcelNbrEdit(nullptr, "edtOther"));
  // Two boxes without any mask would also compare equal, so an empty mask is ruled out first.
  ASSERT_FALSE(other->inputMask().isEmpty());
  EXPECT_EQ(parcel->inputMask(), other->inputMask());
  // Plain digits, digits with separators, more digits than a number of the example's form holds,
  // and letters mixed in. The two boxes are compared with each other, not with a fixed result.
  for (const char* keys : {"550002", "55-000-2", "12345678", "a1b2"}) {
    for (TQORMaskEdit* edit : {parcel, other.get()}) {
      edit->clear();
      edit->setCursorPosition(0);
      QTest::keyClicks(edit, QString::fromLatin1(keys));
    }
    EXPECT_EQ(ToLatin1(parcel->MaskedText()), ToLatin1(other->MaskedText())) << keys;
  }
  for (TQORMaskEdit* edit : {parcel, other.get()}) {
    edit->clear();
    edit->setCursorPosition(0);
    // One digit typed and taken back leaves the mask blank again. The edit mark must be gone too,
    // or the untouched-looking box would count as changed.
    QTest::keyClick(edit, Qt::Key_5);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_FALSE(edit->isModified()) << edit->objectName().toStdString();
  }
}

TEST_F(DenialWizardTest, ANewBillThroughItsThreePagesIsSavedWhole) {
  OpenNew();
  EXPECT_EQ(Form->BaseCaption().toStdString(), "New Denial Bill");
  EXPECT_EQ(Form->NextButton->text().toStdString(), "&Details >>");
  EXPECT_TRUE(Form->frameSummary->frameVoidReason->isHidden()) << "a new bill voids nothing";
  FillExampleGeneralPage(*Form);
  EXPECT_FALSE(Form->cbDeniedByEnum->property("readOnly").toBool()) << "open once the parcel is known";
  EXPECT_EQ(Rules->GetDenialBill()->GetParcelnbr(), "55-000-1") << "typed without separators, found";
  EXPECT_EQ(Rules->GetDenialBill()->GetDeniedby(), "T") << "picked by its letter";
  EXPECT_EQ(Form->cbDeniedByEnum->currentText().toStdString(), "Township");
  EXPECT_EQ(Form->memReasonOtherDescription->lineWrapMode(), QPlainTextEdit::WidgetWidth) << "a word-wrapped memo";
  EXPECT_EQ(Form->findChild<QWidget*>("edtAuthoritycode"), nullptr) << "no box the clerk has no use for";
  EXPECT_TRUE(Form->frameGeneral->pnlDeniedBase->isHidden()) << "no denied base before the page's check";
  EXPECT_FALSE(Form->chkIsAmnesty->isEnabled() && Form->chkIsAmnesty->isChecked()) << "shown, not set by the clerk";
  SaveScreenshot(Form.get(), "denial_wizard_general");
  // On success the page changes. On a refusal it stays, and the check below prints the last
  // message so that the reason shows in the failure.
  Form->FormNextActionExecute();
  ASSERT_EQ(Form->PageControl->currentWidget(), Form->tsDetails)
      << (Dialogs.Messages().empty() ? "" : Dialogs.Messages().back().Message);
  ASSERT_NE(Form->cxgPeriods->model(), nullptr) << "the periods grid is bound";
  EXPECT_FALSE(Form->frameGeneral->pnlDeniedBase->isHidden()) << "shown once the general page passed";
  EXPECT_EQ(Form->txtDenialyear->text().toStdString(), "2022") << "the year of the denial date";
  EXPECT_EQ(Form->lblEndofGrace->text().toStdString(), "08/09/2022");
  // Two periods are listed, W20 of the present owner and S21 of the previous one; only W20 is
  // marked for denial.
  EXPECT_EQ(Form->cxgPeriods->model()->rowCount(), 2);
  EXPECT_EQ(Form->NextButton->text().toStdString(), "&Summary >>");
  EXPECT_FALSE(Form->frameHeader->edtParcelNbr->isEnabled()) << "the parcel is chosen on the general page";
  EXPECT_EQ(Form->frameHeader->lbDenialDate->text().toStdString(), "06/10/2022");
  EXPECT_EQ(DeniedLevy("W20"), "$1,800.00") << "the marked period's levy line";
  EXPECT_EQ(DeniedLevy("S21"), "$0.00") << "the previous owner's period is listed, not denied";
  SaveScreenshot(Form.get(), "denial_wizard_details");

  // Percentages as plain numbers of four decimals, flags as check boxes.
  QAbstractItemModel& periods = *Form->cxgPeriods->model();
  ASSERT_EQ(periods.index(0, 1).data().toString().toStdString(), "W20");
  EXPECT_EQ(periods.index(0, 6).data().toString().toStdString(), "100.0000") << "Org %";
  EXPECT_EQ(periods.index(0, 7).data().toString().toStdString(), "0.0000") << "New %";
  EXPECT_EQ(periods.index(0, 8).data(Qt::CheckStateRole).toInt(), Qt::Unchecked) << "WI";
  // The display text is invalid, not empty; the state is given under the check-state role alone.
  EXPECT_FALSE(periods.index(0, 0).data().isValid()) << "a check box has no text";
  EXPECT_TRUE(periods.flags(periods.index(0, 0)) & Qt::ItemIsUserCheckable);
  EXPECT_EQ(Form->lblDenialBilledTotal->text().toStdString(), "$1,800.00");

  // Ticking a period's box recalculates the bill at once: W20 off denies nothing, on again raises the bill.
  const QModelIndex w20Marked = periods.index(0, 0);
  ASSERT_EQ(periods.data(w20Marked, Qt::CheckStateRole).toInt(), Qt::Checked);
  // The change goes through the model, as a click on the box would, and no page step follows. The
  // totals checked next must therefore come from the rules recalculating within this call.
  ASSERT_TRUE(periods.setData(w20Marked, Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_EQ(Rules->GetDenialBill()->GetDenialBilledTotal(), Currency());
  EXPECT_EQ(DeniedLevy("W20"), "$0.00") << "the levy line follows the box";
  EXPECT_EQ(Form->lblDenialBilledTotal->text().toStdString(), "$0.00");
  // Ticked again not only to see the amount return: the rest of the test saves the bill with W20
  // denied.
  ASSERT_TRUE(periods.setData(w20Marked, Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(Rules->GetDenialBill()->GetDenialBilledTotalWGStr(), "$1,800.00");
  EXPECT_EQ(DeniedLevy("W20"), "$1,800.00");

  Form->FormNextActionExecute();
  ASSERT_EQ(Form->PageControl->currentWidget(), Form->tsSummary);
  EXPECT_TRUE(Form->NextButton->isHidden()) << "no page after the summary";
  const TDenialWizardSummaryFrame& summary = *Form->frameSummary;
  EXPECT_EQ(summary.edtDenialBilledTotal->text().toStdString(), "$1,800.00");
  EXPECT_EQ(summary.edtTotalPenaltyWGStr->text().toStdString(), "$54.00");
  EXPECT_EQ(summary.edtAdminFeeDueWGStr->text().toStdString(), "$18.00");
  EXPECT_EQ(summary.txtEndOfGrace->text().toStdString(), "08/09/2022");
  // The summary's grid has columns of its own: the period, the new percentage and the denied
  // amount. S21 was listed on the details page and must be missing here.
  QAbstractItemModel& denied = *summary.cxgDeniedPeriods->model();
  ASSERT_EQ(denied.rowCount(), 1) << "the denied periods only";
  EXPECT_EQ(denied.index(0, 0).data().toString().toStdString(), "W20");
  EXPECT_EQ(denied.index(0, 1).data().toString().toStdString(), "0.0000");
  EXPECT_EQ(denied.index(0, 2).data().toString().toStdString(), "$1,800.00");
  SaveScreenshot(Form.get(), "denial_wizard_summary");
  Form->FormFinishActionExecute();
  // The lines are sorted in an inner select because LIST has no order of its own. Two lines are
  // stored, the 1,800.00 levy and the 18.00 fee; the 54.00 penalty seen on the summary is not
  // among them.
  EXPECT_EQ(Value("select list(TAXID || '=' || cast(LEVY_CURRENT as numeric(18,2)), ' ') from (select d.* from "
                  "TAXBILLDETAILS d join TAXBILLS_DENIALS b on b.TAXBILLID = d.TAXBILLID order by d.TAXID)"),
            "201=1800.00 290=18.00");
}

// The "New %" cell is shown with four decimals and edited with two: a third
// decimal typed is refused in words and the levy line stays; two decimals
// recalculate it. The "New %" box above the grid takes two as well.
TEST_F(DenialWizardTest, TheNewPercentTakesTwoDecimalsInTheCellAndTheBox) {
  OpenNew();
  FillExampleGeneralPage(*Form);
  Form->FormNextActionExecute();
  ASSERT_EQ(Form->PageControl->currentWidget(), Form->tsDetails);
  ASSERT_EQ(DeniedLevy("W20"), "$1,800.00");
  QAbstractItemView& periods = *Form->cxgPeriods;
  // Types into the cell as a user would: F2 opens the editor, which then has the focus and
  // receives the keys, and Tab commits the value. The old text is selected first, so the typed one
  // replaces it instead of being added to "0.0000".
  const auto type = [&](const char* typed) {
    periods.setFocus();
    periods.setCurrentIndex(periods.model()->index(0, 7));
    QTest::keyClick(&periods, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    EXPECT_NE(editor, &periods) << "the cell's editor is open";
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
    QTest::keyClicks(editor, QString::fromLatin1(typed));
    QTest::keyClick(editor, Qt::Key_Tab);
    QApplication::processEvents();
  };
  // 33.335 is refused and the levy line stays at 1,800.00. 33.34 is taken: 66.66 of 100 percent
  // remain denied, and 1,800.00 × 0.6666 is 1,199.88. The refused case comes first, so its
  // unchanged amount is the starting one.
  const struct {
    const char* typed;
    const char* refusal;  // nullptr: taken
    const char* levy;
  } cases[] = {
      {"33.335", "33.335 has more decimals than this field takes: at most 2.", "$1,800.00"},
      {"33.34", nullptr, "$1,199.88"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const size_t before = Dialogs.Messages().size();
    // An answer is queued only for the case that shows a message, so that none is left over for
    // the next.
    if (c.refusal) Dialogs.QueueMessageAnswer(mrOk);
    type(c.typed);
    // The refusal may come from the event loop after the editor has closed, so the test waits for
    // it. An accepted value has nothing to wait for and goes straight on.
    RunEventsUntil([&] { return !c.refusal || Dialogs.Messages().size() > before; });
    ASSERT_EQ(Dialogs.Messages().size(), before + (c.refusal ? 1 : 0));
    if (c.refusal) {
      EXPECT_EQ(Dialogs.Messages().back().Message, c.refusal);
    }
    EXPECT_EQ(DeniedLevy("W20"), c.levy);
  }
  EXPECT_EQ(periods.model()->index(0, 7).data().toString().toStdString(), "33.3400") << "shown with four";
  // The rules refuse a third decimal whichever road brings it.
  TPeriodItem& w20 = *Rules->GetDenialBill()->GetPeriods()->GetPeriodItem("W20");
  // The same limit is checked below the controls, for one period and for the group percentage.
  // Both calls must throw and leave the value at 33.34.
  EXPECT_THROW(w20.SetNewHomesteadPC(Currency::Parse("33.335")), EVNSBRException);
  EXPECT_THROW(Rules->GetDenialBill()->GetPeriods()->SetGroupPC(Currency::Parse("12.125")), EVNSBRException);
  EXPECT_EQ(w20.GetNewHomesteadPC(), Currency::Parse("33.34"));
}

// By keys alone: the parcel box has the focus as the wizard opens, Enter on
// the focused "Details >>", "Summary >>" and "Finish" presses each, and Tab
// leaves the periods grid after its last cell.
TEST_F(DenialWizardTest, TheKeyboardAloneTakesANewBillThroughItsPages) {
  // Counted first, so that the closing check asks for one more bill than there was, whatever the
  // database held.
  const int bills = std::stoi(Value("select count(*) from TAXBILLS_DENIALS"));
  OpenNew();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), Form->frameHeader->edtParcelNbr) << "the first box takes what is typed";
  FillExampleGeneralPage(*Form);
  Form->NextButton->setFocus();
  QTest::keyClick(Form->NextButton, Qt::Key_Return);
  ASSERT_EQ(Form->PageControl->currentWidget(), Form->tsDetails)
      << (Dialogs.Messages().empty() ? "" : Dialogs.Messages().back().Message);

  QAbstractItemView& periods = *Form->cxgPeriods;
  // Starts on the last cell of the last row, the one place where Tab has no further cell to go to.
  periods.setFocus();
  periods.setCurrentIndex(periods.model()->index(periods.model()->rowCount() - 1, periods.model()->columnCount() - 1));
  // Sent to whatever has the focus, since making a cell current may have opened an editor inside
  // the grid. For the same reason the check below also rules out the grid's children.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QWidget* left = QApplication::focusWidget();
  ASSERT_NE(left, nullptr);
  EXPECT_FALSE(left == &periods || periods.isAncestorOf(left)) << "Tab leaves the grid after its last cell";

  ASSERT_EQ(Form->NextButton->text().toStdString(), "&Summary >>");
  Form->NextButton->setFocus();
  QTest::keyClick(Form->NextButton, Qt::Key_Return);
  ASSERT_EQ(Form->PageControl->currentWidget(), Form->tsSummary);
  // On the summary page the next button is hidden, and this button finishes the wizard.
  Form->SaveButton->setFocus();
  QTest::keyClick(Form->SaveButton, Qt::Key_Return);
  EXPECT_EQ(Form->result(), QDialog::Accepted);
  EXPECT_EQ(Value("select count(*) from TAXBILLS_DENIALS"), std::to_string(bills + 1)) << "saved";
}

TEST_F(DenialWizardTest, AnEditAsksForAVoidReasonBeforeItSaves) {
  // The one void reason in the table; with the blank entry it makes the two entries expected in
  // the box.
  Commit("insert into TAXRECEIPTVOIDREASONS (RECEIPTVOIDCODE, RECEIPTVOIDDESCRIPTION) values ('E', 'Bill edited')");
  const int32_t id = StoreExampleBill();
  TWGDenialBill* bill = ReadBill(id);
  // Edit rules are built on the stored bill, unlike the new-bill rules, which start empty.
  auto rules = TWGDenialBillEDitBusinessRules::Create(bill);
  Form = TQORBREditForm::CreateForBR<TVNSManagePANewDenialForm>(rules.get(), *rules, true, nullptr);
  Rules = std::move(rules);
  ASSERT_NE(Form, nullptr);
  Form->show();
  ShowActive(Form.get());
  EXPECT_EQ(Form->BaseCaption().toStdString(), "Edit Denial Bill");
  EXPECT_TRUE(Form->frameGeneral->pnlDeniedBase->isVisible());
  EXPECT_EQ(Form->frameGeneral->lblDenialBilledTotalWGStr->text().toStdString(),
            Rules->GetDenialBill()->GetDenialBilledTotalWGStr());
  const QLineEdit& parcel = *Form->frameHeader->edtParcelNbr;
  // Disabled or read-only will do; either keeps the clerk from moving a stored bill to another
  // parcel.
  EXPECT_TRUE(!parcel.isEnabled() || parcel.isReadOnly()) << "an edit keeps its parcel";
  EXPECT_EQ(Form->frameHeader->lbDenialYear->text().toStdString(), "2022");
  SaveScreenshot(Form.get(), "denial_wizard_edit_general");
  Form->FormNextActionExecute();
  ASSERT_EQ(Form->PageControl->currentWidget(), Form->tsDetails);
  SaveScreenshot(Form.get(), "denial_wizard_edit_details");
  Form->FormNextActionExecute();
  ASSERT_EQ(Form->PageControl->currentWidget(), Form->tsSummary);
  EXPECT_TRUE(Form->frameSummary->cbVoidReason->isVisible()) << "an edit asks why receipts may be voided";
  EXPECT_EQ(Form->frameSummary->cbVoidReason->count(), 2) << "none, and the receipt void reason";
  SaveScreenshot(Form.get(), "denial_wizard_edit_summary");

  // Without a void reason the save is refused and nothing is written.
  Dialogs.QueueMessageAnswer(mrOk);
  Form->FormFinishActionExecute();
  EXPECT_TRUE(Form->isVisible());
  ASSERT_FALSE(Dialogs.Messages().empty());
  EXPECT_NE(Dialogs.Messages().back().Message.find("Reason for void must be given"), std::string::npos);
}

// The receipts an edit's save made, as the confirmation would list them.
std::vector<int32_t> gConfirmedReceipts;

// Takes the place of the receipts view and writes to the list above, since a plain function has no
// captures. It appends, so the list must be cleared before each edit. The rules must have their
// edit results by the time the view is called.
void RecordEditReceipts(TQVCustomTaxBillBusinessRules& rules, QWidget*) {
  for (const TQVTaxBillEditResultReceipt& receipt : *rules.EditResults)
    gConfirmedReceipts.push_back(receipt.TaxReceiptID);
}

TEST_F(DenialWizardTest, AnEditAfterAPartPaymentConfirmsTheReceiptsItMadeAndAnEditWithoutShowsNone) {
  Commit("insert into TAXRECEIPTVOIDREASONS (RECEIPTVOIDCODE, RECEIPTVOIDDESCRIPTION) values ('E', 'Bill edited')");
  const int32_t id = StoreExampleBill();
  // 1,000 of the 1,800 levy is paid. The first case lowers the levy to 720, below what was paid,
  // so the edit has receipts to make.
  Commit("update TAXBILLDETAILS set PAID_CURRENT = 1000 where TAXBILLID = " + std::to_string(id) + " and TAXID = 201");
  SetDenialEditReceiptsView(&RecordEditReceipts);
  struct Case {
    const char* newPercent;  // empty: nothing changed
    bool receipts;
  };
  // The cases build on each other: the second edits the bill as the first saved it, changes
  // nothing and must report no receipts.
  for (const Case& c : {Case{"60", true}, Case{"", false}}) {
    SCOPED_TRACE(c.newPercent);
    gConfirmedReceipts.clear();
    // Drops the cached bill so that ReadBill below finds what the previous case and the SQL update
    // stored.
    Store().ModelHeap().Clear();
    bool saved = false;
    // Registered first because EditDenialBillForm returns only when the wizard has closed. The
    // callback sets the percentage on the details page when the case gives one.
    OnNextModal([&](QWidget* dialog) {
      auto* wizard = dynamic_cast<TVNSManagePANewDenialForm*>(dialog);
      if (wizard == nullptr) return;
      wizard->FormNextActionExecute();
      if (*c.newPercent) {
        QAbstractItemModel& periods = *wizard->cxgPeriods->model();
        periods.setData(periods.index(0, 7), QString::fromLatin1(c.newPercent));
      }
      wizard->FormNextActionExecute();
      // The reason is chosen in both cases, because an edit without one is refused.
      SetComboKeyValue(wizard->frameSummary->cbVoidReason, "E");
      wizard->FormFinishActionExecute();
      saved = !wizard->isVisible();
      // A refused save leaves the wizard open; cancelling it lets the modal call return, and the
      // check after it prints the message.
      if (!saved) wizard->FormCancelActionExecute();
    });
    EditDenialBillForm(*ReadBill(id), nullptr);
    EXPECT_TRUE(saved) << (Dialogs.Messages().empty() ? "" : Dialogs.Messages().back().Message);
    EXPECT_EQ(!gConfirmedReceipts.empty(), c.receipts);
    for (int32_t receipt : gConfirmedReceipts)
      EXPECT_EQ(Value("select count(*) from QV_JXTAXRECEIPTS where TAXRECEIPTID = " + std::to_string(receipt)), "1");
  }
  // The view is a global setting, so it is taken out again before later tests run.
  SetDenialEditReceiptsView(nullptr);
  // A new percentage of 60 leaves 40 of the 100 percent denied, and 1,800 × 0.40 is 720. The
  // second edit left that amount as it was.
  EXPECT_EQ(Value("select cast(LEVY_CURRENT as numeric(18,2)) from TAXBILLDETAILS where TAXBILLID = " +
                  std::to_string(id) + " and TAXID = 201"),
            "720")
      << "W20 denied at 60 % of its 100 %";
}

TEST_F(DenialWizardTest, AWizardMadeByItsClassNameRaisesABillAndASaveTheProcedureRefusesCommitsNothing) {
  // Only the class name is given, so the form has to come up with its own rules for a new bill;
  // the fixture's Form and Rules stay empty in this test.
  std::unique_ptr<QDialog> made = CreateFormOfClass("TVNSManagePANewDenialForm");
  auto* wizard = dynamic_cast<TVNSManagePANewDenialForm*>(made.get());
  ASSERT_NE(wizard, nullptr);
  EXPECT_EQ(wizard->BaseCaption().toStdString(), "New Denial Bill");
  wizard->show();
  ShowActive(wizard);
  FillExampleGeneralPage(*wizard);
  wizard->FormNextActionExecute();
  wizard->FormNextActionExecute();
  ASSERT_EQ(wizard->PageControl->currentWidget(), wizard->tsSummary);

  // Another user's trigger makes the procedure fail half way, after the bill's row, while its flag is set.
  Commit("insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('TEST.REFUSE', 'Y')");
  Commit("create exception E_TEST_REFUSED 'Levy lines refused'");
  // The trigger refuses new bill lines only while the option row exists. Deleting that row lifts
  // the refusal without touching the trigger.
  Commit(
      "create trigger TEST_REFUSE_DETAILS for TAXBILLDETAILS before insert as begin "
      "if (exists(select 1 from QV_SYSOPTIONS where OPTIONNAME = 'TEST.REFUSE')) then exception E_TEST_REFUSED; "
      "end");
  // The database error reaches the caller instead of becoming a message. The bill's own row was
  // already written by then, so the count of 0 below shows that it was rolled back with the lines.
  EXPECT_ANY_THROW(wizard->FormFinishActionExecute());
  EXPECT_TRUE(wizard->isVisible()) << "the wizard stays open";
  EXPECT_EQ(Value("select count(*) from TAXBILLS_DENIALS"), "0") << "nothing committed";

  // Finish again once the refusal is gone: the bill is saved once.
  Commit("delete from QV_SYSOPTIONS where OPTIONNAME = 'TEST.REFUSE'");
  // The same wizard is finished a second time without refilling a page, so the failed save must
  // have left its bill usable. Exactly one D22 row shows that the first attempt left nothing
  // behind.
  wizard->FormFinishActionExecute();
  EXPECT_FALSE(wizard->isVisible());
  EXPECT_EQ(Value("select count(*) from TAXBILLS_DENIALS where TAXPERIOD = 'D22'"), "1");
  made.reset();
}

}  // namespace

namespace {

TEST_F(DenialWizardTest, TheOwnerSelectorShowsTheBillsOwnerAndAChosenContactBecomesIt) {
  OpenNew();
  FillExampleGeneralPage(*Form);
  TVNSContactSelectFrame& owner = *Form->frameGeneral->ContactSelectFrame;
  EXPECT_EQ(owner.edtFullName->text().toStdString(), "OWEN ALICE") << "the parcel's current owner";
  EXPECT_TRUE(owner.EditMode()) << "open once the parcel is known";

  std::string askedParcel;
  // Stands in for the contact search: it notes the parcel it was asked for and answers with
  // contact 87. It writes to a local variable, so it is removed right after the click.
  TVNSContactSelectFrame::SetSelectParcelContact([&](const std::string&, int32_t, const std::string& parcel) {
    askedParcel = parcel;
    return 87;
  });
  owner.btnSearch->click();
  TVNSContactSelectFrame::SetSelectParcelContact(nullptr);
  EXPECT_EQ(askedParcel, "55-000-1") << "the search offers the parcel's owners";
  EXPECT_EQ(Rules->GetDenialBill()->GetCurrentPrevOwnerID(), "Y87");
  EXPECT_EQ(owner.edtFullName->text().toStdString(), "PRIOR BOB");
  // The rebuilt list may leave W20 out or keep it unmarked. Both mean that it is not denied, so a
  // null item is accepted.
  const auto* w20 = Rules->GetDenialBill()->GetPeriods()->GetPeriodItem("W20");
  EXPECT_TRUE(w20 == nullptr || !w20->GetIsGroupedPC())
      << "the periods are rebuilt for Bob: Alice's bill is not denied";
}

}  // namespace
