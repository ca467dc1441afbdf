#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

// The update finder: asks the updates server's revision list whether a newer
// build exists, downloads its patch program and keeps it only when its SHA-256
// matches the digest the list publishes for it.

class EPatchFinerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ENoDownloadAvailable : public EPatchFinerError {
 public:
  using EPatchFinerError::EPatchFinerError;
};

// The status window as the finder drives it.
class IPatchStatus {
 public:
  virtual ~IPatchStatus() = default;
  virtual void SetStatus(const std::string& text) = 0;
  virtual void SetProgressDisplay(bool on) = 0;
  // Percent, bytes received and total (-1 when unknown); ignored while the
  // progress display is off.
  virtual void ShowProgress(int percent, std::int64_t received, std::int64_t total) = 0;
  // Lets the window process its events; answers whether Cancel was pressed.
  virtual bool Cancelled() = 0;
};

// The status line of a progress step.
std::string PatchProgressText(std::int64_t received, std::int64_t total);

// What the revision list offers the running build.
struct TPatchListEntry {
  std::string PatchAddress;
  std::string LatestRevision;
  std::string RunningBuild;
  // The published SHA-256 of that patch (lower case); empty when none.
  std::string Sha256;
};

// Reads [REVISIONS] and [SHA256] of the list for the running build: its own
// line, replaced by the last line when that names a higher build.
TPatchListEntry ReadPatchList(const std::string& listFileName, const std::string& runningBuild);

// The revision list's name for the program: its base name in lower case and
// "revs.ini".
std::string PatchListName(const std::string& programFileName);
// The name a patch is kept under in the updates folder ("QV-1.0.14.200.EXE").
std::string SavedPatchName(const std::string& programFileName, const std::string& latestRevision);

class TQORPatchFinderDataModule {
 public:
  explicit TQORPatchFinderDataModule(IPatchStatus& status);
  virtual ~TQORPatchFinderDataModule() = default;

  std::string URL;
  std::string ExeBaseName;
  std::string FolderAddress;
  std::string DownloadFolder;
  std::string RunningBuild;
  // Asked after repeated short transfers; answers whether to go on.
  std::function<bool()> ResumeContinue;

  // The list is fetched and offers an update the user wants.
  bool NeedDownload();
  // Fetches the revision list into "patch.ini" of the per-revision folder.
  void DownloadPatchList();
  bool ParsePatchList();
  // Fetches the patch into the download folder's "Patch.exe" and keeps it
  // only when its digest is the published one; answers its name.
  std::string DownloadHTTP();

  const TPatchListEntry& Entry() const { return FEntry; }
  const std::string& RequestHeaders() const { return FRequestHeaders; }
  const std::string& ResponseHeaders() const { return FResponseHeaders; }

  // The list kept in the per-user, per-revision folder.
  static std::string PatchListFile();
  // Copies a verified patch into UpdatesFolder under its saved name, with
  // its checksum file, marked executable; answers the copy's name.
  static std::string SavePatchFile(const std::string& patchFileName, const std::string& updatesFolder);

 protected:
  virtual void HTTPDownload(const std::string& address, const std::string& fileName);
  // One request; keeps the headers and turns cancel into a silent end.
  struct TResult {
    std::int64_t Expected = -1;
    bool Short = false;
  };
  TResult Fetch(const std::string& address, const std::string& fileName, std::int64_t offset);

  IPatchStatus& FStatus;
  bool FProgressOn = false;

 private:
  TPatchListEntry FEntry;
  std::string FRequestHeaders;
  std::string FResponseHeaders;
};

// Resumes a transfer cut short from 10% below the bytes on disk, asking
// ResumeContinue after every fourth short transfer.
class TQORPatchFinderIndyDataModule : public TQORPatchFinderDataModule {
 public:
  using TQORPatchFinderDataModule::TQORPatchFinderDataModule;
  int RetryCount = 0;

 protected:
  void HTTPDownload(const std::string& address, const std::string& fileName) override;
};

struct TQorPatchFinderDataModuleFactory {
  // App [Internet] DownloadComponent "INET" (any case) picks the plain
  // downloader, anything else the resuming one.
  static std::unique_ptr<TQORPatchFinderDataModule> Create(IPatchStatus& status);
};

// The whole check: the path of the verified patch downloaded, or empty text.
// Refusals and cancels end silently (EAbort).
std::string CheckForPatchHTTP(IPatchStatus& status);

// The updates folder of the suite on the metadata server.
std::string SuiteUpdatesFolder();
