/*
 * Checks how a TContact turns its separate fields into name lines, address texts, masked labels,
 * key=value lists and comparisons, first in memory and then against a test database. The in-memory
 * tests fill one contact step by step, so each expectation rests on the setters called before it.
 * The parcel test writes its rows through a stored procedure, commits them, and reads them back
 * through the contact, once as pairs and once as a result set reached by property name.
 */
#include "taxrules/rules/contacts/contact.h"

#include <gtest/gtest.h>

#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "support/schema/tax_schema.h"

namespace {

class ContactTest : public ::testing::Test {
 protected:
  // The separator belongs to the class and outlives each contact, so a comma left behind would
  // change the name lines of later tests.
  void TearDown() override { TContact::SetNameSeparator(""); }
  TContact contact_;
};

TEST_F(ContactTest, NameLineOneIsTheLastNameThenTheGivenNames) {
  contact_.SetLastname("SMITH");
  EXPECT_EQ(contact_.Nameline1(), "SMITH");
  contact_.SetFirstname("JOHN");
  // The blanks around Q have to be trimmed before joining, or the line would hold a double blank
  // and a trailing one.
  contact_.SetMiddlename(" Q ");
  EXPECT_EQ(contact_.Nameline1(), "SMITH JOHN Q");
  // The separator goes straight after the last name and the usual blank follows it, which gives
  // "SMITH" + "," + " JOHN Q".
  TContact::SetNameSeparator(",");
  EXPECT_EQ(contact_.Nameline1(), "SMITH, JOHN Q");
  // Without a last name the line is built from title, given names and suffix instead, and the
  // separator, still a comma, does not appear.
  contact_.SetLastname("");
  contact_.SetTitle("MR");
  contact_.SetSuffix("JR");
  EXPECT_EQ(contact_.Nameline1(), "MR JOHN Q JR");
  EXPECT_EQ(GetPropValue(contact_, "Nameline1").AsString(), "MR JOHN Q JR");
}

TEST_F(ContactTest, AddressTextsJoinTheNonBlankParts) {
  // With no street parts the box serves as the first address line. Once a street is set below, the
  // box moves to a line of its own under it.
  contact_.SetPobox("55");
  contact_.SetCity("LANSING");
  EXPECT_EQ(contact_.AddressLine1(), "PO BOX 55");
  EXPECT_EQ(contact_.FullAddress(), "PO BOX 55\r\nLANSING");

  contact_.SetStreetnumber("123");
  contact_.SetFractional("1/2");
  contact_.SetStreetdirection("N");
  contact_.SetStreetname("MAIN");
  contact_.SetStreettype("ST");
  contact_.SetSuiteunit("APT 4");
  contact_.SetState("MI");
  contact_.SetZipcode("48906");
  contact_.SetCountry(" USA ");
  contact_.SetLastname("SMITH");
  contact_.SetNameline3("C/O BANK");
  EXPECT_EQ(contact_.AddressLine1(), "123 1/2 N MAIN ST APT 4");
  EXPECT_EQ(contact_.FullAddress(), "123 1/2 N MAIN ST APT 4\r\nPO BOX 55\r\nLANSING MI 48906\r\nUSA");
  EXPECT_EQ(contact_.Name1AndAddress(), "SMITH\r\n" + contact_.FullAddress());
  EXPECT_EQ(contact_.Name3Address1(), "C/O BANK, 123 1/2 N MAIN ST APT 4");
}

TEST_F(ContactTest, FlagsAndSecureLabels) {
  // Masking swaps each character for an asterisk but keeps the blanks, so word lengths remain
  // visible. It works before the secure flag is set, so callers decide when to show it.
  contact_.SetLabelline2("123 MAIN ST");
  EXPECT_EQ(contact_.SecureLabelline2(), "*** **** **");
  EXPECT_EQ(contact_.SecureLabelline6(), "");
  EXPECT_FALSE(contact_.IsSecure());
  contact_.SetIssecureyn("Y");
  contact_.SetAutoformatnameyn("Y");
  EXPECT_TRUE(contact_.IsSecure());
  EXPECT_TRUE(contact_.AutoFormatName());
  EXPECT_FALSE(contact_.AutoFormatAddress());
  EXPECT_EQ(GetPropValue(contact_, "SecureLabelline2").AsString(), "*** **** **");
  EXPECT_EQ(GetPropValue(contact_, "Lastname").AsString(), "");  // the generated columns stay published
}

TEST_F(ContactTest, PartsAsDataLinesAndComparisons) {
  contact_.SetLastname("SMITH");
  contact_.SetStreetname("MAIN");
  contact_.SetSuiteunit("4");
  TStringList lines;
  // This line must vanish: GetNamesData replaces the content, and empty parts still get their key
  // with nothing after the equals sign.
  lines.Add("stale");
  contact_.GetNamesData(lines);
  EXPECT_EQ(lines.Text(), "TITLE=\r\nLASTNAME=SMITH\r\nFIRSTNAME=\r\nMIDDLENAME=\r\nSUFFIX=\r\n");
  contact_.GetAddressData(lines);
  EXPECT_EQ(lines.Count(), 12);
  EXPECT_EQ(lines.Values("STREETNAME"), "MAIN");
  EXPECT_EQ(lines[11], "UNITNBR=4");

  TContact other;
  // Lower case against upper case shows that both comparisons ignore case.
  other.SetLastname("smith");
  other.SetStreetname("main");
  other.SetSuiteunit("4");
  EXPECT_FALSE(contact_.NamesDifferFrom(other));
  EXPECT_FALSE(contact_.AddressDiffersFrom(other));
  // All other parts still match, so these two extra lines alone account for both differences.
  other.SetNameline2("TRUSTEE");
  other.SetNameline3("ATTN");
  EXPECT_TRUE(contact_.NamesDifferFrom(other));
  EXPECT_TRUE(contact_.AddressDiffersFrom(other));
}

class ContactParcelsTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }
  void SetUp() override {
    DatabaseTest::SetUp();
    // The storage unit is started before Storage() is used, and the storage is pointed at the test
    // database before it is opened.
    StartStorageUnit();
    db::testing::UseTestDatabase(Storage()->Database(), DatabasePath());
    Storage()->Open();
  }
  void TearDown() override {
    Storage()->Close();
    EndStorageUnit();
    DatabaseTest::TearDown();
  }
};

TEST_F(ContactParcelsTest, TheAssociatedParcelsAreListedWithTheirAddresses) {
  db::Transaction& transaction = Db().DefaultTransaction();
  transaction.Start();
  // The parcel number has a trailing blank here and none in the second call, yet both must end up
  // as one parcel. The owner lives at 1 MAIN, while the ADDR contact holds 9 OAK ST, the address
  // expected in the list.
  db::Statement(Db(),
                "execute procedure JX_TBILL_IMPORT_PARCELCONTACT('12-345-1 ', 'N', 'OWNER', null, 'JOHN', null, "
                "'SMITH', null, null, '1', null, null, 'MAIN', null, null, null, 'LANSING', null, null, null, "
                "null, null, null, null, null, null, null, null, null, null, 'Y', 'N', 0, null)")
      .Execute();
  db::Statement(Db(),
                "execute procedure JX_TBILL_IMPORT_PARCELCONTACT('12-345-1', 'N', 'ADDR', null, null, null, "
                "null, null, null, '9', null, null, 'OAK', 'ST', null, null, null, null, null, null, null, "
                "null, null, null, null, null, null, null, null, null, 'Y', 'N', 0, null)")
      .Execute();
  db::Statement id(Db(), "select CONTACTID from PARCELCONTACTS where CATEGORYCODE = 'OWNER'");
  id.Execute();
  TContact contact;
  contact.SetContactid(id.Fields(0).AsInteger());
  transaction.Commit();

  const auto items = contact.LoadAssociatedParcels();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0], std::make_pair(std::string("12-345-1"), std::string("9 OAK ST")));

  // The same rows read by name.
  const auto* rows =
      dynamic_cast<TQvContactsGetdistinctparcelsResultSet*>(GetPropValue(contact, "AssociatedParcels").AsObject());
  // The cast gives null for an object of another type, so the test has to stop here before rows is
  // used.
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->Count(), 1);
  EXPECT_EQ(Trim(rows->GetItem(0)->PARCELNBR), "12-345-1");
}

}  // namespace
