#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "ground/values/string_list.h"

namespace db {
class Database;
}

// The console program's routines: its option list, banner and usage line.
//
// The option list holds name=value lines; a lookup answers the value of the
// first line whose name equals the one asked for, without regard to case
// (no blanks are trimmed; lines without "=" count for nothing).

// Clears Options and takes Arguments in order: "@file" replaces the list by
// the lines of that file (relative to the current folder), anything else is
// appended as one line; an empty argument is skipped. A file that cannot be
// read raises EQorFileError naming it.
void ParseOptions(const std::vector<std::string>& arguments, TStringList& options);

// The value of option Name, empty when there is none.
std::string OptionValue(const TStringList& options, const std::string& name);
// The value as a whole number; text that is not one counts as 0.
int OptionInteger(const TStringList& options, const std::string& name);

// The program's description, ", Build " and its four-part build number; its
// legal notice; an empty line.
void DisplayProgramCopyright(std::ostream& out);
// "Usage: ", the program file's name without its folder, then Tail.
void Usage(std::ostream& out, const std::string& tail);

// Sets `database` as the database name and, when `user` and `password` are
// given, the log-in of the connection; false when any of the three is empty
// (the name is set even then).
bool SetDBParams(const TStringList& options, db::Database& database);
