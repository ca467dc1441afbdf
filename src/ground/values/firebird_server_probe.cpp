/*
 * Looks for a Firebird or InterBase server by reading files below a given root, without connecting
 * to one. Whether a server runs is read from proc, first by process name and then by listening
 * port. Whether Firebird is installed is decided by InstalledLayout, and the guardian, folder and
 * installed queries all build on the table entry it picks. File-system errors met on the way count
 * as not found.
 */
#include "ground/values/firebird_server_probe.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// One way a Firebird server can be installed: the folder the registry would
// name, and the server and guardian programs relative to it.
struct TFirebirdLayout {
  // Has no leading slash, because the / operator of fs::path would drop the root in front of an
  // absolute path. The trailing slash carries through to the result of FirebirdServerFolder.
  const char* folder;
  const char* servers[4];
  const char* guardian;
};

constexpr TFirebirdLayout FirebirdLayouts[] = {
    {"usr/sbin/", {"firebird", nullptr, nullptr, nullptr}, "fbguard"},
    {"opt/firebird/", {"bin/firebird", "bin/fbserver", "bin/fb_inet_server", "bin/fb_smp_server"}, "bin/fbguard"},
};

constexpr std::string_view DefaultInstance = "DefaultInstance";
constexpr std::string_view ServerProcessNames[] = {"firebird", "fbserver", "fb_inet_server", "fb_smp_server",
                                                   "fbguard",  "ibserver", "ibguard"};
// 3050 in the hexadecimal form of /proc/net/tcp.
constexpr std::string_view ServerPortHex = ":0BEA";
constexpr std::string_view ListenState = "0A";

bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Entries of proc named wholly in digits are processes. The kernel cuts comm to 15 characters, and
// the longest name sought, fb_inet_server, has 14, so comparing whole names works.
bool ServerProcessRuns(const fs::path& proc) {
  std::error_code error;
  for (fs::directory_iterator it(proc, error), end; !error && it != end; it.increment(error)) {
    const std::string pid = it->path().filename().string();
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process may end during the scan; its file then reads as empty and matches no name.
    std::string name = ReadFile(it->path() / "comm");
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    for (std::string_view server : ServerProcessNames)
      if (name == server) return true;
  }
  return false;
}

// A socket in the LISTEN state on port 3050, any address.
bool ServerPortListens(const fs::path& proc) {
  for (const char* table : {"net/tcp", "net/tcp6"}) {
    std::istringstream lines(ReadFile(proc / table));
    std::string line;
    std::getline(lines, line);  // heading
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state;
      fields >> slot >> local >> remote >> state;
      // The port is compared as a suffix because addresses differ in length between the two
      // tables: 0100007F:0BEA matches. Requiring the listen state leaves out established
      // connections that use the same port.
      if (state == ListenState && local.size() > ServerPortHex.size() &&
          local.compare(local.size() - ServerPortHex.size(), ServerPortHex.size(), ServerPortHex) == 0)
        return true;
    }
  }
  return false;
}

// The first layout with any of its server programs present wins, so usr/sbin goes before
// opt/firebird. The pointer refers to the constant table and needs no release.
const TFirebirdLayout* InstalledLayout(const fs::path& root) {
  for (const TFirebirdLayout& layout : FirebirdLayouts)
    for (const char* server : layout.servers)
      if (server != nullptr && IsFile(root / layout.folder / server)) return &layout;
  return nullptr;
}

}  // namespace

bool InterbaseRunning(const fs::path& root) {
  const fs::path proc = root / "proc";
  return ServerProcessRuns(proc) || ServerPortListens(proc);
}

void StartInterbase() {}

std::string GetInterbaseGuardianFile(const fs::path& root) {
  std::error_code error;
  if (!fs::is_directory(root / "opt/interbase", error)) return "";
  return (root / "opt/interbase/bin/ibguard").string();
}

std::string GetFirebird15GuardianFile(const fs::path& root) {
  const TFirebirdLayout* layout = InstalledLayout(root);
  return layout ? (root / layout->folder / layout->guardian).string() : "";
}

bool GetDoesFirebird15GuardianFileExists(const fs::path& root) {
  // The path above follows from finding a server program, not the guardian, so the guardian file
  // itself is checked here.
  const std::string guardian = GetFirebird15GuardianFile(root);
  return !guardian.empty() && IsFile(guardian);
}

std::string FirebirdServerFolder(const std::string& instance, const fs::path& root) {
  if (instance != DefaultInstance) return "";
  const TFirebirdLayout* layout = InstalledLayout(root);
  return layout ? (root / layout->folder).string() : "";
}

bool FirebirdServerInstalled(const std::string& instance, const fs::path& root) {
  return !FirebirdServerFolder(instance, root).empty();
}
