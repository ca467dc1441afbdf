#pragma once

#include <string>
#include <vector>

// The mail that hands an export's files to the county: the files on disk
// that the results list names (with zip archives, the archives; the entries
// indented under them are inside), in their order.
std::vector<std::string> TaxRollMailFiles(const std::vector<std::string>& resultLines, bool zipped);

// The body of that mail: the copy instruction naming every file, then the
// attach steps.
std::string TaxRollMailBody(const std::vector<std::string>& files, bool zipped);
