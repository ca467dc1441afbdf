#include "framework/screens/update_hand_over.h"

#include <QProcess>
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
  try {
    return FileSha256(fileName);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

bool StartVerifiedUpdate(const TAvailableUpdate& update) {
  const std::string expected = Trim(update.Sha256);
  if (Trim(update.FileName).empty() || expected.empty()) return false;
  const std::string actual = UpdateFileDigest(update.FileName);
  if (actual.empty() || !SameText(actual, expected)) {
    LogFmt("Update %s does not match its published checksum; not started", update.FileName.c_str());
    return false;
  }
  LogFmt("Attempting to open patch %s", update.FileName.c_str());
  if (!QProcess::startDetached(ToQString(update.FileName), {}))
    throw std::runtime_error(
        "I could not verify that your Mavrel application is in sync with the database. Please contact your System "
        "Administrator for assistance with correcting you \"Check For Update\" path in preferences.");
  return true;
}

bool StartedAvailableUpdateIn(const std::string& programFileName, const std::string& updatesFolder) {
  const std::string candidate = LatestUpdateAvailable(programFileName, updatesFolder);
  if (candidate.empty()) return false;
  std::string digest;
  try {
    digest = ReadChecksumFile(candidate);
  } catch (const std::exception& error) {
    LogException(error, "StartedAvailableUpdate");
  }
  if (digest.empty()) {
    LogFmt("Update %s has no checksum file; not started", candidate.c_str());
    return false;
  }
  return StartVerifiedUpdate({candidate, digest});
}

bool StartedAvailableUpdate(const std::string& programFileName) {
  std::string folder;
  try {
    if (!DbFolderService) return false;
    DbFolderService->ReloadFolders();
    folder = DbFolderService->UpdatesFolder();
  } catch (const std::exception& error) {
    LogException(error, "StartedAvailableUpdate");
    return false;
  }
  return StartedAvailableUpdateIn(programFileName, folder);
}
