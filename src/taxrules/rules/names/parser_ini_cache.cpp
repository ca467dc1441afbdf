/*
 * Owns the single process-wide cache: InitializeINIFilename creates it, ParserINICache lends it
 * and FreeParserINICache destroys it.
 */
#include "taxrules/rules/names/parser_ini_cache.h"

#include <memory>
#include <utility>

#include "foundation/services/metadata/metadata_services.h"

namespace {

std::unique_ptr<TParserINICache> gParserINICache;

}  // namespace

TParserINICache::TParserINICache(const std::string& fileName) {
  // The lists come back in the order of these names, so the indexes 0 to 8 below must change
  // together with them.
  std::vector<TParserWordList> lists =
      ReadParserWordLists(fileName, {"StreetTypeMappings", "States", "SecUnit", "Title", "Suffix", "BusinessWords",
                                     "LastNameSuffixes", "ProperCase", "ProperCase2"});
  FStreetTypeMappings = std::move(lists[0]);
  FStates = std::move(lists[1]);
  FSecUnit = std::move(lists[2]);
  FTitle = std::move(lists[3]);
  FSuffix = std::move(lists[4]);
  FBusinessWords = std::move(lists[5]);
  FLastNameSuffixes = std::move(lists[6]);
  FProperCase = std::move(lists[7]);
  FProperCase2 = std::move(lists[8]);
}

void InitializeINIFilename(const std::string& fileName) {
  // The old cache goes first, so a failed construction leaves no cache rather than the previous
  // one.
  gParserINICache.reset();
  gParserINICache = std::make_unique<TParserINICache>(fileName);
  if (SuiteINIOptionsService) gParserINICache->LoadExceptions(SuiteINIOptionsService->GetINI());
}

TParserINICache* ParserINICache() {
  return gParserINICache.get();
}

void FreeParserINICache() {
  gParserINICache.reset();
}
