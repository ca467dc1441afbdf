/*
 * Tests two frames that show a parcel's data: the lookup of a name by category and the taxpayer
 * header. The lookup frame keeps its combo items and its list of category codes in the same order,
 * so removing a category must change both, and the chosen code decides which name is read from the
 * parcel. The header shows its paper clip when the switch is on and the parcel last displayed has
 * images. The tests change the database between calls to see which call reads it again.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "contact_select_fixture.h"
#include "data/models/prefixed_tables/qv_parcels.h"
#include "data/storage/storage.h"
#include "framework/screens/exception_handlers.h"
#include "parcels/screens/parcel_name_lookup_frame.h"
#include "parcels/screens/taxpayer_header_frame.h"
#include "support/framework/screens/ui_test_support.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "ui/controls/key_value_combo.h"

namespace {

// P-1 owned by 9301 with categories ANOTE, LIEN and PA123 besides the seeded ones.
class ParcelNameLookupFrameTest : public ParcelContactsTest {
 protected:
  void SetUp() override {
    ParcelContactsTest::SetUp();
    // These fall between the seeded ADDR, OWNER and TBILL in code order, so a removal leaves gaps
    // at the end and in the middle.
    for (const char* category : {"ANOTE", "LIEN", "PA123"})
      Commit(std::string("insert into CONTACTCATEGORIES (CATEGORYCODE, DESCRIPTION, NAMEREQUIREDYN, VERIFYADDRESSYN)"
                         " values ('") +
             category + "', '" + category + " name', 'N', 'N')");
    Commit("update QV_CONTACTS set LABELLINE1 = 'SMITH JOHN', LABELLINE2 = '12 MAIN ST' where CONTACTID = 9301");
  }
  // Gives null when the stored object is not a TParcel.
  TParcel* Parcel() { return dynamic_cast<TParcel*>(Store().TQvParcels_ByPK("P-1")); }
  static std::vector<std::string> Items(const QComboBox* combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
    return items;
  }
};

TEST_F(ParcelNameLookupFrameTest, ItemsAndCodesStayInStepThroughTwoRemovals) {
  TVNSParcelNameLookupFrame frame;
  // An item is the code, three spaces and the description, sorted by code.
  EXPECT_EQ(Items(frame.cbTypeofName),
            (std::vector<std::string>{"ADDR   Property address", "ANOTE   ANOTE name", "LIEN   LIEN name",
                                      "OWNER   Owner", "PA123   PA123 name", "TBILL   Tax bill"}));
  // The list is split at commas and case does not matter. Six categories become four here and
  // three after the next call, which must find PA123 at its new position.
  frame.RemoveCategories("OWNER,tbill");
  // The empty parts before and after the outer commas must match nothing.
  frame.RemoveCategories(",PA123,");
  EXPECT_EQ(frame.CategoryCodes(), (std::vector<std::string>{"ADDR", "ANOTE", "LIEN"}));
  EXPECT_EQ(Items(frame.cbTypeofName),
            (std::vector<std::string>{"ADDR   Property address", "ANOTE   ANOTE name", "LIEN   LIEN name"}));
  // The argument says which categories stay, not their order: ANOTE still comes before LIEN.
  frame.AllowOnlyCategories("LIEN,ANOTE");
  EXPECT_EQ(frame.CategoryCodes(), (std::vector<std::string>{"ANOTE", "LIEN"}));
}

TEST_F(ParcelNameLookupFrameTest, TheChosenCategoryShowsTheParcelsNameInIt) {
  TVNSParcelNameLookupFrame frame;
  frame.DisplayData("OWNER", Parcel());
  EXPECT_EQ(frame.SelectedCategory(), "OWNER");
  EXPECT_TRUE(frame.memNameandAddress->toPlainText().startsWith("SMITH"))
      << frame.memNameandAddress->toPlainText().toStdString();
  // Takes the whole item text and works out the code "LIEN" from it.
  frame.LoadNameForCategory("LIEN   LIEN name");
  EXPECT_EQ(frame.SelectedCategory(), "LIEN");
  EXPECT_EQ(frame.memNameandAddress->toPlainText(), "") << "the parcel holds no LIEN name";

  TVNSParcelNameLookupFrame only;
  only.DisplayData("", Parcel());
  // No category was asked for, but with a single one left it is selected without the user's doing.
  only.AllowOnlyCategories("PA123");
  EXPECT_EQ(only.cbTypeofName->count(), 1);
  EXPECT_EQ(only.cbTypeofName->currentIndex(), 0);
  EXPECT_EQ(only.SelectedCategory(), "PA123");
  EXPECT_EQ(only.lblNameType->text(), "PA123");
}

TEST_F(ParcelNameLookupFrameTest, ATypedUnknownCategoryIsRefusedWhenTheComboIsLeft) {
  std::vector<std::string> handled;
  const TQorExceptionHandler previous =
      SetApplicationExceptionHandler([&handled](const std::exception& error) { handled.push_back(error.what()); });
  QWidget window;
  // The layout and the widgets below are deleted by the window that owns them.
  auto* layout = new QVBoxLayout(&window);
  auto* frame = new TVNSParcelNameLookupFrame(&window);
  auto* other = new QLineEdit(&window);
  layout->addWidget(frame);
  layout->addWidget(other);
  // Focus changes need a window that is shown and active.
  ShowActive(&window);
  frame->cbTypeofName->setFocus();
  // Puts text into the edit part without choosing an item, as typing would.
  frame->cbTypeofName->setEditText("NOPE");
  other->setFocus();
  QApplication::processEvents();
  // The handler writes into a local list, so the previous one is put back before that list goes
  // away.
  SetApplicationExceptionHandler(previous);
  EXPECT_EQ(handled,
            (std::vector<std::string>{"This is not a valid record. Please enter a valid record from the drop down."}));
  // The refused text is cleared instead of staying in the box.
  EXPECT_EQ(frame->cbTypeofName->currentText(), "");
}

TEST_F(ParcelNameLookupFrameTest, TheHeaderShowsAParcelRowAndThePaperClipOnlyWhenAskedAndImagesExist) {
  TVNSTaxpayerHeaderframe header;
  auto* parcel = dynamic_cast<TTblParcel*>(Store().TParcels_ByPK("P-1")->GetItem(0));
  // The casts above can give null, and the header is to be tested with a real row.
  ASSERT_NE(parcel, nullptr);
  header.DisplayData(parcel);
  EXPECT_EQ(header.lblParcel->text(), "P-1");
  EXPECT_FALSE(header.lbPropertyOwnerValue->text().isEmpty());
  // The header is never shown, so isVisible would be false in any case; isHidden tells whether the
  // clip itself was hidden.
  EXPECT_TRUE(header.imgPaperClip->isHidden());
  Commit(
      "insert into PARCELIMAGES (PARCELIMAGEID, PARCELNBR, IMAGETITLE, IMAGECAPTION, IMAGEFILENAME, LASTEDITDATE,"
      " LASTEDITUSER, ISSECUREYN) values (1, 'P-1', 'Front', '', 'front.jpg', current_timestamp, 'X', 'N')");
  // An image exists now, but the switch is still off, so displaying the parcel again must not
  // bring up the clip.
  header.DisplayData(parcel);
  EXPECT_TRUE(header.imgPaperClip->isHidden()) << "the marker is off";
  header.SetShowImageIndicator(true);
  header.DisplayData(parcel);
  EXPECT_FALSE(header.imgPaperClip->isHidden());
  EXPECT_EQ(header.imgPaperClip->toolTip(), "Images exist for this Parcel");
  header.displayTaxPeriodArea("Winter 2026");
  EXPECT_EQ(header.lbTaxPeriod->text(), "Winter 2026");
  header.SetBoldTaxPeriodArea(true);
  EXPECT_TRUE(header.lbTaxPeriod->font().bold());
}

TEST_F(ParcelNameLookupFrameTest, TheHeadersPaperClipFollowsTheSwitchAndTheParcelShownLast) {
  TVNSTaxpayerHeaderframe header;
  auto* parcel = dynamic_cast<TTblParcel*>(Store().TParcels_ByPK("P-1")->GetItem(0));
  ASSERT_NE(parcel, nullptr);
  Commit(
      "insert into PARCELIMAGES (PARCELIMAGEID, PARCELNBR, IMAGETITLE, IMAGECAPTION, IMAGEFILENAME, LASTEDITDATE,"
      " LASTEDITUSER, ISSECUREYN) values (1, 'P-1', 'Front', '', 'front.jpg', current_timestamp, 'X', 'N')");
  header.DisplayData(parcel);
  EXPECT_TRUE(header.imgPaperClip->isHidden()) << "the switch is off at creation";
  header.SetShowImageIndicator(true);
  // Turning the switch on acts at once on the parcel already displayed, without another
  // DisplayData.
  EXPECT_FALSE(header.imgPaperClip->isHidden()) << "switched on over a parcel with images";
  EXPECT_FALSE(header.imgPaperClip->pixmap().isNull());
  header.SetShowImageIndicator(false);
  EXPECT_TRUE(header.imgPaperClip->isHidden());

  Commit("delete from PARCELIMAGES");
  // Displays the parcel again after its images are deleted, so that the switch below works on the
  // new state.
  header.DisplayData(parcel);
  header.SetShowImageIndicator(true);
  EXPECT_TRUE(header.imgPaperClip->isHidden()) << "a parcel without images";
  // With the switch still on, displaying no parcel also leaves the clip hidden.
  header.DisplayData(static_cast<TTblParcel*>(nullptr));
  EXPECT_TRUE(header.imgPaperClip->isHidden());
}

}  // namespace
