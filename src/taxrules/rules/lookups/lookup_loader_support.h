#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "data/storage/storage_access.h"

class TStorage;
class TStringList;

// What the loaders share: the storage, the open-database test
// (TaxDatabaseOpen), list emptying and the two-column display texts.

// Every row of a first page.
inline constexpr int32_t LoaderEveryRow = 2147483647;

// Empties every list given.
void ClearLoaderLists(std::initializer_list<TStringList*> lists);
// Appends the text to the list when the list is given.
void AddToList(TStringList* list, const std::string& text);

// The code and separator cut to codeWidth, then the text, the whole cut to
// totalWidth.
std::string CodeColumnText(const std::string& code, const std::string& separator, std::size_t codeWidth,
                           const std::string& text, std::size_t totalWidth);
// The code, three blanks, the text: the loaders' usual display text.
inline std::string CodeAndText(const std::string& code, std::size_t codeWidth, const std::string& text,
                               std::size_t totalWidth) {
  return CodeColumnText(code, "   ", codeWidth, text, totalWidth);
}
// The first letter of a season, upper-cased, as an SQL text literal.
std::string SeasonLetterLiteral(const std::string& season);
