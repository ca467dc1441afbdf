/*
 * Checks, creates, deletes and reads files and folders for the rest of the program. Failures are
 * reported in two ways: the Check functions, the temporary file and the line and byte-order-mark
 * functions raise EQorFileError, while the others answer false or a text. The write test and the
 * temporary file both rest on CreateUniqueFile, and replacing and emptying build on IsPathWritable
 * and ForceDelete. The functions keep no state between calls, so each answer holds just for the
 * moment it was given.
 */
#include "foundation/services/files/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/format_text.h"
#include "foundation/services/files/system_info.h"
#include "ground/values/qor_strings.h"

namespace fs = std::filesystem;

namespace {

// Creates a new file named Prefix + random characters in Folder; answers its
// name, or empty text with errno set.
std::string CreateUniqueFile(std::string folder, const std::string& prefix) {
  EnsurePathForwardslash(folder);
  std::string pattern = folder + prefix + "XXXXXX";
  // mkstemp writes the random characters over the six X's in pattern and creates the file in the
  // same step, so no other process can get the same name.
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return {};
  close(fd);
  return pattern;
}

}  // namespace

bool DirectoryExists(const std::string& path) {
  std::error_code error;
  // With the error code a path that cannot be examined answers false instead of raising an
  // exception.
  return !path.empty() && fs::is_directory(path, error);
}

bool PathExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::exists(path, error);
}

bool ForceDirectories(const std::string& path) {
  if (path.empty()) return false;
  std::error_code error;
  fs::create_directories(path, error);
  // create_directories also answers false when the folder was there already, so its result is
  // ignored and the folder itself is looked for.
  return DirectoryExists(path);
}

bool CheckDirectoryExists(const std::string& path) {
  if (!DirectoryExists(path))
    throw EQorFileError(foundation_text::FormatText("Unable to find directory \"%s\"", path.c_str()));
  return true;
}

void CheckFileExists(const std::string& path) {
  std::error_code error;
  // A folder or device of that name does not count as a file; a link to a regular file does.
  if (path.empty() || !fs::is_regular_file(path, error)) {
    throw EQorFileError(foundation_text::FormatText("Unable to find \"%s\"", path.c_str()));
  }
}

std::string WindowsDirectory() {
  return "/etc/";
}

std::string WindowsSystemDirectory() {
  return "/usr/lib/";
}

std::string WindowsTempDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  // A TMPDIR that is set but empty is treated like a missing one.
  std::string folder = (tmp && *tmp) ? tmp : "/tmp";
  EnsurePathForwardslash(folder);
  return folder;
}

std::string WindowsTempFile() {
  const std::string folder = WindowsTempDirectory();
  if (!DirectoryExists(folder)) {
    throw EQorFileError(foundation_text::FormatText("Unable to get temporary path.\r%s", LastErrorMessage().c_str()));
  }
  const std::string name = CreateUniqueFile(folder, "___");
  if (name.empty()) {
    throw EQorFileError(foundation_text::FormatText("Unable to get temporary file name in %s.\r%s", folder.c_str(),
                                                    LastErrorMessage().c_str()));
  }
  // The file exists, empty, when its name is returned; the caller has to remove it.
  return name;
}

bool IsPathWritable(const std::string& folder) {
  if (!DirectoryExists(folder)) return false;
  // Creating a real file also notices a read-only or full disk, which permission bits alone would
  // not show.
  const std::string name = CreateUniqueFile(folder, "__");
  if (name.empty()) return false;
  unlink(name.c_str());
  return true;
}

bool ForceDelete(const std::string& fileName) {
  struct stat info {};
  // A file that is already missing counts as deleted. lstat looks at a link itself, so a link is
  // removed and its target stays.
  if (lstat(fileName.c_str(), &info) != 0) return errno == ENOENT;
  // chmod follows links, so without the link test the permissions of the target would be changed.
  if (!S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0) chmod(fileName.c_str(), info.st_mode | S_IWUSR);
  unlink(fileName.c_str());
  // Success is judged by the name being gone, not by what unlink answered; this also covers a file
  // someone else removed meanwhile.
  return lstat(fileName.c_str(), &info) != 0 && errno == ENOENT;
}

bool MayReplaceFile(const std::string& fileName) {
  struct stat info {};
  // A name not yet in use may be taken; the folder is not tested in that case.
  if (stat(fileName.c_str(), &info) != 0) return errno == ENOENT;
  if (S_ISDIR(info.st_mode) || access(fileName.c_str(), W_OK) != 0) return false;
  const std::string folder = ExtractFilePath(fileName);
  // The folder must accept new files too, not just the file new contents. A bare name has no
  // folder part, so "./" is tested for it.
  return IsPathWritable(folder.empty() ? std::string("./") : folder);
}

bool EraseDirectory(const std::string& folder) {
  std::error_code error;
  std::vector<std::string> files;
  // Names are collected before anything is deleted, so the listing is not disturbed by the
  // deletions. Subfolders, and links to folders, are left alone.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    if (!it->is_directory(typeError)) files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  // all_of stops at the first file that cannot be deleted; those after it in name order remain.
  return std::all_of(files.begin(), files.end(), [](const std::string& file) { return ForceDelete(file); });
}

// An empty answer means the folder exists now; other answers are the message to show. Without a
// confirm function the question counts as refused.
std::string AskCreateDirectory(const std::string& folder, const std::function<bool(const std::string&)>& confirm) {
  if (DirectoryExists(folder)) return {};
  const std::string question = FormatStringMessage("Directory %1 does not exist.  Do you wish to create it?", {folder});
  if (!confirm || !confirm(question)) return "Unable to continue, directory not created.";
  if (!ForceDirectories(folder)) return FormatStringMessage("Unable to create directory %1.", {folder});
  return {};
}

std::string GetLastLine(std::istream& file) {
  constexpr std::streamoff MaxTail = 2046;
  // A stream read to its end earlier would refuse the seek until its state is cleared.
  file.clear();
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  if (size <= 0) return {};
  // Just the last 2046 bytes are read, however large the file; a longer line loses its beginning.
  const std::streamoff start = std::max<std::streamoff>(0, size - MaxTail);
  file.seekg(start);
  std::string tail(static_cast<size_t>(size - start), '\0');
  file.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  tail.resize(static_cast<size_t>(file.gcount()));
  file.clear();

  const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
  // The three loops walk back from the end. With "one\ntwo\nthr" the unfinished "thr" is dropped,
  // then the line breaks, and "two" is returned. Blank lines at the end are skipped along with the
  // breaks.
  size_t end = tail.size();
  while (end > 0 && !isBreak(tail[end - 1])) --end;  // drop an unfinished line
  // No line break in the tail means no finished line.
  if (end == 0) return {};
  while (end > 0 && isBreak(tail[end - 1])) --end;
  size_t begin = end;
  while (begin > 0 && !isBreak(tail[begin - 1])) --begin;
  return tail.substr(begin, end - begin);
}

std::string GetLastLine(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return {};
  return GetLastLine(file);
}

void Remove_Byte_Order_Mark(const std::string& fileName) {
  std::fstream file(fileName, std::ios::in | std::ios::out | std::ios::binary);
  if (!file) throw EQorFileError(foundation_text::FormatText("Unable to open \"%s\"", fileName.c_str()));
  char head[3] = {};
  file.read(head, 3);
  if (file.gcount() < 3)
    throw EQorFileError(foundation_text::FormatText("Stream read error in \"%s\"", fileName.c_str()));
  if (static_cast<unsigned char>(head[0]) != 0xEF || static_cast<unsigned char>(head[1]) != 0xBB ||
      static_cast<unsigned char>(head[2]) != 0xBF) {
    return;
  }
  // Reading goes on after the three bytes of the mark, so rest is the file without it, held in
  // memory as a whole.
  std::string rest((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  file.clear();
  file.seekp(0);
  file.write(rest.data(), static_cast<std::streamsize>(rest.size()));
  // Closing writes out buffered bytes before the file is cut. The contents moved three bytes
  // forward, so the old last three bytes must go: 103 bytes become 100.
  file.close();
  std::error_code error;
  fs::resize_file(fileName, rest.size(), error);
  if (error) throw EQorFileError(foundation_text::FormatText("Unable to write to %s", fileName.c_str()));
}

// Hands the lines over one at a time, so a large file is not held in memory; onLine ends the
// reading early by answering false.
void ForEachFileLine(const std::string& fileName, const std::function<bool(const std::string& line)>& onLine) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) throw EQorFileError("Cannot open file \"" + fileName + "\".");
  std::string line;
  while (std::getline(file, line)) {
    // getline removes just the "\n", so the "\r" of a Windows line end is taken off here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!onLine(line)) return;
  }
  // The loop ends the same way at the end of the file and on a read error; the bad state tells
  // them apart.
  if (file.bad()) throw EQorFileError("Cannot read file \"" + fileName + "\".");
}
