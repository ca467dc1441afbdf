/*
 * Builds database connection strings from protocol, server and path, and takes them apart again.
 * The overloads with a protocol number translate between number and name and leave the work to
 * those with a name, so the URL forms are written and recognized in one place each. Splitting
 * depends on the order of its tests, because a path may hold the separators of other protocols.
 */
#include "ground/values/db_url.h"

#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"

std::string JoinIbUrl(int protocol, std::string_view server, std::string_view path) {
  const char* name = protocol == IbProtocolNamedPipe ? "net"
                     : protocol == IbProtocolSpx     ? "spx"
                     : protocol == IbProtocolTcp     ? "tcp"
                                                     : "loc";
  return JoinIbUrl(std::string_view(name), server, path);
}

std::string JoinIbUrl(std::string_view protocol, std::string_view server, std::string_view path) {
  // Only three characters count, so "TCP/IP" is taken as "tcp".
  const std::string name = LowerCase(protocol.substr(0, 3));
  const std::string trimmedServer = Trim(server);
  const std::string trimmedPath = Trim(path);
  if (name == "net") return "\\\\" + trimmedServer + "\\" + trimmedPath;
  if (name == "spx") return trimmedServer + "@" + trimmedPath;
  if (name == "tcp") return trimmedServer + ":" + trimmedPath;
  if (name == "loc") return trimmedPath;
  return "";
}

void SplitIbUrl(std::string_view untrimmed, std::string& protocol, std::string& server, std::string& path) {
  // The input is copied before the outputs are cleared, and url views this copy, so it must live
  // to the end.
  const std::string trimmed = Trim(untrimmed);
  std::string_view url = trimmed;
  protocol.clear();
  server.clear();
  path.clear();
  auto splitAt = [&](size_t separator) {
    // Without a separator the whole text is the server and the path stays empty.
    server = std::string(url.substr(0, separator));
    if (separator != std::string_view::npos) path = std::string(url.substr(separator + 1));
  };
  if (url.substr(0, 2) == "\\\\") {
    protocol = "net";
    url.remove_prefix(2);
    splitAt(url.find('\\'));
  } else if (url.starts_with('/')) {
    // An absolute path of this computer, whatever ":" or "@" its folders hold.
    protocol = "loc";
    path = std::string(url);
  } else if (const size_t at = url.find('@'); at != std::string_view::npos) {
    // Tested before the colon, so "srv@C:\data" gives server "srv" and path "C:\data".
    protocol = "spx";
    splitAt(at);
  } else if (const size_t colon = url.find(':'); colon == std::string_view::npos || colon <= 1) {
    // In "C:\data" the colon is at index 1, a drive letter; in "srv:C:\data" the first is at 3 and
    // ends the server.
    protocol = "loc";
    path = std::string(url);
  } else {
    protocol = "tcp";
    splitAt(colon);
  }
}

void SplitIbUrl(std::string_view url, int& protocol, std::string& server, std::string& path) {
  std::string name;
  SplitIbUrl(url, name, server, path);
  protocol = name == "net"   ? IbProtocolNamedPipe
             : name == "spx" ? IbProtocolSpx
             : name == "tcp" ? IbProtocolTcp
                             : IbProtocolLocal;
}
