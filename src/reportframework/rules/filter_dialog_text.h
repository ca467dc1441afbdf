#pragma once

#include <string>

#include "ground/values/string_list.h"

// The stored form of a filter dialog's settings: each NAME=VALUE line
// URL-encoded, joined by "&" (CKBTOPRINTER%3DFALSE&SORTBY1INCCOMBO%3DParcel+Number).
std::string EncodeFilterDialogText(const TStringList& criteria);
// The lines of a stored text; a bad "%" sequence raises EConvertError.
void DecodeFilterDialogText(const std::string& text, TStringList& criteria);
