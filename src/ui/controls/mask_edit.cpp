/*
 * Translates the system's edit masks into Qt input masks and runs a line edit on the result.
 * SetEditMask stores the translation in FMask, and the queries read the shown text against it:
 * LiteralAt tells for each position whether the mask or the typist supplies the character. An
 * empty InputMask means no mask, and the queries then fall back on the plain text or on -1. The
 * mouse and drop handlers both steer to FirstBlankPosition.
 */
#include "ui/controls/mask_edit.h"

#include <QDropEvent>
#include <QMouseEvent>

#include "ground/values/edit_mask_parts.h"

namespace {

// The Qt mask character of a data character of the system's language.
char QtMaskChar(char c) {
  // The digits trade places: 0 is the required digit here and 9 the optional one, while Qt has
  // them the other way round. The final '\0' sends the caller on to treat the character as a
  // literal.
  switch (c) {
    case 'A': return 'N';
    case 'a': return 'n';
    case 'L': return 'A';
    case 'l': return 'a';
    case 'C': return 'X';
    case 'c': return 'x';
    case '0': return '9';
    case '9': return '0';
    case '#': return '#';
    default: return '\0';
  }
}

}  // namespace

TQtEditMask QtEditMaskOf(std::string_view editMask) {
  TQtEditMask result;
  const TEditMaskParts parts = SplitEditMask(editMask);
  result.SaveLiterals = parts.SaveLiterals;
  result.Blank = parts.Blank;
  const std::string_view mask = parts.Mask;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const char m = mask[i];
    // The pair has to be tested before a lone "<", which would otherwise switch to lower case; Qt
    // writes the end of case conversion as "!".
    if (m == '<' && i + 1 < mask.size() && mask[i + 1] == '>') {
      result.InputMask += '!';
      ++i;
    } else if (m == '>' || m == '<') {
      result.InputMask += m;
    } else if (m == '!') {
      // Leading blanks for optional positions: no character of the text.
      continue;
    } else if (const char data = QtMaskChar(m)) {
      result.InputMask += data;
      result.LiteralAt.push_back(false);
    } else {
      const char literal = m == '\\' && i + 1 < mask.size() ? mask[++i] : m;
      // Each literal is escaped, so one that is also a Qt mask character stays a literal. The mask
      // ">AAA-AAA" becomes ">NNN\-NNN", with seven LiteralAt entries of which index 3 is true.
      result.InputMask += '\\';
      result.InputMask += literal;
      result.LiteralAt.push_back(true);
    }
  }
  if (!result.InputMask.empty()) {
    result.InputMask += ';';
    result.InputMask += result.Blank;
  }
  return result;
}

TQORMaskEdit::TQORMaskEdit(QWidget* parent) : QLineEdit(parent) {}

void TQORMaskEdit::SetEditMask(std::string_view editMask) {
  FMask = QtEditMaskOf(editMask);
  setInputMask(QString::fromLatin1(FMask.InputMask.data(), static_cast<qsizetype>(FMask.InputMask.size())));
}

QString TQORMaskEdit::MaskedText() const {
  if (FMask.InputMask.empty()) return text();
  // displayText keeps the blanks that text() leaves out, so its indexes line up with LiteralAt.
  const QString shown = displayText();
  if (FMask.SaveLiterals) return shown;
  QString value;
  for (qsizetype i = 0; i < shown.size(); ++i)
    if (i >= static_cast<qsizetype>(FMask.LiteralAt.size()) || !FMask.LiteralAt[i]) value += shown[i];
  return value;
}

bool TQORMaskEdit::IsBlank() const {
  if (FMask.InputMask.empty()) return text().isEmpty();
  const QString shown = displayText();
  for (qsizetype i = 0; i < shown.size(); ++i) {
    const bool literal = i < static_cast<qsizetype>(FMask.LiteralAt.size()) && FMask.LiteralAt[i];
    if (!literal && shown[i] != QLatin1Char(FMask.Blank)) return false;
  }
  return true;
}

int TQORMaskEdit::FirstBlankPosition() const {
  if (FMask.InputMask.empty()) return -1;
  const QString shown = displayText();
  for (qsizetype i = 0; i < shown.size(); ++i) {
    const bool literal = i < static_cast<qsizetype>(FMask.LiteralAt.size()) && FMask.LiteralAt[i];
    if (!literal && shown[i] == QLatin1Char(FMask.Blank)) return static_cast<int>(i);
  }
  return -1;
}

void TQORMaskEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || hasSelectedText() || isReadOnly()) return;
  const int first = FirstBlankPosition();
  // The caret moves back only; a click within the typed text stays where it landed, so that text
  // can be corrected.
  if (first >= 0 && cursorPosition() > first) setCursorPosition(first);
}

void TQORMaskEdit::dropEvent(QDropEvent* event) {
  const int first = FirstBlankPosition();
  if (first < 0 || isReadOnly() || cursorPositionAt(event->position().toPoint()) <= first)
    return QLineEdit::dropEvent(event);
  // The same drop, at the first blank position.
  const int keep = cursorPosition();
  // The caret visits the blank position just long enough to read its x coordinate, because
  // QLineEdit chooses the insertion point from the event's position.
  setCursorPosition(first);
  const QPointF at(cursorRect().center().x(), event->position().y());
  setCursorPosition(keep);
  QDropEvent moved(at, event->possibleActions(), event->mimeData(), event->buttons(), event->modifiers());
  moved.setDropAction(event->dropAction());
  QLineEdit::dropEvent(&moved);
  // The drag source gets its answer from the original event, so the outcome of the copy is carried
  // back.
  event->setDropAction(moved.dropAction());
  event->setAccepted(moved.isAccepted());
}
