/*
 * Exercises the authority, notes and mailing-label frames and the detail/totals dialog, first as
 * separate widgets and then the three frames together in the host dialog. SetUp fills the tables
 * that the frames list. A test sets the controls, calls the frame's handlers or sends real keys,
 * and compares the key=value lines or SQL text that come out. The dialog tests read the same
 * values from shScreenContents after OK. Answers to message boxes have to be queued before the
 * step that raises them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "filter_dialog_fixture.h"
#include "report_pages_host.h"
#include "reportframework/screens/detail_totals_both_form.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reportframework/screens/mailing_label_frame.h"
#include "reportframework/screens/notes_filter_frame.h"
#include "reportframework/screens/within_authority_frame.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/list_lines.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/qor_panel.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/forms/gradients.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Two authorities: COUNTY with levies 11 (rate), 12 (special), 13 (rate,
// unit 02 only) of 24W, 14 (method A) of 24W and 15 of 23W; TWP with 21.
// Note categories GEN and LEGAL; name categories AGENT, OWNER and TBILL.
class ReportPagesTest : public FilterDialogFixture {
 protected:
  void SetUp() override {
    FilterDialogFixture::SetUp();
    Commit("insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('COUNTY', 'County', 1)");
    Commit("insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('TWP', 'Township', 2)");
    // The columns are tax ID, code, period, calculation method and authority. The description is
    // made from the code, so levy 11 is stored as "CTY levy".
    const char* levies[][5] = {{"11", "CTY", "24W", "R", "COUNTY"}, {"12", "DRN", "24W", "S", "COUNTY"},
                               {"13", "LIB", "24W", "R", "COUNTY"}, {"14", "ADM", "24W", "A", "COUNTY"},
                               {"15", "CT2", "23W", "R", "COUNTY"}, {"21", "TWP", "24W", "R", "TWP"}};
    for (const auto& levy : levies)
      Commit(std::string("insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, "
                         "AUTHORITYCODE, LASTEDITDATE, LASTEDITUSER) values (") +
             levy[0] + ", '" + levy[1] + "', '" + levy[2] + "', '" + levy[1] + " levy', '" + levy[3] + "', '" +
             levy[4] + "', current_timestamp, 'TEST')");
    // Levy 13 is the only one with a district row. The others have none and stay listed under a
    // unit filter, which is why filtering on unit 01 removes just this one.
    Commit(
        "insert into QV_TAXESDISTRICTS (RECORDID, TAXID, DISTRICTCODE, INCLUDEOREXCLUDE, CATEGORY) "
        "values (1, 13, '02', 'I', 'TAXUNIT')");
    for (const char* category : {"GEN", "LEGAL"})
      Commit(std::string("insert into QV_NOTECATEGORIES (NOTECATEGORY, DESCRIPTION) values ('") + category +
             "', 'Notes')");
    // The tests compare whole category lists, so rows that are already in the table would break
    // them. The three wanted rows may exist too, hence the update or insert below with its match
    // on the code.
    Commit("delete from CONTACTCATEGORIES where CATEGORYCODE not in ('AGENT', 'OWNER', 'TBILL')");
    for (const char* category : {"AGENT", "OWNER", "TBILL"})
      Commit(std::string("update or insert into CONTACTCATEGORIES (CATEGORYCODE, DESCRIPTION) values ('") + category +
             "', '" + category + " name') matching (CATEGORYCODE)");
  }

  static std::vector<std::string> Listed(const QListWidget* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(ToLatin1(list->item(i)->text()));
    return items;
  }

  // Starts from an empty list on each call, so lines of an earlier read cannot mix into the next
  // one.
  static TStringList LinesOf(const std::function<void(TStringList&)>& get) {
    TStringList lines;
    get(lines);
    return lines;
  }

  // Calls the select handler directly after setting the text, so the levies are listed by the time
  // this returns and a test can count them at once.
  static void ChooseAuthority(TQVReportWithinAuthorityFrame& frame, const std::string& code) {
    frame.cbTaxAuthorities->SetText(code);
    frame.cbTaxAuthoritiesSelect();
  }

  // Rows are positions in the list as it stands, not tax IDs: with COUNTY and 24W, rows 0 and 2
  // are levies 11 and 13. The radio button comes first because the list is disabled while all
  // levies are chosen. A row beyond the end has no item to select, so the list must be filled
  // before.
  static void SelectTaxes(TQVReportWithinAuthorityFrame& frame, std::initializer_list<int> rows) {
    frame.rbSelTaxes->setChecked(true);
    frame.rbTaxesClick();
    for (int row : rows) frame.lbTaxes->item(row)->setSelected(true);
  }
};

TEST_F(ReportPagesTest, AuthorityLeviesAllOrSelectedAndRestored) {
  TQVReportWithinAuthorityFrame frame;
  EXPECT_EQ(frame.cbTaxAuthorities->KeyValues().Count(), 2);
  frame.SetTaxperiod("24W");
  ChooseAuthority(frame, "COUNTY");
  // Of COUNTY's five levies, 15 drops out by its period and 14 by its method, which leaves 11, 12
  // and 13.
  ASSERT_EQ(frame.lbTaxes->count(), 3) << "method S is listed, method A never";
  EXPECT_FALSE(frame.lbTaxes->isEnabled());
  const auto lines = [&frame] {
    return Lines(LinesOf([&frame](TStringList& l) { frame.GetSpecificControlsValues(l); }));
  };
  // With all levies chosen the listed IDs go out under ALLAUTHORITIES. A selection changes the key
  // to TaxIDList_In as well as the IDs, so a reader of these lines must know both.
  EXPECT_EQ(lines(), (std::vector<std::string>{"ALLAUTHORITIES=11/12/13"}));

  SelectTaxes(frame, {0, 2});
  EXPECT_EQ(lines(), (std::vector<std::string>{"TaxIDList_In=11/13"}));

  // Restored as the host does: the generic restore brings the authority back first.
  TQVReportWithinAuthorityFrame restored;
  restored.SetTaxperiod("24W");
  restored.RestoringFilter = true;
  restored.cbTaxAuthorities->SetText("COUNTY");
  restored.SetSpecificControlsValues(TStringList{"TaxIDList_In=13/99/x/11"});
  restored.RestoringFilter = false;
  EXPECT_TRUE(restored.rbSelTaxes->isChecked());
  EXPECT_TRUE(restored.lbTaxes->isEnabled());
  // The IDs come back in list order, not in the order of the restored line: 13/99/x/11 turns into
  // 11/13.
  EXPECT_EQ(Lines(LinesOf([&restored](TStringList& l) { restored.GetSpecificControlsValues(l); })),
            (std::vector<std::string>{"TaxIDList_In=11/13"}))
      << "99 is no levy of the authority and x no ID";
}

TEST_F(ReportPagesTest, ChangingThePeriodOrUnitsResetsUnlessRestoring) {
  TQVReportWithinAuthorityFrame frame;
  ChooseAuthority(frame, "COUNTY");
  // With no period set, levy 15 of 23W joins 11, 12 and 13. Levy 14 stays out whatever the period.
  EXPECT_EQ(frame.lbTaxes->count(), 4) << "both periods";
  SelectTaxes(frame, {0});
  frame.SetTaxperiod("24W");
  EXPECT_TRUE(frame.rbAllTaxes->isChecked());
  EXPECT_EQ(frame.lbTaxes->count(), 3);
  SelectTaxes(frame, {0});
  frame.SetTaxUnitsToFilter("'01'");
  EXPECT_TRUE(frame.rbAllTaxes->isChecked());
  EXPECT_EQ(frame.lbTaxes->count(), 2) << "levy 13 is of unit 02 only";

  // The list now holds 11 and 12, so row 1 is levy 12. The filter on unit 02 below brings 13 back
  // and makes it three again.
  SelectTaxes(frame, {1});
  frame.RestoringFilter = true;
  frame.SetTaxUnitsToFilter("'02'");
  EXPECT_TRUE(frame.rbSelTaxes->isChecked()) << "a restore keeps the radio state";
  EXPECT_EQ(frame.lbTaxes->count(), 3);
}

TEST_F(ReportPagesTest, ShowAllLeviesListsEveryAuthoritysLevies) {
  TQVReportWithinAuthorityFrame frame;
  frame.SetTaxperiod("24W");
  frame.SetShowAllLevies(true);
  // No authority is chosen here: the four are 11, 12 and 13 of COUNTY and 21 of TWP.
  EXPECT_EQ(frame.lbTaxes->count(), 4);
  EXPECT_TRUE(frame.rbAllTaxes->isChecked());
  // In this mode the list of IDs ends in a slash, unlike the one for a single authority, and the
  // comparison is exact.
  EXPECT_EQ(Lines(LinesOf([&frame](TStringList& l) { frame.GetSpecificControlsValues(l); })),
            (std::vector<std::string>{"ALLAUTHORITIES=11/12/13/21/"}));
  frame.SetShowAllLevies(false);
  EXPECT_EQ(frame.lbTaxes->count(), 0);
  // With nothing listed, no line is written at all, not even a key with an empty value.
  EXPECT_TRUE(LinesOf([&frame](TStringList& l) { frame.GetSpecificControlsValues(l); }).Count() == 0);
}

TEST_F(ReportPagesTest, NotesDefaultsCategoriesTextsAndTheSecuredRight) {
  TQVReportNotesFrame frame;
  // The right is asked through a callback, which has to be set before SetInitialStates because the
  // state of the secured buttons depends on its answer.
  frame.CanViewSecuredNotes = [] { return true; };
  frame.SetInitialStates();
  EXPECT_EQ(frame.frameNoteCat->lbItems->count(), 2);
  EXPECT_EQ(frame.GetSQL(), "");
  TStringList lines;
  frame.GetSpecificControlsValues(lines);
  EXPECT_EQ(lines.Values("SOURCEAPPS_IN"), "");
  EXPECT_TRUE(frame.rbSecuredBoth->isChecked());
  EXPECT_TRUE(frame.rbSecuredYes->isEnabled());

  frame.frameNoteCat->SetSelectedKeyValues("'GEN'");
  frame.edtNote[0]->setText("dog");
  frame.edtNote[2]->setText("cat");
  // Empty note texts are skipped, so the first and third are joined directly with "or". The
  // category and the text group are joined with "and", and the blanks are part of the expected
  // string.
  EXPECT_EQ(frame.GetSQL(), " NoteCategory in ('GEN')  and ( text containing 'dog' or  text containing 'cat')");

  TQVReportNotesFrame restricted;
  restricted.CanViewSecuredNotes = [] { return false; };
  restricted.SetInitialStates();
  EXPECT_TRUE(restricted.rbSecuredNo->isChecked());
  EXPECT_FALSE(restricted.rbSecuredYes->isEnabled());
  EXPECT_FALSE(restricted.rbSecuredBoth->isEnabled());
  restricted.edtNote[1]->setText("fence");
  // Without the right, the condition on unsecured notes is added although nobody touched the
  // buttons.
  EXPECT_EQ(restricted.GetSQL(), "( text containing 'fence') and  IsSecureYN = 'N'");

  restricted.SetInitialStates();
  restricted.SetSpecificControlsValues(TStringList{"NOTECATEGORIES_IN='GEN','LEGAL'"});
  EXPECT_TRUE(restricted.frameNoteCat->rbSelected->isChecked());
  EXPECT_EQ(restricted.frameNoteCat->GetSelectedKeyValues(), "'GEN','LEGAL'");
}

TEST_F(ReportPagesTest, MailingLabelListsChecksAndLines) {
  TQVReportMailingLabelFrame frame;
  frame.LabelRows = 10;
  frame.LabelColumns = 3;
  EXPECT_EQ(Listed(frame.lbCategory), (std::vector<std::string>{"AGENT name", "OWNER name", "TBILL name"}));
  // OWNER is not offered under "if different", so the same category has different rows in the two
  // lists: TBILL is row 2 in lbCategory but row 1 in lbCatDiff.
  EXPECT_EQ(Listed(frame.lbCatDiff), (std::vector<std::string>{"AGENT name", "TBILL name"}));
  const auto lines = [&frame] { return LinesOf([&frame](TStringList& l) { frame.GetSpecificControlsValues(l); }); };
  EXPECT_EQ(lines().Values("Category_Always"), "");
  EXPECT_EQ(lines().Values("StartingColumn"), "1");

  // No category: the message, and the page may not be used.
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(frame.Validate());
  EXPECT_EQ(Shown().back(), "You must select a Name Category to run this report.");

  // Clicking TBILL under "Always" takes it out of "if different".
  frame.lbCatDiff->item(1)->setSelected(true);
  frame.lbCategory->item(2)->setSelected(true);
  // NoUpdate moves the current row without touching the selection made on the line before.
  frame.lbCategory->setCurrentRow(2, QItemSelectionModel::NoUpdate);
  frame.lbCategoryClick();
  EXPECT_FALSE(frame.lbCatDiff->item(1)->isSelected());
  frame.lbCategory->item(1)->setSelected(true);
  EXPECT_TRUE(frame.Validate());
  // The same choice goes out twice, quoted under Category_Always2 and plain under Category_Always.
  // Both follow list order, although TBILL was selected before OWNER.
  EXPECT_EQ(lines().Values("Category_Always2"), "'OWNER','TBILL'");
  EXPECT_EQ(lines().Values("Category_Always"), "OWNER,TBILL");

  // Each case types a number outside 1 to 10 for the row or 1 to 3 for the column and expects the
  // nearest limit back. The order counts, because the corrected values stay in the fields: the
  // last row case leaves 10 and the column case leaves 3 for the check after the loop.
  struct Case {
    const char* edit;
    const char* typed;
    const char* corrected;
    const char* message;
  } cases[] = {{"row", "0", "1", "Row Number may not be less than one"},
               {"row", "12", "10", "Row Number may not be greater than 10"},
               {"column", "4", "3", "Column Number may not be greater than 3"}};
  for (const Case& c : cases) {
    QLineEdit* edit = std::string(c.edit) == "row" ? frame.edtRowNbr : frame.edtColumnNbr;
    edit->setText(c.typed);
    Dialogs.QueueMessageAnswer(mrOk);
    std::string(c.edit) == "row" ? frame.edtRowNbrExit() : frame.edtColumnNbrExit();
    EXPECT_EQ(ToLatin1(edit->text()), c.corrected) << c.typed;
    EXPECT_EQ(Shown().back(), c.message);
  }
  // With 10 rows and 3 columns this is the last of 30 positions.
  EXPECT_EQ(lines().Values("StartingColumn"), "30") << "row 10 of column 3";
}

TEST_F(ReportPagesTest, MailingLabelListsExcludeEachOtherOnEveryRoad) {
  TQVReportMailingLabelFrame frame;
  const auto lines = [&frame] { return LinesOf([&frame](TStringList& l) { frame.GetSpecificControlsValues(l); }); };
  // lbCategory: AGENT, OWNER, TBILL; lbCatDiff: AGENT, TBILL.
  struct Case {
    // Each case selects a category in the first list and then the same one in the second. The
    // later choice must win: in the first case TBILL is row 1 of lbCatDiff, then row 2 of
    // lbCategory, and only "always" may keep it.
    const char* road;
    QListWidget* first;
    int firstRow;
    QListWidget* second;
    int secondRow;
    bool bySpace;
    const char* always;
    const char* ifDiff;
  } cases[] = {
      {"Space under Always", frame.lbCatDiff, 1, frame.lbCategory, 2, true, "TBILL", ""},
      {"Space under if different", frame.lbCategory, 0, frame.lbCatDiff, 0, true, "", "AGENT"},
      {"code under Always", frame.lbCatDiff, 0, frame.lbCategory, 0, false, "AGENT", ""},
      {"code under if different", frame.lbCategory, 2, frame.lbCatDiff, 1, false, "", "TBILL"},
  };
  for (const Case& c : cases) {
    // All cases share one frame, so a selection left from the case before would show up in the
    // expected values.
    frame.SetInitialStates();
    c.first->item(c.firstRow)->setSelected(true);
    if (c.bySpace) {
      c.second->setCurrentRow(c.secondRow, QItemSelectionModel::NoUpdate);
      QTest::keyClick(c.second, Qt::Key_Space);
    } else {
      // This way sends no key and calls no click handler, so the lists must exclude each other on
      // the change of selection itself.
      c.second->item(c.secondRow)->setSelected(true);
    }
    EXPECT_TRUE(c.second->item(c.secondRow)->isSelected()) << c.road;
    EXPECT_FALSE(c.first->item(c.firstRow)->isSelected()) << c.road;
    EXPECT_EQ(lines().Values("Category_Always"), c.always) << c.road;
    EXPECT_EQ(lines().Values("Category_IfDiff"), c.ifDiff) << c.road;
  }
}

TEST_F(ReportPagesTest, MailingLabelSettingsShapeThePage) {
  TQVReportMailingLabelFrame frame;
  // Codes are joined with an ampersand and narrow both lists. OWNER is still left out of the
  // second, so TBILL moves up to row 0 there, the value TBillIndex is checked for.
  frame.SetCategoryList("OWNER&TBILL");
  EXPECT_EQ(Listed(frame.lbCategory), (std::vector<std::string>{"OWNER name", "TBILL name"}));
  EXPECT_EQ(Listed(frame.lbCatDiff), (std::vector<std::string>{"TBILL name"}));
  EXPECT_EQ(frame.TBillIndex, 0);
  frame.PreselectTBill = true;
  frame.SetInitialStates();
  EXPECT_TRUE(frame.lbCatDiff->item(0)->isSelected());

  frame.ckbSkipDup->setChecked(true);
  frame.ckbPrintBlankADDR->setChecked(true);
  // Both boxes were ticked just above, yet both values must come out as FALSE once the panel that
  // holds them is hidden.
  frame.SetHideIfList(true);
  EXPECT_TRUE(frame.lbCatDiff->isHidden());
  EXPECT_TRUE(frame.Panel2->isHidden());
  EXPECT_EQ(ToLatin1(frame.Label5->text()), "Categories to Include");
  TStringList lines;
  frame.GetSpecificControlsValues(lines);
  EXPECT_EQ(lines.Values("SKIPDUPS"), "FALSE");
  EXPECT_EQ(lines.Values("SKIPBLANKADDR"), "FALSE");

  frame.SetHideIfList(false);
  frame.SetShowSkipBlankAddr(false);
  EXPECT_FALSE(frame.Panel2->isHidden()) << "the blank-address box hides only with the skip box";
  // Now both boxes are switched off, and only then does the panel go. Showing the blank-address
  // box again lets its tick count, while the skip box stays hidden and reports FALSE despite its
  // tick.
  frame.SetShowSkipDupAddresses(false);
  EXPECT_TRUE(frame.Panel2->isHidden());
  frame.SetShowSkipBlankAddr(true);
  lines.Clear();
  frame.GetSpecificControlsValues(lines);
  EXPECT_EQ(lines.Values("SKIPDUPS"), "FALSE") << "a hidden skip box";
  EXPECT_EQ(lines.Values("SKIPBLANKADDR"), "TRUE");
  frame.SetHideRowColumnPos(true);
  EXPECT_TRUE(frame.Panel3->isHidden());
}

TEST_F(ReportPagesTest, DetailTotalsBothInItsTwoShapes) {
  TVNSDetailTotalsBothForm three;
  three.SetShowTotalsSwitch(true);
  three.SetBoth(true);
  three.SetLabel1Instr("You have selected to print the Tax Bill Report.");
  three.AdjustFormWidth();
  ShowActive(&three);
  EXPECT_TRUE(three.GetBoth());
  EXPECT_FALSE(three.GetDetails());
  EXPECT_EQ(three.windowTitle().toStdString(), "Detail/Totals/Both");
  SaveScreenshot(&three, "detail_totals_both");

  TVNSDetailTotalsBothForm two;
  // Totals is chosen before its button is hidden, and after SetBoth it must no longer be reported.
  two.rbTotals->setChecked(true);
  two.SetShowTotalsSwitch(false);
  two.SetBoth(true);
  two.SetLabel1Instr("You have selected to print the Tax Bill Report.");
  two.AdjustFormWidth();
  ShowActive(&two);
  EXPECT_FALSE(two.GetTotals());
  EXPECT_TRUE(two.rbTotals->isHidden());
  EXPECT_EQ(two.rbBoth->text().toStdString(), "Detail &and Totals");
  // The width with the short text is the baseline for the growth check further down.
  const int narrow = two.width();
  SaveScreenshot(&two, "detail_and_totals");

  // Eighty wide letters need more room than the short sentence. The width is adjusted after the
  // text is set, and the events are processed so that the layout has settled before positions are
  // read.
  two.SetLabel1Instr("You have selected to print the " + std::string(80, 'W') + ".");
  two.AdjustFormWidth();
  QApplication::processEvents();
  EXPECT_GT(two.width(), narrow);
  EXPECT_GE(two.width(), two.lblInstr1->sizeHint().width());
  // One pixel of difference is allowed because halving widths in whole pixels rounds. The casts
  // give the two controls the common type that the list needs.
  for (QWidget* control : {static_cast<QWidget*>(two.btnOK), static_cast<QWidget*>(two.pnlButtons)})
    EXPECT_LE(std::abs(control->geometry().center().x() - two.width() / 2), 1) << control->objectName().toStdString();
  // Enter closes with the choice as it stands.
  QTest::keyClick(&two, Qt::Key_Return);
  EXPECT_EQ(two.result(), QDialog::Accepted);
  EXPECT_TRUE(two.GetBoth());
}

TEST_F(ReportPagesTest, TheThreePagesInTheDialog) {
  TReportPagesHost dialog;
  ShowActive(&dialog);
  dialog.Authority->SetTaxperiod("24W");
  ChooseAuthority(*dialog.Authority, "COUNTY");
  SelectTaxes(*dialog.Authority, {0, 2});
  SaveScreenshot(&dialog, "report_pages_authority");
  dialog.FilterPageControl->setCurrentWidget(dialog.NotesTabSheet);
  SaveScreenshot(&dialog, "report_pages_notes");
  dialog.FilterPageControl->setCurrentWidget(dialog.LabelsTabSheet);
  dialog.Labels->LabelRows = 10;
  dialog.Labels->LabelColumns = 3;
  SaveScreenshot(&dialog, "report_pages_labels");

  // OK on the name-category page without a category keeps the dialog open.
  Dialogs.QueueMessageAnswer(mrOk);
  // The name-category page is in front, so the host's accept() validates it and returns without
  // closing.
  dialog.OKButton->click();
  EXPECT_TRUE(dialog.isVisible());
  dialog.Labels->lbCategory->item(1)->setSelected(true);
  dialog.OKButton->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The result holds the values of all the pages, not just the one in front. The authority code
  // has its own key, which the frame does not write among its specific lines, so it comes from the
  // dialog's general saving.
  EXPECT_EQ(dialog.shScreenContents.Values("TaxIDList_In"), "11/13");
  EXPECT_EQ(dialog.shScreenContents.Values("CBTAXAUTHORITIES"), "COUNTY");
  EXPECT_EQ(dialog.shScreenContents.Values("Category_Always"), "OWNER");
}

// Null when no widget has the focus, so a test activates the dialog and sets the focus before it
// sends keys.
QWidget* FocusedControl() {
  return QApplication::focusWidget();
}

// The receiver is looked up anew for each key, so a key that moves the focus decides where the
// next one goes. That makes the tab order part of what is tested.
void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(FocusedControl(), static_cast<Qt::Key>(key), modifiers);
}

TEST_F(ReportPagesTest, AClerkUsesThePagesByKeyboardOnly) {
  TReportPagesHost dialog;
  dialog.Authority->SetTaxperiod("24W");
  ShowActive(&dialog);

  // The authority by the Down key, then two levies chosen with Space.
  dialog.Authority->cbTaxAuthorities->setFocus();
  PressKey(Qt::Key_Down);
  // The levies need not be there right after the key, so this polls for up to 200 times 5 ms,
  // about one second, and stops as soon as the list is filled. After a timeout the count check
  // below fails.
  for (int i = 0; i < 200 && dialog.Authority->lbTaxes->count() == 0; ++i) QTest::qWait(5);
  EXPECT_EQ(dialog.Authority->cbTaxAuthorities->Text(), "COUNTY");
  ASSERT_EQ(dialog.Authority->lbTaxes->count(), 3);
  ShowActive(&dialog);
  dialog.Authority->cbTaxAuthorities->setFocus();
  PressKey(Qt::Key_Tab);
  ASSERT_EQ(FocusedControl(), dialog.Authority->rbAllTaxes);
  // An arrow key moves within a group of radio buttons and checks the one it reaches. The list is
  // enabled by that, which Tab needs in order to stop there.
  PressKey(Qt::Key_Right);
  ASSERT_TRUE(dialog.Authority->rbSelTaxes->isChecked());
  ASSERT_TRUE(dialog.Authority->lbTaxes->isEnabled());
  PressKey(Qt::Key_Tab);
  ASSERT_EQ(FocusedControl(), dialog.Authority->lbTaxes);
  // Makes row 0 current without selecting it, so that the first Space does. Two steps down pass
  // row 1 and the second Space adds row 2, which gives levies 11 and 13.
  dialog.Authority->lbTaxes->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  PressKey(Qt::Key_Space);
  PressKey(Qt::Key_Down);
  PressKey(Qt::Key_Down);
  PressKey(Qt::Key_Space);

  // Ctrl+Tab to the notes: a word typed into the first note text.
  PressKey(Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_EQ(dialog.FilterPageControl->currentWidget(), dialog.NotesTabSheet);
  dialog.Notes->edtNote[0]->setFocus();
  QTest::keyClicks(FocusedControl(), "fence");

  // And to the name categories: OK without one is refused, then the first is chosen.
  PressKey(Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_EQ(dialog.FilterPageControl->currentWidget(), dialog.LabelsTabSheet);
  dialog.Labels->lbCategory->setFocus();
  Dialogs.QueueMessageAnswer(mrOk);
  // Return is pressed in the list, not on the button, and must still count as OK.
  PressKey(Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(Shown().back(), "You must select a Name Category to run this report.");
  // The message came between, so the dialog is activated again and the list focused before more
  // keys are sent.
  ShowActive(&dialog);
  dialog.Labels->lbCategory->setFocus();
  dialog.Labels->lbCategory->setCurrentRow(1, QItemSelectionModel::NoUpdate);
  PressKey(Qt::Key_Space);
  PressKey(Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.shScreenContents.Values("TaxIDList_In"), "11/13");
  // Empty note texts keep their places, so the word is followed by three separators.
  EXPECT_EQ(dialog.shScreenContents.Values("NOTES_IN"), "fence&&&");
  EXPECT_EQ(dialog.shScreenContents.Values("Category_Always"), "OWNER");
}

}  // namespace
