/*
 * Drives the master file frame on screen and compares the texts of its Assessment and Legal pages
 * with seeded values, descriptions and bills. Show creates the frame on first use, picks the page
 * and hands it a parcel; the tests then read the widgets or act on them as a user would. The
 * store's test date decides whether the 2025 values count as tentative or are not shown at all, so
 * it is fixed before data is displayed. One frame serves a whole test, so box settings and the
 * start year carry over from step to step.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "framework/screens/list_view.h"
#include "ground/values/tdatetime.h"
#include "parcels/screens/legal_description_view_frame.h"
#include "parcels/screens/master_file_frame.h"
#include "parcels/screens/master_file_inq_assmt_frame.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/parcel_fixture.h"
#include "taxrules/rules/parcels/parcel.h"
#include "ui/widgets/latin1_text.h"

namespace {

using Texts = std::vector<std::string>;

// P-1: value rows 2023 (certified, changed, final), 2024 (one row) and 2025
// (tentative: no official date); descriptions of 1 March 2005 and 1 June
// 2008, the later one used by the bills of 2023 and 2024. P-2: one
// description and no value rows. The clock stands at 15 June 2025;
// tentative values show from 20 February.
class AssessmentLegalFramesTest : public ParcelRulesTest {
 protected:
  void SetUp() override {
    ParcelRulesTest::SetUp();
    Store().SetTestDate(EncodeDate(2025, 6, 15));
    for (const char* option : {"'JX.DISPLAYTENT.MONTH', '2'", "'JX.DISPLAYTENT.DAY', '20'"})
      Commit(std::string("update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values (") + option +
             ") matching (OPTIONNAME)");
    AddParcel("P-1");
    AddParcel("P-2", "01", "33020", 2);
    // Three rows for one year, so that the page has to choose: only the December figure, 83217,
    // may appear as the final value of 2023.
    AddValue(2023, "2023-03-01", 100000, "1.5");
    AddValue(2023, "2023-06-01", 110000, "1.5");
    AddValue(2023, "2023-12-01", 83217, "1.5");
    AddValue(2024, "2024-03-01", 90000, "12.5");
    AddValue(2025, "2025-03-01", 95000, "12.5");
    // 2025 gets no control row and so no official date, which is what makes its values tentative.
    for (int year : {2023, 2024})
      Commit("insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE) values (" +
             std::to_string(year) + ", '01', 'R', 'SYSDBA', '" + std::to_string(year) + "-03-01')");
    AddLegal("P-1", "2005-03-01", "LOT 1 OF THE PLAT");
    AddLegal("P-1", "2008-06-01", "LOT 1 AND 2 OF THE PLAT");
    AddLegal("P-2", "2005-03-01", "ONLY LOT");
    // All three bills name the description of 1 June 2008, leaving the older one without bills.
    AddTaxBill("P-1", "S23", 2023, "", "2008-06-01");
    AddTaxBill("P-1", "S24", 2024, "", "2008-06-01");
    AddTaxBill("P-1", "W24", 2024, "", "2008-06-01");
  }
  void TearDown() override {
    // The frame goes first, while the store whose parcels it displays still exists.
    Frame.reset();
    ParcelRulesTest::TearDown();
  }

  // The assessed figure also fills the equalized value, and half of it, in whole numbers, the
  // taxable one. The factor 1, the homestead percent 40 and the admin fee "Y" are fixed and turn
  // up later in rows 5, 8 and 16 of the page. Acres are passed as text and go into the statement
  // unchanged.
  void AddValue(int year, const std::string& asOfDate, int assessed, const std::string& acres) {
    Commit(
        "insert into PARCELVALUES (PARCELNBR, TAXYEAR, ASOFDATE, EQUALIZATIONFACTOR, CAPPED, ASSESSED, EQUALIZED,"
        " TAXABLE, HOMESTEAD, HOMESTEADPERCENT, CHANGEREASONID, COMMENTS, PROPERTYCLASS, SCHOOLDISTRICT,"
        " DEBTSCHOOLDISTRICT, SWAMPCODE, SWAMPEXEMPTION, ADMINFEEYN, DESCRIBEDACRES, HOMESTEADDATE,"
        " TRANSFERDATEFORCAPPED, TAXEXEMPTIONID, LANDUSECODE) values ('P-1', " +
        std::to_string(year) + ", '" + asOfDate + "', 1, 0, " + std::to_string(assessed) + ", " +
        std::to_string(assessed) + ", " + std::to_string(assessed / 2) +
        ", 0, 40, 0, '', '401', '33020', '33020', '',"
        " 0, 'Y', " +
        acres + ", '1899-12-30', '1899-12-30', 0, '')");
  }

  // Gives null when the stored model is missing or is not a TParcel.
  TParcel* Parcel(const std::string& parcelNbr) {
    return dynamic_cast<TParcel*>(Storage()->TQvParcels_ByPK(parcelNbr));
  }

  TQVMasterFileFrame& Show(TQVMasterFileFrame::TPage page, const std::string& parcelNbr) {
    // Later calls reuse the frame, so a second parcel tests a refresh of filled widgets, and
    // references to inner frames stay valid.
    if (!Frame) {
      Frame = std::make_unique<TQVMasterFileFrame>();
      Frame->resize(900, 520);
      Frame->show();
    }
    // The page is chosen before the data is handed over, so the parcel is displayed with that page
    // in front.
    Frame->pcMasterFile->setCurrentIndex(page);
    Frame->DisplayData(Parcel(parcelNbr));
    return *Frame;
  }

  static Texts Column(const QTreeWidget* list, int column) {
    Texts texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
      texts.push_back(ToLatin1(list->topLevelItem(row)->text(column)));
    return texts;
  }
  // The row's texts across both lists: the latest year, then the previous list's columns.
  static Texts Row(const TQVMasterFileInqAssmtFrame& frame, int row) {
    Texts texts = {ToLatin1(frame.lvCurrentYear->topLevelItem(row)->text(1))};
    // Starts at 1 because column 0 of the previous list is hidden; the captions are read from the
    // list of the latest year.
    for (int column = 1; column < frame.lvPrevious->columnCount(); ++column)
      texts.push_back(ToLatin1(frame.lvPrevious->topLevelItem(row)->text(column)));
    return texts;
  }
  static Texts Lines(const QListWidget* list) {
    Texts texts;
    for (int row = 0; row < list->count(); ++row) texts.push_back(ToLatin1(list->item(row)->text()));
    return texts;
  }

  std::unique_ptr<TQVMasterFileFrame> Frame;
};

TEST_F(AssessmentLegalFramesTest, TheAssessmentPageMasksTheTentativeYearAndTheStartYearRefreshesIt) {
  TQVMasterFileFrame& frame = Show(TQVMasterFileFrame::Assessment, "P-1");
  const TQVMasterFileInqAssmtFrame& values = *frame.frameInqAssmt;
  EXPECT_EQ(ToLatin1(values.Edit1->text()), "2000");
  EXPECT_TRUE(values.ckbCurrent->isChecked());
  EXPECT_FALSE(values.ckbMBOR->isChecked());
  ASSERT_EQ(values.lvCurrentYear->topLevelItemCount(), 19);
  EXPECT_EQ(Column(values.lvCurrentYear, 0)[4], "Assessed Value");
  EXPECT_EQ(Column(values.lvCurrentYear, 0)[18], "SWAMP Amount");
  EXPECT_TRUE(values.lvPrevious->isColumnHidden(0));
  // The first text is the latest year; the other three are the columns of the previous list, blank
  // where no year is left to show.
  EXPECT_EQ(Row(values, 0), (Texts{"2025", "2024", "2023", ""}));
  EXPECT_EQ(Row(values, 2), (Texts{"CVR\\Tent", "CVR\\Final", "Final", ""}));
  // The 2025 row holds 95000 but shows as asterisks while tentative values may not be viewed. Its
  // year and status in rows 0 and 2 stay readable.
  EXPECT_EQ(Row(values, 4), (Texts{"****", "$90,000", "$83,217", ""}));
  EXPECT_EQ(Row(values, 5), (Texts{"****", "1.00000", "1.00000", ""}));
  EXPECT_EQ(Row(values, 8), (Texts{"****", "40.0000%", "40.0000%", ""}));
  EXPECT_EQ(Row(values, 15), (Texts{"****", "12.500", "1.500", ""}));
  EXPECT_EQ(Row(values, 16), (Texts{"****", "Y", "Y", ""}));
  EXPECT_EQ(frame.TentativeValuesText(), "** View Tentative Values disabled **");
  // Lets pending layout and painting finish, so that the picture shows the filled page.
  QApplication::processEvents();
  SaveScreenshot(&frame, "parcel_assessment_values");

  // Certified and final values from 2024 on, taken when the Start Year box is left.
  bool refreshed = false;
  frame.OnTentativeValuesChanged = [&] { refreshed = true; };
  frame.frameInqAssmt->ckbMBOR->setChecked(true);
  frame.frameInqAssmt->Edit1->setText(QStringLiteral("2024"));
  // Setting the text in code does not raise editingFinished, so the signal is sent by hand to
  // stand for leaving the box.
  emit frame.frameInqAssmt->Edit1->editingFinished();
  EXPECT_TRUE(refreshed);
  EXPECT_EQ(Row(values, 0), (Texts{"2025", "2024", "", ""}));

  // A quick search running: the box refreshes nothing.
  frame.SetInFilter(true);
  frame.frameInqAssmt->Edit1->setText(QStringLiteral("2030"));
  emit frame.frameInqAssmt->Edit1->editingFinished();
  // The box now says 2030, but the columns still reflect 2024, the last start year that was taken.
  EXPECT_EQ(Row(values, 0), (Texts{"2025", "2024", "", ""}));
  frame.SetInFilter(false);
  emit frame.frameInqAssmt->Edit1->editingFinished();
  // The same text takes effect once the filter is off. No row reaches 2030, so the earlier years
  // vanish; 2025 keeps its heading, but its values are blank instead of masked.
  EXPECT_EQ(Row(values, 0), (Texts{"2025", "", "", ""}));
  EXPECT_EQ(Row(values, 4), (Texts{"", "", "", ""}));

  // Before 1 March and the display date this year is not shown, nor masked.
  Store().SetTestDate(EncodeDate(2025, 1, 10));
  frame.frameInqAssmt->Edit1->setText(QStringLiteral("2000"));
  Show(TQVMasterFileFrame::Assessment, "P-1");
  // The latest column moves back to 2024. The start year 2000 brings 2023 back, this time in two
  // columns, with ckbMBOR still checked from above.
  EXPECT_EQ(Row(values, 0), (Texts{"2024", "2023", "2023", ""}));
  EXPECT_EQ(frame.TentativeValuesText(), "");
}

TEST_F(AssessmentLegalFramesTest, TheLegalPageListsDescriptionsWithTheirTaxYearsAcresAndBills) {
  TQVMasterFileFrame& frame = Show(TQVMasterFileFrame::Legal, "P-1");
  ASSERT_EQ(frame.pcDescriptionsSplits->currentIndex(), TQVMasterFileFrame::Descriptions);
  TQVLegalDescriptionViewFrame& legal = *frame.frameLegalView;
  // A description counts from the tax year after its date: 1 March 2005 gives 2006 and 1 June 2008
  // gives 2009.
  EXPECT_EQ(Lines(legal.tlDates), (Texts{"2006 - 03/01/2005", "2009 - 06/01/2008"}));
  EXPECT_EQ(legal.tlDates->currentRow(), 1);
  // The hidden combo box has to follow the list's selection; the same is checked again after the
  // row changes.
  EXPECT_EQ(legal.cbAsOfDate->currentIndex(), 1);
  EXPECT_FALSE(legal.cbAsOfDate->isVisible());
  EXPECT_EQ(ToLatin1(legal.redtLegalDescription->toPlainText()), "LOT 1 AND 2 OF THE PLAT");
  EXPECT_EQ(ToLatin1(legal.lblTaxYearFld->text()), "2009-Current");
  // These acres come from the parcel's latest value row, 12.5, and not from the parcel itself.
  EXPECT_EQ(ToLatin1(legal.lblAcresFld->text()), "12.500");
  // The newest tax year comes first, and within 2024 W24 stands before S24.
  EXPECT_EQ(Lines(legal.tlTaxBillsUsing), (Texts{"W24", "S24", "S23"}));
  QApplication::processEvents();
  SaveScreenshot(&frame, "parcel_legal_descriptions");

  legal.tlDates->setCurrentRow(0);
  EXPECT_EQ(legal.cbAsOfDate->currentIndex(), 0);
  EXPECT_EQ(ToLatin1(legal.redtLegalDescription->toPlainText()), "LOT 1 OF THE PLAT");
  // A description ends the year before the next one starts, so 2009 for the later one gives 2008
  // here; the last description runs to "Current".
  EXPECT_EQ(ToLatin1(legal.lblTaxYearFld->text()), "2006-2008");
  EXPECT_EQ(Lines(legal.tlTaxBillsUsing), Texts{});

  // Without value rows the parcel's own described acres.
  Show(TQVMasterFileFrame::Legal, "P-2");
  // The dates, years and acres of P-1 must all have been replaced, since the same widgets are
  // filled again.
  EXPECT_EQ(Lines(legal.tlDates), (Texts{"2006 - 03/01/2005"}));
  EXPECT_EQ(ToLatin1(legal.lblTaxYearFld->text()), "2006-Current");
  EXPECT_EQ(ToLatin1(legal.lblAcresFld->text()), "2.500");
}

}  // namespace
