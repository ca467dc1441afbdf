#pragma once

#include <string>

class TParserINICache;
class TParserWordList;

// Re-cases text word by word with the "ProperCase" and "ProperCase2" lists
// of the parser ini cache.
class TProperCase {
 public:
  explicit TProperCase(const TParserINICache& cache);

  // Each word: a "ProperCase" prefix keeps its spelling and capitalises the
  // letter after it ("Mc": MCDONALD -> McDonald); a word beginning with "%"
  // capitalises its second character; then every matching "ProperCase2"
  // prefix keeps its spelling and lower-cases the rest (LLC stays LLC); any
  // other word gets a capital first letter. Words are joined by single blanks.
  void ProperCase(std::string& text) const;

 private:
  const TParserWordList& FProperCase;
  const TParserWordList& FProperCase2;
};
