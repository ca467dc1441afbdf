/*
 * Supplies the found-bills search with its page queries, its row rules and its sort orders. The
 * keyed search gets four storage queries, for the first, last, next and prior page, plus a
 * function that reads a row's bill id. The sort helpers are free functions without state: one
 * turns a list column into sort fields, the other guesses the column from a filter's text.
 */
#include "cashiering/screens/tax_bill_parcel_owner_search.h"

#include "ground/values/qor_strings_chars.h"
#include "data/storage/storage.h"
#include "taxrules/rules/billviews/tax_bill_parcel_owner_view.h"

namespace {

TQorPageFinders TaxBillParcelOwnerFinders(TStorage& storage) {
  return StoragePageFinders(
      storage, &TStorage::TQvTaxbillParcelOwners_ByCreateFirstPage, &TStorage::TQvTaxbillParcelOwners_ByCreateLastPage,
      &TStorage::TQvTaxbillParcelOwners_ByCreateNextPage, &TStorage::TQvTaxbillParcelOwners_ByCreatePriorPage,
      [](const TCustomModel& row) -> int32_t {
        // The cast is unchecked, so these finders may only be given rows of the found-bills view.
        return static_cast<const TCustomQvTaxbillParcelOwner&>(row).GetTaxbillid();
      });
}

}  // namespace

TQVTaxBillParcelOwnerSearch::TQVTaxBillParcelOwnerSearch(TStorage& storage)
    : TQORKeyedSearch(storage, TaxBillParcelOwnerFinders(storage)) {}

std::unique_ptr<TQORBusinessRules> TQVTaxBillParcelOwnerViewService::GenerateBusinessRules(TCustomModel* model) {
  if (!model) return std::unique_ptr<TQORBusinessRules>(TQVTaxBillParcelOwnerBusinessRules::CreateEmpty());
  // The cast is unchecked here too: the model must be a found-bills view row.
  return std::make_unique<TQVTaxBillParcelOwnerBusinessRules>(static_cast<TQVTaxBillParcelOwnerView*>(model));
}

bool TaxBillColumnSort(int column, bool ownerNames, std::string& fields, std::string& propNames) {
  fields.clear();
  propNames.clear();
  switch (column) {
    // The two amount columns sort like the parcel column. The parcel number and year also follow
    // the name or address in the other orders, to settle ties.
    case 0:
    case 4:
    case 5:
      fields = "parcelnbr,taxyeardsc";
      propNames = "Parcelnbr,Taxyeardsc";
      break;
    case 1:
      fields = ownerNames ? "ownersortname,parcelnbr,taxyeardsc" : "tbillsortname,parcelnbr,taxyeardsc";
      propNames = ownerNames ? "Ownersortname,Parcelnbr,Taxyeardsc" : "TBillSortname,parcelnbr,taxyeardsc";
      break;
    case 2:
      fields = "propsortaddr,parcelnbr,taxyeardsc";
      propNames = "Propsortaddr,parcelnbr,taxyeardsc";
      break;
    case 3:
      fields = "taxperiod,parcelnbr";
      propNames = "taxperiod,parcelnbr";
      break;
    default:
      return false;
  }
  return true;
}

int TaxBillColumnOfFilter(const std::string& where) {
  const std::string lower = LowerCase(where);
  // The address is tested first, so a filter with both an address and a name condition gives 2.
  // The text is lowercased beforehand, so the case of the field names does not matter.
  if (lower.find("propsortaddr") != std::string::npos) return 2;
  if (lower.find("ownersortname") != std::string::npos || lower.find("tbillsortname") != std::string::npos) return 1;
  return 0;
}
