// Posts an e-payment batch of 1,500 lines as the batch screen does: the
// imported batch loaded into a pay list (each bill's identity and pay in
// full, its e-payment row rewritten) and posted (each bill's receipt), timed
// together; on a copy of the database the same procedure calls and the same
// e-payment row writes are made inside one EXECUTE BLOCK. Prints both times
// and their ratio (target: at most 1.5).

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench_support.h"
#include "bench_tax_storage.h"
#include "bench_verdict.h"
#include "cashiering/rules/epayment_business_rules.h"
#include "cashiering/rules/escrow_batch_posting.h"
#include "cashiering/rules/escrow_payment_loader.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "in_engine_posting.h"
#include "support/data/procedures/worked_example.h"
#include "support/schema/tax_schema.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

using bench::Clock;
using bench::Seconds;
using bench::RunSql;

// Measures one posting job twice from the same starting point. The batch is imported into the
// first database, all connections to it are closed and its file is copied, so both files hold the
// imported lines. The first file then goes through the loader, the pay list and the batch posting,
// the copy through a single block of SQL. The receipts in each file are counted afterwards, and
// the ratio of the times decides the exit code only when both counts equal the number of lines.
constexpr int Lines = 1500;

// One payment of the full bill per parcel "12-345-1" to "12-345-<lines>".
std::string WriteCsvFile(const std::string& path) {
  // Binary mode keeps the line ends exactly as written, on any platform. The stream closes as the
  // function returns, so the caller gets the path of a finished file, whose first line is
  // "12-345-1,02/10/2025,1411.95".
  std::ofstream file(path, std::ios::binary);
  for (int bill = 1; bill <= Lines; ++bill) file << "12-345-" << bill << ",02/10/2025,1411.95\r\n";
  return path;
}

// What the loader writes to each bill's e-payment row, as one update.
std::string EPaymentRowUpdate(int batch) {
  // A fragment, not a statement to run alone: :YET, :TAX, :PEN, :INTR and :P must be variables of
  // the block it is put into. With 0 still due the status becomes '0', with 12.50 still due it
  // becomes '1'. The batch number is written into the text, so the batch has to be imported first.
  return "    UPDATE EPAYMENTS SET AFTERSTATUS = IIF(:YET > 0, '1', '0'), TAXPAID = :TAX, AFTERDUE = :YET,\n"
         "        OVERAGE = 0, UNDERAGE = 0, PENALTY = :PEN, INTEREST = :INTR\n"
         "      WHERE BATCHNBR = " + std::to_string(batch) + " AND PARCELNBR = :P;\n";
}

}  // namespace

int main() {
  bench::Verdict verdict("epayment_batch_posting_benchmark");
  db::testing::TempFolder folder;
  const std::string path = folder.File("batch.fdb");
  const std::string copy = folder.File("batch-engine.fdb");
  // The connection that answers the clerk's rights, open for the whole run.
  db::Database database;
  {
    db::testing::CreateTestDatabase(database, path);
    RunTaxSchemaScripts(database);
    AddWorkedExample(database, 0);
    // One bill for each line of the CSV file; the parcels inserted further down are selected from
    // these bills, so the bills must come first.
    RunSql(database, WorkedExampleBillsSql(1, Lines));
    // The method's id 1 is the one the load request names below.
    RunSql(database,
           "insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, CASHDRAWERYN, "
           "INHERENTYN, PAYMENTCATEGORYID) values (1, 'EPAY', 'E-payment', 'N', 'N', 1)");
    RunSql(database, "insert into sy_ath_groups_users values ('QV_STAFF', 'SYSDBA')");
    // The loader takes a line only for a parcel on file.
    RunSql(database,
           "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS, "
           "TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE, "
           "OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED, "
           "UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) "
           "select PARCELNBR, '01', '02N', '03W', '', '401', '401', TAXUNIT, '', '33020', '33020', '', '2000-01-01', "
           "'', '2000-01-01', 'OWNER', 'MAIN ST', 1, '2000-01-01', 0, '2000-01-01', TAXBILLID, '', '2000-01-01', "
           "'OWNER', '', '2000-01-01' from TAXBILLS where TAXPERIOD = 'W24' and TAXBILLID between 1 and " +
               std::to_string(Lines) + " and PARCELNBR not in (select PARCELNBR from PARCELS)");
  }
  const std::string csv = WriteCsvFile(folder.File("batch.csv"));
  UserOptionsFile = std::make_unique<TMavrelIniFile>(path + ".user.ini", "Usr");
  // The global pointer set next does not own the module; auth does, and it must outlive all use of
  // the pointer. The module works on the outer connection, which therefore stays in use until the
  // teardown.
  auto auth = std::make_unique<TQorIbxAuthDataModule>(database, "qv");
  QorIbxAuthDataModule = auth.get();

  TStorage& storage = bench::OpenTaxStorage(path);
  TCustomSysOption().SetParcelNbrFormat(">99-999-999999;1; ");
  TEPaymentsBusinessRules rules;
  // The number returned ties the run together: the load request, the batch header and the SQL run
  // on the copy all use it.
  const int32_t batch = rules.ImportFileAsNewBatch(csv, "W24", "AG1", 2);
  // Both connections are closed before the file is copied, so that the copy is not taken from a
  // database in use. It is made after the import and before any posting, and both connections are
  // then opened again.
  storage.Close();
  database.Disconnect();
  std::filesystem::copy_file(path, copy);
  database.Connect();
  storage.Open();

  // The clock starts before the pay list and the loader are built and stops once the batch is
  // posted, so loading and posting count as one time.
  const Clock::time_point start = Clock::now();
  TQVTaxReceiptPayments payList;
  TEscrowPaymentLoader loader;
  TEscrowLoadRequest request;
  // Period and agent are the same as those the batch was imported with.
  request.TaxPeriod = "W24";
  request.AgentCode = "AG1";
  request.BatchNbr = batch;
  request.PaymentMethodID = 1;
  request.RefundPerBill = true;
  loader.Load(payList, request);
  // Messages are only printed and do not stop the run; a line that ends without a receipt shows up
  // in the count checked at the end.
  if (!loader.Messages.empty())
    std::printf("%zu loader messages, the first: %s %s\n", loader.Messages.size(),
                loader.Messages.front().ParcelNbr.c_str(), loader.Messages.front().Message.c_str());
  TEscrowBatchHeader header;
  header.BatchNbr = batch;
  header.NbrOfParcels = Lines;
  header.DateImported = EncodeDate(2025, 2, 10);
  header.ImportedBy = "BENCH";
  header.FileNamePath = csv;
  // The loader is passed by address, so it has to stay alive until the posting returns.
  PostEscrowBatch(payList, header, "W24", "AG1", &loader);
  const double throughRules = Seconds(start);
  storage.Close();
  EndStorageUnit();
  // The global pointer is cleared before the module is freed, so it never points at a deleted
  // object, and the connection the module was built on is disconnected last.
  QorIbxAuthDataModule = nullptr;
  auth.reset();
  UserOptionsFile.reset();
  database.Disconnect();

  double inEngine = 0;
  int engineReceipts = 0;
  {
    // This inner connection hides the outer one of the same name and opens the copy, which holds
    // the batch as imported.
    db::Database database;
    db::testing::UseTestDatabase(database, copy);
    database.Connect();
    database.DefaultTransaction().Start();
    const Clock::time_point engineStart = Clock::now();
    database.ExecuteImmediate(InEnginePostingSql(Lines, EPaymentRowUpdate(batch)));
    // The commit falls inside the measured time, while the count of receipts comes after the clock
    // has stopped.
    database.DefaultTransaction().Commit();
    inEngine = Seconds(engineStart);
    engineReceipts = bench::ScalarInt(database, "select count(*) from QV_JXTAXRECEIPTS");
  }
  int postedReceipts = 0;
  {
    db::Database database;
    db::testing::UseTestDatabase(database, path);
    database.Connect();
    // A new connection counts the receipts, so only what the posting committed is seen.
    postedReceipts = bench::ScalarInt(database, "select count(*) from QV_JXTAXRECEIPTS");
  }

  std::printf("%d e-payment lines loaded and posted: %.3f s (%d receipts)\n", Lines, throughRules, postedReceipts);
  std::printf("the same procedure calls inside the engine: %.3f s (%d receipts)\n", inEngine, engineReceipts);
  // The measure is a ratio, so the speed of the machine largely cancels out: 3.0 s against 2.0 s
  // gives 1.5, just within the limit.
  verdict.AtMost("batch load and posting / the same calls inside the engine", throughRules / inEngine, 1.5);
  // The counts cover the whole receipt table, so each file must hold exactly 1,500 receipts;
  // otherwise the exit code is 1 however good the ratio.
  return postedReceipts == Lines && engineReceipts == Lines ? verdict.ExitCode() : 1;
}
