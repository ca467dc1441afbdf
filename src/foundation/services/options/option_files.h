#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/services/options/mavrel_ini_file.h"

// The program's three option files, open for the whole run.
extern std::unique_ptr<TMavrelIniFile> AppOptionsFile;
extern std::unique_ptr<TMavrelIniFile> MachineOptionsFile;
extern std::unique_ptr<TMavrelIniFile> UserOptionsFile;
// The App file's folder with a trailing "/".
extern std::string AppOptionsFolder;

// Each replaces the file of its kind by one on FileName and applies its
// upgrade script ("App", "Mac", "Usr"); the old file stays on disk.
void InitAppOptions(const std::string& fileName);
void InitMachineOptions(const std::string& fileName);
void InitUserOptions(const std::string& fileName);
void DoneAppOptions();
void DoneMachineOptions();
void DoneUserOptions();

// Start of the program: sets the log file name beside the start-up User file,
// then opens App, Machine and User at their default places. The error of any
// of them is given to ShowError and the others still open.
void StartOptionFiles(const std::function<void(const std::string&)>& showError);
// End of the program: closes User, Machine and App and clears AppOptionsFolder.
void StopOptionFiles();
