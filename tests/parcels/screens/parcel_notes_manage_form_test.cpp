/*
 * Exercises the parcel note rules and the form that manages notes against a database seeded with a
 * few parcels and notes. A form test opens the form on parcel N-1, drives it by clicks and keys,
 * and then checks both the widgets and the rows read back by SQL. Message boxes go to a scripted
 * dialog service, so an answer is queued before the click that asks for it. The rights come from a
 * global module that must be in place before the form is built.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/security/permits.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/values/null_values.h"
#include "ground/values/tdatetime.h"
#include "parcels/rules/parcel_note.h"
#include "parcels/rules/parcel_view_service.h"
#include "parcels/screens/parcel_notes_manage_form.h"
#include "reportframework/rules/parcel_key_lists.h"
#include "reportframework/screens/parcel_pick_list_form.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/parcel_fixture.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/qor_panel.h"
#include "ui/widgets/latin1_text.h"

namespace {

using Texts = std::vector<std::string>;

// Parcels N-1, N-2 and N-3. N-1 has note 11 (GEN, alert, this program's),
// note 12 (TAX, 2024, written by another application) and note 13 (GEN,
// secured). Category TAX requires a tax year. The clock stands at 15 June 2025.
class ParcelNotesTest : public ParcelRulesTest {
 protected:
  // The row class for parcel notes is registered between Close and Open, so the store already
  // knows it when the first note is read.
  void SetUp() override {
    ParcelRulesTest::SetUp();
    Store().Close();
    RegisterParcelNoteRowClass(Store());
    Store().Open();
    // The fixed date makes results repeatable: an expiry of 2025-12-31 lies ahead of it, and a new
    // note gets 06/15/2025 as its create date.
    Store().SetTestDate(EncodeDate(2025, 6, 15));
    // The replaced service is kept because Dialogs dies with the fixture; TearDown puts the old
    // one back so that no pointer to a dead object remains.
    FPreviousDialogs = SetDialogService(&Dialogs);
    for (int i = 1; i <= 3; ++i) AddParcel("N-" + std::to_string(i), "01", "33020", i);
    Commit("insert into QV_NOTECATEGORIES (NOTECATEGORY, DESCRIPTION, YEARREQUIREDYN) values ('GEN', 'General', 'N')");
    Commit("insert into QV_NOTECATEGORIES (NOTECATEGORY, DESCRIPTION, YEARREQUIREDYN) values ('TAX', 'Tax', 'Y')");
    // The year is passed as SQL text, hence the word null. The date 1899-12-30 is day zero of
    // TDateTime and stands for no expiry date.
    AddNote(11, "GEN", "call the owner", "QV", "null", "Y", "N", "2025-12-31");
    AddNote(12, "TAX", "escrow", "JX", "2024", "N", "N", "1899-12-30");
    AddNote(13, "GEN", "secured", "QV", "null", "N", "Y", "1899-12-30");
  }
  // The form goes first, while the rights module and the scripted dialogs it was opened with still
  // exist. The global pointer is cleared before its module is destroyed, and the base fixture is
  // taken down last.
  void TearDown() override {
    Form.reset();
    QorIbxAuthDataModule = nullptr;
    Rights.reset();
    SetDialogService(FPreviousDialogs);
    ParcelRulesTest::TearDown();
  }

  // Puts a note on parcel N-1 by plain SQL, past the rules. The texts go between single quotes as
  // they are, so they must hold no quote themselves; year goes in bare, so "null" stores a null
  // and "2024" a number.
  void AddNote(int id, const std::string& category, const std::string& text, const std::string& app,
               const std::string& year, const std::string& alert, const std::string& secure,
               const std::string& expires) {
    Commit(
        "insert into PARCELNOTES (RECORDID, PARCELNBR, NOTECATEGORY, CREATEDATE, CREATEUSER, LASTEDITDATE,"
        " LASTEDITUSER, TEXT, AUTOEXPIREDATE, ALERT, ISSECUREYN, SOURCEAPP, TAXYEAR) values (" +
        std::to_string(id) + ", 'N-1', '" + category + "', '2025-01-02', 'CLERK', current_timestamp, 'CLERK', '" +
        text + "', '" + expires + "', '" + alert + "', '" + secure + "', '" + app + "', " + year + ")");
  }
  // The membership row is committed before the module is built, so that the module can find it.
  // Rights owns the module and the global only points to it. Each call adds a row, so a test that
  // changes groups deletes the old membership first.
  void GrantGroup(const std::string& group) {
    Commit("insert into sy_ath_groups_users values ('" + group + "', 'SYSDBA')");
    Rights = std::make_unique<TQorIbxAuthDataModule>(Db(), "qv");
    QorIbxAuthDataModule = Rights.get();
  }
  // The local row only carries the parcel number for the lookup. The form is built on the returned
  // reference, which therefore has to outlive that row.
  TTblParcel& Parcel(const std::string& parcelNbr) {
    TParcel row;
    row.SetParcelnbr(parcelNbr);
    return *TVNSParcelViewService::GetTBLParcel(&row);
  }
  // The group counts only while no rights module exists; with one in place the argument is
  // ignored, so Rights must be reset before opening for another group. A nonzero recordID opens
  // the form on that note. Pending events are processed before the test looks at the form.
  TJXParcelNotesManageForm& Open(int32_t recordID = 0, const std::string& group = "QV_ADMINS") {
    if (!Rights) GrantGroup(group);
    Form = std::make_unique<TJXParcelNotesManageForm>(Parcel("N-1"), recordID);
    ShowActive(Form.get());
    QApplication::processEvents();
    return *Form;
  }
  QTreeWidget* List() const { return Form->NotesListForm()->lvParcelNotes; }
  // Reads one column from top to bottom, so comparing the result checks the order of the list as
  // well as its content. Column 1 holds the note's text and column 2 its tax year.
  Texts Column(int column) const {
    Texts texts;
    for (int i = 0; i < List()->topLevelItemCount(); ++i)
      texts.push_back(ToLatin1(List()->topLevelItem(i)->text(column)));
    return texts;
  }
  // Picks the first note with this text. ListOnClick is called directly because setting the
  // current item from code is no mouse click. FAIL leaves only this helper, so the calling test
  // runs on after a missing note.
  void Select(const std::string& text) {
    for (int i = 0; i < List()->topLevelItemCount(); ++i)
      if (ToLatin1(List()->topLevelItem(i)->text(1)) == text) {
        List()->setCurrentItem(List()->topLevelItem(i));
        Form->ListOnClick();
        return;
      }
    FAIL() << "no note " << text;
  }
  std::string Stored(const std::string& sql) { return Lookup(sql).value_or("<none>"); }
  int Count(const std::string& where) { return std::stoi(Stored("select count(*) from PARCELNOTES where " + where)); }
  std::string LastMessage() const { return Dialogs.Messages().empty() ? "" : Dialogs.Messages().back().Message; }

  // A committed note of the parcel in the rules' own row object.
  std::unique_ptr<TTblParcelNote> Note(int32_t recordID) {
    // The row is cloned, so a test can change its note without touching the row object the store
    // handed out. The first row is taken unchecked: recordID must name a stored note.
    auto note = std::make_unique<TTblParcelNote>();
    TParcelnotes* rows = Store().TParcelnotes_ByCreateFirstPage(1, "RecordID = " + std::to_string(recordID), "");
    note->Clone(*rows->GetItem(0));
    return note;
  }

  // Members are destroyed in reverse order, so the form would go before the rights and the rights
  // before the dialogs even without the resets in TearDown.
  TScriptedDialogService Dialogs;
  std::unique_ptr<TQorIbxAuthDataModule> Rights;
  std::unique_ptr<TJXParcelNotesManageForm> Form;

 private:
  IDialogService* FPreviousDialogs = nullptr;
};

// Zero and negative years both become null and read back as empty text. Whether that is allowed
// depends on the category: GEN with -1 passes, TAX with 0 is refused, and NONE, a category this
// fixture does not add, passes without a year.
TEST_F(ParcelNotesTest, TheTaxYearIsNullUnlessAboveZeroAndACategoryMayRequireIt) {
  struct Case {
    const char* category;
    int year;
    const char* yearText;
    bool valid;
  };
  for (const Case& c : {Case{"GEN", 0, "", true}, Case{"GEN", -1, "", true}, Case{"TAX", 0, "", false},
                        Case{"TAX", 2024, "2024", true}, Case{"NONE", 0, "", true}}) {
    TTblParcelNote note;
    note.SetTaxYearInt(c.year);
    note.SetNotecategory(c.category);
    note.SetParcelnbr("N-1");
    note.SetText("t");
    note.SetCreatedate(EncodeDate(2025, 6, 15));
    EXPECT_EQ(IsNullInteger(note.GetTaxyear()), c.year <= 0);
    EXPECT_EQ(note.GetTaxYearStr(), c.yearText) << c.category << c.year;
    TTblParcelNoteBusinessRules rules(&note);
    if (c.valid) {
      EXPECT_NO_THROW(rules.Validate()) << c.category << c.year;
    } else {
      // The exception is caught by hand because its text matters too: an error for some other
      // reason must not count as the missing tax year.
      try {
        rules.Validate();
        ADD_FAILURE() << "no error for " << c.category;
      } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find(TTblParcelNote::TaxYearRequired), std::string::npos);
      }
    }
    EXPECT_EQ(note.GetCreateuser().empty(), false) << "the database user fills an empty create user";
  }
}

// The parcel list carries stray blanks around its commas and names the note's own parcel. The
// result counts the copies made, not the names given: three names, less N-1, give 2.
TEST_F(ParcelNotesTest, CopyingANoteSkipsItsOwnParcelCarriesEveryColumnAndIsAllOrNothing) {
  std::unique_ptr<TTblParcelNote> note = Note(11);
  TTblParcelNoteBusinessRules rules(note.get());
  EXPECT_EQ(rules.CopyToParcels("N-2, N-1 ,N-3"), 2);
  EXPECT_EQ(Count("PARCELNBR = 'N-1'"), 3) << "no copy onto the note's own parcel";
  // A null operand makes a whole SQL concatenation null, so TAXYEAR goes through coalesce. The
  // create date must be the original's 2025-01-02, not the test clock's 2025-06-15.
  for (const char* parcel : {"N-2", "N-3"})
    EXPECT_EQ(Stored(std::string("select NOTECATEGORY || '|' || TEXT || '|' || CREATEUSER || '|' || ALERT || '|' ||"
                                 " ISSECUREYN || '|' || SOURCEAPP || '|' || coalesce(TAXYEAR, 'null') || '|' ||"
                                 " cast(AUTOEXPIREDATE as date) || '|' || cast(CREATEDATE as date)"
                                 " from PARCELNOTES where PARCELNBR = '") +
                     parcel + "'"),
              "GEN|call the owner|CLERK|Y|N|QV|null|2025-12-31|2025-01-02");

  // The database refuses the second copy: the first goes too.
  Store().Close();
  Commit("create exception E_NOTE_TEST 'refused'");
  // The trigger refuses N-3 only. N-2 stands before it in the list, so its copy is the one that
  // has to be undone.
  Commit(
      "create trigger T_NOTE_TEST for PARCELNOTES before insert as begin"
      " if (new.PARCELNBR = 'N-3') then exception E_NOTE_TEST; end");
  Store().Open();
  EXPECT_THROW(rules.CopyToParcels("N-2,N-3"), std::exception);
  // These two are the copies from the first call. A count of 3 would mean that the new N-2 copy
  // had outlived the failure.
  EXPECT_EQ(Count("PARCELNBR in ('N-2', 'N-3')"), 2);
}

// Note 11 is stored with an expiry of 2025-12-31, but the copy is taken from the changed object,
// whose date is 0. Day zero is 1899-12-30, and the copy must hold that date rather than a null.
TEST_F(ParcelNotesTest, ACopyOfANoteWithoutAnExpiryDateStoresTheNoDateValue) {
  std::unique_ptr<TTblParcelNote> note = Note(11);
  note->SetAutoexpiredate(0);
  EXPECT_EQ(TTblParcelNoteBusinessRules(note.get()).CopyToParcels("N-2"), 1);
  EXPECT_EQ(Stored("select cast(AUTOEXPIREDATE as date) || '|' || TEXT from PARCELNOTES where PARCELNBR = 'N-2'"),
            "1899-12-30|call the owner");
}

TEST_F(ParcelNotesTest, TheListFollowsTheRightsAndTheNotesApplication) {
  struct Case {
    const char* group;
    Texts notes;
    bool manage;
  };
  for (const Case& c :
       {Case{"QV_ADMINS", {"call the owner", "secured", "escrow"}, true},
        Case{"QV_STAFF", {"call the owner", "escrow"}, true}, Case{"QV_PUBLIC", {"call the owner", "escrow"}, false}}) {
    // The membership, the global pointer and the module all go, because Open grants a group only
    // when Rights is empty. The pointer is cleared first so that it never refers to a destroyed
    // module.
    Commit("delete from sy_ath_groups_users where USER_CODE = 'SYSDBA'");
    QorIbxAuthDataModule = nullptr;
    Rights.reset();
    Open(0, c.group);
    EXPECT_EQ(Column(1), c.notes) << c.group;
    for (QPushButton* button :
         {Form->btnEdit, Form->btnNew, Form->btnDelete, Form->btnSave, Form->btnCancel, Form->btnSavePlus})
      EXPECT_EQ(!button->isHidden(), c.manage) << c.group << " " << ToLatin1(button->text());
    // The form is closed before the next round takes away the rights it was opened with.
    Form.reset();
  }
  Commit("delete from sy_ath_groups_users where USER_CODE = 'SYSDBA'");
  QorIbxAuthDataModule = nullptr;
  Rights.reset();
  TJXParcelNotesManageForm& form = Open();
  // The rows stand in the order checked above for QV_ADMINS, so the third one is "escrow", the
  // only note with a tax year.
  EXPECT_EQ(Column(2), (Texts{"", "", "2024"})) << "no tax year shows blank";
  // Row 0 is note 11, an alert whose date of 2025-12-31 is still ahead of the clock's 2025-06-15,
  // so it is red. Row 2 has no alert and must keep another colour.
  EXPECT_EQ(List()->topLevelItem(0)->foreground(0).color(), QColor(Qt::red)) << "an alert before its report date";
  EXPECT_NE(List()->topLevelItem(2)->foreground(0).color(), QColor(Qt::red));
  // Note 12 has JX as its source application. Even QV_ADMINS may neither edit nor delete it, while
  // note 11, written under QV, allows both.
  Select("escrow");
  EXPECT_FALSE(form.btnEdit->isEnabled()) << "another application's note";
  EXPECT_FALSE(form.btnDelete->isEnabled());
  Select("call the owner");
  EXPECT_TRUE(form.btnEdit->isEnabled());
  EXPECT_TRUE(form.btnDelete->isEnabled());
}

// The detail must be filled from the record number alone, without a click in the list. The stored
// date 1899-12-30 means no expiry and has to show as a blank box.
TEST_F(ParcelNotesTest, OpeningOnANoteShowsItsDetail) {
  TJXParcelNotesManageForm& form = Open(12);
  EXPECT_TRUE(form.Rollout->Collapsed());
  EXPECT_EQ(ToLatin1(form.cbCategory->currentText()), "TAX");
  EXPECT_EQ(ToLatin1(form.memNotes->toPlainText()), "escrow");
  EXPECT_EQ(ToLatin1(form.edtTaxYear->text()), "2024");
  EXPECT_EQ(ToLatin1(form.lbCreateUser->text()), "CLERK");
  EXPECT_EQ(ToLatin1(form.edtAutoExpireDate->text()), "");
  EXPECT_EQ(form.GetMode(), TQORBusinessRollupForm::ModeView);
}

// One form runs through the whole life of a note, and each step builds on the state the last one
// left: insert, refused save, accepted save, edit, declined delete, confirmed delete.
TEST_F(ParcelNotesTest, AClerkAddsANoteTheFormRefusesToCloseWhileEditingAndDeletesOnlyAfterYes) {
  TJXParcelNotesManageForm& form = Open();
  SaveScreenshot(&form, "parcel_notes_browse");
  QTest::mouseClick(form.btnNew, Qt::LeftButton);
  EXPECT_EQ(form.GetMode(), TQORBusinessRollupForm::ModeInsert);
  EXPECT_EQ(ToLatin1(form.edtCreateDate->text()), "06/15/2025") << "the server's date";
  EXPECT_FALSE(form.btnClose->isEnabled());
  EXPECT_TRUE(form.btnSavePlus->isEnabled());
  form.close();
  EXPECT_TRUE(form.isVisible()) << "no closing while an edit is open";
  form.cbCategory->setEditText("TAX");
  form.memNotes->setPlainText("lien filed");
  form.ckbAlertOnAccess->setChecked(true);
  QApplication::processEvents();
  SaveScreenshot(&form, "parcel_notes_edit");
  // TAX needs a year and none has been typed, so this save has to fail. Position 0 in the check
  // below means that the message begins with the rule's text. The form stays in its edit, so
  // typing the year and saving again is enough.
  QTest::mouseClick(form.btnSave, Qt::LeftButton);
  EXPECT_EQ(LastMessage().find(TTblParcelNote::TaxYearRequired), 0u) << LastMessage();
  EXPECT_EQ(Count("TEXT = 'lien filed'"), 0);
  form.edtTaxYear->setText("2025");
  QTest::mouseClick(form.btnSave, Qt::LeftButton);
  EXPECT_EQ(Stored("select NOTECATEGORY || '|' || SOURCEAPP || '|' || TAXYEAR || '|' || ALERT || '|' || PARCELNBR"
                   " from PARCELNOTES where TEXT = 'lien filed'"),
            "TAX|QV|2025|Y|N-1");
  EXPECT_TRUE(form.Changed());
  EXPECT_EQ(ToLatin1(form.memNotes->toPlainText()), "lien filed") << "the new note stays shown";
  EXPECT_TRUE(form.btnClose->isEnabled());

  // A blank tax year over a stored one stores null.
  QTest::mouseClick(form.btnEdit, Qt::LeftButton);
  // The category changes along with the year, because under TAX a blank year would be refused
  // instead of stored as null.
  form.cbCategory->setEditText("GEN");
  form.edtTaxYear->clear();
  QTest::mouseClick(form.btnSave, Qt::LeftButton);
  EXPECT_EQ(Stored("select coalesce(TAXYEAR, 'null') from PARCELNOTES where TEXT = 'lien filed'"), "null");

  // The whole table is counted, so a deletion that took more than the shown note would be noticed.
  const int before = Count("1=1");
  // The answer has to be queued before the click, since the form asks its question while the click
  // is being handled.
  Dialogs.QueueMessageAnswer(mrNo);
  QTest::mouseClick(form.btnDelete, Qt::LeftButton);
  EXPECT_EQ(Count("1=1"), before) << "No leaves the note";
  const std::size_t messages = Dialogs.Messages().size();
  Dialogs.QueueMessageAnswer(mrYes);
  QTest::mouseClick(form.btnDelete, Qt::LeftButton);
  EXPECT_EQ(Count("1=1"), before - 1);
  // One more message than before means that the question was asked and no error message followed
  // it.
  EXPECT_EQ(Dialogs.Messages().size(), messages + 1) << "only the question";
}

// Tab in the note goes to Save, or to Close while Save is disabled; Shift+Tab
// goes to "Alert on Access:". Neither puts a tab into the note.
TEST_F(ParcelNotesTest, TabFromTheNoteGoesToSaveOrElseCloseAndShiftTabToTheAlert) {
  TJXParcelNotesManageForm& form = Open();
  Select("call the owner");
  // Focus is put back on the note before every key, so each result depends on that key alone and
  // not on where the last one led.
  const auto keyFromNote = [&form](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    form.memNotes->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), form.memNotes);
    QTest::keyClick(form.memNotes, key, modifiers);
    return QApplication::focusWidget();
  };
  // The target of Tab depends on whether Save is enabled, so the test stops here if browsing does
  // not start with Save disabled.
  ASSERT_FALSE(form.btnSave->isEnabled());
  EXPECT_EQ(keyFromNote(Qt::Key_Tab), form.btnClose) << "browsing";
  QTest::mouseClick(form.btnEdit, Qt::LeftButton);
  ASSERT_TRUE(form.btnSave->isEnabled());
  EXPECT_EQ(keyFromNote(Qt::Key_Tab), form.btnSave) << "editing";
  EXPECT_EQ(keyFromNote(Qt::Key_Backtab, Qt::ShiftModifier), form.ckbAlertOnAccess);
  // An unchanged text proves that both keys only moved the focus and typed nothing.
  EXPECT_EQ(ToLatin1(form.memNotes->toPlainText()), "call the owner");
  // Cancelling ends the edit, so the form is not torn down in the middle of one.
  QTest::mouseClick(form.btnCancel, Qt::LeftButton);
}

// The clerk confirms, but a trigger refuses every delete from the table. The error must reach the
// clerk with the database's own word, the row must survive, and the list must show it again.
TEST_F(ParcelNotesTest, ADeleteTheDatabaseRefusesIsShownAndLeavesTheNoteListedAndNothingPending) {
  Store().Close();
  Commit("create exception E_NOTE_TEST 'refused'");
  Commit("create trigger T_NOTE_TEST for PARCELNOTES before delete as begin exception E_NOTE_TEST; end");
  Store().Open();
  TJXParcelNotesManageForm& form = Open();
  Select("call the owner");
  Dialogs.QueueMessageAnswer(mrYes);
  QTest::mouseClick(form.btnDelete, Qt::LeftButton);
  EXPECT_NE(LastMessage().find("refused"), std::string::npos) << LastMessage();
  EXPECT_EQ(Count("RECORDID = 11"), 1);
  const Texts texts = Column(1);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "call the owner"), texts.end()) << "the list is read again";
  // The refused deletion does not wait for a later apply (which the trigger would refuse again).
  EXPECT_NO_THROW(Store().ApplyUpdates());
}

TEST_F(ParcelNotesTest, SaveAndCopyCopiesTheSavedNoteToThePickedParcels) {
  TJXParcelNotesManageForm& form = Open(11);
  // The hook takes the place of the parcel picker. It fills the key lists from a grid model and
  // returns true, as for an accepted choice. The pick form is never shown; only its model is used,
  // and the row count is set before the values go in.
  form.PickParcels = [](IParcelKeyLists& lists) {
    TVNSParcelPickListForm pick;
    pick.Model->SetRecordCount(3);
    pick.Model->SetValue(0, 0, "N-1");
    pick.Model->SetValue(1, 0, "N-2");
    pick.Model->SetValue(2, 0, "N-3");
    lists.SaveFromGrid(*pick.Model);
    return true;
  };
  // The text is edited before copying, so finding the new text on the other parcels proves that
  // the saved version was copied.
  QTest::mouseClick(form.btnEdit, Qt::LeftButton);
  form.memNotes->setPlainText("call the owner again");
  QTest::mouseClick(form.btnSavePlus, Qt::LeftButton);
  // The edited note and its copies on N-2 and N-3 make three. N-1 was picked as well, but it must
  // keep a single note with this text.
  EXPECT_EQ(Count("TEXT = 'call the owner again'"), 3) << LastMessage();
  EXPECT_EQ(Count("TEXT = 'call the owner again' and PARCELNBR = 'N-1'"), 1);
}

}  // namespace

namespace {

// A note's tax year typed by the keys and saved: the notes of a year are
// read with its tax periods, whose codes hold 1940 to 2039 only.
TEST_F(ParcelNotesTest, ATaxYearNoTaxPeriodCanHoldIsRefusedInWordsAndNothingIsStored) {
  TJXParcelNotesManageForm& form = Open();
  struct Case {
    const char* typed;
    bool stored;
  };
  // 1940 and 2039 are the two ends of the accepted range; 1899 and 2100 lie outside it, one on
  // each side.
  const Case cases[] = {{"1899", false}, {"2100", false}, {"1940", true}, {"2039", true}};
  for (const Case& c : cases) {
    QTest::mouseClick(form.btnNew, Qt::LeftButton);
    form.cbCategory->setFocus();
    QTest::keyClicks(form.cbCategory, QStringLiteral("GEN"));
    form.edtTaxYear->setFocus();
    QTest::keyClicks(form.edtTaxYear, QString::fromLatin1(c.typed));
    form.memNotes->setFocus();
    // The year is part of the text, so each case can count its own note, whatever the others
    // stored.
    QTest::keyClicks(form.memNotes, QStringLiteral("year ") + QString::fromLatin1(c.typed));
    QTest::mouseClick(form.btnSave, Qt::LeftButton);
    const std::string where = std::string("TEXT = 'year ") + c.typed + "'";
    if (c.stored) {
      EXPECT_EQ(Count(where), 1) << c.typed << ": " << LastMessage();
      continue;
    }
    EXPECT_EQ(LastMessage().find(std::string(c.typed) +
                                 " cannot be a tax period's year: its two digits stand for 1940 to 2039."),
              0u)
        << LastMessage();
    EXPECT_EQ(Count(where), 0) << c.typed;
    // A refused note leaves the form in its insert. It has to be cancelled before the next round
    // can press New; an accepted save ends the insert by itself.
    QTest::mouseClick(form.btnCancel, Qt::LeftButton);
  }
}

}  // namespace

namespace {

// The tax year is told as the clerk leaves its box, in the rule's words, with
// the text before the typing back and the clerk back in the box.
TEST_F(ParcelNotesTest, ATaxYearNoTaxPeriodCanHoldIsRefusedOnLeavingItsBox) {
  TJXParcelNotesManageForm& form = Open();
  QTest::mouseClick(form.btnNew, Qt::LeftButton);
  // The cases share one insert, so their order matters: a refused year brings back what the box
  // held before. 1899 gives way to the empty box, and 2100 to the 2039 accepted just before.
  const struct {
    const char* Typed;
    const char* Left;  // the box's text after leaving
    bool Refused;
  } cases[] = {{"1899", "", true}, {"2039", "2039", false}, {"2100", "2039", true}, {"1940", "1940", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    const std::size_t messages = Dialogs.Messages().size();
    if (c.Refused) Dialogs.QueueMessageAnswer(mrOk);
    form.edtTaxYear->setFocus();
    // With everything selected, typing replaces the old text. Otherwise 2100 would be added to the
    // 2039 already in the box.
    form.edtTaxYear->selectAll();
    QTest::keyClicks(form.edtTaxYear, QString::fromLatin1(c.Typed));
    QTest::keyClick(form.edtTaxYear, Qt::Key_Tab);
    // Runs the event loop briefly, so that work queued by the change of focus is done before the
    // box is checked.
    QTest::qWait(5);
    EXPECT_EQ(form.edtTaxYear->Text(), c.Left);
    // The count is compared per case and stops the test on a mismatch, because LastMessage could
    // otherwise still return the refusal of an earlier case.
    ASSERT_EQ(Dialogs.Messages().size() - messages, c.Refused ? 1u : 0u);
    if (!c.Refused) continue;
    EXPECT_EQ(LastMessage(),
              std::string(c.Typed) + " cannot be a tax period's year: its two digits stand for 1940 to 2039.");
    EXPECT_EQ(QApplication::focusWidget(), form.edtTaxYear);
  }
}

}  // namespace
