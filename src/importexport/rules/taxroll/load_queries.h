#pragma once

#include <string>
#include <vector>

#include "ground/values/currency.h"

class TStorage;

namespace db {
class Database;
class Transaction;
}  // namespace db

// One staged bill of the preview: a batch is one tax period, so every row
// shows the period being loaded.
struct TPreviewBill {
  std::string TaxPeriod;
  std::string ParcelNbr;
  std::string Owner;
  Currency Total;
};

struct TTaxRollPreview {
  std::vector<TPreviewBill> Bills;
  Currency Total;
};

// The staged bills of a batch by parcel number, with their sum, read from the
// batch's bill summaries (the settlement summaries for a settlement batch).
TTaxRollPreview ReadTaxRollPreview(TStorage& storage, int batchId, const std::string& taxPeriod, bool settlement);

// Whether the period already holds bills of the village (for a village
// period) or else of the unit.
bool TaxBillsExist(db::Database& database, db::Transaction& transaction, const std::string& taxPeriod,
                   const std::string& taxUnit, const std::string& villageCode);

// The warning shown when the authorities ADMIN FEE and UNKNOWN that every
// import needs are not both there; empty when they are.
std::string MissingImportAuthoritiesWarning(db::Database& database, db::Transaction& transaction);
