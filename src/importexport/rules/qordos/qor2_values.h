#pragma once

#include <stdexcept>
#include <string>

#include "ground/values/tdatetime.h"

// A Y/N flag of the former system's files that is neither Y, N nor blank.
class EIllegalYNValue : public std::runtime_error {
 public:
  EIllegalYNValue() : std::runtime_error("Illegal YN Field Value") {}
};

// A date written with a month name ("15 JAN 2009"); NullDate when it does not read.
TDateTime GetQORDate(const std::string& text);
// The default for an empty or single-blank value; else the value in upper
// case when it begins with "Y", "N" or a blank. Raises EIllegalYNValue otherwise.
std::string ForceYN(const std::string& value, const std::string& defaultValue);
// Appends name=value/ (both trimmed) to the slash list when the value is not blank.
void AddCode(std::string& list, const std::string& name, const std::string& value);
// The trimmed text when it reads as a non-zero integer, else "0".
std::string NonZeroIntegerText(const std::string& text);
