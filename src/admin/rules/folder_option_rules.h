#pragma once

#include <string>

// The checks of the folder options.

// "You may not leave the directory blank."
extern const char* const BlankFolderRefusal;

// Makes sure the folder exists before its option is stored: an empty folder
// and "\" or "/" pass as they are, a missing one is created with its missing
// parents. The refusal when it cannot be created; empty when it passes.
std::string EnsureFolderRefusal(const std::string& folder);

// An account-number format ending in ";1;" once trimmed is kept; any other
// gets ";1; " appended.
std::string CompleteAccountFormat(const std::string& format);
