/*
 * Guards against importing an agent's payment file a second time unnoticed. AddImportAgent commits
 * the agent's row, HoldAgentImports then holds it in the storage's transaction, and
 * ConfirmFileNotImportedBefore compares the file with the agent's batches and asks the clerk on a
 * match. The hold has to come before the comparison: otherwise two imports of the same file could
 * both look before either had stored its batch.
 */
#include "cashiering/rules/epayment_repeated_file.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <tuple>

#include "data/storage/storage.h"
#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/dialog_service.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/currency.h"
#include "ground/values/date_texts.h"
#include "ground/values/qor_sys_utils.h"
#include "ground/values/text_basics.h"

namespace {

// A payment as its batch row keeps it: the parcel trimmed and cut to the
// column, the amount, the day paid (0 for none, as the row keeps a date
// before 1900).
using TPaymentKey = std::tuple<std::string, Currency, TDateTime>;

// Both the file's payments and the batch rows pass through here, so they are compared in the same
// form. The time of day is dropped, and a day before 01/01/1900 becomes 0, which is also the value
// for a row without a date.
TPaymentKey KeyOf(const std::string& parcelNbr, Currency amount, TDateTime paid) {
  const TDateTime day = paid < EncodeDate(1900, 1, 1) ? 0 : DateOf(paid);
  // The second Trim drops a blank that the cut can leave at the end, when the 25th character is
  // one.
  return {Trim(Trim(parcelNbr).substr(0, 25)), amount, day};
}

std::vector<TPaymentKey> BatchLines(TStorage& storage, int32_t batchNbr) {
  auto query = storage.GetNewQuery();
  query->SetSql("select PARCELNBR, TENDERED, DATEPAID from EPAYMENTS where BATCHNBR = :BATCHNBR");
  query->ParamByName("BATCHNBR").SetInt32(batchNbr);
  std::vector<TPaymentKey> lines;
  for (query->Execute(); !query->Eof(); query->Next())
    lines.push_back(KeyOf(query->Fields(0).AsString(), query->Fields(1).AsCurrency(),
                          query->Fields(2).IsNull() ? 0 : query->Fields(2).AsDateTime()));
  query->Close();
  // Sorting both sides makes the plain comparison of the lists independent of line order while
  // still counting repeats: two equal payments match only two equal rows.
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace

std::vector<TEPayMatchingBatch> BatchesMatchingFile(TStorage& storage, const TEPaymentFile& file,
                                                    const std::string& agentCode) {
  std::vector<TPaymentKey> payments;
  Currency total;
  for (const TStagedEPayment& payment : file.Payments) {
    payments.push_back(KeyOf(payment.ParcelNbr, payment.Amount, payment.PaymentDate));
    total += payment.Amount;
  }
  // Must be the same order as in BatchLines, or equal sets of payments would compare as different.
  std::sort(payments.begin(), payments.end());
  // Only a batch of as many lines and the same total is compared line by line.
  auto query = storage.GetNewQuery();
  // Count and total are tested in the query so that few batches need their lines read. The
  // coalesce gives a batch without lines a total of 0 instead of null. The last column takes one
  // user name, the smallest, from the batch's receipts that are neither voided nor reversals of
  // another.
  query->SetSql(
      "select B.BATCHNBR, B.BATCHSTATUS, B.DATEIMPORTED, B.IMPORTEDBY, B.DATEPOSTED, "
      "(select min(R.LASTEDITUSER) from EPAYMENTS E join TAXRECEIPTINFO I on I.EPAYMENTRECORDID = E.RECORDID "
      "join QV_JXTAXRECEIPTS R on R.TAXRECEIPTID = I.TAXRECEIPTID where E.BATCHNBR = B.BATCHNBR and "
      "R.HASBEENVOIDEDYN = 'N' and I.REVERSESTAXRECEIPTID is null) "
      "from QV_EPAYMENTBATCH B where B.AGENTCODE = :AGENTCODE and "
      "(select count(*) from EPAYMENTS E where E.BATCHNBR = B.BATCHNBR) = :LINES and "
      "(select coalesce(sum(E.TENDERED), 0) from EPAYMENTS E where E.BATCHNBR = B.BATCHNBR) = :TOTAL "
      "order by B.BATCHNBR");
  query->ParamByName("AGENTCODE").SetString(agentCode);
  query->ParamByName("LINES").SetInt32(static_cast<int32_t>(payments.size()));
  query->ParamByName("TOTAL").SetCurrency(total);
  std::vector<TEPayMatchingBatch> candidates;
  for (query->Execute(); !query->Eof(); query->Next()) {
    TEPayMatchingBatch batch;
    batch.BatchNbr = query->Fields(0).AsInteger();
    batch.Posted = Trim(query->Fields(1).AsString()) == "P";
    batch.DateImported = query->Fields(2).AsDateTime();
    batch.ImportedBy = Trim(query->Fields(3).AsString());
    batch.DatePosted = query->Fields(4).AsDateTime();
    batch.PostedBy = Trim(query->Fields(5).AsString());
    candidates.push_back(std::move(batch));
  }
  // The candidates are gathered first, so this query is closed before BatchLines runs one for each
  // batch.
  query->Close();
  std::vector<TEPayMatchingBatch> matching;
  for (TEPayMatchingBatch& batch : candidates)
    if (BatchLines(storage, batch.BatchNbr) == payments) matching.push_back(std::move(batch));
  return matching;
}

void AddImportAgent(TStorage& storage, const std::string& agentCode) {
  // Its own transaction makes the row committed and visible to others before the import begins.
  // With nowait, a conflict with another writer fails at once instead of waiting.
  db::Transaction transaction(storage.Database());
  transaction.SetParams({"read_committed", "rec_version", "nowait", "write"});
  transaction.Start();
  db::Statement add(storage.Database(), "execute procedure TAX_EPAYMENT_IMPORTS.ADD_AGENT(:AGENTCODE)", &transaction);
  add.ParamByName("AGENTCODE").SetString(agentCode);
  add.Execute();
  add.Close();
  transaction.Commit();
}

// Tries to take the hold until it succeeds, a wait runs into the lock timeout or the time for
// retries is over. Call it before the transaction carries any work, since a retry starts it anew.
void HoldAgentImports(TStorage& storage, const std::string& agentCode) {
  using Clock = std::chrono::steady_clock;
  const auto timeout = db::DefaultLockTimeout();
  // Bounds the retries together, not the single wait. With a timeout of 10 seconds, a first try
  // that fails after 3 is repeated; a second that then waits 10 more ends in the refusal, 13
  // seconds after the start.
  const auto until = Clock::now() + timeout;
  for (;;) {
    const auto asked = Clock::now();
    try {
      auto hold = storage.GetNewQuery();
      hold->SetSql("execute procedure TAX_EPAYMENT_IMPORTS.HOLD(:AGENTCODE, :WORKSTATION, :PROCESSID)");
      hold->ParamByName("AGENTCODE").SetString(agentCode);
      hold->ParamByName("WORKSTATION").SetString(WorkstationName().substr(0, 255));
      hold->ParamByName("PROCESSID").SetInt32(static_cast<int32_t>(getpid()));
      hold->Execute();
      hold->Close();
      return;
    } catch (const db::EDatabaseError& error) {
      // Only the busy exception means another import holds the agent; other database errors go to
      // the caller unchanged.
      if (!error.IsException("E_EPAYMENT_IMPORT_BUSY")) throw;
      // The engine counts its timeout in whole seconds: a wait within a
      // second of it was the timeout, the holder still holding.
      const bool timedOut = Clock::now() - asked >= timeout - std::chrono::seconds(1);
      // The text raised in the database becomes the message of the refusal.
      if (timedOut || Clock::now() >= until) throw EVNSBRException(Trim(error.ExceptionMessage()));
      storage.StartProcedures();
    }
  }
}

std::string RepeatedFileQuestion(const std::vector<TEPayMatchingBatch>& batches, const std::string& fileName) {
  // An unknown user leaves the words out, as in "batch 41, imported 02/10/2025, not yet posted".
  const auto by = [](const std::string& user) { return user.empty() ? std::string() : " by " + user; };
  std::string text = "The payments of \"" + std::filesystem::path(fileName).filename().string() +
                     "\" are those of an e-payment batch of this agent already taken:\n";
  for (const TEPayMatchingBatch& batch : batches) {
    text += "batch " + std::to_string(batch.BatchNbr) + ", ";
    text += batch.Posted ? "posted " + DateToString(batch.DatePosted) + by(batch.PostedBy)
                         : "imported " + DateToString(batch.DateImported) + by(batch.ImportedBy) + ", not yet posted";
    text += "\n";
  }
  return text + "\nImporting the file again pays each of its lines a second time. Import it as a new batch anyway?";
}

void ConfirmFileNotImportedBefore(TStorage& storage, const TEPaymentFile& file, const std::string& fileName,
                                  const std::string& agentCode) {
  const std::vector<TEPayMatchingBatch> batches = BatchesMatchingFile(storage, file, agentCode);
  if (batches.empty()) return;
  TMessageDialogRequest question;
  question.Message = RepeatedFileQuestion(batches, fileName);
  question.DialogType = mtWarning;
  question.Buttons = TMsgDlgButtons{mbYes, mbNo};
  // Return stops: the file is taken twice only by choice.
  question.DefaultButton = mbNo;
  // Every answer but Yes stops the import, also closing the dialog without a choice.
  if (DialogService().ShowMessageDialog(question).Result != mrYes) throw EAbort();
}
