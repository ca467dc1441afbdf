/*
 * Follows a tax roll from its delivery files to staged rows and, in some tests, to loaded bills,
 * for four delivery formats. DeliverRoll writes the roll of one parcel, letting a change function
 * damage a line on the way, and ParseRoll runs the importer of that format over it. The tests then
 * compare the logged findings, the error count and the staged rows. The source folder and the
 * current importer are shared through the fixture, so each pass of a loop delivers before it
 * parses, and staged rows are counted by the current importer's batch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "county_import_fixture.h"
#include "ground/values/currency.h"
#include "importexport/rules/county/halvern_county_import.h"

namespace roll_amounts {
namespace {

// Format numbers as the importer factory takes them. DeliverRoll branches on them too, and a
// number that is not one of the three line formats gets the XML file.
constexpr int kFormerSystem = 1;
constexpr int kHalvern = 2;
constexpr int kMavrel = 6;
constexpr int kStandard = 10;

// Roll files of one parcel (12-345-001) with one levy line, written from the
// record layouts of each format: the levy's amount and millage as given.
struct TRollLine {
  // Amounts are kept as text so that a value such as 100.005 or -12.50 reaches the file exactly as
  // written, without passing through a number type first.
  std::string Levy = "375.50";
  std::string Millage = "4.5123";
  std::string Stated;  // the summary's levied total; empty: the levy's
  // Returns a reference into this object, so the result must not outlive the TRollLine it came
  // from.
  const std::string& Total() const { return Stated.empty() ? Levy : Stated; }
};

// A fixed-width line changed in length at the end: +1 a blank more, -1 one cut off.
std::string Resized(std::string line, int change) {
  // The filler is a letter, so a lengthened line carries real text past its record. When cutting,
  // the line must be at least as long as the cut, because the size is unsigned and would wrap
  // round to a huge one.
  if (change > 0) return line + std::string(static_cast<size_t>(change), 'X');
  line.resize(line.size() - static_cast<size_t>(-change));
  return line;
}

// Holds the record builders, the delivery and the counting helpers. Each builder places texts by
// 1-based position and width, and the tests overwrite fields by those same positions, so moving a
// field here means changing the tests that name its position.
class RollAmountsTest : public CountyImportTest {
 protected:
  void SetUp() override {
    CountyImportTest::SetUp();
    // The further levies of the XML file's bills.
    const std::vector<std::string> sql = W24Unit010Sql({{106, "LIB", "M", "0.5"}, {901, "FEE01", "A", "1"}});
    // Runs all statements but the first and the last. Writing the bound as i + 1 < size keeps it
    // right for an empty list, where size() - 1 would wrap round.
    for (size_t i = 1; i + 1 < sql.size(); ++i) Commit(sql[i]);
  }

  // The summary of the standard record; the former system's adds its codes,
  // parcel fields, state, ZIP, factor and unit up to 860 characters.
  // The summary states the levy line's amount as its levied total and bill.
  static std::vector<TPlaced> StandardSummary(const TRollLine& levy) {
    std::vector<TPlaced> texts = {{1, 22, "12-345-001"}, {25, 30, "SMITH JOHN"},  {85, 6, "123"},
                                  {93, 22, "MAIN ST"},   {115, 15, "LANSING"},    {130, 2, "MI"},
                                  {133, 10, "48901"},    {310, 3, "201"},         {314, 3, "201"},
                                  {318, 5, "33010"},     {356, 11, "01 MAY 2010"}};
    // These fields all hold the same value, so a test that overwrites one of them, 323 for
    // ASSESSED or 390 for TAXABLEVALUE, sees that field alone in the finding.
    for (const int position : {323, 333, 346, 380, 390, 563, 573, 583, 593})
      texts.push_back({position, 9, "180000", true});
    for (const int position : {342, 558}) texts.push_back({position, 4, "0", true});
    texts.push_back({400, 6, "1", true});
    for (const int position : {419, 453, 465, 477, 489, 501, 534, 546, 603, 615, 627})
      texts.push_back({position, 11, "0.00", true});
    // The total stands in two fields, so a negative or implausible one is reported as both
    // TOTALTAXLEVIED and TOTALTAXBILL. A test that overwrites only position 407 gets
    // TOTALTAXLEVIED alone.
    for (const int position : {407, 431}) texts.push_back({position, 11, levy.Total(), true});
    // Stays the same whatever Millage the levy has, so a negative millage is found on the levy
    // line and not on the summary.
    texts.push_back({443, 9, "4.5123", true});
    return texts;
  }
  // The last field starts at 627 and is 11 wide, so it ends on character 637, the end of the
  // record. Cutting a single character therefore already damages a field.
  static std::string StandardTsum(const TRollLine& levy) { return Line(637, StandardSummary(levy)); }
  static std::string FormerSystemTsum(const TRollLine& levy) {
    std::vector<TPlaced> texts = StandardSummary(levy);
    for (const TPlaced& more : std::vector<TPlaced>{{757, 8, "1.5", true},
                                                    {814, 9, "0", true},
                                                    {829, 9, "0", true},
                                                    {838, 2, "MI"},
                                                    {840, 10, "48901"},
                                                    {850, 8, "1.0", true},
                                                    {858, 3, "010"}})
      texts.push_back(more);
    // The last field is 3 wide at 858 and ends on character 860, so here too a cut of one
    // character reaches into a field, TAXUNIT.
    return Line(860, texts);
  }
  // The standard levy record, also the former system's.
  static std::string Tdet(const TRollLine& levy) {
    // The levy amount fills three fields, at 70, 115 and 130, which is why one bad levy is
    // reported under several column names. Position 85 holds the paid amount, which a test
    // overwrites to make it negative. The last field ends on character 140, the record's end.
    return Line(140, {{1, 22, "12-345-001"},
                      {25, 10, "CNTY"},
                      {35, 25, "COUNTY OPERATING"},
                      {60, 9, levy.Millage, true},
                      {70, 11, levy.Levy, true},
                      {85, 11, "0.00", true},
                      {100, 11, "0.00", true},
                      {115, 11, levy.Levy, true},
                      {130, 11, levy.Levy, true}});
  }
  // "LOT 14" ends on character 35, so everything after it up to 79 is blank. Cutting 30 characters
  // leaves 49 and loses only blanks, while cutting 53 leaves 26 and ends inside the line number at
  // 25 to 27.
  static std::string Legal() { return Line(79, {{1, 22, "12-345-001"}, {25, 3, "1", true}, {30, 50, "LOT 14"}}); }

  static std::string Tramst(const TRollLine& levy) {
    // The last field placed ends on character 290 and the remaining 32 characters are filler. One
    // character less does no harm, but 33 less leaves 289 and cuts into EQFACTOR. The parcel
    // number is written without its separators here, and the importer stages and reports it as
    // 12-345-001.
    return Line(322, {{1, 4, "2024"},
                      {5, 14, "12345001"},
                      {19, 1, "W"},
                      {20, 30, "SMITH JOHN"},
                      {50, 30, "MAIN ST"},
                      {80, 6, "000123", true},
                      {87, 20, "123 MAIN ST"},
                      {127, 15, "LANSING"},
                      {142, 2, "MI"},
                      {144, 9, "48901"},
                      {153, 9, "50000", true},
                      {162, 9, "52000", true},
                      {171, 9, "45000", true},
                      {180, 9, "41000", true},
                      {198, 1, "2"},
                      {199, 3, "301"},
                      {202, 3, "301"},
                      {205, 2, "00"},
                      {207, 9, "0", true},
                      {219, 3, "0", true},
                      {222, 10, levy.Total(), true},
                      {232, 10, "0.00", true},
                      {242, 10, levy.Total(), true},
                      {283, 8, "1.0"}});
  }
  static std::string Tradet(const TRollLine& levy) {
    // This record has a single amount field, so a negative levy is reported as TAXLEVIED alone,
    // without the ORIGINALLEVY that the standard record adds.
    return Line(73, {{1, 4, "2024"},
                     {5, 14, "12345001"},
                     {19, 1, "W"},
                     {20, 7, "CNTY"},
                     {27, 10, levy.Levy, true},
                     {37, 20, "COUNTY OPERATING"},
                     {57, 9, levy.Millage, true}});
  }
  static std::string Trades() { return Line(77, {{1, 14, "12345001"}, {15, 4, "1", true}, {19, 56, "LOT 14"}}); }
  static void HalvernClasses(TVNSCustomImportBills& importer) {
    // The cast to a reference throws std::bad_cast for an importer of another format, so this may
    // be called for kHalvern only.
    dynamic_cast<TVNSHalvernCountyImportBills&>(importer).PropClassCodes.SetText("2*=201\n");
  }

  // The roll of the format with the levy line, each file's lines (the XML
  // file's whole text) passed through `change` (file name, line) first.
  using TChange = std::function<std::string(const std::string&, const std::string&)>;
  // Empties the delivery folder first, so no file of an earlier pass is parsed again. The change
  // function is called once per file and has to pick its target by the file name; a test that
  // wants two changes in one line must make both in that one call. Without a function the lines
  // are written as built.
  void DeliverRoll(int format, const TRollLine& levy, const TChange& change = {}) {
    ClearDelivery();
    auto deliver = [&](const std::string& name, const std::string& line) {
      Deliver(name, {change ? change(name, line) : line});
    };
    if (format == kStandard || format == kFormerSystem) {
      deliver("TSUMW24.010", format == kStandard ? StandardTsum(levy) : FormerSystemTsum(levy));
      deliver("TDETW24.010", Tdet(levy));
      deliver("LEGALW24.010", Legal());
    } else if (format == kHalvern) {
      deliver("TRAMST.ASC", Tramst(levy));
      deliver("TRADET.ASC", Tradet(levy));
      deliver("TRADES.ASC", Trades());
    } else {
      std::ifstream in(Fixtures("xml") + "W24-U010.xml", std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)), {});
      // The XML roll is a fixture file with its first matching levy and rate replaced. If the
      // fixture no longer held one of these texts, find would give npos and replace would throw,
      // so the test cannot run on an unchanged file unnoticed. The levy's Stated total is not used
      // here.
      const std::string from = "<levy_current>180.49</levy_current>";
      text.replace(text.find(from), from.size(), "<levy_current>" + levy.Levy + "</levy_current>");
      const std::string rate = "<millagerate>4.5123</millagerate>";
      text.replace(text.find(rate), rate.size(), "<millagerate>" + levy.Millage + "</millagerate>");
      // The stream is a temporary that closes at the end of this statement, so the file is
      // complete before a parse opens it.
      std::ofstream(Source + "W24-U010.xml", std::ios::binary) << (change ? change("W24-U010.xml", text) : text);
    }
  }
  TVNSCustomImportBills& ParseRoll(int format) {
    // The empty std::function gives both branches a common type and means that nothing is set on
    // the importer before its parse.
    return Parse(format, format == kHalvern ? HalvernClasses : std::function<void(TVNSCustomImportBills&)>());
  }
  // Staged rows of the batch, summaries and levy lines.
  int StagedRows() { return StagedIn("IMP_TSUM") + StagedIn("IMP_TDET"); }
  int StagedIn(const std::string& table) {
    // Restricting the count to the current importer's batch leaves out rows that earlier passes of
    // the same test staged.
    return Count(table + " where BATCHID = " + std::to_string(Importer->BatchID));
  }
};

bool IsSummaryFile(const std::string& name) {
  // With a start of 0, rfind can match only at the beginning of the name, so this is a prefix
  // test.
  return name.rfind("TSUM", 0) == 0 || name.rfind("TRAMST", 0) == 0;
}

struct TFormat {
  const char* Name;
  int Type;
  const char* LevyFile;  // as findings name it
  const char* Parcel;    // as staged
};
const TFormat kFormats[] = {{"standard", kStandard, "TDETW24, line 1", "12-345-001"},
                            {"former system", kFormerSystem, "TDETW24, line 1", "12-345-001"},
                            {"Halvern County", kHalvern, "TRADET, line 1", "12-345-001"},
                            {"XML", kMavrel, "W24-U010, line 1", "47-010-001"}};

TEST_F(RollAmountsTest, ALevyWithAFractionOfACentIsRefusedWithItsLineAndFieldAndTheSummaryIsStaged) {
  for (const TFormat& format : kFormats) {
    SCOPED_TRACE(format.Name);
    // The summary's total is given separately as 100.01. Left empty, it would repeat 100.005, and
    // the fraction of a cent would stand in the summary as well, whose staging this test checks.
    DeliverRoll(format.Type, {"100.005", "4.5123", "100.01"});
    TVNSCustomImportBills& importer = ParseRoll(format.Type);
    // The refused levy line is the only finding: its absence is not reported again as a difference
    // from the summary's total.
    EXPECT_EQ(importer.Errors, 1);
    const std::string field = format.Type == kMavrel ? "47-010-001 levy CNTY: levy_current" : "TAXLEVIED";
    EXPECT_EQ(Logged(), std::vector<std::string>{"E|" + std::string(format.LevyFile) +
                                                 ": Unexpected data layout on line - cannot process (Details: " +
                                                 field + ": '100.005' is not a whole number of cents)"});
    EXPECT_EQ(StagedIn("IMP_TSUM"), 1);
    // The XML parcel keeps the levy it read before the refused one.
    EXPECT_EQ(StagedIn("IMP_TDET"), format.Type == kMavrel ? 1 : 0);
  }
  EXPECT_EQ(Count("TAXBILLS"), 0);
}

TEST_F(RollAmountsTest, AMillageOfSixDecimalsIsReadExactly) {
  for (const TFormat& format : kFormats) {
    SCOPED_TRACE(format.Name);
    DeliverRoll(format.Type, {"375.50", "4.512345"});
    TVNSCustomImportBills& importer = ParseRoll(format.Type);
    // The message after << is evaluated only when the check fails, so front() is not called on the
    // empty log of a good parse.
    EXPECT_EQ(importer.Errors, 0) << Logged().front();
    if (format.Type != kMavrel) {
      // The cast to six decimals makes a rounded rate visible: one kept to four decimals would
      // read 4.512300.
      EXPECT_EQ(Staged("IMP_TDET", "TAXNUMBER || '=' || cast(MILLAGERATE as numeric(15,6))"), "CNTY=4.512345");
      continue;
    }
    // The XML file's rates are its levies', loaded in the configuration step.
    importer.UpdateUnitControl = true;
    importer.ImportConfigData();
    EXPECT_EQ(importer.Errors, 0);
    EXPECT_EQ(Value("select cast(MILLAGERATE as numeric(15,6)) from TAXES where TAXPERIOD = 'W24' and UITAXCODE = "
                    "'CNTY'"),
              "4.512345");
  }
}

TEST_F(RollAmountsTest, TheFormerSystemsLevyTableLoadsItsMillageExactlyAndRefusesAFlatRateOfAFractionOfACent) {
  std::ifstream in(Fixtures("qordos") + "TAXTABLE.W24", std::ios::binary);
  const std::string fixture((std::istreambuf_iterator<char>(in)), {});
  // The nine characters of CNTY's rate, the eleven of LIB's flat rate (line 2).
  auto deliverTable = [&](const std::string& rate, const std::string& flatRate) {
    // DeliverRoll empties the folder, so it must run before the levy table is written. The table
    // is edited in a copy of the fixture text, so the second delivery does not inherit the first
    // one's changes.
    DeliverRoll(kFormerSystem, {});
    std::string table = fixture;
    // The replacement texts must have exactly these widths, 9 and 11, or the columns after them
    // would shift.
    table.replace(table.find("   4.5123"), 9, rate);
    // The search for the flat rate starts at LIBRARY, which skips the 0.00 of the levy lines
    // before it.
    table.replace(table.find("       0.00", table.find("LIBRARY")), 11, flatRate);
    std::ofstream(Source + "TAXTABLE.W24", std::ios::binary) << table;
  };
  // The return type is spelled out because a lambda would otherwise return the importer by value.
  // The option is set before the batch is made and the files are parsed.
  auto parse = [&]() -> TVNSCustomImportBills& {
    TVNSCustomImportBills& importer = NewImporter(kFormerSystem, Source);
    importer.UpdateTaxDefs = true;
    importer.AddUpdateBatch();
    importer.ParseFiles();
    return importer;
  };

  deliverTable(" 4.512345", "     10.005");
  EXPECT_EQ(parse().Errors, 1);
  EXPECT_EQ(Logged(), std::vector<std::string>{"E|TAXTABLE, line 2: Unexpected data layout on line - cannot process "
                                               "(Details: FLATRATE: '10.005' has more than 2 decimals)"});
  EXPECT_EQ(Count("IMP_QOR2_TAXTABLE"), 2) << "the other levy lines are staged";

  deliverTable(" 4.512345", "      10.00");
  TVNSCustomImportBills& importer = parse();
  ASSERT_EQ(importer.Errors, 0) << Logged().front();
  importer.ImportConfigData();
  EXPECT_EQ(importer.Errors, 0);
  // The inner query sorts by code so that the joined text has CNTY before LIB.
  EXPECT_EQ(Value("select list(UITAXCODE || '=' || cast(MILLAGERATE as numeric(15,6)) || '/' || FLATRATE) from "
                  "(select * from TAXES where TAXPERIOD = 'W24' and UITAXCODE in ('CNTY', 'LIB') order by UITAXCODE)"),
            "CNTY=4.512345/0.0000,LIB=0.500000/10.0000");
}

// No county delivers a levy, millage, value or paid amount below zero: the line is
// refused with its file, line, parcel and fields; the summary is staged
// unless it is the line refused.
TEST_F(RollAmountsTest, AValueRateOrLevyBelowZeroIsRefusedWithItsFileLineAndFields) {
  // Overwrites as many characters as the text has, so the line keeps its length: "     -98.20" at
  // position 85 covers characters 85 to 95. The captures are copies because the returned function
  // is called after put has ended.
  const auto put = [](const char* file, int position, std::string text) {
    return [file, position, text](const std::string& name, const std::string& line) {
      return name == file
                 ? line.substr(0, size_t(position - 1)) + text + line.substr(size_t(position - 1) + text.size())
                 : line;
    };
  };
  const std::string noData = "E|No import data found matching selected options";
  struct Case {
    const char* what;
    int Format;
    TRollLine Levy;
    TChange Change;
    std::vector<std::string> Logged;
  };
  // A levy of -12.50 also becomes the summary's total, so in the line formats the summary and the
  // levy line are each refused, and with its only summary gone the delivery has nothing to load,
  // which adds the third finding. Where only the levy line is bad, the summary stays and that
  // finding is absent. The XML total is not rewritten, so its levy gives one finding. Findings
  // print the number without trailing zeros, -12.5.
  const Case cases[] = {
      {"a standard levy",
       kStandard,
       {"-12.50"},
       {},
       {"E|TSUMW24, line 1: 12-345-001 Negative value not allowed: TOTALTAXLEVIED=-12.5, TOTALTAXBILL=-12.5",
        "E|TDETW24, line 1: 12-345-001 Negative value not allowed: Tax Code: CNTY TAXLEVIED=-12.5, "
        "ORIGINALLEVY=-12.5",
        noData}},
      {"the former system's levy",
       kFormerSystem,
       {"-12.50"},
       {},
       {"E|TSUMW24, line 1: 12-345-001 Negative value not allowed: TOTALTAXLEVIED=-12.5, TOTALTAXBILL=-12.5",
        "E|TDETW24, line 1: 12-345-001 Negative value not allowed: Tax Code: CNTY TAXLEVIED=-12.5, "
        "ORIGINALLEVY=-12.5",
        noData}},
      {"a Halvern levy",
       kHalvern,
       {"-12.50"},
       {},
       {"E|TRAMST, line 1: 12-345-001 Negative value not allowed: TOTALTAXLEVIED=-12.5, TOTALTAXBILL=-12.5",
        "E|TRADET, line 1: 12-345-001 Negative value not allowed: Tax Code: CNTY TAXLEVIED=-12.5", noData}},
      {"an XML levy",
       kMavrel,
       {"-12.50"},
       {},
       {"E|W24-U010, line 1: 47-010-001 Negative value not allowed: Tax Code: CNTY TAXLEVIED=-12.5"}},
      {"an XML levy's paid amount",
       kMavrel,
       {},
       [](const std::string&, const std::string& text) {
         const std::string paid = "<paid_current>98.2</paid_current>";
         std::string changed = text;
         return changed.replace(changed.find(paid), paid.size(), "<paid_current>-98.2</paid_current>");
       },
       {"E|W24-U010, line 1: 47-010-001 Negative value not allowed: Tax Code: CNTY TAXPAID=-98.2"}},
      {"a standard levy's paid amount",
       kStandard,
       {},
       put("TDETW24.010", 85, "     -98.20"),
       {"E|TDETW24, line 1: 12-345-001 Negative value not allowed: Tax Code: CNTY TAXPAID=-98.2"}},
      {"a standard millage",
       kStandard,
       {"375.50", "-4.5123"},
       {},
       {"E|TDETW24, line 1: 12-345-001 Negative value not allowed: Tax Code: CNTY MILLAGERATE=-4.5123"}},
      {"a standard taxable value",
       kStandard,
       {},
       put("TSUMW24.010", 390, "      -13"),
       {"E|TSUMW24, line 1: 12-345-001 Negative value not allowed: TAXABLEVALUE=-13", noData}},
      {"a standard assessed and levied total",
       kStandard,
       {},
       [&](const std::string& name, const std::string& line) {
         // The inner call changes the assessed value and the outer one the levied total of the
         // same line. Both then appear in one finding, in field order.
         return put("TSUMW24.010", 407, "    -375.50")(name, put("TSUMW24.010", 323, "       -1")(name, line));
       },
       {"E|TSUMW24, line 1: 12-345-001 Negative value not allowed: ASSESSED=-1, TOTALTAXLEVIED=-375.5", noData}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeliverRoll(c.Format, c.Levy, c.Change);
    TVNSCustomImportBills& importer = ParseRoll(c.Format);
    EXPECT_EQ(importer.Errors, static_cast<int>(c.Logged.size()));
    EXPECT_EQ(Logged(), c.Logged);
    const bool summaryRefused =
        c.Logged.front().find("TSUMW24,") != std::string::npos || c.Logged.front().find("TRAMST,") != std::string::npos;
    EXPECT_EQ(StagedIn("IMP_TSUM"), summaryRefused ? 0 : 1);
  }
  EXPECT_EQ(Count("TAXBILLS"), 0);
}

// Every line format refuses a delivery without its levy file before
// anything is staged, and a levy line of a parcel that no summary line
// names alone.
TEST_F(RollAmountsTest, AMissingLevyFileOrALevyLineWithoutItsSummaryIsRefusedInEveryLineFormat) {
  struct Case {
    int Format;
    const char* LevyFile;
    const char* Parcel;  // as the levy line gives it
    const char* Unknown;
    const char* Logged;
  };
  // The Halvern file gives the parcel as bare digits, so the text to replace is 12345001, while
  // the finding names the formatted 12-345-009.
  const Case cases[] = {
      {kStandard, "TDETW24.010", "12-345-001", "12-345-009",
       "TDETW24, line 1: Parcel 12-345-009 has no summary line in TSUMW24.010"},
      {kFormerSystem, "TDETW24.010", "12-345-001", "12-345-009",
       "TDETW24, line 1: Parcel 12-345-009 has no summary line in TSUMW24.010"},
      {kHalvern, "TRADET.ASC", "12345001", "12345009",
       "TRADET, line 1: Parcel 12-345-009 has no summary line in TRAMST.ASC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.LevyFile + std::string(" of format ") + std::to_string(c.Format));
    DeliverRoll(c.Format, {}, [&](const std::string& name, const std::string& line) {
      std::string changed = line;
      // The other number has the same length, so the fields after it keep their positions. Only
      // the levy file changes; the summary and the legal line still name the first parcel.
      if (name == c.LevyFile) changed.replace(changed.find(c.Parcel), std::string(c.Parcel).size(), c.Unknown);
      return changed;
    });
    ParseRoll(c.Format);
    // The summary states 375.50 and is left without a levy line, yet the refused line is the only
    // finding logged.
    EXPECT_EQ(Logged(), std::vector<std::string>{std::string("E|") + c.Logged});
    EXPECT_EQ(StagedIn("IMP_TSUM"), 1);
    EXPECT_EQ(StagedIn("IMP_TDET"), 0);
    EXPECT_EQ(StagedIn("IMP_LEGAL"), 1);

    // The whole roll is delivered anew before its levy file is removed, so the missing file is the
    // only thing wrong with this second delivery.
    DeliverRoll(c.Format, {});
    std::filesystem::remove(Source + c.LevyFile);
    ParseRoll(c.Format);
    EXPECT_EQ(Logged(), std::vector<std::string>{std::string("E|The delivery has no file ") + c.LevyFile +
                                                 "; nothing was staged"});
    EXPECT_EQ(StagedRows(), 0);
  }
}

// A line cut where more than blanks would be missing is refused with its
// file and line, and the other files' lines are staged; a line whose
// trailing blanks were stripped (it ends in a legal text or a filler) is
// read whole, and so is a line run on past its record.
TEST_F(RollAmountsTest, ALineCutIsRefusedWithFileAndLineUnlessOnlyBlanksAreMissingAndARunOnLineIsRead) {
  struct Case {
    int Format;
    const char* File;
    int Change;
    const char* Logged;  // null: the roll parses whole
  };
  // A cut matters only when it reaches a field that must be complete, so the same change of -1 is
  // refused for the standard TSUM and TDET lines, which are fields to the end, and accepted for
  // LEGAL and TRAMST. TRADES loses 10 of its 77 characters, but its text ends on character 24.
  const Case cases[] = {
      {kStandard, "TSUMW24.010", -1,
       "TSUMW24, line 1: Unexpected data layout on line - cannot process (Details: the "
       "line has 636 characters, its record 637; it ends before the end of "
       "ORIGTOTALBILL)"},
      {kStandard, "TSUMW24.010", 1, nullptr},
      {kStandard, "TDETW24.010", -1,
       "TDETW24, line 1: Unexpected data layout on line - cannot process (Details: the "
       "line has 139 characters, its record 140; it ends before the end of "
       "ORIGINALLEVY)"},
      {kStandard, "TDETW24.010", 1, nullptr},
      {kStandard, "LEGALW24.010", -1, nullptr},
      {kStandard, "LEGALW24.010", -30, nullptr},
      {kStandard, "LEGALW24.010", -53,
       "LEGALW24, line 1: Unexpected data layout on line - cannot process (Details: "
       "the line has 26 characters, its record 79; it ends before the end of "
       "LINENBR)"},
      {kStandard, "LEGALW24.010", 1, nullptr},
      {kFormerSystem, "TSUMW24.010", -1,
       "TSUMW24, line 1: Unexpected data layout on line - cannot process (Details: "
       "the line has 859 characters, its record 860; it ends before the end of "
       "TAXUNIT)"},
      {kFormerSystem, "TSUMW24.010", 1, nullptr},
      {kHalvern, "TRAMST.ASC", -1, nullptr},
      {kHalvern, "TRAMST.ASC", -33,
       "TRAMST, line 1: Unexpected data layout on line - cannot process (Details: the "
       "line has 289 characters, its record 322; it ends before the end of EQFACTOR)"},
      {kHalvern, "TRADES.ASC", -10, nullptr},
      {kHalvern, "TRADES.ASC", 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.File) + " changed by " + std::to_string(c.Change));
    DeliverRoll(c.Format, {}, [&](const std::string& name, const std::string& line) {
      return name == c.File ? Resized(line, c.Change) : line;
    });
    TVNSCustomImportBills& importer = ParseRoll(c.Format);
    // Legal lines are counted separately because StagedRows covers only summaries and levy lines.
    const int legals = Count("IMP_LEGAL where BATCHID = " + std::to_string(importer.BatchID));
    if (c.Logged) {
      // Without its one summary the delivery holds nothing to load.
      std::vector<std::string> logged = {std::string("E|") + c.Logged};
      if (IsSummaryFile(c.File)) logged.push_back("E|No import data found matching selected options");
      EXPECT_EQ(importer.Errors, static_cast<int>(logged.size()));
      EXPECT_EQ(Logged(), logged);
      const std::string name = c.File;
      const std::string table = IsSummaryFile(name)                                           ? "IMP_TSUM"
                                : name.rfind("LEGAL", 0) == 0 || name.rfind("TRADES", 0) == 0 ? "IMP_LEGAL"
                                                                                              : "IMP_TDET";
      EXPECT_EQ(StagedIn(table), 0) << "the refused line";
      // The refused file's own table is subtracted, so if its line were staged after all, that row
      // could not make this check pass in place of the others.
      EXPECT_GT(StagedRows() + legals - StagedIn(table), 0) << "the other files' lines are staged";
    } else {
      EXPECT_EQ(importer.Errors, 0) << Logged().front();
      EXPECT_GT(StagedRows(), 0);
      EXPECT_GT(legals, 0);
    }
  }
  DeliverRoll(kStandard, {});
  EXPECT_EQ(ParseRoll(kStandard).Errors, 0) << "the same roll whole parses";
}

// The characters of a UTF-8 text.
size_t Utf8Characters(const std::string& text) {
  // Each character of UTF-8 has one byte that is not of the form 10xxxxxx, so counting those bytes
  // counts characters. The three bytes E4 B8 AD count as 1.
  size_t count = 0;
  for (const char byte : text) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return count;
}

// A line of a damaged delivery is refused with its file and line, or, when
// it may be right, loaded with a warning naming its line: a summary without
// a parcel number or with one that is none under the parcel number format, a
// control character anywhere but the line's end, an amount beyond belief;
// text in UTF-8, converted where ISO-8859-1 holds it and refused where it
// does not; a summary whose levied total its levy lines do not make up; a
// last line the file ends inside; and a delivery of which the chosen options
// load nothing says so.
TEST_F(RollAmountsTest, ADamagedDeliveryLineIsRefusedOrWarnedWithItsFileAndLine) {
  // Text put at a 1-based position of the file's first line, over as many
  // characters as it has (UTF-8 text too).
  auto put = [](const char* file, int position, std::string text) {
    // Puts in all the bytes of the text but skips only as many old characters as it has
    // characters. The owner name of the UTF-8 cases has 16 bytes and 13 characters, so the
    // 637-character line grows to 640 bytes and is back at 637 once converted, with the later
    // fields in their columns.
    return [file, position, text](const std::string& name, const std::string& line) {
      return name == file ? line.substr(0, size_t(position - 1)) + text +
                                line.substr(size_t(position - 1) + Utf8Characters(text))
                          : line;
    };
  };
  auto resized = [](const char* file, int change) {
    return [file, change](const std::string& name, const std::string& line) {
      return name == file ? Resized(line, change) : line;
    };
  };
  // Parcel 12-345-001 states 100.00 levied; the levy file's one line is of a
  // second summary, 12-345-002.
  const TChange noLevyLines = [](const std::string& name, const std::string& line) {
    // Index 406 is position 407, the levied total. The summary file becomes two lines joined by a
    // line end: the first parcel stating 100.00, and the second still stating 375.50, which the
    // one levy line makes up. Only the first parcel is therefore reported.
    std::string second = line;
    second.replace(0, 10, "12-345-002");
    if (name == "TDETW24.010") return second;
    if (name != "TSUMW24.010") return line;
    std::string first = line;
    first.replace(406, 11, "     100.00");
    return first + "\r\n" + second;
  };
  const TChange xmlOwner = [](const std::string&, const std::string& text) {
    std::string changed = text;
    const std::string owner = "O'BRIEN &amp; SONS";
    // "O'BRIEN " is eight characters long, so the foreign character is the ninth, the position the
    // finding gives.
    return changed.replace(changed.find(owner), owner.size(), "O'BRIEN \xE4\xB8\xAD");
  };
  const std::string latin1Only = " cannot be stored: the database keeps ISO-8859-1 (Latin-1) text only";
  const std::string layout = "Unexpected data layout on line - cannot process (Details: ";
  const std::string noData = "E|No import data found matching selected options";
  // The first letter of a logged text is its kind: E counts as an error, W and C do not. A case
  // without an E line goes on to be loaded, and Owner is compared only there and only when given.
  struct Case {
    const char* what;
    int Format;
    TChange Change;
    std::vector<std::string> Logged;
    TRollLine Levy = {};
    bool LegalOnly = false;
    const char* Unended = nullptr;  // the file whose last line end is left off
    std::string Owner = {};         // as the loaded bill and its owner's contact hold it
  };
  // A blank standard parcel number is reported as missing, but a blank Halvern one as the
  // formatted '__-___-___'. Positions in findings are 1-based in the line. In the large XML levy
  // the total is 25 above the levy, $100000000024, because the parcel's other levies count too,
  // and TAXYETDUE is the levy less the 98.2 paid, $99999999900.8.
  const Case cases[] = {
      {"a summary without a parcel number",
       kStandard,
       put("TSUMW24.010", 1, std::string(22, ' ')),
       {"E|TSUMW24, line 1: The line has no parcel number", noData}},
      {"the former system's summary without one",
       kFormerSystem,
       put("TSUMW24.010", 1, std::string(22, ' ')),
       {"E|TSUMW24, line 1: The line has no parcel number", noData}},
      {"a Halvern summary without one",
       kHalvern,
       put("TRAMST.ASC", 5, std::string(14, ' ')),
       {"E|TRAMST, line 1: '__-___-___' is not a parcel number under the parcel number format 99-999-999", noData}},
      {"separators only",
       kStandard,
       put("TSUMW24.010", 1, "  -   -   "),
       {"E|TSUMW24, line 1: '  -   -' is not a parcel number under the parcel number format 99-999-999", noData}},
      {"a letter where the format takes digits",
       kStandard,
       put("TSUMW24.010", 1, "12-345-00X"),
       {"E|TSUMW24, line 1: '12-345-00X' is not a parcel number under the parcel number format 99-999-999", noData}},
      {"ESC in an owner name",
       kStandard,
       put("TSUMW24.010", 30, "\x1b"),
       {"E|TSUMW24, line 1: " + layout + "a control character (code 27) at position 30)", noData}},
      {"CR in an owner name",
       kStandard,
       put("TSUMW24.010", 27, "\r"),
       {"E|TSUMW24, line 1: " + layout + "a control character (code 13) at position 27)", noData}},
      {"BEL in a levy's description",
       kStandard,
       put("TDETW24.010", 40, "\a"),
       {"E|TDETW24, line 1: " + layout + "a control character (code 7) at position 40)"}},
      {"a tab in a legal description",
       kHalvern,
       put("TRADES.ASC", 22, "\t"),
       {"E|TRADES, line 1: " + layout + "a control character (code 9) at position 22)"}},
      {"a levy of 99,999,999.99",
       kStandard,
       {},
       {"W|TSUMW24, line 1: 12-345-001 Implausible amount: TOTALTAXLEVIED=$99999999.99, TOTALTAXBILL=$99999999.99",
        "W|TDETW24, line 1: 12-345-001 Implausible amount: Tax Code: CNTY TAXLEVIED=$99999999.99, "
        "TAXYETDUE=$99999999.99, ORIGINALLEVY=$99999999.99"},
       {"99999999.99"}},
      {"a levy of 99,999,999,999.00",
       kMavrel,
       {},
       {"W|W24-U010, line 1: 47-010-001 Implausible amount: TOTALTAXLEVIED=$100000000024, "
        "TOTALTAXBILL=$100000000026.05",
        "W|W24-U010, line 1: 47-010-001 Implausible amount: Tax Code: CNTY TAXLEVIED=$99999999999, "
        "TAXYETDUE=$99999999900.8"},
       {"99999999999.00"}},
      {"only legal descriptions chosen", kStandard, {}, {noData}, {}, true},
      {"an owner name in UTF-8",
       kStandard,
       put("TSUMW24.010", 25, "\xC3\x85NGSTR\xC3\x96M JOS\xC3\x89"),
       {},
       {},
       false,
       nullptr,
       "\xC5NGSTR\xD6M JOS\xC9"},
      {"a Halvern owner name in UTF-8",
       kHalvern,
       put("TRAMST.ASC", 20, "\xC3\x85NGSTR\xC3\x96M JOS\xC3\x89"),
       {},
       {},
       false,
       nullptr,
       "\xC5NGSTR\xD6M JOS\xC9"},
      {"an owner name in UTF-8 with a character ISO-8859-1 cannot hold",
       kStandard,
       put("TSUMW24.010", 27, "\xE4\xB8\xAD"),
       {"E|TSUMW24, line 1: The character U+4E2D at position 27" + latin1Only, noData}},
      {"a Halvern legal description with one",
       kHalvern,
       put("TRADES.ASC", 22, "\xE4\xB8\xAD"),
       {"E|TRADES, line 1: The character U+4E2D at position 22" + latin1Only}},
      {"an XML owner name with one",
       kMavrel,
       xmlOwner,
       {"E|W24-U010, line 1: lastname: The character U+4E2D at position 9" + latin1Only}},
      {"a summary stating 100.00 levied without levy lines",
       kStandard,
       noLevyLines,
       {"E|TSUMW24, line 1: Parcel 12-345-001 states 100.00 levied but has no levy lines"}},
      {"a summary whose total differs from its lines",
       kStandard,
       {},
       {"E|TSUMW24, line 1: Parcel 12-345-001 states 400.00 levied, its levy lines sum to 375.50"},
       {"375.50", "4.5123", "400.00"}},
      {"a Halvern summary whose total differs from its lines",
       kHalvern,
       {},
       {"E|TRAMST, line 1: Parcel 12-345-001 states 375.49 levied, its levy lines sum to 375.50"},
       {"375.50", "4.5123", "375.49"}},
      {"a last legal line cut without its line end",
       kStandard,
       resized("LEGALW24.010", -30),
       {"C|LEGALW24, line 1: The file ends without a line end after 49 of the line's 79 characters: the line may be "
        "cut short"},
       {},
       false,
       "LEGALW24.010"},
      {"a last summary line cut inside its fields without its line end",
       kStandard,
       resized("TSUMW24.010", -300),
       {"E|TSUMW24, line 1: " + layout +
            "the line has 337 characters, its record 637; it ends before the end of PREVIOUSASMT)",
        "C|TSUMW24, line 1: The file ends without a line end after 337 of the line's 637 characters: the line may be "
        "cut short",
        noData},
       {},
       false,
       "TSUMW24.010"},
      {"a whole last line without its line end", kStandard, {}, {}, {}, false, "TDETW24.010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeliverRoll(c.Format, c.Levy, c.Change);
    // Takes off the two bytes of the last line end. A legal line cut by 30 characters passes
    // silently when its line end is there, but without it the file itself may have been cut, so a
    // C finding is logged. A whole last line without a line end gives none.
    if (c.Unended) std::filesystem::resize_file(Source + c.Unended, std::filesystem::file_size(Source + c.Unended) - 2);
    // The options have to be set in this callback, before the parse, because the parse itself
    // reports that they leave nothing to load. With these four off, only the legal descriptions
    // remain.
    TVNSCustomImportBills& importer = Parse(c.Format, [&](TVNSCustomImportBills& chosen) {
      if (c.Format == kHalvern) HalvernClasses(chosen);
      if (!c.LegalOnly) return;
      chosen.AddParcels = false;
      chosen.UpdateParcelMasterFile = false;
      chosen.UpdateParcelNamesFiles = false;
      chosen.UpdateTaxBills = false;
    });
    EXPECT_EQ(Logged(), c.Logged);
    // Warnings are logged as well but must not raise the importer's error count, so only the E
    // lines are compared with it.
    const auto errors = std::count_if(c.Logged.begin(), c.Logged.end(),
                                      [](const std::string& logged) { return logged.rfind("E|", 0) == 0; });
    EXPECT_EQ(importer.Errors, static_cast<int>(errors));
    if (errors > 0) {
      // A parse with errors is neither validated nor loaded, whoever asks.
      const std::string bills = Value("select count(*) from TAXBILLS");
      importer.ValidateData();
      EXPECT_GT(importer.Errors, 0);
      importer.ImportData();
      EXPECT_GT(importer.Errors, 0);
      EXPECT_EQ(Value("select count(*) from TAXBILLS"), bills);
      continue;
    }
    // A warning loads the roll as delivered.
    importer.ValidateData();
    importer.ImportData();
    EXPECT_EQ(importer.Errors, 0);
    // Both sides are parsed as amounts, so a different number of stored decimals does not matter.
    // The maximum picks the changed levy out of the XML parcel's several.
    EXPECT_EQ(Currency::Parse(Value("select max(LEVY_CURRENT) from TAXBILLDETAILS")), Currency::Parse(c.Levy.Levy));
    if (!c.Owner.empty()) {
      EXPECT_EQ(Value("select b.OWNERSORTNAME || '|' || o.SORTNAME from TAXBILLS b join QV_CONTACTS o on "
                      "o.CONTACTID = b.OWNERCONTACTID"),
                c.Owner + "|" + c.Owner);
    }
    // Without this, the 99999999999.00 levy of one case would still be the maximum when the next
    // loads 375.50. Cases with errors skip it because they load nothing.
    Commit("delete from TAXBILLDETAILS");
    Commit("delete from TAXBILLS");
  }
}

}  // namespace
}  // namespace roll_amounts

namespace roll_amounts {
namespace {

// The XML file's codes of a parcel: a base value, certificate value or
// exemption variable that is not a whole number of 0 or above, or a parcel
// number longer than the column, refuses the parcel, never staged as 0, below
// zero or cut.
TEST_F(RollAmountsTest, AnXmlCodeValueNotANumberOfZeroOrAboveOrALongParcelNumberIsRefusedWithFileAndLine) {
  // The values cover a letter inside a number, a minus sign, an exponent and a decimal point: 1e3
  // and 20.79 are numbers, but not written as whole ones, and are refused too.
  const struct {
    const char* From;
    const char* To;
    const char* Logged;
  } cases[] = {
      {"<basevalue>30000</basevalue>", "<basevalue>12a34</basevalue>", "basevalue: '12a34'"},
      {"<basevalue>30000</basevalue>", "<basevalue>-30000</basevalue>", "basevalue: '-30000'"},
      {"<basevalue>12000</basevalue>", "<basevalue>-12000</basevalue>", "basevalue: '-12000'"},
      {"<basevalue>12000</basevalue>", "<basevalue>1e3</basevalue>", "basevalue: '1e3'"},
      {"<levyxvar>2079</levyxvar>", "<levyxvar>20.79</levyxvar>", "levyxvar: '20.79'"},
      {"<parcelnbr>47-010-001</parcelnbr>", "<parcelnbr>47-010-001-0000000000000000099</parcelnbr>",
       "parcelnbr: '47-010-001-0000000000000000099' is longer than 25 characters"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.To);
    // 180.49 is the fixture's own levy and the default millage its own rate, so the text replaced
    // by the case is the only difference from the fixture file.
    DeliverRoll(kMavrel, {"180.49"}, [&](const std::string&, const std::string& text) {
      std::string changed = text;
      changed.replace(changed.find(c.From), std::string(c.From).size(), c.To);
      return changed;
    });
    ParseRoll(kMavrel);
    const std::vector<std::string> logged = Logged();
    // Stops the test here on an empty log, since the checks below read its first entry. Later
    // findings are not looked at.
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.front().rfind("E|W24-U010, line 1: ", 0), 0u) << logged.front();
    EXPECT_NE(logged.front().find(std::string("(Details: ") + c.Logged), std::string::npos) << logged.front();
    // Matching by the beginning of the number also catches a long parcel number that was cut to
    // the column's width and staged.
    EXPECT_EQ(Count("IMP_TSUM where BATCHID = " + std::to_string(Importer->BatchID) +
                    " and PARCELNBR starting with '47-010-001'"),
              0);
  }
}

}  // namespace
}  // namespace roll_amounts
