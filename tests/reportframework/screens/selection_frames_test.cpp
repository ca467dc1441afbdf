/*
 * Checks the filter frames for roll types, classes, values and activity types, and the tax reports
 * dialog that joins them. The base fixture writes a small set of roll types, classes and property
 * types to the database, and the frames read their lists from it. The tests then move choices in
 * and out in their several forms: list selections, SQL text, saved criteria lines and the search
 * criteria of a run. A frame is reset with SetInitialStates before saved lines are applied. The
 * dialog tests add assessment years and check that value year, sort order and saved filters agree
 * in what the dialog returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <QTabWidget>
#include <QTest>
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "filter_dialog_fixture.h"
#include "ground/values/date_texts.h"
#include "reportframework/rules/search_criteria.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reportframework/screens/prop_class_list_frame.h"
#include "reportframework/screens/report_actv_types_frame.h"
#include "reportframework/screens/report_print_by_frames.h"
#include "reportframework/screens/report_select_by_frame.h"
#include "reportframework/screens/report_values_frame.h"
#include "reportframework/screens/roll_type_frame.h"
#include "reportframework/screens/tax_reports_filter_form.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/layout/layout_faults.h"
#include "support/reportframework/rules/list_lines.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Roll types P, R and TIF; classes 201 (R), 202 (R, retired), 251 (P),
// 301 (P, leased land), 901 (TIF); property types P and R.
class SelectionFramesTest : public FilterDialogFixture {
 protected:
  // The base fixture runs first, since the statements need its database. Roll types and property
  // types are updated or inserted by key, so rows that are already there cause no error.
  void SetUp() override {
    FilterDialogFixture::SetUp();
    for (const char* roll : {"R", "P", "TIF"})
      Commit(
          std::string("update or insert into TAXROLLTYPES (TAXROLLCODE, DESCRIPTION, CERTIFICATEREQUIRED) values ('") +
          roll + "', 'Roll " + roll + "', 'N') matching (TAXROLLCODE)");
    // The class table is emptied because the tests compare whole lists, and any other class would
    // show up in them.
    Commit("delete from CLASSES");
    const struct {
      const char *code, *roll, *retired, *bll;
    } classes[] = {{"201", "R", "N", "N"},
                   {"202", "R", "Y", "N"},
                   {"251", "P", "N", "N"},
                   {"301", "P", "N", "Y"},
                   {"901", "TIF", "N", "N"}};
    for (const auto& c : classes)
      Commit(std::string("insert into CLASSES (PROPERTYCLASS, CLASSDESC, TAXROLLCODE, RETIREDYN, "
                         "BUILDINGSONLEASEDLANDYN) values ('") +
             c.code + "', 'Class " + c.code + "', '" + c.roll + "', '" + c.retired + "', '" + c.bll + "')");
    for (const char* type : {"R", "P"})
      Commit(std::string("update or insert into PROPERTYTYPES (PROPERTYTYPE, DESCRIPTION) values ('") + type +
             "', 'Type " + type + "') matching (PROPERTYTYPE)");
  }

  // The keys the frame lists at the moment, in list order and whether selected or not.
  static std::vector<std::string> Listed(TQorListBoxFilterTopFrame& frame) { return Lines(frame.GetListKeyValues()); }
};

// Marks the items with these keys, relying on item and key sharing one index. Keys that are not
// listed are passed over without an error, and items already marked stay marked.
void SelectKeys(TQorListBoxFilterTopFrame& frame, const std::vector<std::string>& keys) {
  for (int i = 0; i < frame.lbItems->count(); ++i)
    for (const std::string& key : keys)
      if (frame.GetListKeyValues()[i] == key) frame.lbItems->item(i)->setSelected(true);
}

TEST_F(SelectionFramesTest, RollTypesTextForms) {
  TVNSRollTypeFrame frame;
  // With all roll types chosen there is no restriction, so the selection, the SQL and the English
  // text are all empty. The full list is available through its own call.
  EXPECT_TRUE(frame.GetAllRollTypes());
  EXPECT_EQ(frame.GetSelectedRollTypesAre(), "");
  EXPECT_EQ(frame.GetSQLIs(), "");
  EXPECT_EQ(frame.GetEnglishSQLIs(), "");
  EXPECT_EQ(frame.GetAllRollTypesSQLList(), "'P','R','TIF'");

  // This is the quoted form joined by ampersands. It goes in as R, P and comes back as P, R,
  // because the text is built from the list and not from the input.
  frame.SetSelectedRollTypesAre("'R'&'P'");
  EXPECT_FALSE(frame.GetAllRollTypes());
  EXPECT_EQ(frame.GetSelectedRollTypesAre(), "'P'&'R'") << "list order";
  EXPECT_EQ(frame.GetSelectedRollTypesSQLList(), "'P','R'");
  // The condition starts with " and ", so it can be appended to a where clause that already has a
  // condition.
  EXPECT_EQ(frame.GetSQLIs(),
            " and PropertyClass in (Select PropertyClass from View_Classes WHERE TaxRollCode in ('P','R'))");
  EXPECT_EQ(frame.GetEnglishSQLIs(), " Roll Type = Roll P or  Roll Type = Roll R");

  // Clears the choice first, so the empty result below comes from the rejected text and not from
  // the selection made above.
  frame.SetInitialStates();
  frame.SetSelectedRollTypesAre("R,P");
  EXPECT_EQ(frame.GetSelectedRollTypesAre(), "") << "a comma list restores nothing";
}

TEST_F(SelectionFramesTest, TheHostHearsOfARollTypeClickOnceTheListAnsweredIt) {
  TVNSRollTypeFrame frame;
  std::vector<std::string> heard;
  // The handler reads the frame at the moment it is called, which shows whether the list had
  // already reacted to the click.
  frame.OnRollTypesChanged = [&frame, &heard](QObject*) { heard.push_back(frame.GetSelectedRollTypesAre()); };
  frame.frameTaxRollTypes->rbSelected->click();
  EXPECT_TRUE(frame.frameTaxRollTypes->lbItems->isEnabled());
  SelectKeys(*frame.frameTaxRollTypes, {"R"});
  // Going back to all clears the list before the host is told. Two radio clicks have then given
  // two calls, and the second reads an empty selection.
  frame.frameTaxRollTypes->rbAll->click();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], "") << "the host reads the cleared list";

  // Detaching silences only the host's callback. The frame's own reaction, opening the list for a
  // choice, has to go on working.
  frame.DetachClickHandlers();
  frame.frameTaxRollTypes->rbSelected->click();
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_TRUE(frame.frameTaxRollTypes->lbItems->isEnabled()) << "the list still opens";
}

TEST_F(SelectionFramesTest, ClassListFiltersAndExcludeMode) {
  TVNSPropClassListFilterFrame frame;
  // Class 202 is the retired one and is hidden at the start, because the box that excludes retired
  // classes is on by default.
  EXPECT_EQ(Listed(frame), (std::vector<std::string>{"201", "251", "301", "901"})) << "no retired class";
  EXPECT_EQ(frame.GetNonRetiredClassList(), "'201','251','301','901'");
  frame.ckExcludeRetired->click();
  EXPECT_EQ(Listed(frame), (std::vector<std::string>{"201", "202", "251", "301", "901"}));
  // Turns the exclusion on again, as the expectations below count on 202 being hidden.
  frame.ckExcludeRetired->click();

  // The filter takes quoted roll codes and narrows the list to their classes; of these only 201 is
  // on roll R and not retired. An empty text lifts the filter.
  frame.SetTaxRollTypesFilter("'R'");
  EXPECT_EQ(Listed(frame), (std::vector<std::string>{"201"}));
  frame.SetTaxRollTypesFilter("");

  frame.SetDoExclude(true);
  EXPECT_TRUE(frame.GetDoExclude());
  // In exclude mode the marked classes are the ones to leave out: of 201, 251, 301 and 901,
  // marking the first two yields '301','901'.
  SelectKeys(frame, {"201", "251"});
  EXPECT_EQ(frame.GetSelectedKeyValuesOrExclude(), "'301','901'");
  frame.SetInitialStates();
  frame.SetDoExclude(true);
  // The setter takes the same text the getter gives, the classes that remain, and works back to
  // the marks: 301 and 901 remain, so 201 and 251 are marked. Saving and restoring therefore end
  // in the same state.
  frame.SetSelectedKeyValuesOrExclude("'301','901'");
  EXPECT_TRUE(frame.rbExclude->isChecked());
  EXPECT_EQ(frame.GetSelectedKeyValues(), "'201','251'");
  EXPECT_EQ(frame.GetSelectedKeyValuesOrExclude(), "'301','901'");

  frame.SetDoExclude(false);
  // Besides retired classes this picks the TIF class, so 901 is chosen, while 202 is not since it
  // is hidden from the list.
  frame.SetListToRetiredOnly();
  EXPECT_TRUE(frame.rbSelected->isChecked());
  EXPECT_EQ(frame.GetSelectedKeyValues(), "'901'") << "retired classes are not listed";
  frame.SetInitialStates();
  frame.SetSelectedRetiredOnly(false);
  EXPECT_TRUE(frame.rbAll->isChecked()) << "off only stores the choice";
  // Turning it on acts at once: exclude mode goes off and the classes are marked, just as with the
  // direct call above.
  frame.SetSelectedRetiredOnly(true);
  EXPECT_FALSE(frame.GetDoExclude());
  EXPECT_EQ(frame.GetSelectedKeyValues(), "'901'");

  // The default is set before the box is shown, so the box appears unchecked.
  frame.SetDefaultBLLLHIsFalse(true);
  frame.SetShowBLLLHIs(true);
  EXPECT_FALSE(frame.ckbBLLs->isHidden());
  EXPECT_FALSE(frame.ckbBLLs->isChecked());
  // Checking the box takes 301, the class with buildings on leased land, out of the list.
  frame.ckbBLLs->click();
  EXPECT_EQ(Listed(frame), (std::vector<std::string>{"201", "251", "901"}));
}

// Retired-only with no retired or TIF class listed chooses nothing, never all.
TEST_F(SelectionFramesTest, RetiredOnlyWithNoRetiredClassListedSelectsNothing) {
  TVNSPropClassListFilterFrame frame;
  // Roll type R leaves 201 alone in the list, which is neither retired nor TIF, so there is
  // nothing for the retired-only choice to mark.
  frame.SetTaxRollTypesFilter("'R'");
  ASSERT_EQ(Listed(frame), (std::vector<std::string>{"201"}));
  frame.SetSelectedRetiredOnly(true);
  // The choice has to stay on selected classes with an open list. Falling back to all would turn a
  // search for nothing into a search for everything.
  EXPECT_TRUE(frame.rbSelected->isChecked());
  EXPECT_FALSE(frame.rbAll->isChecked());
  EXPECT_TRUE(frame.lbItems->isEnabled());
  EXPECT_EQ(frame.GetSelectedKeyValues(), "");
  EXPECT_EQ(frame.GetSelectedKeyValuesOrExclude(), "");

  // Once retired classes are listed, 202 appears under roll type R and the same call finds it.
  frame.SetExcludeRetired(false);
  frame.SetListToRetiredOnly();
  EXPECT_EQ(frame.GetSelectedKeyValues(), "'202'") << "a listed retired class is chosen";
}

TEST_F(SelectionFramesTest, ClassChoicesStandInAColumn) {
  TVNSPropClassListFilterFrame frame;
  frame.resize(300, 260);
  frame.show();
  QApplication::processEvents();
  EXPECT_EQ(frame.rbAll->geometry().left(), frame.rbSelected->geometry().left());
  // The upper button has to end before the lower one begins. The second, wider and lower size
  // checks that the buttons do not move side by side when there is room.
  EXPECT_LE(frame.rbAll->geometry().bottom(), frame.rbSelected->geometry().top());
  frame.resize(420, 200);
  QApplication::processEvents();
  EXPECT_LE(frame.rbAll->geometry().bottom(), frame.rbSelected->geometry().top());
}

TEST_F(SelectionFramesTest, SelectByLinesRestoreAndCriteria) {
  TVNSReportSelectByFrame frame;
  frame.SetInitialStates();
  // An empty text means that no value year is chosen.
  frame.EnableControls("");
  frame.framePropTypes->SetSelectedKeyValues("R,P");
  TStringList lines;
  frame.GetSpecificControlsValues(lines);
  EXPECT_EQ(lines.Values("Filter_PropTypeList"), "R,P");
  // All classes are chosen, yet the list is written out, because retired ones are excluded and
  // "all" here means only these four.
  EXPECT_EQ(lines.Values("Filter_ClassesList"), "201,251,301,901");
  EXPECT_EQ(lines.Values("RBALLCLASSES"), "Y");

  frame.frameClasses->ckExcludeRetired->click();
  lines.Clear();
  frame.GetSpecificControlsValues(lines);
  // With retired classes let in, all really means all and no list is needed.
  EXPECT_EQ(lines.Values("Filter_ClassesList"), "");

  // Without a value year the exemption choices are read-only and stay out.
  frame.rbResFull->setChecked(true);
  TVNSTaxReportSearchCriteria criteria;
  frame.AssignSearchCriteriaInfo(criteria);
  EXPECT_EQ(criteria.HomesteadStatus, 0);
  // The button was chosen before the year was known. Enabling the controls is enough for it to
  // count, and the status changes from 0 to 2.
  frame.EnableControls("2025");
  frame.AssignSearchCriteriaInfo(criteria);
  EXPECT_EQ(criteria.HomesteadStatus, 2);

  // A saved exclusion comes back as an exclusion.
  frame.SetInitialStates();
  frame.frameClasses->SetDoExclude(true);
  SelectKeys(*frame.frameClasses, {"201"});
  frame.frameRollTypes->SetSelectedRollTypesAre("'R'&'P'");
  lines.Clear();
  // The roll types went in quoted and joined by ampersands, but the saved line holds them plain,
  // joined by commas and in list order.
  frame.GetSpecificControlsValues(lines);
  EXPECT_EQ(lines.Values("Filter_RollTypes"), "P,R");
  EXPECT_EQ(lines.Values("Classes_Exclude"), "Y");
  // Resets the frame so that whatever it shows next comes from the saved lines. Exclude mode has
  // to be on again before they are applied, since the restored choice is an exclusion.
  frame.SetInitialStates();
  frame.frameClasses->SetDoExclude(true);
  frame.SetSpecificControlsValues(lines);
  EXPECT_EQ(frame.frameRollTypes->GetSelectedRollTypesSQLList(), "'P','R'");
  EXPECT_TRUE(frame.frameClasses->rbExclude->isChecked());
  EXPECT_EQ(frame.frameClasses->GetSelectedKeyValuesNoQuote(), "201");
  frame.AssignSearchCriteriaInfo(criteria);
  // The criteria hold the classes that remain after the exclusion: all five less 201. That 202 is
  // among them shows that retired classes are listed at this point.
  EXPECT_EQ(criteria.PropertyClasses, "'202','251','301','901'");
}

TEST_F(SelectionFramesTest, ZeroLineBoxesExcludeEachOther) {
  TVNSReportSelectByFrame frame;
  frame.SetShowAllZeroLines(true);
  frame.SetShowZeroLinesOnly(true);
  // The boxes are clicked in both orders: each click has to clear the other box, whichever was
  // checked first.
  frame.ckbPrintAllZero->click();
  frame.ckbZeroLinesOnly->click();
  EXPECT_FALSE(frame.ckbPrintAllZero->isChecked());
  frame.ckbPrintAllZero->click();
  EXPECT_FALSE(frame.ckbZeroLinesOnly->isChecked());
}

TEST_F(SelectionFramesTest, ValuesFrameSwampTextAndMbor) {
  TVNSReportValuesFrame frame;
  frame.SetInitialStates();
  EXPECT_TRUE(frame.rbTBillValue->isChecked()) << "the certified-values option is off";
  // The fifth box is clicked before the first, and the text still comes out as "SP": the letters
  // follow the order of the boxes and not that of the clicks.
  frame.frameSWAMP->Boxes[4]->click();
  frame.frameSWAMP->Boxes[0]->click();
  EXPECT_EQ(frame.frameSWAMP->property("Text").toString().toStdString(), "SP");
  frame.frameSWAMP->SetSwampcode("");
  // Text set from outside is brought into the same order, so "PS" reads back as "SP".
  frame.frameSWAMP->setProperty("Text", QStringLiteral("PS"));
  EXPECT_EQ(frame.frameSWAMP->GetSwampcode(), "SP");
  EXPECT_EQ(ToLatin1(frame.lblInstr2->text()), "beginning value and +1 in the ending value.  Check the Print All");
  // Acreage can be entered without a value year and reaches the criteria as a number.
  frame.EnableControls("");
  frame.edtBeginAcreage->setText("2.5");
  TStringList lines;
  frame.GetSpecificControlsValues(lines);
  EXPECT_EQ(lines.Values("FILTER_GETMBOR"), "N");
  // An empty amount is saved as 0 and not as an empty text.
  EXPECT_EQ(lines.Values("BEGINCURRENTASSESSED"), "0");
  TVNSTaxReportSearchCriteria criteria;
  frame.AssignSearchCriteriaInfo(criteria);
  EXPECT_EQ(criteria.BeginAcres, 2.5);
}

// Entering an empty end edit copies its begin; a filled end, or one that is
// read-only for want of a value year, keeps what it has.
TEST_F(SelectionFramesTest, AnEmptyEndTakesItsBeginWhenEntered) {
  TVNSReportValuesFrame frame;
  frame.SetInitialStates();
  // Focus moves only inside an active window, and the copying hangs on the end edit being entered.
  ShowActive(&frame);
  const struct {
    const char* valueYear;
    QLineEdit* begin;
    QLineEdit* end;
    const char* endBefore;
    bool copied;
  } cases[] = {
      {"2024", frame.edtBeginCurrentAssessed, frame.edtEndCurrentAssessed, "", true},
      {"2024", frame.edtBeginCurrentTaxable, frame.edtEndCurrentTaxable, "", true},
      {"", frame.edtBeginAcreage, frame.edtEndAcreage, "", true},
      {"2024", frame.edtBeginAcreage, frame.edtEndAcreage, "9", false},
      {"", frame.edtBeginCurrentTaxable, frame.edtEndCurrentTaxable, "", false},
  };
  // The begin edit has the focus while both texts are set, so the later move into the end edit is
  // a real entry. The events are processed before the result is read.
  for (const auto& c : cases) {
    frame.EnableControls(c.valueYear);
    c.begin->setFocus();
    c.begin->setText("1500");
    c.end->setText(c.endBefore);
    c.end->setFocus();
    QApplication::processEvents();
    // Compared with the text the begin edit shows and not with "1500", since an edit may format
    // its number when it is left.
    const std::string expected = c.copied ? c.begin->text().toStdString() : c.endBefore;
    EXPECT_EQ(c.end->text().toStdString(), expected) << c.end->objectName().toStdString() << " " << c.valueYear;
    // The acreage and taxable edits serve in more than one case, so both are emptied for the next
    // round.
    c.begin->clear();
    c.end->clear();
  }
}

TEST_F(SelectionFramesTest, ActivityTypesDefaultSplitDates) {
  TVNSReportActvTypesFrame frame;
  frame.SetInitialStates();
  EXPECT_EQ(frame.lbEdits->count(), 10);
  // All activity types are chosen at first, so the list of ten is there but closed.
  EXPECT_FALSE(frame.lbEdits->isEnabled());
  // The flag is read by SetInitialStates, so the frame has to be reset once more before it takes
  // effect.
  frame.DefaultSplitDates = true;
  frame.SetInitialStates();
  EXPECT_TRUE(frame.rbThisData->isChecked());
  TStringList lines;
  frame.GetSpecificControlsValues(lines);
  EXPECT_EQ(Lines(lines), (std::vector<std::string>{"EDITDATETYPES=SPLITS", "RBALLACTVTYPES=N"}));
  const std::string year = std::to_string(CurrentYear());
  // The range is the whole current year, from 01/01 to 12/31. Only the last two digits of the year
  // are looked for, so "25" matches a date that ends in 25 as well as one in 2025.
  EXPECT_NE(ToLatin1(frame.edtBeginLastEditDate->text()).find("01/01"), std::string::npos);
  EXPECT_NE(ToLatin1(frame.edtEndLastEditDate->text()).find("12/31"), std::string::npos);
  EXPECT_NE(ToLatin1(frame.edtEndLastEditDate->text()).find(year.substr(2)), std::string::npos);
}

// The tax-system dialog over assessment years 2020, this value year (official)
// and 2099 (tentative) of unit 01.
class TaxReportsDialogTest : public SelectionFramesTest {
 protected:
  // The base fixture comes first, because the default value year is worked out from the storage's
  // current date.
  void SetUp() override {
    SelectionFramesTest::SetUp();
    ThisYear = DefaultValueYear(Storage()->CurrentDate());
    // Each text is cut at its first comma so that the fixed columns fit between year and date:
    // "2020, '2020-03-01'" becomes 2020, '01', 'R', 'TEST', '2020-03-01'. A null official date
    // makes 2099 the tentative year.
    for (const std::string& row :
         {std::string("2020, '2020-03-01'"), std::to_string(ThisYear) + ", '2020-03-01'", std::string("2099, null")})
      Commit("insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE) values (" +
             row.substr(0, row.find(',')) + ", '01', 'R', 'TEST'" + row.substr(row.find(',')) + ")");
  }
  // Builds a dialog with its filter loaded but not shown. The key lists are lent as a plain
  // pointer and stay with the fixture, so a dialog must not outlive the test. The options are a
  // copy, and the caller's own keep their value.
  std::unique_ptr<TVNSTaxReportsFilterForm> Dialog(TVNSTaxReportInputOptions options = {}) {
    auto dialog = std::make_unique<TVNSTaxReportsFilterForm>();
    options.TempData = KeyLists.get();
    dialog->LoadFilterInformation(options);
    return dialog;
  }
  static std::vector<std::string> Items(const TQORTestCustomComboBox* combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo->count(); ++i) items.push_back(combo->ItemText(i));
    return items;
  }
  // The value year a new dialog is expected to propose; it moves with the calendar, so no test may
  // write it as a fixed number.
  int ThisYear = 0;
};

TEST_F(TaxReportsDialogTest, ValueYearDefaults) {
  auto dialog = Dialog();
  EXPECT_EQ(dialog->cbValueYear->Text(), std::to_string(ThisYear));
  TVNSTaxReportInputOptions options;
  options.NoYearDefault = true;
  auto empty = Dialog(options);
  EXPECT_EQ(empty->cbValueYear->Text(), "");
  // With no year chosen the assessed values cannot be asked for, so their edits are read-only.
  EXPECT_TRUE(empty->frameValues->edtBeginCurrentAssessed->isReadOnly());
}

// Choosing tax units reloads the value years and keeps the year the clerk chose.
TEST_F(TaxReportsDialogTest, AChangeOfTaxUnitsKeepsTheChosenYear) {
  auto dialog = Dialog();
  // 2020 is not the default year, so a reload that fell back to the default would show.
  dialog->cbValueYear->setCurrentIndex(dialog->cbValueYear->IndexOfText("2020"));
  for (QRadioButton* choice : {static_cast<QRadioButton*>(dialog->framePrintBy->frameTaxUnits->rbSelected),
                               static_cast<QRadioButton*>(dialog->framePrintBy->frameTaxUnits->rbAll)}) {
    choice->click();
    EXPECT_EQ(dialog->cbValueYear->Text(), "2020") << choice->objectName().toStdString();
  }
}

TEST_F(TaxReportsDialogTest, SortByCascadeAndOrderBy) {
  auto dialog = Dialog();
  EXPECT_EQ(dialog->SortByIncCombo[0]->Text(), "Parcel Number");
  // Parcel Number ends a sort order, so nothing but "<None>" is offered after it.
  EXPECT_EQ(Items(dialog->SortByIncCombo[1]), (std::vector<std::string>{"<None>"}));
  // Each box offers what the earlier ones have not used. After Owner Name the second box takes
  // Parcel Number by itself, and that again leaves the third with "<None>".
  dialog->SortByIncCombo[0]->setCurrentIndex(dialog->SortByIncCombo[0]->IndexOfText("Owner Name"));
  EXPECT_EQ(Items(dialog->SortByIncCombo[1]), (std::vector<std::string>{"Parcel Number", "Property Address"}));
  EXPECT_EQ(dialog->SortByIncCombo[1]->Text(), "Parcel Number");
  EXPECT_EQ(Items(dialog->SortByIncCombo[2]), (std::vector<std::string>{"<None>"}));
  // Takes Property Address, the second item. Parcel Number is then the only sort left and is
  // chosen in the third box.
  dialog->SortByIncCombo[1]->setCurrentIndex(1);
  EXPECT_EQ(Items(dialog->SortByIncCombo[2]), (std::vector<std::string>{"Parcel Number"}));
  EXPECT_EQ(dialog->SortByIncCombo[2]->GetKeyValue(), "PARCELNBR");
  TVNSTaxReportOutputOptions output;
  dialog->SaveFilterInformation(output);
  // The run's order joins the key values of the chosen sorts with commas and leaves out "<None>".
  EXPECT_EQ(output.OrderBy, "ownersortname,propsortaddr,PARCELNBR");
}

// The criteria end with the order lines: Sort By 1 gives ORDERBY, and every
// sort with a selected item, "<None>" included, its own pair.
TEST_F(TaxReportsDialogTest, TheOrderLinesFollowTheFrameLines) {
  auto dialog = Dialog();
  dialog->SortByIncCombo[0]->setCurrentIndex(dialog->SortByIncCombo[0]->IndexOfText("Owner Name"));
  dialog->SortByIncCombo[1]->setCurrentIndex(dialog->SortByIncCombo[1]->IndexOfText("Property Address"));
  TVNSTaxReportOutputOptions output;
  dialog->SaveFilterInformation(output);
  const TStringList& lines = output.CriteriaLines;
  std::vector<std::string> order;
  // Index of the first order line, or -1 until one is found; it serves below to show where the
  // block starts.
  int first = -1;
  for (int i = 0; i < lines.Count(); ++i)
    if (lines.Names(i).rfind("ORDERBY", 0) == 0 || lines.Names(i).rfind("UIORDERBY", 0) == 0) {
      if (first < 0) first = i;
      order.push_back(lines[i]);
    }
  // The first sort is written twice, once with its number and once without. The fourth box has
  // only "<None>", which is still written to the lines although the run's order leaves it out.
  EXPECT_EQ(order, (std::vector<std::string>{"UIORDERBY1=Owner Name", "ORDERBY1=ownersortname", "UIORDERBY=Owner Name",
                                             "ORDERBY=ownersortname", "UIORDERBY2=Property Address",
                                             "ORDERBY2=propsortaddr", "UIORDERBY3=Parcel Number", "ORDERBY3=PARCELNBR",
                                             "UIORDERBY4=<None>", "ORDERBY4=<NONE>"}));
  // The start plus the number of order lines gives the total count only if they are unbroken and
  // nothing follows them.
  EXPECT_EQ(first + static_cast<int>(order.size()), lines.Count()) << "the order lines come last";
  EXPECT_GT(lines.IndexOfName("RBALLACTVTYPES"), -1);
  EXPECT_LT(lines.IndexOfName("RBALLACTVTYPES"), first) << "after the frames' lines";
  EXPECT_EQ(output.OrderBy, "ownersortname,propsortaddr,PARCELNBR") << "the run's order is unchanged";
}

TEST_F(TaxReportsDialogTest, HiddenValuesPageWritesLinesButNoValues) {
  auto dialog = Dialog();
  dialog->frameValues->edtBeginAcreage->setText("2.5");
  TVNSTaxReportOutputOptions output;
  dialog->SaveFilterInformation(output);
  // The saved lines keep the acreage even though the page is hidden, so a stored filter loses
  // nothing. The criteria of the run must not use it, because the user cannot see it.
  EXPECT_EQ(output.CriteriaLines.Values("BEGINACREAGE"), "2.5");
  EXPECT_EQ(output.CriteriaLines.Values("CBVALUEYEAR"), std::to_string(ThisYear));
  EXPECT_FALSE(output.SearchCriteria.UseValues);
  EXPECT_EQ(output.SearchCriteria.BeginAcres, 0);
  EXPECT_TRUE(output.SearchCriteria.UseActivity) << "the Activity Types page shows as designed";

  TVNSTaxReportInputOptions options;
  options.ShowValuesTab = true;
  auto shown = Dialog(options);
  // The same entry on a visible page does reach the criteria.
  shown->frameValues->edtBeginAcreage->setText("2.5");
  TVNSTaxReportOutputOptions withValues;
  shown->SaveFilterInformation(withValues);
  EXPECT_EQ(withValues.SearchCriteria.BeginAcres, 2.5);
}

TEST_F(TaxReportsDialogTest, RestoringAFilterKeepsItsYearAndExclusion) {
  auto dialog = Dialog();
  dialog->cbValueYear->setCurrentIndex(dialog->cbValueYear->IndexOfText("2020"));
  dialog->framePrintBy->frameTaxUnits->SetSelectedKeyValues("01");
  dialog->frameSelectBy->frameClasses->SetDoExclude(true);
  SelectKeys(*dialog->frameSelectBy->frameClasses, {"251"});
  dialog->FilterComboBox->setEditText(QStringLiteral("Old"));
  // Saving raises a message, and its answer has to be waiting before the button handler runs.
  Dialogs.QueueMessageAnswer(mrOk);
  dialog->SaveFilterButtonClick();
  // A new dialog starts with this year and no exclusion, so 2020 and the excluded 251 can come
  // only from the stored filter.
  auto fresh = Dialog();
  fresh->ApplyFilter("Old");
  EXPECT_EQ(fresh->cbValueYear->Text(), "2020");
  EXPECT_TRUE(fresh->frameSelectBy->frameClasses->rbExclude->isChecked());
  EXPECT_EQ(fresh->frameSelectBy->frameClasses->GetSelectedKeyValuesNoQuote(), "251");
}

TEST_F(TaxReportsDialogTest, ATentativeYearAsksAndNoKeepsTheDialogOpen) {
  auto dialog = Dialog();
  dialog->show();
  dialog->framePrintBy->frameTaxUnits->SetSelectedKeyValues("01");
  dialog->cbValueYear->setCurrentIndex(dialog->cbValueYear->IndexOfText("2099"));
  // Answering No means not to go on with the tentative year, so the dialog stays open for another
  // choice.
  Dialogs.QueueMessageAnswer(mrNo);
  dialog->OKButton->click();
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0],
            "You do not have rights to show tentative values - your report may not reflect the expected values.  "
            "Do you wish to continue?");
  EXPECT_TRUE(dialog->isVisible());
  // 2020 has an official date. The message count of 1 below is that of the first question, so no
  // second one was shown.
  dialog->cbValueYear->setCurrentIndex(dialog->cbValueYear->IndexOfText("2020"));
  dialog->OKButton->click();
  EXPECT_EQ(Shown().size(), 1u) << "an official year asks nothing";
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// Enter in the year box closes without leaving it: a year not in the list is
// still refused, before the tentative-values question, and nothing is accepted.
TEST_F(TaxReportsDialogTest, EnterInTheYearBoxTakesOnlyAListedYear) {
  const struct Case {
    const char* typed;
    bool accepted;
  } cases[] = {{"2031", false}, {"1999", false}, {"2020", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Messages pile up over the rounds, so each round compares with the count it started from.
    const size_t before = Shown().size();
    auto dialog = Dialog();
    dialog->framePrintBy->frameTaxUnits->SetSelectedKeyValues("01");
    dialog->show();
    // The typed keys and the Enter have to reach the year box, which needs an active window and
    // the focus.
    QApplication::setActiveWindow(dialog.get());
    dialog->cbValueYear->setFocus();
    QApplication::processEvents();
    // The box already holds the default year; selecting it makes the typed digits replace it
    // instead of being added.
    dialog->cbValueYear->lineEdit()->selectAll();
    QTest::keyClicks(dialog->cbValueYear, c.typed);
    // An answer is queued only where a message is expected; one left over would wait for a later
    // round.
    if (!c.accepted) Dialogs.QueueMessageAnswer(mrOk);
    QTest::keyClick(dialog->cbValueYear, Qt::Key_Return);
    QApplication::processEvents();
    if (c.accepted) {
      EXPECT_EQ(dialog->result(), QDialog::Accepted);
      EXPECT_EQ(Shown().size(), before);
      // The accepted year must also be the one that is handed to the report.
      TVNSTaxReportOutputOptions out;
      dialog->SaveFilterInformation(out);
      EXPECT_EQ(out.ValueYear, c.typed);
      continue;
    }
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(Shown().size(), before + 1);
    EXPECT_EQ(Shown().back(), std::string(c.typed) + " is not a valid value year.");
    // After a refusal the box is emptied and keeps the focus, so another year can be typed at
    // once.
    EXPECT_EQ(dialog->cbValueYear->Text(), "");
    EXPECT_TRUE(dialog->cbValueYear->hasFocus());
  }
}

TEST_F(TaxReportsDialogTest, EveryPageShowsItsControlsWholeOnTheScreen) {
  TVNSTaxReportInputOptions options;
  // The Values page is hidden unless asked for, and the five pages counted below include it.
  options.ShowValuesTab = true;
  options.ShowAllZeroLines = true;
  auto dialog = Dialog(options);
  // The clerks' screens are 1280x720: the dialog fits there whole.
  dialog->resize(dialog->sizeHint().expandedTo(QSize(820, 560)).boundedTo(QSize(1280, 720)));
  // The size hint has been raised to at least 820x560 and then capped, and the cap comes last: a
  // hint of 700x900 gives 820x720. Showing the dialog may enlarge it again if its contents need
  // more room, so the size is checked after that.
  dialog->show();
  EXPECT_LE(dialog->width(), 1280);
  EXPECT_LE(dialog->height(), 720);
  // One tab page: the name of its screenshot, its widget, its caption with the shortcut mark, and
  // some controls that must be visible on it.
  struct TPage {
    const char* Screenshot;
    QWidget* Sheet;
    const char* Caption;
    std::vector<QWidget*> Controls;
  };
  // The entries stand in the order of the tabs, because the loop compares them with the tabs by
  // index.
  const TPage pages[] = {
      {"tax_filter_print_by",
       dialog->tbsPrintBy,
       "&Print By",
       {dialog->framePrintBy->rbParcels, dialog->framePrintBy->frameTaxUnits, dialog->framePrintBy->edtMultipliers,
        dialog->cbValueYear}},
      {"tax_filter_selection", dialog->tbsSelection, "Se&lection", {dialog->frameSelectBy}},
      {"tax_filter_values", dialog->tbsValues, "&Values", {dialog->frameValues}},
      {"tax_filter_activity_types", dialog->tbsActivityTypes, "Activity T&ypes", {dialog->frameActvTypes}},
      {"tax_filter_order",
       dialog->OrderTabSheet,
       "O&rder",
       {dialog->SortByIncCombo[0], dialog->AscendingRadioButton[0], dialog->DescendingRadioButton[0],
        dialog->SortByIncCombo[3]}}};
  QTabWidget* tabs = dialog->FilterPageControl;
  ASSERT_EQ(tabs->count(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(pages[i].Screenshot);
    EXPECT_EQ(tabs->widget(i), pages[i].Sheet);
    EXPECT_EQ(tabs->tabText(i).toStdString(), pages[i].Caption);
    // A control counts as visible only while its page is the current one, so the page is turned
    // before the controls are checked.
    tabs->setCurrentIndex(i);
    SaveScreenshot(dialog.get(), pages[i].Screenshot);
    for (QWidget* control : pages[i].Controls) EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
    // An empty list means that no fault was found. It is asked for on every page, since each page
    // brings its own layout.
    EXPECT_EQ(LayoutFaults(dialog.get()), std::vector<std::string>{});
  }
}

}  // namespace
