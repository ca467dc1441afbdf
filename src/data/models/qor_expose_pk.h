#pragma once

#include <cstdint>

// A row that gives its key as an integer, so that list services can find the
// same row again in a fresh page of rows.
class IQorExposePK {
 public:
  virtual ~IQorExposePK() = default;
  virtual int32_t GetPKValue() const = 0;
};
