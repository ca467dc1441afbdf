#pragma once

#include <unordered_set>
#include <string>

#include "importexport/rules/importer/child_ascii_importer.h"
#include "importexport/rules/importer/import_targets.h"
#include "importexport/rules/standard/fixed_record.h"

// The readers of the standard tax-roll files. Each line is one record read
// by its field table; the staged rows go to the storage's collections.
class TVNSQORStandardReader : public TVNSChildASCIIImporter {
 public:
  // Records set no column layout of their own.
  void ImportStart() override {}
  // The first and last parcel numbers of the file: "first .. last".
  void GetContent(std::string& text) override;

 protected:
  // A record only stages rows, written when its line ends.
  bool DefersLineSavepoint() const override { return true; }
  std::string Parcel(const std::string& field) const;
  // The OWNER and TBILL contacts of a summary record with their names and
  // addresses, and the ADDR contact of the property address with the state
  // and ZIP given; a contact with every text blank is not staged.
  void StageContacts(const TFixedRecord& record, const std::string& parcel, const std::string& propertyState,
                     const std::string& propertyZip);
};

// TSUM: the staged summary and up to three contacts (OWNER, TBILL, ADDR).
class TVNSQORTSUM : public TVNSQORStandardReader {
 public:
  void ImportRow(const std::string& line) override;
  static const TVNSImportReaderClass Class;
};

// TDET: levy lines; a second line of one parcel and levy is combined into
// the first when the unit combines special assessments.
class TVNSQORTDET : public TVNSQORStandardReader {
 public:
  void ImportRow(const std::string& line) override;
  static const TVNSImportReaderClass Class;

 protected:
  void RollbackLine() override;

 private:
  // The parcel and levy keys this reader staged, so that only a repeated
  // key asks the database for its row.
  std::unordered_set<std::string> FStaged;
  std::string FLineKey;
};

// LEGAL: numbered legal-description lines; a duplicate is a warning.
class TVNSQORLEGAL : public TVNSQORStandardReader {
 public:
  void ImportStart() override { WarnPKOnly = true; }
  void ImportRow(const std::string& line) override;
  static const TVNSImportReaderClass Class;
};

// Street numbers "0" and "0.00" and the like mean none.
std::string CleanStreetNumber(const std::string& text);
