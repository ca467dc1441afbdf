/*
 * Gives validators their verdict, clearing the message list first so that lines of an earlier
 * check do not linger.
 */
#include "data/dictionary/domain_checks.h"

#include <algorithm>

#include "ground/values/string_list.h"

bool AcceptDomainValue(TStringList* messages) {
  if (messages) messages->Clear();
  return true;
}

bool CheckAllowedValue(std::string_view value, std::span<const std::string_view> allowed, const std::string& caption,
                       TStringList* messages, const TCustomModel* model) {
  if (messages) messages->Clear();
  // With an empty list of allowed values nothing passes, not even an empty text.
  if (std::find(allowed.begin(), allowed.end(), value) != allowed.end()) return true;
  if (messages) {
    messages->AddObject("'" + std::string(value) + "' is not in the list of allowed " + caption + " values.", model);
  }
  return false;
}
