/*
 * Breaks a text into print lines and sets them on pages from top to bottom, one draw item a line.
 * PrintLines cuts the text first, so the page breaks count wrapped pieces, not source lines.
 */
#include "admin/rules/plain_text_pages.h"

#include <sstream>

namespace {

using report::Length;

constexpr size_t LinesPerPage = 66;
constexpr size_t CharactersPerLine = 100;
constexpr Length Margin = Length::FromRaw(Length::PerInch / 2);
// 0.15 inch: 66 lines take 9.9 inches, which with the top margin ends at about 10.4 of the page's
// 11.
constexpr Length LineHeight = Length::FromRaw(Length::PerInch * 15 / 100);
constexpr Length PageWidth = Length::FromRaw(Length::PerInch * 85 / 10);
constexpr Length PageHeight = Length::Inches(11);

// The text's lines, each cut into pieces that fit the page's width.
std::vector<std::string> PrintLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The body runs once even for an empty line, so a blank line keeps its row. 250 characters
    // give pieces of 100, 100 and 50.
    do {
      lines.push_back(line.substr(0, CharactersPerLine));
      line.erase(0, std::min(line.size(), CharactersPerLine));
    } while (!line.empty());
  }
  return lines;
}

report::Page NewPage(int64_t number) {
  report::Page page;
  page.number = number;
  page.width = PageWidth;
  page.height = PageHeight;
  return page;
}

}  // namespace

std::vector<report::Page> PlainTextPages(const std::string& text) {
  const std::vector<std::string> lines = PrintLines(text);
  std::vector<report::Page> pages{NewPage(1)};
  for (size_t i = 0; i < lines.size(); ++i) {
    // Index 66 opens page 2; i > 0 keeps the first line on the page already made.
    if (i > 0 && i % LinesPerPage == 0) pages.push_back(NewPage(static_cast<int64_t>(pages.size()) + 1));
    report::DrawItem item;
    item.left = Margin;
    item.top = Margin + Length::FromRaw(LineHeight.raw * static_cast<int64_t>(i % LinesPerPage));
    item.width = PageWidth - Margin - Margin;
    item.height = LineHeight;
    item.font.name = "Courier";
    item.font.size = 9;
    item.text = lines[i];
    pages.back().items.push_back(std::move(item));
  }
  return pages;
}
