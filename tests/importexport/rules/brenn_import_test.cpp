/*
 * Checks how county tax roll text becomes staged rows and then loaded parcel data. Small readers
 * for codes, dates and lists are tested alone first. The fixture then builds fixed-column summary
 * and levy lines, which tests write into files ending in W24.TXT and parse through an importer.
 * Expected values come back from the IMP_ tables by SQL, with parcel 12345011 appearing there as
 * 12-345-011. Refused lines are checked through the log, and the last test carries files from the
 * fixture folder through staging, preview and load.
 */
#include "importexport/rules/county/brenn_county_import.h"

#include <gtest/gtest.h>

#include "county_import_fixture.h"
#include "ground/db/transaction.h"
#include "ground/values/null_values.h"
#include "ground/values/string_list.h"
#include "importexport/rules/county/brenn_readers.h"
#include "importexport/rules/taxroll/load_queries.h"

namespace {

constexpr int kBrenn = 4;

TEST(BrennTaxRollFiles, NumbersDatesCodesAndPrefixLists) {
  // The code counts only when right-aligned in its five characters: "    1" gives 3, while "1    "
  // gives 0. Unlisted codes such as 8, blanks and letters give 0 too, without an error.
  const std::pair<const char*, int> exemptions[] = {{"    0", 2}, {"    1", 3}, {"    4", 7}, {"    7", 10},
                                                    {"    8", 0}, {"     ", 0}, {"1    ", 0}, {"  x  ", 0}};
  for (const auto& [text, id] : exemptions) EXPECT_EQ(BrennExemptionType(text), id) << "'" << text << "'";

  // The text holds month, day and two-digit year, three characters each. Year 99 becomes 1999 but
  // 79 becomes 2079, so the century changes somewhere between them. Lost leading blanks do no
  // harm, but a year shifted left, as in "  3 15 8 ", reads as 2000 and not 2008. Blank text or a
  // month or day out of range gives NullDate.
  const std::pair<const char*, TDateTime> dates[] = {{"  3 15  8", EncodeDate(2008, 3, 15)},
                                                     {" 12 31 99", EncodeDate(1999, 12, 31)},
                                                     {"  1  1 79", EncodeDate(2079, 1, 1)},
                                                     {"3 15  8", EncodeDate(2008, 3, 15)},
                                                     {"         ", NullDate},
                                                     {" 13  1  8", NullDate},
                                                     {"  1 32  8", NullDate},
                                                     {"  3 15 8 ", EncodeDate(2000, 3, 15)}};
  for (const auto& [text, date] : dates) EXPECT_EQ(GetBrennDate(text), date) << "'" << text << "'";
  // February 30 passes the range check that turns month 13 or day 32 into NullDate, so it raises
  // instead. In a summary line this error refuses the whole line, while a NullDate lets the line
  // stage without a transfer date.
  EXPECT_THROW(GetBrennDate("  2 30  8"), EConvertError) << "a month and day in range that make no date";

  // Commas become slashes and the whole is wrapped in slashes. Blanks at the outer ends go, but
  // one after a comma stays, so "A, B" gives "/A/ B/". An empty list still gives "//".
  const std::pair<const char*, const char*> lists[] = {
      {"SCH,SD", "/SCH/SD/"}, {"A, B", "/A/ B/"}, {"", "//"}, {" 03 ", "/03/"}};
  for (const auto& [list, parameter] : lists) EXPECT_EQ(ProcParm(list), parameter) << list;
}

class BrennImportTest : public CountyImportTest {
 protected:
  // Tests fill this by position as well as by field name, and nearly all members are strings.
  // Moving a member would therefore compile and silently put texts in the wrong columns.
  struct TSummary {
    std::string Parcel;
    std::vector<std::string> Owner;  // four lines
    std::vector<std::string> TaxBill;
    std::string School = "3301";
    std::string Assessed = "1000.00";
    std::string Equalized = "1000.00";
    std::string Date = "  3 15  8";
    std::string Exemption = "     ";
    // A length of 340 cuts off columns 341 to 345, the whole exemption code, as in a line that
    // lost its tail.
    int Length = 345;
    std::string Taxable = "900";
  };
  // Each entry gives a column counted from 1, a width and a text. The last field starts at 341 and
  // is 5 wide, so it ends exactly at the line length of 345.
  static std::string Tsum(const TSummary& s) {
    std::vector<TPlaced> texts = {
        {1, 14, s.Parcel},      {290, 3, "201"},  {293, 4, s.School, true},     {297, 10, s.Assessed, true},
        {307, 5, "0.50", true}, {312, 9, s.Date}, {321, 10, s.Equalized, true}, {331, 10, s.Taxable, true},
        {341, 5, s.Exemption}};
    // Four owner lines start at columns 17, 51, 85 and 119 and end at 152, just before the tax
    // bill lines at 153. A fifth owner line would run into them.
    for (size_t i = 0; i < s.Owner.size(); ++i) texts.push_back({17 + 34 * static_cast<int>(i), 34, s.Owner[i]});
    for (size_t i = 0; i < s.TaxBill.size(); ++i) texts.push_back({153 + 34 * static_cast<int>(i), 34, s.TaxBill[i]});
    return Line(345, texts).substr(0, static_cast<size_t>(s.Length));
  }
  // The parcel starts at column 3 here, not at column 1 as in the summary line. The amount fills
  // columns 28 to 45, the end of the line.
  static std::string Tdet(const std::string& parcel, const std::string& code, const std::string& amount) {
    return Line(45, {{3, 14, parcel}, {17, 6, code}, {28, 18, amount, true}});
  }
};

TEST_F(BrennImportTest, SummaryLegalAndLevyLinesAsStaged) {
  const std::vector<std::string> owner = {"SMITH JOHN", "123 MAIN ST", "LANSING MI 48901", ""};
  // Each parcel carries its own edge cases: 011 has a blank school and zero assessed value, 012 a
  // separate tax bill address and an unlisted exemption, 013 a blank date and a left-aligned
  // exemption, 014 month 13 with a valid exemption, and 015 a line cut before its exemption.
  Deliver("TSUMW24.TXT", {Tsum({"12345011", owner, {}, "", "0", "500"}),
                          Tsum({"12345012",
                                {"DOE JANE", "DOE JOHN", "45 OAK AVE", "OKEMOS MI 48864"},
                                {"BANK ONE", "PO BOX 5", "DETROIT MI 48226", ""},
                                "  12",
                                "1000",
                                "1500",
                                "  3 15  8",
                                "    8"}),
                          Tsum({"12345013", owner, {}, "3301", "1000", "1000", "         ", "1    "}),
                          Tsum({"12345014", owner, {}, "3301", "1000", "1000", " 13  1  8", "    1"}),
                          Tsum({"12345015", owner, {}, "3301", "1000", "1000", "  3 15  8", "    4", 340})});
  Deliver("TDETW24.TXT", {Tdet("12345011", "CNTY", "12.50"), Tdet("12345011", "DRAINX", "  7.25  ")});
  // The line number sits in columns 15 to 17 and the text follows. The first line has no text and
  // still stages with length 0; the second keeps all 60 + 3 = 63 characters.
  Deliver("LEGALW24.TXT", {"12345011        1", "12345011        2" + std::string(60, 'L') + "END"});
  TVNSCustomImportBills& importer = Parse(kBrenn);
  // An impossible month, an unlisted exemption and a short line are all accepted without a log
  // entry.
  EXPECT_EQ(Logged(), std::vector<std::string>{});
  // The factor is equalized over assessed, 1500 / 1000 = 1.5 for 012, and stays 1 for 011, where
  // assessed is zero. The levied total sums the parcel's detail lines, 12.50 + 7.25 = 19.75.
  // Without tax bill lines the billing zip comes from the owner, and the 0.50 in the line is
  // staged as 50 percent.
  EXPECT_EQ(Staged("IMP_TSUM",
                   "PARCELNBR || '|' || SCHOOLDISTRICT || '|' || coalesce(EXEMPTIONTYPE, '-') || '|' || "
                   "RZFACTOR || '|' || TBILLZIPCODE || '|' || coalesce(TRANSFERDATE, '-') || '|' || "
                   "HOMESTEADPCT || '|' || TOTALTAXLEVIED || '|' || ORIGASSESSED"),
            "12-345-011|00000|-|1.000000000000000|48901|2008-03-15|50.0000|19.7500|0,"
            "12-345-012|00012|-|1.500000000000000|48226|2008-03-15|50.0000|0.0000|1000,"
            "12-345-013|03301|-|1.000000000000000|48901|-|50.0000|0.0000|1000,"
            "12-345-014|03301|3|1.000000000000000|48901|-|50.0000|0.0000|1000,"
            "12-345-015|03301|-|1.000000000000000|48901|2008-03-15|50.0000|0.0000|1000");
  // With three filled lines the second is the street; with four it is a second name, as for DOE
  // JOHN. A TBILL row appears only where tax bill lines were given, and "PO BOX 5" yields no
  // street number.
  EXPECT_EQ(Staged("IMP_CONTACT",
                   "PARCELNBR || '|' || CATEGORY || '|' || trim(LASTNAME) || '|' || "
                   "coalesce(trim(NAMELINE2), '') || '|' || coalesce(STREETNUMBER, '') || '|' || "
                   "coalesce(CITY, '') || '|' || coalesce(ZIPCODE, '')",
                   "and PARCELNBR in ('12-345-011', '12-345-012')"),
            "12-345-011|OWNER|SMITH JOHN||123|LANSING|48901,12-345-012|OWNER|DOE JANE|DOE JOHN|45|OKEMOS|48864,"
            "12-345-012|TBILL|BANK ONE|||DETROIT|48226");
  // The levy code keeps its full six-character width, so CNTY is stored with two trailing blanks,
  // and it also serves as the description.
  EXPECT_EQ(Staged("IMP_TDET", "PARCELNBR || '|' || TAXNUMBER || '|' || TAXDESCRIPTION || '|' || TAXLEVIED"),
            "12-345-011|CNTY  |CNTY  |12.5000,12-345-011|DRAINX|DRAINX|7.2500");
  EXPECT_EQ(Staged("IMP_LEGAL", "LINENBR || '=' || char_length(LEGALDESCRIPTION)"), "1=0,2=63");
  importer.SetVillagecode("051");
  EXPECT_EQ(importer.GetTaxunit(), "050");
  importer.SetVillagecode("");
  EXPECT_EQ(importer.GetTaxunit(), "050") << "a blank village leaves the unit";
}

TEST_F(BrennImportTest, AMalformedLineIsRefusedAlone) {
  const std::vector<std::string> owner = {"SMITH JOHN", "123 MAIN ST", "LANSING MI 48901", ""};
  const std::string good = Tsum({"12345011", owner, {}});
  struct Case {
    const char* file;
    std::vector<std::string> lines;
    const char* logged;
  };
  // Amounts may carry decimals only if they are zero: the default "1000.00" is accepted, but
  // 50000.75 fails as an integer. The value 9999999999 fits its ten columns yet exceeds a 32-bit
  // integer. The legal line has its number at the left of columns 15 to 17, and the trailing
  // blanks make it invalid.
  const Case cases[] = {
      {"TSUMW24.TXT",
       {good, Tsum({"12345012", owner, {}, "3301", "10O0"})},
       "E|TSUMW24, line 2: Unexpected data layout on line - cannot process (Details: ASSESSED: '10O0' is not a valid "
       "floating point value)"},
      {"TSUMW24.TXT",
       {good, Tsum({.Parcel = "12345012", .Owner = owner, .Assessed = "50000.75"})},
       "E|TSUMW24, line 2: Unexpected data layout on line - cannot process (Details: ASSESSED: '50000.75' is not a "
       "valid integer value)"},
      {"TSUMW24.TXT",
       {good, Tsum({.Parcel = "12345012", .Owner = owner, .Equalized = "52000.5"})},
       "E|TSUMW24, line 2: Unexpected data layout on line - cannot process (Details: EQUALIZEDVALUE: '52000.5' is not "
       "a valid integer value)"},
      {"TSUMW24.TXT",
       {good, Tsum({.Parcel = "12345012", .Owner = owner, .Taxable = "9999999999"})},
       "E|TSUMW24, line 2: Unexpected data layout on line - cannot process (Details: TAXABLEVALUE: '9999999999' is "
       "not a valid integer value)"},
      {"TSUMW24.TXT",
       {good, Tsum({"12345012", owner, {}, "3301", "1000", "1000", "  2 30  8"})},
       "E|TSUMW24, line 2: Unexpected data layout on line - cannot process (Details: '  2 30  8' is not a valid date)"},
      {"TDETW24.TXT",
       {Tdet("12345011", "CNTY", "1.00"), Tdet("12345011", "TWP", "12.3A")},
       "E|TDETW24, line 2: Unexpected data layout on line - cannot process (Details: TAXLEVIED: '12.3A' is not a valid "
       "floating point value)"},
      {"LEGALW24.TXT",
       {"12345011      1  LOT 1"},
       "E|LEGALW24, line 1: Unexpected data layout on line - cannot process (Details: LINENBR: '1  ' is not a valid "
       "integer value)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    ClearDelivery();
    // Summary and detail files are present in every case, so the expected error is the only one.
    // The legal file is left out except in its own case, and its absence logs nothing.
    if (std::string(c.file) != "TSUMW24.TXT") Deliver("TSUMW24.TXT", {good});
    if (std::string(c.file) != "TDETW24.TXT") Deliver("TDETW24.TXT", {Tdet("12345011", "CNTY", "1.00")});
    Deliver(c.file, c.lines);
    TVNSCustomImportBills& importer = Parse(kBrenn);
    EXPECT_EQ(Logged(), std::vector<std::string>{c.logged});
    // Holds for errors in any of the three files: a bad line costs neither its good neighbours nor
    // the rows from other files.
    EXPECT_EQ(Count("IMP_TSUM where BATCHID = " + std::to_string(importer.BatchID)), 1) << "the good summary staged";
  }
}

TEST_F(BrennImportTest, TheCountysFilesLoadRowByRow) {
  TVNSCustomImportBills& importer = NewImporter(kBrenn, Fixtures("brenn"));
  std::string names;
  std::string contents;
  // The callback reads the preview while the batch is still in the staging tables. The first
  // bill's 223.50 is the sum of the levies checked at the end, 184.50 + 39.00.
  ASSERT_TRUE(LoadAll(importer, names, contents, [&] {
    const TTaxRollPreview preview = ReadTaxRollPreview(importer.Storage(), importer.BatchID, "W24", false);
    ASSERT_EQ(preview.Bills.size(), 2u);
    EXPECT_EQ(preview.Bills[0].Total, Currency::Parse("223.50"));
    // The staged sum has four decimals, so six characters leave two of them only while the total
    // has three digits before the point. Changed fixture amounts may need another cut.
    EXPECT_EQ(
        preview.Total.ToString(),
        Value("select sum(TAXLEVIED) from IMP_TDET where BATCHID = " + std::to_string(importer.BatchID)).substr(0, 6));
  }));
  EXPECT_EQ(names, "TSUMW24.TXT|TDETW24.TXT|LEGALW24.TXT");
  EXPECT_EQ(contents, "12345001 .. 12345002|12345001 .. 12345002|12345001 .. 12345002");

  EXPECT_EQ(Value("select PROPERTYCLASS || '/' || SCHOOLDISTRICT from PARCELS where PARCELNBR = '12-345-001'"),
            "201/03301");
  EXPECT_EQ(Value("select ASSESSED || '/' || EQUALIZED || '/' || TAXABLE || '/' || HOMESTEADPERCENT from PARCELVALUES "
                  "where PARCELNBR = '12-345-001' and TAXYEAR = 2024"),
            "50000/52000/41000/100.0000");
  // The inner query sorts by category so that OWNER comes before TBILL in the joined text.
  EXPECT_EQ(Value("select list(c.CATEGORYCODE || ':' || trim(q.LASTNAME) || ':' || coalesce(trim(q.NAMELINE2), '') || "
                  "':' || trim(q.CITY) || ':' || trim(q.ZIPCODE), ',') from (select * from PARCELCONTACTS "
                  "where PARCELNBR = '12-345-001' order by CATEGORYCODE) c join QV_CONTACTS q "
                  "on q.CONTACTID = c.CONTACTID"),
            "OWNER:SMITH JOHN::LANSING:48901,TBILL:FIRST MORTGAGE CO:ATTN TAX DEPT:DETROIT:48226");
  EXPECT_EQ(LoadedLegal("12-345-001"), "LOT 14 ASSESSORS PLAT NO 3\r\nEXC N 10 FT");
  EXPECT_EQ(LoadedLevies("12-345-001"), "CNTY=184.5000,TWP=39.0000");
}

}  // namespace
