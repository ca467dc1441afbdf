#pragma once

#include <string>

#include "ground/values/tdatetime.h"

// File names are handled as text; "/" separates folders.

// The name without folder and extension ("/data/QV.log" gives "QV").
std::string BaseName(const std::string& fileName);
std::string ExtractFileBaseName(const std::string& fileName);

// The folder with its trailing "/" (empty when the name has no folder).
std::string ExtractFilePath(const std::string& fileName);
// The name without its folder.
std::string ExtractFileName(const std::string& fileName);
// The extension with its "." (empty when there is none).
std::string ExtractFileExt(const std::string& fileName);
// The name with its extension replaced (Extension includes the ".").
std::string ChangeFileExt(const std::string& fileName, const std::string& extension);

// Folder + base name + "-yyyymmdd-hhnnss" + extension, from Stamp or, when
// Stamp is 0, from the current local time.
std::string TimeStampedFileName(const std::string& fileName, TDateTime stamp = 0);

// Appends "\" unless Path ends in it; an empty Path becomes "\".
void EnsurePathBackslash(std::string& path);
// Appends "/" unless Path ends in it; an empty Path becomes "/".
void EnsurePathForwardslash(std::string& path);
// Removes one leading "/".
void StripPathLeadingForwardslash(std::string& path);
