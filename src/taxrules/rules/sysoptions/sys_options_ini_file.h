#pragma once

#include <memory>

#include "foundation/services/options/mem_ini_file.h"
#include "ground/values/string_list.h"

// The system option rows named "INI." + section + "=" + key, shown as an ini
// file. UpdateFile writes the changed and new keys and deletes the removed
// ones; its caller owns the transaction. Freeing the file writes nothing.
// Make it through TQORMemIniFile::Create<TSysOptionsINIFile>().
class TSysOptionsINIFile : public TQORMemIniFile {
 public:
  void LoadValues() override;
  void UpdateFile() override;

 protected:
  TSysOptionsINIFile() = default;
  friend class TQORMemIniFile;

 private:
  // section "~" key "=" value, as loaded.
  TStringList FSnapshot;
};
