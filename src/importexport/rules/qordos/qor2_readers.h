#pragma once

#include <map>
#include <string>

#include "importexport/rules/importer/import_targets.h"
#include "importexport/rules/standard/standard_readers.h"

// A configuration file read by the table's own column layout, one insert a
// line in the parse's transaction (the parse commits it whole).
class TVNSChildTrxImporter : public TVNSChildASCIIImporter {
 public:
  void CommitWork() override {}
  static const TVNSImportReaderClass Class;
};

// CLASS and MESSAGE: a repeated key is a warning, the first line kept.
class TVNSQOR2CLASS : public TVNSChildTrxImporter {
 public:
  void ImportStart() override;
  static const TVNSImportReaderClass Class;
};

class TVNSQOR2MESSAGE : public TVNSQOR2CLASS {
 public:
  static const TVNSImportReaderClass Class;
};

// The 860-character summary: the standard fields, then the ten codes turned
// into the exemption, the levy exemptions (renaissance zones, XNPHP), the
// districts, the TIFAs and the IFT certificate.
class TVNSQOR2TSUM : public TVNSQORStandardReader {
 public:
  void ImportRow(const std::string& line) override;
  static const TVNSImportReaderClass Class;

 private:
  // The tax exemptions' ids by code, read on the first line.
  int ExemptionID(const std::string& code);
  std::map<std::string, int> FExemptions;
  bool FExemptionsRead = false;
};

// Levy lines, each its own row (no combining).
class TVNSQOR2TDET : public TVNSQORStandardReader {
 public:
  void ImportRow(const std::string& line) override;
  static const TVNSImportReaderClass Class;
};

class TVNSQOR2LEGAL : public TVNSQORLEGAL {
 public:
  static const TVNSImportReaderClass Class;
};

// The levy-exemption list item of a renaissance-zone code ("RZN79=2079=I=2079=RENZN/").
std::string RenaissanceZoneItem(const std::string& code);
