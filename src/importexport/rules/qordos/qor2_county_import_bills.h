#pragma once

#include <string>
#include <vector>

#include "importexport/rules/bills/custom_import_bills.h"

// The former system's importers: the tax roll of one period and one tax
// unit or village with the configuration the files carry (property classes,
// levy definitions, the control row, names and messages).
class TCustomVNSQOR2CountyImportBills : public TVNSCustomImportBills {
 public:
  explicit TCustomVNSQOR2CountyImportBills(TStorage& storage);

  void TaxUnitForFile(const std::string& fileName, std::string& unit) override;
  void ConvertedParcelNum(const std::string& parcel, std::string& text) override;
  bool ImportsTaxunitcontrol() const override { return true; }
  bool ImportsLevyDefs() const override { return true; }
  std::string ImporterShortName() const override { return "QOR-DOS"; }
  // The pre-flight check, less its undefined-levy findings for the levies
  // the configuration step will define.
  void PostParseChecks() override;

 protected:
  // The levy codes the files define, when the configuration step loads them.
  virtual std::vector<std::string> ConfiguredLevyCodes() { return {}; }

  // The village code when one is set, else the tax unit's.
  std::string FileCode() const;
  // A file-mask part: the trimmed text, "???" when blank.
  static std::string MaskPart(const std::string& text);
  // Runs `row` inside a savepoint of the configuration step's work: a row
  // that fails is undone alone, logged as a critical warning of `what`
  // (CLASS, TAXTABLE, UNITCTRL) with the file and the row number, and
  // counted as an error (`severity` 100: logged as an error); one that met
  // another workstation's write is logged in words.
  void ConfigRow(const std::string& what, const std::string& fileName, int rowNumber, const std::function<void()>& row,
                 int severity = 1);
};

// The files CLASS, TAXTABLE, MESSAGE and UNITCTRL of the period and
// TSUM, TDET and LEGAL of the period and unit (TSUMW24.010).
class TVNSQOR2CountyImportBills : public TCustomVNSQOR2CountyImportBills {
 public:
  explicit TVNSQOR2CountyImportBills(TStorage& storage);

  void SetImportSearchMask(TStringList& masks) override;
  void BuildFileMap() override;
  void BuildDeleteFileMap() override;
  void ImportClasses(bool isImport) override;
  void ImportTaxDefs(bool isImport) override;
  void ImportUnitCtrl(bool isImport) override;

  // The configuration entries always; the data entries when asked for or allEntries.
  void InternalBuildFileMap(bool allEntries);

 protected:
  std::vector<std::string> ConfiguredLevyCodes() override;

 private:
  // The name of the configuration file of that kind in the source folder.
  std::string ConfigFileName(const std::string& kind) const;
};

// Registers the importer for import type 1.
void RegisterQor2TaxRollImporter();
