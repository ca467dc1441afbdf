/*
 * Turns a folder of delivered text files into staged rows under one batch number, leaving the load
 * itself to subclasses. ParseFiles clears the staging tables, then ParseInWork sizes the files,
 * checks that the required ones are there, reads them through their readers and runs the
 * subclass's remaps and checks. Readers call back into the Stage and ParseContact methods, which
 * stamp rows with BatchID, so AddUpdateBatch has to set that number first. FileMap ties masks to
 * tables and readers and drives the clearing, reading and peeking. The byte counters,
 * FCurrentFileName and FRollParcels carry state from file to file within a parse.
 */
#include "importexport/rules/importer/custom_importer.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <sys/stat.h>
#include <ctime>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/logging/stopwatch.h"
#include "foundation/services/options/ini_file.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/null_values.h"
#include "ground/values/qor_strings_money_dates.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/batches/tbl_imp_batch.h"
#include "importexport/rules/engine/ascii_import_file.h"
#include "importexport/rules/importer/child_ascii_importer.h"
#include "importexport/rules/importer/file_masks.h"
#include "importexport/rules/importer/import_contact_parser.h"
#include "data/models/rows/imp_batch.h"
#include "data/models/rows/imp_contact.h"
#include "data/models/rows/imp_legal.h"
#include "data/models/rows/imp_tdet.h"
#include "data/models/rows/imp_tsum.h"
#include "data/models/rows/taxunitcontrol.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/lookups/program_files.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/taxperiods/tax_period.h"

namespace {

constexpr int kSqlUnknownColumn = -206;
constexpr size_t kTIFACodeWidth = 36;

// Takes pointers because an initializer list of strings would copy each text. A text of nothing
// but blanks counts as blank, since it is trimmed first.
bool AllBlank(std::initializer_list<const std::string*> texts) {
  return std::all_of(texts.begin(), texts.end(), [](const std::string* text) { return Trim(*text).empty(); });
}

// A table name as it may stand in a statement: letters, digits, "_" and "$".
void CheckTableName(const std::string& table) {
  // The name is joined into the SQL text, where a parameter cannot stand for a table.
  // IMP_ERROR_LOG passes in either letter case; an empty name, or one with a space, quote or
  // semicolon, raises.
  const bool plain = !table.empty() && std::all_of(table.begin(), table.end(), [](char ch) {
    return IsAsciiDigit(ch) || ch == '_' || ch == '$' || (AsciiUpper(ch) >= 'A' && AsciiUpper(ch) <= 'Z');
  });
  if (!plain) throw std::invalid_argument("Invalid staging table name: " + table);
}

}  // namespace

TVNSCustomImporter::TVNSCustomImporter(TStorage& storage)
    : TVNSImportFindings(storage.Database(), storage.Transaction()), FStorage(storage) {
  // The server's day without its time is the starting value; FindImportableFiles may later move it
  // back to the date of the files.
  Asofdate = DateOf(storage.CurrentDate());
  LoadLists();
  TIniFile ini(ImporterINIFilename());
  // Inside a constructor a virtual call reaches this class's own LoadConfigData, so a subclass
  // that overrides it and wants its extra settings must load them itself.
  LoadConfigData(ini);
}

TVNSCustomImporter::~TVNSCustomImporter() = default;

void TVNSCustomImporter::LoadLists() {
  ParcelNumbers.ParcelNumPrefix = gGlobalSysOption.GetImportParcelPrefix();
  ParcelNumbers.FullParcelNbrFormat = gGlobalSysOption.GetFullParcelNbrFormat();
  // Only the length of the blank number is kept, not its text.
  ParcelNumbers.BlankNumberLength = static_cast<int>(gGlobalSysOption.GetBlankParcelNbr().size());
  ParcelNumbers.FormatLiteral = Trim(gGlobalSysOption.GetParcelFormatLiteral());
  FRemoveNamePunctuation = gGlobalSysOption.GetRemoveNamePunctuation();
  auto query = FStorage.GetNewQuery();
  query->SetSql("select TIFACODE, DESCRIPTION from VIEW_TIFAS order by TIFACODE");
  // The cut applies to the whole entry, code and "=" included: a code of 4 characters leaves 36 -
  // 4 - 1 = 31 for the description.
  for (query->Execute(); !query->Eof(); query->Next())
    TIFACodes.Add((Trim(query->FieldByName("TIFACODE").AsString()) + "=" + query->FieldByName("DESCRIPTION").AsString())
                      .substr(0, kTIFACodeWidth));
  query->Close();
}

void TVNSCustomImporter::LoadConfigData(TCustomIniFile& ini) {
  ini.ReadSectionValues("PropClassType", PropClassTypes);
  ini.ReadSectionValues("IFTDistrictCodes", IFTDistrictCodes);
  // A missing entry reads as 0, which leaves name parsing off.
  ParseNames = ini.ReadInteger("Options", "ParseNames", 0) != 0;
}

// The slash is added before the check and the field is set last, so a folder that fails the check
// leaves the earlier path in place. Other methods join FSourcePath and a file name directly and
// rely on that slash.
void TVNSCustomImporter::SetSourcePath(const std::string& path) {
  std::string folder = path;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  CheckDirectoryExists(folder);
  FSourcePath = folder;
}

void TVNSCustomImporter::SetTaxperiod(const std::string& period) {
  // Only the first three characters are kept, and the query below uses the shortened value.
  // AssignToBatch later takes the first of them as the season, so "S24" gives season "S".
  FTaxperiod = period.substr(0, 3);
  // The codes belong to one period; without the clear, those of the previous period would stay in
  // the list.
  SpecialLevyCodes.Clear();
  auto query = FStorage.GetNewQuery();
  query->SetSql("select UITAXCODE from VIEW_TAXES where TAXPERIOD = :TAXPERIOD and CALCULATIONMETHOD = 'S'"
                " order by UITAXCODE");
  query->ParamByName("TAXPERIOD").SetString(FTaxperiod);
  for (query->Execute(); !query->Eof(); query->Next()) SpecialLevyCodes.Add(Trim(query->Fields(0).AsString()));
  query->Close();
}

void TVNSCustomImporter::SetTaxunit(const std::string& unit) {
  FTaxunit = unit.substr(0, 3);
  // Both values are reset before the query, so a unit that is not found does not inherit the
  // address or flag of the unit set before it.
  FPropertyAddrDefault.clear();
  FCombineSpecials = false;
  auto query = FStorage.GetNewQuery();
  query->SetSql("select PROPERTYADDRDEFAULT, COMBINESPECSYN from TAXUNITS where TAXUNIT = :TAXUNIT");
  query->ParamByName("TAXUNIT").SetString(FTaxunit);
  query->Execute();
  if (!query->Eof()) {
    FPropertyAddrDefault = query->Fields(0).AsString();
    // Anything but "Y" after trimming, a blank included, means the specials are not combined.
    FCombineSpecials = Trim(query->Fields(1).AsString()) == "Y";
  }
  query->Close();
}

void TVNSCustomImporter::SetVillagecode(const std::string& code) {
  FVillagecode = code.substr(0, 3);
}

bool TVNSCustomImporter::IsFileImportable(const std::string&) {
  return true;
}

void TVNSCustomImporter::TaxUnitForFile(const std::string&, std::string& unit) {
  unit.clear();
}

void TVNSCustomImporter::SetImportSearchMask(TStringList& masks) {
  masks.Clear();
  masks.Add("*.*");
}

void TVNSCustomImporter::BuildFileMap() {
  FileMap.clear();
}

void TVNSCustomImporter::BuildDeleteFileMap() {
  BuildFileMap();
}

// Looks at the folder itself, not its subfolders, and returns bare names that callers join to
// FSourcePath.
std::vector<std::string> TVNSCustomImporter::MatchingFiles(const std::string& mask) const {
  std::vector<std::string> files;
  // With an error code, a folder that cannot be opened yields an empty list instead of an
  // exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(FSourcePath, error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::string name = entry.path().filename().string();
    if (MatchesFileMask(mask, name)) files.push_back(name);
  }
  // Directory order is unspecified; sorting makes repeated parses read the files, and report their
  // findings, in the same order.
  std::sort(files.begin(), files.end());
  return files;
}

void TVNSCustomImporter::FindImportableFiles(TStringList& names, TStringList* units, bool setAsOfDate,
                                             TStringList* contents) {
  // The map must be built before the loop below, because PeekContent picks its reader from it.
  BuildFileMap();
  names.Clear();
  if (units) units->Clear();
  if (contents) contents->Clear();
  TStringList masks;
  SetImportSearchMask(masks);
  std::vector<std::string> found;
  for (int i = 0; i < masks.Count(); ++i)
    for (const std::string& name : MatchingFiles(masks[i]))
      if (std::find(found.begin(), found.end(), name) == found.end()) found.push_back(name);
  for (const std::string& name : found) {
    if (!IsFileImportable(name)) continue;
    names.Add(name);
    if (units) {
      std::string unit;
      TaxUnitForFile(name, unit);
      // Names without a unit add nothing here, so units can be shorter than names and the two must
      // not be paired by index. The contents list does get one entry per name.
      if (!unit.empty()) units->Add(unit);
    }
    if (contents) {
      std::string text;
      PeekContent(FSourcePath + name, text);
      contents->Add(text);
    }
  }
  // The earlier of the two dates wins, so a file stamped in the future cannot push the date past
  // today: on 10 March a file of 12 March gives 10 March, one of 5 March gives 5 March. With no
  // importable files Asofdate keeps its value.
  if (setAsOfDate && !names.IsEmpty()) Asofdate = std::min(DateOf(FStorage.CurrentDate()), NewestFileDate(names));
}

TDateTime TVNSCustomImporter::NewestFileDate(const TStringList& names) const {
  time_t newest = 0;
  for (int i = 0; i < names.Count(); ++i) {
    struct stat status {};
    // A file whose status cannot be read is passed over and does not affect the result.
    if (stat((FSourcePath + names[i]).c_str(), &status) == 0 && status.st_mtime > newest) newest = status.st_mtime;
  }
  struct tm local {};
  localtime_r(&newest, &local);
  // The tm structure counts years from 1900 and months from 0, so 124 and 0 stand for January
  // 2024.
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void TVNSCustomImporter::PeekContent(const std::string& filePath, std::string& text) {
  const std::string name = ExtractFileName(filePath);
  // The first entry that has a reader and whose mask fits the bare name wins, so the order of the
  // map matters when masks overlap. Without a match the base reader is used, whose GetContent
  // gives an empty text.
  const auto entry = std::find_if(FileMap.begin(), FileMap.end(), [&](const TVNSImportFileMapEntry& candidate) {
    return candidate.Reader && MatchesFileMask(candidate.Mask, name);
  });
  std::unique_ptr<TVNSChildASCIIImporter> reader =
      entry != FileMap.end() ? entry->Reader->Create() : std::make_unique<TVNSChildASCIIImporter>();
  reader->SetParent(this);
  reader->FileName = filePath;
  reader->FileOpen();
  try {
    reader->GetContent(text);
  } catch (...) {
    // The file is closed on the failing path too, before the error goes on to the caller.
    reader->FileClose();
    throw;
  }
  reader->FileClose();
}

void TVNSCustomImporter::InProcedureWork(const std::function<void()>& work) {
  // The guard cancels the work if it is destroyed before Apply, which is what happens when work()
  // raises.
  TProcedureWork guard(FStorage);
  work();
  guard.Apply();
}

void TVNSCustomImporter::Progress(int64_t position, int64_t maximum, const std::string& text) {
  if (OnProgress) OnProgress(*this, position, maximum, text);
}

void TVNSCustomImporter::ClearTable(const std::string& table, int32_t batchId) {
  CheckTableName(table);
  InProcedureWork([&] {
    auto statement = FStorage.GetNewQuery();
    // A batch number of 0 or less skips this branch and empties the whole table, rows of other
    // batches included.
    if (batchId > 0) {
      statement->SetSql("delete from " + table + " where BatchID = :BATCHID");
      try {
        statement->ParamByName("BATCHID").SetInt32(batchId);
        statement->Execute();
        statement->Close();
        // This leaves only the lambda; InProcedureWork still applies the delete afterwards.
        return;
      } catch (const db::EDatabaseError& error) {
        // An unknown column means the table has no BATCHID, so control falls through to the delete
        // without a condition. Other database errors pass on, or a passing failure would wipe rows
        // of other batches.
        if (error.SqlCode() != kSqlUnknownColumn) throw;
      }
    }
    statement->SetSql("delete from " + table);
    statement->Execute();
    statement->Close();
  });
}

void TVNSCustomImporter::ClearErrors() {
  ClearCounters();
  ClearTable("IMP_ERROR_LOG", 0);
}

int TVNSCustomImporter::ClearBatchData(const std::string& countReqd) {
  // Both callers here use the result as a row count: "P" for GetPrimaryRowCount and "R" for
  // GetTotalPrimaryRowCount, which NoDataAfterParseCheck compares with zero.
  return FStorage.ImpClearbatchdata(BatchID, countReqd);
}

int TVNSCustomImporter::GetPrimaryRowCount() {
  return ClearBatchData("P");
}

int TVNSCustomImporter::GetTotalPrimaryRowCount() {
  return ClearBatchData("R");
}

void TVNSCustomImporter::NoDataAfterParseCheck() {
  if (GetTotalPrimaryRowCount() != 0) return;
  LogImportError("", "", "", "No import data found matching selected options", 100, 0);
  // The logger has a transaction of its own, so this commit keeps the finding without committing
  // staged rows.
  if (Logger()) Logger()->Commit();
}

void TVNSCustomImporter::HandleAsciiImportError(const TAsciiImportError& error) {
  HandleRowError(error, FCurrentFileName);
}

void TVNSCustomImporter::HandleAsciiOnProgress(TAsciiImporter& reader, int64_t bytesConsumed) {
  FCurrentFileBytes = bytesConsumed;
  // The position covers the whole delivery, not one file: with files of 1000 and 3000 bytes, 500
  // bytes into the second reports 1500 of 4000.
  Progress(FFinishedBytes + FCurrentFileBytes, FTotalBytes,
           BaseName(reader.FileName) + " (line " + std::to_string(reader.LineNbr()) + ")");
}

int64_t TVNSCustomImporter::ImportFileToTable(const std::string& filePath, const std::string& table,
                                              const TVNSImportReaderClass& readerClass) {
  std::unique_ptr<TVNSChildASCIIImporter> reader = readerClass.Create();
  reader->SetParent(this);
  reader->Database = &FStorage.Database();
  reader->Transaction = &FStorage.Transaction();
  reader->TableName = table;
  reader->FileName = filePath;
  reader->IgnoreFKErrors = false;
  // Work is committed line by line, which lets a refused line drop its own rows and leave those of
  // earlier lines staged.
  reader->CommitEvery = 1;
  // Both callbacks go through virtual methods, so a format can change the handling. They capture
  // this importer, which outlives the reader because the reader is destroyed when this method
  // ends.
  reader->OnError = [this](const TAsciiImportError& error) { HandleAsciiImportError(error); };
  reader->OnProgress = [this](TAsciiImporter& sender, int64_t bytes) { HandleAsciiOnProgress(sender, bytes); };
  try {
    return reader->Import();
  } catch (const EVNSImportExceptionMaxError&) {
    // Clears the storage's models before the exception goes on, so rows of the interrupted line
    // are not left behind for later work.
    FStorage.ClearModels();
    throw EVNSImportExceptionMaxError();
  } catch (...) {
    FStorage.ClearModels();
    throw;
  }
}

bool TVNSCustomImporter::CheckRequiredFiles() {
  const std::vector<const TVNSImportFileMapEntry*> entries = EntriesToRead(FileMap, GetImpTargetsReqd());
  // A folder without any file of the format is an empty parse, said once
  // by the check for staged data.
  if (std::none_of(entries.begin(), entries.end(),
                   [this](const TVNSImportFileMapEntry* entry) { return !MatchingFiles(entry->Mask).empty(); }))
    return true;
  // The loop does not stop at the first problem, so one parse reports each missing or empty
  // required file.
  bool complete = true;
  for (const TVNSImportFileMapEntry* entry : entries) {
    if (!FileRequired(*entry->Reader)) continue;
    const std::vector<std::string> files = MatchingFiles(entry->Mask);
    if (files.empty()) {
      LogImportError("", "", "", "The delivery has no file " + entry->Mask + "; nothing was staged", 100, 0);
      complete = false;
    }
    // Each file of the mask must hold something: with two matching files, one filled and one
    // empty, the delivery is still refused.
    for (const std::string& name : files) {
      if (!IsEmptyTextFile(FSourcePath + name)) continue;
      LogImportError("", "", "", "The file " + name + " is empty; nothing was staged", 100, 0);
      complete = false;
    }
  }
  return complete;
}

// Runs twice per parse over the same entries: once with countOnly to add up the sizes, so progress
// has its maximum before reading starts, and once to read.
void TVNSCustomImporter::ReadEntries(bool countOnly) {
  const std::vector<const TVNSImportFileMapEntry*> entries = EntriesToRead(FileMap, GetImpTargetsReqd());
  const auto isSummary = [](const TVNSImportFileMapEntry* entry) {
    return entry->Table == TargetTableName(TVNSImportTarget::itBills);
  };
  // Tells the roll parcels whether this parse reads a summary file at all; levy and legal lines
  // are checked against summaries only in that case.
  if (!countOnly) FRollParcels.Start(std::any_of(entries.begin(), entries.end(), isSummary));
  for (const TVNSImportFileMapEntry* entry : entries) {
    for (const std::string& name : MatchingFiles(entry->Mask)) {
      const std::string path = FSourcePath + name;
      std::error_code error;
      const auto size = static_cast<int64_t>(std::filesystem::file_size(path, error));
      if (countOnly) {
        // A size that cannot be read is left out here and in FFinishedBytes below, which keeps
        // position and maximum consistent.
        if (!error) FTotalBytes += size;
        continue;
      }
      // Must be set before the import, since the error handler and StageSummary take the file name
      // from it.
      FCurrentFileName = path;
      FCurrentFileBytes = 0;
      const int errorsBefore = Errors;
      ImportFileToTable(path, entry->Table, *entry->Reader);
      // The error count is compared from before to after the file, so any error logged while a
      // summary file is read counts as a refused summary line.
      if (isSummary(entry) && Errors > errorsBefore) FRollParcels.SummaryLineRefused();
      if (!error) FFinishedBytes += size;
    }
  }
}

void TVNSCustomImporter::ParseFiles(const std::vector<TVNSImportFileMapEntry>* fileMap) {
  TraceStartTimer("Parse Files");
  ClearErrors();
  PreParseSetup();
  AcquireLogger();
  try {
    Logger()->SetSource(Source);
    Logger()->SetCategory(Category);
    Logger()->SetSubCategory("Parse Files");
    Logger()->LogInfoMsg("Start of parse file(s) for " + FTaxunit + " " + ImportOption + "  " + FSourcePath);
    BuildDeleteFileMap();
    // Tables go in the reverse of the map's order, so one listed later is emptied before those
    // ahead of it. Each delete is applied on its own before the parse's transaction begins, so a
    // failed parse does not bring the old rows back. BatchID should already be set: at 0 whole
    // tables are emptied.
    for (auto entry = FileMap.rbegin(); entry != FileMap.rend(); ++entry) ClearTable(entry->Table, BatchID);
    // The caller's map replaces the one just used for clearing. It must not point at FileMap
    // itself, which BuildDeleteFileMap has already rebuilt. Without one the map is built again,
    // because a subclass may clear other entries than it reads.
    if (fileMap) {
      FileMap = *fileMap;
    } else {
      BuildFileMap();
    }
    ParseInWork();
  } catch (...) {
    // The end message, commit and release are repeated here so that a parse that raises still
    // keeps its findings and gives the logger back.
    Logger()->LogInfoMsg("End of parse file(s)");
    Logger()->Commit();
    ReleaseLogger();
    TraceStopTimer("Parse Files");
    throw;
  }
  Logger()->LogInfoMsg("End of parse file(s)");
  Logger()->Commit();
  ReleaseLogger();
  TraceStopTimer("Parse Files");
}

// The reading, remaps and checks in one transaction. Each line's rows are
// kept unless that line was refused, so a refused line leaves the others
// staged; the step's errors keep the wizard on its findings.
void TVNSCustomImporter::ParseInWork() {
  TProcedureWork work(FStorage, true);
  // The connection keeps the findings of an earlier import's load (a
  // committed one keeps them): they are not this parse's.
  {
    auto clear = FStorage.GetNewQuery();
    clear->SetSql("delete from QV_IMPORT_ERRORS");
    clear->Execute();
  }
  FTotalBytes = 0;
  FFinishedBytes = 0;
  FCurrentFileBytes = 0;
  FReadErrors = 0;
  FParseErrors = 0;
  // First pass, sizes only; the totals above must be zero before it.
  ReadEntries(true);
  // A delivery without a file it needs, or with one empty, is not read at all.
  const bool complete = CheckRequiredFiles();
  if (complete) {
    try {
      ReadEntries(false);
    } catch (const EVNSImportExceptionMaxError& error) {
      // Reaching the error limit ends the reading but not the parse: the remaps and checks below
      // still run on what was staged. FCurrentFileName still names the file that hit the limit,
      // which is why it is cleared only afterwards.
      LogImportError("", ExtractFileName(FCurrentFileName), "", error.what(), 100, 0);
    }
  }
  FCurrentFileName.clear();
  // Has to be taken before ClearCounters, which starts the count afresh for the remaps and checks.
  FReadErrors = Errors;
  ClearCounters();
  if (complete) {
    PostParseRemaps();
    PostParseChecks();
    NoDataAfterParseCheck();
  }
  // The findings must reach the logger before CountLoggedFindings, whose result becomes
  // FParseErrors.
  XFerImpErrorsToLogger(nullptr);
  CountLoggedFindings();
  FParseErrors = Errors;
  work.Apply();
}

TTaxUnitControlBO* TVNSCustomImporter::GetTaxUnitControl() {
  return TTaxPeriod::GetTaxUnitControl(FTaxperiod, FTaxunit, FVillagecode);
}

TCustomTaxunitcontrol* TVNSCustomImporter::GetTaxUnitControlTbl(const std::string& villageCode) {
  // A blank village code means the row is looked up by the importer's tax unit, otherwise by the
  // given village. Both forms share the parameter CODE, so the binding below is the same.
  const bool byUnit = Trim(villageCode).empty();
  auto query = FStorage.GetNewQuery();
  query->SetSql(std::string("select RECORDID from TAXUNITCONTROL where TAXPERIOD = :TAXPERIOD and ") +
                (byUnit ? "TAXUNIT = :CODE" : "VILLAGECODE = :CODE"));
  query->ParamByName("TAXPERIOD").SetString(FTaxperiod);
  query->ParamByName("CODE").SetString(byUnit ? FTaxunit : villageCode);
  std::vector<int32_t> ids;
  for (query->Execute(); !query->Eof(); query->Next()) ids.push_back(query->Fields(0).AsInteger());
  query->Close();
  // The keys are collected first so that an ambiguous match raises before a row is loaded; picking
  // one of several would apply the wrong unit's settings without notice.
  if (ids.size() > 1) throw EAssertionFailed("multiple Tax Unit control found for import taxunit/village");
  if (ids.empty()) return nullptr;
  TTaxunitcontrol* rows = FStorage.TTaxunitcontrol_ByPK(ids.front());
  // Null is also returned when the key just found no longer yields exactly one row.
  return rows->Count() == 1 ? rows->GetItem(0) : nullptr;
}

void TVNSCustomImporter::AssignToBatch(TCustomImpBatch& row) {
  // The year comes from the server's date, not from the tax period or Asofdate, and serves both as
  // import year and as the year for which records are created.
  const int year = DecodeDate(FStorage.CurrentDate()).year;
  row.SetImportoption(ImportOption);
  row.SetImporttype(ImportTypeCode(ImportFormat));
  row.SetImportyear(year);
  row.SetImportseason(FTaxperiod.substr(0, 1));
  row.SetParcelprefix(ParcelNumbers.ParcelNumPrefix);
  // A blank unit or village is stored as NullString rather than as blanks.
  row.SetTaxunit(Trim(FTaxunit).empty() ? NullString : FTaxunit);
  row.SetVillagecode(Trim(FVillagecode).empty() ? NullString : FVillagecode);
  row.SetAsofdate(Asofdate);
  row.SetCreateyyyyrecords(year);
  row.SetImportnewparcelsyn(YesNoFlag(AddParcels));
  // The loop calls each listed setter through a member pointer. The list deduces a single type, so
  // a setter can join it only with the same signature as the others.
  for (auto set : {&TCustomImpBatch::SetOwnernamesyn, &TCustomImpBatch::SetTbillnamesyn,
                   &TCustomImpBatch::SetPropertyaddressyn, &TCustomImpBatch::SetLegaldescsyn,
                   &TCustomImpBatch::SetValuesdatayn, &TCustomImpBatch::SetSchooldistrictyn,
                   &TCustomImpBatch::SetPropertyclassyn, &TCustomImpBatch::SetCappedyn, &TCustomImpBatch::SetAcresyn,
                   &TCustomImpBatch::SetCleardownyn, &TCustomImpBatch::SetSplitsyn, &TCustomImpBatch::SetLiberpageyn,
                   &TCustomImpBatch::SetTownrangesectyn, &TCustomImpBatch::SetXferdateyn,
                   &TCustomImpBatch::SetSwampyn})
    (row.*set)("Y");
  for (auto set : {&TCustomImpBatch::SetMborreplaceyn, &TCustomImpBatch::SetMapcodeyn, &TCustomImpBatch::SetCoordsyn})
    (row.*set)("N");
  row.SetPreqaagtouse("C");
  row.SetPreqaagimportmavrel("I");
}

// Creates or refreshes the batch row. With BatchID 0 and a generated key of 41, row 41 is added
// and BatchID becomes 41; the next call finds row 41 and updates it. A positive number whose row
// is gone is added again under that same number.
void TVNSCustomImporter::AddUpdateBatch() {
  TUnitOfWork work(FStorage);
  TImpBatch* found = BatchID > 0 ? FStorage.TImpBatch_ByPK(BatchID) : nullptr;
  TCustomImpBatch* row = found && found->Count() > 0 ? found->GetItem(0) : nullptr;
  int32_t key = BatchID;
  if (!row) {
    if (key <= 0) key = FStorage.GenID("imp_batch_id", 1);
    row = FStorage.ImpBatchWorking->Add();
    row->SetBatchid(key);
    // Set only on a new row, so updating a batch keeps the status it has reached.
    row->SetStatus("P");
  }
  AssignToBatch(*row);
  work.Apply();
  // Assigned after Apply, so a failed write leaves BatchID as it was.
  BatchID = key;
}

// BatchID keeps its value after the delete, so a later AddUpdateBatch creates the batch anew under
// the same number.
void TVNSCustomImporter::RemoveBatch() {
  if (BatchID <= 0) return;
  TUnitOfWork work(FStorage);
  if (FStorage.TImpBatch_ByPK(BatchID)->Count() != 1) return;
  FStorage.ImpBatchWorking->DeletePK(BatchID);
  work.Apply();
}

void TVNSCustomImporter::SetDefaults(TCustomImpTsum& row) const {
  // A factor of 1 leaves values unchanged when multiplied; a reader whose file carries a factor
  // sets it after the row is staged.
  row.SetRzfactor(1.0);  // the equalization factor
  row.SetAdminexemptyn("N");
  row.SetMidyearsplityn("N");
  row.SetQualifiedagyn("N");
  row.SetBatchid(BatchID);
  row.SetStatus("P");
  row.SetAppliedyn("N");
}

namespace {

// A new row of the working collection with the importer's defaults, the
// source line and the parcel.
template <class Models>
auto& NewStagedRow(const TVNSCustomImporter& importer, Models& working, const std::string& parcel, int64_t line) {
  // The row's type selects the SetDefaults overload, so a new kind of staged row needs an overload
  // of its own. Defaults come first and the source line and parcel after them.
  auto& row = *working.Add();
  importer.SetDefaults(row);
  row.SetSourceline(static_cast<int32_t>(line));
  row.SetParcelnbr(parcel);
  return row;
}

}  // namespace

TCustomImpTsum& TVNSCustomImporter::StageSummary(const std::string& parcel, int64_t line) {
  // The load takes a roll parcel by parcel from its summaries: one without a
  // parcel number would be dropped there without a word.
  const std::string refusal = ParcelNumbers.ParcelNumberRefusal(parcel);
  if (!refusal.empty()) throw std::runtime_error(refusal);
  // Recorded before the row is created, so a repeated parcel raises while nothing of it has been
  // added to the collection.
  FRollParcels.AddSummary(parcel, ExtractFileName(FCurrentFileName), line);
  return NewStagedRow(*this, *FStorage.ImpTsumWorking, parcel, line);
}

TCustomImpTdet& TVNSCustomImporter::StageLevyLine(const std::string& parcel, int64_t line) {
  // The check rests on the summaries StageSummary has recorded, so summary files have to be read
  // before the files holding their levy and legal lines.
  FRollParcels.CheckDetail(parcel);
  return NewStagedRow(*this, *FStorage.ImpTdetWorking, parcel, line);
}

TCustomImpLegal& TVNSCustomImporter::StageLegalLine(const std::string& parcel, int64_t line) {
  FRollParcels.CheckDetail(parcel);
  return NewStagedRow(*this, *FStorage.ImpLegalWorking, parcel, line);
}

void TVNSCustomImporter::SetDefaults(TCustomImpTdet& row) const {
  row.SetBatchid(BatchID);
}

void TVNSCustomImporter::SetDefaults(TCustomImpLegal& row) const {
  row.SetBatchid(BatchID);
}

TCustomImpContact* TVNSCustomImporter::ParseContact(const std::string& name1, const std::string& name2,
                                                    const std::string& line1, const std::string& line2,
                                                    const std::string& city, const std::string& state,
                                                    const std::string& zip, const std::string& country) {
  // Null tells the caller there is no contact to complete, so the result must be tested before
  // PARCELNBR and the other fields are set.
  if (AllBlank({&name1, &name2, &line1, &line2, &city, &state, &zip, &country})) return nullptr;
  TVNSImportContactParser parser(AssumeLastNameFirst, ParseNames, FRemoveNamePunctuation);
  parser.SetNames(name1, name2);
  std::string line3 = Trim(city);
  // Joins city, state and zip into one line: "Flint", "MI" and "48502" give "Flint MI 48502". Only
  // the ends are trimmed later, so a blank state leaves two spaces in the middle, and three blank
  // parts give an empty line.
  for (const std::string* part : {&state, &zip}) line3 += " " + Trim(*part);
  parser.SetAdrs(line1, line2, Trim(line3), country);
  TCustomImpContact* row = parser.GetImpContact();
  row->SetBatchid(BatchID);
  return row;
}

TCustomImpContact* TVNSCustomImporter::ParseContact(const std::string& name1, const std::string& name2,
                                                    const std::string& streetNbr, const std::string& direction,
                                                    const std::string& streetName, const std::string& unit,
                                                    const std::string& city, const std::string& state,
                                                    const std::string& zip, const std::string& country) {
  if (AllBlank({&name1, &name2, &streetNbr, &direction, &streetName, &unit, &city, &state, &zip, &country}))
    return nullptr;
  TVNSImportContactParser parser(AssumeLastNameFirst, ParseNames, FRemoveNamePunctuation);
  parser.SetNames(name1, name2);
  std::string number = Trim(streetNbr);
  // The fraction is kept apart from the street number and written to its own field once the parser
  // has built the row.
  const std::string fraction = ExtractFraction(number);
  parser.SetAdrs(number, direction, streetName, unit, city, state, zip, country);
  TCustomImpContact* row = parser.GetImpContact();
  if (!fraction.empty()) row->SetFractional(fraction);
  row->SetBatchid(BatchID);
  return row;
}

TCustomImpContact* TVNSCustomImporter::ParseContact(const std::string& name, const std::string& textA,
                                                    const std::string& textB, const std::string& textC) {
  if (AllBlank({&name, &textA, &textB, &textC})) return nullptr;
  // The three texts have no fixed meaning. When the last two are both filled, textA is a second
  // name: "Jones", "1 Main St", "Flint MI" gives the name Jones and two address lines. Otherwise
  // the texts are address lines in order, as with "1 Main St", "Flint MI" and a blank.
  const bool secondName = !Trim(textB).empty() && !Trim(textC).empty();
  TVNSImportContactParser parser(AssumeLastNameFirst, ParseNames, FRemoveNamePunctuation);
  parser.SetNames(name, secondName ? textA : std::string());
  if (secondName) {
    parser.SetAdrs(textB, textC, "", "");
  } else {
    parser.SetAdrs(textA, textB, textC, "");
  }
  TCustomImpContact* row = parser.GetImpContact();
  row->SetBatchid(BatchID);
  return row;
}

// The cleanup runs only after DoImportData returns; an exception from it skips the cleanup and
// reaches the caller.
void TVNSCustomImporter::ImportData() {
  TraceStartTimer("Import Data Start");
  DoImportData(true);
  PostImportCleanup();
  TraceStopTimer("Import Data Stop");
}

// Takes the same DoImportData path as ImportData but passes false, so a subclass must write no
// live data when the flag is false. No cleanup follows, which leaves the staged batch for the
// import.
void TVNSCustomImporter::ValidateData() {
  TraceStartTimer("Validate Start");
  DoImportData(false);
  TraceStopTimer("Validate Stop");
}

// DoImportConfigData does nothing in this class, so this and ValidateConfigData have an effect
// only for formats that override it.
void TVNSCustomImporter::ImportConfigData() {
  TraceStartTimer("Import Config Start");
  DoImportConfigData(true);
  TraceStopTimer("Import Config Stop");
}

void TVNSCustomImporter::ValidateConfigData() {
  TraceStartTimer("Validate Config Start");
  DoImportConfigData(false);
  TraceStopTimer("Validate Config Stop");
}
