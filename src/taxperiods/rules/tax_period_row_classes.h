#pragma once

class TStorage;

// Tells the storage to read VIEW_TAXPERIODS_UNITS rows as TTaxPeriodUnit.
void RegisterTaxPeriodRowClasses(TStorage& storage);
