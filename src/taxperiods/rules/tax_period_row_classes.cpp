/*
 * Points two row factories of the storage at this module's classes; call it before reading such
 * rows, as rows already built keep their class.
 */
#include "taxperiods/rules/tax_period_row_classes.h"

#include <memory>

#include "data/storage/storage.h"
#include "taxperiods/rules/tax_period_unit.h"
#include "taxperiods/rules/tax_roll_types.h"

void RegisterTaxPeriodRowClasses(TStorage& storage) {
  storage.ViewTaxperiodsUnitClass = [] { return std::make_unique<TTaxPeriodUnit>(); };
  storage.TaxrolltypeClass = [] { return std::make_unique<TTblTaxRollTypes>(); };
}
