// The code tables kept record by record (tax units, villages) and as a list
// beside a detail (classes, payment methods, disburse-to codes): what each
// stores, the checks, and that an apply is written whole or not at all.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <functional>
#include <initializer_list>

#include "admin/rules/code_table_rules.h"
#include "admin/rules/unit_record_rules.h"
#include "admin/screens/list_detail_pages.h"
#include "admin/screens/unit_record_pages.h"
#include "data/storage/storage.h"
#include "framework/screens/category_detail_form.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/form_panel.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/read_only_buttons.h"

namespace {

// Runs the pages on a real test database with scripted message boxes. Errors reach a test by two
// roads: a real button click ends in the application handler and fills Errors, while a direct call
// such as btnSaveClick() or ApplyUpdates() throws to the caller. Tests pick the road they want to
// check, so replacing one kind of call by the other changes where the failure must be looked for.
class RecordCodePagesTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    FPreviousDialogs = SetDialogService(&Dialogs);
    FHandler = SetApplicationExceptionHandler([this](const std::exception& error) { Errors.push_back(error.what()); });
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp. The handler captures the fixture, so it has to go
    // before the fixture does.
    SetApplicationExceptionHandler(FHandler);
    SetDialogService(FPreviousDialogs);
    TaxRulesDatabaseTest::TearDown();
  }

  // Builds a page, prepares it as the preference dialog would and activates its window, so that
  // focus and key checks work. The caller owns the page; letting it go without ApplyUpdates stands
  // for Cancel. Rows the page is to list must be committed before this call.
  template <class TPanel>
  std::unique_ptr<TPanel> Shown() {
    auto panel = std::make_unique<TPanel>();
    panel->resize(620, 520);
    panel->SetupAsPreferenceForm();
    ShowActive(panel.get());
    return panel;
  }

  std::string Value(const std::string& sql) { return Lookup(sql).value_or("<none>"); }

  // The ad valorem roll type, and classes of it ("C", real) under the codes given.
  void GivenAdValoremClasses(std::initializer_list<const char*> codes) {
    // The roll type is written before the classes that name it. An empty list of codes gives the
    // roll type alone, for tests that insert classes with columns of their own.
    Commit(
        "insert into TAXROLLTYPES (TAXROLLCODE, DESCRIPTION, ALLOWLEASE, INHERENTYN, CERTIFICATEREQUIRED) values "
        "('ADV', 'Ad Valorem', 'Y', 'N', 'N')");
    for (const char* code : codes)
      Commit(std::string("insert into CLASSES (PROPERTYCLASS, CLASSDESC, TAXROLLCODE, PROPERTYTYPE) values ('") + code +
             "', 'C', 'ADV', 'R')");
  }

  // A control row of the unit and period sending payment to "OLD".
  void GivenControlRow(const std::string& period, const std::string& unit) {
    // The counter is raised before use, so record ids run 1, 2, 3 within a test. The first three
    // payment lines differ from one another and the fourth is empty, which lets a test see whether
    // a rewrite replaced the whole address or only its first line.
    Commit(
        "insert into TAXUNITCONTROL (RECORDID, TAXPERIOD, TAXUNIT, ADMINFEETAXID, SENDPAYMENTTO_1, SENDPAYMENTTO_2, "
        "SENDPAYMENTTO_3, SENDPAYMENTTO_4, CALCBILLSDATE, SETTLEMENTIMPORTDATE, SETTLEMENTFINALIZEDDATE, "
        "ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR, ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR, "
        "ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR, COLLECTAUTHDATE) values (" +
        std::to_string(++FControlRows) + ", '" + period + "', '" + unit +
        "', 0, 'OLD', 'OLD2', 'OLD3', '', current_date, current_timestamp, "
        "current_timestamp, '', '', '', '', '', '', '', current_date)");
  }

  // Every insert or update of the table whose column holds value fails.
  void GivenForcedFailure(const std::string& table, const std::string& column, const std::string& value) {
    // The exception has to exist before the trigger that raises it. Both names are fixed, so a
    // test can call this only once. The failure strikes in the middle of an apply, which is how
    // tests see whether the rows written before it are taken back. The value is pasted into the
    // SQL and must hold no quote.
    Commit("create exception E_FORCED_FAILURE 'Forced failure'");
    Commit("create trigger FORCED_FAILURE for " + table + " before insert or update as begin if (new." + column +
           " = '" + value + "') then exception E_FORCED_FAILURE; end");
  }

  // Answers are queued before the action that asks. Tests that count messages note the size first,
  // because earlier questions of the same test stay in the list.
  TScriptedDialogService Dialogs;
  // Holds only what the application handler received, in order; tests with several steps clear it
  // before the step they check.
  std::vector<std::string> Errors;

 private:
  IDialogService* FPreviousDialogs = nullptr;
  TQorExceptionHandler FHandler;
  // Source of the unique RECORDID in GivenControlRow.
  int FControlRows = 0;
};

// The cast is unchecked: the caller must name a class the column's control really has, or the
// behaviour is undefined.
template <class T>
T* Control(TCodeRecordForm* form, const char* column) {
  return static_cast<T*>(form->Control(column));
}

// Replaces the whole text at once. setText does not emit editingFinished, so checks a page makes
// when the clerk leaves the box do not run here; TypeAndLeave is for those.
void Type(TCodeRecordForm* form, const char* column, const char* text) {
  Control<QLineEdit>(form, column)->setText(text);
}

// Types the code and leaves its box, as the clerk does before anything else.
void TypeAndLeave(TCodeRecordForm* form, const char* column, const char* text) {
  Type(form, column, text);
  // Emitted by hand, so the box needs no focus and the check runs even where no other control
  // could take the focus.
  emit Control<QLineEdit>(form, column)->editingFinished();
}

TEST(UnitRecordRulesTest, PropertyAddressesAndPhones) {
  // The comma after the city is optional and an empty address passes. "MI 48933" fails for want of
  // a city, the last two for a code that is not five digits.
  const std::pair<const char*, bool> addresses[] = {
      {"Lansing, MI 48933", true}, {"East Lansing MI 48823", true}, {"", true},
      {"MI 48933", false},         {"Lansing, MI 4893", false},     {"Lansing, MI ABCDE", false}};
  for (const auto& [address, valid] : addresses) EXPECT_EQ(ValidPropertyAddress(address), valid) << address;
  // A phone mask without digits counts as no phone and is stored empty; a filled one keeps its
  // brackets, blank and dash.
  EXPECT_EQ(StoredPhone("(   )    -            "), "");
  EXPECT_EQ(StoredPhone("(517) 555-1234"), "(517) 555-1234");
  // Blank lines are dropped when an address is kept, and a short address is padded to four lines
  // when it is written: {"A", "B"} has an empty third line rather than none. Text that is no
  // number gives a rate of zero, not an error.
  EXPECT_TRUE(KeptAddressLines({" ", ""}).empty());
  EXPECT_EQ(FourLines({"A", "B"})[2], "");
  EXPECT_EQ(RateOfText("abc").Raw(), 0);
}

// Unit '000' is the county's own row and is not offered as a record, so a table holding only that
// row behaves like an empty one: Current() is -1 and the code box is disabled until New.
TEST_F(RecordCodePagesTest, OnlyTheCountyUnitOpensAnEmptyDisabledPageAndABlankNewRecordAddsNothing) {
  Commit("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('000', 'County')");
  auto page = Shown<TQVTaxUnitPanelForm>();
  EXPECT_EQ(page->Current(), -1);
  EXPECT_FALSE(page->Form->isEnabled());
  EXPECT_FALSE(page->cbCode->isEnabled());
  page->btnNew->click();
  EXPECT_TRUE(page->Form->isEnabled());
  EXPECT_EQ(page->cbCode->currentText(), "");
  // The new record was left wholly blank, so it is passed over without an error; the count of 1 is
  // the county row.
  page->ApplyUpdates();
  EXPECT_EQ(Value("select count(*) from TAXUNITS"), "1");
}

TEST_F(RecordCodePagesTest, ANewTaxUnitStoresEveryFieldByItsRule) {
  auto page = Shown<TQVTaxUnitPanelForm>();
  page->btnNew->click();
  page->cbCode->setEditText("041");
  Type(page->Form, "UNITNAME", "Alder Township");
  Type(page->Form, "PROPERTYADDRDEFAULT", "Lansing, MI 48933");
  Control<QCheckBox>(page->Form, "RETAINSETCOLLECTFEEYN")->setChecked(true);
  Type(page->Form, "DEFAULTADMINFEERATE", "1.5");
  // The treasurer's lines by the keys: four lines of 40, a key past them refused.
  auto* treasurer = Control<QPlainTextEdit>(page->Form, "TREASURER");
  treasurer->setFocus();
  // The eight characters of "Jane Roe" leave 32 places in a line of 40, so of the 40 x keys typed
  // the last eight are refused.
  QTest::keyClicks(treasurer, QStringLiteral("Jane Roe") + QString(40, QChar('x')));
  EXPECT_EQ(treasurer->toPlainText(), QStringLiteral("Jane Roe") + QString(32, QChar('x')));
  // Replaces the overlong line typed above with a two-line address, which is what the apply
  // stores.
  page->Form->SetLines("TREASURER", {"Jane Roe", "PO Box 1"});
  page->ApplyUpdates();
  // Shows each storing rule in one string: type T is filled in, the address is put in capitals,
  // the checked flag is a small 'y', and 1.5 comes back with four decimals. The three empty parts
  // at the end prove that the unused treasurer line and the blank phone and fax are stored as
  // empty text, since a null would read 'null'.
  EXPECT_EQ(Value("select UNITNAME || '|' || UNITTYPE || '|' || PROPERTYADDRDEFAULT || '|' || RETAINSETCOLLECTFEEYN || "
                  "'|' || DEFAULTADMINFEERATE || '|' || TREASURER_1 || '|' || coalesce(TREASURER_3, 'null') || '|' "
                  "|| coalesce(PHONE_NUMBER, 'null') || '|' || coalesce(FAX_NUMBER, 'null') from TAXUNITS where "
                  "TAXUNIT = '041'"),
            "Alder Township|T|LANSING, MI 48933|y|1.5000|Jane Roe|||");
  SaveScreenshot(page.get(), "record_pages_tax_units");
}

TEST_F(RecordCodePagesTest, TheTaxUnitChecksKeepTheRecordAndWriteNothing) {
  Commit(
      "insert into TAXUNITS (TAXUNIT, UNITNAME, TREASURER_1, RETAINSETCOLLECTFEEYN) values ('010', 'Alder', 'T', 'Y')");
  auto page = Shown<TQVTaxUnitPanelForm>();
  // Case counts in this flag: the stored capital 'Y' shows as unchecked, while the page writes a
  // small 'y' for a checked box, as the test above shows.
  EXPECT_FALSE(Control<QCheckBox>(page->Form, "RETAINSETCOLLECTFEEYN")->isChecked());
  Type(page->Form, "PROPERTYADDRDEFAULT", "MI 48933");
  EXPECT_THROW(page->ApplyUpdates(), std::exception);
  // The address is emptied, which is allowed, so that the next apply gets past it and fails on the
  // treasurer alone.
  Type(page->Form, "PROPERTYADDRDEFAULT", "");
  // Lines holding only blanks count as no address; after the refusal the box reads as empty.
  page->Form->SetLines("TREASURER", {" ", " "});
  try {
    page->ApplyUpdates();
    ADD_FAILURE();
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), InvalidTreasurerAddress);
  }
  EXPECT_TRUE(page->Form->Lines("TREASURER").empty());
  // An unlisted code typed in the box is refused and the former code returns.
  page->Form->SetLines("TREASURER", {"T"});
  page->cbCode->setEditText("099");
  // Closing the code list is the moment the page looks up the typed code. The refusal comes
  // through the application handler, so it is read from Errors and not caught.
  page->cbCode->hidePopup();
  EXPECT_EQ(Errors.back(), "This is not a valid tax unit record. Please enter a valid record from the drop down.");
  EXPECT_EQ(page->cbCode->currentText(), "010");
}

// A code typed over the shown one moves the record to its place in code
// order; Next and Prior go on from there.
TEST_F(RecordCodePagesTest, NextAndPriorGoOnFromWhereARenamedUnitNowStands) {
  for (const char* unit : {"010", "020", "030"})
    Commit(std::string("insert into TAXUNITS (TAXUNIT, UNITNAME, TREASURER_1) values ('") + unit + "', 'U', 'T')");
  // Each case starts at the record of index from, types a code over it and steps once. Renaming
  // 010 to 025 puts it between 020 and 030, so Next shows 030; renaming 030 to 015 puts it after
  // 010, so Prior shows 010. As 040 or 005 the record becomes the last or first, and the step
  // stays on it.
  const struct {
    int from;
    const char* renamed;
    bool next;
    const char* shown;
  } cases[] = {{0, "025", true, "030"}, {2, "015", false, "010"}, {0, "040", true, "040"}, {1, "005", false, "005"}};
  for (const auto& c : cases) {
    // A new page for each case, and none is applied, so every case starts again from the stored
    // 010, 020 and 030.
    auto page = Shown<TQVTaxUnitPanelForm>();
    for (int i = 0; i < c.from; ++i) page->sbNext->click();
    page->cbCode->setEditText(c.renamed);
    (c.next ? page->sbNext : page->sbPrior)->click();
    EXPECT_EQ(page->CurrentCode(), c.shown) << c.renamed;
    EXPECT_EQ(page->cbCode->currentText().toStdString(), c.shown) << c.renamed;
  }
}

TEST_F(RecordCodePagesTest, DeletingAUnitAndEnteringItAgainStoresTheNewValues) {
  Commit("insert into TAXUNITS (TAXUNIT, UNITNAME, TREASURER_1) values ('010', 'Old', 'T')");
  auto page = Shown<TQVTaxUnitPanelForm>();
  // The answer has to be waiting before the click, because the delete asks its question inside it.
  Dialogs.QueueMessageAnswer(mrYes);
  page->btnDelete->click();
  EXPECT_EQ(page->Current(), -1);
  // Entered before any apply, so the pending delete and the new record carry the same key. The
  // apply must end with the new row stored, with no key clash and no row lost to the delete.
  page->btnNew->click();
  page->cbCode->setEditText("010");
  Type(page->Form, "UNITNAME", "New");
  page->Form->SetLines("TREASURER", {"T"});
  page->ApplyUpdates();
  EXPECT_EQ(Value("select UNITNAME from TAXUNITS where TAXUNIT = '010'"), "New");
}

TEST_F(RecordCodePagesTest, UpdateTUCsChangesOnlyTheShownUnitsRowsOfTheChosenPeriodsAtApply) {
  for (const char* unit : {"010", "020"})
    Commit(std::string("insert into TAXUNITS (TAXUNIT, UNITNAME, TREASURER_1, SUMMERSETTLEMENTYN) values ('") + unit +
           "', 'U', 'T', 'N')");
  for (const char* period : {"W24", "S24"}) {
    Commit(std::string("insert into TAXPERIODS (TAXPERIOD, TAXYEAR, DESCRIPTION) values ('") + period +
           "', 2024, 'P')");
    // Two units in two periods give four control rows, of which one alone may change; the other
    // three catch an update that ignores the unit or the period.
    for (const char* unit : {"010", "020"}) GivenControlRow(period, unit);
  }
  // Lists the first and third payment lines of each row. The inner select fixes the order, so the
  // text can be compared as a whole.
  const char* rows =
      "select list(TAXUNIT || TAXPERIOD || ':' || coalesce(SENDPAYMENTTO_1, '') || '/' || "
      "SENDPAYMENTTO_3, ',') from (select * from TAXUNITCONTROL order by TAXUNIT, TAXPERIOD)";
  const std::string before = Value(rows);
  auto page = Shown<TQVTaxUnitPanelForm>();
  // The control rows take the treasurer as it stands in the form, though the unit itself is not
  // stored yet.
  page->Form->SetLines("TREASURER", {"New Treasurer", "Box 2"});
  // "Selected" with nothing chosen is refused; then W24 alone.
  OnNextModal([this](QWidget* opened) {
    auto& dialog = dynamic_cast<TVNSSelectTaxPeriodForm&>(*opened);
    // Answers the message that refuses the first OK; the dialog must still be open after it.
    Dialogs.QueueMessageAnswer(mrOk);
    dialog.btnOK->click();
    EXPECT_TRUE(dialog.isVisible());
    SaveScreenshot(&dialog, "record_pages_select_tax_periods");
    dialog.frameTaxPeriods->SetSelectedKeyValues("W24");
    dialog.btnOK->click();
    // If the second OK were refused as well, the modal loop would go on and the test would hang;
    // rejecting the dialog turns that into an ordinary failure.
    if (dialog.isVisible()) dialog.reject();
  });
  // The click returns only after the dialog has closed, so the handler for the next modal has to
  // be set before it.
  page->btnUpdateTUCs->click();
  EXPECT_EQ(Dialogs.Messages().back().Message,
            "You must either select all tax periods or the individual tax periods you wish to change.");
  EXPECT_EQ(Value(rows), before);  // nothing written before the apply
  page->ApplyUpdates();
  // Only 010 in W24 has changed. Its third line was 'OLD3' and is now empty, because the new
  // address has two lines and replaces the old one whole.
  EXPECT_EQ(Value(rows), "010S24:OLD/OLD3,010W24:New Treasurer/,020S24:OLD/OLD3,020W24:OLD/OLD3");
}

TEST_F(RecordCodePagesTest, ControlRowsOfACancelledPageAreNeverWritten) {
  Commit("insert into TAXUNITS (TAXUNIT, UNITNAME, TREASURER_1) values ('010', 'U', 'T')");
  Commit("insert into TAXPERIODS (TAXPERIOD, TAXYEAR, DESCRIPTION) values ('W24', 2024, 'P')");
  GivenControlRow("W24", "010");
  {
    // The scope ends the page without an apply, as Cancel does, with control rows still waiting in
    // it.
    auto page = Shown<TQVTaxUnitPanelForm>();
    OnNextModal([](QWidget* opened) {
      auto& dialog = dynamic_cast<TVNSSelectTaxPeriodForm&>(*opened);
      dialog.frameTaxPeriods->rbAll->click();
      dialog.btnOK->click();
    });
    page->btnUpdateTUCs->click();
  }
  // A different page applies afterwards. If the waiting rows had been left in something the pages
  // share, this apply would carry them to the database.
  Shown<TQVVillagePanelForm>()->ApplyUpdates();
  EXPECT_EQ(Value("select SENDPAYMENTTO_1 from TAXUNITCONTROL"), "OLD");
}

TEST_F(RecordCodePagesTest, AVillageStoredThroughThePageLosesItsVerificationExclusion) {
  Commit(
      "insert into VILLAGES (VILLAGECODE, VILLAGENAME, TREASURER_1, EXCLUDEFROMADDRVERIFICATIONYN, SUMMERSETTLEMENTYN) "
      "values ('V1', 'One', 'T', 'Y', 'N')");
  Commit(
      "insert into VILLAGES (VILLAGECODE, VILLAGENAME, TREASURER_1, EXCLUDEFROMADDRVERIFICATIONYN, SUMMERSETTLEMENTYN) "
      "values ('V2', 'Two', 'T', 'Y', 'N')");
  auto page = Shown<TQVVillagePanelForm>();
  Type(page->Form, "VILLAGENAME", "One Village");
  page->ApplyUpdates();  // V1 edited and stored, V2 never shown
  // V1 was stored through the page: its exclusion turned to N and its null phone to empty text, so
  // nothing follows the N. V2 keeps Y and its null phone, shown as '-', which proves that an
  // unedited record is not rewritten.
  EXPECT_EQ(Value("select list(VILLAGECODE || EXCLUDEFROMADDRVERIFICATIONYN || coalesce(PHONE_NUMBER, '-'), ',') "
                  "from (select * from VILLAGES order by VILLAGECODE)"),
            "V1N,V2Y-");
  SaveScreenshot(page.get(), "record_pages_villages");
  // One question for each delete. After the first, the page goes on to the remaining village, so
  // the same button removes both.
  for (int i = 0; i < 2; ++i) {
    Dialogs.QueueMessageAnswer(mrYes);
    page->btnDelete->click();
  }
  EXPECT_EQ(page->Current(), -1);
  page->ApplyUpdates();
  EXPECT_EQ(Value("select count(*) from VILLAGES"), "0");
}

// Escape in a village's treasurer or assessor lines presses the dialog's
// Cancel: the dialog closes, after the question when something changed.
TEST_F(RecordCodePagesTest, EscapeInAVillagesAddressLinesCancelsTheDialog) {
  Commit(
      "insert into VILLAGES (VILLAGECODE, VILLAGENAME, TREASURER_1, SUMMERSETTLEMENTYN) values ('V1', 'One', 'T', "
      "'N')");
  for (const char* column : {"TREASURER", "ASSESSOR"}) {
    SCOPED_TRACE(column);
    // A fresh dialog for each box, since the Escape under test closes it.
    TQorCategoryDetailForm dialog("No Section");
    auto* page = new TQVVillagePanelForm;
    dialog.FormPanel->SetForm(page);
    page->SetupAsPreferenceForm();
    ShowActive(&dialog);
    QWidget* memo = page->Form->Control(column);
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Escape);
    // Lets queued events run before the checks, in case the closing is not finished within the key
    // press itself.
    QApplication::processEvents();
    // Nothing was edited, so no answer is queued and the dialog is expected to close without
    // asking.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
}

// The two record pages, each over units "010" Alder and "020" Birch.
struct TUnitPageCase {
  const char* name;
  const char* table;
  const char* codeColumn;
  const char* nameColumn;
  // The page's exact words for a code already taken, including the two blanks after the first
  // sentence.
  const char* duplicate;
};
const TUnitPageCase UnitPageCases[] = {
    {"tax units", "TAXUNITS", "TAXUNIT", "UNITNAME",
     "This Tax Unit code is already defined.  Please enter a different tax unit code."},
    {"villages", "VILLAGES", "VILLAGECODE", "VILLAGENAME",
     "This Village code is already defined.  Please enter a different village code."},
};

// A code another record holds, typed over the shown record's or a new one's,
// is refused in words on every road that stores it; nothing is written.
TEST_F(RecordCodePagesTest, ACodeAnotherUnitHoldsIsRefusedAndNothingChanges) {
  for (const TUnitPageCase& c : UnitPageCases) {
    SCOPED_TRACE(c.name);
    // The case seeds its own rows, so rows already in the table must go first.
    Commit(std::string("delete from ") + c.table);
    for (const char* values : {"'010', 'Alder', 'T'", "'020', 'Birch', 'T'"})
      Commit(std::string("insert into ") + c.table + " (" + c.codeColumn + ", " + c.nameColumn +
             ", TREASURER_1) values (" + values + ")");
    // The table's content as one text such as "010=Alder,020=Birch", read again after each refusal
    // to show that nothing was written.
    const std::string stored = std::string("select list(") + c.codeColumn + " || '=' || " + c.nameColumn +
                               ", ',') from (select * from " + c.table + " order by " + c.codeColumn + ")";
    std::unique_ptr<TQVUnitRecordPanel> page;
    if (std::string(c.table) == "TAXUNITS")
      page = Shown<TQVTaxUnitPanelForm>();
    else
      page = Shown<TQVVillagePanelForm>();
    Errors.clear();
    // The page opens on 010, and 020's code is typed over it. Next must refuse to leave the
    // record, so the current code stays 010.
    page->cbCode->setEditText("020");
    page->sbNext->click();
    page->cbCode->hidePopup();
    // Only the tax units' code box chooses records when its list closes.
    const std::size_t refusals = std::string(c.table) == "TAXUNITS" ? 2 : 1;
    EXPECT_EQ(Errors, std::vector<std::string>(refusals, c.duplicate)) << "Next and closing the list";
    EXPECT_EQ(page->CurrentCode(), "010");
    // The typed code is still in the box. A direct apply throws to the caller, so this refusal is
    // caught here and does not show in Errors.
    try {
      page->ApplyUpdates();
      ADD_FAILURE();
    } catch (const std::exception& error) {
      EXPECT_EQ(std::string(error.what()), c.duplicate);
    }
    EXPECT_EQ(Value(stored), "010=Alder,020=Birch");
    // A new record given a held code is refused by New and by Apply alike.
    page->cbCode->setEditText("010");
    // With its own code back in the box, 010 may be left again, so this New opens a blank record
    // without a refusal.
    page->btnNew->click();
    page->cbCode->setEditText("020");
    Type(page->Form, c.nameColumn, "Cedar");
    page->Form->SetLines("TREASURER", {"T"});
    // Cleared so that the refusal by the next New is the only entry compared.
    Errors.clear();
    page->btnNew->click();
    EXPECT_EQ(Errors, std::vector<std::string>{c.duplicate});
    EXPECT_THROW(page->ApplyUpdates(), std::exception);
    EXPECT_EQ(Value(stored), "010=Alder,020=Birch");
    // Only the code is changed; name and treasurer are still those typed before the refusals,
    // which shows that a refused record loses nothing.
    page->cbCode->setEditText("030");
    page->ApplyUpdates();
    EXPECT_EQ(Value(stored), "010=Alder,020=Birch,030=Cedar");
  }
}

// An address memo holding more than four lines of 40 is refused in words
// where the record is stored, never cut to fit.
TEST_F(RecordCodePagesTest, AnAddressPastItsLimitsIsRefusedNotCut) {
  Commit("insert into TAXUNITS (TAXUNIT, UNITNAME, TREASURER_1) values ('010', 'Alder', 'T')");
  auto page = Shown<TQVTaxUnitPanelForm>();
  // One case for each limit: five short lines break the count of four, and a single line of 41
  // characters breaks the length of 40.
  const struct {
    QString text;
    const char* refusal;
  } cases[] = {{QStringLiteral("A\nB\nC\nD\nE"), "Treasurer: This box holds at most 4 lines."},
               {QString(41, QChar('A')), "Treasurer: A line of this box holds at most 40 characters."}};
  for (const auto& c : cases) {
    // setPlainText brings the text in without key presses, and so past the limit that stops a
    // clerk's typing; the check at storing has to catch it.
    Control<QPlainTextEdit>(page->Form, "TREASURER")->setPlainText(c.text);
    try {
      page->ApplyUpdates();
      ADD_FAILURE();
    } catch (const std::exception& error) {
      EXPECT_EQ(std::string(error.what()), c.refusal);
    }
    Errors.clear();
    // No handler for a modal is set here: the button has to refuse the address before it opens the
    // choice of periods.
    page->btnUpdateTUCs->click();
    EXPECT_EQ(Errors, std::vector<std::string>{c.refusal}) << "before any period is chosen";
    // The stored treasurer is still the seeded "T" with no second line, so neither a cut address
    // nor a part of one was written.
    EXPECT_EQ(Value("select TREASURER_1 || '|' || coalesce(TREASURER_2, '') from TAXUNITS"), "T|");
  }
}

// Two workstations with the page open: each apply writes only what its own
// page changed, so neither puts back the other's records.
TEST_F(RecordCodePagesTest, TwoPagesOpenAtOnceKeepEachOthersChanges) {
  for (const TUnitPageCase& c : UnitPageCases) {
    SCOPED_TRACE(c.name);
    Commit(std::string("delete from ") + c.table);
    for (const char* values : {"'010', 'Alder', 'T'", "'020', 'Birch', 'T'", "'030', 'Cedar', 'T'"})
      Commit(std::string("insert into ") + c.table + " (" + c.codeColumn + ", " + c.nameColumn +
             ", TREASURER_1) values (" + values + ")");
    const auto open = [this, &c]() -> std::unique_ptr<TQVUnitRecordPanel> {
      if (std::string(c.table) == "TAXUNITS") return Shown<TQVTaxUnitPanelForm>();
      return Shown<TQVVillagePanelForm>();
    };
    // Both pages read the table before either writes, so each holds the old state of what the
    // other is about to change.
    auto first = open();
    auto second = open();
    Type(first->Form, c.nameColumn, "Alder Township");
    first->ApplyUpdates();
    // This page still holds 010 as "Alder". Showing the record and leaving it must not mark it as
    // edited, or its apply would undo the first page's change.
    second->sbNext->click();  // 010 shown and left unedited
    Type(second->Form, c.nameColumn, "Birch City");
    // Meant for the delete two lines on; the Next in between asks nothing.
    Dialogs.QueueMessageAnswer(mrYes);
    second->sbNext->click();
    second->btnDelete->click();  // 030
    second->ApplyUpdates();
    // All three changes survive: the first page's 010, the second's 020, and the second's delete
    // of 030.
    EXPECT_EQ(Value(std::string("select list(") + c.codeColumn + " || '=' || " + c.nameColumn +
                    ", ',') from (select * from " + c.table + " order by " + c.codeColumn + ")"),
              "010=Alder Township,020=Birch City");
    // A repeated apply with no edit in between, to show that a page forgets its changes once they
    // are written. The first page then writes 010 again while still holding the old 020 and the
    // deleted 030, and must bring back neither.
    second->ApplyUpdates();
    Type(first->Form, c.nameColumn, "Alder Town");
    first->ApplyUpdates();
    EXPECT_EQ(Value(std::string("select list(") + c.nameColumn + ", ',') from (select * from " + c.table +
                    " order by " + c.codeColumn + ")"),
              "Alder Town,Birch City")
        << "an applied page writes again only what is edited after";
  }
}

TEST_F(RecordCodePagesTest, ADoubleClickOnEitherUnitPagesEmailBoxMailsIt) {
  const std::vector<std::pair<const char*, std::function<std::unique_ptr<TQVUnitRecordPanel>()>>> cases = {
      {"tax units", [this] { return std::unique_ptr<TQVUnitRecordPanel>(Shown<TQVTaxUnitPanelForm>()); }},
      {"villages", [this] { return std::unique_ptr<TQVUnitRecordPanel>(Shown<TQVVillagePanelForm>()); }}};
  for (const auto& [name, open] : cases) {
    SCOPED_TRACE(name);
    auto page = open();
    // Without a record the form is disabled, and the tables may be empty here, so a new record
    // makes the e-mail box usable.
    page->btnNewClick();
    auto* email = Control<QLineEdit>(page->Form, "EMAIL_ADDRESS");
    // A text that is no address makes the double click end in a message the test can read, and not
    // in a mail program being started.
    email->setText("no address");
    const size_t asked = Dialogs.Messages().size();
    QTest::mouseDClick(email, Qt::LeftButton);
    // An assertion and not an expectation, because back() on the next line needs at least one
    // message.
    ASSERT_EQ(Dialogs.Messages().size(), asked + 1);
    EXPECT_EQ(Dialogs.Messages().back().Message, "The e-mail address is not valid.");
  }
}

TEST_F(RecordCodePagesTest, ClassesHideCountyClassZeroFilterByRollTypeAndKeepTheLeaseRule) {
  Commit(
      "insert into TAXROLLTYPES (TAXROLLCODE, DESCRIPTION, ALLOWLEASE, INHERENTYN, CERTIFICATEREQUIRED) values ('DNR', "
      "'Natural', 'N', 'N', 'N')");
  GivenAdValoremClasses({});
  Commit("insert into CLASSES (PROPERTYCLASS, CLASSDESC, TAXROLLCODE) values ('000', 'County', 'ADV')");
  // One class under each roll type, both with the leasehold flag set: ADV allows leases and DNR
  // does not, so the flag may stay on 401 but not on 701.
  Commit(
      "insert into CLASSES (PROPERTYCLASS, CLASSDESC, TAXROLLCODE, LEASEHOLDIMPROVEMENTYN, PROPERTYTYPE) values "
      "('401', 'Res', 'ADV', 'Y', 'R')");
  // An empty value where the page would write Y or N; it shows at the end whether 401 was
  // rewritten.
  Commit("update CLASSES set FORCESTATEEQUIVALENTCLASSYN = '' where PROPERTYCLASS = '401'");
  Commit(
      "insert into CLASSES (PROPERTYCLASS, CLASSDESC, TAXROLLCODE, LEASEHOLDIMPROVEMENTYN, PROPERTYTYPE) values "
      "('701', 'Forest', 'DNR', 'Y', 'R')");
  auto page = Shown<TQVPropertyClassesPanelForm>();
  // Three classes are stored, but '000' is the county's and is left out of the list.
  ASSERT_EQ(page->lbCodes->count(), 2);
  Commit("update CLASSES set CLASSDESC = 'Changed' where PROPERTYCLASS = '401'");  // not edited here: it stays
  page->cbFilter->setCurrentText("DNR");
  // Setting the text does not emit activated, the signal of a clerk's choice, so it is sent by
  // hand to make the filter work.
  emit page->cbFilter->activated(1);
  ASSERT_EQ(page->lbCodes->count(), 1);
  EXPECT_EQ(page->lbCodes->item(0)->text(), "701 - Forest");
  // 701 belongs to DNR, which allows no leases, so the box is hidden even though the stored flag
  // is Y.
  EXPECT_FALSE(Control<QCheckBox>(page->Form, "LEASEHOLDIMPROVEMENTYN")->isVisible());
  // A hidden class is still a duplicate.
  page->btnNewClick();
  // While an entry is open, New is disabled; a second entry cannot be started over the first.
  EXPECT_FALSE(page->btnNew->isEnabled());
  // 401 is filtered out of the list at this point, so the duplicate check must look at all records
  // and not only at those shown.
  Type(page->Form, "PROPERTYCLASS", "401");
  Control<TQorKeyValueComboBase>(page->Form, "TAXROLLCODE")->SetKeyValue("ADV");
  EXPECT_THROW(page->btnSaveClick(), std::exception);
  SaveScreenshot(page.get(), "record_pages_classes_editing");
  page->btnCancelClick();
  // Force County unchecks Force State; unchecking it empties the county code.
  page->btnEditClick();
  // Checks Force State first, so that the next click has something to switch off; the two boxes
  // exclude each other.
  Control<QCheckBox>(page->Form, "FORCESTATEEQUIVALENTCLASSYN")->click();
  Control<QCheckBox>(page->Form, "FORCEALTERNATEYN")->click();
  EXPECT_FALSE(Control<QCheckBox>(page->Form, "FORCESTATEEQUIVALENTCLASSYN")->isChecked());
  page->btnSaveClick();
  page->ApplyUpdates();
  // 401 was not edited: it keeps the description changed behind the page's back, its Y, and its
  // empty force flag. 701 was saved, so its lease flag became N under DNR and its force flag reads
  // N after the second click. A null county code adds nothing to the text.
  EXPECT_EQ(Value("select list(PROPERTYCLASS || CLASSDESC || LEASEHOLDIMPROVEMENTYN || FORCESTATEEQUIVALENTCLASSYN || "
                  "coalesce(ALTERNATECONVERTCLASS, ''), ',') from (select * from CLASSES where PROPERTYCLASS <> '000' "
                  "order by PROPERTYCLASS)"),
            "401ChangedY,701ForestNN");
  EXPECT_EQ(Value("select CLASSDESC from CLASSES where PROPERTYCLASS = '000'"), "County");
}

TEST_F(RecordCodePagesTest, PaymentMethodsTakeTemporaryIdsAndAreStoredWithRealOnes) {
  Commit("delete from PAYMENTMETHODS");
  auto page = Shown<TQVPaymentMethodPanelForm>();
  // With no record there is nothing to edit or delete, so both buttons start disabled.
  EXPECT_FALSE(page->btnEdit->isEnabled());
  EXPECT_FALSE(page->btnDelete->isEnabled());
  for (const char* code : {"MO", "WIRE"}) {
    page->btnNewClick();
    Type(page->Form, "PAYMENTMETHODCODE", code);
    Type(page->Form, "PAYMENTMETHODDESC", "Money Order");
    page->btnSaveClick();
  }
  // Until the apply, new methods carry negative ids counted down from -1, which keeps them apart
  // from one another and from stored rows; the last check shows that both got positive ones.
  EXPECT_EQ(page->Records()[0].at("PAYMENTMETHODID"), "-1");
  EXPECT_EQ(page->Records()[1].at("PAYMENTMETHODID"), "-2");
  page->btnNewClick();
  // A taken code and no description at once: the refusal names both faults in one message, one to
  // a line.
  Type(page->Form, "PAYMENTMETHODCODE", "MO");
  try {
    page->btnSaveClick();
    ADD_FAILURE();
  } catch (const std::exception& error) {
    EXPECT_EQ(std::string(error.what()), "Method Code 'MO' already exists\nMethod Description may not be blank");
  }
  // The refused entry is still open and has to be cancelled, so that only the two saved methods
  // are applied.
  page->btnCancelClick();
  SaveScreenshot(page.get(), "record_pages_payment_methods");
  page->ApplyUpdates();
  EXPECT_EQ(Value("select count(*) from PAYMENTMETHODS where PAYMENTMETHODID > 0"), "2");
}

// The methods list in the order of its texts: a saved method is sorted in
// and stays the one shown, and each button and click works on the row its
// item shows, wherever sorting put it.
TEST_F(RecordCodePagesTest, PaymentMethodsListInTextOrderAndEachItemWorksOnItsOwnRow) {
  Commit("delete from PAYMENTMETHODS");
  // The ids run in another order than the texts: by id WIRE comes first, by text last. A mix-up of
  // list row and record number therefore shows.
  for (const char* row : {"7, 'WIRE', 'Wire'", "8, 'CASH', 'Cash'", "9, 'CHK', 'Check'"})
    Commit(std::string("insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, "
                       "CASHDRAWERYN, INHERENTYN, PAYMENTCATEGORYID) values (") +
           row + ", 'N', 'N', 1)");
  auto page = Shown<TQVPaymentMethodPanelForm>();
  auto items = [&page] {
    std::string texts;
    for (int i = 0; i < page->lbCodes->count(); ++i)
      texts += (i ? "|" : "") + page->lbCodes->item(i)->text().toStdString();
    return texts;
  };
  // Joins three views of the current method: the item's text, the box in the form and the record
  // behind it. They agree only while list row and record are matched correctly.
  auto shown = [&page] {
    return page->lbCodes->currentItem()->text().toStdString() + "/" +
           Control<QLineEdit>(page->Form, "PAYMENTMETHODDESC")->text().toStdString() + "/" +
           page->Records()[page->Current()].at("PAYMENTMETHODDESC");
  };
  // Uses the real buttons, so a refusal would land in Errors; the check for an empty list near the
  // end covers these steps.
  auto add = [&page](const char* code, const char* description) {
    page->btnNew->click();
    Type(page->Form, "PAYMENTMETHODCODE", code);
    Type(page->Form, "PAYMENTMETHODDESC", description);
    page->btnSave->click();
  };
  // The click goes to the viewport, which is the widget that receives a list's mouse events, at
  // the middle of the item as it is drawn.
  auto clickItem = [&page](int row) {
    QListWidget* list = page->lbCodes;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  };
  EXPECT_EQ(items(), "CASH - Cash|CHK - Check|WIRE - Wire");
  add("ACH", "Bank Transfer");  // before every stored one
  add("MO", "Money Order");     // between two
  EXPECT_EQ(items(), "ACH - Bank Transfer|CASH - Cash|CHK - Check|MO - Money Order|WIRE - Wire");
  // ACH, CASH and CHK come before MO, so the method just saved stands in row 3 although it was
  // added last.
  EXPECT_EQ(page->lbCodes->currentRow(), 3);
  EXPECT_EQ(shown(), "MO - Money Order/Money Order/Money Order");
  page->btnEdit->click();
  // The edit changes the text the list is sorted by; the item must be renamed and still be the one
  // shown.
  Type(page->Form, "PAYMENTMETHODDESC", "Postal Order");
  page->btnSave->click();
  EXPECT_EQ(shown(), "MO - Postal Order/Postal Order/Postal Order");
  clickItem(0);
  EXPECT_EQ(shown(), "ACH - Bank Transfer/Bank Transfer/Bank Transfer");
  page->btnNew->click();
  page->btnCancel->click();  // the unsaved one goes; the item chosen is shown again
  EXPECT_EQ(shown(), "ACH - Bank Transfer/Bank Transfer/Bank Transfer");
  // Row 1 is CASH, while among the records in stored order it is elsewhere; the delete must take
  // the method the item shows.
  clickItem(1);
  Dialogs.QueueMessageAnswer(mrYes);
  page->btnDelete->click();
  EXPECT_EQ(items(), "ACH - Bank Transfer|CHK - Check|MO - Postal Order|WIRE - Wire");
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  page->ApplyUpdates();
  // Two methods added, one of them edited, and one deleted in a single session all reach the table
  // in one apply.
  EXPECT_EQ(Value("select list(PAYMENTMETHODCODE || '=' || PAYMENTMETHODDESC, ',') from "
                  "(select * from PAYMENTMETHODS order by PAYMENTMETHODCODE)"),
            "ACH=Bank Transfer,CHK=Check,MO=Postal Order,WIRE=Wire");
}

// A list page in its dialog: Escape, viewing or editing, leaves the page
// shown with its entry; closing is refused, with the page's words, only
// while an entry is open.
TEST_F(RecordCodePagesTest, AListPageStaysShownOnEscapeAndRefusesToCloseWhileEditing) {
  struct TCase {
    const char* Name;
    std::function<TQVListDetailPanel*()> Make;
    const char* CodeColumn;
    const char* Refusal;  // none: the page may always be closed
  };
  const TCase cases[] = {
      {"payment methods", [] { return new TQVPaymentMethodPanelForm; }, "PAYMENTMETHODCODE",
       "You must save or cancel your changes before you may close this form."},
      {"property classes", [] { return new TQVPropertyClassesPanelForm; }, "PROPERTYCLASS",
       "You may not close this form until you either save or cancel your changes."},
      {"disburse-to codes", [] { return new TQVSysPrefDisburseToPanelForm; }, "DISBURSETO", nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TQorCategoryDetailForm dialog("No Section");
    TQVListDetailPanel* page = c.Make();
    dialog.FormPanel->SetForm(page);
    page->SetupAsPreferenceForm();
    ShowActive(&dialog);
    (page->lvName ? static_cast<QWidget*>(page->lvName) : page->lbCodes)->setFocus();
    // Pages differ in which list they show: lvName where there is one, otherwise lbCodes. Sending
    // the key to the widget in focus serves both.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(dialog.isVisible());
    // With no entry open the page has no objection to closing.
    EXPECT_TRUE(page->ValidateOnCancel());

    page->btnNewClick();
    auto* code = Control<QLineEdit>(page->Form, c.CodeColumn);
    code->setFocus();
    QTest::keyClicks(code, "Z1");
    // Escape must not act as the page's Cancel: the mode stays mNew and the typed code is kept.
    QTest::keyClick(code, Qt::Key_Escape);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->Mode(), TQVListDetailPanel::mNew);
    EXPECT_EQ(code->text(), "Z1");
    const size_t asked = Dialogs.Messages().size();
    // An answer is queued only where a message is due; the disburse-to page closes without one
    // even with an entry open.
    if (c.Refusal) Dialogs.QueueMessageAnswer(mrOk);
    EXPECT_EQ(page->ValidateOnCancel(), c.Refusal == nullptr);
    if (c.Refusal) {
      ASSERT_EQ(Dialogs.Messages().size(), asked + 1);
      EXPECT_EQ(Dialogs.Messages().back().Message, c.Refusal);
    }
    // Ends the entry, after which every page may be closed again.
    page->btnCancelClick();
    EXPECT_TRUE(page->ValidateOnCancel());
  }
}

TEST_F(RecordCodePagesTest, DisburseToCodesGuardUseAndDuplicatesAndUpdateEveryStoredCode) {
  Commit("insert into TAXESDISBURSETO (DISBURSETO, NAME_LINE1) values ('ABC', 'Alder')");
  Commit("insert into TAXESDISBURSETO (DISBURSETO, NAME_LINE1) values ('LIB', 'Library')");
  auto page = Shown<TQVSysPrefDisburseToPanelForm>();
  page->btnNewClick();
  // The three refusals follow one another in the same open entry: no code, no name, then a taken
  // code. Each save must fail with its own message and leave the entry open for the next.
  for (const auto& [code, name, message] : std::vector<std::tuple<const char*, const char*, const char*>>{
           {"", "X", "You must enter a disburse to code before you may save this record."},
           {"NEW", "", "You must enter a disburse to name before you may save this record."},
           {"ABC", "X", "This Disburse To code is already defined.  Please enter a different code."}}) {
    Type(page->Form, "DISBURSETO", code);
    Type(page->Form, "NAME_LINE1", name);
    if (std::string(code) == "ABC") Dialogs.QueueMessageAnswer(mrOk);  // leaving a taken code warns first
    try {
      page->btnSaveClick();
      ADD_FAILURE() << code;
    } catch (const std::exception& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
  // Leaving the box on a code another item holds (case counts) warns, keeps the text and the focus.
  struct Leave {
    const char* typed;
    bool warned;
  } leaves[] = {{"LIB", true}, {"abc", false}};
  for (const Leave& c : leaves) {
    SCOPED_TRACE(c.typed);
    // Messages from the saves above are still in the list, so each case counts from here.
    const std::size_t before = Dialogs.Messages().size();
    if (c.warned) Dialogs.QueueMessageAnswer(mrOk);
    TypeAndLeave(page->Form, "DISBURSETO", c.typed);
    ASSERT_EQ(Dialogs.Messages().size(), before + (c.warned ? 1 : 0));
    if (c.warned) {
      EXPECT_EQ(Dialogs.Messages().back().Message,
                "This Disburse To code is already defined.  Please enter a different code.");
    }
    // The typed text stays even after the warning; other pages put the old code back or empty the
    // box.
    EXPECT_EQ(Control<QLineEdit>(page->Form, "DISBURSETO")->text(), c.typed);
  }
  // The entry now holds the code "abc" from the last case and the name "X" left by the loop before
  // it, and "abc" is free because "ABC" differs in case.
  page->btnSaveClick();
  // The list view shows the code and the first name line in their columns.
  QTreeWidget* list = page->lvName;
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(page->lbCodes->isHidden());
  EXPECT_EQ(list->headerItem()->text(0), "Disburse To");
  EXPECT_EQ(list->headerItem()->text(1), "Name Line #1");
  ASSERT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->topLevelItem(2)->text(0) + "|" + list->topLevelItem(2)->text(1), "abc|X");
  EXPECT_EQ(list->currentItem(), list->topLevelItem(2));
  list->setFocus();
  // Moving in the list by key has to bring up the record in the form as a click would.
  QTest::keyClick(list, Qt::Key_Home);
  EXPECT_EQ(Control<QLineEdit>(page->Form, "DISBURSETO")->text(), "ABC");
  SaveScreenshot(page.get(), "record_pages_disburse_to");
  page->ApplyUpdates();
  // Both codes that differ only in case are stored as rows of their own.
  EXPECT_EQ(Value("select list(DISBURSETO, ',') from (select * from TAXESDISBURSETO order by DISBURSETO)"),
            "ABC,LIB,abc");
}

TEST_F(RecordCodePagesTest, EachListPageHintsItsButtonsWithItsRecordAndDisburseToCodesShowTheirNames) {
  Commit("insert into TAXESDISBURSETO (DISBURSETO, NAME_LINE1) values ('LIB', 'District Library')");
  struct Case {
    std::function<std::unique_ptr<TQVListDetailPanel>()> open;
    const char* record;
  };
  const Case cases[] = {
      {[this]() -> std::unique_ptr<TQVListDetailPanel> { return Shown<TQVPropertyClassesPanelForm>(); },
       "Property Class"},
      {[this]() -> std::unique_ptr<TQVListDetailPanel> { return Shown<TQVTaxRollTypePanelForm>(); }, "Tax Roll Type"},
      {[this]() -> std::unique_ptr<TQVListDetailPanel> { return Shown<TQVPaymentMethodPanelForm>(); },
       "Payment Method"},
      {[this]() -> std::unique_ptr<TQVListDetailPanel> { return Shown<TQVSysPrefDisburseToPanelForm>(); },
       "Disburse To"},
  };
  // The record's name is the only part of the button hints that differs between the pages, so one
  // table of expected texts serves all four.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.record);
    const std::unique_ptr<TQVListDetailPanel> page = test.open();
    const std::string record = test.record;
    const std::pair<QPushButton*, std::string> hints[] = {{page->btnNew, "Add a New " + record},
                                                          {page->btnEdit, "Edit an Existing " + record},
                                                          {page->btnDelete, "Delete an Existing " + record},
                                                          {page->btnSave, "Save " + record + " Record"},
                                                          {page->btnCancel, "Cancel Changes"},
                                                          {page->sbFirst, "Go to first " + record + " Record"},
                                                          {page->sbLast, "Go to last " + record + " Record"}};
    for (const auto& [button, hint] : hints) EXPECT_EQ(button->toolTip().toStdString(), hint);
    // Column 1 of the tree holds the first name line; the other pages have no check of this kind
    // here.
    if (record == "Disburse To") {
      EXPECT_EQ(page->lvName->topLevelItem(0)->text(1).toStdString(), "District Library");
    }
  }
}

TEST_F(RecordCodePagesTest, RollTypesGuardBuiltInAndUsedTypesAndCollectTheirMessages) {
  // INHERENTYN 'Y' marks the type as built in, and it is the first row shown, so Edit is disabled
  // from the start.
  Commit(
      "insert into TAXROLLTYPES (TAXROLLCODE, DESCRIPTION, ALLOWLEASE, INHERENTYN, CERTIFICATEREQUIRED) values "
      "('ADV', 'Ad Valorem', 'Y', 'Y', 'N')");
  Commit(
      "insert into TAXROLLTYPES (TAXROLLCODE, DESCRIPTION, ALLOWLEASE, INHERENTYN, CERTIFICATEREQUIRED) values "
      "('DNR', 'Natural', 'N', 'N', 'N')");
  // Makes DNR a type in use, which the delete below must refuse.
  Commit("insert into CLASSES (PROPERTYCLASS, CLASSDESC, TAXROLLCODE) values ('701', 'Forest', 'DNR')");
  auto page = Shown<TQVTaxRollTypePanelForm>();
  EXPECT_FALSE(page->btnEdit->isEnabled());  // ADV is built in
  // DNR is not built in, so Delete is enabled; that a class uses it comes out only when the delete
  // is tried.
  page->ShowItem(1);
  EXPECT_TRUE(page->btnDelete->isEnabled());
  try {
    page->btnDeleteClick();
    ADD_FAILURE();
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "Cannot delete: TaxRollCode is referenced in classes table.");
  }
  page->btnNewClick();
  // The code is taken and the description empty, so the two messages are expected together, in
  // this order.
  Type(page->Form, "TAXROLLCODE", "DNR");
  try {
    page->btnSaveClick();
    ADD_FAILURE();
  } catch (const std::exception& error) {
    EXPECT_EQ(std::string(error.what()),
              "This Tax Roll Code is already defined.  Please enter a different tax roll code.\n"
              "You must enter a Tax Roll Type description before you may save this record.");
  }
  // The refused entry is still open, so it is corrected and saved without starting again.
  Type(page->Form, "TAXROLLCODE", "TIF");
  Type(page->Form, "DESCRIPTION", "Tax Increment");
  page->btnSaveClick();
  page->ApplyUpdates();
  // A type entered by the clerk is stored as not built in.
  EXPECT_EQ(Value("select INHERENTYN || DESCRIPTION from TAXROLLTYPES where TAXROLLCODE = 'TIF'"), "NTax Increment");
}

TEST_F(RecordCodePagesTest, ARenamedClassTakesItsParcelsAndValuesAndTheOldCodeGoes) {
  GivenAdValoremClasses({"401", "402"});
  // P-1 has 401 as its present and former class, P-2 only as its former one. P-2 thus shows that
  // the two columns are moved each by its own value.
  for (const auto& [parcel, propertyClass, previousClass] :
       std::vector<std::tuple<const char*, const char*, const char*>>{{"P-1", "401", "401"}, {"P-2", "402", "401"}})
    Commit(std::string("insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, "
                       "PREVIOUSCLASS, TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, "
                       "SWAMPCODE, PURCHASEDATE, OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, "
                       "SWAMPEXEMPTION, TRANSFERDATEFORCAPPED, UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, "
                       "CREATEDATE) values ('") +
           parcel + "', '01', '02N', '03W', '', '" + propertyClass + "', '" + previousClass +
           "', '010', '', '', '', '', '1899-12-30', '', '1899-12-30', 'OWNER', 'ELM ST', 1, '1899-12-30', 0, "
           "'1899-12-30', 0, '', '1899-12-30', '', '', '2000-01-01')");
  // A year's values of P-1, also of class 401, which must follow the rename along with the parcel.
  Commit(
      "insert into PARCELVALUES (PARCELNBR, TAXYEAR, ASOFDATE, EQUALIZATIONFACTOR, CAPPED, ASSESSED, EQUALIZED, "
      "TAXABLE, HOMESTEAD, HOMESTEADPERCENT, CHANGEREASONID, COMMENTS, PROPERTYCLASS, SCHOOLDISTRICT, "
      "DEBTSCHOOLDISTRICT, SWAMPCODE, SWAMPEXEMPTION, ADMINFEEYN, DESCRIBEDACRES, HOMESTEADDATE, "
      "TRANSFERDATEFORCAPPED, TAXEXEMPTIONID, LANDUSECODE) values ('P-1', 2025, '2025-03-01', 1, 0, 5000, 5000, "
      "2500, 0, 0, 0, '', '401', '33020', '33020', '', 0, 'N', 1, '1899-12-30', '1899-12-30', 0, '')");
  auto page = Shown<TQVPropertyClassesPanelForm>();
  page->btnEditClick();
  // A code another class holds is refused; No to the question keeps the class as it is.
  Dialogs.QueueMessageAnswer(mrOk);
  // 402 is held by the other class: after the message the box goes back to 401.
  TypeAndLeave(page->Form, "PROPERTYCLASS", "402");
  EXPECT_EQ(Dialogs.Messages().back().Message,
            "This Class Code is already defined.  Please enter a different class code.");
  EXPECT_EQ(Control<QLineEdit>(page->Form, "PROPERTYCLASS")->text(), "401");
  // A free code brings a question instead, because parcels and values move with it. No leaves
  // everything as it was; the same code is then tried again with Yes.
  Dialogs.QueueMessageAnswer(mrNo);
  TypeAndLeave(page->Form, "PROPERTYCLASS", "409");
  EXPECT_NE(Dialogs.Messages().back().Message.find("Tax Bills will not be changed."), std::string::npos);
  EXPECT_EQ(Control<QLineEdit>(page->Form, "PROPERTYCLASS")->text(), "401");
  Dialogs.QueueMessageAnswer(mrYes);
  TypeAndLeave(page->Form, "PROPERTYCLASS", "409");
  // Saves the rename in the page only. The list shows 409 at once, but parcels and values move at
  // the apply.
  page->btnSaveClick();
  EXPECT_EQ(page->lbCodes->item(0)->text(), "409 C");
  // Until Apply the parcels are still of 401, so no new class may take that code.
  page->btnNewClick();
  Dialogs.QueueMessageAnswer(mrOk);
  // 401 is no longer listed, yet it must be refused; a new class under it would mix with the
  // parcels still waiting to be moved. For a new entry the box is emptied, as there is no former
  // code to return to.
  TypeAndLeave(page->Form, "PROPERTYCLASS", "401");
  EXPECT_EQ(Control<QLineEdit>(page->Form, "PROPERTYCLASS")->text(), "");
  page->btnCancelClick();
  EXPECT_TRUE(Errors.empty());
  page->ApplyUpdates();
  EXPECT_EQ(Value("select list(PROPERTYCLASS, ',') from (select * from CLASSES order by PROPERTYCLASS)"), "402,409");
  // P-2 stays in 402 but its former class becomes 409; P-1 changes in both places.
  EXPECT_EQ(Value("select list(PARCELNBR || ':' || PROPERTYCLASS || '/' || PREVIOUSCLASS, ',') from (select * from "
                  "PARCELS order by PARCELNBR)"),
            "P-1:409/409,P-2:402/409");
  EXPECT_EQ(Value("select PROPERTYCLASS from PARCELVALUES"), "409");
  // A second apply finds nothing more to move.
  page->ApplyUpdates();
  // Neither the old code nor a second copy of the new one has come back after the repeated apply.
  EXPECT_EQ(Value("select count(*) from CLASSES"), "2");
}

// Two workstations on the classes page: each apply writes only the rows its page edited.
TEST_F(RecordCodePagesTest, TwoClassPagesOpenAtOnceKeepEachOthersChanges) {
  GivenAdValoremClasses({"401", "402"});
  // Both pages read the classes before the first edit.
  auto first = Shown<TQVPropertyClassesPanelForm>();
  auto second = Shown<TQVPropertyClassesPanelForm>();
  // One whole round of a clerk: show, edit, save and apply. The apply is part of it, so the first
  // page's change is stored before the second page starts.
  const auto edit = [](TQVPropertyClassesPanelForm& page, int item, const char* description) {
    page.ShowItem(item);
    page.btnEditClick();
    Type(page.Form, "CLASSDESC", description);
    page.btnSaveClick();
    page.ApplyUpdates();
  };
  edit(*first, 0, "Residential");
  edit(*second, 1, "Commercial");
  // The second page still held 401 with its old description "C"; had it written all its rows,
  // "Residential" would be gone.
  EXPECT_EQ(Value("select list(PROPERTYCLASS || '=' || CLASSDESC, ',') from (select * from CLASSES order by "
                  "PROPERTYCLASS)"),
            "401=Residential,402=Commercial");
}

// Two pages open on one database: the second adds a row and edits one, the
// first (read before either) edits another; each Apply writes only its own rows.
TEST_F(RecordCodePagesTest, TwoListPagesOpenAtOnceKeepEachOthersRowsAndEdits) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<TQVListDetailPanel>()> open;
    const char* table;
    const char* code;
    const char* text;
    std::string seed;  // the insert's columns and values before the code and text
  };
  // The seeds name the code and text columns last, so the same two pairs of values can be added to
  // each of them.
  const Case cases[] = {
      {"payment methods",
       [this]() -> std::unique_ptr<TQVListDetailPanel> { return Shown<TQVPaymentMethodPanelForm>(); }, "PAYMENTMETHODS",
       "PAYMENTMETHODCODE", "PAYMENTMETHODDESC",
       "(PAYMENTMETHODID, CASHDRAWERYN, INHERENTYN, PAYMENTCATEGORYID, PAYMENTMETHODCODE, PAYMENTMETHODDESC) values "
       "(gen_id(jx_paymentmethods_id, 1), 'N', 'N', 1, "},
      {"disburse-to codes",
       [this]() -> std::unique_ptr<TQVListDetailPanel> { return Shown<TQVSysPrefDisburseToPanelForm>(); },
       "TAXESDISBURSETO", "DISBURSETO", "NAME_LINE1", "(DISBURSETO, NAME_LINE1) values ("},
      {"tax-roll types", [this]() -> std::unique_ptr<TQVListDetailPanel> { return Shown<TQVTaxRollTypePanelForm>(); },
       "TAXROLLTYPES", "TAXROLLCODE", "DESCRIPTION",
       "(ALLOWLEASE, INHERENTYN, CERTIFICATEREQUIRED, TAXROLLCODE, DESCRIPTION) values ('N', 'N', 'N', "},
      {"land-use codes", [this]() -> std::unique_ptr<TQVListDetailPanel> { return Shown<TQVLandUseCodesPanelForm>(); },
       "LANDUSECODES", "LANDUSECODE", "DESCRIPTION", "(NATIONAL_STANDARD, LANDUSECODE, DESCRIPTION) values ('1', "},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string table = test.table, code = test.code, text = test.text;
    // Leaves only the two rows seeded next, whatever the database was set up with.
    Commit("delete from " + table);
    for (const char* row : {"'AA', 'Old A'", "'BB', 'Old B'"})
      Commit("insert into " + table + " " + test.seed + row + ")");
    const auto first = test.open();
    const auto second = test.open();
    // Finds the record by its code at the start of the item's text, because pages join code and
    // text differently. The assertion stops the edit if the wrong record, or none, was brought up.
    const auto edit = [&](TQVListDetailPanel& page, const std::string& shown, const char* value) {
      for (int i = 0; i < page.lbCodes->count(); ++i)
        if (page.lbCodes->item(i)->text().toStdString().rfind(shown, 0) == 0) page.ShowItem(i);
      ASSERT_EQ(page.Records()[page.Current()].at(code), shown);
      page.btnEditClick();
      Type(page.Form, test.text, value);
      page.btnSaveClick();
    };
    edit(*second, "BB", "New B");
    second->btnNewClick();
    Type(second->Form, test.code, "CC");
    Type(second->Form, test.text, "New C");
    // The land-use page has a further box to fill before its record is saved.
    if (table == "LANDUSECODES") Type(second->Form, "NATIONAL_STANDARD", "1");
    second->btnSaveClick();
    second->ApplyUpdates();
    // The first page still holds BB as "Old B" and knows nothing of CC. Its apply must neither
    // write the one back nor remove the other.
    edit(*first, "AA", "New A");
    first->ApplyUpdates();
    EXPECT_EQ(Value("select list(" + code + " || '=' || " + text + ", ',') from (select * from " + table +
                    " order by " + code + ")"),
              "AA=New A,BB=New B,CC=New C");
  }
}

// A row deleted and entered again under its code in one session is stored
// with the new values, on every list page, also when the storage's caches
// were emptied before Apply (another page of the dialog applied first).
TEST_F(RecordCodePagesTest, ARowDeletedAndEnteredAgainUnderItsCodeIsStoredWithTheNewValues) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<TQVListDetailPanel>()> open;
    const char* table;
    const char* code;
    const char* text;
    std::string seed;  // the insert's columns and values before the code and text
  };
  const Case cases[] = {
      {"tax-roll types", [this]() -> std::unique_ptr<TQVListDetailPanel> { return Shown<TQVTaxRollTypePanelForm>(); },
       "TAXROLLTYPES", "TAXROLLCODE", "DESCRIPTION",
       "(ALLOWLEASE, INHERENTYN, CERTIFICATEREQUIRED, TAXROLLCODE, DESCRIPTION) values ('N', 'N', 'N', "},
      {"disburse-to codes",
       [this]() -> std::unique_ptr<TQVListDetailPanel> { return Shown<TQVSysPrefDisburseToPanelForm>(); },
       "TAXESDISBURSETO", "DISBURSETO", "NAME_LINE1", "(DISBURSETO, NAME_LINE1) values ("},
      {"land-use codes", [this]() -> std::unique_ptr<TQVListDetailPanel> { return Shown<TQVLandUseCodesPanelForm>(); },
       "LANDUSECODES", "LANDUSECODE", "DESCRIPTION", "(NATIONAL_STANDARD, LANDUSECODE, DESCRIPTION) values ('1', "},
      {"payment methods",
       [this]() -> std::unique_ptr<TQVListDetailPanel> { return Shown<TQVPaymentMethodPanelForm>(); }, "PAYMENTMETHODS",
       "PAYMENTMETHODCODE", "PAYMENTMETHODDESC",
       "(PAYMENTMETHODID, CASHDRAWERYN, INHERENTYN, PAYMENTCATEGORYID, PAYMENTMETHODCODE, PAYMENTMETHODDESC) values "
       "(gen_id(jx_paymentmethods_id, 1), 'N', 'N', 1, "},
  };
  // Each page is tried twice, with the storage's caches left alone and with them emptied just
  // before the apply.
  for (const Case& test : cases)
    for (const bool cleared : {false, true}) {
      SCOPED_TRACE(std::string(test.name) + (cleared ? ", caches emptied" : ""));
      const std::string table = test.table, code = test.code, text = test.text;
      Commit("delete from " + table);
      for (const char* row : {"'AA', 'Old A'", "'BB', 'Old B'"})
        Commit("insert into " + table + " " + test.seed + row + ")");
      Errors.clear();
      const auto page = test.open();
      // AA is the first row in the list, and the assertion makes sure that it is the one deleted.
      page->ShowItem(0);
      ASSERT_EQ(page->Records()[page->Current()].at(code), "AA");
      Dialogs.QueueMessageAnswer(mrYes);
      page->btnDelete->click();
      page->btnNew->click();
      // Leaving the box runs the page's check for taken codes; a code whose row is deleted but
      // still in the table must count as free.
      TypeAndLeave(page->Form, test.code, "AA");
      Type(page->Form, test.text, "New A");
      if (table == "LANDUSECODES") Type(page->Form, "NATIONAL_STANDARD", "1");
      page->btnSave->click();
      // All the clicks above report to Errors, so an empty list together with view mode shows that
      // delete, new and save went through.
      EXPECT_EQ(Errors, std::vector<std::string>{});
      EXPECT_EQ(page->Mode(), TQVListDetailPanel::mView);
      // Without its cached rows, the storage can no longer tell from them that AA exists; the
      // apply has to work all the same.
      if (cleared) Store().ClearModels();
      page->ApplyUpdates();
      // BB is untouched, and AA appears once with the new text, so the old row was neither kept
      // nor doubled.
      EXPECT_EQ(Value("select list(" + code + " || '=' || " + text + ", ',') from (select * from " + table +
                      " order by " + code + ")"),
                "AA=New A,BB=Old B");
    }
}

TEST_F(RecordCodePagesTest, LandUseCodesRefuseATakenCodeOnLeavingItAndApplyWhole) {
  Commit("insert into LANDUSECODES (LANDUSECODE, NATIONAL_STANDARD, DESCRIPTION) values ('300', '3', 'Old')");
  auto page = Shown<TQVLandUseCodesPanelForm>();
  EXPECT_EQ(page->lbCodes->item(0)->text(), "300 Old");
  page->btnEditClick();
  // The code of a stored record cannot be changed here; only a new record may be given one.
  EXPECT_TRUE(Control<QLineEdit>(page->Form, "LANDUSECODE")->isReadOnly());
  page->btnCancelClick();
  page->btnNewClick();
  Dialogs.QueueMessageAnswer(mrOk);
  TypeAndLeave(page->Form, "LANDUSECODE", "300");
  EXPECT_EQ(Dialogs.Messages().back().Message,
            "This Land Use Code is already defined.  Please enter a different land use code.");
  // The refused code is taken out of the box, so the save that follows fails for want of a code
  // and not because of a duplicate.
  EXPECT_EQ(Control<QLineEdit>(page->Form, "LANDUSECODE")->text(), "");
  try {
    page->btnSaveClick();
    ADD_FAILURE();
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "You must enter a land use code before you may save this record.");
  }
  TypeAndLeave(page->Form, "LANDUSECODE", "401");
  Type(page->Form, "NATIONAL_STANDARD", "4");
  // 49 characters; the stored text ends after "buildings", which is the first 40. A description is
  // shortened, unlike the address lines, which are refused.
  Type(page->Form, "DESCRIPTION", "Residential land improved with buildings and more");
  page->btnSaveClick();
  SaveScreenshot(page.get(), "record_pages_land_use_codes");
  // Item 0 is 300, the row seeded above; the same apply has to delete it and add 401.
  page->ShowItem(0);
  Dialogs.QueueMessageAnswer(mrYes);
  page->btnDeleteClick();
  page->ApplyUpdates();
  EXPECT_EQ(Value("select list(LANDUSECODE || '|' || NATIONAL_STANDARD || '|' || DESCRIPTION) from LANDUSECODES"),
            "401|4|Residential land improved with buildings");
}

TEST_F(RecordCodePagesTest, AFailedTaxUnitApplyWritesNeitherUnitsNorControlRowsAndMayBeRepeated) {
  Commit("insert into TAXUNITS (TAXUNIT, UNITNAME, TREASURER_1) values ('010', 'Alder', 'T')");
  Commit("insert into TAXPERIODS (TAXPERIOD, TAXYEAR, DESCRIPTION) values ('W24', 2024, 'P')");
  GivenControlRow("W24", "010");
  // Set before the page opens, it lets the edit of 010 pass and fails the new unit, so the apply
  // breaks off with part of its work possible.
  GivenForcedFailure("TAXUNITS", "UNITNAME", "Birch");
  auto page = Shown<TQVTaxUnitPanelForm>();
  Type(page->Form, "UNITNAME", "Alder Township");
  page->Form->SetLines("TREASURER", {"New Treasurer"});
  OnNextModal([](QWidget* opened) {
    auto& dialog = dynamic_cast<TVNSSelectTaxPeriodForm&>(*opened);
    dialog.frameTaxPeriods->rbAll->click();
    dialog.btnOK->click();
  });
  // Puts 010's control row among the things waiting for the apply, beside the edited unit.
  page->btnUpdateTUCs->click();
  page->btnNew->click();
  page->cbCode->setEditText("020");
  Type(page->Form, "UNITNAME", "Birch");
  page->Form->SetLines("TREASURER", {"T"});
  // Units and control row in one text. The inner select of SENDPAYMENTTO_1 must give a single row,
  // which holds because the test makes one control row.
  const char* stored =
      "select list(TAXUNIT || UNITNAME, ',') || '/' || (select SENDPAYMENTTO_1 from TAXUNITCONTROL) "
      "from (select * from TAXUNITS order by TAXUNIT)";
  EXPECT_THROW(page->ApplyUpdates(), std::exception);
  // Neither the new name of 010 nor its treasurer in the control row has stayed: the whole apply
  // was taken back.
  EXPECT_EQ(Value(stored), "010Alder/OLD");
  // The trigger compares the full name, so "Birch Township" gets past it.
  Type(page->Form, "UNITNAME", "Birch Township");  // the cause removed, OK again
  page->ApplyUpdates();
  // The second apply writes everything the first one failed to, so the page must have kept its
  // changes, control rows included, after the failure.
  EXPECT_EQ(Value(stored), "010Alder Township,020Birch Township/New Treasurer");
}

TEST_F(RecordCodePagesTest, AFailedPaymentMethodApplyWritesNoMethodAndMayBeRepeated) {
  Commit("delete from PAYMENTMETHODS");
  GivenForcedFailure("PAYMENTMETHODS", "PAYMENTMETHODCODE", "WIRE");
  auto page = Shown<TQVPaymentMethodPanelForm>();
  // MO comes first and would be accepted; WIRE is the one the trigger refuses. A count of 0 after
  // the apply means MO was taken back with it.
  for (const char* code : {"MO", "WIRE"}) {
    page->btnNewClick();
    Type(page->Form, "PAYMENTMETHODCODE", code);
    Type(page->Form, "PAYMENTMETHODDESC", "Method");
    page->btnSaveClick();
  }
  EXPECT_THROW(page->ApplyUpdates(), std::exception);
  EXPECT_EQ(Value("select count(*) from PAYMENTMETHODS"), "0");
  // The failed apply leaves WIRE as the current record, so the delete below removes the one that
  // caused it.
  ASSERT_EQ(page->Records()[page->Current()].at("PAYMENTMETHODCODE"), "WIRE");
  Dialogs.QueueMessageAnswer(mrYes);
  page->btnDeleteClick();  // the cause removed, OK again
  page->ApplyUpdates();
  // MO is stored by the repeated apply, so the page still counted it as unwritten.
  EXPECT_EQ(Value("select list(PAYMENTMETHODCODE, ',') from PAYMENTMETHODS"), "MO");
}

// A method named by a receipt of either side or by an e-payment agent: the
// page refuses its delete with a message, and so does the database.
TEST_F(RecordCodePagesTest, AMethodThatAReceiptOrAnAgentNamesMayNotBeDeleted) {
  struct Case {
    const char* user;
    const char* row;
    const char* message;
  };
  // All three rows name method 7, which is inserted anew for each case.
  const Case cases[] = {
      {"receipt", "insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, PAYMENTMETHODID) values (1, 7)",
       "Method cannot be deleted as it is referenced by existing receipts"},
      {"WG receipt",
       "insert into WGTAXRECEIPTS (TAXRECEIPTID, PAYMENTMETHODID, LASTEDITDATE, LASTEDITUSER) "
       "values (1, 7, current_timestamp, 'U')",
       "Method cannot be deleted as it is referenced by existing receipts"},
      {"e-payment agent", "insert into EPAYMENTAGENTS (AGENTCODE, PAYMENTMETHODID) values ('BANK1', 7)",
       "Method cannot be deleted as it is used by an e-payment agent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    // The tables that name a method are emptied before the methods themselves, since the database
    // refuses to delete a method still in use.
    for (const char* table : {"QV_JXTAXRECEIPTS", "WGTAXRECEIPTS", "EPAYMENTAGENTS", "PAYMENTMETHODS"})
      Commit(std::string("delete from ") + table);
    Commit(
        "insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, CASHDRAWERYN, "
        "INHERENTYN, PAYMENTCATEGORYID) values (7, 'CHK', 'Check', 'N', 'N', 1)");
    Commit(c.row);
    auto page = Shown<TQVPaymentMethodPanelForm>();
    try {
      page->btnDeleteClick();
      ADD_FAILURE();
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_EQ(page->Records().size(), 1u);
    // Goes past the page straight to the database, which must hold the rule on its own.
    EXPECT_THROW(Commit("delete from PAYMENTMETHODS where PAYMENTMETHODID = 7"), std::exception)
        << "no other road deletes it";
    EXPECT_EQ(Value("select count(*) from PAYMENTMETHODS"), "1");
  }
}

// A new class starts as "Real"; a stored class without a type is shown with
// none, is refused without one when saved, and keeps it through Apply when
// left unsaved.
TEST_F(RecordCodePagesTest, ANewClassIsRealAndAStoredClassWithoutATypeMustBeGivenOne) {
  GivenAdValoremClasses({});
  // The empty type is text and not null; the last check tells the two apart.
  Commit("insert into CLASSES (PROPERTYCLASS, CLASSDESC, TAXROLLCODE, PROPERTYTYPE) values ('401', 'Res', 'ADV', '')");
  Commit(
      "insert into CLASSES (PROPERTYCLASS, CLASSDESC, TAXROLLCODE, PROPERTYTYPE) values ('251', 'Pers', 'ADV', 'P')");
  auto page = Shown<TQVPropertyClassesPanelForm>();
  // Joins the keys of all checked buttons: "R" for Real, empty for none, and two letters if the
  // group ever let two be checked.
  const auto checked = [&page] {
    std::string keys;
    for (const QRadioButton* button : page->Form->Control("PROPERTYTYPE")->findChildren<QRadioButton*>())
      if (button->isChecked()) keys += button->property("key").toString().toStdString();
    return keys;
  };
  page->btnNewClick();
  EXPECT_EQ(checked(), "R") << "a new class is Real";
  TypeAndLeave(page->Form, "PROPERTYCLASS", "702");
  Type(page->Form, "CLASSDESC", "Timber");
  Control<TQorKeyValueComboBase>(page->Form, "TAXROLLCODE")->SetKeyValue("ADV");
  page->btnSaveClick();
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  // In order of code the list is now 251, 401, 702, so item 1 is the class without a type.
  page->ShowItem(1);
  ASSERT_EQ(page->Records()[page->Current()].at("PROPERTYCLASS"), "401");
  EXPECT_EQ(checked(), "");
  page->btnEditClick();
  try {
    page->btnSaveClick();
    ADD_FAILURE();
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "You must enter a Prop. Type before you may save this record.");
  }
  // After the refusal the focus goes to the first of the type buttons, where the clerk can put it
  // right.
  EXPECT_TRUE(page->Form->Control("PROPERTYTYPE")->findChildren<QRadioButton*>().value(0)->hasFocus());
  page->btnCancelClick();
  page->ApplyUpdates();
  // A null type would read '-', so "401=" proves that the empty text was left as it was. The
  // unsaved edit neither wrote a type nor blocked the apply.
  EXPECT_EQ(Value("select list(PROPERTYCLASS || '=' || coalesce(PROPERTYTYPE, '-'), ',') from (select * from CLASSES "
                  "order by PROPERTYCLASS)"),
            "251=P,401=,702=R")
      << "the stored empty type survives Apply";
}

// The class list shows each code, a blank and its description until a
// filter is chosen; Edit starts in the code box; a page without classes
// shows "Real" checked.
TEST_F(RecordCodePagesTest, TheClassListJoinsCodeAndDescriptionWithABlankAndEditStartsAtTheCode) {
  {
    // Made before any class is inserted, and gone before the page under test is opened.
    auto empty = Shown<TQVPropertyClassesPanelForm>();
    EXPECT_TRUE(empty->Form->Control("PROPERTYTYPE")->findChild<QRadioButton*>("rbR")->isChecked());
  }
  GivenAdValoremClasses({});
  Commit(
      "insert into CLASSES (PROPERTYCLASS, CLASSDESC, TAXROLLCODE, PROPERTYTYPE) values ('401', "
      "'Residential Improved Lots', 'ADV', 'R')");
  auto page = Shown<TQVPropertyClassesPanelForm>();
  ASSERT_EQ(page->lbCodes->count(), 1);
  EXPECT_EQ(page->lbCodes->item(0)->text(), "401 Residential Improved Lots");
  page->btnEditClick();
  EXPECT_TRUE(page->Form->Control("PROPERTYCLASS")->hasFocus());
  page->btnCancelClick();
  page->cbFilter->setCurrentText("ADV");
  // The signal is sent by hand, as setting the text does not count as the clerk's choice. With a
  // filter chosen the items are joined by " - " and no longer by a single blank.
  emit page->cbFilter->activated(1);
  EXPECT_EQ(page->lbCodes->item(0)->text(), "401 - Residential Improved Lots");
}

// Cancel of a new roll type goes back to the first row; Cancel of an edit
// stays on the row edited.
TEST_F(RecordCodePagesTest, CancelOfANewRollTypeShowsTheFirstRow) {
  for (const char* code : {"ADV", "DNR", "TIF"})
    Commit(std::string("insert into TAXROLLTYPES (TAXROLLCODE, DESCRIPTION, ALLOWLEASE, INHERENTYN, "
                       "CERTIFICATEREQUIRED) values ('") +
           code + "', 'Roll " + code + "', 'Y', 'N', 'N')");
  auto page = Shown<TQVTaxRollTypePanelForm>();
  // Reads the code from the record and not from the list, so it shows whether the current record
  // followed.
  const auto shown = [&page] { return page->Records()[page->Current()].at("TAXROLLCODE"); };
  page->ShowItem(2);
  // Noted from the page and not written as a fixed code, so the check does not depend on the order
  // of the list.
  const std::string third = shown();
  page->btnEditClick();
  page->btnCancelClick();
  EXPECT_EQ(shown(), third);
  page->btnNewClick();
  Type(page->Form, "TAXROLLCODE", "ZZZ");
  page->btnCancelClick();
  // The page stood on the third row before New, so row 0 shows that it does not go back to where
  // the clerk came from.
  EXPECT_EQ(page->lbCodes->currentRow(), 0);
  EXPECT_EQ(shown(), page->Records()[0].at("TAXROLLCODE"));
  // The cancelled ZZZ has left no record behind.
  EXPECT_EQ(page->Records().size(), 3u);
}

// A default rate or minimum fee below zero is no unit's or village's: it is
// refused in its caption's words when the clerk leaves the record and when
// the page is applied, also for a record left by picking another code; the
// refused apply writes nothing.
TEST_F(RecordCodePagesTest, ADefaultRateOrMinimumFeeBelowZeroIsRefusedAndWritesNothing) {
  Commit("insert into TAXUNITS (TAXUNIT, UNITNAME, TREASURER_1, DEFAULTADMINFEERATE) values ('010', 'Alder', 'T', 1)");
  Commit("insert into TAXUNITS (TAXUNIT, UNITNAME, TREASURER_1, DEFAULTADMINFEERATE) values ('020', 'Birch', 'T', 1)");
  Commit(
      "insert into VILLAGES (VILLAGECODE, VILLAGENAME, TREASURER_1, DEFAULTMINADMIN) values ('011', 'Vale', 'T', 2)");
  // Rates and fees of both tables in one text, so each case also notices a write to the other
  // table. RDB$DATABASE is Firebird's one-row system table and makes the outer select give one
  // line.
  const char* stored =
      "select (select list(TAXUNIT || '=' || DEFAULTADMINFEERATE || '/' || coalesce(DEFAULTMINADMIN, 0), ',') from "
      "(select * from TAXUNITS order by TAXUNIT)) || '|' || (select list(DEFAULTADMINFEERATE || '/' || "
      "DEFAULTMINADMIN) from VILLAGES) from RDB$DATABASE";
  const std::string before = Value(stored);
  struct Case {
    bool TaxUnit;
    const char* Column;
    const char* Keys;
    bool PickAnother;  // the record is left by choosing another code, unchecked
    const char* Refusal;
  };
  // The same column has a different caption on each page, "Admin Default Rate" for units and
  // "Default Rate" for villages, and the refusal uses the page's own.
  const Case cases[] = {
      {true, "DEFAULTADMINFEERATE", "-1", false, "The Admin Default Rate may not be less than zero."},
      {true, "DEFAULTADMINFEERATE", "-0.5", true, "The Admin Default Rate may not be less than zero."},
      {true, "DEFAULTMINADMIN", "-5.00", false, "The Min Fee may not be less than zero."},
      {false, "DEFAULTADMINFEERATE", "-2", false, "The Default Rate may not be less than zero."},
      {false, "DEFAULTMINADMIN", "-1.00", false, "The Min Fee may not be less than zero."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.TaxUnit ? "tax unit " : "village ") + c.Column + " " + c.Keys);
    std::unique_ptr<TQVUnitRecordPanel> page;
    if (c.TaxUnit)
      page = Shown<TQVTaxUnitPanelForm>();
    else
      page = Shown<TQVVillagePanelForm>();
    auto* box = Control<QLineEdit>(page->Form, c.Column);
    box->setFocus();
    // The box already shows a stored value; with it selected, the keys replace it and do not add
    // to it.
    box->selectAll();
    QTest::keyClicks(box, c.Keys);
    // Tab leaves the box as a clerk would, so whatever the box does with its text on leaving has
    // been done before the record is checked.
    QTest::keyClick(box, Qt::Key_Tab);
    if (c.PickAnother) {
      // Index 1 is unit 020. Changing the index does not emit activated, so the signal that makes
      // the page change its record is sent by hand.
      page->cbCode->setCurrentIndex(1);
      emit page->cbCode->activated(1);
    } else {
      // Leaving the record (New) checks it and keeps the clerk on the box.
      page->btnNew->click();
      EXPECT_EQ(QApplication::focusWidget(), box);
    }
    try {
      // Where 020 was picked, the faulty rate belongs to 010, which is no longer shown; the apply
      // therefore has to check every edited record and not just the one in the form.
      page->ApplyUpdates();
      ADD_FAILURE() << "applied";
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), c.Refusal);
    }
    // No case writes anything, so the one text taken before the loop serves for all of them.
    EXPECT_EQ(Value(stored), before);
  }
}

}  // namespace
