#pragma once

#include <memory>
#include <string>

#include "importexport/importer/child_ascii_importer.h"
#include "importexport/importer/import_targets.h"

class TCustomImpContact;
class TCustomImpLegal;
class TCustomImpTdet;
class TCustomImpTsum;

// The base of the county formats' record readers: each line is one record
// read by the reader itself, its rows added to the storage's collections.
class TVNSCountyReader : public TVNSChildASCIIImporter {
 public:
  // Records set no column layout of their own.
  void ImportStart() override {}
  // The parcel numbers of the file's first and last lines: "first .. last".
  void GetContent(std::string& text) override;

 protected:
  // Where the parcel number lies in a line (from 1).
  TVNSCountyReader(int parcelPosition, int parcelWidth);

  // A delivered parcel number as the importer converts it.
  std::string Parcel(const std::string& text) const;
  // New staged rows with the common defaults, the source line and the parcel.
  TCustomImpTsum& NewSummary(const std::string& parcel);
  TCustomImpTdet& NewLevyLine(const std::string& parcel);
  TCustomImpLegal& NewLegalLine(const std::string& parcel);
  // Tags a parsed contact (none when null) with the parcel, the source line
  // and the category; answers it.
  TCustomImpContact* Stage(TCustomImpContact* contact, const std::string& parcel, const char* category) const;

 private:
  std::string ParcelText(const std::string& line) const;

  int FParcelPosition;
  int FParcelWidth;
};

template <class Reader>
TVNSImportReaderClass CountyReaderClass(const char* name, TVNSImportTargets targets) {
  return {name, [] { return std::make_unique<Reader>(); }, targets, nullptr};
}

// The usual targets of the three kinds of file.
TVNSImportTargets SummaryTargets();
TVNSImportTargets LevyTargets();
TVNSImportTargets LegalTargets();
