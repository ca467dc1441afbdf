#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/images/image_path_generators.h"
#include "support/foundation/services/temp_folder.h"

// A public and a secured image folder below a fresh temporary folder, with
// files to attach from a third folder outside both.
class ImageFolders {
 public:
  ImageFolders() {
    std::filesystem::create_directories(root_ / "public");
    std::filesystem::create_directories(root_ / "secured");
    std::filesystem::create_directories(root_ / "incoming");
  }

  std::string Public() const { return root_ / "public/"; }
  std::string Secured() const { return root_ / "secured/"; }
  std::string Root() const { return root_.Path(); }

  // A file in the incoming folder with Text as its content.
  std::string Incoming(const std::string& name, const std::string& text = "content") const {
    const std::string fileName = root_ / ("incoming/" + name);
    WriteTextFile(fileName, text);
    return fileName;
  }

  // The files below Folder, relative to it, in name order; semaphore files
  // included, so that a test sees any left behind.
  static std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file()) names.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  TempFolder root_;
};

// Today's copy sub-folder, as the default generator answers it.
inline std::string TodaysSubFolder() {
  return TQorImageRelativeFilePathGenerator().Execute();
}
