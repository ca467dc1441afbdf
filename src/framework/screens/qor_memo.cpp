/*
 * Checks keys, pastes, drops and input-method text before they reach QPlainTextEdit, and holds
 * back what would break the line and length limits. The handlers work out which characters an edit
 * would replace and ask EditRefusal, which builds the text as it would become and answers with the
 * words of a refusal or an empty string. Keys go through Refuses, which leaves its words in
 * FRefusal for keyPressEvent to show. EditRefusal's words carry no full stop, so that each handler
 * can finish the sentence in its own way.
 */
#include "framework/screens/qor_memo.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <algorithm>

#include "foundation/services/dialogs/message_dialogs.h"
#include "ui/widgets/entry_refusal.h"

namespace {

// Text with every line end (CR LF, CR, the line and paragraph separators) as LF.
QString WithLineFeeds(QString text) {
  // CR LF has to go first: replaced singly, its CR would become a second line feed, and "a\r\nb"
  // would count as three lines instead of two.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  for (const QChar end : {QChar('\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
    text.replace(end, QChar('\n'));
  return text;
}

// The longest of the lines of text that hold a character from..to.
int LongestLineAround(const QString& text, int from, int to) {
  // Steps back to the start of the line holding from, then takes whole lines until one ends at or
  // after to. In "ab\ncdef\ng" the range 4..5 starts at 3 and ends at 7, giving 4. The test for 0
  // is needed because lastIndexOf takes -1 as the last character.
  int start = from > 0 ? text.lastIndexOf(QChar('\n'), from - 1) + 1 : 0;
  int longest = 0;
  while (true) {
    const int end = text.indexOf(QChar('\n'), start);
    const int stop = end < 0 ? static_cast<int>(text.size()) : end;
    longest = std::max(longest, stop - start);
    if (end < 0 || end >= to) return longest;
    start = end + 1;
  }
}

int LineCount(const QString& text) {
  // An empty text counts as one line.
  return static_cast<int>(text.count(QChar('\n'))) + 1;
}

}  // namespace

TQorMemo::TQorMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab leaves the box: no line of it holds a tab.
  setTabChangesFocus(true);
}

std::string TQorMemo::LimitRefusal() const {
  const QString text = WithLineFeeds(toPlainText());
  // Treats the whole text as put into an empty one, to reuse the control character check. That
  // refusal is recognised by the word "control", which the wording in EditRefusal must therefore
  // keep; limit refusals are passed over here and worked out below.
  if (const std::string refusal = EditRefusal(QString(), 0, 0, text); refusal.find("control") != std::string::npos)
    return refusal + ".";
  if (MaxNbrofLines > 0 && LineCount(text) > MaxNbrofLines)
    return "This box holds at most " + std::to_string(MaxNbrofLines) + " lines.";
  if (MaxLineLength > 0 && LongestLineAround(text, 0, static_cast<int>(text.size())) > MaxLineLength)
    return "A line of this box holds at most " + std::to_string(MaxLineLength) + " characters.";
  return "";
}

std::string TQorMemo::EditRefusal(const QString& text, int start, int end, const QString& inserted) const {
  // Each line is a name or address line, stored as a one-line box stores it.
  for (const QChar ch : WithLineFeeds(inserted))
    if (ch != QChar('\n') && ch.category() == QChar::Other_Control)
      return "A line of this box cannot hold a tab or another control character";
  // Control characters are refused even with no limits set, so this way out comes after that
  // check.
  if (MaxLineLength <= 0 && MaxNbrofLines <= 0) return "";
  const QString before = WithLineFeeds(text);
  const QString added = WithLineFeeds(inserted);
  QString after = before;
  // The offsets count characters of text, so its line ends must be one character long, as
  // toPlainText gives them; a CR LF would shrink in before and shift them.
  after.replace(start, end - start, added);
  const int linesAfter = LineCount(after);
  // A text already over the limit may still be edited if it gains no line: with a limit of 4,
  // going from 6 lines to 5 passes, from 6 to 7 does not.
  if (MaxNbrofLines > 0 && linesAfter > MaxNbrofLines && linesAfter > LineCount(before))
    return "This box holds at most " + std::to_string(MaxNbrofLines) + " lines";
  if (MaxLineLength > 0) {
    // Only the lines the edit touches are measured, so a long line elsewhere blocks nothing. With
    // a limit of 30, deleting the line end between lines of 20 and 15 characters makes one of 35,
    // longer than 30 and than the 20 before, and is refused.
    const int longest = LongestLineAround(after, start, start + static_cast<int>(added.size()));
    if (longest > MaxLineLength && longest > LongestLineAround(before, start, end))
      return "A line of this box holds at most " + std::to_string(MaxLineLength) + " characters";
  }
  return "";
}

std::string TQorMemo::EditRefusal(int start, int end, const QString& inserted) const {
  return EditRefusal(toPlainText(), start, end, inserted);
}

void TQorMemo::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Read before Refuses runs, since that may move the cursor down: with a limit of 4, Enter on the
  // third line would otherwise look like Enter on the last.
  const bool onLastLine = MaxNbrofLines > 0 && textCursor().blockNumber() >= MaxNbrofLines - 1;
  if (Refuses(event)) {
    event->accept();
    // Enter moves down a full memo, or leaves it from its last line.
    if (enter && (!onLastLine || OnLastLineEnter)) return;
    // A refused Down key leaves no words, so it beeps.
    if (!FRefusal.empty())
      ShowEntryRefusal(this, FRefusal + ".");
    else
      QApplication::beep();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TQorMemo::insertFromMimeData(const QMimeData* source) {
  const QTextCursor cursor = textCursor();
  const std::string refusal =
      source->hasText() ? EditRefusal(cursor.selectionStart(), cursor.selectionEnd(), source->text()) : std::string();
  if (refusal.empty()) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  MsgDlg(refusal + "; the text was not pasted.", mtError, {mbOK}, 0);
}

void TQorMemo::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  if (isReadOnly() || data == nullptr || !data->hasText()) {
    QPlainTextEdit::dropEvent(event);
    return;
  }
  // A move within the memo takes the selection away before the text goes in at the drop point.
  QString text = toPlainText();
  int at = cursorForPosition(event->position().toPoint()).position();
  std::string refusal;
  const QTextCursor cursor = textCursor();
  if (event->source() == this && event->dropAction() == Qt::MoveAction && cursor.hasSelection()) {
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // Taking the selection away is judged first on its own, since it can join two lines into one
    // that is too long.
    refusal = EditRefusal(text, start, end, QString());
    text.remove(start, end - start);
    // Carries the drop point over to the shortened text: with 5..10 selected, a drop at 12 becomes
    // 7, one at 8 becomes 5, and one at 3 stays.
    if (at >= end)
      at -= end - start;
    else if (at > start)
      at = start;
  }
  if (refusal.empty()) refusal = EditRefusal(text, at, at, data->text());
  if (refusal.empty()) {
    QPlainTextEdit::dropEvent(event);
    return;
  }
  // An accepted drop with IgnoreAction tells the source that nothing was moved, so a move does not
  // delete the text there.
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
  MsgDlg(refusal + "; the text was not dropped.", mtError, {mbOK}, 0);
}

void TQorMemo::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu(event->pos());
  const QTextCursor cursor = textCursor();
  // Menu actions do not pass through keyPressEvent, so a cut or delete that would be refused is
  // disabled beforehand.
  if (cursor.hasSelection() && !EditRefusal(cursor.selectionStart(), cursor.selectionEnd(), QString()).empty())
    for (QAction* action : menu->actions())
      if (action->objectName() == QLatin1String("edit-cut") || action->objectName() == QLatin1String("edit-delete"))
        action->setEnabled(false);
  // popup returns at once, so the menu has to delete itself on closing.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TQorMemo::inputMethodEvent(QInputMethodEvent* event) {
  const QTextCursor cursor = textCursor();
  // Only committed text is judged; text still being composed goes on to the base class.
  if (!event->commitString().isEmpty()) {
    const std::string refusal = EditRefusal(cursor.selectionStart(), cursor.selectionEnd(), event->commitString());
    if (!refusal.empty()) {
      event->accept();
      ShowEntryRefusal(this, refusal + ".");
      return;
    }
  }
  QPlainTextEdit::inputMethodEvent(event);
}

bool TQorMemo::RemovedBy(QKeyEvent* event, int& start, int& end) const {
  const QTextCursor cursor = textCursor();
  QTextCursor probe = cursor;
  // The shortcuts are tested before the plain keys, because Ctrl+Backspace also reports
  // Key_Backspace.
  if (event->matches(QKeySequence::DeleteStartOfWord)) {
    probe.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
  } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
    probe.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
  } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
    // At the end of a line the key takes the line end itself, which joins the next line on.
    probe.movePosition(probe.atBlockEnd() ? QTextCursor::NextCharacter : QTextCursor::EndOfBlock,
                       QTextCursor::KeepAnchor);
  } else if (event->matches(QKeySequence::DeleteCompleteLine)) {
    probe.movePosition(QTextCursor::StartOfBlock);
    probe.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  } else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
    if (!cursor.hasSelection())
      probe.movePosition(
          event->key() == Qt::Key_Backspace ? QTextCursor::PreviousCharacter : QTextCursor::NextCharacter,
          QTextCursor::KeepAnchor);
  } else {
    return false;
  }
  // The selection and what the key reaches beyond it, whichever the key takes.
  start = std::min(cursor.selectionStart(), probe.selectionStart());
  // With 3..8 selected and the caret at 3, a word step to 8 leaves the probe empty at 8..8; the
  // cursor's own selection keeps the range at 3..8.
  end = std::max(cursor.selectionEnd(), probe.selectionEnd());
  return true;
}

// A false result lets the key through to QPlainTextEdit. By the time it returns true, an Enter may
// already have moved the cursor or run OnLastLineEnter.
bool TQorMemo::Refuses(QKeyEvent* event) {
  FRefusal.clear();
  const QTextCursor cursor = textCursor();
  const int line = cursor.blockNumber();
  const int lineCount = LineCount(WithLineFeeds(toPlainText()));
  if (event->key() == Qt::Key_Escape) {
    if (OnEscape) OnEscape();
    return false;
  }
  // Tested before RemovedBy, because Shift+Delete can be a cut key too and would be taken there
  // for a plain Delete.
  if (event->matches(QKeySequence::Cut)) {
    if (!cursor.hasSelection() || isReadOnly()) return false;
    FRefusal = EditRefusal(cursor.selectionStart(), cursor.selectionEnd(), QString());
    return !FRefusal.empty();
  }
  int start = 0;
  int end = 0;
  if (!isReadOnly() && RemovedBy(event, start, end)) {
    FRefusal = EditRefusal(start, end, QString());
    return !FRefusal.empty();
  }
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (MaxNbrofLines <= 0 || lineCount < MaxNbrofLines) return false;
      FRefusal = "This box holds at most " + std::to_string(MaxNbrofLines) + " lines";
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
    case Qt::Key_Tab:
      // A tab the memo keeps is typed like any character.
      if (tabChangesFocus() || event->modifiers() != Qt::NoModifier || isReadOnly()) return false;
      FRefusal = EditRefusal(cursor.selectionStart(), cursor.selectionEnd(), QStringLiteral("\t"));
      return !FRefusal.empty();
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
  const QString typed = event->text();
  // Shortcuts such as Ctrl+V pass here; the text they paste is judged in insertFromMimeData.
  if (typed.isEmpty() || !typed[0].isPrint() || (event->modifiers() & Qt::ControlModifier) || isReadOnly())
    return false;
  FRefusal = EditRefusal(cursor.selectionStart(), cursor.selectionEnd(), typed);
  if (FRefusal.empty()) return false;
  // The block length counts the line end, hence the 1 taken off: a line of 30 characters has
  // length 31. Selected text is taken off as well, since typing replaces it.
  if (lineWrapMode() != QPlainTextEdit::NoWrap && MaxLineLength > 0 && lineCount < MaxNbrofLines &&
      cursor.block().length() - 1 - static_cast<int>(cursor.selectedText().size()) >= MaxLineLength) {
    appendPlainText(QString());
    FRefusal.clear();
    return false;
  }
  return true;
}
