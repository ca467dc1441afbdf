#pragma once

#include <stdexcept>
#include <string>

#include "ground/values/assertion_failed.h"
#include "ground/values/string_list.h"

// An error with a line for the user and a technical detail apart from it.
// The message is ShortMessage, two line breaks and DetailText.
class EQorDetailedException : public std::runtime_error {
 public:
  EQorDetailedException(const std::string& shortMessage, const std::string& detailText);

  const std::string& ShortMessage() const { return shortMessage_; }
  const std::string& DetailText() const { return detailText_; }

 private:
  std::string shortMessage_;
  std::string detailText_;
};

// One or more validation errors: a single error is the message itself;
// several are summed up by a short message with the list as the detail.
class EQorSimpleOrDetailException : public std::runtime_error {
 public:
  // Errors is read, not kept. No errors leave every text empty.
  EQorSimpleOrDetailException(const std::string& message, const TStringList& errors);

  const std::string& ShortMessage() const { return shortMessage_; }
  const std::string& DetailText() const { return detailText_; }
  const std::string& FirstError() const { return firstError_; }

 private:
  EQorSimpleOrDetailException(const std::string& message, const std::string& shortMessage,
                              const std::string& detailText, const std::string& firstError);
  static EQorSimpleOrDetailException Build(const std::string& message, const TStringList& errors);

  std::string shortMessage_;
  std::string detailText_;
  std::string firstError_;
};
