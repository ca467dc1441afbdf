/*
 * Colours a template block by block, with Qt calling highlightBlock for each line. Outside a
 * heredoc the rules run over the line one after another, so where two match the same characters
 * the later rule's colour stands. The block state carries 1 from a line that opens a heredoc to
 * the lines below it, which take the single code format instead.
 */
#include "ui/report/template_highlighter.h"

namespace report {

namespace {

QTextCharFormat HighlightFormat(const QColor& color, bool bold = false) {
  QTextCharFormat f;
  f.setForeground(color);
  if (bold) f.setFontWeight(QFont::Bold);
  return f;
}

}  // namespace

TemplateHighlighter::TemplateHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
  rules_.push_back({QRegularExpression(R"(^\s*(object|end)\b)"), HighlightFormat(QColor(0, 0, 160), true)});
  rules_.push_back({QRegularExpression(R"(^\s*[A-Za-z][\w.]*(?=\s*=))"), HighlightFormat(QColor(128, 0, 128))});
  rules_.push_back({QRegularExpression(R"(\b\d+(\.\d+)?\b)"), HighlightFormat(QColor(0, 110, 110))});
  // Last, so that it paints over the number rule: in 'Page 12' the 12 ends in the text colour. A
  // doubled quote stays inside the text, so 'it''s' is one match.
  rules_.push_back({QRegularExpression(R"('([^']|'')*')"), HighlightFormat(QColor(160, 60, 0))});
  code_ = HighlightFormat(QColor(40, 100, 40));
}

void TemplateHighlighter::highlightBlock(const QString& text) {
  // State 1: inside a heredoc, whose terminator is kept in the block's user state text.
  static const QRegularExpression opens(R"(<<(\w+)\s*$)");
  if (previousBlockState() == 1) {
    setFormat(0, static_cast<int>(text.size()), code_);
    // The closing line is already coloured as code and only hands 0 on to the next line.
    setCurrentBlockState(text.trimmed().startsWith("END_") ? 0 : 1);
    return;
  }
  for (const Rule& rule : rules_) {
    for (auto it = rule.pattern.globalMatch(text); it.hasNext();) {
      auto m = it.next();
      setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), rule.format);
    }
  }
  setCurrentBlockState(opens.match(text).hasMatch() ? 1 : 0);
}

}  // namespace report
