/*
 * Supplies the word splitting, joining and case conversion on which name parsing and proper-casing
 * rest. SplitAtBlanks and AppendWord handle plain text, while ConvertStringCase works on finished
 * NAME=value lines and so comes after the parts have been written.
 */
#include "taxrules/rules/names/qor_parser.h"

#include "ground/values/qor_strings_chars.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/names/proper_case.h"

const char* const ToBeAssignedName = "(TO BE ASSIGNED)";

bool IsToBeAssigned(std::string_view text) {
  return UpperCase(Trim(text)) == ToBeAssignedName;
}

std::vector<std::string> SplitAtBlanks(std::string_view text) {
  std::vector<std::string> words;
  size_t pos = 0;
  const size_t size = text.size();
  while (true) {
    while (pos < size && IsBlankOrControl(text[pos])) ++pos;
    if (pos >= size) break;
    std::string word;
    // A quote opens a quoted word only at the word's start. A bare pair of quotes yields an empty
    // word, which callers must expect, and an unclosed quote runs to the end of the text.
    if (text[pos] == '"') {
      ++pos;
      while (pos < size) {
        if (text[pos] == '"') {
          if (pos + 1 < size && text[pos + 1] == '"') {
            word += '"';
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        word += text[pos++];
      }
    } else {
      const size_t start = pos;
      while (pos < size && !IsBlankOrControl(text[pos])) ++pos;
      word.assign(text.substr(start, pos - start));
    }
    words.push_back(std::move(word));
  }
  return words;
}

void AppendWord(std::string& text, std::string_view word) {
  if (word.empty()) return;
  if (!text.empty()) text += ' ';
  text += word;
}

std::string TQorParser::RemovePunctuation(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char ch : text) {
    // The marks vanish without leaving a blank: "O'BRIEN" becomes "OBRIEN".
    if (ch != ',' && ch != '.' && ch != ':' && ch != '\'') result += ch;
  }
  return result;
}

std::string TQorParser::ReplacewithStar(std::string_view text) {
  return SecurewithStar(text);
}

void TQorParser::ConvertStringCase(unsigned char mode, TStringList& lines, const TProperCase& properCase) {
  if (mode == pcmAsTyped) return;
  for (int i = 0; i < lines.Count(); ++i) {
    if (lines[i].find('=') == std::string::npos) continue;
    const std::string name = lines.Names(i);
    std::string value = lines.ValueFromIndex(i);
    // Tested before the mode, since proper case would turn a suffix such as III into "Iii" unless
    // a list entry kept it.
    if (name == "SUFFIX") {
      value = UpperCase(value);
    } else if (IsToBeAssigned(value)) {
      continue;
    } else if (mode == pcmUpper) {
      value = UpperCase(value);
    } else {
      properCase.ProperCase(value);
    }
    lines.SetString(i, name + "=" + value);
  }
}
