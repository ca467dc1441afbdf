/*
 * Re-cases a text by upper-casing each word, letting two prefix lists restore their own spellings
 * and falling back to a plain capital when neither applies. Comparisons are case-sensitive against
 * upper-cased keys, which is why each word is upper-cased first.
 */
#include "taxrules/rules/names/proper_case.h"

#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "taxrules/rules/names/qor_parser.h"

namespace {

// The first character upper-cased, the rest lower-cased, after the prefix.
std::string ProperCaseAfter(std::string_view prefix, std::string_view word) {
  std::string result(prefix);
  if (word.empty()) return result;
  result += Latin1Upper(word.front());
  result += Latin1LowerCase(word.substr(1));
  return result;
}

// Step 1 of a word: the first "ProperCase" prefix (or the "%" rule) that applies.
bool ApplyProperCasePrefix(const TParserWordList& prefixes, std::string& word) {
  // The first matching entry ends the search, so a longer prefix must stand in the list before a
  // shorter one that begins it.
  for (const TParserWordList::TEntry& entry : prefixes.Entries()) {
    const std::string& key = entry.Key;
    if (word.size() >= key.size() && word.compare(0, key.size(), UpperCase(key)) == 0) {
      word = word.size() == key.size() ? key : ProperCaseAfter(key, std::string_view(word).substr(key.size()));
      return true;
    }
    if (!word.empty() && word.front() == '%') {
      word = ProperCaseAfter("%", std::string_view(word).substr(1));
      return true;
    }
  }
  return false;
}

}  // namespace

TProperCase::TProperCase(const TParserINICache& cache)
    : FProperCase(cache.ProperCase()), FProperCase2(cache.ProperCase2()) {}

void TProperCase::ProperCase(std::string& text) const {
  std::string result;
  for (const std::string& typed : SplitAtBlanks(text)) {
    std::string word = UpperCase(typed);
    bool found = ApplyProperCasePrefix(FProperCase, word);
    // A match does not end this loop. Each replacement lower-cases the rest, so later keys can
    // match only letters still in upper case; with the key LLC, "LLCS" becomes "LLCs".
    for (const TParserWordList::TEntry& entry : FProperCase2.Entries()) {
      const std::string& key = entry.Key;
      if (word.size() >= key.size() && word.compare(0, key.size(), UpperCase(key)) == 0) {
        word = key + Latin1LowerCase(std::string_view(word).substr(key.size()));
        found = true;
      }
    }
    // Skipped after a match, because it would turn LLC into "Llc".
    if (!found && !word.empty()) word = ProperCaseAfter({}, word);
    if (!result.empty()) result += ' ';
    result += word;
  }
  text = result;
}
