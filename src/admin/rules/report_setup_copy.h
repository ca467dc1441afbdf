#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

class TCustomIniFile;

// One "Reports…" key of a user's report set-up: the task it belongs to and,
// when its template file exists, the template's caption and path.
struct TReportSetupEntry {
  std::string TaskCaption;
  std::string ReportCaption;
  std::string RelativePath;
  std::string KeyName;
  std::string SectionName;
  // False when the template file is gone: the entry shows its task alone and
  // is not copied.
  bool HasTemplate() const { return !KeyName.empty(); }
};

// Where the templates lie: the report files path and the custom report path,
// each with a trailing separator.
struct TReportFolders {
  std::string ReportFilesPath;
  std::string CustomReportPath;
};

// A user's report set-up: the "Reports…" keys and the print-to-printer choices.
struct TReportSetup {
  std::vector<TReportSetupEntry> Entries;
  std::string PrinterFlags;
};

// Every "Reports…" key of every section of the options. A section named
// after a form class shows that task's caption (classCaptions), else its name.
TReportSetup ListReportSetup(TCustomIniFile& options, const std::map<std::string, std::string>& classCaptions,
                             const TReportFolders& folders);

// Replaces the target's report set-up with the entries that carry a template
// and the source's print-to-printer choices; the target's other keys stay.
// The caller stores the target.
void CopyReportSetup(const TReportSetup& source, TCustomIniFile& target);

class TQorINIOptionsService;
// Runs use over the options of user, then gives the service back to the
// user it had, also after a failure.
void WithUserOptions(TQorINIOptionsService& service, const std::string& user,
                     const std::function<void(TCustomIniFile& options)>& use);

// The form class to task caption map of the primary-tasks lines
// ("caption&class&…").
std::map<std::string, std::string> PrimaryTaskCaptions(TCustomIniFile& appOptions, const std::string& programName);
