/*
 * Checks the import of an older system's files: configuration for classes, levies, messages and
 * unit control, and the roll's summary, detail and legal files. Most cases copy the stored files
 * to a delivery folder, patch a field or line where needed, and parse them into staging tables. A
 * configuration step then validates or imports what was staged, so it has to follow the parse, and
 * the fullest test goes on to load the roll. Results are read back as joined text from the tables
 * and the log.
 */
#include "importexport/rules/qordos/qor2_county_import_bills.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "county_import_fixture.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/null_values.h"
#include "ground/values/string_list.h"
#include "importexport/rules/qordos/qor2_readers.h"
#include "importexport/rules/qordos/qor2_values.h"

namespace {

constexpr int kQorDos = 1;

// The former system's files of unit 010 and period W24 in the delivery folder.
class Qor2ImportTest : public CountyImportTest {
 protected:
  void SetUp() override {
    CountyImportTest::SetUp();
    // The full load expects parcel 47-010-001 to have a base value of 30000 under this code.
    Commit("insert into TIFAS (TIFACODE, DESCRIPTION) values ('DDA1', 'DOWNTOWN')");
  }
  void DeliverFixtures() {
    // copy_file throws when the target already exists, so a test that delivers a second time has
    // to call ClearDelivery first.
    for (const auto& entry : std::filesystem::directory_iterator(Fixtures("qordos")))
      std::filesystem::copy_file(entry.path(), Source + entry.path().filename().string());
  }
  static void Configure(TVNSCustomImportBills& importer) {
    importer.UpdateClasses = true;
    importer.UpdateTaxDefs = true;
    importer.UpdateUnitControl = true;
    // Maps the district code IFT1 to the certificate type IFT-N. The full load sees both sides of
    // it: the parcel keeps IFT1 among its districts and gets a certificate of type IFT-N.
    importer.IFTDistrictCodes.Add("IFT1=IFT-N");
  }
  // Overwrites the text at a position (from 1) of a line (from 0) of a delivered file.
  void Patch(const std::string& name, size_t lineIndex, size_t position, const std::string& text) {
    std::vector<std::string> lines = DeliveredLines(name);
    // The line grows with blanks when it is too short for the text, and std::max keeps it from
    // being cut. Text of 11 characters at position 98 needs a length of 97 + 11 = 108. A line
    // index past the end throws from at().
    lines.at(lineIndex).resize(std::max(lines[lineIndex].size(), position - 1 + text.size()), ' ');
    lines[lineIndex].replace(position - 1, text.size(), text);
    Deliver(name, lines);
  }
  std::vector<std::string> DeliveredLines(const std::string& name) {
    std::ifstream in(Source + name, std::ios::binary);
    std::vector<std::string> lines;
    // The file is opened in binary, so a CR stays at the end of a line and is cut here. Without a
    // CR, find returns npos and substr keeps the whole line.
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find('\r')));
    return lines;
  }
  // Parses the delivery and runs the configuration step.
  TVNSCustomImportBills& Configuration(bool isImport) {
    TVNSCustomImportBills& importer = Parse(kQorDos, Configure);
    // The parse itself must be clean, so errors counted later belong to the configuration step.
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty log in a clean run.
    EXPECT_EQ(importer.Errors, 0) << Logged().front();
    if (isImport) {
      importer.ImportConfigData();
    } else {
      importer.ValidateConfigData();
    }
    return importer;
  }
  std::string Classes() {
    // Taken before and after a configuration step to show that nothing changed. The inner select
    // fixes the order, so two snapshots differ only when the rows do.
    return Value("select list(PROPERTYCLASS || ':' || CLASSDESC, ',') from (select * from CLASSES order by 1)");
  }
  std::string W24Levies() {
    return Value("select list(UITAXCODE, ',') from (select * from TAXES where TAXPERIOD = 'W24' order by 1)");
  }
  std::string ControlRow() {
    // A null in a || chain makes the whole text null, so the dates, which may be missing, are
    // given a dash instead.
    return Value(
        "select ADMINFEERATE || '|' || MINADMINFEE || '|' || coalesce(BEGININTERESTDATE, '-') || '|' || "
        "coalesce(BEGINPENALTYDATE, '-') from TAXUNITCONTROL where TAXPERIOD = 'W24' and TAXUNIT = '010'");
  }

  TVNSCustomImportBills& NewQor2() {
    TVNSCustomImportBills& importer = NewImporter(kQorDos, Source);
    Configure(importer);
    return importer;
  }
};

TEST_F(Qor2ImportTest, TheFormerSystemsRollLoadsWithItsConfiguration) {
  DeliverFixtures();
  TVNSCustomImportBills& importer = NewQor2();
  std::string names;
  std::string contents;
  // The callback runs the configuration step on the parsed files before the checks on the loaded
  // tables: first a validation, which must leave class 351 out, then the import that adds it.
  // ASSERT_EQ inside it leaves the lambda, not the test.
  ASSERT_TRUE(LoadAll(importer, names, contents, [&] {
    importer.ValidateConfigData();
    ASSERT_EQ(importer.Errors, 0) << Logged().front();
    EXPECT_EQ(Count("CLASSES where PROPERTYCLASS = '351'"), 0) << "a validation changes nothing";
    importer.ImportConfigData();
    ASSERT_EQ(importer.Errors, 0) << Logged().front();
  }));
  EXPECT_EQ(names, "CLASS.W24|TAXTABLE.W24|MESSAGE.W24|UNITCTRL.W24|TSUMW24.010|TDETW24.010|LEGALW24.010");
  // Compares from the first parcel number on, which skips the parts for the configuration files.
  // If no parcel number were there, find would return npos and substr would throw.
  EXPECT_EQ(contents.substr(contents.find("47-")),
            "47-010-001 .. 47-010-002|47-010-001 .. 47-010-002|"
            "47-010-001 .. 47-010-002");

  // Classes with their tax-roll codes.
  EXPECT_EQ(Value("select list(PROPERTYCLASS || '|' || STATECLASS || '|' || CLASSDESC || '|' || STATEDESC || '|' || "
                  "RETIREDYN || BUILDINGSONLEASEDLANDYN || LEASEHOLDIMPROVEMENTYN || FORCESTATEEQUIVALENTCLASSYN || "
                  "'|' || PROPERTYTYPE || '|' || TAXROLLCODE || '|' || coalesce(ALTERNATECONVERTCLASS, ''), ',') "
                  "from (select * from CLASSES where PROPERTYCLASS in ('201', '351', '401') order by PROPERTYCLASS)"),
            "201|201|COMMERCIAL|COMMERCIAL IMPROVED|NNNY|C|ADV|,351|301|IFT INDUSTRIAL|INDUSTRIAL|NYNN|I|TIF|301,"
            "401|401|RESIDENTIAL|RESIDENTIAL IMPROVED|NNNN|R|ADV|");
  // Levies with their restrictions and ranges.
  EXPECT_EQ(Value("select list(UITAXCODE || '|' || coalesce(ALTERNATEUITAXCODE, '') || '|' || DESCRIPTION || '|' || "
                  "CALCULATIONMETHOD || '|' || cast(MILLAGERATE as numeric(9,4)) || '|' || SUBJECTTOADMINFEEYN || "
                  "SUBJECTTOTIFAYN || "
                  "IFTCFTFULLRATEYN || '|' || AUTHORITYCODE, ',') from (select * from TAXES where TAXPERIOD = 'W24' "
                  "and UITAXCODE in ('CNTY', 'LIB', 'FEE') order by UITAXCODE)"),
            "CNTY|C01|COUNTY OPERATING|M|4.5123|YYN|CNTY,FEE||ADMINISTRATION FEE|A|0.0000|NYN|ADMIN FEE,"
            "LIB||LIBRARY|M|0.5000|YYN|UNKNOWN");
  EXPECT_EQ(Value("select list(r, ',') from (select t.UITAXCODE || ':' || d.INCLUDEOREXCLUDE || d.CATEGORY || '=' || "
                  "d.DISTRICTCODE r from QV_TAXESDISTRICTS d join TAXES t on t.TAXID = d.TAXID "
                  "where t.TAXPERIOD = 'W24' order by 1)"),
            "CNTY:EVILLAGE=001,CNTY:ISCHOOL=33020,CNTY:ITAXUNIT=010");
  EXPECT_EQ(Value("select list(t.UITAXCODE || ':' || r.INCLUDEOREXCLUDE || r.BEGINPARCELNBR || '..' || "
                  "r.ENDPARCELNBR, ',') from QV_TAXESPARCELRANGES r join TAXES t on t.TAXID = r.TAXID "
                  "where t.TAXPERIOD = 'W24'"),
            "CNTY:I47-010-001..47-010-500");
  // The control row, the unit's names and the messages.
  EXPECT_EQ(Value("select ADMINFEERATE || '|' || MINADMINFEE || '|' || INTERESTRATE || '|' || PENALTYRATE || '|' || "
                  "BEGININTERESTDATE || '|' || BEGINPENALTYDATE || '|' || SENDPAYMENTTO_1 || '|' || SENDPAYMENTTO_2 "
                  "|| '|' || SENDPAYMENTTO_3 || '|' || TAXROLLDATE from TAXUNITCONTROL where TAXPERIOD = 'W24' and "
                  "TAXUNIT = '010'"),
            "1.0000|2.5000|1.0000|3.0000|2025-03-01|2025-02-15|ALDEN TOWNSHIP TREASURER|PO BOX 10|ALDEN MI 49612|"
            "2024-12-01");
  EXPECT_EQ(Count("TAXUNITCONTROL where TAXPERIOD = 'W24'"), 1) << "neither the village's nor unit 020's row";
  // The unit's default fee rate and minimum are the same 1.0000 and 2.5000 that its control row
  // got.
  EXPECT_EQ(Value("select UNITNAME || '|' || TREASURER_1 || '|' || TREASURER_2 || '|' || ASSESSOR_1 || '|' || "
                  "DEFAULTADMINFEERATE || '|' || DEFAULTMINADMIN from TAXUNITS where TAXUNIT = '010'"),
            "ALDEN TOWNSHIP|JANE DOE|TREASURER|BOB ROE|1.0000|2.5000");
  // Line breaks in a message are shown as a slash, so MESSAGE1 is a text of two lines. The tilde
  // separates the messages.
  EXPECT_EQ(Value("select list(r, '~') from (select m.MESSAGETYPE || '=' || replace(cast(m.TEXT as varchar(500)), "
                  "ascii_char(13) || ascii_char(10), '/') r from TAXBILLMESSAGES m where m.TAXPERIOD = 'W24' "
                  "order by m.MESSAGETYPE)"),
            "HEADING1=ALDEN TOWNSHIP~HEADING2=WINTER 2024 TAX BILL~HEADING4=COUNTY OF ALDEN~"
            "MESSAGE1=PAY BY FEBRUARY 14/THANK YOU~SHORT=DUE 02/14/2025");

  // Parcels with districts, TIFAs, levy exemptions, certificate and recording.
  EXPECT_EQ(Value("select list(DISTRICTCODE, ',') from (select * from PARCELDISTRICTS where PARCELNBR = "
                  "'47-010-001' order by DISTRICTCODE)"),
            "DDA1,FIRE1,IFT1");
  EXPECT_EQ(Value("select list(TIFACODE || '=' || BASEVALUE) from PARCELTIFAS where PARCELNBR = '47-010-001'"),
            "DDA1=30000");
  // The years of RZN79 are those RenaissanceZoneItem works out from the code's last two digits;
  // XNPHP has none and keeps 0.
  EXPECT_EQ(Value("select list(PARCELNBR || ':' || LEVYXCODE || '=' || LEVYXVAR || '=' || LEVYXVARTYPE || '=' || "
                  "STARTTAXYEAR, ',') from (select * from PARCELLEVYXS order by PARCELNBR)"),
            "47-010-001:RZN79=2079=I=2079,47-010-002:XNPHP=0=I=0");
  EXPECT_EQ(Value("select CERTIFICATETYPE || '|' || CERTIFICATENBR || '|' || BASEVALUE || '|' || BASEYEAR from "
                  "PARCELIFTCFTS where PARCELNBR = '47-010-001'"),
            "IFT-N|2001-123|12000|2001");
  EXPECT_EQ(Value("select r.BOOK || '/' || r.BOOKPAGE from PARCELRECORDINGS p join RECORDINGS r on r.RECORDINGID = "
                  "p.RECORDINGID where p.PARCELNBR = '47-010-001'"),
            "1234/56");
  EXPECT_EQ(Value("select TOWNSHIP || RANGE || SECTION || '|' || PROPERTYCLASS || '|' || ADMINFEEYN from PARCELS "
                  "where PARCELNBR = '47-010-001'"),
            "02N03W01|201|Y");
  // Values, names, legals and bills.
  EXPECT_EQ(Value("select ASSESSED || '|' || EQUALIZED || '|' || TAXABLE || '|' || HOMESTEAD || '|' || "
                  "TAXEXEMPTIONID from PARCELVALUES where PARCELNBR = '47-010-002'"),
            "20000|20000|18000|0|13");
  // The ADDR contacts have an address but an empty name, hence the bare slashes. The apostrophe in
  // O'BRIEN has to come through the import unchanged.
  EXPECT_EQ(
      Value("select list(r, ',') from (select c.PARCELNBR || ':' || c.CATEGORYCODE || ':' || q.LASTNAME || '/' || "
            "coalesce(q.NAMELINE2, '') || '/' || q.STREETNUMBER || ' ' || q.STREETNAME || '/' || q.CITY || ' ' "
            "|| q.STATE || ' ' || q.ZIPCODE r from PARCELCONTACTS c join QV_CONTACTS q on q.CONTACTID = "
            "c.CONTACTID order by c.PARCELNBR, c.CATEGORYCODE)"),
      "47-010-001:ADDR://12 MAIN ST/ALDEN MI 49612,"
      "47-010-001:OWNER:SMITH JOHN/SMITH MARY/12 MAIN ST/LANSING MI 48933,"
      "47-010-001:TBILL:FIRST BANK ESCROW//900 BOX/DETROIT MI 48201,47-010-002:ADDR://40 MILL RD/ALDEN MI 49612,"
      "47-010-002:OWNER:O'BRIEN & SONS//40 MILL RD/ALDEN MI 49612");
  // The sort names are stored on the parcel and again on its bill, so both copies are compared. A
  // parcel without a TBILL contact has an empty second name.
  EXPECT_EQ(Value("select list(p.PARCELNBR || ':' || p.OWNERSORTNAME || '/' || p.TBILLSORTNAME || '|' || "
                  "b.OWNERSORTNAME || '/' || b.TBILLSORTNAME, ',') from (select * from PARCELS order by PARCELNBR) p "
                  "join TAXBILLS b on b.PARCELNBR = p.PARCELNBR"),
            "47-010-001:SMITH JOHN/FIRST BANK ESCROW|SMITH JOHN/FIRST BANK ESCROW,"
            "47-010-002:O'BRIEN & SONS/|O'BRIEN & SONS/");
  EXPECT_EQ(LoadedLegal("47-010-001"), "LOT 1 ALDEN PLAT\r\nSEC 1 T2N R3W");
  EXPECT_EQ(LoadedLevies("47-010-001"), "LIB=20.0000,CNTY=180.4900,FEE=2.5000");
  EXPECT_EQ(Value("select TAXBILLNBR || '|' || TAXEXEMPTIONID_CURRENT || '|' || TAXEXEMPTIONID_ORIGINAL from TAXBILLS "
                  "where PARCELNBR = '47-010-002'"),
            "0|13|13");
}

TEST_F(Qor2ImportTest, AnAmountThatIsNotANumberRefusesItsLine) {
  DeliverFixtures();
  std::string tsum;
  {
    // The block closes the input stream before the same file is opened for writing. Binary mode on
    // both sides keeps the CR and LF pairs as they are.
    std::ifstream in(Source + "TSUMW24.010", std::ios::binary);
    tsum.assign(std::istreambuf_iterator<char>(in), {});
  }
  tsum.replace(tsum.find("\r\n") + 2 + 407, 11, "     12X.00");
  {
    std::ofstream out(Source + "TSUMW24.010", std::ios::binary | std::ios::trunc);
    out << tsum;
  }
  TVNSCustomImportBills& importer = Parse(kQorDos, Configure);
  EXPECT_GT(importer.Errors, 0);
  const std::vector<std::string> logged = Logged();
  ASSERT_FALSE(logged.empty());
  EXPECT_NE(logged.front().find("TSUMW24, line 2"), std::string::npos) << logged.front();
  EXPECT_NE(logged.front().find("line 2"), std::string::npos) << logged.front();
  EXPECT_EQ(Count("IMP_TSUM"), 1) << "the other summary line is staged";
  EXPECT_EQ(Count("IMP_QOR2_CLASS"), 3) << "and the configuration files";
}

TEST_F(Qor2ImportTest, AVillagesImportTakesItsOwnControlRow) {
  DeliverFixtures();
  // The extension of the roll files names the unit or the village, so the rename turns the unit's
  // roll into that of village 001. The configuration files keep their names.
  for (const char* kind : {"TSUM", "TDET", "LEGAL"})
    std::filesystem::rename(Source + kind + "W24.010", Source + kind + "W24.001");
  Commit("insert into VILLAGES (VILLAGECODE, VILLAGENAME, TAXUNIT) values ('001', 'ALDEN', '010')");
  TVNSCustomImportBills& importer = Parse(kQorDos, [](TVNSCustomImportBills& village) {
    Configure(village);
    // Unit and village are set as a pair: the unit is emptied so that the control row is chosen,
    // and stored, by the village code. That is why TAXUNIT reads back as a dash below.
    village.SetTaxunit("");
    village.SetVillagecode("001");
  });
  ASSERT_EQ(importer.Errors, 0) << Logged().front();
  importer.ImportConfigData();
  ASSERT_EQ(importer.Errors, 0) << Logged().front();
  // The village's rates of 2 and 4 differ from the 1 and 3 the full load expects for unit 010, so
  // a mix-up of the two rows would show.
  EXPECT_EQ(Value("select coalesce(TAXUNIT, '-') || '|' || ADMINFEERATE || '|' || PENALTYRATE || '|' || "
                  "SENDPAYMENTTO_1 from TAXUNITCONTROL where TAXPERIOD = 'W24' and VILLAGECODE = '001'"),
            "-|2.0000|4.0000|VILLAGE OF ALDEN");
  EXPECT_EQ(Value("select VILLAGENAME || '|' || TREASURER_1 from VILLAGES where VILLAGECODE = '001'"),
            "VILLAGE OF ALDEN|VILLAGE TREASURER");
  EXPECT_EQ(Value("select ADMINFEERATE from TAXUNITCONTROL where TAXPERIOD = 'W24' and TAXUNIT = '010'"), "1")
      << "the unit's row keeps its rates";
}

TEST(Qor2Values, FlagsListsZonesAndNumbers) {
  struct TFlag {
    std::string Value, Default, Expected;
  };
  // Empty or blank text takes the default, a small y is raised, and YES comes back whole rather
  // than cut to Y. A letter such as Q throws, which is what the patched configuration rows below
  // rely on.
  for (const TFlag& c :
       std::vector<TFlag>{{"", "N", "N"}, {" ", "Y", "Y"}, {"y", "N", "Y"}, {"N", "Y", "N"}, {"YES", "N", "YES"}})
    EXPECT_EQ(ForceYN(c.Value, c.Default), c.Expected) << c.Value;
  EXPECT_THROW(ForceYN("Q", "N"), EIllegalYNValue);
  // The list starts with a slash and an added item ends with one. Name and code are trimmed, and a
  // blank code adds nothing, so VILLAGE leaves no trace.
  std::string list = "/";
  AddCode(list, "SCHOOL", " 33020 ");
  AddCode(list, "VILLAGE", "   ");
  AddCode(list, " TAXUNIT", "010");
  EXPECT_EQ(list, "/SCHOOL=33020/TAXUNIT=010/");
  // The last two digits give the year, with the century turning at 80: 79 becomes 2079 and 80
  // becomes 1980. Letters in their place give 2000.
  EXPECT_EQ(RenaissanceZoneItem("RZN79"), "RZN79=2079=I=2079=RENZN/");
  EXPECT_EQ(RenaissanceZoneItem("RZN80"), "RZN80=1980=I=1980=RENZN/");
  EXPECT_EQ(RenaissanceZoneItem("RZNAB"), "RZNAB=2000=I=2000=RENZN/");
  // Blanks and leading zeros go, and text that is empty or not a whole number gives 0 instead of
  // an error: 000042 is 42, 12A is 0.
  for (const auto& [text, expected] : std::vector<std::pair<std::string, std::string>>{
           {"000000", "0"}, {"  17 ", "17"}, {"", "0"}, {"12A", "0"}, {"000042", "42"}})
    EXPECT_EQ(NonZeroIntegerText(text), expected) << text;
  EXPECT_EQ(GetQORDate("15 JAN 2009"), EncodeDate(2009, 1, 15));
  // An unknown month gives NullDate and no exception. The edge case test below feeds the same text
  // through a control row.
  EXPECT_EQ(GetQORDate("31 XYZ 2025"), NullDate);
}

TEST_F(Qor2ImportTest, MasksAndFileNames) {
  struct TCase {
    std::string Period, Unit, Masks;
  };
  // A missing period or unit becomes three question marks. A given unit is used as it stands, so
  // 05 is not padded to three characters.
  for (const TCase& c : std::vector<TCase>{
           {"", "", "CLASS.???|TAXTABLE.???|MESSAGE.???|UNITCTRL.???|TSUM???.???|TDET???.???|LEGAL???.???"},
           {"W09", "05", "CLASS.W09|TAXTABLE.W09|MESSAGE.W09|UNITCTRL.W09|TSUMW09.05|TDETW09.05|LEGALW09.05"}}) {
    TVNSCustomImportBills& importer = NewQor2();
    importer.SetTaxperiod(c.Period);
    importer.SetTaxunit(c.Unit);
    TStringList masks;
    importer.SetImportSearchMask(masks);
    std::string joined;
    for (int i = 0; i < masks.Count(); ++i) joined += (i ? "|" : "") + masks[i];
    EXPECT_EQ(joined, c.Masks);
  }
  Deliver("TSUMW09.05", {"x"});
  // This name differs from the wanted one by a single added character. It must not be taken for
  // unit 05, so the mask has to match the whole extension.
  Deliver("TSUMW09.050", {"x"});
  TVNSCustomImportBills& importer = NewQor2();
  importer.SetTaxperiod("W09");
  importer.SetTaxunit("05");
  TStringList files;
  TStringList units;
  importer.FindImportableFiles(files, &units, false, nullptr);
  ASSERT_EQ(files.Count(), 1);
  EXPECT_EQ(files[0], "TSUMW09.05");
  EXPECT_EQ(units[0], "05");
}

TEST_F(Qor2ImportTest, ConfigurationRowsThatFailChangeNothing) {
  // The snapshots are taken once, before the loops, so a change that slips through in one pass
  // also shows in the passes after it.
  const std::string classes = Classes();
  const std::string levies = W24Levies();
  const std::string control = ControlRow();
  struct TCase {
    const char* What;
    const char* File;
    size_t Position;
    std::string Finding;
  };
  const std::vector<TCase> cases = {
      {"a class row with Q in bll", "CLASS.W24", 58, "C|CLASS: Illegal YN Field Value in CLASS.W24, line 2"},
      {"a levy row with Q in adminfee", "TAXTABLE.W24", 78,
       "C|TAXTABLE: Illegal YN Field Value in TAXTABLE.W24, line 2"},
  };
  for (const TCase& c : cases) {
    for (bool isImport : {false, true}) {
      ClearDelivery();
      DeliverFixtures();
      Patch(c.File, 1, c.Position, "Q");
      TVNSCustomImportBills& importer = Configuration(isImport);
      EXPECT_EQ(importer.Errors, 1) << c.What;
      EXPECT_EQ(Logged(), std::vector<std::string>{c.Finding}) << c.What;
      EXPECT_EQ(Classes(), classes) << c.What << ": no class changes";
      EXPECT_EQ(W24Levies(), levies) << c.What << ": no levy changes";
      EXPECT_EQ(ControlRow(), control) << c.What << ": no control row change";
    }
  }
}

// A class row whose class another connection is changing, or has added
// and not committed, waits the lock timeout and is logged in words; the
// configuration keeps what it had.
TEST_F(Qor2ImportTest, ConfigurationRowsMeetingAnotherWorkstationsWriteAreLoggedInWords) {
  // Committed beforehand so that the first case has a row to update. The second case instead adds
  // 401, which is not there yet, so the import meets an uncommitted insert.
  Commit("insert into CLASSES (PROPERTYCLASS, CLASSDESC) values ('201', 'OLD')");
  const std::string classes = Classes();
  const std::chrono::seconds lockTimeout = db::DefaultLockTimeout();
  // The timeout is a shared default, so the old value is put back at the end for the tests that
  // follow. One second keeps the four waits short.
  db::SetDefaultLockTimeout(std::chrono::seconds(1));
  struct TCase {
    const char* Held;
    std::string Finding;
  };
  const std::string words = "C|CLASS: " + ConfigRowChangedElsewhereText() + " in CLASS.W24, line ";
  const std::vector<TCase> cases = {
      {"update CLASSES set CLASSDESC = 'CLERK' where PROPERTYCLASS = '201'", words + "1"},
      {"insert into CLASSES (PROPERTYCLASS, CLASSDESC) values ('401', 'CLERK')", words + "2"},
  };
  for (const TCase& c : cases) {
    for (bool isImport : {false, true}) {
      SCOPED_TRACE(std::string(c.Held) + (isImport ? ", import" : ", validation"));
      ClearDelivery();
      DeliverFixtures();
      // The transaction stays open across the configuration step, since the row must still be held
      // when the import reaches it. Closing the statement does not end the transaction; the
      // rollback after the step frees the row and drops the clerk's change.
      db::Transaction held(Db());
      db::Statement hold(Db(), c.Held, &held);
      hold.Execute();
      hold.Close();
      TVNSCustomImportBills& importer = Configuration(isImport);
      held.Rollback();
      EXPECT_EQ(importer.Errors, 1);
      EXPECT_EQ(Logged(), std::vector<std::string>{c.Finding});
      EXPECT_EQ(Classes(), classes);
    }
  }
  db::SetDefaultLockTimeout(lockTimeout);
}

// A levy's rate and a control row's rate or minimum fee below zero are no
// county's: the row is refused in words with its file and line, and the
// configuration keeps what it had.
TEST_F(Qor2ImportTest, ConfigurationRowsWithARateBelowZeroAreRefusedAndChangeNothing) {
  struct TCase {
    const char* File;
    size_t Line;
    size_t Position;
    const char* Text;
    std::string Finding;
  };
  // Line counts from 0 here and from 1 in the finding. The texts are padded to the width of their
  // fields: the rate's 9 characters from 58 end just before the flat rate at 67, whose 11 end just
  // before the adminfee flag at 78.
  const std::vector<TCase> cases = {
      {"TAXTABLE.W24", 0, 58, "  -4.5123",
       "C|TAXTABLE: The Millage Rate may not be less than zero. in TAXTABLE.W24, line 1"},
      {"TAXTABLE.W24", 1, 67, "     -10.00",
       "C|TAXTABLE: The Flat Rate may not be less than zero. in TAXTABLE.W24, line 2"},
      {"UNITCTRL.W24", 0, 68, "-1.000",
       "C|UNITCTRL: The Percentage Rate may not be less than zero. in UNITCTRL.W24, line 1"},
      {"UNITCTRL.W24", 0, 76, "  -2.50",
       "C|UNITCTRL: The Minimum Amount may not be less than zero. in UNITCTRL.W24, line 1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Finding);
    ClearDelivery();
    DeliverFixtures();
    const std::string control = ControlRow();
    Patch(c.File, c.Line, c.Position, c.Text);
    TVNSCustomImportBills& importer = Configuration(true);
    EXPECT_EQ(importer.Errors, 1);
    EXPECT_EQ(Logged(), std::vector<std::string>{c.Finding});
    // The control row is compared where its own file was the one refused; the check for negative
    // levies runs in all the cases.
    if (std::string(c.File) == "UNITCTRL.W24") {
      EXPECT_EQ(ControlRow(), control);
    }
    EXPECT_EQ(Count("TAXES where MILLAGERATE < 0 or FLATRATE < 0"), 0);
  }
}

TEST_F(Qor2ImportTest, ConfigurationEdgeCases) {
  DeliverFixtures();
  Deliver("CLASS.W24", {});
  // Spoils just the date on which interest begins. It is stored as 1899-12-30 without an error,
  // while the penalty date beside it is read as usual.
  Patch("UNITCTRL.W24", 0, 98, "31 XYZ 2025");
  TVNSCustomImportBills& importer = Configuration(true);
  EXPECT_EQ(importer.Errors, 0) << Logged().front();
  EXPECT_EQ(Count("CLASSES where PROPERTYCLASS in ('201', '351', '401')"), 0) << "an empty CLASS file does nothing";
  EXPECT_EQ(ControlRow(), "1.0000|2.5000|1899-12-30|2025-02-15") << "an unreadable date leaves the date 0";

  ClearDelivery();
  DeliverFixtures();
  std::vector<std::string> lines = DeliveredLines("CLASS.W24");
  // The file now has four lines, the last a copy of the first. Three rows are staged, and the copy
  // is logged as a warning during the parse, without adding to Errors.
  lines.push_back(lines.front());
  Deliver("CLASS.W24", lines);
  TVNSCustomImportBills& repeated = Parse(kQorDos, Configure);
  EXPECT_EQ(repeated.Errors, 0);
  // ASSERT stops the test on an empty log, because the next line calls front().
  ASSERT_EQ(Logged().size(), 1u);
  EXPECT_EQ(Logged().front().substr(0, 2), "W|") << "a repeated class is a warning";
  EXPECT_EQ(Count("IMP_QOR2_CLASS"), 3);
}

}  // namespace
