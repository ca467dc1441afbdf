/*
 * Checks the rules around editing a tax bill: what ValidateValues refuses or merely reports, how
 * exemptions and amounts recalculate the levy lines, which state a bill is in, and which
 * properties can be written. The fixture supplies the stored bill; a test adds the rows it needs,
 * sets the date, then calls LoadBill to view or EditBill to change it. Data has to be committed
 * before that call to be part of the loaded bill. The final test needs no database and fills a
 * standalone bill from a roll transfer row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/models/prefixed_tables/wg_rollxfer_bills.h"
#include "data/storage/storage.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "support/taxrules/rules/tax_bill_edit_fixture.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/rules/taxbills/qv_tax_bill_exceptions.h"

namespace {

// A key-value list as the reason combo box offers it.
struct ReasonList {
  void Clear() { Pairs.clear(); }
  void AddItemValuePair(const std::string& text, const std::string& key) { Pairs.emplace_back(text, key); }
  std::vector<std::pair<std::string, std::string>> Pairs{{"stale", "X"}};
};

// The refusal ValidateValues raised, or "nothing raised".
std::string Raised(TQVTaxBill& bill, TStringList& messages) {
  // Just the bill's own exception is turned into text; another kind of error passes through and
  // fails the test.
  try {
    bill.ValidateValues(messages);
  } catch (const EQVTaxBillException& error) {
    return error.what();
  }
  return "nothing raised";
}

std::string Joined(const TStringList& lines) {
  // Ends each line with a bar, so the comparison shows the number of messages as well as their
  // text.
  std::string text;
  for (int i = 0; i < lines.Count(); ++i) text += lines[i] + "|";
  return text;
}

class TaxBillChecksTest : public TaxBillEditTest {
 protected:
  void AddParcel() {
    // The dates of 1899-12-30 are the zero value of a TDateTime. The district columns are left
    // empty, which the flat rate test relies on.
    Commit(
        "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
        " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
        " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
        " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) values ('12-345-1', '', '', '', '',"
        " '201', '', '010', '', '', '', '', '1899-12-30', '', '1899-12-30', 'OWNER 1', '', 0, '1899-12-30', 0,"
        " '1899-12-30', 1, '', '1899-12-30', '', '', '2000-01-01')");
  }

  // The parcel's nonprofit-housing levy exemption from 2024 on.
  void AddXNPHPExemption() {
    AddParcel();
    // The three rows build on each other: the method XNPHP, the code NPHP that uses it, and the
    // parcel's entry for that code.
    Commit(
        "insert into LEVYXCODEMETHODS (LEVYXCODEMETHOD, LEVYXMETHODNAME, LEVYXMETHODDESCP, ENDYEARISREQUIREDYN,"
        " REPORTLABEL) values ('XNPHP', 'Nonprofit housing', '', 'N', 'NPHP')");
    Commit(
        "insert into LEVYXCODES (LEVYXCODE, LEVYXNAME, LEVYXMETHOD, LEVYXVARDEFAULT, LEVYXVARTYPE, COMMENTS,"
        " DEFAULTSTARTTAXYEAR) values ('NPHP', 'Nonprofit housing', 'XNPHP', 0, 'I', '', 0)");
    Commit(
        "insert into PARCELLEVYXS (PARCELNBR, LEVYXCODE, LEVYXVAR, LEVYXVARTYPE, STARTTAXYEAR) values"
        " ('12-345-1', 'NPHP', 0, 'I', 2024)");
  }
};

TEST_F(TaxBillChecksTest, ValueChecks) {
  EditBill();
  TStringList messages;
  // There are two levels of refusal. A missing or impossible exemption type raises an exception
  // and can send the focus back to the field; a doubtful amount makes ValidateValues return false
  // and adds a line to the messages. The steps below clear one obstacle at a time until the bill
  // passes.
  try {
    Bill->ValidateValues(messages);
    FAIL() << "a homestead percent without an exemption type passed";
  } catch (const EQVTaxBillException& error) {
    EXPECT_STREQ(error.what(), "A tax exemption type must be specified.");
    EXPECT_TRUE(error.FocusField);
  }

  // The type cannot be chosen by hand: this parcel has no levy exemption behind it, so the value
  // is refused with directions.
  Bill->BO_SetTaxexemptionidcurrent(XNPHPTaxExemptionID);
  EXPECT_EQ(Raised(*Bill, messages),
            "You must exit Tax Bill Edit and add a Levy Exemption to change the value exemption to XNPHP");

  Bill->BO_SetTaxexemptionidcurrent(1);
  EXPECT_FALSE(Bill->ValidateValues(messages)) << "the equalized value 0 is below the taxable value";
  // Exactly one line: the two calls that raised left nothing in the list.
  EXPECT_EQ(Joined(messages), "taxable=Taxable value is greater than the Equalized Value.|");

  // Emptied so that the count of 0 below speaks for the last call alone.
  messages.Clear();
  Bill->BO_SetAssessedCurrent(83217);  // equalized alike at the factor of 1
  EXPECT_TRUE(Bill->ValidateValues(messages));
  EXPECT_EQ(messages.Count(), 0);
}

TEST_F(TaxBillChecksTest, AFlatRateLevyByDistrictNeedsTheParcelsDistricts) {
  AddParcel();
  // The levy is a flat 10 with a district multiplier, but the parcel names no district. The check
  // reports this and assumes 1, which agrees with the 10 stored on the bill line.
  Commit(
      "insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE, "
      "SUBJECTTOADMINFEEYN, AUTHORITYCODE, PENALTYYN, INTERESTYN, USEDISTRICTMULTIPLIERYN, DISTRICTFORMULTIPLIER) "
      "values (106, 'SWR', 'W24', 'Sewer', 'F', 0, 10, 'N', 'TWP', 'Y', 'Y', 'Y', 'MULT')");
  Commit(
      "insert into TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID, LEVY_CURRENT, LEVY_ORIGINAL, "
      "LEVY_SETTLEMENT) values (1, '12-345-1', 'W24', 106, 10, 10, 10)");
  EditBill();
  // Without an exemption type ValidateValues would raise before it reported any levy.
  Bill->BO_SetTaxexemptionidcurrent(1);
  TStringList messages;
  EXPECT_FALSE(Bill->ValidateValues(messages));
  EXPECT_EQ(Joined(messages),
            "taxable=Taxable value is greater than the Equalized Value.|"
            "taxable=Levy for SWR has the Parcel District missing, assuming multiplier of 1.|");
}

TEST_F(TaxBillChecksTest, ANewNonprofitHousingExemptionRecalculatesTheBillWhenTheClerkAgrees) {
  AddXNPHPExemption();
  // 7 is the answer that declines the question and 6, further down, the one that agrees. Declining
  // makes BeginEdit raise and leaves the bill in view mode.
  Answer = 7;
  LoadBill();
  EXPECT_ANY_THROW(Rules->BeginEdit());
  EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmView);
  // Stops the test if no question was asked, since the next check reads the first one.
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_EQ(
      Questions[0],
      "Bill will be recalculated to apply new or changed Levy Exemptions\r\n\r\nAre you sure you want to continue?");

  Answer = 6;
  EditBill();
  // Agreeing applies the exemption as a whole: the code is set, the type becomes XNPHP, and the
  // homestead share rises to 100 percent, so all of the 83217 is homestead. The SCHOP levy and the
  // administration fee drop to 0 while the other three lines are still charged.
  EXPECT_EQ(Bill->LevyXCodeCurrent, "NPHP");
  EXPECT_EQ(Bill->LevyXCodeOldBilled, "");
  EXPECT_EQ(Bill->GetTaxexemptionidCurrent(), XNPHPTaxExemptionID);
  EXPECT_EQ(Bill->GetHomesteadpercentCurrent(), Money("100"));
  EXPECT_EQ(Bill->GetHomesteadCurrent(), Money("83217"));
  EXPECT_FALSE(Bill->GetAdminFeeApplies());
  EXPECT_EQ(Lines(), "FEE=0.00 CNTY=375.50 DRAIN=45.00 SCHOP=0.00 TWP=79.16");
  TStringList messages;
  // The same type that was refused in ValueChecks passes here, because the parcel now has the
  // exemption.
  Bill->BO_SetAssessedCurrent(83217);  // equalized alike at the factor of 1
  EXPECT_TRUE(Bill->ValidateValues(messages)) << "exemption 13 with an active exemption";
}

TEST_F(TaxBillChecksTest, DelinquencyState) {
  struct Case {
    const char* what;
    TDateTime today;
    const char* setup;
    TVNSTaxBillState state;
  };
  // The date decides between the first two cases. The third goes back to the earlier date, so its
  // state comes from the delinquent record alone. It has to stay last, since its rows remain in
  // the database for whatever follows.
  const Case cases[] = {
      {"regular", EncodeDate(2025, 2, 10), nullptr, TVNSTaxBillState::tsPAID},
      {"after the settlement date", EncodeDate(2025, 3, 5), nullptr, TVNSTaxBillState::tsJXDELINQ},
      {"on a delinquent record", EncodeDate(2025, 2, 10),
       "execute block as begin "
       "insert into WGTAXBILLS (DELINQUENTID, PARCELNBR, TAXYEAR, DELINQDATE, LASTPAID, LASTRECEIPTNBR, PROPERTYCLASS) "
       "values (7, '12-345-1', 2024, '2025-03-01', 0, '', '201'); "
       "insert into WGTAXBILLBASE (WGTAXBILLBASEID, DELINQUENTID, TAXBILLID, TAXPERIOD) values (1, 7, 1, 'W24'); end",
       TVNSTaxBillState::tsDELINQ},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.setup != nullptr) Commit(c.setup);
    // The date is set before loading, so that the bill is read as of that day.
    Store().SetTestDate(c.today);
    LoadBill();
    EXPECT_EQ(Bill->TaxBillState(), c.state);
    EXPECT_EQ(Bill->IsOnWGBill(), c.state == TVNSTaxBillState::tsDELINQ);
  }
}

TEST_F(TaxBillChecksTest, NameListsAreReadOnceAndCannotBeWritten) {
  LoadBill();
  const TStringList& owner = Bill->OwnerNameAddress();
  // The same address twice shows that the list is kept and not built again, so a caller may hold
  // the reference while the bill stays loaded.
  EXPECT_EQ(&Bill->OwnerNameAddress(), &owner);
  EXPECT_EQ(owner.Count(), 6);
  EXPECT_EQ(Bill->RecipientNameAddress().Count(), 6);
  // Two ways to a read-only value are tried, the setter itself and a write by property name. Both
  // must raise the same error with the same text.
  for (const std::function<void()>& write : std::vector<std::function<void()>>{
           [&] { Bill->SetOwnerNameAddress(TStringList()); }, [&] { Bill->SetRecipientNameAddress(TStringList()); },
           [&] { SetPropValue(*Bill, "AssessedSettlement", Variant(int32_t{5})); },
           [&] { SetPropValue(*Bill, "NonHomesteadCurrent", Variant(Money("5"))); },
           [&] { SetPropValue(*Bill, "Taxexemptionidoriginal", Variant(int32_t{1})); }}) {
    try {
      write();
      ADD_FAILURE() << "a read-only property was written";
    } catch (const EPropertyError& error) {
      EXPECT_STREQ(error.what(), "Object does not support updates to this property");
    }
  }
  // The refused 5 has not reached the field.
  EXPECT_EQ(Bill->GetAssessedSettlement(), 0);
}

TEST_F(TaxBillChecksTest, TheNameListsAndTheStateAreReadByName) {
  // A date after settlement, which gives the bill the tsJXDELINQ state expected below.
  Store().SetTestDate(EncodeDate(2025, 3, 5));
  LoadBill();
  // By name a list is read as its whole text and an enumeration as its number.
  EXPECT_EQ(GetPropValue(*Bill, "OwnerNameAddress").AsString(), Bill->OwnerNameAddress().Text());
  EXPECT_EQ(GetPropValue(*Bill, "RecipientNameAddress").AsString(), Bill->RecipientNameAddress().Text());
  EXPECT_FALSE(Bill->OwnerNameAddress().Text().empty());
  EXPECT_THROW(SetPropValue(*Bill, "OwnerNameAddress", Variant("X")), EPropertyError);
  EXPECT_EQ(GetPropValue(*Bill, "TaxBillState").AsInteger(), static_cast<int32_t>(TVNSTaxBillState::tsJXDELINQ));
  // The published name differs from the getter that supplies its value.
  EXPECT_EQ(GetPropValue(*Bill, "Prioryrwgdue").AsCurrency(), Bill->GetPrioryrdtdue());
}

TEST_F(TaxBillChecksTest, PropertiesWriteThroughTheSetters) {
  EditBill();
  SetPropValue(*Bill, "TaxableCurrent", Variant(int32_t{80000}));
  // Writing the taxable value by name recalculates the bill like the setter does. The four levy
  // lines listed further down add up to 1346.08 (360.98 + 45.00 + 864.00 + 76.10), which leaves
  // 13.01 for the administration fee.
  EXPECT_EQ(Bill->LevyCurrent, Money("1359.09"));
  EXPECT_EQ(GetPropValue(*Bill, "LevyCurrent").AsCurrency(), Money("1359.09"));
  EXPECT_THROW(SetPropValue(*Bill, "HomesteadpercentCurrent", Variant(Money("101"))), std::runtime_error);
  // Switching the fee off stores "N" and clears the current fee, but the original fee of 13.53 is
  // kept.
  SetPropValue(*Bill, "AdminFeeApplies", Variant(false));
  EXPECT_EQ(Bill->GetAdminfeeyn(), "N");
  EXPECT_EQ(Bill->AdminfeeCurrent, Money("0"));
  EXPECT_EQ(GetPropValue(*Bill, "EditAdministrationFeeOriginal").AsCurrency(), Money("13.53"));
  // A fee written directly is taken as it is, even with the flag off, and the levy lines stay
  // untouched.
  SetPropValue(*Bill, "AdminfeeCurrent", Variant(Money("1")));
  EXPECT_EQ(Lines(), "FEE=1.00 CNTY=360.98 DRAIN=45.00 SCHOP=864.00 TWP=76.10") << "a fee set by hand";
  EXPECT_THROW(SetPropValue(*Bill, "LevyXCodeCurrent", Variant("X")), EPropertyError);
}

TEST_F(TaxBillChecksTest, ReasonsForAnEdit) {
  ReasonList reasons;
  LoadBill();
  // The bill is merely being viewed here, so there is no edit to give a reason for.
  EXPECT_THROW(Rules->LoadReasonEditCombo(reasons), std::runtime_error) << "only in edit or new mode";

  Store().SetTestDate(EncodeDate(2024, 11, 20));
  EditBill();
  Rules->LoadReasonEditCombo(reasons);
  EXPECT_TRUE(reasons.Pairs.empty()) << "a pre-levy edit records no reason";
  // The first edit must end before the date is moved and a second one begins.
  Rules->CancelEdit();

  Store().SetTestDate(EncodeDate(2025, 2, 10));
  EditBill();
  Rules->LoadReasonEditCombo(reasons);
  // Compared as a list, so the order in which the reasons are offered counts too.
  const std::vector<std::pair<std::string, std::string>> expected{{"Board of Review", "B"}, {"Miscellaneous", "M"}};
  EXPECT_EQ(reasons.Pairs, expected);
}

TEST_F(TaxBillChecksTest, ReceiptTrailAndReload) {
  LoadBill();
  EXPECT_TRUE(Bill->CheckEditReceiptTrail());
  // Reading the lines here loads them, so the later change in the table is made behind a bill that
  // already holds its own copy.
  EXPECT_EQ(Bill->Details().Count(), 5);
  Commit("update TAXBILLDETAILS set LEVY_CURRENT = 70 where TAXBILLID = 1 and TAXID = 103");
  // The check notices the new levy in the table although the loaded line still says 79.16. It
  // therefore must not rely on, or refresh, the lines in memory.
  EXPECT_FALSE(Bill->CheckEditReceiptTrail()) << "a levy changed without an adjustment receipt";
  EXPECT_EQ(Bill->Details().LineOfTaxID(103)->GetLevycurrent(), Money("79.16")) << "the lines are kept";
  Bill->ReloadData();
  // ReloadData drops the lines without reading them again; the next call of Details fetches them
  // and finds the 70.
  EXPECT_FALSE(Bill->HasDetailsLoaded());
  EXPECT_EQ(Bill->Details().LineOfTaxID(103)->GetLevycurrent(), Money("70"));
  EXPECT_EQ(Bill->LevyCurrent, Money("1402.79"));
}

}  // namespace

namespace {

TEST_F(TaxBillChecksTest, CodesMustBeGivenAndKnown) {
  EditBill();
  struct Case {
    const char* what;
    std::function<void()> set;
    const char* message;
    bool focus;  // an EQVTaxBillException that sends the focus back
  };
  const std::vector<Case> cases{
      {"blank class", [&] { Bill->BO_SetPropertyclass("   "); }, "A property class must be specified", false},
      {"unknown class", [&] { Bill->BO_SetPropertyclass("999"); }, "Invalid class specified.", true},
      {"blank school district", [&] { Bill->BO_SetSchooldistrict(" "); }, "A school district must be specified", false},
      {"blank period", [&] { Bill->BO_SetTaxperiod(""); }, "A tax period must be specified.", true},
  };
  for (const Case& c : cases) {
    // A case marked focus has to arrive in the first handler and the others in the second, so the
    // kind of exception is checked along with its text. Spaces alone count as blank.
    try {
      c.set();
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const EQVTaxBillException& error) {
      EXPECT_TRUE(c.focus) << c.what;
      EXPECT_STREQ(error.what(), c.message) << c.what;
      EXPECT_TRUE(error.FocusField) << c.what;
    } catch (const std::runtime_error& error) {
      EXPECT_FALSE(c.focus) << c.what;
      EXPECT_STREQ(error.what(), c.message) << c.what;
    }
  }
  // Refused codes leave the earlier values in place.
  EXPECT_EQ(Bill->GetPropertyclass(), "201");
  EXPECT_EQ(Bill->GetTaxperiod(), "W24");
}

TEST_F(TaxBillChecksTest, AnEditFromADelinquentBillIsPostSettlementOnly) {
  LoadBill();
  // The number of the delinquent bill is kept by the rules, and the allowed cycles shrink to one,
  // which makes a regular edit invalid.
  Rules->BeginWGEdit(7);
  EXPECT_EQ(Rules->WGEditDelinquentID, 7);
  EXPECT_EQ(Bill->AllowedCycles, std::vector<TBillingCycle>{TBillingCycle::bcPostSettlement});
  EXPECT_FALSE(Rules->BillingCycleValid(TBillingCycle::bcRegular));
}

TEST(TQVTaxBill, AStandaloneBillStartsEmptyAndTakesARollTransferBillsColumns) {
  std::unique_ptr<TQVTaxBillBusinessRules> rules = TQVTaxBillBusinessRules::CreateEmpty();
  // The bill is reached through the rules object, which has to stay alive as long as this
  // reference is used.
  TQVTaxBill& bill = *rules->GetQVTaxBill();
  EXPECT_TRUE(bill.IsDataInitialized());
  // An id of -1 marks a bill without a row yet. The two flags start as "Y" and "N" and not as
  // empty text.
  EXPECT_EQ(bill.GetTaxbillid(), -1);
  EXPECT_EQ(bill.GetAdminfeeyn(), "Y");
  EXPECT_EQ(bill.GetBasepioverrideyn(), "N");
  EXPECT_EQ(bill.QVTaxBillBR(), rules.get());
  EXPECT_EQ(rules->GetMode(), TQVTaxBillMode::tbmView);

  TDefaultWgRollxferBill transfer;
  transfer.SetTaxbillid(41);
  transfer.SetParcelnbr("12-345-9");
  transfer.SetTaxableCurrent(1234);
  transfer.SetHomesteadpercentCurrent(Currency::Parse("12.5"));
  transfer.SetTaxexemptionidSettlement(3);
  transfer.SetBasepioverrideyn("Y");
  // Assign takes a row of another type and copies its columns directly, without the checks that
  // the BO_ setters make.
  bill.Assign(transfer);
  EXPECT_EQ(bill.GetTaxbillid(), 41);
  EXPECT_EQ(bill.GetParcelnbr(), "12-345-9");
  EXPECT_EQ(bill.GetTaxableCurrent(), 1234);
  EXPECT_EQ(bill.GetHomesteadpercentCurrent(), Currency::Parse("12.5"));
  EXPECT_EQ(bill.GetTaxexemptionidSettlement(), 3) << "read-only to the screens, copied all the same";
  EXPECT_EQ(bill.GetBasepioverrideyn(), "Y");
}

}  // namespace
