/*
 * Helps look-up loaders fill string lists and build their texts. Null lists are skipped, so a
 * caller can leave out lists it does not want.
 */
#include "taxrules/lookups/lookup_loader_support.h"

#include "data/sql_literals.h"
#include "foundation/values/string_list.h"
#include "foundation/values/text_basics.h"
#include "storage/storage.h"
#include "storage/storage_access.h"

void ClearLoaderLists(std::initializer_list<TStringList*> lists) {
  for (TStringList* list : lists)
    if (list) list->Clear();
}

void AddToList(TStringList* list, const std::string& text) {
  if (list) list->Add(text);
}

// The code column lines up only when code plus separator reaches codeWidth. Code "A12", five
// spaces, width 6, text "Farm" and total width 8 give "A12   Fa".
std::string CodeColumnText(const std::string& code, const std::string& separator, std::size_t codeWidth,
                           const std::string& text, std::size_t totalWidth) {
  return ((code + separator).substr(0, codeWidth) + text).substr(0, totalWidth);
}

// An empty season gives an empty literal text here, as substr(0, 1) accepts an empty string.
std::string SeasonLetterLiteral(const std::string& season) {
  return QuotedSqlText(UpperCase(season.substr(0, 1)), 1);
}
