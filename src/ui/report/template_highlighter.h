#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <vector>

namespace report {

// Colours a template: object lines, property names, texts, numbers and the
// code of heredocs.
class TemplateHighlighter : public QSyntaxHighlighter {
 public:
  explicit TemplateHighlighter(QTextDocument* document);

 protected:
  void highlightBlock(const QString& text) override;

 private:
  struct Rule {
    QRegularExpression pattern;
    QTextCharFormat format;
  };
  std::vector<Rule> rules_;
  QTextCharFormat code_;
};

}  // namespace report
