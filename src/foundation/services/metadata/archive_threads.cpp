/*
 * Runs a prepared backup or restore job on a worker thread and brings its end back to the main
 * thread. A derived constructor hands Start a function that prepares the job at once and returns
 * the part the worker will run. The worker's exception, if there is one, travels in a closure
 * posted to the main dispatcher, where ReportEnd joins the worker, runs JobDone after a success
 * and then calls FOnTerminate.
 */
#include "foundation/services/metadata/archive_threads.h"

#include "foundation/services/database/abort_exception.h"
#include "foundation/services/metadata/db_archive_service.h"
#include "ground/values/qor_exceptions.h"
#include "ground/db/event_dispatcher.h"

TQorArchiveThread::~TQorArchiveThread() {
  *FAlive = false;
  if (FWorker.joinable()) FWorker.join();
}

std::string TQorArchiveThread::ErrorMessage() const {
  if (!FFatalException) return {};
  try {
    std::rethrow_exception(FFatalException);
  } catch (const EAbort&) {
    // An abort gives the same empty text as success, so only FatalException tells the two apart.
    return {};
  } catch (const std::exception& error) {
    return error.what();
  }
}

std::pair<std::string, std::string> TQorArchiveThread::ErrorParts() const {
  if (!FFatalException) return {};
  try {
    std::rethrow_exception(FFatalException);
  } catch (const EQorDetailedException& error) {
    return {error.ShortMessage(), error.DetailText()};
  } catch (const std::exception&) {
    return {std::string(), ErrorMessage()};
  }
}

void TQorArchiveThread::Start(const std::function<std::function<void()>()>& prepare) {
  std::function<void()> job;
  try {
    job = prepare();
  } catch (...) {
    FFatalException = std::current_exception();
    // Start runs inside a derived constructor, so the failure is posted instead of being reported
    // while the object is still under construction.
    db::MainDispatcher().Post([this, alive = FAlive] {
      if (*alive) ReportEnd();
    });
    return;
  }
  FWorker = std::thread([this, job = std::move(job), alive = FAlive] {
    std::exception_ptr failure;
    try {
      job();
    } catch (...) {
      failure = std::current_exception();
    }
    db::MainDispatcher().Post([this, failure, alive] {
      if (!*alive) return;
      // The worker hands its failure over in the closure and never writes this field itself, so
      // the main thread reads it without a lock.
      FFatalException = failure;
      ReportEnd();
    });
  });
}

void TQorArchiveThread::ReportEnd() {
  if (FWorker.joinable()) FWorker.join();
  if (!FFatalException) {
    try {
      JobDone();
    } catch (const std::exception&) {
      // The job itself succeeded; the service logged what failed after it.
    }
  }
  // Set before the callback, so OnTerminate already sees Finished() as true.
  FFinished = true;
  if (FOnTerminate) FOnTerminate(*this);
}

TQORBackupThread::TQORBackupThread(TQorDbArchiveService& service, const std::string& aliasName,
                                   const std::string& comment, const std::string& fileName, TNotifyEvent onTerminate)
    : TQorArchiveThread(service, std::move(onTerminate)) {
  Start([&]() -> std::function<void()> {
    FJob = service.PrepareBackup(aliasName, comment, fileName);
    // Start calls the outer lambda before it returns, so capturing the constructor's arguments by
    // reference is enough there; the worker outlives them and gets its own copy of the job.
    return [job = FJob] { RunBackupJob(job); };
  });
}

void TQORBackupThread::JobDone() {
  Service().Refresh();
}

TQORRestoreThread::TQORRestoreThread(TQorDbArchiveService& service, const std::string& aliasName, TDateTime stamp,
                                     TNotifyEvent onTerminate)
    : TQorArchiveThread(service, std::move(onTerminate)) {
  Start([&]() -> std::function<void()> {
    FJob = service.PrepareRestore(aliasName, stamp);
    return [this, job = FJob] { FOutcome = RunRestoreJob(job); };
  });
}
