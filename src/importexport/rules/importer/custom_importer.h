#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "importexport/rules/batches/import_parcel_numbers.h"
#include "importexport/rules/importer/import_findings.h"
#include "importexport/rules/importer/import_targets.h"
#include "importexport/rules/importer/roll_parcels.h"

class TCustomIniFile;
class TCustomImpContact;
class TCustomImpLegal;
class TCustomImpTdet;
class TCustomImpTsum;
class TCustomImpBatch;
class TCustomTaxunitcontrol;
class TStorage;
class TTaxUnitControlBO;
class TAsciiImporter;
struct TAsciiImportError;

// The common engine of every file import: finds the importable files of a
// source folder, keeps the file map of masks, staging tables and readers,
// parses the files into the staging tables under one import batch, runs the
// subclass's remaps and checks, and logs every finding under one process id
// per step.
//
// A parse writes its staged rows in one transaction: a parse that ends with
// any error rolls them back, so the batch holds nothing; one without errors
// commits once. The logger keeps its own transaction, so the findings stay
// either way. A delivery that lacks a file the parse requires, or holds it
// empty, is not read at all.
class TVNSCustomImporter : public TVNSImportFindings {
 public:
  using TProgressHandler =
      std::function<void(TVNSCustomImporter& importer, int64_t position, int64_t maximum, const std::string& text)>;

  explicit TVNSCustomImporter(TStorage& storage);
  ~TVNSCustomImporter() override;
  TVNSCustomImporter(const TVNSCustomImporter&) = delete;
  TVNSCustomImporter& operator=(const TVNSCustomImporter&) = delete;

  TStorage& Storage() const { return FStorage; }

  // Ends in "/"; raises EQorFileError when the folder does not exist.
  const std::string& GetSourcePath() const { return FSourcePath; }
  void SetSourcePath(const std::string& path);
  const std::string& GetTaxperiod() const { return FTaxperiod; }
  // Also reloads the period's special-levy codes.
  void SetTaxperiod(const std::string& period);
  const std::string& GetTaxunit() const { return FTaxunit; }
  // Also reads the unit's default property address and combine-specials flag.
  void SetTaxunit(const std::string& unit);
  const std::string& GetVillagecode() const { return FVillagecode; }
  virtual void SetVillagecode(const std::string& code);
  // The tax unit's default property-address line; empty for an unknown unit.
  const std::string& PropertyAddrDefault() const { return FPropertyAddrDefault; }
  bool CombineSpecials() const { return FCombineSpecials; }

  int ImportFormat = 0;
  std::string ImportOption;
  std::string ImporterName = "QOR Generic";
  std::string BillSummaryView;  // the staging view summarising the batch's bills
  int32_t BatchID = 0;
  bool AddParcels = false;
  bool ParseNames = false;
  bool AssumeLastNameFirst = false;
  TDateTime Asofdate = 0;
  TProgressHandler OnProgress;
  TImportParcelNumbers ParcelNumbers;  // the prefix rule and the system's parcel format

  std::vector<TVNSImportFileMapEntry> FileMap;
  TStringList TIFACodes;          // code=description
  TStringList PropClassTypes;     // importer.ini [PropClassType]
  TStringList IFTDistrictCodes;   // importer.ini [IFTDistrictCodes]
  TStringList SpecialLevyCodes;   // UI tax codes of the period's special levies

  // The operations a format overrides.
  virtual bool IsFileImportable(const std::string& fileName);
  virtual void PeekContent(const std::string& filePath, std::string& text);
  virtual void TaxUnitForFile(const std::string& fileName, std::string& unit);
  virtual void SetImportSearchMask(TStringList& masks);
  virtual void BuildFileMap();
  virtual void BuildDeleteFileMap();
  virtual void LoadConfigData(TCustomIniFile& ini);
  virtual int64_t ImportFileToTable(const std::string& filePath, const std::string& table,
                                    const TVNSImportReaderClass& reader);
  virtual void HandleAsciiImportError(const TAsciiImportError& error);
  virtual void HandleAsciiOnProgress(TAsciiImporter& reader, int64_t bytesConsumed);
  virtual void DoImportData(bool isImport) = 0;
  virtual void DoImportConfigData(bool isImport) {}
  virtual void PreParseSetup() {}
  virtual void PostParseRemaps() {}
  virtual void PostParseChecks() {}
  virtual int GetPrimaryRowCount();
  virtual int GetTotalPrimaryRowCount();
  virtual void AssignToBatch(TCustomImpBatch& row);
  virtual void NoDataAfterParseCheck();
  virtual void ConvertedParcelNum(const std::string& parcel, std::string& text) = 0;
  virtual void PostImportCleanup() {}
  virtual void FindImportableFiles(TStringList& names, TStringList* units, bool setAsOfDate, TStringList* contents);
  virtual TVNSImportTargets GetImpTargetsReqd() = 0;
  virtual void AddUpdateBatch();
  virtual void RemoveBatch();
  // The parse, with the given file map or, without one, BuildFileMap's.
  virtual void ParseFiles(const std::vector<TVNSImportFileMapEntry>* fileMap = nullptr);
  virtual void FinalWarnings(std::string& text) { text.clear(); }
  virtual std::string ImporterShortName() const { return "TVNSCustomImporter"; }
  // Whether the user may run an importer of this class; every one may.
  static bool Permits() { return true; }
  // Whether a parse that reads the reader's map entry needs a delivered
  // file, holding at least one line, for it; none does in the base.
  virtual bool FileRequired(const TVNSImportReaderClass&) const { return false; }

  void ImportData();
  void ValidateData();
  void ImportConfigData();
  void ValidateConfigData();
  // Empties the findings kept in memory, the counters and IMP_ERROR_LOG.
  void ClearErrors();
  // Empties a staging table (this batch's rows when batchId is above 0 and
  // the table has a BATCHID column) in its own transaction; a failure passes on.
  void ClearTable(const std::string& table, int32_t batchId);

  // The control row of the period for the unit or village, through the tax
  // period; null when there is none.
  TTaxUnitControlBO* GetTaxUnitControl();
  // The TAXUNITCONTROL row of the period and the unit (village code blank)
  // or the village; null when there is none; more than one raises
  // EAssertionFailed "multiple Tax Unit control found for import taxunit/village".
  TCustomTaxunitcontrol* GetTaxUnitControlTbl(const std::string& villageCode);

  // Staged-row defaults.
  void SetDefaults(TCustomImpTsum& row) const;
  void SetDefaults(TCustomImpTdet& row) const;
  void SetDefaults(TCustomImpLegal& row) const;

  // New staged rows of the file being read, with the defaults, the source
  // line and the parcel. Refused (std::runtime_error) before anything is
  // staged: a second summary of a parcel, and, when the parse reads a
  // summary file, a levy or legal line of a parcel it does not summarise.
  TCustomImpTsum& StageSummary(const std::string& parcel, int64_t line);
  TCustomImpTdet& StageLevyLine(const std::string& parcel, int64_t line);
  TCustomImpLegal& StageLegalLine(const std::string& parcel, int64_t line);

  // Import contacts: a new IMP_CONTACT row of the storage's import contacts,
  // or null when every text is blank. The caller sets PARCELNBR, SOURCELINE
  // and CATEGORY.
  TCustomImpContact* ParseContact(const std::string& name1, const std::string& name2, const std::string& line1,
                                  const std::string& line2, const std::string& city, const std::string& state,
                                  const std::string& zip, const std::string& country);
  TCustomImpContact* ParseContact(const std::string& name1, const std::string& name2, const std::string& streetNbr,
                                  const std::string& direction, const std::string& streetName,
                                  const std::string& unit, const std::string& city, const std::string& state,
                                  const std::string& zip, const std::string& country);
  TCustomImpContact* ParseContact(const std::string& name, const std::string& textA, const std::string& textB,
                                  const std::string& textC);

  std::string PreprocessParcelNum(const std::string& text) const { return ParcelNumbers.PreprocessParcelNum(text); }
  std::string MaskParcelNbr(const std::string& text) const { return ParcelNumbers.MaskParcelNbr(text); }
  std::string MaskParcelNbrConditional(const std::string& text) const {
    return ParcelNumbers.MaskParcelNbrConditional(text);
  }

  // The file being read by the parse.
  const std::string& CurrentFileName() const { return FCurrentFileName; }

 protected:
  // Runs `work` in the storage's procedure work, applied when it returns and
  // cancelled when it raises.
  void InProcedureWork(const std::function<void()>& work);
  // The date of the newest of the source folder's files (UTC day).
  TDateTime NewestFileDate(const TStringList& names) const;
  // The progress handler, when there is one.
  void Progress(int64_t position, int64_t maximum, const std::string& text);
  // The summary lines the parse staged, by parcel.
  const TRollParcels& RollParcels() const { return FRollParcels; }
  // The errors the parse's reading of the files logged (the remaps and
  // checks after it count their own).
  int ReadErrors() const { return FReadErrors; }
  // The errors the last parse logged, its checks after the reading
  // included; a batch with any is neither validated nor loaded.
  int ParseErrors() const { return FParseErrors; }

 private:
  void LoadLists();
  int ClearBatchData(const std::string& countReqd);
  // The files of the source folder matching the mask, in name order.
  std::vector<std::string> MatchingFiles(const std::string& mask) const;
  void ReadEntries(bool countOnly);
  // Logs an error for each required file the delivery lacks or holds
  // empty; true when there is none.
  bool CheckRequiredFiles();
  void ParseInWork();

  TStorage& FStorage;
  std::string FSourcePath;
  std::string FTaxperiod;
  std::string FTaxunit;
  std::string FVillagecode;
  std::string FPropertyAddrDefault;
  bool FCombineSpecials = false;
  bool FRemoveNamePunctuation = false;
  std::string FCurrentFileName;
  int64_t FTotalBytes = 0;
  int64_t FFinishedBytes = 0;
  int64_t FCurrentFileBytes = 0;
  TRollParcels FRollParcels;
  int FReadErrors = 0;
  int FParseErrors = 0;
};
