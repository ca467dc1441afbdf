/*
 * Works out the folders in which databases are kept, as paths ending in a separator. Both option
 * readers fall back to DefaultDataPath when their option is absent, and add a separator only where
 * the configured folder has none.
 */
#include "foundation/services/database/data_folders.h"

#include "foundation/services/files/program_info.h"
#include "foundation/services/files/system_info.h"
#include "foundation/services/options/custom_ini_file.h"
#include "ground/values/text_basics.h"

namespace {

constexpr const char* DataFolderSection = "QorIbxDM";

// A folder with one trailing separator; a folder already ending in "/" or "\"
// keeps its own.
std::string WithTrailingSeparator(const std::string& folder) {
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder;
  return folder + "/";
}

}  // namespace

std::string DefaultDataPath() {
  const std::string dataHome = Trim(XdgDataHome());
  // Without an XDG data folder the data goes beside the program, so "/opt/app" gives
  // "/opt/app/DATA/".
  if (dataHome.empty()) return WithTrailingSeparator(ProgramFolder()) + "DATA/";
  return WithTrailingSeparator(dataHome) + "mavrel/";
}

std::string IBDataPath(TCustomIniFile& appOptions) {
  return WithTrailingSeparator(appOptions.ReadString(DataFolderSection, "IBDataPath", DefaultDataPath()));
}

std::string UNCDataPath(TCustomIniFile& appOptions) {
  return WithTrailingSeparator(appOptions.ReadString(DataFolderSection, "UNCDataPath", DefaultDataPath()));
}
