#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cashiering/rules/epayment_file_reader.h"
#include "ground/values/tdatetime.h"

class TStorage;

// An e-payment batch of the agent whose lines are a file's payments: the
// same parcels, amounts and payment dates, as many of each.
struct TEPayMatchingBatch {
  int32_t BatchNbr = 0;
  bool Posted = false;
  TDateTime DateImported = 0;
  std::string ImportedBy;
  TDateTime DatePosted = 0;
  // The user whose posting made the batch's receipts; empty when none is known.
  std::string PostedBy;
};

// The agent's batches, imported or posted, whose lines match the file's
// payments, in batch order.
std::vector<TEPayMatchingBatch> BatchesMatchingFile(TStorage& storage, const TEPaymentFile& file,
                                                    const std::string& agentCode);

// The question naming each matching batch, its date and who posted or
// imported it.
std::string RepeatedFileQuestion(const std::vector<TEPayMatchingBatch>& batches, const std::string& fileName);

// Gives the agent its row that imports hold, committed on a transaction of
// its own: made before the import's transaction starts, so that it sees it.
void AddImportAgent(TStorage& storage, const std::string& agentCode);

// Holds the agent's imports for the storage's transaction, from the check
// for a batch already taken to the import's end: another import of the
// agent's file waits for it (the lock timeout), then sees the batch it
// became; still held then, it is refused (EVNSBRException) naming the
// workstation that holds it. A holder that ended while this one waited
// leaves the row to a transaction started anew: nothing was done yet.
void HoldAgentImports(TStorage& storage, const std::string& agentCode);

// Before a file is imported: when its payments match a batch of the agent
// already imported or posted, the clerk is asked, through the dialog service,
// whether to import it again; No, the default, stops the import (EAbort).
void ConfirmFileNotImportedBefore(TStorage& storage, const TEPaymentFile& file, const std::string& fileName,
                                  const std::string& agentCode);
