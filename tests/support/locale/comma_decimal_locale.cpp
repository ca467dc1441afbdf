#include "comma_decimal_locale.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

extern char** environ;

namespace {

constexpr const char* LocaleName = "de_DE.UTF-8";

bool SelectCommaLocale() {
  if (std::setlocale(LC_ALL, LocaleName) == nullptr) return false;
  return std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}

// Compiles the locale into a folder of the user's own and points the C library
// there. Each compile goes to a fresh folder first and is then renamed into
// place, so that test programs running side by side never read a half-written
// locale; the folder is kept for the next run.
bool CompilePrivateLocale(std::string& problem) {
  const char* temp = std::getenv("TMPDIR");
  const std::filesystem::path folder = std::filesystem::path(temp != nullptr && *temp != '\0' ? temp : "/tmp") /
                                       ("tax-test-locales-" + std::to_string(::getuid()));
  const std::filesystem::path target = folder / LocaleName;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::exists(target / "LC_NUMERIC")) {
    std::string scratch = (folder / "compile.XXXXXX").string();
    if (::mkdtemp(scratch.data()) != nullptr) {
      const std::string output = (std::filesystem::path(scratch) / LocaleName).string();
      const char* const argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", "-c", output.c_str(), nullptr};
      pid_t child = 0;
      if (::posix_spawnp(&child, "localedef", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0) {
        int status = 0;
        ::waitpid(child, &status, 0);
        std::filesystem::rename(output, target, error);
      }
      std::filesystem::remove_all(scratch, error);
    }
  }
  ::setenv("LOCPATH", folder.c_str(), 1);
  if (SelectCommaLocale()) return true;
  problem = "no German locale is installed and localedef could not make one in " + folder.string() +
            " (its sources come with the locales package, which scripts/install-deps installs)";
  return false;
}

}  // namespace

TCommaDecimalLocale::TCommaDecimalLocale() : FSaved(std::setlocale(LC_ALL, nullptr)) {
  if (!SelectCommaLocale()) CompilePrivateLocale(FProblem);
}

TCommaDecimalLocale::~TCommaDecimalLocale() {
  std::setlocale(LC_ALL, FSaved.c_str());
}
