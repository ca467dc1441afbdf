#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace report {
class FunctionRegistry;
class ScriptHost;
}  // namespace report

// The framework's report-language functions, category "QOR Routines": the
// report notation, label sheets that start at a chosen label, the letter
// beside a template, tests of the device chosen in the print dialog, the
// overflow caption and three text utilities.
inline constexpr const char* QorRoutinesCategory = "QOR Routines";
void AddQorRoutines(report::FunctionRegistry& registry);

// Every occurrence of oldText replaced by newText in one pass from left to
// right; replaced text is not searched again. An empty oldText changes nothing.
std::string ReplaceOnePass(std::string_view source, std::string_view oldText, std::string_view newText);

// The letter kept beside a template: its name with the extension ".html".
std::string ReportLetterFileName(const std::string& templateFileName);

// Rows of the report's label sheet, 10 when the label has no height or
// taller than the page.
int64_t LabelRowsOrTen(const report::ScriptHost& host);
