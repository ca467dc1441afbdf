#pragma once

#include <string>
#include <vector>

// The report framework reads a few lines of a template as plain text, never
// loading it. These helpers repeat the scans that the framework does not
// offer yet, so that the tests can prove the writer keeps the lines they
// look for; the framework's own readers cover the others.
namespace report_scans {

// The option words of the binding caption: "&" and each piece after the
// second of "RTMDMNAME", then every piece of "RTMDMNAME2" to "RTMDMNAME5".
std::string Options(const std::string& text);
// The data fields whose object has a DisplayFormat holding "$".
std::vector<std::string> MoneyColumns(const std::string& text);
// Some line names the pipeline ("DataPipeline = ppDBTotals"), any case.
bool UsesPipeline(const std::string& text, const std::string& pipeline);

}  // namespace report_scans
