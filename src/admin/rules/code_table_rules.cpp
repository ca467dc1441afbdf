/*
 * Reads and checks the text of code-table grid cells, and tracks which stored keys a grid was
 * loaded with and which were deleted. Keys must be added in grid order, because a row's stored key
 * is found by its position alone.
 */
#include "admin/rules/code_table_rules.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "framework/rules/business_rule_errors.h"
#include "ground/values/qor_strings_message.h"
#include "ground/values/text_basics.h"

const char* const CodeTableDeleteWarning =
    "WARNING: Using the 'OK' button to close System Preferences after deleting records completes the delete process "
    "(pressing Cancel to close the System Preferences dialog will undo any and all changes or deletions made), use "
    "the 'Yes' to continue with the delete or the 'No' button to abort.";

std::string CodeTableDuplicateMessage(const std::string& noun) {
  return FormatStringMessage("The %1 you have entered already exists in the grid. Please enter a unique %1.", {noun});
}

std::string AuthorityStateCategory(const std::string& code) {
  if (code == "DRAIN") return "SPECIAL";
  if (code == "INT SCHOOL") return "SCHOOL";
  return code;
}

int CellInteger(const std::string& cell) {
  const std::string text = Trim(cell);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that is no digit, so the end test is what turns "12a"
  // into 0 instead of 12.
  return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : 0;
}

int16_t CellSmallInt(const std::string& cell) {
  const int value = CellInteger(cell);
  // Tested as an int before the cast, since 40000 would otherwise become -25536 in 16 bits.
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
    throw EVNSBRException(Trim(cell) + " is out of range: enter a number from -32768 to 32767.");
  return static_cast<int16_t>(value);
}

std::string StoredValueOfLine(const std::string& line) {
  // "FEE   Filing fee" gives "FEE", while "A  B", with two blanks, stays whole.
  const std::size_t blanks = line.find("   ");
  return blanks == std::string::npos ? line : line.substr(0, blanks);
}

void TCodeTableKeys::Clear() {
  FCodes.clear();
  FDeleted.clear();
}

std::string TCodeTableKeys::StoredKey(int row) const {
  return row >= 0 && row < static_cast<int>(FCodes.size()) ? FCodes[row] : std::string();
}

bool TCodeTableKeys::IsStoredCode(const std::string& code) const {
  return std::find(FCodes.begin(), FCodes.end(), code) != FCodes.end();
}

bool TCodeTableKeys::IsSkipped(const std::string& code) const {
  const std::string trimmed = Trim(code);
  // Only the code is trimmed, so the marker must have no outer blanks to be recognised.
  return trimmed.empty() || trimmed == FMarker;
}

void TCodeTableKeys::KeepDeleted(const std::string& code, bool trimmed) {
  if (!IsSkipped(code)) FDeleted.push_back(trimmed ? Trim(code) : code);
}
