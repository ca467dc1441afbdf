/*
 * Strips from the end only; an all-blank text becomes empty.
 */
#include "importexport/rules/engine/import_texts.h"

#include "ground/values/text_basics.h"

std::string RightTrimmed(std::string text) {
  while (!text.empty() && IsBlankOrControl(text.back())) text.pop_back();
  return text;
}
