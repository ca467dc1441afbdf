/*
 * Answers questions about a report template by scanning its text line by line, without building a
 * report model. The public functions split the text with Lines and match property names regardless
 * of case, apart from DisplayFormat and the closing end. Options also goes through BindingCaption,
 * which finds a named component and takes the caption that follows it.
 */
#include "plain_text_scans.h"

#include <sstream>

#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_strings_url.h"
#include "ground/values/text_basics.h"

namespace report_scans {

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Drops the carriage return of Windows line endings, which getline leaves in place.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Removes every apostrophe, inner ones included, then trims.
std::string Unquoted(std::string text) {
  std::string out;
  for (char ch : text) {
    if (ch != '\'') out += ch;
  }
  return Trim(out);
}

std::string AfterEquals(const std::string& line) {
  size_t eq = line.find('=');
  return Unquoted(eq == std::string::npos ? line : line.substr(eq + 1));
}

// Empty pieces between separators are kept, but a trailing separator adds none, and empty text
// gives no pieces.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::string piece;
  std::istringstream in(text);
  while (std::getline(in, piece, separator)) pieces.push_back(piece);
  return pieces;
}

// The caption line after the line "UserName = '<name>'" (upper-cased match).
std::string BindingCaption(const std::string& text, const std::string& userName) {
  std::string search = UpperCase("UserName = '" + userName + "'");
  bool found = false;
  for (const std::string& line : Lines(text)) {
    std::string upper = UpperCase(line);
    if (!found) {
      found = upper.find(search) != std::string::npos;
    } else if (upper.find("CAPTION = ") != std::string::npos) {
      // The value comes from the upper-cased line, so callers get it in capitals.
      return AfterEquals(upper);
    }
  }
  return {};
}

}  // namespace

std::string Options(const std::string& text) {
  std::string options;
  std::vector<std::string> pieces = Split(BindingCaption(text, "RTMDMNAME"), '&');
  // The first two pieces are skipped: A&B&C&D gives &C&D. The continuation captions below keep all
  // of theirs.
  for (size_t i = 2; i < pieces.size(); ++i) options += "&" + pieces[i];
  for (const char* name : {"RTMDMNAME2", "RTMDMNAME3", "RTMDMNAME4", "RTMDMNAME5"}) {
    for (const std::string& piece : Split(BindingCaption(text, name), '&')) options += "&" + URLDecode(piece);
  }
  return options;
}

std::vector<std::string> MoneyColumns(const std::string& text) {
  std::vector<std::string> lines = Lines(text);
  std::vector<std::string> columns;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string lower = LowerCase(lines[i]);
    size_t at = lower.find("datafield =");
    // 11 is the length of the text searched for.
    if (at == std::string::npos) continue;
    std::string field = Unquoted(lower.substr(at + 11));
    // Looks only as far as the component's end, and lists a field once, in order of first
    // appearance.
    for (size_t j = i + 1; j < lines.size() && Trim(lines[j]) != "end"; ++j) {
      if (lines[j].find("DisplayFormat") != std::string::npos && lines[j].find('$') != std::string::npos) {
        bool known = false;
        for (const std::string& c : columns) known = known || c == field;
        if (!known) columns.push_back(field);
      }
    }
  }
  return columns;
}

bool UsesPipeline(const std::string& text, const std::string& pipeline) {
  std::string search = UpperCase("DataPipeline = " + pipeline);
  for (const std::string& line : Lines(text)) {
    if (UpperCase(line).find(search) != std::string::npos) return true;
  }
  return false;
}

}  // namespace report_scans
