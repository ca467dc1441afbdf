#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "importexport/rules/county/cobol_ascii_importer.h"

class TVNSManatronCountyImportBills;

// A copybook reader of the Manatron importer. What a line records in the
// importer's record lists and in the reader's own keys is undone with the
// line when it fails.
class TVNSManatronASCIIImporter : public TVNSCobolASCIIImporter {
 public:
  using TVNSCobolASCIIImporter::TVNSCobolASCIIImporter;

 protected:
  TVNSManatronCountyImportBills& Manatron() const;
  // Sets a list entry, remembering the old one for RollbackLine.
  void Remember(std::map<std::string, std::string>& list, const std::string& key, const std::string& value);
  // Whether this reader staged the key before (so the database has its row);
  // a new key is remembered.
  bool StagedBefore(const std::string& key);
  void StartLine() override;
  void RollbackLine() override;

 private:
  struct TUndo {
    std::map<std::string, std::string>* List;
    std::string Key;
    std::optional<std::string> Old;
  };
  std::vector<TUndo> FUndo;
  std::set<std::string> FStaged;
  std::vector<std::string> FNewKeys;
};

// TAXES: the bill and payment history records of each parcel into one summary.
class TVNSManatronTSUM : public TVNSManatronASCIIImporter {
 public:
  TVNSManatronTSUM() : TVNSManatronASCIIImporter(11, 25, "taxes-") {}
  void ImportStart() override;
  void ImportRow(const std::string& line) override;
  static const TVNSImportReaderClass Class;
};

// TXPMT: levy lines, valued by the bill or payment record they belong to.
class TVNSManatronTXPMT : public TVNSManatronASCIIImporter {
 public:
  TVNSManatronTXPMT() : TVNSManatronASCIIImporter(1, 25, "txpmt-") {}
  void ImportRow(const std::string& line) override;
  static const TVNSImportReaderClass Class;
};

// DESCR: numbered legal-description lines.
class TVNSCustomManatronLEGAL : public TVNSCobolASCIIImporter {
 public:
  TVNSCustomManatronLEGAL() : TVNSCobolASCIIImporter(1, 25, "descr-") {}
  void ImportRow(const std::string& line) override;
  // A legal file's name contains "descr".
  bool Compatible() override;
};

class TVNSManatronLEGAL : public TVNSCustomManatronLEGAL {
 public:
  static const TVNSImportReaderClass Class;
};

// The levy code of a levy line: FEE for type T, else code3, else categ and
// ident, a "/" when ident and seqno together are shorter than 9, and seqno.
std::string ManatronLevyCode(const std::string& ntype, const std::string& code3, const std::string& categ,
                             const std::string& ident, const std::string& seqno);
