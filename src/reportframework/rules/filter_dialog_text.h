#pragma once

#include <string>

#include "ground/values/string_list.h"

// The stored form of a filter dialog's settings: each NAME=VALUE line
// URL-encoded, joined by "&" (CKBTOPRINTER%3DFALSE&SORTBY1INCCOMBO%3DParcel+Number).
std::string EncodeFilterDialogText(const TStringList& criteria);
// The lines of a stored text; a bad "%" sequence raises EConvertError.
void DecodeFilterDialogText(const std::string& text, TStringList& criteria);
// The order lines of sort position `position` (1 to 4): UIORDERBYn and
// ORDERBYn, and for the first also UIORDERBY and ORDERBY.
void AddSortOrderLines(TStringList& lines, int position, const std::string& caption, const std::string& key);
