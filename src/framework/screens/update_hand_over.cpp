/*
 * Finds a waiting update program, checks where it lies and what it contains, and starts it as a
 * separate process. The search for the newest update feeds a place check, then the digest from the
 * checksum file, then a second place check and hash just before the start. A refusal is logged and
 * answered with false, so the running program carries on. Only a verified program that will not
 * start raises.
 */
#include "framework/screens/update_hand_over.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <filesystem>
#include <stdexcept>

#include "foundation/services/files/file_checksum.h"
#include "foundation/services/files/update_finder.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/metadata/db_folder_service.h"
#include "foundation/services/metadata/metadata_services.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/latin1_text.h"

namespace {

// The file's digest; empty when it cannot be read.
std::string UpdateFileDigest(const std::string& fileName) {
  // A read failure becomes an empty digest, which the caller treats like a mismatch, so an
  // unreadable file is refused rather than raising.
  try {
    return FileSha256(fileName);
  } catch (const std::exception&) {
    return {};
  }
}

// Why a folder or file in the update's place is not trusted; empty when it is.
std::string PlaceRefusal(const std::filesystem::path& path, bool strict) {
  struct stat status {};
  // lstat describes the entry itself instead of following it; with stat the link test below could
  // never succeed.
  if (lstat(path.c_str(), &status) != 0) return path.string() + " cannot be read";
  if (S_ISLNK(status.st_mode)) return path.string() + " is a link";
  // In a sticky folder users cannot remove or rename each other's entries, so a folder above with
  // mode 1777 passes while 0777 is refused.
  const bool sticky = (status.st_mode & S_ISVTX) != 0;
  if (!strict) {
    if ((status.st_mode & S_IWOTH) != 0 && !sticky) return path.string() + " may be written by every user";
    return {};
  }
  // The strict rule covers the folder, the program and the checksum file: the owner must be root
  // or the effective user.
  if (status.st_uid != 0 && status.st_uid != geteuid()) return path.string() + " belongs to another user";
  // Either write bit is enough to refuse: 0755 passes, 0775 fails on the group bit, and stickiness
  // makes no difference here.
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) return path.string() + " may be written by other users";
  return {};
}

// The file where it is, its folder's links resolved: what is checked is
// read and started, whatever a link on the way points to later. Empty when
// the folder cannot be read.
std::string PlacedFileName(const std::string& fileName) {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::absolute(fileName, error);
  if (error) return {};
  const std::filesystem::path folder = std::filesystem::canonical(file.parent_path(), error);
  if (error) return {};
  // The last name is joined back unresolved, so a program that is itself a link still shows up as
  // one in PlaceRefusal.
  return (folder / file.filename()).string();
}

}  // namespace

std::string UpdatePlaceRefusal(const std::string& fileName, const std::string& checksumFileName) {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::absolute(fileName, error);
  if (error) return fileName + " cannot be read";
  const std::filesystem::path folder = std::filesystem::canonical(file.parent_path(), error);
  if (error) return file.parent_path().string() + " cannot be read";
  // Only the name part of checksumFileName counts and it is looked up in the program's folder. The
  // first refusal found is the one returned.
  for (const std::filesystem::path& own :
       {folder / file.filename(), folder / std::filesystem::path(checksumFileName).filename(), folder})
    if (std::string refusal = PlaceRefusal(own, true); !refusal.empty()) return refusal;
  // Climbs to the root with the looser rule: for a folder /a/b/c it checks /a/b, /a and /. A
  // replaceable folder higher up would let the whole checked path be swapped.
  for (std::filesystem::path above = folder.parent_path();; above = above.parent_path()) {
    if (std::string refusal = PlaceRefusal(above, false); !refusal.empty()) return refusal;
    // The parent of the root is the root itself, so without this test the loop would not end.
    if (above == above.root_path() || above.parent_path() == above) break;
  }
  return {};
}

bool StartVerifiedUpdate(const TAvailableUpdate& update) {
  const std::string expected = Trim(update.Sha256);
  // An update without a published digest cannot be verified, so it is turned down before the disk
  // is touched.
  if (Trim(update.FileName).empty() || expected.empty()) return false;
  // Whoever else may write its place would choose the program; the digest
  // is the caller's, so no checksum file beside it is asked for.
  const std::string fileName = PlacedFileName(update.FileName);
  // Passing the program's name in place of the checksum file just checks the program twice, which
  // leaves the checksum file out of the test.
  const std::string refusal =
      fileName.empty() ? update.FileName + " cannot be read" : UpdatePlaceRefusal(fileName, fileName);
  if (!refusal.empty()) {
    LogFmt("Update %s not started: %s", update.FileName.c_str(), refusal.c_str());
    return false;
  }
  // From here on the resolved name is used for hashing, logging and starting, so all three concern
  // the same path.
  const std::string actual = UpdateFileDigest(fileName);
  if (actual.empty() || !SameText(actual, expected)) {
    LogFmt("Update %s does not match its published checksum; not started", fileName.c_str());
    return false;
  }
  LogFmt("Attempting to open patch %s", fileName.c_str());
  // The name goes over as the program with an empty argument list, so spaces in the path do not
  // split it. The detached process outlives this one, which is expected to end after true is
  // returned.
  if (!QProcess::startDetached(ToQString(fileName), {}))
    throw std::runtime_error(
        "I could not verify that your Mavrel application is in sync with the database. Please contact your System "
        "Administrator for assistance with correcting you \"Check For Update\" path in preferences.");
  return true;
}

bool StartedAvailableUpdateIn(const std::string& programFileName, const std::string& updatesFolder) {
  const std::string found = LatestUpdateAvailable(programFileName, updatesFolder);
  if (found.empty()) return false;
  // The place is resolved before the checksum file is read, so the program and its digest are
  // taken from the same real folder.
  const std::string candidate = PlacedFileName(found);
  if (candidate.empty()) {
    LogFmt("Update %s not started: its folder cannot be read", found.c_str());
    return false;
  }
  // Whoever may write the folder would choose both the program and its checksum.
  if (const std::string refusal = UpdatePlaceRefusal(candidate, ChecksumFileName(candidate)); !refusal.empty()) {
    LogFmt("Update %s not started: %s", candidate.c_str(), refusal.c_str());
    return false;
  }
  std::string digest;
  try {
    // When this raises, digest stays empty and the test below refuses the update, leaving two log
    // lines: the exception and the refusal.
    digest = ReadChecksumFile(candidate);
  } catch (const std::exception& error) {
    LogException(error, "StartedAvailableUpdate");
  }
  if (digest.empty()) {
    LogFmt("Update %s has no checksum file; not started", candidate.c_str());
    return false;
  }
  // The place is checked again in there and the file hashed at that point, so a change made since
  // the first check is still noticed.
  return StartVerifiedUpdate({candidate, digest});
}

bool StartedAvailableUpdate(const std::string& programFileName) {
  std::string folder;
  try {
    if (!DbFolderService) return false;
    // The folders are reloaded first so that the updates folder reflects the current setting. A
    // failure here is logged and counts as no update.
    DbFolderService->ReloadFolders();
    folder = DbFolderService->UpdatesFolder();
  } catch (const std::exception& error) {
    LogException(error, "StartedAvailableUpdate");
    return false;
  }
  // This call stands outside the try block, so the exception for a verified program that fails to
  // start reaches the caller.
  return StartedAvailableUpdateIn(programFileName, folder);
}
