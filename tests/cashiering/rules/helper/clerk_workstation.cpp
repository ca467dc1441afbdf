// One clerk's workstation in a process of its own, logged in while an
// administrator changes the clerk's rights:
//   clerk_workstation DATABASE USER PASSWORD
// Opens the program's storage and rights module as USER on DATABASE, writes
// "." when ready, then answers each line of standard input with one line:
//   permits RIGHT    "Y" when the user holds the right, "N" otherwise
//   post PARCEL      pays the parcel's bill of W24 in full at the counter on
//                    02/10/2025: "P" and the receipt's ID
//   void RECEIPT     voids the receipt: "P" and the voiding receipt's ID
//   batch AGENT NBR  loads the agent's e-payment batch into a pay list and
//                    posts it: "P" and the number of receipts
//   edit PARCEL ZONE sets the parcel's zone as the parcel screen saves it: "P"
//   bill PARCEL TAXABLE  sets the taxable value of the parcel's bill of W24 as
//                    the tax bill screen saves it: "P"
//   changed          waits up to 30 seconds for word that the rights were
//                    changed: "Y" when it came, "N" otherwise
//   backup FILE      backs the database up to FILE through the services of
//                    this computer's engine, as SYSDBA: "P"
// A refusal in the clerk's words is "R" and the words, any other error "E"
// and its text; the engine watch's verdict (the program then ends) is "R"
// and its words. TAX_TEST_LOCK_TIMEOUT, when set, is the lock timeout in
// seconds, TAX_TEST_ENGINE_WATCH ("STUCK,DEAD") the engine watch's times.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "cashiering/rules/escrow_batch_posting.h"
#include "cashiering/rules/escrow_payment_loader.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/db/database.h"
#include "ground/db/database_services.h"
#include "ground/db/engine_watch.h"
#include "ground/db/event_dispatcher.h"
#include "ground/db/transaction.h"
#include "ground/values/qor_exceptions.h"
#include "ground/values/tdatetime.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/receipts/tax_receipt.h"
#include "taxrules/rules/receipts/tax_receipt_business_rules.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_business_rules.h"
#include "workstation_session.h"

namespace {

const TDateTime Counter = EncodeDate(2025, 2, 10);

std::string Post(const std::string& parcel) {
  TQVTaxReceiptPayments payList;
  payList.SetMode(1);
  payList.SetPayoffDate(Counter);
  payList.SetAccountingDate(Counter);
  bool already = false;
  if (!payList.AddPayment(parcel, "W24", already)) return "E" + parcel + " was not added";
  payList.CommitPayments();
  return "P" + payList.GetReceiptIDs();
}

std::string Void(int32_t receiptID) {
  TStorage& storage = *Storage();
  storage.ClearModels();
  auto* receipt = dynamic_cast<TTaxReceipt*>(storage.TQvJxtaxreceipts_ByPK(receiptID));
  if (!receipt) return "Eno receipt " + std::to_string(receiptID);
  TTaxReceiptBusinessRules rules(receipt);
  return "P" + std::to_string(rules.VoidReceipt("Taken back", "A   Clerk error", Counter));
}

std::string Batch(const std::string& agent, int32_t batchNbr) {
  TEscrowLoadRequest request;
  request.TaxPeriod = "W24";
  request.AgentCode = agent;
  request.BatchNbr = batchNbr;
  request.PaymentMethodID = 4;
  request.RefundPerBill = false;
  request.AgentNameAddress = agent;
  TQVTaxReceiptPayments payList;
  payList.SetMode(3);
  payList.SetPayoffDate(Counter);
  payList.SetAccountingDate(Counter);
  TEscrowPaymentLoader loader;
  if (!loader.Load(payList, request)) return "R" + loader.BatchError;
  for (const TEscrowMessageRow& row : loader.Messages)
    if (row.Message.starts_with("ERROR:")) return "R" + row.Message;
  TEscrowBatchHeader batch;
  batch.BatchNbr = batchNbr;
  batch.NbrOfParcels = payList.GetCount();
  PostEscrowBatch(payList, batch, request.TaxPeriod, agent, &loader);
  return "P" + std::to_string(batch.NbrOfParcels);
}

std::string Edit(const std::string& parcelNbr, const std::string& zone) {
  TStorage& storage = *Storage();
  storage.ClearModels();
  storage.StartUpdates();
  TTblParcel* parcel = TTblParcel_ByPK(parcelNbr);
  if (!parcel) {
    storage.CancelUpdates();
    return "Eno parcel " + parcelNbr;
  }
  parcel->SetZone(zone);
  storage.ApplyUpdates();
  return "P";
}

std::string EditBill(const std::string& parcelNbr, int64_t taxable) {
  TStorage& storage = *Storage();
  storage.ClearModels();
  auto query = storage.GetNewQuery();
  query->SetSql("select TAXBILLID from TAXBILLS where PARCELNBR = :PARCELNBR and TAXPERIOD = 'W24'");
  query->ParamByName("PARCELNBR").SetString(parcelNbr);
  query->Execute();
  const int32_t billID = query->Eof() ? 0 : query->Fields(0).AsInteger();
  query->Close();
  auto* bill = dynamic_cast<TQVTaxBill*>(storage.TViewTaxbillsDenials_ByPK(billID));
  if (!bill) return "Eno bill of " + parcelNbr;
  TQVTaxBillBusinessRules edit(bill);
  edit.OnAskQuestion = [](TQORCustomBusinessRules&, const std::string&, TMsgDlgButtons, int& answer) {
    answer = mrYes;
  };
  edit.BeginEdit();
  bill->BO_SetTaxableCurrent(taxable);
  edit.Commit();
  return "P";
}

std::string DatabaseName;

std::string Backup(const std::string& file) {
  db::ServiceLogin login;
  db::DatabaseServices(login).Backup(DatabaseName, file);
  return "P";
}

bool AwaitRightsChanged(const bool& changed) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!changed && std::chrono::steady_clock::now() < until) {
    db::MainDispatcher().WaitForPending(std::chrono::milliseconds(100));
    db::MainDispatcher().DispatchPending();
  }
  return changed;
}

std::string Answer(const std::string& line, TQorIbxAuthDataModule& rights, const bool& changed) {
  std::istringstream words(line);
  std::string command, first, second;
  words >> command >> first >> second;
  try {
    if (command == "permits") return rights.Permits(first) ? "Y" : "N";
    if (command == "post") return Post(first);
    if (command == "void") return Void(std::stoi(first));
    if (command == "batch") return Batch(first, std::stoi(second));
    if (command == "edit") return Edit(first, second);
    if (command == "bill") return EditBill(first, std::stoll(second));
    if (command == "changed") return AwaitRightsChanged(changed) ? "Y" : "N";
    if (command == "backup") return Backup(first);
    return "Eunknown command " + command;
  } catch (const EVNSBRException& error) {
    return std::string("R") + error.what();
  } catch (const EQorDetailedException& error) {
    return "R" + error.ShortMessage();
  } catch (const std::exception& error) {
    return std::string("E") + error.what();
  }
}

int Run(char** argv) {
  if (const char* timeout = std::getenv("TAX_TEST_LOCK_TIMEOUT"))
    db::SetDefaultLockTimeout(std::chrono::seconds(std::stoi(timeout)));
  if (const char* watch = std::getenv("TAX_TEST_ENGINE_WATCH")) {
    const std::string times = watch;
    db::SetEngineWatchTimes(
        {std::chrono::seconds(std::stoi(times)), std::chrono::seconds(std::stoi(times.substr(times.find(',') + 1)))});
  }
  // The engine watch's verdict is the program's last answer.
  db::SetEngineStuckHandler([](const std::string& text) { std::cout << "R" << text << std::endl; });
  DatabaseName = argv[1];
  std::unique_ptr<TQorIbxAuthDataModule> rights = OpenWorkstation(argv[1], argv[2], argv[3]);
  Storage()->SetTestDate(Counter);
  bool changed = false;
  rights->SetOnRightsChanged([&changed] { changed = true; });

  std::cout << "." << std::endl;
  // Word of a change reaches the rights only when asked for ("changed"), so
  // that a write may race it.
  for (std::string line; std::getline(std::cin, line);) {
    std::string answer = Answer(line, *rights, changed);
    for (char& c : answer)
      if (c == '\n') c = ' ';
    std::cout << answer << std::endl;
  }
  CloseWorkstation(std::move(rights));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  try {
    return Run(argv);
  } catch (const std::exception& error) {
    std::cout << "E" << error.what() << std::endl;
    return 1;
  }
}
