#pragma once

#include <string>
#include <vector>

// The report framework reads a few lines of a template as plain text, never
// loading it. These helpers repeat those scans so that the tests can prove
// the writer keeps the lines they look for.
namespace report_scans {

// The value after "=" of the first line holding "ArchiveFileName", quotes removed.
std::string Caption(const std::string& text);
// The caption line after the line "UserName = '<name>'" (upper-cased match).
std::string BindingCaption(const std::string& text, const std::string& userName);
// The option words of the binding caption: "&" and each piece after the
// second of "RTMDMNAME", then every piece of "RTMDMNAME2" to "RTMDMNAME5".
std::string Options(const std::string& text);
// Every "datafield =" value, lower case, in file order.
std::vector<std::string> DataFields(const std::string& text);
// The data fields whose object has a DisplayFormat holding "$".
std::vector<std::string> MoneyColumns(const std::string& text);
// Some line names the pipeline ("DataPipeline = ppDBTotals"), any case.
bool UsesPipeline(const std::string& text, const std::string& pipeline);
// Some line names a page-count or page-set variable.
bool NeedsTwoPasses(const std::string& text);
// The first line holding "TAG" in any case, read as a whole number (0 otherwise).
int Tag(const std::string& text);

}  // namespace report_scans
