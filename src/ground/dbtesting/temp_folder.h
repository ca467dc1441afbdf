#pragma once

#include <string>
#include <string_view>

namespace db::testing {

// A new, empty folder below the system's temporary folder ($TMPDIR or
// /tmp), removed with everything in it when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  // The full name of a file in the folder.
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

}  // namespace db::testing
