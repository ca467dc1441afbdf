/*
 * Lists a user's report keys and writes such a list into another user's options. ListReportSetup
 * gathers the entries, CopyReportSetup clears and rewrites the target from them, and
 * WithUserOptions lends out the options file of a given user for either step. PrimaryTaskCaptions
 * builds the class-to-caption map that ListReportSetup looks sections up in.
 */
#include "admin/rules/report_setup_copy.h"

#include <filesystem>

#include "foundation/services/metadata/ini_options_service.h"
#include "foundation/services/metadata/metadata_ini_files.h"
#include "foundation/services/options/custom_ini_file.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/report_files.h"
#include "reportframework/rules/template_scans.h"

namespace {

constexpr const char* PreferencesSection = "ReportPreferences";
constexpr const char* PrinterFlagsKey = "TaskListTypePrintToPrinter";

// Case counts. A key shorter than seven characters cannot match.
bool IsReportsKey(const std::string& key) { return key.compare(0, 7, "Reports") == 0; }

bool FileExists(const std::string& path) {
  // With an error code passed in, a failed lookup answers false instead of throwing.
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

}  // namespace

TReportSetup ListReportSetup(TCustomIniFile& options, const std::map<std::string, std::string>& classCaptions,
                             const TReportFolders& folders) {
  TReportSetup setup;
  std::vector<TReportSetupEntry>& entries = setup.Entries;
  setup.PrinterFlags = options.ReadString(PreferencesSection, PrinterFlagsKey, "");
  TStringList sections;
  options.ReadSections(sections);
  for (int s = 0; s < sections.Count(); ++s) {
    const std::string section = sections[s];
    const auto caption = classCaptions.find(section);
    const std::string taskCaption = caption == classCaptions.end() ? section : caption->second;
    TStringList keys;
    options.ReadSection(section, keys);
    for (int k = 0; k < keys.Count(); ++k) {
      if (!IsReportsKey(keys[k])) continue;
      TReportSetupEntry entry;
      entry.TaskCaption = taskCaption;
      const std::string relative = options.ReadString(section, keys[k], "");
      const std::string file = ReportPathFromStored(
          (IsStandardReport(relative, true) ? folders.ReportFilesPath : folders.CustomReportPath) + relative);
      // A blank value would leave just the folder in file, so it is tested too. When the test
      // fails only TaskCaption is set, and the empty KeyName is what makes HasTemplate false.
      if (!Trim(relative).empty() && FileExists(file)) {
        entry.ReportCaption = GetReportCaption(file, true);
        entry.RelativePath = relative;
        entry.KeyName = keys[k];
        entry.SectionName = section;
      }
      entries.push_back(entry);
    }
  }
  return setup;
}

void CopyReportSetup(const TReportSetup& source, TCustomIniFile& target) {
  // The old keys go first, so a key that the source lacks, or whose template is gone, does not
  // survive in the target. Each section's keys are listed before one is deleted, so the loop does
  // not run over a changing section.
  TStringList sections;
  target.ReadSections(sections);
  for (int s = 0; s < sections.Count(); ++s) {
    TStringList keys;
    target.ReadSection(sections[s], keys);
    for (int k = 0; k < keys.Count(); ++k)
      if (IsReportsKey(keys[k])) target.DeleteKey(sections[s], keys[k]);
  }
  for (const TReportSetupEntry& entry : source.Entries)
    if (entry.HasTemplate()) target.WriteString(entry.SectionName, entry.KeyName, entry.RelativePath);
  // No choices in the source removes the key rather than storing a blank one.
  if (source.PrinterFlags.empty())
    target.DeleteKey(PreferencesSection, PrinterFlagsKey);
  else
    target.WriteString(PreferencesSection, PrinterFlagsKey, source.PrinterFlags);
}

void WithUserOptions(TQorINIOptionsService& service, const std::string& user,
                     const std::function<void(TCustomIniFile& options)>& use) {
  // The name must be read before SetUserName replaces it. After the switch GetINI is asked again
  // instead of using file.
  auto* file = dynamic_cast<TQorMetadataUserINIFile*>(&service.GetINI());
  const std::string loggedIn = file ? file->GetUserName() : std::string();
  service.SetUserName(user);
  try {
    use(service.GetINI());
  } catch (...) {
    service.SetUserName(loggedIn);
    throw;
  }
  service.SetUserName(loggedIn);
}

std::map<std::string, std::string> PrimaryTaskCaptions(TCustomIniFile& appOptions, const std::string& programName) {
  std::map<std::string, std::string> captions;
  TStringList lines;
  appOptions.ReadSectionValues(UpperCase(programName) + "PrimaryTasks", lines);
  for (int i = 0; i < lines.Count(); ++i) {
    TStringList parts;
    // "Enter Bills&TBillForm&1" gives captions["TBillForm"] = "Enter Bills". A line with fewer
    // than two parts is passed over, and a class met twice keeps its last caption.
    Split(lines.ValueFromIndex(i), "&", parts);
    if (parts.Count() >= 2) captions[Trim(parts[1])] = Trim(parts[0]);
  }
  return captions;
}
