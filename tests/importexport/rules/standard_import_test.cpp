/*
 * Loads tax roll deliveries into a test database and checks what arrives. A delivery is a folder
 * of fixed-width files for summaries (TSUM), levies (TDET) and legal texts (LEGAL), named for the
 * period and the unit or village. The importer parses them into IMP_ tables under a batch, and
 * ImportData turns that batch into parcels, contacts and bills; ValidateData can run in between
 * and writes no bills. Messages go to the event log, from which Logged reads them back. Tests use
 * stored files or build lines with Tsum, Tdet and Legal.
 */
#include "importexport/rules/standard/qor_county_import_bills.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "county_import_fixture.h"
#include "data/storage/storage.h"
#include "foundation/services/database/firebird_statement_executor.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/string_list.h"
#include "importexport/rules/engine/import_texts.h"
#include "importexport/rules/importer/importer_registry.h"
#include "importexport/rules/standard/standard_readers.h"
#include "importexport/rules/standard/standard_records.h"
#include "importexport/rules/taxroll/load_queries.h"
#include "importexport/rules/zipextract/delivery_unpacker.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/lookups/program_files.h"
#include "taxrules/rules/names/parser_ini_cache.h"

namespace {

std::string StandardFixtures() {
  return std::string(TAX_FIXTURES_DIR) + "/import/standard/";
}

// Period W24 with the levies of the worked example, unit 010 that combines
// special assessments, and its control row.
class StandardImportTest : public TaxRulesDatabaseTest {
 protected:
  // The base class has to be up first, since Commit needs its database. Source ends in a slash
  // because file names are appended to it directly.
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    InitializeINIFilename(ParserINIFilename());
    for (const std::string& sql : W24Unit010Sql(WorkedExampleLevies)) Commit(sql);
    Source = Folder().Path() + "/delivery/";
    std::filesystem::create_directories(Source);
  }
  void TearDown() override {
    Importer.reset();
    TaxRulesDatabaseTest::TearDown();
  }

  // Builds an importer of the given type for a full load of W24, unit 010; tests for another unit
  // or a village change that on the result. The importer held before is destroyed, so references
  // from an earlier call may not be used again.
  TVNSCustomImportBills& NewImporter(int importType, const std::string& folder) {
    std::unique_ptr<TVNSCustomImporter> created = CreateImporter(importType, Store());
    Importer.reset(dynamic_cast<TVNSCustomImportBills*>(created.release()));
    SetFullLoadOfW24Unit010(*Importer);
    Importer->SetSourcePath(folder);
    return *Importer;
  }

  // Binary mode writes the CR LF as given. With no lines the file is still created, empty, which
  // is how the cases of empty files are made.
  void Deliver(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream file(Source + name, std::ios::binary);
    for (const std::string& line : lines) file << line << "\r\n";
  }

  // A query without a row gives a marker text, which can be told from a row holding an empty
  // string.
  std::string Value(const std::string& sql) { return Lookup(sql).value_or("<none>"); }
  int Count(const std::string& sql) { return std::stoi(Value("select count(*) from " + sql)); }

  std::vector<std::string> Logged() {
    std::vector<std::string> rows;
    db::Transaction reader(Db());
    db::Statement query(Db(),
                        "select ENTRY_TYPE || '|' || ENTRY_DESCRIPTION from SY_EVT_ENTRIES"
                        " where ENTRY_PROCESS = :P and ENTRY_TYPE <> 'I' order by ENTRY_ID",
                        &reader);
    query.ParamByName("P").SetString(Importer->LogProcessID);
    for (query.Execute(); !query.Eof(); query.Next()) rows.push_back(query.Fields(0).AsString());
    return rows;
  }

  // A summary line of a plain parcel, assessed at 1000 and with its tax amounts at zero. What the
  // caller passes in more is added last and has to win over the default of the same name, as with
  // TOTALTAXLEVIED, which is listed here as 0.00.
  static std::string Tsum(const std::string& parcel, std::vector<std::pair<std::string_view, std::string>> more = {}) {
    std::vector<std::pair<std::string_view, std::string>> values = {
        {"PARCEL", parcel},       {"OWNERNAME1", "SMITH JOHN"}, {"CURRENTCLASS", "201"}, {"ASSESSED", "1000"},
        {"PREVIOUSASMT", "0"},    {"HOMESTEADPCT", "0"},        {"HOMESTEAD", "0"},      {"EQUALIZEDVALUE", "1000"},
        {"TAXABLEVALUE", "1000"}, {"ORIGHOMESTEADPCT", "0"},    {"ORIGASSESSED", "0"},   {"ORIGEQUALIZED", "0"},
        {"ORIGTAXABLE", "0"},     {"ORIGHOMESTEAD", "0"}};
    for (const std::string_view amount :
         {"TOTALTAXLEVIED", "ADMINFEELEVIED", "TOTALTAXBILL", "TOTALMILLAGE", "TOTALTAXPAID", "ADMINFEEPAID",
          "TOTALTAXBILLPAID", "LASTTAXBILLPAID", "AMOUNTYETDUE", "TOTALPENALTYPAID", "TOTALINTERESTPAID",
          "ORIGTAXLEVIED", "ORIGADMINFEE", "ORIGTOTALBILL"})
      values.emplace_back(amount, "0.00");
    for (auto& value : more) values.push_back(std::move(value));
    return FormatFixedRecord(TsumRecord(), values);
  }
  // The levy goes into TAXLEVIED, TAXYETDUE and ORIGINALLEVY alike and TAXPAID is zero, so the
  // line describes a levy nobody has paid on yet.
  static std::string Tdet(const std::string& parcel, const std::string& code, const std::string& description,
                          const std::string& levy) {
    return FormatFixedRecord(TdetRecord(), {{"PARCEL", parcel},
                                            {"TAXNUMBER", code},
                                            {"TAXDESCRIPTION", description},
                                            {"MILLAGERATE", "0"},
                                            {"TAXLEVIED", levy},
                                            {"TAXPAID", "0.00"},
                                            {"NOTIMPORTED", "0.00"},
                                            {"TAXYETDUE", levy},
                                            {"ORIGINALLEVY", levy}});
  }
  static std::string Legal(const std::string& parcel, const std::string& number, const std::string& text) {
    return FormatFixedRecord(LegalRecord(), {{"PARCEL", parcel}, {"LINENBR", number}, {"LEGALDESCRIPTION", text}});
  }

  // Empties the delivery folder, then writes the files given.
  void DeliverOnly(const std::vector<std::pair<std::string, std::vector<std::string>>>& files) {
    // The folder is removed with its contents and has to exist again before Deliver runs, because
    // an ofstream creates no folders.
    std::filesystem::remove_all(Source);
    std::filesystem::create_directories(Source);
    for (const auto& [name, lines] : files) Deliver(name, lines);
  }
  // Village 011 of unit 010 with its W24 control row, and a one-parcel
  // delivery of its roll: the importer set to load it.
  TVNSCustomImportBills& Village011Importer() {
    Commit("insert into VILLAGES (VILLAGECODE, VILLAGENAME, TAXUNIT) values ('011', 'ALDEN VILLAGE', '010')");
    // The village's control row is the unit's with the column and its value exchanged. The lengths
    // 8 and 5 are those of TAXUNIT with its comma and of '010' with its quotes. If either text
    // were absent, find would give npos and replace would throw.
    std::string control = W24Unit010ControlSql();
    control.replace(control.find("TAXUNIT,"), 8, "VILLAGECODE,");
    control.replace(control.find("'010'"), 5, "'011'");
    Commit(control);
    DeliverOnly({{"TSUMW24.011", {Tsum("12-345-009")}}, {"TDETW24.011", {Tdet("12-345-009", "CNTY", "CNTY", "0.00")}}});
    TVNSCustomImportBills& village = NewImporter(10, Source);
    // NewImporter has set unit 010. It is emptied here so that the unit comes from the village
    // code, 011 giving 010.
    village.SetTaxunit("");
    village.SetVillagecode("011");
    return village;
  }
  // Adds up the four staging tables, so 0 shows that the batch has no row in any of them.
  int StagedRows(int32_t batch) {
    int rows = 0;
    for (const char* table : {"IMP_TSUM", "IMP_TDET", "IMP_LEGAL", "IMP_CONTACT"})
      rows += Count(std::string(table) + " where BATCHID = " + std::to_string(batch));
    return rows;
  }

  std::string Source;
  std::unique_ptr<TVNSCustomImportBills> Importer;
};

// Takes the stored delivery through finding, parsing, validating and importing. The staged rows
// are checked before the import, which empties IMP_TSUM, so that nothing could be read there
// afterwards.
TEST_F(StandardImportTest, TheStandardFilesLoadRowByRow) {
  Commit(W24Unit010ControlSql());
  TVNSCustomImportBills& importer = NewImporter(10, StandardFixtures());
  // The two lists run in parallel: contents gives the first and last parcel of the file at the
  // same place in names.
  TStringList names;
  TStringList contents;
  importer.FindImportableFiles(names, nullptr, false, &contents);
  EXPECT_EQ(names.Text(), "TSUMW24.010\r\nTDETW24.010\r\nLEGALW24.010\r\n");
  EXPECT_EQ(contents.Text(), "12-345-001 .. 12-345-003\r\n12-345-001 .. 12-345-002\r\n12-345-001 .. 12-345-003\r\n");

  importer.AddUpdateBatch();
  importer.ParseFiles();
  // Combining two levy lines is a warning, so Errors stays 0. The 90.5 reported here is found
  // again below as a single bill detail of 12-345-002.
  EXPECT_EQ(Logged(), std::vector<std::string>{
                          "W|TDETW24, line 7: 12-345-002 Duplicate Special Combined: - Tax Code: DRAIN Total=$90.5"});
  EXPECT_EQ(importer.Errors, 0);
  const std::string batch = std::to_string(importer.BatchID);
  // The staged rows of the edge cases: equalization factor, street numbers, addresses taken over.
  EXPECT_EQ(Value("select list(PARCELNBR || '=' || RZFACTOR || '/' || PROPERTYSTATE || '/' || PROPERTYZIPCODE || '/'"
                  " || TBILLZIPCODE, ',') from (select * from IMP_TSUM where BATCHID = " +
                  batch + " order by PARCELNBR)"),
            "12-345-001=1.000000000000000/MI/48901/48901,12-345-002=1.000000000000000/MI/48864/48842,"
            "12-345-003=1.000000000000000///48854");
  // 12-345-003 shows an address without a number: STREETNUMBER stays empty and the 52 of HIGHWAY
  // 52 remains part of the street name.
  EXPECT_EQ(Value("select list(PARCELNBR || ':' || CATEGORY || ':' || STREETNUMBER || ':' || STREETNAME || ':' || "
                  "CITY || ':' || STATE, ',') from (select * from IMP_CONTACT where BATCHID = " +
                  batch + " and CATEGORY = 'ADDR' order by PARCELNBR)"),
            "12-345-001:ADDR:123:MAIN ST:LANSING:MI,12-345-002:ADDR:45:OAK AVE:OKEMOS:MI,12-345-003:ADDR::HIGHWAY "
            "52:DANSVILLE:");

  importer.ValidateData();
  EXPECT_EQ(importer.Errors, 0) << Logged().front();
  EXPECT_EQ(Count("TAXBILLS"), 0);
  importer.ImportData();
  EXPECT_EQ(importer.Errors, 0);

  EXPECT_EQ(Value("select list(PARCELNBR || '/' || PROPERTYCLASS || '/' || SCHOOLDISTRICT, ',') from "
                  "(select * from PARCELS order by PARCELNBR)"),
            "12-345-001/201/33010,12-345-002/201/33010,12-345-003/201/33010");
  // 40 percent of 83217 is 33286.8; the homestead value is expected without the fraction, as
  // 33286.
  EXPECT_EQ(Value("select TAXABLE || '/' || HOMESTEADPERCENT || '/' || HOMESTEAD from PARCELVALUES "
                  "where PARCELNBR = '12-345-001' and TAXYEAR = 2024"),
            "83217/40.0000/33286");
  EXPECT_EQ(Value("select list(c.CATEGORYCODE || ':' || q.LASTNAME, ',') from (select * from PARCELCONTACTS "
                  "where PARCELNBR = '12-345-001' order by CATEGORYCODE) c join QV_CONTACTS q "
                  "on q.CONTACTID = c.CONTACTID"),
            "ADDR:,OWNER:SMITH JOHN,TBILL:SMITH JOHN");
  // The sort names the pay list shows and searches: on the contacts, the parcels and their bills.
  EXPECT_EQ(Value("select list(c.CATEGORYCODE || ':' || q.SORTNAME, ',') from (select * from PARCELCONTACTS "
                  "where PARCELNBR = '12-345-001' order by CATEGORYCODE) c join QV_CONTACTS q "
                  "on q.CONTACTID = c.CONTACTID"),
            "ADDR:,OWNER:SMITH JOHN,TBILL:SMITH JOHN");
  EXPECT_EQ(Value("select list(p.PARCELNBR || ':' || p.OWNERSORTNAME || '/' || p.TBILLSORTNAME || '|' || "
                  "b.OWNERSORTNAME || '/' || b.TBILLSORTNAME, ',') from (select * from PARCELS order by PARCELNBR) p "
                  "join TAXBILLS b on b.PARCELNBR = p.PARCELNBR"),
            "12-345-001:SMITH JOHN/SMITH JOHN|SMITH JOHN/SMITH JOHN,12-345-002:DOE JANE/DOE JANE|DOE JANE/DOE JANE,"
            "12-345-003:ROE RICHARD/ROE RICHARD|ROE RICHARD/ROE RICHARD");
  EXPECT_EQ(Value("select cast(TEXT as varchar(80)) from PARCELLEGALS where PARCELNBR = '12-345-001'"),
            "LOT 14 ASSESSORS PLAT NO 3\r\nEXC N 10 FT");
  // The five levies add up to 1411.95, the total that the preview and the sample roll are checked
  // against for the same parcel.
  EXPECT_EQ(Value("select list(t.UITAXCODE || '=' || d.LEVY_CURRENT, ',') from (select * from TAXBILLDETAILS "
                  "where PARCELNBR = '12-345-001' order by TAXID) d join TAXES t on t.TAXID = d.TAXID"),
            "CNTY=375.5000,SCHOP=898.7600,TWP=79.1600,DRAIN=45.0000,FEE=13.5300");
  EXPECT_EQ(Value("select LEVY_CURRENT from TAXBILLDETAILS where PARCELNBR = '12-345-002' and TAXID = 104"), "90.5");
  // The batch row stays, with status F, while the staged summary rows are gone.
  EXPECT_EQ(Value("select STATUS from IMP_BATCH where BATCHID = " + batch), "F");
  EXPECT_EQ(Count("IMP_TSUM"), 0);
}

// Wipes the sort names of a loaded roll and runs the schema script that restores them. The script
// has to fill empty names and leave given ones, so ROE R stays on its parcel. The bill of that
// parcel gets ROE RICHARD all the same, which shows that bill names are not copied from the
// parcel.
TEST_F(StandardImportTest, ADatabaseLoadedWithoutSortNamesGetsThemBack) {
  Commit(W24Unit010ControlSql());
  TVNSCustomImportBills& importer = NewImporter(10, StandardFixtures());
  importer.AddUpdateBatch();
  importer.ParseFiles();
  importer.ImportData();
  ASSERT_EQ(importer.Errors, 0);
  // As an import left them before the contacts carried their sort names; one name a clerk gave stays.
  Commit("update QV_CONTACTS set SORTNAME = ''");
  Commit("update PARCELS set OWNERSORTNAME = iif(PARCELNBR = '12-345-003', 'ROE R', ''), TBILLSORTNAME = ''");
  Commit("update TAXBILLS set OWNERSORTNAME = '', TBILLSORTNAME = ''");
  ExecuteSqlScript(Db(), std::string(TAX_FIXTURES_DIR) + "/../../schema/tax/149-imported-sort-names.sql");
  Db().DefaultTransaction().Commit();
  EXPECT_EQ(Value("select list(c.CATEGORYCODE || ':' || q.SORTNAME, ',') from (select * from PARCELCONTACTS "
                  "where PARCELNBR = '12-345-001' order by CATEGORYCODE) c join QV_CONTACTS q "
                  "on q.CONTACTID = c.CONTACTID"),
            "ADDR:,OWNER:SMITH JOHN,TBILL:SMITH JOHN");
  EXPECT_EQ(Value("select list(p.PARCELNBR || ':' || p.OWNERSORTNAME || '/' || p.TBILLSORTNAME || '|' || "
                  "b.OWNERSORTNAME || '/' || b.TBILLSORTNAME, ',') from (select * from PARCELS order by PARCELNBR) p "
                  "join TAXBILLS b on b.PARCELNBR = p.PARCELNBR"),
            "12-345-001:SMITH JOHN/SMITH JOHN|SMITH JOHN/SMITH JOHN,12-345-002:DOE JANE/DOE JANE|DOE JANE/DOE JANE,"
            "12-345-003:ROE R/ROE RICHARD|ROE RICHARD/ROE RICHARD");
}

TEST_F(StandardImportTest, RecordEdgeCases) {
  struct Case {
    const char* what;
    std::vector<std::string> tsum;
    std::vector<std::string> tdet;
    bool combine;
    std::vector<std::string> logged;
  };
  // Two lines of one levy are combined when their descriptions agree, the unit combines special
  // assessments and the code is one. Three of the cases each miss one of these conditions, and the
  // second line is refused instead of added. In the first case the broken line is 4 + 20 + 5 = 29
  // characters long and so ends within the owner name.
  const Case cases[] = {
      {"a short line",
       {Tsum("12-1"), "12-2                    SHORT"},
       {Tdet("12-1", "CNTY", "COUNTY", "1.00")},
       true,
       {"E|TSUMW24, line 2: Unexpected data layout on line - cannot process (Details: the line has 29 characters, "
        "its record 637; it ends before the end of OWNERNAME1)"}},
      {"another description",
       {Tsum("12-1")},
       {Tdet("12-1", "DRAIN", "DRAIN A", "45.25"), Tdet("12-1", "DRAIN", "DRAIN B", "45.25")},
       true,
       {"E|TDETW24, line 2:  (  line: 2)"}},
      {"a unit that does not combine",
       {Tsum("12-1")},
       {Tdet("12-1", "DRAIN", "DRAIN A", "45.25"), Tdet("12-1", "DRAIN", "DRAIN A", "45.25")},
       false,
       {"E|TDETW24, line 2: 12-1 Duplicate not combined, Combine Specials Disabled  ( Tax Code: DRAIN "
        "Total=$45.25  (  line: 2))"}},
      {"not a special assessment",
       {Tsum("12-1")},
       {Tdet("12-1", "CNTY", "COUNTY", "1.00"), Tdet("12-1", "CNTY", "COUNTY", "1.00")},
       true,
       {"E|TDETW24, line 2: 12-1 Duplicate not combined, not a special assessment  ( Tax Code: CNTY Total=$1  "
        "(  line: 2))"}},
      {"a malformed amount",
       {Tsum("12-1"), Tsum("12-2")},
       {Tdet("12-1", "CNTY", "COUNTY", "1.00"), Tdet("12-2", "CNTY", "COUNTY", "1.00"),
        Tdet("12-2", "TWP", "TOWNSHIP", "12,34.5x")},
       true,
       {"E|TDETW24, line 3: Unexpected data layout on line - cannot process (Details: TAXLEVIED: '12,34.5x' is not a "
        "valid floating point value)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a where clause the setting changes for every tax unit; it is committed before the
    // importer that works by it is created.
    Commit(std::string("update TAXUNITS set COMBINESPECSYN = '") + (c.combine ? "Y" : "N") + "'");
    std::filesystem::remove_all(Source);
    std::filesystem::create_directories(Source);
    Deliver("TSUMW24.010", c.tsum);
    Deliver("TDETW24.010", c.tdet);
    TVNSCustomImportBills& importer = NewImporter(10, Source);
    importer.AddUpdateBatch();
    importer.ParseFiles();
    EXPECT_EQ(Logged(), c.logged);
    // Searching backwards from position 0 tests for a prefix; front() needs each case to list at
    // least one entry. A refusal in the summary file costs one row of IMP_TSUM: the short line
    // leaves 2 - 1 = 1, while the malformed levy amount leaves both summaries staged.
    const bool summaryRefused = c.logged.front().rfind("E|TSUMW24,", 0) == 0;
    EXPECT_EQ(Count("IMP_TSUM where BATCHID = " + std::to_string(importer.BatchID)),
              static_cast<int>(c.tsum.size()) - (summaryRefused ? 1 : 0))
        << "the lines not refused are staged";
  }
  EXPECT_EQ(Count("TAXBILLS"), 0);
}

// A delivery that lacks a file, or whose file is empty, is refused whole
// before anything is staged; a line the load would lose data from is
// refused alone, naming its file and line, and the other lines are staged.
TEST_F(StandardImportTest, ADeliveryWithAHoleIsRefusedWholeAndABrokenLineAlone) {
  const std::vector<std::string> tsum = {Tsum("12-1"), Tsum("12-2")};
  const std::vector<std::string> tdet = {Tdet("12-1", "CNTY", "COUNTY", "1.00"),
                                         Tdet("12-2", "CNTY", "COUNTY", "2.00")};
  const std::vector<std::string> legal = {Legal("12-1", "1", "LOT 1"), Legal("12-2", "1", "LOT 2")};
  const std::string refused = "Unexpected data layout on line - cannot process (Details: ";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::vector<std::string>>> files;
    std::vector<std::string> logged;
    std::array<int, 3> staged;  // summary, levy and legal rows
  };
  // The first four cases are refused whole, the later refusals are of single lines. A levy line
  // cut at 75 of 140 characters ends within TAXLEVIED, so its amount cannot be relied on. A legal
  // line with an X after its 79 characters is read up to the record's end. For the name with a NUL
  // the length 8 is passed, because the literal would otherwise end after DOE; the name begins at
  // position 25, which puts the NUL at 28.
  const Case cases[] = {
      {"no summary file",
       {{"TDETW24.010", tdet}, {"LEGALW24.010", legal}},
       {"E|The delivery has no file TSUMW24.010; nothing was staged"},
       {0, 0, 0}},
      {"no levy file",
       {{"TSUMW24.010", tsum}, {"LEGALW24.010", legal}},
       {"E|The delivery has no file TDETW24.010; nothing was staged"},
       {0, 0, 0}},
      {"an empty summary file",
       {{"TSUMW24.010", {}}, {"TDETW24.010", tdet}, {"LEGALW24.010", legal}},
       {"E|The file TSUMW24.010 is empty; nothing was staged"},
       {0, 0, 0}},
      {"an empty levy file",
       {{"TSUMW24.010", tsum}, {"TDETW24.010", {}}, {"LEGALW24.010", legal}},
       {"E|The file TDETW24.010 is empty; nothing was staged"},
       {0, 0, 0}},
      {"a levy line of a parcel without a summary",
       {{"TSUMW24.010", tsum},
        {"TDETW24.010", {tdet[0], tdet[1], Tdet("12-9", "CNTY", "COUNTY", "3.00")}},
        {"LEGALW24.010", legal}},
       {"E|TDETW24, line 3: Parcel 12-9 has no summary line in TSUMW24.010"},
       {2, 2, 2}},
      {"a legal line of a parcel without a summary",
       {{"TSUMW24.010", tsum}, {"TDETW24.010", tdet}, {"LEGALW24.010", {legal[0], Legal("12-9", "1", "LOT 9")}}},
       {"E|LEGALW24, line 2: Parcel 12-9 has no summary line in TSUMW24.010"},
       {2, 2, 1}},
      {"a levy line cut inside an amount",
       {{"TSUMW24.010", tsum}, {"TDETW24.010", {tdet[0], tdet[1].substr(0, 75)}}, {"LEGALW24.010", legal}},
       {"E|TDETW24, line 2: " + refused +
        "the line has 75 characters, its record 140; it ends before the end of TAXLEVIED)"},
       {2, 1, 2}},
      {"a legal line cut inside its line number",
       {{"TSUMW24.010", tsum}, {"TDETW24.010", tdet}, {"LEGALW24.010", {legal[0], legal[1].substr(0, 26)}}},
       {"E|LEGALW24, line 2: " + refused +
        "the line has 26 characters, its record 79; it ends before the end of LINENBR)"},
       {2, 2, 1}},
      {"a legal line run on is read to its record",
       {{"TSUMW24.010", {Tsum("12-1", {{"TOTALTAXLEVIED", "1.00"}}), Tsum("12-2", {{"TOTALTAXLEVIED", "2.00"}})}},
        {"TDETW24.010", tdet},
        {"LEGALW24.010", {legal[0] + "X", legal[1]}}},
       {},
       {2, 2, 2}},
      {"a NUL in an owner name",
       {{"TSUMW24.010", {tsum[0], Tsum("12-2", {{"OWNERNAME1", std::string("DOE\0JANE", 8)}})}},
        {"TDETW24.010", tdet},
        {"LEGALW24.010", legal}},
       {"E|TSUMW24, line 2: " + refused + "a NUL character at position 28)"},
       {1, 2, 2}},
      {"a parcel summarised twice",
       {{"TSUMW24.010", {tsum[0], tsum[1], Tsum("12-1")}}, {"TDETW24.010", tdet}, {"LEGALW24.010", legal}},
       {"E|TSUMW24, line 3: Parcel 12-1 is listed twice: first on line 1"},
       {2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeliverOnly(c.files);
    TVNSCustomImportBills& importer = NewImporter(10, Source);
    importer.AddUpdateBatch();
    importer.ParseFiles();
    EXPECT_EQ(Logged(), c.logged);
    EXPECT_EQ(importer.Errors, static_cast<int>(c.logged.size()));
    const std::string batch = " where BATCHID = " + std::to_string(importer.BatchID);
    // A levy or legal line needs a summary line in the delivery, not an accepted one: the NUL case
    // refuses the summary of 12-2 and still stages its levy and legal rows, giving 1, 2, 2. A
    // parcel listed twice keeps its first summary and loses the second.
    EXPECT_EQ((std::array<int, 3>{Count("IMP_TSUM" + batch), Count("IMP_TDET" + batch), Count("IMP_LEGAL" + batch)}),
              c.staged);
    // The array has no place for contacts, so deliveries refused whole are also checked over the
    // four tables together.
    if (c.staged[0] == 0) {
      EXPECT_EQ(StagedRows(importer.BatchID), 0);
    }
  }
}

// Legal lines whose trailing blanks an editor stripped lose nothing: the
// delivery loads whole.
TEST_F(StandardImportTest, LegalLinesWithoutTheirTrailingBlanksLoadWhole) {
  Commit(W24Unit010ControlSql());
  const std::string long49(49, 'L');
  DeliverOnly(
      {{"TSUMW24.010", {Tsum("12-1", {{"TOTALTAXLEVIED", "1.00"}}), Tsum("12-2", {{"TOTALTAXLEVIED", "2.00"}})}},
       {"TDETW24.010", {Tdet("12-1", "CNTY", "COUNTY", "1.00"), Tdet("12-2", "CNTY", "COUNTY", "2.00")}},
       {"LEGALW24.010",
        {RightTrimmed(Legal("12-1", "1", "LOT 14 ASSESSORS PLAT")), RightTrimmed(Legal("12-1", "2", "")),
         RightTrimmed(Legal("12-2", "1", long49))}}});
  ASSERT_EQ(RightTrimmed(Legal("12-2", "1", long49)).size(), 78u);
  TVNSCustomImportBills& importer = NewImporter(10, Source);
  importer.AddUpdateBatch();
  importer.ParseFiles();
  EXPECT_EQ(Logged(), std::vector<std::string>{});
  EXPECT_EQ(Value("select list(PARCELNBR || '/' || LINENBR || '/' || LEGALDESCRIPTION, ',') from (select * from "
                  "IMP_LEGAL where BATCHID = " +
                  std::to_string(importer.BatchID) + " order by SOURCELINE)"),
            "12-1/1/LOT 14 ASSESSORS PLAT,12-1/2/,12-2/1/" + long49);
  importer.ImportData();
  EXPECT_EQ(importer.Errors, 0);
  EXPECT_EQ(Value("select list(PARCELNBR || '=' || cast(TEXT as varchar(200)), ',') from "
                  "(select * from PARCELLEGALS order by PARCELNBR)"),
            "12-1=LOT 14 ASSESSORS PLAT\r\n,12-2=" + long49);
}

// A levy line whose row the database refuses is forgotten with its line: the
// next line of that levy is staged anew and a third one is combined into it.
TEST_F(StandardImportTest, ALevyLineRefusedByTheDatabaseLeavesItsLevyFree) {
  // The constraint makes the database itself refuse a row that the importer's own checks let
  // through.
  Commit("alter table IMP_TDET add constraint CHK_IMP_TDET_TEST check (TAXDESCRIPTION <> 'REFUSED')");
  Deliver("TSUMW24.010", {Tsum("12-1")});
  Deliver("TDETW24.010", {Tdet("12-1", "DRAIN", "REFUSED", "1.00"), Tdet("12-1", "DRAIN", "DRAIN A", "45.25"),
                          Tdet("12-1", "DRAIN", "DRAIN A", "45.25"), Tdet("12-1", "CNTY", "COUNTY", "2.00")});
  TVNSCustomImportBills& importer = NewImporter(10, Source);
  importer.AddUpdateBatch();
  importer.ParseFiles();
  const std::vector<std::string> logged = Logged();
  ASSERT_EQ(logged.size(), 2u);
  // The rest of the entry is the database's own wording, so the prefix and the constraint name are
  // all that is compared.
  EXPECT_EQ(logged[0].rfind("E|TDETW24, line 1: ", 0), 0u) << logged[0];
  EXPECT_NE(logged[0].find("CHK_IMP_TDET_TEST"), std::string::npos) << logged[0];
  EXPECT_EQ(logged[1], "W|TDETW24, line 3: 12-1 Duplicate Special Combined: - Tax Code: DRAIN Total=$90.5");
  EXPECT_EQ(importer.Errors, 1);
}

// The archive is unpacked under the delivery folder, and an importer of type 5 is pointed at the
// folder the unpacker returns. The nine contacts fit an ADDR, an OWNER and a TBILL row for each of
// the three parcels. ImportData is not called, so the preview is built from staged rows.
TEST_F(StandardImportTest, AZippedDeliveryParsesFromItsWorkingFolder) {
  const TDeliveryUnpack unpack = UnpackDelivery(StandardFixtures(), {"W24-U010.zip"}, Source, {});
  EXPECT_EQ(unpack.Warnings, std::vector<std::string>{});
  TVNSCustomImportBills& importer = NewImporter(5, unpack.WorkFolder);
  importer.AddUpdateBatch();
  importer.ParseFiles();
  EXPECT_EQ(importer.Errors, 0);
  const std::string batch = std::to_string(importer.BatchID);
  EXPECT_EQ(Count("IMP_TSUM where BATCHID = " + batch), 3);
  EXPECT_EQ(Count("IMP_TDET where BATCHID = " + batch), 6);
  EXPECT_EQ(Count("IMP_LEGAL where BATCHID = " + batch), 4);
  EXPECT_EQ(Count("IMP_CONTACT where BATCHID = " + batch), 9);
  EXPECT_EQ(Value("select IMPORTTYPE from IMP_BATCH where BATCHID = " + batch), "BSA");

  // Loaded in the new year, the preview still names the period being loaded.
  Commit("update IMP_BATCH set IMPORTYEAR = 2025 where BATCHID = " + batch);
  const TTaxRollPreview preview = ReadTaxRollPreview(importer.Storage(), importer.BatchID, "W24", false);
  ASSERT_EQ(preview.Bills.size(), 3u);
  Currency sum;
  for (const TPreviewBill& bill : preview.Bills) {
    EXPECT_EQ(bill.TaxPeriod, "W24") << bill.ParcelNbr;
    sum += bill.Total;
  }
  EXPECT_EQ(preview.Bills[0].ParcelNbr, "12-345-001");
  EXPECT_EQ(preview.Bills[0].Owner, "SMITH JOHN");
  EXPECT_EQ(preview.Bills[0].Total, Currency::Parse("1411.95"));
  EXPECT_EQ(preview.Total, sum);
  // The next batch number has no rows; the preview is then empty rather than an error.
  EXPECT_TRUE(ReadTaxRollPreview(importer.Storage(), importer.BatchID + 1, "W24", false).Bills.empty());

  // An owner staged without a sort name is named by his last and first names.
  Commit("update IMP_CONTACT set SORTNAME = '' where CATEGORY = 'OWNER' and BATCHID = " + batch);
  EXPECT_EQ(ReadTaxRollPreview(importer.Storage(), importer.BatchID, "W24", false).Bills[0].Owner, "SMITH JOHN");
}

TEST_F(StandardImportTest, LoadChecksBindTheirValues) {
  db::Transaction transaction(Db());
  Commit("insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXUNIT) values (1, '12-345-001', 'W24', '010')");
  struct Case {
    const char* period;
    const char* unit;
    bool exists;
  };
  // The last unit holds a quote and comment marks, which would change a statement put together as
  // text. As a bound value it is just a unit code that no bill has, and the answer is false.
  for (const Case& c :
       {Case{"W24", "010", true}, Case{"W24", "020", false}, Case{"S24", "010", false}, Case{"W24", "'--", false}})
    EXPECT_EQ(TaxBillsExist(Db(), transaction, c.period, c.unit, ""), c.exists) << c.period << " " << c.unit;

  transaction.Rollback();
  // Rows with these codes are deleted before both are inserted, so the outcome does not depend on
  // what the base data holds.
  Commit("delete from TAXAUTHORITIES where AUTHORITYCODE in ('ADMIN FEE', 'UNKNOWN')");
  for (const char* code : {"ADMIN FEE", "UNKNOWN"})
    Commit(std::string("insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER, COMMENTS) values ('") +
           code + "', '" + code + "', 1, '')");
  db::Transaction both(Db());
  EXPECT_EQ(MissingImportAuthoritiesWarning(Db(), both), "");
  both.Rollback();
  Commit("delete from TAXAUTHORITIES where AUTHORITYCODE = 'UNKNOWN'");
  // Opened after the delete, so it reads the table without UNKNOWN. The warning names both
  // required codes even though one of them still exists.
  db::Transaction fresh(Db());
  EXPECT_EQ(MissingImportAuthoritiesWarning(Db(), fresh),
            "The import process requires that the following two authority codes exist:\n\nADMIN FEE\nUNKNOWN\n\n"
            "Please create them using the System Preferences menu option before proceeding.");
}

// Two units are loaded in turn from one folder, and the unit set on the importer decides whose
// files are read. NewImporter always starts from 010, so the unit is set anew on each pass.
TEST_F(StandardImportTest, TheSampleRollLoadsBothUnits) {
  Commit(
      "insert into TAXUNITS (TAXUNIT, UNITNAME, SUMMERSETTLEMENTYN, COMBINESPECSYN) values "
      "('020', 'MERIDIAN TOWNSHIP', 'N', 'Y')");
  const std::string samples = std::string(TAX_FIXTURES_DIR) + "/../../resources/samples/";
  for (const char* unit : {"010", "020"}) {
    SCOPED_TRACE(unit);
    TVNSCustomImportBills& importer = NewImporter(10, samples);
    importer.SetTaxunit(unit);
    importer.AddUpdateBatch();
    importer.ParseFiles();
    EXPECT_EQ(importer.Errors + importer.Warnings + importer.CriticalWarnings, 0);
    importer.ImportData();
    EXPECT_EQ(importer.Errors, 0);
    EXPECT_EQ(Count(std::string("TAXBILLS where TAXUNIT = '") + unit + "'"), 25);
  }
  // Read after the load of unit 020, so it also shows that the second load left this bill of unit
  // 010 in place.
  EXPECT_EQ(Value("select sum(LEVY_CURRENT) from TAXBILLDETAILS where PARCELNBR = '12-345-001'"), "1411.95")
      << "the worked example's bill";
  EXPECT_EQ(Value("select p.OWNERSORTNAME || '|' || b.OWNERSORTNAME from PARCELS p join TAXBILLS b "
                  "on b.PARCELNBR = p.PARCELNBR where p.PARCELNBR = '12-345-001'"),
            "SMITH JOHN|SMITH JOHN");
  EXPECT_EQ(Count("TAXBILLS where OWNERSORTNAME = '' or TBILLSORTNAME = ''"), 0);
}

// A village's roll replaces that village's bills of the period alone: the
// unit its code names (010 for village 011) keeps its own bills.
TEST_F(StandardImportTest, AVillagesLoadClearsDownItsOwnBillsOnly) {
  Commit(W24Unit010ControlSql());
  // This reference ends with the call of Village011Importer below, which replaces the importer;
  // the check of its errors is its last use.
  TVNSCustomImportBills& unit = NewImporter(10, StandardFixtures());
  unit.AddUpdateBatch();
  unit.ParseFiles();
  unit.ImportData();
  ASSERT_EQ(unit.Errors, 0) << Logged().front();
  ASSERT_EQ(Count("TAXBILLS where TAXPERIOD = 'W24' and TAXUNIT = '010'"), 3);

  TVNSCustomImportBills& village = Village011Importer();
  // The village's importer also carries unit 010, the very unit whose three bills have to survive.
  // Clearing by unit would remove them.
  ASSERT_EQ(village.GetTaxunit(), "010");
  village.AddUpdateBatch();
  village.ParseFiles();
  ASSERT_EQ(village.Errors, 0) << Logged().front();
  village.ImportData();
  ASSERT_EQ(village.Errors, 0) << Logged().front();
  // A null in the concatenation would make the whole text null, and list() passes over nulls. The
  // coalesce keeps the unit's bills in the list, shown with a dash.
  EXPECT_EQ(Value("select list(PARCELNBR || ':' || coalesce(VILLAGECODE, '-'), ',') from (select * from TAXBILLS "
                  "where TAXPERIOD = 'W24' order by PARCELNBR)"),
            "12-345-001:-,12-345-002:-,12-345-003:-,12-345-009:011");
}

// A village's code that also names a tax unit cannot tell whose bills a
// load replaces: the load stops in words and every bill stays.
TEST_F(StandardImportTest, AVillageLoadWhoseCodeAlsoNamesATaxUnitClearsNothing) {
  Commit(W24Unit010ControlSql());
  Commit(
      "insert into TAXUNITS (TAXUNIT, UNITNAME, SUMMERSETTLEMENTYN, COMBINESPECSYN) "
      "values ('011', 'OTHER TWP', 'N', 'Y')");
  // Bill 900 belongs to the tax unit 011 and bill 901, added below, to the village 011 within unit
  // 010. The load could mean either, and both have to be there after it throws.
  Commit("insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXUNIT) values (900, '12-345-001', 'W24', '011')");
  TVNSCustomImportBills& village = Village011Importer();
  Commit(
      "insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXUNIT, VILLAGECODE) "
      "values (901, '12-345-002', 'W24', '010', '011')");
  village.AddUpdateBatch();
  village.ParseFiles();
  ASSERT_EQ(village.Errors, 0) << Logged().front();
  EXPECT_ANY_THROW(village.ImportData());
  EXPECT_EQ(Value("select list(TAXBILLID, ',') from (select TAXBILLID from TAXBILLS where TAXPERIOD = 'W24' "
                  "and TAXBILLID >= 900 order by TAXBILLID)"),
            "900,901");
  // The roll's own parcel has no bill either, so nothing of the stopped load remains in TAXBILLS.
  EXPECT_EQ(Count("TAXBILLS where PARCELNBR = '12-345-009'"), 0);
}

// A number equal to zero, however written, counts as none and becomes empty, even with blanks
// around it. Others are returned as given: 0.5 keeps its fraction and 012 its leading zero.
TEST(StandardTaxRollFiles, StreetNumbersAndVillageFiles) {
  const std::pair<const char*, const char*> numbers[] = {{"0", ""},      {"0.00", ""}, {" 0.0 ", ""}, {"0.5", "0.5"},
                                                         {"012", "012"}, {"12", "12"}, {"", ""}};
  for (const auto& [text, expected] : numbers) EXPECT_EQ(CleanStreetNumber(text), expected) << text;
}

// Village code 121 gives unit 120, but the file names end in the village's code, so TaxUnitForFile
// returns 121 for them. No file is delivered: the masks come from period and village, and
// AddUpdateBatch alone writes the batch row, which keeps unit and village side by side.
TEST_F(StandardImportTest, AVillagesFilesNameTheVillageAndItsUnit) {
  TVNSCustomImportBills& importer = NewImporter(15, Source);
  importer.SetTaxperiod("W09");
  importer.SetVillagecode("121");
  EXPECT_EQ(importer.GetTaxunit(), "120");
  TStringList masks;
  importer.SetImportSearchMask(masks);
  EXPECT_EQ(masks.Text(), "TSUMW09.121\r\nTDETW09.121\r\nLEGALW09.121\r\n");
  std::string unit;
  importer.TaxUnitForFile("TSUMW09.121", unit);
  EXPECT_EQ(unit, "121");
  importer.AddUpdateBatch();
  EXPECT_EQ(Value("select IMPORTTYPE || '/' || TAXUNIT || '/' || VILLAGECODE from IMP_BATCH"), "PRL/120/121");
}

}  // namespace
