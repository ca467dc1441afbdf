/*
 * Grows comma lists and SQL conditions in a text the caller holds. An empty text means that
 * nothing has been added yet, and then no separator is written.
 */
#include "ground/values/qor_strings_clauses.h"

#include "ground/values/qor_strings_message.h"
#include "ground/values/text_basics.h"

void CommaAdd(std::string& text, std::string_view item) {
  if (!text.empty()) text += ',';
  text += item;
}

void SeparatorConcat(std::string& text, std::string_view item, std::string_view separator) {
  if (!text.empty() && !item.empty()) text += separator;
  text += item;
}

void SeparatorAdd(std::string& text, std::string_view item, std::string_view separator, std::string_view prefix,
                  std::string_view suffix) {
  if (text.empty()) {
    text = item;
    return;
  }
  // The suffix comes after the new item, so a bracket around the old text is closed by the
  // separator: "a or b" with item "c", prefix "(" and separator ") or " gives "(a or b) or c".
  std::string clause(prefix);
  clause += text;
  clause += separator;
  clause += item;
  clause += suffix;
  text = std::move(clause);
}

void SeparatorAddAND(std::string& text, std::string_view condition) {
  // SeparatorAdd does not skip empty items; without this test the clause could end in " and ".
  if (Trim(condition).empty()) return;
  SeparatorAdd(text, condition, " and ");
}

void SeparatorAddFmt(std::string& text, std::string_view item, std::string_view pattern, std::string_view separator) {
  if (Trim(item).empty()) return;
  if (!text.empty()) text += separator;
  text += FormatStringMessage(pattern, {std::string(item)});
}
