#include "foundation/services/security/schema_triggers.h"

#include <cctype>

std::string FoldedWhiteSpace(const std::string& text) {
  std::string folded;
  bool blank = false;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      blank = !folded.empty();
      continue;
    }
    if (blank) folded += ' ';
    blank = false;
    folded += c;
  }
  return folded;
}
