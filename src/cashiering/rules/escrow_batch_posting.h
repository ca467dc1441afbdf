#pragma once

#include <cstdint>
#include <string>

#include "ground/values/tdatetime.h"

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
// receipt. A batch posted already, also one posted at another workstation
// at the same time, is refused with EVNSBRException. Answers the receipt ids.
std::string PostEscrowBatch(TQVTaxReceiptPayments& payList, const TEscrowBatchHeader& batch,
                            const std::string& taxPeriod, const std::string& agentCode);

// The receipt ids of the batch's posted rows, joined by ",".
std::string GetPostedReceiptList(const std::string& taxPeriod, const std::string& agentCode, int32_t batchNbr);
