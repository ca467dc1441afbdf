/*
 * Calls the contact procedures of the schema directly, without the rules classes, and checks the
 * rows they return and leave behind. Run builds the call from the inputs a procedure declares, and
 * the other helpers save a contact, read one back or count rows. They share the default
 * transaction opened in SetUp, which is never committed here, so a test sees its own changes
 * without applying them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/db/stored_procedure.h"
#include "ground/db/transaction.h"
#include "support/schema/tax_schema.h"

namespace {

using TValues = std::map<std::string, std::string>;

class ContactProceduresTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }

  void SetUp() override {
    db::testing::DatabaseTest::SetUp();
    // The helpers create statements without starting a transaction, so one has to be open before
    // the first of them runs.
    Db().DefaultTransaction().Start();
  }

  // Runs a procedure with the given inputs (others NULL; "CONTACTID_IN" -1 and
  // integers as numbers) and answers its rows, each as column=value texts.
  std::vector<TValues> Run(const std::string& procedure, const TValues& inputs, bool selectable = true) {
    // The names come from the database, so the parameters follow the declared order whatever order
    // the map has. A key that matches no input is passed over silently, so a misspelt one leaves
    // its input NULL.
    db::StoredProcedure described(Db(), procedure);
    std::string sql = selectable ? "select * from " + procedure + "(" : "execute procedure " + procedure + "(";
    const std::vector<std::string>& names = described.InputNames();
    // The first name gets ":" and later ones ", :", so inputs A and B give "(:A, :B".
    for (size_t i = 0; i < names.size(); ++i) sql += (i ? ", :" : ":") + names[i];
    sql += ")";
    db::Statement statement(Db(), sql);
    statement.Prepare();
    for (const std::string& name : names) {
      const auto found = inputs.find(name);
      if (found != inputs.end()) statement.ParamByName(name).SetString(found->second);
    }
    statement.Execute();
    std::vector<TValues> rows;
    while (!statement.Eof()) {
      TValues row;
      for (size_t i = 0; i < statement.FieldCount(); ++i) {
        const db::Field& field = statement.Fields(i);
        // NULL is spelled out so that tests can tell it from an empty text.
        row[field.Name()] = field.IsNull() ? "<null>" : field.AsString();
      }
      rows.push_back(row);
      // "execute procedure" answers a single row, so there is nothing further to fetch.
      if (!selectable) break;
      statement.Next();
    }
    return rows;
  }

  std::string SaveContact(TValues values) {
    // The map is a copy, so adding the id does not touch the caller's. An id the caller gave is
    // kept; without one, -1 asks for a new contact.
    values.try_emplace("CONTACTID_IN", "-1");
    return Run("QV_CONTACTS_IU", values).at(0).at("CONTACTID");
  }

  TValues Contact(const std::string& id) {
    db::Statement query(Db(), "select * from QV_CONTACTS where CONTACTID = " + id);
    query.Execute();
    TValues row;
    // With no such contact the loop never runs and the map is empty, so a later at() throws
    // instead of comparing blanks.
    for (size_t i = 0; !query.Eof() && i < query.FieldCount(); ++i)
      row[query.Fields(i).Name()] = query.Fields(i).IsNull() ? "<null>" : query.Fields(i).AsString();
    return row;
  }

  int CountOf(const std::string& table) {
    db::Statement query(Db(), "select count(*) from " + table);
    query.Execute();
    return query.Fields(0).AsInteger();
  }
};

TEST_F(ContactProceduresTest, ASavedContactGetsItsSortTextsSoundCodesAndLabel) {
  const std::string id = SaveContact({{"LASTNAME", "O'Neil"},
                                      {"FIRSTNAME", "Mary Ann"},
                                      {"SUFFIX", "jr"},
                                      {"STREETNUMBER", "123"},
                                      {"STREETDIRECTION", "N"},
                                      {"STREETNAME", "MAIN"},
                                      {"STREETTYPE", "ST"},
                                      {"SUITEUNIT", "APT 4"},
                                      {"CITY", "LANSING"},
                                      {"STATE", "MI"},
                                      {"ZIPCODE", "48906"}});
  const TValues row = Contact(id);
  EXPECT_EQ(row.at("SORTNAME"), "O'NEIL MARY ANN JR");
  // The house number is padded to eight digits so that addresses sorted as text follow the
  // numbers: 00000099 comes before 00000123.
  EXPECT_EQ(row.at("SORTADDRESS"), "MAIN 00000123");
  // The sound code is stored as a number, with the letter O as its character code 79 in front of
  // the three digits. The full sort name goes on to the M of MARY, which turns the last 0 into 5.
  EXPECT_EQ(row.at("LASTNAME_SOUNDEX"), "79540");  // O540
  EXPECT_EQ(row.at("SORTNAME_SOUNDEX"), "79545");  // O545
  // The label keeps the case as typed and puts the first name in front, unlike the capitals of
  // SORTNAME.
  EXPECT_EQ(row.at("LABELLINE1"), "Mary Ann O'Neil jr");
  EXPECT_EQ(row.at("LABELLINE2"), "123 N MAIN ST APT 4");
  EXPECT_EQ(row.at("LABELLINE3"), "LANSING MI 48906");
  EXPECT_EQ(row.at("LABELLINE4"), "");
  EXPECT_EQ(row.at("RETAINONCLEANUPYN"), "N");

  // The same id updates the row in place.
  EXPECT_EQ(SaveContact({{"CONTACTID_IN", id}, {"LASTNAME", "SMITH"}, {"POBOX", "55"}, {"CITY", "LANSING"}}), id);
  EXPECT_EQ(Contact(id).at("LABELLINE1"), "SMITH");
  EXPECT_EQ(Contact(id).at("LABELLINE2"), "PO BOX 55");
  // An update writes the whole contact, so a field that is not passed becomes NULL instead of
  // keeping its old value.
  EXPECT_EQ(Contact(id).at("STREETNAME"), "<null>");
  EXPECT_EQ(CountOf("QV_CONTACTS"), 1);
  // An id nobody has makes a new contact.
  EXPECT_NE(SaveContact({{"CONTACTID_IN", "9999"}, {"LASTNAME", "JONES"}}), "9999");
}

TEST_F(ContactProceduresTest, ALabelOfSevenLinesIsRefusedByName) {
  // The contact exists first, so the refused call is an update and the test can show that the old
  // name survives it.
  const std::string id = SaveContact({{"LASTNAME", "SMITH"}});
  try {
    SaveContact({{"CONTACTID_IN", id},
                 {"LASTNAME", "JONES"},
                 {"NAMELINE2", "C/O BANK"},
                 {"NAMELINE3", "ATTN TAXES"},
                 {"STREETNAME", "MAIN"},
                 {"POBOX", "55"},
                 {"CITY", "LANSING"},
                 {"COUNTRY", "USA"}});
    FAIL() << "a label of seven lines was saved";
  } catch (const db::EDatabaseError& error) {
    // The name identifies the rule that refused; the text is what the user gets to read.
    EXPECT_TRUE(error.IsException("E_LABEL_TOO_MANY_LINES")) << error.what();
    EXPECT_EQ(error.ExceptionMessage(), "Label Lines exceed 6 lines. Please correct the Address");
  }
  // A failed statement undoes only its own work. The transaction stays open, and the first save is
  // still there although it was never committed.
  EXPECT_EQ(Contact(id).at("LASTNAME"), "SMITH");
}

TEST_F(ContactProceduresTest, AParcelContactIsMatchedOrMadeAndLinkedOnce) {
  const TValues owner = {{"PARCELNBR", "12-345-1"}, {"MATCHNAMEONLY", "N"}, {"CATEGORY", "OWNER"},
                         {"LASTNAME", "SMITH"},     {"FIRSTNAME", "JOHN"},  {"STREETNUMBER", "1"},
                         {"STREETNAME", "MAIN"},    {"CITY", "LANSING"},    {"UPDATEDB", "Y"},
                         {"EXISTINGOWNERID", "0"}};
  const TValues first = Run("JX_TBILL_IMPORT_PARCELCONTACT", owner, false).at(0);
  // An old id of 0 means the parcel had no contact in this category yet.
  EXPECT_EQ(first.at("OLDCONTACTID"), "0");
  const std::string id = first.at("NEWCONTACTID");
  EXPECT_EQ(Contact(id).at("SORTNAME"), "SMITH JOHN");

  // The same name and address on another parcel shares the contact.
  TValues other = owner;
  other["PARCELNBR"] = "12-345-2";
  EXPECT_EQ(Run("JX_TBILL_IMPORT_PARCELCONTACT", other, false).at(0).at("NEWCONTACTID"), id);
  // A new address makes a new contact and moves the parcel's link to it.
  other["STREETNUMBER"] = "2";
  // Parcel 12-345-2 was linked to the first contact. With street number 2 no existing contact
  // matches, so a new one is made, and the flags report a changed address under an unchanged name.
  const TValues moved = Run("JX_TBILL_IMPORT_PARCELCONTACT", other, false).at(0);
  EXPECT_NE(moved.at("NEWCONTACTID"), id);
  EXPECT_EQ(moved.at("OLDCONTACTID"), id);
  EXPECT_EQ(moved.at("NAMECHANGED"), "0");
  EXPECT_EQ(moved.at("ADRSCHANGED"), "1");
  EXPECT_EQ(CountOf("QV_CONTACTS"), 2);
  // Two links for two parcels show that the old link was replaced and not joined by a second one.
  EXPECT_EQ(CountOf("PARCELCONTACTS"), 2);

  const std::vector<TValues> parcels = Run("QV_CONTACTS_GETDISTINCTPARCELS", {{"CONTACTID_IN", id}});
  // Since the move, the first contact belongs to one parcel again.
  ASSERT_EQ(parcels.size(), 1u);
  EXPECT_EQ(parcels[0].at("PARCELNBR"), "12-345-1");
  EXPECT_EQ(parcels[0].at("CATEGORYCODE"), "OWNER");
}

TEST_F(ContactProceduresTest, AParcelsNamesComeInCategoryOrder) {
  const auto link = [this](const std::string& category, TValues values) {
    // insert keeps the keys already in the map, so a value given by the caller would win over
    // these.
    values.insert({{"PARCELNBR", "12-345-1"}, {"MATCHNAMEONLY", "N"}, {"CATEGORY", category}, {"UPDATEDB", "Y"}});
    Run("JX_TBILL_IMPORT_PARCELCONTACT", values, false);
  };
  // The links are made in the reverse of the expected order, so the order of the answer cannot
  // come from insertion.
  link("ADDR", {{"STREETNUMBER", "9"}, {"STREETNAME", "OAK"}, {"STREETTYPE", "ST"}});
  link("TBILL", {{"LASTNAME", "BANK"}, {"POBOX", "12"}, {"CITY", "LANSING"}, {"STATE", "MI"}, {"ZIPCODE", "48906"}});
  link("OWNER", {{"LASTNAME", "SMITH"}, {"STREETNUMBER", "1"}, {"STREETNAME", "MAIN"}});

  const std::vector<TValues> names =
      Run("QV_NAME_GETPARCELNAMES", {{"PARCELNBR_IN", "12-345-1"}, {"FORCENAME", "Y"}, {"CATEGORYMAP", "127"}});
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0].at("CATEGORYCODE"), "OWNER");
  EXPECT_EQ(names[1].at("CATEGORYCODE"), "TBILL");
  // The tax bill contact has no street, so its box stands in for the address.
  EXPECT_EQ(names[1].at("FULLADDRESSORPOBOX"), "PO BOX 12");
  EXPECT_EQ(names[1].at("CITYSTZIP"), "LANSING MI 48906");
  EXPECT_EQ(names[1].at("LABELLINE2"), "PO BOX 12");
  EXPECT_EQ(names[2].at("CATEGORYCODE"), "ADDR");
  EXPECT_EQ(names[2].at("FULLADDRESS"), "9 OAK ST");

  // The question is asked with the owner's contact, who lives at 1 MAIN, yet the address in the
  // answer comes from the parcel's ADDR contact.
  const std::vector<TValues> parcels =
      Run("QV_CONTACTS_GETDISTINCTPARCELS", {{"CONTACTID_IN", names[0].at("CONTACTID")}});
  ASSERT_EQ(parcels.size(), 1u);
  EXPECT_EQ(parcels[0].at("FULLADDRESS"), "9 OAK ST");  // the parcel's property address
}

TEST_F(ContactProceduresTest, AStreetAddressIsCheckedAgainstTheStreetIndex) {
  // Joins the flag and its message into one text, so a passed check reads just "0". Unit,
  // direction and street type stay fixed, and the cases vary only the number and the name.
  const auto check = [this](const std::string& number, const std::string& name) {
    const TValues row = Run("JX_VALIDATESTREETADDRESS_EXEC",
                            {{"PARCELNBR_IN", "12-345-1"},
                             {"TAXUNIT_IN", "01"},
                             {"CATEGORYCODE_IN", "ADDR"},
                             {"STREETADDRESS_IN", number},
                             {"STREETDIRECTION_IN", "N"},
                             {"STREETNAME_IN", name},
                             {"STREETTYPE_IN", "ST"}},
                            false)
                            .at(0);
    return row.at("VALIDATEFLAG") + (row.at("ERRORMESSAGE").empty() ? "" : ": " + row.at("ERRORMESSAGE"));
  };
  EXPECT_EQ(check("100", "MAIN"), "0");  // no street index for the unit: nothing to check
  // Adds the even numbers 100 to 198 of N MAIN ST. The procedure runs in the same transaction, so
  // it sees the row without a commit.
  db::Statement(Db(),
                "insert into QV_STREETINDEX (TAXUNIT, STREETDIRECTION, STREETNAME, STREETTYPE, LOWERADDRESSRANGE, "
                "UPPERADDRESSRANGE, ODDEVENBOTH, ZIPCODE) values ('01', 'N', 'MAIN', 'ST', '100', '198', 'E', '48906')")
      .Execute();
  EXPECT_EQ(check("100", "main"), "0");
  // The letter after the digits is ignored, and 150 is even and in range.
  EXPECT_EQ(check("150B", "MAIN"), "0");
  // 101 lies between the limits but is odd. It gets the same flag and wording as 200, which is
  // even but above 198.
  EXPECT_EQ(check("101", "MAIN"), "2: Street number 101 is outside the ranges of N MAIN ST");
  EXPECT_EQ(check("200", "MAIN"), "2: Street number 200 is outside the ranges of N MAIN ST");
  // Without a leading digit there is no number to compare, so this gets a flag of its own, as does
  // the missing number below.
  EXPECT_EQ(check("B5", "MAIN"), "3: Street number B5 is not a number");
  EXPECT_EQ(check("", "MAIN"), "7: The street number of N MAIN ST is missing");
  EXPECT_EQ(check("100", "OAK"), "1: Street N OAK ST is not in the street index");
  // An address without a street name passes even though it has a number.
  EXPECT_EQ(check("100", ""), "0");
}

}  // namespace
