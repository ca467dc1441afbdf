#include <QAbstractItemView>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <memory>
#include <string>
#include <vector>

#include "controls_test_support.h"
#include "ui/controls/edit_grid_editors.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/entry_refusal.h"

namespace {

class KeyValueComboTest : public ControlsFormTest {
 protected:
  void SetUp() override {
    ControlsFormTest::SetUp();
    Form.resize(400, 200);
    Combo = new TTestQORComboBox(&Form);
    Plain = new TQORComboBox(&Form);
    Next = new QLineEdit(&Form);
    Plain->move(0, 40);
    Next->move(0, 80);
    for (const auto& [item, key] : {std::pair{"Apple", "A"}, {"ABC", "B"}, {"Eagle", "E"}, {"Walnut", "W"}}) {
      Combo->AddItemValuePair(item, key);
      Plain->AddItem(item);
      Plain->KeyValues().Add(key);
    }
    Plain->SetAutoDropDown(true);
    ShowForm();
    Combo->setFocus();
  }

  // Opens the list, types text and closes it with the key.
  static void TypeOnOpenList(TQorKeyValueComboBase* combo, const char* text, Qt::Key key) {
    combo->setFocus();
    combo->lineEdit()->clear();
    combo->showPopup();
    QTest::keyClicks(combo->view(), text);
    QTest::keyClick(combo->view(), key);
    QTest::qWait(1);
  }

  static void MoveMouse(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
  }

  TTestQORComboBox* Combo = nullptr;
  TQORComboBox* Plain = nullptr;
  QLineEdit* Next = nullptr;
};

TEST_F(KeyValueComboTest, KeysPairWithItemsByPosition) {
  Combo->SetKeyValue("e");
  EXPECT_EQ(Combo->ItemIndex(), 2);
  EXPECT_EQ(Combo->GetKeyValue(), "E");
  Combo->SetKeyValue("x");
  EXPECT_EQ(Combo->ItemIndex(), -1);
  try {
    Combo->GetKeyValue();
    FAIL();
  } catch (const EStringListError& error) {
    EXPECT_STREQ(error.what(), "List index out of bounds (-1)");
  }
  Combo->Clear();
  EXPECT_EQ(Combo->count(), 0);
  EXPECT_EQ(Combo->KeyValues().Count(), 0);
  EXPECT_EQ(Combo->Text(), "");
}

TEST_F(KeyValueComboTest, TextSetByTheProgramSelectsItsItem) {
  Combo->SetText("eagle");
  EXPECT_EQ(Combo->ItemIndex(), 2);
  EXPECT_EQ(Combo->Text(), "Eagle");
  Combo->SetText("Pear");
  EXPECT_EQ(Combo->ItemIndex(), -1);
  EXPECT_EQ(Combo->Text(), "Pear");
  Combo->setProperty("text", "abc");  // as the binder writes it
  EXPECT_EQ(Combo->ItemIndex(), 1);
  Plain->SetItemIndex(0);
  Plain->setProperty("text", "Walnut");
  EXPECT_EQ(Plain->ItemIndex(), 0);  // the first family keeps its selection
  EXPECT_EQ(Plain->Text(), "Walnut");
}

TEST_F(KeyValueComboTest, EnterAndTabOnAnOpenListPickTheTypedEntry) {
  int changes = 0;
  QObject::connect(Combo, &TTestQORComboBox::OnSelectionChanged, [&] { ++changes; });
  TypeOnOpenList(Combo, "abc", Qt::Key_Return);
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->ItemIndex(), 1);
  EXPECT_EQ(Combo->Text(), "ABC");
  EXPECT_EQ(changes, 1);

  // Text that names no item: only the forms' family puts it back.
  struct TCase {
    TQorKeyValueComboBase* Box;
    bool AutoDropDown;
    const char* Shown;
  } const cases[] = {{Combo, false, "xyz"}, {Combo, true, "xyz"}, {Plain, false, ""}, {Plain, true, ""}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Box == Combo ? "forms' family" : "first family") + (c.AutoDropDown ? ", auto" : ""));
    c.Box->SetAutoDropDown(c.AutoDropDown);
    c.Box->SetItemIndex(0);
    TypeOnOpenList(c.Box, "xyz", Qt::Key_Return);
    EXPECT_FALSE(c.Box->DroppedDown());
    EXPECT_EQ(c.Box->ItemIndex(), -1);
    EXPECT_EQ(c.Box->Text(), c.Shown);
  }

  TypeOnOpenList(Combo, "walnut", Qt::Key_Tab);
  ReactivateForm();
  EXPECT_EQ(Combo->ItemIndex(), 3);
  EXPECT_TRUE(Plain->hasFocus());

  // Keys typed right after the Tab belong to the next box, not this one.
  Combo->setFocus();
  Combo->lineEdit()->clear();
  Combo->showPopup();
  QTest::keyClicks(Combo->view(), "eagle");
  QTest::keyClick(Combo->view(), Qt::Key_Tab);
  QTest::keyClicks(QApplication::focusWidget(), "as");
  EXPECT_EQ(Combo->Text(), "Eagle");
  EXPECT_EQ(Plain->Text(), "as");
}

TEST_F(KeyValueComboTest, EnterAndTabAfterAnArrowPickTheHighlightedRow) {
  struct TCase {
    TQorKeyValueComboBase* Box;
    Qt::Key Move;
    const char* TypedAfter;
    Qt::Key Close;
    int Index;
    const char* Shown;
  } const cases[] = {
      {Combo, Qt::Key_Down, "", Qt::Key_Return, 1, "ABC"},
      {Combo, Qt::Key_Down, "", Qt::Key_Tab, 1, "ABC"},
      {Plain, Qt::Key_Down, "", Qt::Key_Enter, 1, "ABC"},
      {Combo, Qt::Key_PageDown, "", Qt::Key_Return, 3, "Walnut"},
      {Combo, Qt::Key_Down, "eagle", Qt::Key_Return, 2, "Eagle"},  // typing after the arrow names the item again
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Box == Combo ? "forms' family " : "first family ") + c.TypedAfter);
    c.Box->setFocus();
    c.Box->SetItemIndex(0);
    c.Box->showPopup();
    QTest::keyClick(c.Box->view(), c.Move);
    if (*c.TypedAfter) {
      c.Box->lineEdit()->clear();
      QTest::keyClicks(c.Box->view(), c.TypedAfter);
    }
    QTest::keyClick(c.Box->view(), c.Close);
    QTest::qWait(1);
    ReactivateForm();
    EXPECT_FALSE(c.Box->DroppedDown());
    EXPECT_EQ(c.Box->ItemIndex(), c.Index);
    EXPECT_EQ(c.Box->Text(), c.Shown);
  }
}

TEST_F(KeyValueComboTest, PasteAndEditingKeysOnAnOpenListReachTheText) {
  QApplication::clipboard()->setText("nut");
  struct TCase {
    std::vector<QKeyCombination> Keys;
    const char* Shown;
  } const cases[] = {
      {{Qt::Key_Home, Qt::Key_Delete}, "ear"},
      {{Qt::Key_End, Qt::Key_Left, Qt::Key_Left, Qt::Key_Delete}, "Per"},
      {{Qt::Key_Home, Qt::Key_Right, Qt::Key_Backspace}, "ear"},
      {{Qt::Key_End, QKeyCombination(Qt::ControlModifier, Qt::Key_V)}, "Pearnut"},
      {{Qt::Key_Home, QKeyCombination(Qt::ControlModifier, Qt::Key_V)}, "nutPear"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Shown);
    Combo->setFocus();
    Combo->SetText("Pear");
    Combo->showPopup();
    for (const QKeyCombination key : c.Keys) QTest::keyClick(Combo->view(), key.key(), key.keyboardModifiers());
    EXPECT_TRUE(Combo->DroppedDown());
    EXPECT_EQ(Combo->lineEdit()->text().toStdString(), c.Shown);
    Combo->hidePopup();
    QTest::qWait(1);
  }
}

// Ctrl+V on a closed list is the clipboard's text typed: an edit takes it key
// by key (its list opening and completing as typing does), a list without an
// edit moves to the item the text starts; leaving then picks the same item.
TEST_F(KeyValueComboTest, APasteOnAClosedListIsItsTextTyped) {
  const struct {
    const char* Name;
    bool FormsFamily;
    TComboBoxStyle Style;
  } kinds[] = {{"forms' family", true, csDropDown},
               {"first family", false, csDropDown},
               {"forms' family without an edit", true, csDropDownList},
               {"first family without an edit", false, csDropDownList}};
  // What the box shows, chooses and whether its list is open, after the keys
  // and after Tab.
  const auto state = [](TQorKeyValueComboBase* box) {
    return box->currentText().toStdString() + " #" + std::to_string(box->ItemIndex()) +
           (box->DroppedDown() ? " open" : "");
  };
  const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* to = QApplication::focusWidget();
    if (QWidget* popup = QApplication::activePopupWidget())
      to = popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    QTest::keyClick(to, key, modifiers);
  };
  const struct {
    const char* Text;
    int Kind;
    const char* Pasted;  // after the paste and after Tab; nullptr: only as typed
    const char* Left;
  } cases[] = {
      {"Eagle", 1, "Eagle #0", "Eagle #2"}, {"wal", 1, "walnut #0", "Walnut #3"}, {"eag", 2, "Eagle #2", "Eagle #2"},
      {"Pear", 2, "Apple #0", "Apple #0"},  {"w", 3, "Walnut #3", "Walnut #3"},   {"eag", 0, nullptr, nullptr},
      {"Walnut", 0, nullptr, nullptr},      {"Pear", 0, nullptr, nullptr},        {"ab", 1, nullptr, nullptr},
      {"Pear", 1, nullptr, nullptr},        {"ab", 3, nullptr, nullptr},          {"", 1, "Apple #0", "Apple #0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << kinds[c.Kind].Name << ", \"" << c.Text << "\"");
    std::string shown[2], left[2];
    for (const bool pasted : {false, true}) {
      // A new box each time: a list without an edit searches on from the keys typed just before.
      std::unique_ptr<TQorKeyValueComboBase> box(kinds[c.Kind].FormsFamily
                                                     ? static_cast<TQorKeyValueComboBase*>(new TTestQORComboBox(&Form))
                                                     : new TQORComboBox(&Form));
      box->SetStyle(kinds[c.Kind].Style);
      for (const char* item : {"Apple", "ABC", "Eagle", "Walnut"}) box->AddItem(item);
      box->move(200, 0);
      box->show();
      box->SetItemIndex(0);
      box->setFocus();
      if (box->isEditable()) box->lineEdit()->selectAll();
      if (pasted) {
        QApplication::clipboard()->setText(QString::fromLatin1(c.Text));
        press(Qt::Key_V, Qt::ControlModifier);
      } else {
        for (const char* key = c.Text; *key != '\0'; ++key) QTest::keyClick(QApplication::focusWidget(), *key);
      }
      QTest::qWait(1);
      shown[pasted] = state(box.get());
      press(Qt::Key_Tab, Qt::NoModifier);
      QTest::qWait(1);
      left[pasted] = state(box.get());
      EXPECT_FALSE(box->hasFocus());
      ReactivateForm();
    }
    EXPECT_EQ(shown[1], shown[0]) << "pasted, as typed";
    EXPECT_EQ(left[1], left[0]) << "left, as typed";
    if (c.Pasted != nullptr) {
      EXPECT_EQ(shown[1], c.Pasted);
      EXPECT_EQ(left[1], c.Left);
    }
  }
}

// On the open list of a combo without an edit a paste highlights the item the
// text starts, as typing it does; Enter takes it.
TEST_F(KeyValueComboTest, APasteOnTheOpenListOfAComboWithoutAnEditHighlightsItsItem) {
  Plain->SetStyle(csDropDownList);
  Plain->SetItemIndex(0);
  Plain->setFocus();
  Plain->showPopup();
  QApplication::clipboard()->setText("wal");
  QTest::keyClick(Plain->view(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(Plain->DroppedDown());
  EXPECT_EQ(Plain->view()->currentIndex().row(), 3);
  QTest::keyClick(Plain->view(), Qt::Key_Return);
  QTest::qWait(1);
  EXPECT_EQ(Plain->ItemIndex(), 3);
}

// A paste the first family's edit cannot hold whole is refused in words on
// the closed list too, the text kept.
TEST_F(KeyValueComboTest, APasteLongerThanTheEditIsRefusedWhole) {
  std::vector<std::string> told;
  const TEntryRefusalListener previous =
      SetEntryRefusalListener([&](QWidget*, const std::string& words) { told.push_back(words); });
  Plain->SetAutoDropDown(false);
  Plain->lineEdit()->setMaxLength(4);
  Plain->SetText("ABC");
  Plain->setFocus();
  Plain->lineEdit()->selectAll();
  QApplication::clipboard()->setText("Walnut");
  QTest::keyClick(Plain, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Plain->Text(), "ABC");
  EXPECT_EQ(told, std::vector<std::string>{"This box takes at most 4 characters."});
  SetEntryRefusalListener(previous);
}

// A combo's box holds one line: a paste with a tab or a line break inside is
// refused in words, its parts never run together into another choice; a
// closing line end (a copied cell) is dropped and the rest taken.
TEST_F(KeyValueComboTest, APasteOverSeveralLinesIsRefusedInWords) {
  std::vector<std::string> told;
  const TEntryRefusalListener previous =
      SetEntryRefusalListener([&](QWidget*, const std::string& words) { told.push_back(words); });
  const struct {
    TComboBoxStyle Style;
    const char* Pasted;
    const char* Shown;  // the box's text after the paste
    bool Refused;
  } cases[] = {{csDropDown, "Wal\tnut", "ABC", true},
               {csDropDown, "Wal\nnut", "ABC", true},
               {csDropDown, "Walnut\r\n", "Walnut", false},
               {csDropDownList, "Wal\tnut", "ABC", true},
               {csDropDownList, "Walnut\n", "Walnut", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.Style == csDropDown ? "edit" : "no edit") << ", " << c.Pasted);
    told.clear();
    Plain->SetAutoDropDown(false);
    Plain->SetStyle(c.Style);
    Plain->SetItemIndex(1);
    Plain->setFocus();
    if (Plain->isEditable()) Plain->lineEdit()->selectAll();
    QApplication::clipboard()->setText(QString::fromLatin1(c.Pasted));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QTest::qWait(1);
    EXPECT_EQ(Plain->currentText().toStdString(), c.Shown);
    EXPECT_EQ(told.size(), c.Refused ? 1u : 0u);
    if (c.Refused && !told.empty()) {
      EXPECT_NE(told[0].find("holds one line"), std::string::npos) << told[0];
    }
    if (Plain->DroppedDown()) Plain->hidePopup();
  }
  SetEntryRefusalListener(previous);
}

TEST_F(KeyValueComboTest, EachDownOnAClosedListReportsOneSelection) {
  Combo->SetItemIndex(0);
  int changes = 0;
  QObject::connect(Combo, &TTestQORComboBox::OnSelectionChanged, [&] { ++changes; });
  for (int expected = 1; expected <= 3; ++expected) {
    QTest::keyClick(Combo, Qt::Key_Down);
    EXPECT_EQ(Combo->ItemIndex(), expected);
    EXPECT_EQ(changes, expected);
  }
}

TEST_F(KeyValueComboTest, ListIsAsWideAsTheWidestItemMeasuredOnce) {
  const std::string wide(40, 'W');
  Combo->AddItemValuePair(wide, "L");
  const int widest = Combo->ItemSize(Combo->count() - 1).width();
  Combo->showPopup();
  Combo->hidePopup();
  EXPECT_EQ(Combo->WidestItem(), widest);
  EXPECT_EQ(Combo->DropDownWidth(), std::max(widest + 8, Combo->width()));
  for (int i = 0; i < 10; ++i) Combo->AddItemValuePair(std::string(80, 'W'), "X");
  Combo->showPopup();
  Combo->hidePopup();
  const int scrollBar = Combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  EXPECT_EQ(Combo->DropDownWidth(), widest + 8 + scrollBar);  // more items than rows; widest kept

  Combo->SetAutoHorizontalScroll(true);
  EXPECT_FALSE(Combo->AutoDropDownWidth());
  Combo->SetAutoDropDownWidth(true);
  EXPECT_FALSE(Combo->AutoHorizontalScroll());
}

TEST_F(KeyValueComboTest, TheListShowsEightRowsAndKeepsItsHorizontalExtent) {
  EXPECT_EQ(Combo->DropDownCount(), 8);
  Combo->SetDropDownCount(3);
  EXPECT_EQ(Combo->maxVisibleItems(), 3);
  Combo->showPopup();
  Combo->SetHorizontalExtent(Combo->view()->width() + 200);
  EXPECT_FALSE(Combo->DroppedDown()) << "setting the extent closes the list";
  EXPECT_EQ(Combo->HorizontalExtent(), Combo->view()->width() + 200);
  EXPECT_EQ(Combo->view()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  Combo->SetHorizontalExtent(0);
  EXPECT_EQ(Combo->HorizontalExtent(), 0);
  EXPECT_EQ(Combo->view()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST_F(KeyValueComboTest, ClippedSelectionShowsItsTextAsTooltipKeepingTheLongHint) {
  Combo->resize(30, Combo->height());
  Combo->SetHint("Fruit|Choose the fruit");
  Combo->SetItemIndex(3);
  MoveMouse(Combo, QPoint(10, 5));
  EXPECT_EQ(Combo->toolTip(), "Walnut");
  EXPECT_EQ(Combo->Hint(), "Walnut|Choose the fruit");
  Combo->resize(300, Combo->height());
  MoveMouse(Combo, QPoint(12, 6));
  EXPECT_EQ(Combo->toolTip(), "");
  EXPECT_EQ(Combo->Hint(), "|Choose the fruit");
  EXPECT_EQ(Combo->statusTip(), "Choose the fruit");
}

TEST_F(KeyValueComboTest, ReadOnlyComboIgnoresInputAndIsSkippedByTab) {
  Plain->SetItemIndex(0);
  const Qt::FocusPolicy editablePolicy = Plain->focusPolicy();
  Plain->SetReadOnly(true);
  QTest::mouseClick(Plain, Qt::LeftButton);
  EXPECT_FALSE(Plain->DroppedDown());
  QWheelEvent wheel(QPointF(5, 5), Plain->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Plain, &wheel);
  QTest::keyClick(Plain, Qt::Key_Down);
  EXPECT_EQ(Plain->ItemIndex(), 0);
  Combo->setFocus();
  QTest::keyClick(Combo, Qt::Key_Tab);
  EXPECT_TRUE(Next->hasFocus());

  Plain->SetSimpleWhenReadOnly(true);
  EXPECT_EQ(Plain->Style(), csSimple);
  Plain->SetReadOnly(false);
  EXPECT_EQ(Plain->Style(), csDropDown);
  EXPECT_EQ(Plain->focusPolicy(), editablePolicy);
}

TEST_F(KeyValueComboTest, ReadOnlySetWhileTheFormIsBuiltFixesTheStyleOnceAndStillReturnsToTheFormerStyle) {
  EXPECT_FALSE(Plain->StyleFixedAtLoad()) << "a shown form is built";
  Plain->SetReadOnly(false);
  EXPECT_FALSE(Plain->StyleFixedAtLoad());

  QWidget building;
  auto* combo = new TQORComboBox(&building);
  EXPECT_FALSE(combo->StyleFixedAtLoad());
  combo->SetReadOnly(false);
  EXPECT_TRUE(combo->StyleFixedAtLoad()) << "the stored value is set even when it does not change";
  EXPECT_FALSE(combo->ReadOnly());
  combo->SetSimpleWhenReadOnly(true);
  combo->SetReadOnly(true);
  EXPECT_EQ(combo->Style(), csSimple);
  combo->SetReadOnly(false);
  EXPECT_EQ(combo->Style(), csDropDown) << "the style it had, not the one fixed at load";
}

TEST_F(KeyValueComboTest, BeforeExitFiresOncePerVisitBeforeExit) {
  std::string events;
  QObject::connect(Combo, &TTestQORComboBox::OnBeforeExit, [&] { events += "B"; });
  QObject::connect(Combo, &TTestQORComboBox::OnExit, [&] { events += "X"; });
  Next->setFocus();
  Combo->setFocus();
  Next->setFocus();
  EXPECT_EQ(events, "BXBX");
}

// Typing opens the list; the first click elsewhere closes it and also does
// what it was meant for: a button is pressed once, an edit takes the focus.
// A click on the combo's own arrow only closes the list.
TEST_F(KeyValueComboTest, TheFirstClickAfterTypingIsNotSwallowedByTheOpenList) {
  auto* save = new QPushButton(QStringLiteral("Save"), &Form);
  save->move(200, 80);
  save->show();
  int saved = 0;
  QObject::connect(save, &QPushButton::clicked, [&] { ++saved; });
  // A click as the window system gives it: a press, a moment, a release,
  // both to the window, whose open list takes them first.
  const auto click = [this](QWidget* at, QPoint point) {
    const QPoint inForm = at->mapTo(&Form, point);
    QTest::mousePress(Form.windowHandle(), Qt::LeftButton, {}, inForm);
    QTest::qWait(1);
    QTest::mouseRelease(Form.windowHandle(), Qt::LeftButton, {}, inForm);
    QTest::qWait(1);
  };
  const auto typeInto = [](TQorKeyValueComboBase* combo) {
    combo->setFocus();
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), "Ea");
    QTest::qWait(1);
  };
  typeInto(Combo);
  ASSERT_TRUE(Combo->DroppedDown()) << "typing opens the list";
  click(save, save->rect().center());
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(Combo->Text(), "Ea") << "the typed text stays for the combo's own check";

  ReactivateForm();
  typeInto(Combo);
  ASSERT_TRUE(Combo->DroppedDown());
  click(Next, Next->rect().center());
  ReactivateForm();
  EXPECT_TRUE(Next->hasFocus());

  typeInto(Combo);
  ASSERT_TRUE(Combo->DroppedDown());
  click(Combo, QPoint(Combo->width() - 6, Combo->height() / 2));
  EXPECT_FALSE(Combo->DroppedDown()) << "the arrow closes the list and opens nothing again";
  EXPECT_EQ(saved, 1);
}

// An Alt shortcut pressed on an open list closes the list and does what it
// does with the list closed: the window's button is clicked, a label's box
// takes the focus. Alt+Down only closes the list.
TEST_F(KeyValueComboTest, AnAltShortcutOnAnOpenListReachesTheWindow) {
  auto* save = new QPushButton(QStringLiteral("&Save"), &Form);
  save->move(200, 80);
  auto* notes = new QLabel(QStringLiteral("&Notes"), &Form);
  notes->setBuddy(Next);
  notes->move(200, 120);
  save->show();
  notes->show();
  int saved = 0;
  QObject::connect(save, &QPushButton::clicked, [&] { ++saved; });
  const struct {
    TQorKeyValueComboBase* Box;
    Qt::Key Key;
    int Saved;
    QWidget* Focus;
  } cases[] = {{Combo, Qt::Key_S, 1, nullptr},
               {Plain, Qt::Key_S, 2, nullptr},
               {Combo, Qt::Key_N, 2, Next},
               {Plain, Qt::Key_N, 2, Next},
               {Combo, Qt::Key_Down, 2, Combo}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.Box == Combo ? "forms' family, Alt+" : "first family, Alt+")
                                    << QKeySequence(c.Key).toString().toStdString());
    c.Box->setFocus();
    c.Box->showPopup();
    ASSERT_TRUE(c.Box->view()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), c.Key, Qt::AltModifier);
    QTest::qWaitFor([&] { return saved == c.Saved; });  // a button clicked by its letter lets go after a moment
    EXPECT_FALSE(c.Box->DroppedDown());
    EXPECT_FALSE(c.Box->view()->isVisible());
    EXPECT_EQ(saved, c.Saved);
    if (c.Focus != nullptr) {
      EXPECT_EQ(QApplication::focusWidget(), c.Focus);
    }
    ReactivateForm();
  }
}

// A text typed or pasted over a chosen item, the list then closed and the box
// left by Tab: an item's text (in any case) chooses that item, a text naming
// none chooses none and stays as typed; the old item's key never stays.
TEST_F(KeyValueComboTest, LeavingWithATypedTextChoosesTheItemItNamesOrNone) {
  const char* const kinds[] = {"forms' family", "first family", "grid's combo editor"};
  const auto make = [this](int kind) -> std::unique_ptr<TQorKeyValueComboBase> {
    if (kind == 0) return std::make_unique<TTestQORComboBox>(&Form);
    if (kind == 1) return std::make_unique<TQORComboBox>(&Form);
    return std::make_unique<TQORTestEditGridComboBox>(&Form);
  };
  const auto keyOf = [](const TQorKeyValueComboBase* box) {
    return box->ItemIndex() < 0 ? std::string("(none)") : box->GetKeyValue();
  };
  const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* to = QApplication::focusWidget();
    if (QWidget* popup = QApplication::activePopupWidget())
      to = popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    QTest::keyClick(to, key, modifiers);
  };
  const struct {
    const char* Typed;
    int Index;
    const char* Key;
    const char* Shown;
  } cases[] = {
      {"Walnut", 3, "W", "Walnut"},   {"walnut", 3, "W", "Walnut"},       {"EAGLE", 2, "E", "Eagle"},
      {"Pear", -1, "(none)", "Pear"}, {"Apples", -1, "(none)", "Apples"},
  };
  for (int kind = 0; kind < 3; ++kind)
    for (const auto& c : cases)
      for (const bool pasted : {false, true}) {
        SCOPED_TRACE(testing::Message() << kinds[kind] << ", \"" << c.Typed << (pasted ? "\" pasted" : "\" typed"));
        std::unique_ptr<TQorKeyValueComboBase> box = make(kind);
        for (const auto& [item, key] : {std::pair{"Apple", "A"}, {"ABC", "B"}, {"Eagle", "E"}, {"Walnut", "W"}}) {
          box->AddItem(item);
          box->KeyValues().Add(key);
        }
        box->move(200, 0);
        box->show();
        box->SetKeyValue("A");
        box->setFocus();
        box->lineEdit()->selectAll();
        if (pasted) {
          QApplication::clipboard()->setText(QString::fromLatin1(c.Typed));
          press(Qt::Key_V, Qt::ControlModifier);
        } else {
          for (const char* key = c.Typed; *key != '\0'; ++key)
            QTest::keyClicks(
                QApplication::activePopupWidget() != nullptr ? static_cast<QWidget*>(box->view()) : box->lineEdit(),
                QString(QChar::fromLatin1(*key)));
        }
        QTest::qWait(1);
        // The list closed without a choice (a typing box opens it).
        if (box->DroppedDown()) press(Qt::Key_Escape);
        QTest::qWait(1);
        ReactivateForm();
        ASSERT_FALSE(box->DroppedDown());
        ASSERT_TRUE(box->hasFocus());
        press(Qt::Key_Tab);
        QTest::qWait(1);
        EXPECT_FALSE(box->hasFocus());
        EXPECT_EQ(box->ItemIndex(), c.Index);
        EXPECT_EQ(keyOf(box.get()), c.Key);
        EXPECT_EQ(box->Text(), c.Shown);
      }
}

// What the program sets is left as it is when the box is left: the first
// family's text beside its selection, a chosen item, a read-only box.
TEST_F(KeyValueComboTest, LeavingKeepsWhatTheProgramSet) {
  Plain->SetAutoDropDown(false);
  Plain->setFocus();
  QTest::keyClicks(Plain->lineEdit(), "Pear");
  Plain->SetItemIndex(0);
  Plain->SetText("Plum");  // the first family keeps its selection
  Next->setFocus();
  EXPECT_EQ(Plain->ItemIndex(), 0);
  EXPECT_EQ(Plain->Text(), "Plum");

  Combo->setFocus();
  Combo->lineEdit()->selectAll();
  QTest::keyClicks(Combo->lineEdit(), "Pear");
  if (Combo->DroppedDown()) Combo->hidePopup();
  QTest::qWait(1);
  ReactivateForm();
  Combo->SetKeyValue("E");
  Next->setFocus();
  EXPECT_EQ(Combo->ItemIndex(), 2);
  EXPECT_EQ(Combo->Text(), "Eagle");

  Combo->SetKeyValue("W");
  Combo->SetReadOnly(true);
  Combo->lineEdit()->setText("Pear");
  Combo->setFocus();
  Next->setFocus();
  EXPECT_EQ(Combo->ItemIndex(), 3);
  EXPECT_EQ(Combo->GetKeyValue(), "W");
}

// A command reached with the focus still in the box after a text was typed
// over a chosen item (a button's Alt letter, Return or Enter for the default button, a
// window shortcut, a click on a button that takes no focus) reads the choice
// that leaving the box would make: the item the text names, or none.
TEST_F(KeyValueComboTest, ACommandReachedBeforeLeavingReadsTheTypedChoice) {
  enum TRoad { AltLetter, DefaultButton, KeypadEnter, Shortcut, ToolButton };
  const char* const roads[] = {"a button's Alt letter", "Return for the default button", "keypad Enter",
                               "a window shortcut", "a click on a button that takes no focus"};
  const struct {
    const char* Typed;
    int Index;
    const char* Key;
  } cases[] = {{"walnut", 3, "W"}, {"Pear", -1, ""}, {"e", 2, "E"}};
  for (const bool formsFamily : {true, false})
    for (const TRoad road : {AltLetter, DefaultButton, KeypadEnter, Shortcut, ToolButton})
      for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (formsFamily ? "forms' family, " : "first family, ") << roads[road] << ", \""
                                        << c.Typed << "\"");
        QDialog dialog;
        dialog.resize(400, 200);
        std::unique_ptr<TQorKeyValueComboBase> box;
        if (formsFamily)
          box = std::make_unique<TTestQORComboBox>(&dialog);
        else
          box = std::make_unique<TQORComboBox>(&dialog);
        for (const auto& [item, key] : {std::pair{"Apple", "A"}, {"ABC", "B"}, {"Eagle", "E"}, {"Walnut", "W"}}) {
          box->AddItem(item);
          box->KeyValues().Add(key);
        }
        auto* save = new QPushButton("&Save", &dialog);
        save->move(0, 80);
        save->setDefault(true);
        auto* tool = new QToolButton(&dialog);
        tool->move(0, 120);
        tool->setFocusPolicy(Qt::NoFocus);
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2), &dialog);
        int index = -2;
        std::string key = "(not read)";
        const auto read = [&] {
          index = box->currentIndex();
          key = index < 0 ? std::string() : box->GetKeyValue();
        };
        QObject::connect(save, &QPushButton::clicked, &dialog, read);
        QObject::connect(tool, &QToolButton::clicked, &dialog, read);
        QObject::connect(shortcut, &QShortcut::activated, &dialog, read);
        box->SetKeyValue("A");
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), c.Typed);
        if (box->DroppedDown()) box->hidePopup();
        QTest::qWait(1);
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        ASSERT_TRUE(box->hasFocus());
        // Keys come through the window, as the keyboard's do.
        if (road == AltLetter) QTest::keyClick(dialog.windowHandle(), Qt::Key_S, Qt::AltModifier);
        if (road == DefaultButton) QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
        if (road == KeypadEnter) QTest::keyClick(dialog.windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
        if (road == Shortcut) QTest::keyClick(dialog.windowHandle(), Qt::Key_F2, Qt::ControlModifier);
        if (road == ToolButton) QTest::mouseClick(tool, Qt::LeftButton);
        QTest::qWait(road == AltLetter ? 250 : 1);  // a button's Alt letter clicks it after its press shows
        EXPECT_EQ(index, c.Index);
        EXPECT_EQ(key, c.Key);
        dialog.hide();
      }
}

}  // namespace
