#pragma once

#include <cstdint>
#include <string>

#include "ground/values/tdatetime.h"

class TEscrowBatchClaim;
class TQVTaxReceiptPayments;

// The batch values the posting keeps as they were imported.
struct TEscrowBatchHeader {
  int32_t BatchNbr = 0;
  int32_t NbrOfParcels = 0;
  TDateTime DateImported = 0;
  std::string ImportedBy;
  std::string FileNamePath;
};

// Marks the batch posted with the pay list's totals and posts the list's
// receipts in one transaction: a failure leaves the batch unposted and no
// receipt. The batch is taken first through `claim` (held by the load; a
// claim of the posting's own without one) and released once posted. A batch
// posted already, or held by another workstation, is refused with
// EVNSBRException, as is an accounting date out of its window. A line whose parcel gets no receipt keeps no outcome of
// its load. Answers the receipt ids.
std::string PostEscrowBatch(TQVTaxReceiptPayments& payList, const TEscrowBatchHeader& batch,
                            const std::string& taxPeriod, const std::string& agentCode,
                            TEscrowBatchClaim* claim = nullptr);

// The receipt ids of the batch's posted rows, each once, joined by ",".
std::string GetPostedReceiptList(const std::string& taxPeriod, const std::string& agentCode, int32_t batchNbr);
