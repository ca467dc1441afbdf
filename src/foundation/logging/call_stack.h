#pragma once

#include "foundation/values/string_list.h"

// The call stack of the caller, innermost first, one line per frame: the
// function's name where the program's symbols give it, else its address.
// Keeps only the first MaxLines lines when MaxLines is above 0.
TStringList CallerStackTrace(int maxLines = 0);
