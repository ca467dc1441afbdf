#pragma once

#include <string>

#include "reportframework/rules/template_scans.h"

// Where the report templates lie. Paths as stored in options and templates
// may use "\" for "/"; one that begins with "/", "\\" or "//" is absolute.

// The report templates' folder: the App option file's [Paths] Reports, by
// default the program folder's REPORTS, always ending with "/".
std::string GetReportFilesPath();

// The custom templates' folder: the reports folder that the metadata database
// records for the suite on the selected server, then the program's base name
// and "/". Without such a folder, the base name under the data folder.
std::string GetReportMetadataPath();

// The file the report designer keeps its settings in: "RBuilder11.ini" in
// the user's folder of the maker's programs, the folder made when missing.
std::string GetRBuilderIniStorageName();

// A stored path with "\" read as "/".
std::string ReportPathFromStored(const std::string& stored);
// A stored path resolved against folder unless it is absolute.
std::string ResolveReportPath(const std::string& stored, const std::string& folder);

// The file a stored report line names: below the report files path when
// that is a standard report, else below the custom templates' folder.
std::string ListedReportFile(const std::string& stored);

// Whether a template file is there: a regular file, never an empty name.
bool ReportFileExists(const std::string& path);

// Whether the file lies in the "standard" tree below the report files path;
// "Standard" counts only when ignoreCase is set.
bool IsStandardReport(const std::string& fileName, bool ignoreCase);
