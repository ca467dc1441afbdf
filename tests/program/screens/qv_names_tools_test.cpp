// The names manager and the database optimizer as a clerk opens them from
// QV's File menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "foundation/services/metadata/metadata_services.h"
#include "framework/screens/list_view.h"
#include "framework/screens/small_frames.h"
#include "ground/dbtesting/test_database.h"
#include "parcels/screens/contact_edit_frames.h"
#include "parcels/screens/database_cleanup_form.h"
#include "parcels/screens/parcel_name_form.h"
#include "qv_main_form_fixture.h"
#include "support/framework/screens/ui_test_support.h"
#include "taxrules/rules/names/parser_ini_cache.h"

namespace {

// Works two modal tools from the main form's menu actions, against a database seeded with two
// users and two contacts. Each test logs in with OpenAs and queues a callback with OnNextModal
// before it triggers the action, because the callback is what operates the dialog and ends it. The
// callback sets `opened`; without that flag a dialog that never showed would fail no expectation.
// Outcomes are then read back from the database and the disk rather than from the form, and
// HandledErrors has to stay empty.
class QVNamesToolsTest : public QVMainFormTest {
 protected:
  // The users and two contacts, one of them an orphan.
  void PrepareDatabase() override {
    GivenUser("CLERK", "QV_ADMINS");
    GivenUser("VISITOR", "QV_PUBLIC");
    GrantPrivileges();
    Execute(
        {"insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, SORTNAME, STREETNUMBER, STREETNAME, CITY,"
         " STATE, ZIPCODE, ISSECUREYN, LABELLINE1, LABELLINE2, LABELLINE3) values (9501, 'SMITH', 'ANN',"
         " 'SMITH ANN', '5', 'OAK', 'FLINT', 'MI', '48501', 'N', 'SMITH ANN', '5 OAK', 'FLINT MI 48501')",
         "insert into QV_CONTACTS (CONTACTID, LASTNAME, SORTNAME, ISSECUREYN) values (9502, 'ORPHAN', 'ORPHAN',"
         " 'N')"});
  }
  void SetUp() override {
    QVMainFormTest::SetUp();
    LoadAsQVStartsUp();
    Main->resize(1280, 720);
    Main->show();
    ShowActive(Main.get());
  }
  void TearDown() override {
    // The form goes first, so its destructors run while the parser cache and the base fixture
    // still exist.
    Main.reset();
    FreeParserINICache();
    QVMainFormTest::TearDown();
  }
};

TEST_F(QVNamesToolsTest, AStaffUserFindsEditsAndSavesANameWhileAPublicUserOnlyReads) {
  ASSERT_TRUE(OpenAs("CLERK"));
  bool opened = false;
  OnNextModal([&](QWidget* dialog) {
    // The cast gives null for another kind of dialog. ASSERT_NE then leaves only this lambda, not
    // the test, and `opened` stays false for the check further down.
    auto* form = dynamic_cast<TVNSParcelNameAddEditTransferForm*>(dialog);
    ASSERT_NE(form, nullptr);
    opened = true;
    EXPECT_EQ(form->windowTitle(), "Manage Names");
    form->edtNametoFind->setText("smith");
    // The lower-case text has to find the row stored as SMITH ANN, and the count of 1 shows that
    // ORPHAN is left out.
    QTest::keyClick(form->edtNametoFind, Qt::Key_Return);
    ASSERT_EQ(form->lvNames->topLevelItemCount(), 1);
    ASSERT_TRUE(form->btnEdit->isEnabled());
    SaveScreenshot(form, "manage_names_manage_style");
    form->btnEdit->click();
    form->frameVNSContactsNameEdit->edtSecondName->setText("C/O TRUST");
    form->btnNameSave->click();
    EXPECT_FALSE(form->Editing());
    // The form stays on 9501 after the save, so the edit changed that contact and did not move on
    // to another.
    EXPECT_EQ(form->GetContactid(), 9501);
    form->btnTransferAdd->click();
  });
  Trigger("QVFileManageNamesAction");
  ProcessEvents();
  EXPECT_TRUE(opened);
  EXPECT_EQ(Column("select NAMELINE2 from QV_CONTACTS where CONTACTID = 9501"),
            (std::vector<std::string>{"C/O TRUST"}));
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
  Trigger("FileCloseAction");

  ASSERT_TRUE(OpenAs("VISITOR"));
  // The flag is still true from CLERK's dialog; without the reset the second check would pass even
  // if no dialog opened.
  opened = false;
  OnNextModal([&](QWidget* dialog) {
    auto* form = dynamic_cast<TVNSParcelNameAddEditTransferForm*>(dialog);
    ASSERT_NE(form, nullptr);
    opened = true;
    form->LookupName("SMITH", 0);
    EXPECT_EQ(form->GetContactid(), 9501);
    // A contact is selected by now, so the disabled buttons do not come from an empty selection.
    EXPECT_FALSE(form->btnNew->isEnabled());
    EXPECT_FALSE(form->btnEdit->isEnabled());
    EXPECT_FALSE(form->btnCloneOwner->isEnabled());
    form->btnTransferAdd->click();
  });
  Trigger("QVFileManageNamesAction");
  ProcessEvents();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

TEST_F(QVNamesToolsTest, OptimizeDatabaseBacksUpFirstAndRemovesTheOrphanContact) {
  // The backup names the database by its alias on the server.
  DbAliasService->UpdateAlias("TAX", DatabasePath, true);
  ASSERT_TRUE(OpenAs("CLERK"));
  // Declared outside the callback so that the folder outlives the dialog and can be listed below;
  // its destructor deletes it.
  QTemporaryDir folder;
  bool opened = false;
  OnNextModal([&](QWidget* dialog) {
    auto* form = dynamic_cast<TVNSDatabaseCleanupForm*>(dialog);
    ASSERT_NE(form, nullptr);
    opened = true;
    form->frameBackupPath->SetPathName(folder.path().toStdString());
    // An exception is turned into a failure here, so it does not unwind through the modal loop and
    // the reject below still runs.
    try {
      form->OKButton->click();
    } catch (const std::exception& error) {
      ADD_FAILURE() << error.what();
    }
    // If OK did not accept, the dialog would stay open and the modal loop would never return to
    // the test.
    if (form->result() != QDialog::Accepted) form->reject();
  });
  Trigger("QVFileOptimizeDatabaseAction");
  ProcessEvents();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
  EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.fbk")}).size(), 1);
  bool recorded = false;
  const TQorDbArchives& archives = DbArchiveService->Archives();
  for (int i = 0; i < archives.Count(); ++i)
    recorded =
        recorded || (archives.GetItem(i).AliasName == "TAX" && archives.GetItem(i).Comment == "Pre-Cleanup backup");
  EXPECT_TRUE(recorded) << "the backup carries its comment";
  // count(*) yields one row even when nothing matches, so a removed contact reads as the single
  // string "0".
  EXPECT_EQ(Column("select count(*) from QV_CONTACTS where CONTACTID = 9502"), (std::vector<std::string>{"0"}));
}

}  // namespace
