/*
 * Keeps the recorded backups of a server as a list read from db_archives, and gathers what a
 * backup or restore job needs before it runs. Refresh fills the list, PrepareRestore looks the
 * chosen backup up in it, and PrepareTarget resolves the alias, log-in and trial path for both
 * kinds of job. Whatever a restore may have to ask while running travels in the job as callbacks
 * bound to the preparing thread. The list must therefore be loaded before PrepareRestore is
 * called.
 */
#include "foundation/services/metadata/db_archive_service.h"

#include <future>
#include <optional>
#include <thread>

#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/file_checksum.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/local_clock.h"
#include "foundation/services/metadata/db_alias_service.h"
#include "foundation/services/metadata/db_folder_service.h"
#include "foundation/services/metadata/metadata_places.h"
#include "foundation/services/metadata/mmd_storage.h"
#include "foundation/services/security/backup_restore_log_in.h"
#include "ground/db/event_dispatcher.h"
#include "ground/values/date_texts.h"
#include "ground/values/qor_exceptions.h"
#include "ground/values/text_basics.h"

namespace {

// The end of the query that Refresh runs. Descending stamps put the newest backup first, and the
// loops that copy rows and stamps keep that order; suite and alias only break ties between equal
// stamps.
constexpr const char* ArchivesTail = "from db_archives order by archive_stamp desc, alias_suite, alias_name";

// Compares counts of ten-thousandths of a second instead of the raw values, so a tiny difference
// left by a conversion need not make one stamp look like two.
bool SameStamp(TDateTime a, TDateTime b) {
  return ToTenThousandthsOfSecond(a) == ToTenThousandthsOfSecond(b);
}

// Ask, on the thread that prepared the job (the dialogs' thread), from
// whichever thread runs it.
template <typename TAnswer>
TAnswer OnThread(std::thread::id asking, const std::function<TAnswer()>& ask) {
  // When the asking thread runs the job itself, posting would deadlock: it would wait below for a
  // call that only it can serve.
  if (std::this_thread::get_id() == asking) return ask();
  std::promise<TAnswer> answer;
  // The references to locals hold because this function stays blocked in get() until an answer or
  // an exception has been set.
  db::MainDispatcher().Post([&answer, &ask] {
    try {
      answer.set_value(ask());
    } catch (...) {
      // Carries an exception from the dialog over to the job's thread, where get() throws it
      // again. Uncaught, it would end up in the dispatcher and the job would wait for ever.
      answer.set_exception(std::current_exception());
    }
  });
  return answer.get_future().get();
}

// A restore's yes-or-no question (shutting other users out, leaving
// something behind), asked on the dialogs' thread.
TShutOutQuestion AskOnThisThread(std::thread::id asking) {
  return [asking](const std::string& question) {
    return OnThread<bool>(asking, [&question] { return MsgDlg(question, mtConfirmation, {mbYes, mbNo}, 0) == mrYes; });
  };
}

TLastReceiptQuestion AskLastReceiptOnThisThread(std::thread::id asking) {
  return [asking](const std::string& question) {
    return OnThread<std::optional<int64_t>>(asking, [&question] { return AskLastReceiptNumber(question); });
  };
}

}  // namespace

// 10000 ticks make a second, so the remainder is the fraction to drop: 15.6789 seconds are 156789
// ticks, less 6789 gives 150000, or 15.0000. Without this a stamp read back from its text in a
// list would not pass SameStamp.
TDateTime ArchiveStampNow() {
  const int64_t ticks = ToTenThousandthsOfSecond(foundation_clock::LocalNow());
  return FromTenThousandthsOfSecond(ticks - ticks % 10000);
}

std::optional<int64_t> AskLastReceiptNumber(const std::string& question) {
  // Lives outside the loop, so a refused entry is handed back to the next query.
  std::string typed;
  for (;;) {
    if (!QorInputQuery("Restore", question, typed)) return std::nullopt;
    // Tests whether a number was parsed, not its value, so a parsed 0 would also count as an
    // answer.
    if (const std::optional<int64_t> number = ParseReceiptNumber(typed)) return number;
    MsgDlg("\"" + typed +
               "\" is not a receipt number: type the last one handed out as it is printed, for example "
               "E0001103.",
           mtWarning, {mbOK}, 0);
  }
}

TQorDbArchive& TQorDbArchives::Add() {
  // Each entry has its own allocation, so a reference handed out stays valid while the list grows.
  // Clear ends it.
  FItems.push_back(std::make_unique<TQorDbArchive>());
  return *FItems.back();
}

TQorDbArchive* TQorDbArchives::FindAliasNameArchiveStamp(const std::string& aliasName, TDateTime stamp) const {
  for (const auto& archive : FItems)
    if (archive->AliasName == aliasName && SameStamp(archive->ArchiveStamp, stamp)) return archive.get();
  return nullptr;
}

void TQorDbArchiveService::Refresh() {
  // Emptied before the early return, so switching to a server that is not read here leaves no
  // backups of the former one in the list.
  FArchives.Clear();
  if (ServerNameIsFbClient()) return;
  ReloadFromServer([this] {
    TMetadataConnection connection(*this);
    mmd::TDbArchives& rows = Storage().TDbArchives_ByCreateSQL(ArchivesTail);
    for (int i = 0; i < rows.Count(); ++i) {
      const mmd::TDbArchive& row = *rows.GetItem(i);
      TQorDbArchive& archive = FArchives.Add();
      archive.Suite = row.GetAliasSuite();
      archive.AliasName = row.GetAliasName();
      archive.ArchiveStamp = row.GetArchiveStamp();
      archive.ArchivePath = row.GetArchivePath();
      archive.Comment = row.GetArchiveComment();
    }
  });
}

int TQorDbArchiveService::AssignAliasArchivesNamesTo(const std::string& aliasName, TStringList& stamps) const {
  stamps.Clear();
  for (int i = 0; i < FArchives.Count(); ++i) {
    const TQorDbArchive& archive = FArchives.GetItem(i);
    // The list holds the backups of other suites too, and two suites may use the same alias name,
    // so both have to match.
    if (archive.Suite == GetSuite() && archive.AliasName == aliasName) stamps.Add(DateTimeToStr(archive.ArchiveStamp));
  }
  // The newest stamp sits at index 0. The answer is 0 for an empty list as well, so check the
  // count before using it as an index.
  return 0;
}

std::string TQorDbArchiveService::ArchivesFolder() {
  TQorDbFolderService folders;
  folders.SetSuite(GetSuite());
  folders.SetServerName(GetServerName());
  // A DB_FOLDERS row wins even on the embedded server, whose built-in folder is just the fallback.
  // Any other server without a row is refused. The text is returned by value, so it outlives the
  // local folder service.
  if (const TQorDbFolder* folder = folders.GetSuiteFolder()) return folder->DefaultArchivesFolder;
  // The local server keeps its backups below its data folder.
  if (IsEmbeddedServerName(RawServerName())) return MavrelDataFolder() + "archives/";
  throw SuiteFoldersMissing(GetServerName(), GetSuite());
}

std::string TQorDbArchiveService::DefaultBackupFile(const std::string& aliasName, const std::string& fileName) {
  // A name of nothing but blanks counts as none, while a real name is passed back untrimmed.
  if (!Trim(fileName).empty()) return fileName;
  const std::string folder = ArchivesFolder();
  // The embedded server's folder is on this computer and can be created here. For another server
  // the path is that server's, so nothing is created.
  if (IsEmbeddedServerName(RawServerName())) ForceDirectories(folder);
  // Relies on the folder ending in a separator. Alias SHOP gives a name such as
  // SHOP-20300102-030405.fbk below it.
  return folder + TimeStampedFileName(aliasName) + ".fbk";
}

// Fills the fields that both kinds of job share. The alias path comes first because the log-in is
// requested for the database name built from it and the trial path is placed beside it. An unknown
// alias is thus refused before a log-in is requested.
void TQorDbArchiveService::PrepareTarget(const std::string& aliasName, TQorArchiveTarget& target, bool forRestore) {
  target.Suite = GetSuite();
  target.ServerName = RawServerName();
  target.AliasName = aliasName;
  TQorDbAliasService aliases;
  aliases.SetSuite(GetSuite());
  aliases.SetServerName(GetServerName());
  target.AliasPath = aliases.AliasPath(aliasName);
  if (target.AliasPath.empty())
    throw EQorDetailedException(
        "The database '" + aliasName + "' is not known on the server " + GetServerName() + ".",
        "DB_ALIASES holds no row for the alias '" + aliasName + "' of the suite '" + GetSuite() + "'.");
  TQorOsOptionsService options;
  options.SetSuite(GetSuite());
  options.SetServerName(GetServerName());
  const std::string databaseName = ServerDatabaseName(target.ServerName, target.AliasPath);
  const db::ServiceLogin login = forRestore ? RestoreLogIn(databaseName) : BackupLogIn(databaseName);
  target.UserName = login.user;
  target.Password = login.password;
  target.Role = login.role;
  const std::string separator = options.FolderSeparator.empty() ? "/" : options.FolderSeparator;
  const size_t folderEnd = target.AliasPath.rfind(separator);
  // Keeps the separator: /data/shop.fdb gives /data/, so the trial file lands in the same folder
  // as the database. A path without a separator gives an empty folder and a bare file name.
  const std::string folder = folderEnd == std::string::npos ? "" : target.AliasPath.substr(0, folderEnd + 1);
  target.TrialPath = folder + TimeStampedFileName(aliasName) + ".fdb";
}

TQorBackupJob TQorDbArchiveService::PrepareBackup(const std::string& aliasName, const std::string& comment,
                                                  const std::string& fileName) {
  TQorBackupJob job;
  PrepareTarget(aliasName, job, false);
  // The stamp and the time in a default file name come from separate clock readings and may differ
  // by a second. A restore finds the file through the recorded path, so do not derive one from the
  // other.
  job.Stamp = ArchiveStampNow();
  job.BackupFile = DefaultBackupFile(aliasName, fileName);
  // A name cut to fit would record a file that is not there.
  if (job.BackupFile.size() > MaxArchiveText)
    throw EQorDetailedException("The name of the backup file is too long.",
                                "At most " + std::to_string(MaxArchiveText) + " characters: " + job.BackupFile);
  job.Comment = comment;
  return job;
}

void TQorDbArchiveService::BackupAlias(const std::string& aliasName, const std::string& comment,
                                       const std::string& fileName) {
  // If the job throws, Refresh is skipped and the list stays as it was.
  RunBackupJob(PrepareBackup(aliasName, comment, fileName));
  Refresh();
}

void TQorDbArchiveService::AddDbArchiveEntry(const std::string& aliasName, const std::string& fileName, TDateTime stamp,
                                             const std::string& comment) {
  // Declared first so that it lives until ApplyUpdates has returned.
  TMetadataConnection connection(*this);
  mmd::TDbArchive* row = Storage().DbArchives().Add();
  row->SetAliasSuite(GetSuite());
  row->SetAliasName(aliasName);
  row->SetArchiveStamp(stamp);
  row->SetArchivePath(fileName);
  row->SetArchiveComment(comment);
  Storage().ApplyUpdates();
}

TQorRestoreJob TQorDbArchiveService::PrepareRestore(const std::string& aliasName, TDateTime stamp) {
  TQorRestoreJob job;
  // Searches the loaded list and not the table, so a backup recorded elsewhere since the last
  // Refresh is not found. The pointer is good only until the list is next cleared.
  const TQorDbArchive* archive = FArchives.FindAliasNameArchiveStamp(aliasName, stamp);
  if (!archive)
    throw EQorDetailedException("No backup of '" + aliasName + "' made " + DateTimeToStr(stamp) +
                                    " is recorded on the server " + GetServerName() + ".",
                                "DB_ARCHIVES holds no such row.");
  PrepareTarget(aliasName, job, true);
  job.BackupFile = archive->ArchivePath;
  // The thread id is taken now, not when the job runs, so this method has to be called on the
  // dialogs' thread even if the job runs on another.
  job.ConfirmShutOut = AskOnThisThread(std::this_thread::get_id());
  job.ConfirmLeftBehind = AskOnThisThread(std::this_thread::get_id());
  job.ConfirmDropKept = AskOnThisThread(std::this_thread::get_id());
  job.AskLastReceiptNumber = AskLastReceiptOnThisThread(std::this_thread::get_id());
  // A backup on another computer cannot be read from here; the engine's own
  // checks of the file are all there is.
  const std::optional<std::string> here = ServerFileHere(job.ServerName, job.BackupFile);
  if (!here) return job;
  if (!IsEmbeddedServerName(job.ServerName)) {
    // Read here, it reaches the server through the service's input.
    job.BackupFile = *here;
    job.BackupOnThisComputer = true;
  }
  try {
    // An empty result means that no checksum is recorded, which leads to the question below. A
    // failure to read one ends the restore here.
    job.ExpectedSha256 = ReadChecksumFile(job.BackupFile);
  } catch (const std::exception& error) {
    throw EQorDetailedException("The backup file cannot be checked for damage. Nothing was restored.", error.what());
  }
  // Only a yes goes on. Any other answer leaves through EAbort, before a job is handed out.
  if (job.ExpectedSha256.empty() &&
      MsgDlg("The backup file " + job.BackupFile +
                 " has no recorded checksum (it was not made by this program), so it cannot be checked for "
                 "damage.  Restore it anyway?",
             mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
    throw EAbort();
  return job;
}

void TQorDbArchiveService::RestoreBackup(const std::string& aliasName, TDateTime stamp) {
  // Preparation ends, with its refusals and first questions, before the job starts.
  RunRestoreJob(PrepareRestore(aliasName, stamp));
}
