#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cashiering/rules/escrow_batch_claim.h"
#include "data/procedures/procedure_results.h"
#include "ground/values/currency.h"

class TQVTaxReceiptPayment;
class TQVTaxReceiptPayments;

// A row of the posting messages: "WARNING:…" or "ERROR:…" under a parcel.
struct TEscrowMessageRow {
  std::string ParcelNbr;
  std::string Message;
};

// What a line's e-payment row keeps of its load: the line's own share of
// the tax, penalty and interest paid and of the over amount, the bill's due
// after the line, and the parcel's shortfall on its last line (the lines of
// a parcel add up to its receipt).
struct TEscrowRowOutcome {
  std::string AfterStatus;
  std::string Comment;
  Currency TaxPaid, AfterDue, Over, Under, Penalty, Interest;
};

// A loaded line's row as read, with its outcome.
struct TEscrowRowWrite {
  TJxRptEpayExecResult Row;
  TEscrowRowOutcome Outcome;
};

// Writes the outcomes on their e-payment rows, in the storage's open work.
void WriteEscrowRowOutcomes(const std::vector<TEscrowRowWrite>& outcomes);

// What the wizard knows of the chosen agent and batch.
struct TEscrowLoadRequest {
  std::string TaxPeriod;
  std::string AgentCode;
  int32_t BatchNbr = 0;
  int32_t PaymentMethodID = 0;
  bool RefundPerBill = false;
  // The agent's name and address, the payer of a batch paid as one amount.
  std::string AgentNameAddress;
  // The first load pays the undated lines as of today and accounts today; a
  // later one keeps the list's dates (the clerk's). A dated line is paid as
  // of its own date either way.
  bool FirstLoad = true;
};

// Loads an imported batch into the pay list for review. The batch is taken
// for this workstation first (Claim, held until posted or released): a batch
// another workstation holds, or one posted already, is refused whole. Then
// each row's bill with the agent's method and its tendered amount, its
// warnings and errors as message rows, and the row's outcome kept for the
// posting (Outcomes): the load writes nothing, so a load never posted,
// closed or killed, leaves no line reading as paid. A row that fails leaves
// nothing in the list; a parcel met twice is one payment of both lines, each
// line's row keeping its own share (TEscrowRowOutcome). Each line's bill is
// paid as of the line's payment date (its interest is its own), or of the
// batch's date without one; a line dated before its roll, or a date the
// list's payoff date could not be, is refused alone, and so is a parcel's
// line dated otherwise than its earlier one. What the
// list received is what its rows tendered.
class TEscrowPaymentLoader {
 public:
  // Called after each row with its number and the row count; true stops.
  using TStepEvent = std::function<bool(int row, int count)>;

  // False when the step event stopped it, or when the batch as a whole was
  // refused (BatchError); the list then keeps the rows loaded so far but is
  // not set up as a batch.
  bool Load(TQVTaxReceiptPayments& payList, const TEscrowLoadRequest& request, const TStepEvent& step = {});

  std::vector<TEscrowMessageRow> Messages;
  // The loaded lines' outcomes, in the order loaded, for the posting.
  std::vector<TEscrowRowWrite> Outcomes;
  // "parcel=tendered" lines for the pay-list report.
  std::vector<std::string> TenderedAmounts;
  Currency TotalTendered;
  // The refusal of the whole batch, empty when none.
  std::string BatchError;
  // This workstation's hold on the loaded batch.
  TEscrowBatchClaim Claim;

 private:
  // The whole load refused: the list emptied, the message shown.
  bool RefuseBatch(TQVTaxReceiptPayments& payList, const std::string& message);
  // Takes a failed row back out of the list: a parcel met again returns to
  // what its earlier lines tendered (true), any other leaves the list.
  bool WithdrawRow(TQVTaxReceiptPayments& payList, TQVTaxReceiptPayment& payment, Currency before, bool refundPerBill,
                   bool again);
  // The parcel's row of `row` is its last loaded line after all: its kept
  // outcome takes the parcel's shortfall, and its warning.
  void EndParcelOn(const TJxRptEpayExecResult& row, TQVTaxReceiptPayment& payment, TEscrowRowOutcome outcome,
                   Currency tendered);
};
