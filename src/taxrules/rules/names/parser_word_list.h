#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One section of the name and address parser's ini file: its entries in file
// order, each a key as written and a value (empty for an entry without "=").
class TParserWordList {
 public:
  struct TEntry {
    std::string Key;
    std::string Value;
  };

  void Add(std::string key, std::string value);

  int Count() const { return static_cast<int>(entries_.size()); }
  bool IsEmpty() const { return entries_.empty(); }
  const TEntry& operator[](int index) const { return entries_[static_cast<size_t>(index)]; }
  const std::vector<TEntry>& Entries() const { return entries_; }

  // The first entry whose key equals the text without regard to the case of
  // A to Z; nullptr when there is none.
  const TEntry* Find(std::string_view key) const;

 private:
  std::vector<TEntry> entries_;
  std::unordered_map<std::string, int> firstByUpperKey_;
};

// Reads the named sections of an ini file into word lists, one per name and in
// the same order. Section names ignore case; blank lines and ";" comments are
// skipped; keys and values are trimmed. A missing file or section gives empty
// lists.
std::vector<TParserWordList> ReadParserWordLists(const std::string& fileName,
                                                 const std::vector<std::string_view>& sections);
