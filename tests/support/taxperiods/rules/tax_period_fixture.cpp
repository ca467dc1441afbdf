/*
 * Prepares tax units, villages and one winter period with its control rows, levies and messages,
 * and offers helpers to add or inspect such rows. SetUp goes from units and villages to the period
 * and then to the rows that name them, using the same helpers that tests call later. The refusal
 * switch works inside the database: a trigger created on first use reads a mark on the tax unit,
 * which later calls only set or clear.
 */
#include "tax_period_fixture.h"

#include "data/storage/storage.h"
#include "taxperiods/rules/tax_period_row_classes.h"
#include "taxperiods/rules/tax_period_unit.h"

namespace {

// The SQL quotes are part of the text because AddControlRow puts its date argument into the
// statement unquoted.
const char* const kNoDate = "'1899-12-30'";

}  // namespace

void TaxPeriodFixture::SetUp() {
  TaxRulesDatabaseTest::SetUp();
  RegisterTaxPeriodRowClasses(Store());
  // The name caches belong to the class, not to this fixture, so names from an earlier test's
  // database could otherwise remain.
  TTaxPeriodUnit::ResetNameCaches();
  Commit("insert into TAXUNITS (TAXUNIT, UNITNAME, SUMMERSETTLEMENTYN) values ('000', 'County', 'N')");
  Commit("insert into TAXUNITS (TAXUNIT, UNITNAME, SUMMERSETTLEMENTYN) values ('010', 'Alden Township', 'N')");
  Commit("insert into TAXUNITS (TAXUNIT, UNITNAME, SUMMERSETTLEMENTYN) values ('020', 'Birch City', 'Y')");
  // Unit 040 has default rates and treasurer lines but gets no control row below, so a test can
  // create one for it.
  Commit(
      "insert into TAXUNITS (TAXUNIT, UNITNAME, SUMMERSETTLEMENTYN, DEFAULTADMINFEERATE, DEFAULTMINADMIN, "
      "TREASURER_1, TREASURER_2, TREASURER_3, TREASURER_4) values ('040', 'Cedar Township', 'N', 1.0, 2.5, "
      "'Cedar Treasurer', '40 Main St', 'Cedar MI 49000', '')");
  Commit(
      "insert into VILLAGES (VILLAGECODE, VILLAGENAME, TAXUNIT, SUMMERSETTLEMENTYN, TREASURER_1) "
      "values ('121', 'Village of Elm', '010', 'N', 'Elm Clerk')");
  Commit(
      "insert into VILLAGES (VILLAGECODE, VILLAGENAME, TAXUNIT, SUMMERSETTLEMENTYN) "
      "values ('122', 'Village of Fir', '010', 'Y')");
  Commit(
      "insert into TAXPERIODS (TAXPERIOD, TAXYEAR, DESCRIPTION, BILLINGDATE) "
      "values ('W23', 2023, 'Winter 2023', '2023-12-01')");
  // The two rows differ in the collection date: unit 010 has none, unit 020 has one.
  AddControlRow("W23", "010", kNoDate);
  AddControlRow("W23", "020", "'2023-05-01'");
  for (const char* levy : {"801, 'SCH'", "802, 'LIB'"})
    Commit(std::string("insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, "
                       "MILLAGERATE, LASTEDITDATE, LASTEDITUSER) values (") +
           levy + ", 'W23', 'Levy', 'M', 4.5123, current_timestamp, 'TEST')");
  // Each levy gets another kind of restriction: 801 includes a school district, 802 includes the
  // parcels from 10-001 to 10-099.
  Commit(
      "insert into QV_TAXESDISTRICTS (RECORDID, TAXID, DISTRICTCODE, INCLUDEOREXCLUDE, CATEGORY, OPERATION) "
      "values (0, 801, '33020', 'I', 'SCHOOL', 'A')");
  Commit(
      "insert into QV_TAXESPARCELRANGES (RECORDID, TAXID, BEGINPARCELNBR, ENDPARCELNBR, INCLUDEOREXCLUDE) "
      "values (0, 802, '10-001', '10-099', 'I')");
  AddMessage("W23", "010", "WGPriorYR", "2022 taxes were turned over as delinquent to the County Treasurer. ");
  AddMessage("W23", "020", "WGPriorYR", "See the treasurer");
  // A message of another type for the same unit, which PriorYearMessage must leave out.
  AddMessage("W23", "010", "HEADING1", "Alden Township");
}

void TaxPeriodFixture::AddControlRow(const std::string& period, const std::string& unit, const std::string& collectAuth,
                                     const std::string& unitColumn) {
  // The column name is spliced in, so one statement serves units and villages. The code also
  // appears in the payment lines, as in "Treasurer 010" and "PO Box 010", which lets a test tell
  // whose row it reads. The dates are those of winter 2023 whatever period is passed.
  Commit("insert into TAXUNITCONTROL (RECORDID, TAXPERIOD, " + unitColumn +
         ", ADMINFEERATE, MINADMINFEE, INTERESTRATE, "
         "PENALTYRATE, BEGININTERESTDATE, BEGINPENALTYDATE, DEFERMENTEXPIRESDATE, TAXROLLDATE, SETTLEMENTDATE, "
         "CALCBILLSDATE, SETTLEMENTIMPORTDATE, SETTLEMENTFINALIZEDDATE, ADMINFEETAXID, SENDPAYMENTTO_1, "
         "SENDPAYMENTTO_2, SENDPAYMENTTO_3, SENDPAYMENTTO_4, INTERESTONADMINFEEYN, PENALTYONADMINFEEYN, "
         "XFERPENALTYOWNRATEYN, XFERPENALTYRATE, XFERINTERESTOWNRATEYN, COLLECTAUTHDATE, ADMINTAXACCOUNTNBR, "
         "ADMINPENACCOUNTNBR, ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, "
         "CASHDEBITACCOUNTNBR) values (0, '" +
         period + "', '" + unit +
         "', 1.0, 3.5, 1.0, 3.0, '2024-03-01', '2024-02-15', '2024-02-15', '2023-12-01', '2024-03-01', "
         "'2023-11-20', '2024-03-05', '2024-03-10', 0, 'Treasurer " +
         unit + "', 'PO Box " + unit + "', 'Town MI', '', 'Y', 'N', 'N', 0.5, 'Y', " + collectAuth +
         ", '', '', '', '', '', '', '')");
}

void TaxPeriodFixture::AddMessage(const std::string& period, const std::string& unit, const std::string& type,
                                  const std::string& text) {
  // The key is drawn first because both the message and its link to the unit need it. The texts go
  // into the SQL as given, so a single quote in them must come doubled.
  const std::string id = Text("select gen_id(jx_taxbillmessages_id, 1) from rdb$database");
  Commit("insert into TAXBILLMESSAGES (MESSAGEID, TAXPERIOD, MESSAGETYPE, TEXT) values (" + id + ", '" + period +
         "', '" + type + "', '" + text + "')");
  Commit("insert into TAXUNITMESSAGES (RECORDID, MESSAGEID, TAXUNIT) values (0, " + id + ", '" + unit + "')");
}

std::string TaxPeriodFixture::PriorYearMessage(const std::string& period, const std::string& unitColumn,
                                               const std::string& code) {
  // list() joins all matches, so a doubled message shows as "A|B" instead of hiding behind the
  // first row. With no match it still gives one row, holding null. The cast leaves room for 200
  // characters.
  return Text(
      "select list(cast(m.TEXT as varchar(200)), '|') from TAXUNITMESSAGES u join TAXBILLMESSAGES m on "
      "m.MESSAGEID = u.MESSAGEID where m.TAXPERIOD = '" +
      period + "' and m.MESSAGETYPE = 'WGPriorYR' and u." + unitColumn + " = '" + code + "'");
}

void TaxPeriodFixture::RefuseNewControlRows(const std::string& unit, bool refused) {
  // The exception is committed before the trigger that names it, and the flag is set after both,
  // so a second call does not create them again.
  if (!FRefusalTrigger) {
    Commit("create exception E_TEST_REFUSED 'refused'");
    // The trigger fires on inserts only, so existing rows can still be updated. A village row with
    // a null TAXUNIT matches no unit and passes.
    Commit(
        "create trigger TEST_REFUSE_CONTROL for TAXUNITCONTROL active before insert position 5 as begin "
        "if (exists (select 1 from TAXUNITS where TAXUNIT = new.TAXUNIT and COMMENTS = 'Refused')) then "
        "exception E_TEST_REFUSED 'unit ' || new.TAXUNIT || ' refused'; end");
    FRefusalTrigger = true;
  }
  // Switching changes just the mark, replacing any comment the unit had. The unit must exist in
  // TAXUNITS, or the update touches no row and nothing is refused.
  Commit(std::string("update TAXUNITS set COMMENTS = ") + (refused ? "'Refused'" : "null") + " where TAXUNIT = '" +
         unit + "'");
}
