#pragma once

#include <string>
#include <string_view>

// Files written whole into a name that must not exist yet: an existing file is
// never replaced, and a file that cannot be written to its end is removed.
// Failures raise EQorFileError.

void WriteNewFile(const std::string& fileName, std::string_view bytes);
void CopyToNewFile(const std::string& source, const std::string& target);
