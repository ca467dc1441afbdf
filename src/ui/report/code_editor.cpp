/*
 * Draws line numbers beside a plain-text editor. The numbers live in a child widget that lies in
 * the left viewport margin and passes its painting back to the editor, which knows the text
 * blocks. Signals for the block count and for scrolling keep the margin's width and contents in
 * step with the text.
 */
#include "ui/report/code_editor.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextBlock>

namespace report {

namespace {

class LineNumberMargin : public QWidget {
 public:
  explicit LineNumberMargin(CodeEditor* editor) : QWidget(editor), editor_(editor) {}
  QSize sizeHint() const override { return QSize(editor_->lineNumberWidth(), 0); }

 protected:
  void paintEvent(QPaintEvent* event) override { editor_->paintLineNumbers(event); }

 private:
  CodeEditor* editor_;
};

}  // namespace

CodeEditor::CodeEditor(QWidget* parent) : QPlainTextEdit(parent), numbers_(new LineNumberMargin(this)) {
  // The font comes before the first margin is set, since lineNumberWidth measures its digits.
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // A template is a document: Tab types a tab (the program's rule for its
  // multi-line boxes reads this property).
  setProperty("documentEditor", true);
  setTabChangesFocus(false);
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(lineNumberWidth(), 0, 0, 0); });
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
    // A non-zero dy means the text scrolled, so the drawn numbers are shifted with it; otherwise
    // just the changed strip is repainted.
    if (dy) {
      numbers_->scroll(0, dy);
    } else {
      numbers_->update(0, rect.y(), numbers_->width(), rect.height());
    }
  });
  setViewportMargins(lineNumberWidth(), 0, 0, 0);
}

int CodeEditor::lineNumberWidth() const {
  int digits = QString::number(std::max(1, blockCount())).size();
  return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(3, digits);
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  QRect r = contentsRect();
  numbers_->setGeometry(QRect(r.left(), r.top(), lineNumberWidth(), r.height()));
}

void CodeEditor::paintLineNumbers(QPaintEvent* event) {
  QPainter painter(numbers_);
  painter.fillRect(event->rect(), palette().window());
  painter.setPen(palette().color(QPalette::PlaceholderText));
  QTextBlock block = firstVisibleBlock();
  // contentOffset turns the block's document position into viewport coordinates, so the numbers
  // follow the scroll position.
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  while (block.isValid() && top <= event->rect().bottom()) {
    int height = qRound(blockBoundingRect(block).height());
    // Hidden blocks get no number, but the count goes on past them.
    if (block.isVisible())
      painter.drawText(0, top, numbers_->width() - 4, height, Qt::AlignRight, QString::number(block.blockNumber() + 1));
    top += height;
    block = block.next();
  }
}

void CodeEditor::goTo(int line, int column) {
  QTextBlock block = document()->findBlockByNumber(std::max(0, line - 1));
  QTextCursor cursor(block);
  // A block's length includes its separator, so the last column is length - 1: for "abc" the
  // length is 4 and the cursor moves 3 places at most.
  cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, std::clamp(column - 1, 0, block.length() - 1));
  setTextCursor(cursor);
  setFocus(Qt::OtherFocusReason);
}

}  // namespace report
