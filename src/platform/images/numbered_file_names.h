#pragma once

#include <cstdint>
#include <string>

// The next free numbered name in Folder for files with Extension (given with
// its ".", compared without regard to case): one more than the highest number
// among the files there whose base name is all digits ("0012.jpg" counts as
// 12), or 1 when there is none, followed by Extension as given. Sub-folders
// are not looked at; a missing folder has no numbers. Numbers above
// MaxFileNumber are left out; when MaxFileNumber itself is taken,
// EQorFileError says that no number is left.
inline constexpr uint64_t MaxFileNumber = 2147483647;
std::string NextNumberedFileName(const std::string& folder, const std::string& extension);
