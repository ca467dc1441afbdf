/*
 * Holds a form's parameters in a string list. Both ways of building one go through FromPairs, and
 * the members pass straight on to list_, so the rules for names and indexes are those of that
 * list.
 */
#include "ground/values/qor_params.h"

namespace {

template <class Pairs>
QORStringParams FromPairs(const Pairs& pairs) {
  auto params = std::make_shared<TQORStringParamList>();
  auto it = pairs.begin();
  // left counts the unread elements, so the iterator never passes the end: 5 elements give rounds
  // at 5 and 3, and the last name, without a value, stays unread.
  for (size_t left = pairs.size(); left >= 2; left -= 2) {
    const std::string_view name = *it++;
    const std::string_view value = *it++;
    // A name given twice keeps its later value, and an empty value removes the pair added before
    // it.
    params->SetValue(name, value);
  }
  return params;
}

}  // namespace

QORStringParams TQORStringParamList::CreateAsInterface(std::initializer_list<std::string_view> pairs) {
  return FromPairs(pairs);
}

QORStringParams TQORStringParamList::CreateAsInterface(const std::vector<std::string>& pairs) {
  return FromPairs(pairs);
}

int TQORStringParamList::GetCount() {
  return list_.Count();
}

std::string TQORStringParamList::GetName(int index) {
  return list_.Names(index);
}

std::string TQORStringParamList::GetValue(std::string_view name) {
  return list_.Values(name);
}

void TQORStringParamList::SetValue(std::string_view name, std::string_view value) {
  list_.SetValue(name, value);
}

std::string TQORStringParamList::GetValueFromIndex(int index) {
  return list_.ValueFromIndex(index);
}

void TQORStringParamList::SetValueFromIndex(int index, std::string_view value) {
  list_.SetValueFromIndex(index, value);
}

QORStringParams QORParams(std::initializer_list<std::string_view> pairs) {
  return TQORStringParamList::CreateAsInterface(pairs);
}

QORStringParams QORParams(const std::vector<std::string>& pairs) {
  return TQORStringParamList::CreateAsInterface(pairs);
}
