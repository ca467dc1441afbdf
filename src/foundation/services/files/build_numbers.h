#pragma once

#include <string>

// Build numbers are texts of up to four whole numbers joined by "." (major,
// minor, release, build); a revision is the first three joined by "_".

// The first Parts numbers (1 to 4) of the file's version joined by Separator;
// each number is "0" when the file has no version information.
std::string BuildNumber(const std::string& fileName, char separator = '.', int parts = 4);
std::string RevisionNumber(const std::string& fileName, char separator = '_');

// Folder + base name + "-" + the program's revision + extension
// ("QV.log" of version 4.2.0 gives "QV-4_2_0.log").
std::string RevisionedFile(const std::string& fileName);

// True when Text is not empty and each of its parts reads as a whole number
// (a part that reads as -1 counts as unreadable).
bool IsValidBuildNumber(const std::string& text);

// 0 when A is higher, 1 when they are equal, 2 when B is higher.
int CompareBuildNumbers(const std::string& a, const std::string& b);

// The text after the last "-" of the name without its extension, every "_"
// turned into "."; empty for a blank name.
std::string FileNameBuildNumber(const std::string& fileName);

// The version value FileDescription, or "<No description available>".
std::string FileDescription(const std::string& fileName);
// The named version value; empty when missing.
std::string ResourcePropertyValue(const std::string& fileName, const std::string& name);
