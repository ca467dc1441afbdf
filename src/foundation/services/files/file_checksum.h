#pragma once

#include <string>

// The SHA-256 of a file's bytes as 64 lower-case hexadecimal digits. Raises
// EQorFileError naming the file when it cannot be read.
std::string FileSha256(const std::string& fileName);

// The checksum file kept beside a file: its name with ".sha256" added,
// holding the digest, two blanks and the file's name without folder (the
// form of the usual sha256sum tools).
std::string ChecksumFileName(const std::string& fileName);

// Writes the checksum file of FileName with the given permission bits.
// Raises EQorFileError when it cannot be written.
void WriteChecksumFile(const std::string& fileName, const std::string& digest, unsigned mode);

// The digest recorded in the checksum file of FileName; empty when there is
// no such file. Raises EQorFileError when the file holds no digest.
std::string ReadChecksumFile(const std::string& fileName);
