/*
 * Checks bytes against the rules of well-formed UTF-8, both to recognise such text and to turn it
 * into Latin-1. LeadOf supplies the rules to the detector and the converter alike, so the two
 * agree on what is well formed. The detector only counts, and carries an unfinished sequence from
 * one Feed to the next; the converter needs the whole text at once and stops at the first
 * character it refuses, which Refusal then puts into words.
 */
#include "ground/values/text_encoding.h"

#include <cstdint>
#include <cstring>

namespace {

// How a sequence starting with `lead` goes on: the count of continuation
// bytes and the range of the first of them (the others are 80..BF); a count
// of -1 for a byte no sequence starts with.
struct TLead {
  int Following;
  unsigned char Low;
  unsigned char High;
};

TLead LeadOf(unsigned char lead) {
  if (lead < 0x80) return {0, 0, 0};
  if (lead < 0xC2) return {-1, 0, 0};  // a continuation byte, or an overlong two-byte form
  if (lead < 0xE0) return {1, 0x80, 0xBF};
  if (lead == 0xE0) return {2, 0xA0, 0xBF};  // no overlong three-byte form
  if (lead == 0xED) return {2, 0x80, 0x9F};  // no surrogate
  if (lead < 0xF0) return {2, 0x80, 0xBF};
  if (lead == 0xF0) return {3, 0x90, 0xBF};  // no overlong four-byte form
  if (lead < 0xF4) return {3, 0x80, 0xBF};
  if (lead == 0xF4) return {3, 0x80, 0x8F};  // nothing beyond U+10FFFF
  return {-1, 0, 0};
}

constexpr uint64_t kHighBits = 0x8080808080808080ULL;

}  // namespace

void TUtf8Detector::Feed(std::string_view bytes) {
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* const end = at + bytes.size();
  while (at < end) {
    if (FExpected == 0) {
      // Plain ASCII runs eight bytes at a time.
      while (end - at >= 8) {
        uint64_t word;
        // Copying allows any alignment, and the test below finds a byte of 80 or above whatever
        // the machine's byte order.
        std::memcpy(&word, at, sizeof word);
        if (word & kHighBits) break;
        at += 8;
      }
      if (at == end) break;
      const unsigned char lead = *at++;
      if (lead < 0x80) continue;
      const TLead next = LeadOf(lead);
      if (next.Following < 0) {
        FMalformed = true;
        ++FStrayBytes;
        continue;
      }
      FBeyondAscii = true;
      FExpected = next.Following;
      FPair = next.Following == 1;
      FLow = next.Low;
      FHigh = next.High;
      continue;
    }
    const unsigned char byte = *at;
    const bool continues = byte >= FLow && byte <= FHigh;
    // Reset after every continuation byte, so that the narrower range of a lead such as E0 applies
    // to the first one only.
    FLow = 0x80;
    FHigh = 0xBF;
    if (!continues) {
      // The sequence's lead was a stray byte; this one starts afresh.
      FMalformed = true;
      ++FStrayBytes;
      // The byte is not consumed, so the next turn reads it as a lead: C3 41 counts one stray
      // byte, then 41 passes as ASCII.
      FExpected = 0;
      continue;
    }
    ++at;
    if (--FExpected != 0) continue;
    ++FWholeCharacters;
    // With one stray byte in the text, a single C3 A9 is too little for MeantAsUtf8 (2 <= 2 - 1
    // fails), while two of them are enough (2 <= 4 - 2).
    if (FPair && byte >= 0xA0) ++FLatin1Pairs;
  }
}

bool IsUtf8BeyondAscii(std::string_view bytes) {
  TUtf8Detector detector;
  detector.Feed(bytes);
  return detector.IsUtf8();
}

bool IsMeantAsUtf8(std::string_view bytes) {
  TUtf8Detector detector;
  detector.Feed(bytes);
  return detector.MeantAsUtf8();
}

std::string CodePointName(char32_t code) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string digits;
  // Digits come lowest first and go in at the front; the size test pads to four, so C9 gives
  // "00C9".
  for (char32_t rest = code; rest != 0 || digits.size() < 4; rest >>= 4)
    digits.insert(digits.begin(), kHex[rest & 0xF]);
  return "U+" + digits;
}

std::string TLatin1Text::Refusal() const {
  if (Whole()) return {};
  const std::string position = " at position " + std::to_string(RefusedAt);
  if (Malformed) {
    static const char kHex[] = "0123456789ABCDEF";
    const std::string byte = {kHex[(Refused >> 4) & 0xF], kHex[Refused & 0xF]};
    return "The byte 0x" + byte + position + " is not UTF-8 text";
  }
  return "The character " + CodePointName(Refused) + position +
         " cannot be stored: the database keeps ISO-8859-1 (Latin-1) text only";
}

TLatin1Text Utf8ToLatin1Text(std::string_view utf8) {
  TLatin1Text result;
  result.Text.reserve(utf8.size());
  size_t position = 0;
  for (size_t i = 0; i < utf8.size();) {
    ++position;
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      result.Text += static_cast<char>(lead);
      ++i;
      continue;
    }
    const TLead next = LeadOf(lead);
    // A sequence cut short by the end of the text counts as malformed, and the loop below never
    // reads past that end.
    bool wellFormed = next.Following > 0 && i + static_cast<size_t>(next.Following) < utf8.size();
    // Keeps the lead's own 5, 4 or 3 bits of the code: C3 A9 starts with 3, then 3 * 64 + 0x29
    // gives E9.
    char32_t code = lead & (0x7F >> (next.Following + 1));
    for (int k = 1; wellFormed && k <= next.Following; ++k) {
      const auto byte = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
      const unsigned char low = k == 1 ? next.Low : 0x80;
      const unsigned char high = k == 1 ? next.High : 0xBF;
      wellFormed = byte >= low && byte <= high;
      code = (code << 6) | (byte & 0x3F);
    }
    if (!wellFormed) {
      result.RefusedAt = position;
      // The lead is reported even when a later byte broke the sequence.
      result.Refused = lead;
      result.Malformed = true;
      return result;
    }
    if (code > 0xFF) {
      result.RefusedAt = position;
      result.Refused = code;
      return result;
    }
    result.Text += static_cast<char>(code);
    i += static_cast<size_t>(next.Following) + 1;
  }
  return result;
}
