/*
 * Owns the program's option files as global pointers, each null until its Init call and again
 * after its Done call, so callers test the pointer before use. Every Init goes through
 * InitOptions, which makes the file object and then applies its upgrade script.
 */
#include "foundation/services/options/option_files.h"

#include "foundation/services/files/file_names.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/options/option_file_places.h"

std::unique_ptr<TMavrelIniFile> AppOptionsFile;
std::unique_ptr<TMavrelIniFile> MachineOptionsFile;
std::unique_ptr<TMavrelIniFile> UserOptionsFile;
std::string AppOptionsFolder;

namespace {

void InitOptions(std::unique_ptr<TMavrelIniFile>& slot, const std::string& fileName, const char* schemaName,
                 unsigned newFileMode = 0600) {
  // The old object is gone before the new one opens, perhaps on the same file. A constructor that
  // throws leaves the slot null; a script that throws leaves the new object in it.
  slot.reset();
  slot = std::make_unique<TMavrelIniFile>(fileName, schemaName);
  slot->SetNewFileMode(newFileMode);
  slot->ApplySchemaUpdates();
}

}  // namespace

void InitAppOptions(const std::string& fileName) {
  // Set before the script runs, because its import statements read this folder to find their
  // source.
  AppOptionsFolder = ExtractFilePath(fileName);
  // Every user of the installation reads the App file; it holds no secret.
  InitOptions(AppOptionsFile, fileName, "App", 0644);
}

void InitMachineOptions(const std::string& fileName) {
  InitOptions(MachineOptionsFile, fileName, "Mac");
}

void InitUserOptions(const std::string& fileName) {
  InitOptions(UserOptionsFile, fileName, "Usr");
}

void DoneAppOptions() {
  AppOptionsFile.reset();
}

void DoneMachineOptions() {
  MachineOptionsFile.reset();
}

void DoneUserOptions() {
  UserOptionsFile.reset();
}

void StartOptionFiles(const std::function<void(const std::string&)>& showError) {
  LogFileName = ChangeFileExt(DefaultUserPath(), ".log");
  // Each file is opened on its own, so that a fault in one leaves the others usable.
  const auto open = [&](void (*init)(const std::string&), const std::string& fileName) {
    try {
      init(fileName);
    } catch (const std::exception& error) {
      if (showError) showError(error.what());
    }
  };
  open(InitAppOptions, DefaultAppPath());
  open(InitMachineOptions, DefaultMachinePath());
  open(InitUserOptions, DefaultUserPath());
}

void StopOptionFiles() {
  DoneUserOptions();
  DoneMachineOptions();
  DoneAppOptions();
  AppOptionsFolder.clear();
}
