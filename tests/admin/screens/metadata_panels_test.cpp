// The Metadata pages of the System Preferences over the metadata services of
// this computer's server.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "admin/screens/metadata_panels.h"
#include "admin/screens/preference_dialogs.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/metadata/admin_password_store.h"
#include "foundation/services/metadata/db_alias_service.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_files.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/form_panel.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"
#include "support/foundation/services/metadata_fixture.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

// The tests run with a scripted dialog service in place of the real one: a message the panel
// raises takes its answer from a queue filled beforehand and can be read back from
// Dialogs.Messages().
class MetadataPanelsTest : public MetadataTest {
 protected:
  void SetUp() override {
    MetadataTest::SetUp();
    FPrevious = SetDialogService(&Dialogs);
    AssignLocalDefaults();
  }
  void TearDown() override {
    SetDialogService(FPrevious);
    MetadataTest::TearDown();
  }

  // An existing database file of the data folder.
  std::string DatabaseFile(const char* name) const {
    // The name is joined to DataFolder() with no separator of its own. Opening the stream is what
    // creates the file; it stays zero bytes long, and a second call with the same name would empty
    // the file again.
    const std::string path = DataFolder() + name;
    std::ofstream(path) << "";
    return path;
  }

  // The caller owns the panel, so it is destroyed when the test body ends, before TearDown puts
  // the former dialog service back.
  template <class TPanel>
  std::unique_ptr<TPanel> Shown() {
    auto panel = std::make_unique<TPanel>();
    panel->resize(520, 380);
    panel->SetupAsPreferenceForm();
    panel->show();
    return panel;
  }

  static std::string StoredPath(const std::string& alias) {
    DbAliasService->ReloadAliases();
    return DbAliasService->AliasExists(alias, true) ? DbAliasService->AliasPath(alias) : "<none>";
  }

  // Sets the text on the item itself, without opening an editor; the grid's change signal goes out
  // from here, so the panel's check of the edit runs inside this call. The item must exist, as
  // item() gives null for a cell that has none.
  static void SetCell(QTableWidget* grid, int row, int column, const std::string& text) {
    grid->item(row, column)->setText(ToQString(text));
  }

  TScriptedDialogService Dialogs;

 private:
  IDialogService* FPrevious = nullptr;
};

TEST_F(MetadataPanelsTest, AliasesAreRenamedAddedAndDeletedOnlyAtApply) {
  const std::string first = DatabaseFile("first.fdb"), second = DatabaseFile("second.fdb");
  // Both aliases start on first.fdb, so that the second.fdb found for BRAVO at the end can only
  // come from the line added below.
  DbAliasService->UpdateAlias("ALPHA", first, true);
  DbAliasService->UpdateAlias("BRAVO", first, true);
  DbAliasService->ReloadAliases();
  auto panel = Shown<TQorMavrelMetadataDbAliasesPanelForm>();
  QTableWidget* grid = panel->cxgAliases;
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_TRUE(panel->btnBrowse->isEnabled()) << "the server is this computer";

  // A blank alias is refused and the cell keeps its text.
  Dialogs.QueueMessageAnswer(mrOk);
  // Two blanks, not an empty text: a name made of blanks alone counts as blank too. The answer has
  // to be queued first, as the message comes up inside this call.
  SetCell(grid, 0, 0, "  ");
  EXPECT_EQ(Dialogs.Messages().back().Message, "Alias cannot be blank.");
  EXPECT_EQ(grid->item(0, 0)->text(), "ALPHA");

  // ALPHA renamed keeps ALPHA; BRAVO deleted and added back with another path.
  SetCell(grid, 0, 0, "ALPHA2");
  // DeleteClick works on the current row, so BRAVO's row is made current first. With that row gone
  // the new line lands at row 1 again.
  grid->setCurrentCell(1, 0);
  panel->DeleteClick();
  panel->NewClick();
  EXPECT_EQ(grid->item(1, 0)->text(), TQorMavrelMetadataDbAliasesPanelForm::NewAliasText);
  SetCell(grid, 1, 0, "BRAVO");
  SetCell(grid, 1, 1, second);
  SaveScreenshot(panel.get(), "metadata_aliases_panel");
  EXPECT_EQ(StoredPath("ALPHA2"), "<none>") << "nothing is stored before Apply";
  // Both paths name files made above, which is what lets the lines pass; the next test shows the
  // refusal.
  ASSERT_TRUE(panel->ValidateUpdates());
  panel->ApplyUpdates();
  EXPECT_EQ(StoredPath("ALPHA"), first);
  EXPECT_EQ(StoredPath("ALPHA2"), first);
  // BRAVO is deleted and added within one Apply, so the addition has to win over the deletion.
  EXPECT_EQ(StoredPath("BRAVO"), second);
}

TEST_F(MetadataPanelsTest, APathThatIsNoFileIsRefusedWithTheAlias) {
  auto panel = Shown<TQorMavrelMetadataDbAliasesPanelForm>();
  panel->NewClick();
  // The data folder exists but is a folder, so a path that merely exists is not enough. The alias
  // cell keeps its starting text, which is why the message quotes "<New Alias>".
  SetCell(panel->cxgAliases, 0, 1, DataFolder());
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(panel->ValidateUpdates());
  EXPECT_EQ(Dialogs.Messages().back().Message,
            "The Server Path for Alias \"<New Alias>\" must point to an existing file. It cannot be set to a UNC "
            "path or a relative path.");
}

TEST_F(MetadataPanelsTest, AnAliasWithoutArchivesShowsOneEmptyRow) {
  DbAliasService->UpdateAlias("ALPHA", DatabaseFile("first.fdb"), true);
  DbAliasService->ReloadAliases();
  auto panel = Shown<TQorMavrelMetadataDbArchivesPanelForm>();
  EXPECT_EQ(panel->cbAliases->currentText(), "ALPHA");
  // A count of one does not mean that there is an archive: the placeholder row is told from a real
  // one by its empty text.
  ASSERT_EQ(panel->lvArchives->topLevelItemCount(), 1);
  EXPECT_EQ(panel->lvArchives->topLevelItem(0)->text(0), "");
  // isVisible() is false for the children of a window not shown, so this check has a meaning only
  // because Shown() has shown the panel.
  EXPECT_FALSE(panel->btnDelete->isVisible());
  SaveScreenshot(panel.get(), "metadata_archives_panel");
}

TEST_F(MetadataPanelsTest, AnInvalidUpdatesFolderIsRefusedWithItsMessage) {
  auto panel = Shown<TQorMavrelMetadataDbFoldersPanelForm>();
  // The other three settings get a good folder first, so that the single message counted below can
  // only be about Updates.
  for (QLineEdit* edit : {panel->edtAliases, panel->edtArchives, panel->edtReports})
    edit->setText(ToQString(DataFolder()));
  panel->edtUpdates->setText("relative/updates");
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(panel->ValidateUpdates());
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message,
            "The \"Updates\" setting must point to an existing folder.  Update paths must be specified in UNC format "
            "(\\\\server\\share\\folder) or Absolute format (c:\\temp).");
  // The same panel is checked again after its refusal. No answer is queued, as a good folder
  // raises no message.
  panel->edtUpdates->setText(ToQString(DataFolder()));
  EXPECT_TRUE(panel->ValidateUpdates());
  SaveScreenshot(panel.get(), "metadata_folders_panel");
}

TEST_F(MetadataPanelsTest, TheAdministratorsPasswordGoesOnlyToTheUsersOwnFile) {
  const std::string password = "Long-Admin-Password-42";
  auto panel = Shown<TQorMavrelMetadataSysdbaPanelForm>();
  EXPECT_EQ(panel->lblKept->text(), "No password is kept for this server.");
  panel->edtPassword->setText(ToQString(password));
  EXPECT_EQ(panel->edtPassword->echoMode(), QLineEdit::Password);
  panel->ApplyUpdates();
  EXPECT_EQ(KeptAdminPassword("localhost"), password);
  struct stat status {};
  ASSERT_EQ(stat(AdminPasswordFileName().c_str(), &status), 0);
  // st_mode holds the kind of file as well; the mask leaves the nine permission bits, so a regular
  // file's 0100600 becomes 0600: read and write for the owner, nothing for the group and others.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(panel->edtPassword->text(), "") << "a kept password is never shown";
  EXPECT_NE(panel->lblKept->text().indexOf("A password is kept"), -1);
  SaveScreenshot(panel.get(), "metadata_sysdba_panel");

  // An empty box keeps what is kept; the metadata database holds none.
  panel->ApplyUpdates();
  EXPECT_EQ(KeptAdminPassword("localhost"), password);
  db::Database metadata;
  db::testing::UseTestDatabase(metadata, DataFolder() + "mavrel_metadata.fdb");
  metadata.Connect();
  db::Transaction transaction(metadata);
  // coalesce turns a null into an empty text, so a column never filled and one holding an empty
  // text both read as no password.
  db::Statement query(metadata, "select coalesce(FIREBIRD_SYSDBA_PASSWORD, '') from OS_OPTIONS", &transaction);
  for (query.Execute(); !query.Eof(); query.Next()) EXPECT_EQ(query.Fields(0).AsString(), "");
}

TEST_F(MetadataPanelsTest, AFailedStoreIsShownAndKeepsTheDialogOpen) {
  std::vector<std::string> errors;
  // The handler refers to the local list of errors, so the former handler has to be back before
  // this test returns.
  const TQorExceptionHandler previous =
      SetApplicationExceptionHandler([&errors](const std::exception& error) { errors.push_back(error.what()); });
  // The password file cannot be written where a folder stands.
  ForgetAdminPassword("localhost");
  // A folder cannot be opened for writing as a file, so the store is bound to fail. The kept
  // password is forgotten first because a file at this path would stand in the way of the folder.
  std::filesystem::create_directories(AdminPasswordFileName());
  const TFormClassEntry registered = RegisteredFormClass("TQorMavrelMetadataSysdbaPanelForm");
  // The same factory is registered again with a permit that says yes, so the page opens whatever
  // rights the test has; the former entry is put back at the end.
  RegisterFormClass("TQorMavrelMetadataSysdbaPanelForm", registered.Factory, [] { return true; });
  AppOptionsFile = std::make_unique<TMavrelIniFile>(ConfigFolder() + "QV.INI", "App");
  // The part of the key before the dot gives the category and the rest the page, found below as
  // the first child of the first tree item. The page's name also opens the error text. The entry
  // must be there before the dialog is built.
  AppOptionsFile->WriteString("SystemPrefs", "Metadata.System Database Administrator",
                              "TQorMavrelMetadataSysdbaPanelForm,140");
  {
    TQVSystemPreferencesForm dialog;
    dialog.CategoryTreeView->expandAll();
    dialog.CategoryTreeView->setCurrentItem(dialog.CategoryTreeView->topLevelItem(0)->child(0));
    auto* page = dynamic_cast<TQorMavrelMetadataSysdbaPanelForm*>(dialog.FormPanel->Form());
    ASSERT_NE(page, nullptr);
    page->edtPassword->setText("Secret99");
    dialog.show();
    dialog.OkButton->click();
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with these words. What follows them is left open and shown if the check fails.
    EXPECT_EQ(errors[0].rfind("System Database Administrator: Cannot write", 0), 0u) << errors[0];
    EXPECT_TRUE(dialog.isVisible());
    dialog.CancelButton->click();
  }
  AppOptionsFile.reset();
  RegisterFormClass("TQorMavrelMetadataSysdbaPanelForm", registered.Factory, registered.Permits);
  SetApplicationExceptionHandler(previous);
}

}  // namespace
