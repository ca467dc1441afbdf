#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/report/page.h"

namespace report {

// The family a template's font name prints with: Arial, Courier New and
// Times New Roman map to the Liberation fonts of the same metrics.
std::string MappedFontFamily(std::string_view name);

// Loads the Liberation fonts from their files (once; a GUI application
// must exist). Returns false when they are not installed.
bool LoadReportFonts();

// The height of one line of the font.
Length LineHeight(const FontStyle& font);
// The width of ISO-8859-1 text in the font.
Length TextWidth(const FontStyle& font, std::string_view text);
// The lines a memo shows in a box of that width: its own line breaks, and,
// with word wrap, breaks between words where a line grows too wide, and
// inside a word that is wider than the whole line.
std::vector<std::string> WrapLines(const FontStyle& font, std::string_view text, Length width, bool wordWrap);

}  // namespace report
