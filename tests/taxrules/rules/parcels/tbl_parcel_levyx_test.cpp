/*
 * Checks the exemption rows of a parcel and the rules that judge them. A row is made in the list
 * rows_, wrapped in TTblParcelLevyXBusinessRules and validated; the messages then read
 * "property=text", with a leading "?" for a warning. Duplicates are sought among the rows of the
 * same list, while tax bills and delinquent bills are inserted into the database. A final year of
 * 0 leaves the exemption open-ended, and the code decides which further rules apply.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "data/models/rows/parcellevyxs.h"
#include "data/storage/storage.h"
#include "support/taxrules/rules/parcel_fixture.h"
#include "taxrules/rules/parcels/tbl_parcel_levyx.h"

namespace {

class LevyXTest : public ParcelRulesTest {
 protected:
  TTblParcelLevyxs& Exemptions(const std::string& parcelNbr) {
    rows_ = std::make_unique<TTblParcelLevyxs>();
    const TParcellevyxs* read = Store().TParcellevyxs_ByParcelnbrFK(parcelNbr);
    for (int index = 0; index < read->Count(); ++index) rows_->TCustomModels::Add()->Assign(*read->GetItem(index));
    return *rows_;
  }
  // Calls within one test add to the same list, so their rows are siblings to the duplicate check.
  // A test that wants a row on its own resets rows_ first.
  TTblParcelLevyX* NewExemption(const std::string& parcelNbr, const std::string& code, int start, int final) {
    if (!rows_) rows_ = std::make_unique<TTblParcelLevyxs>();
    auto* row = static_cast<TTblParcelLevyX*>(rows_->TCustomModels::Add());
    row->SetParcelnbr(parcelNbr);
    row->SetLevyxcode(code);
    row->SetStarttaxyear(start);
    row->SetLevyxvar(final);
    return row;
  }

  // Resetting this pointer destroys the list and its rows. The loops below do so at the start of a
  // pass, when the rules object of the previous pass is already gone.
  std::unique_ptr<TTblParcelLevyxs> rows_;
};

// Both end years count as covered: with 2015 to 2017, the years 2014 and 2018 are inactive. P-2
// has no final year and is still active in 2040. The open "ABC" row of P-1 covers 2014 too, but
// its code does not count here.
TEST_F(LevyXTest, ParcelIsActiveNPHPForTheYearsTheExemptionCovers) {
  AddParcelLevyX("P-1", "ABC", 2000, 0);
  AddParcelLevyX("P-1", "NPHP", 2015, 2017);
  AddParcelLevyX("P-2", "NPHP", 2015, 0);
  struct Case {
    const char* parcel;
    int year;
    bool active;
  } cases[] = {{"P-1", 2014, false}, {"P-1", 2015, true},  {"P-1", 2016, true}, {"P-1", 2017, true},
               {"P-1", 2018, false}, {"P-2", 2014, false}, {"P-2", 2040, true}, {"P-3", 2016, false}};
  for (const Case& c : cases) {
    // The start year is written only when the answer is true; the -1 set here must survive an
    // inactive year.
    int start = -1;
    EXPECT_EQ(TTblParcelLevyXBusinessRules::ParcelIsActiveNPHP(c.parcel, c.year, start), c.active)
        << c.parcel << " " << c.year;
    EXPECT_EQ(start, c.active ? 2015 : -1) << c.parcel << " " << c.year;
  }
}

// Name, label and flags are looked up from the code, not stored in the row. An unknown code gives
// an empty name and a bare ":" as its label, with no exception.
TEST_F(LevyXTest, DerivedTextsComeFromTheCodeAndItsMethod) {
  TTblParcelLevyX* known = NewExemption("P-1", "END", 2010, 0);
  EXPECT_EQ(known->GetLevyxname(), "Ending");
  EXPECT_EQ(known->GetReportLabel(), "Ends:");
  EXPECT_TRUE(known->GetFinalYearRequired());
  EXPECT_FALSE(known->GetLevyIsXNPHP());
  EXPECT_EQ(known->GetFinalTaxYear(), "0");
  // The final year as text writes through to the number field: "2012" becomes 2012, and a text
  // that is no number becomes 0, which means no final year.
  known->SetFinalTaxYear("2012");
  EXPECT_EQ(known->GetLevyxvar(), 2012);
  known->SetFinalTaxYear("soon");
  EXPECT_EQ(known->GetLevyxvar(), 0);

  TTblParcelLevyX* unknown = NewExemption("P-1", "ZZZ", 2010, 0);
  EXPECT_EQ(unknown->GetLevyxname(), "");
  EXPECT_EQ(unknown->GetReportLabel(), ":");
  EXPECT_FALSE(unknown->GetFinalYearRequired());

  // A new code forgets the old definition.
  unknown->SetLevyxcode("NPHP");
  // The getters above have already looked up "ZZZ" for this row, so a definition remembered from
  // then would answer wrongly here.
  EXPECT_TRUE(unknown->GetLevyIsXNPHP());
  EXPECT_TRUE(unknown->GetNoDTRequired());
}

// Setting an empty code over an empty one passes, while a row that holds "ABC" refuses it and
// keeps its code.
TEST_F(LevyXTest, ClearingAStoredCodeIsRefusedAndANewRowsIsAccepted) {
  TTblParcelLevyX* fresh = NewExemption("P-1", "", 2010, 0);
  EXPECT_NO_THROW(fresh->SetLevyxcode(""));
  TTblParcelLevyX* stored = NewExemption("P-1", "ABC", 2010, 0);
  EXPECT_THROW(stored->SetLevyxcode(""), std::runtime_error);
  EXPECT_EQ(stored->GetLevyxcode(), "ABC");
}

std::string Messages(TTblParcelLevyXBusinessRules& rules) {
  return rules.GetValidateErrors().Text();
}

// Each bad case yields exactly one message, so the checks do not pile up: a start year of 0 is
// reported as missing and not also as outside 1940 to 2039. A final year of 0 skips the range
// check, equal years pass, and both limits of the range are allowed.
TEST_F(LevyXTest, YearChecksOfOneExemption) {
  struct Case {
    const char* code;
    int start;
    int final;
    const char* message;  // empty: passes
  } cases[] = {
      {"ABC", 2010, 0, ""},
      {"END", 2010, 0, "LevyxVar=Please provide an Ending Tax Year."},
      {"ABC", 2010, 2009, "FinalTaxYear=Final year must be greater than or equal to Start Year."},
      {"ABC", 2010, 2010, ""},
      {"ABC", 0, 0, "StartTaxYear=Please enter a valid start year."},
      // The exempted bills' years are their tax periods': 1940 to 2039.
      {"ABC", 1899, 0, "StartTaxYear=1899 cannot be a tax period's year: its two digits stand for 1940 to 2039."},
      {"ABC", 2010, 2100, "FinalTaxYear=2100 cannot be a tax period's year: its two digits stand for 1940 to 2039."},
      {"ABC", 1940, 2039, ""},
  };
  for (const Case& c : cases) {
    // Without a new list, the repeated "ABC" rows of P-1 would report each other as duplicates and
    // spoil the counts.
    rows_.reset();
    TTblParcelLevyXBusinessRules rules(NewExemption("P-1", c.code, c.start, c.final));
    rules.Validate();
    const TStringList& messages = rules.GetValidateErrors();
    if (*c.message == 0) {
      EXPECT_EQ(messages.Count(), 0) << c.code << " " << c.start << "-" << c.final << ": " << messages.Text();
    } else {
      ASSERT_EQ(messages.Count(), 1) << c.code << " " << c.start << "-" << c.final;
      EXPECT_EQ(messages[0], c.message);
    }
  }
}

// Both rows of a pair are reported, whichever was added first, and their different start years do
// not excuse them. Case matters, so "abc" is no duplicate of "ABC".
TEST_F(LevyXTest, DuplicateCodesAreExactMatchesOfOtherRows) {
  TTblParcelLevyX* first = NewExemption("P-1", "ABC", 2010, 0);
  TTblParcelLevyX* second = NewExemption("P-1", "ABC", 2012, 0);
  NewExemption("P-1", "abc", 2012, 0);
  for (TTblParcelLevyX* row : {first, second}) {
    TTblParcelLevyXBusinessRules rules(row);
    rules.Validate();
    ASSERT_EQ(rules.GetValidateErrors().Count(), 1);
    EXPECT_EQ(rules.GetValidateErrors()[0], "LevyXcode=Duplicate LevyX code not allowed");
  }
  TTblParcelLevyXBusinessRules lower(static_cast<TTblParcelLevyX*>(rows_->GetItem(2)));
  lower.Validate();
  EXPECT_EQ(lower.GetValidateErrors().Count(), 0);
}

// The exemption starts in 2015. A delinquent bill of 2016 blocks it when it is open-ended but not
// when it ends in 2015, and a bill of 2014 lies before it. The parcel number with an apostrophe
// checks that the bill query copes with a quote in its value.
TEST_F(LevyXTest, XNPHPExemptionMayNotOverlapDelinquentBills) {
  const std::string refused =
      "StartTaxYear=Delinquent Bills Exist; cannot assign this exemption when delinquent Bills exist for specified "
      "tax years";
  AddDelinquentBill("P-16", 2016);
  AddDelinquentBill("P-14", 2014);
  AddDelinquentBill("O'NEIL", 2016);
  struct Case {
    const char* parcel;
    int final;
    bool refused;
  } cases[] = {{"P-16", 0, true}, {"P-14", 0, false}, {"P-16", 2015, false}, {"O'NEIL", 0, true}};
  for (const Case& c : cases) {
    rows_.reset();
    TTblParcelLevyXBusinessRules rules(NewExemption(c.parcel, "NPHP", 2015, c.final));
    rules.Validate();
    // The message is searched for, not compared with the whole list, since this test does not care
    // what else is reported.
    EXPECT_EQ(rules.GetValidateErrors().IndexOf(refused) >= 0, c.refused) << c.parcel << " final " << c.final;
  }
  // The same years under a method that allows delinquent bills.
  rows_.reset();
  TTblParcelLevyXBusinessRules open(NewExemption("P-16", "ABC", 2015, 0));
  open.Validate();
  EXPECT_EQ(open.GetValidateErrors().Count(), 0);
}

TEST_F(LevyXTest, BillsThatDisagreeWithTheExemptionAreAWarning) {
  // Bills with no exemption inside the years, or with this code outside them.
  AddTaxBill("P-3", "W15", 2015);
  AddTaxBill("P-3", "W16", 2016);
  AddTaxBill("P-3", "W17", 2017, "ABC");
  AddTaxBill("P-3", "W12", 2012, "ABC");
  AddTaxBill("P-2", "W15", 2015);
  AddTaxBill("P-2", "W16", 2016, "ABC");
  AddTaxBill("P-2", "W18", 2018);
  int count = 0;
  std::string periods;
  // Of P-3's bills, W15 and W16 lack the code inside the years and W12 has it outside them; W17
  // agrees and is not counted. That makes 3, shown as first "thru" last, which can span periods
  // that are fine.
  TTblParcelLevyXBusinessRules::AnyLevyXTaxBills(2015, 2017, "P-3", "ABC", count, periods);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(periods, "W12 thru W16");
  TTblParcelLevyXBusinessRules::AnyLevyXTaxBills(2015, 2016, "P-2", "ABC", count, periods);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(periods, "W15");
  // Moving the final year from 2016 to 2018 brings W18 into the range, where it lacks the code.
  // Two periods are listed with a comma. Count and text are replaced at each call, not added to.
  TTblParcelLevyXBusinessRules::AnyLevyXTaxBills(2015, 2018, "P-2", "ABC", count, periods);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(periods, "W15,W18");

  TTblParcelLevyXBusinessRules rules(NewExemption("P-2", "ABC", 2015, 2018));
  rules.Validate();
  ASSERT_EQ(rules.GetValidateErrors().Count(), 1);
  EXPECT_EQ(rules.GetValidateErrors()[0], "?StartTaxYear=Warning:Tax Bills may need Exemption corrections: W15,W18");
}

// The values passed in are judged, not those of the row: the row's final year of 2020 would pass,
// but the 0 given here does not. The texts come without their property names, and the second call
// drops the message of the first.
TEST_F(LevyXTest, ValidateFromValuesKeepsOnlyTheTexts) {
  TTblParcelLevyXBusinessRules rules(NewExemption("P-1", "END", 2010, 2020));
  rules.ValidateFromValues("END", 2010, 0);
  ASSERT_EQ(rules.GetValidateErrors().Count(), 1);
  EXPECT_EQ(rules.GetValidateErrors()[0], "Please provide an Ending Tax Year.");
  rules.ValidateFromValues("END", 2010, 2011);
  EXPECT_EQ(rules.GetValidateErrors().Count(), 0);
}

}  // namespace
