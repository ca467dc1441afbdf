#pragma once

#include <string>

// The operating system, the user and the standard folders of this machine.

// The name of the operating system from an os-release file (PRETTY_NAME, else
// NAME and VERSION), "Unknown" when it cannot be read.
std::string GetOperatingSystemStr();
std::string GetOperatingSystemStr(const std::string& osReleaseFile);
// The numbering of Windows versions: none applies here, so 0 and -1 (unknown).
int GetOperatingSystemEnum();
int GetOperatingSystem();

// The system text of errno, then " [", the code and "]"; empty when errno is 0.
std::string LastErrorMessage();
std::string LastErrorMessage(int errorCode);

// The memory still available to programs, in percent of the whole, from a
// meminfo file (MemAvailable of MemTotal); -1 when it cannot be read.
int FreeMemoryPercent(const std::string& meminfoFile = "/proc/meminfo");
// The file handles this process may still open, in percent of its limit; -1
// when unknown.
int FreeHandlesPercent();

// The login name of the user running the program.
std::string UserName();

// Raises EQorFileError unless Width >= MinWidth and Height >= MinHeight.
void CheckVideoResolution(int minWidth, int width, int minHeight, int height);

// The XDG base folders ($XDG_CONFIG_HOME, $XDG_DATA_HOME, $XDG_STATE_HOME and
// their defaults below $HOME), each with a trailing "/".
std::string XdgConfigHome();
std::string XdgDataHome();
std::string XdgStateHome();
// $XDG_RUNTIME_DIR with a trailing "/", empty when it is not set.
std::string XdgRuntimeDir();

// The folder for data shared by the maker's programs (the XDG data folder),
// without a trailing "/".
std::string CommonAppFolderPath();
// The program's own per-revision folder there: CommonAppFolderPath, "/mavrel/",
// the program's base name, "/", its revision and "/". The program folder
// instead when an argument equals "-INIINPROGRAMDIR" (any case) or the common
// folder is unknown.
std::string CommonMavrelAppFolderPath();
// The machine-wide shell folder Name, trimmed, with a trailing "/" when not
// empty. This system keeps no machine-wide shell folders, so the answer is
// the empty text, as for a key that cannot be opened.
std::string CommonShellFolderPath(const std::string& name);
// The folder for documents shared by the maker's programs:
// CommonShellFolderPath("Common Documents"), or DefaultUserFolder when blank.
std::string CommonDocumentsFolderPath();

// The file that keeps what the maker's programs record about themselves per
// user, one section a key: $XDG_CONFIG_HOME/mavrel/registry.ini.
std::string MavrelRegistryFile();
// Records the program's folder: drops the value named like the program file
// (name with extension) from section "Software\Mavrel", then writes
// "InstallDir" = the folder without its trailing "/" into section
// "Software\Mavrel\" + the file's name up to its first ".".
void SaveEXENametoRegistry(const std::string& programFileName);
