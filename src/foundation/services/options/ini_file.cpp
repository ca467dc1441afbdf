/*
 * Serves the option file from a parsed copy kept in memory. Reads ask Document(), which compares
 * the file's stamp on disk with that of the last load and parses again only when they differ.
 * Writes go through Modify: a fresh load, the change made to a copy, then Save, which replaces the
 * file and takes the copy as the new cached state. WriteString runs its checks before that path,
 * so a refused name or value leaves the file untouched.
 */
#include "foundation/services/options/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/format_text.h"
#include "foundation/services/files/staged_file.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/options/ini_errors.h"
#include "ground/values/qor_strings.h"

namespace {

std::string ValueAsRead(const std::string& stored) {
  // Quotes go before the cut, so they do not count towards the limit: a quoted value of 2047
  // characters is read whole.
  std::string value = StripEnclosingQuotes(stored);
  if (value.size() > TIniFile::MaxValueLength) value.resize(TIniFile::MaxValueLength);
  return value;
}

std::string WholeValueAsRead(const std::string& stored) {
  return StripEnclosingQuotes(stored);
}

bool HasLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : TCustomIniFile(std::move(fileName)) {}

TIniFile::DiskStamp TIniFile::CurrentStamp() const {
  struct stat info {};
  // A failed stat, whatever its cause, counts as a missing file.
  if (stat(FileName().c_str(), &info) != 0) return {};
  // The inode is part of the stamp because a replaced file can have the same size and time as the
  // old one.
  return {true, static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
          static_cast<int64_t>(info.st_size), static_cast<uint64_t>(info.st_ino)};
}

const TProfileDocument& TIniFile::Document() {
  // Taken before the file is opened: if the file changes during the read, the stored stamp is
  // already out of date and the next call loads again.
  const DiskStamp stamp = CurrentStamp();
  if (loadedStamp_ && *loadedStamp_ == stamp) return document_;
  TProfileDocument document;
  if (stamp.exists) {
    if (stamp.size > static_cast<int64_t>(MaxFileSize))
      throw EIniFileError(foundation_text::FormatText(
          "Option file \"%s\" is %lld bytes long; an option file may hold at most %zu bytes.", FileName().c_str(),
          static_cast<long long>(stamp.size), MaxFileSize));
    std::ifstream file(FileName(), std::ios::binary);
    if (!file) throw EIniFileError(foundation_text::FormatText("Unable to read %s", FileName().c_str()));
    std::string text(static_cast<size_t>(stamp.size), '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // The file may have shrunk since stat; only the bytes really read are kept.
    text.resize(static_cast<size_t>(file.gcount()));
    document = TProfileDocument::Parse(text);
    // One warning for each state of the file: the same damage is not logged again until the stamp
    // changes.
    if (!document.DamagedLines().empty() && warnedStamp_ != stamp) {
      warnedStamp_ = stamp;
      const TProfileDamage& first = document.DamagedLines().front();
      Log(foundation_text::FormatText("Option file \"%s\", line %d: %s; the line is skipped (%zu such lines), and "
                                      "the file is not rewritten until it is mended.",
                                      FileName().c_str(), first.Line, first.Reason.c_str(),
                                      document.DamagedLines().size()));
    }
  }
  // Reached only when loading succeeded, so an exception above leaves the earlier document in
  // place. Entry and section pointers taken from the old document must not be used after this.
  document_ = std::move(document);
  loadedStamp_ = stamp;
  return document_;
}

void TIniFile::Modify(const std::function<void(TProfileDocument&)>& change) {
  loadedStamp_.reset();  // always start from what is on disk now
  // A copy, so that a throw from change or from writing the file leaves document_ as loaded.
  TProfileDocument document = Document();
  // Lines the reader skips might be what the user meant: they are never
  // dropped or moved by a rewrite.
  if (!document.DamagedLines().empty()) {
    const TProfileDamage& first = document.DamagedLines().front();
    throw EIniFileError(foundation_text::FormatText("Unable to write to %s: option file \"%s\", line %d: %s",
                                                    FileName().c_str(), FileName().c_str(), first.Line,
                                                    first.Reason.c_str()));
  }
  change(document);
  Save(document);
}

void TIniFile::Save(const TProfileDocument& document) {
  // A link keeps pointing at its file: the file it names is the one replaced.
  std::error_code error;
  const std::string name = std::filesystem::is_symlink(FileName(), error)
                               ? std::filesystem::weakly_canonical(FileName(), error).string()
                               : FileName();
  struct stat info {};
  // An existing file keeps its permission bits; newFileMode_ counts only when stat finds none.
  const mode_t mode = stat(name.c_str(), &info) == 0 ? (info.st_mode & 07777) : static_cast<mode_t>(newFileMode_);
  try {
    TStagedFile file(name);
    file.SetMode(mode);
    file.Stream() << document.Text();
    file.CheckWritten();
    file.Commit();
  } catch (const EQorFileError&) {
    // Turned into EIniFileError so that callers need to handle only one exception type for a
    // failed write.
    throw EIniFileError(foundation_text::FormatText("Unable to write to %s", name.c_str()));
  }
  document_ = document;
  // The stamp of the file just written, so the next read can use document_ without parsing again.
  loadedStamp_ = CurrentStamp();
}

void TIniFile::CheckSectionName(const std::string& section) const {
  // A "]" closes the section header, so it cannot be part of the name.
  if (HasLineBreak(section) || section.find(']') != std::string::npos) {
    throw EIniFileError("Unable to write to " + FileName() + ": the section name \"" + section + "\" cannot be stored");
  }
}

void TIniFile::CheckWritable(const std::string& section, const std::string& ident, const std::string& value) const {
  const auto refuse = [&](const std::string& reason) {
    throw EIniFileError("Unable to write to " + FileName() + ": " + reason);
  };
  CheckSectionName(section);
  // Tested as trimmed because WriteString stores it trimmed: " ;x" would otherwise pass and be
  // stored as ";x".
  const std::string key = Trim(ident);
  if (key.empty() || HasLineBreak(key) || key.find('=') != std::string::npos || key.front() == '[' ||
      key.front() == ';' || key.front() == '#') {
    refuse("the name \"" + ident + "\" cannot be stored");
  }
  if (HasLineBreak(value)) refuse("the value of \"" + ident + "\" holds a line break");
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) {
  const TProfileEntry* entry = Document().FindValue(section, ident);
  // The default is returned as given, without the quote removal or the cut.
  return entry ? ValueAsRead(entry->Value) : defaultValue;
}

std::string TIniFile::ReadWholeString(const std::string& section, const std::string& ident,
                                      const std::string& defaultValue) {
  const TProfileEntry* entry = Document().FindValue(section, ident);
  return entry ? WholeValueAsRead(entry->Value) : defaultValue;
}

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  CheckWritable(section, ident, value);
  // Blanks around a value do not survive a read, so they are not stored.
  Modify([&](TProfileDocument& document) { document.SetValue(Trim(section), Trim(ident), Trim(value)); });
}

void TIniFile::ReadSection(const std::string& section, TStringList& list) {
  // Cleared before Document() runs, so the list is empty even when loading raises.
  list.Clear();
  if (const TProfileSection* found = Document().FindSection(section)) {
    for (const auto& entry : found->Entries) list.Add(entry.Key);
  }
}

void TIniFile::ReadSections(TStringList& list) {
  list.Clear();
  for (const auto& section : Document().Sections()) list.Add(section.Name);
}

void TIniFile::ReadSectionValues(const std::string& section, TStringList& list) {
  list.Clear();
  if (const TProfileSection* found = Document().FindSection(section)) {
    // Values are unquoted and cut as in ReadString; longer ones come back whole only from
    // ReadWholeString.
    for (const auto& entry : found->Entries) list.Add(entry.Key + "=" + ValueAsRead(entry.Value));
  }
}

void TIniFile::EraseSection(const std::string& section) {
  // Without this test a missing section would still cause a rewrite, or create a missing file.
  if (!Document().FindSection(section)) return;
  Modify([&](TProfileDocument& document) { document.EraseSection(section); });
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  // Nothing to delete means no write, and no exception over damaged lines either.
  if (!Document().FindValue(section, ident)) return;
  Modify([&](TProfileDocument& document) { document.DeleteKey(section, ident); });
}
