/*
 * Reads a delivered file through a buffer and hands out one line at a time, without its break and
 * in the program's character set. The encoding is settled by a pass over the whole file at the
 * first line read. Callers ask AtEnd before each ReadLine, since that is where the end-of-file
 * mark is noticed. The count of consumed bytes follows the lines handed out, not the blocks
 * buffered.
 */
#include "importexport/rules/engine/ascii_import_file.h"

#include <cerrno>
#include <cstring>

#include "foundation/services/files/file_errors.h"
#include "ground/values/text_encoding.h"

namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr char kEndOfFileMark = '\x1A';
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

TAsciiImportFile::~TAsciiImportFile() {
  Close();
}

void TAsciiImportFile::Open(const std::string& fileName) {
  Close();
  file_ = std::fopen(fileName.c_str(), "rb");
  if (!file_) throw EQorFileError("Cannot open file \"" + fileName + "\". " + std::strerror(errno));
  fileName_ = fileName;
  encoding_ = TEncoding::Unknown;
  lineEnded_ = true;
  lineRefusal_.clear();
  buffer_.clear();
  bufferPos_ = 0;
  consumed_ = 0;
  endMarkSeen_ = false;
  Fill();
  if (buffer_.compare(0, 3, kByteOrderMark) == 0) {
    bufferPos_ = 3;
    consumed_ = 3;
  }
}

void TAsciiImportFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

// Drops what has been read, keeps the unread rest at the front and appends the next block. False
// means that no further byte came.
bool TAsciiImportFile::Fill() {
  buffer_.erase(0, bufferPos_);
  bufferPos_ = 0;
  const size_t kept = buffer_.size();
  buffer_.resize(kept + kBufferSize);
  const size_t got = std::fread(buffer_.data() + kept, 1, kBufferSize, file_);
  buffer_.resize(kept + got);
  return got > 0;
}

int TAsciiImportFile::Peek() {
  if (bufferPos_ >= buffer_.size() && !Fill()) return EOF;
  return static_cast<unsigned char>(buffer_[bufferPos_]);
}

// Looks only at the byte a line would start with, so a 0x1A inside a line stays part of that line.
// Once seen, the mark ends the file for good, whatever follows it.
bool TAsciiImportFile::AtEnd() {
  if (endMarkSeen_) return true;
  const int next = Peek();
  if (next == static_cast<unsigned char>(kEndOfFileMark)) {
    endMarkSeen_ = true;
    consumed_ += 1;
    ++bufferPos_;
  }
  return next == EOF || endMarkSeen_;
}

// Decided over the whole file before its first line is given, so that
// every line of one file is read alike.
TAsciiImportFile::TEncoding TAsciiImportFile::DetectEncoding() const {
  // A second handle is used so that the position of file_ and the buffer stay as they are.
  FILE* whole = std::fopen(fileName_.c_str(), "rb");
  if (!whole) throw EQorFileError("Cannot read file \"" + fileName_ + "\". " + std::strerror(errno));
  TUtf8Detector detector;
  std::string piece(kBufferSize, '\0');
  size_t got = 0;
  while ((got = std::fread(piece.data(), 1, piece.size(), whole)) > 0)
    detector.Feed(std::string_view(piece.data(), got));
  const bool failed = std::ferror(whole) != 0;
  std::fclose(whole);
  if (failed) throw EQorFileError("Cannot read file \"" + fileName_ + "\".");
  return detector.MeantAsUtf8() ? TEncoding::Utf8 : TEncoding::Latin1;
}

std::string TAsciiImportFile::ReadLine() {
  if (encoding_ == TEncoding::Unknown) encoding_ = DetectEncoding();
  std::string line;
  lineEnded_ = false;
  lineRefusal_.clear();
  for (;;) {
    const size_t lf = buffer_.find('\n', bufferPos_);
    if (lf != std::string::npos) {
      line.append(buffer_, bufferPos_, lf - bufferPos_);
      consumed_ += static_cast<int64_t>(lf + 1 - bufferPos_);
      bufferPos_ = lf + 1;
      lineEnded_ = true;
      break;
    }
    line.append(buffer_, bufferPos_, std::string::npos);
    // No break in the buffer yet: the piece is kept and the search goes on in the next block, so a
    // line may be longer than the buffer.
    consumed_ += static_cast<int64_t>(buffer_.size() - bufferPos_);
    bufferPos_ = buffer_.size();
    if (!Fill()) break;
  }
  // Tested on the assembled line, so a CR LF split between two blocks is still removed whole. A CR
  // as the file's last byte also counts as a line end.
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
    lineEnded_ = true;
  }
  if (encoding_ != TEncoding::Utf8) return line;
  TLatin1Text text = Utf8ToLatin1Text(line);
  if (!text.Whole()) {
    lineRefusal_ = text.Refusal();
    return line;
  }
  return std::move(text.Text);
}

int64_t TAsciiImportFile::OsPosition() const {
  return file_ ? static_cast<int64_t>(std::ftell(file_)) : 0;
}

std::string TAsciiImportFile::ReadRaw(int64_t offset, size_t count) {
  std::fseek(file_, 0, SEEK_END);
  const int64_t size = std::ftell(file_);
  // The start is held within the file: offset -2046 in a file of 500 bytes reads from 0 and
  // returns 500 bytes.
  int64_t start = offset >= 0 ? offset : size + offset;
  if (start < 0) start = 0;
  if (start > size) start = size;
  std::fseek(file_, static_cast<long>(start), SEEK_SET);
  std::string bytes(count, '\0');
  bytes.resize(std::fread(bytes.data(), 1, count, file_));
  return bytes;
}

bool IsEmptyTextFile(const std::string& fileName) {
  TAsciiImportFile file;
  file.Open(fileName);
  return file.AtEnd();
}
