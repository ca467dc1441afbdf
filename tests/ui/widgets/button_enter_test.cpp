// Enter on a focused push button of a form presses that button, whether or
// not the form presses it for Enter typed in a box; Enter in a box still
// presses only the form's default button. Tab into a radio group stops at
// its chosen button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <map>
#include <vector>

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
    if (c.pressed) {
      EXPECT_EQ(f.pressed[f.*c.pressed], 1);
    }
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

// A box, a group of four radio buttons whose third is chosen, a box.
TEST_F(ButtonEnterTest, TabIntoARadioGroupStopsAtTheChosenButton) {
  TQORCustomForm form;
  auto* layout = new QVBoxLayout(&form);
  auto* before = new QLineEdit(&form);
  auto* group = new QWidget(&form);
  auto* groupLayout = new QVBoxLayout(group);
  std::vector<QRadioButton*> radios;
  for (const char* caption : {"Flagged Y", "Flagged N", "Any Flag", "Requiring Update"}) {
    radios.push_back(new QRadioButton(QString::fromLatin1(caption), group));
    groupLayout->addWidget(radios.back());
  }
  radios[2]->setChecked(true);
  auto* after = new QLineEdit(&form);
  for (QWidget* w : std::initializer_list<QWidget*>{before, group, after}) layout->addWidget(w);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

  before->setFocus();
  QTest::keyClick(before, Qt::Key_Tab);
  EXPECT_TRUE(radios[2]->hasFocus());
  QTest::keyClick(radios[2], Qt::Key_Tab);
  EXPECT_TRUE(after->hasFocus()) << "Tab leaves the group";
  QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(radios[2]->hasFocus());
  EXPECT_TRUE(radios[2]->isChecked()) << "the choice is kept";
}

}  // namespace
