/*
 * Checks levy exemptions: the years in which one makes a parcel active NPHP, the texts derived
 * from its code, and when a code may be cleared. The year test puts rows into the database and
 * asks a static rule by parcel number, while the other tests work on rows held in memory by the
 * fixture's list.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "storage/storage.h"
#include "taxrules/parcels/parcel_fixture.h"
#include "taxrules/parcels/tbl_parcel_levyx.h"

namespace {

class LevyXTest : public ParcelRulesTest {
 protected:
  TTblParcelLevyxs& Exemptions(const std::string& parcelNbr) {
    rows_ = std::make_unique<TTblParcelLevyxs>();
    const TParcellevyxs* read = Store().TParcellevyxs_ByParcelnbrFK(parcelNbr);
    for (int index = 0; index < read->Count(); ++index)
      rows_->TCustomModels::Add()->Assign(*read->GetItem(index));
    return *rows_;
  }
  // The list is made on first use and stays in the fixture, so the returned row lasts for the
  // test. The cast is unchecked and relies on the list making TTblParcelLevyX rows.
  TTblParcelLevyX* NewExemption(const std::string& parcelNbr, const std::string& code, int start, int final) {
    if (!rows_) rows_ = std::make_unique<TTblParcelLevyxs>();
    auto* row = static_cast<TTblParcelLevyX*>(rows_->TCustomModels::Add());
    row->SetParcelnbr(parcelNbr);
    row->SetLevyxcode(code);
    row->SetStarttaxyear(start);
    row->SetLevyxvar(final);
    return row;
  }

  std::unique_ptr<TTblParcelLevyxs> rows_;
};

TEST_F(LevyXTest, ParcelIsActiveNPHPForTheYearsTheExemptionCovers) {
  AddParcelLevyX("P-1", "ABC", 2000, 0);
  AddParcelLevyX("P-1", "NPHP", 2015, 2017);
  AddParcelLevyX("P-2", "NPHP", 2015, 0);
  struct Case {
    const char* parcel;
    int year;
    bool active;
  } cases[] = {{"P-1", 2014, false}, {"P-1", 2015, true}, {"P-1", 2016, true}, {"P-1", 2017, true},
               {"P-1", 2018, false}, {"P-2", 2014, false}, {"P-2", 2040, true}, {"P-3", 2016, false}};
  for (const Case& c : cases) {
    // The start year is written only when the answer is true, so -1 has to survive a false one.
    int start = -1;
    EXPECT_EQ(TTblParcelLevyXBusinessRules::ParcelIsActiveNPHP(c.parcel, c.year, start), c.active)
        << c.parcel << " " << c.year;
    EXPECT_EQ(start, c.active ? 2015 : -1) << c.parcel << " " << c.year;
  }
}

TEST_F(LevyXTest, DerivedTextsComeFromTheCodeAndItsMethod) {
  TTblParcelLevyX* known = NewExemption("P-1", "END", 2010, 0);
  EXPECT_EQ(known->GetLevyxname(), "Ending");
  EXPECT_EQ(known->GetReportLabel(), "Ends:");
  EXPECT_TRUE(known->GetFinalYearRequired());
  EXPECT_FALSE(known->GetLevyIsXNPHP());
  EXPECT_EQ(known->GetFinalTaxYear(), "0");
  known->SetFinalTaxYear("2012");
  EXPECT_EQ(known->GetLevyxvar(), 2012);
  // Text that is no number sets the final year to 0 instead of raising.
  known->SetFinalTaxYear("soon");
  EXPECT_EQ(known->GetLevyxvar(), 0);

  TTblParcelLevyX* unknown = NewExemption("P-1", "ZZZ", 2010, 0);
  EXPECT_EQ(unknown->GetLevyxname(), "");
  // The colon is added even when the code has no definition to give a label.
  EXPECT_EQ(unknown->GetReportLabel(), ":");
  EXPECT_FALSE(unknown->GetFinalYearRequired());

  // A new code forgets the old definition.
  unknown->SetLevyxcode("NPHP");
  EXPECT_TRUE(unknown->GetLevyIsXNPHP());
  EXPECT_TRUE(unknown->GetNoDTRequired());
}

TEST_F(LevyXTest, ClearingAStoredCodeIsRefusedAndANewRowsIsAccepted) {
  TTblParcelLevyX* fresh = NewExemption("P-1", "", 2010, 0);
  EXPECT_NO_THROW(fresh->SetLevyxcode(""));
  // "Stored" here means a row that already carries a code; nothing is written to the database. The
  // refused change leaves ABC in place.
  TTblParcelLevyX* stored = NewExemption("P-1", "ABC", 2010, 0);
  EXPECT_THROW(stored->SetLevyxcode(""), std::runtime_error);
  EXPECT_EQ(stored->GetLevyxcode(), "ABC");
}

}  // namespace
