/*
 * Builds the three parsers over one shared cache and checks that it exists before lending a
 * reference, so a missing cache stops construction at the first member.
 */
#include "taxrules/rules/names/name_adrs_parsers.h"

#include "ground/values/assertion_failed.h"
#include "taxrules/rules/names/parser_ini_cache.h"

namespace {

const TParserINICache& StartedParserINICache() {
  const TParserINICache* cache = ParserINICache();
  if (cache == nullptr) throw EAssertionFailed("Parser filename not specified.");
  return *cache;
}

}  // namespace

TNameAdrsParsers::TNameAdrsParsers()
    : FFullNameParser(StartedParserINICache()),
      FAddressParser(StartedParserINICache()),
      FProperCase(StartedParserINICache()) {}
