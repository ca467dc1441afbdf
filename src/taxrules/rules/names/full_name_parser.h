#pragma once

#include <string>
#include <string_view>

#include "taxrules/rules/names/proper_case.h"
#include "taxrules/rules/names/qor_parser.h"

class TParserINICache;
class TParserWordList;
class TStringList;

// Splits a full name into title, first, middle and last name and suffix with
// the word lists "Title", "Suffix", "BusinessWords" and "LastNameSuffixes".
class TFullNameParser : public TQorParser {
 public:
  explicit TFullNameParser(const TParserINICache& cache);

  // Clears lines and writes "TITLE=", "FIRSTNAME=", "MIDDLENAME=",
  // "LASTNAME=" and "SUFFIX=" with the parts, in that order.
  void SplitFullName(std::string_view fullName, TStringList& lines) const;

  // Whether the word, without "." and blanks, is a key of the list (any case).
  bool IsTitle(std::string_view word) const;
  bool IsSuffix(std::string_view word) const;
  bool IsBusiness(std::string_view word) const;
  bool IsLastNameSuffix(std::string_view word) const;

  void SetAssumeLastNameFirst(bool value) { FAssumeLastNameFirst = value; }
  bool GetAssumeLastNameFirst() const { return FAssumeLastNameFirst; }

  unsigned char CaseMode = pcmUpper;
  bool StripPunctuation = false;

 private:
  struct TNameParts;
  void ParseParts(std::string_view fullName, TNameParts& parts) const;

  const TParserWordList& FTitle;
  const TParserWordList& FSuffix;
  const TParserWordList& FBusinessWords;
  const TParserWordList& FLastNameSuffixes;
  TProperCase FProperCase;
  bool FAssumeLastNameFirst = false;
};
