#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "foundation/services/metadata/archive_jobs.h"
#include "ground/values/tdatetime.h"

class TQorDbArchiveService;

// A worker thread that runs one backup or restore job. The job is prepared
// on the creating (main) thread before the worker starts; the worker uses
// connections of its own only. Its end is reported on the main thread
// through the main dispatcher (db::MainDispatcher): first the thread's own
// end work, then OnTerminate. A failure, of the preparation or of the job,
// is kept in FatalException.
class TQorArchiveThread {
 public:
  using TNotifyEvent = std::function<void(TQorArchiveThread& thread)>;

  virtual ~TQorArchiveThread();
  TQorArchiveThread(const TQorArchiveThread&) = delete;
  TQorArchiveThread& operator=(const TQorArchiveThread&) = delete;

  // True once the end has been reported on the main thread.
  bool Finished() const { return FFinished; }
  std::exception_ptr FatalException() const { return FFatalException; }
  // The failure's text for the user (short message and detail), empty after success.
  std::string ErrorMessage() const;
  // Its short message and detail when the failure has them (otherwise the
  // detail alone holds the whole text).
  std::pair<std::string, std::string> ErrorParts() const;

 protected:
  TQorArchiveThread(TQorDbArchiveService& service, TNotifyEvent onTerminate)
      : FService(service), FOnTerminate(std::move(onTerminate)) {}
  // Prepares on this thread, then runs the job on the worker.
  void Start(const std::function<std::function<void()>()>& prepare);
  // Main thread, after a successful job and before OnTerminate; a failure
  // here does not undo the job and is not reported.
  virtual void JobDone() {}

  TQorDbArchiveService& Service() const { return FService; }

 private:
  void ReportEnd();

  TQorDbArchiveService& FService;
  TNotifyEvent FOnTerminate;
  std::exception_ptr FFatalException;
  bool FFinished = false;
  std::thread FWorker;
  // Tells a posted end report whether the thread object still exists.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// Backs an alias up: Service.BackupAlias on a worker thread. At the end the
// service's archive list is reloaded.
class TQORBackupThread : public TQorArchiveThread {
 public:
  TQORBackupThread(TQorDbArchiveService& service, const std::string& aliasName, const std::string& comment,
                   const std::string& fileName, TNotifyEvent onTerminate);

 protected:
  void JobDone() override;

 private:
  TQorBackupJob FJob;
};

// Restores an archive over an alias's database: Service.RestoreBackup on a
// worker thread.
class TQORRestoreThread : public TQorArchiveThread {
 public:
  TQORRestoreThread(TQorDbArchiveService& service, const std::string& aliasName, TDateTime stamp,
                    TNotifyEvent onTerminate);

  // What the restore reports; read on the main thread once it ended well.
  const TRestoreOutcome& Outcome() const { return FOutcome; }

 private:
  TQorRestoreJob FJob;
  TRestoreOutcome FOutcome;
};
