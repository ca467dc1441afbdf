// File > Export's settlement commands walked in QV as a clerk: the dialog,
// the missing settlement folder created, the archive and the finished dialog.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>

#include "framework/screens/combo_routines.h"
#include "ground/dbtesting/test_database.h"
#include "importexport/screens/create_settlement_form.h"
#include "importexport/screens/settlement_folder_forms.h"
#include "platform/zip/zip_archive.h"
#include "qv_main_form_fixture.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"

namespace {

// The worked example's first bill in unit 010, its owner's contact edited today.
class QVSettlementWalkTest : public QVMainFormTest {
 protected:
  void SetUp() override {
    QVMainFormTest::SetUp();
    UseShippedAppOptions();
    OnTestDatabase([](db::Database& database) { AddWorkedExample(database, 1); });
    GivenParcelsOfTheBills();
    Execute(
        {"insert into TAXUNITS (TAXUNIT, UNITNAME, SUMMERSETTLEMENTYN, COMBINESPECSYN) values "
         "('010', 'ALDEN TOWNSHIP', 'N', 'Y')",
         "execute block as declare contact integer; begin "
         "insert into QV_CONTACTS (CONTACTID, SORTNAME, LASTNAME, FIRSTNAME, STREETNUMBER, STREETNAME, CITY, STATE, "
         "ZIPCODE) values (0, 'SMITH JOHN', 'SMITH', 'JOHN', '123', 'MAIN ST', 'LANSING', 'MI', '48901') "
         "returning CONTACTID into :contact; "
         "insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE) "
         "values (0, '12-345-1', 'OWNER', :contact, ''); end"});
    InitializeINIFilename(std::string(TAX_SOURCE_DIR) + "/resources/nameaddr.ini");
    GivenUser("CLERK", "QV_ADMINS");
    GrantPrivileges();
    Main->resize(1280, 720);
    Main->show();
    ShowActive(Main.get());
  }
  void TearDown() override {
    DropPendingModals();
    Main.reset();
    QVMainFormTest::TearDown();
  }

  // Runs the command: the clerk's default unit 010 preselected (and period W24
  // chosen when shown), Create, the settlement folder created when it is
  // missing; the path the finished dialog shows.
  std::string CreateThroughCommand(const char* command, const char* screenshot, bool folderMissing) {
    std::string caption;
    std::string shownPath;
    OnNextModal([&](QWidget* dialog) {
      auto* form = dynamic_cast<TQVCreateTaxSettlementForm*>(dialog);
      ASSERT_NE(form, nullptr);
      caption = form->windowTitle().toStdString();
      if (form->cbTaxPeriod->isVisible()) SetComboKeyValue(form->cbTaxPeriod, "W24");
      EXPECT_EQ(KeyValueForComboBox(form->cbTaxUnit), "N010") << "the clerk's default unit";
      SaveScreenshot(form, screenshot);
      if (folderMissing)
        OnNextModalOf<TQVFolderNotFoundForm>([](TQVFolderNotFoundForm* folder) { folder->btnCreateIt->click(); });
      OnNextModalOf<TQVCreateSettlementDoneForm>([&](TQVCreateSettlementDoneForm* done) {
        EXPECT_EQ(done->windowTitle().toStdString(), "Create Settlement Files - Finished");
        shownPath = done->edtPath->text().toStdString();
        done->btnClose->click();
      });
      form->btnCreate->click();
    });
    Trigger(command);
    ProcessEvents();
    EXPECT_FALSE(caption.empty()) << "the dialog opened";
    return shownPath;
  }
};

TEST_F(QVSettlementWalkTest, TheSettlementAndNameChangeArchivesAreMadeFromTheFileMenu) {
  ASSERT_TRUE(OpenAs("CLERK"));
  TQvUserOptions().SetDefaultTaxUnit("010");
  const std::string settlement = CreateThroughCommand("QVFileCreateTaxSettlementAction", "qv_create_settlement", true);
  EXPECT_EQ(std::filesystem::path(settlement).filename(), "W24-U010.zip");
  ASSERT_TRUE(std::filesystem::exists(settlement));
  TZipArchive archive(settlement);
  ASSERT_EQ(archive.Count(), 2u);
  EXPECT_EQ(archive.EntryName(0), "TSUMW24.010");
  EXPECT_EQ(archive.ReadEntry(0).substr(0, 34), "12-345-1                SMITH JOHN");

  // The name changes are those of the clerk's default period (User
  // Preferences > General), as the period box is hidden in that mode.
  TQvUserOptions().SetDefaultTaxPeriod("W24");
  const std::string names = CreateThroughCommand("QVFileExportNameChangesAction", "qv_export_name_changes", false);
  EXPECT_EQ(std::filesystem::path(names).filename(), "NAMES010.zip");
  ASSERT_TRUE(std::filesystem::exists(names));
  EXPECT_EQ(TZipArchive(names).EntryName(0), "NAMES.010");
  EXPECT_FALSE(DropPendingModals());
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

}  // namespace
