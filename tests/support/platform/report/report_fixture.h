#pragma once

#include <string>
#include <vector>

#include "platform/report/table.h"

namespace report_testing {

// A table from a rows file: a header line "Name:Type|..." (String(n),
// Integer, Currency, Float, Date as yyyy-mm-dd, Boolean), then one line per
// row; the file is UTF-8 and texts become ISO-8859-1; an empty cell is Null.
report::Table LoadRows(const std::string& path);

// The path of a fixture below tests/fixtures/report.
std::string ReportFixture(const std::string& name);

// Compares text with tests/fixtures/report/expected/<name>; with
// UPDATE_REFERENCE=1 in the environment it rewrites the reference instead.
void ExpectReference(const std::string& name, const std::string& actual);

// A GUI application for font metrics and painting (offscreen).
void EnsureGuiApplication();

std::string ReadFileBytes(const std::string& path);
// The standard output of a command (for pdftotext and pdfinfo).
std::string CommandOutput(const std::string& command);
// A fresh, empty folder for a test's files.
std::string TestFolder(const std::string& name);

}  // namespace report_testing
