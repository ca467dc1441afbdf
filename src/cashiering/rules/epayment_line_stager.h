#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cashiering/rules/epayment_file_reader.h"

class TStorage;

namespace db {
class Statement;
}

// Stores the payments of a file as e-payment rows of a batch: the lines are
// staged in the engine through one prepared insert and stored a chunk at a
// time by one call, which looks up the chunk's bills together. Rows take the
// order the lines are added in; a parcel met again in the batch is marked a
// duplicate as when the lines were stored one by one. Runs in the caller's
// transaction.
class TEPaymentLineStager {
 public:
  static constexpr int ChunkLines = 2000;

  TEPaymentLineStager(TStorage& storage, const std::string& taxPeriod, int32_t batchNbr, const std::string& agentCode,
                      const std::string& canViewSecuredName);
  ~TEPaymentLineStager();
  TEPaymentLineStager(const TEPaymentLineStager&) = delete;
  TEPaymentLineStager& operator=(const TEPaymentLineStager&) = delete;

  // Stages the line; a full chunk is stored.
  void Add(const TStagedEPayment& payment);
  // Stores the lines staged since the last chunk.
  void Flush();

 private:
  std::unique_ptr<db::Statement> stage_;
  std::unique_ptr<db::Statement> store_;
  int staged_ = 0;
  int stored_ = 0;
};
