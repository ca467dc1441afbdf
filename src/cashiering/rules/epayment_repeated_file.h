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

// Before a file is imported: when its payments match a batch of the agent
// already imported or posted, the clerk is asked, through the dialog service,
// whether to import it again; No, the default, stops the import (EAbort).
void ConfirmFileNotImportedBefore(TStorage& storage, const TEPaymentFile& file, const std::string& fileName,
                                  const std::string& agentCode);
