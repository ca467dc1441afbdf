#pragma once

#include <string>

// The rights report's list text: Items joined by "," are split again at ","
// (blanks before an item skipped), sorted without regard to case with
// repeats (without regard to case) kept once, and joined by ", ".
std::string ListText(const std::string& items);
