#pragma once

#include <memory>
#include <string>

#include "importexport/rules/engine/import_number_text.h"
#include "importexport/rules/importer/child_ascii_importer.h"
#include "importexport/rules/importer/import_targets.h"
#include "importexport/rules/standard/fixed_record.h"

#include "ground/values/currency.h"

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
  // New staged rows with the common defaults, the source line and the
  // parcel; refused as the importer's staging refuses them.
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

// Record-table entries of the county readers: a field the reader converts
// itself, or a column set on the staged row by its name.
constexpr TRecordField CountyField(int position, int width, std::string_view name,
                                   TRecordField::TKind kind = TRecordField::TKind::Text) {
  return {position, width, name, kind, false};
}
constexpr TRecordField CountyColumn(int position, int width, std::string_view name, TRecordField::TKind kind) {
  return {position, width, name, kind, true};
}

// The trimmed text led by zeros to the width ("12" is "00012" in 5).
std::string ZeroFilled(const std::string& text, size_t width);
