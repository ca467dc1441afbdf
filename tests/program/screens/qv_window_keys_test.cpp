// The keys and the wheel of every window QV opens, swept over each screen,
// view, tool, preference page and menu dialog with key and wheel events
// delivered as the window system delivers them (so that Qt's focus policies
// and shortcuts run as for a person): no two shown controls of a window share
// an Alt letter, Tab visits every enabled control and leaves every box and
// grid, the first focus is on a box, Enter on a focused button presses it,
// the wheel over a box without the focus changes nothing and moves no focus,
// Escape closes only the drop-down or cell editor it was meant for, Escape
// after a typed change asks first with No the default, and no control is cut
// at 1280x720 or 1024x768.
#include <gtest/gtest.h>

#include <qpa/qwindowsysteminterface.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>
#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "foundation/services/dialogs/dialog_service.h"
#include "framework/screens/category_detail_form.h"
#include "framework/screens/code_banded_grid.h"
#include "framework/screens/form_panel.h"
#include "qv_main_form_fixture.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/layout/layout_faults.h"
#include "ui/controls/edit_grid_panel.h"

namespace {

// Answers every question of the sweep as a cautious clerk would (Cancel, else
// No, else OK) and keeps what was asked.
class TCautiousClerk : public IDialogService {
 public:
  TMessageDialogAnswer ShowMessageDialog(const TMessageDialogRequest& request) override {
    Asked.push_back(request.Message);
    LastDefault = request.DefaultButton;
    for (TMsgDlgBtn button : {mbCancel, mbNo, mbOK})
      if (request.Buttons.Contains(button)) return {ModalResultOf(button), false};
    return {mrOk, false};
  }
  TInputBoxAnswer ShowInputBox(const TInputBoxRequest& request) override {
    Asked.push_back(request.Prompt);
    return {mrCancel, {}};
  }
  TInputQueryAnswer ShowInputQuery(const TInputQueryRequest& request) override {
    Asked.push_back(request.Prompt);
    return {false, {}};
  }
  std::string ShowFolderBrowser(const TFolderBrowserRequest& request) override {
    Asked.push_back(request.Title);
    return {};
  }
  static TModalResult ModalResultOf(TMsgDlgBtn button) {
    switch (button) {
      case mbCancel:
        return mrCancel;
      case mbNo:
        return mrNo;
      default:
        return mrOk;
    }
  }
  std::vector<std::string> Asked;
  std::optional<TMsgDlgBtn> LastDefault;
};

std::string Text(const QString& text) {
  return text.toStdString();
}

// A control as a finding names it: its caption, else its object name and kind.
std::string Named(const QWidget* w) {
  std::string caption;
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) caption = Text(button->text());
  if (auto* box = qobject_cast<const QGroupBox*>(w)) caption = Text(box->title());
  std::string name = Text(w->objectName());
  if (name.empty()) name = w->metaObject()->className();
  return caption.empty() ? name : "\"" + caption + "\" (" + name + ")";
}

// A key pressed and let go as the window system delivers it: to the open
// drop-down, else to the focus of w's window.
void Key(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* to = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : w->window();
  QTest::keyClick(to->windowHandle(), static_cast<Qt::Key>(key), modifiers);
}

// One notch of the wheel over the middle of w, as the window system delivers it.
void WheelNotch(QWidget* w) {
  QWidget* window = w->window();
  const QPoint middle = w->rect().center();
  QWindowSystemInterface::handleWheelEvent(window->windowHandle(), QPointF(w->mapTo(window, middle)),
                                           QPointF(w->mapToGlobal(middle)), QPoint(), QPoint(0, -120));
  QWindowSystemInterface::flushWindowSystemEvents();
}

bool IsTurnedBox(const QWidget* w) {
  return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// What a drop-down or number box shows.
QString BoxValue(const QWidget* box) {
  if (auto* combo = qobject_cast<const QComboBox*>(box))
    return QString::number(combo->currentIndex()) + "|" + combo->currentText();
  if (auto* number = qobject_cast<const QAbstractSpinBox*>(box)) return number->text();
  return {};
}

// A control cut by what holds it (outside the scroll areas, whose edges cut on purpose).
std::vector<std::string> CutControls(QWidget* window) {
  std::vector<std::string> cut;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->window() != window || w->width() <= 0 || w->height() <= 0) continue;
    if (!IsTurnedBox(w) && !qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractButton*>(w) &&
        !qobject_cast<QPlainTextEdit*>(w) && !qobject_cast<QTextEdit*>(w) && !qobject_cast<QAbstractItemView*>(w))
      continue;
    bool scrolled = false;
    QWidget* holder = nullptr;
    for (QWidget* p = w->parentWidget(); p && !scrolled; p = p->isWindow() ? nullptr : p->parentWidget()) {
      if (qobject_cast<QAbstractScrollArea*>(p) || IsTurnedBox(p)) scrolled = true;
      if (!holder && !QRect(QPoint(0, 0), p->size()).contains(QRect(w->mapTo(p, QPoint(0, 0)), w->size()))) holder = p;
    }
    if (!scrolled && holder) cut.push_back("cut by " + Named(holder) + ": " + Named(w));
  }
  return cut;
}

// The control that stands for w in the Tab order: the end of its focus
// proxies, and a grid for whatever lies in it (its cell editors).
QWidget* TabStop(QWidget* w, const QWidget* window) {
  while (w && w->focusProxy()) w = w->focusProxy();
  for (QWidget* p = w; p && p != window; p = p->parentWidget())
    if (auto* view = qobject_cast<QAbstractItemView*>(p)) w = view;
  return w;
}

bool IsBox(const QWidget* w) {
  if (auto* edit = qobject_cast<const QLineEdit*>(w)) return !edit->isReadOnly();
  if (auto* memo = qobject_cast<const QPlainTextEdit*>(w)) return !memo->isReadOnly();
  if (auto* memo = qobject_cast<const QTextEdit*>(w)) return !memo->isReadOnly();
  return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QCheckBox*>(w) ||
         qobject_cast<const QRadioButton*>(w);
}

// Eats the Enter that reaches a button's parents (the button let it by).
class TEnterCatcher : public QObject {
 public:
  bool Reached = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    Reached = true;
    return true;
  }
};

// The sweep: each check of one window adds its faults as lines.
class TKeySweep {
 public:
  explicit TKeySweep(TCautiousClerk& clerk) : FClerk(clerk) {}

  std::vector<std::string> Findings;
  std::vector<std::string> Covered;
  // What the sweep did: wheel notches, Tab presses, changes typed then left with Escape.
  int Notches = 0;
  int Tabs = 0;
  int TypedEscapes = 0;

  // The whole window with each page of its page controls.
  void Check(QWidget* window, const std::string& name, bool firstFocus = true) {
    Covered.push_back(name);
    // Active, as the platform makes a window it shows, and its start-up
    // (posted when it was made) done.
    if (!window->isActiveWindow()) {
      window->activateWindow();
      QTest::qWaitForWindowActive(window);
    }
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    if (firstFocus) FirstFocus(window, name);
    CheckPage(window, name);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
      if (!tabs->isVisible() || tabs->window() != window) continue;
      const int shown = tabs->currentIndex();
      for (int i = 0; i < tabs->count(); ++i) {
        if (i == shown || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i)) continue;
        tabs->setCurrentIndex(i);
        const std::string page = name + " [" + Text(tabs->tabText(i)) + "]";
        Covered.push_back(page);
        CheckPage(window, page);
      }
      tabs->setCurrentIndex(shown);
    }
    for (QStackedWidget* pages : window->findChildren<QStackedWidget*>()) {
      if (!pages->isVisible() || pages->window() != window || qobject_cast<QTabWidget*>(pages->parentWidget()))
        continue;
      const int shown = pages->currentIndex();
      for (int i = 0; i < pages->count(); ++i) {
        if (i == shown) continue;
        pages->setCurrentIndex(i);
        const std::string page = name + " [page " + std::to_string(i + 1) + "]";
        Covered.push_back(page);
        CheckPage(window, page);
      }
      pages->setCurrentIndex(shown);
    }
    Escapes(window, name);
    EscapeAfterAChange(window, name);
  }

  // What a screen of the given size cuts: a window larger than it, a control
  // its window or holder cuts.
  void Layout(QWidget* window, const std::string& name, const QSize& screen) {
    FitsScreen(window, name, screen);
    const std::string at = " at " + std::to_string(screen.width()) + "x" + std::to_string(screen.height());
    for (const std::string& fault : LayoutFaults(window)) Fault(name, fault + at);
    for (const std::string& fault : CutControls(window)) Fault(name, fault + at);
  }

  // A window no larger than the screen.
  void FitsScreen(QWidget* window, const std::string& name, const QSize& screen) {
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    if (least.width() <= screen.width() && least.height() <= screen.height()) return;
    Fault(name, "needs " + std::to_string(least.width()) + "x" + std::to_string(least.height()) + ", more than a " +
                    std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + " screen leaves it");
  }

 private:
  void Fault(const std::string& window, const std::string& what) { Findings.push_back(window + ": " + what); }

  void CheckPage(QWidget* window, const std::string& name) {
    AltLetters(window, name);
    Wheels(window, name);
    TabCycle(window, name);
    if (window != FMain) {
      Layout(window, name, QSize(1280, 720));
      FitsScreen(window, name, QSize(1024, 768));
    }
  }

  // One notch over every drop-down and number box without the focus: it
  // changes nothing and gives no focus.
  void Wheels(QWidget* window, const std::string& name) {
    for (QWidget* box : window->findChildren<QWidget*>()) {
      if (!IsTurnedBox(box) || !box->isVisible() || !box->isEnabled() || box->window() != window) continue;
      QWidget* focus = QApplication::focusWidget();
      if (focus && (focus == box || box->isAncestorOf(focus))) continue;
      QWidget* under = window->childAt(box->mapTo(window, box->rect().center()));
      if (!under || (under != box && !box->isAncestorOf(under))) continue;
      const QString before = BoxValue(box);
      WheelNotch(box);
      ++Notches;
      if (BoxValue(box) != before)
        Fault(name, "the wheel over the unfocused " + Named(box) + " turns it from \"" + Text(before) + "\" to \"" +
                        Text(BoxValue(box)) + "\"");
      if (QApplication::focusWidget() != focus) Fault(name, "the wheel over " + Named(box) + " moves the focus");
      if (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
      if (!window->isVisible()) return;
    }
  }

  void AltLetters(QWidget* window, const std::string& name) {
    std::map<std::string, std::vector<std::string>> owners;
    const auto add = [&owners](const QString& caption, const std::string& who) {
      const QKeySequence key = QKeySequence::mnemonic(caption);
      if (!key.isEmpty()) owners[Text(key.toString())].push_back(who);
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (!w->isVisible() || w->window() != window) continue;
      if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        add(button->text(), Named(w));
      } else if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->buddy()) add(label->text(), "\"" + Text(label->text()) + "\"");
      } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        add(box->title(), Named(w));
      } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < bar->count(); ++i)
          if (bar->isTabVisible(i)) add(bar->tabText(i), "tab \"" + Text(bar->tabText(i)) + "\"");
      } else if (auto* menus = qobject_cast<QMenuBar*>(w)) {
        for (QAction* menu : menus->actions())
          if (menu->isVisible()) add(menu->text(), "menu \"" + Text(menu->text()) + "\"");
      }
    }
    for (const auto& [key, who] : owners) {
      if (who.size() < 2) continue;
      std::string list;
      for (const std::string& one : who) list += (list.empty() ? "" : ", ") + one;
      Fault(name, key + " twice: " + list);
    }
  }

  // The controls Tab should reach: shown, enabled, taking Tab focus.
  static std::set<QWidget*> TabStops(QWidget* window) {
    std::set<QWidget*> stops;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (w->window() != window) continue;
      QWidget* stop = TabStop(w, window);
      if (!stop->isVisible() || !stop->isEnabled() || (stop->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
      stops.insert(stop);
    }
    return stops;
  }

  void FirstFocus(QWidget* window, const std::string& name) {
    QWidget* focus = window->focusWidget();
    if (!focus || focus->window() != window) {
      Fault(name, "opens with the focus on no control of it");
      return;
    }
    QWidget* stop = TabStop(focus, window);
    // A box, or the button a dialog presses on Enter.
    if (IsBox(stop)) return;
    if (auto* button = qobject_cast<QPushButton*>(stop); button && button->isDefault()) return;
    for (QWidget* w : TabStops(window))
      if (IsBox(w) && !qobject_cast<QAbstractItemView*>(w)) {
        Fault(name, "opens with the focus on " + Named(stop) + ", not on a box such as " + Named(w));
        return;
      }
  }

  void TabCycle(QWidget* window, const std::string& name) {
    std::set<QWidget*> stops = TabStops(window);
    if (stops.size() < 2) return;
    QWidget* focus = window->focusWidget();
    if (!focus || !stops.count(TabStop(focus, window))) {
      (*stops.begin())->setFocus(Qt::TabFocusReason);
      focus = window->focusWidget();
    }
    if (!focus) return;
    QWidget* const start = TabStop(focus, window);
    std::set<QWidget*> visited;
    std::set<QWidget*> entered;
    QWidget* stay = nullptr;
    int stayed = 0;
    for (int presses = 0; presses < 3000; ++presses) {
      focus = window->focusWidget();
      if (!focus || focus->window() != window) {
        Fault(name, "Tab after " + (stay ? Named(stay) : std::string("the first control")) +
                        " leaves the focus on no control of the window");
        break;
      }
      QWidget* stop = TabStop(focus, window);
      if (!stops.count(stop)) {
        // A control the page enabled on the way (a row chosen enables its Delete).
        if (!stop->isVisible() || !stop->isEnabled()) {
          Fault(name, "Tab goes to " + Named(stop) + ", which is not shown or not enabled");
          break;
        }
        stops.insert(stop);
      }
      if (presses > 0 && stop == start && stay != start) break;
      if (stop == stay) {
        ++stayed;
        const auto* view = qobject_cast<QAbstractItemView*>(stop);
        const int cells = view && view->model() ? view->model()->rowCount() * view->model()->columnCount() : 0;
        if (stayed > cells + 10) {
          Fault(name, "Tab never leaves " + Named(stop));
          break;
        }
      } else {
        stay = stop;
        stayed = 0;
      }
      if (visited.insert(stop).second) EnterPresses(stop, window, name);
      Key(window, Qt::Key_Tab);
      ++Tabs;
      if (!window->isVisible()) {
        Fault(name, "Tab from " + Named(stop) + " closes the window");
        return;
      }
    }
    std::set<std::string> names;
    for (QWidget* w : stops)
      if (!visited.count(w) && !RadioOfAVisitedGroup(w, visited)) names.insert(Named(w));
    std::string missed;
    for (const std::string& one : names) missed += (missed.empty() ? "" : ", ") + one;
    if (!missed.empty()) Fault(name, "Tab never reaches " + missed);
  }

  // Tab stops at the chosen button of a radio group; the arrows move in it.
  static bool RadioOfAVisitedGroup(QWidget* w, const std::set<QWidget*>& visited) {
    auto* radio = qobject_cast<QAbstractButton*>(w);
    if (!radio || !radio->autoExclusive() || radio->isChecked() || !radio->parentWidget()) return false;
    for (QAbstractButton* other : radio->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
      if (other != radio && other->autoExclusive() && visited.count(other)) return true;
    return false;
  }

  // Enter on a focused push button presses it: the key goes no further than
  // the button, whose signals are held so that nothing it does runs.
  void EnterPresses(QWidget* stop, QWidget* window, const std::string& name) {
    auto* button = qobject_cast<QPushButton*>(stop);
    if (!button || button->menu() || !button->isEnabled()) return;
    TEnterCatcher catcher;
    std::vector<QPointer<QWidget>> parents;
    for (QWidget* p = button->parentWidget(); p; p = p->parentWidget()) {
      p->installEventFilter(&catcher);
      parents.emplace_back(p);
      if (p == window) break;
    }
    {
      const QSignalBlocker held(button);
      Key(button, Qt::Key_Return);
    }
    for (const QPointer<QWidget>& p : parents)
      if (p) p->removeEventFilter(&catcher);
    if (catcher.Reached) Fault(name, "Enter on the focused " + Named(button) + " does not press it");
  }

  // Escape in an open drop-down or cell editor closes only that; Escape
  // after a cell's change was committed never drops it without asking.
  void Escapes(QWidget* window, const std::string& name) {
    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
      if (!combo->isVisible() || !combo->isEnabled() || combo->window() != window || combo->count() == 0) continue;
      combo->setFocus(Qt::TabFocusReason);
      Key(combo, Qt::Key_Down, Qt::AltModifier);
      QWidget* popup = QApplication::activePopupWidget();
      if (!popup) continue;
      Key(popup, Qt::Key_Escape);
      if (!window->isVisible()) {
        Fault(name, "Escape in the drop-down of " + Named(combo) + " closes the window");
        return;
      }
      if (QApplication::activePopupWidget()) {
        Fault(name, "Escape leaves the drop-down of " + Named(combo) + " open");
        QApplication::activePopupWidget()->close();
      }
    }
    for (QAbstractItemView* grid : window->findChildren<QAbstractItemView*>()) {
      if (!grid->isVisible() || !grid->isEnabled() || grid->window() != window || !grid->model()) continue;
      if (!(grid->editTriggers() & (QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed))) continue;
      std::vector<QModelIndex> cells;
      const QAbstractItemModel* model = grid->model();
      for (int row = 0; row < std::min(model->rowCount(), 5) && cells.size() < 2; ++row)
        for (int column = 0; column < model->columnCount() && cells.size() < 2; ++column)
          if (model->flags(model->index(row, column)) & Qt::ItemIsEditable) cells.push_back(model->index(row, column));
      if (cells.size() < 2) continue;
      const std::size_t asked = FClerk.Asked.size();
      // A change committed in one cell, then a second cell's editor opened and left with Escape.
      grid->setFocus(Qt::TabFocusReason);
      if (!OpenEditor(grid, cells[0])) continue;
      Key(window, Qt::Key_End);
      Key(window, Qt::Key_1);
      Key(window, Qt::Key_Return);
      if (!window->isVisible()) {
        Fault(name, "Enter in a cell of " + Named(grid) + " closes the window");
        return;
      }
      if (!OpenEditor(grid, cells[1])) continue;
      Key(window, Qt::Key_Escape);
      if (!window->isVisible()) {
        if (FClerk.Asked.size() == asked)
          Fault(name, "Escape in a cell of " + Named(grid) + " closes the window, its committed change unasked");
        return;
      }
      // A code grid's cells are edit boxes open on arriving: there the clerk's
      // Escape goes to the window, as checked above.
      const bool editsOnArriving = dynamic_cast<TQVCodeBandedGrid*>(grid->parentWidget()) != nullptr;
      if (!editsOnArriving && window->focusWidget() != grid)
        Fault(name, "Escape leaves the cell editor of " + Named(grid) + " open");
    }
  }

  // The cell's editor, opened as the grid opens it: on arriving, else by F2.
  static bool OpenEditor(QAbstractItemView* grid, const QModelIndex& cell) {
    const auto editing = [grid] {
      QWidget* focus = grid->window()->focusWidget();
      return focus && focus != grid && TabStop(focus, grid->window()) == grid;
    };
    grid->setCurrentIndex(cell);
    if (!editing()) Key(grid, Qt::Key_F2);
    return editing();
  }

  // A change typed in a box, then Escape: a window asks before it drops the
  // change, No the default; a cell's editor of an edit grid gives up only
  // its own typing.
  void EscapeAfterAChange(QWidget* window, const std::string& name) {
    for (auto* panel : window->findChildren<TQORTestEditGridComponentPanelv3*>()) {
      if (!panel->isVisible() || panel->window() != window) continue;
      for (int column = 0; column < panel->EditorCount(); ++column) {
        auto* cell = qobject_cast<QLineEdit*>(panel->Column(column));
        if (!cell || !cell->isVisible() || !cell->isEnabled() || cell->isReadOnly()) continue;
        cell->setFocus(Qt::TabFocusReason);
        if (!cell->hasFocus()) continue;
        const QString before = cell->text();
        Key(window, Qt::Key_End);
        Key(window, Qt::Key_1);
        if (cell->text() == before) continue;
        Key(window, Qt::Key_Escape);
        ++TypedEscapes;
        if (!window->isVisible()) {
          Fault(name, "Escape in the cell " + Named(cell) + " of an edit grid closes the window");
          return;
        }
        if (cell->text() != before) Fault(name, "Escape in the cell " + Named(cell) + " keeps its typing");
        break;
      }
    }
    if (window == FMain) return;  // Escape never closes the main window
    for (QWidget* w : TabOrder(window)) {
      auto* box = qobject_cast<QLineEdit*>(w);
      if (!box || !box->isVisible() || !box->isEnabled() || box->isReadOnly() || box->window() != window) continue;
      bool inside = false;
      for (QWidget* p = box->parentWidget(); p && p != window; p = p->parentWidget())
        inside = inside || IsTurnedBox(p) || qobject_cast<QAbstractItemView*>(p) ||
                 qobject_cast<TQORTestEditGridComponentPanelv3*>(p);
      if (inside) continue;
      box->setFocus(Qt::TabFocusReason);
      if (!box->hasFocus()) continue;
      const QString before = box->text();
      Key(window, Qt::Key_End);
      Key(window, Qt::Key_1);
      if (!window->isVisible()) return;
      if (box->text() == before) continue;
      const std::size_t asked = FClerk.Asked.size();
      FClerk.LastDefault.reset();
      Key(window, Qt::Key_Escape);
      ++TypedEscapes;
      if (!window->isVisible()) {
        Fault(name, FClerk.Asked.size() == asked ? "Escape after typing in " + Named(box) + " closes the window unasked"
                                                 : "Escape after typing in " + Named(box) + " closes the window on No");
        return;
      }
      if (FClerk.Asked.size() > asked && FClerk.LastDefault != mbNo)
        Fault(name, "Escape after typing in " + Named(box) + " asks with another default than No");
      if (box->hasFocus()) Key(window, Qt::Key_Backspace);
      return;
    }
  }

  // The window's controls in Tab order from its first.
  static std::vector<QWidget*> TabOrder(QWidget* window) {
    std::vector<QWidget*> order;
    QWidget* w = window;
    for (int i = 0; i < 2000; ++i) {
      w = w->nextInFocusChain();
      if (!w || w == window) break;
      order.push_back(w);
    }
    return order;
  }

  TCautiousClerk& FClerk;
  QWidget* FMain = nullptr;

 public:
  void SetMainWindow(QWidget* main) { FMain = main; }
};

// A fault the sweep finds that is known: the window's name and the fault's words.
struct TKnownFault {
  const char* Window;
  const char* Fault;
};

// What stays as designed: the tax period tool opens on Cancel.
const TKnownFault AsDesigned[] = {
    {"Create/Clone a Tax Period", "opens with the focus on \"&Cancel\""},
};

class QVWindowKeysTest : public QVMainFormTest {
 protected:
  void PrepareDatabase() override {
    OnTestDatabase([](db::Database& database) { AddWorkedExample(database, 1); });
    Execute(
        {"insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('ADMIN FEE', 'Admin fee', 1)",
         "insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('UNKNOWN', 'Unknown', 2)"});
    GivenUser("CLERK", "QV_ADMINS");
    GivenUser("ADMINISTRATOR", "sy_admins");
    GrantPrivileges();
  }
  void SetUp() override {
    QVMainFormTest::SetUp();
    LoadAsQVStartsUp();
    ShowMainAsAtStartUp(1280, 720);
  }

  // Runs the check on the next modal window the action opens, then closes it.
  // A category dialog is checked page by page, opened again after a page
  // that closed it.
  void OnWindowOf(const std::function<void()>& open, const std::string& name, TKeySweep& sweep) {
    bool opened = false;
    bool pagesLeft = false;
    std::size_t nextPage = 0;
    do {
      pagesLeft = false;
      OnNextModal([&](QWidget* window) {
        opened = true;
        if (auto* categories = dynamic_cast<TQorCategoryDetailForm*>(window)) {
          pagesLeft = !CheckCategories(*categories, name, sweep, nextPage);
        } else {
          sweep.Check(window, name);
        }
        if (window->isVisible()) static_cast<QDialog*>(window)->reject();
      });
      try {
        open();
      } catch (const std::exception&) {
      }
      ProcessEvents();
      DropPendingModals();
    } while (pagesLeft);
    if (!opened) NotOpened.push_back(name);
    // The main window active again, as the platform makes it when a dialog closes.
    Main->activateWindow();
    QTest::qWaitForWindowActive(Main.get());
  }

  // Checks the pages from nextPage on; false when one closed the dialog.
  bool CheckCategories(TQorCategoryDetailForm& dialog, const std::string& name, TKeySweep& sweep,
                       std::size_t& nextPage) {
    std::vector<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(dialog.CategoryTreeView); *it; ++it) nodes.push_back(*it);
    for (; nextPage < nodes.size(); ++nextPage) {
      QTreeWidgetItem* node = nodes[nextPage];
      dialog.CategoryTreeView->setCurrentItem(node);
      ProcessEvents();
      std::string path = Text(node->text(0));
      for (QTreeWidgetItem* up = node->parent(); up; up = up->parent()) path = Text(up->text(0)) + " > " + path;
      dialog.CategoryTreeView->setFocus(Qt::OtherFocusReason);
      sweep.Check(&dialog, name + ": " + path, false);
      if (!dialog.isVisible()) {
        ++nextPage;
        return false;
      }
    }
    return true;
  }

  std::vector<std::string> NotOpened;
};

// A menu's commands, with the path of their captions.
void MenuCommands(QMenu* menu, const std::string& path, std::vector<std::pair<std::string, QAction*>>& commands) {
  for (QAction* action : menu->actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    const std::string caption = path + " > " + Text(action->text().remove('&'));
    if (action->menu())
      MenuCommands(action->menu(), caption, commands);
    else if (action->isEnabled())
      commands.emplace_back(caption, action);
  }
}

TEST_F(QVWindowKeysTest, EveryWindowsKeysDoWhatTheWindowShows) {
  ASSERT_TRUE(OpenAs("CLERK"));
  TCautiousClerk clerk;
  IDialogService* const scripted = SetDialogService(&clerk);
  TKeySweep sweep(clerk);
  sweep.SetMainWindow(Main.get());
  // The main window at both screens' sizes, each task and view.
  // The program places its main window on the screen it opens on: the size
  // it first shows at, here 1280x720, is no bound at another.
  const auto mainLayout = [this, &sweep](const std::string& name) {
    const QSize shownFirst = Main->minimumSize();
    Main->setMinimumSize(0, 0);
    sweep.Layout(Main.get(), name, QSize(1280, 720));
    Main->resize(1024, 768);
    ProcessEvents();
    sweep.Layout(Main.get(), name, QSize(1024, 768));
    Main->resize(1280, 720);
    Main->setMinimumSize(shownFirst);
    ProcessEvents();
  };

  // Each task with each of its views, then each of its tools.
  for (std::size_t task = 0; task < Main->Tasks().size(); ++task) {
    const std::string taskName = "Main window: " + Main->Tasks()[task].Caption;
    // Chosen in the task list with the arrows and Enter.
    Main->lbTasks->setFocus();
    Main->lbTasks->setCurrentRow(static_cast<int>(task));
    QTest::keyClick(Main->lbTasks, Qt::Key_Return);
    ProcessEvents();
    if (Main->HostedClassName() != Main->Tasks()[task].ClassName) {
      sweep.Findings.push_back(taskName + ": Enter in the task list leaves " + Main->HostedClassName() + " shown");
      Main->TaskClick(static_cast<int>(task));
      ProcessEvents();
    }
    sweep.Check(Main.get(), taskName);
    mainLayout(taskName);
    const std::vector<TQVRelatedItem> steps = Main->RelatedItems().Steps;
    for (std::size_t step = 1; step < steps.size(); ++step) {
      if (steps[step].Value.empty()) continue;
      Main->ViewClick(static_cast<int>(step));
      ProcessEvents();
      sweep.Check(Main.get(), taskName + " > " + steps[step].Caption);
      mainLayout(taskName + " > " + steps[step].Caption);
    }
    Main->TaskClick(static_cast<int>(task));
    ProcessEvents();
    const std::vector<TQVRelatedItem> tools = Main->RelatedItems().Tools;
    for (std::size_t tool = 0; tool < tools.size(); ++tool) {
      if (tools[tool].Value.empty() || tools[tool].Caption == "No Tools Defined") continue;
      OnWindowOf([&] { Main->ToolClick(static_cast<int>(tool)); }, "Tool: " + tools[tool].Caption, sweep);
    }
  }

  // Every dialog of the menus; not the commands that open no window of this
  // program (edit keys, the browser, the update check that needs no database),
  // nor those that close the database or the program.
  const std::set<std::string> notWindows = {
      "FileOpenAction",         "FileCloseAction",          "FileExitAction",     "EditUndoAction",
      "EditCutAction",          "EditCopyAction",           "EditPasteAction",    "EditDeleteAction",
      "EditSelectAllAction",    "HelpTopicsAction",         "HelpHomePageAction", "QVHelpSupportMeetingAction",
      "FileMaintRestoreAction", "HelpCheckForUpdatesAction"};
  const auto menuCommands = [this] {
    std::vector<std::pair<std::string, QAction*>> commands;
    for (QAction* menu : Main->ActionMainMenuBar1->actions())
      if (menu->menu() && menu->isVisible()) MenuCommands(menu->menu(), Text(menu->text().remove('&')), commands);
    // File > New last: it closes the open database.
    std::stable_partition(commands.begin(), commands.end(),
                          [](const auto& command) { return command.second->objectName() != "FileNewAction"; });
    return commands;
  };
  std::vector<std::string> captions;
  for (const auto& [caption, action] : menuCommands())
    if (!notWindows.count(Text(action->objectName()))) captions.push_back(caption);
  // A window may build the menus again (System Preferences does): each command is looked up when it runs.
  for (const std::string& caption : captions) {
    QAction* action = nullptr;
    for (const auto& [now, command] : menuCommands())
      if (now == caption) action = command;
    if (!action) {
      NotOpened.push_back("Menu: " + caption + " (no longer offered)");
      continue;
    }
    if (action->objectName() == "FileNewAction") {
      // The security and metadata pages are the administrator's.
      SetDialogService(scripted);
      ASSERT_TRUE(OpenAs("ADMINISTRATOR"));
      SetDialogService(&clerk);
      QAction* preferences = Main->findChild<QAction*>("QVEditSystemPreferencesAction");
      OnWindowOf([preferences] { preferences->trigger(); }, "Administrator: Adjust System Preferences", sweep);
    }
    OnWindowOf([action] { action->trigger(); }, "Menu: " + caption, sweep);
  }

  SetDialogService(scripted);
  std::cout << "Covered " << sweep.Covered.size() << " windows and pages with " << sweep.Notches << " wheel notches, "
            << sweep.Tabs << " Tabs and " << sweep.TypedEscapes << " typed changes left by Escape\n";
  for (const std::string& window : sweep.Covered) std::cout << "  " << window << "\n";
  // Help > Welcome is hidden in this program; the Denials screen's payoff
  // tool needs a selected denial.
  EXPECT_EQ(NotOpened, (std::vector<std::string>{"Tool: Payoff Calculator", "Menu: Help > Welcome to Mavrel QV"}));
  // The keys and the wheel apart from what the screen's size cuts.
  std::string faults;
  std::string cut;
  for (const std::string& finding : sweep.Findings) {
    const auto known = [&finding](const TKnownFault& k) {
      return finding.find(k.Window) != std::string::npos && finding.find(k.Fault) != std::string::npos;
    };
    if (std::any_of(std::begin(AsDesigned), std::end(AsDesigned), known)) {
      std::cout << "  known: " << finding << "\n";
      continue;
    }
    const bool layout = finding.find(" at 1280x720") != std::string::npos ||
                        finding.find(" at 1024x768") != std::string::npos ||
                        finding.find(" screen leaves it") != std::string::npos;
    (layout ? cut : faults) += "  " + finding + "\n";
  }
  EXPECT_TRUE(faults.empty()) << faults;
  EXPECT_TRUE(cut.empty()) << cut;
}

}  // namespace
