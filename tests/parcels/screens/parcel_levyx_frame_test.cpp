/*
 * Drives the levy-exemption grid in the shown dialog and compares its cells with the parcel's own
 * exemption rows. The fixture stores two exemptions, at rows 0 and 1, so row 2 is the new-item row
 * until a record is appended there. Edits go through the fixture's TypeYear and PickCode, which
 * open the cell's editor and post it. Results are read back through Cell or from the bound parcel.
 * Refusals are read from the scripted dialog service, which needs its answer queued before the
 * edit.
 */
#include <QApplication>
#include <QTest>
#include <QToolButton>

#include "taxrules/rules/parcels/tbl_parcel_business_rules.h"
#include "ui/controls/edit_mode_setter.h"

#include "framework/rules/business_rule_errors.h"
#include "parcel_levyx_screen_fixture.h"
#include "parcels/screens/parcel_levyx_frame.h"
#include "parcels/screens/parcel_levyx_grid_model.h"
#include "parcels/screens/update_parcel_levyxs_form.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "taxrules/rules/parcels/tbl_parcel_levyx.h"

namespace {

using Col = TVNSParcelLevyXGridModel;

TEST_F(ParcelLevyXScreenTest, TheCodeListHoldsEveryCodeXNPHPIncludedInCodeOrder) {
  const TVNSParcelLevyXframe& frame = *Dialog->VNSParcelLevyXframe;
  // The order is by character code, which puts the lower-case "abc" after "NPHP". Both lists end
  // every entry with CR LF and run in step, so the third description belongs to the third code.
  EXPECT_EQ(frame.LevyXCodes().Text(), "ABC\r\nEND\r\nNPHP\r\nabc\r\n");
  EXPECT_EQ(frame.LevyXDescriptions().Text(), "Abc\r\nEnding\r\nNonprofit housing\r\nLower abc\r\n");
}

TEST_F(ParcelLevyXScreenTest, StoredRowsShowTheirYearsAndAnOpenEndedOneNoFinalYear) {
  ASSERT_EQ(Dialog->VNSParcelLevyXframe->GridModel()->RecordCount(), 2);
  EXPECT_EQ(Cell(0, Col::colCode), "ABC");
  EXPECT_EQ(Cell(0, Col::colStartYear), "2015");
  // The stored final year is 0 here, which a stored row shows as an empty cell.
  EXPECT_EQ(Cell(0, Col::colFinalYear), "");
  EXPECT_EQ(Cell(0, Col::colDescription), "Abc");
  EXPECT_EQ(Cell(1, Col::colFinalYear), "2012");
  // With two records the new-item row has index 2, one past the last record, and is not part of
  // RecordCount.
  EXPECT_EQ(Cell(2, Col::colCode), TVNSParcelLevyXframe::NewItemRowText);
}

TEST_F(ParcelLevyXScreenTest, ANewRowStartsAtYearZeroShowingActiveUntilAFinalYearIsTyped) {
  TVNSParcelLevyXframe& frame = *Dialog->VNSParcelLevyXframe;
  frame.AppendRecord();
  ASSERT_EQ(frame.GridModel()->RecordCount(), 3);
  // The appended record takes index 2, where the new-item row stood, and its code cell becomes
  // current.
  EXPECT_EQ(frame.cxgLevyxs->currentIndex(), frame.GridModel()->index(2, Col::colCode));
  EXPECT_EQ(Cell(2, Col::colStartYear), "0");
  // An appended row shows "active" for the missing final year, where a stored open-ended row shows
  // nothing.
  EXPECT_EQ(Cell(2, Col::colFinalYear), "active");
  PickCode(2, "NPHP");
  EXPECT_EQ(Cell(2, Col::colDescription), "Nonprofit housing");
  TypeYear(2, Col::colFinalYear, "2030");
  EXPECT_EQ(Cell(2, Col::colFinalYear), "2030");
  // The posted year must reach the parcel the dialog is bound to and not just the displayed text.
  EXPECT_EQ(Parcel->GetLevyxs()->GetItem(2)->GetLevyxvar(), 2030);
}

TEST_F(ParcelLevyXScreenTest, EnterOrAClickOnTheNewItemRowStartsARecordEditingItsCode) {
  TVNSParcelLevyXframe& frame = *Dialog->VNSParcelLevyXframe;
  frame.cxgLevyxs->setFocus();
  frame.cxgLevyxs->setCurrentIndex(frame.GridModel()->index(2, Col::colCode));
  QTest::keyClick(frame.cxgLevyxs, Qt::Key_Return);
  ASSERT_EQ(frame.GridModel()->RecordCount(), 3);
  // This index is taken after the append, so it addresses the new record and no longer the
  // new-item row that had the same number.
  const QModelIndex code = frame.GridModel()->index(2, Col::colCode);
  EXPECT_EQ(frame.cxgLevyxs->currentIndex(), code);
  EXPECT_NE(frame.cxgLevyxs->indexWidget(code), nullptr);
  // Cancelling drops the untouched record, which brings the new-item row back to index 2 for the
  // click below.
  frame.CancelEdit();
  ASSERT_EQ(frame.GridModel()->RecordCount(), 2);
  // The signal is emitted directly, so no mouse position has to be worked out.
  emit frame.cxgLevyxs->clicked(frame.GridModel()->index(2, Col::colCode));
  EXPECT_EQ(frame.GridModel()->RecordCount(), 3);
}

TEST_F(ParcelLevyXScreenTest, AYearOutsideTheRangeOrAnEmptyStartYearIsRefusedAndTheCellKeepsItsValue) {
  // Pairs of typed text and the exact refusal. A whole number out of range, an empty text, a
  // decimal and a text that is no number have separate messages.
  const std::pair<const char*, const char*> cases[] = {
      {"1899", "1899 cannot be a tax period's year: its two digits stand for 1940 to 2039."},
      // A year its tax period's code cannot hold, told as the cell is left rather than at Save.
      {"1920", "1920 cannot be a tax period's year: its two digits stand for 1940 to 2039."},
      {"2100", "2100 cannot be a tax period's year: its two digits stand for 1940 to 2039."},
      {"", "Please enter a year from 1940 to 2039."},
      {"12", "12 cannot be a tax period's year: its two digits stand for 1940 to 2039."},
      {"2024.5", "2024.5 is not a whole number: this field takes no decimals."},
      {"20x4", "20x4 is not a valid dollar amount, please reenter the dollar value."}};
  for (const auto& [typed, message] : cases) {
    // The answer is queued before typing because the refusal asks for it while TypeYear is still
    // running.
    Dialogs.QueueMessageAnswer(mrOk);
    TypeYear(0, Col::colStartYear, typed);
    EXPECT_EQ(Cell(0, Col::colStartYear), "2015") << typed;
    // This has to stop the test when no message came, since back() on an empty list is undefined.
    ASSERT_FALSE(Dialogs.Messages().empty());
    EXPECT_EQ(Dialogs.Messages().back().Message, message);
  }
  // An empty final year is an open-ended exemption.
  TypeYear(1, Col::colFinalYear, "");
  EXPECT_EQ(Cell(1, Col::colFinalYear), "");
  // Row 1 held 2012; the emptied cell stores 0, the same value as the open-ended "ABC" row.
  EXPECT_EQ(Parcel->GetLevyxs()->GetItem(1)->GetLevyxvar(), 0);
}

TEST_F(ParcelLevyXScreenTest, CancelDropsABlankNewRecordAndDeleteAsksNothing) {
  TVNSParcelLevyXframe& frame = *Dialog->VNSParcelLevyXframe;
  frame.AppendRecord();
  frame.CancelEdit();
  EXPECT_EQ(frame.GridModel()->RecordCount(), 2);
  // The current cell decides which record the delete button removes, here "ABC".
  frame.cxgLevyxs->setCurrentIndex(frame.GridModel()->index(0, Col::colStartYear));
  frame.nbDelete->click();
  EXPECT_EQ(frame.GridModel()->RecordCount(), 1);
  // "END" has moved up from row 1 to row 0.
  EXPECT_EQ(Cell(0, Col::colCode), "END");
  EXPECT_TRUE(Dialogs.Messages().empty());
}

TEST_F(ParcelLevyXScreenTest, TheDuplicateCheckSkipsTheGivenRowAndComparesCodesExactly) {
  const TVNSParcelLevyXframe& frame = *Dialog->VNSParcelLevyXframe;
  std::string code = "ABC";
  // Row 0 is the "ABC" record itself, so skipping it leaves nothing to collide with.
  EXPECT_NO_THROW(frame.CheckForDuplicateForCode(code, 0));
  EXPECT_EQ(code, "ABC");
  code = "abc";
  // Row -1 skips no record; "abc" passes because it differs from the stored "ABC" in case.
  EXPECT_NO_THROW(frame.CheckForDuplicateForCode(code, -1));
  EXPECT_EQ(code, "abc");
  code = "ABC";
  try {
    // Skipping row 1 leaves "ABC" in row 0 to be compared, so this call must throw.
    frame.CheckForDuplicateForCode(code, 1);
    ADD_FAILURE() << "no error";
  } catch (const EVNSBRException& error) {
    EXPECT_STREQ(error.what(), "Duplicate LevyX code not allowed");
  }
  // The code is passed by reference: a duplicate empties it, while the accepted calls above left
  // it as it was.
  EXPECT_EQ(code, "");
}

TEST_F(ParcelLevyXScreenTest, TheFrameBindsOnlyToParcelRules) {
  TTblParcelLevyX row;
  TTblParcelLevyXBusinessRules rowRules(&row);
  // Both rules objects are passed as the base type, so the answer must come from the object behind
  // the pointer.
  EXPECT_TRUE(Dialog->VNSParcelLevyXframe->SupportsBR(static_cast<TQORCustomBusinessRules*>(Rules.get())));
  EXPECT_FALSE(Dialog->VNSParcelLevyXframe->SupportsBR(static_cast<TQORCustomBusinessRules*>(&rowRules)));
}

}  // namespace
