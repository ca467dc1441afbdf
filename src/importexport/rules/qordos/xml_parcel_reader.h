#pragma once

#include <string>

#include "importexport/rules/importer/import_targets.h"
#include "importexport/rules/xml/child_xml_importer.h"

class TCustomImpTsum;

// The parcels of the XML tax-period file: each parcel element stages its
// summary (values of the tax year, the period's bill), levy lines, legal
// lines and contacts, with its districts, TIFAs, certificate, levy
// exemptions and liber and page.
class TVNSQOR2XML : public TVNSChildXMLImporter {
 public:
  TVNSQOR2XML();
  int TaxYear = 0;
  static const TVNSImportReaderClass Class;

 protected:
  void ProcessNode(TXmlNode parcel, const std::string& name) override;

 private:
  void StageValues(TXmlNode parcel, TCustomImpTsum& row);
  void StageBills(TXmlNode parcel, TCustomImpTsum& row);
  void StageCodes(TXmlNode parcel, TCustomImpTsum& row);
  void StageLegals(TXmlNode parcel, const std::string& parcelNbr);
  void StageContacts(TXmlNode parcel, const std::string& parcelNbr);
};

// The parcel reader of an import: the tax year is its period's.
class TVNSXMLBills : public TVNSQOR2XML {
 public:
  static const TVNSImportReaderClass Class;

 protected:
  void ImportStart() override;
};
