#pragma once

#include <string>

// An update program found for this one, with the SHA-256 (hexadecimal) read
// from the published revision list.
struct TAvailableUpdate {
  std::string FileName;
  std::string Sha256;
};

// Starts the update program directly (never through a shell) when its file's
// SHA-256 equals the published one and its place is one only root or this
// user can write (UpdatePlaceRefusal, the checksum file aside); answers
// whether it was started, and raises when a verified program fails to start.
// A missing, unreadable or different file, or one in such a place, is not run.
bool StartVerifiedUpdate(const TAvailableUpdate& update);

// Why an update program in its folder may not be started: the folder, the
// program or its checksum file is another user's or may be written by group
// or others, or a folder above it may be written by others (without the
// sticky bit). Empty text when none: only root or this user wrote them.
std::string UpdatePlaceRefusal(const std::string& fileName, const std::string& checksumFileName);

// Hands over to the newest update of ProgramFileName waiting in
// UpdatesFolder, started only from a place only root or this user can
// write (UpdatePlaceRefusal) and when its file matches the digest of the
// checksum file beside it; answers true when one was started and the
// program must end.
bool StartedAvailableUpdateIn(const std::string& programFileName, const std::string& updatesFolder);
// The same in the suite's updates folder on the metadata server.
bool StartedAvailableUpdate(const std::string& programFileName);
