/*
 * Prepares a database with period W24 and unit 010, writes delivery files into a temporary folder
 * and drives a county importer over them. SetUp commits the rows and makes the folder, and
 * NewImporter builds the importer kept in Importer. Staged and Logged read through that pointer,
 * so a test calls NewImporter or Parse before them. LoadAll takes the importer from finding files
 * through parsing, validating and importing, and the remaining readers return staged or loaded
 * rows as text that a test can compare in one expectation.
 */
#include "county_import_fixture.h"

#include <filesystem>
#include <fstream>

#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/string_list.h"
#include "importexport/rules/importer/importer_registry.h"
#include "taxrules/rules/lookups/program_files.h"
#include "taxrules/rules/names/parser_ini_cache.h"

namespace {

// The separator goes in front of each item but the first, so an empty list gives an empty text and
// "a", "b" with "|" gives "a|b".
std::string JoinWith(const TStringList& list, const std::string& separator) {
  std::string joined;
  for (int i = 0; i < list.Count(); ++i) joined += (i > 0 ? separator : "") + list[i];
  return joined;
}

}  // namespace

// Rates are text because they go unquoted into the insert, so each has to be a valid SQL number.
// They differ from the rates SetUp commits (4.5123 against 4.5, 0.9512 against 0.95), so amounts
// worked out for one set do not hold for the other.
const std::vector<TW24Levy> WorkedExampleLevies = {{101, "CNTY", "M", "4.5123"},
                                                   {102, "SCHOP", "H", "18"},
                                                   {103, "TWP", "M", "0.9512"},
                                                   {104, "DRAIN", "S", "0"},
                                                   {900, "FEE", "A", "1"}};

// Gives the period first, then one insert per levy, then the unit: five levies make seven
// statements, to be committed one by one.
std::vector<std::string> W24Unit010Sql(const std::vector<TW24Levy>& levies) {
  std::vector<std::string> sql = {
      "insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('W24', 'Winter 2024', 2024)"};
  // The rate goes into MILLAGERATE whatever the method, with FLATRATE 0, and the code doubles as
  // the description.
  for (const TW24Levy& levy : levies)
    sql.push_back(std::string("insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, "
                              "MILLAGERATE, FLATRATE, SUBJECTTOADMINFEEYN, AUTHORITYCODE, PENALTYYN, INTERESTYN, "
                              "LASTEDITDATE, LASTEDITUSER) values (") +
                  std::to_string(levy.TaxId) + ", '" + levy.Code + "', 'W24', '" + levy.Code + "', '" + levy.Method +
                  "', " + levy.Rate + ", 0, 'Y', 'CNTY', 'Y', 'Y', CURRENT_TIMESTAMP, 'T')");
  sql.push_back(
      "insert into TAXUNITS (TAXUNIT, UNITNAME, SUMMERSETTLEMENTYN, COMBINESPECSYN) values "
      "('010', 'ALDEN TOWNSHIP', 'N', 'Y')");
  return sql;
}

// Values match the columns by position, so a new column needs its value at the same place. The
// minimum fee is pasted in unquoted and has to be a number such as "3.5".
std::string W24Unit010ControlSql(const std::string& minAdminFee, int adminFeeTaxID, bool interestOnAdminFee) {
  return "insert into TAXUNITCONTROL (RECORDID, TAXPERIOD, TAXUNIT, ADMINFEERATE, MINADMINFEE, INTERESTRATE, "
         "PENALTYRATE, BEGININTERESTDATE, BEGINPENALTYDATE, DEFERMENTEXPIRESDATE, TAXROLLDATE, SETTLEMENTDATE, "
         "CALCBILLSDATE, SETTLEMENTIMPORTDATE, SETTLEMENTFINALIZEDDATE, ADMINFEETAXID, SENDPAYMENTTO_1, "
         "SENDPAYMENTTO_2, SENDPAYMENTTO_3, SENDPAYMENTTO_4, INTERESTONADMINFEEYN, PENALTYONADMINFEEYN, "
         "XFERPENALTYOWNRATEYN, XFERPENALTYRATE, XFERINTERESTOWNRATEYN, COLLECTAUTHDATE, ADMINTAXACCOUNTNBR, "
         "ADMINPENACCOUNTNBR, ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, "
         "CASHDEBITACCOUNTNBR) values (0, 'W24', '010', 1.0, " +
         minAdminFee +
         ", 1.0, 3.0, '2025-03-01', "
         "'2025-02-15', '2025-02-15', '2024-12-01', '2025-03-01', '2024-11-20', '2024-12-05', '2025-03-10', " +
         std::to_string(adminFeeTaxID) + ", 'Treasurer', '', '', '', '" + (interestOnAdminFee ? "Y" : "N") +
         "', 'N', 'N', 0.5, 'Y', '2024-10-01', '', '', '', '', '', '', '')";
}

void CountyImportTest::SetUp() {
  TaxRulesDatabaseTest::SetUp();
  InitializeINIFilename(ParserINIFilename());
  for (const std::string& sql : W24Unit010Sql({{101, "CNTY", "M", "4.5"},
                                               {102, "SCHOP", "H", "18"},
                                               {103, "TWP", "M", "0.95"},
                                               {104, "DRAIN", "S", "0"},
                                               {105, "DRAINX", "S", "0"},
                                               {900, "FEE", "A", "1"}}))
    Commit(sql);
  // The default arguments name levy 900 as the admin fee, so the list above has to keep FEE under
  // that id.
  Commit(W24Unit010ControlSql());
  // The trailing slash is needed: Deliver appends the file name directly.
  Source = Folder().Path() + "/delivery/";
  std::filesystem::create_directories(Source);
}

// Sets options only; the source path and the batch are left to the caller. Fixtures that do not
// derive from CountyImportTest can use it too.
void SetFullLoadOfW24Unit010(TVNSCustomImportBills& importer) {
  importer.SetTaxperiod("W24");
  importer.SetTaxunit("010");
  importer.AddParcels = true;
  importer.UpdateParcelMasterFile = true;
  importer.UpdateParcelNamesFiles = true;
  importer.UpdateLegalDescriptions = true;
  importer.UpdateTaxBills = true;
  importer.Asofdate = EncodeDate(2024, 12, 1);
  importer.Taxrolldate = EncodeDate(2024, 12, 1);
}

void CountyImportTest::TearDown() {
  // The importer was created on Store(), so it goes before the base fixture is torn down.
  Importer.reset();
  TaxRulesDatabaseTest::TearDown();
}

// Destroys the importer of an earlier call, so a reference kept from that call is no longer valid.
TVNSCustomImportBills& CountyImportTest::NewImporter(int importType, const std::string& folder) {
  Importer.reset();
  std::unique_ptr<TVNSCustomImporter> created = CreateImporter(importType, Store());
  // The import type has to be one whose class derives from TVNSCustomImportBills: the cast gives
  // null for another class, and the next line uses the pointer.
  Importer.reset(dynamic_cast<TVNSCustomImportBills*>(created.release()));
  Importer->ParcelNumbers.FullParcelNbrFormat = "99-999-999;1;_";
  Importer->ParcelNumbers.ParcelNumPrefix.clear();
  SetFullLoadOfW24Unit010(*Importer);
  Importer->SetSourcePath(folder);
  return *Importer;
}

void CountyImportTest::Deliver(const std::string& name, const std::vector<std::string>& lines) {
  // Binary mode keeps the CR LF as written; text mode on Windows would turn it into CR CR LF. A
  // file of the same name is replaced.
  std::ofstream file(Source + name, std::ios::binary);
  for (const std::string& line : lines) file << line << "\r\n";
}

void CountyImportTest::ClearDelivery() {
  std::filesystem::remove_all(Source);
  // remove_all deletes the folder itself as well, so it is created again for the next Deliver.
  std::filesystem::create_directories(Source);
}

TVNSCustomImportBills& CountyImportTest::Parse(int importType,
                                               const std::function<void(TVNSCustomImportBills&)>& prepare) {
  TVNSCustomImportBills& importer = NewImporter(importType, Source);
  // Runs after the standard options are set and before the batch row is written, so changed
  // options reach both the batch and the parse.
  if (prepare) prepare(importer);
  importer.AddUpdateBatch();
  importer.ParseFiles();
  return importer;
}

// The importer has to be the one NewImporter returned, since Logged reads the entries of Importer.
// The two texts are filled before the parse and so are set even when the result is false.
bool CountyImportTest::LoadAll(TVNSCustomImportBills& importer, std::string& names, std::string& contents,
                               const std::function<void()>& afterParse) {
  TStringList files;
  TStringList peeks;
  importer.FindImportableFiles(files, nullptr, false, &peeks);
  names = JoinWith(files, "|");
  contents = JoinWith(peeks, "|");
  importer.AddUpdateBatch();
  importer.ParseFiles();
  // Stricter than the test after it: a logged warning fails the expectation, while only a count in
  // Errors ends the load.
  EXPECT_EQ(Logged(), std::vector<std::string>{});
  if (importer.Errors != 0) return false;
  if (afterParse) afterParse();
  importer.ValidateData();
  // The text after << is evaluated only when the expectation fails, so front() is not called on
  // the empty list of a good run.
  EXPECT_EQ(importer.Errors, 0) << Logged().front();
  if (importer.Errors != 0) return false;
  importer.ImportData();
  EXPECT_EQ(importer.Errors, 0) << Logged().front();
  EXPECT_EQ(Value("select STATUS from IMP_BATCH where BATCHID = " + std::to_string(importer.BatchID)), "F");
  return importer.Errors == 0;
}

std::string CountyImportTest::LoadedLegal(const std::string& parcel) {
  return Value("select cast(TEXT as varchar(200)) from PARCELLEGALS where PARCELNBR = '" + parcel + "'");
}

// The inner select sorts by TAXID and so fixes the order of the joined text: CNTY (101) stands
// before SCHOP (102). The period is not part of the condition.
std::string CountyImportTest::LoadedLevies(const std::string& parcel) {
  return Value(
      "select list(t.UITAXCODE || '=' || d.LEVY_CURRENT, ',') from (select * from TAXBILLDETAILS "
      "where PARCELNBR = '" +
      parcel + "' order by TAXID) d join TAXES t on t.TAXID = d.TAXID");
}

std::string CountyImportTest::Value(const std::string& sql) {
  return Lookup(sql).value_or("<none>");
}

int CountyImportTest::Count(const std::string& sql) {
  // The argument starts with a table name and may go on with a where clause.
  return std::stoi(Value("select count(*) from " + sql));
}

std::string CountyImportTest::Staged(const std::string& table, const std::string& columns, const std::string& where) {
  // The columns text gets the single alias R, so several columns have to be joined with || into
  // one expression.
  return Value("select list(R, ',') from (select " + columns + " R from " + table + " where BATCHID = " +
               std::to_string(Importer->BatchID) + " " + where + " order by PARCELNBR, SOURCELINE)");
}

std::vector<std::string> CountyImportTest::Logged() {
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

std::string CountyImportTest::Fixtures(const std::string& format) {
  return std::string(TAX_FIXTURES_DIR) + "/import/" + format + "/";
}

std::string CountyImportTest::Line(int length, const std::vector<TPlaced>& texts) {
  std::string line(static_cast<size_t>(length), ' ');
  for (const TPlaced& placed : texts) {
    const std::string cut = placed.Text.substr(0, static_cast<size_t>(placed.Width));
    // Positions count from 1, hence the minus one. "ab" at position 5 with width 4 starts at
    // offset 4, or at 4 + (4 - 2) = 6 when right-aligned, filling columns 7 and 8.
    const size_t start =
        static_cast<size_t>(placed.Position - 1) + (placed.Right ? static_cast<size_t>(placed.Width) - cut.size() : 0);
    // Replaces as many characters as it puts in, so the line keeps its length while the field lies
    // inside it.
    line.replace(start, cut.size(), cut);
  }
  return line;
}
