/*
 * Answers the settings for fetching updates from the [Internet] section of the App and User option
 * files, read afresh on each call. While a file is not open its default is used, so these
 * functions also work before StartOptionFiles and after StopOptionFiles.
 */
#include "foundation/services/options/update_settings.h"

#include <algorithm>

#include "foundation/services/files/build_numbers.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/options/option_files.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"

namespace {

constexpr const char* InternetSection = "Internet";

std::string AppText(const char* key, const std::string& defaultValue) {
  return AppOptionsFile ? AppOptionsFile->ReadString(InternetSection, key, defaultValue) : defaultValue;
}

std::string UserText(const char* key, const std::string& defaultValue) {
  return UserOptionsFile ? UserOptionsFile->ReadString(InternetSection, key, defaultValue) : defaultValue;
}

}  // namespace

std::string EnsureEndingSlash(const std::string& text) {
  return !text.empty() && text.back() == '/' ? text : text + "/";
}

std::string DefaultUpdatesServer() {
  std::string address = MakerUpdatesBaseAddress;
  const std::string program = LowerCase(BaseName(RevisionedFile(ProgramFileName())));
  // Only the first "-" splits: a program name "maker-product" adds "maker/product" to the base
  // address. A name without one adds nothing.
  if (const auto dash = program.find('-'); dash != std::string::npos)
    address += Trim(program.substr(0, dash)) + "/" + Trim(program.substr(dash + 1));
  std::string chosen = Trim(EnsureEndingSlash(AppText("DefaultUpdatesServerURL", EnsureEndingSlash(address))));
  chosen = EnsureEndingSlash(chosen);
  std::replace(chosen.begin(), chosen.end(), ' ', '_');
  return chosen;
}

std::string GetUpdatesServerAddress() {
  const std::string address = EnsureEndingSlash(UserText("UpdatesServerAddress", DefaultUpdatesServer()));
  // The constant must be lower-case and end in "/" to match, since the address compared has both.
  // A user entry naming the home page then gives way to the default server.
  return LowerCase(address) == MakerHomePageAddress ? DefaultUpdatesServer() : address;
}

std::string AutoUpdateLocation() {
  std::string location = AppText("UpdateLocation", "");
  // The empty test must come first, as back() needs a character; an empty setting gives "/".
  if (location.empty() || location.back() != '/') location += '/';
  return location;
}

bool IsUsingProxyServer() {
  return UserOptionsFile && UserOptionsFile->ReadBool(InternetSection, "UseProxyServer", false);
}

std::string GetProxyServerAddress() {
  return UserText("ProxyAddress", "");
}

std::string GetProxyServerPort() {
  return UserText("ProxyPort", "");
}

std::string DownloadComponent() {
  return AppText("DownloadComponent", "INDY");
}

std::string DownloadUserAgent() {
  return AppText("UserAgent", "Mozilla/3.0 (compatible)");
}
