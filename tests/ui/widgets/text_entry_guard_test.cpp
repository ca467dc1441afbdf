// Text boxes take only what the database's character set holds, however the
// text arrives, and no more than their column.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <functional>

#include "support/ui/widgets/qt_test_support.h"
#include "ui/widgets/entry_refusal.h"
#include "ui/widgets/text_entry_guard.h"

namespace {

class TextEntryGuardTest : public QtUiTest {
 protected:
  void SetUp() override {
    QtUiTest::SetUp();
    FPrevious = SetEntryRefusalListener([this](QWidget* box, const std::string& words) {
      Told.push_back({box, words});
    });
    Form.resize(400, 300);
    Form.show();
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
  }
  void TearDown() override {
    SetEntryRefusalListener(FPrevious);
    QtUiTest::TearDown();
  }
  // The words told since the last call.
  std::vector<std::string> TakeTold(const QWidget* box) {
    std::vector<std::string> words;
    for (const auto& [teller, said] : Told) {
      EXPECT_EQ(teller, box) << said;
      words.push_back(said);
    }
    Told.clear();
    return words;
  }

  QWidget Form;
  std::vector<std::pair<QWidget*, std::string>> Told;

 private:
  TEntryRefusalListener FPrevious;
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
      const std::vector<std::string> told = TakeTold(b.typedInto);
      ASSERT_FALSE(told.empty()) << b.start << ": refused in words, not only a beep";
      EXPECT_EQ(told.front(),
                "The character U+540D cannot be stored: the database holds only ISO-8859-1 characters (such as e, "
                "\xE9 or \xFC).");
    }
    // Latin-1 letters still go in, and the box's own validator still holds.
    TypeText(b.typedInto, QString::fromLatin1(b.accepted));
    EXPECT_EQ(TextOf(b.typedInto), QString::fromLatin1(b.start) + QString::fromLatin1(b.accepted)) << b.start;
  }
  TypeText(count, QStringLiteral("x"));
  EXPECT_EQ(count->text(), QStringLiteral("127"));
  EXPECT_EQ(TakeTold(count), std::vector<std::string>{"This box does not take that key here."});
  // A paste mixing both keeps nothing of it, in a line edit or a memo.
  QApplication::clipboard()->setText(QStringLiteral("Smith ") + cjk);
  name->setFocus();
  name->selectAll();
  QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(name->text(), QString::fromLatin1("Name\xE9"));
  EXPECT_EQ(TakeTold(name).size(), 1u);
  memo->setFocus();
  memo->selectAll();
  QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo->toPlainText(), QString::fromLatin1("Notes\xE9"));
  EXPECT_EQ(TakeTold(memo).size(), 1u);
  EXPECT_TRUE(IsLatin1Text(QString::fromLatin1("Caf\xE9")));
  EXPECT_FALSE(IsLatin1Text(cjk));
}

// A paste longer than the column is refused whole, never cut; typing stops
// at it. Both say why.
TEST_F(TextEntryGuardTest, ALineEditTakesNoMoreThanItsColumn) {
  auto* name = new QLineEdit(&Form);
  name->setMaxLength(40);
  name->show();
  name->setFocus();
  QApplication::clipboard()->setText(QString(41, QChar('A')));
  QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(name->text(), QString());
  EXPECT_EQ(TakeTold(name), std::vector<std::string>{
                                "The text pasted has 41 characters; this box takes at most 40. Nothing was pasted."});
  QApplication::clipboard()->setText(QString(40, QChar('A')));
  QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(name->text(), QString(40, QChar('A')));
  EXPECT_TRUE(TakeTold(name).empty());
  QTest::keyClicks(name, QStringLiteral("BC"));
  EXPECT_EQ(name->text().size(), 40);
  EXPECT_EQ(TakeTold(name), std::vector<std::string>(2, "This box takes at most 40 characters."));
}

// A memo with a limit takes no more on any road: a paste or drop that would
// pass it is refused whole, with words, and typing stops at it, as a line
// edit does; a memo without a limit takes any length.
TEST_F(TextEntryGuardTest, AMemoWithALimitTakesNoMoreOnAnyRoad) {
  auto* comments = new QPlainTextEdit(&Form);
  SetMemoMaxLength(comments, 256);
  auto* notes = new QPlainTextEdit(&Form);
  for (QPlainTextEdit* memo : {comments, notes}) memo->show();
  const QString long1000(1000, QChar('A'));

  comments->setFocus();
  QApplication::clipboard()->setText(long1000);
  QTest::keyClick(comments, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(comments->toPlainText(), QString());
  EXPECT_EQ(TakeTold(comments), std::vector<std::string>{"The text pasted has 1000 characters; this box takes at "
                                                         "most 256. Nothing was pasted."});
  // An input method's text the same.
  QInputMethodEvent composed;
  composed.setCommitString(long1000);
  QApplication::sendEvent(comments, &composed);
  EXPECT_EQ(comments->toPlainText(), QString());
  EXPECT_EQ(TakeTold(comments).size(), 1u);

  // What fits goes in whole; then each key past the limit is refused in words.
  comments->setPlainText(QString(250, QChar('B')));
  comments->moveCursor(QTextCursor::End);
  Told.clear();
  QApplication::clipboard()->setText(QStringLiteral("0123456789"));
  QTest::keyClick(comments, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(comments->toPlainText().size(), 250);
  EXPECT_EQ(TakeTold(comments), std::vector<std::string>{"The text pasted has 10 characters; this box takes at most "
                                                         "256 and holds 250 already. Nothing was pasted."});
  QTest::keyClicks(comments, QStringLiteral("CDEFG"));
  QTest::keyClick(comments, Qt::Key_Return);
  QTest::keyClick(comments, Qt::Key_H);
  EXPECT_EQ(comments->toPlainText(), QString(250, QChar('B')) + QStringLiteral("CDEFG\n"));
  EXPECT_EQ(TakeTold(comments), std::vector<std::string>{"This box takes at most 256 characters."});
  // A selection typed over makes room.
  comments->selectAll();
  QTest::keyClick(comments, Qt::Key_Z);
  EXPECT_EQ(comments->toPlainText(), QStringLiteral("z"));

  notes->setFocus();
  QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(notes->toPlainText(), QStringLiteral("0123456789"));
  QApplication::clipboard()->setText(long1000);
  QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(notes->toPlainText().size(), 1010);
  EXPECT_TRUE(TakeTold(notes).empty());
}

}  // namespace

namespace {

// A line edit holds one line, whichever road the text takes: a tab or a line
// break inside it is refused whole, in words; line ends closing it (a copied
// spreadsheet cell) are dropped. A memo keeps its lines.
TEST_F(TextEntryGuardTest, ALineEditTakesOneLineOnEveryRoad) {
  auto* name = new QLineEdit(&Form);
  name->setMaxLength(40);
  auto* combo = new QComboBox(&Form);
  combo->setEditable(true);
  auto* memo = new QPlainTextEdit(&Form);
  for (QWidget* box : std::initializer_list<QWidget*>{name, combo, memo}) box->show();
  const auto paste = [](QWidget* box, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  };
  const auto drop = [](QWidget* box, const QString& text) {
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &dropped);
  };
  const std::string refusal =
      "This box holds one line: a tab, a line break or another control character cannot be stored in it. "
      "Nothing was pasted.";
  const struct {
    const char* text;
    const char* kept;  // empty: refused
  } cases[] = {{"Sch\tool\nX", ""},      {"12\t34\n56", ""},       {"a\rb", ""},        {"bell\x07", ""},
               {"School\r\n", "School"}, {"School\n\n", "School"}, {"School", "School"}};
  for (QLineEdit* edit : {name, combo->lineEdit()}) {
    for (const auto& road : {std::function<void(QWidget*, const QString&)>(paste), std::function(drop)}) {
      for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        edit->clear();
        edit->setFocus();
        edit->selectAll();
        road(edit, QString::fromLatin1(c.text));
        if (*c.kept) {
          EXPECT_EQ(edit->text(), QString::fromLatin1(c.kept));
          EXPECT_TRUE(TakeTold(edit).empty());
        } else {
          EXPECT_EQ(edit->text(), QString());
          EXPECT_EQ(TakeTold(edit), std::vector<std::string>{refusal});
        }
      }
    }
  }
  // A box that only shows keeps what the program gives it.
  name->setReadOnly(true);
  name->setText(QStringLiteral("a\tb"));
  EXPECT_EQ(name->text(), QStringLiteral("a\tb"));
  EXPECT_TRUE(Told.empty());
  memo->setFocus();
  paste(memo, QStringLiteral("first\nsecond"));
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("first\nsecond"));
  EXPECT_TRUE(Told.empty());
}

}  // namespace
