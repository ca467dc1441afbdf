/*
 * Builds a small set of posted receipts for a general-ledger export test and the CSV text the
 * export should give for them. AddGLWorkedReceipts first adds the worked example and its account
 * numbers, then posts a full payment, voids it and posts a part payment. Each step reads what the
 * one before it left, so the order matters. The expected lines are literals tied to the amounts
 * and account patterns used here, so a change to either needs the same change in the other.
 */
#include "gl_export_fixture.h"

#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "ground/db/database.h"
#include "ground/db/transaction.h"
#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"
#include "support/data/procedures/worked_example.h"

namespace {

// Posts one receipt in a unit of work of its own and returns its id, which the void needs later.
// The caller keeps the figures in step: the first amounts in list add up to tax plus fee, the
// second ones to penalty.
int32_t Post(TStorage& store, TDateTime date, const std::string& list, Currency tax, Currency fee, Currency penalty,
             Currency due) {
  TProcedureWork work(store);
  // The edit stamp is read anew for each receipt, because an earlier posting or void may have
  // changed the row.
  const TDateTime stamp = store.JxTaxpayIdentityExec("W24", "12-345-1")->GetItem(0)->LASTEDITDATE;
  const Currency payment = tax + fee + penalty;
  const int32_t receipt =
      store
          .JxTaxpayPostpaymentExecUi(1, "R", "12-345-1", "W24", "S", date, date, "OWNER", "", "", "", "", payment, tax,
                                     fee, penalty, Currency(), payment, Currency(), payment, due, payment, Currency(),
                                     Currency(), Currency(), payment, Currency(), list, "=0/", stamp, 1, 0, Currency())
          ->GetItem(0)
          ->TAXRECEIPTID;
  work.Apply();
  return receipt;
}

}  // namespace

void AddGLWorkedReceipts(TStorage& store, db::Database& database) {
  AddWorkedExample(database, 1);
  database.DefaultTransaction().Start();
  database.ExecuteImmediate(
      "update TAXUNITCONTROL set CASHDEBITACCOUNTNBR = '101-000-001.00', ADMINTAXACCOUNTNBR = '101-000-402.00', "
      "ADMINPENACCOUNTNBR = '101-000-403.00', ADMININTACCOUNTNBR = '101-000-404.00', "
      "OTHERPAYACCOUNTNBR = '101-000-450.00', OVERPAYACCOUNTNBR = '101-000-214.00', "
      "ADJUSTPAYACCOUNTNBR = '101-000-690.00'");
  // Gives each levy its own accounts, told apart by suffix: levy 101 gets 701-000-101 with .00 for
  // tax, .01 for penalty and .02 for interest. Levy 900 is left out; its amount is passed as the
  // fee and is expected under 101-000-402.
  database.ExecuteImmediate(
      "update TAXES set TAXACCOUNTNBR = '70' || (TAXID - 100) || '-000-' || TAXID || '.00', "
      "PENALTYACCOUNTNBR = '70' || (TAXID - 100) || '-000-' || TAXID || '.01', "
      "INTERESTACCOUNTNBR = '70' || (TAXID - 100) || '-000-' || TAXID || '.02' where TAXID < 900");
  database.DefaultTransaction().Commit();

  const auto money = [](const char* text) { return Currency::Parse(text); };
  // Full payment: the four levies make 1398.42 and the fee is 13.53, so 1411.95 is paid and
  // nothing stays due.
  const int32_t paid =
      Post(store, EncodeDate(2025, 2, 10),
           "/900=13.53=0.00=0.00/101=375.50=0.00=0.00/104=45.00=0.00=0.00/102=898.76=0.00=0.00/103=79.16=0.00=0.00/",
           money("1398.42"), money("13.53"), Currency(), Currency());
  {
    TProcedureWork work(store);
    store.JxReceiptVoidExec(paid, "N", EncodeDate(2025, 2, 12), "", "E");
    work.Apply();
  }
  // Part payment: 480.93 + 4.65 + 14.42 = 500.00. Penalty does not lower the bill, so 1411.95 -
  // 480.93 - 4.65 leaves 926.37 due.
  Post(store, EncodeDate(2025, 2, 20),
       "/900=4.65=0.00=0.00/101=129.13=3.87=0.00/104=15.48=0.46=0.00/102=309.09=9.27=0.00/103=27.23=0.82=0.00/",
       money("480.93"), money("4.65"), money("14.42"), money("926.37"));
}

std::string ExpectedGLTrans() {
  // Each account has debits and credits on separate lines, not netted. Cash is debited 1411.95 +
  // 500.00 = 1911.95 and credited 1411.95 by the void; levy 101 is credited 375.50 + 129.13 =
  // 504.63. Both sides total 3323.90.
  const char* const lines[] = {
      "3,2025,77,02/28/2025,101,000,001,00,,,,1911.95,0.00,Tax Bill Payments",
      "3,2025,77,02/28/2025,101,000,001,00,,,,0.00,1411.95,Tax Bill Payments",
      "3,2025,77,02/28/2025,101,000,402,00,,,,13.53,0.00,Tax Bill Payments",
      "3,2025,77,02/28/2025,101,000,402,00,,,,0.00,18.18,Tax Bill Payments",
      "3,2025,77,02/28/2025,701,000,101,00,,,,375.50,0.00,Tax Bill Payments",
      "3,2025,77,02/28/2025,701,000,101,00,,,,0.00,504.63,Tax Bill Payments",
      "3,2025,77,02/28/2025,701,000,101,01,,,,0.00,3.87,Tax Bill Payments",
      "3,2025,77,02/28/2025,702,000,102,00,,,,898.76,0.00,Tax Bill Payments",
      "3,2025,77,02/28/2025,702,000,102,00,,,,0.00,1207.85,Tax Bill Payments",
      "3,2025,77,02/28/2025,702,000,102,01,,,,0.00,9.27,Tax Bill Payments",
      "3,2025,77,02/28/2025,703,000,103,00,,,,79.16,0.00,Tax Bill Payments",
      "3,2025,77,02/28/2025,703,000,103,00,,,,0.00,106.39,Tax Bill Payments",
      "3,2025,77,02/28/2025,703,000,103,01,,,,0.00,0.82,Tax Bill Payments",
      "3,2025,77,02/28/2025,704,000,104,00,,,,45.00,0.00,Tax Bill Payments",
      "3,2025,77,02/28/2025,704,000,104,00,,,,0.00,60.48,Tax Bill Payments",
      "3,2025,77,02/28/2025,704,000,104,01,,,,0.00,0.46,Tax Bill Payments",
  };
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}
