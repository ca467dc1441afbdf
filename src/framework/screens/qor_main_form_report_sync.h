#pragma once

#include <array>
#include <string>

#include "foundation/services/metadata/ini_options_service.h"

// Copies the installation's report and side-list sections of the application
// options into the logged-in user's options wherever the user's section is
// empty, so that a user who never chose reports sees the installation's set.
// A user section holding anything is left exactly as it is.
class TVNSMavrelMetadataSyncAppUserOptions : public TQorMavrelMetadataSyncAppUserOptions {
 public:
  static constexpr int SectionCount = 20;

  void ClearReports() override;
  void SyncReports() override;
  // Takes the application code "QV", names its sections and syncs them.
  void Execute() override;
  // Names the sections of the current application code; another code
  // leaves every name empty.
  void SaveSectionNames();

  std::string AppCode;
  // Section names 1 to 20 (index 0 is name 1); empty ones are skipped.
  std::array<std::string, SectionCount> SectionNames;
};
