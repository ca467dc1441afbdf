#pragma once

#include <string>
#include <string_view>
#include <vector>

class TStringList;
class TProperCase;

// How a parser writes the values it finds.
enum TParserCaseMode : unsigned char { pcmUpper = 0, pcmProper = 1, pcmAsTyped = 2 };

// The words of a text split at blanks: runs of blanks and control characters
// give no empty words, and a word in double quotes is one word without its
// quotes ("" inside stands for one quote).
std::vector<std::string> SplitAtBlanks(std::string_view text);

// Appends word to text with one blank between them; an empty word adds nothing.
void AppendWord(std::string& text, std::string_view word);

// The text operations both parsers share.
class TQorParser {
 public:
  virtual ~TQorParser() = default;

  // The text without ",", ".", ":" and "'".
  static std::string RemovePunctuation(std::string_view text);
  // Every character but the blank becomes "*".
  static std::string ReplacewithStar(std::string_view text);
  // Re-cases the values of NAME=value lines in place (mode pcmAsTyped changes
  // nothing): SUFFIX always in upper case; a value reading "(TO BE ASSIGNED)"
  // as it is; any other in upper case (pcmUpper) or proper case (pcmProper).
  static void ConvertStringCase(unsigned char mode, TStringList& lines, const TProperCase& properCase);
};

// The placeholder name of a contact whose owner is not known yet; it is never
// split or re-cased.
extern const char* const ToBeAssignedName;
// Whether the text, trimmed and in upper case, is the placeholder name.
bool IsToBeAssigned(std::string_view text);
