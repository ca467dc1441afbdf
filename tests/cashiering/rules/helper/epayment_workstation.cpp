// One workstation's Post E-Payments on a batch, in a process of its own:
//   epayment_workstation DATABASE USER PASSWORD PERIOD AGENT BATCH
// Opens the program's storage on DATABASE, waits for a line on standard
// input (so that several start at once; "." says it is ready), loads the batch of an agent paying
// against the batch and posts it. Writes "P" and the receipt count when it
// posted, "R" and the clerk's message when the load or the posting was
// refused, "E" and the message on any other error.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "cashiering/rules/escrow_batch_posting.h"
#include "cashiering/rules/escrow_payment_loader.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/db/database.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"

namespace {

int Run(char** argv) {
  const std::string database = argv[1];
  StartStorageUnit();
  TStorage& storage = *Storage();
  storage.Database().SetDatabaseName(database);
  storage.Database().SetParam("user_name", argv[2]);
  storage.Database().SetParam("password", argv[3]);
  storage.Open();
  RegisterTaxRulesRowClasses(storage);
  UserOptionsFile = std::make_unique<TMavrelIniFile>("/dev/null", "Usr");
  auto rights = std::make_unique<TQorIbxAuthDataModule>(storage.Database(), "qv");
  QorIbxAuthDataModule = rights.get();

  std::fputs(".", stdout);
  std::fflush(stdout);
  std::string go;
  std::getline(std::cin, go);
  TEscrowLoadRequest request;
  request.TaxPeriod = argv[4];
  request.AgentCode = argv[5];
  request.BatchNbr = std::stoi(argv[6]);
  request.PaymentMethodID = 4;
  request.RefundPerBill = false;
  request.AgentNameAddress = request.AgentCode;
  TQVTaxReceiptPayments payList;
  payList.SetMode(3);
  TEscrowPaymentLoader loader;
  std::string outcome;
  if (!loader.Load(payList, request)) {
    outcome = "R" + loader.BatchError;
  } else {
    for (const TEscrowMessageRow& row : loader.Messages)
      if (row.Message.starts_with("ERROR:")) outcome = "E" + row.ParcelNbr + " " + row.Message;
    if (outcome.empty()) {
      TEscrowBatchHeader batch;
      batch.BatchNbr = request.BatchNbr;
      batch.NbrOfParcels = payList.GetCount();
      try {
        PostEscrowBatch(payList, batch, request.TaxPeriod, request.AgentCode, &loader.Claim);
        outcome = "P" + std::to_string(batch.NbrOfParcels);
      } catch (const EVNSBRException& error) {
        outcome = std::string("R") + error.what();
      }
    }
  }
  std::fputs(outcome.c_str(), stdout);
  QorIbxAuthDataModule = nullptr;
  rights.reset();
  storage.Close();
  EndStorageUnit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) return 2;
  try {
    return Run(argv);
  } catch (const std::exception& error) {
    std::printf("E%s", error.what());
    return 1;
  }
}
