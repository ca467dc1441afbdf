/*
 * Keeps the registry of import code maps and turns the levy map into SQL. A map's lines are read
 * from its section of the system options each time GetMap is called, and each line's name is split
 * at slashes into year, season, unit, class and levy. The public registry functions first make
 * sure the two built-in maps exist, so callers need no set-up call.
 */
#include "importexport/rules/codemaps/import_mapping.h"

#include "data/dictionary/sql_literals.h"
#include "foundation/services/options/mem_ini_file.h"
#include "ground/values/assertion_failed.h"
#include "taxrules/rules/sysoptions/sys_options_ini_file.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"

namespace {

constexpr int kCodeWidth = 3;

std::vector<std::unique_ptr<TVNSImportMapping>>& Registry() {
  static std::vector<std::unique_ptr<TVNSImportMapping>> registry;
  return registry;
}

// Points at an entry the registry owns; the entry is allocated on its own, so it stays put when
// the vector grows. Null until the built-in maps are registered.
TVNSLevyImportMapping* GlobalLevyMapping = nullptr;

TVNSImportMapping* AddMapping(std::unique_ptr<TVNSImportMapping> mapping) {
  Registry().push_back(std::move(mapping));
  return Registry().back().get();
}

// The two maps of the system, registered on first use of the registry.
void RegisterBuiltInMappings() {
  // The static initialiser runs once. It must use AddMapping and not RegisterImpMapping, which
  // would enter this function again while the static is still being set.
  static const bool registered = [] {
    GlobalLevyMapping = static_cast<TVNSLevyImportMapping*>(AddMapping(
        std::make_unique<TVNSLevyImportMapping>("Global Levies", "GlobalLevy", "Mavrel Levy", "Yr/Sn/TU/Class/Levy")));
    AddMapping(
        std::make_unique<TVNSBSAImportMapping>("BSA Class/Levy", "BSAClassLevy", "Mavrel Levy", "BSA Yr/Sn/TU/Class/Levy"));
    return true;
  }();
  (void)registered;
}

// The whole part must be a number: 2010 gives 2010, while 2010x, an empty part or a number too
// large gives 0, which matches no real year.
int YearPart(const std::string& part) {
  try {
    size_t used = 0;
    const int year = std::stoi(part, &used);
    return used == part.size() ? year : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

TVNSImportMapping::TVNSImportMapping(std::string mappingName, std::string iniSectionName, std::string valueDesc,
                                     std::string nameDesc)
    : MappingName(std::move(mappingName)),
      INISectionName(std::move(iniSectionName)),
      NameDesc(std::move(nameDesc)),
      ValueDesc(std::move(valueDesc)) {}

// The list object is reused, so a reference from an earlier call sees the new contents; Reset
// destroys it and ends such references.
TStringList& TVNSImportMapping::GetMap() {
  if (!FMap) FMap = std::make_unique<TStringList>();
  auto file = TQORMemIniFile::Create<TSysOptionsINIFile>();
  file->ReadSectionValues(INISectionName, *FMap);
  return *FMap;
}

void TVNSImportMapping::Reset() {
  FMap.reset();
}

void TVNSLevyImportMapping::GetMapHelp(std::string& text) const {
  text =
      "In left column, enter Year/Season/Taxunit/Class/Levy, where levy is an imported levy code, and other items "
      "are optional (* if not reqd) (e.g. 2010/*/*/251/431). In Mavrel column, enter the equivalent Mavrel levy code.";
}

void TVNSBSAImportMapping::GetMapHelp(std::string& text) const {
  text =
      "In BSA column, enter Year/Season/Taxunit/Class/Levy, where levy is a BSA levy code, and other items are "
      "optional (* if not reqd) (e.g. 2010/*/*/251/431). In Mavrel column, enter the equivalent Mavrel levy code.";
}

void TVNSLevyImportMapping::GetRemapSQL(const std::string& taxPeriod, std::string& sql,
                                        const TLevyRemapColumns& columns) {
  sql = LevyRemapSQL(GetMap(), taxPeriod, columns);
}

// The prefixes tb and t must be table aliases in the query that takes up the expression.
TLevyRemapColumns XmlDetailRemapColumns() {
  return {"tb.taxunit", "tb.propertyclass", "t.uitaxcode"};
}

std::vector<std::string> LevyMapNameParts(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t slash = name.find('/', start);
    parts.push_back(name.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) return parts;
    start = slash + 1;
  }
}

bool LevyMapPeriodApplies(const std::vector<std::string>& parts, const std::string& taxPeriod) {
  if (parts.size() < 2) return false;
  if (parts[0] != "*" && YearPart(parts[0]) != TaxPeriodToYear(taxPeriod)) return false;
  // The season is compared with the first character of the tax period, and "*" fits any.
  return parts[1] == "*" || parts[1] == taxPeriod.substr(0, 1);
}

std::string LevyRemapSQL(const TStringList& map, const std::string& taxPeriod, const TLevyRemapColumns& columns) {
  std::string pieces;
  for (int i = 0; i < map.Count(); ++i) {
    const std::vector<std::string> parts = LevyMapNameParts(map.Names(i));
    if (parts.size() < 5)
      throw EAssertionFailed("Incorrectly formed levy mapping found. Check mapping in system preferences.");
    if (!LevyMapPeriodApplies(parts, taxPeriod)) continue;
    std::string condition;
    if (parts[2] != "*") condition += columns.TaxUnit + "=" + QuotedSqlText(parts[2], kCodeWidth) + " and ";
    if (parts[3] != "*") condition += columns.PropertyClass + "=" + QuotedSqlText(parts[3], kCodeWidth) + " and ";
    condition += columns.LevyCode + "=" + QuotedSqlMemo(map.ValueFromIndex(i));
    pieces += " when (" + condition + ") then " + QuotedSqlMemo(parts[4]);
  }
  // Without a branch the bare column is returned, because a CASE needs at least one WHEN.
  return pieces.empty() ? columns.LevyCode : "case" + pieces + " else " + columns.LevyCode + " end";
}

TVNSImportMapping* RegisterImpMapping(std::unique_ptr<TVNSImportMapping> mapping) {
  // Registering the built-in maps first keeps them ahead of added ones in the list.
  RegisterBuiltInMappings();
  return AddMapping(std::move(mapping));
}

const std::vector<std::unique_ptr<TVNSImportMapping>>& ImpMappings() {
  RegisterBuiltInMappings();
  return Registry();
}

TVNSLevyImportMapping* VNSLevyImportMapping() {
  RegisterBuiltInMappings();
  return GlobalLevyMapping;
}
