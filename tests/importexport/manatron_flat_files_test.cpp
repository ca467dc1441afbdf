/*
 * Checks that a tax roll survives the round trip through Manatron flat files. Load brings the
 * county's files into the database, Export writes unit 010 out again, and Roll condenses the
 * stored data into one string for comparison before and after. The zip entries are also compared
 * byte by byte with golden files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "county_import_fixture.h"
#include "importexport/county/manatron_county_import.h"
#include "importexport/rollexport/unit_tax_roll_export.h"
#include "platform/zip/zip_archive.h"
#include "storage/storage.h"

namespace {

// Must select the Manatron importer: Load casts the result to that class and throws on another
// one.
constexpr int kManatronType = 8;

// Binary mode keeps the line ends as stored, so the comparison covers them too.
std::string FlatFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Unit 010's roll loaded from the county's Manatron files of the copybook
// fixture, written again as the tax-roll export's flat files.
class ManatronFlatFilesTest : public CountyImportTest {
 protected:
  void Load(const std::string& folder) {
    TVNSCustomImportBills& importer = NewImporter(kManatronType, folder);
    dynamic_cast<TVNSManatronCountyImportBills&>(importer).CopybookFolder = Fixtures("manatron");
    std::string names, contents;
    ASSERT_TRUE(LoadAll(importer, names, contents)) << names;
  }
  // Joins levies, legal text and main bill values of two parcels, so one comparison shows a
  // difference in either.
  std::string Roll() {
    std::string roll;
    for (const char* parcel : {"12-345-001", "12-345-002"})
      roll += std::string(parcel) + ":" + LoadedLevies(parcel) + "|" + LoadedLegal(parcel) + "|" +
              Value(std::string("select PROPERTYCLASS || '/' || SCHOOLDISTRICT || '/' || ASSESSED_CURRENT || '/' || "
                                "TAXABLE_CURRENT from TAXBILLS where PARCELNBR = '") + parcel + "'") + ";";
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
  // The results name the archive, then its files indented by a blank, then an empty line.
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
  for (size_t i = 0; i < zip.Count(); ++i)
    std::ofstream(delivery + zip.EntryName(i), std::ios::binary) << zip.ReadEntry(i);
  // Emptied so that the second load, and not leftover rows, must supply the roll; details go
  // before their bills.
  for (const char* table : {"TAXBILLDETAILS", "TAXBILLS", "PARCELLEGALS"}) Commit(std::string("delete from ") + table);
  Load(delivery);
  EXPECT_EQ(Roll(), before);
}

}  // namespace
