#pragma once

#include <stdexcept>

// The root of every business-rule error: shown to the user, never logged.
class EVNSBRException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failed check of a business-rules object or of a screen's own field check;
// the message is the validation line as it was collected.
class EValidationException : public EVNSBRException {
 public:
  using EVNSBRException::EVNSBRException;
};
