#pragma once

#include <string>
#include <string_view>
#include <vector>

class TQorStringHolder;

// True when the trimmed code is not empty and holds only the letters A to Z
// and a to z, digits and "_".
bool IsValidCode(std::string_view code);

// Removes every line of the holder whose name (Part "NAME") or value (Part
// "VALUE") equals Text exactly.
void DeleteFromStrHolder(TQorStringHolder& holder, std::string_view text, std::string_view part);

// Whether a group or right code belongs to the program AppCode: its first
// characters, as many as AppCode has, lower-cased, equal it.
bool BelongsToApp(std::string_view code, std::string_view appCode);

// The width that makes the last of a list view's columns fill the view: the
// view's width less the other columns' widths, less 21 pixels when a
// vertical scroll bar shows (the rows do not all fit) and 4 otherwise. The
// screens apply it through AdjustListViewColumnWidths (ui/controls).
int LastColumnFillWidth(int viewWidth, const std::vector<int>& columnWidths, bool scrollBarShown);
