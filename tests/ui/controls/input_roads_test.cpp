// Every road into a control that holds a value (keys, the list, paste, the
// wheel) gives the same stored value and the same change notice.
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QTableWidget>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <functional>
#include <string>

#include "controls_test_support.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/edit_grid_editors.h"
#include "ui/controls/edit_grid_list_view.h"
#include "ui/controls/edit_grid_panel.h"
#include "ui/controls/inc_combo.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/number_cell_delegate.h"
#include "ui/controls/popup_calculator.h"
#include "ui/controls/radio_group.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/range_spin_box.h"

namespace {

// One step is one notch towards the user: it moves a combo from its first item to the second, and
// takes a number box from 5 down to 4. The event goes straight to the given widget, whatever lies
// under the real mouse pointer.
void Wheel(QWidget* widget, int steps) {
  const QPointF at(5, 5);
  QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &wheel);
}

// Drags the text onto the widget and drops it there, as a mouse would.
void DropText(QWidget* widget, const QString& text) {
  // The three events keep only a pointer to this data, so it has to outlive the drop. It does,
  // because sendEvent returns only after the widget has handled the event.
  QMimeData data;
  data.setText(text);
  const QPointF at(widget->width() / 2, widget->height() / 2);
  // Qt passes a move or a drop on to the widget that accepted the enter before it, so the three
  // must be sent in this order; a drop alone would reach nobody.
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &enter);
  QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &drop);
}

// The form the roads are tried on. A test puts its control on Form, takes one road into it and
// then moves the focus to Next, because many values are stored only when the control is left. What
// the tests compare is therefore mostly the state after leaving.
class InputRoadsTest : public ControlsFormTest {
 protected:
  void SetUp() override {
    ControlsFormTest::SetUp();
    Form.resize(400, 200);
    // Form owns this edit. It stands at 120 pixels down, clear of the controls that the tests
    // create at the top.
    Next = new QLineEdit(&Form);
    Next->move(0, 120);
  }

  QLineEdit* Next = nullptr;
};

// Each row builds a new box with Apple chosen, takes its road, leaves for Next and then compares
// the key with the counted notices. The same roads are taken with and without an edit, since the
// two styles report a choice by different signals.
TEST_F(InputRoadsTest, EveryRoadIntoAComboStoresTheKeyWithOneSelectionNotice) {
  using TRoad = std::function<void(TTestQORComboBox*)>;
  // The popup must be open before the row's rectangle is asked for, as the list is laid out only
  // then. The click goes to the viewport, which is the part of an item view that receives the
  // mouse.
  const auto pickFromList = [](TTestQORComboBox* box, int row) {
    box->showPopup();
    QAbstractItemView* list = box->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
  };
  const struct {
    const char* Road;
    TComboBoxStyle Style;
    TRoad Take;
    const char* Key;  // stored after leaving; "" none
    // OnSelectionChanged on a box without an edit; a box with one tells
    // every road by its text's change and OnExit (a typed text chooses on
    // leaving), so there -1.
    int Notices;
  } cases[] = {
      {"Down", csDropDownList, [](auto* box) { QTest::keyClick(box, Qt::Key_Down); }, "B", 1},
      {"Down twice", csDropDownList,
       [](auto* box) {
         QTest::keyClick(box, Qt::Key_Down);
         QTest::keyClick(box, Qt::Key_Down);
       },
       "E", 2},
      {"Up at the first item", csDropDownList, [](auto* box) { QTest::keyClick(box, Qt::Key_Up); }, "A", 0},
      {"End", csDropDownList, [](auto* box) { QTest::keyClick(box, Qt::Key_End); }, "W", 1},
      {"a letter", csDropDownList, [](auto* box) { QTest::keyClick(box, Qt::Key_E); }, "E", 1},
      {"the list", csDropDownList, [&](auto* box) { pickFromList(box, 2); }, "E", 1},
      {"paste", csDropDownList,
       [](auto* box) {
         // This style has no text to paste into, so the pasted name has to choose the item: Walnut
         // gives the key W, with one notice like a key press.
         QApplication::clipboard()->setText("Walnut");
         QTest::keySequence(box, QKeySequence::Paste);
       },
       "W", 1},
      {"the wheel", csDropDownList, [](auto* box) { Wheel(box, 1); }, "B", 1},
      {"typing", csDropDown,
       [](auto* box) {
         // With the old text selected, the typing replaces Apple instead of being added to it,
         // which would name no item.
         box->lineEdit()->selectAll();
         QTest::keyClicks(box, "Eagle");
       },
       "E", -1},
      {"Down", csDropDown, [](auto* box) { QTest::keyClick(box, Qt::Key_Down); }, "B", -1},
      {"the list", csDropDown, [&](auto* box) { pickFromList(box, 3); }, "W", -1},
      {"paste", csDropDown,
       [](auto* box) {
         box->lineEdit()->selectAll();
         QApplication::clipboard()->setText("Walnut");
         QTest::keySequence(box, QKeySequence::Paste);
       },
       "W", -1},
      {"the wheel", csDropDown, [](auto* box) { Wheel(box, 1); }, "B", -1},
      {"Clear", csDropDown,
       [](auto* box) {
         box->lineEdit()->selectAll();
         QTest::keyClick(box, Qt::Key_Delete);
       },
       "", -1},
  };
  ShowForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Road) + (c.Style == csDropDownList ? " (no edit)" : " (edit)"));
    auto* box = new TTestQORComboBox(&Form);
    box->SetStyle(c.Style);
    // Only the first entry spells out std::pair. The element type of the whole list is taken from
    // it, and the bare braces that follow are converted to that type.
    for (const auto& [item, key] : {std::pair{"Apple", "A"}, {"ABC", "B"}, {"Eagle", "E"}, {"Walnut", "W"}})
      box->AddItemValuePair(item, key);
    // The starting choice is made before the signals are connected, so that it isn't counted as a
    // notice of the road.
    box->SetItemIndex(0);
    box->show();
    box->setFocus();
    int notices = 0, textChanges = 0, exits = 0;
    QObject::connect(box, &TTestQORComboBox::OnSelectionChanged, [&] { ++notices; });
    QObject::connect(box, &QComboBox::editTextChanged, [&] { ++textChanges; });
    QObject::connect(box, &TTestQORComboBox::OnExit, [&] { ++exits; });
    c.Take(box);
    QTest::qWait(1);
    // An opened list is a window of its own and can leave Form inactive. In an inactive window
    // setFocus sends no focus events, so the box would never be left and OnExit would not come.
    if (QApplication::activeWindow() != &Form) ReactivateForm();
    Next->setFocus(Qt::TabFocusReason);
    QTest::qWait(1);
    std::string key;
    // If reading the key throws, key stays empty and the row is still compared. An empty key is
    // what the Clear row expects.
    try {
      key = box->GetKeyValue();
    } catch (const std::exception&) {
    }
    EXPECT_EQ(key, c.Key);
    if (c.Notices >= 0) {
      EXPECT_EQ(notices, c.Notices);
    }
    // Only a lower bound is asked for here, because typing Eagle changes the text letter by letter
    // while a pick from the list can change it in one go.
    if (c.Style == csDropDown) {
      EXPECT_GT(textChanges, 0) << "the searches' notice";
    }
    EXPECT_EQ(exits, 1) << "the binder stores on leaving";
    // The boxes all sit at the same place on Form, so one left behind would overlap the next and
    // could take its clicks.
    delete box;
  }
}

// The screens that list or load what a combo names on `activated` (a user's
// reports, an agent, a filter) hear every road that chooses another item,
// exactly once, and none that chooses nothing new.
TEST_F(InputRoadsTest, EveryRoadThatChoosesAnotherItemOfAComboActivatesItOnce) {
  using TRoad = std::function<void(TTestQORComboBox*)>;
  const auto keys = [](std::initializer_list<Qt::Key> presses) {
    return [presses](TTestQORComboBox* box) {
      for (const Qt::Key key : presses) {
        // The target is chosen anew for each key because F4 opens the list midway. In F4, Down,
        // Return the first key goes to the box and the other two to the open list; once the list
        // is closed, keys go to the box again.
        QWidget* target = box->view()->isVisible() ? static_cast<QWidget*>(box->view()) : box;
        QTest::keyClick(target, key, key == Qt::Key_F4 ? Qt::NoModifier : Qt::KeyboardModifiers());
      }
    };
  };
  const auto typed = [](const char* text, Qt::Key last) {
    return [text, last](TTestQORComboBox* box) {
      // Typing may open the list as well, so the last key is sent to the list if it is showing and
      // otherwise to the box.
      box->lineEdit()->selectAll();
      QTest::keyClicks(box, text);
      QWidget* target = box->view()->isVisible() ? static_cast<QWidget*>(box->view()) : box;
      QTest::keyClick(target, last);
    };
  };
  // The rows with 0 mark the limits. Enter on the item already chosen and Escape after a move both
  // leave A unannounced, and so does typing Apple again. The unfinished name "Wal" chooses
  // nothing, and it also drops the earlier choice, so its key is empty.
  const struct {
    const char* Road;
    TComboBoxStyle Style;
    TRoad Take;
    const char* Key;  // after leaving
    int Activations;
  } cases[] = {
      {"the list's arrows and Enter", csDropDownList, keys({Qt::Key_F4, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}),
       "E", 1},
      {"the list's arrows and Tab", csDropDownList, keys({Qt::Key_F4, Qt::Key_Down, Qt::Key_Tab}), "B", 1},
      {"the list opened and closed by Enter", csDropDownList, keys({Qt::Key_F4, Qt::Key_Return}), "A", 0},
      {"the list's arrows and Escape", csDropDownList, keys({Qt::Key_F4, Qt::Key_Down, Qt::Key_Escape}), "A", 0},
      {"Down on the closed list", csDropDownList, keys({Qt::Key_Down}), "B", 1},
      {"a name typed and Enter", csDropDown, typed("Walnut", Qt::Key_Return), "W", 1},
      {"a name typed and Tab", csDropDown, typed("Walnut", Qt::Key_Tab), "W", 1},
      {"the start of a name typed and Enter", csDropDown, typed("Wal", Qt::Key_Return), "", 0},
      {"the chosen name typed and Tab", csDropDown, typed("Apple", Qt::Key_Tab), "A", 0},
      {"the list's arrows and Enter", csDropDown, keys({Qt::Key_F4, Qt::Key_Down, Qt::Key_Return}), "B", 1},
      {"Down on the closed list", csDropDown, keys({Qt::Key_Down}), "B", 1},
  };
  ShowForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Road) + (c.Style == csDropDownList ? " (no edit)" : " (edit)"));
    auto* box = new TTestQORComboBox(&Form);
    box->SetStyle(c.Style);
    for (const auto& [item, key] : {std::pair{"Apple", "A"}, {"ABC", "B"}, {"Eagle", "E"}, {"Walnut", "W"}})
      box->AddItemValuePair(item, key);
    box->SetItemIndex(0);
    box->show();
    box->setFocus(Qt::TabFocusReason);
    int activations = 0;
    // A plain QComboBox emits activated even when the user picks the current item again. The rows
    // that expect 0 hold the box to a stricter rule: silence unless the choice is a different one.
    QObject::connect(box, &QComboBox::activated, [&] { ++activations; });
    c.Take(box);
    QTest::qWait(1);
    if (QApplication::activeWindow() != &Form) ReactivateForm();
    // The count is compared only after the box is left. A name taken by Enter must not be
    // announced a second time by the leaving, which on its own would choose a typed name.
    Next->setFocus(Qt::TabFocusReason);
    QTest::qWait(1);
    std::string key;
    try {
      key = box->GetKeyValue();
    } catch (const std::exception&) {
    }
    EXPECT_EQ(key, c.Key);
    EXPECT_EQ(activations, c.Activations);
    delete box;
  }
}

TEST_F(InputRoadsTest, TheWheelOverAComboWithoutTheFocusLeavesItAsItIs) {
  auto* box = new TTestQORComboBox(&Form);
  box->SetStyle(csDropDownList);
  box->AddItemValuePair("Apple", "A");
  box->AddItemValuePair("Eagle", "E");
  box->SetItemIndex(0);
  ShowForm();
  // The focus is put elsewhere on purpose. The same single step changes A to B when the box has
  // the focus, so the key staying A below shows that the focus decides. The last check makes sure
  // the wheel does not bring the focus in either.
  Next->setFocus();
  int notices = 0;
  QObject::connect(box, &TTestQORComboBox::OnSelectionChanged, [&] { ++notices; });
  Wheel(box, 1);
  EXPECT_EQ(box->GetKeyValue(), "A") << "a value the clerk never visited is never changed unseen";
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(QApplication::focusWidget(), Next);
}

// The wheel turns only the combo or number box the clerk is in; over another
// it scrolls what holds the box, and no value changes unseen.
TEST_F(InputRoadsTest, TheWheelTurnsOnlyTheComboOrNumberBoxWithTheFocus) {
  using TMake = std::function<QWidget*(QWidget*)>;
  using TRead = std::function<QString(QWidget*)>;
  // Two of these kinds are stock Qt classes, which by themselves turn under the wheel even without
  // the focus. The rule therefore has to hold for plain Qt boxes on a form too, and not just for
  // the project's own controls. Read casts to the type that Make built, so the two must be changed
  // together.
  const struct {
    const char* Kind;
    TMake Make;
    TRead Read;
  } kinds[] = {
      {"a combo",
       [](QWidget* parent) {
         auto* combo = new QComboBox(parent);
         combo->addItems({"Apple", "Eagle", "Walnut"});
         return combo;
       },
       [](QWidget* box) { return static_cast<QComboBox*>(box)->currentText(); }},
      {"a number box",
       [](QWidget* parent) {
         auto* spin = new TQorSpinBox(parent);
         spin->setRange(1, 999);
         // The value lies inside the range, so a step down has room to change it; starting at 1
         // the focused case could not tell a working wheel from a dead one.
         spin->setValue(5);
         return spin;
       },
       [](QWidget* box) { return static_cast<QSpinBox*>(box)->text(); }},
      {"a plain spin box",
       [](QWidget* parent) {
         auto* spin = new QDoubleSpinBox(parent);
         spin->setValue(5);
         return spin;
       },
       [](QWidget* box) { return static_cast<QDoubleSpinBox*>(box)->text(); }},
  };
  ShowForm();
  for (const auto& kind : kinds) {
    for (const bool focused : {false, true}) {
      SCOPED_TRACE(std::string(kind.Kind) + (focused ? " with the focus" : " without the focus"));
      auto* area = new QScrollArea(&Form);
      area->resize(200, 100);
      auto* content = new QWidget;
      // The content is 600 high in an area of 100, so the page around the box has something to
      // scroll, as on a long form.
      content->resize(180, 600);
      QWidget* box = kind.Make(content);
      box->move(0, 20);
      area->setWidget(content);
      area->show();
      (focused ? box : static_cast<QWidget*>(Next))->setFocus(Qt::TabFocusReason);
      const QString before = kind.Read(box);
      const QPointF at(5, 5);
      // Built here and not through Wheel, because the event is asked afterwards whether it was
      // accepted.
      QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(box, &wheel);
      // The left side is true when the text changed, so this asks for a change with the focus and
      // for none without it.
      EXPECT_EQ(kind.Read(box) != before, focused);
      // A mouse's wheel left unaccepted goes on to the page that holds the box.
      EXPECT_EQ(wheel.isAccepted(), focused);
      // The area took ownership of content in setWidget, and content owns the box, so this one
      // delete removes all three.
      delete area;
    }
  }
}

// The amount is compared in two forms after leaving: as the plain number, 26, and as the formatted
// text, $26.00. A cleared box counts as zero and shows $0.00, not an empty text.
TEST_F(InputRoadsTest, EveryRoadIntoAMoneyEditStoresTheAmountWithTheTypingNotice) {
  using TRoad = std::function<void(TQORTestCurrencyEditv3*)>;
  const struct {
    const char* Road;
    TRoad Take;
    const char* Value;  // read after leaving
    const char* Shown;
    bool StartsInTheBox = true;
  } cases[] = {
      {"typing", [](auto* edit) { QTest::keyClicks(edit, "26"); }, "26", "$26.00"},
      {"paste",
       [](auto* edit) {
         QApplication::clipboard()->setText("26");
         QTest::keySequence(edit, QKeySequence::Paste);
       },
       "26", "$26.00"},
      {"drop",
       [](auto* edit) {
         // Dropped text is inserted where it lands, so the selected $10.00 is deleted first;
         // otherwise the 26 would join the old digits.
         QTest::keyClick(edit, Qt::Key_Delete);
         DropText(edit, "26");
       },
       "26", "$26.00"},
      {"drop onto the box from another",
       [&](auto* edit) {
         // Here the clerk is in another control when the drop comes. The exit expected below can
         // only happen if the drop first brings the focus in.
         Next->setFocus(Qt::TabFocusReason);
         edit->SetText("");
         DropText(edit, "26");
         EXPECT_TRUE(edit->hasFocus()) << "a drop takes the clerk into the box, so that leaving it stores the value";
       },
       "26", "$26.00", false},
      {"the calculator",
       [](auto* edit) {
         edit->Button()->click();
         // The calculator is found as a child of the edit once the button has been clicked. The
         // word template is needed because the type of edit is a parameter of this generic lambda.
         // The keys 2*13= leave 26 on the calculator, and Return hands it to the edit.
         auto* calculator = edit->template findChild<TQorPopupCalculator*>();
         for (const char key : std::string("2*13=")) calculator->Press(key);
         QTest::keyClick(calculator, Qt::Key_Return);
       },
       "26", "$26.00"},
      {"Clear", [](auto* edit) { QTest::keyClick(edit, Qt::Key_Delete); }, "0", "$0.00"},
  };
  ShowForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Road);
    auto* edit = new TQORTestCurrencyEditv3(&Form);
    edit->SetShowButton(true);
    edit->SetText("$10.00");
    edit->show();
    if (c.StartsInTheBox) {
      edit->setFocus();
      // Everything is selected so that typing or pasting 26 replaces the $10.00, and so that a
      // single Delete clears it.
      edit->selectAll();
    } else {
      Next->setFocus();
    }
    int edits = 0, exits = 0;
    // QLineEdit gives textEdited for the user's edits but stays silent on setText. Counting it
    // tells whether the drop and the calculator look like typing to a listener, which a bare
    // setText would not.
    QObject::connect(edit, &QLineEdit::textEdited, [&] { ++edits; });
    QObject::connect(edit, &TQORTestCurrencyEditv3::OnExit, [&] { ++exits; });
    c.Take(edit);
    QTest::qWait(1);
    // The calculator may have taken the activation, and without an active Form the edit would not
    // be left.
    if (QApplication::activeWindow() != &Form) ReactivateForm();
    Next->setFocus(Qt::TabFocusReason);
    QTest::qWait(1);
    EXPECT_EQ(edit->CurrencyValueText().toStdString(), c.Value);
    EXPECT_EQ(edit->Text(), c.Shown);
    EXPECT_GT(edits, 0) << "the notice typing gives";
    EXPECT_EQ(exits, 1) << "the binder stores on leaving";
    delete edit;
  }
}

// Letters come out in upper case and the dash is supplied by the mask, so ab1234 and ab-1234 both
// end as AB-1234. The pasted dash must not be taken for a character of its own and push the digits
// along.
TEST_F(InputRoadsTest, EveryRoadIntoAMaskEditFillsTheMaskWithTheTypingNotice) {
  using TRoad = std::function<void(TQORMaskEdit*)>;
  const auto paste = [](TQORMaskEdit* edit, const char* text) {
    QApplication::clipboard()->setText(text);
    QTest::keySequence(edit, QKeySequence::Paste);
  };
  const struct {
    const char* Road;
    TRoad Take;
    const char* Masked;  // after leaving
  } cases[] = {
      {"typing", [](auto* edit) { QTest::keyClicks(edit, "ab1234"); }, "AB-1234"},
      {"paste without the literal", [&](auto* edit) { paste(edit, "ab1234"); }, "AB-1234"},
      {"paste with the literal", [&](auto* edit) { paste(edit, "ab-1234"); }, "AB-1234"},
      {"drop onto the blank box", [](auto* edit) { DropText(edit, "ab1234"); }, "AB-1234"},
      {"Clear",
       [](auto* edit) {
         edit->selectAll();
         QTest::keyClick(edit, Qt::Key_Delete);
       },
       "__-____"},
  };
  ShowForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Road);
    auto* edit = new TQORMaskEdit(&Form);
    // The drop aims at the middle of this width and not at the first blank, yet the text must
    // still fill the mask from its start.
    edit->resize(200, edit->height());
    edit->SetEditMask(">LL-0000;1;_");
    // Only the clearing road starts from a filled mask; on a blank one it would have nothing to
    // delete, and the edited notice would not be due. The other roads start blank.
    if (std::string(c.Road) == "Clear") edit->setText("XY-9876");
    edit->show();
    edit->setFocus();
    // Typing and pasting go in at the cursor, so it is put at the first position, wherever taking
    // the focus left it.
    edit->setCursorPosition(0);
    int edits = 0;
    QObject::connect(edit, &QLineEdit::textEdited, [&] { ++edits; });
    c.Take(edit);
    Next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->MaskedText().toStdString(), c.Masked);
    EXPECT_GT(edits, 0) << "the notice typing gives";
    delete edit;
  }
}

// Each row starts unticked, so one toggle means ticked. A road that toggled twice would end
// unticked and look untouched, which is why the toggles are counted as well as the state.
TEST_F(InputRoadsTest, EveryRoadIntoACheckBoxTogglesItOnceInAVisit) {
  using TRoad = std::function<void(TTestQorCheckBoxv3*)>;
  const struct {
    const char* Road;
    TRoad Take;
    bool Checked;
  } cases[] = {
      {"Space", [](auto* box) { QTest::keyClick(box, Qt::Key_Space); }, true},
      {"a click on the box",
       [](auto* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }, true},
      {"a click on the caption",
       [](auto* box) {
         // A check box answers clicks only on its mark and caption. The point is taken from the
         // width the caption needs, since one taken from the 150 pixels of the widget could fall
         // in the empty space behind the text.
         QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->sizeHint().width() - 10, box->height() / 2));
       },
       true},
      {"the Alt letter", [](auto* box) { QTest::keyClick(box->window(), Qt::Key_P, Qt::AltModifier); }, true},
      {"the wheel", [](auto* box) { Wheel(box, 1); }, false},
  };
  ShowForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Road);
    // The ampersand makes P the Alt letter. That road sends the key to the window and not to the
    // box, as a shortcut has to work from any control on the form.
    auto* box = new TTestQorCheckBoxv3("&Paid in full", &Form);
    box->resize(150, box->sizeHint().height());
    box->show();
    Next->setFocus();
    // Space acts on the control that has the focus, so this road starts in the box. The others
    // start in Next and have to bring the focus in themselves.
    if (std::string(c.Road) == "Space") box->setFocus(Qt::TabFocusReason);
    int toggles = 0;
    QObject::connect(box, &QCheckBox::toggled, [&] { ++toggles; });
    c.Take(box);
    QTest::qWait(300);  // an Alt letter's animated click
    EXPECT_EQ(box->isChecked(), c.Checked);
    EXPECT_EQ(toggles, c.Checked ? 1 : 0);
    // The wheel road leaves the box alone, so nothing is asked of the focus there. For the rest, a
    // tick without the focus would never be followed by the leaving that stores it.
    if (c.Checked) {
      EXPECT_EQ(QApplication::focusWidget(), box) << "leaving the box stores it";
    }
    delete box;
  }
}

// An arrow key selects as it moves: Down from the first button gives S, and Up wraps round to the
// last and gives C. The wheel changes nothing, even though it is turned right over a button.
TEST_F(InputRoadsTest, EveryRoadIntoARadioGroupSelectsWithOneClickNotice) {
  using TRoad = std::function<void(TQorRadioGroup*)>;
  const struct {
    const char* Road;
    TRoad Take;
    const char* Value;
    int Notices;
  } cases[] = {
      {"a click", [](auto* group) { QTest::mouseClick(group->Button(1), Qt::LeftButton, {}, QPoint(6, 6)); }, "S", 1},
      {"Down from the first",
       [](auto* group) {
         // The key needs a focused button to start from. Focusing the button that is already
         // selected must give no notice, as the row allows only the one for the move.
         group->Button(0)->setFocus(Qt::TabFocusReason);
         QTest::keyClick(group->Button(0), Qt::Key_Down);
       },
       "S", 1},
      {"Up from the first, round the group",
       [](auto* group) {
         group->Button(0)->setFocus(Qt::TabFocusReason);
         QTest::keyClick(group->Button(0), Qt::Key_Up);
       },
       "C", 1},
      {"the Alt letter", [](auto* group) { QTest::keyClick(group->window(), Qt::Key_C, Qt::AltModifier); }, "C", 1},
      {"the wheel", [](auto* group) { Wheel(group->Button(0), 1); }, "R", 0},
  };
  ShowForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Road);
    auto* group = new TQorRadioGroup(&Form);
    group->resize(200, 120);
    TStringList items, values;
    for (const char* item : {"&Regular", "&Split", "&Cancelled"}) items.Add(item);
    // Values run parallel to the items: the second caption, Split, is stored as S. SelectedValue
    // is compared with these and not with the captions.
    for (const char* value : {"R", "S", "C"}) values.Add(value);
    group->SetItems(items);
    group->SetValues(values);
    group->SetItemIndex(0);
    group->show();
    Next->setFocus();
    int notices = 0;
    QObject::connect(group, &TQorRadioGroup::OnClick, [&] { ++notices; });
    c.Take(group);
    QTest::qWait(300);
    EXPECT_EQ(group->SelectedValue(), c.Value);
    // Choosing a radio button also switches the former one off. A notice for each button that
    // toggles would make two, so this holds the group to one for each choice.
    EXPECT_EQ(notices, c.Notices);
    delete group;
  }
}

// A plain grid's number cell: every road into its edit leaves the number in
// the cell as the edit shows it, with one change of the cell; a road that
// changes nothing, or a text that is no amount, changes no cell.
TEST_F(InputRoadsTest, EveryRoadIntoANumberCellLeavesTheAmountInTheCellOnce) {
  TScriptedDialogService scripted;
  // The scripted service answers messages without a person at the screen. The one it replaces is
  // kept, to be put back at the end.
  IDialogService* previous = SetDialogService(&scripted);
  auto* table = new QTableWidget(1, 2, &Form);
  table->resize(380, 110);
  // Only column 1 gets the money edit, made by the given function whenever a cell opens; column 0
  // keeps the table's usual editor.
  table->setItemDelegate(
      new TQorNumberCellDelegate(table, {1}, [](QWidget* parent) { return new TQORCurrencyEdit(parent); }));
  // These triggers include a change of the current cell, so walking into the cell with the arrow
  // key is enough to open its edit.
  table->setEditTriggers(QAbstractItemView::AllEditTriggers);
  table->setItem(0, 0, new QTableWidgetItem("Levy"));
  int changes = 0;
  QObject::connect(table->model(), &QAbstractItemModel::dataChanged, [&] { ++changes; });
  using TRoad = std::function<void(QLineEdit*)>;
  const auto paste = [](QLineEdit* edit, const char* text) {
    edit->selectAll();
    QApplication::clipboard()->setText(text);
    QTest::keySequence(edit, QKeySequence::Paste);
  };
  // Cell is the text found in the table afterwards. Typing 10 over $10.00 formats to the text
  // already there, so it counts as no change, while clearing empties the cell and does not make it
  // $0.00. The text 2x6 is refused and the old amount stays.
  const struct {
    const char* Road;
    TRoad Take;
    const char* Cell;  // after leaving the cell
    int Changes;
    bool Refused = false;
  } cases[] = {
      {"typing", [](auto* edit) { QTest::keyClicks(edit, "26"); }, "$26.00", 1},
      {"paste", [&](auto* edit) { paste(edit, "26"); }, "$26.00", 1},
      {"paste of a formatted amount", [&](auto* edit) { paste(edit, "$1,026.50"); }, "$1,026.50", 1},
      {"drop",
       [](auto* edit) {
         QTest::keyClick(edit, Qt::Key_Delete);
         DropText(edit, "26");
       },
       "$26.00", 1},
      {"Clear", [](auto* edit) { QTest::keyClick(edit, Qt::Key_Delete); }, "", 1},
      {"the same amount typed", [](auto* edit) { QTest::keyClicks(edit, "10"); }, "$10.00", 0},
      {"the wheel", [](auto* edit) { Wheel(edit, 1); }, "$10.00", 0},
      {"no amount", [](auto* edit) { QTest::keyClicks(edit, "2x6"); }, "$10.00", 0, true},
  };
  ShowForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Road);
    table->setItem(0, 1, new QTableWidgetItem("$10.00"));
    // The row starts one cell to the left, so that the Right key below really arrives at the
    // number cell.
    table->setCurrentCell(0, 0);
    table->setFocus();
    // The answer must be waiting before the road is taken, because the message appears while the
    // cell is being left.
    if (c.Refused) scripted.QueueMessageAnswer(mrOk);
    // The service keeps the messages of all rows, so a row looks only at how many were added since
    // this point.
    const std::size_t messages = scripted.Messages().size();
    QTest::keyClick(table, Qt::Key_Right);
    // The delegate creates the edit, so the test has no pointer to it and picks it up as the
    // widget with the focus.
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr) << "the cell opens its edit on arriving";
    edit->selectAll();
    // Putting the fresh $10.00 item into the table also changes the model, so the count starts
    // here, after the setup.
    changes = 0;
    c.Take(edit);
    QTest::qWait(1);
    if (QApplication::activeWindow() != &Form) ReactivateForm();
    Next->setFocus(Qt::TabFocusReason);
    QTest::qWait(5);
    EXPECT_EQ(table->item(0, 1)->text().toStdString(), c.Cell);
    EXPECT_EQ(changes, c.Changes);
    EXPECT_EQ(scripted.Messages().size() - messages, c.Refused ? 1u : 0u) << "a refusal is said in words";
    // A refusal can bring the focus back to the cell. Leaving once more closes the edit before the
    // next row replaces the item.
    Next->setFocus();
    QTest::qWait(5);
  }
  // The scripted service ends with this function, so the application must stop pointing at it.
  SetDialogService(previous);
}

// A number box of a range: a number typed, pasted or stepped to within the
// range is taken; one out of it is refused in words naming the range when
// the box is left or Enter is pressed, and the number before the typing
// stays, with the focus.
TEST_F(InputRoadsTest, EveryRoadIntoASpinBoxTakesItsRangeAndRefusesTheRestInWords) {
  TScriptedDialogService scripted;
  IDialogService* previous = SetDialogService(&scripted);
  using TRoad = std::function<void(QAbstractSpinBox*)>;
  const auto paste = [](QAbstractSpinBox* box, const char* text) {
    QApplication::clipboard()->setText(text);
    QTest::keySequence(box, QKeySequence::Paste);
  };
  constexpr const char* Past = "1000 is out of range: enter a number from 1 to 999.";
  const struct {
    const char* Road;
    bool Decimals;
    TRoad Take;
    double Value;         // after leaving
    const char* Refusal;  // nullptr: none
  } cases[] = {
      {"typing", false, [](auto* box) { QTest::keyClicks(box, "250"); }, 250, nullptr},
      {"typing past the highest", false, [](auto* box) { QTest::keyClicks(box, "1000"); }, 5, Past},
      {"typing below the lowest", false, [](auto* box) { QTest::keyClicks(box, "0"); }, 5,
       "0 is out of range: enter a number from 1 to 999."},
      {"Enter past the highest", false,
       [](auto* box) {
         QTest::keyClicks(box, "1000");
         QTest::keyClick(box, Qt::Key_Return);
         // Read while the clerk is still in the box, to show that Enter does not wait for the
         // leaving. As the row allows one message in all, going to Next afterwards must not refuse
         // the same entry again.
         EXPECT_EQ(static_cast<QSpinBox*>(box)->value(), 5) << "refused at once";
       },
       5, Past},
      {"a number taken, then one past the highest", false,
       [](auto* box) {
         QTest::keyClicks(box, "250");
         // Enter takes 250, which then becomes the number to fall back on. The refused 2500
         // therefore leaves 250 and not the 5 the box began with.
         QTest::keyClick(box, Qt::Key_Return);
         box->selectAll();
         QTest::keyClicks(box, "2500");
       },
       250, "2500 is out of range: enter a number from 1 to 999."},
      {"paste", false, [&](auto* box) { paste(box, "250"); }, 250, nullptr},
      {"paste past the highest", false, [&](auto* box) { paste(box, "1000"); }, 5, Past},
      {"Up", false, [](auto* box) { QTest::keyClick(box, Qt::Key_Up); }, 6, nullptr},
      {"the wheel", false, [](auto* box) { Wheel(box, 1); }, 4, nullptr},
      {"typing past the highest, without keyboard tracking", false,
       [](auto* box) {
         // With tracking off, a Qt spin box does not report its value while digits are being
         // typed. This row makes sure the refusal does not depend on those reports.
         box->setKeyboardTracking(false);
         QTest::keyClicks(box, "1000");
       },
       5, Past},
      {"typing decimals", true, [](auto* box) { QTest::keyClicks(box, "2.5"); }, 2.5, nullptr},
      {"typing decimals past the highest", true, [](auto* box) { QTest::keyClicks(box, "12.5"); }, 5,
       "12.5 is out of range: enter a number from 0.5 to 10.0."},
  };
  ShowForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Road);
    // The whole-number and the decimal box have only QAbstractSpinBox in common, and that has no
    // value(). The roads work through this type, and the value is read below through a cast chosen
    // by the same flag.
    QAbstractSpinBox* box = nullptr;
    if (c.Decimals) {
      auto* spin = new TQorDoubleSpinBox(&Form);
      // The single decimal also shapes the message: the limits 0.5 and 10 are expected there as
      // 0.5 and 10.0.
      spin->setDecimals(1);
      spin->setRange(0.5, 10);
      spin->setValue(5);
      box = spin;
    } else {
      auto* spin = new TQorSpinBox(&Form);
      spin->setRange(1, 999);
      spin->setValue(5);
      box = spin;
    }
    box->show();
    box->setFocus(Qt::TabFocusReason);
    // Digits typed into an unselected 5 would be added to it, so the old number is selected for
    // replacement.
    box->selectAll();
    const std::size_t messages = scripted.Messages().size();
    if (c.Refusal != nullptr) scripted.QueueMessageAnswer(mrOk);
    c.Take(box);
    Next->setFocus(Qt::TabFocusReason);
    QTest::qWait(5);
    const double value = c.Decimals ? static_cast<QDoubleSpinBox*>(box)->value() : static_cast<QSpinBox*>(box)->value();
    EXPECT_EQ(value, c.Value);
    // An assertion, as the next lines read the last message and there has to be one.
    ASSERT_EQ(scripted.Messages().size() - messages, c.Refusal ? 1u : 0u);
    if (c.Refusal != nullptr) {
      EXPECT_EQ(scripted.Messages().back().Message, c.Refusal);
      // The focus was sent to Next before this, so finding it in the box shows that the refusal
      // took it back.
      EXPECT_EQ(QApplication::focusWidget(), box) << "the clerk is back in the box";
    }
    delete box;
  }
  SetDialogService(previous);
}

// One grid serves all the rows here, unlike the controls above. The panel lends one editor for
// each column; a road goes into that editor, and the result is read from the grid's own cell after
// the grid has been left.
TEST_F(InputRoadsTest, EveryRoadIntoAGridCellMarksTheRowChangedAndReachesTheCell) {
  auto* grid = new TQORTestGridListViewv3(&Form);
  grid->resize(380, 150);
  grid->setHeaderLabels({"Code", "Amount"});
  TQORTestListColumnv3 code, amount;
  code.ColumnType = ctCombo;
  code.Width = 120;
  for (const char* item : {"Apple", "Eagle", "Walnut"}) code.PickList.Add(item);
  amount.ColumnType = ctAmount;
  amount.Width = 100;
  grid->GridColumns() = {code, amount};
  grid->AddGridColumns();
  // Tells the grid which control follows it on the form.
  grid->SetNextFormControl(Next);
  TQORTestEditGridComponentPanelv3* panel = grid->ComponentPanel();
  panel->ShowCalcButton = true;
  int changes = 0;
  // The callback only counts. It stands for whatever marks the row as changed.
  grid->OnGridColumnChange() = [&](QObject*, int) { ++changes; };
  ShowForm();
  using TRoad = std::function<void(QWidget*)>;
  const struct {
    const char* Road;
    int Column;
    TRoad Take;
    const char* Cell;  // the row's cell after leaving the grid
  } cases[] = {
      {"typing a code", 0, [](QWidget* editor) { QTest::keyClicks(editor, "Ea"); }, "Eagle"},
      {"paste of a code", 0,
       [](QWidget* editor) {
         QApplication::clipboard()->setText("Walnut");
         QTest::keySequence(editor, QKeySequence::Paste);
       },
       "Walnut"},
      {"the list, with the mouse", 0,
       [](QWidget* editor) {
         // The cast relies on the column's type: a ctCombo column is edited in a TIncCombo, and
         // the ctAmount column further down in a money edit. Changing a column's type above means
         // changing the roads that use it.
         auto* combo = static_cast<TIncCombo*>(editor);
         QTest::mouseClick(combo->Button(), Qt::LeftButton);
         // A failed assertion leaves only this lambda. The row goes on, and its later checks then
         // fail as well.
         ASSERT_TRUE(combo->DroppedDown());
         QTableWidget* list = combo->List();
         QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2, 0)).center());
         EXPECT_FALSE(combo->DroppedDown());
       },
       "Walnut"},
      {"the list, with the arrows and Enter", 0,
       [](QWidget* editor) {
         // Down alone walks the row; Alt+Down opens the list.
         QTest::keyClick(editor, Qt::Key_Down, Qt::AltModifier);
         ASSERT_TRUE(static_cast<TIncCombo*>(editor)->DroppedDown());
         // The list opens on Apple, the cell's present value, so two steps down pass Eagle and
         // reach Walnut.
         QTest::keyClick(editor, Qt::Key_Down);
         QTest::keyClick(editor, Qt::Key_Down);
         QTest::keyClick(editor, Qt::Key_Return);
         EXPECT_FALSE(static_cast<TIncCombo*>(editor)->DroppedDown());
       },
       "Walnut"},
      {"typing an amount", 1, [](QWidget* editor) { QTest::keyClicks(editor, "26"); }, "$26.00"},
      {"the calculator", 1,
       [](QWidget* editor) {
         auto* edit = static_cast<TQorMoneyEditBase*>(editor);
         edit->Button()->click();
         // As with the money edit on a form, the calculator is a child of the editor and is looked
         // up after the click that opens it.
         auto* calculator = edit->findChild<TQorPopupCalculator*>();
         for (const char key : std::string("2*13=")) calculator->Press(key);
         QTest::keyClick(calculator, Qt::Key_Return);
       },
       "$26.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Road);
    // The cells are filled back to their starting values in read-only mode, before the editors
    // come into play. Going to mEdit afterwards starts the row's editing afresh.
    grid->SetMode(mReadOnly);
    grid->SetCells(0, 0, "Apple");
    grid->SetCells(0, 1, "$10.00");
    grid->SetMode(mEdit);
    QWidget* editor = panel->Column(c.Column);
    // The grid puts the focus into its first column on entering edit mode, and this may come a
    // little later. Without the wait, that late move could pull the focus out of the editor under
    // test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == panel->Column(0); }, 5000));
    editor->setFocus(Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->selectAll();
    // Reset after the focus has settled, so that only the road itself is counted.
    changes = 0;
    c.Take(editor);
    QTest::qWait(1);
    if (QApplication::activeWindow() != &Form) ReactivateForm();
    // Asked before the grid is left: the row has to be marked while the clerk is still in the
    // editor. Typing may report more than one change, so the exact number is left open.
    EXPECT_GT(changes, 0) << "the row is marked changed";
    Next->setFocus(Qt::TabFocusReason);
    // Leaving the grid can also take a moment. The cell is read only once Next really has the
    // focus, when the editor's text has had its chance to reach the grid.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == Next; }, 5000));
    EXPECT_EQ(grid->GetCells(0, c.Column), c.Cell);
  }
}

}  // namespace
