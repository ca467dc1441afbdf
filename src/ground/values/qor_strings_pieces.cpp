/*
 * Cuts, searches and trims texts by count, by character or by separator. Functions taking a
 * string_view leave their input alone and return a new string, while those taking a std::string&
 * also shorten the caller's text, so repeated ExtractLeft calls take a list apart piece by piece.
 * Counts pass through Head and Tail, which clamp them to the text, and several searches rely on
 * substr reading npos as "up to the end".
 */
#include "ground/values/qor_strings_pieces.h"

#include <algorithm>

namespace {

constexpr size_t MaxPropertyNameLength = 999;

// Keeps count characters from the start or the end, count clamped to the text.
std::string_view Head(std::string_view text, int count) {
  // The clamp has to come before the cast, since a negative count turned into size_t would become
  // a huge length.
  return text.substr(0, static_cast<size_t>(std::clamp(count, 0, static_cast<int>(text.size()))));
}

std::string_view Tail(std::string_view text, int count) {
  const size_t kept = static_cast<size_t>(std::clamp(count, 0, static_cast<int>(text.size())));
  return text.substr(text.size() - kept);
}

int Length(std::string_view text) {
  return static_cast<int>(text.size());
}

}  // namespace

std::string Left(std::string_view text, int count) {
  // Left("abcde", -2) asks for 3 characters and gives "abc"; with -7 the sum is still negative,
  // and Head turns it into the empty text.
  if (count < 0) count += Length(text);
  return std::string(Head(text, count));
}

std::string Left(std::string_view text, char ch) {
  return std::string(text.substr(0, text.find(ch)));
}

std::string Right(std::string_view text, int count) {
  if (count < 0) count += Length(text);
  return std::string(Tail(text, count));
}

std::string Right(std::string_view text, char ch) {
  const size_t position = text.rfind(ch);
  return std::string(position == std::string_view::npos ? text : text.substr(position + 1));
}

// The loop variable is the 1-based result itself, hence the - 1 inside substr: RPos("ab", "abcab")
// compares "b" at 5, then matches at 4.
int RPos(std::string_view sub, std::string_view text) {
  // Compares sub with the piece starting at each position from the last one
  // down, so an empty sub is found at the last position.
  for (size_t position = text.size(); position >= 1; --position)
    if (text.substr(position - 1, sub.size()) == sub) return static_cast<int>(position);
  return 0;
}

std::string RPosLeft(std::string_view text, char ch) {
  const size_t position = text.rfind(ch);
  return position == std::string_view::npos ? std::string() : std::string(text.substr(0, position + 1));
}

std::string LeftChunk(std::string_view text, std::string_view separator) {
  // An empty separator would be found at 0 and give an empty chunk; npos makes it count as absent
  // instead.
  const size_t position = separator.empty() ? std::string_view::npos : text.find(separator);
  return std::string(text.substr(0, position));
}

std::string RightChunk(std::string_view text, std::string_view separator) {
  const size_t position = separator.empty() ? std::string_view::npos : text.find(separator);
  return position == std::string_view::npos ? std::string() : std::string(text.substr(position + 1));
}

std::string ExtractLeft(std::string& text, char ch) {
  return ExtractLeft(text, std::string_view(&ch, 1));
}

std::string ExtractLeft(std::string& text, std::string_view separators) {
  const size_t position = text.find_first_of(separators);
  std::string piece;
  if (position == std::string::npos) {
    // The swap hands over the last piece and leaves text empty in one step.
    piece.swap(text);
  } else {
    piece = text.substr(0, position);
    text.erase(0, position + 1);
  }
  return piece;
}

std::string DeleteLeft(std::string& text, char ch) {
  text.erase(0, std::min(text.find_first_not_of(ch), text.size()));
  return text;
}

void SetPCharLength(std::string& text) {
  const size_t end = text.find('\0');
  if (end != std::string::npos) text.resize(end);
}

std::string StripLeadingZeros(std::string_view text) {
  // Without the min, a text of zeros only would pass npos as the start, and substr would throw.
  return std::string(text.substr(std::min(text.find_first_not_of('0'), text.size())));
}

std::string RemoveTrailingSlashIfFound(std::string_view text) {
  if (!text.empty() && text.back() == '\\') text.remove_suffix(1);
  return std::string(text);
}

std::string StripHungarianPrefix(std::string_view name) {
  size_t position = 0;
  while (position < name.size() && name[position] >= 'a' && name[position] <= 'z') ++position;
  // A name that starts with a capital stops at position 0 and goes on to the last line, where it
  // loses nothing but what exceeds the length limit.
  if (position >= name.size()) return std::string(name);
  const char next = name[position];
  if (next < 'A' || next > 'Z') return std::string(name);
  return std::string(name.substr(position, MaxPropertyNameLength));
}
