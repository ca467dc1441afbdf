/*
 * Runs the levy rules and the exemption cache against a test database. A levy starts as a plain
 * TLevyDefinition, passes through the rules inside a procedure transaction, and is then checked
 * with direct SQL or by reading it back. Tests that save twice depend on the id which the fixture
 * writes back into the definition after the first save. The last test follows a change from a
 * committed row through a database event and an alerter to the cache.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "foundation/services/observers/vns_table_alerter.h"
#include "ground/db/database_events.h"
#include "ground/db/event_dispatcher.h"
#include "ground/dbtesting/dispatch_until.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/levies/cached_taxes_exemptions.h"
#include "taxrules/rules/levies/tax.h"
#include "taxrules/rules/levies/tax_business_rules.h"

namespace {

using namespace std::chrono_literals;

// A levy complete enough to pass validation, from which each test changes only the fields it is
// about. TaxID is left untouched, so the first save treats the levy as new.
TLevyDefinition SchoolLevy() {
  TLevyDefinition levy;
  levy.UITaxCode = "SCH";
  levy.TaxPeriod = "W24";
  levy.Description = "School operating";
  levy.ReportTitle = "School";
  levy.AuthorityCode = "SCHOOL";
  levy.CalculationMethod = "H";
  levy.MillageRate = 18.0;
  levy.SubjectToAdminFeeYN = "Y";
  levy.UseDistrictMultiplierYN = "N";
  levy.IFTCFTFullRateYN = "N";
  levy.SubjectToTIFAYN = "N";
  levy.SubjectToDiscountYN = "N";
  levy.SubjectToRenZoneYN = "N";
  levy.SubjectToPenalty = "Y";
  levy.SubjectToInterest = "Y";
  return levy;
}

class TaxBusinessRulesTest : public TaxRulesDatabaseTest {
 protected:
  // Saves in one procedure transaction; answers whether rates or rules changed.
  bool Save(TLevyDefinition& levy) {
    TProcedureWork work(Store());
    const bool changed = Rules.ValidateAndSave(levy);
    work.Apply();
    // A new levy still has -1 here. The id comes from the row held in Rules.Tax, or else from the
    // highest TAXID, which is why this follows Apply. Writing it back makes the next Save an
    // update of the same levy.
    if (levy.TaxID == -1) levy.TaxID = Rules.Tax ? Rules.Tax->GetTaxid() : LastTaxID();
    return changed;
  }
  int LastTaxID() { return std::stoi(Lookup("select max(TAXID) from TAXES").value_or("0")); }
  // Gives one text per row, such as "12/I/SPECIAL/O", in RECORDID order so that whole lists can be
  // compared. In SQL a null in one of the four columns would make the whole text null.
  std::vector<std::string> DistrictRows(int taxID) {
    std::vector<std::string> rows;
    db::Transaction transaction(Db());
    db::Statement query(Db(),
                        "select DISTRICTCODE || '/' || INCLUDEOREXCLUDE || '/' || CATEGORY || '/' || OPERATION "
                        "from QV_TAXESDISTRICTS where TAXID = " +
                            std::to_string(taxID) + " order by RECORDID",
                        &transaction);
    for (query.Execute(); !query.Eof(); query.Next()) rows.push_back(query.Fields(0).AsString());
    // The cursor lives in the local transaction, so it is closed before the commit.
    query.Close();
    transaction.Commit();
    return rows;
  }

  // GoogleTest builds a new fixture object for each test, so a levy left in Rules.Tax does not
  // reach the next one.
  TTaxBusinessRules Rules;
};

TEST_F(TaxBusinessRulesTest, NewLevyGetsAGeneratedIdAndOnlyRateOrRuleChangesCount) {
  TLevyDefinition levy = SchoolLevy();
  // A first save reports no change, since there were no earlier rates or rules to differ from.
  EXPECT_FALSE(Save(levy));
  ASSERT_GT(levy.TaxID, 0);
  // SubjectToPenalty and SubjectToInterest are stored as PENALTYYN and INTERESTYN, hence two Y
  // flags followed by the code SCH.
  EXPECT_EQ(
      Lookup("select PENALTYYN || INTERESTYN || UITAXCODE from TAXES where TAXID = " + std::to_string(levy.TaxID)),
      "YYSCH");

  // Texts and the code may change without counting, whereas the millage rate and the flat rate
  // below each count on their own.
  levy.Description = "School operating levy";
  levy.UITaxCode = "SCO";
  EXPECT_FALSE(Save(levy));
  levy.MillageRate = 18.5;
  EXPECT_TRUE(Save(levy));
  levy.FlatRate = Currency::Parse("2.50");
  EXPECT_TRUE(Save(levy));
}

TEST_F(TaxBusinessRulesTest, MultiplierDistrictIsOneSpecialRowUntilSwitchedOff) {
  TLevyDefinition levy = SchoolLevy();
  levy.UseDistrictMultiplierYN = "Y";
  levy.DistrictForMultiplier = "12";
  Save(levy);
  EXPECT_EQ(DistrictRows(levy.TaxID), std::vector<std::string>{"12/I/SPECIAL/O"});
  // Saving the same levy again must leave the one district row as it is and not add a second.
  Save(levy);
  EXPECT_EQ(DistrictRows(levy.TaxID).size(), 1u);

  // DistrictForMultiplier still holds "12", so the flag alone decides that the row is removed, and
  // the removal counts as a rule change.
  levy.UseDistrictMultiplierYN = "N";
  EXPECT_TRUE(Save(levy));
  EXPECT_TRUE(DistrictRows(levy.TaxID).empty());
}

TEST_F(TaxBusinessRulesTest, MissingValuesAreRefusedInOrderAfterFocusingTheirColumn) {
  struct Case {
    void (*clear)(TLevyDefinition&);
    const char* column;
    const char* message;
  };
  // The cases stand in the order in which the rules check the fields. The tax code is a single
  // blank, not empty, to show that blanks count as missing.
  const Case cases[] = {
      {[](TLevyDefinition& l) { l.UITaxCode = " "; }, "UITAXCODE",
       "You must enter a Tax Code before you may save this record."},
      {[](TLevyDefinition& l) { l.Description = ""; }, "DESCRIPTION",
       "You must enter a Tax Description before you may save this record."},
      {[](TLevyDefinition& l) { l.ReportTitle = ""; }, "REPORTTITLE",
       "You must enter a Report Title before you may save this record."},
      {[](TLevyDefinition& l) { l.AuthorityCode = ""; }, "AUTHORITYCODE",
       "You must enter an Authority Code before you may save this record."},
      {[](TLevyDefinition& l) { l.CalculationMethod = ""; }, "CALCULATIONMETHOD",
       "You must enter a Calculation Method before you may save this record."},
  };
  std::string focused;
  // The hook has to run before the exception is thrown, since the catch block already expects the
  // column name in focused.
  Rules.OnSetFocusCntrlOnError = [&focused](TTaxBusinessRules&, const std::string& column) { focused = column; };
  TLevyDefinition levy = SchoolLevy();
  // Cleared one after another from the last: each time the first missing one is told.
  for (int i = 4; i >= 0; --i) {
    // Fields cleared in earlier rounds stay empty. At i = 2 the report title, authority and method
    // are all missing, and the report title must be the one reported.
    cases[i].clear(levy);
    try {
      Rules.ValidateAndSave(levy);
      FAIL() << cases[i].column;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), std::string(cases[i].message));
      EXPECT_EQ(focused, cases[i].column);
    }
  }
  EXPECT_EQ(Lookup("select count(*) from TAXES"), "0");
}

TEST_F(TaxBusinessRulesTest, OwnCodeIsUniqueAnotherLevysIsNot) {
  TLevyDefinition levy = SchoolLevy();
  Save(levy);
  bool unique = false;
  std::string message;
  // Passing the levy's own id leaves its row out of the search. With -1, as for a levy not yet
  // saved, the same row counts as taken.
  Rules.IsUITaxCodeUnique(unique, message, "SCH", "W24", levy.TaxID);
  EXPECT_TRUE(unique);
  Rules.IsUITaxCodeUnique(unique, message, "SCH", "W24", -1);
  EXPECT_FALSE(unique);
  EXPECT_EQ(message, "Tax Code SCH has already been assigned for Tax Period W24.  Please enter a different code.");
  // The apostrophe would end a quoted SQL text early, so the code has to reach the query in a form
  // that keeps it as data.
  Rules.IsUITaxCodeUnique(unique, message, "O'BRIEN", "W24", -1);
  EXPECT_TRUE(unique);
}

TEST_F(TaxBusinessRulesTest, ParcelRangesFollowTheListsAndReadBack) {
  TLevyDefinition levy = SchoolLevy();
  Save(levy);
  TStringList includes;
  // A range is written as "first=last", and the int beside it is 0 for a range not stored yet.
  // Lists read back carry an int of their own.
  includes.AddObject("01-001=01-099", 0);
  TStringList excludes;
  excludes.AddObject("01-050=01-060", 0);
  {
    TProcedureWork work(Store());
    EXPECT_TRUE(Rules.SaveParcelRanges(levy.TaxID, includes, excludes));
    work.Apply();
  }
  auto tax = ReadLevy(levy.TaxID);
  ASSERT_TRUE(tax);
  TStringList included, excluded;
  tax->IncludedParcelRanges(included);
  tax->ExcludedParcelRanges(excluded);
  ASSERT_EQ(included.Count(), 1);
  ASSERT_EQ(excluded.Count(), 1);
  EXPECT_EQ(included[0], "01-001=01-099");

  // The include changes, the exclude goes.
  TStringList changed;
  // Handing back the int that came with the stored range ties the new limits to that range. The
  // cast throws if the object holds another type.
  changed.AddObject("01-001=01-199", std::any_cast<int>(included.Objects(0)));
  {
    TProcedureWork work(Store());
    // The lists describe the complete wanted state, so an empty exclude list removes the stored
    // exclude.
    Rules.SaveParcelRanges(levy.TaxID, changed, TStringList());
    work.Apply();
  }
  // Both lists still hold the first reading. Counts of 1 and 0 show that each call refills its
  // list, and that tax reads the ranges anew after the save.
  tax->IncludedParcelRanges(included);
  tax->ExcludedParcelRanges(excluded);
  ASSERT_EQ(included.Count(), 1);
  EXPECT_EQ(included[0], "01-001=01-199");
  EXPECT_EQ(excluded.Count(), 0);
}

TEST_F(TaxBusinessRulesTest, DeletingALevyOnBillsIsRefusedAndCancelled) {
  TLevyDefinition levy = SchoolLevy();
  Save(levy);
  // One bill detail that names the levy is enough to block its deletion.
  Commit("insert into TAXBILLDETAILS (TAXBILLDETAILID, TAXBILLID, TAXID) values (1, 1, " + std::to_string(levy.TaxID) +
         ")");
  EXPECT_ANY_THROW(Rules.DeleteLevy(levy.TaxID));
  // The refused delete must also end the procedure transaction, or its work would stay open for
  // the next caller.
  EXPECT_FALSE(Store().Transaction().Active());

  Commit("delete from TAXBILLDETAILS");
  Rules.DeleteLevy(levy.TaxID);
  // No TProcedureWork surrounds this delete, so its work is applied by hand before the table is
  // counted.
  Store().ApplyProcedures(false);
  EXPECT_EQ(Lookup("select count(*) from TAXES"), "0");
}

TEST_F(TaxBusinessRulesTest, FailedSaveKeepsTheServersText) {
  TLevyDefinition levy = SchoolLevy();
  Save(levy);
  Save(levy);  // reads the saved row into Tax
  ASSERT_TRUE(Rules.Tax);
  // Changing the method from H to M gives the save something to write, so that an update reaches
  // the trigger.
  Rules.Tax->SetCalculationmethod("M");
  // The exception has to exist before the trigger that names it. The trigger fires on updates
  // only, which is why the levy was saved first.
  Commit("create exception E_TEST_LEVY 'levy refused by test'");
  Commit("create trigger TAXES_REFUSE for TAXES before update as begin exception E_TEST_LEVY; end");
  TProcedureWork work(Store());
  try {
    Rules.Save();
    FAIL() << "no error";
  } catch (const EBusinessRulesException& error) {
    // The message names the operation and the levy, while the server's text is kept apart in
    // Detail, where it is searched for as a part of a longer text.
    EXPECT_EQ(error.what(), "Insert/update tax " + std::to_string(levy.TaxID));
    EXPECT_EQ(error.FailedObject, Rules.Tax);
    EXPECT_NE(error.Detail.find("levy refused by test"), std::string::npos);
  }
}

TEST_F(TaxBusinessRulesTest, ActiveExemptionsAreRebuiltAfterTheirChangeEvent) {
  Commit(
      "insert into TAXESEXEMPTIONS (TAXEXEMPTIONID, TAXEXEMPTIONCODE, DESCRIPTION, ACTIVEYN) "
      "values (1, 'HS', 'Homestead', 'Y')");
  Commit(
      "insert into TAXESEXEMPTIONS (TAXEXEMPTIONID, TAXEXEMPTIONCODE, DESCRIPTION, ACTIVEYN) "
      "values (2, 'RZ', 'Renaissance zone', 'N')");
  TVNSTableAlerter alerter;
  db::DatabaseEvents events(Store().Database());
  events.SetEvents({"vns_chg_txmp"});
  int arrived = 0;
  // The handler passes the event name on to the alerter, which tells the cache registered with it
  // below. The counter lets the test wait for the arrival.
  events.SetHandler([&alerter, &arrived](const std::string& name, int) {
    ++arrived;
    alerter.Change(name);
  });
  events.Register();
  TCachedTaxesExemptions& cache = gCachedTaxesExemptions();
  cache.RegisterObserver(&alerter, true);

  // Every tax database holds the active XNPHP exemption (13) besides these two.
  EXPECT_EQ(cache.TaxExemptionIDToCode(13), "XNPHP");
  // HS and XNPHP are active and RZ is not, which makes two. The lookups by code and id below still
  // find RZ, respect case, and answer 0 or an empty text for unknown values.
  EXPECT_EQ(cache.GetActiveExemptions().Count(), 2);
  EXPECT_EQ(cache.TaxExemptionCodeToID("RZ"), 2);
  EXPECT_EQ(cache.TaxExemptionCodeToID("rz"), 0);
  EXPECT_EQ(cache.TaxExemptionIDToCode(1), "HS");
  EXPECT_EQ(cache.TaxExemptionIDToCode(9), "");

  Commit("update TAXESEXEMPTIONS set ACTIVEYN = 'Y' where TAXEXEMPTIONID = 2");
  // The commit alone does not touch the cache. It answers from its old list until the event has
  // been dispatched.
  EXPECT_EQ(cache.GetActiveExemptions().Count(), 2);
  // Event handlers run inside this call, which ends with the first arrival or after ten seconds.
  // The assertion after it tells the two apart.
  db::testing::DispatchUntil(db::MainDispatcher(), 10s, [&arrived] { return arrived > 0; });
  ASSERT_GT(arrived, 0);
  EXPECT_EQ(cache.GetActiveExemptions().Count(), 3);
  // The alerter is a local object while the cache is shared, so the link is cut before the alerter
  // is destroyed.
  cache.RegisterObserver(&alerter, false);
}

}  // namespace
