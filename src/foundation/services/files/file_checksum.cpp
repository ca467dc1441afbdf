/*
 * Computes SHA-256 digests of files and keeps them in a small text file beside the file they
 * belong to. FileSha256 produces the digest, WriteChecksumFile records it and ReadChecksumFile
 * returns it after checking its form. Comparing a fresh digest with the recorded one is left to
 * the caller.
 */
#include "foundation/services/files/file_checksum.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <memory>
#include <vector>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/staged_file.h"

namespace {

constexpr size_t Sha256HexLength = 64;

bool IsDigestText(const std::string& text) {
  if (text.size() != Sha256HexLength) return false;
  // Upper-case digits are refused: FileSha256 writes lower case, so two digests can be compared as
  // plain text.
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::string FileSha256(const std::string& fileName) {
  const auto unreadable = [&] { return EQorFileError("Unable to read " + fileName + " to check it."); };
  std::ifstream file(fileName, std::ios::binary);
  if (!file) throw unreadable();
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) throw unreadable();
  // The file passes through a buffer of 1 MiB, so its size does not affect the memory needed.
  std::vector<char> buffer(1 << 20);
  while (file) {
    file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // The last read is usually short and sets the fail state, yet its bytes still count; gcount
    // tells how many there are.
    if (file.gcount() > 0) EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(file.gcount()));
  }
  // Reaching the end also stops the loop, so the bad state alone marks a read error.
  if (file.bad()) throw unreadable();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  EVP_DigestFinal_ex(context.get(), digest, &length);
  static constexpr char Hex[] = "0123456789abcdef";
  std::string text;
  for (unsigned i = 0; i < length; ++i) {
    // High half first: the byte 0xA7 becomes "a7".
    text += Hex[digest[i] >> 4];
    text += Hex[digest[i] & 15];
  }
  return text;
}

std::string ChecksumFileName(const std::string& fileName) {
  return fileName + ".sha256";
}

void WriteChecksumFile(const std::string& fileName, const std::string& digest, unsigned mode) {
  TStagedFile file(ChecksumFileName(fileName));
  file.SetMode(mode);
  file.Stream() << digest << "  " << ExtractFileName(fileName) << "\n";
  // The check stands before Commit so that a failed write raises before the file is committed.
  file.CheckWritten();
  file.Commit();
}

std::string ReadChecksumFile(const std::string& fileName) {
  const std::string name = ChecksumFileName(fileName);
  struct stat info {};
  // Just a missing file gives the empty answer; after another stat failure the code goes on to the
  // open, which raises if it fails too.
  if (stat(name.c_str(), &info) != 0 && errno == ENOENT) return {};
  std::ifstream file(name);
  if (!file) throw EQorFileError("Unable to read " + name + " to check the backup.");
  std::string digest;
  // Reading stops at the first blank, so the file name after the digest is not looked at.
  file >> digest;
  if (!IsDigestText(digest)) throw EQorFileError("The checksum file " + name + " holds no SHA-256 digest.");
  return digest;
}
