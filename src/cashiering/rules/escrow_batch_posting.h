#pragma once

#include <cstdint>
#include <string>

#include "ground/values/tdatetime.h"

class TEscrowPaymentLoader;
class TQVTaxReceiptPayments;

// The batch values the posting keeps as they were imported.
struct TEscrowBatchHeader {
  int32_t BatchNbr = 0;
  int32_t NbrOfParcels = 0;
  TDateTime DateImported = 0;
  std::string ImportedBy;
  std::string FileNamePath;
};

// Marks the batch posted with the pay list's totals, posts the list's
// receipts and writes the loaded lines' outcomes on their rows in one
// transaction: a failure leaves the batch unposted, no receipt and no line
// reading as paid. The batch is taken first through the load's claim (a
// claim of the posting's own without a load) and released once posted. A
// batch posted already, or held by another workstation, is refused with
// EVNSBRException, as is an accounting date out of its window. A line whose
// parcel gets no receipt keeps no outcome. Answers the receipt ids.
std::string PostEscrowBatch(TQVTaxReceiptPayments& payList, const TEscrowBatchHeader& batch,
                            const std::string& taxPeriod, const std::string& agentCode,
                            TEscrowPaymentLoader* loaded = nullptr);

// The receipt ids of the batch's posted rows, each once, joined by ",".
std::string GetPostedReceiptList(const std::string& taxPeriod, const std::string& agentCode, int32_t batchNbr);
