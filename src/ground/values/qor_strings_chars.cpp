/*
 * Replaces, filters and pads characters in byte strings. Apart from StripChars, which changes the
 * caller's text, the functions work on a copy or build a new text. The padding functions rest on
 * Dup, which refuses a negative count, so they work out how much is missing before they call it.
 */
#include "ground/values/qor_strings_chars.h"

#include <algorithm>
#include <stdexcept>

#include "ground/values/assertion_failed.h"
#include "ground/values/qor_strings_pieces.h"
#include "ground/values/text_basics.h"

namespace {

bool IsControlChar(char ch) {
  // A plain char may be signed; without the cast the codes from 128 up would be negative and pass
  // as control characters.
  const auto code = static_cast<unsigned char>(ch);
  return code < 32 || code == 127;
}

std::string_view TruncatedTo(std::string_view text, int length, bool truncate) {
  // A negative length cast to size_t would be huge and keep the whole text, so it is raised to 0
  // first.
  return truncate ? text.substr(0, static_cast<size_t>(std::max(length, 0))) : text;
}

}  // namespace

std::string Replace(std::string_view text, std::string_view oldText, std::string_view newText) {
  std::string result(text);
  if (oldText.empty()) return result;
  if (newText.find(oldText) != std::string_view::npos)
    throw std::invalid_argument("Replace: the new text contains the text it replaces");
  // The first occurrence after a replacement at p cannot start before
  // p - |old| + 1: anything earlier lies in the unchanged text before p, which
  // held none.
  // Replacements that keep forming new matches across their edges would
  // never end: past these bounds the call is refused.
  const size_t maxLength = std::max<size_t>(16 * text.size(), 1 << 20);
  constexpr size_t maxReplacements = 10'000'000;
  size_t from = 0;
  size_t replacements = 0;
  for (size_t position; (position = result.find(oldText, from)) != std::string::npos;) {
    result.replace(position, oldText.size(), newText);
    if (++replacements > maxReplacements || result.size() > maxLength)
      throw std::invalid_argument("Replace: replacing \"" + std::string(oldText) + "\" with \"" + std::string(newText) +
                                  "\" keeps forming new matches without end");
    // Steps back by one less than the old text, since a new match may begin before the replacement
    // and end in it. "a   b" with "  " to " " matches at 1, resumes at 0 and matches at 1 again,
    // which gives "a b".
    from = position >= oldText.size() - 1 ? position - (oldText.size() - 1) : 0;
  }
  return result;
}

std::string LowerCase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), AsciiLower);
  return result;
}

std::string StripChars(std::string& text, std::string_view chars) {
  // Works on the caller's text and returns a copy of it; StripCommas passes a copy of its own to
  // leave its argument alone.
  std::erase_if(text, [chars](char ch) { return chars.find(ch) != std::string_view::npos; });
  return text;
}

std::string StripCommas(std::string_view text) {
  std::string result(text);
  return StripChars(result, ",");
}

std::string BlankControlChars(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsControlChar(text[i])) {
      result += text[i];
      continue;
    }
    // One space stands for the run, whose other characters the inner loop passes over: "a\r\nb"
    // gives "a b". A real space beside the run is kept as well.
    result += ' ';
    while (i + 1 < text.size() && IsControlChar(text[i + 1])) ++i;
  }
  return Trim(result);
}

std::string EscapeAmpersand(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char ch : text) {
    result += ch;
    if (ch == '&') result += '&';
  }
  return result;
}

std::string SecurewithStar(std::string_view text) {
  std::string result(text);
  std::replace_if(
      result.begin(), result.end(), [](char ch) { return ch != ' '; }, '*');
  return result;
}

std::string Dup(char ch, int count) {
  const std::string result(static_cast<size_t>(std::max(count, 0)), ch);
  // Only a negative count gets here with a different length: -2 was raised to 0 above, and 0 is
  // not -2.
  if (static_cast<int>(result.size()) != count)
    throw EAssertionFailed(
        "Assertion error in function Dup(). Output was not the length expected.  Input: ch:" + std::string(1, ch) +
        ", Count: " + std::to_string(count) + ", result: " + result +
        ", length(result): " + std::to_string(result.size()) + ", expected length:" + std::to_string(count));
  return result;
}

std::string PadLeft(std::string_view text, int length, char ch, bool truncate) {
  const std::string_view kept = TruncatedTo(text, length, truncate);
  // Zero or less when the text already fills the length; Dup is then not called, as it would raise
  // for a negative count.
  const int missing = length - static_cast<int>(kept.size());
  return missing > 0 ? Dup(ch, missing) + std::string(kept) : std::string(kept);
}

std::string PadRight(std::string_view text, int length, char ch, bool truncate) {
  const std::string_view kept = TruncatedTo(text, length, truncate);
  const int missing = length - static_cast<int>(kept.size());
  return missing > 0 ? std::string(kept) + Dup(ch, missing) : std::string(kept);
}

std::string PackZeroCodedStr(std::string_view text, int width) {
  if (!IsNumericStr(text)) return std::string(text);
  // Puts width zeros in front and keeps the last width characters: "123" at 6 becomes "000000123",
  // then "000123", while "12345678" is cut to "345678".
  return Right(Dup('0', width) + std::string(text), width);
}

bool IsNumericStr(std::string_view text) {
  // all_of is true for an empty range, so the empty text has to be ruled out separately.
  return !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiDigit);
}
