#pragma once

#include <functional>
#include <string>

// Reading a template as plain text, one line at a time.

// The value of a property line: the text after its first "=" (the whole line
// without one), trimmed; a template string is decoded ('' is one quote, #nn a
// character code), any other text has its quotes removed.
std::string TemplateLineValue(const std::string& line);
