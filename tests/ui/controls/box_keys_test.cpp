#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "controls_test_support.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/edit_grid_editors.h"
#include "ui/controls/inc_combo.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"

namespace {

// One box of every kind a clerk types into, on one form with a button of
// its own letter (Alt+S).
class BoxKeysTest : public ControlsFormTest {
 protected:
  void SetUp() override {
    ControlsFormTest::SetUp();
    Form.resize(600, 600);
    Save = new QPushButton(QStringLiteral("&Save"), &Form);
    Save->move(400, 0);
    QObject::connect(Save, &QPushButton::clicked, [this] { ++Saved; });
    Line = Add(new QLineEdit(&Form));
    Line->setText(QStringLiteral("Main"));
    Money = Add(new TQORCurrencyEdit(&Form));
    Money->setText(QStringLiteral("12.50"));
    auto* money = Add(new TQORTestCurrencyEditv3(&Form));
    money->setText(QStringLiteral("3.00"));
    auto* masked = Add(new TQORMaskEdit(&Form));
    masked->SetEditMask("999-99;1;_");
    masked->setText(QStringLiteral("12345"));
    Date = Add(new TQORCalendarEdit(&Form));
    Date->setText(QStringLiteral("01/05/2007"));
    Memo = Add(new QPlainTextEdit(&Form));
    Memo->resize(200, 30);
    Memo->setPlainText(QStringLiteral("Note"));
    Spin = Add(new QSpinBox(&Form));
    Spin->setValue(7);
    Inc = AddInc(new TIncCombo(&Form), csIncSearch);
    IncEdit = AddInc(new TIncCombo(&Form), csIncSearchEdit);
    GridInc = AddInc(new TQORTestEditGridComboBoxv3(&Form), csIncSearch);
    FormsCombo = AddKeyValue(new TTestQORComboBox(&Form), csDropDown);
    FirstCombo = AddKeyValue(new TQORComboBox(&Form), csDropDown);
    ListCombo = AddKeyValue(new TQORComboBox(&Form), csDropDownList);
    Stock = Add(new QComboBox(&Form));
    Stock->addItems(Items);
    Stock->setCurrentIndex(1);
    ShowForm();
  }

  template <class Box>
  Box* Add(Box* box) {
    box->move(0, 36 * static_cast<int>(Boxes.size()));
    Boxes.push_back(box);
    return box;
  }

  TIncCombo* AddInc(TIncCombo* combo, TComboStyle style) {
    combo->SetStyle(style);
    combo->SetItems(TStringList{"Apple", "ABC", "Eagle", "Walnut"});
    combo->SetItemIndex(1);
    return Add(combo);
  }

  TQorKeyValueComboBase* AddKeyValue(TQorKeyValueComboBase* combo, TComboBoxStyle style) {
    combo->SetStyle(style);
    for (const QString& item : Items) combo->AddItem(item.toStdString());
    combo->SetItemIndex(1);
    return Add(combo);
  }

  // What the box holds: its text, and a combo's chosen item.
  static std::string State(QWidget* box) {
    if (auto* inc = qobject_cast<TIncCombo*>(box)) return inc->Text() + " #" + std::to_string(inc->ItemIndex());
    if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit->text().toStdString();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(box)) return memo->toPlainText().toStdString();
    if (auto* spin = qobject_cast<QSpinBox*>(box)) return spin->text().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(box))
      return combo->currentText().toStdString() + " #" + std::to_string(combo->currentIndex());
    return "";
  }

  static bool ListOpen(QWidget* box) {
    if (auto* inc = qobject_cast<TIncCombo*>(box)) return inc->DroppedDown();
    if (auto* keyValue = qobject_cast<TQorKeyValueComboBase*>(box))
      return keyValue->DroppedDown() || keyValue->view()->isVisible();
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->view()->isVisible();
    return false;
  }

  // Presses the key where a real one goes: the open pop-up, else the focus.
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* to = QApplication::focusWidget();
    if (QWidget* popup = QApplication::activePopupWidget())
      to = popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    QTest::keyClick(to, key, modifiers);
  }

  // A click as the window system gives it: to the window, whose open list
  // takes it first.
  void ClickOn(QWidget* at, QPoint point = QPoint(-1, -1)) {
    const QPoint inForm = at->mapTo(&Form, point.x() < 0 ? at->rect().center() : point);
    QTest::mousePress(Form.windowHandle(), Qt::LeftButton, {}, inForm);
    QTest::qWait(1);
    QTest::mouseRelease(Form.windowHandle(), Qt::LeftButton, {}, inForm);
  }

  const QStringList Items{"Apple", "ABC", "Eagle", "Walnut"};
  std::vector<QWidget*> Boxes;
  QPushButton* Save = nullptr;
  int Saved = 0;
  QLineEdit* Line = nullptr;
  TQORCurrencyEdit* Money = nullptr;
  TQORCalendarEdit* Date = nullptr;
  QPlainTextEdit* Memo = nullptr;
  QSpinBox* Spin = nullptr;
  TIncCombo* Inc = nullptr;
  TIncCombo* IncEdit = nullptr;
  TIncCombo* GridInc = nullptr;
  TQorKeyValueComboBase* FormsCombo = nullptr;
  TQorKeyValueComboBase* FirstCombo = nullptr;
  TQorKeyValueComboBase* ListCombo = nullptr;
  QComboBox* Stock = nullptr;
};

// Alt with a letter the window has no shortcut for types nothing into any
// box, with its list closed or open (an open list closes); Alt with the
// window's letter still clicks its button and types nothing either.
TEST_F(BoxKeysTest, AnAltLetterTypesNothingIntoAnyBox) {
  const struct {
    Qt::Key Key;
    int Saved;
  } keys[] = {{Qt::Key_Q, 0}, {Qt::Key_E, 0}, {Qt::Key_1, 0}, {Qt::Key_S, 1}};
  for (QWidget* box : Boxes) {
    for (const bool open : {false, true}) {
      if (open && qobject_cast<QComboBox*>(box) == nullptr && qobject_cast<TIncCombo*>(box) == nullptr) continue;
      for (const auto& k : keys) {
        SCOPED_TRACE(testing::Message() << box->metaObject()->className() << (open ? " with its list open" : "")
                                        << ", Alt+" << QKeySequence(k.Key).toString().toStdString());
        Saved = 0;
        box->setFocus();
        const std::string before = State(box);
        auto* edit = qobject_cast<QLineEdit*>(box);
        if (auto* combo = qobject_cast<QComboBox*>(box)) edit = combo->lineEdit();
        const QString beforeText = edit != nullptr ? edit->text() : QString();
        if (open) {
          Press(Qt::Key_Down, Qt::AltModifier);
          ASSERT_TRUE(ListOpen(box));
        }
        Press(k.Key, Qt::AltModifier);
        (void)QTest::qWaitFor(
            [&] { return Saved == k.Saved; });  // a button clicked by its letter lets go after a moment
        EXPECT_EQ(State(box), before);
        EXPECT_EQ(Saved, k.Saved);
        EXPECT_FALSE(ListOpen(box));
        // A box left holding a wrong text would say so when the focus moves.
        if (edit != nullptr) edit->setText(beforeText);
        ReactivateForm();
      }
    }
  }
}

// Ctrl+Alt is AltGr on the keyboards that type with it; a plain letter types.
TEST_F(BoxKeysTest, AltGrAndPlainLettersStillType) {
  for (QWidget* box : std::initializer_list<QWidget*>{Line, Memo, FirstCombo}) {
    SCOPED_TRACE(box->metaObject()->className());
    box->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->end(false);
    if (auto* combo = qobject_cast<QComboBox*>(box)) combo->lineEdit()->end(false);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(box)) memo->moveCursor(QTextCursor::End);
    const std::string before = State(box);
    Press(Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    Press(Qt::Key_Q);
    const std::string after = State(box);
    EXPECT_NE(after.find(before.substr(0, before.find(" #")) + "qq"), std::string::npos) << after;
  }
}

// Escape on an open list closes it and puts back what was chosen before it
// opened, whatever the arrows did; Enter takes the arrowed item instead.
TEST_F(BoxKeysTest, EscapeOnAnOpenListPutsBackTheChoiceBeforeItOpened) {
  IncEdit->SetComboText("Pear");
  const struct {
    QWidget* Box;
    Qt::Key Closing;
    const char* After;  // nullptr: as before the list opened
  } cases[] = {
      {Inc, Qt::Key_Escape, nullptr},        {Inc, Qt::Key_Return, "Walnut #3"},
      {IncEdit, Qt::Key_Escape, nullptr},    {IncEdit, Qt::Key_Return, "ABC #1"},
      {GridInc, Qt::Key_Escape, nullptr},    {GridInc, Qt::Key_Return, "Walnut #3"},
      {FormsCombo, Qt::Key_Escape, nullptr}, {FormsCombo, Qt::Key_Return, "Walnut #3"},
      {FirstCombo, Qt::Key_Escape, nullptr}, {FirstCombo, Qt::Key_Return, "Walnut #3"},
      {ListCombo, Qt::Key_Escape, nullptr},  {ListCombo, Qt::Key_Return, "Walnut #3"},
      {Stock, Qt::Key_Escape, nullptr},      {Stock, Qt::Key_Return, "Walnut #3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Box->metaObject()->className() << " (" << State(c.Box) << "), "
                                    << QKeySequence(c.Closing).toString().toStdString());
    c.Box->setFocus();
    const std::string before = State(c.Box);
    Press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(ListOpen(c.Box));
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    Press(c.Closing);
    QTest::qWait(1);
    EXPECT_FALSE(ListOpen(c.Box));
    EXPECT_EQ(State(c.Box), c.After != nullptr ? c.After : before);
    ReactivateForm();
    EXPECT_EQ(QApplication::focusWidget(), c.Box);
    // The next case starts from the same choice.
    if (auto* inc = qobject_cast<TIncCombo*>(c.Box))
      c.Box == IncEdit ? inc->SetComboText("Pear") : inc->SetItemIndex(1);
    else if (auto* combo = qobject_cast<QComboBox*>(c.Box))
      combo->setCurrentIndex(1);
  }
}

// How an arrowed, open list is closed, and whether that takes the arrowed item.
struct TListClosing {
  enum TRoad { Key, ClickElsewhere, ClickOwnButton };
  const char* Name;
  TRoad Road;
  Qt::Key Pressed;
  Qt::KeyboardModifiers Modifiers;
  bool Takes;
};

const TListClosing ListClosings[] = {
    {"Alt+Q", TListClosing::Key, Qt::Key_Q, Qt::AltModifier, false},
    {"Alt+Enter", TListClosing::Key, Qt::Key_Return, Qt::AltModifier, false},
    {"Alt+Space", TListClosing::Key, Qt::Key_Space, Qt::AltModifier, false},
    {"Alt+Left", TListClosing::Key, Qt::Key_Left, Qt::AltModifier, false},
    {"Alt+S, the window's button", TListClosing::Key, Qt::Key_S, Qt::AltModifier, false},
    {"a click on another box", TListClosing::ClickElsewhere, Qt::Key_unknown, Qt::NoModifier, false},
    {"a click on the box's own button", TListClosing::ClickOwnButton, Qt::Key_unknown, Qt::NoModifier, false},
    {"Tab", TListClosing::Key, Qt::Key_Tab, Qt::NoModifier, true},
};

// An open list the arrows moved in, closed by an Alt key (the window's
// shortcut or none) or by a click (elsewhere or on its own button), puts back
// the choice it had before it opened, as Escape does; the button an Alt
// shortcut clicks sees that choice. Tab takes the arrowed item, as Enter does.
TEST_F(BoxKeysTest, AListClosedUnconfirmedPutsBackTheChoiceBeforeItOpened) {
  std::string seen;
  QWidget* box = nullptr;
  QObject::connect(Save, &QPushButton::clicked, [&] { seen = State(box); });
  for (const TListClosing& closing : ListClosings) {
    for (QWidget* each :
         std::initializer_list<QWidget*>{Inc, IncEdit, GridInc, FormsCombo, FirstCombo, ListCombo, Stock}) {
      // Tab leaves a stock combo's open list open.
      if (each == Stock && closing.Pressed == Qt::Key_Tab) continue;
      box = each;
      SCOPED_TRACE(testing::Message() << box->metaObject()->className() << ", " << closing.Name);
      Saved = 0;
      seen.clear();
      box->setFocus();
      const std::string before = State(box);
      Press(Qt::Key_Down, Qt::AltModifier);
      ASSERT_TRUE(ListOpen(box));
      Press(Qt::Key_Down);
      Press(Qt::Key_Down);
      if (closing.Road == TListClosing::ClickOwnButton)
        ClickOn(box, QPoint(box->width() - 4, box->height() / 2));
      else if (closing.Road == TListClosing::ClickElsewhere)
        ClickOn(Line);
      else
        Press(closing.Pressed, closing.Modifiers);
      const int saves = closing.Pressed == Qt::Key_S ? 1 : 0;
      (void)QTest::qWaitFor([&] { return Saved == saves; });  // a button clicked by its letter lets go after a moment
      QTest::qWait(1);
      EXPECT_FALSE(ListOpen(box));
      EXPECT_EQ(State(box), closing.Takes ? "Walnut #3" : before);
      EXPECT_EQ(Saved, saves);
      if (saves == 1) {
        EXPECT_EQ(seen, before);
      }
      ReactivateForm();
      Line->setFocus();
      // The next case starts from the same choice.
      if (auto* inc = qobject_cast<TIncCombo*>(box))
        inc->SetItemIndex(1);
      else if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->setCurrentIndex(1);
    }
  }
}

// On an incremental-search list, what was typed while it was open stays when
// an Alt key or a click elsewhere closes it; only the arrows are undone.
TEST_F(BoxKeysTest, AnIncListClosedUnconfirmedKeepsWhatWasTyped) {
  const struct {
    const char* Name;
    std::vector<Qt::Key> Keys;  // on the open list
    const char* After;
  } cases[] = {
      {"typed after an arrow", {Qt::Key_Down, Qt::Key_W}, "Walnut #3"},
      {"arrowed after typing", {Qt::Key_E, Qt::Key_Down}, "Eagle #2"},
      {"arrowed, typed, arrowed", {Qt::Key_Down, Qt::Key_W, Qt::Key_Up}, "Walnut #3"},
  };
  for (const auto& c : cases) {
    for (const bool click : {false, true}) {
      for (TIncCombo* inc : {Inc, GridInc}) {
        SCOPED_TRACE(testing::Message() << inc->metaObject()->className() << ", " << c.Name
                                        << (click ? ", a click elsewhere" : ", Alt+Q"));
        inc->setFocus();
        Press(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(inc->DroppedDown());
        for (const Qt::Key key : c.Keys) Press(key);
        if (click)
          ClickOn(Line);
        else
          Press(Qt::Key_Q, Qt::AltModifier);
        QTest::qWait(1);
        EXPECT_FALSE(inc->DroppedDown());
        EXPECT_EQ(State(inc), c.After);
        ReactivateForm();
        Line->setFocus();
        inc->SetItemIndex(1);
      }
    }
  }
}

}  // namespace
