/*
 * Ties import batch rows to their format codes and to the storage's cache. The list creates its
 * rows as TTblImpBatch, and both reading and deleting a row build on that.
 */
#include "importexport/rules/batches/tbl_imp_batch.h"

#include "ground/values/string_list.h"
#include "data/models/rows/imp_batch.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

std::string ImportTypeCode(int importFormat) {
  switch (importFormat) {
    case 1: return "QOR";
    case 2: return "HLV";
    case 3: return "OST";
    case 4: return "BRN";
    case 5: return "BSA";
    case 6: return "MAV";
    case 7: return "BS2";
    case 8: return "MAN";
    case 10: return "ASC";
    case 11: return "BS3";
    case 15: return "PRL";
    // Numbers between the listed ones, such as 9 or 12, end here too.
    default: throw EImportFormatError(kImportFormatNotSupported);
  }
}

void TTblImpBatch::SetImportTypeEnum(int importFormat) {
  SetImporttype(ImportTypeCode(importFormat));
}

bool TTblImpBatch::Validate(TStringList* messages) {
  const int before = messages ? messages->Count() : 0;
  const bool columnsValid = TCustomImpBatch::Validate(messages);
  // A message added by the column check fails the row even if that check returned true; without a
  // message list only its result counts.
  return columnsValid && (!messages || messages->Count() == before);
}

TTblImpBatches::TTblImpBatches() : TImpBatch(RowClass<TTblImpBatch>()) {}

TTblImpBatch* TTblImpBatches::GetItem(int index) const {
  // The cast relies on the row class handed over in the constructor.
  return static_cast<TTblImpBatch*>(TImpBatch::GetItem(index));
}

void TTblImpBatches::Delete(int index) {
  // The cache entry goes first, since the batch id can no longer be read from the row once it is
  // deleted.
  if (index >= 0 && index < Count() && Storage() && Storage()->ImpBatchWorking)
    Storage()->ImpBatchWorking->DeletePK(GetItem(index)->GetBatchid());
  TCustomModels::Delete(index);
}
