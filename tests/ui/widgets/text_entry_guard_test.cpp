// Text boxes take only what the database's character set holds, however the
// text arrives, and no more than their column.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <functional>

#include "support/ui/widgets/qt_test_support.h"
#include "ui/widgets/text_entry_guard.h"

namespace {

class TextEntryGuardTest : public QtUiTest {
 protected:
  void SetUp() override {
    QtUiTest::SetUp();
    Form.resize(400, 300);
    Form.show();
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
  }

  QWidget Form;
};

// Each character as a key with that text, as a keyboard or an input method gives it.
void TypeText(QWidget* box, const QString& text) {
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(box, &release);
  }
}

QString TextOf(QWidget* box) {
  if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit->text();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) return plain->toPlainText();
  return static_cast<QTextEdit*>(box)->toPlainText();
}

TEST_F(TextEntryGuardTest, CharactersLatin1CannotHoldAreRefusedOnEveryRoad) {
  auto* name = new QLineEdit(&Form);
  name->setMaxLength(40);
  auto* count = new QLineEdit(&Form);
  count->setValidator(new QIntValidator(0, 999, count));
  auto* combo = new QComboBox(&Form);
  combo->setEditable(true);
  auto* memo = new QPlainTextEdit(&Form);
  auto* rich = new QTextEdit(&Form);
  const struct {
    QWidget* box;
    QWidget* typedInto;
    const char* start;
    const char* accepted;  // a character the box still takes
  } boxes[] = {{name, name, "Name", "\xE9"},
               {count, count, "12", "7"},
               {combo, combo->lineEdit(), "Unit", "\xE9"},
               {memo, memo, "Notes", "\xE9"},
               {rich, rich, "Rich", "\xE9"}};
  const QString cjk = QString::fromUtf8("\xE5\x90\x8D\xE5\x89\x8D");  // two CJK characters
  for (const auto& b : boxes) {
    b.box->show();
    if (auto* edit = qobject_cast<QLineEdit*>(b.typedInto)) edit->setText(b.start);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(b.box)) plain->setPlainText(b.start);
    if (auto* text = qobject_cast<QTextEdit*>(b.box)) text->setPlainText(b.start);
    b.typedInto->setFocus();
    QTest::keyClick(b.typedInto, Qt::Key_End);
    for (const std::function<void()>& road : std::initializer_list<std::function<void()>>{
             [&] { TypeText(b.typedInto, cjk); },
             [&] {
               QApplication::clipboard()->setText(cjk);
               QTest::keyClick(b.typedInto, Qt::Key_V, Qt::ControlModifier);
             },
         }) {
      road();
      EXPECT_EQ(TextOf(b.typedInto), b.start) << b.start;
    }
    // Latin-1 letters still go in, and the box's own validator still holds.
    TypeText(b.typedInto, QString::fromLatin1(b.accepted));
    EXPECT_EQ(TextOf(b.typedInto), QString::fromLatin1(b.start) + QString::fromLatin1(b.accepted)) << b.start;
  }
  TypeText(count, QStringLiteral("x"));
  EXPECT_EQ(count->text(), QStringLiteral("127"));
  // A paste mixing both keeps nothing of it; a memo keeps its Latin-1 part.
  QApplication::clipboard()->setText(QStringLiteral("Smith ") + cjk);
  name->setFocus();
  name->selectAll();
  QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(name->text(), QString::fromLatin1("Name\xE9"));
  memo->setFocus();
  memo->selectAll();
  QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("Smith "));
  EXPECT_TRUE(IsLatin1Text(QString::fromLatin1("Caf\xE9")));
  EXPECT_FALSE(IsLatin1Text(cjk));
}

// A paste longer than the column stops at it, as typing does.
TEST_F(TextEntryGuardTest, ALineEditTakesNoMoreThanItsColumn) {
  auto* name = new QLineEdit(&Form);
  name->setMaxLength(40);
  name->show();
  name->setFocus();
  QApplication::clipboard()->setText(QString(500, QChar('A')));
  QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(name->text(), QString(40, QChar('A')));
  QTest::keyClicks(name, QStringLiteral("BC"));
  EXPECT_EQ(name->text().size(), 40);
}

}  // namespace
