/*
 * Checks that the program's cursor stack is mirrored in Qt's override cursor, and that a dialog is
 * shown with the default cursor and leaves the stack empty.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include "foundation/services/dialogs/cursor_stack.h"
#include "support/ui/widgets/qt_test_support.h"
#include "ui/widgets/show_dialog.h"

namespace {

using CursorAndForms = QtUiTest;

// No override cursor counts as the arrow.
Qt::CursorShape ShownShape() {
  const QCursor* cursor = QApplication::overrideCursor();
  return cursor == nullptr ? Qt::ArrowCursor : cursor->shape();
}

TEST_F(CursorAndForms, TheCursorStackDrivesTheApplicationCursor) {
  PushCursor(crHourGlass);
  // A default cursor pushed over an hourglass shows as no override at all, yet it still takes a
  // place on the stack and needs its own pop.
  PushCursor(crDefault);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  PushCursor(crHourGlass);
  EXPECT_EQ(ShownShape(), Qt::WaitCursor);

  PopCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  PopCursor();
  EXPECT_EQ(ShownShape(), Qt::WaitCursor);
  PopCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  PopCursor();  // one too many: still the default cursor
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(CursorStackDepth(), 0u);
}

TEST_F(CursorAndForms, ShowDialogAnswersOKWithTheDefaultCursorShowing) {
  const auto makeForm = [] { return std::make_unique<QDialog>(); };
  const struct { bool accept; } cases[] = {{true}, {false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.accept);
    // A marker that is never dereferenced: it differs from nullptr, so the check below passes only
    // if the answerer ran and saw no override cursor.
    const QCursor* during = reinterpret_cast<const QCursor*>(1);
    TModalAnswerer answerer({[&](QWidget* dialog) {
      during = QApplication::overrideCursor();
      c.accept ? qobject_cast<QDialog*>(dialog)->accept() : qobject_cast<QDialog*>(dialog)->reject();
    }});
    EXPECT_EQ(ShowDialog(makeForm), c.accept);
    EXPECT_EQ(during, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(CursorStackDepth(), 0u);
  }
}

}  // namespace
