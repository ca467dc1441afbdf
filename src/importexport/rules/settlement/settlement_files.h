#pragma once

#include <string>
#include <vector>

class TStringList;

// Export types of the settlement export: captions and keys in list order.
// Either list may be absent.
void SettlementImportTypes(TStringList* items, TStringList* keys);

// The export keys the settlement export knows ("OSTREL COUNTY" is offered by no list).
namespace settlement_keys {
inline constexpr const char* Standard = "QOR-DOS";
inline constexpr const char* Halvern = "HALVERN COUNTY";
inline constexpr const char* Bsa = "BS&A";
inline constexpr const char* Xml = "XML";
inline constexpr const char* Ostrel = "OSTREL COUNTY";
}  // namespace settlement_keys

// The file-name template of a type: "FILENAME=..." lines for the text files,
// then the "ZIP=..." line of the archive. Empty for an unknown key.
std::vector<std::string> SettlementFileTemplate(const std::string& key, bool nameChanges);

// The files of one settlement export, each with its folder.
struct TSettlementFiles {
  std::vector<std::string> Files;
  std::string Archive;
};

// The template expanded: "<p>" the period (or "xxx"), "<u>" the unit or
// village code (or "xxx"), "<v>" "V" for a village and "U" for a tax unit;
// every name prefixed with Folder (which ends in a separator or is empty).
TSettlementFiles ExpandSettlementFiles(const std::vector<std::string>& fileTemplate, const std::string& folder,
                                       const std::string& period, const std::string& unitCode, bool isVillage);

// The archive's line of "Files that will be created:".
std::string SettlementArchiveLine(const std::string& archive);

// The lines of "Files that will be created:": "File Names: " and each file,
// then an empty line and "Send to County: " and the archive.
std::vector<std::string> SettlementFileListLines(const TSettlementFiles& files);
