#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ground/values/string_list.h"

// A code map kept in one section of the system-options ini file: lines of a
// foreign code description = the office's code.
class TVNSImportMapping {
 public:
  TVNSImportMapping(std::string mappingName, std::string iniSectionName, std::string valueDesc,
                    std::string nameDesc);
  virtual ~TVNSImportMapping() = default;

  const std::string MappingName;
  const std::string INISectionName;
  const std::string NameDesc;
  const std::string ValueDesc;

  // Reads the section again on every call; the list is the mapping's own.
  TStringList& GetMap();
  void Reset();
  virtual void GetMapHelp(std::string& text) const { text.clear(); }

 private:
  std::unique_ptr<TStringList> FMap;
};

// The columns a levy remap expression reads: unqualified in the export
// procedures, qualified where a query joins several tables.
struct TLevyRemapColumns {
  std::string TaxUnit = "taxunit";
  std::string PropertyClass = "propertyclass";
  std::string LevyCode = "uitaxcode";
};

// The columns of the XML export's detail query (bills tb, levies t).
TLevyRemapColumns XmlDetailRemapColumns();

// A levy map: Year/Season/Taxunit/Class/Levy = the office's levy code, any of
// the first four "*" for any.
class TVNSLevyImportMapping : public TVNSImportMapping {
 public:
  using TVNSImportMapping::TVNSImportMapping;
  void GetMapHelp(std::string& text) const override;
  // The SQL expression that gives each levy code of the period as the
  // foreign code where a map line applies, else uitaxcode.
  void GetRemapSQL(const std::string& taxPeriod, std::string& sql, const TLevyRemapColumns& columns = {});
};

class TVNSBSAImportMapping : public TVNSLevyImportMapping {
 public:
  using TVNSLevyImportMapping::TVNSLevyImportMapping;
  void GetMapHelp(std::string& text) const override;
};

// The remap expression of a levy map's lines for one tax period. Raises
// EAssertionFailed for a line of fewer than five parts.
std::string LevyRemapSQL(const TStringList& map, const std::string& taxPeriod, const TLevyRemapColumns& columns = {});
// Whether a levy map line's year and season parts take in the tax period.
bool LevyMapPeriodApplies(const std::vector<std::string>& parts, const std::string& taxPeriod);
// The five parts of a levy map line's name; fewer when it is malformed.
std::vector<std::string> LevyMapNameParts(const std::string& name);

// The maps the preference panel lists, in registration order: the global
// levy map, then the BS&A map.
TVNSImportMapping* RegisterImpMapping(std::unique_ptr<TVNSImportMapping> mapping);
const std::vector<std::unique_ptr<TVNSImportMapping>>& ImpMappings();
TVNSLevyImportMapping* VNSLevyImportMapping();
