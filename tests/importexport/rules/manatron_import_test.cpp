/*
 * Checks how an importer of fixed-width tax files stages and loads a county's bills. Two plain
 * tests cover the levy code and the choice of legal files; the others build records by position,
 * or take stored ones, and run the importer on them. Bill and payment records end up in IMP_TSUM
 * and IMP_TDET, which the tests compare as joined text along with the log. The importer must know
 * its copybook folder before a parse, so the tests set it through Parse's setup step or right
 * after NewImporter.
 */
#include "importexport/rules/county/manatron_county_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "county_import_fixture.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "foundation/services/files/file_errors.h"
#include "ground/db/transaction.h"
#include "ground/values/string_list.h"
#include "importexport/rules/county/manatron_readers.h"
#include "importexport/rules/importer/import_types.h"
#include "importexport/rules/importer/importer_registry.h"

namespace {

constexpr int kManatron = 8;

// A COBOL number: the digits led by zeros to the field's width.
std::string Z(const std::string& digits, size_t width) {
  // std::min keeps the unsigned subtraction from wrapping when the digits are longer than the
  // width; such text comes back uncut. Z("105", 8) gives 00000105.
  return std::string(width - std::min(width, digits.size()), '0') + digits;
}

TEST(ManatronTaxRollFiles, LevyCodes) {
  struct Case {
    const char* ntype;
    const char* code3;
    const char* categ;
    const char* ident;
    const char* seqno;
    const char* code;
  };
  // An ntype of T gives FEE even with a code3; otherwise a filled code3 is the code. With neither,
  // the other three are joined with a slash before seqno. The last two rows mark the limit: 12,
  // 1234 and 6789 come to 11 characters with the slash, while 12, 12345 and 6789 fill 11 without
  // it, so the slash is dropped.
  const Case cases[] = {{"T", "CNTY", "12", "345", "6", "FEE"},
                        {" ", "CNTY", "12", "345", "6", "CNTY"},
                        {"", "", "12", "345", "6", "12345/6"},
                        {"", "", "12", "12345", "6789", "12123456789"},
                        {"", "", "12", "1234", "6789", "121234/6789"}};
  for (const Case& c : cases)
    EXPECT_EQ(ManatronLevyCode(c.ntype, c.code3, c.categ, c.ident, c.seqno), c.code) << c.categ << c.ident << c.seqno;
}

TEST(ManatronTaxRollFiles, ALegalReaderTakesOnlyFilesNamedDescr) {
  // The match ignores case and looks at the file name alone, so a folder named descr does not make
  // taxes.txt a legal file.
  const struct {
    const char* fileName;
    bool compatible;
  } cases[] = {{"/in/descr.txt", true},  {"/in/PARCEL_DESCR.DAT", true}, {"DeScR", true},
               {"/in/taxes.txt", false}, {"/descr/taxes.txt", false},    {"", false}};
  for (const auto& c : cases) {
    TVNSManatronLEGAL reader;
    reader.FileName = c.fileName;
    EXPECT_EQ(reader.Compatible(), c.compatible) << c.fileName;
  }
}

// The copybook fixture: TAXES records of 158 characters, TXPMT of 105, DESCR of 88.
class ManatronImportTest : public CountyImportTest {
 protected:
  // Tests fill this by position in braces, so the order of the fields matters: swapping two
  // strings would still compile and put values in the wrong columns. Fields left off the end keep
  // these defaults.
  struct TBill {
    std::string Parcel;
    std::string Trans = "TAX";
    std::string Sequence;
    std::string IdKey;
    std::string Assessed = "50000";
    std::string Period = "2024W";
    std::string Amount = "10000";
  };
  static std::string Taxes(const TBill& b) {
    // An entry is a start position counted from 1, a length and the text; the last, 150 with
    // length 9, ends at the record's 158. The parcel is split over adjacent fields, so 12345001
    // fills positions 11 to 18. The amount has two implied decimals: 10000 is 100.00.
    return Line(158, {{1, 5, b.Period},
                      {6, 3, b.Trans},
                      {11, 2, b.Parcel.substr(0, 2)},
                      {13, 6, b.Parcel.substr(2)},
                      {36, 4, b.Sequence},
                      {40, 8, Z(b.IdKey, 8)},
                      {48, 3, "201"},
                      {51, 5, "33010"},
                      {56, 9, Z(b.Assessed, 9)},
                      {65, 9, Z("0", 9)},
                      {74, 9, Z("0", 9)},
                      {83, 9, Z("0", 9)},
                      {92, 5, Z("0", 5)},
                      {97, 8, Z("0", 8)},
                      {110, 6, Z(b.IdKey, 6)},
                      {116, 9, Z(b.Amount, 9)},
                      {125, 2, "rc"},
                      {127, 6, b.Sequence},
                      {133, 8, Z("0", 8)},
                      {141, 9, Z("0", 9)},
                      {150, 9, Z("0", 9)}});
  }
  void UseCopybook(TVNSCustomImportBills& importer) {
    // The cast to a reference throws std::bad_cast for an importer of another class, so a wrong
    // type number ends the test here.
    dynamic_cast<TVNSManatronCountyImportBills&>(importer).CopybookFolder = Fixtures("manatron");
  }
  std::function<void(TVNSCustomImportBills&)> Copybook() {
    return [this](TVNSCustomImportBills& importer) { UseCopybook(importer); };
  }
};

TEST_F(ManatronImportTest, HistoryRecordsMakeOneSummary) {
  const std::vector<std::string> newestFirst = {
      Taxes({"12345001", "TAX", "0005", "105", "52000"}), Taxes({"12345001", "TAX", "0002", "102", "50000"}),
      Taxes({"12345002", "PAY", "0003", "203", "30000"}), Taxes({"12345003", "TAX", "0001", "301", "1", "2024S"})};
  const std::vector<std::string> oldestFirst = {newestFirst[1], newestFirst[0], newestFirst[2], newestFirst[3]};
  for (const auto& lines : {newestFirst, oldestFirst}) {
    ClearDelivery();
    Deliver("TAXESW24.FLT", lines);
    // Positions 64 to 71 carry the key that ties a payment to a bill record above. The CNTY lines
    // with keys 102 and 105 merge into one detail row: 17800 of the older bill becomes
    // ORIGINALLEVY 178.00, 18450 of the newer one TAXLEVIED 184.50, and 4500 the rate 4.5. The T
    // at position 32 of the third line gives the code FEE.
    Deliver("TXPMTW24.FLT", {Line(105, {{1, 25, "12345001"},
                                        {26, 2, "01"},
                                        {28, 4, "0001"},
                                        {53, 6, "CNTY"},
                                        {64, 8, Z("102", 8)},
                                        {72, 7, Z("0", 7)},
                                        {79, 9, Z("17800", 9)},
                                        {88, 9, Z("0", 9)},
                                        {97, 9, Z("0", 9)}}),
                             Line(105, {{1, 25, "12345001"},
                                        {26, 2, "01"},
                                        {28, 4, "0001"},
                                        {53, 6, "CNTY"},
                                        {64, 8, Z("105", 8)},
                                        {72, 7, Z("4500", 7)},
                                        {79, 9, Z("18450", 9)},
                                        {88, 9, Z("0", 9)},
                                        {97, 9, Z("0", 9)}}),
                             Line(105, {{1, 25, "12345002"},
                                        {26, 2, "01"},
                                        {28, 4, "0001"},
                                        {32, 1, "T"},
                                        {64, 8, Z("203", 8)},
                                        {72, 7, Z("0", 7)},
                                        {79, 9, Z("100", 9)},
                                        {88, 9, Z("100", 9)},
                                        {97, 9, Z("100", 9)}})});
    Parse(kManatron, Copybook());
    EXPECT_EQ(Logged(), std::vector<std::string>{});
    // The receipt is the rc at position 125 joined to the sequence at 127 and raised to capitals.
    EXPECT_EQ(Staged("IMP_TSUM",
                     "PARCELNBR || '|' || ASSESSED || '|' || ORIGASSESSED || '|' || TAXBILLNBR || '|' || "
                     "RECEIPTNUMBER || '|' || TOTALTAXLEVIED"),
              std::string("12-345-001|52000|50000|") + (lines == newestFirst ? "105|RC0005" : "102|RC0002") +
                  "|-99999999.0000,12-345-002|30000|30000|203|RC0003|-99999999.0000")
        << "current values of 0005, ORIG of 0002, bill and receipt of the first record read; a payment alone makes "
           "the row; the summer record is skipped";
    EXPECT_EQ(Staged("IMP_TDET",
                     "PARCELNBR || '|' || TAXNUMBER || '|' || ORIGINALLEVY || '|' || TAXLEVIED || '|' || "
                     "cast(MILLAGERATE as numeric(9, 4)) || '|' || TAXPAID"),
              "12-345-001|CNTY|178.0000|184.5000|4.5000|0.0000,12-345-002|FEE|1.0000|1.0000|0.0000|1.0000");
  }
}

// The wizard parses again on the same importer when the clerk comes back to
// the files: the first bill records of the earlier parse count for nothing.
TEST_F(ManatronImportTest, AParseAgainOnTheSameImporterTakesItsOwnFirstRecords) {
  const std::string other = Taxes({"12345002", "TAX", "0001", "201", "30000"});
  // The second parcel is the same in both deliveries. The first goes from a single record of 40000
  // to a pair of 50000 and 52000, so a 40000 after the second parse would be left over from the
  // first.
  Deliver("TAXESW24.FLT", {Taxes({"12345001", "TAX", "0001", "101", "40000"}), other});
  std::filesystem::copy_file(Fixtures("manatron") + "TXPMTW24.FLT", Source + "TXPMTW24.FLT");
  TVNSCustomImportBills& importer = Parse(kManatron, Copybook());
  const std::string first = "and PARCELNBR = '12-345-001'";
  ASSERT_EQ(Staged("IMP_TSUM", "ASSESSED || '|' || ORIGASSESSED", first), "40000|40000");
  Deliver("TAXESW24.FLT", {Taxes({"12345001", "TAX", "0005", "105", "52000"}),
                           Taxes({"12345001", "TAX", "0002", "102", "50000"}), other});
  // Both calls go to the object the first parse used, so what it remembered is still within reach.
  // AddUpdateBatch comes before ParseFiles, as in the other tests that drive the importer by hand.
  importer.AddUpdateBatch();
  importer.ParseFiles();
  EXPECT_EQ(Logged(), std::vector<std::string>{});
  EXPECT_EQ(Staged("IMP_TSUM", "ASSESSED || '|' || ORIGASSESSED", first), "52000|50000")
      << "current values of 0005, ORIG of 0002";
}

TEST_F(ManatronImportTest, AFailedRecordLeavesTheRowAsTheFirstMadeIt) {
  Deliver("TAXESW24.FLT",
          {Taxes({"12345001", "TAX", "0002", "102", "50000"}), Taxes({"12345001", "TAX", "0005", "105", "5X000"})});
  TVNSCustomImportBills& importer = NewImporter(kManatron, Source);
  UseCopybook(importer);
  importer.AddUpdateBatch();
  {
    // The reader alone, in a parse's work: the rows as the line left them.
    TProcedureWork work(Store(), true);
    importer.ImportFileToTable(Source + "TAXESW24.FLT", "IMP_TSUM", TVNSManatronTSUM::Class);
    auto query = Store().GetNewQuery();
    query->SetSql("select ASSESSED || '|' || ORIGASSESSED || '|' || TAXBILLNBR from IMP_TSUM where BATCHID = :B");
    query->ParamByName("B").SetInt32(importer.BatchID);
    std::vector<std::string> rows;
    for (query->Execute(); !query->Eof(); query->Next()) rows.push_back(query->Fields(0).AsString());
    query->Close();
    EXPECT_EQ(rows, std::vector<std::string>{"50000|50000|102"});
  }
  const auto& manatron = dynamic_cast<TVNSManatronCountyImportBills&>(importer);
  // The stored text is the sequence followed by the bill key, 0002 and 102; the failed record
  // would have made it 0005105. at() throws if the parcel has no entry.
  EXPECT_EQ(manatron.LatestRecords.at("B12-345-001"), "0002102") << "the failed record is not the latest";
  EXPECT_EQ(importer.Errors, 1);
}

TEST_F(ManatronImportTest, TheCountysFilesLoadRowByRow) {
  TVNSCustomImportBills& importer = NewImporter(kManatron, Fixtures("manatron"));
  UseCopybook(importer);
  std::string names;
  std::string contents;
  ASSERT_TRUE(LoadAll(importer, names, contents));
  EXPECT_EQ(names, "TAXESW24.FLT|TXPMTW24.FLT|DESCRW24.FLT");
  EXPECT_EQ(contents, "12345001 .. 12345002|12345001 .. 12345002|12345001 .. 12345002");

  EXPECT_EQ(Value("select PROPERTYCLASS || '/' || SCHOOLDISTRICT from PARCELS where PARCELNBR = '12-345-001'"),
            "201/33010");
  EXPECT_EQ(Value("select ASSESSED || '/' || EQUALIZED || '/' || TAXABLE from PARCELVALUES "
                  "where PARCELNBR = '12-345-001' and TAXYEAR = 2024"),
            "52000/52000/52000");
  EXPECT_EQ(LoadedLegal("12-345-001"), "LOT 14 ASSESSORS PLAT NO 3\r\nEXC N 10 FT");
  EXPECT_EQ(LoadedLevies("12-345-001"), "CNTY=184.5000,TWP=39.0000");
}

TEST_F(ManatronImportTest, AMalformedLineIsRefusedAloneAndAMissingCopybookStagesNothing) {
  // The amount 1O0 has a letter O. Padded to nine it is 0000001O0, and the decimal point goes in
  // before the last two characters, which gives the 0000001.O0 of the logged message.
  Deliver("TAXESW24.FLT", {Taxes({"12345001", "TAX", "0002", "102", "50000"}),
                           Taxes({"12345002", "TAX", "0002", "202", "50000", "2024W", "1O0"})});
  std::filesystem::copy_file(Fixtures("manatron") + "TXPMTW24.FLT", Source + "TXPMTW24.FLT");
  Parse(kManatron, Copybook());
  const std::vector<std::string> refused = {
      "E|TAXESW24, line 2: Unexpected data layout on line - cannot process (Details: txamt: '0000001.O0' is not a "
      "valid number)"};
  EXPECT_EQ(Logged(), refused);
  EXPECT_EQ(Count("IMP_TSUM where BATCHID = " + std::to_string(Importer->BatchID)), 1) << "the good line staged";

  TVNSCustomImportBills& importer = NewImporter(kManatron, Source);
  dynamic_cast<TVNSManatronCountyImportBills&>(importer).CopybookFolder = Source;
  importer.AddUpdateBatch();
  try {
    importer.ParseFiles();
    // FAIL leaves the test at once, so the checks below run only after the expected error. An
    // exception of another type is not caught here and fails the test too.
    FAIL() << "no error without a copybook";
  } catch (const EQorFileError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to find \"" + Source + "manatron.txt\"");
  }
  // The count is limited to the new batch because the first parse staged a good row under its own.
  EXPECT_EQ(Count("IMP_TSUM where BATCHID = " + std::to_string(importer.BatchID)), 0);

  TStringList captions;
  TStringList keys;
  ImportTypes(captions, keys);
  EXPECT_EQ(keys.IndexOf("8"), -1) << "the wizard's list does not offer the type";
  for (int type : {2, 4, 8}) EXPECT_NE(FindImporterClass(type), nullptr) << type;
}

}  // namespace
