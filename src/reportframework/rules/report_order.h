#pragma once

#include <string>

#include "ground/values/string_list.h"

// Folder captions and the order of the report trees. A report list holds one
// line per report: the folder caption (the aliased folder path and a
// trailing "/" or "\"), the report caption, "=" and the template's file name.

// The first letter of each blank-separated word in upper case, the rest as it is.
std::string ProperCase(const std::string& text);

// Each part of the path between delimiters, proper-cased and looked up as a
// key of the App option file's alias section (the proper-cased part when
// there is no key), joined again by the delimiter.
std::string GetDirectoryAlias(const std::string& path, char delimiter,
                              const std::string& aliasSection = "DirectoryAlias");

// Orders the report list by the folder captions that the App option file's
// section lists as values, taking the section's lines in text order (key 10
// before key 2); reports of folders it does not name are dropped. False,
// and the list as it was, when the section has no lines.
bool SortReportDirectories(TStringList& reports, const std::string& section = "ReportSortOrder");

// Inside each folder, in order of first appearance: reports tagged 1 and up
// by tag, then the others alphabetically; reports whose file has gone are
// dropped. The selection trees pad tags to two digits (2 before 10); the
// report preferences do not (10 before 2).
void SortReportFiles(TStringList& reports, bool padTags);
