/*
 * Splits address lines into words, gives each word a class from the word lists and its position,
 * and writes the classes out as named parts. SplitStrings cleans each line and decides whether the
 * city step or the street step sees it first; what the first step answers is handed to the second.
 * The street step classifies the words, finds where the street ends, lets an address exception
 * replace the street, sorts the remaining words into box and unit, and then assembles. These
 * stages share one word vector and each relies on the classes left by the one before, so their
 * order matters.
 */
#include "taxrules/rules/names/address_parser.h"

#include <algorithm>
#include <utility>

#include "ground/values/assertion_failed.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/names/address_exceptions.h"
#include "taxrules/rules/names/parser_ini_cache.h"

// Word classes of a street line; the numbers are those of the "SecUnit" values.
enum TAddressWordClass : int {
  awStreetName = 0,
  awBoxWord = 1,
  awDirection = 2,
  awQuadrant = 3,
  awUnitDesignator = 4,
  awStreetType = 5,
  awNumber = 6,
  awBoxNumber = 7,
  awUnitNumber = 8,
  awFraction = 9,
  awRoute = 10
};

// Typed keeps the word for exception lookups and for words that fall back to being part of the
// name. Display is what reaches the output, and a word list may have replaced it.
struct TAddressParser::TWord {
  std::string Typed;
  std::string Display;
  int Class = awStreetName;
};

// Lends the caller's list to the parser for one SplitStrings call. The destructor takes it back
// even when a step throws, so FOutput is not left pointing at a list that may be gone. A copy
// would take it back too early, hence no copying.
class TAddressParser::TOutputScope {
 public:
  TOutputScope(TAddressParser& parser, TStringList& output) : parser_(parser) { parser_.FOutput = &output; }
  ~TOutputScope() { parser_.FOutput = nullptr; }
  TOutputScope(const TOutputScope&) = delete;
  TOutputScope& operator=(const TOutputScope&) = delete;

 private:
  TAddressParser& parser_;
};

namespace {

bool IsBlankAddressText(std::string_view text) {
  return Trim(text).empty();
}

bool IsZipCode(std::string_view text) {
  return TAddressParser::PatternStr(text, "5N") || TAddressParser::PatternStr(text, "9N") ||
         TAddressParser::PatternStr(text, "11N");
}

bool IsCanadianPostalCode(std::string_view text) {
  return TAddressParser::PatternStr(text, "1A1N1A1N1A1N");
}

// The letter code takes capitals only, so "123", "N123" and "123A" pass while "123a", "123AB" and
// "12-14" do not.
bool IsHouseNumber(std::string_view text) {
  return TAddressParser::PatternStr(text, "0N") || TAddressParser::PatternStr(text, "1A0N") ||
         TAddressParser::PatternStr(text, "0N1A");
}

// The words of a line at single blanks (the line is already TrimStr'd), hashes kept.
std::vector<std::string> WordsOfLine(std::string_view line) {
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && IsBlankOrControl(line[pos])) ++pos;
    const size_t start = pos;
    while (pos < line.size() && !IsBlankOrControl(line[pos])) ++pos;
    if (pos > start) words.emplace_back(line.substr(start, pos - start));
  }
  return words;
}

std::string JoinAddressWords(const std::vector<std::string>& words, size_t from, size_t to,
                             std::string_view separator) {
  std::string text;
  for (size_t i = from; i < to; ++i) {
    if (i > from) text += separator;
    text += words[i];
  }
  return text;
}

// A "#" between two non-blank characters gets a blank before it ('APT#5' -> 'APT #5').
std::string SeparateHashes(std::string_view line) {
  std::string result;
  result.reserve(line.size() + 4);
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && i > 0 && i + 1 < line.size() && line[i - 1] != ' ' && line[i + 1] != ' ') result += ' ';
    result += line[i];
  }
  return result;
}

// A word without its dots ("P.O." -> "PO").
std::string WithoutDots(std::string_view word) {
  std::string text;
  for (char ch : word)
    if (ch != '.') text += ch;
  return text;
}

// The words of a post-office box as people write them ("P. O. BOX", "P O BOX",
// "PO BOX", "P.O.BOX", "POST OFFICE BOX") as the one word "PO_BOX", the box
// key of the word lists; a line without them comes back as it is.
std::string BoxWordsAsOne(const std::string& line) {
  const std::vector<std::string> words = WordsOfLine(line);
  // Past the last word the answer is empty, so the look-ahead below needs no bounds checks of its
  // own.
  const auto bare = [&words](size_t at) { return at < words.size() ? UpperCase(WithoutDots(words[at])) : ""; };
  std::vector<std::string> result;
  bool changed = false;
  for (size_t i = 0; i < words.size(); ++i) {
    size_t spelled = 0;
    if ((bare(i) == "P" && bare(i + 1) == "O") || (bare(i) == "POST" && bare(i + 1) == "OFFICE"))
      spelled = bare(i + 2) == "BOX" ? 3 : 0;
    else if (bare(i) == "PO" && bare(i + 1) == "BOX")
      spelled = 2;
    else if (bare(i) == "POBOX")
      spelled = 1;
    if (spelled == 0) {
      result.push_back(words[i]);
      continue;
    }
    result.emplace_back("PO_BOX");
    // The loop's own step covers the last word: for "P. O. BOX 12" spelled is 3, i goes from 0 to
    // 2 and then to 3, and the result is "PO_BOX 12".
    i += spelled - 1;
    changed = true;
  }
  return changed ? JoinAddressWords(result, 0, result.size(), " ") : line;
}

// A ZIP or postal code written with its hyphens: 6 characters as 3-3, more
// than 8 as 5-rest, and 12 then as 5-4-2.
std::string FormatPostalCode(std::string code) {
  if (code.size() == 6) {
    code.insert(3, "-");
  } else if (code.size() > 8) {
    code.insert(5, "-");
    // Eleven digits have become 12 characters by now: "48933123412" is first "48933-123412" and
    // then "48933-1234-12".
    if (code.size() == 12) code.insert(10, "-");
  }
  return code;
}

bool IsWordClassOf(int value, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

// The word lists and exceptions are held by reference, not copied, so what the cache hands out
// must outlive the parser.
TAddressParser::TAddressParser(const TParserINICache& cache)
    : FStreetTypeMappings(cache.StreetTypeMappings()),
      FStates(cache.States()),
      FSecUnit(cache.SecUnit()),
      FAdrsExceptions(cache.AdrsExceptions()),
      FProperCase(cache) {}

// Text helpers ---------------------------------------------------------------

bool TAddressParser::PatternStr(std::string_view text, std::string_view pattern) {
  if (text.empty()) return false;
  // A zero count accepts nothing at the end of the text, so without this a lone "N" would fit
  // "1A0N", and IsHouseNumber would take the first word of "N MAIN ST" for a house number.
  if (text.size() == 1 && !IsAsciiDigit(text[0])) return false;
  size_t pos = 0;
  int count = 0;
  bool counted = false;
  for (size_t p = 0; p < pattern.size(); ++p) {
    const char code = pattern[p];
    if (IsAsciiDigit(code)) {
      count = count * 10 + (code - '0');
      counted = true;
      continue;
    }
    if (code == '"') {
      const size_t close = pattern.find('"', p + 1);
      if (close == std::string_view::npos) return false;
      const std::string_view literal = pattern.substr(p + 1, close - p - 1);
      // A text that ends early gives a piece shorter than the literal, which cannot equal it, so
      // pos does not run past the end.
      if (!SameText(text.substr(pos, literal.size()), literal)) return false;
      pos += literal.size();
      p = close;
      count = 0;
      counted = false;
      continue;
    }
    bool (*fits)(char);
    if (code == 'A') {
      fits = [](char ch) { return ch >= 'A' && ch <= 'Z'; };
    } else if (code == 'N') {
      fits = [](char ch) { return IsAsciiDigit(ch); };
    } else if (code == 'Z') {
      fits = [](char ch) { return IsAsciiDigit(ch) || (ch >= 'A' && ch <= 'Z'); };
    } else {
      return false;
    }
    if (!counted) return false;
    if (count > 0) {
      for (int k = 0; k < count; ++k, ++pos) {
        if (pos >= text.size() || !fits(text[pos])) return false;
      }
    } else if (pos < text.size()) {
      // Count 0 takes as many characters as fit and gives none back. A pattern such as "0N1N"
      // therefore matches no text, as the first code leaves no digit for the second.
      if (!fits(text[pos])) return false;
      while (pos < text.size() && fits(text[pos])) ++pos;
    }
    count = 0;
    counted = false;
  }
  return pos == text.size();
}

std::string TAddressParser::TrimStr(std::string_view text) {
  const std::string trimmed = Trim(text);
  std::string result;
  result.reserve(trimmed.size());
  for (char ch : trimmed) {
    if (ch == ' ' && !result.empty() && result.back() == ' ') continue;
    result += ch;
  }
  return result;
}

int TAddressParser::StrCount(std::string_view text, char separator) {
  if (text.empty()) return 0;
  return static_cast<int>(std::count(text.begin(), text.end(), separator)) + 1;
}

std::string TAddressParser::FieldStr(std::string_view text, char separator, int n) {
  const int count = StrCount(text, separator);
  // A negative n counts from the end: for "A,B,C" and -1 the 3 fields give index 2, which is "C".
  const int index = n > 0 ? n - 1 : count + n;
  if (n == 0 || index < 0 || index >= count) return {};
  size_t start = 0;
  // As index is below the number of fields, a separator is found on each pass.
  for (int i = 0; i < index; ++i) start = text.find(separator, start) + 1;
  const size_t end = text.find(separator, start);
  return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string TAddressParser::ConvertStr(std::string_view text, std::string_view from, std::string_view to) {
  std::string result(text);
  for (char& ch : result) {
    const size_t at = from.find(ch);
    // A character of from that has no partner in to stays as it is.
    if (at != std::string_view::npos && at < to.size()) ch = to[at];
  }
  return result;
}

std::string TAddressParser::HashHyphenStrip(std::string_view text) {
  return TrimStr(ConvertStr(text, "#-", "  "));
}

std::string TAddressParser::RemovePOBox(std::string_view line) const {
  const std::string text = BoxWordsAsOne(ConvertStr(line, ":", " "));
  std::string result;
  size_t start = 0;
  while (true) {
    const size_t blank = text.find(' ', start);
    const std::string_view field =
        std::string_view(text).substr(start, blank == std::string::npos ? blank : blank - start);
    const TParserWordList::TEntry* entry = FSecUnit.Find(field);
    // "1" is the number of awBoxWord. When the list gives PO_BOX that value, "PO BOX 12 MAIN"
    // becomes "PO_BOX 12 MAIN" and then "12 MAIN "; the box number itself stays.
    if (entry == nullptr || Trim(entry->Value) != "1") {
      result += field;
      result += ' ';
    }
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  return result;
}

// Output ---------------------------------------------------------------------

TStringList& TAddressParser::Output() const {
  if (FOutput == nullptr) throw EAssertionFailed("The address parser writes only inside SplitStrings");
  return *FOutput;
}

bool TAddressParser::HasLine(std::string_view name) const {
  return Output().IndexOfName(name) >= 0;
}

void TAddressParser::AddLine(std::string_view name, std::string_view value) {
  std::string line(name);
  line += '=';
  line += value;
  Output().Add(std::move(line));
}

const TParserWordList::TEntry* TAddressParser::FindSecUnit(std::string_view word) const {
  // SeparateHashes leaves "APT# 5" alone because a blank follows the hash, so the word arrives
  // here as "APT#" and would miss its entry.
  if (!word.empty() && word.back() == '#') word.remove_suffix(1);
  return FSecUnit.Find(word);
}

bool TAddressParser::IsState(std::string_view word) const {
  return FStates.Find(word) != nullptr;
}

// Whole lines ------------------------------------------------------------------

void TAddressParser::SplitStrings(const TStringList& lines, TStringList& output) {
  // Lines and output must be different lists, since this would empty the input before it is read.
  output.Clear();
  TOutputScope scope(*this, output);
  const int count = lines.Count();
  if (count == 0) return;

  int last = count - 1;
  while (last >= 0 && IsBlankAddressText(lines[last])) --last;
  if (last < 0) last = count - 1;
  int parseEnd = count;
  const std::string country = UpperCase(Trim(lines[last]));
  if (country == "USA" || country == "US" || country == "UK") {
    AddLine("COUNTRY", country);
    // The country line and the blank lines after it are not parsed, and the line above it now
    // counts as the last, where the city is looked for first.
    parseEnd = last;
    --last;
  }

  for (int i = 0; i < parseEnd; ++i) {
    std::string line = TrimStr(SeparateHashes(TrimStr(lines[i])));
    // Colons and commas only separate words ("LANSING, MI 48933").
    line = BoxWordsAsOne(TrimStr(ConvertStr(line, ":,", "  ")));
    if (StripPunctuation) line = RemovePunctuation(line);
    // On the last line the city step goes first, and the street step gets the line only if it held
    // no city, state or code. Lines above it go to the street step until a STREETNAME exists; that
    // step answers empty for any line with words, so the city step then adds nothing. Once there
    // is a street name, later lines are tried as a city first.
    if (i == last && IsZipCode(HashHyphenStrip(line))) {
      GetAddress(GetCityStateZip(line));
    } else if (i != last && !HasLine("STREETNAME")) {
      GetCityStateZip(GetAddress(line));
    } else {
      GetAddress(GetCityStateZip(line));
    }
  }

  ConvertStringCase(CaseMode, output, FProperCase);

  // A street name that only repeats the city line goes.
  const int streetName = output.IndexOfName("STREETNAME");
  // With "LANSING MI 48933" on two lines, the first is read as a street without a house number and
  // becomes the STREETNAME. The last line then gives the city, both texts agree, and the name is
  // dropped.
  if (streetName >= 0) {
    const std::string cityLine =
        StrArrayConcat({output.Values("CITY"), output.Values("STATE"), output.Values("ZIPCODE")}, " ");
    if (Trim(output.ValueFromIndex(streetName)) == cityLine) output.Delete(streetName);
  }
  // These four stay in capitals whatever CaseMode is, so this has to follow the case conversion.
  for (const char* name : {"STREETTYPE", "STATE", "DIRECTION", "QUADRANT"})
    output.SetValue(name, UpperCase(output.Values(name)));
}

std::string TAddressParser::GetCityStateZip(const std::string& line) {
  const std::string stripped = HashHyphenStrip(line);
  if (stripped.empty()) return line;
  std::vector<std::string> words = WordsOfLine(stripped);
  const size_t n = words.size();
  const auto lastWord = [&words, n](size_t k) { return k <= n ? words[n - k] : std::string(); };
  const std::string last1 = lastWord(1), last2 = lastWord(2), last3 = lastWord(3);

  size_t codeWords = 0;
  std::string country;
  // The hyphens are blanks by now, so "48933-1234" arrives as two words that fit "9N" only when
  // joined, and "K1A 0B1" is joined in the same way. Where the digits end one word before the
  // last, that last word is taken as the country.
  if (IsZipCode(last1)) {
    codeWords = 1;
  } else if (n >= 2 && PatternStr(last2 + last1, "9N")) {
    codeWords = 2;
  } else if (n >= 2 && IsZipCode(last2)) {
    country = last1;
    codeWords = 1;
  } else if (n >= 3 && PatternStr(last3 + last2, "9N")) {
    country = last1;
    codeWords = 2;
  } else if (IsCanadianPostalCode(last1)) {
    codeWords = 1;
  } else if (n >= 2 && IsCanadianPostalCode(last2 + last1)) {
    codeWords = 2;
  }
  if (!country.empty()) words.pop_back();

  std::string state;
  if (codeWords > 0) {
    const size_t codeStart = words.size() - codeWords;
    AddLine("ZIPCODE", FormatPostalCode(JoinAddressWords(words, codeStart, words.size(), "")));
    words.resize(codeStart);
    // Beside a code any two capitals pass as a state; without a code only a word of the state list
    // does.
    if (!words.empty() && (IsState(words.back()) || PatternStr(words.back(), "2A"))) {
      state = words.back();
      words.pop_back();
    }
  } else if (IsState(last1)) {
    state = last1;
    words.pop_back();
  } else {
    return line;
  }
  // The city is built from the stripped words, so "WINSTON-SALEM" comes out as "WINSTON SALEM".
  const std::string city = JoinAddressWords(words, 0, words.size(), " ");
  if (city != stripped) AddLine("CITY", city);
  AddLine("STATE", state);
  // STATE and COUNTRY are added even when empty. A country found on a line of its own was added
  // before the loop, so it still stands first for a reader.
  AddLine("COUNTRY", country);
  return {};
}

// Street lines -----------------------------------------------------------------

std::string TAddressParser::GetAddress(const std::string& line) {
  std::vector<std::string> typed = WordsOfLine(line);
  if (typed.empty()) return line;

  // A line starting with a unit or box word ("PO BOX" as "PO_BOX") has no
  // house number to miss.
  bool startsWithUnit = FindSecUnit(typed[0]) != nullptr;
  if (!startsWithUnit && typed.size() >= 2 && FindSecUnit(typed[0] + "_" + typed[1]) != nullptr) {
    typed[0] += "_" + typed[1];
    typed.erase(typed.begin() + 1);
    startsWithUnit = true;
  }
  const bool noNumber = !startsWithUnit && !IsHouseNumber(typed[0]);

  std::vector<TWord> words;
  words.reserve(typed.size());
  // Braces evaluate from left to right, so Typed copies the word before Display takes it over. The
  // entries of typed are moved from after this loop and must not be read.
  for (std::string& word : typed) words.push_back({word, std::move(word), awStreetName});
  ClassifyWords(words, noNumber);

  // The index of the street's last word; an exception found leaves only the
  // words after the street, so the street then ends before the first word.
  int end = -1;
  FindStreetEnd(words, end);
  bool hasEnd = end >= 0;
  // This has to wait until FindStreetEnd has run, which looks for a number to end a numbered
  // street. Turned into a name word earlier, the 23 of "HIGHWAY 23" would not end the street, and
  // with HIGHWAY listed as a type it would end up as the unit.
  if (noNumber) {
    for (TWord& word : words) {
      if (word.Class == awNumber) word.Class = awStreetName;
    }
  }
  if (ApplyException(words, end)) hasEnd = true;

  const int n = static_cast<int>(words.size());
  // A word before a trailing unit designator is the unit's number.
  if (n >= 2 && words[n - 1].Class == awUnitDesignator && words[n - 2].Class == awStreetName &&
      !words[n - 2].Typed.starts_with('*'))
    words[n - 2].Class = awUnitNumber;

  // Words after the street: after a box word they are the box, after a unit
  // word (or the street) the unit.
  int carry = hasEnd ? awUnitNumber : awStreetName;
  for (int i = hasEnd ? end + 1 : 0; i < n; ++i) {
    const int cls = words[i].Class;
    if (cls == awStreetName) {
      words[i].Class = carry;
    } else if (cls == awBoxWord) {
      carry = awBoxNumber;
    } else if (cls == awUnitDesignator) {
      carry = awUnitNumber;
    } else if (carry == awBoxNumber && cls == awNumber && i + 1 < n && words[i + 1].Class == awStreetName &&
               words[i + 1].Typed.size() == 1) {
      // 'BOX 12 A': the letter stays with the box.
    } else if (!IsWordClassOf(cls, {awBoxNumber, awUnitNumber, awRoute})) {
      // Any other class, such as a quadrant or a plain number, ends the run, so in "BOX 12 MAIN"
      // the last word is a street name again, while in "BOX 12 A" the letter joins the box.
      carry = awStreetName;
    }
  }

  AssembleStreet(words);
  return {};
}

void TAddressParser::ClassifyWords(std::vector<TWord>& words, bool noNumber) const {
  // A word listed as a quadrant is a direction only where one can precede the name: first without
  // a house number, second after one, third after a fraction. So N is a direction in "123 1/2 N
  // MAIN ST" and a quadrant in "123 MAIN ST N".
  const size_t directionAt = noNumber ? 0 : 1;
  bool fraction = false;
  for (size_t i = 0; i < words.size(); ++i) {
    TWord& word = words[i];
    const std::string& typed = word.Typed;
    // The unit list is asked first, so a word that is also a street type gets the class given
    // here.
    if (const TParserWordList::TEntry* unit = FindSecUnit(typed)) {
      // A value of one or two digits is a word class, and the length limit keeps std::stoi in
      // range. Any other value is the text to show for a unit designator.
      if (IsNumericStr(unit->Value) && unit->Value.size() <= 2) {
        word.Class = std::stoi(unit->Value);
        if (word.Class == awBoxWord) word.Display.clear();
      } else {
        word.Class = awUnitDesignator;
        word.Display = unit->Value + (typed.ends_with('#') ? "#" : "");
      }
      if (word.Class == awQuadrant && (i == directionAt || (fraction && i == 2))) word.Class = awDirection;
    } else if (const TParserWordList::TEntry* type = FStreetTypeMappings.Find(typed)) {
      word.Class = awStreetType;
      word.Display = type->Value;
    } else if (IsHouseNumber(typed)) {
      word.Class = awNumber;
    } else if (typed.starts_with('#')) {
      word.Class = awUnitNumber;
    } else if (typed.find('/') != std::string::npos && !noNumber && i < 2) {
      word.Class = awFraction;
      fraction = true;
    }
  }
}

void TAddressParser::FindStreetEnd(std::vector<TWord>& words, int& end) const {
  const int n = static_cast<int>(words.size());
  // Display is restored as well, because ClassifyWords may have put a list value there and a name
  // word must read as it was typed.
  const auto asTyped = [](TWord& word) {
    word.Class = awStreetName;
    word.Display = word.Typed;
  };
  // The last street type ends the street; earlier ones are name words.
  for (int i = 0; i < n; ++i) {
    if (words[i].Class != awStreetType) continue;
    if (end >= 0) asTyped(words[end]);
    end = i;
  }
  // Unit and route words before a street type that is not last are name words.
  if (end >= 0 && end != n - 1) {
    for (int i = 0; i < end; ++i) {
      if (IsWordClassOf(words[i].Class, {awUnitDesignator, awRoute})) asTyped(words[i]);
    }
  }
  // A numbered street ('HIGHWAY 23'): the number after the first run of name
  // and type words ends the street.
  for (int i = 0; i + 1 < n; ++i) {
    if (!IsWordClassOf(words[i].Class, {awStreetName, awStreetType})) continue;
    int j = i + 1;
    while (j < n && IsWordClassOf(words[j].Class, {awStreetName, awStreetType})) ++j;
    if (j < n && words[j].Class == awNumber) {
      words[j].Class = awStreetName;
      end = j;
      // The type word becomes part of the name, so "123 HIGHWAY 23" gives the STREETNAME "HIGHWAY
      // 23" and no STREETTYPE.
      for (int k = 0; k < j; ++k) {
        if (words[k].Class == awStreetType) asTyped(words[k]);
      }
    }
    // Only the first run is looked at. In "123 MAIN ST N 4", with N listed as a quadrant, N stops
    // the run, so ST remains the type and the 4 is left for the unit step below.
    break;
  }
  // A number after the street, when the line has a house number, is the unit.
  if (end >= 0 && std::any_of(words.begin(), words.begin() + end, [](const TWord& w) { return w.Class == awNumber; })) {
    // For "123 HIGHWAY 23 4" the street ends at 23 and the 4 becomes the unit "#4". The search
    // stops at a unit or route word, since AssembleStreet lets those claim the numbers after them.
    for (int j = end + 1; j < n && !IsWordClassOf(words[j].Class, {awUnitDesignator, awRoute}); ++j) {
      if (words[j].Class == awNumber) {
        words[j].Class = awUnitDesignator;
        words[j].Display = "#" + words[j].Typed;
        break;
      }
    }
  }
}

bool TAddressParser::ApplyException(std::vector<TWord>& words, int& end) {
  const size_t n = words.size();
  size_t start = 0;
  if (n > 0 && words[0].Class == awNumber) start = (n > 1 && words[1].Class == awFraction) ? 2 : 1;
  size_t stopA = start;
  while (stopA < n && !IsWordClassOf(words[stopA].Class, {awUnitDesignator, awRoute})) ++stopA;
  const auto textOf = [&words](size_t from, size_t to) {
    std::string text;
    for (size_t i = from; i < to; ++i) AppendWord(text, words[i].Typed);
    return UpperCase(text);
  };
  // Both texts start after the house number and fraction. For "123 N MAIN ST APT 5" the full text
  // "N MAIN ST APT 5" is tried first and then "N MAIN ST", so an exception that includes the unit
  // wins over the plain street.
  const std::string textA = textOf(start, stopA), textB = textOf(start, n);
  size_t matchedEnd = n;
  const TAdrsException* found = FAdrsExceptions.Find(textB);
  if (found == nullptr && textA != textB) {
    found = FAdrsExceptions.Find(textA);
    matchedEnd = stopA;
  }
  if (found == nullptr) return false;
  const std::pair<const char*, const std::string*> parts[] = {{"QUADRANT", &found->Quadrant},
                                                              {"DIRECTION", &found->StreetDir},
                                                              {"STREETNAME", &found->StreetName},
                                                              {"STREETTYPE", &found->StreetType}};
  for (const auto& [name, value] : parts) {
    if (!value->empty()) AddLine(name, *value);
  }
  // Only the matched words go. If "N MAIN ST" matched, "123 APT 5" remains and end is 0, so the
  // caller goes on at APT.
  words.erase(words.begin() + static_cast<std::ptrdiff_t>(start),
              words.begin() + static_cast<std::ptrdiff_t>(matchedEnd));
  end = static_cast<int>(start) - 1;
  return true;
}

void TAddressParser::AssembleStreet(std::vector<TWord>& words) {
  const size_t n = words.size();
  std::string number, streetName, direction, poBox, unit, route;
  bool hasNumber = false, hasDirection = false;
  for (size_t i = 0; i < n; ++i) {
    TWord& word = words[i];
    // A case may change the class of a following word, and the change counts when the loop reaches
    // that word, so the words must be taken in order.
    TWord* next = i + 1 < n ? &words[i + 1] : nullptr;
    switch (word.Class) {
      case awStreetName:
        AppendWord(streetName, word.Display);
        break;
      case awBoxWord:
        // The box number follows; the word itself shows nothing.
        if (next != nullptr && next->Class != awBoxWord) next->Class = awBoxNumber;
        break;
      case awDirection:
        if (hasDirection) {
          AppendWord(streetName, word.Display);
        } else {
          direction = word.Display;
          hasDirection = true;
        }
        break;
      case awQuadrant:
        AddLine("QUADRANT", word.Display);
        break;
      case awUnitDesignator: {
        std::string display = word.Display;
        // A leading "*" is a mark that is not shown: such a designator claims at most a number
        // right after it. One starting with "#" already holds its number and claims nothing. Any
        // other takes the rest of the line, so "APT 5 B" stays together.
        if (display.starts_with('*')) {
          display.erase(0, 1);
          if (next != nullptr && next->Class == awNumber) next->Class = awUnitNumber;
        } else if (!display.starts_with('#')) {
          for (size_t k = i + 1; k < n; ++k) words[k].Class = awUnitNumber;
        }
        AppendWord(unit, display);
        break;
      }
      case awStreetType:
        if (!IsBlankAddressText(streetName)) {
          // FindStreetEnd leaves at most one type word in a line, so a STREETTYPE already present
          // comes from an exception or an earlier line. The old type moves into the name and the
          // new one takes its place.
          const int typeLine = Output().IndexOfName("STREETTYPE");
          if (typeLine >= 0) {
            AppendWord(streetName, Output().ValueFromIndex(typeLine));
            Output().SetString(typeLine, "STREETTYPE=" + word.Display);
          } else {
            AddLine("STREETTYPE", word.Display);
          }
        } else {
          // With no name before it, the type word is itself the name, shown as typed.
          streetName = word.Typed;
        }
        break;
      case awNumber:
        if (hasNumber) {
          AppendWord(streetName, word.Display);
        } else {
          number = word.Display;
          hasNumber = true;
        }
        break;
      case awBoxNumber:
        AppendWord(poBox, word.Display);
        break;
      case awUnitNumber:
        AppendWord(unit, word.Display);
        break;
      case awFraction:
        AddLine("FRACTIONAL", word.Display);
        break;
      case awRoute:
        // The route class passes from word to word. With RR listed as a route, "RR 2 BOX 15" gives
        // the route "RR 2", stops at the box word, and leaves 15 as the POBOX.
        AppendWord(route, word.Display);
        if (next != nullptr && IsWordClassOf(next->Class, {awStreetName, awNumber, awUnitNumber}))
          next->Class = awRoute;
        break;
      default:
        break;
    }
  }

  if (!IsBlankAddressText(number)) AddLine("STREETNBR", number);
  if (!IsBlankAddressText(streetName)) AddLine("STREETNAME", Trim(streetName));
  if (!IsBlankAddressText(direction)) AddLine("DIRECTION", direction);
  if (!IsBlankAddressText(poBox)) AddLine("POBOX", poBox);
  if (!IsBlankAddressText(route)) {
    // This looks at the whole output, including the name just added and those of earlier lines. A
    // route serves as the street name only when there is none; otherwise it joins the unit, which
    // is why UNITNBR is written last.
    if (HasLine("STREETNAME")) {
      AppendWord(unit, route);
    } else {
      AddLine("STREETNAME", route);
    }
  }
  if (!IsBlankAddressText(unit)) AddLine("UNITNBR", unit);
}
