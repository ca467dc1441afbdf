/*
 * Gives a test a new folder in the system's temporary directory and deletes the whole tree when
 * the object goes. Writing and reading both use binary mode, so line ends stay as given.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

// A temporary folder for scripts written by a test, removed afterwards.
class TTempScriptFolder {
 public:
  TTempScriptFolder() {
    auto base = std::filesystem::temp_directory_path();
    for (int i = 0;; ++i) {
      FPath = base / ("tax-scripts-" + std::to_string(::getpid()) + "-" + std::to_string(i));
      // False means the folder already exists, so the next number is tried; other failures throw.
      if (std::filesystem::create_directory(FPath)) break;
    }
  }
  ~TTempScriptFolder() {
    // With an error code, a failed removal cannot throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  TTempScriptFolder(const TTempScriptFolder&) = delete;
  TTempScriptFolder& operator=(const TTempScriptFolder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }

  std::string Write(const std::string& name, const std::string& text) const {
    const auto file = FPath / name;
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }

  static std::string Read(const std::string& file) {
    std::ifstream input(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path FPath;
};
