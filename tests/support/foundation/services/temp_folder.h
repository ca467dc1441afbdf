#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/services/files/program_info.h"

// A fresh folder below the system's temporary folder, removed with everything
// in it at the end of the test.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "taxtest-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("Cannot create a temporary folder from " + pattern);
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code error;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, error);
    std::filesystem::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder with a trailing "/".
  std::string Path() const { return path_ + "/"; }
  std::string operator/(const std::string& name) const { return Path() + name; }

 private:
  std::string path_;
};

inline void WriteTextFile(const std::string& fileName, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(fileName).parent_path());
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  file << text;
}

inline std::string ReadTextFile(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline std::string FixtureFile(const std::string& name) {
  return std::string(TAX_FIXTURES_DIR) + "/" + name;
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A program "QV" of version 4.2.0.17 in Root/bin, with its XDG folders below
// Root; everything is put back at the end of the test.
class ProgramSandbox {
 public:
  ProgramSandbox()
      : config_("XDG_CONFIG_HOME", root_ / "config"),
        data_("XDG_DATA_HOME", root_ / "data"),
        state_("XDG_STATE_HOME", root_ / "state"),
        runtime_("XDG_RUNTIME_DIR", root_ / "run"),
        oldProgram_(ProgramFileName()),
        oldArguments_(ProgramArguments()) {
    std::filesystem::create_directories(root_ / "bin");
    std::filesystem::create_directories(root_ / "run");
    SetProgramFileName(ProgramFile());
    SetProgramArguments({ProgramFile()});
    SetProgramVersion("4.2.0.17", {{"FileDescription", "Tax collection"}});
  }
  ~ProgramSandbox() {
    SetProgramFileName(oldProgram_);
    SetProgramArguments(oldArguments_);
    SetProgramVersion("0.0.0.0");
  }

  const TempFolder& Root() const { return root_; }
  std::string ProgramFile() const { return root_ / "bin/QV"; }
  std::string ProgramFolder() const { return root_ / "bin/"; }

 private:
  TempFolder root_;
  ScopedEnvironment config_, data_, state_, runtime_;
  std::string oldProgram_;
  std::vector<std::string> oldArguments_;
};

// An executable script Name in Folder that writes its arguments, one a line,
// to Name + ".ran" beside it (it needs no PATH); answers that file's name.
inline std::string WriteRecordingProgram(const TempFolder& folder, const std::string& name) {
  const std::string program = folder / name;
  const std::string record = program + ".ran";
  WriteTextFile(program, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + record + ".part'\n/bin/mv '" +
                             record + ".part' '" + record + "'\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  return record;
}

// Waits up to ten seconds for FileName to appear; answers whether it did.
inline bool WaitForFile(const std::string& fileName) {
  for (int i = 0; i < 1000 && !std::filesystem::exists(fileName); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return std::filesystem::exists(fileName);
}
