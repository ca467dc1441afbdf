#pragma once

#include <string>

// The text without its trailing blanks and control characters.
std::string RightTrimmed(std::string text);
