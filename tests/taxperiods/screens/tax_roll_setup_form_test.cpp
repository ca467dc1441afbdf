/*
 * Drives the tax roll setup screens as a clerk would, through search, list, pages and levies, and
 * compares the result with the database. The fixture puts scripted dialogs, a mode recorder and a
 * rights module in place of the program's own, then opens the search and main forms. Most tests
 * search for a period, show a row, edit and save, and then read the tables back. Answers to
 * dialogs have to be queued before the action that asks. The services replaced are global, so
 * TearDown must put them back for the next test.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <functional>
#include <optional>

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <map>
#include <memory>
#include <string>

#include "data/storage/storage.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "framework/screens/combo_routines.h"
#include "support/framework/screens/alt_letters.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxperiods/rules/tax_period_fixture.h"
#include "taxperiods/rules/tax_roll_setup_saves.h"
#include "taxperiods/screens/tax_levy_definitions_view.h"
#include "taxperiods/screens/tax_roll_setup_form.h"
#include "taxperiods/screens/tax_roll_setup_list_view_form.h"
#include "taxperiods/screens/tax_roll_setup_pages.h"
#include "taxperiods/screens/tax_roll_setup_quick_search_form.h"
#include "taxperiods/screens/tax_unit_control_frame.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/sysoptions/sys_options_table.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/qor_panel.h"

namespace {

// Doubles single quotes for use inside an SQL literal. The search goes on two places further, past
// the pair just made; one place further would find the same quote again without end. O'Brien has
// its quote at 1, becomes O''Brien, and the search resumes at 3.
std::string Quoted(std::string text) {
  for (std::size_t at = text.find('\''); at != std::string::npos; at = text.find('\'', at + 2))
    text.insert(at, 1, '\'');
  return text;
}

// Stands in for the surrounding rollup form. It keeps the mode last set, which tests read as
// Context.Mode, and ignores the calls meant for task forms.
class TModeContext : public IQORBusinessRollupFormContext {
 public:
  void SetMode(int mode) override { Mode = mode; }
  int GetMode() const override { return Mode; }
  void CancelUpdatesForTaskForms() override {}
  void ApplyUpdatesForTaskForms() override {}
  int Mode = 0;
};

// Units 010, 020 and 040 in W23 (040 added here), the village 121 in V23 with
// the summer-message marker as its short message; three levies more for the
// levy list: a fee levy (method A), a special assessment (S) and a flat $12.50 (F).
class TaxRollSetUpFormTest : public TaxPeriodFixture {
 protected:
  // Builds the services first, then the data, then the forms, because the forms are created over
  // both.
  void SetUp() override {
    TaxPeriodFixture::SetUp();
    // A fixed day keeps results that depend on the current date the same on every run.
    Store().SetTestDate(EncodeDate(2024, 1, 15));
    // The setters hand back what they replace; TearDown needs both values to restore them.
    FPreviousDialogs = SetDialogService(&Dialogs);
    FPreviousContext = SetBusinessRollupFormContext(&Context);
    UserOptionsFile = std::make_unique<TMavrelIniFile>(DatabasePath() + ".user.ini", "Usr");
    Commit("insert into sy_ath_groups_users values ('QV_ADMINS', 'SYSDBA')");
    Rights = std::make_unique<TQorIbxAuthDataModule>(Db(), "qv");
    // The global pointer borrows the module that Rights owns, so it has to be cleared before
    // Rights is reset.
    QorIbxAuthDataModule = Rights.get();
    AddControlRow("W23", "040", "'1899-12-30'");
    Commit(
        "insert into TAXPERIODS (TAXPERIOD, TAXYEAR, DESCRIPTION, BILLINGDATE) "
        "values ('V23', 2023, 'Village 2023', '2023-12-01')");
    AddControlRow("V23", "121", "'1899-12-30'", "VILLAGECODE");
    AddVillageMessage("V23", "121", "SHORT", SummerMessageMarker);
    // Each string fills the columns from TAXID to FLATRATE, and the edit date and user are added
    // after it. The last one gives levy 805 a millage of 0 and a flat rate of 12.5.
    for (const char* levy : {"803, 'FEE', 'W23', 'Fee', 'A', 0, 0", "804, 'SPCL', 'W23', 'Special', 'S', 0, 0",
                             "805, 'FLAT', 'W23', 'Flat', 'F', 0, 12.5"})
      Commit(std::string("insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, "
                         "MILLAGERATE, FLATRATE, LASTEDITDATE, LASTEDITUSER) values (") +
             levy + ", current_timestamp, 'TEST')");
    Commit("insert into TAXDISTRICTCATEGORIES (CATEGORY, DESCRIPTION) values ('SPECIAL', 'Special districts')");
    Commit("insert into TAXDISTRICTCATEGORIES (CATEGORY, DESCRIPTION) values ('SCHOOL', 'School districts')");
    Commit("insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('TWP', 'Township', 1)");
    // Runs after the inserts so that the fixture's own levies and the three added here all get a
    // report title and the authority TWP.
    Commit("update TAXES set REPORTTITLE = UITAXCODE, AUTHORITYCODE = 'TWP'");
    // The search form comes first because the main form is given a plain pointer to it; TearDown
    // destroys them the other way round.
    Search = std::make_unique<TQVTaxRollSetUpQuickSearchForm>();
    Form = std::make_unique<TQVTaxRollSetUpForm>();
    Form->SetQuickSearchForm(Search.get());
    Form->resize(1100, 760);
    Form->show();
    // Several tests type keys and ask which widget has the focus, which Qt reports only for an
    // active window.
    ShowActive(Form.get());
  }
  // Undoes SetUp backwards: the forms go while the rights, options, context and dialogs they were
  // opened with are still there.
  void TearDown() override {
    Form.reset();
    Search.reset();
    QorIbxAuthDataModule = nullptr;
    Rights.reset();
    UserOptionsFile.reset();
    SetBusinessRollupFormContext(FPreviousContext);
    SetDialogService(FPreviousDialogs);
    // Takes back the fixed date, which would otherwise carry over into later tests.
    Store().SetTestDate(0);
    TaxPeriodFixture::TearDown();
    // A test may have changed the options; the next reads its own.
    gCachedSysOptionsTable.SysOptionsTableChanged();
  }

  // Stores the text in one table and ties it to the village in another through a shared id. Only
  // the text goes through Quoted, so the period, village and type must not contain a quote.
  void AddVillageMessage(const std::string& period, const std::string& village, const std::string& type,
                         const std::string& text) {
    // The id is drawn beforehand because both inserts need the same number.
    const std::string id = Text("select gen_id(jx_taxbillmessages_id, 1) from rdb$database");
    Commit("insert into TAXBILLMESSAGES (MESSAGEID, TAXPERIOD, MESSAGETYPE, TEXT) values (" + id + ", '" + period +
           "', '" + type + "', '" + Quoted(text) + "')");
    Commit("insert into TAXUNITMESSAGES (RECORDID, MESSAGEID, VILLAGECODE) values (0, " + id + ", '" + village + "')");
  }
  // A quick search as the clerk runs it.
  void SearchFor(const char* season, const char* year, const std::string& unitKey = "") {
    Search->cbSeason->setEditText(QString::fromLatin1(season));
    Search->cbYear->setEditText(QString::fromLatin1(year));
    // Set even when the key is empty, so that a unit picked in an earlier search doesn't narrow
    // this one. Keys of units carry a leading N, as in N040.
    SetComboKeyValue(Search->cbTaxUnit, unitKey);
    Search->btnSearch->click();
  }
  // The list row of the unit or village code, shown in view 0.
  void Show(const std::string& unitVillageCode) {
    QTreeWidget* list = Form->ListView();
    // Column 2 holds the unit or village code. The row is selected first and then double-clicked,
    // as a clerk opens it.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->text(2).toStdString() == unitVillageCode) {
        Form->SelectListViewItemByIndex(i);
        Form->ListDblClick();
        return;
      }
    // FAIL leaves just this helper. The calling test runs on with whatever row was shown before.
    FAIL() << "no list row " << unitVillageCode;
  }
  // The column is pasted into the SQL as it stands, so callers can pass an expression such as two
  // columns joined by || or a list().
  std::string Control(const std::string& column, const std::string& where) {
    return Text("select " + column + " from TAXUNITCONTROL where " + where);
  }
  // Reads the message of one type by unit or village, depending on the column named. Several
  // matches come back joined by |, so a message stored twice would read "a|a" and fail a
  // comparison with "a". The period is not part of the condition.
  std::string Message(const std::string& unitColumn, const std::string& code, const std::string& type) {
    return Text(
        "select list(cast(m.TEXT as varchar(200)), '|') from TAXUNITMESSAGES u join TAXBILLMESSAGES m on "
        "m.MESSAGEID = u.MESSAGEID where m.MESSAGETYPE = '" +
        type + "' and u." + unitColumn + " = '" + code + "'");
  }
  // Gives an empty string when nothing was asked, so it can also be used freely as the explanation
  // of a failed check.
  std::string LastMessage() const { return Dialogs.Messages().empty() ? "" : Dialogs.Messages().back().Message; }

  // Takes the place of real message boxes: answers are queued in advance, and every message shown
  // is kept for the test to read.
  TScriptedDialogService Dialogs;
  TModeContext Context;
  // Owns the module that the global QorIbxAuthDataModule points to.
  std::unique_ptr<TQorIbxAuthDataModule> Rights;
  std::unique_ptr<TQVTaxRollSetUpQuickSearchForm> Search;
  std::unique_ptr<TQVTaxRollSetUpForm> Form;

 private:
  // The service and context found by SetUp, kept for TearDown.
  IDialogService* FPreviousDialogs = nullptr;
  IQORBusinessRollupFormContext* FPreviousContext = nullptr;
};

TEST_F(TaxRollSetUpFormTest, OpensEmptyAndASearchListsThePeriodsRowsWithTheirPages) {
  EXPECT_EQ(Form->List().GetItemCount(), 0);
  SearchFor("W", "23");
  // The three W23 units; the V23 village stays out.
  ASSERT_EQ(Form->List().GetItemCount(), 3);
  QTreeWidgetItem* first = Form->ListView()->topLevelItem(0);
  EXPECT_EQ(first->text(0).toStdString(), "2023");
  EXPECT_EQ(first->text(1).toStdString(), "W23");
  EXPECT_EQ(first->text(2).toStdString(), "010");
  EXPECT_EQ(first->text(3).toStdString(), "12/01/2023");
  EXPECT_EQ(first->text(5).toStdString(), "N");
  EXPECT_EQ(first->text(7).toStdString(), "Winter 2023");
  SaveScreenshot(Form.get(), "tax_roll_setup_list");

  Show("010");
  TQVTaxRollSetUpPages& pages = *Form->pages;
  EXPECT_EQ(pages.frameHeader->lblTaxUnit->text().toStdString(), "010 - Alden Township");
  EXPECT_EQ(pages.edtDescription->text().toStdString(), "Winter 2023");
  EXPECT_EQ(pages.frameUnitControl->edtPenaltyRate->text().toStdString(), "3.000");
  EXPECT_EQ(pages.lblPenaltyRate->text().toStdString(), "3.000");
  // XFERPENALTYOWNRATEYN "N": the penalty is added to the WG base.
  EXPECT_TRUE(pages.cbXferPenalty->isChecked());
  // The box is the reverse of its stored column here too; the Delinquent save further down stores
  // "N" for interest when it is checked.
  EXPECT_FALSE(pages.cbXferInterest->isChecked());
  EXPECT_EQ(pages.edtTransferDate->text().toStdString(), "03/10/2024");
  EXPECT_EQ(pages.lblSettlementStatus->text().toStdString(), "Transfered to County WG");
  const char* const pageNames[] = {"general", "notices", "messages", "headings", "delinquent", "gl_accounts"};
  // The names are matched to the pages by index, so the array has to follow the order of the page
  // widget.
  for (int page = 0; page < 6; ++page) {
    pages.setCurrentIndex(page);
    SaveScreenshot(Form.get(), std::string("tax_roll_setup_") + pageNames[page]);
  }
  EXPECT_EQ(Form->btnEdit->isEnabled(), true);
  // Searching, showing a row and turning its pages must not raise a single message.
  EXPECT_TRUE(Dialogs.Messages().empty()) << LastMessage();
}

TEST_F(TaxRollSetUpFormTest, EachPageSavesOnlyItsOwnValues) {
  SearchFor("W", "23");
  Show("010");
  TQVTaxRollSetUpPages& pages = *Form->pages;
  const std::string row010 = "TAXPERIOD = 'W23' and TAXUNIT = '010'";

  // Headings: the four headings, the control row as it was.
  pages.setCurrentIndex(TQVTaxRollSetUpPages::PageHeadings);
  Form->btnEditClick();
  // The message controls are found by type, not by position. The cast relies on headings being
  // edited in a QLineEdit, while the prior-year message further down uses a QPlainTextEdit.
  for (const auto& message : pages.Messages())
    if (message.Type == "HEADING2") static_cast<QLineEdit*>(message.Edit)->setText("Second line");
  // Changes a box that belongs to another page. The headings save must leave the stored rate at 3.
  pages.frameUnitControl->edtPenaltyRate->setText("9.000");
  Form->btnSaveClick();
  EXPECT_EQ(Message("TAXUNIT", "010", "HEADING2"), "Second line");
  EXPECT_EQ(Message("TAXUNIT", "010", "HEADING1"), "Alden Township");
  EXPECT_EQ(Control("PENALTYRATE", row010), "3");

  // Delinquent: the prior-year message and the row with this page's
  // settlement date and transfer options, without the General page's checks.
  pages.setCurrentIndex(TQVTaxRollSetUpPages::PageDelinquent);
  Form->btnEditClick();
  for (const auto& message : pages.Messages())
    if (message.Type == "WGPriorYR") static_cast<QPlainTextEdit*>(message.Edit)->setPlainText("Pay the county");
  pages.edtSettlementDate->SetDate(EncodeDate(2024, 3, 2));
  pages.cbXferPenalty->setChecked(false);
  pages.cbXferInterest->setChecked(true);
  // A blank payee is what the General page refuses below; on this page it must not stop the save.
  pages.frameUnitControl->memoSendPaymentTo->setPlainText("  ");
  Form->btnSaveClick();
  EXPECT_EQ(Message("TAXUNIT", "010", "WGPriorYR"), "Pay the county");
  EXPECT_EQ(Control("SETTLEMENTDATE", row010), "2024-03-02");
  // The columns hold the reverse of the boxes: the cleared penalty box gives "Y" and the checked
  // interest box gives "N".
  EXPECT_EQ(Control("XFERPENALTYOWNRATEYN || XFERINTERESTOWNRATEYN", row010), "YN");

  // GL Accounts: the seven accounts.
  pages.setCurrentIndex(TQVTaxRollSetUpPages::PageGLAccounts);
  Form->btnEditClick();
  pages.AccountEdits[0]->setText("101-000-123.45");
  pages.AccountEdits[5]->setText("101-000-001.00");
  Form->btnSaveClick();
  // Shows which columns the boxes feed: box 0 goes to ADMINTAXACCOUNTNBR and box 5 to
  // CASHDEBITACCOUNTNBR.
  EXPECT_EQ(Control("ADMINTAXACCOUNTNBR || '|' || CASHDEBITACCOUNTNBR", row010), "101-000-123.45|101-000-001.00");

  // General: the frame's checks apply; a refused entry keeps the edit open and writes nothing.
  pages.setCurrentIndex(TQVTaxRollSetUpPages::PageGeneral);
  Form->btnEditClick();
  pages.frameUnitControl->memoSendPaymentTo->setPlainText("  ");
  // The handler is called directly, so its exception comes straight to the test instead of passing
  // through Qt's event handling.
  EXPECT_THROW(Form->btnSaveClick(), std::exception);
  EXPECT_EQ(Context.Mode, TQORBusinessRollupForm::ModeEdit);
  pages.frameUnitControl->memoSendPaymentTo->setPlainText("Alden Treasurer\nPO Box 1");
  pages.frameUnitControl->edtPenaltyDate->SetDate(EncodeDate(2024, 2, 14));
  Form->btnSaveClick();
  EXPECT_EQ(Context.Mode, TQORBusinessRollupForm::ModeView);
  // Of the two lines typed, the first lands in SENDPAYMENTTO_1.
  EXPECT_EQ(Control("SENDPAYMENTTO_1 || '|' || BEGINPENALTYDATE", row010), "Alden Treasurer|2024-02-14");
  // The refused entry arrived as an exception, not as a dialog, so the message list is still
  // empty.
  EXPECT_EQ(Dialogs.Messages().size(), 0u) << LastMessage();
}

// The quick search remembers the period typed, not the unit chosen; a save
// replaces it with the period the screen shows.
TEST_F(TaxRollSetUpFormTest, TheQuickSearchRemembersThePeriodTypedUntilASaveGivesItTheShownOne) {
  // With the season left blank, the remembered period is the year alone, "23".
  SearchFor("", "23");
  EXPECT_EQ(Search->RememberedPeriod(), "23");
  SetComboKeyValue(Search->cbTaxUnit, "N010");
  EXPECT_EQ(Search->RememberedPeriod(), "23") << "a unit is no period";
  // The unit is cleared again so that the search goes by the typed period alone.
  SetComboKeyValue(Search->cbTaxUnit, "");
  Search->btnSearch->click();
  Show("010");
  Form->pages->setCurrentIndex(TQVTaxRollSetUpPages::PageHeadings);
  Form->btnEditClick();
  Form->btnSaveClick();
  EXPECT_EQ(Search->RememberedPeriod(), "W23");
  // Only the season is typed. The year still stands from the W23 given by the save, and the small
  // s is taken as a capital, which makes S23.
  Search->cbSeason->setEditText(QStringLiteral("s"));
  EXPECT_EQ(Search->RememberedPeriod(), "S23");
  EXPECT_TRUE(Dialogs.Messages().empty()) << LastMessage();
}

TEST_F(TaxRollSetUpFormTest, APageChangeWhileEditingIsRefused) {
  SearchFor("W", "23");
  Show("010");
  Form->btnEditClick();
  // Queued first because the message is raised inside the page change itself.
  Dialogs.QueueMessageAnswer(mrOk);
  Form->pages->setCurrentIndex(TQVTaxRollSetUpPages::PageMessages);
  // The page widget has to fall back to the General page, where the edit began.
  EXPECT_EQ(Form->pages->currentIndex(), TQVTaxRollSetUpPages::PageGeneral);
  EXPECT_EQ(LastMessage(), "You may not change tabs until you either cancel or save your changes.");
  Form->btnCancelClick();
  // The same page change goes through once the edit is cancelled.
  Form->pages->setCurrentIndex(TQVTaxRollSetUpPages::PageMessages);
  EXPECT_EQ(Form->pages->currentIndex(), TQVTaxRollSetUpPages::PageMessages);
}

TEST_F(TaxRollSetUpFormTest, ARowWithBillsIsKeptAndOneWithoutIsDeletedAfterTheWarning) {
  // One bill for unit 010 in W23 is enough to protect its control row.
  Commit("insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXUNIT) values (1, 'P1', 'W23', '010')");
  SearchFor("W", "23");
  Show("010");
  Dialogs.QueueMessageAnswer(mrOk);
  Form->btnDeleteClick();
  EXPECT_EQ(LastMessage(), "Tax Unit Control records with receipts or bills may not be deleted.");
  EXPECT_EQ(Count("TAXUNITCONTROL", "TAXPERIOD = 'W23'"), 3);

  Show("040");
  // Answering No keeps all three rows. The same click answered with Yes removes unit 040 from the
  // table and from the list on screen, which then has two rows.
  Dialogs.QueueMessageAnswer(mrNo);
  Form->btnDeleteClick();
  EXPECT_EQ(Count("TAXUNITCONTROL", "TAXPERIOD = 'W23'"), 3);
  Dialogs.QueueMessageAnswer(mrYes);
  Form->btnDeleteClick();
  EXPECT_EQ(LastMessage(), "WARNING, Deleting Records CANNOT be undone.  Are you sure you want to continue?");
  EXPECT_EQ(Count("TAXUNITCONTROL", "TAXPERIOD = 'W23' and TAXUNIT = '040'"), 0);
  EXPECT_EQ(Form->List().GetItemCount(), 2);
}

TEST_F(TaxRollSetUpFormTest, CopyToAllReachesThePeriodsOtherUnits) {
  SearchFor("W", "23");
  Show("010");
  TQVTaxRollSetUpPages& pages = *Form->pages;
  pages.setCurrentIndex(TQVTaxRollSetUpPages::PageHeadings);
  // Two dialogs follow one click: the question, answered Yes, and then the report, answered OK.
  Dialogs.QueueMessageAnswer(mrYes);
  Dialogs.QueueMessageAnswer(mrOk);
  pages.Messages()[4].CopyToAll->click();  // HEADING1
  ASSERT_EQ(Dialogs.Messages().size(), 2u);
  EXPECT_EQ(Dialogs.Messages()[0].Message,
            "This message for Tax Unit 010 will replace the message for all W23 Tax Units.  Do you want to continue?");
  // Two is the three W23 units less unit 010, whose heading is being copied.
  EXPECT_EQ(Dialogs.Messages()[1].Message, "Message for 2 Tax Units have been updated.");
  EXPECT_EQ(Message("TAXUNIT", "040", "HEADING1"), "Alden Township");

  // The typed accounts are bound, a quote included.
  pages.setCurrentIndex(TQVTaxRollSetUpPages::PageGLAccounts);
  // No edit is begun here; the copy takes the accounts from the boxes, not from a saved row.
  pages.AccountEdits[0]->setText("101-000-123.45");
  pages.AccountEdits[6]->setText("O'Brien 1");
  Dialogs.QueueMessageAnswer(mrYes);
  Dialogs.QueueMessageAnswer(mrOk);
  pages.btnCopyGLAccounts->click();
  EXPECT_EQ(LastMessage(), "Account Numbers for 2 Tax Unit(s) have been updated.");
  EXPECT_EQ(
      Control("list(ADMINTAXACCOUNTNBR || '/' || OTHERPAYACCOUNTNBR, '|')", "TAXPERIOD = 'W23' and TAXUNIT <> '010'"),
      "101-000-123.45/O'Brien 1|101-000-123.45/O'Brien 1");
  // The village row belongs to another period, so the copy must not reach it.
  EXPECT_EQ(Control("ADMINTAXACCOUNTNBR", "TAXPERIOD = 'V23'"), "");

  // The only row of its period: nothing to copy to, nothing reported.
  SearchFor("V", "23");
  Show("121");
  pages.setCurrentIndex(TQVTaxRollSetUpPages::PageGLAccounts);
  pages.AccountEdits[0]->setText("999");
  const size_t asked = Dialogs.Messages().size();
  // Just the question gets an answer. The size check below makes sure that no report follows it.
  Dialogs.QueueMessageAnswer(mrYes);
  pages.btnCopyGLAccounts->click();
  EXPECT_EQ(Dialogs.Messages().size(), asked + 1);
  // A count of zero covers the shown row as well: copying to the others doesn't save the typed
  // account in unit 121 itself.
  EXPECT_EQ(Control("count(*)", "ADMINTAXACCOUNTNBR = '999'"), "0");
}

TEST_F(TaxRollSetUpFormTest, ACopyToAllThatFailsIsShownAndChangesNoRow) {
  Commit("create exception E_TEST_REFUSED 'refused'");
  // Refuses the message link of unit 040 alone, so the copy could succeed for unit 020 before or
  // after it fails.
  Commit(
      "create trigger TEST_REFUSE_MESSAGE for TAXUNITMESSAGES active before insert position 5 as begin "
      "if (new.TAXUNIT = '040') then exception E_TEST_REFUSED 'unit 040 refused'; end");
  SearchFor("W", "23");
  Show("010");
  Form->pages->setCurrentIndex(TQVTaxRollSetUpPages::PageHeadings);
  Dialogs.QueueMessageAnswer(mrYes);
  Dialogs.QueueMessageAnswer(mrOk);
  Form->pages->Messages()[4].CopyToAll->click();  // HEADING1
  ASSERT_EQ(Dialogs.Messages().size(), 2u);
  EXPECT_NE(Dialogs.Messages()[1].Message.find("unit 040 refused"), std::string::npos) << LastMessage();
  EXPECT_EQ(Dialogs.Messages()[1].DialogType, mtError);
  // Unit 020 was not refused by the trigger, yet it must be left without the heading, which shows
  // that the copy is one transaction for all units.
  EXPECT_EQ(Message("TAXUNIT", "020", "HEADING1"), "") << "no unit got the heading";
  EXPECT_EQ(Context.Mode, TQORBusinessRollupForm::ModeView);
}

TEST_F(TaxRollSetUpFormTest, SummerMarkerBoxesShowForAVillagePeriodWhileEditing) {
  SearchFor("V", "23");
  Show("121");
  TQVTaxRollSetUpPages& pages = *Form->pages;
  pages.setCurrentIndex(TQVTaxRollSetUpPages::PageNotices);
  const TQVTaxRollSetUpPages::TMessageControl& shortMessage = pages.Messages()[1];
  ASSERT_EQ(shortMessage.Type, "SHORT");
  // The box is already checked because the stored text is the marker, but it stays hidden until an
  // edit begins.
  EXPECT_TRUE(shortMessage.Summer->isChecked());
  EXPECT_FALSE(shortMessage.Summer->isVisible());
  Form->btnEditClick();
  EXPECT_TRUE(shortMessage.Summer->isVisible());
  SaveScreenshot(Form.get(), "tax_roll_setup_summer_marker");
  // The first click unchecks the box and empties the message. The second puts the marker back and
  // locks the text, so the marker can't be changed by hand.
  shortMessage.Summer->click();
  EXPECT_EQ(pages.MessageText(shortMessage), "");
  shortMessage.Summer->click();
  EXPECT_EQ(pages.MessageText(shortMessage), SummerMessageMarker);
  EXPECT_FALSE(shortMessage.Edit->isEnabled());
  Form->btnSaveClick();
  EXPECT_EQ(Message("VILLAGECODE", "121", "SHORT"), SummerMessageMarker);

  SearchFor("W", "23");
  Show("010");
  pages.setCurrentIndex(TQVTaxRollSetUpPages::PageNotices);
  Form->btnEditClick();
  // Unit 010 in a winter period never gets the box, even during an edit.
  EXPECT_FALSE(pages.Messages()[1].Summer->isVisible());
  Form->btnCancelClick();
}

TEST_F(TaxRollSetUpFormTest, NewSavesARowWithTheUnitsDefaults) {
  // Takes away the row SetUp added, so that New has a unit without a control row in W23.
  Commit("delete from TAXUNITCONTROL where TAXPERIOD = 'W23' and TAXUNIT = '040'");
  // The unit is part of the search because New takes its period and unit from here.
  SearchFor("W", "23", "N040");
  Form->btnNewClick();
  EXPECT_EQ(Context.Mode, TQORBusinessRollupForm::ModeInsert);
  EXPECT_EQ(Form->pages->frameHeader->lblTaxPeriod->text().toStdString(), "W23");
  EXPECT_EQ(Form->pages->frameUnitControl->edtAdminFeeRate->text().toStdString(), "1.000");
  // The levy fields start as those of a new levy.
  const TQVTaxLevyDefinitionsView& levies = *Form->levies;
  EXPECT_EQ(KeyValueForComboBox(levies.cbMethod), "M");
  EXPECT_EQ(levies.edtMillageRate->FloatValue(), 0.0);
  for (QCheckBox* box : {levies.cbAdminFee, levies.cbPenalty, levies.cbInterest, levies.cbTIFA, levies.cbRenZone})
    EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
  EXPECT_FALSE(levies.cbIFTCFT->isChecked());
  EXPECT_TRUE(levies.edtTaxID->text().isEmpty());
  Form->btnSaveClick();
  EXPECT_EQ(Context.Mode, TQORBusinessRollupForm::ModeView);
  // Nothing was typed between New and Save, so the rate and the payee are the defaults filled in
  // for unit 040.
  EXPECT_EQ(Control("ADMINFEERATE || '|' || SENDPAYMENTTO_1", "TAXPERIOD = 'W23' and TAXUNIT = '040'"),
            "1.0000|Cedar Treasurer");
  EXPECT_EQ(Dialogs.Messages().size(), 0u) << LastMessage();
}

TEST_F(TaxRollSetUpFormTest, OpensOnlyForTheRightAndNotForPublicOnlyUsers) {
  // SetUp put SYSDBA in QV_ADMINS, which gives the right.
  EXPECT_TRUE(TQVTaxRollSetUpForm::Permits());
  // Without a rights module the screen must stay closed. Only the borrowed pointer is cleared;
  // Rights still owns the module and TearDown frees it.
  QorIbxAuthDataModule = nullptr;
  EXPECT_FALSE(TQVTaxRollSetUpForm::Permits());
}

TEST_F(TaxRollSetUpFormTest, LevyViewListsRatesByMethodAndSavesThePageShown) {
  SearchFor("W", "23");
  Show("010");
  Form->ViewClick(TQVTaxRollSetUpForm::ViewLevies);
  TQVTaxLevyDefinitionsView& levies = *Form->levies;
  ASSERT_EQ(Form->pgcViews->currentIndex(), TQVTaxRollSetUpForm::ViewLevies);
  // Maps the levy code in column 0 to the rate text in column 3, so the checks don't depend on the
  // order of the list.
  std::map<std::string, std::string> rates;
  for (int i = 0; i < levies.lvLevies->topLevelItemCount(); ++i)
    rates[levies.lvLevies->topLevelItem(i)->text(0).toStdString()] =
        levies.lvLevies->topLevelItem(i)->text(3).toStdString();
  // Asked with count, because the square brackets of a map would add the missing code.
  EXPECT_EQ(rates.count("FEE"), 0u) << "a fee levy is never listed";
  EXPECT_EQ(rates["SPCL"], "");
  // How the rate is written follows the method: dollars with two decimals for a flat rate, five
  // decimals for a millage, and nothing for the special assessment.
  EXPECT_EQ(rates["FLAT"], "$12.50");
  EXPECT_EQ(rates["LIB"], "4.51230");
  const char* const pageNames[] = {"levy_list", "levy_general", "levy_restrictions", "levy_parcels", "levy_accounts"};
  levies.SelectLevy("LIB");
  for (int page = 0; page < 5; ++page) {
    levies.pgcLevies->setCurrentIndex(page);
    SaveScreenshot(Form.get(), std::string("tax_roll_setup_") + pageNames[page]);
  }

  // M to F: the flat rate and the district list with "None"; RenZone cleared and disabled; no millage saved.
  levies.pgcLevies->setCurrentIndex(TQVTaxLevyDefinitionsView::PageGeneral);
  levies.SelectLevy("LIB");
  levies.cbRenZone->setChecked(true);
  Form->btnEditClick();
  SetComboKeyValue(levies.cbMethod, "F");
  EXPECT_FALSE(levies.edtMillageRate->isVisibleTo(Form.get()));
  EXPECT_TRUE(levies.edtFlatRate->isVisibleTo(Form.get()));
  EXPECT_TRUE(levies.cbDistrict->isVisibleTo(Form.get()));
  EXPECT_EQ(levies.cbDistrict->currentText().toStdString(), "None");
  EXPECT_FALSE(levies.cbRenZone->isChecked());
  EXPECT_FALSE(levies.cbRenZone->isEnabled());
  levies.edtFlatRate->setText("7.25");
  Form->btnSaveClick();
  // In SQL one null makes a whole || expression null. The coalesce turns a missing millage into 0,
  // and the cast gives it four decimals, so it reads 0.0000.
  EXPECT_EQ(Text("select CALCULATIONMETHOD || '|' || FLATRATE || '|' || cast(coalesce(MILLAGERATE, 0) as numeric(9, "
                 "4)) || '|' || "
                 "SUBJECTTORENZONEYN from TAXES where TAXID = 802"),
            "F|7.2500|0.0000|N");
  // The levy just saved must still be the selected one, since the edits that follow go on with it.
  EXPECT_EQ(levies.SelectedTaxCode(), "LIB");

  // A range typed with only a beginning is one parcel.
  levies.pgcLevies->setCurrentIndex(TQVTaxLevyDefinitionsView::PageParcels);
  Form->btnEditClick();
  QTableWidget* include = levies.grdInclude;
  // The last row of the grid is the empty line for a new range. Only its beginning is filled, and
  // the save must store 20-005 as both beginning and ending.
  include->setItem(include->rowCount() - 1, 0, new QTableWidgetItem(QStringLiteral("20-005")));
  Form->btnSaveClick();
  // The inner select sorts the rows first so that list() joins them in a fixed order.
  EXPECT_EQ(Text("select list(BEGINPARCELNBR || '-' || ENDPARCELNBR, '|') from (select * from QV_TAXESPARCELRANGES "
                 "where TAXID = 802 order by BEGINPARCELNBR)"),
            "10-001-10-099|20-005-20-005");

  // A new levy: method M and its five boxes checked.
  levies.pgcLevies->setCurrentIndex(TQVTaxLevyDefinitionsView::PageList);
  // With the levy view in front, New starts a levy and not a control row.
  Form->btnNewClick();
  EXPECT_EQ(KeyValueForComboBox(levies.cbMethod), "M");
  for (QCheckBox* box : {levies.cbAdminFee, levies.cbPenalty, levies.cbInterest, levies.cbTIFA, levies.cbRenZone})
    EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
  EXPECT_FALSE(levies.cbIFTCFT->isChecked());
  levies.edtTaxCode->setText("ROAD");
  levies.edtDescription->setText("Roads");
  levies.edtReportTitle->setText("ROADS");
  SetComboKeyValue(levies.cbAuthority, "TWP");
  levies.edtMillageRate->setText("1.25");
  Form->btnSaveClick();
  EXPECT_EQ(
      Text("select CALCULATIONMETHOD || '|' || cast(MILLAGERATE as numeric(9, 4)) from TAXES where UITAXCODE = 'ROAD'"),
      "M|1.2500");
  EXPECT_EQ(Dialogs.Messages().size(), 0u) << LastMessage();
}

// Levy LIB's stored authority CITY came after the list was read, so the
// authority box does not offer it; a typed ZZZ is no authority at all.
// Escape after a typed change asks first, No the default.
TEST_F(TaxRollSetUpFormTest, CancelAndEscapeCancelALevyEditWhateverItsAuthorityBoxHolds) {
  Commit("insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('CITY', 'City', 2)");
  Commit("update TAXES set AUTHORITYCODE = 'CITY', DESCRIPTION = 'Library' where UITAXCODE = 'LIB'");
  SearchFor("W", "23");
  Show("010");
  Form->ViewClick(TQVTaxRollSetUpForm::ViewLevies);
  TQVTaxLevyDefinitionsView& levies = *Form->levies;
  struct Case {
    const char* name;
    const char* typed;  // over the stored authority; nullptr: left as stored
    std::function<void()> cancel;
    std::optional<TModalResult> asked;  // Escape asks before it drops the typed change
  } cases[] = {
      {"Cancel clicked", nullptr, [this] { QTest::mouseClick(Form->btnCancel, Qt::LeftButton); }, std::nullopt},
      {"Escape, losing the change", nullptr, [this] { QTest::keyClick(Form->windowHandle(), Qt::Key_Escape); }, mrYes},
      {"Escape, keeping the change, then Cancel", nullptr,
       [this] {
         // Answered No, Escape leaves the edit open. Cancel then drops the change without a second
         // question, so the case counts one message in all.
         QTest::keyClick(Form->windowHandle(), Qt::Key_Escape);
         EXPECT_EQ(Form->Mode(), TQORBusinessRollupForm::ModeEdit);
         QTest::mouseClick(Form->btnCancel, Qt::LeftButton);
       },
       mrNo},
      {"Cancel clicked after ZZZ", "ZZZ", [this] { QTest::mouseClick(Form->btnCancel, Qt::LeftButton); }, std::nullopt},
  };
  // Each case starts an edit of its own and must end in view mode with the stored levy untouched,
  // which the next case builds on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowActive(Form.get());
    levies.pgcLevies->setCurrentIndex(TQVTaxLevyDefinitionsView::PageGeneral);
    levies.SelectLevy("LIB");
    Form->btnEditClick();
    ASSERT_EQ(Form->Mode(), TQORBusinessRollupForm::ModeEdit);
    ASSERT_EQ(levies.cbAuthority->currentText().toStdString(), "CITY");
    // The description is changed first so that there is something to lose.
    levies.edtDescription->setFocus();
    QTest::keyClicks(levies.edtDescription, " changed");
    // The focus is left in the authority box on purpose: cancelling has to get past the check that
    // leaving this box normally makes.
    levies.cbAuthority->setFocus();
    ASSERT_TRUE(levies.cbAuthority->hasFocus());
    EXPECT_EQ(SharedAltLetters(Form.get()), std::vector<std::string>{}) << "Alt+C is Cancel's alone";
    if (c.typed) {
      levies.cbAuthority->lineEdit()->selectAll();
      // The keys go to whichever widget has the focus, since the combo's own line edit may be the
      // one that takes the input.
      QTest::keyClicks(QApplication::focusWidget(), c.typed);
    }
    const std::size_t before = Dialogs.Messages().size();
    if (c.asked) Dialogs.QueueMessageAnswer(*c.asked);
    c.cancel();
    // Lets events still waiting after the cancel run before the messages are counted.
    QApplication::processEvents();
    ASSERT_EQ(Dialogs.Messages().size(), before + (c.asked ? 1 : 0)) << LastMessage();
    if (c.asked) {
      EXPECT_NE(Dialogs.Messages().back().Message.find("lose your changes"), std::string::npos);
      // With No as the default, pressing Enter by habit keeps the changes.
      EXPECT_EQ(Dialogs.Messages().back().DefaultButton, mbNo);
    }
    EXPECT_EQ(Form->Mode(), TQORBusinessRollupForm::ModeView);
    EXPECT_EQ(Text("select DESCRIPTION || '|' || AUTHORITYCODE from TAXES where UITAXCODE = 'LIB'"), "Library|CITY");
  }

  // Leaving the box for another one still asks for an authority from the list,
  // but takes the stored one as it stands.
  ShowActive(Form.get());
  const std::size_t asked = Dialogs.Messages().size();
  Form->btnEditClick();
  levies.cbAuthority->setFocus();
  // CITY is not in the drop-down but is the stored value, so Tab leaves the box without a message.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(Dialogs.Messages().size(), asked) << LastMessage();
  levies.cbAuthority->setFocus();
  levies.cbAuthority->lineEdit()->selectAll();
  QTest::keyClicks(QApplication::focusWidget(), "ZZZ");
  Dialogs.QueueMessageAnswer(mrOk);
  // ZZZ is neither stored nor listed, so the same key now brings exactly one message.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(Dialogs.Messages().size(), asked + 1);
  EXPECT_EQ(LastMessage(), "This is not a valid authority code. Please enter a valid record from the drop down.");
  Form->btnCancelClick();
}

// The flat rate of levy FLAT ($12.50) as a clerk types or pastes it over the
// rate shown, leaves the box and saves: stored as the number it shows, or
// refused with a message and the rate kept; never a silent 0.
TEST_F(TaxRollSetUpFormTest, FlatRateTypedOrPastedIsStoredAsShownOrRefused) {
  SearchFor("W", "23");
  Show("010");
  Form->ViewClick(TQVTaxRollSetUpForm::ViewLevies);
  TQVTaxLevyDefinitionsView& levies = *Form->levies;
  levies.pgcLevies->setCurrentIndex(TQVTaxLevyDefinitionsView::PageGeneral);
  const struct {
    const char* text;
    bool pasted;
    const char* stored;  // nullptr: refused with a message, 12.5000 kept
  } cases[] = {
      {"$25.00", true, "25.0000"},
      {"$25.00", false, "25.0000"},
      {"1,250.00", true, "1250.0000"},
      {"1,250.00", false, "1250.0000"},
      {"12.34567", true, nullptr},  // more decimals than shown: refused, never rounded
      {"12.34567", false, nullptr},
      {"4.75%", true, nullptr},
      {"4,75", true, nullptr},
      {"abc", true, nullptr},
      {"abc", false, nullptr},
      {"7,5", false, nullptr},
      {"1e3", false, nullptr},
      {"12a34", true, nullptr},
      {"1e5", true, nullptr},
      {"1/2", true, nullptr},
      {"-", true, nullptr},
      {"-", false, nullptr},
      {"", false, "0.0000"},  // cleared: the zero it shows
      {"99999999999999999999", true, nullptr},
      {"12/30/1899", true, nullptr},
      {"01/01/0001", true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.pasted ? " pasted" : " typed"));
    // Resets the rate to 12.5, so a refused entry can be told by the stored 12.5000 whatever the
    // case before it saved.
    Commit("update TAXES set FLATRATE = 12.5 where TAXID = 805");
    // Going to LIB and back selects FLAT afresh, after the rate was reset in the database.
    levies.SelectLevy("LIB");
    levies.SelectLevy("FLAT");
    Form->btnEditClick();
    const std::size_t before = Dialogs.Messages().size();
    // Only a refusal shows a message, so only then is an answer queued.
    if (!c.stored) Dialogs.QueueMessageAnswer(mrOk);
    levies.edtFlatRate->setFocus();
    levies.edtFlatRate->selectAll();
    if (c.pasted) {
      QApplication::clipboard()->setText(QString::fromLatin1(c.text));
      // Pastes with the keyboard from the clipboard, so the whole text reaches the box at once
      // instead of key by key.
      QTest::keyClick(levies.edtFlatRate, Qt::Key_V, Qt::ControlModifier);
    } else if (*c.text) {
      QTest::keyClicks(levies.edtFlatRate, QString::fromLatin1(c.text));
    } else {
      // Typing an empty string would send no key at all. Delete removes the selected rate, which
      // is how a clerk clears the box.
      QTest::keyClick(levies.edtFlatRate, Qt::Key_Delete);
    }
    QTest::keyClick(levies.edtFlatRate, Qt::Key_Tab);
    // Gives work put off when the box loses the focus a moment to run before the save.
    QTest::qWait(5);
    Form->btnSaveClick();
    // Joining an empty string turns the rate into text with the four decimals of its column, so 25
    // reads 25.0000.
    EXPECT_EQ(Text("select FLATRATE || '' from TAXES where TAXID = 805"), c.stored ? c.stored : "12.5000");
    // A refused entry costs one message in all: the save after it must not complain again.
    EXPECT_EQ(Dialogs.Messages().size(), before + (c.stored ? 0 : 1)) << LastMessage();
  }
}

// Saving a levy's description sends its rates as stored, however few
// decimals the boxes show.
TEST_F(TaxRollSetUpFormTest, SavingADescriptionLeavesFourDecimalRatesUnchanged) {
  // Four decimals where the box shows two, so a save that sent the shown text would store 12.35.
  Commit("update TAXES set FLATRATE = 12.3456 where TAXID = 805");
  Commit("update TAXES set MILLAGERATE = 4.5123456 where TAXID = 802");
  SearchFor("W", "23");
  Show("010");
  Form->ViewClick(TQVTaxRollSetUpForm::ViewLevies);
  TQVTaxLevyDefinitionsView& levies = *Form->levies;
  levies.pgcLevies->setCurrentIndex(TQVTaxLevyDefinitionsView::PageGeneral);
  // One levy by flat rate and one by millage, each saved after a change to nothing but its
  // description.
  for (const char* code : {"FLAT", "LIB"}) {
    levies.SelectLevy(code);
    Form->btnEditClick();
    levies.edtDescription->setFocus();
    levies.edtDescription->selectAll();
    QTest::keyClicks(levies.edtDescription, QStringLiteral("Renamed"));
    QTest::keyClick(levies.edtDescription, Qt::Key_Tab);
    Form->btnSaveClick();
  }
  levies.SelectLevy("FLAT");
  // The box shows the rounded rate, while the stored 12.3456 is checked next.
  EXPECT_EQ(levies.edtFlatRate->Text(), "$12.35");
  // The millage is multiplied by ten million and read as a whole number, so all seven decimals
  // count: 4.5123456 becomes 45123456.
  EXPECT_EQ(Text("select list(UITAXCODE || '|' || DESCRIPTION || '|' || FLATRATE || '|' || "
                 "cast(MILLAGERATE * 10000000 as bigint), ',') from (select * from TAXES where TAXID in (802, 805) "
                 "order by TAXID)"),
            "LIB|Renamed|0.0000|45123456,FLAT|Renamed|12.3456|0");
  EXPECT_EQ(Dialogs.Messages().size(), 0u) << LastMessage();
}

TEST_F(TaxRollSetUpFormTest, RestrictionsShowAllRequiredAndCodesGoneFromTheirTable) {
  // GONE has no entry among the district codes. The levy's restriction still has to be listed,
  // under its bare code.
  Commit(
      "insert into QV_TAXESDISTRICTS (RECORDID, TAXID, DISTRICTCODE, INCLUDEOREXCLUDE, CATEGORY, OPERATION) "
      "values (0, 805, 'GONE', 'I', 'SPECIAL', 'A')");
  SearchFor("W", "23");
  Show("010");
  Form->ViewClick(TQVTaxRollSetUpForm::ViewLevies);
  TQVTaxLevyDefinitionsView& levies = *Form->levies;
  levies.SelectLevy("FLAT");
  levies.pgcLevies->setCurrentIndex(TQVTaxLevyDefinitionsView::PageRestrictions);
  SetComboKeyValue(levies.cbCategory, "SPECIAL");
  EXPECT_TRUE(levies.cbAllRequired->isVisibleTo(Form.get()));
  // The stored row has the operation A, which the screen shows as this box checked.
  EXPECT_TRUE(levies.cbAllRequired->isChecked());
  // Stops the test here when the list is empty, since item(0) would then be null.
  ASSERT_EQ(levies.lbInclude->count(), 1);
  EXPECT_EQ(levies.lbInclude->item(0)->text().toStdString(), "GONE");
  SetComboKeyValue(levies.cbCategory, "SCHOOL");
  // The box belongs to SPECIAL alone of the two categories tried; SCHOOL hides it.
  EXPECT_FALSE(levies.cbAllRequired->isVisibleTo(Form.get()));
}

// Rates no county has: a levy's millage or flat rate and the General page's
// rates below zero, typed as a clerk does, are refused at Save in words with
// their box focused and the edit kept open; Cancel leaves what was stored.
// Under the county's parcel format a range is typed as digits into the masked
// cells; Tab from a blank ending goes from the include grid to the exclude
// grid and from there to Save; the new-row lines read their captions.
TEST_F(TaxRollSetUpFormTest, ParcelRangesAreTypedUnderTheMaskAndTabLeavesFromABlankEnding) {
  Commit(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
      "('JX.PARCEL.PARCEL_FORMAT', '>99-999-9;1; ', 'Parcel Number Format') matching (OPTIONNAME)");
  // The options are cached, so the table has to be marked as changed before the screen is opened
  // with the new parcel format.
  gCachedSysOptionsTable.SysOptionsTableChanged();
  SearchFor("W", "23");
  Show("010");
  Form->ViewClick(TQVTaxRollSetUpForm::ViewLevies);
  TQVTaxLevyDefinitionsView& levies = *Form->levies;
  levies.SelectLevy("LIB");
  levies.pgcLevies->setCurrentIndex(TQVTaxLevyDefinitionsView::PageParcels);
  QTableWidget* include = levies.grdInclude;
  QTableWidget* exclude = levies.grdExclude;
  ASSERT_EQ(include->rowCount(), 2) << "the stored range and the new-row line";
  EXPECT_EQ(include->columnSpan(1, 0), 2) << "the new-row line reads its caption across the row";
  Form->btnEditClick();
  SaveScreenshot(Form.get(), "tax_roll_setup_levy_parcels_editing");

  include->setFocus();
  // Moving to the cell opens its editor, which takes the focus; the next lines type into that
  // editor and not into the grid.
  include->setCurrentCell(1, 0);
  EXPECT_EQ(include->columnSpan(1, 0), 1) << "the clerk is on the new-row line";
  auto* begin = dynamic_cast<TQORMaskEdit*>(QApplication::focusWidget());
  ASSERT_NE(begin, nullptr) << "the beginning opens under the mask";
  // Only digits are typed. The mask 99-999-9 sets the dashes, so 200051 shows as 20-005-1.
  QTest::keyClicks(begin, QStringLiteral("200051"));
  EXPECT_EQ(begin->displayText().toStdString(), "20-005-1");
  // One Tab does three things: it copies the beginning into the empty ending, adds a new line
  // below and moves to the ending.
  QTest::keyClick(begin, Qt::Key_Tab);
  EXPECT_EQ(include->item(1, 1)->text().toStdString(), "20-005-1") << "the ending takes the beginning";
  ASSERT_EQ(include->rowCount(), 3) << "a new new-row line";
  EXPECT_EQ(include->currentColumn(), 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(include->currentRow(), 2) << "a filled ending moves on to the next row";
  // On the empty line the first Tab goes from beginning to ending, and the second leaves the grid.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(include->currentColumn(), 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(exclude->isAncestorOf(QApplication::focusWidget())) << "a blank ending leaves the include grid";
  EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "edtBeginParcelNbr") << "typing goes on there";

  // Starts at the blank ending of the exclude grid's first row, the counterpart of the step above.
  exclude->setCurrentCell(0, 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Form->btnSave) << "a blank ending leaves the exclude grid";

  // An ending showing the blank parcel number counts as blank.
  const QString blank = QString::fromLatin1(gGlobalSysOption.GetBlankParcelNbr().c_str());
  // The blank ending is set before the beginning, so it is already there when the beginning looks
  // for an ending to fill. It must give way to 30-001-1.
  exclude->setItem(0, 1, new QTableWidgetItem(blank));
  exclude->setItem(0, 0, new QTableWidgetItem(QStringLiteral("30-001-1")));
  EXPECT_EQ(exclude->item(0, 1)->text().toStdString(), "30-001-1");
  // Both cells hold the blank parcel number. The save has to skip this row instead of storing a
  // range.
  include->setItem(2, 0, new QTableWidgetItem(blank));
  include->setItem(2, 1, new QTableWidgetItem(blank));
  // The space bar presses the button, so the save runs through the click as it does for a clerk.
  QTest::keyClick(Form->btnSave, Qt::Key_Space);
  EXPECT_EQ(Context.Mode, TQORBusinessRollupForm::ModeView) << LastMessage();
  EXPECT_EQ(Text("select list(INCLUDEOREXCLUDE || ':' || BEGINPARCELNBR || '=' || ENDPARCELNBR, '|') from (select * "
                 "from QV_TAXESPARCELRANGES where TAXID = 802 order by INCLUDEOREXCLUDE desc, BEGINPARCELNBR)"),
            "I:10-001=10-099|I:20-005-1=20-005-1|E:30-001-1=30-001-1")
      << "a row of blank parcel numbers is no range";
}

TEST_F(TaxRollSetUpFormTest, RatesBelowZeroAreRefusedAtSaveAndNothingIsStored) {
  SearchFor("W", "23");
  Show("010");
  TQVTaxRollSetUpPages& pages = *Form->pages;
  TQVTaxLevyDefinitionsView& levies = *Form->levies;
  // Gathers the rates of both levies and of the control row in one string, so a change to any of
  // them shows, not just to the one being typed.
  const std::string stored =
      "select (select list(UITAXCODE || '=' || cast(MILLAGERATE as numeric(9, 4)) || '/' || FLATRATE, ',') from "
      "(select * from TAXES where TAXID in (802, 805) order by TAXID)) || '|' || (select ADMINFEERATE || '/' || "
      "INTERESTRATE from TAXUNITCONTROL where TAXPERIOD = 'W23' and TAXUNIT = '010') from RDB$DATABASE";
  const std::string before = Text(stored);
  struct Case {
    const char* levy;  // null: the General page of the control row
    QLineEdit* box;
    const char* keys;
    const char* refusal;
  };
  // Each box is paired with its own refusal; the first two belong to levies, the last two to the
  // control row.
  const Case cases[] = {
      {"LIB", levies.edtMillageRate, "-4.5123", "The Millage Rate may not be less than zero."},
      {"FLAT", levies.edtFlatRate, "-12.50", "The Flat Rate may not be less than zero."},
      {nullptr, pages.frameUnitControl->edtAdminFeeRate, "-1", "The Percentage Rate may not be less than zero."},
      {nullptr, pages.frameUnitControl->edtInterestRate, "-1.000", "The Interest Rate may not be less than zero."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    if (c.levy) {
      Form->ViewClick(TQVTaxRollSetUpForm::ViewLevies);
      levies.pgcLevies->setCurrentIndex(TQVTaxLevyDefinitionsView::PageGeneral);
      levies.SelectLevy(c.levy);
    } else {
      Form->ViewClick(TQVTaxRollSetUpForm::ViewGeneralInfo);
      pages.setCurrentIndex(TQVTaxRollSetUpPages::PageGeneral);
    }
    // The view and page are chosen before the edit begins, since they can't be changed while one
    // is open.
    Form->btnEditClick();
    c.box->setFocus();
    c.box->selectAll();
    QTest::keyClicks(c.box, c.keys);
    QTest::keyClick(c.box, Qt::Key_Tab);
    QTest::qWait(5);
    // Stays "saved" when nothing is thrown, so a missing refusal shows up as a readable mismatch.
    std::string refusal = "saved";
    try {
      Form->btnSaveClick();
    } catch (const std::exception& error) {
      refusal = error.what();
    }
    EXPECT_EQ(refusal, c.refusal);
    // The focus has to return to the refused box, which Tab had left.
    EXPECT_EQ(QApplication::focusWidget(), c.box);
    EXPECT_EQ(Context.Mode, TQORBusinessRollupForm::ModeEdit);
    // Ends the open edit so that the next case can change the view and start its own.
    Form->btnCancelClick();
    EXPECT_EQ(Text(stored), before);
  }
  EXPECT_EQ(Dialogs.Messages().size(), 0u) << LastMessage();
}

}  // namespace
