/*
 * Gives the storage a factory that makes a new list item per call.
 */
#include "taxperiods/rules/denial_list_row.h"

#include <memory>

#include "data/storage/storage.h"

void RegisterDenialListRowClass(TStorage& storage) {
  storage.WgTaxbillsDenialsTotalClass = [] { return std::make_unique<TWGTaxbillsDenialsListItem>(); };
}
