#pragma once

#include <string>

// Where the option files live. Folders end in "/". "Revision" is the first
// three numbers of the program's version joined by "_" (4_2_0).
//
//   App      CommonMavrelAppFolderPath + base name + ".INI"
//            ($XDG_DATA_HOME/mavrel/<base>/<revision>/, or the program folder
//            with "-INIINPROGRAMDIR")
//   Machine  $XDG_CONFIG_HOME/mavrel/machine/ + base name + ".INI"
//   User     DefaultUserFolder + base name + ".INI" while the program starts,
//            then RevisionedUserFileName(base name + ".ini")
//   Scripts  the program folder + "App.ism", "Mac.ism", "Usr.ism"

// The program file's base name.
std::string ProductID();
// The relative folder of this program and revision: base name + "/" +
// revision + "/" ("QV/4_2_0/").
std::string ProductRevisionFolder();

std::string DefaultAppPath();
std::string DefaultMachinePath();
std::string DefaultUserPath();

// The per-user folder of the maker's programs: $XDG_CONFIG_HOME/mavrel/.
std::string DefaultUserFolder();
// DefaultUserFolder + base name + "/" + revision + "/".
std::string RevisionedUserPath();
std::string RevisionedUserFileName(const std::string& name);
