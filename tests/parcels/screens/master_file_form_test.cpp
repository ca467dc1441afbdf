/*
 * Drives the parcel master file screen with real widgets against a database holding 120 made-up
 * parcels. The fixture fills the tables, swaps the process-wide dialog service and rollup context
 * for recording ones, and puts them back afterwards. A test adds rows of its own where it needs
 * them, calls Open, searches through the quick search form and then reads the list, the detail
 * pages or the database. The list form, the search form and the user's rights are fixture members,
 * so the helpers work on whichever screen was opened last. The cases run from searching and paging
 * through notes, splits and graphs to editing levy exemptions and TIFAs.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/permits.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "framework/screens/code_banded_grid.h"
#include "framework/screens/list_view.h"
#include "ground/values/tdatetime.h"
#include "parcels/rules/parcel_general_texts.h"
#include "parcels/screens/master_file_form.h"
#include "parcels/screens/master_file_frame.h"
#include "parcels/screens/master_file_general_page.h"
#include "parcels/screens/master_file_inq_assmt_frame.h"
#include "parcels/screens/master_file_names_frames.h"
#include "parcels/screens/master_file_quick_search_form.h"
#include "parcels/screens/mpr_list_view_form.h"
#include "parcels/screens/parcel_levyx_edit_frame.h"
#include "parcels/screens/parcel_levyx_frame.h"
#include "parcels/screens/parcel_levyx_grid_model.h"
#include "parcels/screens/parcel_screens.h"
#include "parcels/screens/parcel_value_panel.h"
#include "parcels/screens/property_address_frame.h"
#include "parcels/screens/taxpayer_header_frame.h"
#include "parcels/screens/tifa_certs_frame.h"
#include "platform/mail/mail_hand_off.h"
#include "platform/mail/map_query_link.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/search_filters.h"
#include "reportframework/screens/parcel_number_edit.h"
#include "support/framework/screens/recording_main_form.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/parcel_fixture.h"
#include "ui/controls/edit_mode_setter.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/qor_panel.h"
#include "ui/widgets/latin1_text.h"

namespace {

// 120 parcels "10-001".."10-120"; owners cycle through ADAMS, SMITH, BROWN,
// addresses through the streets; 10-003 has class 402 (retired), 10-010 is
// the parent of 10-011 and 10-012 split on 2020-03-01 and carries notes,
// districts and a levy exemption 2005-2010.
class MasterFileFormTest : public ParcelRulesTest {
 protected:
  // The dialog service and the rollup context are replaced before a form exists, and the former
  // ones are kept for TearDown. The store's date is fixed at 15 June 2025, because the note expiry
  // and the tentative year checks compare against it.
  void SetUp() override {
    ParcelRulesTest::SetUp();
    LinkParcelScreens();
    FPreviousDialogs = SetDialogService(&Dialogs);
    UserOptionsFile = std::make_unique<TMavrelIniFile>(DatabasePath() + ".user.ini", "Usr");
    Store().SetTestDate(EncodeDate(2025, 6, 15));
    FPreviousContext = SetBusinessRollupFormContext(&MainForm);
    // The mask fits the generated numbers, two digits, a dash and three digits, as in 10-001.
    Commit(
        "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.PARCEL.PARCEL_FORMAT',"
        " '>99-999;1; ') matching (OPTIONNAME)");
    Commit("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('01', 'Township')");
    Commit("insert into CLASSES (PROPERTYCLASS, CLASSDESC, RETIREDYN) values ('402', 'Gone', 'Y')");
    Commit("insert into CLASSES (PROPERTYCLASS, CLASSDESC, RETIREDYN) values ('401', 'Residential', 'N')");
    // The recursive query counts i from 1 to 120, and the other columns derive from i. For i = 10
    // this gives parcel 10-010, mod 3 = 1 so owner "SMITH JOHN 10-010", and mod 2 = 0 so address
    // "MAIN 10-010". The parcel number at the end of both sort names lets a test search for
    // exactly one parcel by owner. The date 1899-12-30 is the zero of TDateTime and serves as "no
    // date".
    Commit(
        "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
        " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
        " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
        " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE, COORDINATES)"
        " with recursive n (i, p) as (select 1, cast('10-001' as varchar(25)) from rdb$database union all"
        " select i + 1, '10-' || lpad(i + 1, 3, '0') from n where i < 120)"
        " select p, '01', '02N', '03W', '', iif(i = 3, '402', '401'), '401', '01', '', '33020', '33020', '',"
        " '1899-12-30', '', '1899-12-30', decode(mod(i, 3), 0, 'ADAMS ANN', 1, 'SMITH JOHN', 'BROWN BOB') || ' ' || p,"
        " decode(mod(i, 2), 0, 'MAIN', 'OAK') || ' ' || p, 1234.5, '1899-12-30', 0, '1899-12-30', i, '',"
        " '1899-12-30', '', 'M-' || i, '2000-01-01', 'POINT(12.5 -84.25)' from n");
    // Owner names for every parcel, property addresses for all but 10-010.
    Commit(
        "insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, SORTNAME, STREETNUMBER, STREETNAME, STREETTYPE,"
        " ISSECUREYN, LABELLINE1, LABELLINE2, LABELLINE3) select 1000 + UNIQUEID,"
        " substring(OWNERSORTNAME from 1 for position(' ' in OWNERSORTNAME) - 1), 'J', OWNERSORTNAME, UNIQUEID,"
        " iif(mod(UNIQUEID, 2) = 0, 'Main', 'Oak'), 'St', 'N', OWNERSORTNAME, 'PO BOX ' || UNIQUEID,"
        " 'LANSING MI 48933' from PARCELS");
    // The category is compared inside the SQL text. For OWNER the condition is true on its own and
    // 120 rows go in; for ADDR it falls back to the parcel number, so 10-010 gets no property
    // address and 119 rows go in.
    for (const char* category : {"OWNER", "ADDR"})
      Commit(std::string("insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE)"
                         " select 0, PARCELNBR, '") +
             category + "', 1000 + UNIQUEID, '' from PARCELS where '" + category +
             "' = 'OWNER' or PARCELNBR <> '10-010'");
    Commit("update PARCELS set PARENTPARCEL = '10-010' where PARCELNBR in ('10-011', '10-012')");
    // Both rows carry the same parent, year and date and differ in the child alone, so the history
    // page has to gather them into one split with two children.
    for (const char* child : {"10-011", "10-012"})
      Commit(std::string(
                 "insert into PARCELSPLITSCOMBINES (PARCELNBR, TAXYEAR, ASOFDATE, INCLUDEDTAXYEAR, TRANSACTIONTYPE,"
                 " CHILDPARCELNUMBER, CREATEDATE, CREATESOURCE) values ('10-010', 2020, '2020-03-01', 'Y', 'S', '") +
             child + "', '2020-03-01', 0)");
    // The three codes cover the ways a span of years is shown: a district with a factor, a levy
    // exemption with a start and a final year, and one whose final year is 0, meaning none.
    AddParcelDistrict("10-010", "MULT", "1.5");
    AddParcelLevyX("10-010", "ABC", 2005, 2010);
    AddParcelLevyX("10-010", "NPHP", 2007, 0);
    // 50 plain notes in category "ZZ", an alert expiring today, one
    // expired yesterday, one without a date, a secure one and a "B" note.
    Commit(
        "insert into PARCELNOTES (RECORDID, PARCELNBR, NOTECATEGORY, CREATEDATE, CREATEUSER, LASTEDITDATE,"
        " LASTEDITUSER, TEXT, AUTOEXPIREDATE, TAXYEAR)"
        " with recursive n (i) as (select 1 from rdb$database union all select i + 1 from n where i < 50)"
        " select i, '10-010', 'ZZ', current_timestamp, 'U', current_timestamp, 'U', 'plain ' || i, '1899-12-30', 0"
        " from n");
    // The expiry dates sit around the store's date of 2025-06-15: the same day, the day before,
    // and the zero date. Together with the 50 plain notes this makes 55, five more than the page
    // lists.
    AddNote(101, "A1", "today", "Y", "2025-06-15");
    AddNote(102, "A2", "yesterday", "Y", "2025-06-14");
    AddNote(103, "A3", "no date", "Y", "1899-12-30");
    AddNote(104, "B", "secure", "N", "1899-12-30", "Y");
    AddNote(105, "B", "line one\r\n\r\nline two", "N", "1899-12-30");
  }
  // The order matters: the list form holds a plain pointer to the search form and so goes first.
  // The global rights pointer is cleared before the object it points at is destroyed, and the two
  // former services return before the base class takes its own fixture down.
  void TearDown() override {
    Form.reset();
    Search.reset();
    QorIbxAuthDataModule = nullptr;
    Rights.reset();
    UserOptionsFile.reset();
    SetMailLinkOpener({});
    SetDialogService(FPreviousDialogs);
    SetBusinessRollupFormContext(FPreviousContext);
    ParcelRulesTest::TearDown();
  }

  // Adds one note to parcel 10-010. The id must not collide with the plain notes, which use 1 to
  // 50. The expiry is an ISO date, with 1899-12-30 for none, and the alert and secure flags are
  // "Y" or "N".
  void AddNote(int id, const std::string& category, const std::string& text, const std::string& alert,
               const std::string& expires, const std::string& secure = "N") {
    Commit(
        "insert into PARCELNOTES (RECORDID, PARCELNBR, NOTECATEGORY, CREATEDATE, CREATEUSER, LASTEDITDATE,"
        " LASTEDITUSER, TEXT, AUTOEXPIREDATE, ALERT, ISSECUREYN, TAXYEAR) values (" +
        std::to_string(id) + ", '10-010', '" + category + "', current_timestamp, 'U', current_timestamp, 'U', '" +
        text + "', '" + expires + "', '" + alert + "', '" + secure + "', 2024)");
  }
  // Puts the database user SYSDBA into a group and builds a new rights module, which also becomes
  // the global one. The membership is committed first so that the new module can see it. Groups
  // add up: a test that wants one group alone must delete the earlier rows itself.
  void GrantGroup(const std::string& group) {
    Commit("insert into sy_ath_groups_users values ('" + group + "', 'SYSDBA')");
    Rights = std::make_unique<TQorIbxAuthDataModule>(Db(), "qv");
    QorIbxAuthDataModule = Rights.get();
  }
  // Builds the search form and the list form, joins them and shows the result. The type parameter
  // allows a subclass of the form, while the tests keep working with the base type.
  template <class Screen = TQVMasterFileForm>
  TQVMasterFileForm& Open() {
    // A test that called GrantGroup beforehand keeps its group; the others run as QV_ADMINS. On a
    // second Open the old list form must already be gone, since the next line destroys the search
    // form it points to.
    if (!Rights) GrantGroup("QV_ADMINS");
    Search = std::make_unique<TQVMasterFileQuickSearchForm>();
    Form = std::make_unique<Screen>();
    Form->resize(1000, 760);
    Form->SetVNSMainForm(&MainForm);
    Form->SetQuickSearchForm(Search.get());
    ShowActive(Form.get());
    // Work that the forms queued while being shown is finished here, so callers read a settled
    // screen.
    QApplication::processEvents();
    return *Form;
  }
  // Fetched from the current form on each call, so it stays right after a test closes and reopens
  // the screen. It needs an open form.
  QTableView* Grid() const { return Form->ParcelListForm()->cxgDisplay; }
  // Reads the texts of one column from the grid's model, top to bottom. The model holds the page
  // that is loaded, not the whole result, so the size of the answer is also the page size: 40 for
  // an unfiltered list of 120.
  std::vector<std::string> Column(int column) const {
    std::vector<std::string> texts;
    const QAbstractItemModel* model = Grid()->model();
    for (int row = 0; row < model->rowCount(); ++row)
      texts.push_back(ToLatin1(model->index(row, column).data().toString()));
    return texts;
  }
  // Clears the boxes first so that criteria from an earlier search don't narrow this one, then
  // presses Search as a user would.
  void SearchOwner(const std::string& owner) {
    Search->ClearControls();
    Search->edtOwnerName->setText(ToQString(owner));
    QTest::mouseClick(Search->btnSearch, Qt::LeftButton);
  }
  // Sends the double-click event alone, without the presses and releases around it. sendEvent
  // delivers at once, so the effect can be checked on the next line.
  void DoubleClick(QWidget* widget) {
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
  std::vector<std::string> ListTexts(const QTreeWidget* list, int column) const {
    std::vector<std::string> texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) texts.push_back(ToLatin1(list->topLevelItem(i)->text(column)));
    return texts;
  }
  // Finds a note by its shown text in the first column, which is not always the stored text: line
  // breaks are shown as a blank. The result is null when the note is not listed, so tests assert
  // on it before using it. The row belongs to the list and is lost when the list is filled again.
  const QTreeWidgetItem* NoteRow(const std::string& text) const {
    const QTreeWidget* notes = Form->frameMasterFile->tsGeneral->lvParcelNotes;
    for (int i = 0; i < notes->topLevelItemCount(); ++i)
      if (ToLatin1(notes->topLevelItem(i)->text(0)) == text) return notes->topLevelItem(i);
    return nullptr;
  }

  TScriptedDialogService Dialogs;
  TRecordingMainForm MainForm;
  // Members are destroyed in reverse order, so the list form goes before the search form and the
  // rights it uses, even without TearDown's explicit resets.
  std::unique_ptr<TQorIbxAuthDataModule> Rights;
  std::unique_ptr<TQVMasterFileQuickSearchForm> Search;
  std::unique_ptr<TQVMasterFileForm> Form;

 private:
  IDialogService* FPreviousDialogs = nullptr;
  IQORBusinessRollupFormContext* FPreviousContext = nullptr;
};

using Texts = std::vector<std::string>;

// The parcel screen on a screen wider than 1024 pixels.
class TWideMasterFileForm : public TQVMasterFileForm {
 protected:
  // Stands in for the real screen's width, so the larger page size can be tested on a display of
  // whatever size.
  int ScreenWidth() const override { return 1280; }
};

// Walks one screen through a chain of searches in which each step starts from the filter, order
// and status choice left by the one before, so the steps can't be reordered freely.
TEST_F(MasterFileFormTest, QuickSearchesSortTheListAndTheStatusComboLeavesRetiredClassesOut) {
  TQVMasterFileForm& form = Open();
  // A parcel number from outside marks the parameters changed only when it differs.
  Search->SetParcelNbrtoFilter(Search->GetParcelNbr());
  EXPECT_FALSE(Search->ParamsChanged());
  // The number is set and then blanked again without pressing Search, and the list below still
  // shows its first page.
  Search->SetParcelNbrtoFilter("10-012");
  EXPECT_TRUE(Search->ParamsChanged());
  Search->SetParcelNbrtoFilter("");
  EXPECT_EQ(Column(TQVMPRListViewExec::ParcelNbr).size(), 40u) << "a page of 40 rows up to 1024 pixels";
  EXPECT_TRUE(form.actNextPage->isEnabled()) << "the extra row tells of the next page";
  EXPECT_EQ(Column(TQVMPRListViewExec::ParcelNbr).front(), "10-001");
  EXPECT_FALSE(Grid()->isColumnHidden(TQVMPRListViewExec::PropAddr));
  EXPECT_TRUE(Grid()->isColumnHidden(TQVMPRListViewExec::OwnerAddr));
  // The panel follows the selected first row, 10-001. Its class comes from the parcel itself,
  // while the taxable value is blank because no value rows exist in this test.
  EXPECT_EQ(form.ParcelListForm()->pnlValues->edtClass->text().toStdString(), "401");
  EXPECT_EQ(form.ParcelListForm()->pnlValues->pnlTaxablevalue->text().toStdString(), "");
  QApplication::processEvents();
  SaveScreenshot(&form, "parcel_list");

  // The stored name is "BROWN BOB 10-002", so this shows that letter case and the comma don't
  // matter and that the start of the name is enough. "10-00" leaves numbers below 10, and of these
  // BROWN owns those with remainder 2 after division by 3: 2, 5 and 8.
  SearchOwner("brown, bob 10-00");
  EXPECT_EQ(Column(TQVMPRListViewExec::ParcelNbr), (Texts{"10-002", "10-005", "10-008"}));
  EXPECT_EQ(form.SortFields, "ownersortname");
  EXPECT_EQ(form.cbFilter->currentIndex(), 0);

  Search->ClearControls();
  // OAK belongs to the odd parcels, so 10-001 comes first in address order.
  Search->frameAddress->SetStreetname("OAK");
  QTest::mouseClick(Search->btnSearch, Qt::LeftButton);
  EXPECT_EQ(form.SortFields, "propsortaddr");
  EXPECT_EQ(Column(TQVMPRListViewExec::ParcelNbr).front(), "10-001");

  SearchOwner("ADAMS ANN 10-00");
  EXPECT_EQ(Column(TQVMPRListViewExec::ParcelNbr), (Texts{"10-003", "10-006", "10-009"}));
  // setCurrentIndex does not emit activated, the signal of a user's choice, so the test emits it
  // by hand. Of the three ADAMS parcels, 10-003 has the retired class 402 and drops out.
  form.cbFilter->setCurrentIndex(1);
  emit form.cbFilter->activated(1);
  EXPECT_EQ(Column(TQVMPRListViewExec::ParcelNbr), (Texts{"10-006", "10-009"})) << form.Filter;
  form.SetCurrentFilter("", "RBOWNERS=True\r\nCKEXCLUDERETIRED=TRUE");
  EXPECT_EQ(form.cbFilter->currentIndex(), 1);
  EXPECT_EQ(form.CurrentFilter(), "RBOWNERS=True\r\nCKEXCLUDERETIRED=TRUE") << "the lines are kept";
  EXPECT_EQ(form.ParcelViewService(), form.ViewService()) << "one service for both roles";

  // The last search comes back; any change empties the list until Search.
  Search->ClearControls();
  // The button brings back the text of the last search but does not run it, which is why the list
  // is empty until Search is pressed. Two rows then return instead of three, because the status
  // combo still leaves retired classes out.
  QTest::mouseClick(Search->btnMyLastParno, Qt::LeftButton);
  EXPECT_EQ(Search->edtOwnerName->text().toStdString(), "ADAMS ANN 10-00");
  EXPECT_EQ(Grid()->model()->rowCount(), 0);
  QTest::mouseClick(Search->btnSearch, Qt::LeftButton);
  EXPECT_EQ(Grid()->model()->rowCount(), 2);
  QTest::keyClick(Search->edtOwnerName, Qt::Key_X);
  EXPECT_EQ(Grid()->model()->rowCount(), 0);
  EXPECT_FALSE(Search->btnAdvanced->isEnabled());

  // A parcel search keeps the list's order (here by owner).
  SearchOwner("brown, bob 10-00");
  // "10-01" matches the ten parcels 10-010 to 10-019. Sorted by owner they come as ADAMS 12, 15,
  // 18, then BROWN 11, 14, 17, then SMITH 10, 13, 16, 19, which tells this order apart from one by
  // parcel number.
  Search->ClearControls();
  ShowParcelNbr(*Search->edtParcelNbr, "10-01");
  QTest::mouseClick(Search->btnSearch, Qt::LeftButton);
  EXPECT_EQ(form.SortFields, "ownersortname");
  EXPECT_EQ(Column(TQVMPRListViewExec::ParcelNbr), (Texts{"10-012", "10-015", "10-018", "10-011", "10-014", "10-017",
                                                          "10-010", "10-013", "10-016", "10-019"}));

  // The list form goes first because Open replaces the search form it points to. The reference
  // taken at the top of the test is dead from here on.
  Form.reset();
  Open<TWideMasterFileForm>();
  EXPECT_EQ(Column(TQVMPRListViewExec::ParcelNbr).size(), 60u) << "60 rows wider than 1024 pixels";
}

// A parcel filter standing in for the dialog: it answers as scripted and
// keeps what the search handed it.
struct TScriptedParcelFilter {
  bool Ok = true;
  bool FiltersChanged = false;
  std::string Where;
  std::string Lines;
  TParcelFilterOptions Given;
  std::string GivenLines;
  bool GivenKeyList = false;
  // Copies the options before overwriting their lines, so Given shows what the search passed in.
  // Of the key list it keeps only whether there was one. The answers are written even when Ok is
  // false, which lets a test prove that a cancelled filter's WHERE is ignored.
  bool operator()(TStringList& criteria, TParcelFilterOptions& options, std::string& where, bool& filtersChanged,
                  std::string& english, std::string& whereNoPeriod) {
    Given = options;
    GivenKeyList = options.KeyList != nullptr;
    GivenLines = options.FilterLines;
    criteria.SetText(Lines);
    options.FilterLines = Lines;
    where = Where;
    whereNoPeriod = Where;
    english = "Parcel Numbers 10-010 to 10-012";
    filtersChanged = FiltersChanged;
    return Ok;
  }
};

TEST_F(MasterFileFormTest, AdvancedFiltersTheListThroughTheInstalledParcelFilter) {
  // Puts the installed filter back when the test ends, also when a failed ASSERT leaves it early.
  // The filter is global, so later tests would otherwise meet the scripted one.
  struct TRestore {
    TParcelSearchFilter Previous = ParcelSearchFilter();
    ~TRestore() { ParcelSearchFilter() = Previous; }
  } restore;
  auto scripted = std::make_shared<TScriptedParcelFilter>();
  // The lambda holds a shared pointer rather than the object, so copies made of the callable still
  // answer from the one script that the test changes and reads. The arguments are taken by
  // reference, since the filter returns its results through them.
  ParcelSearchFilter() = [scripted](auto&... args) { return (*scripted)(args...); };
  TQVMasterFileForm& form = Open();
  ASSERT_TRUE(Search->btnAdvanced->isEnabled());
  EXPECT_TRUE(Search->btnAdvanced->toolTip().isEmpty());

  // OK: the boxes empty, the list takes the WHERE, the status combo and the
  // exclude-retired choice follow the lines.
  Search->edtOwnerName->setText("SMITH");
  scripted->Where = " ParcelNbr >= '10-001' and ParcelNbr <= '10-004'";
  scripted->Lines = "RBPARCELS=True\r\nCKEXCLUDERETIRED=TRUE";
  // The list takes the WHERE as it stands: 10-003 has a retired class and is listed all the same,
  // although the lines ask for exclusion. The lines only move the combo and the search form's
  // choice.
  QTest::mouseClick(Search->btnAdvanced, Qt::LeftButton);
  EXPECT_EQ(scripted->Given.TableName, "qv_parcels");
  EXPECT_FALSE(scripted->Given.ShowTaxPeriod) << "the value year in the period's place";
  EXPECT_FALSE(scripted->Given.ExcludeRetiredClasses) << "the search's choice was All Parcels";
  EXPECT_TRUE(scripted->GivenKeyList);
  EXPECT_EQ(Column(TQVMPRListViewExec::ParcelNbr), (Texts{"10-001", "10-002", "10-003", "10-004"}));
  EXPECT_TRUE(Search->edtOwnerName->text().isEmpty());
  EXPECT_EQ(form.cbFilter->currentIndex(), 1);
  EXPECT_EQ(Search->ExcludeRetired(), 1);
  EXPECT_FALSE(Search->Changed());

  // The next opening starts from the last lines and choice; Cancel after a
  // saved filter was deleted reads the list again as it was.
  QTest::keyClick(Search->edtOwnerName, Qt::Key_X);
  ASSERT_EQ(Grid()->model()->rowCount(), 0);
  scripted->Ok = false;
  scripted->FiltersChanged = true;
  scripted->Where = "ParcelNbr = '10-120'";
  QTest::mouseClick(Search->btnAdvanced, Qt::LeftButton);
  EXPECT_NE(scripted->GivenLines.find("CKEXCLUDERETIRED=TRUE"), std::string::npos) << scripted->GivenLines;
  EXPECT_TRUE(scripted->Given.ExcludeRetiredClasses);
  EXPECT_EQ(Column(TQVMPRListViewExec::ParcelNbr), (Texts{"10-001", "10-002", "10-003", "10-004"}));
  EXPECT_EQ(Search->edtOwnerName->text().toStdString(), "X") << "Cancel keeps the boxes";

  // A choice without conditions lists every parcel.
  scripted->Ok = true;
  // The lines no longer name the exclusion, so the choice falls back to 0, and the empty WHERE
  // brings the first 40 of the 120 parcels.
  scripted->FiltersChanged = false;
  scripted->Where = "";
  scripted->Lines = "RBALL=True";
  QTest::mouseClick(Search->btnAdvanced, Qt::LeftButton);
  EXPECT_EQ(Column(TQVMPRListViewExec::ParcelNbr).front(), "10-001");
  EXPECT_EQ(Column(TQVMPRListViewExec::ParcelNbr).size(), 40u);
  EXPECT_EQ(Search->ExcludeRetired(), 0);

  // The button's state is checked on a search form built while no filter is installed: it is
  // disabled and its hint gives the reason.
  ParcelSearchFilter() = nullptr;
  const TQVMasterFileQuickSearchForm withoutFilter;
  EXPECT_FALSE(withoutFilter.btnAdvanced->isEnabled());
  EXPECT_EQ(withoutFilter.btnAdvanced->toolTip().toStdString(), AdvancedFiltersUnavailable);
}

TEST_F(MasterFileFormTest, TheGeneralPageShowsCodesNotesAndOpensTheMapOfACompleteAddress) {
  // SetUp leaves 10-010 without a property address; this contact completes it, and the map link at
  // the end of the test is built from it.
  AddContact("10-010", "ADDR", 9001);
  TQVMasterFileForm& form = Open();
  SearchOwner("SMITH JOHN 10-010");
  ASSERT_EQ(Column(TQVMPRListViewExec::ParcelNbr), (Texts{"10-010"}));
  form.ViewClick(0);
  ASSERT_TRUE(form.Rollout->Collapsed());
  const TQVMasterFileGeneralPage& page = *form.frameMasterFile->tsGeneral;
  EXPECT_EQ(page.edtTaxUnit->text().toStdString(), "01   Township");
  // The stored 1234.5 is shown with a thousands separator and three decimals, and the coordinates
  // are the two numbers inside the stored text "POINT(12.5 -84.25)".
  EXPECT_EQ(page.edtAcres->text().toStdString(), "1,234.500");
  EXPECT_EQ(page.edtCoordX->text().toStdString(), "12.5");
  EXPECT_EQ(page.edtCoordY->text().toStdString(), "-84.25");
  EXPECT_FALSE(page.ParentIsLink());
  // Districts come before levy exemptions. A span from 2005 to 2010 is shortened to "2005-10", and
  // a final year of 0 leaves the start year alone, "2007".
  EXPECT_EQ(ListTexts(page.lvAssessmentCodes, 0), (Texts{"MULT", "ABC", "NPHP"}));
  EXPECT_EQ(ListTexts(page.lvAssessmentCodes, 2), (Texts{"1.5", "2005-10", "2007"}));

  // 50 of the 55 notes, alerts first, then by category; the secure one is shown to its right's holder.
  const Texts notes = ListTexts(page.lvParcelNotes, 1);
  // The three alerts and the two "B" notes take the first five places, which leaves room for 45 of
  // the 50 plain notes.
  ASSERT_EQ(notes.size(), 50u);
  EXPECT_EQ(Texts(notes.begin(), notes.begin() + 6), (Texts{"A1", "A2", "A3", "B", "B", "ZZ"}));
  ASSERT_NE(NoteRow("secure"), nullptr);
  ASSERT_NE(NoteRow("line one line two"), nullptr);
  // Red is for an alert whose expiry date is the store's date. One that ended the day before stays
  // in the list without the colour, as does one that has no date.
  EXPECT_EQ(NoteRow("today")->foreground(0).color(), QColor(Qt::red));
  EXPECT_NE(NoteRow("yesterday")->foreground(0).color(), QColor(Qt::red));
  EXPECT_NE(NoteRow("no date")->foreground(0).color(), QColor(Qt::red));
  EXPECT_TRUE(form.btnEdit2->isVisible()) << "Manage Notes with QV_Manage_Notes";
  EXPECT_TRUE(form.btnEdit2->isEnabled()) << "the notes form opens on the selected parcel";
  EXPECT_TRUE(form.btnPrint->isVisible());
  QApplication::processEvents();
  SaveScreenshot(&form, "parcel_general_page");

  std::vector<std::string> opened;
  // The link is caught instead of opening a browser. The opener refers to a local vector, so it
  // must not outlive the test; TearDown replaces it.
  SetMailLinkOpener([&](const std::string& link) { opened.push_back(link); });
  QTest::mouseClick(page.btnMapMe, Qt::LeftButton);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], std::string(DefaultMapQuery) + "12+Main+St,Lansing,MI+48933");
}

TEST_F(MasterFileFormTest, SplitsListOnceAndTheParentAndChildLinksRefilterTheScreen) {
  TQVMasterFileForm& form = Open();
  SearchOwner("SMITH JOHN 10-010");
  form.ViewClick(2);
  form.frameMasterFile->pcDescriptionsSplits->setCurrentIndex(TQVMasterFileFrame::SplitsHistory);
  // The page is chosen a second time on purpose: the split must still be listed once and not be
  // added again.
  form.ViewClick(2);
  const TQVMasterFileFrame& frame = *form.frameMasterFile;
  EXPECT_EQ(ListTexts(frame.lvSplits, 1), (Texts{"2020"}));
  EXPECT_EQ(ListTexts(frame.lvSplits, 2), (Texts{"Split"}));
  EXPECT_EQ(ListTexts(frame.lvSplitChildren, 0), (Texts{"10-011", "10-012"}));
  EXPECT_FALSE(frame.btnNewSplit->isEnabled());
  QApplication::processEvents();
  SaveScreenshot(&form, "parcel_splits_history");

  // The signal is emitted directly for the second child, 10-012. The owner search had left 10-010
  // as the only row, so reaching the child means the screen had to set a new filter.
  emit frame.lvSplitChildren->itemDoubleClicked(frame.lvSplitChildren->topLevelItem(1), 0);
  EXPECT_EQ(form.GetSelectedParcel(), "10-012");
  EXPECT_EQ(form.frameMasterFile->pcMasterFile->currentIndex(), TQVMasterFileFrame::General);
  ASSERT_TRUE(frame.tsGeneral->ParentIsLink());
  EXPECT_TRUE(frame.tsGeneral->edtParentParcel->font().underline());

  // Following the parent link returns to the splits history and not to the General page, so a user
  // lands where the split is shown.
  DoubleClick(frame.tsGeneral->edtParentParcel);
  EXPECT_EQ(form.GetSelectedParcel(), "10-010");
  EXPECT_EQ(form.frameMasterFile->pcMasterFile->currentIndex(), TQVMasterFileFrame::Legal);
  EXPECT_EQ(form.frameMasterFile->pcDescriptionsSplits->currentIndex(), TQVMasterFileFrame::SplitsHistory);

  // A blank parent is no link.
  form.ViewClick(0);
  EXPECT_FALSE(frame.tsGeneral->ParentIsLink());
  DoubleClick(frame.tsGeneral->edtParentParcel);
  EXPECT_EQ(form.GetSelectedParcel(), "10-010");
  EXPECT_EQ(form.frameMasterFile->pcMasterFile->currentIndex(), TQVMasterFileFrame::General);
}

TEST_F(MasterFileFormTest, ViewsHandTheParcelOverAndAnEmptyListOrMissingAddressChangesNothing) {
  TQVMasterFileForm& form = Open();
  // No owner matches, so no parcel is selected and a detail view has nothing to open: the list
  // stays uncollapsed.
  SearchOwner("NOBODY");
  ASSERT_EQ(form.GetListViewCount(), 0);
  form.ViewClick(2);
  EXPECT_FALSE(form.Rollout->Collapsed());
  // With an empty list the bills and denials views are handed the number typed in the search box;
  // once a row is selected, as below, the selected parcel is handed over instead.
  ShowParcelNbr(*Search->edtParcelNbr, "10-044");
  form.ViewClick(-1);
  form.ViewClick(-2);
  EXPECT_EQ(MainForm.Calls, (Texts{"bills 10-044", "denials 10-044"}));

  SearchOwner("SMITH JOHN 10-010");
  form.ViewClick(-1);
  EXPECT_EQ(MainForm.Calls.back(), "bills 10-010");
  form.ViewClick(0);
  // The answer is queued before the click because the message comes up while the click is being
  // handled. The address is missing because SetUp gave 10-010 no ADDR contact.
  Dialogs.QueueMessageAnswer(mrOk);
  QTest::mouseClick(form.frameMasterFile->tsGeneral->btnMapMe, Qt::LeftButton);
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, IncompleteAddressMessage);
  EXPECT_EQ(Dialogs.Messages()[0].DialogType, mtError);

  // While an assessment frame edits, its sub-page stays.
  form.ViewClick(1);
  QTabWidget* values = form.frameMasterFile->pgcValues;
  // Sets the flag that an editing frame would set. The tab change is then undone with a message,
  // so the index read afterwards is the old one.
  form.frameMasterFile->SetAllowSwitch(false);
  Dialogs.QueueMessageAnswer(mrOk);
  values->setCurrentIndex(TQVMasterFileFrame::TaxableExemptions);
  EXPECT_EQ(values->currentIndex(), TQVMasterFileFrame::GeneralValues);
  EXPECT_EQ(Dialogs.Messages().back().Message, "You must save or cancel your changes before you may switch tabs.");
  form.frameMasterFile->SetAllowSwitch(true);
  values->setCurrentIndex(TQVMasterFileFrame::TaxableExemptions);
  EXPECT_EQ(values->currentIndex(), TQVMasterFileFrame::TaxableExemptions);
}

TEST_F(MasterFileFormTest, TheGridLayoutIsKeptAndResetAndAReloadReturnsToTheTopRowAndSelection) {
  TQVMasterFileForm& form = Open();
  Grid()->setColumnHidden(TQVMPRListViewExec::TBillName, false);
  Grid()->setColumnWidth(TQVMPRListViewExec::OwnerName, 260);
  // The first screen must be gone before the second is built, so that the widths and columns seen
  // there come from the saved layout and not from a living grid.
  Form.reset();
  Search.reset();
  TQVMasterFileForm& reopened = Open();
  EXPECT_FALSE(Grid()->isColumnHidden(TQVMPRListViewExec::TBillName));
  EXPECT_EQ(Grid()->columnWidth(TQVMPRListViewExec::OwnerName), 260);
  reopened.ParcelListForm()->ResetGridtoDefault1Click();
  EXPECT_TRUE(Grid()->isColumnHidden(TQVMPRListViewExec::TBillName));
  EXPECT_FALSE(Grid()->isColumnHidden(TQVMPRListViewExec::PropAddr));

  ASSERT_EQ(Column(TQVMPRListViewExec::ParcelNbr).size(), 40u);
  // The first page holds 40 rows, so the next one starts at 10-041, and row index 2, counted from
  // 0, is 10-043.
  reopened.actNextPage->trigger();
  EXPECT_EQ(Column(TQVMPRListViewExec::ParcelNbr).front(), "10-041");
  reopened.SetListViewIndex(2);
  reopened.SaveBeforeToolWindowOpen();
  // The row changes between saving and reloading, as a tool window would do. Page and selection
  // must both survive: a reload from the start would show 10-001 on top.
  Commit("update PARCELS set TBILLSORTNAME = 'CHANGED' where PARCELNBR = '10-043'");
  reopened.ReloadAfterToolWindowUpdate();
  EXPECT_EQ(Column(TQVMPRListViewExec::ParcelNbr).front(), "10-041");
  EXPECT_EQ(reopened.GetSelectedParcel(), "10-043");
  (void)form;
}

}  // namespace

namespace {

TEST_F(MasterFileFormTest, TheAssessmentStepMasksATentativeYearAndTheHeaderSaysSoInBold) {
  // A 2025 value row and no official date for 2025: tentative on 15 June 2025.
  Commit(
      "insert into PARCELVALUES (PARCELNBR, TAXYEAR, ASOFDATE, EQUALIZATIONFACTOR, CAPPED, ASSESSED, EQUALIZED,"
      " TAXABLE, HOMESTEAD, HOMESTEADPERCENT, CHANGEREASONID, COMMENTS, PROPERTYCLASS, SCHOOLDISTRICT,"
      " DEBTSCHOOLDISTRICT, SWAMPCODE, SWAMPEXEMPTION, ADMINFEEYN, DESCRIBEDACRES, HOMESTEADDATE,"
      " TRANSFERDATEFORCAPPED, TAXEXEMPTIONID, LANDUSECODE) values ('10-010', 2025, '2025-03-01', 1, 0, 5000, 5000,"
      " 2500, 0, 0, 0, '', '401', '33020', '33020', '', 0, 'N', 1, '1899-12-30', '1899-12-30', 0, '')");
  TQVMasterFileForm& form = Open();
  SearchOwner("SMITH JOHN 10-010");
  form.ViewClick(1);
  EXPECT_EQ(form.frameMasterFile->pcMasterFile->currentIndex(), TQVMasterFileFrame::Assessment);
  // The value is masked although Open made the user a member of QV_ADMINS, so that group alone
  // doesn't lift the mask.
  EXPECT_EQ(form.frameMasterFile->frameInqAssmt->lvCurrentYear->topLevelItem(4)->text(1), QStringLiteral("****"));
  const QLabel* header = form.frameTaxPayerHeader->lbTaxPeriod;
  EXPECT_EQ(header->text(), QStringLiteral("** View Tentative Values disabled **"));
  EXPECT_TRUE(header->font().bold());
  // The view choices work in browse mode.
  const TQVMasterFileInqAssmtFrame& values = *form.frameMasterFile->frameInqAssmt;
  EXPECT_TRUE(values.Edit1->isEnabled() && !values.Edit1->isReadOnly());
  EXPECT_TRUE(values.ckbChangeHist->isEnabled());
  QApplication::processEvents();
  SaveScreenshot(&form, "parcel_assessment_page");
}

TEST_F(MasterFileFormTest, TheLevyExemptionsOnlyShowInQVAndEditThroughTheScreensModesWithTheRight) {
  TQVMasterFileForm& form = Open();
  SearchOwner("SMITH JOHN 10-010");
  form.ViewClick(1);
  TQVMasterFileFrame& detail = *form.frameMasterFile;
  detail.pgcValues->setCurrentIndex(TQVMasterFileFrame::LevyExemptions);
  TVNSParcelLevyxEditFrame& levyXs = *detail.frameLevyXs;
  TVNSParcelLevyXGridModel& rows = *levyXs.frameParcelLevyXs->GridModel();
  ASSERT_EQ(rows.RecordCount(), 2);
  // Membership in QV_ADMINS is not enough to edit; the buttons stay off until parcel edits are
  // granted separately.
  EXPECT_FALSE(levyXs.btnAdd->isEnabled() || levyXs.btnEdit->isEnabled() || levyXs.btnDelete->isEnabled());
  QApplication::processEvents();
  SaveScreenshot(&form, "parcel_levy_exemptions");

  // Returns the former grant, which is handed back after saving so that later tests start from the
  // same state. The page is loaded again because it was filled before the grant and its buttons
  // still reflect that.
  const bool formerGrant = GrantParcelEditsForTests(true);
  detail.LoadDataForActivePage("10-010");
  levyXs.btnEdit->click();
  EXPECT_EQ(form.Rollout->Header()->text(), form.EditCaption);
  EXPECT_FALSE(detail.AllowSwitch());
  EXPECT_FALSE(form.cbFilter->isEnabled());
  EXPECT_TRUE(levyXs.btnSave->isEnabled());
  EXPECT_TRUE(detail.tsGeneral->edtTaxUnit->isReadOnly()) << "only the showing Assessment page takes the edit look";
  // Row 1 is NPHP, the exemption from 2007 without a final year. The database check after saving
  // expects NPHP:2007:2030 and an unchanged ABC.
  rows.setData(rows.index(1, TVNSParcelLevyXGridModel::colFinalYear), QStringLiteral("2030"));
  QApplication::processEvents();
  SaveScreenshot(&form, "parcel_levy_exemptions_editing");
  levyXs.btnSave->click();
  GrantParcelEditsForTests(formerGrant);
  // The streamed text is evaluated only when the check fails, and then there is a message for
  // back() to return.
  EXPECT_TRUE(Dialogs.Messages().empty()) << Dialogs.Messages().back().Message;
  EXPECT_TRUE(form.cbFilter->isEnabled());
  EXPECT_TRUE(detail.AllowSwitch());
  EXPECT_FALSE(levyXs.Editing());
  // The inner query sorts by code so that the joined text comes out in a fixed order.
  EXPECT_EQ(Lookup("select list(LEVYXCODE || ':' || STARTTAXYEAR || ':' || LEVYXVAR, ',') from (select * from"
                   " PARCELLEVYXS where PARCELNBR = '10-010' order by LEVYXCODE)"),
            "ABC:2005:2010,NPHP:2007:2030");
  EXPECT_EQ(levyXs.frameParcelLevyXs->GridModel()->RecordCount(), 2);
}

TEST_F(MasterFileFormTest, TIFAsEditThroughTheScreensModesWithParcelEdits) {
  Commit("insert into TIFAS (TIFACODE, DESCRIPTION) values ('DDA', 'Development')");
  TQVMasterFileForm& form = Open();
  SearchOwner("SMITH JOHN 10-010");
  form.ViewClick(1);
  TQVMasterFileFrame& detail = *form.frameMasterFile;
  // The grant comes before the TIFA page is opened, so unlike in the levy exemption test no second
  // load is needed.
  const bool formerGrant = GrantParcelEditsForTests(true);
  detail.pgcValues->setCurrentIndex(TQVMasterFileFrame::TIFAs);
  TVNSTIFAXCertsFrame& tifas = *detail.frameTIFAs;
  ASSERT_EQ(tifas.ParcelNbr(), "10-010");
  tifas.btnNewTIFA->click();
  EXPECT_EQ(form.Rollout->Header()->text(), form.EditCaption);
  EXPECT_FALSE(detail.AllowSwitch());
  EXPECT_FALSE(form.cbFilter->isEnabled());
  // The cells take what a user would see and type. Saving keeps only the code before the dash and
  // strips the dollar sign and the comma, so the row stored is DDA with 2500.
  tifas.cxgTIFAs->SetCell(0, TVNSTIFAXCertsFrame::tifaCode, "DDA - Development");
  tifas.cxgTIFAs->SetCell(0, TVNSTIFAXCertsFrame::tifaBaseValue, "$2,500");
  QApplication::processEvents();
  SaveScreenshot(&form, "parcel_tifas_editing");
  tifas.btnSave->click();
  GrantParcelEditsForTests(formerGrant);
  EXPECT_TRUE(Dialogs.Messages().empty()) << Dialogs.Messages().back().Message;
  EXPECT_TRUE(detail.AllowSwitch());
  EXPECT_TRUE(form.cbFilter->isEnabled());
  EXPECT_FALSE(tifas.Editing());
  EXPECT_EQ(Lookup("select TIFACODE || ':' || BASEVALUE from PARCELTIFAS where PARCELNBR = '10-010'"), "DDA:2500");
}

// A graph takes the whole form: no list, header, navigation or top buttons,
// whatever redraws the buttons meanwhile; a detail view brings them back.
TEST_F(MasterFileFormTest, AGraphTakesTheWholeFormUntilADetailViewIsChosen) {
  TQVMasterFileForm& form = Open();
  SearchOwner("SMITH JOHN 10-010");
  form.ViewClick(0);
  // isVisible is true only when the parents are shown too, so this proves that the button was
  // really on the screen before a graph hides it.
  ASSERT_TRUE(form.btnPrint->isVisible());
  const struct {
    int graph;
    int page;
  } cases[] = {{0, TQVMasterFileFrame::DistrictGraph}, {1, TQVMasterFileFrame::TaxBillGraph}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.graph);
    form.GraphSelected(c.graph);
    // A redraw of the buttons is forced on purpose, because it must not bring them back while a
    // graph is showing.
    form.UpdateButtons();
    EXPECT_EQ(form.frameMasterFile->pcMasterFile->currentIndex(), c.page);
    for (const QWidget* hidden : std::initializer_list<const QWidget*>{
             form.frameTaxPayerHeader, form.btnPrint, form.btnEdit, form.btnEdit2, form.cbFilter, form.Rollout})
      EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    for (const QAction* action : {form.actPriorRecord, form.actNextRecord, form.actPriorPage, form.actNextPage,
                                  form.actFirstPage, form.actLastPage})
      EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
  }
  form.ViewClick(TQVMasterFileFrame::General);
  EXPECT_EQ(form.frameMasterFile->pcMasterFile->currentIndex(), TQVMasterFileFrame::General);
  for (const QWidget* shown :
       std::initializer_list<const QWidget*>{form.frameTaxPayerHeader, form.btnPrint, form.btnEdit2, form.Rollout})
    EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
}

TEST_F(MasterFileFormTest, TheTopButtonsShowByTheUsersRights) {
  struct TCase {
    const char* Group;
    bool Notes;  // Manage Notes on the General page
    bool Print;
    bool Images;  // Edit on the Images page
  };
  for (const TCase& test : {TCase{"QV_PUBLIC", false, false, false}, TCase{"QV_STAFF", true, true, true}}) {
    SCOPED_TRACE(test.Group);
    // Each group gets a fresh screen. The old membership is deleted first, as GrantGroup only
    // adds, and the group is granted before Open, which would keep the rights of the previous
    // round.
    Form.reset();
    Search.reset();
    Commit("delete from sy_ath_groups_users where USER_CODE = 'SYSDBA'");
    GrantGroup(test.Group);
    TQVMasterFileForm& form = Open();
    SearchOwner("SMITH JOHN 10-010");
    form.ViewClick(0);
    EXPECT_EQ(form.btnEdit2->isVisible(), test.Notes);
    EXPECT_EQ(form.btnPrint->isVisible(), test.Print);
    form.ViewClick(TQVMasterFileFrame::Images);
    EXPECT_EQ(form.btnEdit->isVisible(), test.Images);
  }
}

TEST_F(MasterFileFormTest, TheTaxableValueExemptionsListEachValueYearOfTheExemptionInEightColumns) {
  // Value rows exist for 2023 and 2024, while the exemption added below runs from 2024 to 2030.
  // Only 2024 lies in both, so one line is expected: 2023 is before the start, and later years
  // have no values.
  for (const char* year : {"2023", "2024"})
    Commit(std::string("insert into PARCELVALUES (PARCELNBR, TAXYEAR, ASOFDATE, EQUALIZATIONFACTOR, CAPPED, ASSESSED,"
                       " EQUALIZED, TAXABLE, HOMESTEAD, HOMESTEADPERCENT, CHANGEREASONID, COMMENTS, PROPERTYCLASS,"
                       " SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, SWAMPCODE, SWAMPEXEMPTION, ADMINFEEYN, DESCRIBEDACRES,"
                       " HOMESTEADDATE, TRANSFERDATEFORCAPPED, TAXEXEMPTIONID, LANDUSECODE) values ('10-010', ") +
           year + ", '" + year +
           "-03-01', 1, 0, 5000, 5000, 2500, 0, 0, 0, '', '401', '33020', '33020', '', 0, 'N', 1, '1899-12-30',"
           " '1899-12-30', 0, '')");
  Commit(
      "insert into PARCELTAXABLEXS (PTXID, PARCELNBR, TVXCODE, TVXSTARTYR, TVXLASTYR, LASTEDITDATE, LASTEDITUSER,"
      " COMMENTS) values (1, '10-010', 'PRE', 2024, 2030, current_timestamp, 'U', '')");
  TQVMasterFileForm& form = Open();
  SearchOwner("SMITH JOHN 10-010");
  form.ViewClick(1);
  TQVMasterFileFrame& detail = *form.frameMasterFile;
  detail.pgcValues->setCurrentIndex(TQVMasterFileFrame::TaxableExemptions);
  const QTreeWidget& list = *detail.lvTaxableXs;
  ASSERT_EQ(list.topLevelItemCount(), 1) << "only the value years the exemption spans";
  ASSERT_EQ(list.columnCount(), 8);
  const QTreeWidgetItem& row = *list.topLevelItem(0);
  EXPECT_EQ(row.text(0), QStringLiteral("2024"));
  EXPECT_TRUE(row.text(1).contains(QStringLiteral("2,500"))) << row.text(1).toStdString();
  EXPECT_EQ(row.text(2), QStringLiteral("PRE"));
  EXPECT_EQ(row.text(4), QStringLiteral("PRE"));
  EXPECT_EQ(row.text(5), QStringLiteral("2024"));
  EXPECT_EQ(row.text(6), QStringLiteral("2030"));
  EXPECT_EQ(row.text(7), QStringLiteral("A"));
}

TEST_F(MasterFileFormTest, TheAssessmentPageKeepsTwoHiddenSubPagesAndTheNamesListTakesTheFocus) {
  TQVMasterFileForm& form = Open();
  SearchOwner("SMITH JOHN 10-010");
  QTabWidget* values = form.frameMasterFile->pgcValues;
  ASSERT_EQ(values->count(), 6);
  // The two pages are hidden, not removed, so they still count among the six and the index
  // constants of the other tabs stay valid.
  const std::pair<int, const char*> hidden[] = {{TQVMasterFileFrame::Exemptions, "Exemptions"},
                                                {TQVMasterFileFrame::ParcelDistricts, "Parcel Districts"}};
  for (const auto& [index, caption] : hidden) {
    EXPECT_EQ(values->tabText(index).toStdString(), caption);
    EXPECT_FALSE(values->isTabVisible(index)) << caption;
  }
  for (int index = TQVMasterFileFrame::GeneralValues; index <= TQVMasterFileFrame::LevyExemptions; ++index)
    EXPECT_TRUE(values->isTabVisible(index)) << index;

  form.ViewClick(TQVMasterFileFrame::Names);
  // Focus moves through the event queue and the active window, so pending events are handled
  // before asking which widget has it.
  QApplication::processEvents();
  EXPECT_EQ(form.frameMasterFile->pcMasterFile->currentIndex(), TQVMasterFileFrame::Names);
  EXPECT_EQ(QApplication::focusWidget(), form.frameMasterFile->frameAssocNames->lvMasterFileList);
}

}  // namespace
