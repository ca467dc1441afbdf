/*
 * Picks the next number for a file by listing the folder and keeping the highest number found.
 * Nothing is created or reserved, so the answer holds only until another file takes that name.
 * With "0012.jpg", "7.JPG" and "scan.jpg" there, ".jpg" gives "13.jpg".
 */
#include "platform/images/numbered_file_names.h"

#include <charconv>
#include <cstdint>
#include <filesystem>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_names.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"

std::string NextNumberedFileName(const std::string& folder, const std::string& extension) {
  namespace fs = std::filesystem;
  uint64_t highest = 0;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    // An entry whose type cannot be read answers false here and still counts, so its number is not
    // given out again.
    if (it->is_directory(typeError)) continue;
    const std::string name = it->path().filename().string();
    if (!SameText(ExtractFileExt(name), extension)) continue;
    const std::string base = BaseName(name);
    if (!IsNumericStr(base)) continue;
    uint64_t number = 0;
    // A number past the range is no file of this numbering (it would make
    // every later answer the name of a file that is there).
    const auto parsed = std::from_chars(base.data(), base.data() + base.size(), number);
    if (parsed.ec == std::errc() && number <= MaxFileNumber && number > highest) highest = number;
  }
  // highest never passes MaxFileNumber, so equality means that file was found and the addition
  // below cannot overflow.
  if (highest == MaxFileNumber)
    throw EQorFileError("No numbered name is left in " + folder + ": the file " + std::to_string(MaxFileNumber) +
                        extension + " is there.");
  return std::to_string(highest + 1) + extension;
}
