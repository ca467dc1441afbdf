#pragma once

#include <cstdint>

#include "data/models/prefixed_tables/wg_taxbills_denials_totals.h"
#include "data/models/qor_expose_pk.h"

class TStorage;

// A row of the denial-bill list (WG_TAXBILLS_DENIALS_TOTALS), found again by its bill key.
class TWGTaxbillsDenialsListItem : public TDefaultWgTaxbillsDenialsTotal, public IQorExposePK {
 public:
  int32_t GetPKValue() const override { return GetTaxbillid(); }
};

// Tells the storage to read WG_TAXBILLS_DENIALS_TOTALS rows as TWGTaxbillsDenialsListItem.
void RegisterDenialListRowClass(TStorage& storage);
