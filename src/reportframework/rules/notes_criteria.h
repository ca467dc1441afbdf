#pragma once

#include <array>
#include <string>
#include <vector>

#include "ground/values/string_list.h"

// What the parcel-note page shows: the chosen note categories, up to four
// texts matched any or all, the creating user, the source applications and
// the alert and secured choices ('Y', 'N' or 'B' for both).
struct TNotesState {
  std::vector<std::string> Categories;
  bool MatchAll = false;
  std::array<std::string, 4> Texts;
  std::string CreatedBy;
  // WG, RZ, YB, JX.
  std::array<bool, 4> Apps{true, true, true, true};
  char Alert = 'B';
  char Secured = 'B';
};

// The source-application codes of the notes the page writes, in order.
inline constexpr std::array<const char*, 4> NoteSourceApps{"WG", "RZ", "YB", "JX"};

// The checked codes, each between quotes, joined by separator; empty when
// all four or none are checked.
std::string SourceAppsAre(const TNotesState& state, const std::string& separator, const std::string& quote);
// "NOTECATEGORIES_IN=", "NOTES_IN=", the alert and secured lines, "SOURCEAPPS_IN=".
void AddNotesLines(const TNotesState& state, TStringList& lines);
// The condition on the notes rows; empty when nothing restricts.
std::string NotesSQL(const TNotesState& state);
// One readable line per restriction, CR LF between them.
std::string NotesEnglish(const TNotesState& state);
