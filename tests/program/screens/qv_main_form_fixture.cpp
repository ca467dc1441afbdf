/*
 * Runs QV's main window in tests without a user: log-ins come from a queue, and screens can be
 * swapped for stubs that record what they are given. SetUp makes the window first, because the
 * administrator's upgrade runs through its own File Open action, then prepares or copies the
 * suite's database and holds connections to it. Tests drive the window by action name and read its
 * menus and lists back. TearDown releases the window and the connections and restores the replaced
 * form classes before the base fixture ends.
 */
#include "qv_main_form_fixture.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/storage/storage_access.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/options/option_upgrade_script.h"
#include "framework/screens/category_detail_form.h"
#include "framework/screens/form_panel.h"
#include "framework/screens/tool_window_host.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "taxperiods/screens/tax_roll_setup_form.h"
#include "taxperiods/screens/tax_roll_setup_quick_search_form.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "taxrules/rules/payments/tax_receipt_payments.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

std::vector<std::string> TStubScreen::Made;

// Each call uses up one queued answer. An empty queue acts as a cancelled dialog, and so does a
// queued empty list, which returns false but is still removed.
bool TScriptedQVMainForm::ShowLogInDialog(TStringList& params, bool) {
  params.Clear();
  if (LogIns.empty()) return false;
  params = LogIns.front();
  LogIns.pop_front();
  return params.Count() > 0;
}

TStubScreen::TStubScreen(std::string className) : ClassName(std::move(className)) {
  setWindowTitle(ToQString(ClassName));
  Made.push_back(ClassName);
}

void TStubScreen::SetQORParams(const QORStringParams& params) {
  // Each parameter is kept as one "name=value" string, in the order given, so a test can compare
  // the whole vector.
  for (int i = 0; i < params->GetCount(); ++i)
    Params.push_back(params->GetName(i) + "=" + params->GetValueFromIndex(i));
}

void QVMainFormTest::SetUp() {
  MainFormTest::SetUp();
  // The base fixture's own window goes before QV's is made.
  Window.reset();
  StartStorageUnit();
  TStubScreen::Made.clear();
  Main = std::make_unique<TScriptedQVMainForm>();
  Main->ScriptFolder = Scripts.Path();
  Main->AppCode = "qv";
  Main->SuiteCodeOverride = "test";
  StartPreparedDatabase();
  // The keepers connect only now, since StartPreparedDatabase may overwrite the file at
  // DatabasePath.
  db::testing::UseTestDatabase(FKeeper, DatabasePath);
  FKeeper.Connect();
  db::testing::UseTestDatabase(FMetadataKeeper, DataFolder() + "mavrel_metadata.fdb");
  FMetadataKeeper.Connect();
}

void QVMainFormTest::StartPreparedDatabase() {
  // Static, so the folder and the copies in it outlast the single test and serve the suite's later
  // ones.
  static db::testing::TempFolder kept;
  std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
  // Parameterised suites have a slash in their name, which a path would read as a folder:
  // "Sizes/PayTest" becomes "Sizes_PayTest.fdb".
  std::replace(suite.begin(), suite.end(), '/', '_');
  const std::string copy = kept.File(suite + ".fdb");
  if (std::filesystem::exists(copy)) {
    std::filesystem::copy_file(copy, DatabasePath, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  BringDatabaseUpToDate();
  PrepareDatabase();
  // A database whose preparation failed is not kept, so the suite's next test finds no copy and
  // prepares it again.
  if (!::testing::Test::HasFailure()) std::filesystem::copy_file(DatabasePath, copy);
}

void QVMainFormTest::BringDatabaseUpToDate() {
  // The answer must be queued before the log-in, because the question comes up while the File Open
  // action is still running.
  Dialogs.QueueMessageAnswer(mrYes);
  OpenAs("SYSDBA");
  Trigger("FileCloseAction");
}

void QVMainFormTest::ShowMainAsAtStartUp(int width, int height) {
  Main->resize(width, height);
  Main->show();
  ShowActive(Main.get());
  SetQorMainWindow(Main.get());
}

void QVMainFormTest::TearDown() {
  // The global pointer is cleared before the window is destroyed, or it would be left dangling.
  SetQorMainWindow(nullptr);
  Main.reset();
  ProgramPayList().reset();
  FKeeper.Disconnect();
  FMetadataKeeper.Disconnect();
  for (const auto& [name, entry] : FReplaced) {
    // An empty factory means the name had no registration before GivenScreens, so it is removed
    // instead of restored.
    if (entry.Factory)
      RegisterFormClass(name, entry.Factory, entry.Permits);
    else
      UnregisterFormClass(name);
  }
  EndStorageUnit();
  MainFormTest::TearDown();
}

bool QVMainFormTest::OpenAs(const std::string& user) {
  // Triggering the action runs its handler at once, so the answer has to be in the queue
  // beforehand.
  Main->LogIns.push_back(LogIn(user));
  Trigger("FileOpenAction");
  return Main->DatabaseConnected();
}

void QVMainFormTest::Trigger(const char* action) {
  // The action is looked up by object name and must exist, as the result is used without a null
  // check.
  Main->findChild<QAction*>(action)->trigger();
}

bool QVMainFormTest::Enabled(const char* action) const {
  return Main->findChild<QAction*>(action)->isEnabled();
}

QAction* QVMainFormTest::ReportsEntry(const std::string& caption) const {
  // The caption must match the action's whole text, including any mnemonic ampersand.
  for (QAction* action : Main->ReportsMenu->actions())
    if (action->text().toStdString() == caption) return action;
  return nullptr;
}

void QVMainFormTest::GivenScreens(const std::vector<std::string>& classNames) {
  for (const std::string& name : classNames) {
    // The earlier registration is saved before the stub takes its place; TearDown restores from
    // this list.
    FReplaced.emplace_back(name, RegisteredFormClass(name));
    // The name is captured by value because the factory is called long after the loop variable is
    // gone.
    RegisterFormClass(name, [name] { return std::unique_ptr<QDialog>(new TStubScreen(name)); });
  }
}

std::vector<std::string> QVMainFormTest::Items(const char* listName) const {
  std::vector<std::string> items;
  auto* list = Main->findChild<QListWidget*>(listName);
  for (int i = 0; i < list->count(); ++i) items.push_back(ToLatin1(list->item(i)->text()));
  return items;
}

namespace {

std::string FileText(const std::string& path) {
  // Read as binary so that texts compare byte for byte; a file that can't be opened gives an empty
  // string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

void QVMainFormTest::LoadAsQVStartsUp() const {
  UseShippedAppOptions();
  InitializeINIFilename(std::string(TAX_SOURCE_DIR) + "/resources/nameaddr.ini");
}

void QVMainFormTest::SearchTaxRollSetup(TQVTaxRollSetUpForm* screen, const char* season, const char* year) {
  // A failed assertion returns from this function only, so the calling test goes on unless it
  // checks for failure itself.
  ASSERT_NE(screen, nullptr);
  auto* search = dynamic_cast<TQVTaxRollSetUpQuickSearchForm*>(screen->QuickSearchForm());
  ASSERT_NE(search, nullptr);
  search->cbSeason->setEditText(QString::fromLatin1(season));
  search->cbYear->setEditText(QString::fromLatin1(year));
  search->btnSearch->click();
  ProcessEvents();
}

void QVMainFormTest::UseShippedAppOptions() const {
  // The script writes the file once a statement, hundreds of writes; what it
  // made of the same file is kept for the program's later tests and written
  // whole (renamed into place, so the option file reads it anew).
  static std::string before, after;
  const std::string path = AppOptionsFile->FileName();
  const std::string current = FileText(path);
  // The kept result is used only if the file now holds exactly the bytes the script last started
  // from. Any other content runs the script again and replaces the kept pair.
  if (!after.empty() && current == before) {
    const std::string staged = path + ".shipped";
    std::ofstream(staged, std::ios::binary | std::ios::trunc) << after;
    // The staged file is newly created with default permissions, so it takes those of the file it
    // is about to replace.
    std::filesystem::permissions(staged, std::filesystem::status(path).permissions());
    std::filesystem::rename(staged, path);
    return;
  }
  ApplyOptionUpgradeScript(*AppOptionsFile, std::string(TAX_SOURCE_DIR) + "/schema/options/App.ism");
  before = current;
  after = FileText(path);
}

void QVMainFormTest::GrantPrivileges() const {
  // The query yields SQL statements as text, one a row, and these are then executed.
  Execute(Column("select SQL_LINE from SY_ATH_PRIVILEGE_GRANTS"));
}

void QVMainFormTest::GivenPayListTables() const {
  Execute(
      {"insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, CASHDRAWERYN, "
       "INHERENTYN, PAYMENTCATEGORYID) values (1, 'CASH', 'Cash', 'Y', 'N', 1)",
       "insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, CASHDRAWERYN, "
       "INHERENTYN, PAYMENTCATEGORYID) values (2, 'CHK', 'Check', 'N', 'N', 1)",
       // Parcel numbers of the bills' shape.
       "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
       "('JX.PARCEL.PARCEL_FORMAT', '>99-999-9;1; ', 'Parcel Number Format') matching (OPTIONNAME)"});
}

void QVMainFormTest::GivenParcelsOfTheBills() const {
  // The bills must be in place first: the rows are selected from TAXBILLS, so an empty table gives
  // no parcels. Number, unit and owner come from the bill, and its id serves as UNIQUEID; the rest
  // are fixed fillers.
  Execute(
      {"insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
       " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
       " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
       " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) select PARCELNBR, '01', '02N',"
       " '03W', '', '201', '201', TAXUNIT, '', '', '', '', '1899-12-30', '', '1899-12-30', OWNERSORTNAME,"
       " 'MAIN ST', 2.5, '1899-12-30', 0, '1899-12-30', TAXBILLID, '', '1899-12-30', '', '', '2000-01-01'"
       " from TAXBILLS"});
}

QWidget* ShowCategoryPage(TQorCategoryDetailForm& dialog, const char* node) {
  // Selecting the node is what changes the page. The search doesn't stop at a match, so the last
  // node with that text wins; with no match the page already shown is returned.
  for (QTreeWidgetItemIterator it(dialog.CategoryTreeView); *it; ++it)
    if ((*it)->text(0) == node) dialog.CategoryTreeView->setCurrentItem(*it);
  return dialog.FormPanel->Form();
}

void ExpectHolds(const std::vector<std::string>& pages, std::initializer_list<const char*> texts) {
  // The assertion guards pages[0] below. The texts use EXPECT, so one run reports every missing
  // text along with the page.
  ASSERT_FALSE(pages.empty());
  for (const char* text : texts) EXPECT_NE(pages[0].find(text), std::string::npos) << text << "\n" << pages[0];
}
