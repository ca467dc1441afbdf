/*
 * Keeps a file as its raw lines and derives from them an index of sections and values. Lookups use
 * the index; SetValue, EraseSection and DeleteKey edit the lines and then rebuild it through
 * Index. Pointers from FindSection, FindValue or Find therefore must not be used after a change.
 * ClassifyProfileLine alone decides what a line means, for indexing and editing alike, so both
 * agree on where a section ends.
 */
#include "foundation/services/options/profile_document.h"

#include <algorithm>

#include "ground/values/qor_strings.h"

namespace {

enum class TProfileLineKind { Blank, Header, BrokenHeader, Value, Damaged };

// Reason is set for BrokenHeader and Damaged only, and points to a string literal, so it needs no
// owner.
struct TProfileLine {
  TProfileLineKind Kind = TProfileLineKind::Blank;
  std::string Name;  // the section of a header, the key of a value
  std::string Value;
  const char* Reason = nullptr;
};

// Folds ASCII letters only, whatever the locale. Other bytes stay as they are, so names that
// differ in the case of a non-ASCII letter are different names.
std::string LowerProfileName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::string_view WithoutCarriageReturn(std::string_view raw) {
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  return raw;
}

TProfileLine ClassifyProfileLine(std::string_view raw) {
  const std::string_view line = WithoutCarriageReturn(raw);
  // Tested before all else, so even a comment with a zero byte counts as damaged.
  if (line.find('\0') != std::string_view::npos)
    return {TProfileLineKind::Damaged, {}, {}, "the line holds a zero byte"};
  const std::string trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') return {};
  if (trimmed.front() == '[') {
    // The last "]" closes the name, so "[List[0]]" names the section "List[0]"; text after that
    // bracket is ignored.
    const size_t close = trimmed.rfind(']');
    if (close == std::string::npos)
      return {TProfileLineKind::BrokenHeader, {}, {}, "the section name has no closing \"]\""};
    return {TProfileLineKind::Header, Trim(std::string_view(trimmed).substr(1, close - 1)), {}, nullptr};
  }
  // The first "=" splits, so a value may hold more of them: "Filter=a=b" gives key "Filter" and
  // value "a=b".
  const size_t equals = trimmed.find('=');
  if (equals == std::string::npos)
    return {TProfileLineKind::Damaged, {}, {}, "the line is no section, name=value line or comment"};
  std::string key = Trim(std::string_view(trimmed).substr(0, equals));
  if (key.empty()) return {TProfileLineKind::Damaged, {}, {}, "the value has no name"};
  return {TProfileLineKind::Value, std::move(key), Trim(std::string_view(trimmed).substr(equals + 1)), nullptr};
}

bool IsBlankProfileLine(const std::string& raw) {
  return Trim(WithoutCarriageReturn(raw)).empty();
}

}  // namespace

const TProfileEntry* TProfileSection::Find(std::string_view key) const {
  const auto found = keys_.find(LowerProfileName(key));
  return found == keys_.end() ? nullptr : &Entries[found->second];
}

TProfileDocument TProfileDocument::Parse(std::string_view text) {
  TProfileDocument document;
  // Left in place, the mark would hide a "[" at the start of the first line. Text puts it back.
  if (text.starts_with("\xEF\xBB\xBF")) {
    document.byteOrderMark_ = true;
    text.remove_prefix(3);
  }
  size_t pos = 0;
  // A "\n" at the end of the text adds no empty line: "a\nb\n" and "a\nb" both give two lines, and
  // Text ends both with "\n".
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    document.lines_.emplace_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  document.carriageReturns_ = !document.lines_.empty() && document.lines_.front().ends_with('\r');
  document.Index();
  return document;
}

void TProfileDocument::Index() {
  sections_.clear();
  sectionIndex_.clear();
  damaged_.clear();
  size_t current = std::string::npos;  // the section the lines belong to
  for (size_t i = 0; i < lines_.size(); ++i) {
    TProfileLine line = ClassifyProfileLine(lines_[i]);
    switch (line.Kind) {
      case TProfileLineKind::Blank:
        break;
      case TProfileLineKind::Header: {
        // For a name already known, emplace changes nothing and found points to the earlier entry.
        // [View] and a later [VIEW] thus fill the same section, which keeps the first spelling and
        // header line.
        const auto [found, added] = sectionIndex_.emplace(LowerProfileName(line.Name), sections_.size());
        if (added) {
          sections_.emplace_back();
          sections_.back().Name = std::move(line.Name);
          sections_.back().header_ = i;
        }
        current = found->second;
        break;
      }
      case TProfileLineKind::BrokenHeader:
        // Its values belong to no section rather than to the one before.
        current = std::string::npos;
        damaged_.push_back({static_cast<int>(i + 1), line.Reason});
        break;
      case TProfileLineKind::Value: {
        if (current == std::string::npos) {
          damaged_.push_back({static_cast<int>(i + 1), "a value stands outside any section"});
          break;
        }
        TProfileSection& section = sections_[current];
        // The size before the push is the index the new entry will have. A repeated key is not
        // inserted, so its value stays out of Entries while its line stays in the file.
        if (section.keys_.emplace(LowerProfileName(line.Name), section.Entries.size()).second)
          section.Entries.push_back({std::move(line.Name), std::move(line.Value), i});
        break;
      }
      case TProfileLineKind::Damaged:
        damaged_.push_back({static_cast<int>(i + 1), line.Reason});
        break;
    }
  }
}

std::string TProfileDocument::Text() const {
  std::string text = byteOrderMark_ ? "\xEF\xBB\xBF" : "";
  size_t length = text.size();
  for (const auto& line : lines_) length += line.size() + 1;
  text.reserve(length);
  for (const auto& line : lines_) {
    text += line;
    text += '\n';
  }
  return text;
}

std::string TProfileDocument::LineOf(const std::string& text) const {
  return carriageReturns_ ? text + "\r" : text;
}

const TProfileSection* TProfileDocument::FindSection(std::string_view name) const {
  const auto found = sectionIndex_.find(LowerProfileName(name));
  return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

const TProfileEntry* TProfileDocument::FindValue(std::string_view section, std::string_view key) const {
  const TProfileSection* found = FindSection(section);
  return found ? found->Find(key) : nullptr;
}

void TProfileDocument::SetValue(const std::string& section, const std::string& key, const std::string& value) {
  const TProfileSection* target = FindSection(section);
  if (target) {
    if (const TProfileEntry* entry = target->Find(key)) {
      // The line is written anew, so blanks around the name and value go: "  Font = Sans" becomes
      // "Font=Serif". The entry lives in the index and must be read before Index rebuilds it.
      lines_[entry->Line] = LineOf(entry->Key + "=" + value);
      Index();
      return;
    }
    // The new line goes after the last value of the first part, or, in a
    // part without values, after the comments that follow its header.
    size_t end = target->header_ + 1;
    size_t lastValue = std::string::npos;
    for (; end < lines_.size(); ++end) {
      const TProfileLineKind kind = ClassifyProfileLine(lines_[end]).Kind;
      // A broken header ends the section here as it does in Index; a value added below it would
      // belong to no section.
      if (kind == TProfileLineKind::Header || kind == TProfileLineKind::BrokenHeader) break;
      if (kind == TProfileLineKind::Value) lastValue = end;
    }
    // Without a value in this part lastValue is npos and the sum wraps to 0; the branch below then
    // sets the real position.
    size_t insertAt = lastValue + 1;
    if (lastValue == std::string::npos) {
      // Steps back over blank lines but never above the header: with the header at index 4, a
      // comment at 5, a blank at 6 and the next header at 7, the new line goes in at 6.
      insertAt = end;
      while (insertAt > target->header_ + 1 && IsBlankProfileLine(lines_[insertAt - 1])) --insertAt;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), LineOf(key + "=" + value));
  } else {
    if (!lines_.empty() && !IsBlankProfileLine(lines_.back())) lines_.push_back(LineOf(""));
    lines_.push_back(LineOf("[" + section + "]"));
    lines_.push_back(LineOf(key + "=" + value));
  }
  Index();
}

void TProfileDocument::EraseSection(std::string_view section) {
  if (!FindSection(section)) return;
  const std::string name = LowerProfileName(section);
  std::vector<std::string> kept;
  kept.reserve(lines_.size());
  bool inSection = false;
  for (auto& raw : lines_) {
    const TProfileLine line = ClassifyProfileLine(raw);
    if (line.Kind == TProfileLineKind::Header) {
      inSection = LowerProfileName(line.Name) == name;
    } else if (line.Kind == TProfileLineKind::BrokenHeader) {
      inSection = false;
    }
    // Moving empties the old line, which is fine because its class is already known and lines_ is
    // replaced after the loop.
    if (!inSection) kept.push_back(std::move(raw));
  }
  lines_ = std::move(kept);
  Index();
}

// Goes through every part of the section and drops each line of the key, not just the first. With
// "Font=A" and "Font=B", removing only the first would make B the value.
void TProfileDocument::DeleteKey(std::string_view section, std::string_view key) {
  if (!FindValue(section, key)) return;
  const std::string name = LowerProfileName(section);
  const std::string lowerKey = LowerProfileName(key);
  std::vector<std::string> kept;
  kept.reserve(lines_.size());
  bool inSection = false;
  for (auto& raw : lines_) {
    const TProfileLine line = ClassifyProfileLine(raw);
    if (line.Kind == TProfileLineKind::Header) {
      inSection = LowerProfileName(line.Name) == name;
    } else if (line.Kind == TProfileLineKind::BrokenHeader) {
      inSection = false;
    } else if (inSection && line.Kind == TProfileLineKind::Value && LowerProfileName(line.Name) == lowerKey) {
      continue;
    }
    kept.push_back(std::move(raw));
  }
  lines_ = std::move(kept);
  Index();
}
