/*
 * Turns an export key into the file names of a settlement run. SettlementFileTemplate gives
 * "NAME=value" lines with tags, ExpandSettlementFiles fills in the tags and sorts the lines into
 * text files and archive, and SettlementFileListLines makes the result readable. The order of the
 * FILENAME lines carries through to the export, which takes its files by position.
 */
#include "importexport/rules/settlement/settlement_files.h"

#include "ground/values/string_list.h"

namespace {

struct TSettlementType {
  const char* Caption;
  const char* Key;
};

constexpr TSettlementType SettlementTypes[] = {
    {"Standard Settlement", settlement_keys::Standard},
    {"Halvern County", settlement_keys::Halvern},
    {"BS&A", settlement_keys::Bsa},
    {"Mavrel Format", settlement_keys::Xml},
};

// The search goes on behind the inserted text, so a replacement that contains the tag cannot loop.
// In "TSUM<p>.<u>" with "2024S" the tag is at 4 and the search resumes at 9. The tag must not be
// empty, as an empty one would match without end.
void ReplaceTemplateTag(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

// Both lists grow in step, so when they start out empty an item's index also finds its key.
void SettlementImportTypes(TStringList* items, TStringList* keys) {
  for (const TSettlementType& type : SettlementTypes) {
    if (items) items->Add(type.Caption);
    if (keys) keys->Add(type.Key);
  }
}

std::vector<std::string> SettlementFileTemplate(const std::string& key, bool nameChanges) {
  using namespace settlement_keys;
  // In this mode the key is only compared with Xml; other keys, unknown ones included, share the
  // plain NAMES files.
  if (nameChanges) {
    return key == Xml ? std::vector<std::string>{"FILENAME=NAMES<u>.XML", "ZIP=NAMES<u>.zip"}
                      : std::vector<std::string>{"FILENAME=NAMES.<u>", "ZIP=NAMES<u>.zip"};
  }
  // The summary must stay before the detail: the export writes its first file as summary and its
  // second as detail.
  if (key == Standard || key == Bsa) return {"FILENAME=TSUM<p>.<u>", "FILENAME=TDET<p>.<u>", "ZIP=<p>-<v><u>.zip"};
  if (key == Halvern) return {"FILENAME=TRAPMT.<u>", "ZIP=TRAPMT.zip"};
  if (key == Ostrel) return {"FILENAME=PAID<u>.asc", "ZIP=UNIT<u>.zip"};
  if (key == Xml) return {"FILENAME=<p>-<v><u>.xml", "ZIP=<p>-<v><u>.zip"};
  return {};
}

// With folder "/x/", period "2024S" and tax unit "010", "TSUM<p>.<u>" becomes "/x/TSUM2024S.010"
// and "<p>-<v><u>.zip" becomes "/x/2024S-U010.zip".
TSettlementFiles ExpandSettlementFiles(const std::vector<std::string>& fileTemplate, const std::string& folder,
                                       const std::string& period, const std::string& unitCode, bool isVillage) {
  TSettlementFiles files;
  for (const std::string& line : fileTemplate) {
    const size_t equals = line.find('=');
    // A line without "=" is skipped; otherwise the first "=" splits it, so a value may contain
    // more of them.
    if (equals == std::string::npos) continue;
    std::string value = line.substr(equals + 1);
    ReplaceTemplateTag(value, "<p>", period.empty() ? "xxx" : period);
    ReplaceTemplateTag(value, "<u>", unitCode.empty() ? "xxx" : unitCode);
    ReplaceTemplateTag(value, "<v>", isVillage ? "V" : "U");
    const std::string name = line.substr(0, equals);
    // FILENAME lines add up in order, while a second ZIP line would replace the first. Lines with
    // other names are dropped.
    if (name == "FILENAME") files.Files.push_back(folder + value);
    if (name == "ZIP") files.Archive = folder + value;
  }
  return files;
}

std::string SettlementArchiveLine(const std::string& archive) {
  return "Send to County: " + archive;
}

std::vector<std::string> SettlementFileListLines(const TSettlementFiles& files) {
  std::vector<std::string> lines;
  for (const std::string& file : files.Files) lines.push_back("File Names: " + file);
  if (!files.Archive.empty()) {
    lines.emplace_back();
    lines.push_back(SettlementArchiveLine(files.Archive));
  }
  return lines;
}
