#pragma once

#include <memory>
#include <string>
#include <vector>

#include "importexport/rules/qordos/qor2_county_import_bills.h"
#include "platform/xml/xml_document.h"

class TQORIbxXMLPump;
struct TXmlRow;

// The system's own XML tax-period file of one unit or village
// (W24-U010.xml): its code tables, period, levies with their scopes and
// ranges and control rows with their messages in the configuration step,
// its parcels in the parse.
class TVNSQOR2XCountyImportBills : public TCustomVNSQOR2CountyImportBills {
 public:
  explicit TVNSQOR2XCountyImportBills(TStorage& storage);
  ~TVNSQOR2XCountyImportBills() override;

  void SetImportSearchMask(TStringList& masks) override;
  void BuildFileMap() override;
  void BuildDeleteFileMap() override;
  void ImportClasses(bool) override {}
  void ImportTaxDefs(bool) override {}
  void ImportUnitCtrl(bool isImport) override;
  std::string ImporterShortName() const override { return "Mavrel"; }

  void InternalBuildFileMap(bool allEntries);
  // The configuration pass over the folder's files of the mask.
  void VNSXMLImport(bool isImport, bool processSystemConfiguration, const std::string& taxPeriod);
  // A row element the pump could not write: a critical warning naming the
  // table and the element's keys, one more error.
  void HandleXMLError(const std::string& table, const std::string& keyInfo, const std::string& message);

 protected:
  std::vector<std::string> ConfiguredLevyCodes() override;

 private:
  // "W24-?010.XML".
  std::string FileMask() const;
  void ImportConfigFile(const std::string& fileName, bool processSystemConfiguration, const std::string& taxPeriod);
  void ProcessSystemConfiguration(TXmlNode node);
  void ProcessTaxPeriod(TXmlNode node);
  void TaxesKludge(TXmlNode element, TXmlRow& row);
  void ProcessTUCMessages(TXmlNode taxroll, const std::string& period);
  void AdminFeeLevy(TXmlNode taxroll, TXmlRow& row, const std::string& period);

  std::unique_ptr<TQORIbxXMLPump> FPump;
};

// Registers the importer for import type 6.
void RegisterXmlTaxRollImporter();
