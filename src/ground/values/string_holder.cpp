/*
 * Replaces a holder's lines and objects with copies from another list.
 */
#include "ground/values/string_holder.h"

void TQorStringHolder::SetStrings(const TStringList& source) {
  // Without this check, clearing would empty the source before it is copied.
  if (&source == &strings_) return;
  strings_.Clear();
  for (int i = 0; i < source.Count(); ++i) strings_.AddObject(source[i], source.Objects(i));
}
