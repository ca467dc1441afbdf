/*
 * Exports the electronic roll of a tax period by running one stored procedure for each unit
 * through a shared exporter. Depending on the zip setting, the lines collect in one file that is
 * packed, or each unit gets a file in its own folder. Both ways prepare the exporter anew for each
 * unit, add up the record counts and note the results. The output is staged, so earlier files stay
 * in place until the last unit has been exported.
 */
#include "importexport/rules/rollexport/electronic_tax_roll.h"

#include <cstdio>
#include <stdexcept>

#include "data/dictionary/param_binding.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/staged_file.h"
#include "ground/db/field.h"
#include "ground/db/param.h"
#include "ground/db/statement.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/rollexport/unit_tax_roll_export.h"

namespace {

constexpr const char* NoRecordsMessage = "No records were found that match the specified criteria.";

}  // namespace

std::string TaxRollFileName(const std::string& period) {
  return "TAXROLL." + period;
}

std::string TaxRollArchiveName(const std::string& period) {
  return "ROLL-" + period + ".zip";
}

// Loads the exporter with one unit's settings. It clears the staged file name, so a caller that
// stages must set that name afterwards.
void TElectronicTaxRollExport::Prepare(const std::string& code, const std::string& fileName) {
  const bool village = !Period.empty() && (Period[0] == 'V' || Period[0] == 'v');
  const bool extended = Key == "EPAYKY";
  FExporter.Database = Database;
  FExporter.FileName = fileName;
  FExporter.StagedFileName.clear();
  FExporter.ProcedureName = extended ? "JX_EXPORT_EXTENDED_EPAY" : "JX_EXPORT_ELECTRONICPAY";
  FExporter.LineLength = extended ? 857 : 791;
  FExporter.SkipNullFields = !extended;
  // The code fills either the unit or the village argument and leaves the other empty: period
  // "V24" with code "03" passes "V24", "", "03". An as-of date of 0 is passed as null.
  FExporter.Params = {Variant(Period), Variant(village ? std::string() : code), Variant(village ? code : std::string()),
                      AsOfDate == 0 ? Variant() : Variant::FromDate(AsOfDate), Variant()};
  // Counting the roll's lines would work out every bill's payoff twice: the
  // count is that of the bills the roll's procedure selects.
  FExporter.CountRecords = false;
  // Must follow the assignment of the parameters, which the count reads.
  FExporter.RecordCount = CountRollBills();
}

// The count procedure takes four arguments, so the as-of date at index 3 is passed over and index
// 4 becomes its last one.
int64_t TElectronicTaxRollExport::CountRollBills() {
  const std::vector<Variant>& params = FExporter.Params;
  db::Statement count(*Database, "select count(*) from JX_EXPORT_ELECTRONICPAY_BILLS(?, ?, ?, ?)");
  for (size_t i = 0; i < 3; ++i) SetParamValue(count.Params(i), params[i]);
  SetParamValue(count.Params(3), params[4]);
  count.Execute();
  return count.Fields(0).AsInt64();
}

bool TElectronicTaxRollExport::Run() {
  FResults.clear();
  FTotal = 0;
  const bool written = Zip ? RunOneFolder() : RunSeparateFolders();
  // A cancelled export stays silent; the message is for a finished run that found no bills.
  if (!written && FTotal == 0 && !FExporter.CancelProcess && ShowMessage) ShowMessage(NoRecordsMessage);
  return written;
}

bool TElectronicTaxRollExport::RunOneFolder() {
  const std::string file = Folder + TaxRollFileName(Period);
  FExporter.CancelProcess = false;
  FExporter.AppendToFile = false;
  FExporter.FileName = file;
  if (!FExporter.PrecheckFilename()) {
    // Marks the refusal as a cancel, which keeps the no-records message from appearing.
    FExporter.CancelProcess = true;
    return false;
  }
  // Replacing was agreed: the units' lines collect in one staged file that
  // starts empty and replaces the old one after the last unit.
  try {
    FExporter.StartAppendedFile();
  } catch (const std::exception& error) {
    throw std::runtime_error(UnableToCreateFileMessage(file) + "  " + error.what());
  }
  // Preparing a unit leaves this flag alone, so each unit's lines follow those of the one before.
  FExporter.AppendToFile = true;
  try {
    for (size_t i = 0; i < Codes.size(); ++i) {
      if (OnUnit) OnUnit(i, Codes.size());
      Prepare(Codes[i], file);
      FExporter.ExportFile();
      FTotal += FExporter.RecordCount;
    }
  } catch (...) {
    // A failure in one unit drops the lines of all units, and the old file stays.
    FExporter.DiscardAppendedFile();
    FExporter.AppendToFile = false;
    throw;
  }
  FExporter.AppendToFile = false;
  if (FTotal == 0) {
    FExporter.DiscardAppendedFile();
    return false;
  }
  // The file must be at its final path before packing, because packing passes over paths that do
  // not exist.
  FExporter.FinishAppendedFile();
  const std::string archive = Folder + TaxRollArchiveName(Period);
  PackTaxRollFiles(archive, {file});
  // The leading space marks an entry inside the archive; the mail's file list relies on it to
  // leave the entry out.
  FResults = {archive, " " + TaxRollFileName(Period), ""};
  return true;
}

bool TElectronicTaxRollExport::RunSeparateFolders() {
  // The units' files replace the old ones together, once every one is written.
  TStagedFileGroup staged;
  for (size_t i = 0; i < Codes.size(); ++i) {
    if (OnUnit) OnUnit(i, Codes.size());
    const std::string folder = Folder + Period + "/" + Codes[i] + "/";
    ForceDirectories(folder);
    const std::string file = folder + TaxRollFileName(Period);
    FExporter.CancelProcess = false;
    FExporter.AppendToFile = false;
    Prepare(Codes[i], file);
    // Set after the preparation, which clears it.
    FExporter.StagedFileName = staged.Stage(file);
    FExporter.ExportFile();
    FExporter.StagedFileName.clear();
    // Leaving here skips the commit, so the files of the units already exported are not put in
    // place either.
    if (FExporter.CancelProcess) return false;
    FTotal += FExporter.RecordCount;
    // A unit without bills is not listed, but does not stop the others.
    if (FExporter.RecordCount > 0) FResults.push_back(file);
  }
  if (FTotal == 0) return false;
  staged.CommitAll();
  FResults.push_back("");
  return true;
}

void TaxRollExportTypes(std::vector<std::string>* captions, std::vector<std::string>* keys) {
  if (captions) *captions = {"Electronic Tax Roll Format"};
  if (keys) *keys = {"EPAY"};
}

std::vector<std::string> TaxRollExportUnitLines(db::Database& database, const std::string& period) {
  const bool villages = !period.empty() && (period[0] == 'V' || period[0] == 'v');
  // The left joins keep a unit or village that has a control row but no name row; its line is then
  // the code and an empty description.
  const std::string sql = villages ? "select distinct c.VILLAGECODE, coalesce(v.VILLAGENAME, '') from TAXUNITCONTROL c "
                                     "left join VILLAGES v on v.VILLAGECODE = c.VILLAGECODE "
                                     "where c.TAXPERIOD = :PERIOD and coalesce(c.VILLAGECODE, '') <> '' order by 1"
                                   : "select distinct c.TAXUNIT, coalesce(u.UNITNAME, '') from TAXUNITCONTROL c "
                                     "left join TAXUNITS u on u.TAXUNIT = c.TAXUNIT "
                                     "where c.TAXPERIOD = :PERIOD and coalesce(c.VILLAGECODE, '') = '' order by 1";
  db::Statement query(database, sql);
  query.ParamByName("PERIOD").SetString(period);
  std::vector<std::string> lines;
  for (query.Execute(); !query.Eof(); query.Next())
    lines.push_back(Trim(query.Fields(0).AsString()) + " - " + Trim(query.Fields(1).AsString()));
  query.Close();
  return lines;
}

// The first separator decides: "03 - North - East" gives "03". A line without a separator is taken
// whole.
std::string TaxRollExportUnitCode(const std::string& line) {
  return Trim(line.substr(0, line.find(" - ")));
}
