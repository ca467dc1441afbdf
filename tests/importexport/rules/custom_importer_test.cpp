/*
 * Checks the shared importer machinery with a small importer of its own: a file map sends TSUM and
 * TDET files to two line readers, which fill the working tables that a parse stages under a batch.
 * The fixture copies sample files into a source folder, and the usual order in a test is Deliver,
 * AddUpdateBatch, ParseFiles, then a look at the committed rows and the log. Other tests cover the
 * batch row, contact parsing, the registry of import types, table clearing, file search and the
 * opening of files by a reader.
 */
#include "importexport/rules/importer/custom_importer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/models/rows/imp_contact.h"
#include "data/models/rows/imp_tdet.h"
#include "data/models/rows/imp_tsum.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "foundation/services/database/abort_exception.h"
#include "foundation/services/files/file_names.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/currency.h"
#include "ground/values/null_values.h"
#include "ground/values/tdatetime.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/batches/tbl_imp_batch.h"
#include "importexport/rules/bills/custom_import_bills.h"
#include "importexport/rules/county/county_importers.h"
#include "importexport/rules/importer/child_ascii_importer.h"
#include "importexport/rules/importer/import_contact_parser.h"
#include "importexport/rules/importer/importer_registry.h"
#include "importexport/rules/qordos/qor2_county_import_bills.h"
#include "importexport/rules/qordos/xml_county_import_bills.h"
#include "importexport/rules/standard/qor_county_import_bills.h"
#include "importexport/rules/tifas/import_tifas.h"
#include "support/data/procedures/tax_roll_staging.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/lookups/program_files.h"
#include "taxrules/rules/names/parser_ini_cache.h"

namespace {

std::string ParseFixture(const std::string& name) {
  return std::string(TAX_FIXTURES_DIR) + "/import/engine/" + name;
}

// A number field of the test records: digits only.
int64_t Digits(const std::string& text, const char* column) {
  // Refuses blanks, signs, commas and decimal points before the conversion. stoll alone would stop
  // at the first character that is not a digit and read "12,34.5x" as 12 without complaint.
  const std::string trimmed = Trim(text);
  if (trimmed.empty() || trimmed.find_first_not_of("0123456789") != std::string::npos)
    throw EConvertError("Cannot convert '" + trimmed + "' for column " + column);
  return std::stoll(trimmed);
}

// The parse's current file at each parcel file's start.
std::vector<std::string> SumFilesStarted;

// Parcel records: parcel (13), class (3), taxable value (9).
class TSumReader : public TVNSChildASCIIImporter {
 public:
  // The importer creates its readers through a factory, out of a test's reach, so the names go to
  // a list outside the class. It outlives a parse, and a test clears it before counting.
  void ImportStart() override { SumFilesStarted.push_back(ExtractFileName(Parent().CurrentFileName())); }
  // "12-000-000001201000040000" splits into parcel 12-000-000001, class 201 and taxable value
  // 40000.
  void ImportRow(const std::string& line) override {
    TCustomImpTsum* row = Parent().Storage().ImpTsumWorking->Add();
    Parent().SetDefaults(*row);
    row->SetSourceline(LineNbr());
    row->SetParcelnbr(Trim(line.substr(0, 13)));
    row->SetCurrentclass(line.substr(13, 3));
    row->SetTaxablevalue(static_cast<int32_t>(Digits(line.substr(16, 9), "taxable")));
    row->SetTaxunit(Parent().GetTaxunit());
    CountImportedRow();
  }
};

// Levy lines: parcel (13), levy code (10), levy in cents (9).
class TDetReader : public TVNSChildASCIIImporter {
 public:
  void ImportStart() override {}
  void ImportRow(const std::string& line) override {
    // The row joins the working table before its fields are read, so Digits can throw with the row
    // half filled. The importer has to drop it then: the test of a malformed line expects three
    // staged rows, not four.
    TCustomImpTdet* row = Parent().Storage().ImpTdetWorking->Add();
    Parent().SetDefaults(*row);
    row->SetSourceline(LineNbr());
    row->SetParcelnbr(Trim(line.substr(0, 13)));
    row->SetTaxnumber(Trim(line.substr(13, 10)));
    row->SetTaxdescription("Levy");
    // The field holds cents and a raw Currency counts ten-thousandths, hence the factor 100:
    // 000001234 becomes 123400, which is 12.34.
    const Currency levy = Currency::FromRaw(Digits(line.substr(23, 9), "levy") * 100);
    row->SetTaxlevied(levy);
    // The whole levy is still due, as these records carry no payments.
    row->SetTaxyetdue(levy);
    CountImportedRow();
  }
};

// The listed targets are what a file of this reader supplies. A parse compares them with what the
// options ask for and passes over a file whose targets are already supplied.
const TVNSImportReaderClass SumReader{"TSumReader",
                                      [] { return std::make_unique<TSumReader>(); },
                                      {TVNSImportTarget::itParcels, TVNSImportTarget::itBills},
                                      nullptr};
const TVNSImportReaderClass DetReader{
    "TDetReader", [] { return std::make_unique<TDetReader>(); }, {TVNSImportTarget::itBillDetails}, nullptr};

class TTestImporter : public TVNSCustomImportBills {
 public:
  using TVNSCustomImportBills::TVNSCustomImportBills;
  void BuildFileMap() override {
    // TSUX shares the reader of TSUM on purpose: with both delivered, the second has nothing left
    // to supply and is skipped.
    FileMap = {
        {"TSUM*.*", "IMP_TSUM", &SumReader}, {"TSUX*.*", "IMP_TSUM", &SumReader}, {"TDET*.*", "IMP_TDET", &DetReader}};
  }
  void ConvertedParcelNum(const std::string& parcel, std::string& text) override { text = parcel; }
  void PostParseChecks() override {
    // Set once and not cleared by a new parse, so a test that parses again resets it first.
    ChecksRan = true;
    TVNSCustomImportBills::PostParseChecks();
  }
  bool ChecksRan = false;
};

class CustomImporterTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    // Comes before the importer is created, as in the county fixture.
    InitializeINIFilename(ParserINIFilename());
    Commit(TaxRollLevySetupSql(2));
    Source = Folder().Path() + "/source/";
    std::filesystem::create_directories(Source);
    Importer = std::make_unique<TTestImporter>(Store());
    // CreateImporter would set the format itself; this importer is built directly, and
    // AddUpdateBatch refuses a format it does not know.
    Importer->ImportFormat = 10;
    Importer->SetTaxperiod("W24");
    Importer->SetTaxunit("010");
    Importer->SetSourcePath(Source);
    // Together with the master file option this asks for parcels, bills and bill details, so a
    // delivery needs both a TSUM and a TDET file.
    Importer->UpdateTaxBills = true;
    Importer->UpdateParcelMasterFile = true;
  }
  void TearDown() override {
    Importer.reset();
    TaxRulesDatabaseTest::TearDown();
  }

  void Deliver(const std::string& name, const std::string& fixture) {
    // Overwriting is needed because a test delivers a corrected file under the name of the faulty
    // one.
    std::filesystem::copy_file(ParseFixture(fixture), Source + name, std::filesystem::copy_options::overwrite_existing);
  }

  // What another connection sees.
  int Committed(const std::string& sql) { return std::stoi(Lookup("select count(*) from " + sql).value_or("-1")); }

  // Each entry reads type, text and source. The source part is "file/line/code", as in
  // "TDETW24.010/4/102", and coalesce keeps an entry without one, since joining a null would make
  // the whole text null.
  std::vector<std::string> Logged() {
    std::vector<std::string> rows;
    db::Transaction reader(Db());
    db::Statement query(Db(),
                        "select ENTRY_TYPE || '|' || ENTRY_DESCRIPTION || '|' || coalesce(ENTRY_SUBDATA, '')"
                        " from SY_EVT_ENTRIES where ENTRY_PROCESS = :P and ENTRY_TYPE <> 'I' order by ENTRY_ID",
                        &reader);
    query.ParamByName("P").SetString(Importer->LogProcessID);
    for (query.Execute(); !query.Eof(); query.Next()) rows.push_back(query.Fields(0).AsString());
    return rows;
  }

  std::string Source;
  std::unique_ptr<TTestImporter> Importer;
};

// The same batch is parsed twice and has to show the same counts both times, so a parse replaces
// the rows of its batch and does not add to them. Batch 7 is staged beforehand to show that the
// clearing stays within one batch.
TEST_F(CustomImporterTest, AParseStagesEachFileOnceSkipsSuppliedTargetsAndCommitsOnce) {
  Commit(TaxRollStagingSql(7, 2, 1));
  Deliver("TSUMW24.010", "tsum_good.txt");
  Deliver("TSUXW24.010", "tsum_other.txt");
  // The lower-case name checks that file patterns match whatever the case.
  Deliver("tdetw24.010", "tdet_good.txt");
  Importer->AddUpdateBatch();
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    SumFilesStarted.clear();
    Importer->ParseFiles();
    // TSUXW24.010 never starts, since TSUMW24.010 has already supplied parcels and bills.
    EXPECT_EQ(SumFilesStarted, std::vector<std::string>{"TSUMW24.010"});
    EXPECT_EQ(Importer->CurrentFileName(), "") << "no file once the parse is over";
    EXPECT_EQ(Importer->Errors, 0);
    EXPECT_EQ(Logged(), std::vector<std::string>{});
    const std::string batch = " where BATCHID = " + std::to_string(Importer->BatchID);
    EXPECT_EQ(Committed("IMP_TSUM" + batch), 3) << "the second parcel file's targets are already supplied";
    EXPECT_EQ(Committed("IMP_TDET" + batch), 4);
    EXPECT_EQ(Lookup("select list(SOURCELINE || ':' || PARCELNBR || '=' || TAXABLEVALUE, ',') from "
                     "(select * from IMP_TSUM" +
                     batch + " order by SOURCELINE)"),
              "1:12-000-000001=40000,2:12-000-000002=41000,3:12-000-000003=42000");
    EXPECT_EQ(Committed("IMP_TSUM where BATCHID = 7"), 2) << "another batch keeps its rows";
  }
  EXPECT_TRUE(Importer->ChecksRan);
}

// A malformed line is reported with its file and line and staged alone
// nowhere; the other lines are staged.
TEST_F(CustomImporterTest, AMalformedLineIsReportedAndTheOtherLinesAreStaged) {
  Deliver("TSUMW24.010", "tsum_good.txt");
  Deliver("TDETW24.010", "tdet_bad.txt");
  Importer->AddUpdateBatch();
  Importer->ParseFiles();
  EXPECT_EQ(Importer->Errors, 1);
  // The message names the file without its extension, while the source part keeps the full name
  // with the line number.
  EXPECT_EQ(Logged(), (std::vector<std::string>{
                          "E|TDETW24, line 4: Unexpected data layout on line - cannot process (Details: Cannot "
                          "convert '12,34.5x' for column levy)|TDETW24.010/4/102"}));
  const std::string batch = " where BATCHID = " + std::to_string(Importer->BatchID);
  EXPECT_EQ(Committed("IMP_TSUM" + batch), 3);
  EXPECT_EQ(Committed("IMP_TDET" + batch), 3);

  // Parsing the corrected file in the same batch brings the count from three levy rows to four and
  // the errors back to 0.
  Deliver("TDETW24.010", "tdet_good.txt");
  Importer->ParseFiles();
  EXPECT_EQ(Importer->Errors, 0);
  EXPECT_EQ(Committed("IMP_TSUM" + batch), 3);
  EXPECT_EQ(Committed("IMP_TDET" + batch), 4);
}

TEST_F(CustomImporterTest, TheErrorLimitStopsTheReadingButTheChecksStillRun) {
  Deliver("TSUMW24.010", "tsum_good.txt");
  Deliver("TDETW24.010", "tdet_three_bad.txt");
  // Reading stops at the second bad line. Errors still ends at 3, because the entry that reports
  // the limit counts as an error itself.
  Importer->MaxErrors = 2;
  Importer->AddUpdateBatch();
  Importer->ParseFiles();
  const std::vector<std::string> logged = Logged();
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_NE(logged[0].find("line 1: Unexpected data layout"), std::string::npos) << logged[0];
  EXPECT_NE(logged[1].find("line 2: Unexpected data layout"), std::string::npos) << logged[1];
  EXPECT_EQ(logged[2], "E|Maximum Error Count reached in TDETW24.010|");
  EXPECT_EQ(Importer->Errors, 3);
  EXPECT_TRUE(Importer->ChecksRan);
  EXPECT_EQ(Committed("IMP_TSUM where BATCHID = " + std::to_string(Importer->BatchID)), 3)
      << "the lines read before the limit stay staged";
}

// A parse that reads no file finds no data of its batch, even while another
// batch holds rows: one error. A roll that lacks one of the files its
// options read names it and is not read.
TEST_F(CustomImporterTest, MissingFilesAreNamedAndNoFilesLogNoDataEvenWhileAnotherBatchHoldsRows) {
  // The rows of batch 7 are there to mislead: a check that looked at the whole table would find
  // data and log nothing.
  Commit(TaxRollStagingSql(7, 2, 1));
  Importer->AddUpdateBatch();
  Importer->ParseFiles();
  EXPECT_EQ(Importer->Errors, 1);
  EXPECT_EQ(Logged(), std::vector<std::string>{"E|No import data found matching selected options|"});

  // With neither option set no target is asked for, and the parse still ends in the same single
  // error.
  Importer->UpdateTaxBills = false;
  Importer->UpdateParcelMasterFile = false;
  Importer->ParseFiles();
  EXPECT_EQ(Importer->Errors, 1);
  EXPECT_EQ(Logged(), std::vector<std::string>{"E|No import data found matching selected options|"});

  Importer->UpdateTaxBills = true;
  Importer->UpdateParcelMasterFile = true;
  // Reset so that the expectation below speaks of the next parse alone.
  Importer->ChecksRan = false;
  Deliver("TSUMW24.010", "tsum_good.txt");
  Importer->ParseFiles();
  EXPECT_EQ(Importer->Errors, 1);
  // The missing file is named by its pattern from the file map. Nothing is read, not even the TSUM
  // file that is present, and unlike at the error limit the final checks do not run.
  EXPECT_EQ(Logged(), std::vector<std::string>{"E|The delivery has no file TDET*.*; nothing was staged|"});
  EXPECT_FALSE(Importer->ChecksRan);
  EXPECT_EQ(Committed("IMP_TSUM where BATCHID = " + std::to_string(Importer->BatchID)), 0);
}

// The tax unit set for an import brings its property-address default and
// its combine-specials flag; an unknown unit brings neither.
TEST_F(CustomImporterTest, TheTaxUnitKeepsItsPropertyAddressDefaultAndCombineFlag) {
  // Adds unit 030 or updates it, so it does not matter whether the set-up already holds one.
  Commit(
      "update or insert into TAXUNITS (TAXUNIT, UNITNAME, PROPERTYADDRDEFAULT, COMBINESPECSYN) "
      "values ('030', 'Bay Township', 'BAY CITY MI 48706', 'Y') matching (TAXUNIT)");
  const struct {
    const char* unit;
    const char* addressDefault;
    // "0309" is cut to its first three characters and finds unit 030. The unknown 999 follows
    // units that were found, which shows that their address default and flag are dropped and not
    // carried over.
    bool combine;
  } cases[] = {{"030", "BAY CITY MI 48706", true}, {"0309", "BAY CITY MI 48706", true}, {"999", "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    Importer->SetTaxunit(c.unit);
    EXPECT_EQ(Importer->GetTaxunit(), std::string(c.unit).substr(0, 3));
    EXPECT_EQ(Importer->PropertyAddrDefault(), c.addressDefault);
    EXPECT_EQ(Importer->CombineSpecials(), c.combine);
  }
}

TEST_F(CustomImporterTest, BatchRowsTakeTheGeneratorsKeyAndTheImportOptions) {
  // An empty unit has to reach the row as a null, which the query below makes visible as 'NULL'.
  Importer->SetTaxunit("");
  Importer->SetVillagecode("V01");
  Importer->UpdateLegalDescriptions = true;
  Importer->AddUpdateBatch();
  const int32_t key = Importer->BatchID;
  EXPECT_GT(key, 0);
  const std::string row =
      "select STATUS || '/' || IMPORTTYPE || '/' || IMPORTOPTION || '/' || IMPORTSEASON || '/' || "
      "coalesce(TAXUNIT, 'NULL') || '/' || coalesce(VILLAGECODE, 'NULL') || '/' || "
      "LEGALDESCSYN || OWNERNAMESYN || MBORREPLACEYN || PREQAAGTOUSE "
      "from IMP_BATCH where BATCHID = " +
      std::to_string(key);
  // The last four letters are the flags for legal descriptions, owner names and MBORREPLACEYN,
  // then PREQAAGTOUSE. Legal descriptions are on and names are still off, hence "YNNC"; switching
  // names on turns it into "YYNC".
  EXPECT_EQ(Lookup(row), "P/ASC/LCTR/W/NULL/V01/YNNC");

  Importer->UpdateParcelNamesFiles = true;
  Importer->AddUpdateBatch();
  EXPECT_EQ(Importer->BatchID, key) << "a refresh keeps the batch";
  EXPECT_EQ(Lookup(row), "P/ASC/LCTR/W/NULL/V01/YYNC");

  // The refused format must leave the existing row as it was, so the lookup is repeated after the
  // throw.
  Importer->ImportFormat = 12;
  EXPECT_THROW(Importer->AddUpdateBatch(), EImportFormatError);
  EXPECT_EQ(Lookup(row), "P/ASC/LCTR/W/NULL/V01/YYNC");

  Importer->RemoveBatch();
  EXPECT_EQ(Committed("IMP_BATCH"), 0);
}

// The call with four texts takes whole lines and sorts out which is which; the one with ten takes
// the address already in parts. Blank input of either kind gives null, not an empty contact.
TEST_F(CustomImporterTest, ImportContactsFromNamesAndAddressParts) {
  Importer->BatchID = 5;
  EXPECT_EQ(Importer->ParseContact(" ", "", "", ""), nullptr);
  EXPECT_EQ(Importer->ParseContact("", "", "", "", "", "", "", "", "", ""), nullptr);
  // Joins the fields in a fixed order and ends with the batch number, so an empty field shows as
  // two bars side by side.
  auto describe = [](const TCustomImpContact* row) {
    return row->GetLastname() + "|" + row->GetNameline2() + "|" + row->GetStreetnumber() + "|" + row->GetFractional() +
           "|" + row->GetStreetname() + "|" + row->GetCity() + "|" + row->GetState() + "|" + row->GetZipcode() + "|" +
           std::to_string(row->GetBatchid());
  };
  struct Case {
    TCustomImpContact* row;
    const char* expected;
  };
  // In the first case the second line is another name. In the second the lines move up by one, and
  // "123 MAIN" has to be recognised as the street. The byte AB is read as one half: behind the
  // house number it fills the fraction field, behind the street name it becomes " 1/2" in the
  // text.
  const Case cases[] = {
      {Importer->ParseContact("SMITH JOHN", "SMITH JANE", "123 MAIN", "LANSING MI 48901"),
       "SMITH JOHN|SMITH JANE|123||MAIN|LANSING|MI|48901|5"},
      {Importer->ParseContact("SMITH JOHN", "123 MAIN", "LANSING MI 48901", ""),
       "SMITH JOHN||123||MAIN|LANSING|MI|48901|5"},
      {Importer->ParseContact("DOE JO", "", "12\xAB", "", "MAIN", "", "OKEMOS", "MI", "48864", ""),
       "DOE JO||12|1/2|MAIN|OKEMOS|MI|48864|5"},
      {Importer->ParseContact("DOE JO", "", "7", "", "MAIN\xAB", "", "OKEMOS", "MI", "48864", ""),
       "DOE JO||7||MAIN 1/2|OKEMOS|MI|48864|5"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.row, nullptr) << c.expected;
    EXPECT_EQ(describe(c.row), c.expected);
  }

  // A parser of a known contact starts from its lines; an unknown id from none.
  Commit(
      "insert into QV_CONTACTS (CONTACTID, LASTNAME, SORTNAME, STREETNUMBER, STREETNAME, CITY, STATE, ZIPCODE,"
      " ISSECUREYN) values (9501, 'ROE', 'ROE', '5', 'OAK', 'FLINT', 'MI', '48501', 'N')");
  // SetNames replaces ROE while the address of contact 9501 stays. The parser is built without an
  // importer here, so the batch number is 0.
  for (const auto& [id, expected] : std::vector<std::pair<int32_t, std::string>>{
           {9501, "DOE JO||5||OAK|FLINT|MI|48501|0"}, {9502, "DOE JO||||||||0"}, {0, "DOE JO||||||||0"}}) {
    TVNSImportContactParser parser(id, true, false, false);
    parser.SetNames("DOE JO", "");
    EXPECT_EQ(describe(parser.GetImpContact()), expected) << id;
  }
}

TEST_F(CustomImporterTest, TheRegistryCreatesTheClassOfAnImportType) {
  // The registry is shared by the whole test program, so type 99 is taken out again below.
  RegisterImporterClass(99, "TTestImporter",
                        [](TStorage& storage) { return std::make_unique<TTestImporter>(storage); });
  ASSERT_NE(FindImporterClass(99), nullptr);
  EXPECT_EQ(FindImporterClass(99)->ClassName, "TTestImporter");
  std::unique_ptr<TVNSCustomImporter> created = CreateImporter(99, Store());
  EXPECT_NE(dynamic_cast<TTestImporter*>(created.get()), nullptr);
  EXPECT_EQ(created->ImportFormat, 99);
  // Registering a null creator removes the entry.
  RegisterImporterClass(99, "", nullptr);
  EXPECT_EQ(FindImporterClass(99), nullptr);
  // A try block instead of EXPECT_THROW, because the message text is compared too.
  try {
    CreateImporter(99, Store());
    ADD_FAILURE() << "created";
  } catch (const EImportFormatError& error) {
    EXPECT_STREQ(error.what(), "Import format not supported at this time.");
  }
}

TEST_F(CustomImporterTest, TargetsFollowTheOptions) {
  using T = TVNSImportTarget;
  struct Case {
    bool add, parcels, names, legals, bills;
    TVNSImportTargets expected;
  };
  // Adding parcels and updating the master file both lead to the parcels target, and tax bills
  // bring two targets, the bill and its details.
  const Case cases[] = {
      {false, false, false, false, false, {}},
      {true, false, false, false, false, {T::itParcels}},
      {false, true, true, false, false, {T::itParcels, T::itNames}},
      {false, false, false, true, true, {T::itLegals, T::itBills, T::itBillDetails}},
  };
  for (const Case& c : cases) {
    // Each case sets all five options, since the fixture has already switched two of them on.
    Importer->AddParcels = c.add;
    Importer->UpdateParcelMasterFile = c.parcels;
    Importer->UpdateParcelNamesFiles = c.names;
    Importer->UpdateLegalDescriptions = c.legals;
    Importer->UpdateTaxBills = c.bills;
    EXPECT_TRUE(Importer->GetImpTargetsReqd() == c.expected);
  }
}

}  // namespace

namespace {

TEST_F(CustomImporterTest, ClearingATableWithoutBatchColumnEmptiesItAndAFailurePassesOn) {
  Commit(
      "insert into IMP_ERROR_LOG (PARCELNBR, SOURCEFILE, SOURCELINE, SEVERITY, DESCRIPTION, SOURCEERROR) "
      "values ('1', 'F', 1, 0, 'old', '')");
  Commit(TaxRollStagingSql(7, 2, 1));
  Commit(TaxRollStagingSql(8, 1, 1));
  // IMP_ERROR_LOG has no batch column, so the batch number does not narrow the clearing and the
  // table ends up empty. IMP_TSUM loses the two rows of batch 7 and keeps the one of batch 8.
  Importer->ClearTable("IMP_ERROR_LOG", 7);
  Importer->ClearTable("IMP_TSUM", 7);
  EXPECT_EQ(Committed("IMP_ERROR_LOG"), 0);
  EXPECT_EQ(Committed("IMP_TSUM"), 1) << "only the batch's rows";
  EXPECT_ANY_THROW(Importer->ClearTable("NO_SUCH_TABLE", 7));
  // A name that is more than a plain table name is refused with its own exception, apart from the
  // database failure of an unknown table.
  EXPECT_THROW(Importer->ClearTable("IMP_TSUM; drop table X", 7), std::invalid_argument);
}

TEST_F(CustomImporterTest, ImportableFilesAndTheirUnitsAndAsOfDate) {
  Deliver("TSUMW24.010", "tsum_good.txt");
  Deliver("TDETW24.010", "tdet_good.txt");
  TStringList names;
  TStringList contents;
  // Cleared first, so the date expected below can only come from the file search.
  Importer->Asofdate = 0;
  Importer->FindImportableFiles(names, nullptr, true, &contents);
  // The names come in alphabetical order, not in that of the file map, where TSUM stands before
  // TDET.
  EXPECT_EQ(names.Text(), "TDETW24.010\r\nTSUMW24.010\r\n");
  EXPECT_EQ(contents.Count(), 2);
  EXPECT_EQ(Importer->Asofdate, DateOf(Store().CurrentDate())) << "today: the files were written today";
}

// A parcel reader whose selection warning is the file's first line.
class TProbeReader : public TSumReader {
 public:
  using TSumReader::File;
  // Returning the first line makes it visible whether the file could really be read.
  void WarningOnSelection(std::string& text) override { text = GetFirstRawLine(); }
};

TEST_F(CustomImporterTest, AReaderChecksItsFileOpeningItOnlyWhileItIsClosed) {
  Deliver("TSUMW24.010", "tsum_good.txt");
  TProbeReader reader;
  // The reader is built by hand here, so it gets its parent before anything that may need the
  // importer.
  reader.SetParent(Importer.get());
  reader.FileName = Source + "TSUMW24.010";
  // A text left from before has to be replaced, also when no warning can be read.
  std::string warning = "stale";

  EXPECT_TRUE(reader.CompatibleContent());
  EXPECT_EQ(reader.FileYear, DecodeDate(Store().CurrentDate()).year) << "the server date's year";
  EXPECT_FALSE(reader.File().IsOpen()) << "closed again: it opened the file";
  reader.WarningOnSelectionWithOpen(warning);
  EXPECT_EQ(warning, "12-000-000001201000040000");
  EXPECT_FALSE(reader.File().IsOpen());

  // The rule checked here is that whoever opens the file closes it. The two calls leave a file
  // open that was open before, and close one they opened themselves.
  reader.FileOpen();
  EXPECT_TRUE(reader.CompatibleContent());
  reader.WarningOnSelectionWithOpen(warning);
  EXPECT_EQ(warning, "12-000-000001201000040000");
  EXPECT_TRUE(reader.File().IsOpen()) << "left open: the caller opened it";
  reader.FileClose();

  reader.FileName = Source + "MISSING.010";
  // The checks above have set the year, so it goes back to 0 to show that a file that does not
  // open leaves it alone.
  reader.FileYear = 0;
  EXPECT_FALSE(reader.CompatibleContent()) << "a file that does not open";
  EXPECT_EQ(reader.FileYear, 0);
  reader.WarningOnSelectionWithOpen(warning);
  // The variable still held the first line of the earlier file, so an empty text means it was
  // cleared.
  EXPECT_EQ(warning, "");
}

TEST_F(CustomImporterTest, EachImporterGivesItsShortName) {
  // The importers enter the registry through these calls, and CreateImporter throws for a type
  // that is not registered.
  RegisterQor2TaxRollImporter();
  RegisterXmlTaxRollImporter();
  RegisterStandardTaxRollImporter();
  RegisterCountyImporters();
  const struct {
    int importType;
    const char* shortName;
  } cases[] = {{1, "QOR-DOS"}, {2, "HALVERN COUNTY"},  {4, "BRENN COUNTY"}, {5, "Standard"},
               {6, "Mavrel"},  {8, "MANATRON COUNTY"}, {10, "Standard"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.importType);
    EXPECT_EQ(CreateImporter(c.importType, Store())->ImporterShortName(), c.shortName);
  }
  // Built directly, not through the registry. It shows what an importer without a short name of
  // its own answers.
  EXPECT_EQ(TVNSImportTIFAs(Store()).ImporterShortName(), "TVNSImportTIFAs") << "the class name";
  // TTestImporter gives no name either and gets that of the base, not its own class name.
  EXPECT_EQ(Importer->ImporterShortName(), "TVNSCustomImporter") << "the base's class name";
}

}  // namespace
