/*
 * Checks the search that finds tax bills page by page, and the service that makes business rules
 * for the bill it stands on. A second test maps list columns to sort fields, and filter texts back
 * to columns.
 */
#include <gtest/gtest.h>

#include "cashiering/screens/tax_bill_parcel_owner_search.h"
#include "data/storage/storage.h"
#include "foundation/services/model/custom_models.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/billviews/tax_bill_parcel_owner_view.h"

namespace {

// The found-bill view reads the bills themselves.
using TaxBillSearchTest = PayListTest;

TEST_F(TaxBillSearchTest, PagesFoundBillsAndGivesEachItsRules) {
  TQVTaxBillParcelOwnerSearch search(Store());
  // With three bills and pages of two, the first page is full and NextPage finds the one left.
  search.RecordsPerPage = 2;
  search.Filter("taxbillid=-1", "parcelnbr,taxyeardsc");
  EXPECT_EQ(search.Models->Count(), 0);

  search.Filter("", "parcelnbr,taxyeardsc");
  ASSERT_EQ(search.Models->Count(), 2);
  auto* last = static_cast<TQVTaxBillParcelOwnerView*>(search.Models->GetItem(1));
  EXPECT_EQ(last->GetParcelnbr(), "12-345-2");
  // The next page starts after the given bill. Both lists name the same sort keys in the same
  // order, first as properties, then as columns.
  search.NextPage(*last, "Parcelnbr,Taxyeardsc", "parcelnbr,taxyeardsc");
  ASSERT_EQ(search.Models->Count(), 1);
  EXPECT_EQ(static_cast<TQVTaxBillParcelOwnerView*>(search.Models->GetItem(0))->GetParcelnbr(), "12-345-3");

  TQVTaxBillParcelOwnerViewService service(search);
  service.First();
  auto* rules = dynamic_cast<TQVTaxBillParcelOwnerBusinessRules*>(service.GetBusinessRules());
  ASSERT_NE(rules, nullptr);
  // The service works on the page the search holds now, so its first bill is 3 and not 1.
  EXPECT_EQ(rules->Row()->GetTaxbillid(), 3);
  EXPECT_ANY_THROW(service.GenerateBusinessRules(nullptr));
}

TEST(TaxBillColumnSort, ColumnsSortByParcelNameOrAddress) {
  struct Case {
    int Column;
    bool OwnerNames;
    const char* Fields;
  };
  const Case cases[] = {{0, true, "parcelnbr,taxyeardsc"},
                        {1, true, "ownersortname,parcelnbr,taxyeardsc"},
                        {1, false, "tbillsortname,parcelnbr,taxyeardsc"},
                        {2, true, "propsortaddr,parcelnbr,taxyeardsc"},
                        {3, true, "taxperiod,parcelnbr"},
                        {5, true, "parcelnbr,taxyeardsc"},
                        {6, true, ""}};
  for (const auto& c : cases) {
    // The strings are new for each case, so an empty result for column 6 is not hidden by the
    // fields of the case before.
    std::string fields, props;
    EXPECT_EQ(TaxBillColumnSort(c.Column, c.OwnerNames, fields, props), *c.Fields != '\0') << c.Column;
    EXPECT_EQ(fields, c.Fields) << c.Column;
  }
  // Field names are found whatever their case, and a filter on none of the sort fields falls back
  // to column 0, the parcel.
  EXPECT_EQ(TaxBillColumnOfFilter("PropSortAddr >= 'MAIN'"), 2);
  EXPECT_EQ(TaxBillColumnOfFilter("ownersortname like 'SMITH%'"), 1);
  EXPECT_EQ(TaxBillColumnOfFilter("taxbillid=-1"), 0);
}

}  // namespace
