#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "importexport/rules/exporter/ascii_exporter.h"
#include "platform/zip/zip_archive.h"

namespace db {
class Database;
}
class TStagedFileGroup;

// The tax-roll export's steps that run once for each included tax unit (or
// village, for a period beginning with "V"): key "STANDARD" writes the
// standard TSUM, TDET and LEGAL records, "MAN" the nine flat files of a
// Manatron system, "XML" the tax-period file. Each
// unit's files go to the folder (or folder + period + "/" + code + "/" in
// separate-folders mode), replacing the unit's older files together once all
// are written, and, when zipping, are packed into
// period + "-" + ("V" or "U") + code + ".zip" beside them.
class TUnitTaxRollExport {
 public:
  using TMessage = std::function<void(const std::string& text)>;

  db::Database* Database = nullptr;
  std::string Key;
  std::string Period;
  std::vector<std::string> Codes;  // the included units' codes, in list order
  std::string Folder;              // ends with "/"
  bool Zip = true;
  std::string RemapSQL;  // the period's levy remap expression, bound as it is
  TMessage ShowMessage;
  std::function<void(size_t unit, size_t units)> OnUnit;
  std::function<void(int file, int files)> OnFile;
  // Each parcel written to an XML file: the parcels written so far and the
  // unit's parcels.
  std::function<void(int parcels, int64_t total)> OnXmlParcel;

  TAsciiExporter& Exporter() { return FExporter; }

  // Runs the key's step for every unit; the lines for the results list.
  // False when no unit wrote a file.
  bool Run();
  const std::vector<std::string>& Results() const { return FResults; }

  // The files of a unit's standard records, in the order written.
  static std::vector<std::string> StandardFileNames(const std::string& period, const std::string& code);
  // The flat files of a Manatron system, in the order written and packed.
  static std::vector<std::string> FlatFileNames();
  // A unit's archive: period + "-" + ("V" or "U") + code + ".zip".
  static std::string UnitArchiveName(const std::string& period, const std::string& code, bool village);

 private:
  bool Village() const;
  std::string UnitFolder(const std::string& code) const;
  bool RunStandard(const std::string& code);
  bool RunFlatFiles(const std::string& code);
  bool RunXml(const std::string& code);
  int64_t UnitParcelCount(const std::string& code) const;
  // Exports one file of the unit's files, which are put in place together
  // once all are written; false when its overwrite was refused.
  bool ExportOne(const std::string& fileName, TStagedFileGroup& unitFiles);
  void PrepareSummary(const std::string& code);
  void PrepareDetail(const std::string& code);
  void PrepareLegal(const std::string& code);
  std::vector<Variant> UnitParams(const std::string& code) const;
  void Deliver(const std::string& archive, const std::vector<std::string>& files);

  TAsciiExporter FExporter;
  std::vector<std::string> FResults;
};

// Packs the files that exist into the archive (a new one in place of an
// older) and deletes them once packed; progress has the percent packed.
void PackTaxRollFiles(const std::string& archive, const std::vector<std::string>& files,
                      const TZipArchive::TPackProgress& progress = {});
// The refusal of an export file that cannot take the place of the one there.
std::string UnableToCreateFileMessage(const std::string& fileName);
