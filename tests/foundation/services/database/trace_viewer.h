#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "foundation/services/logging/trace.h"
#include "support/foundation/services/temp_folder.h"

// Listens where the trace viewer would, with the runtime folder moved to
// Folder for the life of the object.
class TTraceViewer {
 public:
  explicit TTraceViewer(const std::string& folder) : FRuntimeDir("XDG_RUNTIME_DIR", folder) {
    FSocket = socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, TraceSocketPath().c_str(), sizeof(address.sun_path) - 1);
    bind(FSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  }
  ~TTraceViewer() { close(FSocket); }
  TTraceViewer(const TTraceViewer&) = delete;
  TTraceViewer& operator=(const TTraceViewer&) = delete;

  // The texts of every message waiting, one after another.
  std::string Received() {
    std::string texts;
    char buffer[65536];
    for (;;) {
      const ssize_t size = recv(FSocket, buffer, sizeof(buffer), MSG_DONTWAIT);
      if (size <= 4) break;
      texts.append(buffer + 4, static_cast<size_t>(size) - 4);
      texts += '\n';
    }
    return texts;
  }

 private:
  ScopedEnvironment FRuntimeDir;
  int FSocket = -1;
};
