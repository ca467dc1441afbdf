/*
 * Packs files into a zip archive and reads entries back, using libzip and turning its failures
 * into EZipError. Create is static and keeps its own handle until zip_close or fail releases it. A
 * TZipArchive object holds a read-only handle from constructor to destructor, and its methods
 * address entries by index. ReadEntryChunks is the one reading loop: ReadEntry collects its chunks
 * in memory, while the extracting methods write them to a staged file.
 */
#include "platform/zip/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <exception>
#include <set>

#include "foundation/services/files/file_names.h"
#include "foundation/services/files/staged_file.h"
#include "ground/values/qor_strings_message.h"
#include "ground/values/text_basics.h"

namespace {

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // The text belongs to the error object, so it is copied before zip_error_fini releases it.
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

[[noreturn]] void RaiseZipError(const std::string& pattern, const std::string& name, const std::string& reason) {
  throw EZipError(FormatStringMessage(pattern, {name, reason}));
}

// Both kinds of slash count, so "a/b\c.txt" gives "c.txt". A name ending in a slash gives an empty
// text.
std::string EntryBaseName(const std::string& entryName) {
  const size_t slash = entryName.find_last_of("/\\");
  return slash == std::string::npos ? entryName : entryName.substr(slash + 1);
}

}  // namespace

namespace {

// The packing progress as libzip reports it; an exception of the callback
// is kept and raised once libzip has returned.
struct TPackProgressState {
  const TZipArchive::TPackProgress* Progress;
  // Starts outside 0 to 100 so that a first report of 0 percent is passed on.
  int Last = -1;
  std::exception_ptr Error;
};

void ReportPackProgress(zip_t*, double done, void* data) {
  auto* state = static_cast<TPackProgressState*>(data);
  // Rounds to the nearest percent: 0.126 becomes 13. Repeats of the last percent are dropped, and
  // so is everything after the callback has raised, because an exception must not pass through
  // libzip's C code.
  const int percent = std::clamp(static_cast<int>(done * 100 + 0.5), 0, 100);
  if (state->Error || percent == state->Last) return;
  state->Last = percent;
  try {
    (*state->Progress)(percent);
  } catch (...) {
    state->Error = std::current_exception();
  }
}

}  // namespace

void TZipArchive::Create(const std::string& archiveName, const std::vector<std::string>& fileNames,
                         const TPackProgress& progress) {
  int code = 0;
  zip_t* archive = zip_open(archiveName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) RaiseZipError("Unable to create the archive %1: %2", archiveName, ZipErrorText(code));
  // The reason arrives as a std::string, so libzip's message has been copied before zip_discard
  // frees the archive that owns it.
  const auto fail = [&](const std::string& reason) {
    zip_discard(archive);
    RaiseZipError("Unable to create the archive %1: %2", archiveName, reason);
  };
  std::set<std::string> names;
  for (const std::string& file : fileNames) {
    const std::string name = ExtractFileName(file);
    // Names are compared in upper case, so "a.txt" and "A.TXT" from different folders also count
    // as duplicates.
    if (!names.insert(UpperCase(name)).second) fail("two files are named " + name);
    zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
    if (!source) fail(file + ": " + zip_strerror(archive));
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) {
      // zip_file_add takes over the source only when it succeeds; after a failure it is still ours
      // to free.
      zip_source_free(source);
      fail(zip_strerror(archive));
    }
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) != 0)
      fail(zip_strerror(archive));
  }
  // Has to outlive zip_close, which compresses the files and calls back with this address.
  TPackProgressState state{&progress, -1, nullptr};
  if (progress) zip_register_progress_callback_with_state(archive, 0.01, &ReportPackProgress, nullptr, &state);
  // libzip writes the archive under a temporary name and renames it when complete.
  if (zip_close(archive) != 0) fail(zip_strerror(archive));
  // An exception from the progress callback does not stop the packing: the finished archive is
  // already in place when it is raised again here.
  if (state.Error) std::rethrow_exception(state.Error);
}

TZipArchive::TZipArchive(const std::string& archiveName) : archiveName_(archiveName) {
  int code = 0;
  archive_ = zip_open(archiveName.c_str(), ZIP_RDONLY, &code);
  if (!archive_) RaiseZipError("Unable to open the archive %1: %2", archiveName, ZipErrorText(code));
}

TZipArchive::~TZipArchive() {
  if (archive_) zip_discard(archive_);
}

size_t TZipArchive::Count() const {
  return static_cast<size_t>(zip_get_num_entries(archive_, 0));
}

std::string TZipArchive::EntryName(size_t index) const {
  const char* name = zip_get_name(archive_, index, ZIP_FL_ENC_GUESS);
  if (!name) RaiseZipError("Unable to read the archive %1: %2", archiveName_, zip_strerror(archive_));
  return name;
}

bool TZipArchive::IsFolder(size_t index) const {
  const std::string name = EntryName(index);
  return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

std::string TZipArchive::EntryFileName(size_t index) const {
  return IsFolder(index) ? std::string() : EntryBaseName(EntryName(index));
}

uint64_t TZipArchive::EntrySize(size_t index) const {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, index, 0, &stat) != 0)
    RaiseZipError("Unable to read the archive %1: %2", archiveName_, zip_strerror(archive_));
  return stat.size;
}

// The first match in archive order wins: "read.txt" finds "Docs/Read.txt". Folders are passed over
// because their file name is empty and would match an empty Name.
int TZipArchive::IndexOfFile(const std::string& name) const {
  for (size_t i = 0; i < Count(); ++i)
    if (!IsFolder(i) && SameText(EntryFileName(i), name)) return static_cast<int>(i);
  return -1;
}

void TZipArchive::ReadEntryChunks(size_t index, const std::function<void(const char*, size_t)>& chunk,
                                  const TProgress& progress) const {
  const uint64_t total = EntrySize(index);
  zip_file_t* entry = zip_fopen_index(archive_, index, 0);
  if (!entry) RaiseZipError("Unable to read the archive %1: %2", archiveName_, zip_strerror(archive_));
  // Closes the entry on every way out, including an exception from chunk or progress.
  struct Closer {
    zip_file_t* file;
    ~Closer() { zip_fclose(file); }
  } closer{entry};
  char buffer[64 * 1024];
  uint64_t done = 0;
  for (;;) {
    // An entry of 150000 bytes, read in full buffers, reports 65536, 131072 and 150000; an empty
    // entry calls neither chunk nor progress. An error can follow chunks already handed over, so a
    // caller must not treat them as complete until this method returns.
    const zip_int64_t read = zip_fread(entry, buffer, sizeof buffer);
    if (read < 0) RaiseZipError("Unable to read the archive %1: %2", archiveName_, zip_file_strerror(entry));
    if (read == 0) break;
    chunk(buffer, static_cast<size_t>(read));
    done += static_cast<uint64_t>(read);
    if (progress) progress(done, total);
  }
}

std::string TZipArchive::ReadEntry(size_t index) const {
  std::string bytes;
  ReadEntryChunks(index, [&](const char* data, size_t size) { bytes.append(data, size); }, {});
  return bytes;
}

void TZipArchive::ExtractEntry(size_t index, const std::string& fileName, const TProgress& progress) const {
  TStagedFile file(fileName);
  ReadEntryChunks(
      index,
      [&](const char* data, size_t size) {
        file.Stream().write(data, static_cast<std::streamsize>(size));
        // Checked after each chunk so that a failed write is noticed before more is unpacked. Any
        // exception skips the Commit below.
        file.CheckWritten();
      },
      progress);
  file.Commit();
}

std::string TZipArchive::ExtractEntryTo(size_t index, const std::string& folder, const TProgress& progress) const {
  const std::string name = EntryFileName(index);
  // Folder entries have an empty name here, and "." or ".." would name a directory. An entry
  // "../x.txt" is reduced to "x.txt" and lands in Folder, as does any other entry of that base
  // name, replacing the earlier file.
  if (name.empty() || name == "." || name == "..")
    RaiseZipError("Unable to extract %1: %2", EntryName(index), "the entry is not a file");
  std::string target = folder;
  if (!target.empty() && target.back() != '/') target += '/';
  target += name;
  ExtractEntry(index, target, progress);
  return target;
}
