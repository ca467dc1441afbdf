/*
 * Picks a lock folder for the embedded engine and hands it over through the environment.
 * UseEngineLockFolder gathers the candidates, ChooseEngineLockFolder decides among them without
 * touching the system, and an empty answer leaves the environment as it is. It must run before the
 * engine starts.
 */
#include "ground/db/engine_lock_folder.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace db {

namespace {

std::string WithoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string StateHome() {
  const std::string state = Variable("XDG_STATE_HOME");
  if (!state.empty() && state.front() == '/') return state;
  std::string home = Variable("HOME");
  if (home.empty()) {
    const passwd* entry = getpwuid(getuid());
    home = entry && entry->pw_dir ? entry->pw_dir : "";
  }
  return home.empty() ? std::string() : home + "/.local/state";
}

bool SharedFolderUsable(const std::string& folder) {
  // A missing folder counts as usable only if it can be made in /tmp; any other failure to reach
  // it does not.
  if (access(folder.c_str(), F_OK) != 0) return errno == ENOENT && access("/tmp", W_OK | X_OK) == 0;
  return access(folder.c_str(), R_OK | W_OK | X_OK) == 0;
}

}  // namespace

std::string ChooseEngineLockFolder(const TEngineLockPlaces& places) {
  // A configured folder wins even when the shared one is unusable.
  if (!places.Configured.empty() || places.SharedUsable) return {};
  if (!places.RuntimeDir.empty() && places.RuntimeDir.front() == '/')
    return WithoutTrailingSlash(places.RuntimeDir) + "/firebird";
  if (!places.StateHome.empty() && places.StateHome.front() == '/')
    return WithoutTrailingSlash(places.StateHome) + "/mavrel/firebird-lock";
  return {};
}

void UseEngineLockFolder() {
  // The static's initialiser runs once, and threads calling meanwhile wait until it is done.
  static const bool done = [] {
    TEngineLockPlaces places;
    places.Configured = Variable("FIREBIRD_LOCK");
    places.SharedUsable = SharedFolderUsable(places.Shared);
    places.RuntimeDir = Variable("XDG_RUNTIME_DIR");
    places.StateHome = StateHome();
    const std::string folder = ChooseEngineLockFolder(places);
    if (folder.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Set explicitly because create_directories follows the umask and leaves an existing folder's
    // mode alone.
    chmod(folder.c_str(), S_IRWXU);
    // Failing here leaves the engine's own message to the first open.
    setenv("FIREBIRD_LOCK", folder.c_str(), 0);
    return true;
  }();
  (void)done;
}

}  // namespace db
