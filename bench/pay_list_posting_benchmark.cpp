// Adds 1,000 bills of the worked example one at a time to the pay list,
// pays each in full and posts it through the pay-list rules (each posting
// in its own transaction), against the bare procedure calls of the same
// postings (identity, pay in full, post, own commit) on 1,000 further
// bills. Prints both medians per posting and their ratio; the pay-list
// median is read against the 20 ms goal.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "bench_tax_storage.h"
#include "bench_verdict.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/db/database.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "support/data/procedures/worked_example.h"
#include "support/schema/tax_schema.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"

namespace {

using bench::Clock;
using bench::Seconds;
using bench::RunSql;

// Bills 1 to 1,000 go through the pay list and 1,001 to 2,000 through the bare calls, so both
// medians rest on equally many postings.
constexpr int BillCount = 1000;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // For 1,000 samples this is index 500, the upper of the two middle values, with no averaging.
  // The vector must hold at least one value.
  return values[values.size() / 2];
}

// The procedure calls of one full cash posting, committed on their own.
void BarePosting(TStorage& storage, int bill) {
  const TDateTime payoff = EncodeDate(2025, 2, 10);
  const std::string parcel = "12-345-" + std::to_string(bill);
  TProcedureWork work(storage, true);
  // The identity call has to come first, because the edit stamp it returns is handed to the
  // posting below.
  const TDateTime stamp = storage.JxTaxpayIdentityExec("W24", parcel)->GetItem(0)->LASTEDITDATE;
  // A reference into the result's row, not a copy, so the result must stay alive until the posting
  // call has read its totals.
  const TJxTaxpayPayinfullExecResult& full = *storage.JxTaxpayPayinfullExec(bill, payoff, "N")->GetItem(0);
  const Currency payment = full.TOTALPAYMENT;
  storage.JxTaxpayPostpaymentExecUi(bill, "R", parcel, "W24", "S", payoff, payoff, "OWNER", "", "", "", "", payment,
                                    full.TOTALTAXPAYMENT, full.TOTALADMINFEE, full.TOTALPENALTY, full.TOTALINTEREST,
                                    payment, Currency(), payment, full.TAXYETDUE, payment, Currency(), Currency(),
                                    Currency(), Currency(), payment, full.TAXDETAIL_LIST, "", stamp, 1, 0,
                                    full.TOTALCOLLECTFEE);
  work.Apply();
}

}  // namespace

int main() {
  bench::Verdict verdict("pay_list_posting_benchmark");
  db::testing::TempFolder folder;
  const std::string path = folder.File("paylist.fdb");
  // Makes the database and then stays open for the whole run, because the rights module is built
  // on this connection while the postings use the storage's own.
  db::Database rights;
  db::testing::CreateTestDatabase(rights, path);
  RunTaxSchemaScripts(rights);
  AddWorkedExample(rights, 0);
  RunSql(rights, WorkedExampleBillsSql(1, 2 * BillCount));
  RunSql(rights,
         "insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, CASHDRAWERYN, "
         "INHERENTYN, PAYMENTCATEGORYID) values (1, 'CASH', 'Cash', 'Y', 'N', 1)");
  RunSql(rights, "insert into sy_ath_groups_users values ('QV_STAFF', 'SYSDBA')");
  UserOptionsFile = std::make_unique<TMavrelIniFile>(path + ".user.ini", "Usr");
  auto auth = std::make_unique<TQorIbxAuthDataModule>(rights, "qv");
  // The global only borrows the module; auth keeps ownership and must outlive its use.
  QorIbxAuthDataModule = auth.get();

  TStorage& storage = bench::OpenTaxStorage(path);

  std::vector<double> throughList;
  for (int bill = 1; bill <= BillCount; ++bill) {
    // The clock starts before the list is built, so the sample covers making the list, adding the
    // bill and committing it.
    const Clock::time_point one = Clock::now();
    TQVTaxReceiptPayments list;
    list.SetMode(1);
    bool already = false;
    list.AddPayment("12-345-" + std::to_string(bill), "W24", already);
    list.CommitPayments();
    throughList.push_back(Seconds(one));
    // Runs after the sample is stored, at bills 100, 200 and so on, so clearing the models adds
    // nothing to a posting's time.
    if (bill % 100 == 0) storage.ClearModels();
  }

  std::vector<double> bare;
  // Starts at 1,001 because the first loop has already paid the lower half in full.
  for (int bill = BillCount + 1; bill <= 2 * BillCount; ++bill) {
    const Clock::time_point one = Clock::now();
    BarePosting(storage, bill);
    bare.push_back(Seconds(one));
    if (bill % 100 == 0) storage.ClearModels();
  }
  storage.Close();
  EndStorageUnit();
  // The borrowed pointer is cleared before auth frees the module, so the global never points at a
  // destroyed object.
  QorIbxAuthDataModule = nullptr;
  auth.reset();
  UserOptionsFile.reset();

  const double listMedian = Median(throughList) * 1000;
  const double bareMedian = Median(bare) * 1000;
  std::printf("%d postings through the pay list, median: %.2f ms (goal 20 ms)\n", BillCount, listMedian);
  std::printf("%d bare procedure postings, median:      %.2f ms\n", BillCount, bareMedian);
  // Above 1 the pay list is the slower road: 6 ms against 4 ms prints 1.50. The ratio is for
  // information; only the pay-list median enters the verdict.
  std::printf("ratio: %.2f\n", listMedian / bareMedian);
  verdict.AtMost("median posting through the pay list, ms", listMedian, 20);
  return verdict.ExitCode();
}
