#pragma once

#include <string>
#include <string_view>

class TQorStringHolder;

// True when the trimmed code is not empty and holds only the letters A to Z
// and a to z, digits and "_".
bool IsValidCode(std::string_view code);

// Removes every line of the holder whose name (Part "NAME") or value (Part
// "VALUE") equals Text exactly.
void DeleteFromStrHolder(TQorStringHolder& holder, std::string_view text, std::string_view part);

// Whether a group or right code belongs to the program AppCode: its first
// characters, as many as AppCode has, lower-cased, equal it.
bool BelongsToApp(std::string_view code, std::string_view appCode);
