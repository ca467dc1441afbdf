#pragma once

#include <functional>
#include <string>

// Reading a template as plain text, one line at a time.

// Calls onLine with each line of the file (LF or CRLF ends removed) until it
// answers false. A file that cannot be opened raises EQorFileError.
void ForEachTemplateLine(const std::string& fileName, const std::function<bool(const std::string& line)>& onLine);

// The value of a property line: the text after its first "=" (the whole line
// without one), trimmed; a template string is decoded ('' is one quote, #nn a
// character code), any other text has its quotes removed.
std::string TemplateLineValue(const std::string& line);
