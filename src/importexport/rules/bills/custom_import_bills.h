#pragma once

#include <string>

#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "importexport/rules/importer/custom_importer.h"

namespace db {
class EDatabaseError;
}

// Another workstation's write met by a load: a row it holds or has just
// changed, or a key it has just added (the load adds a key only after
// finding it absent).
bool IsChangedElsewhere(const db::EDatabaseError& error);
// The refusal of a roll load (or of its trial run) that met a write of
// another workstation on a record it writes.
std::string RollChangedElsewhereText(const std::string& taxUnit, const std::string& villageCode,
                                     const std::string& taxPeriod, bool isImport);
// The finding of a configuration row that met such a write.
std::string ConfigRowChangedElsewhereText();

// The base of every tax-roll importer: the configuration step, the levy
// remap and pre-flight check after the parse, the data step that loads the
// staged roll through the load procedure 200 parcels a call, and the
// clean-up that closes the batch.
//
// A data import is one transaction from the clear-down of the unit's bills
// to the batch's "F": a failure or a Cancel between two calls rolls all of it
// back, leaving the unit's earlier bills and the batch "P" with its staged
// rows; another workstation's write met on a record it writes ends it in
// words. A validation cancels each call's work and keeps only its findings.
class TVNSCustomImportBills : public TVNSCustomImporter {
 public:
  explicit TVNSCustomImportBills(TStorage& storage);

  bool UpdateClasses = false;
  bool UpdateTaxDefs = false;
  bool UpdateUnitControl = false;
  bool UpdateParcelMasterFile = false;
  bool UpdateParcelNamesFiles = false;
  bool UpdateLegalDescriptions = false;
  bool UpdateTaxBills = false;
  bool AllowPayments = false;
  TDateTime Taxrolldate = 0;
  // Receipts the import removes, as the pre-flight check counted them.
  int ReceiptCount = 0;
  bool IsImport() const { return FIsImport; }

  // The configuration loaders of a format with configuration files.
  virtual void ImportClasses(bool isImport) {}
  virtual void ImportTaxDefs(bool isImport) {}
  virtual void ImportUnitCtrl(bool isImport) {}
  virtual bool ImportsTaxunitcontrol() const { return false; }
  virtual bool ImportsLevyDefs() const { return false; }

  TVNSImportTargets GetImpTargetsReqd() override;
  // A roll needs its summary file and, for its bills, its levy file.
  bool FileRequired(const TVNSImportReaderClass& reader) const override;
  void FindImportableFiles(TStringList& names, TStringList* units, bool setAsOfDate, TStringList* contents) override;
  void AssignToBatch(TCustomImpBatch& row) override;
  void DoImportConfigData(bool isImport) override;
  void DoImportData(bool isImport) override;
  void PostParseRemaps() override;
  void PostParseChecks() override;
  void PostImportCleanup() override;
  void FinalWarnings(std::string& text) override;

  // Applies the levy map's lines to the batch's staged levy lines, inside
  // the parse's work.
  void ApplyLevyMap(const TStringList& map);

 private:
  // The load procedure call by call from the first parcel; `afterCall` runs
  // after each call, before the progress.
  void LoadChunks(int rows, const std::function<void()>& beforeCall, const std::function<void()>& afterCall);
  // Inside the import's work: the control row's dates, the assessment year
  // marked imported and the batch closed.
  void CloseImport();
  void RemappedFlagsOff();
  // Refuses, with its file and line, each staged summary whose levied
  // total its staged levy lines do not make up.
  void CheckSummaryLevies();

  bool FIsImport = false;
};
