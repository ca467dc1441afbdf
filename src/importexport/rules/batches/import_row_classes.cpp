/*
 * Fills the storage's slots with factories, so that rows created through them are the import's own
 * classes.
 */
#include "importexport/rules/batches/import_row_classes.h"

#include <memory>

#include "importexport/rules/batches/tbl_imp_batch.h"
#include "importexport/rules/batches/vns_imp_tsum.h"
#include "data/storage/storage.h"

void RegisterImpTSumRowClass(TStorage& storage) {
  storage.ImpTsumClass = [] { return std::make_unique<TVNSImpTSum>(); };
}

void RegisterImpBatchRowClass(TStorage& storage) {
  storage.ImpBatchClass = [] { return std::make_unique<TTblImpBatch>(); };
}
