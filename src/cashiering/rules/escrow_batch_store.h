#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

// One imported batch as the batch list shows it.
struct TEscrowBatchListRow {
  int32_t BatchNbr = 0;
  TDateTime DateImported = 0;
  std::string Status;
  int32_t NbrOfParcels = 0;
  Currency TotalReceived;
  std::string ImportedBy;
  std::string FileNamePath;
  // The agent's payment method; 0 when the agent is not found.
  int32_t PaymentMethodID = 0;
};

// The batches of the period and agent, newest first; `status` "A" is every
// batch, "P" or "U" only those. Nothing when either is blank.
std::vector<TEscrowBatchListRow> ReadEscrowBatches(const std::string& taxPeriod, const std::string& agentCode,
                                                   const std::string& status);
// Deletes the batch's e-payment rows and then the batch in one transaction;
// receipts posted from it stay. A batch held at another workstation (loaded
// for posting there) is refused with EVNSBRException naming it.
void DeleteEscrowBatch(const std::string& taxPeriod, const std::string& agentCode, int32_t batchNbr);
