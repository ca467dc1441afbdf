#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ground/values/string_list.h"

// Cutting texts into string lists and joining lists into texts.

// Clears list and reads the items of text. Every character of delimiters is a
// delimiter. Blanks and control characters (codes 1 to 32) before an item
// and after a delimiter are skipped; an item is not trimmed otherwise. An
// item in double quotes may hold delimiters ("" inside stands for one quote)
// and is added without its quotes. A trailing delimiter adds no empty item.
void Split(std::string_view text, std::string_view delimiters, TStringList& list);
// The same loop with "," as the delimiter; a quoted field is kept with its
// quotes, and every field is trimmed.
void SplitCSV(std::string_view line, TStringList& list);
// Clears list and cuts line at each tab; no quoting, no trimming, and a
// trailing tab adds no empty field.
void SplitTSV(std::string_view line, TStringList& list);

// The items in order, each preceded by separator only when the result so far
// is not empty: leading empty items vanish, later ones still add a separator.
std::string Join(const TStringList& list, std::string_view separator);
// The items trimmed, blank ones skipped, joined by separator.
std::string StrArrayConcat(const std::vector<std::string>& items, std::string_view separator);

// Sets destination's value of every name of source to source's value, so that
// an empty value deletes the name; when source names something twice, its
// first line wins.
void MergeStrings(TStringList& destination, const TStringList& source);
// The trimmed values of the lines, blank ones skipped, joined by CR LF; the
// empty text for no list.
std::string ValuesAsText(const TStringList* list);
// The same for a text of name=value lines.
std::string ValuesAsText(std::string_view text);

void TrimStrings(TStringList& list);
// Lower-cases the letters A to Z of every item.
void LowerCase(TStringList& list);
// Replace applied to every item; no list is left alone.
void Replace(TStringList* list, std::string_view oldText, std::string_view newText);
// Keeps one item of every run of equal neighbours; an empty last item goes too.
void DeleteAdjacentDuplicates(TStringList& list);

// The URL-encoded lines joined by "&", by the rule of Join.
std::string URLJoin(const TStringList& list);
// Clears list and adds the URL-decoded items of text split at "&".
void URLSplit(std::string_view text, TStringList& list);
