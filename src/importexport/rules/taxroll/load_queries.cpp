#include "importexport/rules/taxroll/load_queries.h"

#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

TTaxRollPreview ReadTaxRollPreview(db::Database& database, db::Transaction& transaction, int batchId,
                                   const std::string& taxPeriod) {
  db::Statement query(database,
                      // Staged owners carry no sort name yet: their name lines stand in.
                      "select v.PARCELNBR, coalesce(nullif(trim(v.OWNERNAME), ''), (select first 1 "
                      "trim(trim(c.LASTNAME) || ' ' || trim(c.FIRSTNAME)) from IMP_CONTACT c where c.BATCHID = "
                      "v.BATCHID and c.PARCELNBR = v.PARCELNBR and c.CATEGORY = 'OWNER')), v.TAXBILLTOTAL "
                      "from VIEW_IMP_TBILLSUM v where v.BATCHID = :BATCHID order by v.PARCELNBR",
                      &transaction);
  query.ParamByName("BATCHID").SetInt32(batchId);
  TTaxRollPreview preview;
  for (query.Execute(); !query.Eof(); query.Next()) {
    TPreviewBill bill{taxPeriod, query.Fields(0).AsString(), query.Fields(1).AsString(), query.Fields(2).AsCurrency()};
    preview.Total += bill.Total;
    preview.Bills.push_back(std::move(bill));
  }
  query.Close();
  return preview;
}

bool TaxBillsExist(db::Database& database, db::Transaction& transaction, const std::string& taxPeriod,
                   const std::string& taxUnit, const std::string& villageCode) {
  const bool village = !taxPeriod.empty() && taxPeriod[0] == 'V';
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
  if (found >= 2) return {};
  return "The import process requires that the following two authority codes exist:\n\nADMIN FEE\nUNKNOWN\n\n"
         "Please create them using the System Preferences menu option before proceeding.";
}
