/*
 * Finds, downloads and stores a program update. CheckForPatchHTTP sets up a downloader,
 * NeedDownload fetches and reads the revision list and asks the user, and DownloadHTTP fetches the
 * patch and compares its digest with the published one. SavePatchFile is a separate later step
 * that relies on the checksum file DownloadHTTP leaves beside the patch. Transfers go through the
 * virtual HTTPDownload and then Fetch, which keeps the headers and reports progress. Failures and
 * cancels travel as exceptions, so a returned path means the digest matched.
 */
#include "admin/rules/patch_finder.h"

#include <sys/stat.h>

#include <filesystem>
#include <limits>

#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/build_numbers.h"
#include "foundation/services/files/file_checksum.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/metadata/db_folder_service.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/ini_file.h"
#include "foundation/services/options/option_file_places.h"
#include "foundation/services/options/update_settings.h"
#include "ground/values/qor_exceptions.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_strings_url.h"
#include "ground/values/text_basics.h"
#include "platform/mail/mail_hand_off.h"
#include "platform/net/http_download.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* RevisionsSection = "REVISIONS";
// Its keys are the same build numbers as in the revisions section.
constexpr const char* DigestsSection = "SHA256";
constexpr const char* DownloadedPatchName = "Patch.exe";

// Major x 10^9 + minor x 10^6 + release x 10^3 + build; raises when the text
// is not four whole numbers or the key overflows.
std::int64_t BuildKey(const std::string& text) {
  static const std::int64_t weights[] = {1000000000, 1000000, 1000, 1};
  std::int64_t key = 0;
  size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    const size_t end = part < 3 ? text.find('.', start) : text.size();
    const std::string number = Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    // The fourth part takes the rest of the text, so a fifth part brings in a dot and is refused,
    // as is a sign. Eighteen digits always fit the 64-bit value, so std::stoll cannot overflow.
    if (end == std::string::npos || number.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
        number.size() > 18)
      throw EPatchFinerError("'" + text + "' is not a valid build number");
    const std::int64_t value = std::stoll(number);
    // Dividing the room left avoids the overflow that multiplying first could cause.
    if (value > (std::numeric_limits<std::int64_t>::max() - key) / weights[part])
      throw EPatchFinerError("'" + text + "' is not a valid build number");
    key += value * weights[part];
    start = end + 1;
  }
  return key;
}

bool IsBuildKey(const std::string& text) {
  try {
    BuildKey(text);
    return true;
  } catch (const EPatchFinerError&) {
    return false;
  }
}

void ForceRevisionFolder() {
  if (!ForceDirectories(RevisionedUserPath())) throw EPatchFinerError("Path access denied");
}

// Removes a file refused by its digest and says so.
[[noreturn]] void RefuseDownloadedPatch(const std::string& fileName) {
  // Removal errors are ignored so that the refusal is raised in any case.
  std::error_code ignored;
  fs::remove(fileName, ignored);
  fs::remove(ChecksumFileName(fileName), ignored);
  throw EPatchFinerError("The downloaded update does not match its published checksum and was deleted.");
}

std::int64_t FileSize(const std::string& fileName) {
  std::error_code error;
  const auto size = fs::file_size(fileName, error);
  // A missing or unreadable file counts as 0 bytes, which makes a resumed transfer start at the
  // beginning.
  return error ? 0 : static_cast<std::int64_t>(size);
}

}  // namespace

std::string PatchProgressText(std::int64_t received, std::int64_t total) {
  if (total < 0) return "Downloading patch... " + GroupedCount(received) + " bytes downloaded.";
  return "Downloading patch... " + GroupedCount(received) + " of " + GroupedCount(total) + " bytes downloaded.";
}

TPatchListEntry ReadPatchList(const std::string& listFileName, const std::string& runningBuild) {
  TIniFile list(listFileName);
  TPatchListEntry entry;
  entry.RunningBuild = runningBuild;
  entry.LatestRevision = Trim(list.ReadString(RevisionsSection, "LatestRevision", ""));
  // Remembers which build the address came from, so that the digest is read for the same patch.
  std::string chosen = runningBuild;
  entry.PatchAddress = Trim(list.ReadString(RevisionsSection, runningBuild, ""));
  TStringList keys;
  list.ReadSection(RevisionsSection, keys);
  if (keys.Count() > 0) {
    const std::string last = keys[keys.Count() - 1];
    if (BuildKey(runningBuild) < BuildKey(last)) {
      chosen = last;
      entry.PatchAddress = Trim(list.ReadString(RevisionsSection, last, ""));
    }
  }
  if (!entry.PatchAddress.empty()) entry.Sha256 = LowerCase(Trim(list.ReadString(DigestsSection, chosen, "")));
  return entry;
}

std::string PatchListName(const std::string& programFileName) {
  return LowerCase(BaseName(programFileName)) + "revs.ini";
}

std::string SavedPatchName(const std::string& programFileName, const std::string& latestRevision) {
  return UpperCase(BaseName(programFileName) + "-" + latestRevision + ".exe");
}

TQORPatchFinderDataModule::TQORPatchFinderDataModule(IPatchStatus& status) : FStatus(status) {}

std::string TQORPatchFinderDataModule::PatchListFile() {
  return RevisionedUserPath() + "patch.ini";
}

bool TQORPatchFinderDataModule::NeedDownload() {
  DownloadPatchList();
  if (!ParsePatchList()) return false;
  // Both refusals come before the question, so the user is never offered an update that could not
  // be installed.
  if (FEntry.Sha256.empty())
    throw EPatchFinerError("The update to " + FEntry.LatestRevision +
                           " has no published checksum and cannot be installed.");
  if (!IsSecureOrLoopbackAddress(FEntry.PatchAddress)) throw EPatchFinerError("Updates are downloaded only over https.");
  return MsgDlg("Your program can be updated from " + RunningBuild + " to " + FEntry.LatestRevision +
                    ".  Would you like to update your program now?",
                mtInformation, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes;
}

void TQORPatchFinderDataModule::DownloadPatchList() {
  FStatus.SetStatus("Checking " + AddressWithoutCredentials(FolderAddress));
  // Keeps Fetch from reporting progress for the small list file.
  FProgressOn = false;
  FStatus.SetProgressDisplay(false);
  ForceRevisionFolder();
  if (!IsSecureOrLoopbackAddress(URL)) throw EPatchFinerError("Updates are downloaded only over https.");
  try {
    HTTPDownload(URL, PatchListFile());
  } catch (const EHttpDownloadError& error) {
    TStringList lines;
    // Fetch stored the headers of the failed request before passing the error on, so they describe
    // this failure.
    for (const std::string& line :
         {std::string("Patch information not found."), std::string(), std::string("Error from server:"),
          std::string(error.what()), std::string(), std::string("Request Headers:"), FRequestHeaders,
          std::string("Response Headers:"), FResponseHeaders})
      lines.Add(line);
    throw EQorSimpleOrDetailException("Patch information not found.", lines);
  }
}

bool TQORPatchFinderDataModule::ParsePatchList() {
  FEntry = ReadPatchList(PatchListFile(), RunningBuild);
  if (!FEntry.PatchAddress.empty()) return true;
  // Both texts are tested first because BuildKey below would raise a different error for a
  // malformed one.
  if (!IsBuildKey(FEntry.LatestRevision) || !IsBuildKey(RunningBuild))
    throw ENoDownloadAvailable("The version information was not found for your program, cannot update.");
  // With no address, an equal or higher running build means up to date, told to the user and ended
  // by EAbort; a lower one means that no patch is listed for it.
  if (BuildKey(RunningBuild) >= BuildKey(FEntry.LatestRevision)) {
    MsgDlg("Your program does not need any updates.", mtInformation, TMsgDlgButtons{mbOK}, 0);
    throw EAbort();
  }
  throw ENoDownloadAvailable("There are no updates available.");
}

std::string TQORPatchFinderDataModule::DownloadHTTP() {
  const std::string target = DownloadFolder + DownloadedPatchName;
  std::error_code ignored;
  // An earlier patch and its checksum go first, so a failed or cancelled download cannot leave
  // them to be taken for the new one.
  fs::remove(target, ignored);
  fs::remove(ChecksumFileName(target), ignored);
  if (FStatus.Cancelled()) throw EAbort();
  FProgressOn = true;
  FStatus.SetProgressDisplay(true);
  HTTPDownload(FEntry.PatchAddress, target);
  const std::string digest = FileSha256(target);
  if (digest != FEntry.Sha256) RefuseDownloadedPatch(target);
  // Written only after the match, since SavePatchFile accepts a patch on the strength of this
  // file.
  WriteChecksumFile(target, digest, 0600);
  return target;
}

TQORPatchFinderDataModule::TResult TQORPatchFinderDataModule::Fetch(const std::string& address,
                                                                    const std::string& fileName, std::int64_t offset) {
  THttpDownloadRequest request;
  request.Address = address;
  request.FileName = fileName;
  request.ResumeOffset = offset;
  request.UserAgent = DownloadUserAgent();
  if (IsUsingProxyServer()) request.Proxy = GetProxyServerAddress() + ":" + GetProxyServerPort();
  request.OnProgress = [this, offset](std::int64_t received, std::int64_t expected) {
    if (FProgressOn) {
      // The callback counts this request alone, so the bytes already on disk are added: offset 900
      // with 50 of 100 received shows 950 of 1000, 95 percent. An unknown size stays -1 and shows
      // 0 percent.
      const std::int64_t total = expected < 0 ? -1 : expected + offset;
      const int percent = total > 0 ? static_cast<int>((received + offset) * 100 / total) : 0;
      FStatus.ShowProgress(percent, received + offset, total);
    }
    // Returning false stops the transfer, and the cancel then becomes EAbort below.
    return !FStatus.Cancelled();
  };
  try {
    const THttpDownloadResult result = HttpDownload(request);
    FRequestHeaders = result.RequestHeaders;
    FResponseHeaders = result.ResponseHeaders;
    return {result.Expected, result.Short};
  } catch (const EHttpDownloadCancelled&) {
    throw EAbort();
  } catch (const EHttpDownloadError& error) {
    FRequestHeaders = error.Result.RequestHeaders;
    FResponseHeaders = error.Result.ResponseHeaders;
    throw;
  }
}

void TQORPatchFinderDataModule::HTTPDownload(const std::string& address, const std::string& fileName) {
  ForceDirectories(ExtractFilePath(fileName));
  // The result is dropped, so a short transfer is not retried here; for a patch, the digest check
  // in DownloadHTTP catches it.
  Fetch(address, fileName, 0);
}

void TQORPatchFinderIndyDataModule::HTTPDownload(const std::string& address, const std::string& fileName) {
  ForceDirectories(ExtractFilePath(fileName));
  // The first attempt ignores any file already there and starts from 0; only later rounds resume.
  bool resume = false;
  for (;;) {
    std::int64_t offset = 0;
    if (resume) {
      const std::int64_t size = FileSize(fileName);
      // Steps back a tenth to fetch the tail again: 1000 bytes on disk resume at 900. Below 10
      // bytes the division gives 0 and nothing is repeated.
      offset = std::max<std::int64_t>(0, size - size / 10);
    }
    const TResult result = Fetch(address, fileName, offset);
    // Expected covers this request only, hence the added offset; when it is unknown, Short alone
    // decides.
    const bool complete = !result.Short && (result.Expected < 0 || FileSize(fileName) >= offset + result.Expected);
    if (complete) return;
    // The first three short transfers are retried without asking. During the list download
    // ResumeContinue is not set yet, so no question appears then.
    if (++RetryCount > 3 && ResumeContinue) {
      if (!ResumeContinue()) throw EAbort();
      RetryCount = 0;
    }
    resume = true;
  }
}

std::unique_ptr<TQORPatchFinderDataModule> TQorPatchFinderDataModuleFactory::Create(IPatchStatus& status) {
  if (UpperCase(Trim(DownloadComponent())) == "INET") return std::make_unique<TQORPatchFinderDataModule>(status);
  return std::make_unique<TQORPatchFinderIndyDataModule>(status);
}

std::string TQORPatchFinderDataModule::SavePatchFile(const std::string& patchFileName,
                                                     const std::string& updatesFolder) {
  ForceRevisionFolder();
  // Read again from the saved list because this static method has no parsed entry; it becomes part
  // of a file name, so it must be a build number.
  const std::string latest = Trim(TIniFile(PatchListFile()).ReadString(RevisionsSection, "LatestRevision", ""));
  if (!IsBuildKey(latest))
    throw ENoDownloadAvailable("The version information was not found for your program, cannot update.");
  if (Trim(updatesFolder).empty() || !ForceDirectories(updatesFolder)) throw EPatchFinerError("Unable to save patch file");
  if (!fs::exists(patchFileName)) return {};
  const std::string expected = ReadChecksumFile(patchFileName);
  const std::string digest = FileSha256(patchFileName);
  // The patch is hashed again in case it changed since the download; one without a checksum file
  // is refused and deleted too.
  if (expected.empty() || digest != expected) RefuseDownloadedPatch(patchFileName);

  const std::string saved = (fs::path(updatesFolder) / SavedPatchName(ProgramFileName(), latest)).string();
  fs::copy_file(patchFileName, saved, fs::copy_options::overwrite_existing);
  // Hashing the copy catches a damaged write before it is marked executable.
  if (FileSha256(saved) != digest) RefuseDownloadedPatch(saved);
  chmod(saved.c_str(), 0755);
  // Readable by other users, unlike the 0600 file beside the download.
  WriteChecksumFile(saved, digest, 0644);
  return saved;
}

std::string CheckForPatchHTTP(IPatchStatus& status) {
  const std::string program = ProgramFileName();
  const std::string listName = PatchListName(program);
  const std::string url = LowerCase(GetUpdatesServerAddress() + listName);
  std::error_code ignored;
  // Removes an old patch even if no update follows.
  fs::remove(DefaultUserFolder() + DownloadedPatchName, ignored);

  const auto module = TQorPatchFinderDataModuleFactory::Create(status);
  module->URL = url;
  module->ExeBaseName = BaseName(program);
  // The address ends in listName, already lower case, so cutting its length leaves the folder.
  module->FolderAddress = url.substr(0, url.size() - listName.size());
  module->RunningBuild = BuildNumber(program, '.', 4);
  if (!module->NeedDownload()) return {};
  module->ResumeContinue = [] {
    return MsgDlg("File may not have completed download, would you like to try to resume the download?",
                  mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes;
  };
  // Must be set before DownloadHTTP, which appends the file name directly, so the folder needs its
  // trailing separator.
  module->DownloadFolder = DefaultUserFolder();
  return module->DownloadHTTP();
}

std::string SuiteUpdatesFolder() {
  if (!DbFolderService) throw EPatchFinerError("Unable to save patch file");
  // Reloaded first so that the answer reflects the current folder settings.
  DbFolderService->ReloadFolders();
  return DbFolderService->UpdatesFolder();
}
