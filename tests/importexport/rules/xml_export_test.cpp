/*
 * Runs the XML exporter against a test database and checks what it gives for period W24. SetUp
 * loads two scripts of rows and prepares one exporter for unit 010 with the full set of data sets;
 * a test then changes the properties it is about before it exports. One test writes to disk and
 * compares with a stored file, while the others build the document in memory, parse its text again
 * and walk the nodes. The exporter keeps its settings between calls, so a test that exports
 * several times has to set what differs anew.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "importexport/rules/codemaps/import_mapping.h"
#include "importexport/rules/xml/vns_xml_exporter.h"
#include "support/importexport/rules/export_fixture.h"
#include "support/schema/tax_schema.h"

namespace {

// Beside the export fixture's parcel: the unit's row, a second parcel of
// unit 010 in village 001 without bills, with two legal descriptions, and a
// parcel of unit 020 in the same village; a class, the county levy's scope
// and parcel range, the unit's control row with a message.
const char* const XmlFixtureSql =
    "execute block as\n"
    "  declare contact integer;\n"
    "begin\n"
    "  insert into TAXUNITS (TAXUNIT, UNITNAME, SUMMERSETTLEMENTYN) values ('010', 'EAST TOWNSHIP', 'N');\n"
    "  insert into TAXUNITS (TAXUNIT, UNITNAME, SUMMERSETTLEMENTYN) values ('020', 'WEST TOWNSHIP', 'Y');\n"
    "  insert into VILLAGES (VILLAGECODE, VILLAGENAME) values ('001', 'MILL VILLAGE');\n"
    "  insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,\n"
    "    TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,\n"
    "    OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,\n"
    "    UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE)\n"
    "  values ('47-010-002', '01', '02N', '03W', '', '401', '401', '010', '001', '33020', '33020', '', '2000-01-01',\n"
    "    '', '2000-01-01', 'MILLER ANN', '4 MILL RD', 2.5, '1899-12-30', 0, '1899-12-30', 2, '', '2000-01-01',\n"
    "    '', '', '2000-01-01');\n"
    "  insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,\n"
    "    TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,\n"
    "    OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,\n"
    "    UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE)\n"
    "  values ('47-020-001', '01', '02N', '03W', '', '201', '201', '020', '001', '33020', '33020', '', '2000-01-01',\n"
    "    '', '2000-01-01', 'MILLER ANN', '', 0, '1899-12-30', 0, '1899-12-30', 3, '', '2000-01-01',\n"
    "    '', '', '2000-01-01');\n"
    "  insert into PARCELLEGALS (PARCELNBR, ASOFDATE, TEXT) values ('47-010-002', '2020-01-01', 'OLD TEXT');\n"
    "  insert into PARCELLEGALS (PARCELNBR, ASOFDATE, TEXT)\n"
    "    values ('47-010-002', '2023-01-01', 'LOT 4' || ascii_char(13) || ascii_char(10) || 'MILL PLAT');\n"
    "  insert into QV_CONTACTS (CONTACTID, SORTNAME, LASTNAME, CITY) values (0, 'MILLER ANN', 'MILLER', 'MILL')\n"
    "    returning CONTACTID into :contact;\n"
    "  insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE)\n"
    "    values (0, '47-010-002', 'OWNER', :contact, '');\n"
    "  insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE)\n"
    "    values (0, '47-020-001', 'OWNER', :contact, '');\n"
    "  insert into CLASSES (PROPERTYCLASS, CLASSDESC, RETIREDYN) values ('201', 'COMMERCIAL', 'N');\n"
    "  insert into QV_TAXESDISTRICTS (RECORDID, TAXID, DISTRICTCODE, INCLUDEOREXCLUDE, CATEGORY)\n"
    "    values (7, 1, '33020', 'I', 'SCH');\n"
    "  insert into QV_TAXESPARCELRANGES (RECORDID, TAXID, BEGINPARCELNBR, ENDPARCELNBR, INCLUDEOREXCLUDE)\n"
    "    values (8, 1, '47-010-001', '47-010-999', 'E');\n"
    "  insert into TAXUNITCONTROL (RECORDID, TAXPERIOD, TAXUNIT, ADMINFEETAXID, SENDPAYMENTTO_1, SENDPAYMENTTO_2,\n"
    "    SENDPAYMENTTO_3, SENDPAYMENTTO_4, CALCBILLSDATE, SETTLEMENTIMPORTDATE, SETTLEMENTFINALIZEDDATE,\n"
    "    ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR, ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR,\n"
    "    ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR, COLLECTAUTHDATE) values (5, 'W24', '010', 2, 'EAST TOWNSHIP', '',\n"
    "    '', '', '2024-11-20', '1899-12-30', '1899-12-30', '', '', '', '', '', '', '', '2025-02-01');\n"
    "  insert into TAXBILLMESSAGES (MESSAGEID, TAXPERIOD, MESSAGETYPE, TEXT) values (3, 'W24', 'GEN', 'PAY BY "
    "MARCH');\n"
    "  insert into TAXUNITMESSAGES (RECORDID, MESSAGEID, TAXUNIT) values (5, 3, '010');\n"
    "end";

std::string GoldenFolder() {
  return std::string(TAX_FIXTURES_DIR) + "/export/xml/";
}

// Holds the database and the one exporter that the tests here work with. The schema comes from the
// shared template, and the settings made in SetUp are the starting point that a test overrides
// before its export.
class XmlExportTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }
  void SetUp() override {
    DatabaseTest::SetUp();
    // The order matters: the second script refers to TAXID 1 and 2 and to period W24 without
    // inserting them, and adds its parcels beside the one from the first.
    Db().ExecuteImmediate(ExportFixtureSql);
    Db().ExecuteImmediate(XmlFixtureSql);
    exporter_.Database = &Db();
    exporter_.Taxperiod = "W24";
    exporter_.TaxUnitVillage.SetTaxunit("010");
    exporter_.DataSets = TVNSXMLExporter::AllDataSets();
    TStringList map;
    map.Add("2024/*/*/201/C01=CNTY");
    // The map line gives levy CNTY on class 201 the code C01 in the bill details. A levy that no
    // line matches, such as the fee, keeps its own code.
    exporter_.RemapSQL = LevyRemapSQL(map, "W24", XmlDetailRemapColumns());
  }
  // Gives the document as text without writing a file. A failed build is reported with EXPECT_TRUE
  // because ASSERT_TRUE cannot be used in a function that returns a value, so the text is returned
  // even then.
  std::string Export() {
    TXmlDocument document;
    EXPECT_TRUE(exporter_.BuildDocument(document));
    return document.Text();
  }
  TVNSXMLExporter exporter_;
};

// The audit stamps of the fixture's run read "today".
std::string WithoutRunStamps(std::string text) {
  // The text is changed in place, so the closing tag is looked up anew for each match, and the
  // search goes on at at + 1, past the current opening tag, whatever the new length.
  // <lasteditdate>2024-01-10</lasteditdate> becomes <lasteditdate>today</lasteditdate>. An opening
  // tag must have its closing tag after it.
  const std::string open = "<lasteditdate>", close = "</lasteditdate>";
  for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
    const size_t end = text.find(close, at);
    text.replace(at + open.size(), end - at - open.size(), "today");
  }
  return text;
}

std::vector<std::string> ChildNames(TXmlNode node) {
  std::vector<std::string> names;
  for (TXmlNode child : node.Children()) names.push_back(child.Name());
  return names;
}

std::vector<std::string> ParcelNumbers(TXmlNode taxunit) {
  std::vector<std::string> numbers;
  // Numbers come in document order. A unit without parcels gives an empty list, which the date
  // range test expects for 1 to 9 January.
  for (TXmlNode parcel : taxunit.FirstChild("parcels").Children("parcel"))
    numbers.push_back(parcel.ChildValue("parcelnbr"));
  return numbers;
}

TEST_F(XmlExportTest, AllDataSetsGiveTheGoldenFile) {
  exporter_.FileName = Folder().File("out/W24-U010.xml");
  int parcels = 0;
  // The callback gets the node of a parcel as the export goes along. Two calls are expected, for
  // 47-010-001 and 47-010-002; the parcel of unit 020 lies outside the chosen unit.
  exporter_.OnXMLProgress = [&](TXmlNode parcel) {
    EXPECT_EQ(parcel.Name(), "parcel");
    ++parcels;
  };
  ASSERT_TRUE(exporter_.DoExport());
  EXPECT_EQ(parcels, 2);
  // Both files are opened in binary mode so that line ends are compared as they are on disk. In
  // text mode some platforms turn \r\n into \n while reading, which would hide what the last check
  // looks for.
  std::ifstream written(exporter_.FileName, std::ios::binary);
  std::stringstream text;
  text << written.rdbuf();
  std::ifstream golden(GoldenFolder() + "W24-U010.xml", std::ios::binary);
  std::stringstream expected;
  expected << golden.rdbuf();
  // The stamps are replaced on the written side alone, so the golden file itself must hold "today"
  // in its lasteditdate elements. A golden file renewed from a real run needs the same replacement
  // first.
  EXPECT_EQ(WithoutRunStamps(text.str()), expected.str());
  EXPECT_EQ(text.str().find("\r\n"), std::string::npos) << "line feeds only";
}

TEST_F(XmlExportTest, TheDocumentsStructure) {
  TXmlDocument document;
  // The exported text is parsed again, so the checks see what a reader of the file would get and
  // not the exporter's own nodes.
  document.LoadFromText(Export());
  const TXmlNode root = document.Root();
  EXPECT_EQ(root.Name(), "vnsdata");
  EXPECT_EQ(root.Attribute("xmlns"), "http://www.mavrel.com/xml/vnsdata");
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"systemconfiguration", "taxperiod", "taxunit"}));
  EXPECT_EQ(
      ChildNames(root.FirstChild("systemconfiguration")),
      (std::vector<std::string>{"taxrolltypes", "propertytypes", "classes", "taxauthorities", "taxesdisburseto",
                                "taxesdiscounts", "taxbillmessagetypes", "recordingtypes", "tifas", "levyexemptions"}));
  const TXmlNode tax = root.FirstChild("taxperiod").FirstChild("taxes").FirstChild("tax");
  // The levy's key becomes the id attribute and is not repeated as a taxid element, and the period
  // is left to the enclosing taxperiod. The Y/N column PENALTYYN comes out as penalty, with 1 for
  // yes.
  EXPECT_FALSE(tax.Attribute("id").empty());
  EXPECT_TRUE(tax.FirstChild("taxid").IsNull());
  EXPECT_TRUE(tax.FirstChild("taxperiod").IsNull());
  EXPECT_EQ(tax.ChildValue("penalty"), "1");
  EXPECT_TRUE(tax.FirstChild("penaltyyn").IsNull());
  EXPECT_EQ(tax.ChildValue("lasteditdate").size(), 24u) << "a date with its time";
  EXPECT_EQ(ChildNames(tax).back(), "ranges");
  const TXmlNode taxperiod = root.FirstChild("taxperiod");
  EXPECT_EQ(ChildNames(taxperiod).back(), "taxrolls");
  const TXmlNode taxroll = taxperiod.FirstChild("taxrolls").FirstChild("taxroll");
  // 5 is the RECORDID of the TAXUNITCONTROL row. The message below it comes by way of the
  // TAXUNITMESSAGES row that joins message 3 to unit 010.
  EXPECT_EQ(taxroll.Attribute("id"), "5");
  for (const char* leftOut : {"recordid", "taxperiod", "adminfeetaxid", "settlementdate"})
    EXPECT_TRUE(taxroll.FirstChild(leftOut).IsNull()) << leftOut;
  EXPECT_EQ(taxroll.FirstChild("messages").FirstChild("message").ChildValue("text"), "PAY BY MARCH");

  const std::vector<TXmlNode> parcels = root.FirstChild("taxunit").FirstChild("parcels").Children("parcel");
  // A wrong count has to stop the test here, because the checks below index parcels[0] and
  // parcels[1].
  ASSERT_EQ(parcels.size(), 2u);
  const TXmlNode billed = parcels[0];
  for (const char* leftOut : {"ownersortname", "propsortaddr", "tbillsortname", "lasteditdate", "issecure"})
    EXPECT_TRUE(billed.FirstChild(leftOut).IsNull()) << leftOut;
  EXPECT_EQ(billed.ChildValue("homesteaddate"), "2020-05-01") << "a date without time";
  EXPECT_EQ(ChildNames(billed).back(), "bills");
  const TXmlNode bill = billed.FirstChild("bills").FirstChild("bill");
  for (const char* leftOut : {"parcelnbr", "taxbillid", "ownersortname", "tbillsortname", "lastedituser"})
    EXPECT_TRUE(bill.FirstChild(leftOut).IsNull()) << leftOut;
  EXPECT_EQ(bill.ChildValue("adminfee"), "1");
  std::vector<std::string> codes;
  for (TXmlNode detail : bill.FirstChild("details").Children("detail")) {
    codes.push_back(detail.ChildValue("uitaxcode"));
    EXPECT_TRUE(detail.FirstChild("taxid").IsNull());
  }
  // The expected codes also fix the order of the details: the mapped county levy comes before the
  // fee.
  EXPECT_EQ(codes, (std::vector<std::string>{"C01", "FEE"})) << "CNTY on class 201 through the map; the fee levy";
  // Names, legals and values are there for every parcel; a parcel without bills has no "bills".
  EXPECT_EQ(ChildNames(parcels[1]).back(), "values");
  EXPECT_TRUE(parcels[1].FirstChild("bills").IsNull());
  EXPECT_TRUE(parcels[0].FirstChild("propertydescriptions").FirstChild().IsNull());
  // The table holds descriptions dated 2020 and 2023, and the later one is expected. An XML parser
  // reads a bare \r\n as \n, so the value comes back with its \r only if the exported text carries
  // that character in escaped form.
  const std::vector<TXmlNode> legals = parcels[1].FirstChild("propertydescriptions").Children();
  ASSERT_EQ(legals.size(), 1u) << "the latest legal description only";
  EXPECT_EQ(legals[0].ChildValue("text"), "LOT 4\r\nMILL PLAT");
}

TEST_F(XmlExportTest, AVillageGivesEachOfItsUnitsWithTheVillagesParcels) {
  // The village takes over from unit 010 set in SetUp. Two units have parcels in it, so two
  // taxunit elements are expected. Parcel 47-010-001 is of unit 010 but missing from that unit's
  // list, which shows that the village limits the parcels as well as the units.
  exporter_.TaxUnitVillage.SetVillagecode("001");
  exporter_.DataSets = {TVNSImportTarget::itParcels};
  TXmlDocument document;
  document.LoadFromText(Export());
  const std::vector<TXmlNode> units = document.Root().Children("taxunit");
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0].ChildValue("taxunit"), "010");
  EXPECT_EQ(ParcelNumbers(units[0]), (std::vector<std::string>{"47-010-002"}));
  EXPECT_EQ(units[1].ChildValue("unitname"), "WEST TOWNSHIP");
  EXPECT_EQ(ParcelNumbers(units[1]), (std::vector<std::string>{"47-020-001"}));
}

TEST_F(XmlExportTest, NamesOfAMaintenanceRange) {
  // The first parcel's names were last edited on 2024-01-10 at 15:00, the second's today.
  Db().ExecuteImmediate("alter trigger PARCELCONTACTS_BIU inactive");
  // Both triggers are switched off so that the updates below can set LASTEDITDATE themselves. The
  // link row and the contact are both dated back, so neither is left with today's date for the
  // first parcel.
  Db().ExecuteImmediate("alter trigger QV_CONTACTS_BIU inactive");
  Db().ExecuteImmediate("update PARCELCONTACTS set LASTEDITDATE = '2024-01-10 15:00' where PARCELNBR = '47-010-001'");
  Db().ExecuteImmediate(
      "update QV_CONTACTS set LASTEDITDATE = '2024-01-10 15:00' where CONTACTID in"
      " (select CONTACTID from PARCELCONTACTS where PARCELNBR = '47-010-001')");
  exporter_.DataSets = {TVNSImportTarget::itNames};
  struct Case {
    // NullDate leaves its side of the range open: with neither date both parcels come, and with a
    // start of 11 January only the one edited today is left.
    TDateTime start, end;
    std::vector<std::string> parcels;
  } cases[] = {
      {NullDate, NullDate, {"47-010-001", "47-010-002"}},
      {EncodeDate(2024, 1, 10), EncodeDate(2024, 1, 10), {"47-010-001"}},  // the end date's whole day
      {NullDate, EncodeDate(2024, 1, 10), {"47-010-001"}},
      {EncodeDate(2024, 1, 11), NullDate, {"47-010-002"}},
      {EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 9), {}},
  };
  for (const Case& c : cases) {
    // Both dates are set on each pass, NullDate included, because the exporter would otherwise
    // keep those of the case before.
    exporter_.StartDate = c.start;
    exporter_.EndDate = c.end;
    TXmlDocument document;
    document.LoadFromText(Export());
    const TXmlNode unit = document.Root().FirstChild("taxunit");
    EXPECT_EQ(ParcelNumbers(unit), c.parcels) << c.start << " " << c.end;
    // With names as the one data set, a parcel is reduced to its number and contacts; legals,
    // values and bills must not slip in. For an empty range the loop has nothing to check.
    for (TXmlNode parcel : unit.FirstChild("parcels").Children("parcel")) {
      EXPECT_EQ(ChildNames(parcel), (std::vector<std::string>{"parcelnbr", "contacts"}));
    }
  }
}

TEST_F(XmlExportTest, TheSchemaFormDescribesTheElements) {
  // With this flag BuildDocument gives the schema of the export in place of its data, so the same
  // Export helper serves.
  exporter_.SchemaOutput = true;
  TXmlDocument document;
  document.LoadFromText(Export());
  const TXmlNode schema = document.Root();
  EXPECT_EQ(schema.Name(), "xs:schema");
  EXPECT_EQ(schema.Attribute("elementFormDefault"), "qualified");
  EXPECT_EQ(schema.Attribute("targetNamespace"), "http://www.mavrel.com/xml/vnsdata");
  const TXmlNode vnsdata = schema.FirstChild("xs:element");
  EXPECT_EQ(vnsdata.Attribute("name"), "vnsdata");
  EXPECT_EQ(vnsdata.FirstChild("xs:annotation").ChildValue("xs:documentation"), "Property tax data");
  // The deeper elements are looked up as pieces of text. The checks therefore depend on the order
  // of the attributes, name before type, but not on where in the schema an element stands.
  const std::string text = document.Text();
  for (const char* expected :
       {"<xs:element name=\"parcels\" minOccurs=\"0\">", "<xs:element name=\"parcel\"", "<xs:element name=\"contact\"",
        "name=\"issecure\" type=\"xs:boolean\"", "<xs:element name=\"detail\"",
        "name=\"levy_current\" type=\"xs:decimal\"", "name=\"comments\" type=\"xs:string\""})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

}  // namespace
