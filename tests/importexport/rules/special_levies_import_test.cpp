/*
 * Runs TVNSImportTIFAs against a test database, from a delivered file of parcel, code and amount
 * lines to the parcels' TIFA or district links. A test delivers a file, sets up the importer with
 * NewTifas, opens a batch and parses the file into IMP_TDET; some then validate or import those
 * staged rows. The batch is opened before the parse, because staged rows are read back by its
 * BatchID. Findings go into Found, which the fixture owns and the importer reaches through a
 * pointer.
 */
#include "importexport/rules/tifas/import_tifas.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "county_import_fixture.h"
#include "importexport/rules/tifas/tifa_import_layout.h"

namespace {

std::string LevyFixture(const std::string& name) {
  return std::string(TAX_FIXTURES_DIR) + "/import/special_levies/" + name;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The rows every fixture stages: parcel|code|amount|line.
const char* const kFixtureRows = "12-345-001|TIF1|1234.5600|1,12-345-002|TIF1|-1.2300|2,12-345-003|DDA1|250.0000|3";

// Owns the importer under test and the list it reports into; the delivery folder and the database
// helpers come from the base class. Of the two districts SetUp adds, SW1 may use a multiplier and
// LT1 may not, which decides what a zero amount is staged as.
class SpecialLeviesImportTest : public CountyImportTest {
 protected:
  void SetUp() override {
    CountyImportTest::SetUp();
    Commit("insert into TIFAS (TIFACODE, DESCRIPTION) values ('TIF1', 'Downtown')");
    Commit("insert into TIFAS (TIFACODE, DESCRIPTION) values ('DDA1', 'Main Street')");
    Commit("insert into DISTRICTCODES (DISTRICTCODE, DESCRIPTION, CANUSEMULTIPLIERYN) values ('SW1', 'Sewer', 'Y')");
    Commit("insert into DISTRICTCODES (DISTRICTCODE, DESCRIPTION, CANUSEMULTIPLIERYN) values ('LT1', 'Lights', 'N')");
  }
  // The importer was built on the store, so it goes before the base class tears that down.
  void TearDown() override {
    Tifas.reset();
    CountyImportTest::TearDown();
  }

  // Replaces the importer held so far, so a reference returned by an earlier call is dead after
  // this one. Fixed-width files keep the importer's own start positions; for the other kinds a
  // start is the number of the field or column, counted from 1.
  TVNSImportTIFAs& NewTifas(int fileType) {
    Tifas = std::make_unique<TVNSImportTIFAs>(Store());
    // The mask groups a parcel number as two, three and three characters and fills missing ones
    // with an underscore. The heading text Parcel therefore comes out as PA-RCE-L__ in the
    // workbook case.
    Tifas->ParcelNumbers.FullParcelNbrFormat = "99-999-999;1;_";
    Tifas->ParcelNumbers.ParcelNumPrefix.clear();
    Tifas->SetTaxperiod("W24");
    Tifas->SetSourcePath(Source);
    Tifas->FileType = fileType;
    if (fileType != TVNSImportTIFAs::ftFixed) {
      Tifas->ParcelStart = 1;
      Tifas->CodeStart = 2;
      Tifas->AmountStart = 3;
    }
    // The importer writes into the fixture's list; clearing it drops findings left by an importer
    // used earlier in the same test.
    Tifas->ErrorList = &Found;
    Found.clear();
    return *Tifas;
  }
  void ParseTifas() {
    Tifas->AddUpdateBatch();
    Tifas->ParseFiles();
  }
  // Parses one file of the given lines (CR LF ended) as comma-separated.
  void ParseCsv(const std::vector<std::string>& lines, bool districts = false) {
    ClearDelivery();
    Deliver("levies.csv", lines);
    NewTifas(TVNSImportTIFAs::ftComma).DistrictMode = districts;
    ParseTifas();
  }
  // Joins the current batch's rows as parcel|code|amount|line. The inner select sorts before
  // list() joins, with the source line deciding between rows of one parcel. Amounts print with
  // four decimals, so 5 reads as 5.0000.
  std::string StagedRows() {
    return Value(
        "select list(R, ',') from (select trim(PARCELNBR) || '|' || trim(TAXNUMBER) || '|' || TAXLEVIED || "
        "'|' || SOURCELINE R from IMP_TDET where BATCHID = " +
        std::to_string(Tifas->BatchID) + " order by PARCELNBR, SOURCELINE)");
  }
  static std::string Row(const TSpecialsFindingRow& r) {
    return r.ParcelNbr + "|" + r.TaxID + "|" + r.Value + "|" + r.Message + "|" + r.Flag + "|" + r.Line;
  }
  std::vector<std::string> FoundRows() const {
    std::vector<std::string> rows;
    for (const TSpecialsFindingRow& r : Found) rows.push_back(Row(r));
    return rows;
  }
  // The unit matters to the ImportTaxUnit filter; the other columns get constants, except
  // UNIQUEID, which takes the next value of FParcels so that parcels added in one test differ in
  // it.
  void AddParcel(const std::string& parcel, const std::string& unit) {
    Commit(
        "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS, "
        "TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE, "
        "OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED, "
        "UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) values ('" +
        parcel + "', '01', '02N', '03W', '', '401', '401', '" + unit +
        "', '', '33020', '33020', '', '2000-01-01', '', "
        "'2000-01-01', 'OWNER', 'MAIN ST', 1, '2000-01-01', 0, '2000-01-01', " +
        std::to_string(++FParcels) +
        ", '', "
        "'2000-01-01', 'OWNER', '', '2000-01-01')");
  }

  std::unique_ptr<TVNSImportTIFAs> Tifas;
  int FParcels = 0;
  std::vector<TSpecialsFindingRow> Found;
};

// The fixture rows as an .xlsx, after a heading row.
std::string WriteLeviesXlsx(const std::string& path) {
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Levies");
  // A nullptr marks a cell that is written as a number further down. The first amount is text with
  // a currency sign and a comma, so both kinds of amount cell occur.
  const char* rows[4][3] = {{"Parcel", "Code", ""},
                            {"12-345-001", "tif1", "$1,234.567"},
                            {"12-345-002", "TIF1", nullptr},
                            {"12-345-003", "dda1", nullptr}};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) {
      if (rows[r][c])
        worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), rows[r][c], nullptr);
    }
  }
  worksheet_write_number(sheet, 2, 2, -1.239, nullptr);
  worksheet_write_number(sheet, 3, 2, 250, nullptr);
  // The library writes the file on closing and frees the workbook, so book and sheet may not be
  // used after this.
  workbook_close(book);
  return path;
}

// The same three levies come in five file kinds. The xls case names the parcel column by letter
// and the xlsx case leaves it empty, so both ways of finding it are run. In the xlsx the heading
// shifts the source lines by one, and codes in lower case are expected back in capitals.
TEST_F(SpecialLeviesImportTest, EveryFileKindStagesTheSameRows) {
  struct Case {
    const char* file;
    int type;
    std::string parcelColumn;
    std::string staged;
  } cases[] = {{"levies.txt", TVNSImportTIFAs::ftFixed, "", kFixtureRows},
               {"levies.csv", TVNSImportTIFAs::ftComma, "", kFixtureRows},
               {"levies.tab", TVNSImportTIFAs::ftTab, "", kFixtureRows},
               {"levies.xls", TVNSImportTIFAs::ftExcel, "a", kFixtureRows},
               // The heading row is read like any other: its parcel masks to a text that is kept.
               {"levies.xlsx", TVNSImportTIFAs::ftExcel, "",
                "12-345-001|TIF1|1234.5600|2,12-345-002|TIF1|-1.2300|3,12-345-003|DDA1|250.0000|4,"
                "PA-RCE-L__|CODE|0.0000|1"}};
  for (const Case& c : cases) {
    ClearDelivery();
    const std::string target = Source + c.file;
    if (std::string(c.file) == "levies.xlsx") {
      WriteLeviesXlsx(target);
    } else {
      std::filesystem::copy_file(LevyFixture(c.file), target);
    }
    // Taken before the parse and compared after it: the import may read the delivered file but not
    // alter it.
    const std::string before = Bytes(target);
    NewTifas(c.type).ParcelColumn = c.parcelColumn;
    ParseTifas();
    EXPECT_EQ(Tifas->Errors, 0) << c.file;
    EXPECT_EQ(StagedRows(), c.staged) << c.file;
    EXPECT_EQ(Bytes(target), before) << c.file;
    Tifas->PostImportCleanup();
    EXPECT_EQ(Count("IMP_BATCH where BATCHID = " + std::to_string(Tifas->BatchID)), 0);
    EXPECT_EQ(Count("IMP_TDET where BATCHID = " + std::to_string(Tifas->BatchID)), 0);
  }
}

// Digits past the cents are dropped, not rounded: 12.349 stages 12.34 where rounding would give
// 12.35, and (5.009), a negative in parentheses, stages -5.00 where rounding down would give
// -5.01. An empty amount counts as 0.
TEST_F(SpecialLeviesImportTest, AmountsAreCutTowardZeroToCents) {
  struct Case {
    std::string amount;
    std::string staged;
  } cases[] = {{"\"$1,234.567\"", "1234.5600"}, {"-1.239", "-1.2300"}, {"12.349", "12.3400"},
               {"(5.009)", "-5.0000"},          {"", "0.0000"},        {" 7 ", "7.0000"}};
  for (const Case& c : cases) {
    // The amount is pasted in as it stands, so the one with a comma brings its own quotes to
    // remain a single field.
    ParseCsv({"12-345-001,TIF1," + c.amount});
    EXPECT_EQ(StagedRows(), "12-345-001|TIF1|" + c.staged + "|1") << c.amount;
  }
  ClearDelivery();
  Deliver("short.txt", {"12-345-001                   TIF1"});
  NewTifas(TVNSImportTIFAs::ftFixed);
  ParseTifas();
  EXPECT_EQ(StagedRows(), "12-345-001|TIF1|0.0000|1") << "a line ending before the amount stages 0";
}

TEST_F(SpecialLeviesImportTest, ALineThatCannotBeReadIsRefusedAlone) {
  ParseCsv({"12-345-001,TIF1,5", "12-345-002,TIF1,6", "12-345-003,TIF1,12x"});
  EXPECT_GT(Tifas->Errors, 0);
  EXPECT_EQ(Tifas->UnreadLines(), 1);
  EXPECT_EQ(FoundRows(), (std::vector<std::string>{"|||'12x' is not a valid amount, line 3|N|3",
                                                   "|||1 line(s) of the file could not be read|N|0"}));
  EXPECT_EQ(StagedRows(), "12-345-001|TIF1|5.0000|1,12-345-002|TIF1|6.0000|2") << "the lines that read are staged";
}

// What refuses a parse is in the wizard's list, not in the event log alone.
TEST_F(SpecialLeviesImportTest, TheFindingsOfAParseAreListed) {
  ParseCsv({",TIF1,5", "   ,TIF1,6"});
  EXPECT_GT(Tifas->Errors, 0);
  EXPECT_EQ(FoundRows(), std::vector<std::string>{"|||No import data found matching selected options|N|0"})
      << "rows without a parcel number are skipped: the file has nothing to import";
  EXPECT_EQ(StagedRows(), "");
}

TEST_F(SpecialLeviesImportTest, ALaterRowOfTheSameParcelAndCodeSupersedesTheEarlierOne) {
  ParseCsv({"12-345-001,TIF1,1", "12-345-002,TIF1,2", "12-345-003,TIF1,3", "12-345-009,tif1,\"$1,234.50\"",
            "12-345-004,TIF1,4", "12-345-005,TIF1,5", "12-345-006,TIF1,6", "12-345-007,TIF1,7",
            "12-345-009,TIF1,99.999"});
  EXPECT_EQ(Value("select TAXLEVIED || '|' || SOURCELINE from IMP_TDET where PARCELNBR = '12-345-009'"), "99.9900|9");
  EXPECT_EQ(FoundRows(), std::vector<std::string>{
                             "12-345-009|TIF1|1234.5|This levy (line 4) ignored: superceded by duplicate TaxID for "
                             "same parcel with value $99.99 in import file on line 9|N|4"});
  EXPECT_EQ(Tifas->UnreadLines(), 0);
  EXPECT_EQ(Count("IMP_TDET where BATCHID = " + std::to_string(Tifas->BatchID)), 8) << "the parse is kept";
}

// SW1 allows a multiplier, so its 0 becomes 1; LT1 does not, so its 0 stays, and a given 2.5 is
// kept. The same SW1 line parsed as a TIFA keeps its 0.
TEST_F(SpecialLeviesImportTest, AZeroMultiplierOfADistrictThatCanUseOneStagesOne) {
  ParseCsv({"12-345-001,sw1,0", "12-345-002,LT1,0", "12-345-003,SW1,2.5"}, true);
  EXPECT_EQ(StagedRows(), "12-345-001|SW1|1.0000|1,12-345-002|LT1|0.0000|2,12-345-003|SW1|2.5000|3");
  ParseCsv({"12-345-001,SW1,0"}, false);
  EXPECT_EQ(StagedRows(), "12-345-001|SW1|0.0000|1") << "TIFA mode leaves a zero alone";
}

// The column setting is checked before rows are read. The batch is opened first, so StagedRows has
// a BatchID to look under when it shows that nothing was staged.
TEST_F(SpecialLeviesImportTest, AWorkbookColumnThatIsNoColumnIsRefusedBeforeAnyRowIsRead) {
  ClearDelivery();
  std::filesystem::copy_file(LevyFixture("levies.xls"), Source + "levies.xls");
  NewTifas(TVNSImportTIFAs::ftExcel).AmountColumn = "0";
  Tifas->AddUpdateBatch();
  try {
    Tifas->ParseFiles();
    FAIL() << "the parse ran";
  } catch (const EImportSetupError& error) {
    EXPECT_STREQ(error.what(), "The Amount column \"0\" is not a column.");
  }
  EXPECT_EQ(StagedRows(), "");
}

// Of four lines, 12-345-001 gains a link, 12-345-002 goes from 7 to 200, and the unknown parcel
// and the unknown code are errors. 12-345-003 has a link but no line, which makes the one
// deletion. Validation has to foresee these counts, and the import then applies them without the
// two bad rows.
TEST_F(SpecialLeviesImportTest, ValidationCountsAndChangesNothingTheImportAppliesAndDeletesTheMissing) {
  AddParcel("12-345-001", "010");
  AddParcel("12-345-002", "010");
  AddParcel("12-345-003", "010");
  Commit("insert into PARCELTIFAS (PARCELNBR, TIFACODE, BASEVALUE) values ('12-345-002', 'TIF1', 7)");
  Commit("insert into PARCELTIFAS (PARCELNBR, TIFACODE, BASEVALUE) values ('12-345-003', 'TIF1', 8)");
  const std::string links =
      "select list(R, ',') from (select PARCELNBR || '=' || TIFACODE || ':' || BASEVALUE R from PARCELTIFAS "
      "order by PARCELNBR, TIFACODE)";
  ParseCsv({"12-345-001,TIF1,100", "12-345-002,TIF1,200", "12-345-404,TIF1,300", "12-345-001,NOPE,1"});
  // Unknown parcels and codes pass the parse; ValidateData is what finds them.
  ASSERT_EQ(Tifas->Errors, 0);
  Tifas->ValidateData();
  const TSpecialsImportTotals& t = Tifas->Totals;
  EXPECT_EQ(std::vector<int>({t.Read, t.Added, t.Updated, t.Errors, t.Blanks, t.Deleted}),
            std::vector<int>({4, 1, 1, 2, 0, 1}));
  EXPECT_EQ(FoundRows(), (std::vector<std::string>{"12-345-001|NOPE|1.0000|Unknown tifa code NOPE|N|4",
                                                   "12-345-404|TIF1|300.0000|Parcel not found|N|3"}));
  EXPECT_EQ(Value(links), "12-345-002=TIF1:7,12-345-003=TIF1:8") << "validation changes no link";

  int asked = 0;
  // With errors counted, CanImportData asks before going on and takes the answer through the
  // reference parameter: No makes it return false, Yes true.
  Tifas->OnAskQuestion = [&](TVNSImportTIFAs&, const std::string& text, TModalResult& answer, TMsgDlgButtons) {
    ++asked;
    EXPECT_EQ(text, TVNSImportTIFAs::ContinueWithErrorsQuestion);
    answer = mrNo;
  };
  EXPECT_FALSE(Tifas->CanImportData());
  Tifas->OnAskQuestion = [&](TVNSImportTIFAs&, const std::string&, TModalResult& answer, TMsgDlgButtons) {
    ++asked;
    answer = mrYes;
  };
  ASSERT_TRUE(Tifas->CanImportData());
  EXPECT_EQ(asked, 2);
  Tifas->ImportData();
  EXPECT_EQ(Value(links), "12-345-001=TIF1:100,12-345-002=TIF1:200") << "12-345-003 is missing from the file";

  Tifas->PostImportCleanup();
  EXPECT_EQ(Count("IMP_TDET where BATCHID = " + std::to_string(Tifas->BatchID)), 0);
}

// The wizard's second trial runs on the same importer: the corrected file
// is counted afresh and loads.
TEST_F(SpecialLeviesImportTest, TheCorrectedFileLoadsAfterABadOneOnTheSameImporter) {
  AddParcel("12-345-001", "010");
  ParseCsv({"12-345-001,TIF1,5", "12-345-001,TIF1,12x"});
  ASSERT_EQ(Tifas->UnreadLines(), 1);
  ClearDelivery();
  Deliver("levies.csv", {"12-345-001,TIF1,12"});
  // What the first trial left is cleared before the new batch opens. Found belongs to the test, so
  // it is emptied by hand; the importer clears its errors and removes the old staged rows.
  Found.clear();
  Tifas->ClearErrors();
  Tifas->PostImportCleanup();
  Tifas->AddUpdateBatch();
  Tifas->ParseFiles();
  EXPECT_EQ(Tifas->UnreadLines(), 0);
  EXPECT_EQ(Tifas->Errors, 0);
  EXPECT_EQ(StagedRows(), "12-345-001|TIF1|12.0000|1");
  Tifas->ImportData();
  EXPECT_EQ(Value("select list(PARCELNBR || '=' || TIFACODE || ':' || BASEVALUE, ',') from PARCELTIFAS"),
            "12-345-001=TIF1:12");
}

// The last progress call of the import comes before its commit: a Cancel
// there leaves nothing applied, and nothing pressed after the commit can
// report a committed import as cancelled.
TEST_F(SpecialLeviesImportTest, ACancelAtTheLastProgressCallOfTheImportAppliesNothing) {
  AddParcel("12-345-001", "010");
  ParseCsv({"12-345-001,TIF1,12"});
  std::vector<std::string> steps;
  // The handler records the step and throws at the final one, where at equals of. The check that
  // of is above zero keeps a call reporting 0 of 0 from counting as the last.
  Tifas->OnProgress = [&](TVNSCustomImporter&, int64_t at, int64_t of, const std::string& text) {
    steps.push_back(text);
    if (of > 0 && at == of) throw std::runtime_error("Operation cancelled by user");
  };
  EXPECT_THROW(Tifas->ImportData(), std::runtime_error);
  EXPECT_EQ(steps, (std::vector<std::string>{"Parcels (0/1)", "Parcels (1/1)"}));
  EXPECT_EQ(Value("select count(*) from PARCELTIFAS"), "0") << "cancelled, not applied";

  Tifas->OnProgress = nullptr;
  // The staged rows survive the cancelled attempt, so the same importer can apply them without
  // another parse.
  Tifas->ImportData();
  EXPECT_EQ(Value("select count(*) from PARCELTIFAS"), "1");
}

// FixedCode is set after the parse, so it acts on validation and import: the staged XX and the
// empty code both end up as DDA1. ImportTaxUnit works the same way, and changing it from 999 to
// 010 turns two errors into two links with no new parse.
TEST_F(SpecialLeviesImportTest, AFixedCodeAppliesToEveryRowAndTheUnitLimitsTheImport) {
  AddParcel("12-345-001", "010");
  AddParcel("12-345-002", "010");
  ParseCsv({"12-345-001,XX,10", "12-345-002,,20"});
  Tifas->FixedCode = "DDA1";
  Tifas->ImportTaxUnit = "999";
  Tifas->ValidateData();
  EXPECT_EQ(Tifas->Totals.Errors, 2) << "no parcel of unit 999";
  Tifas->ImportTaxUnit = "010";
  Tifas->ImportData();
  EXPECT_EQ(Tifas->Totals.Added, 2);
  EXPECT_EQ(Value("select list(PARCELNBR || '=' || TIFACODE, ',') from PARCELTIFAS"),
            "12-345-001=DDA1,12-345-002=DDA1");
}

// Three rows make two new links and one change. The 0 for SW1 was staged as 1, the 3 of 12-345-002
// becomes 2.5, and the 0 for LT1 is stored as 0.
TEST_F(SpecialLeviesImportTest, ADistrictImportSetsTheMultipliersOfTheParcels) {
  AddParcel("12-345-001", "010");
  AddParcel("12-345-002", "010");
  Commit("insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values ('12-345-002', 'SW1', 3)");
  ParseCsv({"12-345-001,SW1,0", "12-345-002,SW1,2.5", "12-345-002,LT1,0"}, true);
  Tifas->ImportData();
  const TSpecialsImportTotals& t = Tifas->Totals;
  EXPECT_EQ(std::vector<int>({t.Read, t.Added, t.Updated, t.Errors}), std::vector<int>({3, 2, 1, 0}));
  EXPECT_EQ(Value("select list(R, ',') from (select PARCELNBR || '=' || DISTRICTCODE || ':' || FLATRATEMULTIPLIER R "
                  "from PARCELDISTRICTS order by PARCELNBR, DISTRICTCODE)"),
            "12-345-001=SW1:1.0000,12-345-002=LT1:0.0000,12-345-002=SW1:2.5000");
}

// A TIFA base value or district multiplier below zero is an error of its
// row, named with its parcel, code, value and line: the row is not applied
// (nor is its parcel's link deleted as missing), the others are. The second
// file is parsed on the connection the first one's import left its findings on.
TEST_F(SpecialLeviesImportTest, AnAmountBelowZeroIsAnErrorOfItsRowAndChangesNothingOfIt) {
  AddParcel("12-345-001", "010");
  AddParcel("12-345-002", "010");
  struct Case {
    bool districts;
    std::vector<std::string> lines;
    const char* found;
    const char* links;
  };
  const Case cases[] = {
      {false,
       {"12-345-001,TIF1,100", "12-345-002,TIF1,(7.50)"},
       "12-345-002|TIF1|-7.5000|A TIFA base value may not be less than zero|N|2",
       "select list(R, ',') from (select PARCELNBR || '=' || TIFACODE || ':' || BASEVALUE R from PARCELTIFAS "
       "order by PARCELNBR)"},
      {true,
       {"12-345-001,SW1,2", "12-345-002,SW1,-1.239"},
       "12-345-002|SW1|-1.2300|A district multiplier may not be less than zero|N|2",
       "select list(R, ',') from (select PARCELNBR || '=' || DISTRICTCODE || ':' || FLATRATEMULTIPLIER R from "
       "PARCELDISTRICTS order by PARCELNBR)"},
  };
  // The parcel of the refused rows already has links, 7 as a TIFA and 3 as a district, so changing
  // or deleting one would show in the result.
  Commit("insert into PARCELTIFAS (PARCELNBR, TIFACODE, BASEVALUE) values ('12-345-002', 'TIF1', 7)");
  Commit("insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values ('12-345-002', 'SW1', 3)");
  const std::string kept[] = {"12-345-001=TIF1:100,12-345-002=TIF1:7", "12-345-001=SW1:2.0000,12-345-002=SW1:3.0000"};
  for (int i = 0; i < 2; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.districts ? "districts" : "TIFAs");
    ParseCsv(c.lines, c.districts);
    ASSERT_EQ(Tifas->Errors, 0) << (Found.empty() ? "" : Row(Found.front()));
    Tifas->ValidateData();
    EXPECT_EQ(Tifas->Totals.Errors, 1);
    EXPECT_EQ(FoundRows(), std::vector<std::string>{c.found});
    Found.clear();
    Tifas->ImportData();
    EXPECT_EQ(Value(c.links), kept[i]);
  }
}

// The last progress call has to reach the total, 3/3, and its text gives the file's name without
// extension and the line. The handler is set before ParseTifas so that it hears the whole parse.
TEST_F(SpecialLeviesImportTest, AWorkbookReportsItsProgressByRow) {
  ClearDelivery();
  std::filesystem::copy_file(LevyFixture("levies.xls"), Source + "levies.xls");
  std::vector<std::string> steps;
  NewTifas(TVNSImportTIFAs::ftExcel).OnProgress = [&](TVNSCustomImporter&, int64_t at, int64_t of,
                                                      const std::string& text) {
    steps.push_back(std::to_string(at) + "/" + std::to_string(of) + " " + text);
  };
  ParseTifas();
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), "3/3 levies (line 3)");
}

// The layout is applied twice to one importer. The first call sets workbook columns, a code for
// all rows and a unit; the second has to take these back, or they would carry over into the next
// file.
TEST_F(SpecialLeviesImportTest, TheWizardsLayoutSetsTheImporter) {
  TTIFAImportLayout layout;
  layout.CodeType = "PARCELDISTRICT";
  layout.ChangeFileType("EXCEL");
  layout.AmountLetter = "d";
  layout.SetCodeForAll = true;
  layout.Code = "SW1";
  layout.DeleteMissing = false;
  layout.TaxUnitKey = "010";
  // NewTifas sets no starts for a fixed-width importer, so the 2/3 checked below does not come
  // from it.
  TVNSImportTIFAs& importer = NewTifas(TVNSImportTIFAs::ftFixed);
  layout.ApplyTo(importer);
  EXPECT_EQ(importer.FileType, TVNSImportTIFAs::ftExcel);
  EXPECT_EQ(importer.ParcelColumn + importer.CodeColumn + importer.AmountColumn, "ABd");
  EXPECT_EQ(std::to_string(importer.CodeStart) + "/" + std::to_string(importer.AmountStart), "2/3");
  EXPECT_TRUE(importer.DistrictMode);
  EXPECT_FALSE(importer.DeleteMissing);
  EXPECT_EQ(importer.FixedCode, "SW1");
  EXPECT_EQ(importer.ImportTaxUnit, "010");

  // Code still holds SW1, but with SetCodeForAll off the importer gets an empty FixedCode. The
  // unit key ALL likewise becomes an empty ImportTaxUnit.
  layout.ChangeFileType("COMMA");
  layout.SetCodeForAll = false;
  layout.TaxUnitKey = "ALL";
  layout.ApplyTo(importer);
  EXPECT_EQ(importer.FileType, TVNSImportTIFAs::ftComma);
  EXPECT_EQ(importer.AmountColumn, "") << "letters serve workbooks only";
  EXPECT_EQ(importer.FixedCode, "");
  EXPECT_EQ(importer.ImportTaxUnit, "");
}

}  // namespace
