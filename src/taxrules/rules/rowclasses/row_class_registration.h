#pragma once

class TStorage;

// Tells the storage which row classes of the tax rules to build for its
// tables and views. Called when a database opens, by the program, the web
// export and the tests.
void RegisterTaxRulesRowClasses(TStorage& storage);
