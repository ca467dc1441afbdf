#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "taxrules/rules/names/parser_word_list.h"
#include "taxrules/rules/names/proper_case.h"
#include "taxrules/rules/names/qor_parser.h"

class TAdrsExceptions;
class TParserINICache;
class TStringList;

// Turns the lines of a mailing address into NAME=value parts: "STREETNBR",
// "FRACTIONAL", "DIRECTION", "STREETNAME", "STREETTYPE", "QUADRANT", "POBOX",
// "UNITNBR", "CITY", "STATE", "ZIPCODE" and "COUNTRY". Lines are added as
// they are found, so their order varies; of two lines of one name a reader
// takes the first.
class TAddressParser : public TQorParser {
 public:
  explicit TAddressParser(const TParserINICache& cache);

  // Clears output and fills it with the parts of the lines.
  void SplitStrings(const TStringList& lines, TStringList& output);
  // The same over the lines an address memo holds.
  void SplitAddress(const TStringList& memoLines, TStringList& output) { SplitStrings(memoLines, output); }

  // The two steps of SplitStrings, writing to its output (they raise
  // EAssertionFailed outside it).
  // The line unchanged when it holds no city, state or code; else adds
  // "ZIPCODE", "CITY", "STATE" and "COUNTRY" and answers the empty text.
  std::string GetCityStateZip(const std::string& line);
  // Adds the street parts of the line and answers the empty text (an empty
  // line is answered as it is).
  std::string GetAddress(const std::string& line);

  // The line without its post-office-box words (each kept field followed by a blank).
  std::string RemovePOBox(std::string_view line) const;

  // Whether text matches pattern: digits give a count, then "A" takes letters
  // A-Z, "N" digits, "Z" both (count 0: one or more, or nothing at the end);
  // "..." is a literal compared without regard to case.
  static bool PatternStr(std::string_view text, std::string_view pattern);
  // Trimmed, with each run of blanks reduced to one.
  static std::string TrimStr(std::string_view text);
  // Field n (from 1; negative from the end) of text split at separator; empty outside.
  static std::string FieldStr(std::string_view text, char separator, int n);
  // The number of fields of text split at separator; 0 for an empty text.
  static int StrCount(std::string_view text, char separator);
  // Each character of from in text becomes the character at the same place in to.
  static std::string ConvertStr(std::string_view text, std::string_view from, std::string_view to);
  // "#" and "-" become blanks, then TrimStr.
  static std::string HashHyphenStrip(std::string_view text);

  unsigned char CaseMode = pcmUpper;
  bool StripPunctuation = false;

 private:
  struct TWord;
  class TOutputScope;

  // The "SecUnit" entry of a word with one trailing "#" dropped.
  const TParserWordList::TEntry* FindSecUnit(std::string_view word) const;
  bool IsState(std::string_view word) const;
  TStringList& Output() const;
  bool HasLine(std::string_view name) const;
  void AddLine(std::string_view name, std::string_view value);
  // Step by step through the words of one street line (GetAddress).
  void ClassifyWords(std::vector<TWord>& words, bool noNumber) const;
  void FindStreetEnd(std::vector<TWord>& words, int& end) const;
  // Whether an address exception replaced the street words.
  bool ApplyException(std::vector<TWord>& words, int& end);
  void AssembleStreet(std::vector<TWord>& words);

  const TParserWordList& FStreetTypeMappings;
  const TParserWordList& FStates;
  const TParserWordList& FSecUnit;
  const TAdrsExceptions& FAdrsExceptions;
  TProperCase FProperCase;
  TStringList* FOutput = nullptr;
};
