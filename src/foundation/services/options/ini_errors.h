#pragma once

#include <stdexcept>
#include <string>

// An option file or an upgrade script that cannot be read or written; the
// message names the file (and the line where there is one).
class EIniFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
