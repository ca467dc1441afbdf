/*
 * Puts inquiry rules over the row at the current position and, on request, loads that parcel's
 * PARCELS row, either under edit rules or read-only. Both loads go by parcel number and throw
 * unless exactly one TTblParcel comes back. The service owns the edit rules, so a pointer to them
 * is good only until they are next rebuilt or the service ends.
 */
#include "parcels/rules/parcel_view_service.h"

#include "data/dictionary/domain_renderers.h"
#include "ground/values/assertion_failed.h"
#include "data/models/rows/parcels.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/parcels/parcel_business_rules.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "taxrules/rules/parcels/tbl_parcel_business_rules.h"

TVNSParcelViewService::~TVNSParcelViewService() = default;

std::unique_ptr<TQORBusinessRules> TVNSParcelViewService::GenerateBusinessRules(TCustomModel* model) {
  if (!model) return TParcelBusinessRules::CreateEmpty();
  // The cast is unchecked, so the page's rows must really be TParcel objects.
  return std::make_unique<TParcelBusinessRules>(static_cast<TParcel*>(model));
}

TParcelBusinessRules* TVNSParcelViewService::GetParcelBusinessRules() const {
  return GetIsEmpty() ? nullptr : static_cast<TParcelBusinessRules*>(GetBusinessRules());
}

TTblParcelBusinessRules* TVNSParcelViewService::GetParcelTblBusinessRules() {
  if (GetIsEmpty()) return nullptr;
  // Dropped before the lookup, so a failed lookup leaves no rules of an earlier parcel behind.
  FTblParcelBusinessRules.reset();
  const auto* row = static_cast<const TCustomQvParcel*>(GetCurrentItem());
  if (!row) return nullptr;
  TParcels* parcels = Storage()->TParcels_ByPK(row->GetParcelnbr());
  // The cast gives null for a row of another class, which then ends in the same error as no row or
  // several.
  auto* parcel = parcels && parcels->Count() == 1 ? dynamic_cast<TTblParcel*>(parcels->GetItem(0)) : nullptr;
  if (!parcel) throw EAssertionFailed("No parcel found");
  FTblParcelBusinessRules = std::make_unique<TTblParcelBusinessRules>(parcel);
  return FTblParcelBusinessRules.get();
}

TTblParcel* TVNSParcelViewService::GetTBLParcel(const TCustomModel* row) {
  if (!row) return nullptr;
  const auto* parcel = dynamic_cast<const TCustomQvParcel*>(row);
  if (!parcel) throw EAssertionFailed("The row is not a parcel");
  TStorage& storage = *Storage();
  storage.ParcelsCacheReset({});
  TParcels* rows = storage.TParcels_ByCreateFirstPage(
      1, "ParcelNbr = " + TSysparcelnbrDomain_AsSqlString(parcel->GetParcelnbr()), "");
  auto* found = rows && rows->Count() == 1 ? dynamic_cast<TTblParcel*>(rows->GetItem(0)) : nullptr;
  if (!found) throw EAssertionFailed("No parcel found");
  found->SetModelReadOnly(true);
  return found;
}
