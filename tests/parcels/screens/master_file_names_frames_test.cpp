/*
 * Checks the frames that show a parcel's current and former names by clicking their buttons and
 * reading back both the screen and the database. The fixture stores four contact links for one
 * parcel, installs a scripted dialog service and an admin rights module, and builds the frame on
 * top of them. A click changes rows, the frame reports it through OnChanged, and the fixture
 * answers by loading the parcel again, so a test sees stored data and not a leftover display.
 * Message answers must be queued before the click that asks for them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "framework/screens/list_view.h"
#include "parcels/rules/parcel_contacts_unit.h"
#include "parcels/screens/master_file_names_frames.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/parcel_fixture.h"
#include "support/taxrules/rules/parser_fixture.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "taxrules/rules/parcels/parcel.h"
#include "ui/widgets/latin1_text.h"

namespace {

using Texts = std::vector<std::string>;

// Parcel P-1: owner contact 101, a PA list name 102, a denial name 103 and
// the property address 104.
class MasterFileNamesFramesTest : public ParcelRulesTest {
 protected:
  // The order matters: rights and contacts must be in place before the frame is built and loaded,
  // and OnChanged is set before the first Load so that no click can happen without a reload behind
  // it.
  void SetUp() override {
    ParcelRulesTest::SetUp();
    // The service that was active before is kept, because TearDown has to put it back for the
    // tests that follow.
    FPreviousDialogs = SetDialogService(&Dialogs);
    Commit("insert into sy_ath_groups_users values ('QV_ADMINS', 'SYSDBA')");
    Rights = std::make_unique<TQorIbxAuthDataModule>(Db(), "qv");
    QorIbxAuthDataModule = Rights.get();
    for (const char* category : {"PA", "DOWNR"})
      Commit(std::string("insert into CONTACTCATEGORIES (CATEGORYCODE, DESCRIPTION, NAMEREQUIREDYN, VERIFYADDRESSYN)"
                         " values ('") +
             category + "', '" + category + "', 'Y', 'N')");
    AddParcel("P-1");
    AddContact("P-1", "OWNER", 101);
    AddContact("P-1", "PA", 102);
    AddContact("P-1", "DOWNR", 103);
    AddContact("P-1", "ADDR", 104);
    // Runs over the contacts stored so far only. A contact added later in a test, such as 105 in
    // the history test, does not get these label lines.
    Commit("update QV_CONTACTS set LABELLINE1 = SORTNAME, LABELLINE2 = '12 MAIN ST'");
    Frame = std::make_unique<TQVMasterFileAssocNamesFrame>();
    Frame->OnChanged = [this] { Load(); };
    Frame->resize(800, 300);
    ShowActive(Frame.get());
    Load();
  }
  // Takes things down in reverse: the frame goes first because it works with the rights module and
  // the database, and the global pointer is cleared before the module it points to is destroyed.
  void TearDown() override {
    Frame.reset();
    QorIbxAuthDataModule = nullptr;
    Rights.reset();
    SetDialogService(FPreviousDialogs);
    ParcelRulesTest::TearDown();
  }
  void Load() { Frame->LoadParcelContacts(*dynamic_cast<TParcel*>(Store().TQvParcels_ByPK("P-1"))); }
  // Gives the rows in display order as CATEGORY:NAME, so one comparison covers order, category and
  // name. A row without a name ends in the colon, as in ADDR: with nothing behind it.
  Texts Listed() const {
    Texts texts;
    for (const auto& row : Frame->Rows()) texts.push_back(row.Category + ":" + row.Name);
    return texts;
  }
  // Selects the first row of the category. FAIL leaves only this helper, so after an unknown
  // category the test itself goes on with the old selection.
  void Select(const std::string& category) {
    for (int i = 0; i < static_cast<int>(Frame->Rows().size()); ++i)
      if (Frame->Rows()[i].Category == category) return Frame->SelectRow(i);
    FAIL() << category;
  }

  TScriptedDialogService Dialogs;
  std::unique_ptr<TQorIbxAuthDataModule> Rights;
  std::unique_ptr<TQVMasterFileAssocNamesFrame> Frame;

 private:
  IDialogService* FPreviousDialogs = nullptr;
};

TEST_F(MasterFileNamesFramesTest, SameAsOwnerLinksTheNameToTheOwnersContactAndDenialNamesAreRefused) {
  // The owner leads and the property address follows, although the address was added last; its
  // name is empty.
  EXPECT_EQ(Listed(), (Texts{"OWNER:SMITH JOHN", "ADDR:", "PA:SMITH JOHN", "DOWNR:SMITH JOHN"}));
  Select("ADDR");
  EXPECT_TRUE(Frame->btnDelete->isHidden());
  EXPECT_TRUE(Frame->btnSameAsOwner->isHidden());
  Select("OWNER");
  EXPECT_EQ(ToLatin1(Frame->btnDelete->text()), "Ow&nership Change");
  QApplication::processEvents();
  SaveScreenshot(Frame.get(), "parcel_current_names");

  Select("DOWNR");
  QApplication::processEvents();
  const QPushButton& remove = *Frame->btnDelete;
  // The button's caption depends on the selected category, so its width has to follow: at least
  // the text plus three wide letters, with the next button starting 10 pixels after its right
  // edge.
  EXPECT_GE(remove.width(), remove.fontMetrics().horizontalAdvance(remove.text() + "MMM"));
  EXPECT_EQ(Frame->btnSameAsOwner->x() - (remove.x() + remove.width()), 10);
  for (QPushButton* button : {Frame->btnEdit, Frame->btnDelete, Frame->btnSameAsOwner}) {
    // Counting before and after each click shows that exactly one message came up, and not that an
    // earlier one is still the last in the list.
    const std::size_t before = Dialogs.Messages().size();
    Dialogs.QueueMessageAnswer(mrOk);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(Dialogs.Messages().size(), before + 1) << ToLatin1(button->text());
    EXPECT_EQ(Dialogs.Messages().back().Message, DenialNamesMessage);
  }
  // Contact 103 is still linked, so neither the delete nor the link to the owner went through
  // behind the message.
  EXPECT_EQ(Lookup("select CONTACTID from PARCELCONTACTS where CATEGORYCODE = 'DOWNR'").value_or(""), "103");

  Select("PA");
  QTest::mouseClick(Frame->btnSameAsOwner, Qt::LeftButton);
  EXPECT_EQ(Lookup("select CONTACTID from PARCELCONTACTS where CATEGORYCODE = 'PA'").value_or(""), "101");
  // The click reloaded the list through OnChanged, so the PA row is selected afresh before its
  // texts and buttons are read.
  Select("PA");
  EXPECT_EQ(Frame->SelectedRow()->Name, "Same as Owner");
  EXPECT_EQ(ToLatin1(Frame->memMailingLabel->toPlainText()), "Same as Owner");
  // Once the link points to contact 101 there is no separate contact to edit and nothing left to
  // link, so both buttons are off.
  EXPECT_FALSE(Frame->btnEdit->isEnabled());
  EXPECT_FALSE(Frame->btnSameAsOwner->isEnabled());
}

TEST_F(MasterFileNamesFramesTest, DeletingTheLastNameOfTheFilteredCategoryReturnsTheFilterToAll) {
  Frame->cbViewTypes->setCurrentText("PA");
  // Loading again applies the PA filter to the list, and the one row left is the one the delete
  // acts on.
  Load();
  EXPECT_EQ(Listed(), (Texts{"PA:SMITH JOHN"}));
  Dialogs.QueueMessageAnswer(mrYes);
  QTest::mouseClick(Frame->btnDelete, Qt::LeftButton);
  EXPECT_EQ(Lookup("select count(*) from PARCELCONTACTS where CATEGORYCODE = 'PA'").value_or(""), "0");
  EXPECT_EQ(ToLatin1(Frame->cbViewTypes->currentText()), "ALL");
  // The three rows are OWNER, ADDR and DOWNR. With the filter still on PA the list would be empty.
  EXPECT_EQ(Listed().size(), 3u);
}

TEST_F(MasterFileNamesFramesTest, AContactSaveOrSameAsOwnerTheDatabaseRefusesIsShownAndChangesNothing) {
  // The contact rules read the name parsers' rules.
  InitializeINIFilename(ParserFixtureFile());
  // The destructor frees the parser cache on each way out of the test, including the early return
  // of a failed ASSERT.
  struct TParsers {
    ~TParsers() { FreeParserINICache(); }
  } parsers;
  struct TCase {
    const char* Name;
    const char* Trigger;
    QPushButton* Button;
  };
  for (const TCase& test :
       {TCase{"contact save", "for QV_CONTACTS before update as begin exception E_NAMES_TEST; end", Frame->btnEdit},
        TCase{"Same As Owner", "for PARCELCONTACTS before update as begin exception E_NAMES_TEST; end",
              Frame->btnSameAsOwner}}) {
    SCOPED_TRACE(test.Name);
    // The store is closed while the exception and trigger are created. After it opens again the
    // parcel is fetched anew by Load, since the frame was filled from the store as it was before.
    Store().Close();
    // The exception has to exist before a trigger can name it, and for the same reason the trigger
    // is dropped first at the end of the round.
    Commit("create exception E_NAMES_TEST 'refused'");
    Commit(std::string("create trigger T_NAMES_TEST ") + test.Trigger);
    Store().Open();
    Load();
    // Joins links and contacts into one text with parts such as PA:102:SMITH JOHN, so a changed
    // link and a changed name would both show up in the comparison.
    const std::string before =
        Lookup(
            "select list(p.CATEGORYCODE || ':' || p.CONTACTID || ':' || c.SORTNAME, ',') from PARCELCONTACTS p"
            " join QV_CONTACTS c on c.CONTACTID = p.CONTACTID")
            .value_or("");
    Select("PA");
    // The contact dialog is left with OK as it came.
    OnNextModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); });
    const std::size_t messages = Dialogs.Messages().size();
    QTest::mouseClick(test.Button, Qt::LeftButton);
    ASSERT_EQ(Dialogs.Messages().size(), messages + 1);
    EXPECT_NE(Dialogs.Messages().back().Message.find("refused"), std::string::npos)
        << Dialogs.Messages().back().Message;
    EXPECT_EQ(Lookup("select list(p.CATEGORYCODE || ':' || p.CONTACTID || ':' || c.SORTNAME, ',') from PARCELCONTACTS p"
                     " join QV_CONTACTS c on c.CONTACTID = p.CONTACTID")
                  .value_or(""),
              before);
    Store().Close();
    Commit("drop trigger T_NAMES_TEST");
    Commit("drop exception E_NAMES_TEST");
    Store().Open();
    Load();
  }
}

TEST_F(MasterFileNamesFramesTest, HistoricNamesListFormerOwnersOnly) {
  // Contact 105 is tied to the parcel only through the history table, so it can appear in the
  // history frame but not among the current names.
  Commit(
      "insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, SORTNAME, CITY, STATE, ZIPCODE, ISSECUREYN)"
      " values (105, 'ADAMS', 'ANN', 'ADAMS ANN', 'LANSING', 'MI', '48933', 'N')");
  Commit(
      "insert into PARCELCONTACTHISTORY (PARCELNBR, CATEGORYCODE, CONTACTID, ENDDATE, LASTEDITDATE, LASTEDITUSER)"
      " values ('P-1', 'OWNER', 105, '2021-01-02', current_timestamp, 'CLERK')");
  TQVMasterFileNamesHistFrame history;
  history.resize(800, 300);
  ShowActive(&history);
  history.LoadParcelContactsHist("P-1");
  ASSERT_EQ(history.lvParcelContactsHistList->topLevelItemCount(), 1) << "current names are not history";
  // The name is put together first name first, unlike the stored sort name ADAMS ANN.
  EXPECT_EQ(ToLatin1(history.lvParcelContactsHistList->topLevelItem(0)->text(1)), "ANN ADAMS");
  EXPECT_EQ(ToLatin1(history.lvParcelContactsHistList->topLevelItem(0)->text(2)), "01/02/2021");
  EXPECT_EQ(ToLatin1(history.memHMailingLabel->toPlainText()), "ANN ADAMS\nLANSING MI 48933");
  EXPECT_GE(history.cbViewHTypes->findText("PA"), 0) << "a category only current names have";
  // History is for reading only, so the buttons must be hidden and disabled as well; a hidden
  // button alone could still be triggered from code.
  for (QPushButton* button : {history.btnEdit, history.btnDelete, history.btnAdd})
    EXPECT_TRUE(!button->isVisible() && !button->isEnabled()) << ToLatin1(button->objectName());
  QApplication::processEvents();
  SaveScreenshot(&history, "parcel_historic_names");
}

}  // namespace
