/*
 * Delivers an XML file to the bill importer and follows it into the staging tables and from there
 * into the tax tables. Parse stages parcels, bills, legal descriptions and contacts,
 * ImportConfigData takes in classes, levies, unit control and messages, and LoadAll runs a
 * complete load with the configuration step passed in as a callback. Problems are counted in
 * Errors and read back with Logged. The last fixture exports a unit, empties the tables, loads the
 * file and exports again, which holds exporter and importer to one format.
 */
#include "importexport/rules/qordos/xml_county_import_bills.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "county_import_fixture.h"
#include "ground/db/database.h"
#include "ground/values/string_list.h"
#include "importexport/rules/xml/vns_xml_exporter.h"
#include "support/importexport/rules/export_fixture.h"
#include "taxrules/rules/lookups/program_files.h"
#include "taxrules/rules/names/parser_ini_cache.h"

namespace {

constexpr int kMavrel = 6;

// The hand-made XML file of unit 010 and period W24 in the delivery folder.
class XmlImportTest : public CountyImportTest {
 protected:
  // Copies the stored file into the delivery folder, after letting change edit its text if one was
  // given. Opening with trunc makes a second delivery replace the first, which the test that
  // delivers in a loop needs.
  void DeliverXml(const std::function<void(std::string&)>& change = {}) {
    std::ifstream in(Fixtures("xml") + "W24-U010.xml", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (change) change(text);
    std::ofstream out(Source + "W24-U010.xml", std::ios::binary | std::ios::trunc);
    out << text;
  }
  // Handed to Parse as its set-up step, and called directly where a test makes its importer with
  // NewImporter.
  static void Configure(TVNSCustomImportBills& importer) { importer.UpdateUnitControl = true; }
  std::string StagedSummary(const std::string& columns, const std::string& where = "") {
    return Staged("IMP_TSUM", columns, where);
  }
};

TEST_F(XmlImportTest, TheParcelsStageAsTheFileHasThem) {
  DeliverXml();
  TVNSCustomImportBills& importer = Parse(kMavrel, Configure);
  // The message after << is worked out only when the check fails, so front() is not called on an
  // empty log after a good run.
  ASSERT_EQ(importer.Errors, 0) << Logged().front();
  // In SQL a null joined with || makes the whole text null, so the columns that may be null are
  // wrapped in coalesce. Parcel 47-010-002 shows the effect: without prior class, town, range and
  // section its line still stands, with 201||| in the middle.
  EXPECT_EQ(StagedSummary(
                "PARCELNBR || '|' || SOURCELINE || '|' || CURRENTCLASS || '|' || coalesce(PRIORCLASS, '') "
                "|| '|' || coalesce(TOWN || RANGE || SECTION, '') || '|' || ASSESSED || '|' || TAXABLEVALUE || '|' || "
                "TAXBILLNBR || '|' || ADMINEXEMPTYN || '|' || coalesce(DEFERREDYN, '') || '|' || TAXUNIT"),
            "47-010-001|1|351|201|02N03W01|50000|40000|17|N|Y|010,47-010-002|2|201|||1000|1000|18|N|N|010");
  // Ten of eleven districts; book 9 sorts above book 12; the 2003 certificate does not follow one expiring in 2005.
  EXPECT_EQ(StagedSummary("SPECIALDIST1 || ',' || SPECIALDIST9 || ',' || SPECIALDIST10 || '|' || LIBERCODE || '/' || "
                          "PAGECODE || '|' || IFTCERTTYPE || '|' || IFTCERT || '|' || IFTCFTBASE || '|' || "
                          "IFTBASEYEAR || '|' || IFTEXPIRYYEAR || '|' || TIFAS || '|' || LEVYXS || '|' || "
                          "PRIORYRDTDUEAMOUNT || '|' || EXEMPTIONTYPEORIG",
                          "and PARCELNBR = '47-010-001'"),
            "D1,D9,LIB'X|9/45|IFT-N|2001-123|12000|2001|2005|/DDA1=30000/|/RZN79=2079=I=2010=RENZN/XNPHP=0=I==XNPHP/|"
            "12.3400|13");
  // A filled list is written between slashes, as in /DDA1=30000/ above, so a lone slash stands for
  // a list that is there but has no entries.
  EXPECT_EQ(
      StagedSummary("coalesce(SPECIALDIST1, '') || '|' || TIFAS || '|' || LEVYXS", "and PARCELNBR = '47-010-002'"),
      "|/|/")
      << "no code lists: empty lists, so the load clears the parcel's";
  // A bill of the fee alone: the bill is the fee, no tax levied.
  EXPECT_EQ(StagedSummary("TOTALTAXLEVIED || '|' || ADMINFEELEVIED || '|' || TOTALTAXBILL || '|' || ORIGTAXLEVIED || "
                          "'|' || ORIGADMINFEE || '|' || ORIGTOTALBILL"),
            "205.4900|2.0500|207.5400|195.0000|1.9500|196.9500,0.0000|5.0000|5.0000|0.0000|5.0000|5.0000");
  // The details, written as levied/original/paid, add up to the bill above. For 47-010-001, 180.49
  // + 25.00 gives the tax of 205.49, and the fee of 2.05 makes 207.54; the original amounts are
  // 170.00 + 25.00 = 195.00, and 196.95 with 1.95.
  EXPECT_EQ(Value("select list(R, ',') from (select PARCELNBR || ':' || TAXNUMBER || '=' || TAXLEVIED || '/' || "
                  "ORIGINALLEVY || '/' || TAXPAID R from IMP_TDET order by PARCELNBR, TAXNUMBER)"),
            "47-010-001:CNTY=180.4900/170.0000/98.2000,47-010-001:FEE01=2.0500/1.9500/1.8000,"
            "47-010-001:LIB=25.0000/25.0000/0.0000,47-010-002:FEE01=5.0000/5.0000/0.0000");
  EXPECT_EQ(Staged("IMP_LEGAL", "LINENBR || ':' || LEGALDESCRIPTION"), "1:LOT 1 ALDEN PLAT,2:EXC N 10 FT")
      << "two descriptions, lines 1 and 2 in their order";
  // Staged contacts carry negative numbers that start at -1 again for the next parcel, so
  // descending order puts the owner before the address contact. The address contact has no last
  // name, hence the coalesce.
  EXPECT_EQ(Value("select list(R, ',') from (select PARCELNBR || ':' || CATEGORY || ':' || CONTACTID || ':' || "
                  "coalesce(LASTNAME, '') R from IMP_CONTACT order by PARCELNBR, CONTACTID desc)"),
            "47-010-001:OWNER:-1:O'BRIEN & SONS,47-010-001:ADDR:-2:,47-010-002:OWNER:-1:MILLER");
  // SORTNAME goes without coalesce. The address contact still appears with nothing after its
  // colon, so its sort name is an empty text; a null would make LIST leave the row out.
  EXPECT_EQ(Value("select list(R, ',') from (select PARCELNBR || ':' || CATEGORY || ':' || SORTNAME R "
                  "from IMP_CONTACT order by PARCELNBR, CONTACTID desc)"),
            "47-010-001:OWNER:O'BRIEN & SONS,47-010-001:ADDR:,47-010-002:OWNER:MILLER ANN")
      << "the file has no sort names: they are worked out from the names";
}

TEST_F(XmlImportTest, TheFileLoadsItsConfigurationAndParcels) {
  DeliverXml();
  Commit("insert into TAXESEXEMPTIONS (TAXEXEMPTIONID, TAXEXEMPTIONCODE, DESCRIPTION) values (0, 'NONE', 'None')");
  // Parse is not called here: the importer is made and configured by hand, and LoadAll takes it
  // from there through staging and load.
  TVNSCustomImportBills& importer = NewImporter(kMavrel, Source);
  Configure(importer);
  std::string names;
  std::string contents;
  // The configuration is loaded from within LoadAll through this callback. A failing ASSERT_EQ
  // leaves just the lambda, so LoadAll goes on, but the failure is still recorded for the test.
  ASSERT_TRUE(LoadAll(importer, names, contents, [&] {
    importer.ImportConfigData();
    ASSERT_EQ(importer.Errors, 0) << Logged().front();
  }));
  EXPECT_EQ(names, "W24-U010.xml");
  EXPECT_EQ(contents, "XML Data");
  // LIST has no ordering of its own, so the rows are drawn from an inner select that is already
  // sorted. The later lists with several rows do the same.
  EXPECT_EQ(Value("select list(PROPERTYCLASS || ':' || CLASSDESC || ':' || TAXROLLCODE, ',') from "
                  "(select * from CLASSES order by 1)"),
            "201:COMMERCIAL:ADV,351:IFT INDUSTRIAL:IFT");
  EXPECT_EQ(Value("select LEVYXNAME || '|' || LEVYXMETHOD from LEVYXCODES where LEVYXCODE = 'RZN79'"),
            "RENAISSANCE ZONE 79|RENZN");
  // LIB is the flat levy: its rate of 25.0000 goes with district LIB'X, and 25.0000 is also what
  // was staged for 47-010-001, which has that district. The other two levies show a flat rate of
  // 0.
  EXPECT_EQ(
      Value("select list(UITAXCODE || ':' || CALCULATIONMETHOD || ':' || coalesce(FLATRATE, 0) || ':' || PENALTYYN || "
            "INTERESTYN || ':' || coalesce(DISTRICTFORMULTIPLIER, ''), ',') from (select * from TAXES where "
            "TAXPERIOD = 'W24' and UITAXCODE in ('CNTY', 'LIB', 'FEE01') order by UITAXCODE)"),
      "CNTY:M:0.0000:YY:,FEE01:A:0.0000:YY:,LIB:F:25.0000:YY:LIB'X");
  // A quote inside an SQL text is written twice, so 'LIB''X' looks for LIB'X.
  EXPECT_EQ(Value("select DESCRIPTION from DISTRICTCODES where DISTRICTCODE = 'LIB''X'"), "LIB'X")
      << "a district code holding a quote loads unchanged";
  EXPECT_EQ(Value("select list(d.CATEGORY || '=' || d.DISTRICTCODE || d.INCLUDEOREXCLUDE || ':' || d.UITAXCODE) from "
                  "QV_TAXESDISTRICTS d join TAXES t on t.TAXID = d.TAXID where t.UITAXCODE = 'CNTY'"),
            "SCHOOL=33020I:CNTY");
  EXPECT_EQ(Value("select list(r.BEGINPARCELNBR || '..' || r.ENDPARCELNBR || r.INCLUDEOREXCLUDE) from "
                  "QV_TAXESPARCELRANGES r join TAXES t on t.TAXID = r.TAXID where t.UITAXCODE = 'CNTY'"),
            "47-010-001..47-010-999I");
  EXPECT_EQ(Value("select MINADMINFEE || '|' || BEGININTERESTDATE || '|' || SENDPAYMENTTO_1 || '|' || "
                  "coalesce(ADMINTAXACCOUNTNBR, '') || '|' || ADMINFEETAXID from TAXUNITCONTROL where TAXPERIOD = "
                  "'W24' and TAXUNIT = '010'"),
            "2.5000|2025-03-01|ALDEN TOWNSHIP TREASURER||900")
      << "the accounts and the fee levy stay the database's";
  EXPECT_EQ(Value("select list(MESSAGETYPE || '=' || cast(TEXT as varchar(80))) from VIEW_TAXES_TAXBILLMESSAGE"),
            "GEN=PAY BY FEBRUARY 14");

  // These are the ten districts that staging keeps in SPECIALDIST1 to SPECIALDIST10. The lowest
  // and highest codes, D1 and LIB'X, are those staged first and last, so both ends of the list
  // came through.
  EXPECT_EQ(Value("select count(*) || '|' || min(DISTRICTCODE) || '|' || max(DISTRICTCODE) from PARCELDISTRICTS "
                  "where PARCELNBR = '47-010-001'"),
            "10|D1|LIB'X");
  EXPECT_EQ(Value("select list(TIFACODE || '=' || BASEVALUE) from PARCELTIFAS"), "DDA1=30000");
  EXPECT_EQ(Value("select list(CERTIFICATETYPE || '|' || CERTIFICATENBR || '|' || BASEYEAR || '|' || "
                  "EXPIRATIONYEAR) from PARCELIFTCFTS"),
            "IFT-N|2001-123|2001|2005");
  // The staged entry RZN79=2079=I=2010=RENZN is taken apart into code, variable and start year.
  // The staged entry of XNPHP has nothing in the place of the year, and that is loaded as 0.
  EXPECT_EQ(Value("select list(LEVYXCODE || '=' || LEVYXVAR || '=' || STARTTAXYEAR, ',') from (select * from "
                  "PARCELLEVYXS order by 1, 2)"),
            "RZN79=2079=2010,XNPHP=0=0");
  // The two staged lines end up as one text, joined by a carriage return and line feed in their
  // staged order.
  EXPECT_EQ(LoadedLegal("47-010-001"), "LOT 1 ALDEN PLAT\r\nEXC N 10 FT");
  EXPECT_EQ(Value("select list(c.CATEGORYCODE || ':' || q.LASTNAME, ',') from (select * from PARCELCONTACTS where "
                  "PARCELNBR = '47-010-001' order by CATEGORYCODE) c join QV_CONTACTS q on q.CONTACTID = c.CONTACTID"),
            "ADDR:,OWNER:O'BRIEN & SONS");
  // The sort names worked out during staging must reach the parcel and its bill alike, so both
  // columns are read side by side.
  EXPECT_EQ(Value("select list(p.PARCELNBR || ':' || p.OWNERSORTNAME || '|' || b.OWNERSORTNAME, ',') from (select * "
                  "from PARCELS order by PARCELNBR) p join TAXBILLS b on b.PARCELNBR = p.PARCELNBR"),
            "47-010-001:O'BRIEN & SONS|O'BRIEN & SONS,47-010-002:MILLER ANN|MILLER ANN");
  // Bill number, deferral, prior amount due and original exemption are the values seen in staging
  // above: 17, Y, 12.3400 and 13.
  EXPECT_EQ(Value("select TAXBILLNBR || '|' || DEFERREDYN || '|' || PRIORYRDTDUE || '|' || TAXEXEMPTIONID_ORIGINAL "
                  "from TAXBILLS where PARCELNBR = '47-010-001'"),
            "17|Y|12.3400|13");
  EXPECT_EQ(LoadedLevies("47-010-001"), "LIB=25.0000,FEE01=2.0500,CNTY=180.4900");
  EXPECT_EQ(LoadedLevies("47-010-002"), "FEE01=5.0000");
}

// A configuration the database cannot take whole is refused whole: an
// unknown period, or a text ISO-8859-1 cannot hold (never stored as "?").
TEST_F(XmlImportTest, AnUnknownPeriodOrAnUnstorableTextLoadsNoConfigurationButItsParcelsParse) {
  // A case swaps one piece of the good file for a bad one and names the single log entry that must
  // result.
  const struct {
    const char* what;
    const char* from;
    const char* to;
    // In the second case COMMERCIAL and its blank take 11 characters, so the added character
    // (\xE2\x82\xAC in UTF-8, which is U+20AC) is reported at position 12, counted from 1.
    const char* logged;
  } cases[] = {
      {"an unknown period", "<taxperiod>W24</taxperiod>", "<taxperiod>X99</taxperiod>",
       "E|XML: Taxperiod not known in W24-U010.xml"},
      {"a class description beyond ISO-8859-1", "<classdesc>COMMERCIAL</classdesc>",
       "<classdesc>COMMERCIAL \xE2\x82\xAC</classdesc>",
       "E|XML: classdesc: The character U+20AC at position 12 cannot be stored: the database keeps ISO-8859-1 "
       "(Latin-1) text only in W24-U010.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The piece has to occur in the file: if find came back empty-handed, replace would throw
    // std::out_of_range. Just the first occurrence is changed.
    DeliverXml([&](std::string& text) { text.replace(text.find(c.from), std::string(c.from).size(), c.to); });
    TVNSCustomImportBills& importer = Parse(kMavrel, Configure);
    // Counted within the importer's own batch, so rows that the other case staged cannot make up
    // the number.
    EXPECT_EQ(Count("IMP_TSUM where BATCHID = " + std::to_string(importer.BatchID)), 2) << "the parcels are parsed";
    importer.ImportConfigData();
    EXPECT_EQ(importer.Errors, 1);
    EXPECT_EQ(Logged(), std::vector<std::string>{c.logged});
    // Class 351 is untouched by either change and loads in the test above, so its absence shows
    // that the good entries are turned away along with the bad one.
    EXPECT_EQ(Count("CLASSES where PROPERTYCLASS = '351'"), 0) << "nothing of the file's configuration";
  }
}

TEST_F(XmlImportTest, AFileCutOffIsRefusedByLine) {
  // The cut falls 200 characters after the start of the first parcel, so the elements around it
  // are never closed and the text is not well-formed XML.
  DeliverXml([](std::string& text) { text.resize(text.find("<parcel>") + 200); });
  TVNSCustomImportBills& importer = Parse(kMavrel, Configure);
  EXPECT_GT(importer.Errors, 0);
  const std::vector<std::string> logged = Logged();
  ASSERT_FALSE(logged.empty());
  EXPECT_NE(logged.front().find("line"), std::string::npos) << logged.front();
  // The parcel begun before the cut must leave nothing behind either, neither its summary nor its
  // contacts.
  EXPECT_EQ(Count("IMP_TSUM"), 0);
  EXPECT_EQ(Count("IMP_CONTACT"), 0);
}

// The export fixture's unit 010 with a scope and range of its levy, a
// control row with a message, and the parcel's legal description,
// district, TIFA, certificate and levy exemption.
class XmlRoundTripTest : public CountyImportTest {
 protected:
  // Calls TaxRulesDatabaseTest::SetUp and so passes over the SetUp of its direct base. The INI
  // file name and the delivery folder therefore have to be set here.
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    InitializeINIFilename(ParserINIFilename());
    // The slash at the end is needed because file names are appended to Source as they are.
    Source = Folder().Path() + "/delivery/";
    std::filesystem::create_directories(Source);
    Db().ExecuteImmediate(ExportFixtureSql);
    // The statements run in this order because later rows build on earlier ones: the TIFA and levy
    // exemption codes come before the parcel rows that use them, and message 3 before the row that
    // gives it to the unit. Levies belong to the export fixture, so their TAXID is selected by
    // code and not written out.
    for (const char* sql :
         {"insert into TAXUNITS (TAXUNIT, UNITNAME, SUMMERSETTLEMENTYN) values ('010', 'EAST TOWNSHIP', 'N')",
          "insert into CLASSES (PROPERTYCLASS, CLASSDESC, RETIREDYN) values ('201', 'COMMERCIAL', 'N')",
          "insert into TIFAS (TIFACODE, DESCRIPTION) values ('DDA1', 'DOWNTOWN')",
          "insert into LEVYXCODES (LEVYXCODE, LEVYXNAME, LEVYXVARDEFAULT, LEVYXVARTYPE, COMMENTS, "
          "DEFAULTSTARTTAXYEAR, LEVYXMETHOD) values ('RZN79', 'ZONE 79', 2079, 'I', '', 2010, 'RENZN')",
          "insert into QV_TAXESDISTRICTS (RECORDID, TAXID, DISTRICTCODE, INCLUDEOREXCLUDE, CATEGORY) select 0, "
          "TAXID, '33020', 'I', 'SCH' from TAXES where UITAXCODE = 'CNTY'",
          "insert into QV_TAXESPARCELRANGES (RECORDID, TAXID, BEGINPARCELNBR, ENDPARCELNBR, INCLUDEOREXCLUDE) "
          "select 0, TAXID, '47-010-001', '47-010-999', 'E' from TAXES where UITAXCODE = 'CNTY'",
          "insert into TAXUNITCONTROL (RECORDID, TAXPERIOD, TAXUNIT, ADMINFEETAXID, ADMINFEERATE, SENDPAYMENTTO_1, "
          "SENDPAYMENTTO_2, SENDPAYMENTTO_3, SENDPAYMENTTO_4, CALCBILLSDATE, SETTLEMENTIMPORTDATE, "
          "SETTLEMENTFINALIZEDDATE, ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR, ADMININTACCOUNTNBR, "
          "OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR, COLLECTAUTHDATE) "
          "select 0, 'W24', '010', TAXID, 1, 'EAST TOWNSHIP', '', '', '', '2024-11-20', '1899-12-30', "
          "'1899-12-30', '', '', '', '', '', '', '', '2025-02-01' from TAXES where UITAXCODE = 'FEE'",
          "insert into TAXBILLMESSAGES (MESSAGEID, TAXPERIOD, MESSAGETYPE, TEXT) values (3, 'W24', 'GEN', 'PAY')",
          "insert into TAXUNITMESSAGES (RECORDID, MESSAGEID, TAXUNIT) values (0, 3, '010')",
          "insert into PARCELLEGALS (PARCELNBR, ASOFDATE, TEXT) values ('47-010-001', '2023-01-01', 'LOT 1')",
          "insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values ('47-010-001', "
          "'FIRE1', 1)",
          "insert into PARCELTIFAS (PARCELNBR, TIFACODE, BASEVALUE) values ('47-010-001', 'DDA1', 30000)",
          "insert into PARCELIFTCFTS (RECORDID, PARCELNBR, CERTIFICATETYPE, BASEVALUE, CERTIFICATENBR, BASEYEAR, "
          "COMMENTS, EXPIRATIONYEAR) values (0, '47-010-001', 'IFT-N', 12000, '2001-123', 2001, '', 2005)",
          "insert into PARCELLEVYXS (PARCELNBR, LEVYXCODE, LEVYXVAR, LEVYXVARTYPE, STARTTAXYEAR) values "
          "('47-010-001', 'RZN79', 2079, 'I', 2010)"})
      Commit(sql);
  }

  // The file of unit 010 in W24 with every data set.
  std::string Export(const std::string& fileName) {
    // A new exporter for each call, with no RemapSQL: the levies go out under their own codes, and
    // the second export can be compared with the first.
    TVNSXMLExporter exporter;
    exporter.Database = &Db();
    exporter.Taxperiod = "W24";
    exporter.TaxUnitVillage.SetTaxunit("010");
    exporter.DataSets = TVNSXMLExporter::AllDataSets();
    exporter.FileName = fileName;
    EXPECT_TRUE(exporter.DoExport());
    std::ifstream in(fileName, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

  // An element's subtree as text: keys (id attributes), audit stamps and
  // what a load makes anew left out.
  static std::string Canonical(TXmlNode node) {
    static const std::set<std::string> skipped = {"lasteditdate",  "lastedituser",  "uniqueid", "createdate",
                                                  "purchasedate",  "appraisaldate", "values",   "bankcode",
                                                  "tbillsortname", "asofdate"};
    // Works from the node down through its children. Attributes are not read, and text is taken
    // from elements without children alone, so <a id="3"><b>1</b></a> gives <a><b>1</b> and </a>
    // on two lines. The skip list is applied to children, not to the node the call starts with.
    std::string text = "<" + node.Name() + ">";
    const std::vector<TXmlNode> children = node.Children();
    if (children.empty()) text += node.Value();
    for (const TXmlNode child : children)
      if (!skipped.count(child.Name())) text += Canonical(child);
    return text + "</" + node.Name() + ">\n";
  }
  static std::string Section(const std::string& file, const std::vector<std::string>& path) {
    TXmlDocument document;
    document.LoadFromText(file);
    TXmlNode node = document.Root();
    // Follows the first child of each name, so a path through parcel compares the first parcel,
    // here 47-010-001.
    for (const std::string& step : path) node = node.FirstChild(step);
    return Canonical(node);
  }
};

TEST_F(XmlRoundTripTest, TheExportedFileLoadsIntoAFreshDatabaseAsItWas) {
  // The first export has to be taken before the tables are emptied, and it goes straight into the
  // delivery folder as the file to load. The deletes below start with rows that depend on others:
  // bill details before bills, and parcels after the tables that hang on them.
  const std::string before = Export(Source + "W24-U010.xml");
  // A database with the period and the unit only.
  for (const char* table : {"TAXBILLDETAILS",
                            "TAXBILLS",
                            "PARCELCONTACTS",
                            "QV_CONTACTS",
                            "PARCELLEGALS",
                            "PARCELDISTRICTS",
                            "PARCELTIFAS",
                            "PARCELIFTCFTS",
                            "PARCELLEVYXS",
                            "PARCELVALUES",
                            "PARCELS",
                            "TAXUNITMESSAGES",
                            "TAXBILLMESSAGES",
                            "TAXUNITCONTROL",
                            "QV_TAXESDISTRICTS",
                            "QV_TAXESPARCELRANGES",
                            "TAXES",
                            "CLASSES",
                            "TIFAS",
                            "LEVYXCODES"})
    Commit(std::string("delete from ") + table);
  TVNSCustomImportBills& importer = NewImporter(kMavrel, Source);
  // With this set, the unit's control row, deleted above, is to come back from the file; it is
  // compared as part of the taxperiod section.
  importer.UpdateUnitControl = true;
  std::string names;
  std::string contents;
  ASSERT_TRUE(LoadAll(importer, names, contents, [&] {
    importer.ImportConfigData();
    ASSERT_EQ(importer.Errors, 0) << Logged().front();
  }));
  // Written to another folder so that the delivered file stays as it was. Nothing in this test
  // creates that folder, so the export has to.
  const std::string after = Export(Folder().Path() + "/again/W24-U010.xml");
  for (const char* held : {"<levy_current>180.49</levy_current>", "<certificatenbr>2001-123</certificatenbr>",
                           "<districtcode>FIRE1</districtcode>", "<levyxcode>RZN79</levyxcode>", "<text>PAY</text>",
                           "<endparcelnbr>47-010-999</endparcelnbr>", "<text>LOT 1</text>"})
    EXPECT_NE(after.find(held), std::string::npos) << held;
  // Two empty sections would be equal as well, so the values looked up above first prove that the
  // second export holds the data. The sections are then compared without keys, because the loaded
  // rows may get new ones.
  for (const std::vector<std::string>& path :
       std::vector<std::vector<std::string>>{{"systemconfiguration"},
                                             {"taxperiod"},
                                             {"taxunit", "parcels", "parcel", "contacts"},
                                             {"taxunit", "parcels", "parcel", "propertydescriptions"},
                                             {"taxunit", "parcels", "parcel", "districts"},
                                             {"taxunit", "parcels", "parcel", "tifas"},
                                             {"taxunit", "parcels", "parcel", "certificates"},
                                             {"taxunit", "parcels", "parcel", "levyexemptions"},
                                             {"taxunit", "parcels", "parcel", "bills"}})
    EXPECT_EQ(Section(after, path), Section(before, path)) << path.back();
}

}  // namespace
