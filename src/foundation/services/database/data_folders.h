#pragma once

#include <string>

class TCustomIniFile;

// The folder that holds the tax databases of this machine, with a trailing
// "/": the maker's folder in the XDG data folder, or the program folder's
// "DATA/" when that is unknown.
std::string DefaultDataPath();

// The data folder as the database server sees it: App option [QorIbxDM]
// "IBDataPath" (default DefaultDataPath) with one trailing separator.
std::string IBDataPath(TCustomIniFile& appOptions);

// The data folder as the network sees it: App option [QorIbxDM] "UNCDataPath"
// (default DefaultDataPath) with one trailing separator.
std::string UNCDataPath(TCustomIniFile& appOptions);
