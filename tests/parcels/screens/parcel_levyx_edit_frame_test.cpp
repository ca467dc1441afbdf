/*
 * Drives the levy-exemption edit page through its buttons and grid cells, then compares the grid,
 * the dialogs shown and the rows stored in PARCELLEVYXS. The fixture shows the page on a parcel
 * with two rows, ABC from 2015 at index 0 and END 2010 to 2012 at index 1, so a row added in a
 * test gets index 2. Tests enter editing with Add or Edit, change cells, and leave with Save or
 * Cancel. The right to edit is a setting outside the page, so each test puts back the value it
 * found.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "foundation/services/security/permits.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/screens/grid_utils.h"
#include "parcel_levyx_screen_fixture.h"
#include "parcels/screens/parcel_levyx_edit_frame.h"
#include "parcels/screens/parcel_levyx_frame.h"
#include "parcels/screens/parcel_levyx_grid_model.h"
#include "support/framework/screens/ui_test_support.h"

namespace {

using Col = TVNSParcelLevyXGridModel;

// The levy-exemption page on parcel "P-1", parcel edits granted; the page
// applies and cancels the storage's updates itself (no host screen).
class ParcelLevyxEditFrameTest : public ParcelLevyXGridTest {
 protected:
  void SetUp() override {
    ParcelLevyXGridTest::SetUp();
    FFormerGrant = GrantParcelEditsForTests(true);
    Frame = std::make_unique<TVNSParcelLevyxEditFrame>();
    Frame->OnEditingChanged = [this](bool editing) { EditingReports.push_back(editing); };
    Frame->resize(520, 260);
    ShowActive(Frame.get());
    Frame->DisplayData("P-1");
    QApplication::processEvents();
  }
  // The page is destroyed before the base fixture tears down, so it doesn't outlive what the base
  // set up for it.
  void TearDown() override {
    Frame.reset();
    GrantParcelEditsForTests(FFormerGrant);
    ParcelLevyXGridTest::TearDown();
  }
  // Points the inherited fixture at the grid embedded in the page. It dereferences Frame, so it
  // must not be called while Frame is reset.
  TVNSParcelLevyXframe& Grid() const override { return *Frame->frameParcelLevyXs; }
  std::string Buttons() const {
    std::string enabled;
    for (const QPushButton* button :
         {Frame->btnAdd, Frame->btnEdit, Frame->btnDelete, Frame->btnSave, Frame->btnCancel})
      enabled += button->isEnabled() ? "1" : "0";
    return enabled;
  }
  // The inner select sorts the rows before list() joins them, which keeps the expected strings
  // stable. Each row reads code:start:final, so ABC from 2015 with final year 0 gives
  // "ABC:2015:0".
  std::string Stored() {
    return Lookup(
               "select list(LEVYXCODE || ':' || STARTTAXYEAR || ':' || LEVYXVAR, ',') from"
               " (select * from PARCELLEVYXS where PARCELNBR = 'P-1' order by LEVYXCODE)")
        .value_or("");
  }
  // Joins all dialog messages since the start of the test, so a later check must search for its
  // text instead of comparing the whole string.
  std::string ShownMessages() const {
    std::string shown;
    for (const auto& message : Dialogs.Messages()) shown += message.Message + "|";
    return shown;
  }

  std::unique_ptr<TVNSParcelLevyxEditFrame> Frame;
  std::vector<bool> EditingReports;

 private:
  bool FFormerGrant = false;
};

TEST_F(ParcelLevyxEditFrameTest, TheButtonsFollowTheRightTheRowsAndTheEditingState) {
  AddParcel("P-2");
  struct TCase {
    const char* Name;
    bool Granted;
    const char* Parcel;
    bool Edit;
    const char* Buttons;  // Add, Edit, Delete, Save, Cancel
    bool GridEditable;
  };
  for (const TCase& test : {TCase{"without the right", false, "P-1", false, "00000", false},
                            TCase{"with the right", true, "P-1", false, "11100", false},
                            TCase{"an empty list", true, "P-2", false, "10000", false},
                            TCase{"editing", true, "P-1", true, "00011", true}}) {
    SCOPED_TRACE(test.Name);
    // The right is set before the display because SetUp already displayed the page with the right
    // granted.
    GrantParcelEditsForTests(test.Granted);
    Frame->DisplayData(test.Parcel);
    if (test.Edit) Frame->btnEdit->click();
    EXPECT_EQ(Buttons(), test.Buttons);
    EXPECT_EQ(Grid().nbInsert->isEnabled(), test.GridEditable);
    EXPECT_EQ(Grid().cxgLevyxs->Appending, test.GridEditable);
    EXPECT_EQ(Grid().GridModel()->NewItemRowShown(), test.GridEditable);
    if (test.Edit) Frame->btnCancel->click();
  }
  // Only the editing case reports, true on Edit and false on Cancel; displaying a parcel reports
  // nothing.
  EXPECT_EQ(EditingReports, (std::vector<bool>{true, false}));
}

TEST_F(ParcelLevyxEditFrameTest, SaveReplacesTheParcelsRowsByTheGrids) {
  Frame->btnAdd->click();
  EXPECT_TRUE(Frame->Editing());
  PickCode(2, "NPHP");
  TypeYear(2, Col::colStartYear, "2020");
  TypeYear(1, Col::colFinalYear, "2014");
  // DeleteRecord takes no index, so row 0 is made current first. Deleting comes last because it
  // shifts the rows that the lines above address as 1 and 2.
  Grid().cxgLevyxs->setCurrentIndex(Grid().GridModel()->index(0, Col::colStartYear));
  Grid().DeleteRecord();
  SaveScreenshot(Frame.get(), "parcel_levy_exemptions_edit");
  Frame->btnSave->click();
  EXPECT_TRUE(ShownMessages().empty()) << ShownMessages();
  EXPECT_FALSE(Frame->Editing());
  EXPECT_EQ(Stored(), "END:2010:2014,NPHP:2020:0");
  EXPECT_EQ(Grid().GridModel()->RecordCount(), 2);
}

TEST_F(ParcelLevyxEditFrameTest, CancelDiscardsEverythingSinceEdit) {
  const std::string before = Stored();
  Frame->btnEdit->click();
  TypeYear(0, Col::colStartYear, "2016");
  // Edit adds no row by itself, unlike Add, so the third row is appended here. Cancel must drop it
  // and also restore 2015 in row 0.
  Grid().AppendRecord();
  PickCode(2, "NPHP");
  TypeYear(2, Col::colStartYear, "2020");
  Frame->btnCancel->click();
  EXPECT_FALSE(Frame->Editing());
  EXPECT_EQ(Stored(), before);
  ASSERT_EQ(Grid().GridModel()->RecordCount(), 2);
  EXPECT_EQ(Cell(0, Col::colStartYear), "2015");
}

TEST_F(ParcelLevyxEditFrameTest, ARowTouchingExistingBillsShowsTheWarningAndIsAccepted) {
  // The bill is added after SetUp displayed the parcel, so the warning has to come from a lookup
  // made during the edit.
  AddTaxBill("P-1", "W16", 2016);
  Frame->btnEdit->click();
  TypeYear(0, Col::colStartYear, "2016");
  EXPECT_EQ(Frame->lbWarnAboutTaxBills->text().toStdString(),
            "Warning: Tax Bills for W16\nMay need Exemption corrections.");
  Frame->btnSave->click();
  EXPECT_TRUE(ShownMessages().empty()) << ShownMessages();
  EXPECT_EQ(Stored(), "ABC:2016:0,END:2010:2012");
  // The warning stays after the save of the same parcel.
  EXPECT_FALSE(Frame->lbWarnAboutTaxBills->text().isEmpty());
}

TEST_F(ParcelLevyxEditFrameTest, TheCodeCellAndTheRowChecksRefuseBadEntriesAndKeepEditing) {
  Frame->btnAdd->click();
  // END is already in row 1, so the new row's code cell stays empty.
  PickCode(2, "END");
  EXPECT_NE(ShownMessages().find("Duplicate LevyX code not allowed"), std::string::npos) << ShownMessages();
  EXPECT_EQ(Cell(2, Col::colCode), "");
  EXPECT_THROW(Grid().GridModel()->setData(Grid().GridModel()->index(0, Col::colCode), QString()), std::exception);
  EXPECT_EQ(Cell(0, Col::colCode), "ABC");
  // A new row without a start year.
  PickCode(2, "NPHP");
  // The failed check keeps the page in editing with the entered code, and nothing reaches the
  // table.
  Frame->btnSave->click();
  EXPECT_NE(ShownMessages().find("Please enter a valid start year."), std::string::npos) << ShownMessages();
  EXPECT_TRUE(Frame->Editing());
  EXPECT_EQ(Cell(2, Col::colCode), "NPHP");
  EXPECT_EQ(StoredExemptions("LEVYXCODE = 'NPHP'"), 0);
  Frame->btnCancel->click();
}

TEST_F(ParcelLevyxEditFrameTest, DeleteAsksFirstAndStoresOnlyAfterYes) {
  int changes = 0;
  Frame->OnChanged = [&changes] { ++changes; };
  Grid().cxgLevyxs->setCurrentIndex(Grid().GridModel()->index(1, Col::colCode));
  // The answer is queued before the click, since the question is asked while the click is handled.
  Dialogs.QueueMessageAnswer(mrNo);
  Frame->btnDelete->click();
  EXPECT_EQ(StoredExemptions(), 2);
  // The row is selected again so the second delete doesn't depend on what the refused one left
  // current.
  Grid().cxgLevyxs->setCurrentIndex(Grid().GridModel()->index(1, Col::colCode));
  Dialogs.QueueMessageAnswer(mrYes);
  Frame->btnDelete->click();
  EXPECT_EQ(Dialogs.Messages().back().Message, TVNSParcelLevyxEditFrame::DeleteQuestion);
  EXPECT_EQ(Stored(), "ABC:2015:0");
  EXPECT_EQ(Grid().GridModel()->RecordCount(), 1);
  // One change for two clicks: the delete answered with No isn't reported.
  EXPECT_EQ(changes, 1);
}

TEST_F(ParcelLevyxEditFrameTest, ASaveTheDatabaseRefusesStoresNothingAndLeavesNoPendingChange) {
  // The page goes and the store is closed before the trigger is created; a new page then works on
  // the reopened store.
  Frame.reset();
  Store().Close();
  Commit("create exception E_LEVYX_TEST 'refused'");
  // Only inserts of NPHP are refused. The change of END to 2014 would pass alone, so an unchanged
  // table shows that the save is all or nothing.
  Commit(
      "create trigger T_LEVYX_TEST for PARCELLEVYXS before insert as begin"
      " if (new.LEVYXCODE = 'NPHP') then exception E_LEVYX_TEST; end");
  Store().Open();
  Frame = std::make_unique<TVNSParcelLevyxEditFrame>();
  Frame->DisplayData("P-1");
  const std::string before = Stored();
  Frame->btnAdd->click();
  PickCode(2, "NPHP");
  TypeYear(2, Col::colStartYear, "2020");
  TypeYear(1, Col::colFinalYear, "2014");
  Frame->btnSave->click();
  EXPECT_NE(ShownMessages().find("refused"), std::string::npos) << ShownMessages();
  // A refusal by the database ends editing, whereas a failed row check keeps it open.
  EXPECT_FALSE(Frame->Editing());
  EXPECT_EQ(Stored(), before);
  // Nothing of the edit waits for a later apply.
  Store().ApplyUpdates();
  // An update left pending would have been written or refused by the second apply, for example END
  // with final year 2014.
  EXPECT_EQ(Stored(), before);
}

}  // namespace
