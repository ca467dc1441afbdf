/*
 * Runs the XML pump against a database with one table, PUMP_ROWS, in both directions: rows written
 * out as elements or as a schema, and elements read in by replacing, syncing or appending rows.
 * The database tests share a fixture that owns the pump and keeps one transaction open, so that
 * rows set up in SQL, the pump's writes and the closing select see each other until the rollback.
 * The pump's update calls are replaced by counters, which means a cancelled write undoes nothing
 * here. The last test covers the text conversions alone and needs no database.
 */
#include <gtest/gtest.h>

#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "importexport/rules/xml/xml_node_mutator.h"
#include "importexport/rules/xml/xml_pump.h"
#include "importexport/rules/xml/xml_query_output.h"
#include "importexport/rules/xml/xml_values.h"

namespace {

// One table with a Y/N column, dates, money, a memo and a scope column.
void CreatePumpTables(db::Database& db) {
  db.ExecuteImmediate(
      "create table PUMP_ROWS (ROWID integer not null, GROUPCODE varchar(3), CODE varchar(10), NAME varchar(60),"
      " ACTIVEYN varchar(1), SEEN date, STAMP timestamp, AMOUNT numeric(18,4), NOTES blob sub_type text,"
      " PICTURE blob sub_type binary)");
  db.ExecuteImmediate("comment on table PUMP_ROWS is 'Rows of the pump'");
  db.ExecuteImmediate("comment on column PUMP_ROWS.CODE is 'The row''s code'");
}

// A function-local static: the template object is made on the first call and then shared by all
// tests of the fixture.
db::testing::DatabaseTemplate& PumpTables() {
  static db::testing::DatabaseTemplate t("xml_pump_tables", &CreatePumpTables, db::testing::ProgramBuildStamp());
  return t;
}

// The pump's bracket counted.
class CountingPump : public TQORIbxXMLPump {
 public:
  using TQORIbxXMLPump::TQORIbxXMLPump;
  // None of the three overrides calls the base class, so the bracket neither keeps nor undoes
  // anything; rows that an aborted write had already stored would still show up in Rows.
  void BeginUpdates() override { ++begun; }
  void ApplyUpdates() override { ++applied; }
  void CancelUpdates() override { ++cancelled; }
  int begun = 0, applied = 0, cancelled = 0;
};

class XmlPumpTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &PumpTables(); }
  void SetUp() override {
    DatabaseTest::SetUp();
    // Keeps the transaction from being ended along with a statement, so that the rows of a test
    // stay uncommitted until TearDown rolls them back.
    Db().DefaultTransaction().SetAutoStopAction(db::TransactionAction::None);
    pump_ = std::make_unique<CountingPump>(Db());
  }
  void TearDown() override {
    // The pump was built on this database, so it goes before the transaction is rolled back and
    // the base class takes the database down.
    pump_.reset();
    if (Db().DefaultTransaction().Active()) Db().DefaultTransaction().Rollback();
    DatabaseTest::TearDown();
  }
  void Run(const std::string& sql) {
    db::Statement statement(Db(), sql);
    statement.Execute();
    statement.Close();
  }
  // "rowid|groupcode|code|name|active|seen|stamp|amount" of every row, by rowid.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    // NOTES is selected as a ninth column, so a row with just its first four values ends in five
    // dashes: "1|A|K1|new A|-|-|-|-|-". CODE settles the order of rows that share a ROWID, which
    // no constraint of the table forbids.
    db::Statement query(Db(),
                        "select ROWID, GROUPCODE, CODE, NAME, ACTIVEYN, SEEN, STAMP, AMOUNT, NOTES from PUMP_ROWS"
                        " order by ROWID, CODE");
    for (query.Execute(); !query.Eof(); query.Next()) {
      std::string row;
      // NULL becomes "-" while an empty text adds nothing between its bars, which keeps the two
      // apart in a comparison.
      for (size_t i = 0; i < query.FieldCount(); ++i)
        row += (i ? "|" : "") + (query.Fields(i).IsNull() ? std::string("-") : query.Fields(i).AsString());
      rows.push_back(row);
    }
    return rows;
  }
  // The caller holds the document, because the returned node refers into it and is used after this
  // call.
  TXmlNode Parse(TXmlDocument& document, const std::string& xml) {
    document.LoadFromText(xml);
    return document.Root();
  }
  std::unique_ptr<CountingPump> pump_;
};

TEST_F(XmlPumpTest, RowsGoOutAsElementsAndComeBackUnchanged) {
  // The name holds characters that XML must escape and the memo a CR LF pair, the two things most
  // easily damaged on the way through text.
  Run("insert into PUMP_ROWS values (1, 'A', 'X1', 'O''BRIEN & SONS <LLC>', 'Y', '2009-12-01',"
      " '2009-12-01 13:05:00', 12.5, 'line one' || ascii_char(13) || ascii_char(10) || 'line two', null)");
  Run("insert into PUMP_ROWS values (2, 'A', 'X2', '', 'N', '1899-12-30', '2009-12-01 00:00:00', 0, null, null)");
  TXmlDocument document;
  TXmlNode root = document.CreateRoot("rows");
  // The fourth argument names the key column, which goes out as the id attribute instead of an
  // element; the fifth is the sort order.
  pump_->WriteQuery(root, "row", "pump_rows", "rowid", "rowid");

  const std::vector<TXmlNode> rows = root.Children("row");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Attribute("id"), "1");
  EXPECT_TRUE(rows[0].FirstChild("rowid").IsNull());
  // A column name ending in YN loses that ending, and its Y or N goes out as 1 or 0.
  EXPECT_EQ(rows[0].ChildValue("active"), "1");
  EXPECT_TRUE(rows[0].FirstChild("activeyn").IsNull());
  EXPECT_EQ(rows[1].ChildValue("active"), "0");
  EXPECT_EQ(rows[0].ChildValue("name"), "O'BRIEN & SONS <LLC>");
  EXPECT_EQ(rows[0].ChildValue("seen"), "2009-12-01");
  EXPECT_EQ(rows[0].ChildValue("stamp"), "2009-12-01T13:05:00.000Z");
  // A timestamp at midnight is written in the short date form: 2009-12-01 00:00:00 gives
  // 2009-12-01, while 13:05 on the same day brings the full form with milliseconds.
  EXPECT_EQ(rows[1].ChildValue("stamp"), "2009-12-01");
  EXPECT_EQ(rows[0].ChildValue("amount"), "12.5");
  // The empty text, the date 0 and NULLs are left out.
  EXPECT_TRUE(rows[1].FirstChild("name").IsNull());
  EXPECT_TRUE(rows[1].FirstChild("seen").IsNull());
  EXPECT_TRUE(rows[1].FirstChild("notes").IsNull());
  const std::string text = document.Text();
  EXPECT_NE(text.find("<name>O'BRIEN &amp; SONS &lt;LLC&gt;</name>"), std::string::npos) << text;
  // The carriage return has to go out as a character reference: an XML parser turns a plain CR LF
  // into a single LF, and the memo would come back changed.
  EXPECT_NE(text.find("<notes>line one&#13;\nline two</notes>"), std::string::npos) << text;

  // Read back from the file's text: replace without assignments empties the
  // table first (the date 0 and the empty text come back as NULL).
  Run("update PUMP_ROWS set NAME = null, SEEN = null where ROWID = 2");
  const std::vector<std::string> before = Rows();
  TXmlDocument rowsWithKeys;
  // Without a key column ROWID is written as an ordinary element, from which the replace can
  // refill the not null column.
  pump_->WriteQuery(rowsWithKeys.CreateRoot("rows"), "row", "pump_rows", "", "rowid");
  // This row is not in the XML, so it must be gone after a replace that has no scope.
  Run("insert into PUMP_ROWS (ROWID, CODE) values (9, 'STRAY')");
  TXmlDocument copy;
  pump_->ReplaceTableFromNode(Parse(copy, rowsWithKeys.Text()), "PUMP_ROWS", "", "", "", "");
  EXPECT_EQ(Rows(), before);
  // One bracket for the one replace: the two WriteQuery calls open none.
  EXPECT_EQ(pump_->begun, 1);
  EXPECT_EQ(pump_->applied, 1);
}

TEST_F(XmlPumpTest, ElementTextsBecomeColumnValues) {
  struct Case {
    std::string element, value, column, stored;
  } cases[] = {
      {"active", "1", "ACTIVEYN", "Y"},
      {"active", "0", "ACTIVEYN", "N"},
      {"activeyn", "Yes", "ACTIVEYN", "Y"},
      {"activeyn", "true", "ACTIVEYN", "Y"},
      {"activeyn", "No", "ACTIVEYN", "N"},
      {"activeyn", "0", "ACTIVEYN", "N"},
      {"activeyn", "maybe", "ACTIVEYN", "N"},
      {"seen", "2009-12-01", "SEEN", "2009-12-01"},
      {"stamp", "2009-12-01T13:05:00.000Z", "STAMP", "2009-12-01 13:05:00.0000"},
      {"stamp", "2009-12-01", "STAMP", "2009-12-01 00:00:00.0000"},
      {"rowid", "12x", "ROWID", "0"},
      {"amount", "1234.5", "AMOUNT", "1234.5"},
      {"unknown", "7", "CODE", "-"},
  };
  // Each case starts from an empty table and stores one row. Odd input does not raise an error:
  // "maybe" is stored as N, and an unknown element is passed over, leaving CODE null, which shows
  // as "-".
  for (const Case& c : cases) {
    Run("delete from PUMP_ROWS");
    TXmlDocument document;
    TXmlNode root = Parse(
        document, "<rows><row><rowid>1</rowid><" + c.element + ">" + c.value + "</" + c.element + "></row></rows>");
    // The rowid case yields a row with two rowid elements, 1 and 12x. The first one is overwritten
    // as well, so that both hold 12x and the stored 0 can't depend on which of them is read.
    if (c.element == "rowid") root.FirstChild().FirstChild("rowid").SetValue(c.value);
    pump_->IUTableFromNode(false, root, "", "", "", "pump_rows");
    db::Statement query(Db(), "select " + c.column + " from PUMP_ROWS");
    query.Execute();
    ASSERT_FALSE(query.Eof()) << c.element << "=" << c.value;
    EXPECT_EQ(query.Fields(0).IsNull() ? "-" : query.Fields(0).AsString(), c.stored) << c.element << "=" << c.value;
  }
}

TEST_F(XmlPumpTest, ReplaceAndSyncKeepToTheirScope) {
  // K1 stands in both groups, so an edit that ignored the group would also change row 2.
  Run("insert into PUMP_ROWS (ROWID, GROUPCODE, CODE, NAME) values (1, 'A', 'K1', 'old A')");
  Run("insert into PUMP_ROWS (ROWID, GROUPCODE, CODE, NAME) values (2, 'B', 'K1', 'old B')");
  Run("insert into PUMP_ROWS (ROWID, GROUPCODE, CODE, NAME) values (3, 'B', 'x''or''1''=''1', 'quoted')");

  // Sync in group A: K1 found and edited, a key value holding quotes finds
  // nothing and appends, a missing key tag tests for null and appends.
  TXmlDocument document;
  TXmlNode root = Parse(document,
                        "<rows><row><rowid>1</rowid><code>K1</code><name>new A</name></row>"
                        "<row><rowid>4</rowid><code>x'or'1'='1</code><name>appended</name></row>"
                        "<row><rowid>5</rowid><name>no key</name></row></rows>");
  // The assignment does two jobs: it narrows the search to group A and fills GROUPCODE in appended
  // rows. Rows 4 and 5 therefore come back with A though their elements name no group, and row 3
  // in group B is left alone though its code equals that of row 4.
  pump_->SyncTableFromNode(root, "PUMP_ROWS", "GROUPCODE=A", "", "CODE");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|A|K1|new A|-|-|-|-|-", "2|B|K1|old B|-|-|-|-|-",
                                              "3|B|x'or'1'='1|quoted|-|-|-|-|-", "4|A|x'or'1'='1|appended|-|-|-|-|-",
                                              "5|A|-|no key|-|-|-|-|-"}));

  // Replace group B only; the scope value holding quotes is a value too.
  TXmlDocument replacement;
  TXmlNode rows = Parse(replacement, "<rows><row><rowid>7</rowid><code>K7</code></row></rows>");
  // Here the scope is the fourth argument. Rows 2 and 3 are deleted, and row 7 gets B from the
  // scope because its element has no group.
  pump_->ReplaceTableFromNode(rows, "PUMP_ROWS", "", "GROUPCODE=B", "", "");
  // Pasted into SQL, this value would make the condition true for every row and empty the table.
  // Taken as a value it matches no row, and the insert then fails because it is too long for
  // varchar(3).
  EXPECT_THROW(pump_->ReplaceTableFromNode(rows, "PUMP_ROWS", "", "GROUPCODE=x'or'1'='1", "", ""), std::exception);
  const std::vector<std::string> after = Rows();
  // Rows 1, 4 and 5 of group A and row 7 of group B. As the counted cancel restores nothing, their
  // presence shows that the failed replace deleted none of them.
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0], "1|A|K1|new A|-|-|-|-|-");
  EXPECT_EQ(after[3], "7|B|K7|-|-|-|-|-|-");
  EXPECT_EQ(pump_->cancelled, 1) << "the second replace wrote a group of four characters";
  // Pieces are parted at semicolons, then at their first equals sign. For " B = x=y " the name is
  // trimmed, and the value keeps its leading blank and its second sign but loses the trailing
  // blank; C has no sign and gets an empty value.
  EXPECT_EQ(TQORIbxXMLPump::SplitColAssigns("A=1; B = x=y ;C"), (TXmlColAssigns{{"A", "1"}, {"B", " x=y"}, {"C", ""}}));
}

TEST_F(XmlPumpTest, ElementErrorsGoToTheHandlerOrEndTheWrite) {
  TXmlDocument document;
  // The first element can't be stored: its code has 16 characters for a varchar(10), and it brings
  // no rowid for the not null column. The second one is valid.
  TXmlNode root = Parse(document,
                        "<rows><row><code>TOO LONG FOR TEN</code></row><row><rowid>2</rowid><code>OK</code></row>"
                        "</rows>");
  try {
    pump_->SyncTableFromNode(root, "PUMP_ROWS", "", "", "CODE");
    FAIL() << "no error";
  } catch (const EXmlSyncError& error) {
    // Compares the beginning alone, since the database's own error text follows the table and key.
    EXPECT_EQ(std::string(error.what()).rfind("XMLSync: PUMP_ROWS CODE=TOO LONG FOR TEN ", 0), 0u) << error.what();
  }
  EXPECT_EQ(pump_->cancelled, 1);
  // The valid second element was not stored either, so without a handler the write ends at the
  // first error.
  EXPECT_TRUE(Rows().empty());

  std::vector<std::string> errors;
  // With a handler set, the failing element is reported and skipped, and the write goes on to the
  // next one.
  pump_->SetOnDBError([&](const std::string& table, const std::string& key, const std::string&) {
    errors.push_back(table + " " + key);
  });
  pump_->SyncTableFromNode(root, "PUMP_ROWS", "", "", "CODE");
  EXPECT_EQ(errors, (std::vector<std::string>{"PUMP_ROWS CODE=TOO LONG FOR TEN"}));
  EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(XmlPumpTest, QueryTextsAndSchemaMode) {
  Run("insert into PUMP_ROWS (ROWID, CODE) values (1, 'B')");
  Run("insert into PUMP_ROWS (ROWID, CODE) values (2, 'D')");
  TXmlDocument document;
  TXmlNode root = document.CreateRoot("rows");
  const auto output = pump_->GetXMLQueryOutput(root, "row", "", "code", "pump_rows");
  EXPECT_EQ(output->Query().Sql(), "select * from pump_rows order by code");
  EXPECT_EQ(output->TableName(), "pump_rows");
  // GetRowEx moves forward through the rows sorted by code. A lies before B, so the answer is
  // false and B stays current for the next call; C moves past B and stops at D; E runs off the
  // end. The keys are asked for in ascending order, as in a merge of two sorted lists.
  EXPECT_FALSE(output->GetRowEx("A"));
  EXPECT_TRUE(output->GetRowEx("B"));
  EXPECT_FALSE(output->GetRowEx("C"));
  EXPECT_TRUE(output->GetRowEx("D"));
  EXPECT_FALSE(output->GetRowEx("E"));
  // The lookup compares one sort column, so a query ordered by two is refused.
  EXPECT_THROW(pump_->GetXMLQueryOutput(root, "row", "", "code, rowid", "pump_rows")->GetRowEx("A"), EAssertionFailed);

  pump_->SetSchemaOutput(true);
  TXmlDocument schema;
  TXmlNode top = schema.CreateRoot("xs:schema");
  const auto described = pump_->GetXMLQueryOutput(
      top, "row", "rowid", "", "select rowid, code, activeyn, seen, stamp, amount, notes from pump_rows");
  described->SetEnclosingElementName("rows");
  // In schema mode there is one row to describe, although the table holds two.
  ASSERT_TRUE(described->GetRow());
  described->OutputFieldsExcept({});
  EXPECT_FALSE(described->GetRow()) << "one row's worth";
  const std::string text = schema.Text();
  for (const char* expected : {"<xs:element name=\"rows\" minOccurs=\"0\">", "<xs:sequence maxOccurs=\"unbounded\">",
                               "<xs:documentation>Rows of the pump</xs:documentation>", "<xs:all>",
                               "<xs:element name=\"code\" type=\"xs:string\" minOccurs=\"0\">",
                               "<xs:documentation>The row's code</xs:documentation>",
                               "<xs:element name=\"active\" type=\"xs:boolean\" minOccurs=\"0\" />",
                               "<xs:element name=\"seen\" type=\"xs:date\" minOccurs=\"0\" />",
                               "<xs:element name=\"stamp\" type=\"xs:dateTime\" minOccurs=\"0\" />",
                               "<xs:element name=\"amount\" type=\"xs:decimal\" minOccurs=\"0\" />",
                               "<xs:element name=\"notes\" type=\"xs:string\" minOccurs=\"0\" />",
                               "<xs:attribute name=\"id\" type=\"xs:int\" use=\"optional\" />"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  // The key column is described as the id attribute and must not appear a second time as an
  // element.
  EXPECT_EQ(text.find("name=\"rowid\""), std::string::npos);
  // Only the described column, under its own name.
  TStringList descriptions;
  // The list must be emptied before it is filled, or this entry would be counted below.
  descriptions.Add("stale");
  pump_->GetTableFieldDescs("PUMP_ROWS", descriptions);
  ASSERT_EQ(descriptions.Count(), 1);
  EXPECT_EQ(descriptions[0], "CODE=The row's code");
  EXPECT_EQ(pump_->GetTableDescription("PUMP_ROWS"), "Rows of the pump");
  EXPECT_THROW(pump_->NewComplexNode(top, "x", true, 0, 2, ""), EAssertionFailed);
  // Still in schema mode. Fetching the row succeeds; the binary column is refused when the fields
  // are put out.
  const auto picture = pump_->GetXMLQueryOutput(top, "row", "", "", "select picture from pump_rows");
  ASSERT_TRUE(picture->GetRow());
  EXPECT_THROW(picture->OutputFieldsExcept({}), EAssertionFailed);
}

TEST(XmlValuesTest, DateFormsAndFlags) {
  EXPECT_EQ(XmlDateText(EncodeDate(2009, 12, 1)), "2009-12-01");
  EXPECT_EQ(XmlDateText(EncodeDateTime(2009, 12, 1, 13, 5, 0, 7)), "2009-12-01T13:05:00.007Z");
  EXPECT_EQ(XmlDateValue("2009-12-01T13:05:09.250Z"), EncodeDateTime(2009, 12, 1, 13, 5, 9, 250));
  EXPECT_EQ(XmlDateValue("2009-12-01T13:05"), EncodeDate(2009, 12, 1)) << "the time needs more than 16 characters";
  // A text in another date order raises an error, unlike a malformed integer, which becomes 0.
  EXPECT_THROW(XmlDateValue("12/01/2009"), EConvertError);
  EXPECT_EQ(XmlYNElementName("ISSECUREYN"), "issecure");
  EXPECT_EQ(XmlIntegerValue("-42"), -42);
  EXPECT_EQ(XmlIntegerValue("4.2"), 0);
}

}  // namespace
