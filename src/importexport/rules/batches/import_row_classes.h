#pragma once

class TStorage;

// Puts the import's business rows into the storage's slots: the staged
// summary row and the batch row.
void RegisterImpTSumRowClass(TStorage& storage);
void RegisterImpBatchRowClass(TStorage& storage);
