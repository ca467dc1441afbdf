/*
 * Exercises the editing of a tax bill against the fixture's database: beginning an edit, changing
 * values, the homestead percent, levies, the equalization factor and the tax unit, and reading
 * back the recomputed lines. A test prepares rows with Commit where it needs them, gets the bill
 * with EditBill or LoadBill, changes it through its setters and compares Lines(), LevyCurrent and
 * the change bits. Rows of the bill itself are changed before it is loaded, while a tax unit's
 * control row is picked up during an open edit. No edit is committed here; it is cancelled or just
 * left. The expected amounts build on one stored bill with a taxable value of 83217, a homestead
 * percent of 40 and a total of 1411.95.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "foundation/services/database/abort_exception.h"
#include "ground/db/database_error.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/tdatetime.h"
#include "support/taxrules/rules/tax_bill_edit_fixture.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/rules/taxbills/qv_tax_bill_exceptions.h"

namespace {

const std::string OriginalLines = "FEE=13.53 CNTY=375.50 DRAIN=45.00 SCHOP=898.76 TWP=79.16";

// The codes are joined in the vector's order, so a comparison checks the order of the cycles as
// well as which ones are there: "PS" and "SP" would differ.
std::string CycleList(const std::vector<TBillingCycle>& cycles) {
  std::string text;
  for (TBillingCycle cycle : cycles) text += SPBillingCycleCode(cycle);
  return text;
}

// The message of what `call` raised as E, or "nothing raised".
template <class E>
std::string Raised(const std::function<void()>& call) {
  // An error that is not an E is not caught here. It leaves the helper and fails the test, so the
  // choice of E checks the type of the error along with its message. A base type such as
  // std::runtime_error also accepts the types derived from it.
  try {
    call();
  } catch (const E& error) {
    return error.what();
  }
  return "nothing raised";
}

TEST_F(TaxBillEditTest, BeginEditAllowsTheCyclesOfTheDay) {
  struct Case {
    const char* what;
    TDateTime today;
    const char* setup;
    const char* allowed;  // procedure letters
    TBillingCycle editCycle;
  };
  // The cases share one database and run in this order. The third commits a levy change that stays
  // in place, so it has to come last: run earlier, it would take the S away from the case that
  // expects "PS".
  const Case cases[] = {
      {"regular", EncodeDate(2025, 2, 10), nullptr, "S", TBillingCycle::bcRegular},
      {"post-settlement without later edits", EncodeDate(2025, 3, 5), nullptr, "PS", TBillingCycle::bcRegular},
      {"post-settlement after a later edit", EncodeDate(2025, 3, 5),
       "update TAXBILLDETAILS set LEVY_CURRENT = 70 where TAXBILLID = 1 and TAXID = 103", "P",
       TBillingCycle::bcPostSettlement},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.setup != nullptr) Commit(c.setup);
    // The date and the rows must be in place before EditBill, because the allowed cycles are
    // settled when the edit begins.
    Store().SetTestDate(c.today);
    EditBill();
    EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmEdit);
    EXPECT_EQ(Bill->GetMode(), TQVTaxBillMode::tbmEdit);
    EXPECT_EQ(CycleList(Bill->AllowedCycles), c.allowed);
    // With both P and S allowed the edit runs in the regular cycle. Once the later change has
    // removed S, post-settlement is what remains.
    EXPECT_EQ(Rules->GetEditBillingCycle(), c.editCycle);
    EXPECT_TRUE(Rules->BillingCycleValid(c.editCycle));
    EXPECT_FALSE(Rules->GetEditPaymentsAllowed());
    EXPECT_TRUE(Questions.empty());
    // Edits do not nest. The refused call leaves the first edit open, so CancelEdit is still
    // needed to get back to view mode.
    EXPECT_EQ(Raised<std::runtime_error>([&] { Rules->BeginEdit(); }), "Object not in view mode");
    Rules->CancelEdit();
    EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmView);
  }
}

TEST_F(TaxBillEditTest, BeforeTheTaxRollDateTheClerkIsAsked) {
  Store().SetTestDate(EncodeDate(2024, 11, 20));
  // The answer has to be set before BeginEdit, which asks its question during the call. An answer
  // of 7 gives the edit up with EAbort, an answer of 6 lets it go on.
  Answer = 7;
  LoadBill();
  EXPECT_THROW(Rules->BeginEdit(), EAbort) << "a silent abort";
  EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmView);
  // ASSERT rather than EXPECT: without a recorded question, reading Questions[0] below would go
  // past the end of the vector.
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Questions[0],
            "Your tax roll date is \"12/01/2024\". Edits and Splits prior to this date will change the tax roll "
            "warrant totals (original tax bill total) without recording audit/edit history records.\r\n\r\n"
            "Are you sure you want to continue?");

  // The declined attempt left the bill loaded and in view mode, so the same object can begin again
  // without another LoadBill.
  Answer = 6;
  Rules->BeginEdit();
  EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmEdit);
  EXPECT_EQ(Rules->GetEditBillingCycle(), TBillingCycle::bcPreLevy);
}

TEST_F(TaxBillEditTest, LevyDefinitionsOfAnUnknownAuthorityStopTheEdit) {
  // The bill does not carry this levy; its definition in the bill's period is enough to stop the
  // edit. Other tests define levy 105 under the authority LIB and can edit, so the authority code
  // makes the difference.
  Commit(
      "insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE, "
      "SUBJECTTOADMINFEEYN, AUTHORITYCODE, PENALTYYN, INTERESTYN) values (105, 'NEW', 'W24', 'New levy', 'M', 1, "
      "0, 'Y', 'UNKNOWN', 'Y', 'Y')");
  LoadBill();
  EXPECT_EQ(Raised<std::runtime_error>([&] { Rules->BeginEdit(); }),
            "Your Tax Levy Definitions need updating before any Edits may be processed.");
  EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmView);
}

TEST_F(TaxBillEditTest, ANewTaxableValueRecomputesTheLeviesAndTheFee) {
  EditBill();
  EXPECT_EQ(Lines(), OriginalLines);
  // The percent of 40 is kept and the split follows the new value: 80000 * 40 / 100 = 32000
  // homestead, 48000 the rest. DRAIN does not depend on the taxable value and stays at 45.00.
  // SCHOP is charged on the part that is not homestead: 864.00 is 18 per thousand of 48000.
  Bill->BO_SetTaxableCurrent(80000);
  EXPECT_EQ(Bill->GetHomesteadCurrent(), Money("32000.0000"));
  EXPECT_EQ(Bill->GetNonhomesteadCurrent(), Money("48000"));
  EXPECT_EQ(Lines(), "FEE=13.01 CNTY=360.98 DRAIN=45.00 SCHOP=864.00 TWP=76.10");
  // 360.98 + 45.00 + 864.00 + 76.10 + 13.01 = 1359.09, which is 52.86 below the 1411.95 the bill
  // started with. The fee comes from 1301.08, the sum without DRAIN.
  EXPECT_EQ(Bill->LevyCurrent, Money("1359.09"));
  EXPECT_EQ(Bill->AdminfeeCurrent, Money("13.01"));
  EXPECT_EQ(Bill->GetEditTotalTaxBillChange(), Money("-52.86"));
  EXPECT_EQ(Notified(), UIChangeBit(tbuiValues) | UIChangeBit(tbuiLevyLines) | UIChangeBit(tbuiTotals));
  // A recomputation that went through clears the change markers. When the procedure finds nothing
  // to change they stay set, as NothingToRecomputeKeepsTheLinesAndTheMarkers shows.
  EXPECT_FALSE(Bill->TaxableChanged());
  EXPECT_FALSE(Bill->HomesteadChanged());
}

TEST_F(TaxBillEditTest, HomesteadPercent) {
  EditBill();
  Bill->BO_SetTaxexemptionidcurrent(1);
  // Each value is one ten-thousandth outside the range of 0 to 100, the smallest step used here.
  // Both limits themselves are accepted further down.
  for (const char* refused : {"100.0001", "-0.0001"})
    EXPECT_EQ(Raised<std::runtime_error>([&] { Bill->BO_SetHomesteadPercentCurrent(Money(refused)); }),
              "Exemption % cannot be less than zero or greater than 100")
        << refused;
  EXPECT_EQ(Lines(), OriginalLines);

  // At 100 percent nothing is left for SCHOP to be charged on. The fee then rests on CNTY and TWP:
  // 454.66 gives 4.5466, rounded to 4.55, and the total is 375.50 + 45.00 + 79.16 + 4.55 = 504.21.
  Bill->BO_SetHomesteadPercentCurrent(Money("100"));
  EXPECT_EQ(Bill->GetHomesteadCurrent(), Money("83217"));
  EXPECT_EQ(Bill->GetNonhomesteadCurrent(), Money("0"));
  EXPECT_EQ(Lines(), "FEE=4.55 CNTY=375.50 DRAIN=45.00 SCHOP=0.00 TWP=79.16");
  EXPECT_EQ(Bill->LevyCurrent, Money("504.21"));
  EXPECT_EQ(Bill->GetTaxexemptionidCurrent(), 1);

  // Zero is a valid percent, but it also resets the exemption id that was set to 1 above and locks
  // that field.
  Bill->BO_SetHomesteadPercentCurrent(Money("0"));
  EXPECT_EQ(Bill->GetTaxexemptionidCurrent(), 0) << "no exemption without a percent";
  EXPECT_FALSE(Bill->GetCanEditTaxExemptionID());
}

TEST_F(TaxBillEditTest, TheHomesteadSplitRoundsHalvesToEven) {
  EditBill();
  Bill->BO_SetHomesteadPercentCurrent(Money("40.0001"));  // 33,286.8832217
  EXPECT_EQ(Bill->GetHomesteadCurrent(), Money("33286.8832"));
  // With 0.0001 percent the products fall exactly between two values of four decimals: 50 gives
  // 0.00005 and goes to 0, 150 gives 0.00015 and goes to 0.0002, 250 gives 0.00025 and goes back
  // to 0.0002. Rounding halves up would give 0.0001 and 0.0003 for the first and the last.
  Bill->BO_SetHomesteadPercentCurrent(Money("0.0001"));
  struct Case {
    int32_t taxable;
    const char* homestead;
  };
  for (const Case& c : {Case{50, "0"}, Case{150, "0.0002"}, Case{250, "0.0002"}}) {
    Bill->BO_SetTaxableCurrent(c.taxable);
    EXPECT_EQ(Bill->GetHomesteadCurrent(), Money(c.homestead)) << c.taxable;
  }
}

TEST_F(TaxBillEditTest, ABillOnADenialBillKeepsItsExemption) {
  // Moves the generator well above the id 1 of the fixture's bill, so that ids drawn from it later
  // do not meet that one.
  Commit("set generator jx_taxbills_id to 100");
  Commit("insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('D24', 'Denial 2024', 2024)");
  Commit(
      "insert into TAXUNITCONTROL (RECORDID, TAXPERIOD, TAXUNIT, ADMINFEETAXID, SENDPAYMENTTO_1, SENDPAYMENTTO_2, "
      "SENDPAYMENTTO_3, SENDPAYMENTTO_4, CALCBILLSDATE, SETTLEMENTIMPORTDATE, SETTLEMENTFINALIZEDDATE, "
      "ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR, ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR, "
      "ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR, COLLECTAUTHDATE) values (2, 'D24', '010', 0, '', '', '', '', "
      "current_date, current_timestamp, current_timestamp, '', '', '', '', '', '', '', current_date)");
  {
    // The denial is created by the stored procedure inside its own unit of work. Apply has to run
    // before the block ends, so that the denial is stored when EditBill loads the bill.
    TProcedureWork work(Store());
    Store().WgTbilldenialNewExec("12-345-1", EncodeDate(2025, 1, 10), "D24", "D", "T", "N", "Y", "N", "", "N", 0, "", 0,
                                 "", "N", "/W24=0/", Currency(), "N");
    work.Apply();
  }
  ASSERT_EQ(Lookup("select count(*) from TAXBILLS_DENIALS where PARCELNBR = '12-345-1'"), "1");
  EditBill();
  EXPECT_EQ(Bill->GetDenialBillID(), 1);
  // The percent of 100 is within range, so it is the link to the denial that refuses it. The
  // checks below show that neither the percent nor the lines moved.
  EXPECT_EQ(Raised<std::runtime_error>([&] { Bill->BO_SetHomesteadPercentCurrent(Money("100")); }),
            "Exemption cannot be changed as this bill is part of a denial bill");
  EXPECT_EQ(Bill->GetHomesteadpercentCurrent(), Money("40"));
  EXPECT_EQ(Lines(), OriginalLines);

  // The link is found through the period details, not through the denial bill alone. EditBill
  // loads the bill again, and without those rows the id becomes -1, the value for no denial.
  Commit("delete from TAXBILLDENIALPERIODDETAILS");
  EditBill();
  EXPECT_EQ(Bill->GetDenialBillID(), -1) << "a denial that no longer names the period";
}

TEST_F(TaxBillEditTest, AValueSetToWhatItIsChangesNothing) {
  EditBill();
  // A procedure call would now fail: the bill's period has no such bill.
  Bill->SetTaxperiod("W99");
  // Each setter gets the value the bill already holds, so it has to return before it calls the
  // procedure, sets a marker or notifies anyone. The wrong period set above would turn a needless
  // call into an error.
  Bill->BO_SetTaxableCurrent(83217);
  Bill->BO_SetAssessedCurrent(Bill->GetAssessedCurrent());
  Bill->BO_SetEqualizedCurrent(Bill->GetEqualizedCurrent());
  Bill->BO_SetEqualizationFactorCurrent(Bill->GetEqualizationFactorCurrent());
  Bill->BO_SetHomesteadPercentCurrent(Money("40"));
  Bill->EditLevy(101, Money("375.50"));
  EXPECT_EQ(Notifications, 0);
  EXPECT_EQ(Bill->GrabUIChanges(), 0);
  EXPECT_FALSE(Bill->TaxableChanged() || Bill->EqualizedChanged() || Bill->HomesteadChanged());
  EXPECT_FALSE(Bill->LevyLinesChanged());

  // A real change does reach the procedure, which proves that the period W99 makes it fail. This
  // stands after the checks for zero notifications because it is no longer a change without
  // effect.
  EXPECT_TRUE(Raised<db::EDatabaseError>([&] { Bill->BO_SetTaxableCurrent(80000); }).find("No W99 tax bill") !=
              std::string::npos)
      << "any other procedure error reaches the caller";
}

TEST_F(TaxBillEditTest, NothingToRecomputeKeepsTheLinesAndTheMarkers) {
  EditBill();
  // No levy depends on the equalized value: the procedure finds nothing to change.
  Bill->BO_SetAssessedCurrent(90000);
  EXPECT_EQ(Bill->GetEqualizedCurrent(), 90000) << "at the factor of 1";
  EXPECT_EQ(Lines(), OriginalLines);
  // The marker is still set because no recomputation has used the new value yet. The levy lines
  // bit is missing from the notification for the same reason: the lines did not move.
  EXPECT_TRUE(Bill->EqualizedChanged()) << "kept for the next recomputation";
  EXPECT_EQ(Bill->LevyCurrent, Money("1411.95"));
  EXPECT_EQ(Notified(), UIChangeBit(tbuiValues) | UIChangeBit(tbuiTotals));
}

TEST_F(TaxBillEditTest, LevyEdits) {
  Commit(
      "insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE, "
      "SUBJECTTOADMINFEEYN, AUTHORITYCODE, PENALTYYN, INTERESTYN) values (105, 'LIB', 'W24', 'Library', 'M', 1, 0, "
      "'Y', 'LIB', 'Y', 'Y')");
  struct Case {
    const char* what;
    std::function<void(TQVTaxBill&)> edit;
    const char* lines;
    const char* total;
  };
  // DRAIN bears no fee, so 50.00 adds just 5.00 to the total. Deleting the stored levy 103 keeps
  // its line at 0.00, and the fee falls to 12.74, from 1274.26. Levy 105 at 1 per thousand of
  // 83217 is 83.22; the fee base grows to 1436.64 and the fee to 14.37. A line added in the same
  // edit has nothing stored to zero out, so deleting it removes it. ReplaceLevy brings the 1.00
  // back to 375.50.
  const Case cases[] = {
      {"a levy not subject to the fee", [](TQVTaxBill& b) { b.EditLevy(104, Money("50.00")); },
       "FEE=13.53 CNTY=375.50 DRAIN=50.00 SCHOP=898.76 TWP=79.16", "1416.95"},
      {"a stored levy deleted", [](TQVTaxBill& b) { b.DeleteLevy(103); },
       "FEE=12.74 CNTY=375.50 DRAIN=45.00 SCHOP=898.76 TWP=0.00", "1332.00"},
      {"the fee switched off", [](TQVTaxBill& b) { b.SetAdminFeeApplies(false); },
       "FEE=0.00 CNTY=375.50 DRAIN=45.00 SCHOP=898.76 TWP=79.16", "1398.42"},
      {"a levy added", [](TQVTaxBill& b) { b.AddLevy(105); },
       "FEE=14.37 CNTY=375.50 DRAIN=45.00 SCHOP=898.76 TWP=79.16 LIB=83.22", "1496.01"},
      {"a levy added in the same edit is removed", [](TQVTaxBill& b) { b.AddLevy(105), b.DeleteLevy(105); },
       OriginalLines.c_str(), "1411.95"},
      {"a changed levy replaced", [](TQVTaxBill& b) { b.EditLevy(101, Money("1.00")), b.ReplaceLevy(101); },
       OriginalLines.c_str(), "1411.95"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the loaded bill, so the edits do not add up. Only the definition of
    // levy 105 is shared.
    EditBill();
    c.edit(*Bill);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(Bill->LevyCurrent, Money(c.total));
    Rules->CancelEdit();
  }

  EditBill();
  Bill->AddLevy(105);
  EXPECT_TRUE(Bill->LevyLinesChanged());
  // An id of -1 marks a line that has no stored row yet.
  EXPECT_EQ(Bill->Details().LineOfTaxID(105)->GetTaxbilldetailid(), -1);
  EXPECT_EQ(Bill->Details().LineOfTaxID(105)->GetMillagerate(), 1.0);
  // The mask leaves out other bits, since the test is only about these two. An added levy has a
  // bit of its own besides the one for changed lines.
  EXPECT_EQ(Notified() & (UIChangeBit(tbuiLevyLines) | UIChangeBit(tbuiLevyAdded)),
            UIChangeBit(tbuiLevyLines) | UIChangeBit(tbuiLevyAdded));
}

TEST_F(TaxBillEditTest, ALevyAddedInTheEditFollowsTheValuesWhateverTheOrder) {
  Commit(
      "insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE, "
      "SUBJECTTOADMINFEEYN, AUTHORITYCODE, PENALTYYN, INTERESTYN) values (105, 'LIB', 'W24', 'Library', 'M', 1, 0, "
      "'Y', 'LIB', 'Y', 'Y')");
  struct Case {
    const char* what;
    std::function<void(TQVTaxBill&)> edit;
  };
  // Both orders must end alike. The added line is not stored yet, so it has to be recomputed along
  // with the stored ones: LIB is 80.00 at 80000, not the 83.22 it had at 83217. The fee is 1% of
  // 1381.08, so 13.81.
  const Case cases[] = {
      {"levy, then value", [](TQVTaxBill& b) { b.AddLevy(105), b.BO_SetTaxableCurrent(80000); }},
      {"value, then levy", [](TQVTaxBill& b) { b.BO_SetTaxableCurrent(80000), b.AddLevy(105); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditBill();
    c.edit(*Bill);
    EXPECT_EQ(Lines(), "FEE=13.81 CNTY=360.98 DRAIN=45.00 SCHOP=864.00 TWP=76.10 LIB=80.00");
    EXPECT_EQ(Bill->LevyCurrent, Money("1439.89"));
    Rules->CancelEdit();
  }

  // No stored levy depends on the equalized value: only the added one changes.
  Commit(
      "insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE, "
      "SUBJECTTOADMINFEEYN, AUTHORITYCODE, PENALTYYN, INTERESTYN) values (106, 'EQL', 'W24', 'On equalized', 'E', "
      "1, 0, 'N', 'LIB', 'Y', 'Y')");
  // Raising the assessed value to 90000 also raises the equalized value at the factor of 1, and
  // EQL at 1 per thousand becomes 90.00. It is defined as not subject to the fee, so FEE stays at
  // 13.53.
  EditBill();
  Bill->AddLevy(106);
  Bill->BO_SetAssessedCurrent(90000);
  EXPECT_EQ(Lines(), "FEE=13.53 CNTY=375.50 DRAIN=45.00 SCHOP=898.76 TWP=79.16 EQL=90.00");
}

TEST_F(TaxBillEditTest, LevyEditRefusals) {
  Commit(
      "insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE, "
      "SUBJECTTOADMINFEEYN, AUTHORITYCODE, PENALTYYN, INTERESTYN) values (901, 'FEE2', 'W24', 'Second fee', 'A', "
      "0, 0, 'N', 'TWP', 'N', 'N')");
  EditBill();
  // Caught by hand rather than through Raised, because FocusField is checked as well as the text.
  try {
    Bill->AddLevy(101);
    FAIL() << "a levy on the bill was added again";
  } catch (const EQVTaxBillLevyExists& error) {
    EXPECT_STREQ(error.what(), "Tax code 'CNTY County' already exists within bill");
    EXPECT_TRUE(error.FocusField);
  }
  EXPECT_EQ(Raised<std::runtime_error>([&] { Bill->AddLevy(901); }), "Cannot add admin fee levy type");
  // An unknown tax id gets the same refusal from EditLevy and DeleteLevy; neither adds a line or
  // ignores the call.
  for (const std::function<void()>& call :
       std::vector<std::function<void()>>{[&] { Bill->EditLevy(777, Money("1")); }, [&] { Bill->DeleteLevy(777); }})
    EXPECT_EQ(Raised<std::runtime_error>(call), "TaxID does not exist within bill");
  EXPECT_EQ(Lines(), OriginalLines);
}

TEST_F(TaxBillEditTest, EqualizationFactors) {
  struct Case {
    int32_t equalized;
    int32_t assessed;
    double factor;
  };
  // The factor is equalized divided by assessed, except that an equalized value of 0 gives 1 and
  // not 0. The factors are exact in binary, so comparing doubles for equality is sound here.
  for (const Case& c : {Case{0, 0, 1}, Case{0, 100, 1}, Case{50, 100, 0.5}})
    EXPECT_EQ(TQVTaxBill::EqualizationFactor(c.equalized, c.assessed), c.factor) << c.equalized << "/" << c.assessed;
  // A value equalized from nothing has no factor. This fails as an assertion, so callers have to
  // rule the pair out first, as loading does below by dropping the original 7.
  EXPECT_THROW(TQVTaxBill::EqualizationFactor(5, 0), EAssertionFailed);

  // A loaded bill takes its factors from its values; an original equalized
  // value without an original assessed value is dropped.
  Commit(
      "update TAXBILLS set ASSESSED_CURRENT = 100, EQUALIZED_CURRENT = 50, EQUALIZED_ORIGINAL = 7 where "
      "TAXBILLID = 1");
  LoadBill();
  EXPECT_EQ(Bill->GetEqualizationFactorCurrent(), 0.5);
  EXPECT_EQ(Bill->GetEqualizedOriginal(), 0);
  EXPECT_EQ(Bill->GetEqualizationFactorOriginal(), 1.0);
  Commit("update TAXBILLS set ASSESSED_CURRENT = 0, EQUALIZED_CURRENT = 0, EQUALIZED_ORIGINAL = 0 where TAXBILLID = 1");

  EditBill();
  for (double refused : {100.01, -0.01})
    EXPECT_EQ(Raised<std::runtime_error>([&] { Bill->BO_SetEqualizationFactorCurrent(refused); }),
              "Equalization factor out of range")
        << refused;
  // The three values are kept in step. Assessed 100 at the factor of 1 gives equalized 100, the
  // factor 0.5 turns that into 50, and setting equalized to 75 turns the factor into 75 / 100 =
  // 0.75.
  Bill->BO_SetAssessedCurrent(100);
  Bill->BO_SetEqualizationFactorCurrent(0.5);
  EXPECT_EQ(Bill->GetEqualizedCurrent(), 50);
  Bill->BO_SetEqualizedCurrent(75);
  EXPECT_EQ(Bill->GetEqualizationFactorCurrent(), 0.75);
}

TEST_F(TaxBillEditTest, ATaxUnitNeedsAControlRowInAnAllowedCycle) {
  EditBill();
  // The cycle error is caught first, because a handler for a base type standing above it would
  // take a derived error too, and the two refusals could not be told apart.
  try {
    Bill->BO_SetTaxUnit("020");
    FAIL() << "a unit without a control row was accepted";
  } catch (const EQVTaxBillInvalidCycle&) {
    FAIL() << "not a cycle error";
  } catch (const EQVTaxBillException& error) {
    EXPECT_STREQ(error.what(),
                 "Tax unit 020 is not yet defined for period W24.\r\n\r\nDetails may be entered in the Tax Roll Setup "
                 "workspace.");
    // The same bit travels in the exception and in the notification. The unit itself goes back to,
    // or stays at, the old value, as the check after the handlers shows.
    EXPECT_EQ(error.UIChanges, 1024);
    EXPECT_EQ(Notified() & 1024, 1024) << "the screen was told";
  }
  EXPECT_EQ(Bill->GetTaxunit(), "010");

  // Unit 020's period was settled on 2025-02-01.
  Commit(
      "insert into TAXUNITCONTROL (RECORDID, TAXUNIT, TAXPERIOD, ADMINFEERATE, MINADMINFEE, BEGININTERESTDATE, "
      "BEGINPENALTYDATE, DEFERMENTEXPIRESDATE, SETTLEMENTDATE, INTERESTRATE, PENALTYRATE, ADMINFEETAXID, "
      "SENDPAYMENTTO_1, SENDPAYMENTTO_2, SENDPAYMENTTO_3, SENDPAYMENTTO_4, INTERESTONADMINFEEYN, TAXROLLDATE, "
      "CALCBILLSDATE, SETTLEMENTIMPORTDATE, SETTLEMENTFINALIZEDDATE, ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR, "
      "ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR, "
      "PENALTYONADMINFEEYN, COLLECTAUTHDATE) select 2, '020', TAXPERIOD, ADMINFEERATE, MINADMINFEE, "
      "BEGININTERESTDATE, BEGINPENALTYDATE, DEFERMENTEXPIRESDATE, DATE '2025-02-01', INTERESTRATE, PENALTYRATE, "
      "ADMINFEETAXID, SENDPAYMENTTO_1, SENDPAYMENTTO_2, SENDPAYMENTTO_3, SENDPAYMENTTO_4, INTERESTONADMINFEEYN, "
      "TAXROLLDATE, CALCBILLSDATE, SETTLEMENTIMPORTDATE, SETTLEMENTFINALIZEDDATE, ADMINTAXACCOUNTNBR, "
      "ADMINPENACCOUNTNBR, ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, "
      "CASHDEBITACCOUNTNBR, PENALTYONADMINFEEYN, COLLECTAUTHDATE from TAXUNITCONTROL where RECORDID = 1");
  // Among the columns copied from record 1, the unit and the settlement date are what sets the new
  // row apart. The unit is therefore defined now, and the refusal moves on from the missing row to
  // the cycle. The row was inserted while the edit was open, so the setter reads the control rows
  // at the time of the call.
  try {
    Bill->BO_SetTaxUnit("020");
    FAIL() << "a unit in a cycle the edit does not allow was accepted";
  } catch (const EQVTaxBillInvalidCycle& error) {
    EXPECT_STREQ(error.what(),
                 "Tax bill cannot be edited created for unit Tax unit 020 in tax period W24 because the unit is in "
                 "Post-Settlement billing cycle.");
    EXPECT_EQ(error.UIChanges, 1024);
  }
  EXPECT_EQ(Bill->GetTaxunit(), "010");
  // A unit made up of blanks counts as none.
  EXPECT_EQ(Raised<EQVTaxBillException>([&] { Bill->BO_SetTaxUnit("  "); }), "A tax unit must be specified");
}

}  // namespace
