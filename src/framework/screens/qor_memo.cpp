#include "framework/screens/qor_memo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include "foundation/services/dialogs/message_dialogs.h"
#include "ui/widgets/entry_refusal.h"

TQorMemo::TQorMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
}

void TQorMemo::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool onLastLine = MaxNbrofLines > 0 && textCursor().blockNumber() >= MaxNbrofLines - 1;
  if (Refuses(event)) {
    event->accept();
    // Enter moves down a full memo, or leaves it from its last line.
    if (enter && (!onLastLine || OnLastLineEnter)) return;
    if (enter)
      ShowEntryRefusal(this, "This box holds at most " + std::to_string(MaxNbrofLines) + " lines.");
    else if (!event->text().isEmpty() && event->text()[0].isPrint())
      ShowEntryRefusal(this, "A line of this box holds at most " + std::to_string(MaxLineLength) + " characters.");
    else
      QApplication::beep();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TQorMemo::insertFromMimeData(const QMimeData* source) {
  const std::string refusal = source->hasText() ? LimitPassedBy(source->text()) : std::string();
  if (refusal.empty()) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  MsgDlg(refusal, mtError, {mbOK}, 0);
}

std::string TQorMemo::LimitPassedBy(const QString& inserted) const {
  if (MaxLineLength <= 0 && MaxNbrofLines <= 0) return "";
  const QTextCursor cursor = textCursor();
  QString result = toPlainText();
  result.replace(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), inserted);
  result.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
  const QStringList lines = result.split(QChar('\n'));
  if (MaxNbrofLines > 0 && lines.size() > MaxNbrofLines)
    return "This box holds at most " + std::to_string(MaxNbrofLines) + " lines; the text was not pasted.";
  for (const QString& line : lines)
    if (MaxLineLength > 0 && line.size() > MaxLineLength)
      return "A line of this box holds at most " + std::to_string(MaxLineLength) +
             " characters; the text was not pasted.";
  return "";
}

bool TQorMemo::Refuses(QKeyEvent* event) {
  const QTextCursor cursor = textCursor();
  const QTextBlock block = cursor.block();
  const int line = block.blockNumber();
  const int lineCount = document()->blockCount();
  const int column = cursor.positionInBlock();
  const int lineLength = block.length() - 1;
  switch (event->key()) {
    case Qt::Key_Escape:
      if (OnEscape) OnEscape();
      return false;
    case Qt::Key_Backspace:
      return MaxLineLength > 0 && column == 0 && line > 0 && !cursor.hasSelection() &&
             lineLength + block.previous().length() - 1 > MaxLineLength;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (MaxNbrofLines <= 0 || lineCount < MaxNbrofLines) return false;
      if (line < MaxNbrofLines - 1) {
        QTextCursor next = cursor;
        next.movePosition(QTextCursor::NextBlock);
        setTextCursor(next);
      } else if (OnLastLineEnter) {
        OnLastLineEnter();
      }
      return true;
    case Qt::Key_Down:
      return line >= MaxNbrofLines - 1 && (MaxNbrofLines > 0 || MaxLineLength > 0);
    case Qt::Key_Delete:
      return MaxLineLength > 0 && MaxNbrofLines > 0 && column == lineLength && line < MaxNbrofLines &&
             block.next().isValid() && lineLength + block.next().length() - 1 > MaxLineLength;
    case Qt::Key_Tab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Cancel:
    case Qt::Key_Execute:
      return false;
    default:
      break;
  }
  if (MaxLineLength <= 0 || event->text().isEmpty() || (event->modifiers() & Qt::ControlModifier)) return false;
  const int selected = static_cast<int>(cursor.selectedText().size());
  if (lineLength - selected < MaxLineLength) return false;
  if (lineWrapMode() != QPlainTextEdit::NoWrap && lineCount < MaxNbrofLines) {
    appendPlainText(QString());
    return false;
  }
  return true;
}
