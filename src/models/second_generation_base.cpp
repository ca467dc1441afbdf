/*
 * Keeps one program-wide source for the user and time defaults of new rows, and falls back
 * separately for each value the installed source leaves empty.
 */
#include "models/second_generation_base.h"

#include <utility>

#include "foundation/files/local_clock.h"

namespace {

TRowDefaultsSource& InstalledSource() {
  // Built on first use, so it is ready even when called during static initialisation.
  static TRowDefaultsSource source;
  return source;
}

}  // namespace

void SetRowDefaultsSource(TRowDefaultsSource source) {
  InstalledSource() = std::move(source);
}

std::string DefaultCurrentUser() {
  const TRowDefaultsSource& source = InstalledSource();
  return source.CurrentUser ? source.CurrentUser() : std::string();
}

TDateTime DefaultNow() {
  const TRowDefaultsSource& source = InstalledSource();
  return source.Now ? source.Now() : foundation_clock::LocalNow();
}

void AppendMessageLines(TStringList& messages, const TStringList& lines) {
  for (int line = 0; line < lines.Count(); ++line) messages.AddObject(lines[line], lines.Objects(line));
}
