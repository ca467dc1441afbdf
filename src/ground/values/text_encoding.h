#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Text that comes from outside the program. The program's text is
// ISO-8859-1, one byte a character; a delivered file may be UTF-8 instead.
// A file is taken as UTF-8 when all of it is well-formed UTF-8 and at least
// one character lies beyond ASCII; any other file is ISO-8859-1 byte for
// byte. (A Latin-1 text with a letter beyond ASCII is, in practice, never
// well-formed UTF-8: the letter's byte would need the right continuation
// bytes after it.) For the same reason a text holding whole UTF-8
// characters beyond ASCII, at least as many as its bytes that are not UTF-8,
// is meant as UTF-8: it is read so, and the line of a stray byte is refused
// by name, rather than every UTF-8 character read as two or three Latin-1
// ones. A two-byte character whose second byte is A0..BF counts half there:
// Latin-1 makes the same pair with an accented capital before a symbol or a
// no-break space ("\xC9\xA0", E-acute then NBSP).

// Follows a text's bytes as they come, in pieces cut anywhere, even inside a
// character.
class TUtf8Detector {
 public:
  void Feed(std::string_view bytes);
  // After the last piece: every sequence complete and well formed (no
  // overlong form, no surrogate, nothing beyond U+10FFFF), one at least
  // beyond ASCII.
  bool IsUtf8() const { return !FMalformed && FExpected == 0 && FBeyondAscii; }
  // A byte that is not UTF-8 was seen.
  bool Malformed() const { return FMalformed; }
  // UTF-8, or a text with whole characters beyond ASCII at least as many as
  // its bytes that are not UTF-8 (a last character cut short among them),
  // a pair Latin-1 also makes counting half: a UTF-8 text with a stray
  // Latin-1 byte anywhere.
  bool MeantAsUtf8() const {
    const int64_t strays = FStrayBytes + (FExpected != 0 ? 1 : 0);
    return IsUtf8() || (FWholeCharacters > 0 && 2 * strays <= 2 * FWholeCharacters - FLatin1Pairs);
  }

 private:
  int FExpected = 0;          // continuation bytes still to come
  unsigned char FLow = 0x80;  // the range the next continuation byte must lie in
  unsigned char FHigh = 0xBF;
  bool FMalformed = false;
  bool FBeyondAscii = false;
  bool FPair = false;            // the sequence under way is two bytes long
  int64_t FWholeCharacters = 0;  // multi-byte characters seen complete
  int64_t FLatin1Pairs = 0;      // two-byte ones among them that Latin-1 text also makes
  int64_t FStrayBytes = 0;       // bytes no well-formed sequence holds
};

// The detector's answers for a whole text.
bool IsUtf8BeyondAscii(std::string_view bytes);
bool IsMeantAsUtf8(std::string_view bytes);

// UTF-8 text converted to ISO-8859-1, each character up to U+00FF to its one
// byte; the conversion stops at the first character ISO-8859-1 cannot hold
// (or the first byte that is not UTF-8).
struct TLatin1Text {
  std::string Text;        // the characters before the one refused
  size_t RefusedAt = 0;    // its position, counted in characters from 1; 0: none
  char32_t Refused = 0;    // the character refused
  bool Malformed = false;  // RefusedAt is a byte that is not UTF-8 (Refused holds it)

  bool Whole() const { return RefusedAt == 0; }
  // The clerk's words for what was refused: "The character U+4E2D at
  // position 27 cannot be stored: the database keeps ISO-8859-1 (Latin-1)
  // text only".
  std::string Refusal() const;
};
TLatin1Text Utf8ToLatin1Text(std::string_view utf8);

// "U+4E2D", "U+00C9", "U+1F600".
std::string CodePointName(char32_t code);
