#pragma once

#include <exception>
#include <string>

#include "ground/values/string_list.h"

// The call stack of the caller, innermost first, one line per frame: the
// function's name where the program's symbols give it, else its address.
// Keeps only the first MaxLines lines when MaxLines is above 0.
TStringList CallerStackTrace(int maxLines = 0);

// From now on the call stack of every thrown exception is kept (the last few
// of each thread), so that an exception report can show where it came from.
void EnableExceptionStackCapture();

// The call stack kept for Error when it was thrown while capture was on, one
// line per frame, innermost first: the module's name and the function's name
// (or the address within the module when the symbols do not name it).
// Empty when none was kept.
TStringList ExceptionStackTrace(const std::exception& error);

// A C++ symbol or type name as the source spells it; the name itself when it
// cannot be demangled.
std::string DemangledName(const char* name);
