#pragma once

#include <optional>
#include <string>

// What a screen keeps of the clerk's choices for the next time it opens,
// while the program runs on the same database: texts kept under the
// screen's name and the open database's, gone when the program ends.
// Without an open database nothing is kept or recalled.
std::optional<std::string> RecalledChoices(const std::string& screen);
void RememberChoices(const std::string& screen, const std::string& text);
