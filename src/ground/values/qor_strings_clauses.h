#pragma once

#include <string>
#include <string_view>

// Building comma lists and SQL clauses piece by piece.

// text + "," + item, or item alone when text is empty; an empty item still
// adds the comma.
void CommaAdd(std::string& text, std::string_view item);
// Appends item, with separator in between only when both are non-empty.
void SeparatorConcat(std::string& text, std::string_view item, std::string_view separator);
// Text becomes item when empty, otherwise prefix + text + separator + item +
// suffix: the clause so far is wrapped, as in "(a or b) or c".
void SeparatorAdd(std::string& text, std::string_view item, std::string_view separator, std::string_view prefix = {},
                  std::string_view suffix = {});
// Adds a condition with " and "; a blank condition adds nothing.
void SeparatorAddAND(std::string& text, std::string_view condition);
// Appends pattern with item as insert %1, after separator when text is not
// empty; a blank item adds nothing.
void SeparatorAddFmt(std::string& text, std::string_view item, std::string_view pattern, std::string_view separator);
