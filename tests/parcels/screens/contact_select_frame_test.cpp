/*
 * Checks the contact selector: what it shows for a contact set by code, how a typed name is looked
 * up when the box loses the focus, and when a change is reported. The fixture joins the parcel and
 * parser set-up with a host window that holds the selector and a second edit. Typing and moving
 * the focus to that edit starts the search; without a single match a replaceable select form
 * decides. The host counts the reports in Changes, which the tests compare with the contact then
 * shown.
 */
#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "contact_select_fixture.h"
#include "data/models/prefixed_tables/qv_contacts.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "framework/screens/qor_memo.h"
#include "parcels/screens/contact_select_frame.h"
#include "support/framework/screens/ui_test_support.h"

namespace {

// Contact 9301 "SMITH JOHN" (owner of P-1) and 9302 "DOE JANE" on a shown
// window whose name box can lose the focus to a second edit.
class ContactSelectFrameTest : public ParcelContactsTest, public ContactSelectHost {
 protected:
  // The street and city are stored in mixed case, and the selector's memo is expected to show them
  // unchanged. ShowSelector comes last, when the base set-up has been done and the contact is
  // stored.
  void SetUp() override {
    ParcelContactsTest::SetUp();
    Commit(
        "insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, SORTNAME, NAMELINE2, STREETNUMBER, STREETNAME,"
        " CITY, STATE, ZIPCODE, ISSECUREYN) values (9302, 'DOE', 'JANE', 'DOE JANE', 'C/O BANK', '5', 'Oak',"
        " 'Flint', 'MI', '48501', 'N')");
    ShowSelector();
  }
  // Types the name into the name box and leaves it.
  void TypeAndLeave(const QString& name) {
    Frame->edtFullName->setFocus();
    Frame->edtFullName->clear();
    Frame->edtFullName->insert(name);
    // Marks the text as typed by hand. The frame depends on this: leaving the box without typing
    // does not start a search.
    emit Frame->edtFullName->textEdited(Frame->edtFullName->text());
    // The search belongs to losing the focus, so it is the move to the other edit that sets it
    // off; the events are then processed before the test looks at the result.
    Other->setFocus();
    QApplication::processEvents();
  }
};

// The mark follows the address shown: contact 9302 sets it, the same contact again leaves it off
// after the reset, and null clears the boxes and sets it once more. Changes is still 0 after the
// three calls, because setting a contact by code is not reported.
TEST_F(ContactSelectFrameTest, SetContactShowsTheNameLinesAndAddressAndMarksAnAddressChange) {
  Frame->SetContact(Storage()->TQvContacts_ByPK(9302));
  EXPECT_EQ(Frame->edtFullName->text(), "DOE JANE");
  EXPECT_EQ(Frame->edtSecondName->text(), "C/O BANK");
  EXPECT_EQ(Frame->memAddress->toPlainText(), "5 Oak\nFlint MI 48501");
  EXPECT_TRUE(Frame->AddressChanged());
  Frame->SetAddressChanged(false);
  Frame->SetContact(Storage()->TQvContacts_ByPK(9302));
  EXPECT_FALSE(Frame->AddressChanged());
  Frame->SetContact(nullptr);
  EXPECT_EQ(Frame->edtFullName->text(), "");
  EXPECT_EQ(Frame->memAddress->toPlainText(), "");
  EXPECT_TRUE(Frame->AddressChanged());
  EXPECT_EQ(Changes, 0);
}

TEST_F(ContactSelectFrameTest, ANameOneContactMatchesIsShownAndAChangedContactIsReported) {
  TypeAndLeave("doe jane");
  EXPECT_EQ(ShownID(), 9302);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Frame->edtFullName->text(), "DOE JANE");
  // The same contact again is no change.
  TypeAndLeave("DOE JANE");
  EXPECT_EQ(Changes, 1);
  // Leaving the box without typing matches nothing.
  Frame->edtFullName->setFocus();
  Other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(ShownID(), 9302);
  SaveScreenshot(&Window, "contact_select_frame");
}

TEST_F(ContactSelectFrameTest, WithoutASingleMatchTheSelectFormChoosesAndNoChoiceClearsTheSelector) {
  struct Asked {
    std::string Name;
    int32_t ContactID;
  };
  std::vector<Asked> asked;
  int32_t answer = 9301;
  // Stands in for the select form: it records what it was asked and returns the chosen contact's
  // ID, with 0 for no choice. It holds references to asked and answer, which end with this test;
  // the fixture's TearDown replaces the hook.
  TVNSContactSelectFrame::SetSelectParcelContact([&](const std::string& name, int32_t contactID, const std::string&) {
    asked.push_back({name, contactID});
    return answer;
  });
  TypeAndLeave("NOBODY");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].Name, "NOBODY");
  EXPECT_EQ(asked[0].ContactID, 0);
  EXPECT_EQ(ShownID(), 9301);
  EXPECT_EQ(Changes, 1);

  // The hook reads answer by reference, so the next search gets 0. The button passes on the
  // current contact, 9301, where the typed name had passed 0. Going from 9301 to no contact counts
  // as the second change.
  answer = 0;
  Frame->btnSearch->click();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].ContactID, 9301);
  EXPECT_EQ(Frame->Contact(), nullptr);
  EXPECT_EQ(Frame->edtFullName->text(), "");
  EXPECT_EQ(Changes, 2);
}

// Qt's own upper case would type "STRASSE" and find no one.
TEST_F(ContactSelectFrameTest, ANameTypedInLatin1IsUpperCasedLetterForLetterAndFound) {
  // The bytes are Latin-1: DF is the sharp s, DC and FC the upper and lower case u with umlaut.
  // The literals are split after \xDF because the E that follows is a hex digit and would be read
  // as part of the escape.
  Commit(
      "insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, SORTNAME, ISSECUREYN) values (9303, 'STRA\xDF"
      "E', 'J\xDCRGEN', 'STRA\xDF"
      "E J\xDCRGEN', 'N')");
  TypeAndLeave(
      QString::fromLatin1("stra\xDF"
                          "e j\xFCrgen"));
  EXPECT_EQ(ShownID(), 9303);
  EXPECT_EQ(Frame->edtFullName->text(), QString::fromLatin1("STRA\xDF"
                                                            "E J\xDCRGEN"));
}

TEST_F(ContactSelectFrameTest, OutsideEditingTheNameIsReadOnlyAndTheSearchDisabled) {
  Frame->SetEditMode(false);
  EXPECT_TRUE(Frame->edtFullName->isReadOnly());
  EXPECT_FALSE(Frame->btnSearch->isEnabled());
  // Only a difference from the editing colour is asked for, which keeps the test independent of
  // the style's actual colours.
  const QColor viewing = Frame->edtFullName->palette().color(QPalette::Base);
  Frame->SetEditMode(true);
  EXPECT_FALSE(Frame->edtFullName->isReadOnly());
  EXPECT_TRUE(Frame->btnSearch->isEnabled());
  EXPECT_NE(Frame->edtFullName->palette().color(QPalette::Base), viewing);
  // The boxes shown read-only keep their texts out of reach while editing.
  EXPECT_TRUE(Frame->edtSecondName->isReadOnly() && Frame->memAddress->isReadOnly());
}

// The history gives the name as "JOHN SMITH", while contact 9301 itself is "SMITH JOHN". Contact()
// stays null, so a caller cannot take the owner on display for a selected one.
TEST_F(ContactSelectFrameTest, AHistoricOwnerIsShownFromTheParcelsOwnerHistoryWithoutSelectingIt) {
  Frame->ShowHistoricParcelOwner("P-1", 9301);
  EXPECT_EQ(Frame->Contact(), nullptr);
  EXPECT_EQ(Frame->edtFullName->text(), "JOHN SMITH");
  EXPECT_EQ(Frame->memAddress->toPlainText(), "12 Main St\nLansing MI 48933");
}

}  // namespace
