// Enter on a focused push button of a form presses that button, whether or
// not the form presses it for Enter typed in a box; Enter in a box still
// presses only the form's default button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <map>

#include "support/ui/widgets/qt_test_support.h"
#include "ui/widgets/forms/custom_form.h"

namespace {

class ButtonEnterTest : public QtUiTest {};

// A form with a box, its default OK, a plain button kept from being the
// default, an autoDefault one, a disabled one and one with a menu.
struct TButtonForm {
  TQORCustomForm form;
  QLineEdit* box = new QLineEdit(&form);
  QPushButton* ok = new QPushButton(QStringLiteral("OK"), &form);
  QPushButton* info = new QPushButton(QStringLiteral("&System Info"), &form);
  QPushButton* add = new QPushButton(QStringLiteral("&Add"), &form);
  QPushButton* off = new QPushButton(QStringLiteral("&Off"), &form);
  QPushButton* more = new QPushButton(QStringLiteral("&More"), &form);
  std::map<QPushButton*, int> pressed;

  TButtonForm() {
    auto* layout = new QVBoxLayout(&form);
    for (QWidget* w : std::initializer_list<QWidget*>{box, ok, info, add, off, more}) layout->addWidget(w);
    ok->setDefault(true);
    info->setAutoDefault(false);
    off->setAutoDefault(false);
    off->setEnabled(false);
    more->setAutoDefault(false);
    more->setMenu(new QMenu(more));
    for (QPushButton* button : {ok, info, add, off, more})
      QObject::connect(button, &QPushButton::clicked, [this, button] { ++pressed[button]; });
    form.show();
    form.activateWindow();
    QTest::qWaitForWindowActive(&form);
  }
  int Presses() const {
    int all = 0;
    for (const auto& [button, count] : pressed) all += count;
    return all;
  }
};

TEST_F(ButtonEnterTest, EnterOnAFocusedButtonPressesThatButtonOnly) {
  const struct {
    const char* what;
    QPushButton* TButtonForm::*focused;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QPushButton* TButtonForm::*pressed;  // nullptr: none
  } cases[] = {
      {"Enter on a button kept from being the default", &TButtonForm::info, Qt::Key_Return, Qt::NoModifier,
       &TButtonForm::info},
      {"the keypad's Enter", &TButtonForm::info, Qt::Key_Enter, Qt::KeypadModifier, &TButtonForm::info},
      {"Enter on an autoDefault button", &TButtonForm::add, Qt::Key_Return, Qt::NoModifier, &TButtonForm::add},
      {"Enter on the default button", &TButtonForm::ok, Qt::Key_Return, Qt::NoModifier, &TButtonForm::ok},
      {"Ctrl+Enter is not Enter", &TButtonForm::info, Qt::Key_Return, Qt::ControlModifier, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TButtonForm f;
    QPushButton* focused = f.*c.focused;
    focused->setFocus();
    ASSERT_TRUE(focused->hasFocus());
    QTest::keyClick(focused, c.key, c.modifiers);
    EXPECT_EQ(f.Presses(), c.pressed ? 1 : 0);
    if (c.pressed) EXPECT_EQ(f.pressed[f.*c.pressed], 1);
    EXPECT_TRUE(f.form.isVisible());
  }
}

TEST_F(ButtonEnterTest, EnterInABoxStillPressesTheDefaultButton) {
  TButtonForm f;
  f.box->setFocus();
  QTest::keyClick(f.box, Qt::Key_Return);
  EXPECT_EQ(f.pressed[f.ok], 1);
  EXPECT_EQ(f.Presses(), 1);
}

TEST_F(ButtonEnterTest, AHeldEnterPressesAButtonOnce) {
  TButtonForm f;
  f.info->setFocus();
  QTest::keyPress(f.info, Qt::Key_Return);
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(f.info, &repeat);
  QTest::keyRelease(f.info, Qt::Key_Return);
  EXPECT_EQ(f.pressed[f.info], 1);
}

}  // namespace
