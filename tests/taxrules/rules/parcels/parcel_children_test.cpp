/*
 * Builds parcel child rows (districts, legals, contacts, certificates) in memory and checks what
 * their setters accept, what their text getters return and what their checks report. Most tests
 * run a table of inputs beside the expected value or message. A district row can be checked in two
 * ways, by its own Validate with a message list or by a business-rules object over a row in a
 * list; both give the same wording, but the rules object puts a property name in front. Rows made
 * through a list's base-class Add are held as plain pointers and are not freed by the tests.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "data/models/prefixed_tables/qv_contacts.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/values/tdatetime.h"
#include "support/taxrules/rules/parcel_fixture.h"
#include "taxrules/rules/parcels/tbl_parcel_children.h"
#include "taxrules/rules/parcels/tbl_parcel_district.h"

namespace {

// Googletest makes a new fixture object for each test, so districts_ starts empty and rows of one
// test cannot appear as duplicates in another.
class ParcelChildrenTest : public ParcelRulesTest {
 protected:
  // The qualified call to TCustomModels::Add runs the base version even if the list overrides Add,
  // so the parcel number is set by hand here. The cast holds as long as the list creates
  // TTblParcelDistrict rows.
  TTblParcelDistrict* AddDistrict(const std::string& code, const char* multiplier) {
    auto* row = static_cast<TTblParcelDistrict*>(districts_.TCustomModels::Add());
    row->SetParcelnbr("P-1");
    row->SetDistrictcode(code);
    row->SetFlatRateMultiplierStr(multiplier);
    return row;
  }

  TTblParcelDistricts districts_;
};

// Writing keeps four decimals and reading shows two, so a text read back and written again can
// lose digits: "0.12345" is stored as 0.1234 and reads "0.12". Text that is no number becomes zero
// and raises nothing.
TEST(ParcelDistrict, MultiplierTextReadsWithTwoDecimalsAndSeparators) {
  struct Case {
    const char* written;
    const char* stored;
    const char* read;
  } cases[] = {{"1.25", "1.25", "1.25"},
               {"junk", "0", "0.00"},
               {"1234.5", "1234.5", "1,234.50"},
               {"0.12345", "0.1234", "0.12"},
               {"-2", "-2", "-2.00"}};
  for (const Case& c : cases) {
    TTblParcelDistrict row;
    row.SetFlatRateMultiplierStr(c.written);
    // The exact amount is compared as well as the text, because the text hides the last two
    // decimals.
    EXPECT_EQ(row.GetFlatratemultiplier(), Currency::Parse(c.stored)) << c.written;
    EXPECT_EQ(row.GetFlatRateMultiplierStr(), c.read) << c.written;
  }
  TTblParcelDistrict row;
  row.SetFlatratemultVariant(Variant(Currency::Parse("2.5")));
  EXPECT_EQ(row.GetFlatratemultiplier(), Currency::Parse("2.5"));
  // A null variant resets the multiplier to zero. The 2.5 set just before shows that the old value
  // is replaced, not kept.
  row.SetFlatratemultVariant(Variant::Null());
  EXPECT_EQ(row.GetFlatratemultiplier(), Currency{});
}

// An empty code is accepted while the row has none and refused once it holds one. The refusal
// comes before the assignment, so "MULT" is still there after the exception. "Stored" means held
// by the row; nothing is written to a database here.
TEST(ParcelDistrict, ClearingAStoredCodeIsRefused) {
  TTblParcelDistrict fresh;
  EXPECT_NO_THROW(fresh.SetDistrictcode(""));
  TTblParcelDistrict stored;
  stored.SetDistrictcode("MULT");
  EXPECT_THROW(stored.SetDistrictcode(""), std::runtime_error);
  EXPECT_EQ(stored.GetDistrictcode(), "MULT");
}

// The limit depends on the code: "MULT" needs at least 1, so 0 fails and exactly 1 passes; "NOMUL"
// takes 0 but not 0.5; "ANY" and the unknown "XX" have no limit. A code of one blank counts as
// missing.
TEST_F(ParcelChildrenTest, DistrictRowCheckAnswersFalseWithItsMessage) {
  struct Case {
    const char* code;
    const char* multiplier;
    const char* message;  // empty: valid
  } cases[] = {
      {"MULT", "0", "Multiplier value cannot be less than 1"},
      {"MULT", "1", ""},
      {"NOMUL", "0.5", "Multiplier not allowed for this district code"},
      {"NOMUL", "0", ""},
      {"ANY", "0.5", ""},
      {"XX", "5", ""},
      {" ", "0", "You must enter a district code."},
  };
  for (const Case& c : cases) {
    TTblParcelDistrict row;
    row.SetParcelnbr("P-1");
    row.SetDistrictcode(c.code);
    row.SetFlatRateMultiplierStr(c.multiplier);
    TStringList messages;
    const bool valid = row.Validate(&messages);
    EXPECT_EQ(valid, *c.message == 0) << c.code << " " << c.multiplier;
    if (*c.message != 0) {
      // The count is asserted first because reading messages[0] from an empty list would hide the
      // real failure.
      ASSERT_EQ(messages.Count(), 1) << c.code;
      EXPECT_EQ(messages[0], c.message);
    }
  }
}

// The second "ANY" row exists just in the list, so the rules of the first row have to find its
// twin among the list's rows. The other rows break at most one rule each, which lets every
// expected text be a single message.
TEST_F(ParcelChildrenTest, DistrictRulesReportDuplicatesAndMultipliers) {
  TTblParcelDistrict* first = AddDistrict("ANY", "0");
  AddDistrict("ANY", "0");
  TTblParcelDistrict* multiplied = AddDistrict("MULT", "0");
  TTblParcelDistrict* refusing = AddDistrict("NOMUL", "0.5");
  TTblParcelDistrict* unknown = AddDistrict("XX", "0.5");

  TTblParcelDistrictBusinessRules duplicate(first);
  duplicate.Validate();
  // Comparing the whole Text() also fails on an extra message, and building the expected side from
  // a TStringList keeps line endings out of the test.
  EXPECT_EQ(duplicate.GetValidateErrors().Text(),
            TStringList({"districtcode=Duplicate district code not allowed"}).Text());
  TTblParcelDistrictBusinessRules low(multiplied);
  low.Validate();
  EXPECT_EQ(low.GetValidateErrors().Text(),
            TStringList({"flatratemultvariant=Multiplier value cannot be less than 1"}).Text());
  TTblParcelDistrictBusinessRules notAllowed(refusing);
  notAllowed.Validate();
  EXPECT_EQ(notAllowed.GetValidateErrors().Text(),
            TStringList({"flatratemultvariant=Multiplier not allowed for this district code"}).Text());
  // An unknown code with 0.5 raises no message, and its description is empty, not an error.
  TTblParcelDistrictBusinessRules none(unknown);
  none.Validate();
  EXPECT_EQ(none.GetValidateErrors().Count(), 0);
  EXPECT_EQ(multiplied->GetDistrictDesc(), "Multiplied");
  EXPECT_EQ(unknown->GetDistrictDesc(), "");
}

// ItemAsOfDate gives the latest legal dated on or before the day: 1 May 2020 finds the one of 1
// January 2019, while 31 December 2018 lies before both and finds none. ItemForDate wants the same
// day, so 1 May 2020 finds nothing there.
TEST(ParcelLegals, InForceAndExactDates) {
  TTblParcelLegals legals;
  for (TDateTime date : {EncodeDate(2019, 1, 1), EncodeDate(2021, 6, 30)})
    static_cast<TTblParcelLegal*>(legals.TCustomModels::Add())->SetAsofdate(date);
  EXPECT_EQ(legals.ItemAsOfDate(EncodeDate(2020, 5, 1)), legals.GetItem(0));
  EXPECT_EQ(legals.ItemAsOfDate(EncodeDate(2021, 6, 30)), legals.GetItem(1));
  EXPECT_EQ(legals.ItemAsOfDate(EncodeDate(2018, 12, 31)), nullptr);
  EXPECT_EQ(legals.ItemForDate(EncodeDate(2020, 5, 1)), nullptr);
  EXPECT_EQ(legals.ItemForDate(EncodeDate(2021, 6, 30)), legals.GetItem(1));
}

// The lookup trims blanks from the stored code but respects case. "ADDR" gives null although the
// database has such a contact for P-1, because ByCategory looks at the rows of this list and the
// list holds one.
TEST_F(ParcelChildrenTest, ContactsByCategoryIgnoreTrailingBlanksOnly) {
  AddContact("P-1", "ADDR", 9100);
  AddContact("P-1", "OWNER", 9101);
  TTblParcelContacts contacts;
  auto* padded = static_cast<TTblParcelContact*>(contacts.TCustomModels::Add());
  padded->SetCategorycode("OWNER   ");
  padded->SetContactid(9101);
  EXPECT_EQ(contacts.ByCategory("OWNER"), padded);
  EXPECT_EQ(contacts.ByCategory("OWNERSHIP"), padded);  // cut to five characters
  EXPECT_EQ(contacts.ByCategory("owner"), nullptr);
  EXPECT_EQ(contacts.ByCategory("ADDR"), nullptr);
  // The contact behind the row is found by its id, 9101, which AddContact wrote above.
  ASSERT_NE(padded->GetTContact(), nullptr);
  EXPECT_EQ(padded->GetTContact()->GetLastname(), "SMITH");
}

// Amounts are whole dollars. Separators, a dollar sign and a ".00" ending are accepted, and
// parentheses mean a negative amount, so "(100)" becomes -100.
TEST(ParcelCertificate, TextFormsAndRowCheck) {
  struct Money {
    const char* written;
    int32_t stored;
  } amounts[] = {{"12,345", 12345}, {"12,344.00", 12344}, {"(100)", -100}, {"$1,000", 1000}};
  for (const Money& m : amounts) {
    TTblParcelIFTCFT row;
    row.SetBaseValueStr(m.written);
    EXPECT_EQ(row.GetBasevalue(), m.stored) << m.written;
  }
  // A text that is no number, one with cents (never rounded away) or one
  // beyond 32 bits, is refused and the value kept.
  for (const char* written : {"junk", "12a34", "4,75", "99999999999", "12,345.67", "12,344.50"}) {
    // The 7 set beforehand would reveal a setter that clears or half-writes the value before it
    // throws.
    TTblParcelIFTCFT row;
    row.SetBasevalue(7);
    EXPECT_THROW(row.SetBaseValueStr(written), EVNSBRException) << written;
    EXPECT_EQ(row.GetBasevalue(), 7) << written;
  }
  TTblParcelIFTCFT row;
  row.SetBasevalue(12346);
  EXPECT_EQ(row.GetBaseValueStr(), "$12,346");
  row.SetBaseYearStr("2015");
  // Years are more lenient than amounts: a text that is no number becomes 0 without an exception.
  // An impossible date such as 30 February likewise leaves the date empty.
  row.SetExpireYearStr("x");
  EXPECT_EQ(row.GetBaseyear(), 2015);
  EXPECT_EQ(row.GetExpireYearStr(), "0");
  row.SetLastEditDateStr("02/30/2020");
  EXPECT_EQ(row.GetLastEditDateStr(), "");

  // The limit of 1000 is inclusive for both years, as the 1000 to 1000 row shows, and 999 fails on
  // either side with its own message. A blank type is treated as no type.
  struct Check {
    const char* type;
    int32_t base;
    int32_t expiration;
    const char* message;
  } checks[] = {{"IFT-N", 999, 2020, "First year must be greater than or equal to 1000."},
                {"IFT-N", 1000, 1000, ""},
                {"IFT-N", 2000, 999, "Final year must be greater than or equal to 1000."},
                {" ", 2000, 2020, "You must enter a certificate type."}};
  for (const Check& c : checks) {
    TTblParcelIFTCFT certificate;
    certificate.SetParcelnbr("P-1");
    certificate.SetCertificatetype(c.type);
    certificate.SetBaseyear(c.base);
    certificate.SetExpirationyear(c.expiration);
    TStringList messages;
    EXPECT_EQ(certificate.Validate(&messages), *c.message == 0) << c.base << "-" << c.expiration;
    if (*c.message != 0) {
      ASSERT_EQ(messages.Count(), 1);
      EXPECT_EQ(messages[0], c.message);
    }
  }
}

}  // namespace
