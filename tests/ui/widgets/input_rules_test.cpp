// The program's rules for the wheel, Tab and Escape, driven with events as
// the window system delivers them, so that Qt's own focus policies run first
// as they do for a person.
#include <gtest/gtest.h>

#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "ui/widgets/alt_letter_stop.h"
#include "ui/widgets/forms/clerk_changes.h"
#include "ui/widgets/forms/custom_form.h"

namespace {

// Sends the key to the native window, not to a chosen widget, so Qt itself hands it to whatever
// holds the focus. The window must have been shown first, for windowHandle() is null until then.
void Key(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(window->windowHandle(), static_cast<Qt::Key>(key), modifiers);
}

// Delivers one notch downwards (-120 in Qt's units of an eighth of a degree, so 15 degrees) with
// the pointer at the middle of the widget. The flush handles the queued event before returning, so
// a caller can check its effect on the next line.
void WheelNotch(QWidget* over) {
  QWidget* window = over->window();
  const QPoint middle = over->rect().center();
  QWindowSystemInterface::handleWheelEvent(window->windowHandle(), QPointF(over->mapTo(window, middle)),
                                           QPointF(over->mapToGlobal(middle)), QPoint(), QPoint(0, -120));
  QWindowSystemInterface::flushWindowSystemEvents();
}

// Takes a drop-down or a descendant of QAbstractSpinBox and nothing else, since the second cast is
// unchecked. Number, money and date boxes all go that way.
std::string Value(const QWidget* box) {
  if (auto* combo = qobject_cast<const QComboBox*>(box)) return combo->currentText().toStdString();
  return static_cast<const QAbstractSpinBox*>(box)->text().toStdString();
}

// A form with a line edit first and the box under test below it.
struct TBoxForm {
  // Takes the box over as a child of the form, so the form's end deletes it. The window is shown
  // and active before the focus is set, because only an active window has a focus widget to ask
  // for; the box under test therefore starts without the focus.
  explicit TBoxForm(QWidget* box) : Form(std::make_unique<TQORCustomForm>()) {
    auto* layout = new QVBoxLayout(Form.get());
    First = new QLineEdit(Form.get());
    layout->addWidget(First);
    box->setParent(Form.get());
    layout->addWidget(box);
    Form->resize(300, 120);
    Form->show();
    Form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    First->setFocus(Qt::TabFocusReason);
  }
  std::unique_ptr<TQORCustomForm> Form;
  QLineEdit* First = nullptr;
};

class InputRulesTest : public ::testing::Test {
 protected:
  // SetDialogService answers the service it replaces. TearDown puts that one back before Dialogs,
  // a member of the fixture, is destroyed.
  void SetUp() override {
    InstallKeyEntryFilters();
    FPrevious = SetDialogService(&Dialogs);
  }
  void TearDown() override { SetDialogService(FPrevious); }

  TScriptedDialogService Dialogs;

 private:
  IDialogService* FPrevious = nullptr;
};

// Qt's own rule would let the wheel turn a box that has no focus, and would give the focus to one
// whose policy is Qt::WheelFocus. Each kind of box is tried first without the focus and then with
// it.
TEST_F(InputRulesTest, TheWheelTurnsOnlyTheBoxThatHadTheFocusAndNeverGivesIt) {
  struct TCase {
    const char* Kind;
    // A factory, so that every box is made inside the loop and handed to a form of its own.
    std::function<QWidget*()> Make;
  };
  const TCase cases[] = {
      {"drop-down",
       [] {
         auto* combo = new QComboBox;
         combo->addItems({"CASH", "CHK", "CREDIT"});
         return combo;
       }},
      {"editable drop-down",
       [] {
         auto* combo = new QComboBox;
         combo->setEditable(true);
         combo->addItems({"All Tax Units", "010", "020"});
         return combo;
       }},
      {"number box",
       [] {
         auto* box = new QSpinBox;
         box->setRange(1, 99);
         // Away from both ends of the range, so a notch down has somewhere to go: 5 becomes 4. At
         // 1 the value would stay and the second half of the test would fail.
         box->setValue(5);
         return box;
       }},
      {"money box",
       [] {
         auto* box = new QDoubleSpinBox;
         box->setValue(10);
         return box;
       }},
      {"date box", [] { return new QDateEdit(QDate(2026, 1, 15)); }},
      // A box that a read-only switch gave its wheel focus back after it was shown.
      {"box given wheel focus late",
       [] {
         auto* combo = new QComboBox;
         combo->addItems({"Active", "Paid"});
         // The timer fires from the event loop, after the box has been put in its form. With the
         // combo as its context it is dropped if the combo goes first.
         QTimer::singleShot(0, combo, [combo] { combo->setFocusPolicy(Qt::WheelFocus); });
         return combo;
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    QWidget* box = c.Make();
    TBoxForm form(box);
    // Lets the zero timer of the last case run, so its late focus policy is in force before the
    // wheel turns.
    QApplication::processEvents();
    const std::string before = Value(box);
    WheelNotch(box);
    EXPECT_EQ(Value(box), before);
    EXPECT_EQ(QApplication::focusWidget(), form.First);
    // In the box, the same notch turns it.
    box->setFocus(Qt::TabFocusReason);
    WheelNotch(box);
    // Also shows that the notch really reaches the box; without this check, an event lost on its
    // way would pass the expectations above.
    EXPECT_NE(Value(box), before);
  }
}

// Refusing the wheel is not enough: the event has to travel on to the parents, or a page would
// stop scrolling whenever the pointer crossed a box.
TEST_F(InputRulesTest, TheWheelOverAnUnfocusedBoxScrollsWhatHoldsIt) {
  TQORCustomForm form;
  auto* layout = new QVBoxLayout(&form);
  auto* first = new QLineEdit(&form);
  layout->addWidget(first);
  auto* area = new QScrollArea(&form);
  layout->addWidget(area);
  auto* page = new QWidget;
  auto* pageLayout = new QVBoxLayout(page);
  auto* combo = new QComboBox(page);
  combo->addItems({"1", "2", "3"});
  pageLayout->addWidget(combo);
  // Makes the page far taller than the 200 pixel form, so the scroll bar has a range to move in.
  pageLayout->addSpacing(2000);
  area->setWidget(page);
  form.resize(300, 200);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  first->setFocus(Qt::TabFocusReason);
  WheelNotch(combo);
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_GT(area->verticalScrollBar()->value(), 0);
  EXPECT_EQ(QApplication::focusWidget(), first);
}

// In each case exactly one thing may happen: the focus moves on and no tab is typed, or the tab
// goes into the text and the focus stays.
TEST_F(InputRulesTest, TabLeavesEveryMultiLineBoxButADocumentsEditor) {
  struct TCase {
    const char* Kind;
    std::function<QWidget*()> Make;
    bool Leaves;
  };
  const TCase cases[] = {
      {"plain memo", [] { return new QPlainTextEdit; }, true},
      {"rich memo", [] { return new QTextEdit; }, true},
      {"document editor",
       [] {
         auto* editor = new QPlainTextEdit;
         // The property exempts an editor from the rule. Both editors that lack it must let Tab
         // leave, although Qt by default types the tab into them.
         editor->setProperty(DocumentEditorProperty, true);
         editor->setTabChangesFocus(false);
         return editor;
       },
       false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    QWidget* memo = c.Make();
    TBoxForm form(memo);
    memo->setFocus(Qt::TabFocusReason);
    Key(form.Form.get(), Qt::Key_Tab);
    // The two editor classes have no common base with toPlainText(), hence the two casts.
    const QString typed = qobject_cast<QPlainTextEdit*>(memo) ? static_cast<QPlainTextEdit*>(memo)->toPlainText()
                                                              : static_cast<QTextEdit*>(memo)->toPlainText();
    EXPECT_EQ(typed.contains('\t'), !c.Leaves);
    EXPECT_EQ(memo->hasFocus(), !c.Leaves);
  }
}

// The question comes only when a value differs from what it was through the clerk's own input. The
// cases tell that apart from a change taken back and from a value the program set.
TEST_F(InputRulesTest, EscapeAsksBeforeAWindowDropsTheClerksChangeWithNoTheDefault) {
  struct TCase {
    const char* What;
    std::function<void(TBoxForm&)> Do;
    std::optional<TModalResult> Answer;  // none: not asked
    bool Closes;
  };
  const TCase cases[] = {
      {"nothing typed", [](TBoxForm&) {}, std::nullopt, true},
      {"a typed change kept on No", [](TBoxForm& f) { Key(f.Form.get(), Qt::Key_7); }, mrNo, false},
      {"a typed change dropped on Yes", [](TBoxForm& f) { Key(f.Form.get(), Qt::Key_7); }, mrYes, true},
      {"a change typed and taken back",
       [](TBoxForm& f) {
         Key(f.Form.get(), Qt::Key_7);
         Key(f.Form.get(), Qt::Key_Backspace);
       },
       std::nullopt, true},
      {"a drop-down's other item",
       [](TBoxForm& f) {
         // The first line edit holds the focus at the start, so the drop-down must take it before
         // Down can move it from CASH to CHK.
         f.Form->findChild<QComboBox*>()->setFocus(Qt::TabFocusReason);
         Key(f.Form.get(), Qt::Key_Down);
       },
       mrNo, false},
      {"a value set by the program", [](TBoxForm& f) { f.First->setText("set"); }, std::nullopt, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    auto* combo = new QComboBox;
    combo->addItems({"CASH", "CHK"});
    TBoxForm form(combo);
    c.Do(form);
    if (c.Answer) Dialogs.QueueMessageAnswer(*c.Answer);
    // Dialogs records the questions of all the cases together, so each case counts from what was
    // there before its Escape.
    const std::size_t asked = Dialogs.Messages().size();
    Key(form.Form.get(), Qt::Key_Escape);
    // Stops the test on a missing question, since back() below needs at least one message.
    ASSERT_EQ(Dialogs.Messages().size(), asked + (c.Answer ? 1 : 0));
    if (c.Answer) {
      const TMessageDialogRequest& question = Dialogs.Messages().back();
      EXPECT_NE(question.Message.find("lose your changes"), std::string::npos);
      EXPECT_EQ(question.DefaultButton, mbNo);
    }
    EXPECT_EQ(!form.Form->isVisible(), c.Closes);
  }
}

}  // namespace
