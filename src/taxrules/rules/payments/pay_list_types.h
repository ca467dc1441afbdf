#pragma once

#include <cstdint>
#include <stdexcept>

#include "framework/rules/business_rule_errors.h"

// A bill cannot be read or added to the pay list.
class EInvalidTaxReceipt : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The batch amount received was written outside a batch mode.
class EPayListException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The clerk answered No before a posting: nothing was posted, the list stays.
class EPostingDeclined : public EVNSBRException {
 public:
  using EVNSBRException::EVNSBRException;
};

// An under-payment larger than the minimum the procedure allows.
class EQVPayAdjustmentError3 : public EVNSBRException {
 public:
  using EVNSBRException::EVNSBRException;
};

// What money received beyond or short of the amount due becomes.
enum class TPayDifferentialType : uint8_t { dtAdjustment, dtChangeReturned, dtRefundDue };

// A set of TPayDifferentialType: bit 0 adjustment, 1 change returned, 2 refund due.
class TPayDifferentialTypes {
 public:
  constexpr TPayDifferentialTypes() = default;
  constexpr bool Contains(TPayDifferentialType type) const { return (bits_ & Bit(type)) != 0; }
  void Include(TPayDifferentialType type) { bits_ = static_cast<uint8_t>(bits_ | Bit(type)); }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr uint8_t Bits() const { return bits_; }
  constexpr bool operator==(const TPayDifferentialTypes&) const = default;

 private:
  static constexpr uint8_t Bit(TPayDifferentialType type) { return static_cast<uint8_t>(1u << static_cast<int>(type)); }
  uint8_t bits_ = 0;
};

// Who filled the pay list: 0 one bill, 1 the cashier's list, 2 a PILT list
// with one amount, 3 an escrow batch paid as one amount, 4 an agent that
// refunds per bill.
namespace pay_list_mode {
constexpr uint8_t OneBill = 0;
constexpr uint8_t Cashier = 1;
constexpr uint8_t PILT = 2;
constexpr uint8_t EscrowBatch = 3;
constexpr uint8_t AgentPerBill = 4;

constexpr bool IsBatch(uint8_t mode) {
  return mode == PILT || mode == EscrowBatch;
}
constexpr bool IsAgent(uint8_t mode) {
  return mode == EscrowBatch || mode == AgentPerBill;
}
}  // namespace pay_list_mode

// The change flags of the pay list's publishers.
namespace pay_list_flag {
constexpr int Amounts = 100;
constexpr int Cashbox = 101;
constexpr int BillSummary = 102;
constexpr int Adjust = 103;
constexpr int Comments = 104;
constexpr int PayerLines = 105;
constexpr int Distribution = 106;
constexpr int FocusCheckAmount = 107;
}  // namespace pay_list_flag
