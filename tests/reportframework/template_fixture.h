#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/options/mavrel_ini_file.h"
#include "platform/db/testing/temp_folder.h"

// A program "QV" in a temporary folder with an App option file of its own;
// templates are written below the folder.
class TemplateFilesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Root() const { return folder_.Path() + "/"; }
  // Writes the text to the file below the folder (folders made as needed)
  // and answers its full name.
  std::string Write(const std::string& relative, const std::string& text);
  std::string Read(const std::string& path) const;
  // A template of three lines with that caption line ("" for none) and tag.
  static std::string Template(const std::string& captionLine, const std::string& tag = "0");
  void SetOption(const std::string& section, const std::string& key, const std::string& value);

 private:
  db::testing::TempFolder folder_;
  std::string previousProgram_;
  std::unique_ptr<TMavrelIniFile> previousOptions_;
};
