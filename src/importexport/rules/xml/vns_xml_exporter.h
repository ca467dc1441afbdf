#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ground/values/null_values.h"
#include "importexport/rules/importer/import_targets.h"
#include "platform/xml/xml_document.h"
#include "taxrules/rules/taxunits/vns_tax_unit_village.h"

namespace db {
class Database;
}
class TQORIbxXMLPump;
class TQORXMLQueryOutput;

// The namespace of the XML tax-period file and the address of its schema.
inline constexpr const char* VnsDataNamespace = "http://www.mavrel.com/xml/vnsdata";
inline constexpr const char* VnsDataSchemaLocation = "http://www.mavrel.com/xml/vnsdata_1_0_v1.xsd";

// Writes one tax period's data of one tax unit or village as the XML
// tax-period file (root "vnsdata"): the data sets asked for, each read by
// one query per tax unit alongside the parcels. Period, codes, ids and
// dates are bound; RemapSQL is the levy map's expression over the detail
// query's columns (XmlDetailRemapColumns).
class TVNSXMLExporter {
 public:
  TVNSXMLExporter();
  ~TVNSXMLExporter();

  db::Database* Database = nullptr;
  std::string Taxperiod;
  std::string FileName;
  TVNSTaxUnitVillage TaxUnitVillage;
  TVNSImportTargets DataSets;
  // The maintenance range of the parcels' names; NullDate is no bound, an
  // end date counts its whole day.
  TDateTime StartDate = NullDate;
  TDateTime EndDate = NullDate;
  std::string RemapSQL;
  // An XML Schema of the file instead of its data.
  bool SchemaOutput = false;
  // Once per parcel element written.
  std::function<void(TXmlNode parcel)> OnXMLProgress;
  // Set while running: the export stops at the next parcel and writes nothing.
  bool CancelProcess = false;

  static TVNSImportTargets AllDataSets();

  // Writes FileName (its folder made when missing); false when cancelled,
  // and then no file is written.
  bool DoExport();
  // The document of the export, not saved.
  bool BuildDocument(TXmlDocument& document);

 private:
  TXmlNode CreateRoot(TXmlDocument& document);
  void WriteSystemConfiguration(TXmlNode root);
  void WriteTaxrollConfiguration(TXmlNode root);
  void WriteTaxes(TXmlNode taxperiod);
  void WriteTaxrolls(TXmlNode taxperiod);
  std::vector<std::string> ExportedUnits();
  bool WriteTaxunit(TXmlNode root, const std::string& unit);
  std::string ParcelFilter() const;
  std::string MaintenanceRange() const;
  // A query output with the period, unit, village, year and range bound where used.
  std::unique_ptr<TQORXMLQueryOutput> Output(TXmlNode parent, const std::string& rowName, const std::string& idField,
                                             const std::string& orderBy, const std::string& sql,
                                             const std::string& unit = {});

  std::unique_ptr<TQORIbxXMLPump> pump_;
};
