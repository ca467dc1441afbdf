#pragma once

#include <cstddef>
#include <string>
#include <vector>

class TCustomModel;

// Validation messages: text lines, each able to carry the row it is about.
class TModelMessages {
 public:
  struct Line {
    std::string Text;
    const TCustomModel* Model = nullptr;
  };

  void Add(std::string text, const TCustomModel* model = nullptr);
  // Appends every line of `other`, with its row.
  void AddLines(const TModelMessages& other);
  void Clear() { lines_.clear(); }

  std::size_t Count() const { return lines_.size(); }
  bool Empty() const { return lines_.empty(); }
  const Line& operator[](std::size_t index) const { return lines_.at(index); }
  // The texts alone, for showing or joining.
  std::vector<std::string> Texts() const;

  std::vector<Line>::const_iterator begin() const { return lines_.begin(); }
  std::vector<Line>::const_iterator end() const { return lines_.end(); }

 private:
  std::vector<Line> lines_;
};
