#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/models/views/view_epaymentagents.h"
#include "taxrules/rules/base/qv_business_rules.h"

// A collection agent (a VIEW_EPAYMENTAGENTS row) with its file format and
// payment method texts.
class TViewEpaymentAgent : public TCustomViewEpaymentagent {
 public:
  const TPropTable& PropTable() const override;

  // FILETYPE 2 gives 1, 3 gives 2, any other 0.
  int GetEPayFileType() const;
  // "Mortgage Escrow", "Lock Box - 3 column" or "CSV 3 Column" for 1 to 3;
  // empty otherwise.
  std::string GetFileTypeDesc() const;
  // The method's code and description; empty when it is not found.
  std::string GetPaymentmethoddesc() const;
};

// Checks and stores one agent through its procedures.
class TEPaymentAgentBusinessRules : public TQVBusinessRules {
 public:
  TEPaymentAgentBusinessRules() : TQVBusinessRules(nullptr) {}
  // Rules without a model, the only way they are made.
  static std::unique_ptr<TEPaymentAgentBusinessRules> CreateEmpty() {
    return std::make_unique<TEPaymentAgentBusinessRules>();
  }

  // Refuses a blank first name line, a missing payment method or file
  // type before anything is written; then updates the agent (a code given)
  // or creates it, in one transaction applied whole or cancelled whole.
  void ValidateAndSave(const std::string& agentCode, const std::string& nameLine1, const std::string& nameLine2,
                       const std::string& nameLine3, const std::string& nameLine4, const std::string& phoneNumber,
                       int32_t paymentMethodID, int32_t fileType, bool refundPerBill, bool freeModels);
};
