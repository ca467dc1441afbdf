// The two preference dialogs: their trees by the user's rights, Apply keeping
// a report panel's place, and a failing page named with the dialog kept open.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "admin/rules/report_panel_place.h"
#include "admin/screens/preference_dialogs.h"
#include "admin/screens/text_panels.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_files.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/form_panel.h"
#include "support/foundation/services/security_database.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/controls/layout_routines.h"
#include "ui/widgets/forms/form_classes.h"

namespace {

// A report panel as the report-assignment page will be: a type and a task combo.
class TStandInReportPanel : public TQorCategoryDetailPanelForm, public IReportPanelPlace {
 public:
  // Counts every construction, so a test can prove that a panel was made anew; comparing pointers
  // would not do, since a new object may get the freed one's address.
  static inline int Made = 0;
  TStandInReportPanel() {
    ++Made;
    auto* layout = new QVBoxLayout(this);
    // Walks over the addresses of the two members, so this loop is what sets cbType and cbTask.
    // Four items leave room for indexes 1 and 2, which differ from the 0 a freshly filled combo
    // shows.
    for (QComboBox** combo : {&cbType, &cbTask}) {
      *combo = new QComboBox(this);
      (*combo)->addItems({"one", "two", "three", "four"});
      layout->addWidget(*combo);
    }
  }
  TReportPanelPlace SavePlace() const override {
    TReportPanelPlace place;
    place.TypeIndex = cbType->currentIndex();
    place.TaskIndex = cbTask->currentIndex();
    return place;
  }
  void RestorePlace(const TReportPanelPlace& place) override {
    cbType->setCurrentIndex(place.TypeIndex);
    cbTask->setCurrentIndex(place.TaskIndex);
  }
  QComboBox* cbType;
  QComboBox* cbTask;
};

// A page whose Apply fails while Failing is set.
class TFailingPanel : public TQorCategoryDetailPanelForm {
 public:
  // Static because the page is made by the registered factory, out of the test's reach; the test
  // turns the failure off here between two OK clicks.
  static inline bool Failing = true;
  static inline int Applied = 0;
  void ApplyUpdates() override {
    if (Failing) throw std::runtime_error("the store refused");
    ++Applied;
  }
};

// Gives the nodes in tree order, a parent before its children, each by its dotted path: Users
// under Security becomes "Security.Users". One vector comparison thus checks presence, order and
// nesting.
std::vector<std::string> NodeNames(const QTreeWidget* tree) {
  std::vector<std::string> names;
  // The iterator takes only a non-const tree, hence the cast; the loop just reads names.
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
    names.push_back(GetFullNodeName(*it, "."));
  return names;
}

// Each test must call LogIn before it builds a dialog, because the tree depends on the rights of
// the user logged in.
class PreferenceDialogsTest : public SecurityDatabaseTest {
 protected:
  void SetUp() override {
    // The former service and handler are kept for TearDown; the handler set here captures the
    // fixture and must not outlive it.
    FPrevious = SetDialogService(&Dialogs);
    FHandler = SetApplicationExceptionHandler([this](const std::exception& error) { Errors.push_back(error.what()); });
    AppOptionsFile = std::make_unique<TMavrelIniFile>(Folder.File("QV.INI"), "App");
    // Each pair is a dotted node path and a value that starts with the form class to show there.
    const char* lines[][2] = {
        {"Metadata", "TQORNoMetaDataNodePanelForm,100"},
        {"Security", "TQorNoSecurityNodePanelForm,200"},
        {"Security.Users", "TQorIbxAuthUserPanelForm,210"},
        {"Application Configuration", "TVNSApplicationConfigPanelform,300"},
        {"QV Configuration", "TQVNoConfigPanelForm,400"},
        {"Reports", "TVNSSysPrefReportPanelForm,500"},
    };
    for (const auto& line : lines) AppOptionsFile->WriteString("SystemPrefs", line[0], line[1]);
    // Membership in QV_ADMINS is what sets CLERK apart in the tree test.
    Execute({"insert into sy_ath_users values ('CLERK', 'Cora', 'Clerk')",
             "insert into sy_ath_groups_users values ('QV_ADMINS', 'CLERK')"});
  }
  void TearDown() override {
    // The global points at the object Rights owns, so it is cleared first; Rights then goes before
    // the connection it was made on.
    QorIbxAuthDataModule = nullptr;
    Rights.reset();
    Connection.reset();
    AppOptionsFile.reset();
    SetApplicationExceptionHandler(FHandler);
    SetDialogService(FPrevious);
  }

  // May be called again within a test: the former login is taken down in TearDown's order before
  // the new one is built.
  void LogIn(const std::string& user) {
    QorIbxAuthDataModule = nullptr;
    Rights.reset();
    Connection = Connect(user);
    Rights = Module(*Connection, [](db::Database&) { return nullptr; });
    QorIbxAuthDataModule = Rights.get();
  }

  TScriptedDialogService Dialogs;
  std::vector<std::string> Errors;
  std::unique_ptr<db::Database> Connection;
  std::unique_ptr<TQorIbxAuthDataModule> Rights;

 private:
  IDialogService* FPrevious = nullptr;
  TQorExceptionHandler FHandler;
};

TEST_F(PreferenceDialogsTest, TheSystemTreeShowsWhatTheUsersRightsPermit) {
  LogIn("SYSDBA");
  {
    TQVSystemPreferencesForm dialog;
    EXPECT_EQ(dialog.windowTitle(), "System Preferences");
    EXPECT_FALSE(dialog.btnApply->isHidden());
    // Of the six configured pages SYSDBA gets these three; CLERK gets exactly the other three
    // below.
    EXPECT_EQ(NodeNames(dialog.CategoryTreeView), (std::vector<std::string>{"Metadata", "Security", "Security.Users"}));
    EXPECT_FALSE(dialog.CategoryTreeView->topLevelItem(0)->isExpanded()) << "Metadata starts collapsed";
    EXPECT_TRUE(dialog.CategoryTreeView->topLevelItem(1)->isExpanded());
    dialog.CategoryTreeView->setCurrentItem(dialog.CategoryTreeView->topLevelItem(1));
    auto* page = dynamic_cast<TQorTextPanelForm*>(dialog.FormPanel->Form());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->lblPanelCaption->text(), "Security Configuration");
    dialog.resize(700, 460);
    dialog.show();
    SaveScreenshot(&dialog, "system_preferences_security");
    // The first dialog closes and leaves its scope before the next LogIn replaces the rights it
    // was opened under.
    dialog.CancelButton->click();
  }
  LogIn("CLERK");
  TQVSystemPreferencesForm dialog;
  EXPECT_EQ(NodeNames(dialog.CategoryTreeView),
            (std::vector<std::string>{"Application Configuration", "QV Configuration", "Reports"}));
  const char* titles[] = {"Application Configuration", "QV Configuration", "Reports"};
  for (int i = 0; i < 3; ++i) {
    dialog.CategoryTreeView->setCurrentItem(dialog.CategoryTreeView->topLevelItem(i));
    auto* page = dynamic_cast<TQorTextPanelForm*>(dialog.FormPanel->Form());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->lblPanelCaption->text(), titles[i]);
  }
  EXPECT_TRUE(Errors.empty());
}

TEST_F(PreferenceDialogsTest, ApplyReturnsAReportPanelToItsTypeAndTask) {
  LogIn("SYSDBA");
  const TFormClassRegistration standIn(
      "TStandInReportPanel", [] { return std::make_unique<TStandInReportPanel>(); }, [] { return true; });
  // Drops the fixture's pages, so the one written next is the single child of the single top node,
  // reached by index below.
  AppOptionsFile->EraseSection("SystemPrefs");
  AppOptionsFile->WriteString("SystemPrefs", "Reports.Reports Assignment", "TStandInReportPanel,510");
  TQVSystemPreferencesForm dialog;
  dialog.CategoryTreeView->setCurrentItem(dialog.CategoryTreeView->topLevelItem(0)->child(0));
  auto* shown = dynamic_cast<TStandInReportPanel*>(dialog.FormPanel->Form());
  ASSERT_NE(shown, nullptr);
  shown->cbType->setCurrentIndex(1);
  shown->cbTask->setCurrentIndex(2);
  // Taken just before Apply, so the count must rise by exactly one. The pointer in shown is not
  // used after the click, since Apply replaces that panel.
  const int made = TStandInReportPanel::Made;
  dialog.btnApply->click();
  auto* remade = dynamic_cast<TStandInReportPanel*>(dialog.FormPanel->Form());
  ASSERT_NE(remade, nullptr);
  EXPECT_EQ(TStandInReportPanel::Made, made + 1) << "Apply makes the panel anew";
  EXPECT_EQ(remade->cbType->currentIndex(), 1);
  EXPECT_EQ(remade->cbTask->currentIndex(), 2);
}

TEST_F(PreferenceDialogsTest, AFailingPageIsNamedAndTheDialogStaysOpenUntilASecondOk) {
  LogIn("SYSDBA");
  const TFormClassRegistration failing(
      "TFailingPanel", [] { return std::make_unique<TFailingPanel>(); }, [] { return true; });
  // The last part of the path, "Store", is the node's text; it finds the node below and is the
  // prefix expected on the error.
  AppOptionsFile->WriteString("SystemPrefs", "Security.Store", "TFailingPanel,250");
  TQVSystemPreferencesForm dialog;
  for (QTreeWidgetItemIterator it(dialog.CategoryTreeView); *it; ++it)
    if ((*it)->text(0) == "Store") dialog.CategoryTreeView->setCurrentItem(*it);
  dialog.show();
  TFailingPanel::Applied = 0;
  dialog.OkButton->click();
  EXPECT_EQ(Errors, std::vector<std::string>{"Store: the store refused"});
  EXPECT_TRUE(dialog.isVisible());
  // With the cause gone, the same open dialog accepts a second OK. Applied counts only calls that
  // got past the throw, so 1 means one successful apply.
  TFailingPanel::Failing = false;
  dialog.OkButton->click();
  EXPECT_EQ(TFailingPanel::Applied, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
