/*
 * Runs edit dialogs against a real test database to show that Save reaches the table and Cancel
 * drops pending work. The form is built around a rules object, which holds the row being edited;
 * on saving, the rules add the row to the storage's working set, and the commit makes it visible
 * to a separate count. The fixture opens the shared storage on the test database for each test and
 * closes it afterwards. The last test relies on that open storage to see which preference panels
 * are left out.
 */
#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/options/option_files.h"
#include "framework/screens/preference_panels.h"
#include "framework/screens/vns_br_edit_forms.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "sample_binding.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/schema/tax_schema.h"

namespace {

// Saving puts the edited year into the storage's cache of the table.
class TStoredYearRules : public TSampleRules {
 public:
  using TSampleRules::TSampleRules;
  // Fills only the working set and commits nothing itself. The cast requires that the rules were
  // created on a TSampleRow, as both tests do.
  void Save() override {
    const auto& edited = static_cast<const TSampleRow&>(*GetData());
    auto* row = Storage()->AssessmentyearWorking->Add();
    row->SetAssessmentyearid(edited.GetAssessmentyearid());
    row->SetStatecpi(edited.GetStatecpi());
    row->SetLastedituser(edited.GetLastedituser());
    row->SetLasteditdate(edited.GetLasteditdate());
  }
};

// Supplies only the layout and a named edit; moving the year between the row and the edit is left
// to the base form.
class TYearDialog : public TVNSBREditForm {
 public:
  TYearDialog() {
    auto* frame = new TQORUIFrame(pnlClient);
    auto* fields = new QFormLayout(frame);
    edtAssessmentYearID = new QLineEdit(frame);
    edtAssessmentYearID->setObjectName("edtAssessmentYearID");
    fields->addRow("Assessment year:", edtAssessmentYearID);
    (new QVBoxLayout(pnlClient))->addWidget(frame);
  }
  QLineEdit* edtAssessmentYearID;
};

class StorageDialogsTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }
  // The storage unit has to be started before Storage() is used, and the storage pointed at the
  // test database before it is opened.
  void SetUp() override {
    DatabaseTest::SetUp();
    StartStorageUnit();
    db::testing::UseTestDatabase(Storage()->Database(), DatabasePath());
    Storage()->Open();
  }
  // Undoes SetUp in reverse, so the storage is closed before the base fixture tears down the
  // database.
  void TearDown() override {
    Storage()->Close();
    EndStorageUnit();
    DatabaseTest::TearDown();
  }
  // Each call starts a new transaction on the fixture's own connection, so it counts rows that
  // were committed, not rows waiting in the storage's working set. The argument is a complete SQL
  // condition.
  int32_t CommittedYears(const std::string& where) {
    db::Transaction transaction(Db());
    db::Statement count(Db(), "select count(*) as N from ASSESSMENTYEAR where " + where, &transaction);
    count.Execute();
    return count.FieldByName("N").AsInteger();
  }
};

TEST_F(StorageDialogsTest, SaveCommitsTheEditThroughTheUnitOfWorkAndCancelDropsIt) {
  TSampleRow row;
  row.SetAssessmentyearid(2020);
  row.SetStatecpi(Currency::Parse("1.045"));
  row.SetLastedituser("CLERK");
  row.SetLasteditdate(EncodeDate(2026, 12, 1));
  TStoredYearRules rules(&row);
  auto dialog = TQORBREditForm::CreateForBR<TYearDialog>(&rules);
  ASSERT_NE(dialog, nullptr);
  ShowActive(dialog.get());
  QApplication::processEvents();
  dialog->edtAssessmentYearID->setFocus();
  dialog->edtAssessmentYearID->setText("1999");
  dialog->SaveButton->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(row.GetAssessmentyearid(), 1999);
  // The CPI was never touched in the dialog, so finding 1.045 shows that the whole row was saved
  // and not just the edited year.
  EXPECT_EQ(CommittedYears("ASSESSMENTYEARID = 1999 and STATECPI = 1.045"), 1);
  EXPECT_FALSE(Storage()->UpdatesStarted());

  auto second = TQORBREditForm::CreateForBR<TYearDialog>(&rules);
  ShowActive(second.get());
  QApplication::processEvents();
  // Opens an update by hand and leaves a row pending, so that Cancel has something to drop:
  // afterwards no update is running and the working set is empty.
  Storage()->StartUpdates();
  Storage()->AssessmentyearWorking->Add()->SetAssessmentyearid(2001);
  second->CancelButton->click();
  EXPECT_FALSE(Storage()->UpdatesStarted());
  EXPECT_EQ(Storage()->AssessmentyearWorking->Count(), 0);
}

// Two pages; the year sits on the second page, bound by the wizard's own binder.
class TYearWizard : public TVNSBREditWizardForm {
 public:
  TYearWizard() {
    setWindowTitle("New Year");
    AddPage("tabStart", "Start");
    QWidget* page = AddPage("tabYear", "Year");
    edtAssessmentYearID = new QLineEdit(page);
    edtAssessmentYearID->setObjectName("edtAssessmentYearID");
    (new QVBoxLayout(page))->addWidget(edtAssessmentYearID);
  }
  QLineEdit* edtAssessmentYearID;
};

TEST_F(StorageDialogsTest, AnEditWizardBindsThePagesItShowsAndCommitsOnFinish) {
  TSampleRow row;
  row.SetAssessmentyearid(2020);
  row.SetStatecpi(Currency::Parse("1.045"));
  row.SetLastedituser("CLERK");
  row.SetLasteditdate(EncodeDate(2026, 12, 1));
  TStoredYearRules rules(&row);
  auto wizard = TQORBREditForm::CreateForBR<TYearWizard>(&rules);
  ASSERT_NE(wizard, nullptr);
  ShowActive(wizard.get());
  QApplication::processEvents();
  EXPECT_EQ(wizard->GetBusinessRules(), &rules);
  // The edit sits on the second page, so the wizard must move on before the binding can be checked
  // there.
  wizard->NextButton->click();
  QApplication::processEvents();
  // The title is the window's own title joined with the caption of the current page.
  EXPECT_EQ(wizard->windowTitle(), "New Year - Year");
  EXPECT_EQ(wizard->edtAssessmentYearID->text(), "2020");
  wizard->edtAssessmentYearID->setFocus();
  wizard->edtAssessmentYearID->setText("1998");
  wizard->SaveButton->click();
  EXPECT_EQ(wizard->result(), QDialog::Accepted);
  EXPECT_EQ(CommittedYears("ASSESSMENTYEARID = 1998"), 1);
  SaveScreenshot(wizard.get(), "storage_edit_wizard");
}

TEST_F(StorageDialogsTest, TheTraceAndStartupPanelsAreAbsentWhileADatabaseIsOpen) {
  const std::string path = Folder().Path() + "/App.ini";
  AppOptionsFile = std::make_unique<TMavrelIniFile>(path, "App");
  AppOptionsFile->WriteString("Preferences Classes", "Trace", "TQorIbxTracePreferencesPanelForm");
  AppOptionsFile->WriteString("Preferences Classes", "Startup", "TQorStartupPreferencesPanelForm");
  AppOptionsFile->WriteString("Preferences Classes", "Links", "TQorWebsiteLinksPanelForm");
  {
    // Three panels are registered, but with the storage open only Links remains. The inner block
    // destroys the dialog before the options file it was built from is released.
    TQorPreferencesForm dialog;
    ASSERT_EQ(dialog.CategoryTreeView->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.CategoryTreeView->topLevelItem(0)->text(0), "Links");
  }
  AppOptionsFile.reset();
}

}  // namespace
