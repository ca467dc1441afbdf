/*
 * Answers questions about the machine, the user and the standard folders from environment
 * variables, the password database, /proc and text files. The folder functions build on one
 * another: HomeFolder backs XdgFolder, which gives the config, data and state folders, and the
 * data folder gives the common application folder. Callers append names directly to the XDG
 * folders, so their trailing slash matters; CommonAppFolderPath takes it off again. No state is
 * kept here, so a changed environment shows in the next call.
 */
#include "foundation/services/files/system_info.h"

#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/format_text.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/options/ini_file.h"
#include "foundation/services/options/option_file_places.h"
#include "ground/values/qor_strings.h"

namespace {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset. The password entry of the real user comes next, and "/tmp"
  // keeps the result an absolute path when neither helps.
  if (home && *home) return home;
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "/tmp";
}

// The environment variable when it holds an absolute path, else Home + Fallback.
std::string XdgFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  // A relative value is ignored, not resolved: with HOME=/home/u and XDG_CONFIG_HOME=conf the
  // answer is /home/u/.config/.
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
    if (equals == std::string::npos || line.starts_with('#')) continue;
    // Only the first "=" splits the line, so a value may contain more of them. When a field occurs
    // twice, the later line wins.
    fields[Trim(line.substr(0, equals))] = StripEnclosingQuotes(Trim(line.substr(equals + 1)));
  }
  // Indexing the map yields empty text for a missing field, so missing and empty are treated
  // alike, and an unreadable file falls through to "Unknown". Trim below drops the joining blank
  // when NAME or VERSION is absent.
  if (!fields["PRETTY_NAME"].empty()) return fields["PRETTY_NAME"];
  const std::string name = Trim(fields["NAME"] + " " + fields["VERSION"]);
  return name.empty() ? "Unknown" : name;
}

int FreeMemoryPercent(const std::string& meminfoFile) {
  std::ifstream file(meminfoFile);
  long long total = -1, available = -1;
  std::string name;
  long long kilobytes = 0;
  // Reads a name and a number, then skips the rest of the line with its unit. The loop ends at the
  // first line without that shape; the -1 start values then tell that a field was not found.
  while (file >> name >> kilobytes) {
    if (name == "MemTotal:") total = kilobytes;
    if (name == "MemAvailable:") available = kilobytes;
    file.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  if (total <= 0 || available < 0 || available > total) return -1;
  // Multiplying first keeps the fraction that integer division would lose: 4000000 of 16000000
  // gives 25, while dividing first would give 0. The result is rounded down.
  return int(available * 100 / total);
}

int FreeHandlesPercent() {
  rlimit limit{};
  // An unlimited or zero limit has no meaningful percentage, and zero would also divide by zero
  // below.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur == 0) return -1;
  std::error_code error;
  long long open = 0;
  // Each entry is one open handle, including the one the iterator itself uses to read the folder.
  // Errors go into the error code instead of being thrown, and end the loop.
  for (std::filesystem::directory_iterator entry("/proc/self/fd", error), end; !error && entry != end;
       entry.increment(error))
    ++open;
  if (error || open == 0) return -1;
  // The limit can be lowered beneath the number of handles already open, so the difference is held
  // at 0. With a limit of 1024 and 24 entries, 1000 are free and the answer is 97.
  const long long free = std::max(0LL, (long long)limit.rlim_cur - open);
  return int(free * 100 / (long long)limit.rlim_cur);
}

int GetOperatingSystemEnum() {
  return 0;
}

int GetOperatingSystem() {
  return -1;
}

std::string LastErrorMessage() {
  // Call this directly after the failing call, since other library calls in between may change
  // errno.
  return LastErrorMessage(errno);
}

std::string LastErrorMessage(int errorCode) {
  if (errorCode == 0) return {};
  char buffer[256] = {};
  // This form of strerror_r may return a fixed system text and leave the buffer untouched, so only
  // the returned pointer is used.
  const char* text = strerror_r(errorCode, buffer, sizeof buffer);
  if (!text || !*text) return {};
  return std::string(text).substr(0, 256) + " [" + std::to_string(errorCode) + "]";
}

std::string UserName() {
  // Asks for the effective user, whereas HomeFolder looks up the real one; the two differ in a
  // set-user-ID program.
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
  // There is no fallback below the home folder here: a relative value is treated like an unset
  // one, and callers must handle empty text.
  if (!value || *value != '/') return {};
  std::string folder = value;
  EnsurePathForwardslash(folder);
  return folder;
}

std::string CommonAppFolderPath() {
  std::string folder = XdgDataHome();
  // Removes the trailing slash that XdgFolder put there; CommonMavrelAppFolderPath adds its own.
  folder.pop_back();
  return folder;
}

std::string CommonMavrelAppFolderPath() {
  for (const auto& argument : ProgramArguments()) {
    if (UpperCase(argument) == "-INIINPROGRAMDIR") return ProgramFolder();
  }
  const std::string common = CommonAppFolderPath();
  if (Trim(common).empty()) return ProgramFolder();
  return common + "/mavrel/" + ProductRevisionFolder();
}

std::string CommonShellFolderPath(const std::string&) {
  return {};
}

std::string CommonDocumentsFolderPath() {
  const std::string folder = CommonShellFolderPath("Common Documents");
  return Trim(folder).empty() ? DefaultUserFolder() : folder;
}

std::string MavrelRegistryFile() {
  return XdgConfigHome() + "mavrel/registry.ini";
}

void SaveEXENametoRegistry(const std::string& programFileName) {
  const std::string fileName = ExtractFileName(programFileName);
  std::string folder = ExtractFilePath(programFileName);
  // The size test keeps the root folder "/" from becoming empty text.
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // Cuts at the first dot, so "tool.v2.exe" gives "tool"; a name without a dot is used whole.
  const std::string key = fileName.substr(0, fileName.find('.'));
  ForceDirectories(XdgConfigHome() + "mavrel");
  TIniFile registry(MavrelRegistryFile());
  registry.DeleteKey("Software\\Mavrel", fileName);
  registry.WriteString("Software\\Mavrel\\" + key, "InstallDir", folder);
}
