/*
 * Keeps lines of text with attached objects in a vector, in insertion order or, when sorted, in
 * key order. Both additions and sorting rely on KeyLess for position, while searches and duplicate
 * checks use SameKey; the case setting governs both. Indexed access goes through LineAt, which
 * raises EStringListError outside the list. The name=value methods store nothing extra: they split
 * and rebuild the line text at its first separator on every call.
 */
#include "ground/values/string_list.h"

#include <algorithm>

#include "ground/values/text_basics.h"

namespace {

constexpr char NameValueSeparator = '=';

}  // namespace

std::string ListIndexOutOfBounds(int index) {
  return "List index out of bounds (" + std::to_string(index) + ")";
}

TStringList::TStringList(std::initializer_list<std::string_view> lines) {
  lines_.reserve(lines.size());
  for (std::string_view line : lines) lines_.push_back(Line{std::string(line), {}});
}

const TStringList::Line& TStringList::LineAt(int index) const {
  if (index < 0 || index >= Count()) throw EStringListError(ListIndexOutOfBounds(index));
  return lines_[static_cast<size_t>(index)];
}

TStringList::Line& TStringList::LineAt(int index) {
  // Reuses the bounds check of the const overload. Casting const away is valid because this
  // overload is called only on a non-const list.
  return const_cast<Line&>(static_cast<const TStringList&>(*this).LineAt(index));
}

bool TStringList::SameKey(std::string_view a, std::string_view b) const {
  return caseSensitive_ ? a == b : SameText(a, b);
}

// Must agree with SameKey about which texts are equal, because AddObject finds the place with this
// order and then tests for a duplicate with SameKey.
bool TStringList::KeyLess(std::string_view a, std::string_view b) const {
  if (caseSensitive_) return a < b;
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Latin1Upper(x) < Latin1Upper(y); });
}

void TStringList::Sort() {
  // A stable sort keeps lines with equal keys, such as "b" and "B" when case is ignored, in their
  // earlier relative order.
  std::stable_sort(lines_.begin(), lines_.end(),
                   [this](const Line& a, const Line& b) { return KeyLess(a.text, b.text); });
}

void TStringList::SetSorted(bool value) {
  // Sorting happens only on the change from unsorted to sorted. Duplicates already in the list
  // stay, and switching sorting off leaves the lines where they are.
  if (value && !sorted_) Sort();
  sorted_ = value;
}

void TStringList::SetCaseSensitive(bool value) {
  caseSensitive_ = value;
  // The case setting changes the order itself, and the binary search in AddObject needs lines
  // ordered by the current rule.
  if (sorted_) Sort();
}

void TStringList::SetCapacity(int value) {
  // Values at or below the line count are ignored, so this never drops lines.
  if (value > Count()) lines_.reserve(static_cast<size_t>(value));
}

const std::string& TStringList::Strings(int index) const {
  return LineAt(index).text;
}

void TStringList::SetString(int index, std::string text) {
  // New text could break the sort order, so this is refused even before the index is checked.
  if (sorted_) throw EStringListError("Operation not allowed on sorted list");
  LineAt(index).text = std::move(text);
}

const std::any& TStringList::Objects(int index) const {
  return LineAt(index).object;
}

// Allowed on a sorted list too, since objects play no part in the order.
void TStringList::SetObject(int index, std::any object) {
  LineAt(index).object = std::move(object);
}

int TStringList::Add(std::string text) {
  return AddObject(std::move(text), {});
}

int TStringList::AddObject(std::string text, std::any object) {
  if (!sorted_) {
    lines_.push_back(Line{std::move(text), std::move(object)});
    return Count() - 1;
  }
  // After every line that sorts before or equal to the new one.
  const auto place = std::upper_bound(lines_.begin(), lines_.end(), text,
                                      [this](const std::string& t, const Line& line) { return KeyLess(t, line.text); });
  // The search stops just past any equal lines, so looking at the one before is enough. Adding "b"
  // to "a", "B", "c" gives place 2 and finds "B": dupIgnore answers 1 and drops the new object,
  // while dupAccept inserts at 2.
  if (place != lines_.begin() && SameKey(std::prev(place)->text, text)) {
    if (duplicates_ == dupIgnore) return static_cast<int>(std::prev(place) - lines_.begin());
    if (duplicates_ == dupError) throw EStringListError("String list does not allow duplicates");
  }
  // Inserting can move the storage, so the index is taken from the returned iterator and not from
  // place.
  const auto inserted = lines_.insert(place, Line{std::move(text), std::move(object)});
  return static_cast<int>(inserted - lines_.begin());
}

void TStringList::Delete(int index) {
  // Called only for its bounds check, since erase itself checks nothing.
  LineAt(index);
  lines_.erase(lines_.begin() + index);
}

int TStringList::IndexOf(std::string_view text) const {
  // Scans from the front even when the list is sorted, which gives the first match in either mode.
  for (int i = 0; i < Count(); ++i)
    if (SameKey(lines_[static_cast<size_t>(i)].text, text)) return i;
  return -1;
}

std::string TStringList::Names(int index) const {
  const std::string& text = Strings(index);
  const size_t separator = text.find(NameValueSeparator);
  // Only the first separator counts: "a=b=c" has the name "a" and the value "b=c".
  return separator == std::string::npos ? std::string() : text.substr(0, separator);
}

std::string TStringList::ValueFromIndex(int index) const {
  const std::string& text = Strings(index);
  const size_t separator = text.find(NameValueSeparator);
  return separator == std::string::npos ? std::string() : text.substr(separator + 1);
}

void TStringList::SetValueFromIndex(int index, std::string_view value) {
  if (value.empty()) {
    Delete(index);
    return;
  }
  // Goes through SetString, so a sorted list raises an error here, although deleting by an empty
  // value works there.
  SetString(index, Names(index) + NameValueSeparator + std::string(value));
}

int TStringList::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& text = lines_[static_cast<size_t>(i)].text;
    const size_t separator = text.find(NameValueSeparator);
    // Lines without a separator are skipped, so an empty name matches only a line that begins with
    // "=".
    if (separator != std::string::npos && SameKey(std::string_view(text).substr(0, separator), name)) return i;
  }
  return -1;
}

std::string TStringList::Values(std::string_view name) const {
  const int index = IndexOfName(name);
  return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStringList::SetValue(std::string_view name, std::string_view value) {
  int index = IndexOfName(name);
  if (value.empty()) {
    if (index >= 0) Delete(index);
    return;
  }
  // A new pair goes through Add and lands in sorted position if the list is sorted. An existing
  // one goes through SetString, which keeps the line's object but raises an error on a sorted
  // list.
  std::string line = std::string(name) + NameValueSeparator + std::string(value);
  if (index < 0)
    Add(std::move(line));
  else
    SetString(index, std::move(line));
}

std::vector<std::string> TStringList::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(lines_.size());
  for (const Line& line : lines_) texts.push_back(line.text);
  return texts;
}

std::string TStringList::Text() const {
  std::string result;
  for (const Line& line : lines_) {
    result += line.text;
    result += "\r\n";
  }
  return result;
}

void TStringList::SetText(std::string_view text) {
  // The text must not be a view into this list's own lines, which are destroyed here. Lines are
  // then added by the list's usual rules, so a sorted list reorders them and applies its duplicate
  // setting.
  Clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    Add(std::string(text.substr(start, end - start)));
    start = end;
    // Takes CR LF as one break, so "a\r\n\r\nb" gives "a", an empty line and "b". LF followed by
    // CR counts as two breaks.
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
}
