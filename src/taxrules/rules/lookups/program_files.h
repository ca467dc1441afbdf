#pragma once

#include <string>

// The folder of the running program, ending in "/".
std::string VNSINIPath();

// The name and address parser's rules: "nameaddr.ini" in the program's
// folder, else the shipped one.
std::string ParserINIFilename();

// The importers' options: "importer.ini" in the program's folder, where it
// is installed with the other option files; a missing file gives no options.
std::string ImporterINIFilename();
