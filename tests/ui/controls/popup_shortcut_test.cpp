#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <functional>

#include "controls_test_support.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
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
    Money = new TQORCurrencyEdit(&Form);
    Money->SetShowButton(true);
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
  };

  std::vector<TDropDown> DropDowns() {
    return {{"stock combo box list", Stock, [this] { Stock->showPopup(); }},
            {"key-value combo list", KeyValue, [this] { KeyValue->showPopup(); }},
            {"calendar", Calendar, [this] { Calendar->PopupDropDown(); }},
            {"calculator", Money, [this] { Money->Button()->click(); }}};
  }

  // Presses the key where a real one goes while a drop-down is open.
  static void PressOnPopup(Qt::Key key) {
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* to = popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    QTest::keyClick(to, key, Qt::AltModifier);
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

}  // namespace
