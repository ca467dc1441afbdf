/*
 * Checks what the program reports about its machine and where it keeps shared settings. The
 * functions that read system files take a path, so the tests hand them small texts of their own,
 * including missing and incomplete ones. Tests of program folders run in a sandbox that supplies
 * the program file and its configuration folders, and the registry is an ordinary INI file there.
 */
#include "foundation/services/files/system_info.h"

#include <gtest/gtest.h>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/options/ini_file.h"
#include "support/foundation/services/temp_folder.h"

namespace {

TEST(SystemInfo, OperatingSystemNameFromOsRelease) {
  TempFolder folder;
  // NAME is present too, so this shows that PRETTY_NAME is preferred. Without it, NAME and VERSION
  // are joined by a blank, and a file that cannot be read gives "Unknown".
  WriteTextFile(folder / "pretty", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
  WriteTextFile(folder / "plain", "NAME=Fedora\nVERSION=\"39 (Workstation)\"\n");
  EXPECT_EQ(GetOperatingSystemStr(folder / "pretty"), "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(GetOperatingSystemStr(folder / "plain"), "Fedora 39 (Workstation)");
  EXPECT_EQ(GetOperatingSystemStr(folder / "missing"), "Unknown");
}

TEST(SystemInfo, FreeMemoryIsTheAvailableShareOfTheTotal) {
  TempFolder folder;
  // 4000000 of 16000000 kB available is 25 percent; MemFree plays no part. Without MemAvailable,
  // or with a total of zero that could not be divided by, the answer is -1 for unknown.
  const std::pair<const char*, int> cases[] = {
      {"MemTotal:       16000000 kB\nMemFree:  1000 kB\nMemAvailable:    4000000 kB\nHugePages_Total: 0\n", 25},
      {"MemTotal:       16000000 kB\nMemFree:  1000 kB\n", -1},
      {"MemTotal:       0 kB\nMemAvailable:    0 kB\n", -1},
      {"", -1},
  };
  for (const auto& [text, percent] : cases) {
    WriteTextFile(folder / "meminfo", text);
    EXPECT_EQ(FreeMemoryPercent(folder / "meminfo"), percent) << text;
  }
  EXPECT_EQ(FreeMemoryPercent(folder / "missing"), -1);
  // The real figure depends on the running machine, so only its range can be checked.
  const int handles = FreeHandlesPercent();
  EXPECT_TRUE(handles >= 0 && handles <= 100) << handles;
}

TEST(SystemInfo, CommonProgramFolderFollowsXdgOrTheProgramFolder) {
  ProgramSandbox program;
  EXPECT_EQ(CommonMavrelAppFolderPath(), program.Root() / "data/mavrel/QV/4_2_0/");
  // The switch moves the common folder from the XDG data folder to the program's own folder.
  SetProgramArguments({program.ProgramFile(), "-iniInProgramDir"});
  EXPECT_EQ(CommonMavrelAppFolderPath(), program.ProgramFolder());
}

TEST(SystemInfo, TheProgramFolderIsRecordedUnderTheProgramsKey) {
  ProgramSandbox program;
  ForceDirectories(program.Root() / "config/mavrel");
  WriteTextFile(program.Root() / "config/mavrel/registry.ini",
                "[Software\\Mavrel]\nQV.exe=/old/QV.exe\nOther.exe=/apps/Other.exe\n[Software\\Mavrel\\QV]\n"
                "InstallDir=/old\n");
  ASSERT_EQ(MavrelRegistryFile(), program.Root() / "config/mavrel/registry.ini");

  // Replaces the old InstallDir and drops the QV.exe entry directly under Software\Mavrel, while
  // the entry of the other program must survive.
  SaveEXENametoRegistry("/opt/Apps/QV.exe");
  // The key is the file name up to its first dot, so Tools.v2.bin is recorded under Tools, in a
  // section that did not exist before.
  SaveEXENametoRegistry("/opt/tools/Tools.v2.bin");
  TIniFile registry(MavrelRegistryFile());
  // Getting the default back proves that the entry is gone, not merely empty.
  EXPECT_EQ(registry.ReadString("Software\\Mavrel", "QV.exe", "gone"), "gone");
  EXPECT_EQ(registry.ReadString("Software\\Mavrel", "Other.exe", ""), "/apps/Other.exe");
  EXPECT_EQ(registry.ReadString("Software\\Mavrel\\QV", "InstallDir", ""), "/opt/Apps");
  EXPECT_EQ(registry.ReadString("Software\\Mavrel\\Tools", "InstallDir", ""), "/opt/tools");
}

TEST(SystemInfo, CheckVideoResolution) {
  // Arguments come in pairs of required and actual, first width, then height. An exact match is
  // enough; 640 by 480 against 800 by 600 is not.
  EXPECT_NO_THROW(CheckVideoResolution(800, 800, 600, 600));
  try {
    CheckVideoResolution(800, 640, 600, 480);
    FAIL();
  } catch (const EQorFileError& error) {
    EXPECT_EQ(std::string(error.what()),
              "This program requires a minimum video resolution of 800 by 600 pixels.\r\rYou can use the Control "
              "Panel Display applet to increase your video resolution.");
  }
}

TEST(SystemInfo, LastErrorMessage) {
  EXPECT_EQ(LastErrorMessage(0), "");
  // Error 2 is ENOENT; the number follows the system's text in brackets.
  EXPECT_EQ(LastErrorMessage(2), "No such file or directory [2]");
}

}  // namespace
