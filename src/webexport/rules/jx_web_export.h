#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"

class TIniFile;
class TStagedFileSet;

// The web export engine: the configuration of the public tax web site's
// export files, the decisions of one run (full or incremental, the changed-
// since date, the tax periods and their state) and how the configuration
// moves on afterwards. The configuration comes from the "JX.WEBEXP." system
// options or from section "WebExp" of an ini file.
//
// One engine serves one run: create (the storage open), load, OutputFiles,
// optionally SaveConfig.
class TJXWebExport {
 public:
  // Today is the storage's current date (its test date when one is set).
  TJXWebExport();
  ~TJXWebExport();
  TJXWebExport(const TJXWebExport&) = delete;
  TJXWebExport& operator=(const TJXWebExport&) = delete;

  void LoadConfigDB();
  // A name without a folder is taken from the current folder; a missing file
  // reads as all defaults.
  void LoadConfigINI(const std::string& fileName);
  // Raises EQorFileError "Unable to find directory "<folder>"" when the
  // folder does not exist (an empty name never does); else keeps it with a
  // trailing separator.
  void SetDestinationPath(const std::string& folder);

  // To the ini file when the configuration came from one, else to the
  // system options.
  void SaveConfig();
  // Each key in a transaction of its own.
  void SaveConfigDB();
  // Does nothing when no ini file was loaded.
  void SaveConfigINI();

  // The files of one run, all or none: see web_export_output.cpp.
  void OutputFiles();

  // The rules of one run, in the order OutputFiles calls them.
  void CheckFullRequired();
  void CheckTaxPeriodsRequired();
  void PostExportConfigUpdate();

  void SetLastMaint(TDateTime value) { LastMaint = value; }
  void SetLastSettleDate(TDateTime value) { LastSettleDate = value; }
  void SetNextFull1(TDateTime value) { NextFull1 = value; }
  void SetNextFull2(TDateTime value) { NextFull2 = value; }
  void SetSettleDate1(TDateTime value) { SettleDate1 = value; }
  void SetSettleDate2(TDateTime value) { SettleDate2 = value; }

  // Configuration (dates are whole days, 0 for none).
  std::string DestPath;
  TDateTime Today = 0;
  bool Taxes = false;
  bool Legals = false;
  bool Parcels = false;
  int TaxSinceYear = 0;
  int ValueYear = 0;
  TDateTime SettleDate2 = 0;
  TDateTime SettleDate1 = 0;
  TDateTime LastMaint = 0;
  TDateTime NextFull2 = 0;
  TDateTime LastSettleDate = 0;
  TDateTime Since = 0;
  TDateTime LastFull = 0;
  TDateTime NextFull1 = 0;
  bool ForceFullAlways = false;
  TStringList PeriodsToExport;
  TStringList ExcludeClasses;
  TStringList ExcludeUnits;
  TStringList ExcludeDistricts;
  TStringList WebSaleRecordings;
  std::string LastTaxPeriod;
  // Decisions of the run.
  TDateTime ExportSince = 0;
  bool FullExport = false;
  bool SettlementDue = false;
  // One line per period: the code, "=", "INITIAL" or "SETTLEMENT".
  TStringList TaxPeriods;
  bool TaxDetails = false;

  const TIniFile* IniFile() const { return iniFile_.get(); }

 private:
  struct TTaxUnitControlDates;
  std::vector<TTaxUnitControlDates> ReadTaxUnitControls() const;

  void OutputParcels(TStagedFileSet& files);
  void OutputLegals(TStagedFileSet& files);
  void OutputTaxes(TStagedFileSet& files, bool details);
  void OutputStats(TStagedFileSet& files);

  std::unique_ptr<TIniFile> iniFile_;
};
