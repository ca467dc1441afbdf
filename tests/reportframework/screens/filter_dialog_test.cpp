/*
 * Drives the filter dialog through its controls and public methods to check how filters are saved,
 * restored and deleted, how the sort choices depend on each other, and how the Print By page is
 * laid out. Most tests fill in controls, save under a name, clear or change the dialog, and then
 * compare the restored controls or the decoded stored text. Answers to message boxes are queued
 * before the action that shows them, and the shown texts are checked in order afterwards.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>

#include "filter_dialog_fixture.h"
#include "filter_dialog_host.h"
#include "reportframework/rules/filter_dialog_text.h"
#include "reportframework/rules/report_filter_business_rules.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reportframework/screens/parcel_number_edit.h"
#include "reportframework/screens/report_print_by_frames.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/layout/layout_faults.h"
#include "support/reportframework/rules/list_lines.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/radio_group.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/latin1_text.h"

namespace {

class FilterDialogTest : public FilterDialogFixture {
 protected:
  // Saves the dialog under the name typed into its combo.
  void SaveAs(TFilterDialogHost& dialog, const std::string& name) {
    // The name is set as edit text, not picked from the list, so it can be new. The answer must be
    // queued before the click, because the click itself shows the success message.
    dialog.FilterComboBox->setEditText(ToQString(name));
    Dialogs.QueueMessageAnswer(mrOk);
    dialog.SaveFilterButtonClick();
  }
  // Counts the entries with exactly this name, so a duplicate shows up as 2 and a deleted filter
  // as 0.
  int Items(const TFilterDialogHost& dialog, const std::string& name) {
    int count = 0;
    for (int i = 0; i < dialog.FilterComboBox->count(); ++i) count += dialog.FilterComboBox->ItemText(i) == name;
    return count;
  }
};

TEST_F(FilterDialogTest, SavingAnExistingNameOverwritesIt) {
  TFilterDialogHost dialog(false, KeyLists.get());
  dialog.edtNote->setText("first");
  SaveAs(dialog, "Monthly");
  const int32_t id = dialog.FilterIDIs("Monthly");
  ASSERT_GT(id, 0);
  dialog.edtNote->setText("second");
  SaveAs(dialog, "Monthly");
  // The same ID and a single list entry show that the second save replaced the stored row and did
  // not add another.
  EXPECT_EQ(dialog.FilterIDIs("Monthly"), id);
  EXPECT_EQ(Items(dialog, "Monthly"), 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Filter was successfully saved.", "Filter was successfully saved."}));
  TStringList lines;
  // The stored text is encoded and has to be decoded before a value can be read by the control's
  // name in capitals.
  DecodeFilterDialogText(dialog.GetFilterValues("Monthly"), lines);
  EXPECT_EQ(lines.Values("EDTNOTE"), "second");
}

TEST_F(FilterDialogTest, NoFilterIsNeverStoredAndBadNamesAreRefused) {
  TFilterDialogHost dialog(false, KeyLists.get());
  // Both spellings are turned away without a message, so no answer is queued here.
  for (const char* name : {"No Filter", "NO FILTER"}) {
    dialog.FilterComboBox->setEditText(name);
    dialog.SaveFilterButtonClick();
    EXPECT_EQ(dialog.FilterIDIs(name), -1) << name;
  }
  EXPECT_TRUE(Shown().empty()) << "nothing saved, nothing said";

  dialog.FilterComboBox->setEditText("< New >");
  Dialogs.QueueMessageAnswer(mrOk);
  dialog.SaveFilterButtonClick();
  dialog.FilterComboBox->setEditText("");
  // With no name in the box the dialog asks for one. Two blanks count as no name and bring up the
  // second message; the cancelled query further down ends the save without a word. Three attempts
  // therefore leave two messages.
  Dialogs.QueueInputQueryAnswer(true, "  ");
  Dialogs.QueueMessageAnswer(mrOk);
  dialog.SaveFilterButtonClick();
  Dialogs.QueueInputQueryAnswer(false);
  dialog.SaveFilterButtonClick();
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"You cannot save a filter with the name \"< New >.\"  Please enter a new one.",
                                      "You have not specified a filter name, please enter one."}));
  EXPECT_EQ(Dialogs.InputQueries().at(0).Caption, "Save Filter");
  EXPECT_EQ(Count("select count(*) from VNS_REPORTFILTERS"), 0);
}

TEST_F(FilterDialogTest, DeleteFilterNeedsTheWholeNameOfASavedFilter) {
  TFilterDialogHost dialog(false, KeyLists.get());
  SaveAs(dialog, "Monthly");
  dialog.edtNote->setText("kept");
  // A part of the name and the same name in other case both leave the button disabled, so the
  // match is exact and case-sensitive.
  for (const char* partly : {"Month", "monthly"}) {
    dialog.FilterComboBox->setEditText(partly);
    EXPECT_FALSE(dialog.DeleteFilterButton->isEnabled()) << partly;
  }
  dialog.DeleteFilter("Month");
  EXPECT_EQ(dialog.edtNote->text(), "kept") << "a delete that finds nothing leaves the dialog";
  // The one message is from the save: a delete that finds nothing neither asks nor reports.
  EXPECT_EQ(Shown().size(), 1u);

  dialog.FilterComboBox->setEditText("Monthly");
  EXPECT_TRUE(dialog.DeleteFilterButton->isEnabled());
  // Deleting shows two boxes, the question and then the success message, and the answers are used
  // in that order. Their texts are at 1 and 2 because the save's message is at 0.
  Dialogs.QueueMessageAnswer(mrYes);
  Dialogs.QueueMessageAnswer(mrOk);
  dialog.DeleteFilterButtonClick();
  EXPECT_EQ(dialog.FilterIDIs("Monthly"), -1);
  EXPECT_EQ(Items(dialog, "Monthly"), 0);
  EXPECT_EQ(dialog.edtNote->text(), "") << "the dialog is cleared";
  EXPECT_EQ(Shown().at(1), "Are you sure you wish to delete the selected filter \"Monthly\"?");
  EXPECT_EQ(Shown().at(2), "Filter was successfully deleted.");
}

TEST_F(FilterDialogTest, ValuesSurviveSavingAndRestoring) {
  TFilterDialogHost dialog(false, KeyLists.get());
  auto& printBy = *dialog.PrintBy;
  // The note contains characters that a name=value or percent-encoded text gives a meaning to: &,
  // =, +, a literal %20 and a blank. Each must come back unchanged, and %20 must not turn into a
  // blank.
  dialog.edtNote->setText("A&B=C+D%20 e");
  dialog.rgOptions->SetItemIndex(2);
  printBy.rbOwners->setChecked(true);
  printBy.cbNameCat->setCurrentIndex(1);
  printBy.edtBeginOwnerName->setText("O&NEIL=1");
  printBy.frameTaxUnits->SetSelectedKeyValues("02");
  printBy.frameVillages->SetSelectedKeyValues("V1,V2");
  printBy.rbAllSelDistricts->setChecked(true);
  printBy.lbDistricts->item(1)->setSelected(true);
  // Index 0 of the second sort box is <None>, so index 2 is the second field, Owner Name.
  dialog.SortByIncCombo[1]->setCurrentIndex(2);
  dialog.DescendingRadioButton[1]->setChecked(true);
  SaveAs(dialog, "Mixed");

  // The dialog is cleared first, so that the values checked below can come from the stored filter
  // and not from what was left in the controls.
  dialog.ClearForm();
  ASSERT_EQ(dialog.edtNote->text(), "");
  dialog.ApplyFilter("Mixed");
  EXPECT_EQ(dialog.edtNote->text(), "A&B=C+D%20 e");
  EXPECT_EQ(dialog.rgOptions->ItemIndex(), 2);
  EXPECT_TRUE(printBy.rbOwners->isChecked());
  EXPECT_EQ(printBy.GetNameRangeCatCode(), "TBILL");
  EXPECT_EQ(printBy.edtBeginOwnerName->text(), "O&NEIL=1");
  // The frames take plain keys but give them back quoted and separated by commas, so V1,V2 is read
  // back as 'V1','V2'.
  EXPECT_EQ(printBy.frameTaxUnits->GetSelectedKeyValues(), "'02'");
  EXPECT_EQ(printBy.frameVillages->GetSelectedKeyValues(), "'V1','V2'");
  EXPECT_TRUE(printBy.rbAllSelDistricts->isChecked());
  EXPECT_TRUE(printBy.lbDistricts->item(1)->isSelected());
  EXPECT_EQ(dialog.SortByIncCombo[1]->Text(), "Owner Name");
  EXPECT_TRUE(dialog.DescendingRadioButton[1]->isChecked());
  // The restoring flag must be down again once the filter has been applied.
  EXPECT_FALSE(dialog.RestoringFilter());
}

TEST_F(FilterDialogTest, AnEmptyContextListsTheNamesOfEveryDialog) {
  // This filter is stored under another dialog's context. The empty context finds it along with
  // Mine, while the dialog's own list keeps to its own context.
  TVNSReportFilterBusinessRules().SaveFilter("Other", "TSomeOtherDialog", TStringList{"x"});
  TFilterDialogHost dialog(false, KeyLists.get());
  SaveAs(dialog, "Mine");
  TStringList names;
  dialog.GetFilters("", names);
  EXPECT_EQ(Lines(names), (std::vector<std::string>{"Mine", "Other"}));
  EXPECT_EQ(Lines(dialog.shFilter), std::vector<std::string>{"Mine"});
}

TEST_F(FilterDialogTest, APartlyTypedParcelRangeSurvivesAsShown) {
  TFilterDialogHost dialog(false, KeyLists.get());
  // The text fills all ten places of the 99-999-999 mask: 12, a hyphen, 3 with two blanks, a
  // hyphen and three blanks. Trimming the blanks would lose the places of the missing digits.
  ShowParcelNbr(*dialog.PrintBy->edtBeginParcelNbr, "12-3  -   ");
  SaveAs(dialog, "Range");
  TStringList lines;
  DecodeFilterDialogText(dialog.GetFilterValues("Range"), lines);
  EXPECT_EQ(lines.Values("EDTBEGINPARCELNBR"), "12-3  -   ") << "the mask's literals and blanks kept";
  dialog.ClearForm();
  dialog.ApplyFilter("Range");
  EXPECT_EQ(ToLatin1(dialog.PrintBy->edtBeginParcelNbr->MaskedText()), "12-3  -   ");
}

TEST_F(FilterDialogTest, AFilterSavedBeforeAControlExistedLeavesItEmpty) {
  // The stored text has a line for the first sort box and none for the note or the radio group.
  TVNSReportFilterBusinessRules().SaveFilter(
      "Old", "TFilterDialogHost", TStringList{EncodeFilterDialogText(TStringList{"SORTBY1INCCOMBO=Owner Name"})});
  TFilterDialogHost dialog(false, KeyLists.get());
  // Both controls are moved off their defaults first. The filter has no value for them, so
  // applying it must put them back to empty and index 0; otherwise criteria from before would mix
  // with the restored ones.
  dialog.edtNote->setText("typed");
  dialog.rgOptions->SetItemIndex(2);
  dialog.ApplyFilter("Old");
  EXPECT_EQ(dialog.edtNote->text(), "");
  EXPECT_EQ(dialog.rgOptions->ItemIndex(), 0);
  EXPECT_EQ(dialog.SortByIncCombo[0]->Text(), "Owner Name");
}

// A sort typed that names no field, the dialog then taken by Return with the
// focus still in the box: the dialog takes no order it does not show.
TEST_F(FilterDialogTest, ReturnOverASortTypedThatNamesNoFieldTakesNoOtherOrder) {
  TFilterDialogHost dialog(false, KeyLists.get());
  ShowActive(&dialog);
  bool accepted = false;
  QObject::connect(&dialog, &QDialog::accepted, [&accepted] { accepted = true; });
  dialog.FilterPageControl->setCurrentWidget(dialog.OrderTabSheet);
  TQORTestCustomComboBox* sort = dialog.SortByIncCombo[0];
  ASSERT_EQ(sort->Text(), "Parcel Number");
  sort->setFocus();
  sort->lineEdit()->selectAll();
  QTest::keyClicks(QApplication::focusWidget(), "Nothing");
  // An open list would take the Return key for itself, so it is closed and the window made active
  // again before the key is sent.
  if (sort->DroppedDown()) sort->hidePopup();
  QTest::qWait(1);
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  ASSERT_TRUE(sort->hasFocus());
  // The key goes to the window and not to the combo box, so Qt delivers it to the control with the
  // focus as it would a real key press.
  QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
  QTest::qWait(1);
  EXPECT_EQ(sort->ItemIndex(), -1);
  std::string order;
  dialog.OrderByValuesAre(order);
  EXPECT_EQ(order, "");
  // Two outcomes pass: the dialog stays open, or it closes without PARCELNBR as its first order.
  // What must not happen is that the earlier choice is taken while the box shows something else.
  EXPECT_FALSE(accepted && dialog.shScreenContents.Values("ORDERBY1") == "PARCELNBR");
}

TEST_F(FilterDialogTest, SortChoicesOpenOneAfterTheOther) {
  TFilterDialogHost dialog(false, KeyLists.get());
  EXPECT_EQ(dialog.SortByIncCombo[0]->Text(), "Parcel Number");
  EXPECT_TRUE(dialog.OKButton->isEnabled());
  EXPECT_TRUE(dialog.SortByIncCombo[1]->isEnabled());
  // The second sort box is open but still shows <None>, so there is no direction to choose yet.
  // Picking a field enables its direction and the next box, and going back to <None> closes the
  // next box again.
  EXPECT_FALSE(dialog.AscendingRadioButton[1]->isEnabled());
  EXPECT_FALSE(dialog.SortByIncCombo[2]->isEnabled()) << "Sort By 3 closed while Sort By 2 shows <None>";
  dialog.SortByIncCombo[1]->setCurrentIndex(1);
  EXPECT_TRUE(dialog.AscendingRadioButton[1]->isEnabled());
  EXPECT_TRUE(dialog.SortByIncCombo[2]->isEnabled());
  EXPECT_FALSE(dialog.SortByIncCombo[3]->isEnabled());
  dialog.SortByIncCombo[1]->setCurrentIndex(0);
  EXPECT_FALSE(dialog.SortByIncCombo[2]->isEnabled());

  // Field names are matched without regard to case, and a name that is not a sort field is passed
  // over, which leaves the third box at <None>.
  dialog.SetDefaultSortOrder("OWNERSORTNAME;parcelnbr;NOSUCH");
  EXPECT_EQ(dialog.SortByIncCombo[0]->Text(), "Owner Name");
  EXPECT_EQ(dialog.SortByIncCombo[1]->Text(), "Parcel Number");
  EXPECT_EQ(dialog.SortByIncCombo[2]->Text(), "<None>");
  std::string order;
  TStringList lines;
  // Each sort writes a numbered field line, then its display name once without and once with a
  // number; the joined ORDERBY line comes last. UIORDERBY therefore appears twice, so the order of
  // the lines counts.
  dialog.OrderByValuesAre(order, &lines);
  EXPECT_EQ(order, "OWNERSORTNAME, PARCELNBR");
  EXPECT_EQ(Lines(lines),
            (std::vector<std::string>{"ORDERBY1=OWNERSORTNAME", "UIORDERBY=Owner Name", "UIORDERBY1=Owner Name",
                                      "ORDERBY2=PARCELNBR", "UIORDERBY=Parcel Number", "UIORDERBY2=Parcel Number",
                                      "ORDERBY=OWNERSORTNAME, PARCELNBR"}));
  dialog.SetDefaultSortOrder("PARCELNBR");
  EXPECT_EQ(dialog.SortByIncCombo[0]->Text(), "Parcel Number");

  dialog.DisableSortByValues();
  for (int sort = 0; sort < 4; ++sort) {
    SCOPED_TRACE(sort);
    EXPECT_FALSE(dialog.AscendingRadioButton[sort]->isEnabled());
    EXPECT_FALSE(dialog.DescendingRadioButton[sort]->isEnabled());
    EXPECT_EQ(dialog.SortByIncCombo[sort]->isEnabled(), sort == 0) << "the first sort stays open";
  }
}

TEST_F(FilterDialogTest, ThePrintByPageShowsEveryControlWholeOnTheScreen) {
  for (const bool twin : {false, true}) {
    SCOPED_TRACE(twin ? "tax-system frame" : "QV frame");
    TFilterDialogHost dialog(twin, KeyLists.get());
    // The selection is made before the size is taken, so the layout is checked with a unit chosen
    // in the frame.
    if (!twin) dialog.PrintBy->frameTaxUnits->SetSelectedKeyValues("01");
    dialog.FilterPageControl->setCurrentIndex(0);
    // The dialog is shown at the size it asks for itself, and that size must fit within 1280 by
    // 720.
    dialog.resize(dialog.sizeHint());
    dialog.show();
    SaveScreenshot(&dialog, twin ? "filter_dialog_print_by_twin" : "filter_dialog_print_by");

    EXPECT_LE(dialog.width(), 1280);
    EXPECT_LE(dialog.height(), 720);
    TReportPrintByFrameBase& page = *dialog.PrintBy;
    for (QWidget* control : std::initializer_list<QWidget*>{
             dialog.FilterComboBox, dialog.SaveFilterButton, dialog.DeleteFilterButton, dialog.FilterPageControl,
             page.rbParcels, page.rbOwners, page.rbPropAddr, page.edtBeginParcelNbr, page.edtEndParcelNbr,
             page.frameTaxUnits, page.frameVillages, page.lbDistricts, dialog.ckbToPrinter, dialog.OKButton,
             dialog.CancelButton})
      EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
    if (twin) {
      // The cast is valid because the host builds this frame type when twin is true; the other
      // frame is never cast.
      EXPECT_TRUE(static_cast<TVNSReportPrintByFrame&>(page).edtMultipliers->isVisible());
    }
    // A control can be visible to Qt and still be cut off or covered, so the layout is checked
    // separately and must give an empty list.
    EXPECT_EQ(LayoutFaults(&dialog), std::vector<std::string>{});
  }
}

}  // namespace
