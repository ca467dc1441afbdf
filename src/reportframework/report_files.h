#pragma once

#include <string>

// The report templates' folder: the App option file's [Paths] Reports, by
// default the program folder's REPORTS, always ending with "/".
std::string GetReportFilesPath();

// The caption a template shows under: its ArchiveFileName, else its file name
// with the extension.
std::string GetReportCaption(const std::string& templatePath);
