/*
 * Runs the electronic tax roll export against a test database and compares the written files byte
 * for byte with stored fixtures. Two bills in two tax units go either to one file packed into an
 * archive or to a file per unit in folders of their own. A shared helper fills in the run's
 * settings and collects its messages and overwrite questions, so a test changes a setting between
 * that call and the run. Runs made to fail part way must leave the older files whole and nothing
 * half written beside them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "ground/db/database.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "importexport/rules/rollexport/electronic_tax_roll.h"
#include "platform/zip/zip_archive.h"
#include "support/data/procedures/worked_example.h"
#include "support/importexport/rules/gl_export_fixture.h"
#include "support/taxrules/rules/tax_rules_fixture.h"

namespace {

// Read as bytes, because the lengths checked below count the line ends. A missing file reads as an
// empty string.
std::string RollFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The worked example's bills 12-345-1 in unit 010 and 12-345-2 in unit 020,
// each unit with its W24 control row.
class ElectronicTaxRollTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    AddWorkedExample(Db(), 2);
    Commit("update TAXBILLS set TAXUNIT = '020' where TAXBILLID = 2");
    Commit(SecondUnitControlRowSql());
  }
  // The callbacks hold this fixture, so a run must not outlive the test. Messages and Questions
  // add up over all runs of one test.
  void Prepare(TElectronicTaxRollExport& run, std::vector<std::string> codes, bool zip) {
    run.Database = &Store().Database();
    run.Period = "W24";
    run.Codes = std::move(codes);
    run.Folder = Folder.Path() + "/";
    run.Zip = zip;
    run.AsOfDate = EncodeDate(2025, 2, 10);
    run.ShowMessage = [this](const std::string& text) { Messages.push_back(text); };
    run.Exporter().OnFileAlreadyExists = [this](TAsciiExporter&, const std::string&, bool& overwrite,
                                                const std::string&) {
      ++Questions;
      overwrite = true;
    };
  }
  db::testing::TempFolder Folder;
  std::vector<std::string> Messages;
  int Questions = 0;
};

TEST_F(ElectronicTaxRollTest, TwoUnitsGoToOneFileInListOrderAsTheHandPlacedLines) {
  const std::string golden = RollFileText(TAX_FIXTURES_DIR "/export/epay/TAXROLL.W24");
  // Two lines of 793 bytes: 791 columns and a two-byte line end.
  ASSERT_EQ(golden.size(), 2u * 793u);
  // The old file makes the export ask before it overwrites. The second unit adds to the new file
  // without asking, hence one question for two units.
  std::ofstream(Folder.Path() + "/TAXROLL.W24") << "an older roll\r\n";
  TElectronicTaxRollExport run;
  Prepare(run, {"010", "020"}, true);
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(Questions, 1) << "asked once, for the first unit";
  EXPECT_EQ(run.TotalRecords(), 2) << "the bills counted are the lines written";
  const std::string archive = Folder.Path() + "/ROLL-W24.zip";
  // The archive's path, the name packed into it with a leading space, and an empty line.
  EXPECT_EQ(run.Results(), (std::vector<std::string>{archive, " TAXROLL.W24", ""}));
  EXPECT_FALSE(std::filesystem::exists(Folder.Path() + "/TAXROLL.W24")) << "packed and removed";
  TZipArchive zip(archive);
  ASSERT_EQ(zip.Count(), 1u);
  EXPECT_EQ(zip.EntryName(0), "TAXROLL.W24");
  EXPECT_EQ(zip.ReadEntry(0), golden);

  // A run that fails part way leaves the old file and archive as they were.
  std::ofstream(Folder.Path() + "/TAXROLL.W24") << "an older roll\r\n";
  const std::string oldArchive = RollFileText(archive);
  TElectronicTaxRollExport failing;
  Prepare(failing, {"010", "020"}, true);
  // Units count from 0, so this fails at the second unit, after the first has had its turn.
  failing.OnUnit = [](size_t unit, size_t) {
    if (unit == 1) throw std::runtime_error("the disk failed");
  };
  EXPECT_THROW(failing.Run(), std::runtime_error);
  EXPECT_EQ(RollFileText(Folder.Path() + "/TAXROLL.W24"), "an older roll\r\n");
  EXPECT_EQ(RollFileText(archive), oldArchive);
  // The listing would show a staged or half-written file left behind.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Folder.Path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ROLL-W24.zip", "TAXROLL.W24"}));

  // The list's order is the file's order.
  TElectronicTaxRollExport reversed;
  Prepare(reversed, {"020", "010"}, true);
  ASSERT_TRUE(reversed.Run());
  const std::string lines = TZipArchive(archive).ReadEntry(0);
  // The parcel number stands right-aligned in the first 25 columns: 17 spaces and the 8 characters
  // of 12-345-2, the bill of the unit listed first.
  EXPECT_EQ(lines.substr(0, 25), std::string(17, ' ') + "12-345-2");
  EXPECT_TRUE(Messages.empty());
}

// The owner's and the property's addresses of the parcel's contacts, each in
// its columns (owner street number 96, property street number 151).
TEST_F(ElectronicTaxRollTest, TheOwnerAndPropertyAddressesFillTheirColumns) {
  Commit(
      "insert into QV_CONTACTS (CONTACTID, SORTNAME, LASTNAME, STREETNUMBER, STREETDIRECTION, STREETNAME, "
      "STREETTYPE, CITY, STATE, ZIPCODE) values (9001, 'DOE JOHN', 'DOE', '1234', 'N', 'MAIN', 'ST', "
      "'LANSING', 'MI', '48910')");
  Commit(
      "insert into QV_CONTACTS (CONTACTID, SORTNAME, LASTNAME, STREETNUMBER, STREETDIRECTION, STREETNAME, "
      "STREETTYPE, CITY) values (9002, 'PROPERTY', 'PROPERTY', '87', 'W', 'ELM', 'RD', 'DELHI')");
  Commit(
      "insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE) values "
      "(0, '12-345-1', 'OWNER', 9001, '')");
  Commit(
      "insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE) values "
      "(0, '12-345-1', 'ADDR', 9002, '')");
  TElectronicTaxRollExport run;
  Prepare(run, {"010"}, false);
  ASSERT_TRUE(run.Run());
  const std::string line = RollFileText(Folder.Path() + "/W24/010/TAXROLL.W24");
  ASSERT_EQ(line.size(), 793u);
  // Offsets count from 0, so 35 is column 36. The 30 columns take SORTNAME, not LASTNAME.
  EXPECT_EQ(line.substr(35, 30), "DOE JOHN" + std::string(22, ' '));
  // Six columns of street number aligned right, two of direction, 20 of street name and type, 15
  // of city, two of state and ten of ZIP code make 55. The property address ends after the city: 6
  // + 2 + 20 + 15 = 43, and 150 + 43 = 193 is where the unchanged rest begins.
  EXPECT_EQ(line.substr(95, 55), "  1234N MAIN ST             LANSING        MI48910     ");
  EXPECT_EQ(line.substr(150, 43), "    87W ELM RD              DELHI          ");
  const std::string golden = RollFileText(TAX_FIXTURES_DIR "/export/epay/TAXROLL.W24");
  EXPECT_EQ(line.substr(193), golden.substr(193, 600)) << "the rest of the line as without the addresses";
}

TEST_F(ElectronicTaxRollTest, SeparateFoldersListEachUnitsFileAndAnEmptyRollSaysSo) {
  TElectronicTaxRollExport run;
  Prepare(run, {"010", "020"}, false);
  ASSERT_TRUE(run.Run());
  const std::string first = Folder.Path() + "/W24/010/TAXROLL.W24";
  const std::string second = Folder.Path() + "/W24/020/TAXROLL.W24";
  EXPECT_EQ(run.Results(), (std::vector<std::string>{first, second, ""}));
  const std::string golden = RollFileText(TAX_FIXTURES_DIR "/export/epay/TAXROLL.W24");
  EXPECT_EQ(RollFileText(first), golden.substr(0, 793));
  EXPECT_EQ(RollFileText(second), golden.substr(793));
  EXPECT_FALSE(std::filesystem::exists(Folder.Path() + "/ROLL-W24.zip"));

  TElectronicTaxRollExport empty;
  // No bill is in unit 030, so Run returns false and gives a message instead of writing an empty
  // roll.
  Prepare(empty, {"030"}, true);
  EXPECT_FALSE(empty.Run());
  EXPECT_EQ(Messages, std::vector<std::string>{"No records were found that match the specified criteria."});
  EXPECT_FALSE(std::filesystem::exists(Folder.Path() + "/TAXROLL.W24")) << "no half file is left";

  TElectronicTaxRollExport villages;
  Prepare(villages, {"121"}, true);
  villages.Period = "V24";
  // Whether a bill is found does not matter here; the test looks at the parameters the run leaves
  // in the exporter. For 121 the second is empty and the third holds the code.
  villages.Run();
  ASSERT_EQ(villages.Exporter().Params.size(), 5u);
  EXPECT_EQ(villages.Exporter().Params[1].AsString(), "") << "a V period takes every code as a village";
  EXPECT_EQ(villages.Exporter().Params[2].AsString(), "121");
}

// The units' files replace the old ones as a set: a run that fails at the
// second unit's file leaves both old files whole and nothing else behind.
TEST_F(ElectronicTaxRollTest, SeparateFoldersAreReplacedAllOrNothing) {
  const std::string first = Folder.Path() + "/W24/010/TAXROLL.W24";
  const std::string second = Folder.Path() + "/W24/020/TAXROLL.W24";
  struct Case {
    const char* failure;
    bool secondIsAFolder;   // the second file's place is taken by a folder
    bool failWhileWriting;  // the second unit's write fails part way
  };
  // One case blocks the second file's place, the other breaks its writing. In both the first unit
  // has nothing wrong, so its old file would be lost if the units were replaced one at a time.
  const Case cases[] = {{"a folder in the second file's place", true, false},
                        {"the second file's write fails", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    std::filesystem::remove_all(Folder.Path() + "/W24");
    std::filesystem::create_directories(Folder.Path() + "/W24/010");
    std::filesystem::create_directories(Folder.Path() + "/W24/020");
    std::ofstream(first, std::ios::binary) << "the older roll of 010\r\n";
    if (c.secondIsAFolder)
      std::filesystem::create_directory(second);
    else
      std::ofstream(second, std::ios::binary) << "the older roll of 020\r\n";
    TElectronicTaxRollExport run;
    Prepare(run, {"010", "020"}, false);
    size_t unit = 0;
    // OnUnit notes the unit being written and the line callback reads it, so the exception comes
    // at the first line reported for the second unit.
    run.OnUnit = [&unit](size_t index, size_t) { unit = index; };
    if (c.failWhileWriting)
      run.Exporter().OnLineExported = [&unit](TAsciiExporter&) {
        if (unit == 1) throw std::runtime_error("the disk failed");
      };
    EXPECT_ANY_THROW(run.Run());
    EXPECT_EQ(RollFileText(first), "the older roll of 010\r\n");
    if (!c.secondIsAFolder) {
      EXPECT_EQ(RollFileText(second), "the older roll of 020\r\n");
    }
    for (const char* unitFolder : {"/W24/010", "/W24/020"}) {
      std::vector<std::string> names;
      for (const auto& entry : std::filesystem::directory_iterator(Folder.Path() + unitFolder))
        names.push_back(entry.path().filename());
      EXPECT_EQ(names, std::vector<std::string>{"TAXROLL.W24"}) << unitFolder << ": no staged file is left";
    }
  }
}

TEST_F(ElectronicTaxRollTest, TheExtendedRollAddsTheChargesAsOfTheExportDay) {
  TElectronicTaxRollExport run;
  Prepare(run, {"010", "020"}, true);
  run.Key = "EPAYKY";
  ASSERT_TRUE(run.Run());
  const std::string golden = RollFileText(TAX_FIXTURES_DIR "/export/epayky/TAXROLL.W24");
  // The 791 columns of the plain roll, 66 of charges and a two-byte line end make 859.
  ASSERT_EQ(golden.size(), 2u * 859u);
  TZipArchive zip(Folder.Path() + "/ROLL-W24.zip");
  ASSERT_EQ(zip.Count(), 1u);
  EXPECT_EQ(zip.ReadEntry(0), golden);
  // Compared up to column 791, since after it one roll has its line end and the other its charges.
  EXPECT_EQ(golden.substr(0, 791), RollFileText(TAX_FIXTURES_DIR "/export/epay/TAXROLL.W24").substr(0, 791))
      << "the electronic roll's columns first";

  // Ex 2's day: the late penalty is due and in the payoff.
  TElectronicTaxRollExport late;
  Prepare(late, {"010"}, false);
  late.Key = "EPAYKY";
  // Replaces the 10 February set by Prepare, so it must come after that call and before Run.
  late.AsOfDate = EncodeDate(2025, 2, 20);
  ASSERT_TRUE(late.Run());
  const std::string line = RollFileText(Folder.Path() + "/W24/010/TAXROLL.W24");
  ASSERT_EQ(line.size(), 859u);
  // The 66 columns hold six right-aligned amounts of 11 columns each.
  EXPECT_EQ(line.substr(791, 66), "      13.53      41.95       0.00       0.00    1453.90       0.00");
}

}  // namespace
