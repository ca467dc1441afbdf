/*
 * Loads a county roll from Manatron files, exports it through the tax-roll export and checks the
 * files, the list of results and the messages. The main test makes the full circle: the exported
 * files must equal the golden ones and load back as the same roll. The others cover a unit without
 * bills, a replacement that fails halfway and the XML form of the export.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "county_import_fixture.h"
#include "data/storage/storage.h"
#include "importexport/rules/county/manatron_county_import.h"
#include "importexport/rules/rollexport/unit_tax_roll_export.h"
#include "platform/zip/zip_archive.h"

namespace {

constexpr int kManatronType = 8;

// Opened as binary so that line ends are compared byte for byte. A file that cannot be opened
// gives an empty string.
std::string FlatFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Unit 010's roll loaded from the county's Manatron files of the copybook
// fixture, written again as the tax-roll export's flat files.
class ManatronFlatFilesTest : public CountyImportTest {
 protected:
  // The copybooks are always taken from the fixture folder, even when the data files come from
  // elsewhere. The cast to a reference throws if the importer is of another class. A failed
  // assertion here ends only this helper, not the test that called it.
  void Load(const std::string& folder) {
    TVNSCustomImportBills& importer = NewImporter(kManatronType, folder);
    dynamic_cast<TVNSManatronCountyImportBills&>(importer).CopybookFolder = Fixtures("manatron");
    std::string names, contents;
    ASSERT_TRUE(LoadAll(importer, names, contents)) << names;
  }
  // Joins the levies, legal text and bill values of both parcels into one string, so that two
  // loads can be compared at once.
  std::string Roll() {
    std::string roll;
    for (const char* parcel : {"12-345-001", "12-345-002"})
      roll += std::string(parcel) + ":" + LoadedLevies(parcel) + "|" + LoadedLegal(parcel) + "|" +
              Value(std::string("select PROPERTYCLASS || '/' || SCHOOLDISTRICT || '/' || ASSESSED_CURRENT || '/' || "
                                "TAXABLE_CURRENT from TAXBILLS where PARCELNBR = '") +
                    parcel + "'") +
              ";";
    return roll;
  }
  // Exports unit 010's flat files of W24 into the folder: the run's results.
  std::vector<std::string> Export(const std::string& folder, bool zip) {
    TUnitTaxRollExport run;
    run.Database = &Store().Database();
    run.Key = "MAN";
    run.Period = "W24";
    run.Codes = {"010"};
    run.Folder = folder;
    run.Zip = zip;
    // This is EXPECT and not ASSERT because an ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(run.Run());
    return run.Results();
  }
};

TEST_F(ManatronFlatFilesTest, UnitTensFlatFilesEqualTheGoldenFilesAndLoadBackAsTheSameRoll) {
  Load(Fixtures("manatron"));
  const std::string before = Roll();
  const std::string folder = Source + "out/";
  std::filesystem::create_directories(folder);
  const std::vector<std::string> results = Export(folder, true);
  // The results name the archive first, then each packed file after a blank, and end with an empty
  // line.
  std::vector<std::string> expected = {folder + "W24-U010.zip"};
  for (const std::string& name : TUnitTaxRollExport::FlatFileNames()) expected.push_back(" " + name);
  expected.push_back("");
  EXPECT_EQ(results, expected);
  TZipArchive zip(folder + "W24-U010.zip");
  ASSERT_EQ(zip.Count(), 9u);
  const std::string golden = std::string(TAX_FIXTURES_DIR) + "/export/manatron/";
  for (size_t i = 0; i < zip.Count(); ++i) {
    EXPECT_EQ(zip.ReadEntry(i), FlatFileText(golden + zip.EntryName(i))) << zip.EntryName(i);
  }

  // The bill, levy and legal files load back through the Manatron importer.
  const std::string delivery = Source + "back/";
  std::filesystem::create_directories(delivery);
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // on disk before the load reads them.
  for (size_t i = 0; i < zip.Count(); ++i)
    std::ofstream(delivery + zip.EntryName(i), std::ios::binary) << zip.ReadEntry(i);
  // With these tables emptied, the second Roll can only come from the files just written.
  for (const char* table : {"TAXBILLDETAILS", "TAXBILLS", "PARCELLEGALS"}) Commit(std::string("delete from ") + table);
  Load(delivery);
  EXPECT_EQ(Roll(), before);
}

// A second unit without bills: its bill file is counted again, so it gets
// the no-records message and no files, and the first unit's stay listed.
TEST_F(ManatronFlatFilesTest, EachUnitsBillFileIsCountedAgain) {
  Load(Fixtures("manatron"));
  const std::string folder = Source + "out/";
  std::filesystem::create_directories(folder);
  TUnitTaxRollExport run;
  run.Database = &Store().Database();
  run.Key = "MAN";
  run.Period = "W24";
  run.Codes = {"010", "020"};
  run.Folder = folder;
  run.Zip = false;
  std::vector<std::string> messages;
  run.ShowMessage = [&](const std::string& text) { messages.push_back(text); };
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(messages, std::vector<std::string>{"No records were found that match the specified criteria."});
  // Without an archive the list has no line for it: 10 results, where the zipped run above has 11.
  // Run still succeeds although the second unit had nothing to export.
  ASSERT_EQ(run.Results().size(), 10u);
  EXPECT_EQ(run.Results().front(), folder + "W24/010/TAXES.FLT");
  EXPECT_FALSE(std::filesystem::exists(folder + "W24/020/TXPMT.FLT"));
}

// A unit's nine files replace the older ones together: a folder in the place
// of the second leaves the first old file whole and no staged file behind.
TEST_F(ManatronFlatFilesTest, AUnitsFlatFilesAreReplacedAllOrNothing) {
  Load(Fixtures("manatron"));
  const std::string unitFolder = Source + "out/W24/010/";
  // This makes a folder named TXPMT.FLT, which a file cannot replace, so the export fails after
  // TAXES.FLT has had its turn.
  std::filesystem::create_directories(unitFolder + "TXPMT.FLT");
  std::ofstream(unitFolder + "TAXES.FLT", std::ios::binary) << "the older bills\r\n";
  TUnitTaxRollExport run;
  run.Database = &Store().Database();
  run.Key = "MAN";
  run.Period = "W24";
  run.Codes = {"010"};
  run.Folder = Source + "out/";
  run.Zip = false;
  EXPECT_ANY_THROW(run.Run());
  EXPECT_EQ(FlatFileText(unitFolder + "TAXES.FLT"), "the older bills\r\n");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(unitFolder)) names.push_back(entry.path().filename());
  // A directory is listed in no fixed order, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"TAXES.FLT", "TXPMT.FLT"}));
}

TEST_F(ManatronFlatFilesTest, TheXmlStepPacksTheUnitsTaxPeriodFile) {
  Load(Fixtures("manatron"));
  TUnitTaxRollExport run;
  run.Database = &Store().Database();
  run.Key = "XML";
  run.Period = "W24";
  run.Codes = {"010"};
  run.Folder = Source;
  std::vector<std::string> progress;
  // Called once for each parcel with the number done so far and the total, so two parcels report
  // "1/2" and "2/2".
  run.OnXmlParcel = [&](int parcels, int64_t total) {
    progress.push_back(std::to_string(parcels) + "/" + std::to_string(total));
  };
  ASSERT_TRUE(run.Run());
  // The XML step packs its file although Zip is not set here. The archive goes straight into the
  // folder, and the XML file itself is gone afterwards.
  EXPECT_EQ(run.Results(), (std::vector<std::string>{Source + "W24-U010.zip", " W24-U010.xml", ""}));
  EXPECT_EQ(progress, (std::vector<std::string>{"1/2", "2/2"}));
  TZipArchive zip(Source + "W24-U010.zip");
  ASSERT_EQ(zip.Count(), 1u);
  EXPECT_NE(zip.ReadEntry(0).find("12-345-002"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Source + "W24-U010.xml")) << "packed and removed";
}

}  // namespace
