/*
 * Checks paging through a filtered parcel list and the view service that sits on top of the
 * search. The search holds one page at a time in Models; moving on or back passes a row of that
 * page as the boundary, together with the sort fields. Filter has to run first, since it sets the
 * condition and loads the first page. The owner names repeat on purpose, so that a page can end in
 * the middle of equal sort values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "foundation/services/model/custom_models.h"
#include "ground/values/assertion_failed.h"
#include "parcels/rules/parcel_search.h"
#include "parcels/rules/parcel_view_service.h"
#include "support/taxrules/rules/parcel_fixture.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "taxrules/rules/parcels/tbl_parcel_business_rules.h"

namespace {

// Five parcels: three owned by "SMITH JOHN" between ADAMS and ZED.
class ParcelSearchTest : public ParcelRulesTest {
 protected:
  void SetUp() override {
    ParcelRulesTest::SetUp();
    const std::vector<std::pair<std::string, std::string>> parcels = {
        {"10-001", "ZED ANN"}, {"10-002", "SMITH JOHN"}, {"10-003", "ADAMS BOB"},
        {"10-004", "SMITH JOHN"}, {"10-005", "SMITH JOHN"}};
    // Counted up so that each parcel gets its own id, from 1 to 5.
    int uniqueID = 0;
    for (const auto& [parcelNbr, owner] : parcels) {
      AddParcel(parcelNbr, "01", "33020", ++uniqueID);
      Commit("update PARCELS set OWNERSORTNAME = '" + owner + "' where PARCELNBR = '" + parcelNbr + "'");
    }
    search = std::make_unique<TVNSParcelSearch>(Store());
  }

  // Gives the parcel numbers of the page in the order held, or an empty list when no page is
  // loaded. The cast is unchecked and relies on the models being TParcel.
  std::vector<std::string> Page() const {
    std::vector<std::string> rows;
    for (int i = 0; search->Models && i < search->Models->Count(); ++i)
      rows.push_back(static_cast<const TParcel*>(search->Models->GetItem(i))->GetParcelnbr());
    return rows;
  }
  // Refers into the page now held and checks no bounds, so the index must lie within that page.
  const TCustomModel& Row(int index) const { return *search->Models->GetItem(index); }

  std::unique_ptr<TVNSParcelSearch> search;
};

using Rows = std::vector<std::string>;

TEST_F(ParcelSearchTest, BlankFilterListsAllParcelsByNumberAndTheLastPageComesBackAscending) {
  search->RecordsPerPage = 10;
  search->Filter("  ", "");
  // A blank filter is replaced by a condition that is true for each row.
  EXPECT_EQ(search->BaseFilter, "1=1");
  EXPECT_EQ(Page(), (Rows{"10-001", "10-002", "10-003", "10-004", "10-005"}));

  search->RecordsPerPage = 2;
  search->LastPage("ParcelNbr");
  EXPECT_EQ(Page(), (Rows{"10-004", "10-005"}));
  search->LastPage("OwnerSortName");
  // By owner the order is 10-003, 10-002, 10-004, 10-005, 10-001. The last two come back in that
  // same direction, not reversed.
  EXPECT_EQ(Page(), (Rows{"10-005", "10-001"}));
}

TEST_F(ParcelSearchTest, EqualOwnerNamesAcrossAPageBoundaryAreSplitByParcelNumber) {
  search->RecordsPerPage = 2;
  const std::string fields = "OwnerSortName";
  const std::string props = "Ownersortname";
  search->Filter("1=1", fields);
  ASSERT_EQ(Page(), (Rows{"10-003", "10-002"}));

  // The page ended at 10-002, the first of three SMITH JOHN rows. Comparing the owner name alone
  // would either skip 10-004 and 10-005 or repeat 10-002, so the parcel number breaks the tie.
  search->NextPage(Row(1), props, fields);
  EXPECT_EQ(Page(), (Rows{"10-004", "10-005"}));
  search->NextPage(Row(1), props, fields);
  EXPECT_EQ(Page(), (Rows{"10-001"}));

  search->Filter("1=1", fields);
  search->NextPage(Row(1), props, fields);
  // Going back from 10-004 must cross the same tie the other way and still list the page in
  // ascending order.
  search->PriorPage(Row(0), props, fields);
  EXPECT_EQ(Page(), (Rows{"10-003", "10-002"}));
  EXPECT_TRUE(search->PriorExists(Row(1), props, fields));
  EXPECT_FALSE(search->PriorExists(Row(0), props, fields));

  // The page from a row on, that row first (a reload at a saved top row).
  search->NextPage(Row(1), props, fields);
  TParcel top;
  // A copy is taken because Row(0) belongs to the page that the next call replaces.
  top.Clone(Row(0));
  search->KeyedPage(top, props, fields);
  EXPECT_EQ(Page(), (Rows{"10-004", "10-005"}));
}

TEST_F(ParcelSearchTest, TheBoundaryKeyIsTheParcelNumberCutTo25Characters) {
  TParcel row;
  // One character over the limit, so the last one must be cut off.
  row.SetParcelnbr(std::string(26, '7'));
  EXPECT_EQ(TVNSParcelSearch::BoundaryKey(row), std::string(25, '7'));
}

TEST_F(ParcelSearchTest, TheViewServiceRemakesTheEditRulesAndRefusesAParcelThatIsGone) {
  search->RecordsPerPage = 10;
  search->Filter("ParcelNbr = '10-004'", "");
  TVNSParcelViewService service(*search);
  // There are no edit rules until First has made a parcel current.
  EXPECT_EQ(service.GetParcelTblBusinessRules(), nullptr);
  service.First();
  ASSERT_NE(service.GetParcelBusinessRules(), nullptr);

  TTblParcelBusinessRules* first = service.GetParcelTblBusinessRules();
  ASSERT_NE(first, nullptr);
  TTblParcelBusinessRules* second = service.GetParcelTblBusinessRules();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetParcel()->GetParcelnbr(), "10-004");

  TTblParcel* parcel = TVNSParcelViewService::GetTBLParcel(service.GetCurrentItem());
  ASSERT_NE(parcel, nullptr);
  EXPECT_TRUE(parcel->GetModelReadOnly());
  EXPECT_EQ(TVNSParcelViewService::GetTBLParcel(nullptr), nullptr);

  Commit("delete from PARCELS where PARCELNBR = '10-004'");
  // Without the reset the deleted parcel could still be served from the cache and the calls below
  // would not throw.
  Store().ParcelsCacheReset({});
  EXPECT_THROW(service.GetParcelTblBusinessRules(), EAssertionFailed);
  // A current item whose row is gone raises an error, unlike a null item, which simply gives null.
  EXPECT_THROW(TVNSParcelViewService::GetTBLParcel(service.GetCurrentItem()), EAssertionFailed);
}

}  // namespace
