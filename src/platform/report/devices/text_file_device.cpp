/*
 * Lays the texts of a page out on a character grid and writes the grid as plain text lines.
 * TextGrid does the layout for the RTF device too; begin must run before page, as it sets the
 * output and the line ending.
 */
#include "platform/report/devices/text_file_device.h"

#include <algorithm>

namespace report {

namespace {

// The grid cell of a length: tenths (columns) or sixths (lines) of an inch, rounded.
int64_t TextGridCell(Length value, int64_t perInch) {
  int64_t step = Length::PerInch / perInch;
  return (value.raw + step / 2) / step;
}

}  // namespace

std::vector<std::string> TextGrid(const Page& page) {
  std::vector<std::string> lines;
  for (const DrawItem& item : page.items) {
    if (item.kind != ItemKind::Text || item.text.empty()) continue;
    int64_t row = TextGridCell(item.top, 6);
    size_t start = 0;
    // The test includes the size itself, so a text ending in a line feed still takes an empty last
    // row.
    while (start <= item.text.size()) {
      size_t end = item.text.find('\n', start);
      if (end == std::string::npos) end = item.text.size();
      std::string text = item.text.substr(start, end - start);
      int64_t left = TextGridCell(item.left, 10);
      // The width is the distance between the two rounded edges, so texts sharing a right edge end
      // in the same column.
      int64_t width = TextGridCell(item.left + item.width, 10) - left;
      int64_t size = static_cast<int64_t>(text.size());
      // At left 5 and width 10, a right-aligned text of 4 characters starts at column 11.
      if (item.align == TextAlign::Right) left += width - size;
      if (item.align == TextAlign::Center) left += (width - size) / 2;
      left = std::max<int64_t>(0, left);
      if (row >= 0) {
        if (lines.size() <= static_cast<size_t>(row)) lines.resize(static_cast<size_t>(row) + 1);
        std::string& line = lines[static_cast<size_t>(row)];
        if (line.size() < static_cast<size_t>(left) + text.size())
          line.resize(static_cast<size_t>(left) + text.size(), ' ');
        line.replace(static_cast<size_t>(left), text.size(), text);
      }
      ++row;
      if (end == item.text.size()) break;
      start = end + 1;
    }
  }
  // For a blank line the search gives npos, and npos + 1 is 0, so the whole line is erased.
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  return lines;
}

void TextFileDevice::begin(const DeviceJob& job) {
  out_ = &open(job.fileName);
  lineEnd_ = TemplateLineEnding(*job.model);
  first_ = true;
}

void TextFileDevice::page(const Page& page) {
  if (!first_) out_->put("\f");
  first_ = false;
  for (const std::string& line : TextGrid(page)) out_->put(line + lineEnd_);
}

}  // namespace report
