/*
 * Exercises the dialog that edits a parcel's levy exemptions, from typing in the grid to the
 * stored rows. The tests rely on parcel "P-1" starting with two exemptions, "ABC" in row 0 and
 * "END" in row 1, so an appended record is row 2. Changes stay in the grid until Save, which may
 * refuse them, ask a question or store them and close the dialog. A refused save is recognised by
 * the dialog still being visible with its entries kept, and a finished one by the dialog's result.
 */
#include <QApplication>
#include <QToolButton>

#include <QLineEdit>
#include <QPushButton>
#include "taxrules/rules/parcels/tbl_parcel_business_rules.h"
#include "ui/controls/edit_mode_setter.h"

#include "framework/screens/ui_frame.h"
#include "ground/values/assertion_failed.h"
#include "parcel_levyx_screen_fixture.h"
#include "parcels/screens/parcel_levyx_frame.h"
#include "parcels/screens/parcel_levyx_grid_model.h"
#include "parcels/screens/update_parcel_levyxs_form.h"
#include "support/framework/screens/ui_test_support.h"

#include <QLabel>

namespace {

using Col = TVNSParcelLevyXGridModel;

TEST_F(ParcelLevyXScreenTest, TheDialogShowsTheParcelNumberOverItsExemptions) {
  EXPECT_EQ(Dialog->windowTitle(), "Update Parcel Levy Exemptions");
  EXPECT_EQ(Dialog->HeaderParcelNumberFrame->lblParcelNbr->text(), "P-1");
  EXPECT_TRUE(Dialog->SaveButton->isDefault());
  Dialog->VNSParcelLevyXframe->AppendRecord();
  PickCode(2, "NPHP");
  SaveScreenshot(Dialog.get(), "update_parcel_levyxs_form");
}

TEST_F(ParcelLevyXScreenTest, SavingANewRowWithoutAStartYearIsRefusedAndKeepsTheEntries) {
  Dialog->VNSParcelLevyXframe->AppendRecord();
  PickCode(2, "NPHP");
  Dialogs.QueueMessageAnswer(mrOk);
  Dialog->SaveButton->click();
  // Runs any pending close or hide events, so the visibility check sees the settled state.
  QApplication::processEvents();
  EXPECT_TRUE(Dialog->isVisible());
  std::string shown;
  for (const auto& message : Dialogs.Messages()) shown += message.Message + "|";
  EXPECT_NE(shown.find("Please enter a valid start year."), std::string::npos) << shown;
  EXPECT_EQ(Cell(2, Col::colCode), "NPHP");
  EXPECT_EQ(StoredExemptions("LEVYXCODE = 'NPHP'"), 0);
}

// Repeating a code is no fault while the row is being typed; the rule is applied on Save. The
// start year is filled in so that the duplicate is what Save objects to.
TEST_F(ParcelLevyXScreenTest, ADuplicateCodeIsTakenAtEntryAndRefusedBySave) {
  Dialog->VNSParcelLevyXframe->AppendRecord();
  PickCode(2, "END");
  TypeYear(2, Col::colStartYear, "2020");
  EXPECT_TRUE(Dialogs.Messages().empty());
  EXPECT_EQ(Cell(2, Col::colCode), "END");
  Dialogs.QueueMessageAnswer(mrOk);
  Dialog->SaveButton->click();
  QApplication::processEvents();
  EXPECT_TRUE(Dialog->isVisible());
  std::string shown;
  for (const auto& message : Dialogs.Messages()) shown += message.Message + "|";
  EXPECT_NE(shown.find("Duplicate LevyX code not allowed"), std::string::npos) << shown;
  EXPECT_EQ(Cell(2, Col::colCode), "END");
  EXPECT_EQ(StoredExemptions("LEVYXCODE = 'END'"), 1);
}

TEST_F(ParcelLevyXScreenTest, SaveWritesTheRowsAndCancelChangesNothing) {
  Dialog->VNSParcelLevyXframe->AppendRecord();
  PickCode(2, "NPHP");
  TypeYear(2, Col::colStartYear, "2020");
  Dialog->CancelButton->click();
  EXPECT_EQ(Dialog->result(), QDialog::Rejected);
  EXPECT_EQ(StoredExemptions(), 2);
  // The model is emptied when the dialog closes, so the row count drops to 0 while the two stored
  // rows remain.
  EXPECT_EQ(Dialog->VNSParcelLevyXframe->GridModel()->rowCount(), 0);
}

TEST_F(ParcelLevyXScreenTest, SaveCommitsAddedChangedAndDeletedRows) {
  TVNSParcelLevyXframe& frame = *Dialog->VNSParcelLevyXframe;
  frame.AppendRecord();
  PickCode(2, "NPHP");
  TypeYear(2, Col::colStartYear, "2020");
  TypeYear(0, Col::colFinalYear, "2019");
  // DeleteRecord works on the current row, here "END" in row 1.
  frame.cxgLevyxs->setCurrentIndex(frame.GridModel()->index(1, Col::colStartYear));
  frame.DeleteRecord();
  Dialog->SaveButton->click();
  EXPECT_EQ(Dialog->result(), QDialog::Accepted);
  // One save carries all three changes: "ABC" gains the final year 2019, "END" is gone, and "NPHP"
  // is added with 0 for its missing final year.
  EXPECT_EQ(Lookup("select list(LEVYXCODE || ':' || STARTTAXYEAR || ':' || LEVYXVAR, ',') from"
                   " (select * from PARCELLEVYXS where PARCELNBR = 'P-1' order by LEVYXCODE)"),
            "ABC:2015:2019,NPHP:2020:0");
}

TEST_F(ParcelLevyXScreenTest, AYearStillInItsEditorIsTakenBySave) {
  TVNSParcelLevyXframe& frame = *Dialog->VNSParcelLevyXframe;
  const QModelIndex cell = frame.GridModel()->index(1, Col::colFinalYear);
  frame.cxgLevyxs->setCurrentIndex(cell);
  frame.EditRecord();
  auto* edit = qobject_cast<QLineEdit*>(frame.cxgLevyxs->indexWidget(cell));
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  // The text is put into the open editor and not confirmed with a key, so Save itself has to move
  // it into the model before storing.
  edit->setText("2014");
  Dialog->SaveButton->click();
  EXPECT_EQ(Dialog->result(), QDialog::Accepted);
  EXPECT_EQ(StoredExemptions("LEVYXCODE = 'END' and LEVYXVAR = 2014"), 1);
}

TEST_F(ParcelLevyXScreenTest, BillsThatDisagreeWithAnExemptionAreAWarningTheClerkMayAccept) {
  // A bill inside the open-ended "ABC" years that carries no exemption.
  AddTaxBill("P-1", "W16", 2016);
  // Moves the start of "ABC" from 2015 to 2016, the year of the bill, which therefore still falls
  // within the exemption.
  TypeYear(0, Col::colStartYear, "2016");
  // No leaves the dialog open and the table unchanged. The typed year is kept, so the second Save
  // asks again and can be accepted.
  Dialogs.QueueMessageAnswer(mrNo);
  Dialog->SaveButton->click();
  QApplication::processEvents();
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_NE(Dialogs.Messages()[0].Message.find("Tax Bills may need Exemption corrections: W16"), std::string::npos)
      << Dialogs.Messages()[0].Message;
  EXPECT_TRUE(Dialog->isVisible());
  EXPECT_EQ(StoredExemptions("STARTTAXYEAR = 2016"), 0);

  Dialogs.QueueMessageAnswer(mrYes);
  Dialog->SaveButton->click();
  EXPECT_EQ(Dialog->result(), QDialog::Accepted);
  EXPECT_EQ(StoredExemptions("LEVYXCODE = 'ABC' and STARTTAXYEAR = 2016"), 1);
}

TEST_F(ParcelLevyXScreenTest, UpdateParcelLevyXsAnswersWhetherTheClerkSaved) {
  // The fixture's own dialog is removed first, since the function under test opens one itself.
  Dialog.reset();
  // The handler must be set before the call, because the modal dialog keeps the call from
  // returning until a button is pressed.
  OnNextModal([](QWidget* dialog) { static_cast<TVNSUpdateParcelLevyXsForm*>(dialog)->CancelButton->click(); });
  EXPECT_FALSE(UpdateParcelLevyXs("P-1"));
  OnNextModal([](QWidget* dialog) {
    auto* form = static_cast<TVNSUpdateParcelLevyXsForm*>(dialog);
    EXPECT_EQ(form->VNSParcelLevyXframe->GridModel()->RecordCount(), 2);
    form->SaveButton->click();
  });
  EXPECT_TRUE(UpdateParcelLevyXs("P-1"));
  EXPECT_EQ(StoredExemptions(), 2);
  // An unknown parcel number is reported by an exception and not by the answer false, which stands
  // for a cancelled dialog.
  EXPECT_THROW(UpdateParcelLevyXs("NO-SUCH"), EAssertionFailed);
}

}  // namespace
