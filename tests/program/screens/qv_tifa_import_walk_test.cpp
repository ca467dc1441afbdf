// A clerk imports TIFA base values in QV: File > Import > "Import TIFA\DDAS
// | Districts", a comma-separated file from the authority, the trial and
// its findings, Finish. A public user cannot open the wizard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "ground/dbtesting/temp_folder.h"
#include "importexport/screens/tifa_import_form.h"
#include "importexport/screens/zip_extract_frame.h"
#include "qv_main_form_fixture.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/controls/key_value_combo.h"

namespace {

// The worked example's parcels 12-345-1 and 12-345-2 (unit 010), TIFA codes
// TIF1 and DDA1, 12-345-2 already in TIF1.
class QVTifaImportWalkTest : public QVMainFormTest {
 protected:
  // Two bills, their parcels, the TIFAs and the users.
  void PrepareDatabase() override {
    OnTestDatabase([](db::Database& database) { AddWorkedExample(database, 2); });
    // Needs the two bills of the line above, since the parcels are made from them.
    GivenParcelsOfTheBills();
    // The stored base value of 7 for 12-345-2 lets the test tell an update from an insert: after
    // the import that parcel must have one row with the file's 8200.
    Execute({"insert into TAXUNITS (TAXUNIT, UNITNAME) values ('010', 'ALDEN TOWNSHIP')",
             "insert into TIFAS (TIFACODE, DESCRIPTION) values ('TIF1', 'Downtown')",
             "insert into TIFAS (TIFACODE, DESCRIPTION) values ('DDA1', 'Main Street')",
             "insert into PARCELTIFAS (PARCELNBR, TIFACODE, BASEVALUE) values ('12-345-2', 'TIF1', 7)",
             // Parcel numbers of the bills' shape.
             "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
             "('JX.PARCEL.PARCEL_FORMAT', '>99-999-9;1; ', 'Parcel Number Format') matching (OPTIONNAME)"});
    GivenUser("CLERK", "QV_ADMINS");
    GivenUser("VISITOR", "QV_PUBLIC");
    GrantPrivileges();
  }
  void SetUp() override {
    QVMainFormTest::SetUp();
    UseShippedAppOptions();
    std::filesystem::create_directories(Delivery.Path() + "/files");
    std::filesystem::create_directories(Delivery.Path() + "/extract");
    // The stream is a temporary, so the file is closed and complete at the end of the statement;
    // binary mode keeps the \r\n endings as written. Each row tries something different: a quoted
    // amount with a dollar sign and a comma inside, a TIFA code in lower case, and a parcel that
    // does not exist.
    std::ofstream(Delivery.Path() + "/files/tifa-base.csv", std::ios::binary)
        << "12-345-1,TIF1,\"$12,500.00\"\r\n12-345-2,tif1,8200\r\n12-345-9,TIF1,300\r\n";
    Main->resize(1280, 720);
    Main->show();
    ShowActive(Main.get());
  }
  void TearDown() override {
    // A handler that no dialog has used up must not wait for the next test's first dialog.
    DropPendingModals();
    Main.reset();
    QVMainFormTest::TearDown();
  }

  // A member of the fixture, so the folder outlives TearDown and is still there while the main
  // form is destroyed.
  db::testing::TempFolder Delivery;
};

TEST_F(QVTifaImportWalkTest, AClerkImportsTheBaseValuesOfACommaSeparatedFile) {
  ASSERT_TRUE(OpenAs("CLERK"));
  ASSERT_TRUE(Enabled("QVFileImportTIFAAction"));
  std::vector<std::string> pages, findings;
  bool finishAfterTrial = false;
  // Registered before Trigger, which does not return until the wizard closes. The handler only
  // collects titles, findings and the button's state; they are compared after the wizard is gone.
  OnNextModal([&](QWidget* dialog) {
    auto* wizard = dynamic_cast<TJXTIFAImportform*>(dialog);
    ASSERT_NE(wizard, nullptr);
    pages.push_back(wizard->windowTitle().toStdString());
    wizard->frameZipExtract->edtZipLocation->setText(QString::fromStdString(Delivery.Path() + "/files/"));
    // Text set by code causes no loss of focus, so the exit handler is called directly to make the
    // wizard take up the folder.
    wizard->frameZipExtract->edtZipLocationExit();
    wizard->frameZipExtract->SetExtractLocation(Delivery.Path() + "/extract/");
    wizard->cbFileType->SetKeyValue("COMMA");
    wizard->cbTaxUnit->SetKeyValue("010");
    QApplication::processEvents();
    SaveScreenshot(wizard, "qv_tifa_import_setup");
    // Next leaves the setup page and runs the trial, so the title, the findings and the Finish
    // button are read only after it.
    wizard->NextButton->click();
    pages.push_back(wizard->windowTitle().toStdString());
    // Joins the parcel number in column 0 with the message in column 3, which gives one line per
    // finding.
    for (int i = 0; i < wizard->lvFindings->topLevelItemCount(); ++i)
      findings.push_back(wizard->lvFindings->topLevelItem(i)->text(0).toStdString() + " " +
                         wizard->lvFindings->topLevelItem(i)->text(3).toStdString());
    // Read before Finish is clicked, to show that one faulty row does not block the import of the
    // others.
    finishAfterTrial = wizard->FinishButton->isEnabled();
    SaveScreenshot(wizard, "qv_tifa_import_preview");
    // Queued first, because the question is asked during the click on Finish.
    Dialogs.QueueMessageAnswer(mrYes);  // import the rows without errors
    wizard->FinishButton->click();
    if (wizard->isVisible()) wizard->reject();
  });
  Trigger("QVFileImportTIFAAction");
  ProcessEvents();
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
  EXPECT_EQ(pages, (std::vector<std::string>{"TIFA Roll Import - Import Setup", "TIFA Roll Import - Preview"}));
  EXPECT_EQ(findings, std::vector<std::string>{"12-345-9 Parcel not found in tax unit 010"});
  EXPECT_TRUE(finishAfterTrial);
  // The quoted "$12,500.00" is stored as 12500.00, "tif1" is matched to TIF1, the old 7 is
  // replaced by 8200.00, and the unknown 12-345-9 leaves no row.
  EXPECT_EQ(Column("select PARCELNBR || '=' || TIFACODE || ':' || cast(BASEVALUE as numeric(18, 2)) from PARCELTIFAS "
                   "order by PARCELNBR"),
            (std::vector<std::string>{"12-345-1=TIF1:12500.00", "12-345-2=TIF1:8200.00"}));
  EXPECT_EQ(Column("select count(*) from IMP_BATCH"), std::vector<std::string>{"0"}) << "the batch is removed";
}

TEST_F(QVTifaImportWalkTest, APublicUserCannotOpenTheWizard) {
  ASSERT_TRUE(OpenAs("VISITOR"));
  // The action itself is disabled for a user of QV_PUBLIC, so there is no wizard to handle.
  EXPECT_FALSE(Enabled("QVFileImportTIFAAction"));
}

}  // namespace
