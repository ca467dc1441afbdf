/*
 * Small helpers that let the loaders pass optional lists without testing them and build display
 * texts of limited width.
 */
#include "taxrules/rules/lookups/lookup_loader_support.h"

#include "data/dictionary/sql_literals.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

void ClearLoaderLists(std::initializer_list<TStringList*> lists) {
  for (TStringList* list : lists)
    if (list) list->Clear();
}

void AddToList(TStringList* list, const std::string& text) {
  if (list) list->Add(text);
}

std::string CodeColumnText(const std::string& code, const std::string& separator, std::size_t codeWidth,
                           const std::string& text, std::size_t totalWidth) {
  // Nothing is padded: "AB" with three blanks and codeWidth 6 gives five characters, and the text
  // follows directly.
  return ((code + separator).substr(0, codeWidth) + text).substr(0, totalWidth);
}

std::string SeasonLetterLiteral(const std::string& season) {
  return QuotedSqlText(UpperCase(season.substr(0, 1)), 1);
}
