/*
 * Adds readable texts to a collection agent's view row and stores agents after checking them.
 * TViewEpaymentAgent derives its values on each call from the row's file type and payment method
 * id, and publishes them by name through PropTable. TEPaymentAgentBusinessRules takes plain values
 * instead of a row, checks them and passes them to one of two storage procedures.
 */
#include "taxrules/rules/agents/epayment_agent_rules.h"

#include "ground/values/qor_typinfo.h"
#include "ground/values/text_basics.h"
#include "framework/rules/business_rule_errors.h"
#include "data/models/rows/paymentmethods.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/payments/payment_method.h"

const TPropTable& TViewEpaymentAgent::PropTable() const {
  using T = TViewEpaymentAgent;
  // The null setters make these properties read-only. The table is built once and linked to the
  // parent's, so the view's own columns can still be found by name.
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::Integer, &T::GetEPayFileType, nullptr>("EPayFileType"),
      MakeProp<TPropKind::String, &T::GetFileTypeDesc, nullptr>("FileTypeDesc"),
      MakeProp<TPropKind::String, &T::GetPaymentmethoddesc, nullptr>("Paymentmethoddesc"),
  };
  static const TPropTable table("TViewEpaymentAgent", &TCustomViewEpaymentagent::PropTable(), properties);
  return table;
}

int TViewEpaymentAgent::GetEPayFileType() const {
  switch (GetFileType()) {
    case 2:
      return 1;
    case 3:
      return 2;
    // File type 1 lands here with the unknown ones, so a result of 0 does not tell them apart;
    // GetFileTypeDesc does.
    default:
      return 0;
  }
}

std::string TViewEpaymentAgent::GetFileTypeDesc() const {
  switch (GetFileType()) {
    case 1:
      return "Mortgage Escrow";
    case 2:
      return "Lock Box - 3 column";
    case 3:
      return "CSV 3 Column";
    default:
      return {};
  }
}

std::string TViewEpaymentAgent::GetPaymentmethoddesc() const {
  // The shared list is tried first, which saves a query for each agent shown; the database is
  // asked only for a method missing from it.
  if (const TTblPaymentMethod* cached = gPaymentMethods()->FindMethodID(GetPaymentmethodid()))
    return cached->GetPaymentMethodCodeAndDesc();
  const TCustomPaymentmethod* read = RequiredStorage().TCustomPaymentmethod_ByPK(GetPaymentmethodid());
  if (!read) return {};
  // The text is composed by TTblPaymentMethod, so the plain row just read is copied into one
  // first.
  TTblPaymentMethod method;
  method.Assign(*read);
  return method.GetPaymentMethodCodeAndDesc();
}

void TEPaymentAgentBusinessRules::ValidateAndSave(const std::string& agentCode, const std::string& nameLine1,
                                                  const std::string& nameLine2, const std::string& nameLine3,
                                                  const std::string& nameLine4, const std::string& phoneNumber,
                                                  int32_t paymentMethodID, int32_t fileType, bool refundPerBill,
                                                  bool freeModels) {
  // The checks run in this order and the first failure throws, so a caller sees one message at a
  // time. A name line of spaces counts as blank, and ids of 0 or less count as not chosen.
  if (Trim(nameLine1).empty())
    throw EVNSBRException("You must enter at least one name line before you may save this record.");
  if (paymentMethodID <= 0) throw EVNSBRException("You must enter a payment method before you may save this record.");
  if (fileType <= 0) throw EVNSBRException("You must enter a file type before you may save this record.");
  TStorage& storage = RequiredStorage();
  // Opened after the checks, so refused input starts no work. An exception from a procedure leaves
  // before Apply is reached.
  TProcedureWork work(storage, freeModels);
  const std::string refund = refundPerBill ? "Y" : "N";
  const std::string phone = PhoneOrBlank(phoneNumber);
  // A code of only spaces counts as no code and goes to the creating procedure.
  if (!Trim(agentCode).empty())
    storage.EpaymentagentsIu(agentCode, nameLine1, nameLine2, nameLine3, nameLine4, phone, paymentMethodID, fileType,
                             refund);
  else
    storage.EpaymentagentsI(agentCode, nameLine1, nameLine2, nameLine3, nameLine4, phone, paymentMethodID, fileType,
                            refund);
  work.Apply();
}
