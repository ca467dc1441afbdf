#pragma once

#include <memory>
#include <string>

#include "framework/rules/keyed_search.h"
#include "framework/rules/view_service.h"

class TStorage;

// The keyed search over the found bills (QV_TAXBILL_PARCEL_OWNERS), paged
// by bill id after the sort fields.
class TQVTaxBillParcelOwnerSearch : public TQORKeyedSearch {
 public:
  explicit TQVTaxBillParcelOwnerSearch(TStorage& storage);
};

// One read-only rules object per found bill.
class TQVTaxBillParcelOwnerViewService : public TQORViewService {
 public:
  using TQORViewService::TQORViewService;
  // Raises for a new row: found bills are never created here.
  std::unique_ptr<TQORBusinessRules> GenerateBusinessRules(TCustomModel* model) override;
};

// The ORDER BY fields and the matching row properties of a found-bill list
// column; false (both empty) for a column that does not sort. ownerNames:
// the name column sorts by the owner (else by the bill's name).
bool TaxBillColumnSort(int column, bool ownerNames, std::string& fields, std::string& propNames);
// The column a filter text sorts by: 2 for an address condition, 1 for a
// name condition, else 0.
int TaxBillColumnOfFilter(const std::string& where);
