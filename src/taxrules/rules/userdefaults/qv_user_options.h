#pragma once

#include <memory>
#include <string>

class TVNSTaxUnitVillage;

// A user's defaults for the open tax database, in the User option file's
// section "Defaults-" + the storage's database name. Without a connection
// every getter answers the empty text (the payment method -1) and every
// setter does nothing.
class TQvUserOptions {
 public:
  TQvUserOptions();
  ~TQvUserOptions();
  TQvUserOptions(const TQvUserOptions&) = delete;
  TQvUserOptions& operator=(const TQvUserOptions&) = delete;

  std::string GetDefaultTaxPeriod() { return ReadDefault("TaxPeriod"); }
  std::string GetDefaultTaxYear() { return ReadDefault("TaxYear"); }
  std::string GetDefaultTaxUnit() { return ReadDefault("TaxUnit"); }
  std::string GetDefaultMYLastPARNO() { return ReadDefault("MYLastParNo"); }
  std::string GetDefaultMYLastOWNR() { return ReadDefault("MYLastOWNR"); }
  std::string GetDefaultMYLastADDR() { return ReadDefault("MYLastADDR"); }
  std::string GetDefaultMyLastADDRDir() { return ReadDefault("MYLastStrDir"); }
  std::string GetDefaultMyLastADDRNbr() { return ReadDefault("MYLastStrNbr"); }
  std::string GetDefaultVTBTaxPeriod() { return ReadDefault("VTBPeriod"); }

  void SetDefaultTaxPeriod(const std::string& value) { WriteDefault("TaxPeriod", value); }
  void SetDefaultTaxUnit(const std::string& value) { WriteDefault("TaxUnit", value); }
  void SetDefaultMYLASTPARNO(const std::string& value) { WriteDefault("MYLastParNo", value); }
  void SetDefaultMYLASTOWNR(const std::string& value) { WriteDefault("MYLastOWNR", value); }
  void SetDefaultMYLASTADDR(const std::string& value) { WriteDefault("MYLastADDR", value); }
  void SetDefaultMyLastADDRDir(const std::string& value) { WriteDefault("MYLastStrDir", value); }
  void SetDefaultMyLastADDRNbr(const std::string& value) { WriteDefault("MYLastStrNbr", value); }

  // -1 without a connection, or when missing or not a whole number.
  int GetDefaultPaymentMethod();
  void SetDefaultPaymentMethod(int value);

  // The owned holder, set to the default tax unit at each call.
  TVNSTaxUnitVillage& GetDefaultTaxUnitVillage();

  std::string GetLastOpenedDatabaseState() const { return "MI"; }

 private:
  // The section of the open database; empty without a connection.
  static std::string DefaultsSection();
  std::string ReadDefault(const std::string& key);
  void WriteDefault(const std::string& key, const std::string& value);

  std::unique_ptr<TVNSTaxUnitVillage> FTaxUnitVillage;
};
