#pragma once

#include <string>

#include "temp_folder.h"

// A temporary folder for scripts written by a test, removed afterwards.
class TTempScriptFolder : public TempFolder {
 public:
  // Writes the file Name of the folder and answers its full name.
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string file = *this / name;
    WriteTextFile(file, text);
    return file;
  }
};
