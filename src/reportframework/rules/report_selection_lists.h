#pragma once

#include <string>
#include <vector>

#include "ground/values/string_list.h"

// The lists behind the report selection tree. A line is the node path (the
// folder caption with its trailing delimiter, then the report caption cut
// before "&"), "=" and the template's file name.

inline constexpr char ReportTreeDelimiter = '\\';
inline constexpr const char* CustomReportsNode = "Custom";

struct TReportSelectionLists {
  TStringList Standard;
  TStringList Custom;
  TStringList All;  // Standard, then Custom
};

// Scans both folders for "*.rtm" (creating a missing one). Standard folders
// follow the App file's [ReportSortOrder] when it has lines, else the
// alphabet; inside a folder, tagged reports first. Custom lines are sorted
// and their folders begin with "Custom\". A template directly in the
// standard folder lies in "Reports\"; one inside the custom folder is custom.
TReportSelectionLists LoadReportSelectionLists(const std::string& standardFolder, const std::string& customFolder);

// Adds a custom report's line in its sorted place; All follows.
void AddCustomReportLine(TReportSelectionLists& lists, const std::string& path, const std::string& fileName);

// The first line from index `from` on whose template exists and whose
// caption holds Text (trimmed, any case); -1 when none.
int FindReportLine(const TStringList& all, int from, const std::string& text);

// The find history, newest first, at most five texts; a text already there
// is not added again.
void AddFindHistory(std::vector<std::string>& history, const std::string& text);

// "Copy of <caption>", else "Copy (2) of <caption>", "Copy (3) of ..." : the
// first that names no custom line below ParentPath.
std::string UniqueCopyCaption(const TStringList& custom, const std::string& parentPath, const std::string& caption);
// The caption a clone of a custom report starts from: a leading "Copy of"
// and anything up to ") of " removed (any case), trimmed.
std::string CloneSourceCaption(const std::string& caption);
// The folder a clone of File goes to: below the custom folder at the place
// the file has below the standard folder (the whole folder when it lies
// elsewhere), created when missing. Raises EQorFileError when it cannot be.
std::string CloneFolder(const std::string& file, const std::string& standardFolder, const std::string& customFolder);
// A free name in Folder: the old base name, "_", a number and ".rtm".
std::string NewCloneFileName(const std::string& folder, const std::string& oldFile);
