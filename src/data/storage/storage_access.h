#pragma once

class IQorLogger;
class TStorage;

// The program's one tax storage, created (closed) when the data-access
// layer starts and freed when it ends; null before and after. Callers never
// free it.
TStorage* Storage();
// The same storage for code that cannot run without it: raises
// std::logic_error while there is none.
TStorage& RequiredStorage();

// Whether the program's tax database is open.
bool TaxDatabaseOpen();

// The process's default event logger, writing through the storage's
// connection; it lives as long as the storage.
IQorLogger* DefaultLogger();

// Start and end of the data-access layer, counted: only the first start
// creates the storage and only the matching end frees it.
void StartStorageUnit();
void EndStorageUnit();
