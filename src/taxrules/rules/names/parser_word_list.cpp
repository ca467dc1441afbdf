/*
 * Reads ini sections into lists that keep file order beside an index from upper-cased key to
 * position. Add keeps the two in step, and Find answers from the index.
 */
#include "taxrules/rules/names/parser_word_list.h"

#include <fstream>

#include "ground/values/text_basics.h"

void TParserWordList::Add(std::string key, std::string value) {
  // Count() is the position the new entry is about to take, so this must precede the push. For a
  // duplicate key try_emplace keeps the earlier position, and Find returns the first entry.
  firstByUpperKey_.try_emplace(UpperCase(key), Count());
  entries_.push_back({std::move(key), std::move(value)});
}

const TParserWordList::TEntry* TParserWordList::Find(std::string_view key) const {
  const auto found = firstByUpperKey_.find(UpperCase(key));
  return found == firstByUpperKey_.end() ? nullptr : &entries_[static_cast<size_t>(found->second)];
}

std::vector<TParserWordList> ReadParserWordLists(const std::string& fileName,
                                                 const std::vector<std::string_view>& sections) {
  std::vector<TParserWordList> lists(sections.size());
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return lists;

  TParserWordList* current = nullptr;
  std::string line;
  while (std::getline(file, line)) {
    const std::string text = Trim(line);
    if (text.empty() || text.front() == ';') continue;
    if (text.front() == '[' && text.back() == ']') {
      const std::string name = Trim(std::string_view(text).substr(1, text.size() - 2));
      // Entries below a section that was not requested are skipped. The pointer stays valid
      // because lists does not grow after its creation.
      current = nullptr;
      for (size_t i = 0; i < sections.size(); ++i) {
        if (SameText(sections[i], name)) current = &lists[i];
      }
      continue;
    }
    if (current == nullptr) continue;
    // An entry without "=" is a key with an empty value.
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
      current->Add(text, {});
    } else {
      // Only the first "=" splits: "A=B=C" gives key A and value "B=C". An entry without a key is
      // dropped.
      std::string key = Trim(std::string_view(text).substr(0, equals));
      if (!key.empty()) current->Add(std::move(key), Trim(std::string_view(text).substr(equals + 1)));
    }
  }
  return lists;
}
