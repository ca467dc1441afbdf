#pragma once

#include <exception>

// The silent abort: ends an operation without any message for the user.
class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};
