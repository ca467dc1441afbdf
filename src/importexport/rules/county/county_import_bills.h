#pragma once

#include <string>

#include "importexport/rules/bills/custom_import_bills.h"

// The base of the county formats' importers: delivered parcel numbers are
// masked with the system's parcel-number format.
class TVNSCountyImportBills : public TVNSCustomImportBills {
 public:
  using TVNSCustomImportBills::TVNSCustomImportBills;

  void ConvertedParcelNum(const std::string& parcel, std::string& text) override;

 protected:
  // Reads importer.ini again through the most derived LoadConfigData (the
  // base constructor reaches only its own).
  void ReadImporterIni();
  // After a village code is set: the import is for the tax unit of its first
  // two characters and "0" (the village's township).
  void UseVillageTownship();
};
