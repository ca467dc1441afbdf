#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"

// An integer as ReadInteger reads it (decimal, or hexadecimal after "0x");
// nullopt when the text is no such number.
std::optional<int> ParseIniInteger(const std::string& text);

// The abstract option file: sections of name=value lines. Typed values go
// through ReadString and WriteString as locale-free text:
// - integers in decimal; a value beginning with "0x" or "0X" reads as hexadecimal;
// - booleans as "1" and "0"; any integer other than 0 reads as true;
// - numbers with "." as the decimal separator;
// - dates as MM/dd/yyyy, times as hh:nn:ss, date-times as both joined by a blank;
// - binary data as pairs of hexadecimal digits.
// A value that does not read as its type gives the caller's default.
class TCustomIniFile {
 public:
  explicit TCustomIniFile(std::string fileName) : fileName_(std::move(fileName)) {}
  virtual ~TCustomIniFile() = default;
  TCustomIniFile(const TCustomIniFile&) = delete;
  TCustomIniFile& operator=(const TCustomIniFile&) = delete;

  const std::string& FileName() const { return fileName_; }

  virtual std::string ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) = 0;
  virtual void WriteString(const std::string& section, const std::string& ident, const std::string& value) = 0;

  int ReadInteger(const std::string& section, const std::string& ident, int defaultValue);
  void WriteInteger(const std::string& section, const std::string& ident, int value);
  bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue);
  void WriteBool(const std::string& section, const std::string& ident, bool value);
  std::vector<uint8_t> ReadBinaryStream(const std::string& section, const std::string& ident);
  TDateTime ReadDate(const std::string& section, const std::string& ident, TDateTime defaultValue);
  TDateTime ReadDateTime(const std::string& section, const std::string& ident, TDateTime defaultValue);
  double ReadFloat(const std::string& section, const std::string& ident, double defaultValue);
  TDateTime ReadTime(const std::string& section, const std::string& ident, TDateTime defaultValue);
  void WriteBinaryStream(const std::string& section, const std::string& ident, const std::vector<uint8_t>& data);
  void WriteDate(const std::string& section, const std::string& ident, TDateTime value);
  void WriteDateTime(const std::string& section, const std::string& ident, TDateTime value);
  void WriteFloat(const std::string& section, const std::string& ident, double value);
  void WriteTime(const std::string& section, const std::string& ident, TDateTime value);

  // List receives the names of the section's keys, the section names, or the
  // section's name=value lines, each in file order (nothing when the section
  // is missing); it is cleared first.
  virtual void ReadSection(const std::string& section, TStringList& list) = 0;
  virtual void ReadSections(TStringList& list) = 0;
  virtual void ReadSectionValues(const std::string& section, TStringList& list) = 0;
  virtual void EraseSection(const std::string& section) = 0;
  virtual void DeleteKey(const std::string& section, const std::string& ident) = 0;
  // Stores what was written where the file keeps it.
  virtual void UpdateFile() = 0;

  bool SectionExists(const std::string& section);
  bool ValueExists(const std::string& section, const std::string& ident);

 private:
  std::string fileName_;
};
