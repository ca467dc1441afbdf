/*
 * Sets up the denial example in the database and gives tests short ways to make, store, read and
 * transfer its bill. SetUp first registers the row classes with the storage and then commits the
 * example's rows by plain SQL. NewExampleBill prepares rules in memory only, while
 * StoreExampleBill completes and saves them and finds the new key by a query. That key is what
 * ReadBill and Transfer take.
 */
#include "denial_bill_fixture.h"
#include "taxrules/rules/sysoptions/sys_options_table.h"

#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "support/data/procedures/denial_example.h"
#include "taxperiods/rules/denial_list_row.h"
#include "taxperiods/rules/wg_denial_bill.h"
#include "taxperiods/rules/wg_denial_bill_business_rules.h"

namespace {

// A control row of the example's unit 010 like the W20 one.
std::string ControlRow(int id, const std::string& period, const std::string& penaltyFrom,
                       const std::string& settlement) {
  // One date serves for the start of interest, the start of penalty and the end of deferment; the
  // settlement date also fills the import and finalized timestamps. S21 thus has 2021-09-15 three
  // times and 2022-03-01 three times. The rates are the same for each row: fee 1, interest 1,
  // penalty 3.
  return "insert into TAXUNITCONTROL (RECORDID, TAXUNIT, TAXPERIOD, ADMINFEERATE, MINADMINFEE, BEGININTERESTDATE, "
         "BEGINPENALTYDATE, DEFERMENTEXPIRESDATE, SETTLEMENTDATE, INTERESTRATE, PENALTYRATE, ADMINFEETAXID, "
         "SENDPAYMENTTO_1, SENDPAYMENTTO_2, SENDPAYMENTTO_3, SENDPAYMENTTO_4, INTERESTONADMINFEEYN, TAXROLLDATE, "
         "CALCBILLSDATE, SETTLEMENTIMPORTDATE, SETTLEMENTFINALIZEDDATE, ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR, "
         "ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR, "
         "PENALTYONADMINFEEYN, COLLECTAUTHDATE) values (" +
         std::to_string(id) + ", '010', '" + period + "', 1, 0, DATE '" + penaltyFrom + "', DATE '" + penaltyFrom +
         "', DATE '" + penaltyFrom + "', DATE '" + settlement +
         "', 1, 3, 0, '', '', '', '', 'N', DATE '2020-12-01', "
         "DATE '2020-12-01', TIMESTAMP '" +
         settlement + " 00:00:00', TIMESTAMP '" + settlement +
         " 00:00:00', '', '', '', '', '', '', '', 'N', DATE '2020-12-01')";
}

}  // namespace

void DenialBillFixture::SetUp() {
  // The base goes first, since Store() and Commit() used below come from it.
  TaxRulesDatabaseTest::SetUp();
  RegisterDenialListRowClass(Store());
  // The storage makes its denial bills through this function, and the cast in ReadBill relies on
  // getting a TWGDenialBill.
  Store().ViewTaxbillsDenialClass = [] { return std::make_unique<TWGDenialBill>(); };
  Commit(DenialExampleSetupSql());
  // The example's parcel numbers are of the county's format.
  Commit(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
      "('JX.PARCEL.PARCEL_FORMAT', '>99-999-9;1; ', 'Parcel Number Format') matching (OPTIONNAME)");
  // The option was written by SQL, past the cached table, so the cache is told. This follows the
  // commit, as a reload before it would still find the old format.
  gCachedSysOptionsTable.SysOptionsTableChanged();
  Commit("insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('S21', 'Summer 2021', 2021)");
  Commit(ControlRow(21, "S21", "2021-09-15", "2022-03-01"));
  Commit(ControlRow(22, "D22", "2022-09-15", "2099-03-01"));
  Commit(
      "insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE, "
      "SUBJECTTOADMINFEEYN, AUTHORITYCODE, PENALTYYN, INTERESTYN) values (202, 'SCHOP', 'S21', "
      "'School operating', 'H', 6, 0, 'Y', 'SCHOOL', 'Y', 'Y')");
  // The levy on this bill follows from its values: with half of 100000 exempt, 6 mills on the
  // other 50000 give the 300 stored in the detail row below.
  Commit(
      "insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXUNIT, PROPERTYCLASS, TAXABLE_CURRENT, "
      "HOMESTEADPERCENT_CURRENT, HOMESTEAD_CURRENT, OWNERCONTACTID) values (21, '55-000-1', 'S21', '010', '401', "
      "100000, 50, 50000, 87)");
  Commit(
      "insert into TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID, LEVY_CURRENT) values "
      "(21, '55-000-1', 'S21', 202, 300)");
  // Bill 20 is not inserted here, so this update needs the rows of DenialExampleSetupSql to be
  // committed already.
  Commit("update TAXBILLS set OWNERCONTACTID = 123 where TAXBILLID = 20");
  // The second label line holds two blanks, so it is neither null nor empty.
  Commit(
      "insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, SORTNAME, ISSECUREYN, LABELLINE1, LABELLINE2, "
      "LABELLINE3) values (123, 'OWEN', 'ALICE', 'OWEN ALICE', 'N', 'ALICE OWEN', '  ', '12 ELM ST')");
  Commit(
      "insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, SORTNAME, ISSECUREYN) values "
      "(87, 'PRIOR', 'BOB', 'PRIOR BOB', 'N')");
  Commit(
      "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
      " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
      " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
      " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) values ('55-000-1', '01', '02N',"
      " '03W', '', '401', '401', '010', '', '', '', '', '1899-12-30', '', '1899-12-30', 'OWEN ALICE',"
      " 'ELM ST', 2.5, '1899-12-30', 0, '1899-12-30', 55, '', '1899-12-30', '', '', '2000-01-01')");
  // Makes 123 the parcel's current owner, while bill 21 still names contact 87. The two bills of
  // the parcel therefore have different owners.
  Commit(
      "insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE) values "
      "(0, '55-000-1', 'OWNER', 123, '')");
}

// Nothing is stored yet, and who denied it and the reason stay unset, so a test can add its own.
// The bill is reached through the rules object, which the caller must keep while using it.
std::unique_ptr<TWGDenialBillNewBusinessRules> DenialBillFixture::NewExampleBill() {
  auto rules = TWGDenialBillNewBusinessRules::CreateEmpty();
  TWGDenialBill& bill = *rules->GetDenialBill();
  bill.SetParcelnbr(Parcel);
  bill.SetDenialdate(EncodeDate(2022, 6, 10));
  return rules;
}

// The fee follows from the W20 levy: 18 mills on 100000 are 1800, and 1 % of that is 18.00.
int32_t DenialBillFixture::StoreExampleBill() {
  auto rules = NewExampleBill();
  TWGDenialBill& bill = *rules->GetDenialBill();
  bill.SetDeniedby("T");
  bill.SetIsReasonNotPrincipalRes(true);
  // The work is opened before Save and applied before the query, which looks for the stored row.
  TProcedureWork work(Store());
  rules->Save();
  work.Apply();
  // The key is found by parcel and period D22. If no such row was stored, Value answers an empty
  // text and std::stoi throws, so the test fails here.
  return std::stoi(Value("select TAXBILLID from TAXBILLS_DENIALS where PARCELNBR = '55-000-1' and TAXPERIOD = 'D22'"));
}

TWGDenialBill* DenialBillFixture::ReadBill(int32_t taxBillID) {
  // Null when the storage answers null or a row of another class.
  return dynamic_cast<TWGDenialBill*>(Store().TViewTaxbillsDenials_ByPK(taxBillID));
}

// One block inserts both rows, so they are stored together: the delinquent bill and the base row
// that ties it to the given tax bill. Their keys 5 and 1 are fixed, which suits one transferred
// bill per database.
void DenialBillFixture::Transfer(int32_t taxBillID) {
  Commit(
      "execute block as begin "
      "insert into WGTAXBILLS (DELINQUENTID, PARCELNBR, TAXYEAR, DELINQDATE, LASTPAID, LASTRECEIPTNBR, PROPERTYCLASS)"
      " values (5, '55-000-1', 2022, '2023-03-01', 0, '', '401'); "
      "insert into WGTAXBILLBASE (WGTAXBILLBASEID, DELINQUENTID, TAXBILLID, TAXPERIOD) values (1, 5, " +
      std::to_string(taxBillID) + ", 'D22'); end");
}

// An empty answer can mean no row as well as a row with an empty text.
std::string DenialBillFixture::Value(const std::string& sql) {
  return Lookup(sql).value_or("");
}
