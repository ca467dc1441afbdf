#pragma once

#include <stdexcept>

// Raised when a routine finds that its own result breaks what it promises.
class EAssertionFailed : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};
