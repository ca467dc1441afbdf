/*
 * Builds the closing tag of a counted script and checks it on reading. ScriptCheckValue hashes the
 * parsed statements, FormatScriptCountTag joins count and hash into one line, and
 * AppendScriptCountTag puts that line at the end of the file. On the way back, ParseScriptCountTag
 * splits the line and TrustedTaggedCount hashes the statements again to compare. A change to what
 * is hashed, or in which order, makes tags already written stop matching.
 */
#include "foundation/services/database/sql_script_count_tag.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

constexpr uint64_t FnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr uint64_t FnvPrime = 0x100000001b3ULL;

void HashBytes(uint64_t& hash, const std::string& bytes) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= FnvPrime;
  }
}

// A number made of decimal digits only; 0 otherwise.
int ParseCount(const std::string& text) {
  // from_chars takes a leading minus, stops at the first other character and reports overflow. So
  // "12" gives 12, while "12a", "-5", an empty text and a number too large for int all give 0.
  int value = 0;
  const auto* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  return (error == std::errc{} && ptr == end && value > 0) ? value : 0;
}

}  // namespace

std::string ScriptCheckValue(const std::vector<TSqlScriptStatement>& statements) {
  uint64_t hash = FnvOffsetBasis;
  for (const auto& statement : statements) {
    // The marker byte and the separators keep loop queries and statement
    // boundaries part of what is hashed.
    if (statement.HasLoopQuery) HashBytes(hash, "?" + statement.LoopQuery + '\n');
    HashBytes(hash, statement.Body);
    // Built by count because the literal "\0" would convert to an empty string and add nothing to
    // the hash.
    HashBytes(hash, std::string(1, '\0'));
  }
  char text[17];
  static const char Digits[] = "0123456789abcdef";
  // Digits are filled from the right, lowest four bits first, so leading zeros stay: 0x2f ends in
  // "2f" after fourteen zeros.
  for (int i = 15; i >= 0; --i, hash >>= 4) text[i] = Digits[hash & 0xF];
  text[16] = '\0';
  return text;
}

std::string FormatScriptCountTag(int count, const std::string& check) {
  return std::string(ScriptCountTagPrefix) + std::to_string(count) + "-" + check;
}

std::optional<TSqlScriptCountTag> ParseScriptCountTag(const std::string& line) {
  const size_t prefixLength = std::strlen(ScriptCountTagPrefix);
  if (line.compare(0, prefixLength, ScriptCountTagPrefix) != 0) return std::nullopt;
  const std::string rest = line.substr(prefixLength, 99);
  // The first dash ends the count: "12-00ab" gives count 12 and check "00ab".
  const auto dash = rest.find('-');
  if (dash == std::string::npos) return std::nullopt;
  TSqlScriptCountTag tag;
  tag.Count = ParseCount(rest.substr(0, dash));
  tag.Check = rest.substr(dash + 1, 99);
  return tag;
}

int TrustedTaggedCount(const TSqlScript& script) {
  if (!script.Tag || script.Tag->Count <= 0) return 0;
  const int counted = static_cast<int>(script.Statements.size());
  if (script.Tag->Count != counted || script.Tag->Check != ScriptCheckValue(script.Statements)) return 0;
  return script.Tag->Count;
}

bool AppendScriptCountTag(const std::string& fileName, int count, const std::string& check) {
  if (count <= 0) return false;
  std::ofstream output(fileName, std::ios::binary | std::ios::app);
  if (!output) return false;
  // The leading CRLF puts the tag on its own line even when the file ends without a line break.
  output << "\r\n" << FormatScriptCountTag(count, check) << "\r\n";
  // Flushing here lets a failed write show in the result instead of passing unnoticed when the
  // stream closes.
  return static_cast<bool>(output.flush());
}
