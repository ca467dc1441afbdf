// The standard roll's fields as the load stores them: every column of the
// parcel, value, bill and levy-line rows of a first load, then of a second
// roll over the same parcels (the update road), where what the file carries
// replaces the stored value and what it leaves blank keeps it.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "county_import_fixture.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "importexport/rules/standard/standard_records.h"

namespace {

using TFields = std::vector<std::pair<std::string_view, std::string>>;

// Builds small tax rolls as fixed-width text, runs them through the bills importer, and compares
// the resulting database rows as plain strings. The record builders fill in harmless defaults, so
// a test names just the fields it cares about; Load totals the summaries, delivers the three
// files, parses and imports. Rows, Names and ExpectRows then read back what was stored through
// transactions of their own. State carries over between loads within a test, since the second roll
// is judged by what it changes in the rows the first one left.
class TaxRollLoadRowsTest : public CountyImportTest {
 protected:
  // Makes one summary record. The figures that a test seldom cares about start as "0" or "0.00",
  // and whatever the caller gives is laid over them. A field named neither here nor in the given
  // list, such as PRIORCLASS for parcel 102 in the first load, is not passed on at all, which is
  // how a test leaves it blank in the file.
  static std::string Tsum(const std::string& parcel, const TFields& given) {
    // TFields keeps field names as string_view, so each name has to outlive the list; the string
    // literals used throughout do. The values are owned strings and may be temporaries.
    TFields values = {{"PARCEL", parcel},     {"PREVIOUSASMT", "0"},     {"HOMESTEADPCT", "0"},
                      {"HOMESTEAD", "0"},     {"ORIGHOMESTEADPCT", "0"}, {"ORIGASSESSED", "0"},
                      {"ORIGEQUALIZED", "0"}, {"ORIGTAXABLE", "0"},      {"ORIGHOMESTEAD", "0"}};
    // These are money fields and take two decimals, unlike the whole-number defaults above.
    for (const std::string_view amount :
         {"TOTALTAXLEVIED", "ADMINFEELEVIED", "TOTALTAXBILL", "TOTALMILLAGE", "TOTALTAXPAID", "ADMINFEEPAID",
          "TOTALTAXBILLPAID", "LASTTAXBILLPAID", "AMOUNTYETDUE", "TOTALPENALTYPAID", "TOTALINTERESTPAID",
          "ORIGTAXLEVIED", "ORIGADMINFEE", "ORIGTOTALBILL"})
      values.emplace_back(amount, "0.00");
    // A given field overwrites its default in place or is appended, so a name never stands twice
    // in the list. For parcel 101, HOMESTEADPCT turns from "0" into "40", while OWNERNAME1 has no
    // default and goes on the end. If a caller names a field twice, the later text wins, because
    // the first has already joined the list being searched.
    for (const auto& [field, text] : given) {
      bool replaced = false;
      // The comma expression stores the text and then yields true, so a single statement both
      // overwrites the value and records that a match was found.
      for (auto& value : values)
        if (value.first == field) replaced = (value.second = text, true);
      // Without this, fields that have no default, which is most of what a test passes, would be
      // dropped silently.
      if (!replaced) values.emplace_back(field, text);
    }
    return FormatFixedRecord(TsumRecord(), values);
  }
  // Makes one levy line. The tax code serves as number and description alike, and the importer
  // turns it into a TAXID: the expected rows show CNTY as 101, SCHOP as 102, TWP as 103 and DRAIN
  // as 104. Levied, paid and original amounts are kept apart because they land in different
  // columns.
  static std::string Tdet(const std::string& parcel, const std::string& code, const std::string& levied,
                          const std::string& paid, const std::string& original) {
    // The rate and the yet-due amount are fixed fillers that do not follow from the other figures:
    // a line with 375.50 levied and 100.00 paid still says 0 due, and the load is expected to take
    // it without an error.
    return FormatFixedRecord(TdetRecord(), {{"PARCEL", parcel},
                                            {"TAXNUMBER", code},
                                            {"TAXDESCRIPTION", code},
                                            {"MILLAGERATE", "1"},
                                            {"TAXLEVIED", levied},
                                            {"TAXPAID", paid},
                                            {"NOTIMPORTED", "0"},
                                            {"TAXYETDUE", "0"},
                                            {"ORIGINALLEVY", original}});
  }
  // Makes one line of a legal description. Lines of the same parcel are told apart by their number
  // and end up joined in a single stored text.
  static std::string Legal(const std::string& parcel, int line, const std::string& text) {
    return FormatFixedRecord(LegalRecord(),
                             {{"PARCEL", parcel}, {"LINENBR", std::to_string(line)}, {"LEGALDESCRIPTION", text}});
  }

  // Each summary states the total its levy lines make up.
  static std::vector<std::string> Totalled(std::vector<std::string> tsum, const std::vector<std::string>& tdet) {
    // The summaries came in by value, so they can be patched here without touching the caller's
    // records.
    for (std::string& summary : tsum) {
      // Declared inside the loop so that each summary starts its own sum; declared outside, one
      // parcel's levies would run on into the next parcel's total.
      Currency levied;
      for (const std::string& line : tdet) {
        // The levy line is read back through the same layout that wrote it, so the amount is found
        // by field name and not by column.
        const TFixedRecord levy(TdetRecord(), line);
        // The parcel number fills the first 22 characters of a summary. Whole strings are
        // compared, so the levy's parcel text has to carry the same padding: "12-345-101" is 10
        // characters long and matches only with its 12 blanks. The administration fee is a summary
        // field and not a levy line, so it stays out of the sum.
        if (levy.Text("PARCEL") == summary.substr(0, 22)) levied = levied + levy.Amount("TAXLEVIED");
      }
      const std::string total = levied.ToFixed(2);
      // The total is set right-aligned into the 11 characters from offset 406. Parcel 101 of the
      // first load has 375.50 and 45.00, so "420.50" goes in behind 5 blanks. Replacing 11
      // characters with exactly 11 keeps all later fields in their columns. The total must not be
      // longer than 11 characters, since the padding length is an unsigned subtraction, and the
      // offset has to move along with the summary layout if that ever changes.
      summary.replace(406, 11, std::string(11 - total.size(), ' ') + total);
    }
    return tsum;
  }

  // Runs one whole import from three lists of records. It returns void because the ASSERT macros
  // need that. A failed ASSERT leaves just this method, so the test body carries on with its row
  // checks afterwards.
  void Load(const std::vector<std::string>& tsum, const std::vector<std::string>& tdet,
            const std::vector<std::string>& legal) {
    // Each load uses the same three file names. Clearing has to come before the first Deliver, or
    // it would take this load's own files with it.
    ClearDelivery();
    // The summaries alone pass through Totalled, so a test can change a levy line without working
    // out the parcel's total again. The W24 and 010 of the file names come back in the rows as
    // TAXPERIOD=W24 and TAXUNIT=010.
    Deliver("TSUMW24.010", Totalled(tsum, tdet));
    Deliver("TDETW24.010", tdet);
    Deliver("LEGALW24.010", legal);
    // Held by reference, so the import below runs on the very object that did the parsing and
    // whose error count is being checked.
    TVNSCustomImportBills& importer = Parse(10);
    // Parse errors stop the load before anything is imported. The log's first entry is read only
    // when the check fails, because gtest evaluates the streamed message on failure alone.
    ASSERT_EQ(importer.Errors, 0) << Logged().front();
    importer.ImportData();
    // Checked a second time, since the import can raise errors that the parse did not.
    ASSERT_EQ(importer.Errors, 0) << Logged().front();
  }

  // Every column of the table's rows ("COLUMN=value ..."; NULL as "-"), but
  // the edit stamps and the keys drawn from generators.
  std::vector<std::string> Rows(const std::string& table, const std::string& order) {
    // Names are matched exactly, so similar ones are not skipped: OWNERCONTACTID and
    // TBILLCONTACTID stay in the text. The expected bills therefore fix the contact numbers, such
    // as 2 and 3 for parcel 101, and a change in how many contacts are created, or in which order,
    // will show up there.
    static const std::set<std::string> skipped = {"LASTEDITDATE", "LASTEDITUSER",    "CREATEDATE", "UNIQUEID",
                                                  "TAXBILLID",    "TAXBILLDETAILID", "RECORDID"};
    std::vector<std::string> rows;
    // Declared before the statement that uses it, so it is destroyed after it.
    db::Transaction reader(Db());
    // Both arguments go into the SQL as they are, which lets a caller put a where clause behind
    // the table name, as the last check of the first test does. The order has to be a complete one
    // for the rows expected, because they are compared by position. With "select *", a column
    // added to the table changes every expected row.
    db::Statement query(Db(), "select * from " + table + " order by " + order, &reader);
    for (query.Execute(); !query.Eof(); query.Next()) {
      std::string row;
      for (size_t i = 0; i < query.FieldCount(); ++i) {
        const db::Field& field = query.Fields(i);
        if (skipped.count(field.Name()) != 0) continue;
        // NULL and empty text are kept apart: COORDINATES=- is NULL, while MAPCODE= holds an empty
        // string. The blank goes in front of every column but the first, so a row neither starts
        // nor ends with an extra one. Amounts appear as the field prints them, so 20.00 reads as
        // 20 and 0.50 as 0.5.
        row += (row.empty() ? "" : " ") + field.Name() + "=" + (field.IsNull() ? "-" : field.AsString());
      }
      rows.push_back(row);
    }
    return rows;
  }

  // Gives one line per parcel and contact category, with the contact's sort name and two label
  // lines. Empty parts still leave their separating blanks, so a contact with a name but no
  // address ends in two blanks, and an ADDR contact, which has no name, shows two blanks after its
  // category. These blanks matter in the expected texts.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    db::Transaction reader(Db());
    // An inner join: a link whose contact is absent from the view would vanish from the list, and
    // the comparison would then fail on a missing line.
    db::Statement query(Db(),
                        "select l.PARCELNBR || ' ' || l.CATEGORYCODE || ' ' || q.SORTNAME || ' ' || q.LABELLINE2 || "
                        "' ' || q.LABELLINE3 from PARCELCONTACTS l join QV_CONTACTS q on q.CONTACTID = l.CONTACTID "
                        "order by l.PARCELNBR, l.CATEGORYCODE",
                        &reader);
    // The parts were already joined in the SQL, so one field per row is all there is to fetch.
    for (query.Execute(); !query.Eof(); query.Next()) names.push_back(query.Fields(0).AsString());
    return names;
  }

  // Compares a whole table with the expected rows, both in the order given. Rows that should be
  // gone are caught as well as wrong ones, because the number of rows has to agree first.
  void ExpectRows(const std::string& table, const std::string& order, const std::vector<std::string>& expected) {
    // Puts the table's name into each failure below, which would otherwise show a row number
    // without saying which table it belongs to.
    SCOPED_TRACE(table);
    const std::vector<std::string> rows = Rows(table, order);
    // With different counts, a row by row comparison would pair up the wrong rows and could run
    // past the shorter list. FAIL returns from this method, so the loop below always sees two
    // lists of equal length.
    if (rows.size() != expected.size()) {
      std::string all;
      // Each actual row is printed quoted and followed by a comma, in the form of the lists in the
      // tests.
      for (const std::string& row : rows) all += "\n      \"" + row + "\",";
      FAIL() << rows.size() << " rows, not " << expected.size() << ":" << all;
    }
    // EXPECT rather than ASSERT, so one run reports every row that differs.
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "row " << i;
  }
};

// Loads two rolls into the same database and checks every table after each. The second half
// depends on the first: kept dates, reused contacts and the untouched parcel 103 make sense only
// against the rows stored earlier, so a change to the first roll's data usually means changing
// both sets of expectations.
TEST_F(TaxRollLoadRowsTest, TheRollsFieldsLandInTheParcelValueBillAndLevyRows) {
  // Unit 020 plays no part in the first load. It is there for the update between the loads, which
  // hands the bill of parcel 102 to it.
  Commit(
      "insert into TAXUNITS (TAXUNIT, UNITNAME, SUMMERSETTLEMENTYN, COMBINESPECSYN) values "
      "('020', 'MERIDIAN TOWNSHIP', 'N', 'Y')");
  // A parcel with every field, one with the least, one whose dates do not read.
  Load({Tsum("12-345-101", {{"OWNERNAME1", "SMITH JOHN"},
                            {"OWNERSTREETNBR", "123"},
                            {"OWNERSTREET", "MAIN ST"},
                            {"OWNERCITY", "LANSING"},
                            {"OWNERSTATE", "MI"},
                            {"OWNERZIP", "48901"},
                            {"TBILLNAME1", "LENDER BANK"},
                            {"TBILLSTREETNBR", "9"},
                            {"TBILLSTREET", "BANK RD"},
                            {"TBILLCITY", "DETROIT"},
                            {"TBILLSTATE", "MI"},
                            {"TBILLZIP", "48201"},
                            {"PROPSTREETNBR", "123"},
                            {"PROPSTREET", "MAIN ST"},
                            {"PROPCITY", "LANSING"},
                            {"CURRENTCLASS", "201"},
                            {"PRIORCLASS", "202"},
                            {"SCHOOLDISTRICT", "33010"},
                            {"ASSESSED", "100000"},
                            {"PREVIOUSASMT", "90000"},
                            {"HOMESTEADPCT", "40"},
                            {"HOMESTEAD", "40000"},
                            {"HOMESTEADDATE", "15 JAN 2009"},
                            {"TRANSFERDATE", "01 JUN 2020"},
                            {"EQUALIZEDVALUE", "100000"},
                            {"TAXABLEVALUE", "80000"},
                            {"TAXBILLNBR", "7"},
                            {"ADMINFEELEVIED", "4.00"},
                            {"ADMINFEEPAID", "1.00"},
                            {"LASTTAXBILLPAID", "20.00"},
                            {"LASTDATEPAID", "10 DEC 2024"},
                            {"RECEIPTNUMBER", "R123"},
                            {"TOTALPENALTYPAID", "0.50"},
                            {"TOTALINTERESTPAID", "0.25"},
                            {"ORIGHOMESTEADPCT", "30"},
                            {"ORIGASSESSED", "95000"},
                            {"ORIGEQUALIZED", "96000"},
                            {"ORIGTAXABLE", "79000"},
                            {"ORIGHOMESTEAD", "30000"},
                            {"ORIGADMINFEE", "3.50"}}),
        Tsum("12-345-102", {{"OWNERNAME1", "DOE JANE"},
                            {"CURRENTCLASS", "401"},
                            {"SCHOOLDISTRICT", "33020"},
                            {"ASSESSED", "0"},
                            {"EQUALIZEDVALUE", "0"},
                            {"TAXABLEVALUE", "0"}}),
        Tsum("12-345-103", {{"OWNERNAME1", "ROE RICHARD"},
                            {"CURRENTCLASS", "201"},
                            {"SCHOOLDISTRICT", "33010"},
                            {"ASSESSED", "5000"},
                            {"EQUALIZEDVALUE", "5000"},
                            {"TAXABLEVALUE", "4000"},
                            {"HOMESTEADDATE", "SOMEDAY"},
                            {"TAXBILLNBR", "X"}})},
       {Tdet("12-345-101", "CNTY", "375.50", "100.00", "370.00"), Tdet("12-345-101", "DRAIN", "45.00", "0.00", "45.00"),
        Tdet("12-345-102", "TWP", "10.00", "10.00", "10.00"), Tdet("12-345-103", "SCHOP", "12.34", "0.00", "12.34")},
       {Legal("12-345-101", 1, "LOT 14 ASSESSORS PLAT NO 3"), Legal("12-345-101", 2, "EXC N 10 FT"),
        Legal("12-345-103", 1, "LOT 3")});
  // Taken before the second load changes anything; the last check of this test compares parcel 103
  // with it.
  const std::vector<std::string> firstParcels = Rows("PARCELS", "PARCELNBR");
  // A blank date and one that does not read are stored alike, as 1899-12-30: parcel 102 gives no
  // homestead date and parcel 103 gives "SOMEDAY". The sort address puts the street before the
  // house number, with a run of blanks between them, so those blanks are part of the expected
  // value. PRIORCLASS is optional, and without it PREVIOUSCLASS is empty on a new parcel.
  ExpectRows("PARCELS", "PARCELNBR",
             {"PARCELNBR=12-345-101 SECTION= TOWNSHIP= RANGE= PARENTPARCEL= PROPERTYCLASS=201 PREVIOUSCLASS=202 "
              "TAXUNIT=010 VILLAGECODE= SCHOOLDISTRICT=33010 DEBTSCHOOLDISTRICT= BANKCODE= SPLITDATE=1899-12-30 "
              "SWAMPCODE= PURCHASEDATE=1899-12-30 OWNERSORTNAME=SMITH JOHN PROPSORTADDR=MAIN ST                        "
              "                                 123 ADMINFEEYN=Y DESCRIBEDACRES=0 HOMESTEADDATE=2009-01-15 "
              "SWAMPEXEMPTION=0 TRANSFERDATEFORCAPPED=2020-06-01 ISOWNEROCCUPIEDYN=N ISSECUREYN=N ZONE= "
              "APPRAISALDATE=1899-12-30 TBILLSORTNAME=LENDER BANK MAPCODE= COORDINATES=-",
              "PARCELNBR=12-345-102 SECTION= TOWNSHIP= RANGE= PARENTPARCEL= PROPERTYCLASS=401 PREVIOUSCLASS= "
              "TAXUNIT=010 VILLAGECODE= SCHOOLDISTRICT=33020 DEBTSCHOOLDISTRICT= BANKCODE= SPLITDATE=1899-12-30 "
              "SWAMPCODE= PURCHASEDATE=1899-12-30 OWNERSORTNAME=DOE JANE PROPSORTADDR= ADMINFEEYN=Y DESCRIBEDACRES=0 "
              "HOMESTEADDATE=1899-12-30 SWAMPEXEMPTION=0 TRANSFERDATEFORCAPPED=1899-12-30 ISOWNEROCCUPIEDYN=N "
              "ISSECUREYN=N ZONE= APPRAISALDATE=1899-12-30 TBILLSORTNAME= MAPCODE= COORDINATES=-",
              "PARCELNBR=12-345-103 SECTION= TOWNSHIP= RANGE= PARENTPARCEL= PROPERTYCLASS=201 PREVIOUSCLASS= "
              "TAXUNIT=010 VILLAGECODE= SCHOOLDISTRICT=33010 DEBTSCHOOLDISTRICT= BANKCODE= SPLITDATE=1899-12-30 "
              "SWAMPCODE= PURCHASEDATE=1899-12-30 OWNERSORTNAME=ROE RICHARD PROPSORTADDR= ADMINFEEYN=Y "
              "DESCRIBEDACRES=0 HOMESTEADDATE=1899-12-30 SWAMPEXEMPTION=0 TRANSFERDATEFORCAPPED=1899-12-30 "
              "ISOWNEROCCUPIEDYN=N ISSECUREYN=N ZONE= APPRAISALDATE=1899-12-30 TBILLSORTNAME= MAPCODE= COORDINATES=-"});
  // The W24 roll is filed under tax year 2024 with 2024-12-01 as its date. Columns the roll does
  // not supply still have fixed values, such as an equalization factor of 1 and a transferred
  // percent of 100. The previous assessment of 90000 given for parcel 101 appears in none of the
  // columns compared.
  ExpectRows("PARCELVALUES", "PARCELNBR, TAXYEAR, ASOFDATE",
             {"PARCELNBR=12-345-101 ASOFDATE=2024-12-01 EQUALIZATIONFACTOR=1 CAPPED=0 ASSESSED=100000 EQUALIZED=100000 "
              "TAXABLE=80000 HOMESTEAD=40000 HOMESTEADPERCENT=40 CHANGEREASONID=0 COMMENTS= TAXYEAR=2024 "
              "PROPERTYCLASS=201 SCHOOLDISTRICT=33010 DEBTSCHOOLDISTRICT= SWAMPCODE= SWAMPEXEMPTION=0 ADMINFEEYN=Y "
              "DESCRIBEDACRES=0 HOMESTEADDATE=2009-01-15 TRANSFERDATEFORCAPPED=2020-06-01 TAXEXEMPTIONID=0 "
              "TRANSFEREDPERCENT=100 LANDUSECODE= BUILDINGVALUE=0 LANDVALUE=0",
              "PARCELNBR=12-345-102 ASOFDATE=2024-12-01 EQUALIZATIONFACTOR=1 CAPPED=0 ASSESSED=0 EQUALIZED=0 TAXABLE=0 "
              "HOMESTEAD=0 HOMESTEADPERCENT=0 CHANGEREASONID=0 COMMENTS= TAXYEAR=2024 PROPERTYCLASS=401 "
              "SCHOOLDISTRICT=33020 DEBTSCHOOLDISTRICT= SWAMPCODE= SWAMPEXEMPTION=0 ADMINFEEYN=Y DESCRIBEDACRES=0 "
              "HOMESTEADDATE=1899-12-30 TRANSFERDATEFORCAPPED=1899-12-30 TAXEXEMPTIONID=0 TRANSFEREDPERCENT=100 "
              "LANDUSECODE= BUILDINGVALUE=0 LANDVALUE=0",
              "PARCELNBR=12-345-103 ASOFDATE=2024-12-01 EQUALIZATIONFACTOR=1 CAPPED=0 ASSESSED=5000 EQUALIZED=5000 "
              "TAXABLE=4000 HOMESTEAD=0 HOMESTEADPERCENT=0 CHANGEREASONID=0 COMMENTS= TAXYEAR=2024 PROPERTYCLASS=201 "
              "SCHOOLDISTRICT=33010 DEBTSCHOOLDISTRICT= SWAMPCODE= SWAMPEXEMPTION=0 ADMINFEEYN=Y DESCRIBEDACRES=0 "
              "HOMESTEADDATE=1899-12-30 TRANSFERDATEFORCAPPED=1899-12-30 TAXEXEMPTIONID=0 TRANSFEREDPERCENT=100 "
              "LANDUSECODE= BUILDINGVALUE=0 LANDVALUE=0"});
  // The roll's current figure fills both the CURRENT and the SETTLEMENT column, while the ORIG
  // fields fill ORIGINAL: parcel 101 has 100000, 95000 and 100000 assessed. Payment fields of 0.00
  // are stored as NULL and not as 0, as LASTPAID and PENALTYPAID of parcel 102 show. A bill number
  // that does not read, the "X" of parcel 103, becomes 0. A bill with no tax-bill name has no
  // TBILLCONTACTID.
  ExpectRows("TAXBILLS", "PARCELNBR, TAXPERIOD",
             {"PARCELNBR=12-345-101 TAXPERIOD=W24 LASTDATEPAID=2024-12-10 LASTPAID=20 DEFERREDYN=N OWNERSORTNAME=SMITH "
              "JOHN TBILLSORTNAME=LENDER BANK TAXBILLNBR=7 COMMENTS=- TAXUNIT=010 VILLAGECODE=- TBILLZIPCODE=48201 "
              "ADMINFEEYN=Y PROPERTYCLASS=201 SCHOOLDISTRICT=33010 DEBTSCHOOLDISTRICT=- LASTRECEIPTNBR=R123 "
              "OTHERAMOUNT1PAID=- OTHERAMOUNT2PAID=- ASSESSED_CURRENT=100000 ASSESSED_ORIGINAL=95000 "
              "ASSESSED_SETTLEMENT=100000 EQUALIZED_CURRENT=100000 EQUALIZED_ORIGINAL=96000 "
              "EQUALIZED_SETTLEMENT=100000 TAXABLE_CURRENT=80000 TAXABLE_ORIGINAL=79000 TAXABLE_SETTLEMENT=80000 "
              "HOMESTEAD_CURRENT=40000 HOMESTEAD_ORIGINAL=30000 HOMESTEAD_SETTLEMENT=40000 HOMESTEADPERCENT_CURRENT=40 "
              "HOMESTEADPERCENT_ORIGINAL=30 HOMESTEADPERCENT_SETTLEMENT=40 DESCASOFDATE=- OWNERCONTACTID=2 COOWNER=- "
              "TBILLCONTACTID=3 OWNERHISTORICCONTACTID=- TBILLHISTORICCONTACTID=- TAXEXEMPTIONID_CURRENT=0 "
              "TAXEXEMPTIONID_ORIGINAL=0 TAXEXEMPTIONID_SETTLEMENT=0 BASEPIOVERRIDEYN=- PENALTYPAID=0.5 "
              "INTERESTPAID=0.25 JXBILLINGTYPE=- PRIORYRDTDUE=0 PERIODTAXYEAR=2024 PERIODTAXYEARDSC=-15959",
              "PARCELNBR=12-345-102 TAXPERIOD=W24 LASTDATEPAID=- LASTPAID=- DEFERREDYN=N OWNERSORTNAME=DOE JANE "
              "TBILLSORTNAME= TAXBILLNBR=0 COMMENTS=- TAXUNIT=010 VILLAGECODE=- TBILLZIPCODE= ADMINFEEYN=Y "
              "PROPERTYCLASS=401 SCHOOLDISTRICT=33020 DEBTSCHOOLDISTRICT=- LASTRECEIPTNBR=- OTHERAMOUNT1PAID=- "
              "OTHERAMOUNT2PAID=- ASSESSED_CURRENT=0 ASSESSED_ORIGINAL=0 ASSESSED_SETTLEMENT=0 EQUALIZED_CURRENT=0 "
              "EQUALIZED_ORIGINAL=0 EQUALIZED_SETTLEMENT=0 TAXABLE_CURRENT=0 TAXABLE_ORIGINAL=0 TAXABLE_SETTLEMENT=0 "
              "HOMESTEAD_CURRENT=0 HOMESTEAD_ORIGINAL=0 HOMESTEAD_SETTLEMENT=0 HOMESTEADPERCENT_CURRENT=0 "
              "HOMESTEADPERCENT_ORIGINAL=0 HOMESTEADPERCENT_SETTLEMENT=0 DESCASOFDATE=- OWNERCONTACTID=4 COOWNER=- "
              "TBILLCONTACTID=- OWNERHISTORICCONTACTID=- TBILLHISTORICCONTACTID=- TAXEXEMPTIONID_CURRENT=0 "
              "TAXEXEMPTIONID_ORIGINAL=0 TAXEXEMPTIONID_SETTLEMENT=0 BASEPIOVERRIDEYN=- PENALTYPAID=- INTERESTPAID=- "
              "JXBILLINGTYPE=- PRIORYRDTDUE=0 PERIODTAXYEAR=2024 PERIODTAXYEARDSC=-15959",
              "PARCELNBR=12-345-103 TAXPERIOD=W24 LASTDATEPAID=- LASTPAID=- DEFERREDYN=N OWNERSORTNAME=ROE RICHARD "
              "TBILLSORTNAME= TAXBILLNBR=0 COMMENTS=- TAXUNIT=010 VILLAGECODE=- TBILLZIPCODE= ADMINFEEYN=Y "
              "PROPERTYCLASS=201 SCHOOLDISTRICT=33010 DEBTSCHOOLDISTRICT=- LASTRECEIPTNBR=- OTHERAMOUNT1PAID=- "
              "OTHERAMOUNT2PAID=- ASSESSED_CURRENT=5000 ASSESSED_ORIGINAL=0 ASSESSED_SETTLEMENT=5000 "
              "EQUALIZED_CURRENT=5000 EQUALIZED_ORIGINAL=0 EQUALIZED_SETTLEMENT=5000 TAXABLE_CURRENT=4000 "
              "TAXABLE_ORIGINAL=0 TAXABLE_SETTLEMENT=4000 HOMESTEAD_CURRENT=0 HOMESTEAD_ORIGINAL=0 "
              "HOMESTEAD_SETTLEMENT=0 HOMESTEADPERCENT_CURRENT=0 HOMESTEADPERCENT_ORIGINAL=0 "
              "HOMESTEADPERCENT_SETTLEMENT=0 DESCASOFDATE=- OWNERCONTACTID=5 COOWNER=- TBILLCONTACTID=- "
              "OWNERHISTORICCONTACTID=- TBILLHISTORICCONTACTID=- TAXEXEMPTIONID_CURRENT=0 TAXEXEMPTIONID_ORIGINAL=0 "
              "TAXEXEMPTIONID_SETTLEMENT=0 BASEPIOVERRIDEYN=- PENALTYPAID=- INTERESTPAID=- JXBILLINGTYPE=- "
              "PRIORYRDTDUE=0 PERIODTAXYEAR=2024 PERIODTAXYEARDSC=-15959"});
  // Four levy lines give five rows, because the administration fee of parcel 101 is stored as a
  // levy of its own under TAXID 900: 4.00 levied, 3.50 originally, 1.00 paid. Parcels 102 and 103
  // have a fee of 0.00 and get no such row. As on the bill, the levied amount fills both CURRENT
  // and SETTLEMENT, and the paid amount does the same.
  ExpectRows(
      "TAXBILLDETAILS", "PARCELNBR, TAXID",
      {"PARCELNBR=12-345-101 TAXPERIOD=W24 TAXID=101 LEVY_CURRENT=375.5 LEVY_ORIGINAL=370 LEVY_SETTLEMENT=375.5 "
       "PAID_CURRENT=100 PAID_SETTLEMENT=100 LASTPAID=- LASTPAIDDATE=- INTEREST_CURRENT=0 INTEREST_SETTLEMENT=0 "
       "PENALTY_CURRENT=0 PENALTY_SETTLEMENT=0 WGBASETAX=0 PAID_ATTRANSFER=0 ORIGPERIOD=-",
       "PARCELNBR=12-345-101 TAXPERIOD=W24 TAXID=104 LEVY_CURRENT=45 LEVY_ORIGINAL=45 LEVY_SETTLEMENT=45 "
       "PAID_CURRENT=0 PAID_SETTLEMENT=0 LASTPAID=- LASTPAIDDATE=- INTEREST_CURRENT=0 INTEREST_SETTLEMENT=0 "
       "PENALTY_CURRENT=0 PENALTY_SETTLEMENT=0 WGBASETAX=0 PAID_ATTRANSFER=0 ORIGPERIOD=-",
       "PARCELNBR=12-345-101 TAXPERIOD=W24 TAXID=900 LEVY_CURRENT=4 LEVY_ORIGINAL=3.5 LEVY_SETTLEMENT=4 "
       "PAID_CURRENT=1 PAID_SETTLEMENT=1 LASTPAID=- LASTPAIDDATE=- INTEREST_CURRENT=0 INTEREST_SETTLEMENT=0 "
       "PENALTY_CURRENT=0 PENALTY_SETTLEMENT=0 WGBASETAX=0 PAID_ATTRANSFER=0 ORIGPERIOD=-",
       "PARCELNBR=12-345-102 TAXPERIOD=W24 TAXID=103 LEVY_CURRENT=10 LEVY_ORIGINAL=10 LEVY_SETTLEMENT=10 "
       "PAID_CURRENT=10 PAID_SETTLEMENT=10 LASTPAID=- LASTPAIDDATE=- INTEREST_CURRENT=0 INTEREST_SETTLEMENT=0 "
       "PENALTY_CURRENT=0 PENALTY_SETTLEMENT=0 WGBASETAX=0 PAID_ATTRANSFER=0 ORIGPERIOD=-",
       "PARCELNBR=12-345-103 TAXPERIOD=W24 TAXID=102 LEVY_CURRENT=12.34 LEVY_ORIGINAL=12.34 "
       "LEVY_SETTLEMENT=12.34 PAID_CURRENT=0 PAID_SETTLEMENT=0 LASTPAID=- LASTPAIDDATE=- INTEREST_CURRENT=0 "
       "INTEREST_SETTLEMENT=0 PENALTY_CURRENT=0 PENALTY_SETTLEMENT=0 WGBASETAX=0 PAID_ATTRANSFER=0 ORIGPERIOD=-"});
  // The two lines of parcel 101 become one text, joined by a carriage return and line feed in the
  // order of their numbers. Parcel 102 was given no legal lines and has no row, rather than an
  // empty one.
  ExpectRows("PARCELLEGALS", "PARCELNBR, ASOFDATE",
             {"PARCELNBR=12-345-101 ASOFDATE=2024-12-01 TEXT=LOT 14 ASSESSORS PLAT NO 3\r\nEXC N 10 FT",
              "PARCELNBR=12-345-103 ASOFDATE=2024-12-01 TEXT=LOT 3"});
  // The roll names a city for the property but no state or zip, yet the ADDR line ends in "MI
  // 48901" as the owner's does; here the property's number, street and city are the same as the
  // owner's. The second roll moves the property to 125 to show the other case.
  EXPECT_EQ(Names(), (std::vector<std::string>{"12-345-101 ADDR  123 MAIN ST LANSING, MI  48901",
                                               "12-345-101 OWNER SMITH JOHN 123 MAIN ST LANSING, MI  48901",
                                               "12-345-101 TBILL LENDER BANK 9 BANK RD DETROIT, MI  48201",
                                               "12-345-102 OWNER DOE JANE  ", "12-345-103 OWNER ROE RICHARD  "}));

  // The second roll: a bill of parcel 102 that another unit holds is
  // updated rather than cleared down; parcel 101 changes class with no prior
  // class given, its values, owner and payments; blank dates keep theirs.
  Commit("update TAXBILLS set TAXUNIT = '020' where PARCELNBR = '12-345-102'");
  // Parcel 103 is left out and 104 is new. Parcel 101 now leaves its prior class, homestead date,
  // receipt number, penalty, interest and administration fee blank or at zero, so the checks below
  // can tell which tables keep an old value and which start afresh. Its DRAIN levy is replaced by
  // a TWP one.
  Load({Tsum("12-345-101", {{"OWNERNAME1", "SMITH MARY"},
                            {"OWNERSTREETNBR", "123"},
                            {"OWNERSTREET", "MAIN ST"},
                            {"OWNERCITY", "LANSING"},
                            {"OWNERSTATE", "MI"},
                            {"OWNERZIP", "48901"},
                            {"TBILLNAME1", "LENDER BANK"},
                            {"TBILLSTREETNBR", "9"},
                            {"TBILLSTREET", "BANK RD"},
                            {"TBILLCITY", "DETROIT"},
                            {"TBILLSTATE", "MI"},
                            {"TBILLZIP", "48201"},
                            {"PROPSTREETNBR", "125"},
                            {"PROPSTREET", "MAIN ST"},
                            {"PROPCITY", "LANSING"},
                            {"CURRENTCLASS", "202"},
                            {"SCHOOLDISTRICT", "33010"},
                            {"ASSESSED", "110000"},
                            {"HOMESTEADPCT", "100"},
                            {"HOMESTEAD", "110000"},
                            {"TRANSFERDATE", "02 FEB 2024"},
                            {"EQUALIZEDVALUE", "110000"},
                            {"TAXABLEVALUE", "85000"},
                            {"TAXBILLNBR", "8"},
                            {"LASTTAXBILLPAID", "30.00"},
                            {"LASTDATEPAID", "12 DEC 2024"},
                            {"ORIGASSESSED", "100000"}}),
        Tsum("12-345-102", {{"OWNERNAME1", "DOE JANE"},
                            {"OWNERSTREETNBR", "7"},
                            {"OWNERSTREET", "ELM ST"},
                            {"CURRENTCLASS", "402"},
                            {"PRIORCLASS", "400"},
                            {"SCHOOLDISTRICT", "33020"},
                            {"ASSESSED", "1000"},
                            {"EQUALIZEDVALUE", "1000"},
                            {"TAXABLEVALUE", "900"},
                            {"ADMINFEELEVIED", "0.09"}}),
        Tsum("12-345-104", {{"OWNERNAME1", "NEW OWNER"},
                            {"CURRENTCLASS", "101"},
                            {"SCHOOLDISTRICT", "33010"},
                            {"ASSESSED", "2000"},
                            {"EQUALIZEDVALUE", "2000"},
                            {"TAXABLEVALUE", "2000"}})},
       {Tdet("12-345-101", "CNTY", "400.00", "0.00", "390.00"), Tdet("12-345-101", "TWP", "5.00", "5.00", "5.00"),
        Tdet("12-345-102", "TWP", "11.00", "1.00", "10.00"), Tdet("12-345-102", "CNTY", "2.00", "0.00", "2.00"),
        Tdet("12-345-104", "CNTY", "9.00", "0.00", "9.00")},
       {Legal("12-345-101", 1, "LOT 14 ASSESSORS PLAT NO 4"), Legal("12-345-104", 1, "LOT 4")});
  // With no prior class in the file, the class stored until now moves into PREVIOUSCLASS: parcel
  // 101 goes from 201 to 202 and keeps 201 there. A prior class in the file wins over the stored
  // one, so parcel 102 shows 400 although it was 401 before. The homestead date of 101 is blank
  // this time and stays 2009-01-15, while its transfer date is given and replaces the old one.
  // Parcel 103 stays although the roll omits it.
  ExpectRows("PARCELS", "PARCELNBR",
             {"PARCELNBR=12-345-101 SECTION= TOWNSHIP= RANGE= PARENTPARCEL= PROPERTYCLASS=202 PREVIOUSCLASS=201 "
              "TAXUNIT=010 VILLAGECODE= SCHOOLDISTRICT=33010 DEBTSCHOOLDISTRICT= BANKCODE= SPLITDATE=1899-12-30 "
              "SWAMPCODE= PURCHASEDATE=1899-12-30 OWNERSORTNAME=SMITH MARY PROPSORTADDR=MAIN ST                        "
              "                                 125 ADMINFEEYN=Y DESCRIBEDACRES=0 HOMESTEADDATE=2009-01-15 "
              "SWAMPEXEMPTION=0 TRANSFERDATEFORCAPPED=2024-02-02 ISOWNEROCCUPIEDYN=N ISSECUREYN=N ZONE= "
              "APPRAISALDATE=1899-12-30 TBILLSORTNAME=LENDER BANK MAPCODE= COORDINATES=-",
              "PARCELNBR=12-345-102 SECTION= TOWNSHIP= RANGE= PARENTPARCEL= PROPERTYCLASS=402 PREVIOUSCLASS=400 "
              "TAXUNIT=010 VILLAGECODE= SCHOOLDISTRICT=33020 DEBTSCHOOLDISTRICT= BANKCODE= SPLITDATE=1899-12-30 "
              "SWAMPCODE= PURCHASEDATE=1899-12-30 OWNERSORTNAME=DOE JANE PROPSORTADDR= ADMINFEEYN=Y DESCRIBEDACRES=0 "
              "HOMESTEADDATE=1899-12-30 SWAMPEXEMPTION=0 TRANSFERDATEFORCAPPED=1899-12-30 ISOWNEROCCUPIEDYN=N "
              "ISSECUREYN=N ZONE= APPRAISALDATE=1899-12-30 TBILLSORTNAME= MAPCODE= COORDINATES=-",
              "PARCELNBR=12-345-103 SECTION= TOWNSHIP= RANGE= PARENTPARCEL= PROPERTYCLASS=201 PREVIOUSCLASS= "
              "TAXUNIT=010 VILLAGECODE= SCHOOLDISTRICT=33010 DEBTSCHOOLDISTRICT= BANKCODE= SPLITDATE=1899-12-30 "
              "SWAMPCODE= PURCHASEDATE=1899-12-30 OWNERSORTNAME=ROE RICHARD PROPSORTADDR= ADMINFEEYN=Y "
              "DESCRIBEDACRES=0 HOMESTEADDATE=1899-12-30 SWAMPEXEMPTION=0 TRANSFERDATEFORCAPPED=1899-12-30 "
              "ISOWNEROCCUPIEDYN=N ISSECUREYN=N ZONE= APPRAISALDATE=1899-12-30 TBILLSORTNAME= MAPCODE= COORDINATES=-",
              "PARCELNBR=12-345-104 SECTION= TOWNSHIP= RANGE= PARENTPARCEL= PROPERTYCLASS=101 PREVIOUSCLASS= "
              "TAXUNIT=010 VILLAGECODE= SCHOOLDISTRICT=33010 DEBTSCHOOLDISTRICT= BANKCODE= SPLITDATE=1899-12-30 "
              "SWAMPCODE= PURCHASEDATE=1899-12-30 OWNERSORTNAME=NEW OWNER PROPSORTADDR= ADMINFEEYN=Y DESCRIBEDACRES=0 "
              "HOMESTEADDATE=1899-12-30 SWAMPEXEMPTION=0 TRANSFERDATEFORCAPPED=1899-12-30 ISOWNEROCCUPIEDYN=N "
              "ISSECUREYN=N ZONE= APPRAISALDATE=1899-12-30 TBILLSORTNAME= MAPCODE= COORDINATES=-"});
  // The second roll has the same tax year and date as the first, so it updates each parcel's row
  // instead of adding another. The figures and the transfer date are replaced and the blank
  // homestead date is kept. PROPERTYCLASS stays at the first roll's 201 and 401 in the updated
  // rows, unlike in PARCELS, whereas the new parcel 104 gets its class from the file.
  ExpectRows("PARCELVALUES", "PARCELNBR, TAXYEAR, ASOFDATE",
             {"PARCELNBR=12-345-101 ASOFDATE=2024-12-01 EQUALIZATIONFACTOR=1 CAPPED=0 ASSESSED=110000 EQUALIZED=110000 "
              "TAXABLE=85000 HOMESTEAD=110000 HOMESTEADPERCENT=100 CHANGEREASONID=0 COMMENTS= TAXYEAR=2024 "
              "PROPERTYCLASS=201 SCHOOLDISTRICT=33010 DEBTSCHOOLDISTRICT= SWAMPCODE= SWAMPEXEMPTION=0 ADMINFEEYN=Y "
              "DESCRIBEDACRES=0 HOMESTEADDATE=2009-01-15 TRANSFERDATEFORCAPPED=2024-02-02 TAXEXEMPTIONID=0 "
              "TRANSFEREDPERCENT=100 LANDUSECODE= BUILDINGVALUE=0 LANDVALUE=0",
              "PARCELNBR=12-345-102 ASOFDATE=2024-12-01 EQUALIZATIONFACTOR=1 CAPPED=0 ASSESSED=1000 EQUALIZED=1000 "
              "TAXABLE=900 HOMESTEAD=0 HOMESTEADPERCENT=0 CHANGEREASONID=0 COMMENTS= TAXYEAR=2024 PROPERTYCLASS=401 "
              "SCHOOLDISTRICT=33020 DEBTSCHOOLDISTRICT= SWAMPCODE= SWAMPEXEMPTION=0 ADMINFEEYN=Y DESCRIBEDACRES=0 "
              "HOMESTEADDATE=1899-12-30 TRANSFERDATEFORCAPPED=1899-12-30 TAXEXEMPTIONID=0 TRANSFEREDPERCENT=100 "
              "LANDUSECODE= BUILDINGVALUE=0 LANDVALUE=0",
              "PARCELNBR=12-345-103 ASOFDATE=2024-12-01 EQUALIZATIONFACTOR=1 CAPPED=0 ASSESSED=5000 EQUALIZED=5000 "
              "TAXABLE=4000 HOMESTEAD=0 HOMESTEADPERCENT=0 CHANGEREASONID=0 COMMENTS= TAXYEAR=2024 PROPERTYCLASS=201 "
              "SCHOOLDISTRICT=33010 DEBTSCHOOLDISTRICT= SWAMPCODE= SWAMPEXEMPTION=0 ADMINFEEYN=Y DESCRIBEDACRES=0 "
              "HOMESTEADDATE=1899-12-30 TRANSFERDATEFORCAPPED=1899-12-30 TAXEXEMPTIONID=0 TRANSFEREDPERCENT=100 "
              "LANDUSECODE= BUILDINGVALUE=0 LANDVALUE=0",
              "PARCELNBR=12-345-104 ASOFDATE=2024-12-01 EQUALIZATIONFACTOR=1 CAPPED=0 ASSESSED=2000 EQUALIZED=2000 "
              "TAXABLE=2000 HOMESTEAD=0 HOMESTEADPERCENT=0 CHANGEREASONID=0 COMMENTS= TAXYEAR=2024 PROPERTYCLASS=101 "
              "SCHOOLDISTRICT=33010 DEBTSCHOOLDISTRICT= SWAMPCODE= SWAMPEXEMPTION=0 ADMINFEEYN=Y DESCRIBEDACRES=0 "
              "HOMESTEADDATE=1899-12-30 TRANSFERDATEFORCAPPED=1899-12-30 TAXEXEMPTIONID=0 TRANSFEREDPERCENT=100 "
              "LANDUSECODE= BUILDINGVALUE=0 LANDVALUE=0"});
  // The bill of parcel 101 keeps nothing from the first roll: receipt number, penalty and interest
  // are NULL again, and the original values not given are 0. The bill of 102, held by unit 020
  // until now, returns to unit 010 with new CURRENT figures, but its SETTLEMENT figures remain the
  // first roll's 0, where the new bill of 104 has 2000 in both. Parcel 103 has no bill any more,
  // though the parcel itself remains. The changed owner of 101 is a new contact, 7, while the
  // lender stays contact 3.
  ExpectRows("TAXBILLS", "PARCELNBR, TAXPERIOD",
             {"PARCELNBR=12-345-101 TAXPERIOD=W24 LASTDATEPAID=2024-12-12 LASTPAID=30 DEFERREDYN=N OWNERSORTNAME=SMITH "
              "MARY TBILLSORTNAME=LENDER BANK TAXBILLNBR=8 COMMENTS=- TAXUNIT=010 VILLAGECODE=- TBILLZIPCODE=48201 "
              "ADMINFEEYN=Y PROPERTYCLASS=202 SCHOOLDISTRICT=33010 DEBTSCHOOLDISTRICT=- LASTRECEIPTNBR=- "
              "OTHERAMOUNT1PAID=- OTHERAMOUNT2PAID=- ASSESSED_CURRENT=110000 ASSESSED_ORIGINAL=100000 "
              "ASSESSED_SETTLEMENT=110000 EQUALIZED_CURRENT=110000 EQUALIZED_ORIGINAL=0 EQUALIZED_SETTLEMENT=110000 "
              "TAXABLE_CURRENT=85000 TAXABLE_ORIGINAL=0 TAXABLE_SETTLEMENT=85000 HOMESTEAD_CURRENT=110000 "
              "HOMESTEAD_ORIGINAL=0 HOMESTEAD_SETTLEMENT=110000 HOMESTEADPERCENT_CURRENT=100 "
              "HOMESTEADPERCENT_ORIGINAL=0 HOMESTEADPERCENT_SETTLEMENT=100 DESCASOFDATE=- OWNERCONTACTID=7 COOWNER=- "
              "TBILLCONTACTID=3 OWNERHISTORICCONTACTID=- TBILLHISTORICCONTACTID=- TAXEXEMPTIONID_CURRENT=0 "
              "TAXEXEMPTIONID_ORIGINAL=0 TAXEXEMPTIONID_SETTLEMENT=0 BASEPIOVERRIDEYN=- PENALTYPAID=- INTERESTPAID=- "
              "JXBILLINGTYPE=- PRIORYRDTDUE=0 PERIODTAXYEAR=2024 PERIODTAXYEARDSC=-15959",
              "PARCELNBR=12-345-102 TAXPERIOD=W24 LASTDATEPAID=- LASTPAID=- DEFERREDYN=N OWNERSORTNAME=DOE JANE "
              "TBILLSORTNAME= TAXBILLNBR=0 COMMENTS=- TAXUNIT=010 VILLAGECODE=- TBILLZIPCODE= ADMINFEEYN=Y "
              "PROPERTYCLASS=402 SCHOOLDISTRICT=33020 DEBTSCHOOLDISTRICT=- LASTRECEIPTNBR=- OTHERAMOUNT1PAID=- "
              "OTHERAMOUNT2PAID=- ASSESSED_CURRENT=1000 ASSESSED_ORIGINAL=0 ASSESSED_SETTLEMENT=0 "
              "EQUALIZED_CURRENT=1000 EQUALIZED_ORIGINAL=0 EQUALIZED_SETTLEMENT=0 TAXABLE_CURRENT=900 "
              "TAXABLE_ORIGINAL=0 TAXABLE_SETTLEMENT=0 HOMESTEAD_CURRENT=0 HOMESTEAD_ORIGINAL=0 HOMESTEAD_SETTLEMENT=0 "
              "HOMESTEADPERCENT_CURRENT=0 HOMESTEADPERCENT_ORIGINAL=0 HOMESTEADPERCENT_SETTLEMENT=0 DESCASOFDATE=- "
              "OWNERCONTACTID=4 COOWNER=- TBILLCONTACTID=- OWNERHISTORICCONTACTID=- TBILLHISTORICCONTACTID=- "
              "TAXEXEMPTIONID_CURRENT=0 TAXEXEMPTIONID_ORIGINAL=0 TAXEXEMPTIONID_SETTLEMENT=0 BASEPIOVERRIDEYN=- "
              "PENALTYPAID=- INTERESTPAID=- JXBILLINGTYPE=- PRIORYRDTDUE=0 PERIODTAXYEAR=2024 PERIODTAXYEARDSC=-15959",
              "PARCELNBR=12-345-104 TAXPERIOD=W24 LASTDATEPAID=- LASTPAID=- DEFERREDYN=N OWNERSORTNAME=NEW OWNER "
              "TBILLSORTNAME= TAXBILLNBR=0 COMMENTS=- TAXUNIT=010 VILLAGECODE=- TBILLZIPCODE= ADMINFEEYN=Y "
              "PROPERTYCLASS=101 SCHOOLDISTRICT=33010 DEBTSCHOOLDISTRICT=- LASTRECEIPTNBR=- OTHERAMOUNT1PAID=- "
              "OTHERAMOUNT2PAID=- ASSESSED_CURRENT=2000 ASSESSED_ORIGINAL=0 ASSESSED_SETTLEMENT=2000 "
              "EQUALIZED_CURRENT=2000 EQUALIZED_ORIGINAL=0 EQUALIZED_SETTLEMENT=2000 TAXABLE_CURRENT=2000 "
              "TAXABLE_ORIGINAL=0 TAXABLE_SETTLEMENT=2000 HOMESTEAD_CURRENT=0 HOMESTEAD_ORIGINAL=0 "
              "HOMESTEAD_SETTLEMENT=0 HOMESTEADPERCENT_CURRENT=0 HOMESTEADPERCENT_ORIGINAL=0 "
              "HOMESTEADPERCENT_SETTLEMENT=0 DESCASOFDATE=- OWNERCONTACTID=9 COOWNER=- TBILLCONTACTID=- "
              "OWNERHISTORICCONTACTID=- TBILLHISTORICCONTACTID=- TAXEXEMPTIONID_CURRENT=0 TAXEXEMPTIONID_ORIGINAL=0 "
              "TAXEXEMPTIONID_SETTLEMENT=0 BASEPIOVERRIDEYN=- PENALTYPAID=- INTERESTPAID=- JXBILLINGTYPE=- "
              "PRIORYRDTDUE=0 PERIODTAXYEAR=2024 PERIODTAXYEARDSC=-15959"});
  // Levies of the first roll that the second does not repeat are gone: DRAIN (104) and the
  // administration fee (900) of parcel 101, and the one line of parcel 103. On the updated bill of
  // parcel 102 the TWP levy goes from 10 to 11 with SETTLEMENT following, unlike the bill's own
  // settlement figures. Its fee of 0.09 gets a row under 900 with an original levy of 0, since no
  // original fee was given.
  ExpectRows("TAXBILLDETAILS", "PARCELNBR, TAXID",
             {"PARCELNBR=12-345-101 TAXPERIOD=W24 TAXID=101 LEVY_CURRENT=400 LEVY_ORIGINAL=390 LEVY_SETTLEMENT=400 "
              "PAID_CURRENT=0 PAID_SETTLEMENT=0 LASTPAID=- LASTPAIDDATE=- INTEREST_CURRENT=0 INTEREST_SETTLEMENT=0 "
              "PENALTY_CURRENT=0 PENALTY_SETTLEMENT=0 WGBASETAX=0 PAID_ATTRANSFER=0 ORIGPERIOD=-",
              "PARCELNBR=12-345-101 TAXPERIOD=W24 TAXID=103 LEVY_CURRENT=5 LEVY_ORIGINAL=5 LEVY_SETTLEMENT=5 "
              "PAID_CURRENT=5 PAID_SETTLEMENT=5 LASTPAID=- LASTPAIDDATE=- INTEREST_CURRENT=0 INTEREST_SETTLEMENT=0 "
              "PENALTY_CURRENT=0 PENALTY_SETTLEMENT=0 WGBASETAX=0 PAID_ATTRANSFER=0 ORIGPERIOD=-",
              "PARCELNBR=12-345-102 TAXPERIOD=W24 TAXID=101 LEVY_CURRENT=2 LEVY_ORIGINAL=2 LEVY_SETTLEMENT=2 "
              "PAID_CURRENT=0 PAID_SETTLEMENT=0 LASTPAID=- LASTPAIDDATE=- INTEREST_CURRENT=0 INTEREST_SETTLEMENT=0 "
              "PENALTY_CURRENT=0 PENALTY_SETTLEMENT=0 WGBASETAX=0 PAID_ATTRANSFER=0 ORIGPERIOD=-",
              "PARCELNBR=12-345-102 TAXPERIOD=W24 TAXID=103 LEVY_CURRENT=11 LEVY_ORIGINAL=10 LEVY_SETTLEMENT=11 "
              "PAID_CURRENT=1 PAID_SETTLEMENT=1 LASTPAID=- LASTPAIDDATE=- INTEREST_CURRENT=0 INTEREST_SETTLEMENT=0 "
              "PENALTY_CURRENT=0 PENALTY_SETTLEMENT=0 WGBASETAX=0 PAID_ATTRANSFER=0 ORIGPERIOD=-",
              "PARCELNBR=12-345-102 TAXPERIOD=W24 TAXID=900 LEVY_CURRENT=0.09 LEVY_ORIGINAL=0 LEVY_SETTLEMENT=0.09 "
              "PAID_CURRENT=0 PAID_SETTLEMENT=0 LASTPAID=- LASTPAIDDATE=- INTEREST_CURRENT=0 INTEREST_SETTLEMENT=0 "
              "PENALTY_CURRENT=0 PENALTY_SETTLEMENT=0 WGBASETAX=0 PAID_ATTRANSFER=0 ORIGPERIOD=-",
              "PARCELNBR=12-345-104 TAXPERIOD=W24 TAXID=101 LEVY_CURRENT=9 LEVY_ORIGINAL=9 LEVY_SETTLEMENT=9 "
              "PAID_CURRENT=0 PAID_SETTLEMENT=0 LASTPAID=- LASTPAIDDATE=- INTEREST_CURRENT=0 INTEREST_SETTLEMENT=0 "
              "PENALTY_CURRENT=0 PENALTY_SETTLEMENT=0 WGBASETAX=0 PAID_ATTRANSFER=0 ORIGPERIOD=-"});
  ExpectRows(
      "PARCELLEGALS", "PARCELNBR, ASOFDATE",
      {"PARCELNBR=12-345-101 ASOFDATE=2024-12-01 TEXT=LOT 14 ASSESSORS PLAT NO 4",
       "PARCELNBR=12-345-103 ASOFDATE=2024-12-01 TEXT=LOT 3", "PARCELNBR=12-345-104 ASOFDATE=2024-12-01 TEXT=LOT 4"});
  // The property of 101 is now number 125 and no longer matches the owner's 123, so its ADDR line
  // stops at the city. Parcel 102 has gained a street but no city, state or zip, which leaves one
  // trailing blank where there were two. Parcel 103 still has its owner contact even though its
  // bill is gone.
  EXPECT_EQ(Names(),
            (std::vector<std::string>{
                "12-345-101 ADDR  125 MAIN ST LANSING", "12-345-101 OWNER SMITH MARY 123 MAIN ST LANSING, MI  48901",
                "12-345-101 TBILL LENDER BANK 9 BANK RD DETROIT, MI  48201", "12-345-102 OWNER DOE JANE 7 ELM ST ",
                "12-345-103 OWNER ROE RICHARD  ", "12-345-104 OWNER NEW OWNER  "}));
  // The where clause travels inside the table name, and index 2 is parcel 103 because the earlier
  // list was sorted by parcel number. This covers the PARCELS row alone.
  EXPECT_EQ(Rows("PARCELS where PARCELNBR = '12-345-103'", "PARCELNBR"), std::vector<std::string>{firstParcels[2]})
      << "a parcel the second roll leaves out stays as it was";
}

// A tax-bill name that reads as the owner's (name, street, number, zip) is
// the owner's contact: the person is one contact, listed once by Manage
// Names; a lender's name stays a contact of its own. So on a first load and
// on a second roll over the same parcels.
TEST_F(TaxRollLoadRowsTest, ATaxBillNameReadingAsTheOwnersIsTheOwnersContact) {
  // The owner's fields are shared so that the tax-bill address below can repeat them exactly. The
  // values are there to make a complete record and are not checked.
  const TFields owner = {{"OWNERNAME1", "SMITH JOHN"}, {"OWNERSTREETNBR", "123"},   {"OWNERSTREET", "MAIN ST"},
                         {"OWNERCITY", "LANSING"},     {"OWNERSTATE", "MI"},        {"OWNERZIP", "48901"},
                         {"CURRENTCLASS", "201"},      {"SCHOOLDISTRICT", "33010"}, {"ASSESSED", "1000"},
                         {"EQUALIZEDVALUE", "1000"},   {"TAXABLEVALUE", "1000"}};
  TFields sameName = owner;
  // Name, number, street and zip all repeat the owner's, as do city and state, so nothing is left
  // that could tell the two apart.
  sameName.insert(sameName.end(), {{"TBILLNAME1", "SMITH JOHN"},
                                   {"TBILLSTREETNBR", "123"},
                                   {"TBILLSTREET", "MAIN ST"},
                                   {"TBILLCITY", "LANSING"},
                                   {"TBILLSTATE", "MI"},
                                   {"TBILLZIP", "48901"}});
  // The opposite case: the tax-bill name, number, street and zip all differ from the owner's, so
  // the two must not be merged.
  TFields lender = {{"OWNERNAME1", "DOE JANE"},  {"OWNERSTREETNBR", "7"},       {"OWNERSTREET", "ELM ST"},
                    {"OWNERZIP", "48902"},       {"TBILLNAME1", "LENDER BANK"}, {"TBILLSTREETNBR", "9"},
                    {"TBILLSTREET", "BANK RD"},  {"TBILLZIP", "48201"},         {"CURRENTCLASS", "201"},
                    {"SCHOOLDISTRICT", "33010"}, {"ASSESSED", "1000"},          {"EQUALIZEDVALUE", "1000"},
                    {"TAXABLEVALUE", "1000"}};
  // Returns the first column of every row as text, which suits both a query with one line per
  // parcel and a plain count. No rows give an empty list, which then fails the comparison.
  const auto count = [this](const std::string& sql) {
    std::vector<std::string> values;
    // Opened anew on each call, after the load has finished, and declared ahead of the statement
    // so that it outlives it.
    db::Transaction reader(Db());
    db::Statement query(Db(), sql, &reader);
    for (query.Execute(); !query.Eof(); query.Next()) values.push_back(query.Fields(0).AsString());
    return values;
  };
  // The same records are loaded twice. The first pass creates the parcels and contacts; the second
  // finds them stored already, where a contact could be split in two or added again.
  for (const char* load : {"first load", "second roll"}) {
    // The checks are the same in both passes, so the trace is what tells which of them failed.
    SCOPED_TRACE(load);
    // The legal file is delivered with no lines in it, since descriptions play no part here. Each
    // parcel has one levy of 10.00, which Totalled writes into its summary.
    Load({Tsum("12-345-101", sameName), Tsum("12-345-102", lender)},
         {Tdet("12-345-101", "CNTY", "10.00", "0.00", "10.00"), Tdet("12-345-102", "CNTY", "10.00", "0.00", "10.00")},
         {});
    // Owner and tax-bill links are counted by distinct contact. Parcel 101 has both links on one
    // contact and gives 1; parcel 102 has an owner and a lender and gives 2. The category filter
    // keeps any ADDR contact from adding to the count.
    EXPECT_EQ(count("select PARCELNBR || ':' || count(distinct CONTACTID) from PARCELCONTACTS where CATEGORYCODE in "
                    "('OWNER', 'TBILL') group by PARCELNBR order by PARCELNBR"),
              (std::vector<std::string>{"12-345-101:1", "12-345-102:2"}));
    // Asks the view by name and not through the parcels, so a second SMITH JOHN would be counted
    // even if no parcel pointed to it. After the second pass this also shows that the stored
    // contact was used again and not joined by a copy.
    EXPECT_EQ(count("select count(*) from QV_CONTACTS where SORTNAME = 'SMITH JOHN'"), std::vector<std::string>{"1"});
  }
}

}  // namespace
