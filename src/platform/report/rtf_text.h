#pragma once

#include <string>
#include <string_view>

class QTextDocument;

namespace report {

// Whether a text is an RTF document ("{\rtf...").
bool IsRtf(std::string_view text);

// An RTF document as the HTML a text document shows: its paragraphs with
// their alignment, line breaks, tabs, bold, italic, underline and
// strike-out; characters written as \'hh (Windows-1252) or \uN. Font,
// colour and style tables, pictures and other destinations are passed over.
std::string RtfToHtml(std::string_view rtf);

// The document as RTF of the same kinds: paragraphs with their alignment,
// bold, italic, underline and strike-out runs; a list item starts with a
// bullet and a tab.
std::string DocumentToRtf(const QTextDocument& document);

}  // namespace report
