#pragma once

#include <string>

#include "importexport/rules/county/county_reader.h"
#include "ground/values/tdatetime.h"

// The readers of the Brenn County files: TSUM (345 characters a line read),
// TDET (45) and LEGAL (the whole line).
class TVNSBrennTSUM : public TVNSCountyReader {
 public:
  TVNSBrennTSUM() : TVNSCountyReader(1, 14) {}
  void ImportRow(const std::string& line) override;
  static const TVNSImportReaderClass Class;
};

class TVNSBrennTDET : public TVNSCountyReader {
 public:
  TVNSBrennTDET() : TVNSCountyReader(3, 14) {}
  void ImportRow(const std::string& line) override;
  static const TVNSImportReaderClass Class;
};

class TVNSBrennLEGAL : public TVNSCountyReader {
 public:
  TVNSBrennLEGAL() : TVNSCountyReader(1, 14) {}
  void ImportRow(const std::string& line) override;
  static const TVNSImportReaderClass Class;
};

// A Brenn integer: leading blanks are taken, trailing ones are not; false
// for any other text.
bool BrennInteger(const std::string& text, int& value);
// A transfer date "mmmdddyyy" of three right-aligned groups: month, day and
// a two-digit year (00-79 are 2000-2079). Groups out of range give NullDate;
// a month and day in range that make no date raise EConvertError.
TDateTime GetBrennDate(const std::string& text);
// The EXEMPTIONTYPE id of an exemption code text; 0 (unset) for other texts.
int BrennExemptionType(const std::string& text);
