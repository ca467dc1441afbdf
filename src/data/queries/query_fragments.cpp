/*
 * Scans a caller's ORDER BY text once, character by character, and throws at the first thing it
 * refuses. The scan also yields a copy with quoted text blanked, which is then lower-cased and
 * searched for forbidden words.
 */
#include "data/queries/query_fragments.h"

#include <string>

#include "ground/values/text_basics.h"

namespace {

[[noreturn]] void RefuseQueryFragment(std::string_view fragment, std::string_view what, std::string_view reason) {
  throw EQueryFragmentError("The " + std::string(what) + " \"" + std::string(fragment) + "\" " + std::string(reason) +
                            ".");
}

// The fragment with every quoted part blanked out, after the checks that
// need the quotes themselves.
std::string QueryTextOutsideQuotes(std::string_view fragment, std::string_view what) {
  // Keeps the length of the input: the opening quote is copied, while the quoted text and the
  // closing quote become blanks.
  std::string outside;
  char quote = 0;
  int depth = 0;
  for (std::size_t i = 0; i < fragment.size(); ++i) {
    const char ch = fragment[i];
    if (quote) {
      // A doubled quote closes and at once reopens the quoted part, so 'it''s' still pairs up.
      if (ch == quote) quote = 0;
      outside += ' ';
      continue;
    }
    const char next = i + 1 < fragment.size() ? fragment[i + 1] : '\0';
    if (ch == '\'' || ch == '"') {
      quote = ch;
    } else if (ch == ';') {
      RefuseQueryFragment(fragment, what, "holds a statement separator");
    } else if ((ch == '-' && next == '-') || (ch == '/' && next == '*')) {
      RefuseQueryFragment(fragment, what, "holds a comment");
    } else if (ch == '(') {
      ++depth;
    } else if (ch == ')' && --depth < 0) {
      // Tested at each step, since a final total alone would let "a) + (b" through.
      RefuseQueryFragment(fragment, what, "closes a parenthesis it did not open");
    }
    outside += ch;
  }
  if (quote) RefuseQueryFragment(fragment, what, "leaves a quote open");
  if (depth != 0) RefuseQueryFragment(fragment, what, "leaves a parenthesis open");
  return outside;
}

bool IsSqlNameChar(char ch) {
  const char lower = AsciiLower(ch);
  return IsAsciiDigit(ch) || (lower >= 'a' && lower <= 'z') || ch == '_' || ch == '$';
}

// The lower-case word stands in the text as a whole word.
bool HoldsSqlWord(const std::string& text, std::string_view word) {
  // After a hit inside a longer name the search goes on one character later: "from_date, from"
  // fails at 0 and matches at 11.
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool startsWord = at == 0 || !IsSqlNameChar(text[at - 1]);
    const std::size_t end = at + word.size();
    const bool endsWord = end == text.size() || !IsSqlNameChar(text[end]);
    if (startsWord && endsWord) return true;
  }
  return false;
}

}  // namespace

void CheckQueryOrder(std::string_view order) {
  std::string outside = QueryTextOutsideQuotes(order, "order");
  for (char& ch : outside) ch = AsciiLower(ch);
  // "extract(year from DAY)" is refused too, while a double-quoted column "FROM" passes because it
  // is blank by now.
  for (std::string_view word : {"select", "union", "from"})
    if (HoldsSqlWord(outside, word)) RefuseQueryFragment(order, "order", "is not a list of sort terms");
}
