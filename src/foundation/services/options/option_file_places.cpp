/*
 * Builds option file paths by joining strings; no function here adds a separator that is missing.
 * Each folder piece must therefore end in "/" before a name or another folder is appended.
 */
#include "foundation/services/options/option_file_places.h"

#include "foundation/services/files/build_numbers.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/files/system_info.h"

std::string ProductID() {
  return BaseName(ProgramFileName());
}

std::string ProductRevisionFolder() {
  return ProductID() + "/" + RevisionNumber(ProgramFileName(), '_') + "/";
}

std::string DefaultAppPath() {
  return CommonMavrelAppFolderPath() + ProductID() + ".INI";
}

std::string DefaultMachinePath() {
  return XdgConfigHome() + "mavrel/machine/" + ProductID() + ".INI";
}

// The case of the extension matters: on a case-sensitive file system "QV.INI" and "QV.ini" are two
// files.
std::string DefaultUserPath() {
  return DefaultUserFolder() + ProductID() + ".INI";
}

std::string DefaultUserFolder() {
  return XdgConfigHome() + "mavrel/";
}

std::string RevisionedUserPath() {
  return DefaultUserFolder() + ProductRevisionFolder();
}

std::string RevisionedUserFileName(const std::string& name) {
  return RevisionedUserPath() + name;
}
