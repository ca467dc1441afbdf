/*
 * Works out where report templates lie and whether one belongs to the standard set. Stored paths
 * are turned to "/" form and put below a folder unless they are absolute. Both template folders
 * are worked out anew at each call and end with "/", which the prefix removal in IsStandardReport
 * relies on.
 */
#include "reportframework/rules/report_files.h"

#include <filesystem>

#include "foundation/services/database/data_folders.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/option_file_places.h"
#include "foundation/services/options/option_files.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"

namespace {

std::string WithTrailingSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

bool IsAbsoluteStored(const std::string& stored) {
  return !stored.empty() && (stored[0] == '/' || stored.rfind("\\\\", 0) == 0);
}

}  // namespace

std::string ReportPathFromStored(const std::string& stored) { return Replace(stored, "\\", "/"); }

// "tax\bill.rtm" with folder "/srv/reports" gives "/srv/reports/tax/bill.rtm"; an absolute path
// ignores the folder.
std::string ResolveReportPath(const std::string& stored, const std::string& folder) {
  const std::string path = ReportPathFromStored(stored);
  return IsAbsoluteStored(stored) ? path : WithTrailingSlash(ReportPathFromStored(folder)) + path;
}

// The choice goes by the path alone; whether the file is there is not checked.
std::string ListedReportFile(const std::string& stored) {
  const std::string standard = ResolveReportPath(stored, GetReportFilesPath());
  return IsStandardReport(standard, true) ? standard : ResolveReportPath(stored, GetReportMetadataPath());
}

std::string GetRBuilderIniStorageName() {
  const std::string folder = DefaultUserFolder();
  ForceDirectories(folder);
  return folder + "RBuilder11.ini";
}

std::string GetReportFilesPath() {
  const std::string stored = AppOptionsFile ? Trim(AppOptionsFile->ReadString("Paths", "Reports", "")) : std::string();
  return WithTrailingSlash(stored.empty() ? ProgramFolder() + "REPORTS" : ReportPathFromStored(stored));
}

std::string GetReportMetadataPath() {
  std::string folder;
  if (DbFolderService) {
    // The server is set before the folder is asked for, because the folder is recorded for each
    // server.
    if (DbAliasService) DbFolderService->SetServerName(DbAliasService->GetServerName());
    folder = Trim(DbFolderService->ReportsFolder());
  }
  const std::string baseName = BaseName(ProgramFileName()) + "/";
  return folder.empty() ? DefaultDataPath() + baseName : WithTrailingSlash(ReportPathFromStored(folder)) + baseName;
}

bool ReportFileExists(const std::string& path) {
  // With the error code overload a path that can't be examined answers false instead of raising.
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

bool IsStandardReport(const std::string& fileName, bool ignoreCase) {
  std::string name = ReportPathFromStored(fileName);
  std::string root = GetReportFilesPath();
  if (ignoreCase) {
    name = LowerCase(name);
    root = LowerCase(root);
  }
  // With root "/app/REPORTS/", the name "/app/REPORTS/standard/a.rtm" is cut to "standard/a.rtm"
  // and counts, while "/app/REPORTS/custom/a.rtm" leaves "custom/a.rtm" and does not. A name
  // already relative to the root is judged as it stands.
  return Replace(name, root, "").rfind("standard", 0) == 0;
}
