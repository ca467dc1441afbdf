#pragma once

#include <string>

// Writes the display caption into a template as its second line, dropping
// every other ArchiveFileName line; a template of one line gets none. The
// caption is written as a template string, and the new text goes to a file
// beside the template that then replaces it, so that a failure (a read-only
// template, a full disk) raises EQorFileError and leaves the template whole.
void SaveReportCaption(const std::string& templatePath, const std::string& caption);
