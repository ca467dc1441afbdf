/*
 * Runs the modal pick list and print-by-file dialogs over stored key lists. The steps inside a
 * dialog are handed to OnNextModal before the Show function is called, because that call returns
 * only once the dialog has closed. What follows the call checks the result, the arguments the
 * dialog may change and the stored list: ParcelNbrsAre(2) for picked parcels, ParcelNbrsAre(1) for
 * those from a file.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <fstream>

#include "filter_dialog_fixture.h"
#include "reportframework/rules/temp_data_business_rules.h"
#include "reportframework/screens/parcel_pick_list_form.h"
#include "reportframework/screens/print_by_file_form.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/widgets/latin1_text.h"

namespace {

class ParcelListDialogsTest : public FilterDialogFixture {
 protected:
  std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = Folder().File(name);
    // Binary mode keeps each line end a single "\n". The temporary stream closes at the end of the
    // statement, so the file is complete when its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_F(ParcelListDialogsTest, AStartEmptyPickListCancelledEmptiesTheList) {
  // P-1 is stored first, so the empty list at the end shows that cancelling erased it.
  KeyLists->SaveFromList(TStringList{"P-1"});
  bool startEmpty = true;
  OnNextModal([](QWidget* dialog) {
    auto& form = *static_cast<TVNSParcelPickListForm*>(dialog);
    EXPECT_EQ(form.Model->RecordCount(), 1) << "one empty row to type into";
    EXPECT_EQ(form.Model->Value(0, 0), "");
    form.reject();
  });
  EXPECT_FALSE(ShowParcelPickListForm(*KeyLists, startEmpty));
  EXPECT_TRUE(startEmpty);
  EXPECT_EQ(KeyLists->ParcelNbrsAre(2), "");
}

TEST_F(ParcelListDialogsTest, PickedParcelsShowTheirOwnersAndBecomeTheList) {
  KeyLists->SaveFromList(TStringList{"P-2"});
  bool startEmpty = false;
  OnNextModal([this](QWidget* dialog) {
    auto& form = *static_cast<TVNSParcelPickListForm*>(dialog);
    ASSERT_EQ(form.Model->RecordCount(), 1);
    EXPECT_EQ(form.Model->Value(0, 1), "BAKER");
    form.Model->InsertRecord(1);
    form.Model->setData(form.Model->index(1, 0), "NO-SUCH", Qt::EditRole);
    // Queued after setData but before processEvents: the typed number is checked when the waiting
    // events run, and the message needs its answer by then.
    Dialogs.QueueMessageAnswer(mrOk);
    QApplication::processEvents();
    EXPECT_EQ(Shown(), std::vector<std::string>{"NO-SUCH is not a valid parcel number.  Please reenter the number."});
    EXPECT_EQ(form.Model->Value(1, 0), "") << "the row is emptied";
    EXPECT_EQ(form.cxgParcels->currentIndex().row(), 1);
    // The emptied row can be used again; the valid number brings its owner into column 1.
    form.Model->setData(form.Model->index(1, 0), "P-3", Qt::EditRole);
    QApplication::processEvents();
    EXPECT_EQ(form.Model->Value(1, 1), "CLARK");
    SaveScreenshot(&form, "parcel_pick_list");
    form.btnOK->click();
  });
  EXPECT_TRUE(ShowParcelPickListForm(*KeyLists, startEmpty));
  EXPECT_EQ(KeyLists->ParcelNbrsAre(2), "P-2,P-3");
}

TEST_F(ParcelListDialogsTest, TheFileDialogShowsSamplesProgressAndGivesItsSettingsBack) {
  std::string lines;
  // Only the fifth of the 120 lines names a parcel: P-1 stands at position 3 with length 3, just
  // as the settings below say, so the sample box holds one entry.
  for (int i = 0; i < 120; ++i) lines += (i == 4 ? "xxP-1" : "xxZZ") + std::string("\n");
  const std::string file = WriteFile("parcels.txt", lines);
  std::string fileName = file;
  int beginning = 3;
  int length = 3;
  OnNextModal([](QWidget* dialog) {
    auto& form = *static_cast<TVNSPrintByFileForm*>(dialog);
    EXPECT_EQ(form.windowTitle(), "Print by File");
    EXPECT_EQ(form.cbData->count(), 1) << "the sample line that names a parcel";
    form.LoadProgress(5, 120);
    EXPECT_EQ(form.lblRecord->text(), "Record:  5 of 120");
    EXPECT_EQ(form.prbRecord->value(), 5);
    EXPECT_EQ(form.prbRecord->maximum(), 120);
    SaveScreenshot(&form, "print_by_file");
    // Neither text is a number. Even after a cancel the dialog hands back 1 and 18 for them, not
    // the 3 and 3 it was given.
    form.edtBeg->setText("x");
    form.edtEnd->setText("");
    form.reject();
  });
  EXPECT_FALSE(ShowParcelPrintByFileForm(*KeyLists, fileName, beginning, length));
  EXPECT_EQ(fileName, file);
  EXPECT_EQ(beginning, 1);
  EXPECT_EQ(length, 18);
}

TEST_F(ParcelListDialogsTest, AFileWithoutParcelsAsksWhetherToChangeTheSetUp) {
  const std::string file = WriteFile("none.txt", "nothing here\n");
  std::string fileName = file;
  int beginning = 1;
  int length = 18;
  OnNextModal([this, file](QWidget* dialog) {
    auto& form = *static_cast<TVNSPrintByFileForm*>(dialog);
    // The click on OK runs the whole load and its question before it returns, so each answer is
    // queued ahead of its click. Yes must leave the controls usable for the second try.
    Dialogs.QueueMessageAnswer(mrYes);
    form.btnOK->click();
    EXPECT_TRUE(form.isVisible()) << "Yes keeps the dialog";
    EXPECT_TRUE(form.edtFileName->isEnabled());
    EXPECT_FALSE(form.prbRecord->isVisible());
    Dialogs.QueueMessageAnswer(mrNo);
    form.btnOK->click();
  });
  EXPECT_TRUE(ShowParcelPrintByFileForm(*KeyLists, fileName, beginning, length)) << "No closes with OK";
  EXPECT_EQ(Shown().at(0),
            "No valid parcels were found in the file used for printing.  Do you wish to change the ascii file setup?");
  // Closing with No counts as OK although no parcel was stored.
  EXPECT_EQ(KeyLists->ParcelNbrsAre(1), "");
}

}  // namespace
