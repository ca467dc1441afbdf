/*
 * Converts validation messages between one text, with a Name=Value pair on each line, and a list
 * of TValidationLine. Marks inside the name carry extra meaning: a leading '?' makes a warning,
 * and a warning that also holds "@@" is an optional one.
 */
#include "foundation/dialogs/validation_messages.h"

namespace {

const char* const LineBreak = "\r\n";

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

std::string Trimmed(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

TValidationLine SplitLine(const std::string& line) {
  // Only the first '=' splits: "A=b=c" gives the name "A" and the value "b=c". A line without '='
  // is all value.
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return {std::string(), line};
  return {line.substr(0, equals), line.substr(equals + 1)};
}

}  // namespace

std::vector<TValidationLine> ReadValidationLines(const std::string& Messages) {
  std::vector<TValidationLine> lines;
  std::size_t start = 0;
  while (start <= Messages.size()) {
    std::size_t end = Messages.find_first_of("\r\n", start);
    if (end == std::string::npos) end = Messages.size();
    const std::string line = Messages.substr(start, end - start);
    // Blank lines are dropped, but a kept line keeps its outer blanks.
    if (!Trimmed(line).empty()) lines.push_back(SplitLine(line));
    // Steps over the second half of a "\r\n" pair, so that it counts as one break.
    if (end < Messages.size() && Messages[end] == '\r' && end + 1 < Messages.size() && Messages[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

std::string WriteValidationLines(const std::vector<TValidationLine>& Lines) {
  std::string text;
  for (const TValidationLine& line : Lines) {
    if (!text.empty()) text += LineBreak;
    text += line.Name.empty() ? line.Value : line.Name + "=" + line.Value;
  }
  return text;
}

bool IsWarningName(const std::string& Name) {
  return !Name.empty() && Name[0] == '?';
}

bool IsOptionalWarningName(const std::string& Name) {
  return IsWarningName(Name) && Name.find("@@") != std::string::npos;
}

std::string ValidationPropertyName(const std::string& Name) {
  // "?Total@@12" loses its '?' and then everything from "@@" on, which leaves "Total".
  std::string property = IsWarningName(Name) ? Name.substr(1) : Name;
  const std::size_t key = property.find("@@");
  if (key != std::string::npos) property.erase(key);
  return property;
}

std::string ValidationValuesAsText(const std::vector<TValidationLine>& Lines) {
  std::string text;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (i > 0) text += LineBreak;
    text += Trimmed(Lines[i].Value);
  }
  return Trimmed(text);
}
