/*
 * Takes file names apart and puts them together again purely as text, without looking at the disk.
 * NameStart and ExtensionStart find the two cut positions, and the Extract functions, BaseName and
 * ChangeFileExt cut there. Folder, base name and extension therefore always join up to the
 * original name, which TimeStampedFileName relies on. The last functions adjust slashes in the
 * caller's own string.
 */
#include "foundation/services/files/file_names.h"

#include "foundation/services/files/format_text.h"
#include "foundation/services/files/local_clock.h"
#include "ground/values/qor_strings.h"

namespace {

// "/data/QV.log" gives 6 and "QV.log" gives 0. For "/data/" the answer is the length of the text,
// so the name part is empty.
size_t NameStart(const std::string& fileName) {
  const size_t slash = fileName.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// Position of the extension's "." or npos; a leading "." of a name is no extension.
size_t ExtensionStart(const std::string& fileName) {
  const size_t start = NameStart(fileName);
  const size_t dot = fileName.rfind('.');
  // A "." before the name belongs to a folder, as in "/a.b/QV", and one at its start marks a name
  // such as ".profile"; neither begins an extension. Of several dots the last counts: "a.tar.gz"
  // has ".gz".
  if (dot == std::string::npos || dot <= start) return std::string::npos;
  return dot;
}

}  // namespace

std::string ExtractFilePath(const std::string& fileName) {
  return fileName.substr(0, NameStart(fileName));
}

std::string ExtractFileName(const std::string& fileName) {
  return fileName.substr(NameStart(fileName));
}

std::string ExtractFileExt(const std::string& fileName) {
  const size_t dot = ExtensionStart(fileName);
  return dot == std::string::npos ? std::string() : fileName.substr(dot);
}

std::string ChangeFileExt(const std::string& fileName, const std::string& extension) {
  const size_t dot = ExtensionStart(fileName);
  return (dot == std::string::npos ? fileName : fileName.substr(0, dot)) + extension;
}

std::string BaseName(const std::string& fileName) {
  const size_t start = NameStart(fileName);
  const size_t dot = ExtensionStart(fileName);
  return fileName.substr(start, (dot == std::string::npos ? fileName.size() : dot) - start);
}

std::string ExtractFileBaseName(const std::string& fileName) {
  return BaseName(fileName);
}

std::string TimeStampedFileName(const std::string& fileName, TDateTime stamp) {
  // The clock is read once, so date and time come from the same moment even around midnight.
  const TDateTime when = stamp == 0 ? foundation_clock::LocalNow() : stamp;
  const DateParts date = DecodeDate(when);
  const TimeParts time = DecodeTime(when);
  return ExtractFilePath(fileName) + BaseName(fileName) +
         foundation_text::FormatText("-%4d%2.2d%2.2d-%2.2d%2.2d%2.2d", date.year, date.month, date.day, time.hour,
                                     time.minute, time.second) +
         ExtractFileExt(fileName);
}

void EnsurePathBackslash(std::string& path) {
  if (path.empty() || path.back() != '\\') path += '\\';
}

void EnsurePathForwardslash(std::string& path) {
  if (path.empty() || path.back() != '/') path += '/';
}

void StripPathLeadingForwardslash(std::string& path) {
  // Just one slash goes: "//a" becomes "/a".
  if (!path.empty() && path.front() == '/') path.erase(0, 1);
}
