#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// A delivered text file read line by line. Lines end at LF or CR LF; a UTF-8
// byte-order mark at the start is skipped, and a line that begins with the
// end-of-file mark 0x1A ends the file. The file is opened read-only and never
// written.
//
// Lines are the program's ISO-8859-1 text: a file that is UTF-8 (all of it
// well formed, some of it beyond ASCII; see text_encoding.h) has each line
// converted, so that positions count characters; a line holding a character
// ISO-8859-1 cannot hold keeps its bytes and carries a refusal instead. Any
// other file is read byte for byte.
class TAsciiImportFile {
 public:
  TAsciiImportFile() = default;
  ~TAsciiImportFile();
  TAsciiImportFile(const TAsciiImportFile&) = delete;
  TAsciiImportFile& operator=(const TAsciiImportFile&) = delete;

  // Raises EQorFileError naming the file when it cannot be opened.
  void Open(const std::string& fileName);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  bool AtEnd();
  // The next line without its line break.
  std::string ReadLine();
  // Whether the line last read ended in a line break; false only for a last
  // line the file ends inside.
  bool LineEnded() const { return lineEnded_; }
  // Why the line last read cannot be stored as text (the clerk's words);
  // empty when it can.
  const std::string& LineRefusal() const { return lineRefusal_; }
  // Bytes of the file consumed by the lines read so far (the mark included).
  int64_t Consumed() const { return consumed_; }
  // The operating system's position of the file.
  int64_t OsPosition() const;

  // Up to `count` bytes from `offset` (negative: from the end), read through
  // the file's handle past the line buffer; moves the file's position.
  std::string ReadRaw(int64_t offset, size_t count);

 private:
  enum class TEncoding { Unknown, Latin1, Utf8 };

  bool Fill();
  int Peek();
  TEncoding DetectEncoding() const;

  FILE* file_ = nullptr;
  std::string fileName_;
  TEncoding encoding_ = TEncoding::Unknown;
  bool lineEnded_ = true;
  std::string lineRefusal_;
  std::string buffer_;
  size_t bufferPos_ = 0;
  int64_t consumed_ = 0;
  bool endMarkSeen_ = false;
};

// Whether the text file holds no line (nothing, or only a byte-order mark or
// the end-of-file mark); raises EQorFileError when it cannot be opened.
bool IsEmptyTextFile(const std::string& fileName);
