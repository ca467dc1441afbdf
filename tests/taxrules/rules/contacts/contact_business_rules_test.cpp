/*
 * Exercises saving, loading, validating and importing contacts whose data travel as KEY=value
 * lines in Data(). A typical test fills those lines, calls a rule inside a TProcedureWork, applies
 * it and then reads the tables through Db(), a connection apart from the storage's. Db() sees
 * committed work only, so checks on the tables come after Apply. Other tests stay in memory and
 * compare the lines with the contact row or the import contact.
 */
#include "taxrules/rules/contacts/contact_business_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "data/models/rows/imp_contact.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/string_list.h"
#include "support/schema/tax_schema.h"
#include "taxrules/rules/contacts/contact.h"

namespace {

TStringList DataLines(std::initializer_list<std::string_view> lines) {
  return TStringList(lines);
}

class ContactRulesTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }
  // The order matters: schema changes come before the storage connects, and the storage unit has
  // to exist before it can be pointed at the test database and opened.
  void SetUp() override {
    DatabaseTest::SetUp();
    PrepareDatabase();
    StartStorageUnit();
    db::testing::UseTestDatabase(Storage()->Database(), DatabasePath());
    Storage()->Open();
  }
  // Undoes SetUp backwards, so the storage has let go of the database before the base class cleans
  // up.
  void TearDown() override {
    Storage()->Close();
    EndStorageUnit();
    DatabaseTest::TearDown();
  }

  // Changes the schema before the storage connects.
  virtual void PrepareDatabase() {}

  // Saves in a procedure bracket of its own, as the contact screens do.
  void SaveInBracket(TContactBusinessRules& rules) {
    // When Save throws, Apply is never reached. The refusal tests rely on this when they expect no
    // contact in the table.
    TProcedureWork work(*Storage());
    rules.Save();
    work.Apply();
  }

  // What the database holds, read on the second connection.
  std::string ContactColumn(const std::string& id, const std::string& column) {
    db::Transaction& transaction = Db().DefaultTransaction();
    transaction.Start();
    db::Statement query(Db(), "select " + column + " from QV_CONTACTS where CONTACTID = " + id);
    query.Execute();
    const std::string value = query.Eof() ? "<none>" : query.Fields(0).AsString();
    transaction.Commit();
    return value;
  }

  int ContactCount() {
    db::Transaction& transaction = Db().DefaultTransaction();
    transaction.Start();
    db::Statement query(Db(), "select count(*) from QV_CONTACTS");
    query.Execute();
    const int count = query.Fields(0).AsInteger();
    transaction.Commit();
    return count;
  }
};

TEST_F(ContactRulesTest, SavingLinesWithoutAnIdInsertsAndWritesTheIdBack) {
  auto rules = TContactBusinessRules::CreateStandalone();
  // There is no CONTACTID line, which makes this a new contact. Save adds the line itself, and the
  // second save relies on it to find the row again.
  rules->Data() = DataLines({"LASTNAME=SMITH", "FIRSTNAME=JOHN", "STREETNBR=123", "STREETNAME=MAIN", "CITY=LANSING"});
  SaveInBracket(*rules);
  const std::string id = rules->Data().Values("CONTACTID");
  ASSERT_FALSE(id.empty());
  // The lines held neither of these columns; they are filled in on the way to the table.
  EXPECT_EQ(ContactColumn(id, "LABELLINE2"), "123 MAIN");
  EXPECT_EQ(ContactColumn(id, "RETAINONCLEANUPYN"), "N");

  // Saved again with its id, the same row changes.
  rules->Data().SetValue("CITY", "OKEMOS");
  SaveInBracket(*rules);
  EXPECT_EQ(rules->Data().Values("CONTACTID"), id);
  EXPECT_EQ(ContactColumn(id, "CITY"), "OKEMOS");
  EXPECT_EQ(ContactCount(), 1);
}

TEST_F(ContactRulesTest, RulesOverAContactIdReadItsRowOrHaveNone) {
  auto saved = TContactBusinessRules::CreateStandalone();
  saved->Data() = DataLines({"LASTNAME=SMITH", "FIRSTNAME=JOHN"});
  SaveInBracket(*saved);
  const int32_t id = std::stoi(saved->Data().Values("CONTACTID"));

  // Building rules from an id finds the row, but the lines are read only after LoadContactData.
  TContactBusinessRules byId(id);
  ASSERT_NE(byId.Contact(), nullptr);
  byId.LoadContactData();
  EXPECT_EQ(byId.Data().Values("LASTNAME"), "SMITH");
  EXPECT_EQ(byId.Data().Values("CONTACTID"), std::to_string(id));

  // The test saved a single contact, so an id 1000 higher belongs to nobody. Loading is then
  // harmless and leaves the lines empty.
  TContactBusinessRules unknown(id + 1000);
  EXPECT_EQ(unknown.Contact(), nullptr);
  unknown.LoadContactData();
  EXPECT_EQ(unknown.Data().Count(), 0) << "no row: nothing loaded";
  EXPECT_EQ(TContactBusinessRules::CreateEmpty()->Contact(), nullptr);
}

TEST_F(ContactRulesTest, ALabelOfSevenLinesRaisesAndSavesNothing) {
  TContactBusinessRules rules(nullptr);
  // The label counts one line each for the name, C/O BANK, ATTN TAXES, the street, the box, the
  // city and the country: seven, one over the limit.
  rules.Data() = DataLines({"LASTNAME=JONES", "NAMELINE2=C/O BANK", "NAMELINE3=ATTN TAXES", "STREETNAME=MAIN",
                            "POBOX=55", "CITY=LANSING", "COUNTRY=USA"});
  try {
    SaveInBracket(rules);
    FAIL() << "a label of seven lines was saved";
  } catch (const EVNSBRException& error) {
    EXPECT_STREQ(error.what(), "Label Lines exceed 6 lines. Please correct the Address");
  }
  // A failed save must not leave an id behind, or the next try would look like a change to an
  // existing contact.
  EXPECT_EQ(rules.Data().Values("CONTACTID"), "");
  EXPECT_EQ(ContactCount(), 0);
}

// A database that refuses every new contact.
class ContactRulesRefusalTest : public ContactRulesTest {
 protected:
  void PrepareDatabase() override {
    db::Transaction& transaction = Db().DefaultTransaction();
    transaction.Start();
    db::Statement(Db(), "create exception E_TEST_REFUSAL 'Refused by the test.'").Execute();
    // The trigger names the exception, so the exception is committed before the trigger is
    // created.
    transaction.Commit();
    transaction.Start();
    db::Statement(Db(),
                  "create trigger QV_CONTACTS_TEST_REFUSAL for QV_CONTACTS before insert as "
                  "begin exception E_TEST_REFUSAL; end")
        .Execute();
    transaction.Commit();
  }
};

TEST_F(ContactRulesRefusalTest, ARefusedSaveRaisesAndLeavesTheIdLineAlone) {
  TContactBusinessRules rules(nullptr);
  // An id of -1 also stands for a new contact, so this save inserts and runs into the trigger.
  rules.Data() = DataLines({"LASTNAME=JONES", "CONTACTID=-1"});
  try {
    SaveInBracket(rules);
    FAIL() << "the refused contact looks saved";
  } catch (const db::EDatabaseError& error) {
    // A refusal by the database arrives as EDatabaseError and is recognised by the exception's
    // name, whereas the label limit arrives as EVNSBRException with a text for the user.
    EXPECT_TRUE(error.IsException("E_TEST_REFUSAL"));
  }
  EXPECT_EQ(rules.Data().Values("CONTACTID"), "-1");
  EXPECT_EQ(ContactCount(), 0);
}

TEST_F(ContactRulesTest, ValidateAndSaveAsksBeforeChangingASharedContact) {
  TContactBusinessRules rules(nullptr);
  std::vector<std::string> questions;
  int answer = 7;  // No
  // The handler stands in for the message box: it records the question and replies with the
  // current answer, which stays No here.
  rules.OnAskQuestion = [&](TQORCustomBusinessRules&, const std::string& question, TMsgDlgButtons, int& reply) {
    questions.push_back(question);
    reply = answer;
  };
  std::string sortName = "KEPT";
  TProcedureWork work(*Storage());
  // The id marks an existing contact, so the question is asked. After No, neither the sort name
  // nor the lines may change.
  rules.ValidateAndSave(DataLines({"CONTACTID=12", "LASTNAME=SMITH"}), sortName, true);
  EXPECT_EQ(sortName, "KEPT");
  EXPECT_EQ(rules.Data().Count(), 0);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0],
            "Changing a name/address record will be affect all parcels associated with it.  Do you wish to continue?");

  // The comma is dropped and the suffix raised to capitals, giving "O'NEIL MARY ANN JR".
  rules.ValidateAndSave(DataLines({"LASTNAME=O'NEIL", "FIRSTNAME=MARY, ANN", "SUFFIX=jr"}), sortName, true);
  EXPECT_EQ(sortName, "O'NEIL MARY ANN JR");
  EXPECT_EQ(questions.size(), 1u);  // a new contact is not shared
  // The sort name is cut at 40 characters, which leaves just the A of ANNE.
  rules.ValidateAndSave(DataLines({"LASTNAME=ABERCROMBIE-WORTHINGTON", "FIRSTNAME=MARY ELIZABETH", "MIDDLENAME=ANNE"}),
                        sortName, false);
  EXPECT_EQ(sortName, "ABERCROMBIE-WORTHINGTON MARY ELIZABETH A");
  // The text is in a single-byte code page: FC (u umlaut) becomes DC and E9 (e acute) becomes C9.
  // Raising only the letters A to Z would leave both bytes as they were.
  rules.ValidateAndSave(DataLines({"LASTNAME=M\xFCller", "FIRSTNAME=Jos\xE9", "SUFFIX=iii"}), sortName, false);
  EXPECT_EQ(sortName, "M\xDCLLER JOS\xC9 III");
  // A title and a suffix do not make a name. The reason stays readable in GetValidateErrors after
  // the throw.
  EXPECT_THROW(rules.ValidateAndSave(DataLines({"TITLE=MR", "SUFFIX=JR"}), sortName, false), EValidationException);
  EXPECT_EQ(rules.GetValidateErrors().Text(), "You must enter a name before you may save this contact.\r\n");
  work.Apply();
}

TEST_F(ContactRulesTest, AStreetWithoutNumberPassesOnlyWhenTheOptionAllowsIt) {
  db::Transaction& transaction = Db().DefaultTransaction();
  transaction.Start();
  // The street has to be in the index, or the check would have nothing to hold the address
  // against. The row is committed so that the storage's connection can see it.
  db::Statement(Db(),
                "insert into QV_STREETINDEX (TAXUNIT, STREETDIRECTION, STREETNAME, STREETTYPE, LOWERADDRESSRANGE, "
                "UPPERADDRESSRANGE, ODDEVENBOTH) values ('01', 'N', 'MAIN', 'ST', '1', '999', 'B')")
      .Execute();
  transaction.Commit();
  TContactBusinessRules rules(nullptr);
  rules.Data() = DataLines({"DIRECTION=N", "STREETNAME=MAIN", "STREETTYPE=ST"});
  // A validation starts with an empty error list, so this entry must not show up in the text
  // below.
  rules.GetValidateErrors().Add("stale");
  // The error's key is a question mark, the category in small letters and "contactid", so ADDR
  // gives "?addrcontactid" and OWNER below gives "?ownercontactid".
  rules.ValidateAddress("12-345-1", "01", "ADDR", "");
  EXPECT_EQ(rules.GetValidateErrors().Text(),
            "?addrcontactid=The street number of N MAIN ST is missing. Do you wish to accept it anyway?\r\n");
  // The option is shared by the whole class, so it is switched back right after the call, before a
  // check can fail.
  TContactBusinessRules::SetAllowBlankStreetNumber(true);
  rules.ValidateAddress("12-345-1", "01", "ADDR", "");
  TContactBusinessRules::SetAllowBlankStreetNumber(false);
  EXPECT_EQ(rules.GetValidateErrors().Count(), 0);
  // 1000 lies just above the index range of 1 to 999, so the address still draws a question
  // although it now has a number.
  rules.Data().SetValue("STREETNBR", "1000");
  rules.ValidateAddress("12-345-1", "01", "OWNER", "");
  EXPECT_EQ(rules.GetValidateErrors().Names(0), "?ownercontactid");
}

TEST_F(ContactRulesTest, TheRowTheLinesAndTheImportContactAgree) {
  auto rules = TContactBusinessRules::CreateStandalone();
  TCustomQvContact& row = *rules->Contact();
  row.SetContactid(7);
  row.SetLastname("SMITH");
  row.SetSuiteunit("APT 4");
  row.SetIssecureyn("Y");
  rules->LoadContactData();
  // Only filled fields make lines, in an order of the rules' own and not that of the setters.
  // SUITEUNIT travels as UNITNBR and ISSECUREYN as ISSECURE.
  EXPECT_EQ(rules->Data().Text(), "LASTNAME=SMITH\r\nUNITNBR=APT 4\r\nCONTACTID=7\r\nISSECURE=Y\r\n");

  rules->Data() =
      DataLines({"LASTNAME=JONES", "CONTACTID=x", "STREETNAME=A VERY LONG STREET NAME THAT GOES ON AND ON"});
  // The lines replace the whole row: with no UNITNBR line the suite is cleared, the unreadable id
  // "x" becomes -1, and the street name of 43 characters is cut to 40.
  rules->SaveContactData();
  EXPECT_EQ(row.GetLastname(), "JONES");
  EXPECT_EQ(row.GetSuiteunit(), "");
  EXPECT_EQ(row.GetContactid(), -1);
  EXPECT_EQ(row.GetStreetname().size(), 40u);

  TCustomImpContact* imported = rules->GetImpContact();
  EXPECT_EQ(imported->GetLastname(), "JONES");
  EXPECT_EQ(imported->GetContactid(), -1);
  // No line asks for these two; they are the values an import contact gets by itself.
  EXPECT_EQ(imported->GetOwnershipxferyn(), "Y");
  EXPECT_EQ(imported->GetIsgenericyn(), "N");
}

// An imported contact's sort name is the one the database works out for a saved contact.
TEST_F(ContactRulesTest, AnImportContactsSortNameIsTheDatabasesRule) {
  struct Case {
    const char* Last;
    const char* First;
    const char* Middle;
    const char* Suffix;
    const char* SortName;
  };
  // The cases cover a last name alone, blanks and a comma to strip, a first name alone, and no
  // name at all. In the last one the last name already fills 40 characters, so nothing of NOPQRS
  // fits.
  const Case cases[] = {
      {"SMITH JOHN", "", "", "", "SMITH JOHN"},
      {" Smith, ", "John", "q", "Jr.", "SMITH JOHN Q JR."},
      {"", "ANN", "", "", "ANN"},
      {"", "", "", "", ""},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLM", "NOPQRS", "", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLM"},
  };
  db::Transaction& transaction = Db().DefaultTransaction();
  transaction.Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Last);
    TContactBusinessRules rules(nullptr);
    rules.Data().SetValue("LASTNAME", c.Last);
    rules.Data().SetValue("FIRSTNAME", c.First);
    rules.Data().SetValue("MIDDLENAME", c.Middle);
    rules.Data().SetValue("SUFFIX", c.Suffix);
    EXPECT_EQ(rules.GetImpContact()->GetSortName(), c.SortName);
    // RDB$DATABASE has exactly one row, so the select calls the function once. Both sides are held
    // to the same expected text, so a change to one rule alone fails here.
    db::Statement sortName(Db(), "select CONTACT_RULES.SORT_NAME(:L, :F, :M, :S) from RDB$DATABASE");
    sortName.ParamByName("L").SetString(c.Last);
    sortName.ParamByName("F").SetString(c.First);
    sortName.ParamByName("M").SetString(c.Middle);
    sortName.ParamByName("S").SetString(c.Suffix);
    sortName.Execute();
    EXPECT_EQ(sortName.Fields(0).AsString(), c.SortName);
  }
  transaction.Commit();
}

TEST_F(ContactRulesTest, ImportLinksTheContactToTheParcelsCategory) {
  TContactBusinessRules rules(nullptr);
  rules.Data() = DataLines({"LASTNAME=SMITH", "STREETNBR=1", "STREETNAME=MAIN"});
  TProcedureWork work(*Storage());
  // Import saves the contact, links it to the parcel under the category and writes the new id into
  // the lines, where the test picks it up.
  rules.Import("12-345-1", "OWNER");
  work.Apply();
  const std::string id = rules.Data().Values("CONTACTID");
  db::Transaction& transaction = Db().DefaultTransaction();
  transaction.Start();
  db::Statement link(Db(),
                     "select CONTACTID from PARCELCONTACTS where PARCELNBR = '12-345-1' and CATEGORYCODE = 'OWNER'");
  link.Execute();
  EXPECT_EQ(link.Fields(0).AsString(), id);
  transaction.Commit();
}

}  // namespace
