/*
 * Runs modal forms so that their owner, not Qt, frees them after exec() returns.
 */
#include "ui/widgets/show_dialog.h"

#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/msg_dlg_types.h"
#include "ui/widgets/qt_cursor_display.h"

bool ShowDialog(const std::function<std::unique_ptr<QDialog>()>& CreateForm) {
  THourglassScope busy;
  std::unique_ptr<QDialog> form = CreateForm();
  // Declared after the form, so the saved cursor is back before the form is destroyed.
  TModalCursorScope defaultCursor;
  return ExecOwnedDialog(*form) == mrOk;
}

int ExecOwnedDialog(QDialog& form) {
  // exec() deletes a delete-on-close dialog when it ends.
  form.setAttribute(Qt::WA_DeleteOnClose, false);
  return form.exec();
}
