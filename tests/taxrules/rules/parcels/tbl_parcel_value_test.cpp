/*
 * Checks the rules a parcel value row applies to itself as its fields are set, and how a list of
 * such rows works with the shared store. The plain tests use standalone rows: setting one field
 * recomputes the fields derived from it, and a value out of range or above the parent's limit
 * throws and changes nothing. The fixture tests go through the list, whose added rows also appear
 * in the store's working cache, and through a certificate committed to the database.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/models/rows/parcelvalues.h"
#include "data/storage/storage.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/tdatetime.h"
#include "support/taxrules/rules/parcel_fixture.h"
#include "taxrules/rules/parcels/tbl_parcel_value.h"

namespace {

Currency Percent(const char* text) {
  return Currency::Parse(text);
}

// An exact half goes to the even neighbour: 10001 at 0.5 is 5000.5 and gives 5000, while 10003 at
// 0.5 is 5001.5 and gives 5002. Plain rounding up would pass the second case but fail the first.
TEST(ParcelValue, EqualizedFollowsAssessedTimesFactorHalvesToEven) {
  struct Case {
    int32_t assessed;
    double factor;
    int32_t equalized;
  } cases[] = {{10000, 1.0, 10000}, {10000, 0.9, 9000}, {10001, 0.5, 5000}, {10003, 0.5, 5002}, {0, 0.5, 0}};
  for (const Case& c : cases) {
    TTblParcelValue value;
    value.SetEqualizationfactor(c.factor);
    value.SetAssessed(c.assessed);
    EXPECT_EQ(value.GetEqualized(), c.equalized) << c.assessed << " at " << c.factor;
  }
  // The loop sets the factor first; here the assessed value comes first, so both setters must
  // recompute the equalized value.
  TTblParcelValue value;
  value.SetAssessed(10000);
  value.SetEqualizationfactor(0.9);
  EXPECT_EQ(value.GetEqualized(), 9000);
}

TEST(ParcelValue, HomesteadFollowsThePercentageAndZeroClearsTheExemption) {
  TTblParcelValue value;
  value.SetTaxable(50000);
  value.SetTaxexemptionid(5);
  value.SetHomesteadpercent(Percent("40"));
  EXPECT_EQ(value.GetHomestead(), 20000);
  value.SetTaxable(50001);
  EXPECT_EQ(value.GetHomestead(), 20000);  // 20000.4
  // A zero percentage does more than bring the homestead to 0: it also resets the exemption id of
  // 5 set above.
  value.SetHomesteadpercent(Percent("0"));
  EXPECT_EQ(value.GetHomestead(), 0);
  EXPECT_EQ(value.GetTaxexemptionid(), 0);
}

TEST(ParcelValue, RefusedValuesLeaveTheRowAsItWas) {
  // Each lambda captures nothing, so it converts to the plain function pointer in the struct. The
  // message starts with the name of the field blamed, which need not be the one set: a factor of 2
  // makes 30000 equalize to 60000, over the parent's 30000, and the error names assessed.
  struct Case {
    const char* what;
    void (*set)(TTblParcelValue&);
    const char* message;
  } cases[] = {
      {"assessed over parent", [](TTblParcelValue& v) { v.SetAssessed(30001); },
       "assessed=Value cannot exceed amount available from parent."},
      {"taxable over parent", [](TTblParcelValue& v) { v.SetTaxable(20001); },
       "taxable=Value cannot exceed amount available from parent."},
      {"factor above 100", [](TTblParcelValue& v) { v.SetEqualizationfactor(100.01); },
       "equalizationfactor=Equalization factor out of range"},
      {"factor below 0", [](TTblParcelValue& v) { v.SetEqualizationfactor(-0.01); },
       "equalizationfactor=Equalization factor out of range"},
      {"equalized over parent", [](TTblParcelValue& v) { v.SetEqualizationfactor(2); },
       "assessed=Value cannot exceed amount available from parent."},
      {"percent above 100", [](TTblParcelValue& v) { v.SetHomesteadpercent(Percent("100.0001")); },
       "homesteadpercent=Pre/QAg percentage out of range"},
      {"assessed below zero", [](TTblParcelValue& v) { v.SetAssessed(-13); },
       "assessed=Assessed value cannot be negative"},
      {"equalized below zero", [](TTblParcelValue& v) { v.SetEqualized(-1); },
       "equalized=Equalized value cannot be negative"},
      {"taxable below zero", [](TTblParcelValue& v) { v.SetTaxable(-13); }, "taxable=Taxable value cannot be negative"},
  };
  for (const Case& c : cases) {
    // A fresh row for each case, filled exactly to its parent limits. This shows that a value
    // equal to the limit is accepted, and one more, such as 30001, is enough to be refused.
    TTblParcelValue value;
    value.ParentAssessed = 30000;
    value.ParentEqualized = 30000;
    value.ParentTaxable = 20000;
    value.SetEqualizationfactor(1);
    value.SetAssessed(30000);
    value.SetTaxable(20000);
    try {
      c.set(value);
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const EVNSBRException& error) {
      EXPECT_EQ(std::string(error.what()), c.message) << c.what;
    }
    // The factor matters as much as the amounts: when a factor of 2 is refused for its result, the
    // old factor of 1 must still be there.
    EXPECT_EQ(value.GetAssessed(), 30000) << c.what;
    EXPECT_EQ(value.GetEqualized(), 30000) << c.what;
    EXPECT_EQ(value.GetTaxable(), 20000) << c.what;
    EXPECT_EQ(value.GetEqualizationfactor(), 1.0) << c.what;
  }
  // The upper bound is inclusive: 100 is accepted where 100.01 was refused.
  TTblParcelValue edge;
  edge.SetEqualizationfactor(100);
  EXPECT_EQ(edge.GetEqualizationfactor(), 100.0);
}

TEST(ParcelValue, CloneCopiesWhatTheSourceHoldsWithoutTheRules) {
  TTblParcelValue source;
  source.SetEqualizationfactor(1);
  source.SetTaxable(700);
  source.SetHomesteadpercent(Percent("40"));
  // Must follow the percentage, whose setter recomputes the homestead. 40 percent of 700 is 280,
  // so 123 survives the clone only if nothing is recalculated.
  source.SetHomestead(123);
  // The qualified call runs the base class setter, which skips the range check that would refuse
  // 150.
  source.TCustomParcelvalue::SetEqualizationfactor(150);  // out of range, as a database may hold it
  TTblParcelValue copy;
  // The limit lies below the source's 700, so a checked set against it during the clone would
  // throw.
  copy.ParentTaxable = 10;
  ASSERT_NO_THROW(copy.Clone(source));
  EXPECT_EQ(copy.GetHomestead(), 123);
  EXPECT_EQ(copy.GetTaxable(), 700);
  EXPECT_EQ(copy.GetEqualizationfactor(), 150.0);
  // The rules apply again after the copy.
  EXPECT_THROW(copy.SetTaxable(701), EVNSBRException);
}

// Adds nothing to the fixture but a suite name of its own; GoogleTest does not allow TEST and
// TEST_F to share one suite.
class ParcelValuesTest : public ParcelRulesTest {};

TEST_F(ParcelValuesTest, YearLookUpsOverTheLoadedRows) {
  TTblParcelValues values;
  EXPECT_EQ(values.FirstInTaxYear(2020), nullptr);
  EXPECT_EQ(values.LastForParcel(), nullptr);
  // This row never gets an as-of date, yet it still counts for its year and comes before the dated
  // ones.
  TTblParcelValue* undated = values.Add();
  undated->SetTaxyear(2020);
  TTblParcelValue* march = values.Add();
  march->SetTaxyear(2020);
  march->SetAsofdate(EncodeDate(2020, 3, 1));
  TTblParcelValue* june = values.Add();
  june->SetTaxyear(2020);
  june->SetAsofdate(EncodeDate(2020, 6, 1));
  EXPECT_EQ(values.FirstInTaxYear(2020), undated);
  EXPECT_EQ(values.LastInTaxYear(2020), june);
  EXPECT_EQ(values.LastInTaxYear(2021), nullptr);
  EXPECT_EQ(values.LastForParcel(), june);
  EXPECT_EQ(values.CountForYear(2020), 3);
  EXPECT_EQ(values.CountForYear(2019), 0);
}

TEST_F(ParcelValuesTest, AddedRowsJoinTheWorkingCacheAndDeleteTakesThemOut) {
  TTblParcelValues values;
  // Counts are compared with this starting point, so the test holds even if the cache already has
  // rows.
  const int cached = Store().ParcelvaluesWorking->Count();
  TTblParcelValue* row = values.Add();
  EXPECT_EQ(row->GetEqualizationfactor(), 1.0);
  row->SetParcelnbr("P-1");
  row->SetTaxyear(2020);
  ASSERT_EQ(Store().ParcelvaluesWorking->Count(), cached + 1);
  // With zero-based positions, the old count is the index of the newly added row. The key was set
  // after the row was added, so the lookup also shows that the cache sees later edits.
  EXPECT_EQ(Store().ParcelvaluesWorking->FindItemPK("P-1", 2020, 0), Store().ParcelvaluesWorking->GetItem(cached));
  values.Delete(0);
  EXPECT_EQ(values.Count(), 0);
  EXPECT_EQ(Store().ParcelvaluesWorking->Count(), cached);
}

TEST_F(ParcelValuesTest, CertificateTypeComesFromTheCertificateInForce) {
  Commit(
      "insert into PARCELIFTCFTS (RECORDID, PARCELNBR, CERTIFICATETYPE, CERTIFICATENBR, BASEYEAR, COMMENTS,"
      " EXPIRATIONYEAR, LASTEDITDATE, LASTEDITUSER) values (0, 'P-1', 'IFT-R', '1', 2015, '', 2020,"
      " current_timestamp, 'T')");
  // No certificate is inserted for P-2, so its type falls back to IFT-N.
  TTblParcelValue without;
  without.SetParcelnbr("P-2");
  without.SetTaxyear(2018);
  EXPECT_EQ(without.GetIftcerttype(), "IFT-N");
  EXPECT_TRUE(without.GetIFTCertTypeNew());

  TTblParcelValue with;
  with.SetParcelnbr("P-1");
  // 2018 lies between the certificate's base year 2015 and its expiration year 2020, so its type
  // applies.
  with.SetTaxyear(2018);
  EXPECT_EQ(with.GetIftcerttype(), "IFT-R");
  EXPECT_TRUE(with.GetIFTCertTypeRehab());
  with.SetIFTCertTypeNew(true);
  EXPECT_EQ(with.GetIftcerttype(), "IFT-N");
  // An unaccepted type code raises an assertion failure, not the business rule exception the
  // amounts use.
  EXPECT_THROW(with.SetIftcerttype("CFT-N"), EAssertionFailed);
}

}  // namespace
