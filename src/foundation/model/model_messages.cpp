/*
 * Collects message lines and merges or extracts them; the row pointers are not owned, so a row
 * must outlive their use.
 */
#include "foundation/model/model_messages.h"

void TModelMessages::Add(std::string text, const TCustomModel* model) {
  lines_.push_back({std::move(text), model});
}

void TModelMessages::AddLines(const TModelMessages& other) {
  lines_.insert(lines_.end(), other.lines_.begin(), other.lines_.end());
}

std::vector<std::string> TModelMessages::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(lines_.size());
  for (const Line& line : lines_) texts.push_back(line.Text);
  return texts;
}
