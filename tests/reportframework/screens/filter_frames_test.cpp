/*
 * Checks how the check list frame and the print-by frames turn selections into criteria lines, SQL
 * text and stored key lists, and how saved text becomes a selection again. The check list tests
 * drive a bare frame of three items; the others build a TFilterDialogHost over the fixture's
 * KeyLists and work on its PrintBy frame. State goes in through restored text, clicks or key
 * presses and is read back from the getters, the criteria lines or the controls. Each test builds
 * its own frame or host, so settings made on one, such as UnquotedLists, do not reach the next
 * test.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "filter_dialog_fixture.h"
#include "filter_dialog_host.h"
#include "reportframework/rules/temp_data_business_rules.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reportframework/screens/report_print_by_frames.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/list_lines.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/latin1_text.h"

namespace {

// A check list of keys A, B, C captioned "Item A" ...
class CheckListTest : public ::testing::Test {
 protected:
  CheckListTest() {
    // Keys go in as A, B, C, and that row order, not the order of a restored text, is the order
    // the getters return.
    for (const char* key : {"A", "B", "C"}) Frame.AddItemValuePair(std::string("Item ") + key, key);
  }
  TQorListBoxFilterTopFrame Frame;
};

TEST_F(CheckListTest, SelectedKeysAsDelimitedText) {
  EXPECT_EQ(Frame.GetSelectedKeyValues(), "");
  // Selecting by code must also switch the frame from All to Selected and enable the list, as no
  // click does it here.
  Frame.SetSelectedKeyValues("A,C");
  EXPECT_TRUE(Frame.rbSelected->isChecked());
  EXPECT_TRUE(Frame.lbItems->isEnabled());
  EXPECT_EQ(Frame.GetSelectedKeyValues(), "'A','C'");
  EXPECT_EQ(Frame.GetSelectedItems(), "'Item A','Item C'");
  EXPECT_EQ(Frame.GetSelectedKeyValuesNoQuote(), "A,C");
  EXPECT_TRUE(Frame.QuoteKeys);
  // The unquoted getter is tried with QuoteKeys both true and false: it gives bare keys either way
  // and must leave the flag as it found it, which one value alone would not show.
  Frame.QuoteKeys = false;
  EXPECT_EQ(Frame.GetSelectedKeyValuesNoQuote(), "A,C");
  EXPECT_FALSE(Frame.QuoteKeys) << "left as it was found";
  EXPECT_EQ(Lines(Frame.GetSelectedKeysList()), (std::vector<std::string>{"A", "C"}));
}

TEST_F(CheckListTest, RestoringReadsQuotedBareAndPaddedTextsAlike) {
  for (const char* text : {"'A','C'", "A,C", " 'A' , C ", "C,A"}) {
    // SetSelectedKeyValues adds to what is selected (two calls give '01','02' in
    // TaxUnitLinesAndTheirRestore), so each pass starts from the initial state. Otherwise a text
    // that was not understood would pass on the selection of the text before it.
    Frame.SetInitialStates();
    Frame.SetSelectedKeyValues(text);
    EXPECT_EQ(Frame.GetSelectedKeyValues(), "'A','C'") << text;
  }
  Frame.SetInitialStates();
  Frame.SetSelectedKeyValues("X,Y");
  EXPECT_TRUE(Frame.rbAll->isChecked()) << "a text naming no key leaves All";
  EXPECT_EQ(Frame.GetSelectedKeyValues(), "");
}

TEST_F(CheckListTest, AllAfterASelectionClearsIt) {
  Frame.SetSelectedKeyValues("B");
  int changes = 0;
  // Set after the selection above, so that the count holds only what the click on All causes.
  Frame.OnSelectionChange = [&changes](QObject*) { ++changes; };
  Frame.rbAll->click();
  EXPECT_EQ(Frame.GetSelectedKeyValues(), "");
  EXPECT_FALSE(Frame.lbItems->isEnabled());
  EXPECT_GE(changes, 1);
  EXPECT_FALSE(Frame.GetselectedChecked());
  Frame.rbSelected->click();
  EXPECT_TRUE(Frame.GetselectedChecked());
  EXPECT_EQ(Frame.GetSelectedKeyValues(), "") << "Selected starts with nothing selected";
}

TEST_F(CheckListTest, SpaceTogglesAnItemAndTellsTheHostAsAClickDoes) {
  Frame.show();
  // The list is disabled under All, so Selected is clicked first, and before the handler is set,
  // which keeps this click out of senders.
  Frame.rbSelected->click();
  std::vector<QObject*> senders;
  Frame.OnSelectionChange = [&senders](QObject* sender) { senders.push_back(sender); };
  Frame.lbItems->setFocus();
  // NoUpdate makes row 1 (key B) current without selecting it; a selected row would be switched
  // off by the first Space.
  Frame.lbItems->setCurrentRow(1, QItemSelectionModel::NoUpdate);
  QTest::keyClick(Frame.lbItems, Qt::Key_Space);
  EXPECT_EQ(Frame.GetSelectedKeyValues(), "'B'");
  ASSERT_EQ(senders.size(), 1u);
  EXPECT_EQ(senders[0], Frame.lbItems);
  QTest::keyClick(Frame.lbItems, Qt::Key_Space);
  EXPECT_EQ(Frame.GetSelectedKeyValues(), "") << "a second Space deselects";
  EXPECT_EQ(senders.size(), 2u);
  // A selection made by code is no click.
  Frame.SetSelectedKeyValues("C");
  // Down moves the current row without toggling an item. The count staying at 2 covers this key
  // press and the selection of C by code.
  QTest::keyClick(Frame.lbItems, Qt::Key_Down);
  EXPECT_EQ(senders.size(), 2u);
}

class PrintByFrameTest : public FilterDialogFixture {};

TEST_F(PrintByFrameTest, TheNameCategoryIsPickedFromTheListOnly) {
  TFilterDialogHost dialog(false, KeyLists.get());
  // The cast is unchecked: a host built with false goes with TQVReportPrintByFrame, one built with
  // true with TVNSReportPrintByFrame. Change the argument and the cast together.
  auto& frame = static_cast<TQVReportPrintByFrame&>(*dialog.PrintBy);
  frame.SetInitialStates();
  EXPECT_FALSE(frame.cbNameCat->isEditable()) << "no text can be typed over the two categories";
  // The flag is set before SetInitialStates runs again, since that call is what fills in the
  // default category.
  frame.TBillNameDefault = true;
  frame.SetInitialStates();
  EXPECT_EQ(frame.GetNameRangeCatCode(), "TBILL");
  frame.SetAllowMultiSelectTaxUnit(false);
  EXPECT_FALSE(frame.AllowMultiSelectTaxUnit);
  EXPECT_EQ(frame.frameTaxUnits->lbItems->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(PrintByFrameTest, TaxUnitLinesAndTheirRestore) {
  TFilterDialogHost dialog(false, KeyLists.get());
  auto& frame = static_cast<TQVReportPrintByFrame&>(*dialog.PrintBy);
  // Collects into a fresh list each time, so lines of an earlier call cannot answer. The helper
  // puts the name in front itself; "Filter_TaxUnitList=" therefore means only that the value came
  // back empty.
  const auto line = [&frame](const std::string& name) {
    TStringList lines;
    frame.GetSpecificControlsValues(lines);
    return name + "=" + lines.Values(name);
  };
  EXPECT_EQ(line("Filter_TaxUnitList"), "Filter_TaxUnitList=");
  frame.frameTaxUnits->SetSelectedKeyValues("01");
  // One selected unit is written bare under Filter_TaxUnit; from two on, the quoted
  // Filter_TaxUnitList is used.
  EXPECT_EQ(line("Filter_TaxUnit"), "Filter_TaxUnit=01");
  EXPECT_EQ(frame.GetTaxUnitsToFilter(), "01");
  // Adds 02 to the 01 already selected, which makes the list of two.
  frame.frameTaxUnits->SetSelectedKeyValues("02");
  EXPECT_EQ(line("Filter_TaxUnitList"), "Filter_TaxUnitList='01','02'");
  frame.UnquotedLists = true;
  frame.frameVillages->SetSelectedKeyValues("V2");
  EXPECT_EQ(line("Filter_VillageList"), "Filter_VillageList=V2");

  // Clears 01, 02 and V2 first, so that the selections checked below can only come from the
  // restored lines.
  frame.SetInitialStates();
  frame.SetSpecificControlsValues(TStringList{"Filter_TaxUnit=01", "Filter_VillageList=V1"});
  EXPECT_TRUE(frame.frameTaxUnits->rbSelected->isChecked());
  EXPECT_EQ(frame.frameTaxUnits->GetSelectedKeyValues(), "'01'");
  EXPECT_EQ(frame.frameVillages->GetSelectedKeyValues(), "'V1'");
  // An empty value is not skipped: it takes the frame from Selected back to All.
  frame.SetSpecificControlsValues(TStringList{"Filter_TaxUnit="});
  EXPECT_TRUE(frame.frameTaxUnits->rbAll->isChecked());
}

TEST_F(PrintByFrameTest, ParcelRangeEndCopiesTheBeginAndTheBlankMaskIsNoBound) {
  TFilterDialogHost dialog(false, KeyLists.get());
  auto& frame = static_cast<TQVReportPrintByFrame&>(*dialog.PrintBy);
  ShowActive(&dialog);
  frame.edtBeginParcelNbr->setFocus();
  QTest::keyClicks(frame.edtBeginParcelNbr, "12");
  const std::string begin = ToLatin1(frame.edtBeginParcelNbr->MaskedText());
  // Typing 12 fills the first two places and leaves the mask's dashes and blanks. GetSQL has to
  // cut that tail, so the bound reads '12' and not the whole masked text.
  EXPECT_EQ(begin, "12-   -   ");
  EXPECT_EQ(frame.GetSQL({}, "", ""), " and ParcelNbr >= '12'") << "an empty end adds no bound";
  frame.edtEndParcelNbr->setFocus();
  EXPECT_EQ(ToLatin1(frame.edtEndParcelNbr->MaskedText()), begin) << "entering the end copies the begin";
}

TEST_F(PrintByFrameTest, GetSQLWithoutThePickListErasesIt) {
  TFilterDialogHost dialog(false, KeyLists.get());
  auto& frame = static_cast<TQVReportPrintByFrame&>(*dialog.PrintBy);
  KeyLists->SaveFromList(TStringList{"P-1", "P-2"});
  ASSERT_EQ(KeyLists->ParcelNbrsAre(2), "P-1,P-2");
  frame.ckbPickList->setChecked(true);
  TStringList lines;
  frame.GetSpecificControlsValues(lines);
  // The SQL refers to the stored list by its TempDataID, while EnglishSQL names the parcels
  // themselves.
  EXPECT_NE(frame.GetSQL(lines, "p.", "").find("TempDataID = " + std::to_string(KeyLists->TempDataID2)),
            std::string::npos);
  EXPECT_EQ(frame.EnglishSQL(lines), "ParcelNbr in (P-1,P-2)");
  // The lines still hold what was read while the box was checked, yet GetSQL returns nothing and
  // erases the stored list: the box as it stands now decides.
  frame.ckbPickList->setChecked(false);
  EXPECT_EQ(frame.GetSQL(lines, "p.", ""), "");
  EXPECT_EQ(KeyLists->ParcelNbrsAre(2), "") << "an earlier pick list does not reach the next run";
}

TEST_F(PrintByFrameTest, MultipliersAreCheckedWhenTheEditIsLeft) {
  TFilterDialogHost dialog(true, KeyLists.get());
  auto& frame = static_cast<TVNSReportPrintByFrame&>(*dialog.PrintBy);
  frame.edtMultipliers->setText(" 1 - 3 , 5 ");
  frame.edtMultipliersExit();
  EXPECT_EQ(frame.edtMultipliers->text(), "1-3,5") << "blanks removed, not refused";
  EXPECT_TRUE(Shown().empty());
  // Shown only now, because the check that focus returns to the edit needs an active window.
  ShowActive(&dialog);
  frame.edtMultipliers->setText("1--3");
  // The answer is queued before the call, since the message is asked and answered inside
  // edtMultipliersExit.
  Dialogs.QueueMessageAnswer(mrOk);
  frame.edtMultipliersExit();
  EXPECT_EQ(Shown(), std::vector<std::string>{"1--3 is not a valid multiplier range."});
  EXPECT_EQ(QApplication::focusWidget(), frame.edtMultipliers);
  TStringList lines;
  frame.GetSpecificControlsValues(lines);
  // The refusal leaves the text in the edit, and the criteria line still carries it.
  EXPECT_EQ(lines.Values("MULTIPLIERS"), "1--3");
  // Well formed, but far over the limit of 10000, so size is refused with a message of its own.
  frame.edtMultipliers->setText("1-999999999");
  Dialogs.QueueMessageAnswer(mrOk);
  frame.edtMultipliersExit();
  EXPECT_EQ(Shown().back(), "1-999999999 names more than 10000 multipliers; give a narrower range.");
}

TEST_F(PrintByFrameTest, AllDistrictsClearsAndClosesTheList) {
  TFilterDialogHost dialog(false, KeyLists.get());
  auto& frame = *dialog.PrintBy;
  ASSERT_EQ(frame.lbDistricts->count(), 2);
  EXPECT_EQ(ToLatin1(frame.lbDistricts->item(0)->text()), "D1 - District");
  EXPECT_FALSE(frame.lbDistricts->isEnabled());
  frame.rbAnySelDistricts->click();
  EXPECT_TRUE(frame.lbDistricts->isEnabled());
  frame.lbDistricts->item(0)->setSelected(true);
  frame.rbAllSelDistricts->click();
  EXPECT_TRUE(frame.lbDistricts->isEnabled());
  // D1 was selected under the other button. Only D2 comes back below, so changing the button does
  // not carry D1 along.
  frame.lbDistricts->item(1)->setSelected(true);
  TStringList lines;
  frame.GetSpecificControlsValues(lines);
  EXPECT_EQ(lines.Values("Filter_DistrictsList"), "D2");
  EXPECT_EQ(lines.Values("Filter_Districts_AllYN"), "Y");
  frame.rbAllDistricts->click();
  EXPECT_FALSE(frame.lbDistricts->isEnabled());
  EXPECT_TRUE(frame.lbDistricts->selectedItems().isEmpty());
}

TEST_F(PrintByFrameTest, TheHostsSettingsOfTheTaxPeriodFrame) {
  TFilterDialogHost dialog(false, KeyLists.get());
  auto& frame = static_cast<TQVReportPrintByFrame&>(*dialog.PrintBy);
  int clicks = 0;
  frame.OnTaxUnitClick = [&clicks] { ++clicks; };
  // EnableControls applies this default: unit 02 becomes the selection and the frame is locked.
  // OnTaxUnitClick is set beforehand because applying the default must reach it too.
  frame.DefaultTaxUnits = "02";
  frame.EnableControls();
  EXPECT_FALSE(frame.frameTaxUnits->rbAll->isEnabled());
  EXPECT_FALSE(frame.frameTaxUnits->lbItems->isEnabled());
  EXPECT_EQ(frame.GetTaxUnitsToFilter(), "02");
  EXPECT_GE(clicks, 1);

  frame.SetAllowMultiSelectVillage(false);
  // With multiple selection off, the later key replaces the earlier one, so V2 is left.
  frame.frameVillages->SetSelectedKeyValues("V1,V2");
  EXPECT_EQ(frame.frameVillages->GetSelectedKeyValues(), "'V2'") << "one village at a time";
  frame.SetHideParcelLists(true);
  EXPECT_TRUE(frame.pnlProcess->isHidden());

  // The name is the edit's name in capitals and the value is the full masked text, blanks
  // included. The check follows SetInitialStates, so the default must hold through that reset.
  frame.SetDefaultFilterValues(TStringList{"EDTBEGINPARCELNBR=12-3  -   "});
  frame.SetInitialStates();
  EXPECT_EQ(ToLatin1(frame.edtBeginParcelNbr->MaskedText()), "12-3  -   ");
}

TEST_F(PrintByFrameTest, DistrictsFromTheCodesUnionAreKeyedByTypeAndCode) {
  Commit("insert into TIFAS (TIFACODE, DESCRIPTION) values ('T1', 'Downtown')");
  TFilterDialogHost dialog(false, KeyLists.get());
  auto& frame = static_cast<TQVReportPrintByFrame&>(*dialog.PrintBy);
  frame.SetLoadViewCodesUnion(true);
  ASSERT_EQ(frame.lbDistricts->count(), 3);
  // The key is a type letter and the code: D with D1 gives DD1, T with T1 gives TT1. The letter
  // keeps equal codes of two types apart, and DistrictKeys runs in the order of the rows.
  EXPECT_EQ(ToLatin1(frame.lbDistricts->item(0)->text()), "DD1   District");
  EXPECT_EQ(ToLatin1(frame.lbDistricts->item(2)->text()), "TT1   Downtown");
  EXPECT_EQ(Lines(frame.DistrictKeys), (std::vector<std::string>{"DD1", "DD2", "TT1"}));
  EXPECT_EQ(frame.frameTaxUnits->GetListKeyValues().Count(), 2) << "the other lists are left as they were";
}

}  // namespace
