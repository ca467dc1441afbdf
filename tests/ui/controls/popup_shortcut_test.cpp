#include <QAbstractItemView>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QtTest/QTest>
#include <functional>

#include "controls_test_support.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/inc_combo.h"
#include "ui/controls/key_value_combo.h"

namespace {

// Every kind of drop-down on one form with a button and a label's box, as
// clerks meet them.
class PopupShortcutTest : public ControlsFormTest {
 protected:
  void SetUp() override {
    ControlsFormTest::SetUp();
    Form.resize(500, 260);
    Stock = new QComboBox(&Form);
    Stock->addItems({QStringLiteral("Summer"), QStringLiteral("Winter")});
    KeyValue = new TQORComboBox(&Form);
    KeyValue->AddItem("Apple");
    KeyValue->AddItem("Eagle");
    Calendar = new TQORCalendarEdit(&Form);
    Calendar->setText(QStringLiteral("01/05/2007"));
    Money = new TQORCurrencyEdit(&Form);
    Money->SetShowButton(true);
    Money->setText(QStringLiteral("12.50"));
    Next = new QLineEdit(&Form);
    Save = new QPushButton(QStringLiteral("&Save"), &Form);
    auto* notes = new QLabel(QStringLiteral("&Notes"), &Form);
    notes->setBuddy(Next);
    KeyValue->move(0, 40);
    Calendar->move(0, 80);
    Money->move(0, 120);
    Next->move(0, 160);
    Save->move(300, 0);
    notes->move(300, 40);
    QObject::connect(Save, &QPushButton::clicked, [this] { ++Saved; });
    ShowForm();
  }

  struct TDropDown {
    const char* Name;
    QWidget* Box;
    std::function<void()> Open;
    Qt::Key Move;  // a key that changes what the open drop-down would pick
    std::function<QString()> Value;
  };

  std::vector<TDropDown> DropDowns() {
    return {{"stock combo box list", Stock, [this] { Stock->showPopup(); }, Qt::Key_Down,
             [this] { return Stock->currentText(); }},
            {"key-value combo list", KeyValue, [this] { KeyValue->showPopup(); }, Qt::Key_Down,
             [this] { return KeyValue->currentText() + " #" + QString::number(KeyValue->ItemIndex()); }},
            {"calendar", Calendar, [this] { Calendar->PopupDropDown(); }, Qt::Key_Right,
             [this] { return Calendar->text(); }},
            {"calculator", Money, [this] { Money->Button()->click(); }, Qt::Key_7,
             [this] { return Money->text().remove('$'); }}};
  }

  // Presses the key where a real one goes while a drop-down is open.
  static void PressOnPopup(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::AltModifier) {
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* to = popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    QTest::keyClick(to, key, modifiers);
  }

  QComboBox* Stock = nullptr;
  TQORComboBox* KeyValue = nullptr;
  TQORCalendarEdit* Calendar = nullptr;
  TQORCurrencyEdit* Money = nullptr;
  QLineEdit* Next = nullptr;
  QPushButton* Save = nullptr;
  int Saved = 0;
};

// An Alt shortcut pressed on any open drop-down closes it and does what it
// does with the drop-down closed: the button is clicked, the label's box
// takes the focus.
TEST_F(PopupShortcutTest, AnAltShortcutOnAnOpenDropDownClosesItAndReachesTheWindow) {
  const struct {
    Qt::Key Key;
    int Clicks;
    bool ToBuddy;
  } keys[] = {{Qt::Key_S, 1, false}, {Qt::Key_N, 0, true}};
  for (const TDropDown& drop : DropDowns()) {
    for (const auto& k : keys) {
      SCOPED_TRACE(testing::Message() << drop.Name << ", Alt+" << QKeySequence(k.Key).toString().toStdString());
      Saved = 0;
      drop.Box->setFocus();
      drop.Open();
      ASSERT_NE(QApplication::activePopupWidget(), nullptr);
      QPointer<QWidget> popup = QApplication::activePopupWidget();
      PressOnPopup(k.Key);
      (void)QTest::qWaitFor(
          [&] { return Saved == k.Clicks; });  // a button clicked by its letter lets go after a moment
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
      EXPECT_TRUE(popup.isNull() || !popup->isVisible());
      EXPECT_EQ(Saved, k.Clicks);
      if (k.ToBuddy) {
        EXPECT_EQ(QApplication::focusWidget(), Next);
      }
      if (QApplication::activePopupWidget() != nullptr) QApplication::activePopupWidget()->close();
      ReactivateForm();
    }
  }
}

// Alt+Down still opens the drop-down from its box and stays with it.
TEST_F(PopupShortcutTest, AltDownStillOpensTheDropDown) {
  for (QWidget* box : std::initializer_list<QWidget*>{Stock, KeyValue, Calendar}) {
    SCOPED_TRACE(box->metaObject()->className());
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(Saved, 0);
    QApplication::activePopupWidget()->close();
    ReactivateForm();
  }
  Stock->setFocus();
  Stock->showPopup();
  QTest::keyClick(Stock->view(), Qt::Key_Down);
  QTest::keyClick(Stock->view(), Qt::Key_Return);
  EXPECT_EQ(Stock->currentIndex(), 1) << "the list still works by its keys";
}

// An Alt key pressed on a drop-down the clerk moved in (an arrow, a day, a
// digit) closes it picking nothing: not Alt+Enter, not Alt+Space (which pick
// without Alt), not a digit, letter or arrow no control takes.
TEST_F(PopupShortcutTest, AnAltKeyOnAMovedDropDownClosesItPickingNothing) {
  for (const TDropDown& drop : DropDowns()) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_5, Qt::Key_Z, Qt::Key_Left}) {
      SCOPED_TRACE(testing::Message() << drop.Name << ", Alt+" << QKeySequence(key).toString().toStdString());
      drop.Box->setFocus();
      const QString before = drop.Value();
      drop.Open();
      ASSERT_NE(QApplication::activePopupWidget(), nullptr);
      PressOnPopup(drop.Move, Qt::NoModifier);
      PressOnPopup(key);
      QTest::qWait(1);
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
      ReactivateForm();
      EXPECT_EQ(drop.Value(), before);
      EXPECT_EQ(Saved, 0);
      // Nor did it act in the closed drop-down: opened again, it picks the box's value.
      drop.Open();
      ASSERT_NE(QApplication::activePopupWidget(), nullptr);
      PressOnPopup(Qt::Key_Return, Qt::NoModifier);
      QTest::qWait(1);
      ReactivateForm();
      EXPECT_EQ(drop.Value(), before);
    }
  }
}

// A menu bar's letter on an open drop-down (or incremental-search list)
// closes it and opens the menu.
TEST_F(PopupShortcutTest, AMenuBarLetterOnAnOpenDropDownOpensTheMenu) {
  auto* bar = new QMenuBar(&Form);
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&Open"));
  bar->setGeometry(300, 200, 150, 24);
  bar->show();
  auto* inc = new TIncCombo(&Form);
  inc->SetItems(TStringList{"Apple", "Eagle"});
  inc->move(0, 200);
  inc->show();
  std::vector<TDropDown> dropDowns = DropDowns();
  dropDowns.push_back({"incremental-search list", inc, [inc] { QTest::keyClick(inc, Qt::Key_Down); }, Qt::Key_Down,
                       [inc] { return QString::fromStdString(inc->Text()); }});
  for (const TDropDown& drop : dropDowns) {
    SCOPED_TRACE(drop.Name);
    drop.Box->setFocus();
    drop.Open();
    ASSERT_TRUE(QApplication::activePopupWidget() != nullptr || inc->DroppedDown());
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* to = popup == nullptr ? inc : popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    QTest::keyClick(to, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == file; }));
    EXPECT_TRUE(popup == nullptr || !popup->isVisible());
    EXPECT_FALSE(inc->DroppedDown());
    if (QApplication::activePopupWidget() != nullptr) QApplication::activePopupWidget()->close();
    ReactivateForm();
  }
}

// The date edit's and money edit's buttons and the open calendar's arrows
// show no hint of their own when the mouse rests on them.
TEST_F(PopupShortcutTest, TheDropButtonsAndCalendarArrowsShowNoHintOfTheirOwn) {
  auto hintOver = [](QWidget* button) {
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QStringLiteral("(an earlier hint stays)");
    const QPoint middle = button->rect().center();
    QHelpEvent hover(QEvent::ToolTip, middle, button->mapToGlobal(middle));
    QApplication::sendEvent(button, &hover);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  for (TQorComboEdit* box : std::initializer_list<TQorComboEdit*>{Calendar, Money}) {
    SCOPED_TRACE(box->metaObject()->className());
    EXPECT_EQ(hintOver(box->Button()).toStdString(), "");
  }
  Calendar->setFocus();
  QTest::keyClick(Calendar, Qt::Key_Down, Qt::AltModifier);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  const QList<QToolButton*> arrows = popup->findChildren<QToolButton*>();
  ASSERT_FALSE(arrows.isEmpty());
  for (QToolButton* arrow : arrows) EXPECT_EQ(hintOver(arrow).toStdString(), "") << arrow->geometry().x();
  popup->close();
}

}  // namespace
