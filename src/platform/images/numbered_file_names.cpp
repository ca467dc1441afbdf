#include "platform/images/numbered_file_names.h"

#include <charconv>
#include <cstdint>
#include <filesystem>

#include "foundation/files/file_names.h"
#include "foundation/values/qor_strings_chars.h"
#include "foundation/values/text_basics.h"

std::string NextNumberedFileName(const std::string& folder, const std::string& extension) {
  namespace fs = std::filesystem;
  uint64_t highest = 0;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) continue;
    const std::string name = it->path().filename().string();
    if (!SameText(ExtractFileExt(name), extension)) continue;
    const std::string base = BaseName(name);
    if (!IsNumericStr(base)) continue;
    uint64_t number = 0;
    // A number too large to count cannot be the name answered below either.
    const auto parsed = std::from_chars(base.data(), base.data() + base.size(), number);
    if (parsed.ec == std::errc() && number < UINT64_MAX && number > highest) highest = number;
  }
  return std::to_string(highest + 1) + extension;
}
