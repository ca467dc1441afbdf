#include "foundation/services/security/schema_triggers.h"

#include <cctype>

std::string FoldedWhiteSpace(const std::string& text) {
  // A run of blanks with a line break folds to one line break: it ends a
  // "--" comment, and a body whose statement moved into one reads otherwise.
  std::string folded;
  char blank = 0;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      if (!folded.empty()) blank = c == '\n' || c == '\r' || blank == '\n' ? '\n' : ' ';
      continue;
    }
    if (blank != 0) folded += blank;
    blank = 0;
    folded += c;
  }
  return folded;
}
