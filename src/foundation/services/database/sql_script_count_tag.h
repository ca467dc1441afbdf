#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/services/database/sql_script.h"

// The count tag line closes a counted script: "--++QORSCMLC+", the number of
// statements, "-" and a check value. The check value is a 64-bit FNV-1a hash
// of the statements' texts in 16 lower-case hex digits, so a tag is trusted
// only while the statements it counted are unchanged.

inline constexpr const char* ScriptCountTagPrefix = "--++QORSCMLC+";

// The check value of a script's statements.
std::string ScriptCheckValue(const std::vector<TSqlScriptStatement>& statements);

// "--++QORSCMLC+<count>-<check>" (no line break).
std::string FormatScriptCountTag(int count, const std::string& check);

// Reads a trimmed line as a count tag; nothing when it is none. A count that
// is no number reads as 0.
std::optional<TSqlScriptCountTag> ParseScriptCountTag(const std::string& line);

// The tagged count when the tag's count and check match the statements, else 0.
int TrustedTaggedCount(const TSqlScript& script);

// Appends CRLF, the tag line and CRLF to the file. Returns false (and writes
// nothing) when the count is 0 or the file cannot be written.
bool AppendScriptCountTag(const std::string& fileName, int count, const std::string& check);
