/*
 * Cuts texts into string lists and joins lists into texts. Split and SplitCSV share ReadItems,
 * which drives an ItemReader: skip blanks, let the caller's function take one item, step over one
 * delimiter, and so on to the end. SplitTSV has its own loop because there blanks and quotes are
 * plain text. Of the two ways of joining, JoinItems keeps empty items once there is some text,
 * while StrArrayConcat drops blank ones.
 */
#include "ground/values/qor_strings_lists.h"

#include <algorithm>

#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_strings_url.h"
#include "ground/values/text_basics.h"

namespace {

// Characters 1 to 32 are skipped between items; a character 0 is text.
bool IsSkippedBetweenItems(char ch) {
  return ch != '\0' && IsBlankOrControl(ch);
}

// A cursor over a text it does not own; text and delimiters must outlive it. position_ only moves
// forward, and the pieces returned are views into the text.
class ItemReader {
 public:
  ItemReader(std::string_view text, std::string_view delimiters) : text_(text), delimiters_(delimiters) {}

  bool AtEnd() const { return position_ >= text_.size(); }
  bool AtQuote() const { return !AtEnd() && text_[position_] == '"'; }

  void SkipBlanks() {
    while (!AtEnd() && IsSkippedBetweenItems(text_[position_])) ++position_;
  }

  // Skips the blanks after an item and one delimiter with the blanks after it.
  void SkipPastDelimiter() {
    // A delimiter that is itself a blank is already passed over here, so "a  b" cut at " " gives
    // two items and no empty one between them.
    SkipBlanks();
    if (!AtEnd() && IsDelimiter(text_[position_])) {
      ++position_;
      SkipBlanks();
    }
  }

  // The characters up to the next delimiter or the end.
  std::string_view ReadPlain() {
    const size_t start = position_;
    while (!AtEnd() && !IsDelimiter(text_[position_])) ++position_;
    return text_.substr(start, position_ - start);
  }

  // A quoted item from its opening quote to just after its closing quote,
  // quotes included. An item never closed runs to the end.
  std::string_view ReadQuotedRaw() {
    const size_t start = position_;
    // Steps over the opening quote without a test; call this only when AtQuote is true.
    ++position_;
    while (!AtEnd()) {
      if (text_[position_] == '"') {
        // Two quotes in a row belong to the content and are passed together, so the second is not
        // taken for the closing one.
        if (position_ + 1 < text_.size() && text_[position_ + 1] == '"') {
          position_ += 2;
          continue;
        }
        ++position_;
        break;
      }
      ++position_;
    }
    return text_.substr(start, position_ - start);
  }

 private:
  bool IsDelimiter(char ch) const { return delimiters_.find(ch) != std::string_view::npos; }

  std::string_view text_;
  std::string_view delimiters_;
  size_t position_ = 0;
};

// The content of a raw quoted item: without its quotes, "" read as one quote.
std::string Unquoted(std::string_view raw) {
  std::string result;
  result.reserve(raw.size());
  for (size_t i = 1; i < raw.size(); ++i) {
    if (raw[i] == '"') {
      // A single quote is the closing one and ends the content; of a doubled quote the first is
      // skipped and the second added. The raw text "a""b" in its outer quotes becomes a"b.
      if (i + 1 >= raw.size() || raw[i + 1] != '"') break;
      ++i;
    }
    result += raw[i];
  }
  return result;
}

template <typename ReadItem>
void ReadItems(std::string_view text, std::string_view delimiters, TStringList& list, ReadItem readItem) {
  // The list is emptied before the text is read, so text must not be a view into one of its own
  // items.
  list.Clear();
  ItemReader reader(text, delimiters);
  reader.SkipBlanks();
  while (!reader.AtEnd()) {
    // readItem may take nothing when a delimiter comes at once; SkipPastDelimiter then moves on.
    // So "a,,b" gives an empty item in the middle and the loop still ends.
    list.Add(readItem(reader));
    reader.SkipPastDelimiter();
  }
}

// The items, each transformed, preceded by separator only when the result so
// far is not empty.
template <typename Transform>
std::string JoinItems(const TStringList& list, std::string_view separator, Transform transform) {
  std::string result;
  for (int i = 0; i < list.Count(); ++i) {
    const std::string item = transform(list[i]);
    // Tests the result and not the index: "", "a", "", "b" joined by "," give "a,,b".
    if (!result.empty()) result += separator;
    result += item;
  }
  return result;
}

}  // namespace

void Split(std::string_view text, std::string_view delimiters, TStringList& list) {
  ReadItems(text, delimiters, list, [](ItemReader& reader) {
    return reader.AtQuote() ? Unquoted(reader.ReadQuotedRaw()) : std::string(reader.ReadPlain());
  });
}

void SplitCSV(std::string_view line, TStringList& list) {
  ReadItems(line, ",", list,
            [](ItemReader& reader) { return Trim(reader.AtQuote() ? reader.ReadQuotedRaw() : reader.ReadPlain()); });
}

void SplitTSV(std::string_view line, TStringList& list) {
  list.Clear();
  size_t start = 0;
  while (start < line.size()) {
    // Without a further tab the end of the line is taken, and start then lands past it, which ends
    // the loop. "a\t\tb" gives "a", an empty field and "b".
    const size_t tab = std::min(line.find('\t', start), line.size());
    list.Add(std::string(line.substr(start, tab - start)));
    start = tab + 1;
  }
}

std::string Join(const TStringList& list, std::string_view separator) {
  return JoinItems(list, separator, [](const std::string& item) { return item; });
}

std::string StrArrayConcat(const std::vector<std::string>& items, std::string_view separator) {
  std::string result;
  bool first = true;
  for (const std::string& item : items) {
    const std::string trimmed = Trim(item);
    if (trimmed.empty()) continue;
    if (!first) result += separator;
    result += trimmed;
    first = false;
  }
  return result;
}

void MergeStrings(TStringList& destination, const TStringList& source) {
  // Runs from the last line to the first, so that for a repeated name the first line is set last
  // and stays.
  for (int i = source.Count() - 1; i >= 0; --i) destination.SetValue(source.Names(i), source.ValueFromIndex(i));
}

std::string ValuesAsText(const TStringList* list) {
  if (list == nullptr) return {};
  std::vector<std::string> values;
  values.reserve(static_cast<size_t>(list->Count()));
  for (int i = 0; i < list->Count(); ++i) values.push_back(list->ValueFromIndex(i));
  return StrArrayConcat(values, "\r\n");
}

std::string ValuesAsText(std::string_view text) {
  TStringList list;
  list.SetText(text);
  return ValuesAsText(&list);
}

void TrimStrings(TStringList& list) {
  for (int i = 0; i < list.Count(); ++i) list.SetString(i, Trim(list[i]));
}

void LowerCase(TStringList& list) {
  for (int i = 0; i < list.Count(); ++i) list.SetString(i, LowerCase(list[i]));
}

void Replace(TStringList* list, std::string_view oldText, std::string_view newText) {
  if (list == nullptr) return;
  // If the text form raises at some item, the items before it have already been changed.
  for (int i = 0; i < list->Count(); ++i) list->SetString(i, Replace(std::string_view((*list)[i]), oldText, newText));
}

void DeleteAdjacentDuplicates(TStringList& list) {
  std::string previous;
  // Going backwards, a deletion does not shift the items still to be looked at. previous starts
  // empty, so empty items at the very end all go, while a run elsewhere keeps its last one.
  for (int i = list.Count() - 1; i >= 0; --i) {
    if (list[i] == previous)
      list.Delete(i);
    else
      previous = list[i];
  }
}

std::string URLJoin(const TStringList& list) {
  return JoinItems(list, "&", [](const std::string& item) { return URLEncode(item); });
}

void URLSplit(std::string_view text, TStringList& list) {
  // Cuts first and decodes afterwards, so an encoded "&" inside an item does not split it.
  Split(text, "&", list);
  for (int i = 0; i < list.Count(); ++i) list.SetString(i, URLDecode(list[i]));
}
