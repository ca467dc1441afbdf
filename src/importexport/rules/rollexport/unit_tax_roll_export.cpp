/*
 * Exports a tax period unit by unit as three standard text files, nine flat files or one XML file,
 * chosen by key. The text formats share one exporter, which is set up again before each file, and
 * a unit's files are staged and committed together. Each finished unit is then delivered: packed
 * into its own archive or left as loose files, and listed in the results. The packing and the file
 * error message also serve the electronic roll.
 */
#include "importexport/rules/rollexport/unit_tax_roll_export.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/staged_file.h"
#include "ground/db/field.h"
#include "ground/db/param.h"
#include "ground/db/statement.h"
#include "ground/values/qor_strings_message.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/xml/vns_xml_exporter.h"
#include "platform/zip/zip_archive.h"

namespace {

constexpr const char* UnitNoRecordsMessage = "No records were found that match the specified criteria.";
constexpr int StandardSummaryLength = 637;
constexpr int StandardDetailLength = 140;
constexpr int StandardLegalLength = 79;

// No bound on the edit date.
Variant NoEditBound() {
  return Variant::FromDate(0);
}

}  // namespace

// Packs the files into the archive and then deletes them, so afterwards they exist only inside it.
void PackTaxRollFiles(const std::string& archive, const std::vector<std::string>& files,
                      const TZipArchive::TPackProgress& progress) {
  // The old archive stays until the new one is complete, then is replaced.
  if (!MayReplaceFile(archive))
    throw std::runtime_error(
        "Unable to remove the original zip file.  Make sure the file is not read only and that you have sufficient "
        "rights to that file.");
  // Blank names and files that are not on disk are left out without an error.
  std::vector<std::string> packed;
  for (const std::string& file : files)
    if (!Trim(file).empty() && PathExists(Trim(file))) packed.push_back(Trim(file));
  try {
    TZipArchive::Create(archive, packed, progress);
  } catch (const EZipError& error) {
    throw EZipError(std::string("Unable to create zip file: ") + error.what());
  }
  // Reached only when the archive was created; after a failure the loose files remain.
  for (const std::string& file : packed) std::remove(file.c_str());
}

std::string UnableToCreateFileMessage(const std::string& fileName) {
  return FormatStringMessage(
      "Unable to create %1.  Make sure the file is not read only and that you have sufficient rights to that file.",
      {fileName});
}

// Period "24" and code "05" give "TSUM24.05", "TDET24.05" and "LEGAL24.05". The standard export
// picks them by position as summary, detail and legal, so the order must stay.
std::vector<std::string> TUnitTaxRollExport::StandardFileNames(const std::string& period, const std::string& code) {
  return {"TSUM" + period + "." + code, "TDET" + period + "." + code, "LEGAL" + period + "." + code};
}

// Unit "05" of period "24" gives "24-U05.zip"; the letter keeps a unit and a village with the same
// code apart.
std::string TUnitTaxRollExport::UnitArchiveName(const std::string& period, const std::string& code, bool village) {
  return period + "-" + (village ? "V" : "U") + code + ".zip";
}

bool TUnitTaxRollExport::Village() const {
  return !Period.empty() && (Period[0] == 'V' || Period[0] == 'v');
}

// When zipping, all units write to the same folder. The flat files have the same names for each
// unit, which works because one unit's files are packed and deleted before the next unit starts.
std::string TUnitTaxRollExport::UnitFolder(const std::string& code) const {
  return Zip ? Folder : Folder + Period + "/" + code + "/";
}

std::vector<Variant> TUnitTaxRollExport::UnitParams(const std::string& code) const {
  return {Variant(Period), Variant(Village() ? std::string() : code), Variant(Village() ? code : std::string())};
}

// A unit that is cancelled or has no records does not end the loop; the result is true when at
// least one unit was delivered.
bool TUnitTaxRollExport::Run() {
  FResults.clear();
  bool written = false;
  for (size_t i = 0; i < Codes.size(); ++i) {
    if (OnUnit) OnUnit(i, Codes.size());
    ForceDirectories(UnitFolder(Codes[i]));
    if (Key == "STANDARD") {
      // The call stands left of the "or" on purpose: the other way round, the first success would
      // keep later units from being exported.
      written = RunStandard(Codes[i]) || written;
    } else if (Key == "MAN") {
      written = RunFlatFiles(Codes[i]) || written;
    } else if (Key == "XML") {
      written = RunXml(Codes[i]) || written;
    }
  }
  return written;
}

// Exports one file with the settings prepared before the call, into the unit's staged group. False
// means the export was cancelled; nothing is put in place until the caller commits the group.
bool TUnitTaxRollExport::ExportOne(const std::string& fileName, TStagedFileGroup& unitFiles) {
  FExporter.Database = Database;
  FExporter.FileName = fileName;
  FExporter.StagedFileName = unitFiles.Stage(fileName);
  // Clears the staged name on leaving, also when the export throws, so the shared exporter does
  // not keep pointing at this file.
  struct TStagedNameReset {
    TAsciiExporter& exporter;
    ~TStagedNameReset() { exporter.StagedFileName.clear(); }
  } reset{FExporter};
  FExporter.ExportFile();
  // These two settings belong to the file just written. Left in place, the summary's count column
  // and argument index would carry over to the detail file.
  FExporter.CountOutputColumn.clear();
  FExporter.CountYNParamIndex = -1;
  return !FExporter.CancelProcess;
}

void TUnitTaxRollExport::PrepareSummary(const std::string& code) {
  FExporter.ProcedureName = "QV_EXPORT_QOR_TAXBILL";
  FExporter.Params = UnitParams(code);
  FExporter.Params.insert(FExporter.Params.end(), {NoEditBound(), NoEditBound(), Variant("N")});
  FExporter.LineLength = StandardSummaryLength;
  FExporter.CountOutputColumn = "parcelnbr";
  // The period, unit and village take indexes 0 to 2 and the two date bounds 3 and 4, so 5 is the
  // "N" added last. It must move if arguments are added before it.
  FExporter.CountYNParamIndex = 5;
}

void TUnitTaxRollExport::PrepareDetail(const std::string& code) {
  FExporter.ProcedureName = "QV_EXPORT_QOR_DETAIL";
  FExporter.Params = UnitParams(code);
  FExporter.Params.insert(FExporter.Params.end(), {Variant("Y"), Variant(RemapSQL)});
  FExporter.LineLength = StandardDetailLength;
}

void TUnitTaxRollExport::PrepareLegal(const std::string& code) {
  FExporter.ProcedureName = "JX_EXPORT_QOR_LEGAL";
  FExporter.Params = UnitParams(code);
  FExporter.Params.push_back(Variant("y"));
  FExporter.LineLength = StandardLegalLength;
}

bool TUnitTaxRollExport::RunStandard(const std::string& code) {
  const std::string folder = UnitFolder(code);
  std::vector<std::string> files;
  for (const std::string& name : StandardFileNames(Period, code)) files.push_back(folder + name);
  // The exporter is shared, so a cancel left from the previous unit has to be reset here.
  FExporter.CancelProcess = false;
  FExporter.AppendToFile = false;
  FExporter.SkipNullFields = true;
  FExporter.TrimLastField = false;
  FExporter.CountRecords = true;
  const auto step = [&](int file) {
    if (OnFile) OnFile(file, 3);
  };
  TStagedFileGroup unitFiles;
  step(1);
  PrepareSummary(code);
  if (!ExportOne(files[0], unitFiles)) return false;
  // An empty summary ends the unit before the detail and legal files are exported, and nothing is
  // committed.
  if (FExporter.RecordCount == 0) {
    if (ShowMessage) ShowMessage(UnitNoRecordsMessage);
    return false;
  }
  step(2);
  PrepareDetail(code);
  if (!ExportOne(files[1], unitFiles)) return false;
  step(3);
  PrepareLegal(code);
  if (!ExportOne(files[2], unitFiles)) return false;
  // The commit comes before the delivery, which looks for the files at their final paths.
  unitFiles.CommitAll();
  Deliver(folder + UnitArchiveName(Period, code, Village()), files);
  return true;
}

int64_t TUnitTaxRollExport::UnitParcelCount(const std::string& code) const {
  db::Statement query(*Database, Village() ? "select count(*) from VIEW_PARCELS where VILLAGECODE = :CODE"
                                           : "select count(*) from VIEW_PARCELS where TAXUNIT = :CODE");
  query.ParamByName("CODE").SetString(code);
  query.Execute();
  const int64_t count = query.Eof() ? 0 : query.Fields(0).AsInt64();
  query.Close();
  return count;
}

// The order must match the procedure table in the flat-file export, where name and procedure are
// paired by index; a new name needs an entry at the same position there.
std::vector<std::string> TUnitTaxRollExport::FlatFileNames() {
  return {"TAXES.FLT", "TXPMT.FLT", "SPECL.FLT", "DESCR.FLT", "MASTR.FLT",
          "ASSMT.FLT", "SITUS.FLT", "ASSOC.FLT", "CLASS.FLT"};
}

bool TUnitTaxRollExport::RunFlatFiles(const std::string& code) {
  const std::string folder = UnitFolder(code);
  const std::vector<std::string> names = FlatFileNames();
  // The procedure and its arguments after period, unit and village, by file.
  const std::vector<std::pair<const char*, std::vector<Variant>>> procedures = {
      {"JX_EXPORT_MAN_TAXBILL", {NoEditBound(), NoEditBound(), Variant("N")}},
      {"JX_EXPORT_MAN_DETAIL", {Variant("Y"), Variant(RemapSQL)}},
      {"JX_EXPORT_MAN_SPECL", {Variant("Y"), Variant(RemapSQL)}},
      {"JX_EXPORT_MAN_LEGAL", {}},
      {"JX_EXPORT_MAN_MASTR", {Variant("N")}},
      {"JX_EXPORT_MAN_ASSMT", {Variant("N")}},
      {"JX_EXPORT_MAN_SITE", {Variant("N")}},
      {"JX_EXPORT_MAN_ASSOC", {Variant("N")}},
      {"JX_EXPORT_MAN_CLASS", {}},
  };
  FExporter.CancelProcess = false;
  FExporter.AppendToFile = false;
  FExporter.SkipNullFields = true;
  FExporter.TrimLastField = true;
  FExporter.LineLength = 0;
  std::vector<std::string> files;
  TStagedFileGroup unitFiles;
  for (size_t i = 0; i < names.size(); ++i) {
    if (OnFile) OnFile(static_cast<int>(i + 1), static_cast<int>(names.size()));
    FExporter.ProcedureName = procedures[i].first;
    FExporter.Params = UnitParams(code);
    FExporter.Params.insert(FExporter.Params.end(), procedures[i].second.begin(), procedures[i].second.end());
    // Only the first file is counted this way. Its arguments are three for the unit, two date
    // bounds and then the "N", which puts that flag at index 5.
    if (i == 0) {
      FExporter.CountOutputColumn = "parcelnbr";
      FExporter.CountYNParamIndex = 5;
    }
    FExporter.CountRecords = names[i] != "CLASS.FLT";
    files.push_back(folder + names[i]);
    const bool exported = ExportOne(files.back(), unitFiles);
    // Switched back on before the cancel check, so both ways out leave counting enabled.
    FExporter.CountRecords = true;
    if (!exported) return false;
    // Only the first file decides whether the unit has records; later files may be empty.
    if (i == 0 && FExporter.RecordCount == 0) {
      if (ShowMessage) ShowMessage(UnitNoRecordsMessage);
      return false;
    }
  }
  unitFiles.CommitAll();
  // Packed and listed in the order written.
  Deliver(folder + UnitArchiveName(Period, code, Village()), files);
  return true;
}

// The archive name is needed even without zipping, since the XML file takes its name from it:
// "24-U05.zip" gives "24-U05.xml".
bool TUnitTaxRollExport::RunXml(const std::string& code) {
  const std::string folder = UnitFolder(code);
  const std::string archive = folder + UnitArchiveName(Period, code, Village());
  TVNSXMLExporter xml;
  xml.Database = Database;
  xml.Taxperiod = Period;
  xml.TaxUnitVillage = TVNSTaxUnitVillage(Village() ? std::string() : code, Village() ? code : std::string());
  xml.DataSets = TVNSXMLExporter::AllDataSets();
  xml.RemapSQL = RemapSQL;
  xml.FileName = ChangeFileExt(archive, ".xml");
  int parcels = 0;
  // The parcels are counted only when someone listens, which spares the query otherwise.
  const int64_t total = OnXmlParcel ? UnitParcelCount(code) : 0;
  // Captures local variables by reference, so it may be called only while this method runs.
  xml.OnXMLProgress = [&](TXmlNode) {
    if (OnXmlParcel) OnXmlParcel(++parcels, total);
  };
  if (OnFile) OnFile(1, 1);
  if (!xml.DoExport()) return false;
  Deliver(archive, {xml.FileName});
  return true;
}

// Adds one block to the results: the archive with its entries indented by a space, or the full
// paths of the loose files, closed by an empty line. Packing comes first, so a failed archive is
// not listed.
void TUnitTaxRollExport::Deliver(const std::string& archive, const std::vector<std::string>& files) {
  if (Zip) {
    PackTaxRollFiles(archive, files);
    FResults.push_back(archive);
    for (const std::string& file : files) FResults.push_back(" " + ExtractFileName(file));
  } else {
    for (const std::string& file : files) FResults.push_back(file);
  }
  FResults.push_back("");
}
