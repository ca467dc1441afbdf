/*
 * Checks how levies, the administration fee and bill totals are calculated, and covers the period
 * clone, the prior-year flag and the levy exception kept on a bill. The tests start from a single
 * example bill and change parcels, levies or unit settings by direct SQL, so a result shifts for
 * one known reason at a time. Procedures come in two kinds: some take the values typed on a screen
 * as arguments, others read them from the stored bill and parcel. Calls that write run inside a
 * TProcedureWork that is applied before the next read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/procedures/procedure_results.h"
#include "data/storage/work_guards.h"
#include "ground/db/statement.h"
#include "ground/values/currency.h"
#include "procedure_test_fixture.h"
#include "support/data/procedures/worked_example.h"

namespace {

Currency LevyMoney(const char* text) {
  return Currency::Parse(text);
}

// Starts each test with bill 1 of period W24 on parcel 12-345-1: taxable value 83,217, of which
// 33,286 is exempt for levies of method H.
class TaxBillLevyTest : public ProcedureDatabaseTest {
 protected:
  void SetUp() override {
    ProcedureDatabaseTest::SetUp();
    AddWorkedExample(Db(), 1);
  }
};

TEST_F(TaxBillLevyTest, LevyAmountsFollowTheMethodAndTheCertificate) {
  struct Case {
    int32_t taxId;
    const char* certificate;
    const char* amount;
    const char* homesteadSaving;
  };
  // Rates are per 1,000 of value. Levy 101 is 4.5123 x 83.217 = 375.50. Levy 102 is 18 x (83,217 -
  // 33,286) / 1,000 = 898.76, and its saving is the same rate on the exempt 33,286, so 599.15.
  const std::vector<Case> cases{
      {101, "", "375.50", "0"},                                      // M on taxable
      {102, "", "898.76", "599.15"},                                 // H on the value the exemption does not cover
      {103, "", "79.16", "0"},                                       // M
      {101, "IFT-N", "187.75", "0"},                                 // a new-facility certificate halves millage
      {103, "IFT-N", "39.58", "0"},  {101, "IFT-R", "375.50", "0"},  // a rehabilitation certificate pays the full rate
      {104, "", "0", "0"},                                           // a special assessment of a new bill starts at 0
      {900, "", "0", "0"},                                           // the fee comes from the fee calculation
  };
  for (const Case& c : cases) {
    // This variant is told the certificate as an argument, so the cases need no certificate row
    // for the parcel.
    TJxTbillTaxAtaxamountUiResult* r =
        Store().JxTbillTaxAtaxamountUi(c.taxId, 83217, 0, 33286, c.certificate, Currency(), Currency(), "12-345-1");
    EXPECT_EQ(r->ATAXAMOUNT, LevyMoney(c.amount)) << c.taxId << " " << c.certificate;
    EXPECT_EQ(r->HOMESTEADSAVING, LevyMoney(c.homesteadSaving)) << c.taxId;
  }
  // The stored variant has no certificate argument. The parcel has none recorded yet, so the full
  // rate applies until the insert further down.
  TJxTbillTaxAtaxamountResult* stored = Store().JxTbillTaxAtaxamount(101, "12-345-1", 83217, 0, 33286);
  EXPECT_EQ(stored->UITAXCODE, "CNTY");
  EXPECT_EQ(stored->MILLAGERATE, LevyMoney("4.5123")) << "the rate comes back as money";
  EXPECT_EQ(Store().JxTbillTaxAtaxamount(104, "12-345-1", 83217, 0, 33286)->ATAXAMOUNT, LevyMoney("45.00"))
      << "a stored special assessment keeps its amount";

  // The stored bill reads its certificate and renaissance zone from the parcel.
  Sql("insert into PARCELIFTCFTS (PARCELNBR, CERTIFICATETYPE, CERTIFICATENBR, BASEYEAR, COMMENTS, EXPIRATIONYEAR) "
      "values ('12-345-1', 'IFT-N', 'C1', 2020, '', 0)");
  EXPECT_EQ(Store().JxTbillTaxAtaxamount(101, "12-345-1", 83217, 0, 33286)->ATAXAMOUNT, LevyMoney("187.75"));
  // The full-rate mark on the levy overrides the halving by the certificate. The zone mark set
  // along with it has no effect yet, because the parcel has no zone code.
  Sql("update TAXES set IFTCFTFULLRATEYN = 'Y', SUBJECTTORENZONEYN = 'Y' where TAXID = 101");
  EXPECT_EQ(Store().JxTbillTaxAtaxamount(101, "12-345-1", 83217, 0, 33286)->ATAXAMOUNT, LevyMoney("375.50"));
  Sql("insert into LEVYXCODES (LEVYXCODE, LEVYXNAME, LEVYXVARDEFAULT, LEVYXVARTYPE, COMMENTS, DEFAULTSTARTTAXYEAR, "
      "LEVYXMETHOD) values ('RZ1', 'Renaissance zone', 0, 'I', '', 2020, 'RZ')");
  Sql("insert into PARCELLEVYXS (PARCELNBR, LEVYXCODE, LEVYXVAR, LEVYXVARTYPE, STARTTAXYEAR) "
      "values ('12-345-1', 'RZ1', 0, 'I', 2024)");
  // Once the parcel carries a code of method RZ, a levy marked as subject to the zone drops to 0,
  // even with the full-rate mark set.
  EXPECT_EQ(Store().JxTbillTaxAtaxamount(101, "12-345-1", 83217, 0, 33286)->ATAXAMOUNT, LevyMoney("0"));
  EXPECT_EQ(Store().JxTbillTaxAtaxamount(103, "12-345-1", 83217, 0, 33286)->ATAXAMOUNT, LevyMoney("39.58"))
      << "a levy not subject to the zone, still halved by the certificate";
}

TEST_F(TaxBillLevyTest, AHalvedRateKeepsItsLastDigit) {
  // 18.00001 mills halved is 9.000005: on a million of taxable value the
  // digit cut off would be half a cent.
  Sql("insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE, "
      "SUBJECTTOADMINFEEYN, AUTHORITYCODE) values (120, 'FINE', 'W24', 'Fine rate', 'M', 18.00001, 0, 'Y', 'CNTY')");
  struct Case {
    const char* certificate;
    int32_t taxable;
    const char* amount;
  };
  // The first case is 9.000005 x 1,000 = 9000.005, which rounds up to 9000.01; a rate cut to
  // 9.00000 would give 9000.00. On 1,000 of value the extra digit vanishes in the rounding, and 3
  // of value at the full rate gives 0.054, so 0.05.
  for (const Case& c : {Case{"IFT-N", 1000000, "9000.01"}, Case{"IFT-N", 1000, "9.00"},
                        Case{"IFT-R", 1000000, "18000.01"}, Case{"", 3, "0.05"}}) {
    EXPECT_EQ(Store()
                  .JxTbillTaxAtaxamountUi(120, c.taxable, 0, 0, c.certificate, Currency(), Currency(), "12-345-1")
                  ->ATAXAMOUNT,
              LevyMoney(c.amount))
        << c.certificate << " " << c.taxable;
  }
}

TEST_F(TaxBillLevyTest, RestrictedAndFlatLevies) {
  // An include row limits the levy to the listed districts, and the parcel belongs to none so far.
  Sql("insert into QV_TAXESDISTRICTS (TAXID, DISTRICTCODE, INCLUDEOREXCLUDE) values (103, 'D1', 'I')");
  // An exclude row takes out the parcels from the first number to the last. 12-345-1 lies between
  // 12-345-0 and 12-345-5.
  Sql("insert into QV_TAXESPARCELRANGES (TAXID, BEGINPARCELNBR, ENDPARCELNBR, INCLUDEOREXCLUDE) "
      "values (101, '12-345-0', '12-345-5', 'E')");
  // The flat rate of 12.50 is multiplied by the parcel's own figure for district D1. With no such
  // figure the levy is 0, not the plain 12.50.
  Sql("insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE, "
      "SUBJECTTOADMINFEEYN, USEDISTRICTMULTIPLIERYN, DISTRICTFORMULTIPLIER) "
      "values (110, 'LIGHT', 'W24', 'Lights', 'F', 0, 12.50, 'Y', 'Y', 'D1')");
  Sql("insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE, "
      "SUBJECTTOADMINFEEYN) values (111, 'WEED', 'W24', 'Weeds', 'C', 0, 3.333, 'Y')");
  // Reads the amount through the stored variant, so each SQL change to the parcel or levy shows at
  // the next call.
  auto amount = [this](int32_t taxId) {
    return Store().JxTbillTaxAtaxamount(taxId, "12-345-1", 83217, 0, 33286)->ATAXAMOUNT.ToFixed(2);
  };
  EXPECT_EQ(amount(103), "0.00") << "outside the levy's only district";
  EXPECT_EQ(amount(101), "0.00") << "inside an excluded parcel range";
  EXPECT_EQ(amount(110), "0.00") << "no multiplier for the district";
  // One row settles two levies: it puts the parcel into the district levy 103 is limited to, and
  // gives levy 110 its multiplier, 3 x 12.50 = 37.50.
  Sql("insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values ('12-345-1', 'D1', 3)");
  EXPECT_EQ(amount(103), "79.16");
  EXPECT_EQ(amount(110), "37.50");
  // Method C charges by the acre: 3.333 x 2.5 = 8.3325, rounded to 8.33. The acres are passed in
  // because a new bill is not stored yet.
  EXPECT_EQ(
      Store().JxTbillTaxAtaxamountUi(111, 0, 0, 0, "", Currency(), LevyMoney("2.5"), "12-345-1")->ATAXAMOUNT.ToFixed(2),
      "8.33")
      << "a new bill's described acres";
}

TEST_F(TaxBillLevyTest, TheAdminFeeOfAListAndTheBillTotals) {
  // The special assessment 104 is in the list but not in the fee base: 375.50 + 898.76 + 79.16 =
  // 1353.42, and 1% of that is 13.53.
  const std::string list = "/101=375.5/104=45/102=898.76/103=79.16/";
  TJxTbillFeeCalcFromlistuiResult* fee = Store().JxTbillFeeCalcFromlistui(1, "Y", list, "Y");
  EXPECT_EQ(fee->TAXBASE, LevyMoney("1353.42"));
  EXPECT_EQ(fee->AFEEAMOUNT, LevyMoney("13.53"));
  EXPECT_EQ(fee->ADMINFEETAXID, 900);
  EXPECT_EQ(fee->UITAXCODE, "FEE");
  // Works without a bill id: period and unit are enough to reach the same fee. The last flag
  // switches the fee off, as the next check shows.
  TJxTbillFeeCalcFromlistmemResult* memory = Store().JxTbillFeeCalcFromlistmem("W24", "010", "", "Y", list, "Y");
  EXPECT_EQ(memory->AFEEAMOUNT, LevyMoney("13.53"));
  EXPECT_EQ(Store().JxTbillFeeCalcFromlistmem("W24", "010", "", "Y", list, "N")->AFEEAMOUNT, LevyMoney("0"));
  EXPECT_THROW(Store().JxTbillFeeCalcFromlistui(1, "Y", "/101=375,50/", "Y"), std::exception)
      << "a comma is not the decimal separator";

  // Sets a minimum well above the 1% fee of the short lists below, so it decides the result
  // wherever it applies.
  Sql("update TAXUNITCONTROL set MINADMINFEE = 20");
  struct Case {
    const char* list;
    const char* applyMinimum;
    const char* fee;
  };
  // 1% of 375.50 is 3.755, so 3.76 without the minimum and 20.00 with it. On a base of 12 the
  // minimum is cut back to 12.00. A base of zero or less gives no fee at all, minimum or not.
  const std::vector<Case> cases{
      {"/101=375.5/", "Y", "20.00"},                              // the minimum
      {"/101=375.5/", "N", "3.76"},  {"/101=12/", "Y", "12.00"},  // never above the base
      {"/104=45/", "Y", "0"},                                     // nothing subject to the fee
      {"/101=-5/", "Y", "0"},        {"/", "Y", "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Store().JxTbillFeeCalcFromlistui(1, c.applyMinimum, c.list, "Y")->AFEEAMOUNT, LevyMoney(c.fee))
        << c.list << " " << c.applyMinimum;

  TJxTbillTotalsBytaxbillidResult* totals = Store().JxTbillTotalsBytaxbillid(1);
  // The total takes in all five lines, fee included. BASETAX leaves out the fee, 1411.95 - 13.53 =
  // 1398.42, and the amount subject to the fee also leaves out the 45.00 of levy 104.
  EXPECT_EQ(totals->LEVY_CURRENT, LevyMoney("1411.95"));
  EXPECT_EQ(totals->ADMINFEE_CURRENT, LevyMoney("13.53"));
  EXPECT_EQ(totals->DUE_CURRENT, LevyMoney("1411.95"));
  EXPECT_EQ(totals->TAXESSUBJECTTOADMIN_CURRENT, LevyMoney("1353.42"));
  EXPECT_EQ(totals->BASETAX_SETTLEMENT, LevyMoney("1398.42"));
  EXPECT_EQ(totals->ADJUST_TOTAL, LevyMoney("0"));
}

TEST_F(TaxBillLevyTest, ACloneCopiesEachPartOnceAndAPeriodIsCreatedOnce) {
  // Cloned control rows draw their ids from this generator, which is moved past the ids of the
  // example.
  Sql("set generator jx_taxunitcontrol_id to 100");
  // Clones W24 to W25 in a work of its own and applies it, so the second call meets the finished
  // copy. The text has one entry per copied table, with its row count.
  auto copied = [this] {
    TProcedureWork work(Store());
    TJxTbillCloneExecResultSet* rows = Store().JxTbillCloneExec("W24", "W25", "Y", "Y", "Y");
    std::string text;
    for (int i = 0; i < rows->Count(); ++i)
      text += rows->GetItem(i)->ACTIONTAKEN + "=" + std::to_string(rows->GetItem(i)->NUMBEROFROWSCOPIED) + " ";
    work.Apply();
    return text;
  };
  EXPECT_EQ(copied(), "TAXPERIOD=1 TAXES=5 TAXUNITCONTROL=1 ");
  // A repeated clone finds the rows in place and copies none, so running it twice cannot double
  // the levies.
  EXPECT_EQ(copied(), "TAXPERIOD=0 TAXES=0 TAXUNITCONTROL=0 ");
  EXPECT_EQ(Text("select DESCRIPTION || ' ' || TAXYEAR from TAXPERIODS where TAXPERIOD = 'W25'"), "Winter 2025 2025")
      << "named for its own year, not the one it was copied from";
  // Joins the copied control row to the levy it names as fee. A row still pointing at the old
  // period's levy would also read FEE, so the dates are compared along with it.
  db::Statement q(Db(),
                  "select t.UITAXCODE || ' ' || c.BEGINPENALTYDATE || ' ' || coalesce(c.TAXROLLDATE, 'none') "
                  "from TAXUNITCONTROL c join TAXES t on t.TAXID = c.ADMINFEETAXID where c.TAXPERIOD = 'W25'");
  q.Execute();
  EXPECT_EQ(q.Fields(0).AsString(), "FEE 2026-02-17 none") << "the new period's own fee levy and dates";
  q.Close();
  EXPECT_THROW(Store().JxTbillCloneExec("W24", "S25", "Y", "Y", "Y"), std::exception);

  {
    TProcedureWork work(Store());
    // A count of 1 also shows that the refused clone into S25 just above left no period behind.
    EXPECT_EQ(Store().QvTbillCreateTaxperiod("S25")->NUMBEROFROWS, 1);
    work.Apply();
  }
  // The period now exists, so a second call reports 0 rows and raises no error.
  EXPECT_EQ(Store().QvTbillCreateTaxperiod("S25")->NUMBEROFROWS, 0);
}

TEST_F(TaxBillLevyTest, ThePriorFlagListsAppliesAndRefusesUnknownFlags) {
  Sql("insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('W23', 'Winter 2023', 2023)");
  // A bill of an earlier year with 100 levied and 40 paid, so 60.00 is still open when the flags
  // for 2024 are worked out.
  Sql("insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXUNIT) values (50, '12-345-1', 'W23', '010')");
  Sql("insert into TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID, LEVY_CURRENT, PAID_CURRENT) "
      "values (50, '12-345-1', 'W23', 101, 100, 40)");
  // Renders each listed parcel as number:flag:unpaid. The state C selects parcels whose flag is
  // due to change and Y those already flagged; the action V only lists, while F also sets the
  // flag.
  auto list = [this](const char* state, const char* action) {
    TJxTbillFlagsResultSet* rows = Store().JxTbillFlags("000", "2024", "", "PRIOR", state, "", "", "", "", "", action);
    std::string text;
    for (int i = 0; i < rows->Count(); ++i)
      text += rows->GetItem(i)->PARNUMBER + ":" + rows->GetItem(i)->FLAG_STATE + ":" +
              rows->GetItem(i)->PRIORYEAR_UNPAID.ToFixed(2) + " ";
    return text;
  };
  EXPECT_EQ(list("C", "V"), "12-345-1:N:60.00 ");
  {
    TProcedureWork work(Store());
    // The row returned by F already shows the new state Y, where the listing before it showed N.
    EXPECT_EQ(list("C", "F"), "12-345-1:Y:60.00 ");
    work.Apply();
  }
  EXPECT_EQ(list("Y", "V"), "12-345-1:Y:60.00 ");
  // With the flag set, the parcel has no change pending and drops out of this list.
  EXPECT_EQ(list("C", "V"), "");
  EXPECT_THROW(Store().JxTbillFlags("000", "2024", "", "OTHER", "C", "", "", "", "", "", "F"), std::exception);
}

TEST_F(TaxBillLevyTest, TheLevyExceptionBilledIsKeptPerBill) {
  Sql("insert into LEVYXCODES (LEVYXCODE, LEVYXNAME, LEVYXVARDEFAULT, LEVYXVARTYPE, COMMENTS, DEFAULTSTARTTAXYEAR, "
      "LEVYXMETHOD) values ('PRE', 'Exemption', 100, 'I', '', 2020, 'EX')");
  // The code takes effect for the parcel from tax year 2024, the year of period W24.
  Sql("insert into PARCELLEVYXS (PARCELNBR, LEVYXCODE, LEVYXVAR, LEVYXVARTYPE, STARTTAXYEAR) "
      "values ('12-345-1', 'PRE', 100, 'I', 2024)");
  // With N the call only reads: the parcel's current code is PRE, but nothing has been recorded as
  // billed.
  TJxTbillTaxGetlevyxResult* read = Store().JxTbillTaxGetlevyx(1, "12-345-1", "W24", "N", "");
  EXPECT_EQ(read->LVXCURRENT, "PRE");
  EXPECT_EQ(read->LVXOBILLED, "");
  EXPECT_EQ(read->ZTAXYEAR, 2024);
  EXPECT_EQ(read->LVXCURRENTVAR, 100);
  {
    TProcedureWork work(Store());
    // With Y the given code is stored on the bill, and the same call already returns it as billed.
    EXPECT_EQ(Store().JxTbillTaxGetlevyx(1, "12-345-1", "W24", "Y", "PRE")->LVXOBILLED, "PRE");
    work.Apply();
  }
  EXPECT_EQ(Store().JxTbillTaxGetlevyx(-1, "12-345-1", "W24", "N", "")->LVXBILLED, "PRE")
      << "a bill not yet stored finds its code by parcel and period";
}

TEST_F(TaxBillLevyTest, NoBillEPaymentOrDenialProcedureIsStillAPlaceholder) {
  // Lists the procedures by their catalog names. A procedure added to this group needs its name
  // here and the count below raised, or the check passes it by.
  const std::vector<std::string> names{"EPAYMENTAGENTS_I",
                                       "EPAYMENTAGENTS_IU",
                                       "EPAYMENTBATCH_IU",
                                       "EPAYMENTBATCH_U",
                                       "EPAYMENTBATCH_D",
                                       "EPAYMENTS_D",
                                       "EPAYMENTS_U",
                                       "JX_TAXPAY_EPAY_IMPORT",
                                       "JX_RPT_EPAY_EXEC",
                                       "WG_DENIAL_RECALCITEMS",
                                       "WG_DENIAL_ADMINFEE_CALC",
                                       "WG_ISTRANSFERRABLEBILL",
                                       "WG_TBILLDENIAL_NEW_EXEC",
                                       "WG_TBILLDENIAL_EDIT_EXEC",
                                       "JX_TBILL_EDIT_CALC_EXEC_UI",
                                       "JX_TBILL_EDIT_EXEC_UI",
                                       "JX_TBILL_SPLIT_CHECK_EXEC_UI",
                                       "JX_TBILL_SPLIT_CALC_EXEC_UI",
                                       "JX_TBILL_SPLIT_CREATE_PARCEL",
                                       "JX_TBILL_SPLIT_INS_EXEC_UI",
                                       "JX_TBILL_NEW_INS_EXEC_UI",
                                       "TAXBILLS_D",
                                       "JX_TBILL_TAX_ATAXAMOUNT",
                                       "JX_TBILL_TAX_ATAXAMOUNT_UI",
                                       "JX_TBILL_FEE_CALC_FROMLISTUI",
                                       "JX_TBILL_FEE_CALC_FROMLISTMEM",
                                       "JX_TBILL_TAX_GETLEVYX",
                                       "JX_TBILL_TOTALS_BYTAXBILLID",
                                       "JX_TBILL_FLAGS",
                                       "JX_TBILL_PILT_RECORDS",
                                       "JX_TBILL_CLONE_EXEC",
                                       "QV_TBILL_CREATE_TAXPERIOD"};
  ASSERT_EQ(names.size(), 32u);
  // Searches the source text kept in Firebird's system table, so nothing has to be run. position()
  // gives 0 when the text does not occur. The package condition limits the search to standalone
  // procedures.
  db::Statement q(Db(),
                  "select position('E_NOT_IMPLEMENTED' in RDB$PROCEDURE_SOURCE) from RDB$PROCEDURES "
                  "where RDB$PROCEDURE_NAME = :NAME and RDB$PACKAGE_NAME is null");
  for (const std::string& name : names) {
    q.ParamByName("NAME").SetString(name);
    q.Execute();
    // A name absent from the catalog stops the test here, so a misspelt or dropped procedure
    // cannot pass unnoticed.
    ASSERT_FALSE(q.Eof()) << name;
    EXPECT_EQ(q.Fields(0).AsInteger(), 0) << name << " still raises E_NOT_IMPLEMENTED";
    q.Close();
  }
}

}  // namespace
