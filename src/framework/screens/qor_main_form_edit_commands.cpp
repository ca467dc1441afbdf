/*
 * Applies an edit command to whichever control has the keyboard focus. EditFocusedControl looks
 * first for a line edit, which may sit inside a combo box or spin box, then for a rich or plain
 * text editor, and leaves other controls alone. Undo goes one step deep on both paths, because the
 * history is emptied after it.
 */
#include "framework/screens/qor_main_form_edit_commands.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The edit box of the focused control, or nullptr.
QLineEdit* FocusedLineEdit(QWidget* focused) {
  if (auto* edit = qobject_cast<QLineEdit*>(focused)) return edit;
  // Null for a combo box that is not editable; the command then does nothing.
  if (auto* combo = qobject_cast<QComboBox*>(focused)) return combo->lineEdit();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(focused)) return spin->findChild<QLineEdit*>();
  return nullptr;
}

template <class Editor>
void RunOnTextEditor(Editor* editor, TEditCommand command) {
  switch (command) {
    case TEditCommand::Cut: editor->cut(); break;
    case TEditCommand::Copy: editor->copy(); break;
    case TEditCommand::Paste: editor->paste(); break;
    case TEditCommand::Clear: editor->textCursor().removeSelectedText(); break;
    case TEditCommand::SelectAll: editor->selectAll(); break;
    case TEditCommand::Undo:
      if (editor->document()->isUndoAvailable()) {
        editor->undo();
        // Clears redo too, so a second Undo without new typing does nothing.
        editor->document()->clearUndoRedoStacks();
      }
      break;
  }
}

void RunOnLineEdit(QLineEdit* edit, TEditCommand command) {
  const bool changes = command != TEditCommand::Copy && command != TEditCommand::SelectAll;
  // Read-only stops the user's typing but not calls such as del(), so changing commands end here.
  if (changes && edit->isReadOnly()) return;
  switch (command) {
    case TEditCommand::Cut: edit->cut(); break;
    case TEditCommand::Copy: edit->copy(); break;
    case TEditCommand::Paste: edit->paste(); break;
    // With nothing selected, del() removes the character right of the cursor.
    case TEditCommand::Clear: edit->del(); break;
    case TEditCommand::SelectAll: edit->selectAll(); break;
    case TEditCommand::Undo:
      if (edit->isUndoAvailable()) {
        edit->undo();
        // Setting the text empties the undo history.
        const int position = edit->cursorPosition();
        // setText() moves the cursor to the end: at 2 in "abcdef" it would jump to 6.
        edit->setText(edit->text());
        edit->setCursorPosition(position);
      }
      break;
  }
}

}  // namespace

void EditFocusedControl(TEditCommand command) {
  QWidget* focused = QApplication::focusWidget();
  if (!focused) return;
  if (QLineEdit* edit = FocusedLineEdit(focused)) {
    RunOnLineEdit(edit, command);
  } else if (auto* text = qobject_cast<QTextEdit*>(focused)) {
    RunOnTextEditor(text, command);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focused)) {
    RunOnTextEditor(plain, command);
  }
}
