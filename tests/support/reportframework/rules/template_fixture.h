#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/services/options/mavrel_ini_file.h"
#include "ground/dbtesting/temp_folder.h"

// A program "QV" in a temporary folder with an App option file of its own,
// for the life of the object; templates are written below the folder.
class TTestProgramFolder {
 public:
  TTestProgramFolder();
  ~TTestProgramFolder();
  TTestProgramFolder(const TTestProgramFolder&) = delete;
  TTestProgramFolder& operator=(const TTestProgramFolder&) = delete;

  std::string Root() const { return folder_.Path() + "/"; }
  // Writes the text to the file below the folder (folders made as needed)
  // and answers its full name.
  std::string Write(const std::string& relative, const std::string& text);
  std::string Read(const std::string& path) const;
  void SetOption(const std::string& section, const std::string& key, const std::string& value);

 private:
  db::testing::TempFolder folder_;
  std::string previousProgram_;
  std::unique_ptr<TMavrelIniFile> previousOptions_;
};

class TemplateFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { program_ = std::make_unique<TTestProgramFolder>(); }
  void TearDown() override { program_.reset(); }

  std::string Root() const { return program_->Root(); }
  std::string Write(const std::string& relative, const std::string& text) { return program_->Write(relative, text); }
  std::string Read(const std::string& path) const { return program_->Read(path); }
  // A template of three lines with that caption line ("" for none) and tag.
  static std::string Template(const std::string& captionLine, const std::string& tag = "0");
  void SetOption(const std::string& section, const std::string& key, const std::string& value) {
    program_->SetOption(section, key, value);
  }

 private:
  std::unique_ptr<TTestProgramFolder> program_;
};
