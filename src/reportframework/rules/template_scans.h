#pragma once

#include <string>

#include "ground/values/string_list.h"

namespace report {
class ReportModel;
}

// Lines of a template read as plain text (ISO-8859-1, LF or CRLF), never
// loading the template into the engine. A missing or unreadable template
// raises EQorFileError, except where said otherwise.

// The caption a template shows under: its ArchiveFileName, else its file name
// with the extension. Cut at "&", only the part before the first "&".
std::string GetReportCaption(const std::string& templatePath, bool cutAtAmpersand = false);

// The value of the first line naming the property (any case), quotes
// removed; the file name with its extension when no line names it.
std::string GetReportValue(const std::string& templatePath, const std::string& propertyName);

// The caption of the label whose UserName is userName (the quote closes the
// name, so "RTMDMNAME" does not read "RTMDMNAME2"); empty when there is none.
std::string GetDataModuleName(const std::string& templatePath, const std::string& userName);

// The option words of a framework report's binding caption: the pieces from
// the second on, upper-cased and joined by "&", then every URL-decoded piece
// of the captions of RTMDMNAME2 to RTMDMNAME4.
void OtherOptionsAre(const std::string& templatePath, const TStringList& pieces, std::string& options);

// Every data field the template names, lower case, in file order.
void GetColumnstoPrint(const std::string& templatePath, TStringList& columns);

// The caption of the component of that lower-case user name, lower case,
// with ";" read as ",".
std::string SortOrderisOverridden(const std::string& templatePath, const std::string& lowerUserName);

// True unless some line names a page-count or page-set variable, which
// needs the engine's second pass; false for a template that does not exist.
bool DoOnePassOnly(const std::string& templatePath);

// True when some line uses the filter-criteria pipeline ("DataPipeline =
// ppFilters", any case); false for a blank name. The preview offers its
// "Show &Filter Criteria" box only then.
bool TestForPreviewPipeline(const std::string& templatePath);

// The template's Tag as a whole number: the first line holding "TAG" in any
// case; 0 when it holds no whole number.
int GetReportTag(const std::string& templatePath);

// Whether the report or a sub-report exports fields to a text file.
bool CanPrintToCSVFile(const report::ReportModel& report);
