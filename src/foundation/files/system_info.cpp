/*
 * Answers questions about the machine and the user: the system's name, error texts, the user's
 * name and the folders where files belong. The folder functions build on each other, from the home
 * folder through the XDG folders to the program's own common folder, with a fallback where a
 * setting is missing.
 */
#include "foundation/files/system_info.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

#include "foundation/files/file_errors.h"
#include "foundation/files/file_names.h"
#include "foundation/files/format_text.h"
#include "foundation/files/program_info.h"
#include "foundation/options/option_file_places.h"
#include "foundation/values/qor_strings.h"

namespace {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset; then the password database is asked, and /tmp is the last
  // resort.
  if (home && *home) return home;
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "/tmp";
}

// The environment variable when it holds an absolute path, else Home + Fallback.
std::string XdgFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  std::string folder = (value && *value == '/') ? std::string(value) : HomeFolder() + fallback;
  EnsurePathForwardslash(folder);
  return folder;
}

}  // namespace

std::string GetOperatingSystemStr() {
  return GetOperatingSystemStr("/etc/os-release");
}

std::string GetOperatingSystemStr(const std::string& osReleaseFile) {
  std::ifstream file(osReleaseFile);
  std::map<std::string, std::string> fields;
  std::string line;
  while (std::getline(file, line)) {
    const size_t equals = line.find('=');
    // Lines without '=' and comment lines starting with '#' hold no field.
    if (equals == std::string::npos || line.starts_with('#')) continue;
    fields[Trim(line.substr(0, equals))] = StripEnclosingQuotes(Trim(line.substr(equals + 1)));
  }
  // Indexing the map gives an empty string for a missing field, so a file that cannot be read ends
  // at "Unknown". Without PRETTY_NAME, a NAME of "Foo" and a VERSION of "3" give "Foo 3".
  if (!fields["PRETTY_NAME"].empty()) return fields["PRETTY_NAME"];
  const std::string name = Trim(fields["NAME"] + " " + fields["VERSION"]);
  return name.empty() ? "Unknown" : name;
}

int GetOperatingSystemEnum() {
  return 0;
}

int GetOperatingSystem() {
  return -1;
}

std::string LastErrorMessage() {
  return LastErrorMessage(errno);
}

std::string LastErrorMessage(int errorCode) {
  if (errorCode == 0) return {};
  char buffer[256] = {};
  // This form of strerror_r returns the text, which need not be in buffer, so only the returned
  // pointer is used.
  const char* text = strerror_r(errorCode, buffer, sizeof buffer);
  if (!text || !*text) return {};
  // On Linux code 2 gives "No such file or directory [2]".
  return std::string(text).substr(0, 256) + " [" + std::to_string(errorCode) + "]";
}

std::string UserName() {
  // Asks for the effective user, while HomeFolder() goes by the real one.
  const passwd* entry = getpwuid(geteuid());
  if (entry && entry->pw_name) return entry->pw_name;
  const char* user = std::getenv("USER");
  return user ? user : "";
}

void CheckVideoResolution(int minWidth, int width, int minHeight, int height) {
  if (width >= minWidth && height >= minHeight) return;
  throw EQorFileError(foundation_text::FormatText(
      "This program requires a minimum video resolution of %d by %d pixels.\r\rYou can use the Control Panel "
      "Display applet to increase your video resolution.",
      minWidth, minHeight));
}

std::string XdgConfigHome() {
  return XdgFolder("XDG_CONFIG_HOME", "/.config");
}

std::string XdgDataHome() {
  return XdgFolder("XDG_DATA_HOME", "/.local/share");
}

std::string XdgStateHome() {
  return XdgFolder("XDG_STATE_HOME", "/.local/state");
}

std::string XdgRuntimeDir() {
  const char* value = std::getenv("XDG_RUNTIME_DIR");
  // There is no fallback here: a variable that is unset or not an absolute path gives an empty
  // string, which callers must expect.
  if (!value || *value != '/') return {};
  std::string folder = value;
  EnsurePathForwardslash(folder);
  return folder;
}

std::string CommonAppFolderPath() {
  std::string folder = XdgDataHome();
  // Takes off the closing slash that XdgFolder() ensures; CommonMavrelAppFolderPath() puts its own
  // slash after the result.
  folder.pop_back();
  return folder;
}

std::string CommonMavrelAppFolderPath() {
  for (const auto& argument : ProgramArguments()) {
    // This argument, in upper or lower case, overrides the common folder with the program's own.
    if (UpperCase(argument) == "-INIINPROGRAMDIR") return ProgramFolder();
  }
  const std::string common = CommonAppFolderPath();
  if (Trim(common).empty()) return ProgramFolder();
  return common + "/mavrel/" + ProductRevisionFolder();
}

std::string CommonDocumentsFolderPath() {
  return DefaultUserFolder();
}
