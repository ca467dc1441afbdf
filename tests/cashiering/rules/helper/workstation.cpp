// One workstation of a county office, in a process of its own, for the tests
// of several workstations on one database:
//   workstation hold DATABASE USER PASSWORD SQL
//     runs SQL in a write and holds it: "." once done; rolls it back when
//     standard input ends.
//   workstation pay DATABASE USER PASSWORD HOLD PARCEL...
//     posts a pay list of the parcels' W24 bills on 02/10/2025; with HOLD
//     "hold" it writes "." once the receipts are written and commits them
//     only when a line comes on standard input. Writes "P" and the receipt
//     numbers, or "R" and the clerk's refusal.
//   workstation batch DATABASE USER PASSWORD PERIOD AGENT BATCH MODE
//     loads the batch of an agent paying against the batch and posts it. With
//     MODE "post" it writes "." and waits for a line before the load (so that
//     several start at once); with "hold" it loads, writes "." and posts
//     only when a line comes (standard input ending releases the batch).
//     Writes "P" and the receipt count, or "R" and the clerk's refusal.
//   workstation import DATABASE USER PASSWORD FILE AGENT FORMAT ANSWER
//     imports the agent's payment file for W24 as a new batch, each question
//     answered by its default button ("default") or by Yes ("yes"); with
//     "hold" by Yes once a line comes, "." written at the first question;
//     with "dates" by Yes but the one naming a batch already taken, by its
//     default. Writes "Q", the question and a line end for each question,
//     then "I" and the new batch's number, "S" when the question stopped
//     the import, or "R" and the clerk's refusal.
// Any other error: "E" and its message. TAX_TEST_LOCK_TIMEOUT, when set, is
// the lock timeout in seconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cashiering/rules/epayment_business_rules.h"
#include "cashiering/rules/escrow_batch_posting.h"
#include "cashiering/rules/escrow_payment_loader.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/dialog_service.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/tdatetime.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "workstation_session.h"

namespace {

void Say(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

// A line from standard input; false when it has ended.
bool AwaitLine() {
  std::string line;
  return static_cast<bool>(std::getline(std::cin, line));
}

std::string Hold(TStorage& storage, const std::string& sql) {
  db::Transaction transaction(storage.Database());
  transaction.SetAutoStopAction(db::TransactionAction::None);
  db::Statement statement(storage.Database(), &transaction);
  statement.ExecuteText(sql);
  Say(".");
  while (AwaitLine()) {
  }
  transaction.Rollback();
  return "R";
}

std::string Pay(TStorage& storage, bool hold, const std::vector<std::string>& parcels) {
  storage.SetTestDate(EncodeDate(2025, 2, 10));
  TQVTaxReceiptPayments payList;
  payList.SetMode(1);
  for (const std::string& parcel : parcels) {
    bool already = false;
    payList.AddPayment(parcel, "W24", already);
  }
  try {
    if (hold) {
      TProcedureWork work(storage, true);
      payList.CommitPayments(false);
      Say(".");
      AwaitLine();
      work.Apply();
    } else {
      payList.CommitPayments();
    }
  } catch (const EVNSBRException& refusal) {
    return std::string("R") + refusal.what();
  }
  const std::string ids = payList.GetReceiptIDs();
  if (ids.empty()) return "P";
  auto query = storage.GetNewQuery();
  query->SetSql(
      "select list(UIRECEIPTNBR, ' ') from (select UIRECEIPTNBR from QV_JXTAXRECEIPTS where TAXRECEIPTID "
      "in (" +
      ids + ") order by UIRECEIPTNBR)");
  query->Execute();
  const std::string numbers = query->Fields(0).AsString();
  query->Close();
  return "P" + numbers;
}

std::string Batch(char** argv) {
  TEscrowLoadRequest request;
  request.TaxPeriod = argv[5];
  request.AgentCode = argv[6];
  request.BatchNbr = std::stoi(argv[7]);
  request.PaymentMethodID = 4;
  request.RefundPerBill = false;
  request.AgentNameAddress = request.AgentCode;
  const bool hold = std::string(argv[8]) == "hold";
  if (!hold) {
    Say(".");
    AwaitLine();
  }
  TQVTaxReceiptPayments payList;
  payList.SetMode(3);
  TEscrowPaymentLoader loader;
  if (!loader.Load(payList, request)) return "R" + loader.BatchError;
  for (const TEscrowMessageRow& row : loader.Messages)
    if (row.Message.starts_with("ERROR:")) return "E" + row.ParcelNbr + " " + row.Message;
  if (hold) {
    Say(".");
    if (!AwaitLine()) return "L";
  }
  TEscrowBatchHeader batch;
  batch.BatchNbr = request.BatchNbr;
  batch.NbrOfParcels = payList.GetCount();
  try {
    PostEscrowBatch(payList, batch, request.TaxPeriod, request.AgentCode, &loader);
  } catch (const EVNSBRException& error) {
    return std::string("R") + error.what();
  }
  return "P" + std::to_string(batch.NbrOfParcels);
}

// The clerk at the helper's workstation: says each question and answers it
// with its default button, or with Yes.
class TAnsweringClerk : public IDialogService {
 public:
  explicit TAnsweringClerk(std::string answer) : FAnswer(std::move(answer)) {}
  TMessageDialogAnswer ShowMessageDialog(const TMessageDialogRequest& request) override {
    if (FAnswer == "hold" && !FHeld) {
      FHeld = true;
      Say(".");
      AwaitLine();
    }
    Say("Q" + request.Message + "\n");
    if (FAnswer == "yes" || FAnswer == "hold") return {mrYes};
    if (FAnswer == "dates" && request.Message.find("already taken") == std::string::npos) return {mrYes};
    switch (request.DefaultButton.value_or(mbOK)) {
      case mbYes:
        return {mrYes};
      case mbNo:
        return {mrNo};
      case mbCancel:
        return {mrCancel};
      default:
        return {mrOk};
    }
  }
  TInputBoxAnswer ShowInputBox(const TInputBoxRequest&) override { throw std::logic_error("an input box"); }
  TInputQueryAnswer ShowInputQuery(const TInputQueryRequest&) override { throw std::logic_error("an input query"); }
  std::string ShowFolderBrowser(const TFolderBrowserRequest&) override { throw std::logic_error("a folder"); }

 private:
  std::string FAnswer;
  bool FHeld = false;
};

std::string Import(char** argv) {
  TAnsweringClerk clerk(argv[8]);
  IDialogService* previous = SetDialogService(&clerk);
  std::string outcome;
  try {
    TEPaymentsBusinessRules rules;
    outcome = "I" + std::to_string(rules.ImportFileAsNewBatch(argv[5], "W24", argv[6], std::stoi(argv[7])));
  } catch (const EAbort&) {
    outcome = "S";
  } catch (const EVNSBRException& refusal) {
    outcome = std::string("R") + refusal.what();
  }
  SetDialogService(previous);
  return outcome;
}

int Run(int argc, char** argv) {
  if (const char* timeout = std::getenv("TAX_TEST_LOCK_TIMEOUT"))
    db::SetDefaultLockTimeout(std::chrono::seconds(std::stoi(timeout)));
  const std::string verb = argv[1];
  std::unique_ptr<TQorIbxAuthDataModule> rights = OpenWorkstation(argv[2], argv[3], argv[4]);
  TStorage& storage = *Storage();

  std::string outcome;
  if (verb == "hold" && argc == 6) {
    outcome = Hold(storage, argv[5]);
  } else if (verb == "pay" && argc >= 7) {
    outcome = Pay(storage, std::string(argv[5]) == "hold", std::vector<std::string>(argv + 6, argv + argc));
  } else if (verb == "batch" && argc == 9) {
    outcome = Batch(argv);
  } else if (verb == "import" && argc == 9) {
    outcome = Import(argv);
  } else {
    outcome = "Eunknown command";
  }
  Say(outcome);
  CloseWorkstation(std::move(rights));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    std::printf("E%s", error.what());
    std::fflush(stdout);
    return 1;
  }
}
