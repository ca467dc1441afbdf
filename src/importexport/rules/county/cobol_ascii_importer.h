#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"
#include "importexport/rules/cobol/qor_cobol_parse.h"
#include "importexport/rules/county/county_reader.h"

// A county reader whose lines are split by a COBOL copybook: "manatron.txt"
// in the program's folder (or the folder its importer names), the fields of
// one record type picked by their prefix.
class TVNSCobolASCIIImporter : public TVNSCountyReader {
 public:
  TVNSCobolASCIIImporter(int contentPosition, int contentWidth, std::string prefix);

  std::string CopybookFileName;

  void ImportStart() override;
  void ImportLine() override;

 protected:
  void SetFldPrefix(const std::string& prefix) { FFldPrefix = prefix; }
  void SetupParser();
  // The field's text, trimmed; empty for a field the copybook lacks.
  std::string StrFld(const std::string& name) const;
  // Numbers raise EConvertError naming the field; a field the copybook lacks is 0.
  int32_t IntFld(const std::string& name) const;
  // The decimal times 10 to the exponent, to the nearest double.
  double FloatFld(const std::string& name, int exponent = 0) const;
  Currency CurrFld(const std::string& name) const;
  // A money field: whole cents.
  Currency MoneyFld(const std::string& name) const;
  // A date written yyyymmdd; empty, "0" and "00000000" give NullDate.
  TDateTime DateFld(const std::string& name) const;

 private:
  TImportNumber NumberFld(const std::string& name) const;

  std::string FFldPrefix;
  std::unique_ptr<TCobolRec> FParser;
};
