#pragma once

#include "data/storage/storage_core.h"

// A nested frame of the model heap for the life of a scope: what the finders
// hand out inside it is freed when the scope ends, also on an error. Copy out
// whatever is needed of those rows before the scope ends.
class TModelFrame {
 public:
  explicit TModelFrame(TStorageCore& storage) : storage_(storage) { storage_.PushModels(); }
  ~TModelFrame() { storage_.PopModels(); }
  TModelFrame(const TModelFrame&) = delete;
  TModelFrame& operator=(const TModelFrame&) = delete;

 private:
  TStorageCore& storage_;
};
