#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ground/values/tdatetime.h"
#include "importexport/rules/exporter/ascii_exporter.h"

namespace db {
class Database;
}

// The electronic tax-roll export of a tax period for the included tax units
// (or villages, for a period beginning with "V"): key "EPAY" (791 a line)
// or "EPAYKY" (857). In one folder every unit's lines go to one file
// folder + "TAXROLL." + period, put in place after the last unit, packed
// into folder + "ROLL-" + period + ".zip" when zipping; in separate folders
// each unit gets folder + period + "/" + code + "/TAXROLL." + period.
class TElectronicTaxRollExport {
 public:
  using TMessage = std::function<void(const std::string& text)>;

  db::Database* Database = nullptr;
  std::string Key = "EPAY";
  std::string Period;
  std::vector<std::string> Codes;  // the included units' codes, in list order
  std::string Folder;              // ends with "/"
  bool Zip = true;
  TDateTime AsOfDate = 0;  // 0: the export day is today
  TMessage ShowMessage;
  // Each unit as it starts: (index, count).
  std::function<void(size_t unit, size_t units)> OnUnit;

  TAsciiExporter& Exporter() { return FExporter; }

  // Runs the export; the lines for the results list. False when cancelled
  // (an overwrite refused) or nothing was written.
  bool Run();
  const std::vector<std::string>& Results() const { return FResults; }
  int64_t TotalRecords() const { return FTotal; }

 private:
  void Prepare(const std::string& code, const std::string& fileName);
  // The bills of the roll for the prepared parameters.
  int64_t CountRollBills();
  bool RunOneFolder();
  bool RunSeparateFolders();

  TAsciiExporter FExporter;
  std::vector<std::string> FResults;
  int64_t FTotal = 0;
};

// The file names of the export.
std::string TaxRollFileName(const std::string& period);
std::string TaxRollArchiveName(const std::string& period);

// The export types offered: captions and keys (either list may be absent).
void TaxRollExportTypes(std::vector<std::string>* captions, std::vector<std::string>* keys);

// The lines of the unit lists for a period: "code - description" of every
// tax unit (or village, for a period beginning with "V") with a control row
// for the period, by code.
std::vector<std::string> TaxRollExportUnitLines(db::Database& database, const std::string& period);
// The code of a unit line: its text before " - ", trimmed.
std::string TaxRollExportUnitCode(const std::string& line);
