/*
 * Turns validation text into name and value pairs and back, and interprets the markers in the
 * names. The name functions take the Name part of a line that ReadValidationLines has split, not
 * the whole line.
 */
#include "foundation/services/dialogs/validation_messages.h"

#include "ground/values/qor_strings_lists.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"

namespace {

const char* const LineBreak = "\r\n";

// A line without "=" is a message about no property in particular: all of it
// is the message.
TValidationLine SplitLine(const std::string& line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return {std::string(), line};
  // Later "=" signs stay in the message: "Price=a=b" gives "Price" and "a=b".
  return {line.substr(0, equals), line.substr(equals + 1)};
}

}  // namespace

std::vector<TValidationLine> ReadValidationLines(const std::string& Messages) {
  TStringList list;
  list.SetText(Messages);
  std::vector<TValidationLine> lines;
  // Trim serves only the blank test; a line that is kept goes to SplitLine untrimmed.
  for (int i = 0; i < list.Count(); ++i)
    if (!Trim(list[i]).empty()) lines.push_back(SplitLine(list[i]));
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
  // Both marks are needed: "Price@@Low" without the "?" is not an optional warning.
  return IsWarningName(Name) && Name.find("@@") != std::string::npos;
}

std::string ValidationPropertyName(const std::string& Name) {
  // The "?" goes first, then the key: "?Price@@Low" becomes "Price@@Low", then "Price". Without a
  // "?" the key is still cut.
  std::string property = IsWarningName(Name) ? Name.substr(1) : Name;
  const std::size_t key = property.find("@@");
  if (key != std::string::npos) property.erase(key);
  return property;
}

std::string ValidationValuesAsText(const std::vector<TValidationLine>& Lines) {
  std::vector<std::string> values;
  for (const TValidationLine& line : Lines) values.push_back(line.Value);
  return StrArrayConcat(values, LineBreak);
}
