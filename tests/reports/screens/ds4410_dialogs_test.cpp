/*
 * Drives the DS4410 filter dialog and the TIFA dialog through real widgets and checks the
 * name=value criteria lines they hand to the report run. Tests of the filter dialog go through
 * Open, change controls by click, key or index, then call SaveFilterInformation and look the lines
 * up by name. The TIFA dialog is modal, so its test registers a callback that operates it while
 * ShowTIFAFilterForm is running. The user options file, the dialog service and the storage's test
 * date are shared beyond a single test, so whichever one is replaced is put back afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <string>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/options/option_files.h"
#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reportframework/screens/parcel_number_edit.h"
#include "reports/rules/criteria/parcel_criteria.h"
#include "reports/screens/jx_ds4410_report_filter_form.h"
#include "reports/screens/qv_report_select_by_frame.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reports/rules/parcel_report_fixture.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/latin1_text.h"

namespace {

// The DS4410 dialogs over the parcel fixture (districts 01 and 02, TIFA T1)
// and the report fixture's W24 period.
class DS4410DialogsTest : public ParcelReportTest {
 protected:
  // The global UserOptionsFile is swapped for one under the fixture's own root, so defaults
  // written by a test never reach the options that were loaded before. The base SetUp runs first,
  // ahead of the use of Program.
  void SetUp() override {
    ParcelReportTest::SetUp();
    previousUser_ = std::move(UserOptionsFile);
    UserOptionsFile = std::make_unique<TMavrelIniFile>(Program->Root() + "user.ini", "Usr");
  }
  // Reverse order of SetUp: the move assignment destroys the test's options file while the base
  // fixture is still standing.
  void TearDown() override {
    UserOptionsFile = std::move(previousUser_);
    ParcelReportTest::TearDown();
  }
  // The order matters: the startup options go in before the data is loaded and the controls are
  // prepared. show() is used rather than exec() so that control returns to the test, and
  // processEvents lets the pending show and focus events run before the first check.
  void Open(TJXDS4410ReportFilterFOrm& dialog, const TDS4410InputOptions& input) {
    dialog.SetStartupInformation(input);
    dialog.LoadData(false);
    dialog.PrepareDialog();
    dialog.show();
    QApplication::processEvents();
  }
  // Joins each entry's text to the key at the same index, as in "Current=Z", so one comparison
  // covers texts, keys and their order.
  static std::vector<std::string> Items(const TQORTestCustomComboBox* combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo->count(); ++i) items.push_back(combo->ItemText(i) + "=" + combo->KeyValues()[i]);
    return items;
  }

 private:
  std::unique_ptr<TMavrelIniFile> previousUser_;
};

// The 2010 form's choices; "Current" lists assessment years keyed by their
// official dates, "Prior Tax Year" the periods' years with Tabulate For.
TEST_F(DS4410DialogsTest, TheTabulateFromChoicesAndTheirYearsOrPeriods) {
  Commit(
      "insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE) values "
      "(2024, '010', 'R', 'TEST', '2024-03-01')");
  TJXDS4410ReportFilterFOrm dialog;
  TDS4410InputOptions input;
  input.Report2010 = true;
  Open(dialog, input);
  EXPECT_EQ(Items(dialog.cbTabulateFrom), (std::vector<std::string>{"Current=Z", "Prior Tax Year=Y"}));
  // isVisibleTo asks whether the control would show within the dialog, so the answer does not
  // depend on the dialog's own visibility.
  EXPECT_FALSE(dialog.cbTabulateFor->isVisibleTo(&dialog));
  EXPECT_EQ(ToLatin1(dialog.lblTaxPeriodOrYear->text()), "Tax Year:");
  ASSERT_GT(dialog.cbTaxPeriod->count(), 0);
  const int year = dialog.cbTaxPeriod->IndexOfText("2024");
  ASSERT_GE(year, 0);
  dialog.cbTaxPeriod->setCurrentIndex(year);
  SaveScreenshot(&dialog, "ds4410_dialog");
  TDS4410OutputOptions output;
  dialog.SaveFilterInformation(output);
  EXPECT_EQ(output.Criteria.Values("CBTAXPERIOD"), "2024");
  // The visible text and the key travel on separate lines: CBTAXPERIOD carries "2024" while
  // CBTAXYEAR carries the key stored at the same index.
  EXPECT_EQ(output.Criteria.Values("CBTAXYEAR"), dialog.cbTaxPeriod->KeyValues()[year]);
  EXPECT_NE(output.Criteria.Values("CBTAXYEAR"), "2024") << "the official date's text";
  EXPECT_EQ(output.Criteria.Values("TabulateFrom"), "Z");

  // Index 1 is the prior choice. Changing it refills cbTaxPeriod, so the year index found above no
  // longer applies; here text and key are both "2024".
  dialog.cbTabulateFrom->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_TRUE(dialog.cbTabulateFor->isVisibleTo(&dialog));
  EXPECT_EQ(Items(dialog.cbTaxPeriod), (std::vector<std::string>{"2024=2024"}));

  TJXDS4410ReportFilterFOrm plain;
  // Without Report2010 the same two positions carry the keys C and P instead of Z and Y, and the
  // second is worded as a period rather than a year.
  Open(plain, TDS4410InputOptions{});
  EXPECT_EQ(Items(plain.cbTabulateFrom), (std::vector<std::string>{"Current=C", "Prior Tax Period=P"}));
  plain.cbTabulateFrom->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(ToLatin1(plain.lblTaxPeriodOrYear->text()), "Tax Period:");
  // This only looks W24 up and does not select it, which is why OK is still disabled below.
  EXPECT_GE(plain.cbTaxPeriod->IndexOfText("W24"), 0);
  EXPECT_FALSE(plain.OKButton->isEnabled()) << "no period chosen";
}

// Enter in the year box closes without leaving it: a year not in the list is
// still refused and the dialog stays open; a listed year is taken.
TEST_F(DS4410DialogsTest, EnterInTheYearBoxTakesOnlyAListedYear) {
  Commit(
      "insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE) values "
      "(2024, '010', 'R', 'TEST', '2024-03-01')");
  TScriptedDialogService dialogs;
  // Puts the previous dialog service back on every way out, including the early return of a failed
  // ASSERT. Being declared after the scripted service, it is destroyed first, so the global
  // pointer never outlives the object it points to.
  const struct Restore {
    IDialogService* previous;
    ~Restore() { SetDialogService(previous); }
  } restore{SetDialogService(&dialogs)};
  const struct Case {
    const char* typed;
    bool accepted;
  } cases[] = {{"2031", false}, {"1999", false}, {"2024", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The scripted service keeps its messages across the cases, so each case counts from here.
    const size_t before = dialogs.Messages().size();
    TJXDS4410ReportFilterFOrm dialog;
    Open(dialog, TDS4410InputOptions{});
    // Key input and hasFocus depend on the window being active, so it is activated before the box
    // takes the focus.
    QApplication::setActiveWindow(&dialog);
    dialog.cbTaxPeriod->setFocus();
    QApplication::processEvents();
    // Selecting everything makes the typed digits replace a preselected year instead of being
    // added to it.
    dialog.cbTaxPeriod->lineEdit()->selectAll();
    QTest::keyClicks(dialog.cbTaxPeriod, c.typed);
    // The refusal message is raised while the key press is being handled, so its answer has to be
    // queued beforehand. The accepted case queues none and expects no message.
    if (!c.accepted) dialogs.QueueMessageAnswer(mrOk);
    QTest::keyClick(dialog.cbTaxPeriod, Qt::Key_Return);
    QApplication::processEvents();
    if (c.accepted) {
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(dialogs.Messages().size(), before);
      TDS4410OutputOptions output;
      dialog.SaveFilterInformation(output);
      EXPECT_EQ(output.Criteria.Values("CBTAXPERIOD"), "2024");
      continue;
    }
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // A QDialog's result starts as Rejected, so the check above would also pass for a dialog
    // closed by a cancel; visibility proves that it stayed open.
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(dialogs.Messages().size(), before + 1);
    EXPECT_EQ(dialogs.Messages().back().Message,
              "This is not a valid record. Please enter a valid record from the drop down.");
    EXPECT_EQ(dialog.cbTaxPeriod->Text(), "");
    EXPECT_TRUE(dialog.cbTaxPeriod->hasFocus());
    dialog.reject();
  }
}

// In January the year before is preselected when it is listed; the newest
// year otherwise.
TEST_F(DS4410DialogsTest, JanuaryPreselectsTheYearBefore) {
  for (const char* year : {"2023", "2024", "2025"})
    Commit(std::string("insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE)"
                       " values (") +
           year + ", '010', 'R', 'TEST', '" + year + "-03-01')");
  // January 2025 gives 2024, the year before. March 2025 gives 2025, the newest listed. May 2027
  // also gives 2025, since neither 2026 nor 2027 is in the list.
  struct Case {
    int year, month;
    const char* selected;
  } cases[] = {{2025, 1, "2024"}, {2025, 3, "2025"}, {2027, 5, "2025"}};
  const TDateTime before = Storage()->TestDate();
  for (const Case& c : cases) {
    // The date is set before the dialog is built, because the preselection happens while Open
    // loads and prepares it.
    Storage()->SetTestDate(EncodeDate(c.year, c.month, 15));
    TJXDS4410ReportFilterFOrm dialog;
    Open(dialog, TDS4410InputOptions{});
    EXPECT_EQ(dialog.cbTaxPeriod->Text(), c.selected) << c.year << "-" << c.month;
  }
  Storage()->SetTestDate(before);
}

// The districts: the list only under a "Selected" button, cleared by a
// change; A/B with "Any Selected"; the end parcel takes the beginning.
TEST_F(DS4410DialogsTest, TheDistrictsAndTheParcelRangeGiveTheirLines) {
  TJXDS4410ReportFilterFOrm dialog;
  Open(dialog, TDS4410InputOptions{});
  dialog.cbTabulateFrom->setCurrentIndex(1);
  dialog.cbTaxPeriod->setCurrentIndex(dialog.cbTaxPeriod->IndexOfText("W24"));
  QApplication::processEvents();
  EXPECT_FALSE(dialog.lbDistricts->isEnabled());
  // click() acts as the user does and fires the button's clicked handlers, which setting the
  // checked state alone would not.
  dialog.rbAnySelDistricts->click();
  EXPECT_TRUE(dialog.lbDistricts->isEnabled());
  ASSERT_EQ(dialog.lbDistricts->count(), 2);
  dialog.lbDistricts->item(0)->setSelected(true);
  dialog.lbDistricts->item(1)->setSelected(true);
  ShowParcelNbr(*dialog.edtBeginParcelNbr, "12-345-1");
  // The enter handler is called directly, so the copy is tested without moving the focus. With the
  // end still blank it takes 12-345-1; the second call below finds 20-100-2 and leaves it.
  dialog.edtEndParcelNbrEnter();
  EXPECT_EQ(TypedParcelNbr(*dialog.edtEndParcelNbr), TypedParcelNbr(*dialog.edtBeginParcelNbr));
  ShowParcelNbr(*dialog.edtEndParcelNbr, "20-100-2");
  const std::string typed = TypedParcelNbr(*dialog.edtEndParcelNbr);
  dialog.edtEndParcelNbrEnter();
  EXPECT_EQ(TypedParcelNbr(*dialog.edtEndParcelNbr), typed) << "a typed end is kept";
  TDS4410OutputOptions output;
  dialog.SaveFilterInformation(output);
  EXPECT_EQ(output.Criteria.Values("Filter_DistrictsList"), "01/02");
  EXPECT_EQ(output.Criteria.Values("Filter_Districts_AnyYN"), "Y");
  // Looks for the line itself rather than its value, so a line present but blank would fail too.
  EXPECT_EQ(output.Criteria.IndexOfName("Filter_Districts_AllYN"), -1);
  EXPECT_EQ(output.Criteria.Values("TabulateFrom"), "P");
  EXPECT_EQ(output.Criteria.Values("CBTAXYEAR"), "W24");
  dialog.rbAllSelDistricts->click();
  EXPECT_TRUE(dialog.lbDistricts->selectedItems().isEmpty());
}

// With no assessment year listed, the prior period is still typed (in
// capitals); one property type and one school reach the run as the bare
// lists it reads, not as single-value lines.
TEST_F(DS4410DialogsTest, OnePropertyTypeAndOneSchoolReachTheRunAsLists) {
  for (const char* type : {"('P', 'Personal')", "('R', 'Real')"})
    Commit(std::string("insert into PROPERTYTYPES (PROPERTYTYPE, DESCRIPTION) values ") + type);
  // The matching clause updates school 11111 if the fixture already has it, so the statement works
  // either way.
  Commit(
      "update or insert into SCHOOLS (SCHOOLDISTRICT, SCHOOLNAME, ISDISTRICT, COMMENTS) values ('11111', 'Alpha', 'N', "
      "'') matching (SCHOOLDISTRICT)");
  TJXDS4410ReportFilterFOrm dialog;
  Open(dialog, TDS4410InputOptions{});
  dialog.cbTabulateFrom->setCurrentIndex(1);
  QApplication::processEvents();
  dialog.cbTaxPeriod->lineEdit()->setFocus();
  QTest::keyClicks(dialog.cbTaxPeriod->lineEdit(), "w24");
  EXPECT_EQ(dialog.cbTaxPeriod->Text(), "W24");
  // Emitted by hand to run the leave handling without a real focus change; OK is expected to be
  // enabled after it.
  emit dialog.cbTaxPeriod->OnExit();
  EXPECT_TRUE(dialog.OKButton->isEnabled());

  TQorListBoxFilterTopFrame* types = dialog.frameSelectBy->framePropTypes;
  TQorListBoxFilterTopFrame* schools = dialog.frameSelectBy->frameSchoolDist;
  ASSERT_GT(types->lbItems->count(), 0);
  ASSERT_GT(schools->lbItems->count(), 0);
  types->rbSelected->click();
  types->lbItems->item(0)->setSelected(true);
  schools->rbSelected->click();
  schools->lbItems->item(0)->setSelected(true);
  // The expected keys are read from the frame at the row selected, so the test does not rely on
  // how the lists are sorted.
  const std::string type = types->GetListKeyValues()[0];
  const std::string school = schools->GetListKeyValues()[0];
  TDS4410OutputOptions output;
  dialog.SaveFilterInformation(output);
  EXPECT_EQ(output.Criteria.Values("Filter_PropTypeList"), type);
  EXPECT_EQ(output.Criteria.Values("Filter_SchoolList"), school);
  EXPECT_EQ(output.Criteria.IndexOfName("PROPERTYTYPE"), -1);
  EXPECT_EQ(output.Criteria.IndexOfName("Filter_School"), -1);
  // Reads the saved lines back through the run's own criteria reader, which proves that the names
  // written are the names it looks for.
  TParcelCriteria read;
  read.ReadParcelCriteria(output.Criteria);
  EXPECT_EQ(read.PropTypeList, type);
  EXPECT_EQ(read.SchoolList, school);
}

// The TIFA dialog returns the TIFAs chosen with the user's default
// districts; Cancel keeps the saved districts as they were.
TEST_F(DS4410DialogsTest, TheTIFADialogKeepsTheUsersDistricts) {
  UserOptionsFile->WriteString("Defaults", "Districts", "'02'");
  // Kept as read back, not as the literal written, so the later comparisons do not depend on how
  // the file treats the quotes.
  const std::string saved = UserOptionsFile->ReadString("Defaults", "Districts", "");
  // Must be registered before ShowTIFAFilterForm, which does not return until the dialog closes.
  // The district frame stays hidden, yet the saved default still comes back as "02".
  OnNextModalOf<TQVReportTIFAandDistrictForm>([](TQVReportTIFAandDistrictForm* dialog) {
    EXPECT_EQ(ToLatin1(dialog->windowTitle()), "TIFAs to Include");
    EXPECT_FALSE(dialog->frameDistricts->isVisible());
    dialog->frameTIFAs->SetSelectedKeyValues("T1");
    SaveScreenshot(dialog, "ds4410_tifa_dialog");
    dialog->btnOK->click();
  });
  std::string tifas;
  std::string districts;
  EXPECT_TRUE(ShowTIFAFilterForm(tifas, districts));
  EXPECT_EQ(tifas, "T1");
  EXPECT_EQ(districts, "02");
  EXPECT_EQ(UserOptionsFile->ReadString("Defaults", "Districts", ""), saved);
  OnNextModalOf<TQVReportTIFAandDistrictForm>([](TQVReportTIFAandDistrictForm* dialog) {
    // Changes the districts from 02 to 01 before cancelling, so an unwanted save would show up as
    // a difference from the stored text.
    dialog->frameDistricts->SetSelectedKeyValues("01");
    dialog->btnCancel->click();
  });
  EXPECT_FALSE(ShowTIFAFilterForm(tifas, districts));
  EXPECT_EQ(UserOptionsFile->ReadString("Defaults", "Districts", ""), saved);
}

}  // namespace
