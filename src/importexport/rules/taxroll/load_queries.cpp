/*
 * Answers the questions asked around loading a tax roll: what the staged batch contains, whether
 * the period already has bills, and whether the required authorities exist. The preview walks a
 * view through a storage enumerator, while the other two run short SQL statements inside the
 * caller's transaction. Nothing here writes data.
 */
#include "importexport/rules/taxroll/load_queries.h"

#include "data/models/views/view_imp_tbillsum.h"
#include "data/models/views/view_imp_tbillsum_settle.h"
#include "data/queries/query_enumerators.h"
#include "data/storage/storage.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/text_basics.h"

#include <memory>

namespace {

// Walks the batch's summaries one row at a time through one row object, in
// parcel-number order, adding each TAXBILLTOTAL to the running total; a
// summary without a period of its own shows the period being loaded.
template <class Enumerator, class Row>
TTaxRollPreview WalkTaxRollPreview(TStorage& storage, int batchId, const std::string& taxPeriod) {
  // The page size is the largest 32-bit signed integer, so in practice the first page holds the
  // whole batch.
  const std::unique_ptr<Enumerator> summaries =
      Enumerator::CreateFirstPage(storage, 2147483647, "batchid=" + std::to_string(batchId), "parcelnbr");
  // One row object is refilled by every NextItem call, so its values must be taken into the bill
  // before the next turn.
  Row row;
  TTaxRollPreview preview;
  while (summaries->NextItem(row)) {
    const std::string period = Trim(row.GetTaxperiod());
    TPreviewBill bill{period.empty() ? taxPeriod : period, row.GetParcelnbr(), row.GetOwnername(),
                      row.GetTaxbilltotal()};
    // The total is added before the bill is moved into the list; after the move the bill should
    // not be read.
    preview.Total += bill.Total;
    preview.Bills.push_back(std::move(bill));
  }
  return preview;
}

}  // namespace

TTaxRollPreview ReadTaxRollPreview(TStorage& storage, int batchId, const std::string& taxPeriod, bool settlement) {
  // The two views have separate enumerator and row types, so the choice is made here between two
  // instances of the same walk.
  return settlement
             ? WalkTaxRollPreview<TViewImpTbillsumSettleEnumerator, TDefaultViewImpTbillsumSettle>(storage, batchId,
                                                                                                   taxPeriod)
             : WalkTaxRollPreview<TViewImpTbillsumEnumerator, TDefaultViewImpTbillsum>(storage, batchId, taxPeriod);
}

bool TaxBillsExist(db::Database& database, db::Transaction& transaction, const std::string& taxPeriod,
                   const std::string& taxUnit, const std::string& villageCode) {
  // The first letter decides which code counts: V24 looks for the village code, W24 for the tax
  // unit. The empty check guards the index.
  const bool village = !taxPeriod.empty() && taxPeriod[0] == 'V';
  // One row is enough to prove existence, so the query stops at the first and no bills are
  // counted.
  db::Statement query(database,
                      std::string("select first 1 1 from VIEW_TAXBILLS where TAXPERIOD = :PERIOD and ") +
                          (village ? "VILLAGECODE = :UNIT" : "TAXUNIT = :UNIT"),
                      &transaction);
  query.ParamByName("PERIOD").SetString(taxPeriod);
  query.ParamByName("UNIT").SetString(village ? villageCode : taxUnit);
  query.Execute();
  const bool found = !query.Eof();
  query.Close();
  return found;
}

std::string MissingImportAuthoritiesWarning(db::Database& database, db::Transaction& transaction) {
  db::Statement query(database,
                      "select count(*) from VIEW_TAXAUTHORITIES where AUTHORITYCODE in ('ADMIN FEE', 'UNKNOWN')",
                      &transaction);
  query.Execute();
  const int found = query.Fields(0).AsInteger();
  query.Close();
  // Two codes are asked for, so a count of 1 means one is absent and the warning appears, naming
  // both.
  if (found >= 2) return {};
  return "The import process requires that the following two authority codes exist:\n\nADMIN FEE\nUNKNOWN\n\n"
         "Please create them using the System Preferences menu option before proceeding.";
}
