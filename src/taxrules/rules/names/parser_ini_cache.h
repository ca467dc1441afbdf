#pragma once

#include <string>

#include "taxrules/rules/names/address_exceptions.h"
#include "taxrules/rules/names/parser_word_list.h"

class TCustomIniFile;

// The word lists of the name and address parsers, read once from the parser
// ini file, and the address exceptions. One instance serves the process;
// parsers keep references into it, so they are made after start-up and never
// across a re-initialisation.
class TParserINICache {
 public:
  // Reads the sections "StreetTypeMappings", "States", "SecUnit", "Title",
  // "Suffix", "BusinessWords", "LastNameSuffixes", "ProperCase" and
  // "ProperCase2"; a missing file or section gives an empty list.
  explicit TParserINICache(const std::string& fileName);
  TParserINICache(const TParserINICache&) = delete;
  TParserINICache& operator=(const TParserINICache&) = delete;

  // Replaces the exceptions with section "AdrsExceptions" of the options.
  void LoadExceptions(TCustomIniFile& options) { FAdrsExceptions.Load(options); }

  const TParserWordList& StreetTypeMappings() const { return FStreetTypeMappings; }
  const TParserWordList& States() const { return FStates; }
  const TParserWordList& SecUnit() const { return FSecUnit; }
  const TParserWordList& Title() const { return FTitle; }
  const TParserWordList& Suffix() const { return FSuffix; }
  const TParserWordList& BusinessWords() const { return FBusinessWords; }
  const TParserWordList& LastNameSuffixes() const { return FLastNameSuffixes; }
  const TParserWordList& ProperCase() const { return FProperCase; }
  const TParserWordList& ProperCase2() const { return FProperCase2; }
  TAdrsExceptions& AdrsExceptions() { return FAdrsExceptions; }
  const TAdrsExceptions& AdrsExceptions() const { return FAdrsExceptions; }

 private:
  TParserWordList FStreetTypeMappings, FStates, FSecUnit, FTitle, FSuffix, FBusinessWords, FLastNameSuffixes,
      FProperCase, FProperCase2;
  TAdrsExceptions FAdrsExceptions;
};

// Replaces the process's cache with one read from the file, then loads the
// address exceptions from the suite-wide options (when that service exists).
void InitializeINIFilename(const std::string& fileName);
// The process's cache; nullptr before InitializeINIFilename.
TParserINICache* ParserINICache();
// Frees the process's cache (the program's end; tests between fixtures).
void FreeParserINICache();
