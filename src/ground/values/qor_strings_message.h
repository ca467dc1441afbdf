#pragma once

#include <string>
#include <string_view>
#include <vector>

// Fills a message pattern: "%1" is the first argument, "%2" the second and so
// on up to "%99" (two digits are read when present); "%%" gives "%". An
// insert without an argument and any other "%" are kept as they are; line
// breaks are kept.
std::string FormatStringMessage(std::string_view pattern, const std::vector<std::string>& args);
