#pragma once

#include <stdexcept>
#include <string>

// A file, folder, shell or system check that failed; the message is for the user.
class EQorFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
