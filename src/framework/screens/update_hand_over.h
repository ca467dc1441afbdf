#pragma once

#include <string>

// An update program found for this one, with the SHA-256 (hexadecimal) read
// from the published revision list.
struct TAvailableUpdate {
  std::string FileName;
  std::string Sha256;
};

// Starts the update program directly (never through a shell) when its file's
// SHA-256 equals the published one; answers whether it was started, and
// raises when a verified program fails to start. A missing, unreadable or
// different file is not run.
bool StartVerifiedUpdate(const TAvailableUpdate& update);

// Hands over to the newest update of ProgramFileName waiting in
// UpdatesFolder, started only when its file matches the digest of the
// checksum file beside it; answers true when one was started and the
// program must end.
bool StartedAvailableUpdateIn(const std::string& programFileName, const std::string& updatesFolder);
// The same in the suite's updates folder on the metadata server.
bool StartedAvailableUpdate(const std::string& programFileName);
