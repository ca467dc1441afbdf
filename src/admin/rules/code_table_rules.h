#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The question asked before a row of a code-table or record page of the
// System Preferences is marked deleted.
extern const char* const CodeTableDeleteWarning;

// "The <noun> you have entered already exists in the grid. Please enter a
// unique <noun>."
std::string CodeTableDuplicateMessage(const std::string& noun);

// The state category of a tax authority whose category was left blank:
// "DRAIN" gives "SPECIAL", "INT SCHOOL" gives "SCHOOL", any other code itself.
std::string AuthorityStateCategory(const std::string& code);

// A grid cell read as a whole number: 0 when it is not one.
int CellInteger(const std::string& cell);
// The same for a 16-bit column: a whole number beyond -32768 to 32767 is
// refused in words (EVNSBRException), never cut to 16 bits.
int16_t CellSmallInt(const std::string& cell);

// The stored value of a combo's display line: the text before its first run
// of three blanks (the whole line when it has none).
std::string StoredValueOfLine(const std::string& line);

// The keys of a code-table grid: the stored key of each loaded row, by
// position (rows added later have none), and the keys of the stored rows
// marked deleted, in the order marked. A marked row keeps its place with the
// page's deletion marker in its code cell.
class TCodeTableKeys {
 public:
  explicit TCodeTableKeys(std::string marker) : FMarker(std::move(marker)) {}

  const std::string& Marker() const { return FMarker; }
  void Clear();
  void AddLoaded(const std::string& key) { FCodes.push_back(key); }
  // The key row was loaded with; empty for a row added since.
  std::string StoredKey(int row) const;
  bool IsStoredCode(const std::string& code) const;
  // A code that is blank after trimming or is the marker: the row is passed over.
  bool IsSkipped(const std::string& code) const;
  // Keeps code among the deleted keys unless it is skipped (a blank new row
  // or a row marked before); trimmed or as it stands.
  void KeepDeleted(const std::string& code, bool trimmed);
  const std::vector<std::string>& Codes() const { return FCodes; }
  const std::vector<std::string>& Deleted() const { return FDeleted; }

 private:
  std::string FMarker;
  std::vector<std::string> FCodes;
  std::vector<std::string> FDeleted;
};
