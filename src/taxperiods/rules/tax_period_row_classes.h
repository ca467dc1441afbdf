#pragma once

class TStorage;

// Tells the storage to read VIEW_TAXPERIODS_UNITS rows as TTaxPeriodUnit and
// TAXROLLTYPES rows as TTblTaxRollTypes.
void RegisterTaxPeriodRowClasses(TStorage& storage);
